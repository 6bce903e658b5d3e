// PLACEHOLDER: the career attributes page until its own work lands: an empty
// page.
#pragma once

#include "shell/TabShell.h"

class CPlayerSettingsShell;
class PlayerEditSlot;

class CAttributesTab : public TabShell {
public:
    CAttributesTab(CPlayerSettingsShell* screen, PlayerEditSlot*);
};
