#include "round/LevelCommands.h"

#include <iterator>

#include "round/PlayerControlShell.h"

namespace {

using A = LevelAction;
constexpr bool X = true;
constexpr bool _ = false;

// id range, action, control state, player command, clears columns 2-3, keeps open
const LevelCommand kRows[] = {
    {28201, 28201, A::None, PLAYERCTRL_BEGIN_DROP, X, X, _},
    {28202, 28202, A::ViewFlag, 0, _, X, _},
    {28203, 28203, A::Grid, 0, _, X, _},
    {28205, 28205, A::Continue, PLAYERCTRL_FINISH_TURN, X, _, _},
    {28206, 28206, A::None, PLAYERCTRL_FINISH_TURN, X, _, _},
    {28207, 28207, A::ResetToolbar, PLAYERCTRL_TAKE_MULLIGAN, X, X, _},
    {28208, 28208, A::None, PLAYERCTRL_TAKE_GIMMIE, X, _, _},
    {28209, 28209, A::ReplayMenu, 0, _, X, X},
    {28210, 28210, A::SaveReplay, 0, _, X, X},
    {28211, 28211, A::ResetToolbar, PLAYERCTRL_DROP_BALL, X, _, _},
    {28212, 28212, A::None, PLAYERCTRL_CAMERA_FORWARD, X, _, _},
    {28213, 28213, A::None, PLAYERCTRL_CAMERA_BACKWARD, X, _, _},
    {28216, 28216, A::None, PLAYERCTRL_GRANT_GIMMIE, X, X, _},
    {28218, 28218, A::ResetToolbar, PLAYERCTRL_FINISH_TURN, X, _, _},
    {28219, 28219, A::ResetToolbar, PLAYERCTRL_ALLOW_MOVE_TO_BALL, X, X, _},
    {28220, 28220, A::SwingView, 0, _, _, _},
    {28221, 28225, A::None, PLAYERCTRL_REPLAY_SHOT, X, X, _},
    {28227, 28228, A::None, 0, _, _, X},
    {28229, 28230, A::None, 0, X, _, X},
    {28231, 28234, A::None, 0, X, _, _},
    {28235, 28241, A::None, PLAYERCTRL_SHOT_TYPE_FIRST, X, _, _},  // + the id's offset
    {28245, 28245, A::ResetToolbar, PLAYERCTRL_CANCEL_DROP, X, _, _},
    {28246, 28246, A::None, PLAYERCTRL_SUGGEST_SWING, X, _, _},
    {28247, 28247, A::None, PLAYERCTRL_REMOVE_BACKUP, X, _, X},
    {28248, 28248, A::CaddieBook, 0, _, X, _},
    {28249, 28250, A::None, 0, _, X, X},
    {28252, 28252, A::Options, 0, _, X, _},
    {28254, 28254, A::Quit, 0, _, X, _},
    {28255, 28255, A::Scorecard, 0, _, X, _},
    {28256, 28256, A::Leaderboard, 0, _, X, _},
    {28257, 28257, A::CameraEdit, 0, _, X, _},
    {28258, 28258, A::SaveGame, 0, _, X, _},
    {28259, 28259, A::None, 0, _, X, X},
    {28260, 28260, A::FlagView, 0, _, X, _},
    {28261, 28261, A::ResetToolbar, PLAYERCTRL_REHIT, X, _, _},
    {28262, 28262, A::ResetToolbar, PLAYERCTRL_BODY_POSITION, X, _, _},
    {28263, 28284, A::PracticeHoles, 0, _, _, _},
    {28285, 28285, A::GameMenu, 0, _, X, X},
    {28286, 28286, A::Exit, 0, _, X, _},
    {28287, 28287, A::ControlMenu, 0, _, X, X},
    {28288, 28291, A::ControlMethod, 0, _, _, _},
    {28292, 28292, A::Overhead, 0, _, _, _},
    {28293, 28293, A::SwingFeedback, 0, _, _, _},
    {28294, 28294, A::ShotTarget, 0, _, X, _},
};

}  // namespace

const LevelCommand* LevelCommandRows(int* count) {
    if (count) *count = static_cast<int>(std::size(kRows));
    return kRows;
}

const LevelCommand* FindLevelCommand(int id) {
    for (const LevelCommand& row : kRows)
        if (id >= row.first && id <= row.last) return &row;
    return nullptr;
}

int LevelCommandState(int id) {
    const LevelCommand* row = FindLevelCommand(id);
    if (!row || row->controlState == 0) return 0;
    // Shot types count up from the first; every other range has one state.
    return row->controlState == PLAYERCTRL_SHOT_TYPE_FIRST ? row->controlState + (id - row->first) : row->controlState;
}

bool IsLevelPlayerCommand(int id) {
    const LevelCommand* row = FindLevelCommand(id);
    return row && row->playerCommand;
}

bool ClosesSubMenus(int id) {
    const LevelCommand* row = FindLevelCommand(id);
    return row && row->closesSubMenus;
}

bool CollapsesToolbar(int id) {
    const LevelCommand* row = FindLevelCommand(id);
    return !row || !row->keepsOpen;
}

bool ActsForAnySender(LevelAction action) {
    return action == LevelAction::Quit || action == LevelAction::Exit || action == LevelAction::ReplayMenu;
}
