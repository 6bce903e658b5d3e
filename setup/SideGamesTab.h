// Side-games page of the game setup screen.
// PLACEHOLDER: a line saying that side games are not available yet; Commit does
// nothing.
#pragma once

#include "setup/AdvancedTabs.h"

class CSideGamesTab : public PlaceholderRulesPage {
public:
    CSideGamesTab(CGolfShell* owner, CGameSettings* settings, const RECT& bounds)
        : PlaceholderRulesPage(owner, settings, bounds, "Side games: not available yet") {}
    void Commit() {}
};
