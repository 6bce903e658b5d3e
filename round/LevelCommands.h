// The course level's table of toolbar and menu commands: what each id does
// for the viewed local human, the turn state it gives the golfer's control,
// and what it does to the toolbar.
#pragma once

#include "shell/ToolbarIds.h"

enum class LevelAction {
    None,
    ViewFlag,       // camera event (the flag scaling on static cameras comes first)
    Grid,           // slope grid on or off
    Continue,       // ends the hole-end pause
    ResetToolbar,
    ReplayMenu,     // any sender
    SaveReplay,
    SwingView,
    CaddieBook,
    Options,
    Quit,           // any sender
    Scorecard,
    Leaderboard,
    CameraEdit,
    SaveGame,
    FlagView,
    PracticeHoles,  // the practice level's
    GameMenu,
    Exit,           // any sender
    ControlMenu,
    ControlMethod,  // 0 to 3 from the first id of the row
    Overhead,
    SwingFeedback,
    ShotTarget,
};

struct LevelCommand {
    int first;            // ids first..last share the row
    int last;
    LevelAction action;   // for the viewed local human
    int controlState;     // 0: none (or an empty step, see playerCommand)
    bool playerCommand;   // the control gets controlState, also 0
    bool closesSubMenus;  // columns 2 and 3 cleared first
    bool keepsOpen;       // the toolbar does not collapse after it
};

// The row of an id; null for ids the table does not name.
const LevelCommand* FindLevelCommand(int id);
// Every row, ascending by id.
const LevelCommand* LevelCommandRows(int* count);

// The turn state the id gives a control (0 for none).
int LevelCommandState(int id);
bool IsLevelPlayerCommand(int id);
bool ClosesSubMenus(int id);
// Ids the table does not name collapse the toolbar too.
bool CollapsesToolbar(int id);
// The actions every sender may run; the rest only for the viewed local human.
bool ActsForAnySender(LevelAction action);
