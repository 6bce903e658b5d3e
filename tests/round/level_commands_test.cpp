// The course level's commands, player-input packets, toolbar pages and the
// follow-up of the viewed golfer's turn, over a real game (booted kernel, the
// demo course): one human and one computer golfer in pairing 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "tests/round/LevelTestWorld.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/MessageLog.h"
#include "engine/CameraCommand.h"
#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MachineSettings.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "engine/Display.h"
#include "hud/CameraShell.h"
#include "hud/HudCodes.h"
#include "hud/InterfaceControlShell.h"
#include "platform/platform.h"
#include "platform/win_messages.h"
#include "round/GameLevelShell.h"
#include "round/GameShell.h"
#include "round/LevelCommands.h"
#include "round/PeerPackets.h"
#include "round/PlayerControlShell.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/GolfToolBar.h"
#include "engine/ShellInput.h"
#include "shell/ShellMessages.h"

namespace {

constexpr DWORD kStep = 20;

using testsupport::MessageLog;

// The HUD with the codes it is asked to queue and to run noted.
class RecordingHud : public InterfaceControlShell {
public:
    using InterfaceControlShell::InterfaceControlShell;
    void PostState(int code) override { posted.push_back(code); }
    bool GotoState(int code) override {
        run.push_back(code);
        return true;
    }
    std::vector<int> posted, run;
};

// The level with a recording HUD in place of its own.
class ProbeLevel : public GameLevelShell {
public:
    using GameLevelShell::GameLevelShell;
    RecordingHud* InstallRecordingHud() {
        const int game = hud->GetGame();
        const int player = hud->GetPlayer();
        RemoveChild(hud);
        auto* made = new RecordingHud(GetCamera());
        made->SelectGame(game);
        made->SelectPlayer(player);
        hud = made;
        AddChildAndStart(made);
        return made;
    }
    void Disarm() { autoTurnEndDelay = 0; }
};

class CommandWorld : public LevelTestWorld {
protected:
    CommandWorld() : LevelTestWorld(kStep) {}
    void Configure() override {
        settings->GimmieDistance(0);
        settings->SetReplayPlayerID(-1);
        settings->SetReplayRunning(false);
        settings->GameType(PLAYGOLF_STANDARD);
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LevelTestWorld::SetUp());

        auto* ref = new PlayerReference(humanKind);
        ref->GetPlayer()->SetName("Tester");
        ref->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(ref);
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);

        level = new ProbeLevel(session);
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        ASSERT_EQ(level->Load(nullptr, false), 0);
        hud = level->InstallRecordingHud();
        bar = hud->GetToolBar();
        ASSERT_NE(bar, nullptr);
        CGameCommand game;
        ASSERT_TRUE(game.Select(level->GetGameShell(0)->GetGameId()));
        for (int i = 0; i < game.GetNumPlayers(); ++i) (game.GetPlayer(i)->IsAIGolfer() ? computer : human) = i;
        ASSERT_GE(human, 0);
        ASSERT_GE(computer, 0);
        ASSERT_EQ(hud->GetPlayer(), human) << "the view starts on the human";
        humanCtl = level->GetGameShell(0)->FindPlayerControl(human);
        computerCtl = level->GetGameShell(0)->FindPlayerControl(computer);
        ASSERT_NE(humanCtl, nullptr);
        ASSERT_NE(computerCtl, nullptr);
        ASSERT_EQ(humanCtl->GetControlKind(), 0);
        ASSERT_EQ(computerCtl->GetControlKind(), 1);
        humanCtl->ClearStates();
        computerCtl->ClearStates();
        app.ClearStates();
        MainWindowExitRequest = false;
        ToolBarPinned = false;
    }
    void TearDown() override {
        LevelTestWorld::TearDown();
        settings->GameOver(false);
        settings->SetReplayPlayerID(-1);
        MainWindowExitRequest = false;
    }

    // The person's kind (a career golfer may use the shot-target view).
    unsigned char humanKind = PLAYERTYPE_HUMAN;

    CPlayer* Golfer(int player) {
        CGameCommand game;
        EXPECT_TRUE(game.Select(level->GetGameShell(0)->GetGameId()));
        return game.GetPlayer(player);
    }
    // A command packet from a client to the level.
    void Command(int id, int player, int sender = 0) {
        std::unique_ptr<NetworkPacket> packet(peer::MakeCommand(id, 0, player));
        packet->GetHeader()->SetSender(sender);
        level->HandleCommand(packet.get());
    }
    void Input(unsigned long subType, unsigned long size, const void* data, int player, int sender = 0) {
        std::unique_ptr<NetworkPacket> packet(
            peer::Make(peer::kPlayerInput, peer::kFlagsNone, size, data, subType, 0, player));
        packet->GetHeader()->SetSender(sender);
        level->HandlePlayerInput(packet.get());
    }
    static std::vector<int> Queue(CShell* shell) {
        std::vector<int> out;
        for (int i = 0; i < shell->GetQueueLength(); ++i) out.push_back(shell->GetQueuedAt(i));
        return out;
    }
    std::vector<int> Column(int level) const {
        std::vector<int> ids;
        for (int i = 0; i < bar->GetButtonCount(level); ++i) ids.push_back(bar->GetButton(level, i)->GetCommandId());
        return ids;
    }
    // Makes a state current in the control without running it.
    static void SetCurrent(PlayerControlShell* c, int state) {
        c->ClearStates();
        c->PostState(state);
        c->PopState();
    }

    ProbeLevel* level = nullptr;
    RecordingHud* hud = nullptr;
    GolfToolBar* bar = nullptr;
    int human = -1, computer = -1;
    PlayerControlShell* humanCtl = nullptr;
    PlayerControlShell* computerCtl = nullptr;
};

// ---- the command table ----

// The table as the round's rules give it: state per id, which ids clear the
// sub-menus and which keep the toolbar open.
struct Expected {
    std::map<int, int> states;
    std::set<int> emptySteps, closes, keepsOpen;
    Expected() {
        states = {{28201, PLAYERCTRL_BEGIN_DROP},     {28205, PLAYERCTRL_FINISH_TURN},
                  {28206, PLAYERCTRL_FINISH_TURN},    {28207, PLAYERCTRL_TAKE_MULLIGAN},
                  {28208, PLAYERCTRL_TAKE_GIMMIE},    {28211, PLAYERCTRL_DROP_BALL},
                  {28212, PLAYERCTRL_CAMERA_FORWARD}, {28213, PLAYERCTRL_CAMERA_BACKWARD},
                  {28216, PLAYERCTRL_GRANT_GIMMIE},   {28218, PLAYERCTRL_FINISH_TURN},
                  {28219, PLAYERCTRL_ALLOW_MOVE_TO_BALL}, {28245, PLAYERCTRL_CANCEL_DROP},
                  {28246, PLAYERCTRL_SUGGEST_SWING},  {28247, PLAYERCTRL_REMOVE_BACKUP},
                  {28261, PLAYERCTRL_REHIT},          {28262, PLAYERCTRL_BODY_POSITION}};
        for (int id = 28221; id <= 28225; ++id) states[id] = PLAYERCTRL_REPLAY_SHOT;
        for (int id = 28235; id <= 28241; ++id) states[id] = 149 + (id - 28235);
        emptySteps = {28229, 28230, 28231, 28232, 28233, 28234};
        closes = {28201, 28202, 28203, 28207, 28209, 28210, 28216, 28219, 28221, 28222, 28223, 28224, 28225,
                  28248, 28249, 28250, 28252, 28254, 28255, 28256, 28257, 28258, 28259, 28260, 28285, 28286,
                  28287, 28294};
        keepsOpen = {28209, 28210, 28227, 28228, 28229, 28230, 28247, 28249, 28250, 28259, 28285, 28287};
    }
};

TEST(LevelCommandTable, EveryIdHasTheStateAndToolbarRuleOfTheRules) {
    const Expected want;
    for (int id = TOOLBAR_FIRST; id <= TOOLBAR_LAST; ++id) {
        SCOPED_TRACE(id);
        const int state = want.states.count(id) ? want.states.at(id) : 0;
        EXPECT_EQ(LevelCommandState(id), state);
        EXPECT_EQ(CommandToControlState(id), state) << "the control's own mapping agrees";
        EXPECT_EQ(IsLevelPlayerCommand(id), state != 0 || want.emptySteps.count(id) > 0);
        EXPECT_EQ(ClosesSubMenus(id), want.closes.count(id) > 0);
        EXPECT_EQ(CollapsesToolbar(id), want.keepsOpen.count(id) == 0);
    }
    // Ids outside the range are not commands of the level.
    for (int id : {TOOLBAR_FIRST - 1, TOOLBAR_LAST + 1, 0, -1}) {
        EXPECT_EQ(FindLevelCommand(id), nullptr) << id;
        EXPECT_TRUE(CollapsesToolbar(id));
    }
    int count = 0;
    const LevelCommand* rows = LevelCommandRows(&count);
    for (int i = 1; i < count; ++i) EXPECT_GT(rows[i].first, rows[i - 1].last) << "rows ascend and never overlap";
    for (LevelAction a : {LevelAction::Quit, LevelAction::Exit, LevelAction::ReplayMenu})
        EXPECT_TRUE(ActsForAnySender(a));
    EXPECT_FALSE(ActsForAnySender(LevelAction::Options));
}

// Every id sent by the viewed local human, through the real level: the
// control's queue, the sub-menu columns, the collapse and the overlay asked
// for.
TEST_F(CommandWorld, EveryCommandOfTheViewedHumanFollowsItsRow) {
    const Expected want;
    const std::map<int, int> overlays = {{28210, APPSHELL_SAVE_REPLAY}, {28248, APPSHELL_CADDIE_BOOK},
                                         {28252, APPSHELL_OPTIONS},     {28254, APPSHELL_EXIT},
                                         {28255, APPSHELL_SCORECARD},   {28256, APPSHELL_LEADERBOARD},
                                         {28257, APPSHELL_CAMERA_EDIT}, {28258, APPSHELL_SAVE_GAME}};
    const std::set<int> resets = {28207, 28211, 28218, 28219, 28245, 28261, 28262};
    const std::set<int> pages = {TOOLBAR_REPLAY_MENU, TOOLBAR_GAME_MENU, TOOLBAR_CONTROL_MENU};
    settings->GameOver(true);  // the quit asks nothing
    CMachineSettings* machine = CSystemCommand().GetMachineSettings();
    ASSERT_NE(machine, nullptr);
    for (int id = TOOLBAR_FIRST; id <= TOOLBAR_LAST; ++id) {
        SCOPED_TRACE(id);
        humanCtl->ClearStates();
        app.ClearStates();
        bar->RemoveButtons(0, -1);
        bar->SetMenuMode(0);
        bar->AddButton(TOOLBAR_SCORECARD, 0, -1);
        bar->AddButton(28227, 1, -1);
        bar->Expand();
        const bool overhead = machine->ShowOverhead();
        const bool feedback = machine->ShowSwingFeedback();

        Command(id, human);

        const int state = want.states.count(id) ? want.states.at(id) : 0;
        std::vector<int> queue;
        if (state || want.emptySteps.count(id)) queue = {state};
        EXPECT_EQ(Queue(humanCtl), queue);
        // The toolbar reset clears every column; clearing a column shuts the
        // toolbar, which only a page opens again.
        EXPECT_EQ(bar->FindButton(28227) == nullptr, want.closes.count(id) > 0 || resets.count(id) > 0)
            << "column 2 cleared";
        const bool open = want.keepsOpen.count(id) && (!want.closes.count(id) || pages.count(id));
        EXPECT_EQ(bar->IsExpanded(), open);
        const int overlay = overlays.count(id) ? overlays.at(id) : 0;
        for (int code : {APPSHELL_SAVE_REPLAY, APPSHELL_CADDIE_BOOK, APPSHELL_OPTIONS, APPSHELL_EXIT,
                         APPSHELL_SCORECARD, APPSHELL_LEADERBOARD, APPSHELL_CAMERA_EDIT, APPSHELL_SAVE_GAME})
            EXPECT_EQ(app.FindState(code, false) >= 0, code == overlay) << "application state " << code;
        EXPECT_EQ(machine->ShowOverhead() != overhead, id == TOOLBAR_OVERHEAD);
        EXPECT_EQ(machine->ShowSwingFeedback() != feedback, id == TOOLBAR_SWING_FEEDBACK);
        EXPECT_EQ(MainWindowExitRequest, id == TOOLBAR_EXIT);
        MainWindowExitRequest = false;
    }
    EXPECT_EQ(log->Count(SHELLMSG_LEAVE_GAME), 1);
    EXPECT_EQ(log->Count(SHELLMSG_OVERHEAD_VIEW), 1);
}

TEST_F(CommandWorld, PagesOpenedByCommandsHoldTheirButtons) {
    CGameSettings* s = settings;
    struct Case {
        int command;
        std::vector<int> column2;
    };
    CDisplay* display = GetDisplay();
    const bool hardware = display && display->IsHardware();
    std::vector<int> game = {TOOLBAR_OPTIONS};
    if (hardware) game.push_back(TOOLBAR_CAMERA_EDIT);
    game.insert(game.end(), {TOOLBAR_DROP, TOOLBAR_SAVE_GAME, TOOLBAR_QUIT, TOOLBAR_EXIT});
    const Case cases[] = {
        {TOOLBAR_CONTROL_MENU,
         {TOOLBAR_CONTROL_METHOD_2, TOOLBAR_CONTROL_METHOD_1, TOOLBAR_CONTROL_METHOD_3, TOOLBAR_CONTROL_METHOD_4}},
        {TOOLBAR_GAME_MENU, game},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command, human);
        EXPECT_EQ(Column(1), c.column2);
        EXPECT_TRUE(bar->IsExpanded());
        Command(c.command, human);
        EXPECT_EQ(Column(1), c.column2) << "opening it again leaves one button per id";
    }
    // The main window's game-menu key reaches the level as a menu request
    // and opens the same page (no toolbar page carries its command).
    bar->RemoveButtons(1, -1);
    MessageInput request = MakeMessageInput(SHELLMSG_MENU_REQUEST, -1);
    level->OnMessage(&request);
    EXPECT_EQ(Column(1), game);
    EXPECT_TRUE(bar->IsExpanded());
    // The replay menu: a replay to save only when one exists and none runs.
    for (int replay : {-1, human}) {
        s->SetReplayPlayerID(replay);
        Command(TOOLBAR_REPLAY_MENU, human);
        const std::vector<int> col = Column(1);
        EXPECT_EQ(col.front(), TOOLBAR_REPLAY_1);
        EXPECT_EQ(std::count(col.begin(), col.end(), TOOLBAR_SAVE_REPLAY), replay == -1 ? 0 : 1);
    }
    // Control methods 0 to 3 of the HUD's golfer.
    const unsigned long methods[] = {256, 512, 1024, 2048};
    for (int i = 0; i < 4; ++i) {
        Command(TOOLBAR_CONTROL_METHOD_1 + i, human);
        EXPECT_EQ(Golfer(human)->GetControlMethod(), methods[i]);
    }
}

// Each overlay request looks for its own code, so a double press queues one.
TEST_F(CommandWorld, OverlaysQueueOnce) {
    const struct {
        int command, state;
    } cases[] = {
        {TOOLBAR_OPTIONS, APPSHELL_OPTIONS},
        {TOOLBAR_SCORECARD, APPSHELL_SCORECARD},
        {TOOLBAR_SAVE_REPLAY, APPSHELL_SAVE_REPLAY},
        {TOOLBAR_CADDIE_BOOK, APPSHELL_CADDIE_BOOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        app.ClearStates();
        Command(c.command, human);
        Command(c.command, human);
        int copies = 0;
        while (app.FindState(c.state, true) >= 0) ++copies;
        EXPECT_EQ(copies, 1);
    }
    // A queued save game no longer stands in the way of the replay or the book.
    app.ClearStates();
    app.PostState(APPSHELL_SAVE_GAME);
    Command(TOOLBAR_SAVE_REPLAY, human);
    Command(TOOLBAR_CADDIE_BOOK, human);
    EXPECT_GE(app.FindState(APPSHELL_SAVE_REPLAY, false), 0);
    EXPECT_GE(app.FindState(APPSHELL_CADDIE_BOOK, false), 0);
}

// A golfer who is not the viewed local human: the control still gets the
// state, but only quit, exit and the replay menu act.
TEST_F(CommandWorld, OtherGolfersCommandsReachTheirControlOnly) {
    settings->GameOver(true);
    bar->AddButton(28227, 1, -1);
    for (int id : {TOOLBAR_OPTIONS, TOOLBAR_SCORECARD, TOOLBAR_CADDIE_BOOK, TOOLBAR_OVERHEAD}) Command(id, computer);
    EXPECT_EQ(app.GetQueueLength(), 0);
    EXPECT_NE(bar->FindButton(28227), nullptr) << "no sub-menu closed";
    Command(TOOLBAR_FINISH_TURN, computer);
    EXPECT_EQ(Queue(computerCtl), std::vector<int>{PLAYERCTRL_FINISH_TURN});
    EXPECT_TRUE(Queue(humanCtl).empty());
    Command(TOOLBAR_REPLAY_MENU, computer);
    EXPECT_NE(bar->FindButton(TOOLBAR_REPLAY_1), nullptr);
    Command(TOOLBAR_EXIT, computer);
    EXPECT_TRUE(MainWindowExitRequest);
    Command(TOOLBAR_QUIT, computer);
    EXPECT_GE(app.FindState(APPSHELL_EXIT, false), 0);
    app.ClearStates();
    app.PostState(APPSHELL_AFTER_GAME);
    Command(TOOLBAR_QUIT, computer);
    EXPECT_LT(app.FindState(APPSHELL_EXIT, false), 0) << "not when the after-game screen is on its way";
}

// A command for a golfer is refused unless the sending client owns it.
TEST_F(CommandWorld, CommandsForAGolferComeOnlyFromItsOwner) {
    CPlayer* golfer = Golfer(human);
    struct Case {
        bool remote;
        int remoteId, sender;
        bool accepted;
    };
    const Case cases[] = {
        {false, 0, 0, true},   // made on this machine
        {false, 0, 7, false},  // a peer commanding a golfer played here
        {true, 4, 4, true},    // the remote golfer's own client
        {true, 4, 5, false},   // another client
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender);
        golfer->SetRemote(c.remote);
        golfer->remoteId = c.remoteId;
        humanCtl->ClearStates();
        Command(TOOLBAR_FINISH_TURN, human, c.sender);
        EXPECT_EQ(humanCtl->IsQueued(PLAYERCTRL_FINISH_TURN), c.accepted);
    }
    golfer->SetRemote(false);
    golfer->remoteId = 0;
    // A short command packet is not read at all.
    std::unique_ptr<NetworkPacket> shortPacket(peer::Make(peer::kCommand, peer::kFlagsSent, 2, "\x5a\x6e", 0, 0, human));
    level->HandleCommand(shortPacket.get());
    EXPECT_TRUE(Queue(humanCtl).empty());
}

TEST_F(CommandWorld, MulliganAndFinishFollowWhatIsQueued) {
    struct Row {
        int command;
        std::vector<int> before, after;
    };
    const Row rows[] = {
        {TOOLBAR_MULLIGAN, {PLAYERCTRL_BALL_IN_FLIGHT}, {PLAYERCTRL_BALL_IN_FLIGHT}},
        {TOOLBAR_MULLIGAN, {PLAYERCTRL_FREE_RELIEF}, {PLAYERCTRL_FREE_RELIEF}},
        {TOOLBAR_MULLIGAN, {PLAYERCTRL_READY}, {PLAYERCTRL_READY, PLAYERCTRL_TAKE_MULLIGAN}},
        {TOOLBAR_FINISH_TURN, {PLAYERCTRL_FINISH_TURN}, {PLAYERCTRL_FINISH_TURN}},
        {TOOLBAR_CONTINUE,
         {PLAYERCTRL_FINISH_TURN, PLAYERCTRL_SWING},
         {PLAYERCTRL_FINISH_TURN, PLAYERCTRL_SWING, PLAYERCTRL_FINISH_TURN}},
        {TOOLBAR_GIMME, {PLAYERCTRL_TAKE_GIMMIE}, {PLAYERCTRL_TAKE_GIMMIE, PLAYERCTRL_TAKE_GIMMIE}},
    };
    for (const Row& r : rows) {
        humanCtl->ClearStates();
        for (int s : r.before) humanCtl->PostState(s);
        Command(r.command, human);
        EXPECT_EQ(Queue(humanCtl), r.after) << r.command;
    }
}

TEST_F(CommandWorld, ReplayCommandRunsTheReplayGolfersControl) {
    settings->SetReplayPlayerID(computer);
    humanCtl->PostState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    Command(TOOLBAR_REPLAY_2, human);
    EXPECT_TRUE(settings->IsReplayRunning());
    EXPECT_FALSE(humanCtl->IsQueued(PLAYERCTRL_REPLAY_SHOT));
    EXPECT_TRUE(computerCtl->IsQueued(PLAYERCTRL_REPLAY_SHOT)) << "the replayed golfer's control plays it";
    EXPECT_EQ(humanCtl->GetQueuedAt(0), PLAYERCTRL_CHECK_NEXT_TO_PLAY) << "the human checks again at once";
}

// ---- the hole-end pause ----

TEST_F(CommandWorld, HoleEndPauseOffersContinueAfterTheFirstCommand) {
    settings->SetEndHoleDelay(true);
    settings->SetEndHoleStopped(false);
    level->BuildToolbar();
    EXPECT_EQ(Column(0), (std::vector<int>{TOOLBAR_REPLAY_MENU, TOOLBAR_QUIT, TOOLBAR_EXIT}));
    Command(TOOLBAR_GRID, human);
    EXPECT_TRUE(settings->IsEndHoleStopped());
    EXPECT_EQ(Column(0), (std::vector<int>{TOOLBAR_CONTINUE, TOOLBAR_REPLAY_MENU, TOOLBAR_QUIT, TOOLBAR_EXIT}));
    EXPECT_EQ(level->GetGameShell(0)->HoleEndPauseLength(), kHoleEndCommandPause);
    humanCtl->ClearStates();
    Command(TOOLBAR_CONTINUE, human);
    EXPECT_FALSE(settings->InEndHoleDelay());
    EXPECT_TRUE(Queue(humanCtl).empty()) << "continue ends the pause and nothing else";
}

// ---- toolbar pages ----

TEST_F(CommandWorld, TurnToolbarFollowsTheViewedGolfer) {
    const std::vector<int> humanPage = {TOOLBAR_SWING_FEEDBACK, TOOLBAR_OVERHEAD, TOOLBAR_CONTROL_MENU,
                                        TOOLBAR_CADDIE_BOOK,    TOOLBAR_SCORECARD, TOOLBAR_EXIT};
    struct Case {
        const char* name;
        bool viewHuman;
        int replay;
        int gameType;
        std::vector<int> column1;
    };
    const Case cases[] = {
        {"human", true, -1, PLAYGOLF_STANDARD, humanPage},
        {"human, remote game", true, 0, PLAYGOLF_LAN, humanPage},
        {"computer", false, -1, PLAYGOLF_STANDARD, {TOOLBAR_QUIT, TOOLBAR_EXIT}},
        // A computer golfer never offers the replay.
        {"computer, replay", false, 0, PLAYGOLF_STANDARD, {TOOLBAR_QUIT, TOOLBAR_EXIT}},
        {"computer, remote game", false, 0, PLAYGOLF_LAN, {TOOLBAR_QUIT, TOOLBAR_EXIT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->SelectPlayer(c.viewHuman ? human : computer);
        settings->SetReplayPlayerID(c.replay);
        settings->GameType(c.gameType);
        bar->AddButton(28227, 1, -1);
        level->BuildToolbar();
        EXPECT_EQ(Column(0), c.column1);
        EXPECT_TRUE(Column(1).empty()) << "the sub-menus are cleared";
        EXPECT_TRUE(bar->GetMenuMode() == 1 || bar->GetMenuMode() == 5);
        level->BuildToolbar();
        EXPECT_EQ(Column(0), c.column1) << "built twice: one button per id";
    }
    settings->GameType(PLAYGOLF_STANDARD);
    // A loaded replay adds its two buttons to what stands.
    settings->SetIsLoadedReplay(true);
    level->BuildToolbar();
    EXPECT_EQ(Column(0), (std::vector<int>{TOOLBAR_QUIT, TOOLBAR_EXIT, TOOLBAR_REPLAY_MENU, TOOLBAR_REMOVE_BACKUP}));
    settings->SetIsLoadedReplay(false);
    // Pinned: the human's page opens at once; a computer's stays shut.
    ToolBarPinned = true;
    hud->SelectPlayer(computer);
    level->BuildToolbar();
    EXPECT_FALSE(bar->IsExpanded());
    hud->SelectPlayer(human);
    level->BuildToolbar();
    EXPECT_TRUE(bar->IsExpanded());
    ToolBarPinned = false;
}

TEST_F(CommandWorld, DropMenuNeedsAStrokeOnTheHole) {
    CPlayer* golfer = Golfer(human);
    golfer->SetStrokesThisHole(0);
    bar->AddButton(TOOLBAR_SCORECARD, 0, -1);
    level->ShowDropMenu(false);
    EXPECT_EQ(Column(0), std::vector<int>{TOOLBAR_SCORECARD}) << "unchanged";
    golfer->SetStrokesThisHole(1);
    CRenderSettings* render = CSystemCommand().GetRenderSettings();
    ASSERT_NE(render, nullptr);
    const bool dynamic = render->DynamicCameras();
    for (bool dropping : {false, true}) {
        level->ShowDropMenu(dropping);
        std::vector<int> want = dropping ? std::vector<int>{TOOLBAR_CANCEL_DROP}
                                         : std::vector<int>{TOOLBAR_DROP_BALL, TOOLBAR_REHIT};
        want.push_back(TOOLBAR_BODY_POSITION);
        if (!dynamic) want.push_back(TOOLBAR_SWING_VIEW);
        EXPECT_EQ(Column(0), want) << dropping;
        EXPECT_EQ(bar->GetMenuMode(), 4);
        EXPECT_TRUE(bar->IsExpanded()) << "a human's drop menu opens";
    }
}

TEST_F(CommandWorld, FixedPagesStandInTheirColumns) {
    struct Case {
        void (GameLevelShell::*page)();
        std::vector<int> column2, column3;
    };
    const Case cases[] = {
        {&GameLevelShell::ShowSubMenuA, {28227, 28228}, {}},
        {&GameLevelShell::ShowSubMenuB, {}, {28234, 28231, 28232}},
        {&GameLevelShell::ShowSubMenuC, {28232}, {28233, 28231, 28234}},
        {&GameLevelShell::ShowSubMenuD, {28229, 28230}, {}},
        {&GameLevelShell::ShowSubMenuE, {}, {28234, 28231, 28232, 28233}},
        {&GameLevelShell::ShowSubMenuF, {}, {28233, 28232, 28231, 28234}},
    };
    for (const Case& c : cases) {
        bar->RemoveButtons(0, -1);
        (level->*c.page)();
        EXPECT_EQ(Column(1), c.column2);
        EXPECT_EQ(Column(2), c.column3);
    }
}

// ---- the viewed control's follow-up ----

TEST_F(CommandWorld, ControlStatesDriveTheHudAndToolbar) {
    struct Row {
        int state;
        std::vector<int> posted, run;
        int menuMode;  // -1: not checked
        bool arms;
    };
    const Row rows[] = {
        {PLAYERCTRL_START_TURN, {HUDCODE_REFRESH_MINI_SCORE}, {HUDCODE_SHOT_STARTED}, 1, false},
        {PLAYERCTRL_FINISH_TURN, {HUDCODE_REFRESH_MINI_SCORE}, {102}, 3, false},
        {PLAYERCTRL_TAKE_GIMMIE, {}, {102}, 3, false},
        {PLAYERCTRL_GRANT_GIMMIE, {}, {102}, 3, false},
        {PLAYERCTRL_BEGIN_DROP, {}, {HUDCODE_TURN_START}, -1, false},
        {PLAYERCTRL_CAMERA_FORWARD, {}, {HUDCODE_TURN_START}, -1, false},
        {PLAYERCTRL_BALL_AT_REST, {}, {HUDCODE_BALL_STOPPED}, -1, true},
        {PLAYERCTRL_MISSED_BALL, {}, {HUDCODE_SHOT_STARTED}, -1, false},
        {PLAYERCTRL_READY, {}, {}, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.state);
        hud->posted.clear();
        hud->run.clear();
        bar->SetMenuMode(0);
        SetCurrent(humanCtl, r.state);
        level->UpdateControlState();
        EXPECT_EQ(hud->posted, r.posted);
        EXPECT_EQ(hud->run, r.run);
        if (r.menuMode == 1) {
            EXPECT_TRUE(bar->GetMenuMode() == 1 || bar->GetMenuMode() == 5) << "at the ball or away from it";
        } else if (r.menuMode >= 0) {
            EXPECT_EQ(bar->GetMenuMode(), r.menuMode);
        }
        EXPECT_EQ(level->GetAutoTurnEndDelay() != 0, r.arms);
        level->Disarm();
        humanCtl->ClearStates();
    }
    EXPECT_EQ(log->Count(SHELLMSG_INTERFACE_SHOWN), 1);
    // During the hole-end pause the HUD only updates.
    settings->SetEndHoleDelay(true);
    hud->run.clear();
    SetCurrent(humanCtl, PLAYERCTRL_START_TURN);
    level->UpdateControlState();
    EXPECT_TRUE(hud->run.empty());
}

// 300 ms after a human's ball came to rest, and once the camera has
// settled, the level finishes the turn itself, once.
TEST_F(CommandWorld, TurnEndsByItselfAfterTheBallRestsOnceTheCameraSettles) {
    SetCurrent(humanCtl, PLAYERCTRL_BALL_AT_REST);
    level->UpdateControlState();
    ASSERT_EQ(level->GetAutoTurnEndDelay(), kAutoTurnEndDelay);
    SetCurrent(humanCtl, PLAYERCTRL_POSTSHOT);
    humanCtl->ClearStates();
    CCameraCommand view;
    ASSERT_TRUE(view.Select(0));
    view.MoveForward(120.0f, 1.0f);  // seconds
    ASSERT_TRUE(view.IsTransition());
    int frames = 0;
    auto finishes = [&] {
        const std::vector<int> queue = Queue(humanCtl);
        return static_cast<int>(std::count(queue.begin(), queue.end(), PLAYERCTRL_FINISH_TURN));
    };
    for (; frames < 200 && finishes() == 0; ++frames) {
        platform::AdvanceFrame();
        level->UpdateControlState();
    }
    ASSERT_EQ(finishes(), 1) << "after " << frames << " frames";
    EXPECT_FALSE(view.IsTransition()) << "not while the camera moved";
    EXPECT_GE(frames * static_cast<int>(kStep), 1000 - static_cast<int>(kStep));
    EXPECT_EQ(level->GetAutoTurnEndDelay(), 0u);
    for (int i = 0; i < 50; ++i) {
        platform::AdvanceFrame();
        level->UpdateControlState();
    }
    EXPECT_EQ(finishes(), 1) << "once";
}

TEST_F(CommandWorld, TurnEndWaitsNoLongerThan300MsWithoutACameraMove) {
    SetCurrent(humanCtl, PLAYERCTRL_BALL_AT_REST);
    level->UpdateControlState();
    SetCurrent(humanCtl, PLAYERCTRL_POSTSHOT);
    humanCtl->ClearStates();
    int frames = 0;
    for (; frames < 100 && !humanCtl->IsQueued(PLAYERCTRL_FINISH_TURN); ++frames) {
        platform::AdvanceFrame();
        level->UpdateControlState();
    }
    EXPECT_EQ(frames, 300 / static_cast<int>(kStep) + 1) << "strictly more than 300 ms";
}

TEST_F(CommandWorld, ACameraThatNeverSettlesHoldsTheTurnEndTenSecondsAtMost) {
    SetCurrent(humanCtl, PLAYERCTRL_BALL_AT_REST);
    level->UpdateControlState();
    SetCurrent(humanCtl, PLAYERCTRL_POSTSHOT);
    humanCtl->ClearStates();
    CCameraCommand view;
    ASSERT_TRUE(view.Select(0));
    view.MoveForward(120.0f, 30.0f);
    int frames = 0;
    for (; frames < 1000 && !humanCtl->IsQueued(PLAYERCTRL_FINISH_TURN); ++frames) {
        platform::AdvanceFrame();
        level->UpdateControlState();
    }
    EXPECT_TRUE(view.IsTransition());
    EXPECT_EQ(frames, static_cast<int>((kAutoTurnEndDelay + kAutoTurnEndWaitCap) / kStep) + 1);
}

TEST_F(CommandWorld, AComputersBallAtRestArmsNothing) {
    hud->SelectPlayer(computer);
    SetCurrent(computerCtl, PLAYERCTRL_BALL_AT_REST);
    level->UpdateControlState();
    EXPECT_EQ(level->GetAutoTurnEndDelay(), 0u);
}

// ---- player-input packets ----

TEST_F(CommandWorld, InputPacketsAreCheckedBeforeTheyAct) {
    const float angle = 0.25f;
    const float nan = std::nanf("");
    CPlayer* golfer = Golfer(human);
    struct Case {
        const char* name;
        unsigned long size;
        const void* data;
        bool remote;
        int sender;
        size_t aims;
    };
    const Case cases[] = {
        {"aim", 4, &angle, false, 0, 1},
        {"short aim", 2, &angle, false, 0, 0},
        {"no aim", 0, nullptr, false, 0, 0},
        {"not a number", 4, &nan, false, 0, 0},
        {"a peer's aim for a golfer played here", 4, &angle, false, 3, 0},
        {"the remote golfer's own client", 4, &angle, true, 0, 1},
        {"another client", 4, &angle, true, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        golfer->SetRemote(c.remote);
        golfer->remoteId = 0;
        const size_t before = humanCtl->QueuedAims();
        Input(peer::kSubAim, c.size, c.data, human, c.sender);
        EXPECT_EQ(humanCtl->QueuedAims() - before, c.aims);
    }
    golfer->SetRemote(false);
}

// Ctrl+F's packet turns the aim to the flag and the HUD redraws the arrow
// (and the golfer with it) as for any changed aim.
TEST_F(CommandWorld, TurnToTheFlagTurnsTheAimAndRefreshesTheArrow) {
    CPlayer* golfer = Golfer(human);
    // The first hole starts.
    for (int i = 0; i < 200 && golfer->CurrentHoleNumber() < 1; ++i) {
        platform::AdvanceFrame();
        app.Update();
    }
    CCourse* course = CGolfKernel::GetKernel()->CourseManager()->GetCourse();
    ASSERT_NE(course, nullptr);
    CHole* hole = course->Hole(golfer->CurrentHoleNumber());
    ASSERT_NE(hole, nullptr) << golfer->CurrentHoleNumber();
    const APosition* pin = hole->PinPosition();
    const Position* ball = golfer->GetBallPosition();
    const float toFlag = std::atan2(pin->x - ball->x, pin->z - ball->z);
    golfer->AimAngle(toFlag - 0.1745f, 0);  // Shift+Left: ten degrees off
    hud->run.clear();
    Input(peer::kSubRotateToFlag, 0, nullptr, human);
    EXPECT_NEAR(golfer->AimAngle(), toFlag, 1e-4);
    EXPECT_EQ(std::count(hud->run.begin(), hud->run.end(), HUDCODE_AIM_CHANGED), 1) << "the arrow follows the aim";
}

TEST_F(CommandWorld, ShotTypeFromAPeerSetsAComputersShotOnly) {
    CPlayer* ai = Golfer(computer);
    ai->SetShotType(static_cast<ShotTypeE>(0));
    for (int32_t value : {3, 99, -1}) {
        Input(PKTSUB_SHOT_TYPE, 4, &value, computer);
        EXPECT_EQ(static_cast<int>(ai->GetShotType()), 3) << value;
        EXPECT_EQ(static_cast<int>(ai->GetNextShotType()), 3) << value;
    }
    EXPECT_EQ(std::count(hud->posted.begin(), hud->posted.end(), HUDCODE_TURN_START), 1);
    CPlayer* person = Golfer(human);
    person->SetShotType(static_cast<ShotTypeE>(1));
    const int32_t two = 2;
    Input(PKTSUB_SHOT_TYPE, 4, &two, human);
    EXPECT_EQ(static_cast<int>(person->GetShotType()), 1) << "a local human sets its own";
}

TEST_F(CommandWorld, ViewPlayerPacketForAMissingGolferIsRefused) {
    std::unique_ptr<NetworkPacket> view(peer::Make(peer::kViewPlayer, peer::kFlagsSent, 0, nullptr,
                                                   peer::kSubViewPlayer, 5, 0));
    level->OnViewPlayerPacket(view.get());
    EXPECT_EQ(hud->GetGame(), 0);
    std::unique_ptr<NetworkPacket> other(peer::Make(peer::kViewPlayer, peer::kFlagsSent, 0, nullptr,
                                                    peer::kSubViewPlayer, 0, computer));
    level->OnViewPlayerPacket(other.get());
    EXPECT_EQ(hud->GetPlayer(), computer);
}

// A finished turn of the viewed local human runs the lesson information
// code at once; a finished turn viewed on the computer golfer does not.
TEST_F(CommandWorld, FinishedTurnOfTheViewedHumanRunsTheLessonCode) {
    std::unique_ptr<NetworkPacket> finish(peer::MakeFinishTurn(0, human));
    level->OnFinishTurnPacket(finish.get());
    EXPECT_EQ(std::count(hud->run.begin(), hud->run.end(), HUDCODE_SHOT_LESSON), 1);
    hud->run.clear();
    hud->SelectPlayer(computer);
    level->OnFinishTurnPacket(finish.get());
    EXPECT_EQ(std::count(hud->run.begin(), hud->run.end(), HUDCODE_SHOT_LESSON), 0);
}

// ---- keys ----

TEST_F(CommandWorld, KeysSendTheDropCommandsOnlyWhenTheirButtonStands) {
    KeyInput enter{WM_KEYDOWN, 0, VK_RETURN};
    EXPECT_FALSE(level->OnKey(&enter)) << "no drop button, no chat in a local game";
    EXPECT_LT(app.FindState(APPSHELL_CHAT, false), 0);
    bar->AddButton(TOOLBAR_DROP_BALL, 0, -1);
    EXPECT_TRUE(level->OnKey(&enter));
    EXPECT_TRUE(humanCtl->IsQueued(PLAYERCTRL_DROP_BALL));

    KeyInput esc{WM_KEYDOWN, 0, VK_ESCAPE};
    settings->SetEndHoleDelay(true);
    level->OnKey(&esc);
    EXPECT_FALSE(settings->InEndHoleDelay()) << "Esc ends the hole-end pause";
    bar->AddButton(TOOLBAR_CANCEL_DROP, 0, -1);
    EXPECT_TRUE(level->OnKey(&esc));
    EXPECT_TRUE(humanCtl->IsQueued(PLAYERCTRL_CANCEL_DROP));
}

// The shot-target command turns the camera's shot-target view on and off,
// for a golfer that may use it and only from the golfer's own screen.
class CareerCommandWorld : public CommandWorld {
protected:
    CareerCommandWorld() { humanKind = PLAYERTYPE_CAREER; }
};

TEST_F(CareerCommandWorld, ShotTargetCommandTogglesTheCameraView) {
    CameraShell* camera = level->GetCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(Golfer(human)->AllowShotTarget());
    ASSERT_FALSE(camera->IsShotTargetOn());
    Command(TOOLBAR_SHOT_TARGET, human);
    EXPECT_TRUE(camera->IsShotTargetOn());
    Command(TOOLBAR_SHOT_TARGET, human);
    EXPECT_FALSE(camera->IsShotTargetOn()) << "a second command turns it off";
    Command(TOOLBAR_SHOT_TARGET, computer);
    EXPECT_FALSE(camera->IsShotTargetOn()) << "the computer golfer may not";
}

TEST_F(CommandWorld, ShotTargetCommandNeedsAGolferThatMayUseIt) {
    CameraShell* camera = level->GetCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(Golfer(human)->AllowShotTarget());
    Command(TOOLBAR_SHOT_TARGET, human);
    EXPECT_FALSE(camera->IsShotTargetOn());
}

}  // namespace
