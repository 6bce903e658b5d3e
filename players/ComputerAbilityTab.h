// PLACEHOLDER: the computer-ability page until its own work lands: an empty
// page.
#pragma once

#include "shell/TabShell.h"

class AIAbilityCreator;
class CPlayerSettingsShell;
class PlayerEditSlot;

class CComputerAbilityTab : public TabShell {
public:
    CComputerAbilityTab(CPlayerSettingsShell* screen, PlayerEditSlot*, AIAbilityCreator*);
};
