#include "hud/ClubIndicatorShell.h"

#include "engine/Player.h"

ClubIndicatorShell::ClubIndicatorShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_CLUB) {
    SetPanelSize(ScaleX(86), ScaleY(36));
    Open();
    Move(&position, nullptr);
}

void ClubIndicatorShell::SetPlayerClubs(CPlayer* player, int, int) { shownClub = player ? player->GetLastClub() : -1; }
