// Player and career screens that are not built yet.
// PLACEHOLDER: plain titled pages that lead back to the main menu (102),
// except where noted.
#pragma once

#include "platform/mfc_string.h"
#include "players/NetworkGolferSetupScreen.h"
#include "players/PlayerEditSlot.h"
#include "players/WhosPlayingShell.h"
#include "shell/PlaceholderScreen.h"
#include "shell/ShellManager.h"

class CAppShell;

// PLACEHOLDER: the player editor drops the edit of slot 0 at once and goes
// back where its opener asked (the main menu when no slot is open).
class CPlayerSettingsPlaceholder : public PlaceholderScreen {
public:
    explicit CPlayerSettingsPlaceholder(CAppShell*) : PlaceholderScreen("Player Settings", 102) {}
    void Start() override {
        if (PlayerEditSlot::IsSlotOpen(0)) {
            PlayerEditSlot slot;
            int back = slot.SetSlot(0).Cancel();
            if (back != 0) SetCode(back);
        }
        PlaceholderScreen::Start();
    }
};

class CareerModeShell : public PlaceholderScreen {
public:
    explicit CareerModeShell(CAppShell*) : PlaceholderScreen("Career", 102) {}
};

class CareerCalendarShell : public PlaceholderScreen {
public:
    explicit CareerCalendarShell(CAppShell*) : PlaceholderScreen("Career Calendar", 102) {}
};

class CCareerMainShell : public PlaceholderScreen {
public:
    explicit CCareerMainShell(CAppShell*) : PlaceholderScreen("Career Home", 102) {}
};

class LessonsShell : public PlaceholderScreen {
public:
    explicit LessonsShell(CAppShell*) : PlaceholderScreen("Lessons", 102) {}
};

class TrophyCaseShell : public PlaceholderScreen {
public:
    explicit TrophyCaseShell(CAppShell*) : PlaceholderScreen("Trophy Case", 102) {}
};

class AIChallengeDisplayShell : public PlaceholderScreen {
public:
    AIChallengeDisplayShell() : PlaceholderScreen("Challenge a Computer Golfer", 102) {}
};
