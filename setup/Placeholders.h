// Game setup and season screens that are not built yet.
// PLACEHOLDER: plain titled pages that lead back to the main menu (102).
#pragma once

#include "setup/GameSetupShell.h"
#include "setup/NetworkWaitShells.h"
#include "setup/EventEditor.h"
#include "setup/SeasonScheduleShell.h"
#include "setup/SeasonSelectionMemory.h"
#include "shell/PlaceholderScreen.h"

class CAppShell;

class CPlayNowShell : public PlaceholderScreen {
public:
    explicit CPlayNowShell(CAppShell*) : PlaceholderScreen("Play Now", 102) {}
};

class PlayNowFinishShell : public PlaceholderScreen {
public:
    explicit PlayNowFinishShell(CAppShell*) : PlaceholderScreen("Play Now Results", 102) {}
};
