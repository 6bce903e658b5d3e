#include "players/AttributesTab.h"

#include "players/PlayerSettingsShell.h"

CAttributesTab::CAttributesTab(CPlayerSettingsShell* screen, PlayerEditSlot*)
    : TabShell(screen, RECT{0, 0, 800, 600}) {}
