// The top application shell: command line, frame step and pause, display-mode
// fallbacks, the front end, its messages and the road to the session.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "round/SessionShell.h"
#include "shell/AnimationShell.h"
#include "app/GolfAppShell.h"
#include "shell/AppStates.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

class TestAppShell : public CGolfAppShell {
public:
    TestAppShell() : CGolfAppShell(nullptr) {}
    void SetModalState(bool modal) override { modalCalls.push_back(modal); }
    std::vector<bool> modalCalls;
};

// A child that counts its frames.
class CountingShell : public CShell {
public:
    bool Update() override {
        ++updates;
        return CShell::Update();
    }
    int updates = 0;
};

class RecordingSession : public SessionShell {
public:
    bool OnMessage(const MessageInput* input) override {
        received.push_back({input->message, input->lParam});
        return answer;
    }
    std::vector<std::pair<int, intptr_t>> received;
    bool answer = true;
};

int packetsDeleted = 0;

class CountedPacket : public NetworkPacket {
public:
    CountedPacket() : NetworkPacket(6, 0, 4, data) {}
    ~CountedPacket() override { ++packetsDeleted; }
    unsigned char data[4] = {1, 2, 3, 4};
};

class AppShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        oldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        ASSERT_EQ(0, mkdir("Save", 0755));
        platform::ReloadRegistry();
        CShellManager::ResetAll();
        SetDisplay(nullptr);
        ASSERT_TRUE(kernel.BootStrap(&messages));
        platform::SetMessageBoxHandler([this](const char* text, const char* caption, UINT type) {
            boxes.push_back(text);
            return answer;
        });
        gs = CSystemCommand().GetGameSettings();
        ASSERT_NE(nullptr, gs);
        gs->LoadDefaultSettings();
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        gs->FlushSelectedPlayers();
        SetDisplay(nullptr);
        CShellManager::ResetAll();
        if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE();
        platform::ReloadRegistry();
    }

    // Leaves a backup of a game with one selected golfer.
    void MakeBackup(int gameType, int typeOfPlay) {
        gs->GameType(gameType);
        gs->TypeOfPlay(typeOfPlay);
        gs->GetSelectedPlayers()->Add(new PlayerReference());
        ASSERT_TRUE(gs->SaveBackUp());
    }

    ts::TempDir dir;
    ts::ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    ts::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    std::string oldCwd;
    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* gs = nullptr;
    std::vector<std::string> boxes;
    int answer = IDNO;
};

struct CommandLineCase {
    const char* line;
    int state;
    bool frontEnd;
};

class CommandLine : public AppShellTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, FirstMatchingRuleDecidesTheFirstState) {
    const CommandLineCase& c = GetParam();
    TestAppShell app;
    app.ParseCommandLine(c.line);
    ASSERT_EQ(1, app.GetQueueLength()) << c.line;
    EXPECT_EQ(c.state, app.GetQueuedAt(0)) << c.line;
    EXPECT_EQ(c.frontEnd, app.IsFrontEndActive()) << c.line;
    EXPECT_TRUE(boxes.empty()) << "no backup, no resume prompt";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(CommandLineCase{"", APPSHELL_STARTUP, true},
                      CommandLineCase{"/QUICKSTART", APPSHELL_START_SESSION, false},
                      CommandLineCase{"/QUICKSTART /NOINTRO", APPSHELL_START_SESSION, false},
                      CommandLineCase{"/NOINTRO", APPSHELL_MAIN_MENU, false},
                      CommandLineCase{"x /NETWORK y", APPSHELL_MAIN_MENU, false},
                      CommandLineCase{"/nointro", APPSHELL_STARTUP, true},
                      CommandLineCase{"/NOINTRO C:\\Save\\a.kvs", APPSHELL_MAIN_MENU, false},
                      CommandLineCase{"C:\\Save\\Round.kvs -startnet", APPSHELL_LOAD_GAME_FILE, false},
                      CommandLineCase{"\"Best Shot.rpl\"", APPSHELL_LOAD_GAME_FILE, false},
                      CommandLineCase{"-startnet", APPSHELL_START_SESSION, false},
                      CommandLineCase{"-startnet ", APPSHELL_STARTUP, true},
                      CommandLineCase{"-speedtest", APPSHELL_SPEED_TEST, false},
                      CommandLineCase{"-speedtest -startnet", APPSHELL_STARTUP, true}));

TEST_F(AppShellTest, SavedGameNameKeepsTheWholeLineAndStartnetSetsInternet) {
    TestAppShell app;
    app.ParseCommandLine("C:\\Save\\Round.kvs -startnet");
    EXPECT_STREQ("C:\\Save\\Round.kvs -startnet", gs->SaveFile(nullptr));
    // One quoted path (a name with spaces) loses its quotes.
    TestAppShell quoted;
    quoted.ParseCommandLine("\"/home/al/Evening Round.kvs\"");
    EXPECT_STREQ("/home/al/Evening Round.kvs", gs->SaveFile(nullptr));
    TestAppShell net;
    net.ParseCommandLine("-startnet");
    EXPECT_EQ(PLAYGOLF_INTERNET, gs->GameType());
}

struct ResumeCase {
    const char* name;
    int gameType;
    int typeOfPlay;
    bool prompts;
};

class Resume : public AppShellTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(Resume, OnlyAllowedGamesOfferToResume) {
    const ResumeCase& c = GetParam();
    MakeBackup(c.gameType, c.typeOfPlay);
    {
        answer = IDNO;
        TestAppShell app;
        app.ParseCommandLine("/NOINTRO");
        EXPECT_EQ(c.prompts ? 1u : 0u, boxes.size());
        if (c.prompts) {
            EXPECT_NE(std::string::npos, boxes[0].find("resume"));
        }
        ASSERT_EQ(1, app.GetQueueLength());
        EXPECT_EQ(APPSHELL_MAIN_MENU, app.GetQueuedAt(0)) << "No goes on with the command line";
    }
    if (c.prompts) {
        answer = IDYES;
        TestAppShell app;
        app.ParseCommandLine("/NOINTRO");
        ASSERT_EQ(1, app.GetQueueLength());
        EXPECT_EQ(APPSHELL_START_GAME, app.GetQueuedAt(0));
        EXPECT_TRUE(gs->IsLoadedGame());
        EXPECT_TRUE(gs->IsGameJustLoaded());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Resume,
                         ::testing::Values(ResumeCase{"standard", PLAYGOLF_STANDARD, 0, true},
                                           ResumeCase{"play_now", PLAYGOLF_PLAYNOW, 0, false},
                                           ResumeCase{"internet", PLAYGOLF_INTERNET, 0, false},
                                           ResumeCase{"lan", PLAYGOLF_LAN, 0, false},
                                           ResumeCase{"lan_other", PLAYGOLF_LAN_OTHER, 0, false},
                                           ResumeCase{"direct_ip", PLAYGOLF_DIRECTIP, 0, false},
                                           ResumeCase{"skills", PLAYGOLF_STANDARD, TOP_SKILLS, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A quick start whose resume question was answered No keeps the backup
// until the round's own backup replaces it whole: a program stopped in
// between (here: before the round starts) still has the previous one.
TEST_F(AppShellTest, QuickStartKeepsTheBackupUntilTheRoundReplacesIt) {
    MakeBackup(PLAYGOLF_STANDARD, 0);
    const std::string before = ts::ReadFile(dir.File("Save/Settings.bak"));
    ASSERT_FALSE(before.empty());
    answer = IDNO;
    TestAppShell app;
    app.ParseCommandLine("/QUICKSTART");
    ASSERT_EQ(1u, boxes.size()) << "the resume question";
    ASSERT_EQ(1, app.GetQueueLength());
    EXPECT_EQ(APPSHELL_START_SESSION, app.GetQueuedAt(0));
    EXPECT_EQ(ts::ReadFile(dir.File("Save/Settings.bak")), before);

    // The round's backup takes its place whole.
    gs->GameType(PLAYGOLF_PRACTICE);
    ASSERT_TRUE(gs->SaveBackUp());
    const std::string after = ts::ReadFile(dir.File("Save/Settings.bak"));
    EXPECT_NE(after, before);
    CGameSettings reread;
    ASSERT_TRUE(reread.LoadBackUp());
    EXPECT_EQ(PLAYGOLF_PRACTICE, reread.GameType());
}

// A damaged registry store is named at start in the platform's box, as
// other damaged files are, and kept aside as "<file>.bak": lines it could
// not read (the rest of it is used), or a file far too large to be a store
// (moved aside, not read: the store starts empty).
TEST_F(AppShellTest, ADamagedRegistryIsNamedAtStartAndKeptAside) {
    const std::string userFile = dir.File("user.txt");
    const std::string text =
        "[HKEY_CURRENT_USER\\Software\\Kept]\n\"Good\"=dword:00000007\ngarbage\n\"Bad\"=dword:xyz\n";
    struct Case {
        const char* label;
        bool huge;
        const char* start;
        const char* reason;
    };
    for (const Case& c : {Case{"unreadable lines", false, "/NOINTRO", "2 of its lines could not be read, the first at line 3"},
                          Case{"3 GB", true, "", "it holds 3221225472 bytes, more than the 16777216 its kind can"}}) {
        SCOPED_TRACE(c.label);
        boxes.clear();
        CErrorCommand::ResetDamagedFiles();
        std::remove((userFile + ".bak").c_str());
        ASSERT_TRUE(ts::WriteFile(userFile, text));
        if (c.huge) ASSERT_EQ(0, truncate(userFile.c_str(), 3LL << 30));
        platform::ReloadRegistry();
        ::testing::internal::CaptureStderr();
        {
            TestAppShell app;
            app.ParseCommandLine(c.start);
        }
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(boxes[0], "The file \"" + userFile + "\" is damaged (" + c.reason + "). It was set aside as \"" +
                                userFile + ".bak\".\n\nThe settings it held that could not be read start again from "
                                "their defaults.");
        struct stat st {};
        ASSERT_EQ(0, stat((userFile + ".bak").c_str(), &st));
        if (c.huge) {
            EXPECT_EQ(st.st_size, 3LL << 30) << "moved aside whole";
            EXPECT_NE(0, stat(userFile.c_str(), &st));
            EXPECT_EQ(platform::RegReadDword(HKEY_CURRENT_USER, "Software\\Kept", "Good"), std::nullopt);
        } else {
            EXPECT_EQ(ts::ReadFile(userFile + ".bak"), text);
            EXPECT_EQ(platform::RegReadDword(HKEY_CURRENT_USER, "Software\\Kept", "Good"), 7u);
        }
        EXPECT_TRUE(platform::RegWriteDword(HKEY_CURRENT_USER, "Software\\Kept", "New", 1)) << "the store is writable";
        std::remove((userFile + ".bak").c_str());
    }
}

// A quick start goes straight into play: no box, but the file is still kept aside.
TEST_F(AppShellTest, ADamagedRegistryHoldsNoBoxOnAQuickStart) {
    const std::string userFile = dir.File("user.txt");
    ASSERT_TRUE(ts::WriteFile(userFile, "garbage\n"));
    platform::ReloadRegistry();
    CErrorCommand::ResetDamagedFiles();
    ::testing::internal::CaptureStderr();
    TestAppShell app;
    app.ParseCommandLine("/QUICKSTART");
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ts::ReadFile(userFile + ".bak"), "garbage\n");
}

TEST_F(AppShellTest, NestedPauseStopsTheTreeUntilBalanced) {
    TestAppShell app;
    auto* child = new CountingShell;
    app.AddChildAndStart(child);
    Animator* animator = CAnimationCommand().GetAnimator();
    ASSERT_NE(nullptr, animator);
    app.Pause(true);
    app.Pause(true);
    EXPECT_TRUE(animator->IsPaused());
    app.Pause(false);
    EXPECT_TRUE(app.Tick());
    EXPECT_EQ(0, child->updates) << "no child runs while paused";
    EXPECT_TRUE(animator->IsPaused());
    app.Pause(false);
    EXPECT_FALSE(animator->IsPaused()) << "the last Pause(false) plays again";
    EXPECT_TRUE(app.Tick());
    EXPECT_EQ(1, child->updates);
}

TEST_F(AppShellTest, PausedTickStillSeesTheEnd) {
    TestAppShell app;
    app.Pause(true);
    app.PostState(APPSHELL_MAIN_MENU);
    EXPECT_TRUE(app.Tick());
    EXPECT_EQ(1, app.GetQueueLength()) << "nothing is popped while paused";
    app.PushState(APPSHELL_QUIT);
    EXPECT_FALSE(app.Tick());
    app.Pause(false);
}

TEST_F(AppShellTest, StartAnimatesWithStartupQueuedAndRoundStartDropsIt) {
    TestAppShell app;
    app.Start();
    AnimationShell* anim = app.GetAnimationShell();
    ASSERT_NE(nullptr, anim);
    ASSERT_NE(nullptr, app.GetRenderSettingsShell());
    EXPECT_EQ(102, anim->PeekState());
    EXPECT_NE(-1, anim->FindState(101, false));
    MessageInput started = MakeMessageInput(SHELLMSG_ROUND_STARTED);
    app.OnMessage(&started);
    EXPECT_EQ(-1, anim->FindState(101, false));
}

TEST_F(AppShellTest, SessionMessagesReachTheSessionAndPacketsAreDeleted) {
    TestAppShell app;
    packetsDeleted = 0;
    EXPECT_FALSE(app.SendSessionMessage(SHELLMSG_PACKET, reinterpret_cast<intptr_t>(new CountedPacket)));
    EXPECT_EQ(1, packetsDeleted) << "deleted also without a session";
    EXPECT_FALSE(app.PostSessionMessage(SHELLMSG_NETWORK_PACKET, reinterpret_cast<intptr_t>(new CountedPacket), true));
    EXPECT_EQ(2, packetsDeleted);

    auto* session = new RecordingSession;
    app.AddChildAndStart(session);
    app.SetSession(session);
    EXPECT_TRUE(app.SendSessionMessage(SHELLMSG_SESSION_NOTICE_A, 0));
    auto* packet = new CountedPacket;
    EXPECT_TRUE(app.SendSessionMessage(SHELLMSG_PACKET, reinterpret_cast<intptr_t>(packet)));
    EXPECT_EQ(3, packetsDeleted);
    ASSERT_EQ(2u, session->received.size());
    EXPECT_EQ(SHELLMSG_SESSION_NOTICE_A, session->received[0].first);
    EXPECT_EQ(reinterpret_cast<intptr_t>(packet), session->received[1].second);
    app.CleanUpSession(nullptr);
    EXPECT_EQ(nullptr, app.GetSession());
}

TEST_F(AppShellTest, EnterFrontEndRunsOnceAndLeaveClearsIt) {
    TestAppShell app;
    app.EnterFrontEnd(false);
    PackedGUID first = *gs->GameGUID();
    EXPECT_TRUE(app.IsFrontEndActive());
    EXPECT_EQ(std::vector<bool>{true}, app.modalCalls);
    app.EnterFrontEnd(false);
    PackedGUID second = *gs->GameGUID();
    EXPECT_EQ(0, std::memcmp(&first, &second, sizeof first)) << "the second call changes nothing";
    EXPECT_EQ(1u, app.modalCalls.size());
    app.LeaveFrontEnd();
    EXPECT_FALSE(app.IsFrontEndActive());
    app.LeaveFrontEnd();
    EXPECT_FALSE(app.IsFrontEndActive());
}

TEST_F(AppShellTest, JoinedGameDropsRemoteGolfersAndCourseChoiceOpensPairings) {
    TestAppShell app;
    struct Ref : PlayerReference {
        explicit Ref(CPlayer* p) { player = p; }
    };
    Ref* keep = new Ref(new HumanPlayer);
    Ref* drop = new Ref(new HumanPlayer);
    drop->GetPlayer()->SetRemote(true);
    gs->GetSelectedPlayers()->Add(keep);
    gs->GetSelectedPlayers()->Add(drop);
    MessageInput joined = MakeMessageInput(SHELLMSG_GAME_JOINED);
    app.OnMessage(&joined);
    ASSERT_EQ(1, gs->GetSelectedPlayers()->GetSize());
    EXPECT_EQ(keep, gs->GetSelectedPlayers()->GetAt(0));
    delete drop;  // taken out of the selection, not deleted
    MessageInput chosen = MakeMessageInput(SHELLMSG_COURSE_CHOSEN);
    gs->GameType(PLAYGOLF_STANDARD);
    app.OnMessage(&chosen);
    gs->GameType(PLAYGOLF_LAN);
    app.OnMessage(&chosen);
    ASSERT_EQ(2, app.GetQueueLength());
    EXPECT_EQ(APPSHELL_WHOS_PLAYING, app.GetQueuedAt(0));
    EXPECT_EQ(APPSHELL_PAIRINGS, app.GetQueuedAt(1)) << "a remote game opens no pairings";
}

// ---- display mode ---------------------------------------------------------------

class DisplayModeTest : public AppShellTest {
protected:
    void SetUp() override {
        AppShellTest::SetUp();
        SetDisplay(&display);
        rs = CSystemCommand().GetRenderSettings();
        ASSERT_NE(nullptr, rs);
        // Boxes of the failing chain are shown on standard error in the child.
        platform::SetMessageBoxHandler([](const char* text, const char*, UINT) {
            std::fprintf(stderr, "BOX[%s]\n", text);
            return IDOK;
        });
    }
    CDisplay display;
    CRenderSettings* rs = nullptr;
};

struct PathCase {
    const char* name;
    ScreenModeE mode;
    bool software;           // asked for
    bool settingsSoftware;   // the render settings' software mode
    RECT rect;
    bool hardware;           // the path in use afterwards
};

class DisplayModePaths : public DisplayModeTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DisplayModePaths, ModeAndPathInUseAndTheShellCoversTheScreen) {
    const PathCase& c = GetParam();
    rs->SetSoftware(c.settingsSoftware);
    TestAppShell app;
    app.SetDisplayMode(c.mode, BITDEPTH_32, c.software, false);
    EXPECT_EQ(c.rect, *app.GetRect());
    EXPECT_EQ(c.hardware, display.IsHardware());
}

// 960 x 720 is not offered: on the hardware path the chain falls back to the
// software path at 800 x 600.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayModePaths,
    ::testing::Values(PathCase{"hardware", SCREENMODE_1024x768, false, false, RECT{0, 0, 1024, 768}, true},
                      PathCase{"software", SCREENMODE_1024x768, true, true, RECT{0, 0, 1024, 768}, false},
                      PathCase{"refused_falls_back_to_software", SCREENMODE_960x720, false, false,
                               RECT{0, 0, 800, 600}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailCase {
    const char* name;
    DWORD vram;
    D3DFORMAT format;
    const char* text;
};

class DisplayModeFails : public DisplayModeTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(DisplayModeFails, LastResortShowsTheRightBoxAndExits) {
    const FailCase& c = GetParam();
    rs->SetSoftware(true);
    display.totalVRAM = c.vram;
    display.adapters[0].displayFormat = c.format;
    TestAppShell app;
    // 960 x 720 is not offered in any depth: every step of the chain fails.
    EXPECT_EXIT(app.SetDisplayMode(SCREENMODE_960x720, BITDEPTH_16, true, false), ::testing::ExitedWithCode(0),
                c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayModeFails,
    ::testing::Values(FailCase{"no_video_memory", 0, D3DFMT_X8R8G8B8, "BOX\\[No video memory"},
                      FailCase{"format_x8r8g8b8", 64u << 20, D3DFMT_X8R8G8B8, "BOX\\[.*\\(error 0x8[0-9A-F]{7}\\)"},
                      FailCase{"format_r5g6b5", 64u << 20, D3DFMT_R5G6B5, "BOX\\[.*\\(error 0x8[0-9A-F]{7}\\)"},
                      FailCase{"other_format", 64u << 20, static_cast<D3DFORMAT>(0),
                               "BOX\\[The display mode could not be set\\. Please"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
