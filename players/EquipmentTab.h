// PLACEHOLDER: the equipment page until its own work lands: an empty page
// that hands back the golfer's current ball, club-head and shaft grades.
#pragma once

#include "shell/TabShell.h"

class AIAbilityCreator;
class CPlayerSettingsShell;
class PlayerEditSlot;

class CEquipmentEditorTab : public TabShell {
public:
    CEquipmentEditorTab(CPlayerSettingsShell* screen, PlayerEditSlot* slot, AIAbilityCreator* creator);

    int GetBallValue() const;
    int GetClubHeadValue() const;
    int GetShaftValue() const;

private:
    PlayerEditSlot* slot;
};
