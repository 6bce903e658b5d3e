#include "players/ComputerAbilityTab.h"

#include "players/PlayerSettingsShell.h"

CComputerAbilityTab::CComputerAbilityTab(CPlayerSettingsShell* screen, PlayerEditSlot*, AIAbilityCreator*)
    : TabShell(screen, RECT{0, 0, 800, 600}) {}
