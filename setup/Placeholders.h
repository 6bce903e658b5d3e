// Game setup and season screens that are not built yet.
// PLACEHOLDER: plain titled pages that lead back to the main menu (102).
#pragma once

#include "setup/GameSetupShell.h"
#include "setup/NetworkWaitShells.h"
#include "setup/PlayNowShell.h"
#include "shell/PlaceholderScreen.h"

class CAppShell;

// The season selection state is static: the stack object only sets it.
class SeasonSelectionMemory {
public:
    static constexpr int kNewSeason = 2;
    static constexpr int kExistingSeason = 3;
    void SetScheduleMode(int mode) { scheduleMode = mode; }
    static int GetScheduleMode() { return scheduleMode; }

private:
    static inline int scheduleMode = 0;
};

class CSeasonScheduleShell : public PlaceholderScreen {
public:
    explicit CSeasonScheduleShell(CAppShell*)
        : PlaceholderScreen("Season Schedule", 102), mode(SeasonSelectionMemory::GetScheduleMode()) {}
    int GetScheduleMode() const { return mode; }

private:
    int mode;
};

class CEventRoundShell : public PlaceholderScreen {
public:
    explicit CEventRoundShell(CAppShell*) : PlaceholderScreen("Season Event", 102) {}
};
