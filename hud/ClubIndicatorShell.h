// The club panel.
// PLACEHOLDER: an empty movable panel; SetPlayerClubs only remembers the
// player's last club.
#pragma once

#include "hud/IndicatorShell.h"

class CPlayer;

class ClubIndicatorShell : public IndicatorShell {
public:
    ClubIndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    void SetPlayerClubs(CPlayer* player, int game, int playerIndex);
    int GetShownClub() const { return shownClub; }

private:
    int shownClub = -1;
};
