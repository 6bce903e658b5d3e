// The application state machine: which screen each code opens or which code
// it posts, and the session life cycle behind the game codes.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/BaseUtil.h"
#include "engine/ButtonInfo.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/ImageRes.h"
#include "engine/MachineSettings.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "frontend/MainMenuShell.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/TitleShell.h"
#include "frontend/RenderSettingsShell.h"
#include "hud/HudPopups.h"
#include "platform/platform.h"
#include "players/PlayerScreens.h"
#include "players/WhosPlayingShell.h"
#include "setup/NetworkWaitShells.h"
#include "players/NetworkGolferSetupScreen.h"
#include <typeinfo>
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "results/ResultsScreens.h"
#include "round/SessionShell.h"
#include "round/NetworkSessionShell.h"
#include "setup/CourseSettingsShell.h"
#include "shell/DialogScreen.h"
#include "setup/SetupScreens.h"
#include "shell/AnimationShell.h"
#include "app/GolfAppShell.h"
#include "shell/AppStates.h"
#include "shell/LoadStatusShell.h"
#include "online/ChatShell.h"
#include "online/CreateGameShell.h"
#include "online/FindLANGameShell.h"
#include "online/LoginShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"
#include "shell/ToolTipShell.h"
#include "tests/support/TestAppShell.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ShellQuery.h"

namespace ts = testing_support;

namespace {

using testing_support::TestAppShell;

// Drives the application shell by state codes, one frame at a time, and checks what comes out: the
// child screens, the codes left in the shell's queue and the session it holds. The fixture sets up
// a temporary install, the kernel, the game settings and a started TestAppShell. A test then
// changes the settings, posts a code, ticks and looks up children by class. The settings object is
// shared with the shell, so game type and type of play must be set before the code is posted. A
// parameter table covers single codes, and separate tests cover cases that need earlier state,
// several frames or a session.
class RecordingSession : public LocalSessionShell {
public:
    // Takes the notice without passing it on to LocalSessionShell, so the list holds the messages
    // in arrival order and the real session's reactions do not disturb the test.
    bool OnMessage(const MessageInput* input) override {
        received.push_back(input->message);
        return true;
    }
    void OnAppNotify(CAppShell* app) override { notified = app; }
    std::vector<int> received;
    CAppShell* notified = nullptr;
};

// A screen with one Continue button that ends with its code by the button,
// Enter or a click, as the application's screens do.
class CodeScreen : public CAnimatedDisplayShell {
public:
    // Serves twice: as the button's id and as the state number Update looks for, so the two must
    // stay equal for a button click to end the screen.
    static constexpr int kContinue = 1;
    explicit CodeScreen(int resultCode) : CAnimatedDisplayShell(RECT{0, 0, 800, 600}, 0), code(resultCode) {}
    void Start() override {
        CAnimatedDisplayShell::Start();
        buttonInfo = std::make_unique<ButtonInfo>(GetBmpInstance(), kContinue, CPoint(300, 340), CRect(0, 0, 200, 40),
                                                  11146, 11145, 0, BUTTONSTATE_UP);
        button = new CPushButtonShell(this, buttonInfo.get(), nullptr, nullptr, false, 1.0f);
        AttachControl(button, true);
    }
    bool Update() override {
        // Tested before the base step, so the result and the end code are already set when the
        // base class runs its part of the same frame.
        if (GetState() == kContinue) Finish();
        return CAnimatedDisplayShell::Update();
    }
    bool OnKey(const KeyInput* input) override {
        if (input->message == WM_KEYDOWN && input->key == VK_RETURN) {
            Finish();
            return true;
        }
        return CAnimatedDisplayShell::OnKey(input);
    }
    bool OnMouse(const MouseInput* input) override {
        // The base class sees the mouse first, so the button gets its own handling. After that a
        // left release anywhere ends the screen, on the button or not. Once the screen has
        // finished, the base class's answer is returned unchanged.
        bool taken = CAnimatedDisplayShell::OnMouse(input);
        if (input->message != WM_LBUTTONUP || finished) return taken;
        Finish();
        return true;
    }
    CButtonShell* GetButton() const { return button; }

private:
    // Possibly inside the button's own call: ends by the queue.
    void Finish() {
        // Enter and a click can both arrive before the finished screen is removed. The flag makes
        // the first one count, so the result is set once and a single -1 is posted.
        if (finished) return;
        finished = true;
        SetResult(code);
        PostState(-1);
    }
    int code;
    bool finished = false;
    std::unique_ptr<ButtonInfo> buttonInfo;
    CButtonShell* button = nullptr;
};

// A selected golfer the test owns.
// A selection entry that takes over a golfer made by the test.
struct Ref : PlayerReference {
    explicit Ref(CPlayer* p) { player = p; }
};

// Names come in the order the system lists them, without the "." and ".." entries. A folder that
// cannot be opened gives an empty list, the same answer as an empty folder.
std::vector<std::string> ListDir(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

using testing_support::ChildrenOf;
using testing_support::Queue;

class AppStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A Save folder directly under the temporary folder, besides the one in the install
        // folder. ReplayNameWithAFolderIsRefusedAndLogged looks into both.
        ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
        // A fatal assertion inside a helper function returns from that helper alone. The wrapper
        // makes SetUp stop as well, so the kernel is not started on a half-made install.
        ASSERT_NO_FATAL_FAILURE(ts::EnterTempInstall(dir, {"Save"}, oldCwd, installDir));
        platform::ForceHeadless(true);
        CShellManager::ResetAll();
        // The tests run without a display unless a derived fixture installs one after this SetUp,
        // as RoundRoads does.
        SetDisplay(nullptr);
        ASSERT_TRUE(kernel.BootStrap(&messages));
        // Answers IDOK to every box at once, so a box cannot hold up a tick, and keeps its text.
        // Tests that expect no refusal check that the list is empty.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        gs = CSystemCommand().GetGameSettings();
        ASSERT_NE(nullptr, gs);
        // Defaults and a standard game are set before the shell starts, so a test that changes
        // nothing begins from the same settings as its neighbours.
        gs->LoadDefaultSettings();
        gs->GameType(PLAYGOLF_STANDARD);
        app = std::make_unique<TestAppShell>();
        app->Start();
    }
    void TearDown() override {
        // The application goes first, while the message-box handler, the selected golfers and the
        // settings are still there for whatever it does on closing. The selection is flushed after
        // that, which ends the golfers handed to Select.
        app.reset();
        platform::SetMessageBoxHandler(nullptr);
        gs->FlushSelectedPlayers();
        SetDisplay(nullptr);
        CShellManager::ResetAll();
        ts::LeaveTempInstall(oldCwd);
    }

    // Runs one code as the next frame's state.
    void Run(int code) {
        // Expects the tick to go on, so it does not suit a code that ends the application; the
        // quit test posts and ticks by hand. A failed assertion here returns from Run and not from
        // the calling test.
        app->PostState(code);
        ASSERT_TRUE(app->Tick());
    }

    // The screens now open, by name.
    std::vector<std::string> Screens() {
        // An exact class match against a fixed list. A screen that is not listed adds no name, so
        // an empty result means that none of these is open, not that nothing is open. Game setup
        // is an example: its table row has an empty name although GameSetupOpensTheGameSetupScreen
        // finds the screen.
        std::vector<std::string> names;
        // The network screens that are built, by class.
        for (auto* s : ChildrenOf<CShell>(*app)) {
            if (typeid(*s) == typeid(NetworkGolferSetupScreen)) names.push_back("Network Golfer Setup");
            if (typeid(*s) == typeid(CPlayerSettingsShell)) names.push_back("Player Settings");
            if (typeid(*s) == typeid(CSeasonScheduleShell)) names.push_back("Season Schedule");
            if (typeid(*s) == typeid(CEventRoundShell)) names.push_back("Season Event");
            if (typeid(*s) == typeid(CareerModeShell)) names.push_back("Career");
            if (typeid(*s) == typeid(CareerCalendarShell)) names.push_back("Career Calendar");
            if (typeid(*s) == typeid(CCareerMainShell)) names.push_back("Career Home");
            if (typeid(*s) == typeid(WaitForGameSetupShell)) names.push_back("Waiting for Game Setup");
            if (typeid(*s) == typeid(WaitForCourseSetupShell)) names.push_back("Waiting for Course Setup");
            if (typeid(*s) == typeid(WaitToEnterLobbyShell)) names.push_back("Waiting to Enter the Lobby");
            if (typeid(*s) == typeid(CLeaderBoardShell)) names.push_back("Leaderboard");
            if (typeid(*s) == typeid(CSkillsDisplayShell)) names.push_back("Skills Results");
            if (typeid(*s) == typeid(CSkillsDetailShell)) names.push_back("Skill Details");
            if (typeid(*s) == typeid(AIChallengeDisplayShell)) names.push_back("AI Challenge");
            if (typeid(*s) == typeid(TrophyCaseShell)) names.push_back("Trophy Case");
        }
        return names;
    }

    // The entry stays in the settings until TearDown flushes the selection. Pass a golfer made
    // with new and do not delete it in the test, since the entry owns it from here on.
    void Select(CPlayer* p) { gs->GetSelectedPlayers()->Add(new Ref(p)); }

    // Declared before the two registry overrides because their initialisers ask it for file names.
    // The application is declared last, so even without TearDown it would be destroyed before the
    // kernel and the message manager.
    ts::TempDir dir;
    ts::ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    ts::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    std::string oldCwd, installDir;
    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* gs = nullptr;
    std::vector<std::string> boxes;
    std::unique_ptr<TestAppShell> app;
};

// ---- the table ------------------------------------------------------------------

struct StateCase {
    int code;
    const char* screen;      // the placeholder screen that opens ("" none)
    std::vector<int> posted;  // the application shell's queue after the frame
    // Applied to the settings before the code is posted. A row without it runs as the standard
    // game that SetUp chose.
    std::function<void(CGameSettings*)> setup = nullptr;
};

class StateTable : public AppStatesTest, public ::testing::WithParamInterface<StateCase> {};

// Applies the row's setting, runs one frame, then compares the named screens and the whole queue.
// A named row wants exactly one listed screen, so a second one beside it fails too.
TEST_P(StateTable, CodeOpensItsScreenOrPostsItsCode) {
    const StateCase& c = GetParam();
    if (c.setup) c.setup(gs);
    Run(c.code);
    std::vector<std::string> screens = Screens();
    if (*c.screen) {
        ASSERT_EQ(1u, screens.size()) << c.code;
        EXPECT_EQ(c.screen, screens[0]) << c.code;
    } else {
        EXPECT_TRUE(screens.empty()) << c.code << " opened " << (screens.empty() ? "" : screens[0]);
    }
    // The full list and its order count. The refused network start, for example, must leave
    // APPSHELL_SESSION_REFUSED followed by APPSHELL_MAIN_MENU and nothing else.
    EXPECT_EQ(c.posted, Queue(*app)) << c.code;
}

// This and the next five functions are the setup steps of table rows. Each changes a single
// setting on top of SetUp's defaults, so a row shows the effect of that one change.
void Remote(CGameSettings* g) { g->GameType(PLAYGOLF_LAN); }
void Internet(CGameSettings* g) { g->GameType(PLAYGOLF_INTERNET); }
void Skills(CGameSettings* g) { g->TypeOfPlay(TOP_SKILLS); }
void Season(CGameSettings* g) { g->GameType(PLAYGOLF_SEASON); }
void PlayNow(CGameSettings* g) { g->GameType(PLAYGOLF_PLAYNOW); }
void Tournament(CGameSettings* g) { g->Tournament(true); }

// Game setup is a real screen, not a placeholder.
TEST_F(AppStatesTest, GameSetupOpensTheGameSetupScreen) {
    Run(APPSHELL_GAME_SETUP);
    EXPECT_EQ(ChildrenOf<GameSetupShell>(*app).size(), 1u);
}

// Every front-end screen with a Back, Cancel or Done way out leaves on
// Escape, so later clicks do not land on a screen still open behind.
TEST_F(AppStatesTest, EscapeLeavesTheScreensThatHaveAWayBack) {
    app->EnterFrontEnd(false);
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {APPSHELL_GAME_SETUP, "game setup"}, {APPSHELL_RECORD_BOOK, "record book"},
        {APPSHELL_SIGN_IN, "sign in"},       {APPSHELL_PROMO_HUB, "promotions"},
        {APPSHELL_OPTIONS, "options"},       {APPSHELL_CAREER_MODE, "career"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.code);
        auto screens = ChildrenOf<CDialogScreen>(*app);
        ASSERT_EQ(1u, screens.size());
        CDialogScreen* screen = screens[0];
        // Lets the screen run a few frames before the key comes. The loop after the key allows up
        // to five more frames for closing and stops as soon as no dialog is left.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(app->Tick());
        KeyInput escape{WM_KEYDOWN, 0, VK_ESCAPE};
        EXPECT_TRUE(screen->OnKey(&escape)) << "the key is taken";
        for (int i = 0; i < 5 && !ChildrenOf<CDialogScreen>(*app).empty(); ++i) ASSERT_TRUE(app->Tick());
        EXPECT_TRUE(ChildrenOf<CDialogScreen>(*app).empty()) << "the screen closed";
        // Removes whatever this case left open and the code its screen posted on closing.
        // Otherwise the next case would find leftover children or an older code ahead of its own.
        app->RemoveAllChildren();
        app->ClearStates();
    }
}

// Sign-in asks for 134 with a LAN or direct-IP game: the session of that
// kind opens, with no refusal.
TEST_F(AppStatesTest, OpenSessionOpensTheNetworkSessionOfTheGameType) {
    gs->GameType(PLAYGOLF_LAN);
    Run(APPSHELL_OPEN_SESSION);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(1u, ChildrenOf<LANSessionShell>(*app).size());
    // Rules out the refusal code alone. Other codes that opening a session may post do not matter
    // to this test.
    std::vector<int> queued = Queue(*app);
    EXPECT_EQ(queued.end(), std::find(queued.begin(), queued.end(), APPSHELL_SESSION_REFUSED));
}

// The generator at the end names the cases, and Google Test wants those names unique and free of
// signs such as a minus. The row index keeps repeated codes apart, since APPSHELL_SAVE_GAME alone
// has five rows, and a negative code is written as 0. The row for 105 is the fourth, so its name
// is 3_code_105.
INSTANTIATE_TEST_SUITE_P(
    Codes, StateTable,
    ::testing::Values(
        StateCase{APPSHELL_STARTUP, "", {APPSHELL_HARDWARE_CHECK}},
        StateCase{APPSHELL_SESSION_REFUSED, "", {}}, StateCase{APPSHELL_SPEED_TEST, "", {APPSHELL_MAIN_MENU}},
        StateCase{105, "", {}}, StateCase{150, "", {}}, StateCase{206, "", {}}, StateCase{0, "", {}},
        StateCase{APPSHELL_WHOS_PLAYING, "", {}},
        // A client without the game's course leaves the game at once.
        StateCase{APPSHELL_WHOS_PLAYING, "", {APPSHELL_AFTER_GAME}, Remote},
        StateCase{APPSHELL_PAIRINGS, "", {APPSHELL_START_ROUND}},  // the pairings end at once into the round
        StateCase{APPSHELL_PLAYER_SETTINGS, "Player Settings", {}},
        StateCase{APPSHELL_LOAD_GAME_FILE, "", {APPSHELL_MAIN_MENU}},  // no file: error and the menu
        StateCase{APPSHELL_SAVE_GAME, "", {}}, StateCase{APPSHELL_SAVE_GAME_ALIAS, "", {}},
        StateCase{APPSHELL_SAVE_GAME, "", {}, PlayNow}, StateCase{APPSHELL_SAVE_GAME, "", {}, Remote},
        StateCase{APPSHELL_SAVE_GAME, "", {}, Season},
        StateCase{APPSHELL_SAVE_GAME, "", {}, [](CGameSettings* g) { g->UserMode(USERMODE_CAREER_EVENT); }},
        StateCase{APPSHELL_BACK_TO_MAIN_MENU, "", {APPSHELL_MAIN_MENU}},
        StateCase{APPSHELL_OPTIONS, "", {}},  // the real options screen (OptionsFromTheFrontEnd...)
        StateCase{APPSHELL_SCORECARD, "", {}},  // no golfer selected: no card, no crash
        StateCase{APPSHELL_SCORECARD, "Skills Results", {}, Skills},
        StateCase{APPSHELL_CLOSE_LOADED_GAME, "", {}},
        StateCase{APPSHELL_RECORD_BOOK, "", {}},
        StateCase{APPSHELL_BACK_TO_GAME_SETUP, "", {APPSHELL_GAME_SETUP}},
        StateCase{APPSHELL_RETURN_TO_GAME_SETUP, "", {APPSHELL_GAME_SETUP}},
        StateCase{APPSHELL_FIND_LAN_GAME, "", {}},
        StateCase{APPSHELL_GAME_OVER, "", {APPSHELL_AFTER_GAME}},  // no golfer: straight back
        StateCase{APPSHELL_GAME_OVER, "Skills Results", {}, Skills},
        StateCase{APPSHELL_START_SESSION, "", {APPSHELL_PAIRINGS}},
        StateCase{APPSHELL_START_SESSION, "", {APPSHELL_SESSION_REFUSED, APPSHELL_MAIN_MENU}, Remote},
        StateCase{APPSHELL_SAVE_REPLAY, "", {}},
        StateCase{APPSHELL_SEASON_NEW, "Season Schedule", {}},
        StateCase{APPSHELL_SEASON_EXISTING_FROM_EVENT, "Season Schedule", {}},
        StateCase{APPSHELL_EVENT_ROUND_EDITOR, "Season Event", {}},
        // Title, legal, promotional, credits and exit screens are real screens (tests/frontend).
        StateCase{APPSHELL_TITLE, "", {}}, StateCase{APPSHELL_LEGAL, "", {}},
        StateCase{APPSHELL_COURSE_SETTINGS, "", {}},
        StateCase{APPSHELL_COURSE_SETTINGS, "", {APPSHELL_PAIRINGS}, Season},
        StateCase{APPSHELL_GAME_SETUP, "", {}}, StateCase{APPSHELL_ONLINE_PLAY, "", {APPSHELL_START_ANIMATIONS, APPSHELL_MAIN_MENU}},
        // (the real online-play screen: no browser version in this registry, its box, the main menu)
        StateCase{APPSHELL_PROMO_HUB, "", {}},
        StateCase{APPSHELL_WAIT_GAME_SETUP, "Waiting for Game Setup", {}},
        StateCase{APPSHELL_WAIT_COURSE_SETUP, "Waiting for Course Setup", {}},
        StateCase{APPSHELL_LEADERBOARD, "", {}}, StateCase{APPSHELL_LEADERBOARD, "Leaderboard", {}, Tournament},
        StateCase{APPSHELL_CADDIE_BOOK, "", {}}, StateCase{APPSHELL_CAMERA_EDIT, "", {}},
        // A movie's first frame starts playback and stops the background animations.
        StateCase{APPSHELL_MOVIE_PROMO, "", {APPSHELL_STOP_ANIMATIONS}},
        StateCase{APPSHELL_PLAYNOW_WHOS_PLAYING, "", {}},
        StateCase{APPSHELL_PLAY_NOW, "", {}}, StateCase{APPSHELL_CREDITS, "", {}},  // Play Now: tests/setup
        StateCase{APPSHELL_HARDWARE_CHECK, "", {APPSHELL_TITLE}},
        StateCase{APPSHELL_CREATE_GAME, "", {}},
        StateCase{APPSHELL_RECORD_BOOK_TAB2, "", {}},
        StateCase{APPSHELL_PLAYNOW_FINISH, "", {}},
        StateCase{APPSHELL_EXIT, "", {}},
        StateCase{APPSHELL_MOVIE_INTRO, "", {APPSHELL_STOP_ANIMATIONS}},
        StateCase{APPSHELL_MOVIE_AFTER_GAME, "", {APPSHELL_STOP_ANIMATIONS}},
        StateCase{APPSHELL_SHOWSCORE_BETWEENHOLES, "Skills Results", {}, Skills},
        StateCase{APPSHELL_SHOWSCORE_BETWEENHOLES, "", {}, [](CGameSettings* g) { g->WatchGroup(-1); }},
        StateCase{APPSHELL_SHOWSCORE_BETWEENHOLES, "Leaderboard", {}, Tournament},
        StateCase{APPSHELL_DEMO_ROUND, "", {APPSHELL_PAIRINGS}},
        StateCase{APPSHELL_END_OF_ROUND_SCORES, "", {APPSHELL_AFTER_GAME}},
        StateCase{APPSHELL_CONNECTION_STATUS, "Waiting to Enter the Lobby", {}},
        StateCase{APPSHELL_CONNECTION_STATUS, "", {}, Internet},  // a real screen (tests/online/onlineplay_test)
        StateCase{APPSHELL_CHAT, "", {}},
        StateCase{APPSHELL_AI_CHALLENGE, "", {0}},
        StateCase{APPSHELL_CAREER_MODE, "Career", {}},
        StateCase{APPSHELL_AI_CHALLENGE_ACCEPTED, "", {APPSHELL_PAIRINGS}},
        StateCase{APPSHELL_CAREER_CALENDAR, "", {APPSHELL_CAREER_MAIN}},
        StateCase{APPSHELL_CAREER_MAIN, "", {APPSHELL_MAIN_MENU}}, StateCase{APPSHELL_LESSONS, "", {APPSHELL_CAREER_MAIN}},
        StateCase{APPSHELL_TROPHY_CASE, "", {APPSHELL_CAREER_MAIN}},
        StateCase{APPSHELL_PRO_VIDEO, "", {APPSHELL_WHOS_PLAYING}},
        StateCase{APPSHELL_SIGN_IN, "", {}}, StateCase{APPSHELL_SKILLS_DETAIL, "Skill Details", {}},
        StateCase{APPSHELL_CHALLENGE_DETAIL, "", {}},  // a real screen now (tests/hud/feedback_test)
        StateCase{APPSHELL_MOVIE_ADVERT_A, "", {APPSHELL_STOP_ANIMATIONS}},
        StateCase{APPSHELL_MOVIE_ADVERT_B, "", {APPSHELL_STOP_ANIMATIONS}},
        StateCase{APPSHELL_MOVIE_ADVERT_C, "", {APPSHELL_STOP_ANIMATIONS}},
        StateCase{APPSHELL_MOVIE_ADVERT_D, "", {APPSHELL_STOP_ANIMATIONS}},
        StateCase{APPSHELL_CROSS_SELL, "", {}}, StateCase{APPSHELL_SIDE_BETS, "", {}},
        StateCase{APPSHELL_CAREER_EVENT_MOVIE, "", {APPSHELL_STOP_ANIMATIONS}}),
    [](const auto& info) { return std::to_string(info.index) + "_code_" + std::to_string(info.param.code < 0 ? 0 : info.param.code); });

// ---- edge cases -------------------------------------------------------------------

TEST_F(AppStatesTest, MultiplayerCodesOpenTheirForms) {
    Run(APPSHELL_SIGN_IN);
    EXPECT_EQ(1u, ChildrenOf<CLoginShell>(*app).size());
    // Clears the form just checked, so the next code opens its own on a shell without children.
    app->RemoveAllChildren();
    Run(APPSHELL_FIND_LAN_GAME);
    EXPECT_EQ(1u, ChildrenOf<CFindLANGameShell>(*app).size());
    app->RemoveAllChildren();
    Run(APPSHELL_CREATE_GAME);
    EXPECT_EQ(1u, ChildrenOf<CCreateGameShell>(*app).size());
    app->RemoveAllChildren();
    Run(APPSHELL_CHAT);
    EXPECT_EQ(1u, ChildrenOf<ChatShell>(*app).size());
}

// The save dialogs and the record book are real screens.
TEST_F(AppStatesTest, SaveAndRecordBookCodesOpenTheirScreens) {
    struct Case {
        int code;
        // How many screens of each kind the code must open. firstTab is compared just for rows
        // that expect a book; -1 fills the place in the others.
        int saveGames, saveReplays, books, firstTab;
    };
    for (const Case& c : {Case{APPSHELL_SAVE_GAME, 1, 0, 0, -1}, Case{APPSHELL_SAVE_GAME_ALIAS, 1, 0, 0, -1},
                          Case{APPSHELL_SAVE_REPLAY, 0, 1, 0, -1}, Case{APPSHELL_RECORD_BOOK, 0, 0, 1, 0},
                          Case{APPSHELL_CLOSE_LOADED_GAME, 0, 0, 1, 1}, Case{APPSHELL_RECORD_BOOK_TAB2, 0, 0, 1, 2}}) {
        Run(c.code);
        // SaveShotShell is itself a SaveGameShell, so the search for game dialogs finds replay
        // dialogs as well. They are filtered out here; without that, APPSHELL_SAVE_REPLAY would
        // count as one save-game dialog instead of none.
        std::vector<SaveGameShell*> games;
        for (SaveGameShell* s : ChildrenOf<SaveGameShell>(*app))
            if (!dynamic_cast<SaveShotShell*>(s)) games.push_back(s);
        EXPECT_EQ(static_cast<size_t>(c.saveGames), games.size()) << c.code;
        EXPECT_EQ(static_cast<size_t>(c.saveReplays), ChildrenOf<SaveShotShell>(*app).size()) << c.code;
        auto books = ChildrenOf<CRecordBookShell>(*app);
        // Fatal on purpose, because the next check reads books[0].
        ASSERT_EQ(static_cast<size_t>(c.books), books.size()) << c.code;
        if (c.books) EXPECT_EQ(c.firstTab, books[0]->GetFirstTab()) << c.code;
        app->RemoveAllChildren();
        app->ClearStates();
    }
}

// Both codes are run in a standard game. In a LAN game without the course the first of them opens
// no screen and posts APPSHELL_AFTER_GAME, which the table covers.
TEST_F(AppStatesTest, WhosPlayingOpensItsScreenForBothRoads) {
    for (int code : {APPSHELL_WHOS_PLAYING, APPSHELL_PLAYNOW_WHOS_PLAYING}) {
        Run(code);
        EXPECT_EQ(1u, ChildrenOf<CWhosPlayingShell>(*app).size()) << code;
        app->RemoveAllChildren();
    }
}

// Holds for the standard game. With a season game the same code goes straight on to
// APPSHELL_PAIRINGS, as the table shows.
TEST_F(AppStatesTest, CourseSettingsOpensItsScreen) {
    Run(APPSHELL_COURSE_SETTINGS);
    EXPECT_EQ(1u, ChildrenOf<CourseSettingsShell>(*app).size());
}

TEST_F(AppStatesTest, MainMenuOpensOnceAndKeepsNoBoxWithoutASession) {
    Run(APPSHELL_MAIN_MENU);
    EXPECT_EQ(1u, ChildrenOf<CMainMenuShell>(*app).size());
    EXPECT_TRUE(app->IsFrontEndActive());
    // There was no session to clean up, so no progress box may be left over the menu.
    EXPECT_TRUE(ChildrenOf<LoadStatusShell>(*app).empty());
}

// The menu code looks at what else is waiting in the queue. With APPSHELL_START_GAME behind it, it
// opens nothing and leaves that code for the next frame. On its own it opens the menu and turns
// the direct-IP game type back into a standard game.
TEST_F(AppStatesTest, MainMenuWithResumeQueuedOpensNothingAndNetworkTypesBecomeStandard) {
    gs->GameType(PLAYGOLF_DIRECTIP);
    app->PostState(APPSHELL_MAIN_MENU);
    app->PostState(APPSHELL_START_GAME);
    ASSERT_TRUE(app->Tick());
    EXPECT_TRUE(ChildrenOf<CMainMenuShell>(*app).empty()) << "the resume path goes on to the game";
    EXPECT_EQ(std::vector<int>{APPSHELL_START_GAME}, Queue(*app));
    // If the start code stayed queued, the menu would hold back a second time and the next check
    // would fail.
    app->ClearStates();
    Run(APPSHELL_MAIN_MENU);
    EXPECT_EQ(1u, ChildrenOf<CMainMenuShell>(*app).size());
    EXPECT_EQ(PLAYGOLF_STANDARD, gs->GameType());
}

// The shell keeps a pointer to the pre-cache child besides the child list. The menu has to clear
// both, since a pointer left behind would refer to a removed child.
TEST_F(AppStatesTest, TitleStoresThePreCacheShellWhichTheMenuRemoves) {
    Run(APPSHELL_TITLE);
    ASSERT_NE(nullptr, app->GetPreCacheShell());
    EXPECT_EQ(1u, ChildrenOf<ImagePreCacheShell>(*app).size());
    Run(APPSHELL_MAIN_MENU);
    EXPECT_EQ(nullptr, app->GetPreCacheShell());
    EXPECT_TRUE(ChildrenOf<ImagePreCacheShell>(*app).empty());
}

TEST_F(AppStatesTest, TitleClosesByItselfIntoTheDemoRound) {
    platform::SetFixedStep(10);
    Run(APPSHELL_TITLE);
    ASSERT_EQ(1u, ChildrenOf<TitleShell>(*app).size());
    // Stops 100 ms short of the limit, where the title must still be up. The 200 ms added below
    // carry the clock about 100 ms past it, so the two ticks bracket the moment of closing.
    platform::AdvanceClock(TitleShell::kShowMs - 100);
    ASSERT_TRUE(app->Tick());
    EXPECT_EQ(1u, ChildrenOf<TitleShell>(*app).size()) << "still up before 4.5 s";
    platform::AdvanceClock(200);
    ASSERT_TRUE(app->Tick());
    EXPECT_TRUE(ChildrenOf<TitleShell>(*app).empty());
    EXPECT_EQ(std::vector<int>{APPSHELL_DEMO_ROUND}, Queue(*app));
    // The fixed step is platform state that outlives this test, and the fixture's TearDown does
    // not reset it.
    platform::SetFixedStep(0);
}

TEST_F(AppStatesTest, HardwareCheckStartsTheRenderSettingsShell) {
    RenderSettingsShell* rs = app->GetRenderSettingsShell();
    ASSERT_NE(nullptr, rs);
    // Post, pop and Update are called by hand in place of Tick, so exactly one Update call lies
    // between posting the code and reading the render settings shell.
    app->PostState(APPSHELL_HARDWARE_CHECK);
    app->PopState();
    app->Update();
    EXPECT_EQ(APPSHELL_STARTUP, rs->GetState()) << "the render settings shell took 101 in its frame step";
    EXPECT_EQ(std::vector<int>{APPSHELL_TITLE}, Queue(*app));
}

// The pairings screen ends at once and posts APPSHELL_START_ROUND, so the queue shows how many
// opened: two screens would leave two start codes.
TEST_F(AppStatesTest, PairingsTwiceOpenOneAndNoneWhileAfterGameIsQueued) {
    app->PostState(APPSHELL_PAIRINGS);
    app->PostState(APPSHELL_PAIRINGS);
    ASSERT_TRUE(app->Tick());
    EXPECT_EQ(std::vector<int>{APPSHELL_START_ROUND}, Queue(*app)) << "one pairings screen, one result";

    // A second shell with a queue of its own, so the start code left in the first cannot blur the
    // result. Here APPSHELL_AFTER_GAME is already waiting, so the pairings code must open nothing
    // and no start code may appear.
    TestAppShell other;
    other.Start();
    other.PostState(APPSHELL_PAIRINGS);
    other.PostState(APPSHELL_AFTER_GAME);
    ASSERT_TRUE(other.Tick());
    EXPECT_EQ(std::vector<int>{APPSHELL_AFTER_GAME}, Queue(other)) << "no pairings screen";
}

TEST_F(AppStatesTest, OptionsFromTheFrontEndLeadBackToTheMenu) {
    app->EnterFrontEnd(false);
    Run(APPSHELL_OPTIONS);
    auto options = ChildrenOf<OptionShell>(*app);
    ASSERT_EQ(1u, options.size());
    // The way back is set as the screen's result before a key arrives. Escape merely ends the
    // screen, and the application then queues that result.
    EXPECT_EQ(APPSHELL_MAIN_MENU, options[0]->GetResult());
    KeyInput escape{WM_KEYDOWN, 0, VK_ESCAPE};
    options[0]->OnKey(&escape);
    ASSERT_TRUE(app->Tick());
    EXPECT_TRUE(ChildrenOf<OptionShell>(*app).empty());
    EXPECT_EQ(std::vector<int>{APPSHELL_MAIN_MENU}, Queue(*app));
}

// The first schedule stays open while the second is made, and the two must hold different modes.
// That shows that opening the second does not change the mode the first one took.
TEST_F(AppStatesTest, SeasonScheduleReadsTheModeSetJustBefore) {
    Run(APPSHELL_SEASON_NEW_FROM_EVENT);
    Run(APPSHELL_SEASON_EXISTING);
    auto shells = ChildrenOf<CSeasonScheduleShell>(*app);
    ASSERT_EQ(2u, shells.size());
    std::vector<int> modes{shells[0]->GetScheduleMode(), shells[1]->GetScheduleMode()};
    // Sorted because the order of the children is not part of the check: 3, 2 and 2, 3 both pass.
    std::sort(modes.begin(), modes.end());
    EXPECT_EQ((std::vector<int>{2, 3}), modes);
}

TEST_F(AppStatesTest, RecordBookTabsAndRepeatedCodesOpenOneScreen) {
    app->PostState(APPSHELL_RECORD_BOOK_TAB2);
    app->PostState(APPSHELL_RECORD_BOOK_TAB2);
    ASSERT_TRUE(app->Tick());
    // The second tick gives the repeated code, if it is still queued, its chance to open another
    // book.
    ASSERT_TRUE(app->Tick());
    auto books = ChildrenOf<CRecordBookShell>(*app);
    ASSERT_EQ(1u, books.size());
    EXPECT_EQ(2, books[0]->GetFirstTab());
}

TEST_F(AppStatesTest, DemoRoundNeverDrawsSky5Or6AndSetsItsQuickGame) {
    // A single demo round would say little about a drawn value, so 200 are started and the sky is
    // checked after each.
    for (int i = 0; i < 200; ++i) {
        app->PostState(APPSHELL_DEMO_ROUND);
        app->PopState();
        app->Update();
        ASSERT_NE(5, gs->SkyType());
        ASSERT_NE(6, gs->SkyType());
        ASSERT_LE(gs->SkyType(), 4);
        // Starting the demo round posts APPSHELL_PAIRINGS. Left in the queue, that code could be
        // popped in the next pass in place of the demo round.
        app->ClearStates();
    }
    EXPECT_EQ(10, gs->FirstHoleNumber());
    EXPECT_EQ(13, gs->LastHoleNumber());
    EXPECT_TRUE(gs->TournamentAmbience());
    EXPECT_EQ(3, gs->GreenCond());
    EXPECT_EQ(2, gs->RoughLength());
    EXPECT_EQ(2, gs->WindSpeed());
    CMachineSettings* ms = CSystemCommand().GetMachineSettings();
    EXPECT_TRUE(ms->SoundIsEnabled());
    EXPECT_EQ(100, ms->CrowdVolume());
    EXPECT_FALSE(ms->ShowOverhead());
    // The settings keep small stored numbers and the getters scale them: 12 * 50 * 36 gives 21600
    // here, and 30 * 36 gives 1080 for the chipping distance below.
    EXPECT_EQ(12u * 50 * 36, ms->ShadowDistance()) << "stored byte 12";
    EXPECT_EQ(30u * 36, ms->ChippingDistance()) << "stored byte 30";
}

TEST_F(AppStatesTest, AutoReplayTimeIsTwelveHourLocalTime) {
    struct tm t {};
    // struct tm counts years from 1900 and months from zero, so month 9 is October. The -1 in
    // tm_isdst lets mktime work out whether summer time applies.
    t.tm_year = 2002 - 1900;
    t.tm_mon = 9;
    t.tm_mday = 28;
    t.tm_hour = 0;
    t.tm_min = 30;
    t.tm_isdst = -1;
    // Hour 0 must read 12 with AM, and hour 15 below becomes 15 - 12 = 3, padded to 03, with PM.
    // The time parts are joined by underscores because a colon cannot stand in a Windows file
    // name.
    EXPECT_STREQ("2002-10-28 12_30_00AM", CGolfAppShell::FormatReplayTime(mktime(&t)));
    t.tm_hour = 15;
    t.tm_min = 4;
    t.tm_sec = 5;
    EXPECT_STREQ("2002-10-28 03_04_05PM", CGolfAppShell::FormatReplayTime(mktime(&t)));
}

TEST_F(AppStatesTest, ReplaySavesLandInTheInstallSaveFolder) {
    // Replay file names are built from these text resources, so fixed texts make the expected
    // names known. The fixture's TearDown does not restore them, so the test does so itself before
    // its checks.
    textres::OverrideString(26544, "Best Shot");
    textres::OverrideString(26539, "Replay");
    Run(APPSHELL_SAVE_BEST_SHOT);
    Run(APPSHELL_SAVE_AUTO_REPLAY);
    textres::RestoreStrings();
    EXPECT_TRUE(Screens().empty()) << "nothing is shown";
    struct stat st {};
    EXPECT_EQ(0, stat((installDir + "/Save/Best Shot.rpl").c_str(), &st));
    bool autoReplay = false;
    for (const std::string& name : ListDir(installDir + "/Save")) {
        // The part after the prefix is not compared, because it is not the same from run to run. A
        // search that may match just at position 0 tests the start of the name. A name that passes
        // it has at least 7 characters, so the offset of the last 4 cannot wrap below zero.
        if (name.rfind("Replay ", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".rpl") autoReplay = true;
    }
    EXPECT_TRUE(autoReplay);
}

TEST_F(AppStatesTest, ReplayNameWithAFolderIsRefusedAndLogged) {
    // After the C++ escapes the text is ..\..\evil, a replay name with folder parts. Both Save
    // folders must still be empty afterwards, so no cleaned-up form of the name may be saved there
    // either.
    textres::OverrideString(26545, "..\\..\\evil");
    Run(APPSHELL_SAVE_BEST_PUTT);
    textres::RestoreStrings();
    EXPECT_TRUE(ListDir(installDir + "/Save").empty());
    EXPECT_TRUE(ListDir(dir.path() + "/Save").empty());
}

// Quitting takes effect at the end of a frame and not in the middle. Tick answers false and the
// shell's state becomes -1, yet the child still gets exactly one Update in that frame. The child
// remains attached to the shell, so its counter can be read after the tick.
TEST_F(AppStatesTest, QuitEndsAfterTheChildrenHadTheirLastStep) {
    struct Counting : CShell {
        bool Update() override {
            ++steps;
            return CShell::Update();
        }
        int steps = 0;
    };
    auto* child = new Counting;
    app->AddChildAndStart(child);
    app->PostState(APPSHELL_QUIT);
    EXPECT_FALSE(app->Tick());
    EXPECT_EQ(-1, app->GetState());
    EXPECT_EQ(1, child->steps) << "the child had its frame step first";
}

TEST_F(AppStatesTest, SessionNoticesAndCallbacksReachTheSession) {
    auto* session = new RecordingSession;
    // Two separate steps: the first makes the session a started child, the second makes it the one
    // the application sends its notices to.
    app->AddChildAndStart(session);
    app->SetSession(session);
    Run(APPSHELL_NOTIFY_SESSION_A);
    Run(APPSHELL_NOTIFY_SESSION_B);
    Run(APPSHELL_NOTIFY_SESSION_C);
    Run(APPSHELL_SESSION_CALLBACK);
    Run(APPSHELL_BACK_TO_LOBBY);
    // The codes reach the session by three ways. The notices arrive through OnMessage in the order
    // they were run, the callback comes through OnAppNotify with the application itself, and the
    // lobby code shows up as the session's own state.
    EXPECT_EQ((std::vector<int>{SHELLMSG_SESSION_NOTICE_A, SHELLMSG_SESSION_NOTICE_B, SHELLMSG_SESSION_NOTICE_C}),
              session->received);
    EXPECT_EQ(app.get(), session->notified);
    EXPECT_EQ(NETSESSION_OPEN_LOBBY, session->GetState()) << "405 reached the session";
}

// The passes end the screen by the button, by Enter and by a left release. One tick must be enough
// in each case to remove the screen and queue its result once.
TEST_F(AppStatesTest, ScreenEndedByButtonEnterOrClickPostsItsCode) {
    for (int way = 0; way < 3; ++way) {
        auto* screen = new CodeScreen(APPSHELL_MAIN_MENU);
        app->AddChildAndStart(screen);
        if (way == 0) {
            ASSERT_NE(nullptr, screen->GetButton());
            screen->GetButton()->Click();
        } else if (way == 1) {
            KeyInput enter{WM_KEYDOWN, 0, VK_RETURN};
            EXPECT_TRUE(screen->OnKey(&enter));
        } else {
            // The point (5, 5) is away from the button, which is placed at (300, 340), so this
            // release counts as a click on the screen itself.
            MouseInput up{WM_LBUTTONUP, 0, 0, {5, 5}};
            EXPECT_TRUE(screen->OnMouse(&up));
        }
        ASSERT_TRUE(app->Tick());
        EXPECT_TRUE(ChildrenOf<CodeScreen>(*app).empty()) << way;
        EXPECT_EQ(std::vector<int>{APPSHELL_MAIN_MENU}, Queue(*app)) << way;
        app->ClearStates();
    }
}

// ---- session life cycle ----------------------------------------------------------------

struct SessionKindCase {
    int gameType;
    // Tests the class with dynamic_cast, so a class derived from the wanted kind passes as well.
    std::function<bool(SessionShell*)> isKind;
    // True for the network kinds, where creating the session leaves APPSHELL_CONNECTION_STATUS as
    // the next code in the queue; false for local games.
    bool connectionStatus;
};

class SessionKinds : public AppStatesTest, public ::testing::WithParamInterface<SessionKindCase> {};

TEST_P(SessionKinds, CreateSessionMakesTheShellOfTheGameType) {
    const SessionKindCase& c = GetParam();
    gs->GameType(c.gameType);
    // Switched on first, so that finding it off further down proves that CreateSession did it.
    CSystemCommand().GetMachineSettings()->SetOnlineScoring(true);
    SessionShell* s = app->CreateSession();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(s, app->GetSession());
    EXPECT_TRUE(c.isKind(s)) << c.gameType;
    EXPECT_EQ(1u, ChildrenOf<SessionShell>(*app).size());
    EXPECT_EQ(*app->GetRect(), *s->GetRect());
    EXPECT_FALSE(CSystemCommand().GetMachineSettings()->OnlineScoring());
    EXPECT_EQ(c.connectionStatus, app->PeekState() == APPSHELL_CONNECTION_STATUS);
}

// Several game types share one class: standard and Play Now use the local session, and both LAN
// types use the LAN session. That sharing decides whether a session can be kept when the type
// changes.
INSTANTIATE_TEST_SUITE_P(
    Types, SessionKinds,
    ::testing::Values(
        SessionKindCase{PLAYGOLF_STANDARD, [](SessionShell* s) { return dynamic_cast<LocalSessionShell*>(s) != nullptr; }, false},
        SessionKindCase{PLAYGOLF_PLAYNOW, [](SessionShell* s) { return dynamic_cast<LocalSessionShell*>(s) != nullptr; }, false},
        SessionKindCase{PLAYGOLF_INTERNET, [](SessionShell* s) { return dynamic_cast<InternetSessionShell*>(s) != nullptr; }, true},
        SessionKindCase{PLAYGOLF_LAN, [](SessionShell* s) { return dynamic_cast<LANSessionShell*>(s) != nullptr; }, true},
        SessionKindCase{PLAYGOLF_LAN_OTHER, [](SessionShell* s) { return dynamic_cast<LANSessionShell*>(s) != nullptr; }, true},
        SessionKindCase{PLAYGOLF_DIRECTIP, [](SessionShell* s) { return dynamic_cast<DirectIPSessionShell*>(s) != nullptr; }, true}));

// What counts is the class the game type needs, not the type itself. Going from LAN to LAN_OTHER
// keeps the same object, while going to direct IP and then to a standard game replaces it.
TEST_F(AppStatesTest, WrongKindSessionIsReplacedAndRightKindKept) {
    gs->GameType(PLAYGOLF_LAN);
    SessionShell* lan = app->CreateSession();
    gs->GameType(PLAYGOLF_LAN_OTHER);
    EXPECT_EQ(lan, app->CreateSession()) << "the right kind is kept, never a second shell";
    gs->GameType(PLAYGOLF_DIRECTIP);
    SessionShell* direct = app->CreateSession();
    // Checked by class and not by comparing pointers, because a new session may be given the
    // address of the one just deleted.
    EXPECT_NE(nullptr, dynamic_cast<DirectIPSessionShell*>(direct));
    EXPECT_EQ(1u, ChildrenOf<SessionShell>(*app).size());
    EXPECT_EQ(1u, ChildrenOf<AnimationShell>(*app).size()) << "the clean-up made a new animation shell";
    gs->GameType(PLAYGOLF_STANDARD);
    EXPECT_NE(nullptr, dynamic_cast<LocalSessionShell*>(app->CreateSession()));
    EXPECT_EQ(1u, ChildrenOf<SessionShell>(*app).size());
}

TEST_F(AppStatesTest, RestartSessionCreatesOrKeepsTheSessionAndStartsTheRound) {
    // Puts the shell in the front end first, so the later check shows that starting the round
    // leaves it.
    app->EnterFrontEnd(false);
    app->RestartSession(false);
    SessionShell* s = app->GetSession();
    ASSERT_NE(nullptr, s);
    EXPECT_FALSE(app->IsFrontEndActive());
    // No tick has run yet, so the start code is still waiting in the session's own queue and can
    // be read there.
    EXPECT_EQ(std::vector<int>{SESSION_START_ROUND}, Queue(*s));
    EXPECT_NE(-1, app->GetAnimationShell()->FindState(APPSHELL_STARTUP, false));
    EXPECT_EQ(1u, ChildrenOf<ToolTipShell>(*app).size());
    EXPECT_TRUE(gs->BackUpExists());
    // Gives the session a child to lose and empties its queue, so what is found after the second
    // call comes from that call alone. With true, the same session gets SESSION_RELOAD_ROUND in
    // place of SESSION_START_ROUND.
    s->AddChildAndStart(new CShell());
    s->ClearStates();
    app->RestartSession(true);
    EXPECT_EQ(s, app->GetSession()) << "the same session object";
    EXPECT_EQ(0, s->GetChildCount()) << "its children were removed";
    EXPECT_EQ(std::vector<int>{SESSION_RELOAD_ROUND}, Queue(*s));
    EXPECT_EQ(1u, ChildrenOf<ToolTipShell>(*app).size()) << "one tooltip, however many rounds begin";
}

TEST_F(AppStatesTest, ResetFrontEndFlagsSetsOnlyTheFlag) {
    app->EnterFrontEnd(false);
    app->LeaveFrontEnd();
    EXPECT_FALSE(app->IsFrontEndActive());
    // Acts as a marker. If the reset also reloaded the default settings, the practice type would
    // be lost.
    gs->GameType(PLAYGOLF_PRACTICE);
    app->ResetFrontEndFlags();
    EXPECT_TRUE(app->IsFrontEndActive());
    EXPECT_EQ(PLAYGOLF_PRACTICE, gs->GameType()) << "no front-end set-up (defaults not reloaded)";
    app->LeaveFrontEnd();
    EXPECT_FALSE(app->IsFrontEndActive()) << "left as after EnterFrontEnd";
}

TEST_F(AppStatesTest, CleanUpWithoutSessionResetsReplayFieldsAndShowsNoBox) {
    gs->SetReplayPlayerID(3);
    gs->SetReplayRunning(true);
    gs->SetIsLoadedReplay(true);
    AnimationShell* anim = app->GetAnimationShell();
    // A non-null marker that must not be followed or deleted. It shows that CleanUpSession writes
    // null through the pointer even when there is nothing to clean up.
    LoadStatusShell* box = reinterpret_cast<LoadStatusShell*>(1);
    app->CleanUpSession(&box);
    EXPECT_EQ(nullptr, box);
    EXPECT_EQ(-1, gs->GetReplayPlayerID());
    EXPECT_FALSE(gs->IsReplayRunning());
    EXPECT_FALSE(gs->IsLoadedReplay());
    EXPECT_EQ(anim, app->GetAnimationShell()) << "nothing removed";
}

// With a session to remove, the clean-up hands its progress box to the caller, who has to delete
// it, as this test does. The animation and render settings shells are asked for again afterwards,
// since the clean-up makes a new animation shell. While paused, the session is still removed but
// the box comes back null.
TEST_F(AppStatesTest, CleanUpKeepsTheBoxForTheCallerAndNoneWhilePaused) {
    app->CreateSession();
    LoadStatusShell* box = nullptr;
    app->CleanUpSession(&box);
    ASSERT_NE(nullptr, box);
    EXPECT_FLOAT_EQ(0.05f, box->GetProgress());
    EXPECT_EQ(nullptr, app->GetSession());
    EXPECT_EQ(APPSHELL_MAIN_MENU, app->GetAnimationShell()->PeekState());
    EXPECT_NE(nullptr, app->GetRenderSettingsShell());
    delete box;

    app->CreateSession();
    app->Pause(true);
    box = reinterpret_cast<LoadStatusShell*>(1);
    app->CleanUpSession(&box);
    app->Pause(false);
    EXPECT_EQ(nullptr, box);
    EXPECT_EQ(nullptr, app->GetSession());
}

TEST_F(AppStatesTest, SideBetsOpenTheSummaryOnce) {
    // Queued once here and again by Run, so the code is there twice when the frame starts. One
    // summary must come of it.
    app->PostState(APPSHELL_SIDE_BETS);
    Run(APPSHELL_SIDE_BETS);
    ASSERT_EQ(1u, ChildrenOf<SideBetDisplayShell>(*app).size());
    // The summary's parts lie on its panel.
    SideBetDisplayShell* bets = ChildrenOf<SideBetDisplayShell>(*app)[0];
    ASSERT_NE(bets->GetBackground(), nullptr);
    const CRect panel = bets->GetBackground()->GetFrame()->GetRect();
    const struct {
        const char* name;
        CRect rect;
    } parts[] = {{"close", CRect(*bets->GetCloseButton()->GetRect())},
                 {"title", bets->GetTitleInfo()->GetRect()},
                 {"list", CRect(*bets->GetList()->GetRect())}};
    for (const auto& p : parts) {
        CRect inside;
        // The overlap equals the part's own rectangle only when the part lies wholly on the panel.
        // A part from 10 to 50 on a panel from 20 to 100 would give 20 to 50 and fail.
        inside.IntersectRect(&p.rect, &panel);
        EXPECT_EQ(inside, p.rect) << p.name << " " << p.rect.left << ".." << p.rect.right << " on the panel "
                                  << panel.left << ".." << panel.right;
    }
}

// Sets out the order of choice: skills wins over a tournament, a tournament over the plain
// scorecard. FinishGame returns a screen that is not yet attached to the application, so the test
// holds it in a unique_ptr.
TEST_F(AppStatesTest, FinishGameRoutes) {
    auto& golfer = *new HumanPlayer;  // owned by its selection entry
    Select(&golfer);
    // Skills even in a tournament.
    gs->TypeOfPlay(TOP_SKILLS);
    // On together with skills, so the first result shows which of the two wins. It stays on for
    // the leaderboard check that follows.
    gs->Tournament(true);
    std::unique_ptr<CShell> skills(app->FinishGame());
    ASSERT_NE(nullptr, dynamic_cast<CSkillsDisplayShell*>(skills.get()));
    EXPECT_EQ(1, static_cast<CSkillsDisplayShell*>(skills.get())->GetMode());
    // A tournament: the end-of-round leaderboard.
    gs->TypeOfPlay(0);
    std::unique_ptr<CShell> board(app->FinishGame());
    auto* lb = dynamic_cast<CLeaderBoardShell*>(board.get());
    ASSERT_NE(nullptr, lb);
    EXPECT_TRUE(lb->IsEndOfRound());
    // Otherwise the end-of-round scorecard, which leads back from the game.
    gs->Tournament(false);
    // Puts a code in the queue, so the length of 0 at the end shows that FinishGame emptied it.
    app->PostState(APPSHELL_MAIN_MENU);
    std::unique_ptr<CShell> card(app->FinishGame());
    auto* sc = dynamic_cast<CScoreShell*>(card.get());
    ASSERT_NE(nullptr, sc);
    EXPECT_TRUE(sc->IsEndOfRound());
    EXPECT_EQ(&golfer, sc->GetPlayer());
    EXPECT_EQ(0, app->GetQueueLength()) << "the queue was cleared";
}

TEST_F(AppStatesTest, ShowScoresPicksTheViewedPairingAndReplacesAnOpenCard) {
    auto& a = *new HumanPlayer;  // each owned by its selection entry
    auto& b = *new HumanPlayer;
    auto& c = *new HumanPlayer;
    // Two golfers share pairing 1, so the result tells the direction of the search: from the last
    // entry back, c is met before b. For game 7 nobody matches, and the walk ends on the first
    // entry, a.
    a.Pairing(0);
    b.Pairing(1);
    c.Pairing(1);
    Select(&a);
    Select(&b);
    Select(&c);
    auto* session = new LocalSessionShell;
    app->AddChildAndStart(session);
    app->SetSession(session);
    // The level is a local object that the session merely points to. The pointer is set back to
    // null at the end of the test, before the level goes out of scope and the session is torn
    // down.
    GameLevelShell level;
    level.SetViewedGame(1);
    session->SetLevelShell(&level);
    CScoreShell* first = app->ShowScores();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(&c, first->GetPlayer()) << "walked from the last";
    // Now the application owns this card, and the next ShowScores removes it. The pointer must not
    // be used after that call. The second card is not attached, so the test deletes it.
    app->AddChildAndStart(first);
    level.SetViewedGame(7);
    CScoreShell* second = app->ShowScores();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(&a, second->GetPlayer()) << "no match ends on the first";
    EXPECT_TRUE(ChildrenOf<CScoreShell>(*app).empty()) << "the open card was removed";
    EXPECT_EQ(second, CScoreShell::GetCurrent());
    delete second;
    // Deleting the card also clears the current-card pointer, so later code does not find a
    // deleted screen there.
    EXPECT_EQ(nullptr, CScoreShell::GetCurrent());
    session->SetLevelShell(nullptr);
}

TEST_F(AppStatesTest, ShowScoresWithoutSelectedGolferAnswersNull) {
    // An empty selection gives no card. An entry without a golfer, added next, does give a card,
    // but its player is null, so code that uses the card has to allow for that.
    EXPECT_EQ(nullptr, app->ShowScores());
    gs->GetSelectedPlayers()->Add(new PlayerReference());  // a reference without a golfer
    std::unique_ptr<CScoreShell> card(app->ShowScores());
    ASSERT_NE(nullptr, card);
    EXPECT_EQ(nullptr, card->GetPlayer());
}

TEST_F(AppStatesTest, BetweenHolesScorecardClosesByItself) {
    auto& golfer = *new HumanPlayer;  // owned by its selection entry
    Select(&golfer);
    gs->WatchGroup(0);
    platform::SetFixedStep(10);
    Run(APPSHELL_SHOWSCORE_BETWEENHOLES);
    ASSERT_EQ(1u, ChildrenOf<CScoreShell>(*app).size());
    // No key or click is sent. The check fixes that the card is gone after 1100 ms and one tick,
    // not the exact moment it closes.
    platform::AdvanceClock(1100);
    ASSERT_TRUE(app->Tick());
    EXPECT_TRUE(ChildrenOf<CScoreShell>(*app).empty());
    platform::SetFixedStep(0);
}

TEST_F(AppStatesTest, GameRoundTripComesBackToTheMenu) {
    // 131 starts a round; the session loads the course level, whose viewed
    // pairing is over at once, and ends the game with 132; with no golfer the
    // flow returns through 103 to the main menu.
    gs->WatchGroup(0);
    app->PostState(APPSHELL_START_ROUND);
    // Both flags are gathered after each tick, because the end state no longer shows them: by then
    // the front end is active again and the session is gone. The loop ends at the menu or after 20
    // frames, so a stuck flow fails the checks and does not hang.
    bool leftFrontEnd = false;
    bool hadLevel = false;
    for (int i = 0; i < 20 && ChildrenOf<CMainMenuShell>(*app).empty(); ++i) {
        ASSERT_TRUE(app->Tick());
        if (!app->IsFrontEndActive()) leftFrontEnd = true;
        if (app->GetSession() && app->GetSession()->GetLevelShell()) hadLevel = true;
    }
    EXPECT_TRUE(leftFrontEnd) << "the round ran outside the front end";
    EXPECT_TRUE(hadLevel) << "the round was loaded into a course level";
    EXPECT_EQ(1u, ChildrenOf<CMainMenuShell>(*app).size());
    EXPECT_EQ(nullptr, app->GetSession());
    EXPECT_TRUE(app->IsFrontEndActive());
}

struct CareerEndCase {
    int userMode;
    // The one code that must be in the application's queue after the game has ended.
    int next;
    bool advanced = false;  // the golfer has just advanced a level
};

class CareerEnd : public AppStatesTest, public ::testing::WithParamInterface<CareerEndCase> {};

// Ends a career game with a session open and checks where the flow goes, that the session is gone
// and that the front end is back. The mode is confirmed as a career one first, because another
// mode would take a different road.
TEST_P(CareerEnd, AfterGameOfACareerGameGoesToTheCareerScreens) {
    auto& golfer = *new CareerPlayer;  // owned by its selection entry
    golfer.GetCareerDataPtr()->justAdvanced = GetParam().advanced ? 1 : 0;
    Select(&golfer);
    gs->UserMode(GetParam().userMode);
    ASSERT_TRUE(gs->IsCareerGameType());
    // A session is needed for this case: without one the clean-up hands back no progress box, and
    // the check that the box was deleted would prove nothing.
    app->CreateSession();
    Run(APPSHELL_AFTER_GAME);
    EXPECT_EQ(std::vector<int>{GetParam().next}, Queue(*app));
    EXPECT_EQ(nullptr, app->GetSession());
    EXPECT_TRUE(app->IsFrontEndActive());
    EXPECT_TRUE(ChildrenOf<LoadStatusShell>(*app).empty()) << "the kept box was deleted";
    // The golfer file cannot be read here: the selection is emptied, never left with an empty reference.
    for (int i = 0; i < gs->GetSelectedPlayers()->GetSize(); ++i) {
        EXPECT_NE(nullptr, gs->GetSelectedPlayers()->GetAt(i)->GetPlayer());
    }
}

// A career event leads to the calendar, or to the event movie when the golfer has just advanced.
// The AI challenge and career practice both go to the career main screen.
INSTANTIATE_TEST_SUITE_P(Modes, CareerEnd,
                         ::testing::Values(CareerEndCase{USERMODE_CAREER_EVENT, APPSHELL_CAREER_CALENDAR},
                                           CareerEndCase{USERMODE_CAREER_EVENT, APPSHELL_CAREER_EVENT_MOVIE, true},
                                           CareerEndCase{USERMODE_AI_CHALLENGE, APPSHELL_CAREER_MAIN},
                                           CareerEndCase{USERMODE_CAREER_PRACTICE, APPSHELL_CAREER_MAIN}));

// Every road into a round leaves the front end's 800x600 for the mode chosen
// in the options, not only the one that opens the session (133, /QUICKSTART):
// Game Setup's road ends in 131, a resumed game in 130, a reload in 136 and
// the next round of four in 138.
class RoundRoads : public AppStatesTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // Runs first because the base SetUp sets the display to null; the display installed after
        // it would otherwise be lost.
        AppStatesTest::SetUp();
        SetDisplay(&display);
        ASSERT_EQ(S_OK, display.SetMode(SCREENMODE_800x600, BITDEPTH_16, false, true));
    }
    void TearDown() override {
        // The base class destroys the application while the display is still installed. The
        // display object itself is a member and goes only after TearDown.
        AppStatesTest::TearDown();
        SetDisplay(nullptr);
    }
    CDisplay display;
};

TEST_P(RoundRoads, PlayInTheModeChosenInTheOptions) {
    CRenderSettings* rs = CSystemCommand().GetRenderSettings();
    ASSERT_NE(nullptr, rs);
    // Chosen to differ from the 800x600 set in SetUp, so the checks can pass only if running the
    // code changed the mode. The shell's own rectangle must follow, with a width of 1024.
    rs->SetVideoMode(SCREENMODE_1024x768);
    rs->SetBitDepth(BITDEPTH_16);
    gs->WatchGroup(0);
    Run(GetParam());
    EXPECT_EQ(SCREENMODE_1024x768, display.GetMode()) << GetParam();
    EXPECT_EQ(1024, app->GetRect()->right - app->GetRect()->left) << GetParam();
    EXPECT_FALSE(display.IsInFrontEnd()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Codes, RoundRoads,
                         ::testing::Values(APPSHELL_START_SESSION, APPSHELL_START_ROUND, APPSHELL_START_GAME,
                                           APPSHELL_RELOAD_ROUND, APPSHELL_NEXT_ROUND));

// The game type alone decides this road, as no session is created first. An Internet game goes
// back to online play, and not to the main menu where the standard game of
// GameRoundTripComesBackToTheMenu ends.
TEST_F(AppStatesTest, InternetGameEndsIntoOnlinePlay) {
    gs->GameType(PLAYGOLF_INTERNET);
    Run(APPSHELL_AFTER_GAME);
    EXPECT_EQ(std::vector<int>{APPSHELL_ONLINE_PLAY}, Queue(*app));
    EXPECT_TRUE(app->IsFrontEndActive());
}

}  // namespace

// The caddie book and the camera view editor open as their own screens.
TEST_F(AppStatesTest, CaddieBookAndCameraEditorOpen) {
    Run(APPSHELL_CADDIE_BOOK);
    EXPECT_EQ(ChildrenOf<CaddieBookShell>(*app).size(), 1u);
    // The caddie book is not removed first, so the editor has to open beside it. Counting by class
    // keeps the two apart.
    Run(APPSHELL_CAMERA_EDIT);
    EXPECT_EQ(ChildrenOf<CameraEditShell>(*app).size(), 1u);
}
