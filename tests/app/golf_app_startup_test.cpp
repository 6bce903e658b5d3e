#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/GolfApp.h"
#include "app/MainFrame.h"
#include "engine/DebugLog.h"
#include "engine/GolfKernel.h"
#include "platform/sound.h"
#include "app/GolfAppShell.h"
#include "tests/app/AppFixture.h"

namespace {

enum class Fault { None, ProbeNo, ProbeYes, NoTitle, MutexHeld, NoInstallDir };

struct StartCase {
    const char* name;
    Fault fault;
    bool started;
    // What exists once start-up stopped.
    bool kernel;
    bool command;
    bool window;
    bool saveFolder;
    // The one box shown, if any.
    const char* boxText;
    UINT boxType;
};

const StartCase kCases[] = {
    {"all steps pass", Fault::None, true, true, true, true, true, nullptr, 0},
    {"low memory, user says No", Fault::ProbeNo, false, false, false, false, false, "low on available memory", MB_YESNO},
    {"low memory, user says Yes", Fault::ProbeYes, true, true, true, true, true, "low on available memory", MB_YESNO},
    {"application title missing", Fault::NoTitle, false, true, false, false, false, nullptr, 0},
    {"another instance holds the mutex", Fault::MutexHeld, false, true, false, false, false, nullptr, 0},
    {"install folder missing", Fault::NoInstallDir, false, true, false, false, false,
     "could not find its installation folder. Please reinstall Brakmoor Demo", MB_OK},
};

class StartupTest : public AppFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupTest, StopsAtTheFailingStepAndFreesOnlyWhatExists) {
    const StartCase& c = GetParam();
    HANDLE otherInstance = nullptr;
    switch (c.fault) {
        case Fault::ProbeNo:
            platform::SetAllocationLimit(MemoryProbeSize - 1);
            answers = {IDNO};
            break;
        case Fault::ProbeYes:
            platform::SetAllocationLimit(MemoryProbeSize - 1);
            answers = {IDYES};
            break;
        case Fault::NoTitle:
            textres::OverrideString(129, nullptr);
            break;
        case Fault::MutexHeld:
            otherInstance = CreateMutexA(nullptr, TRUE, "VO2003 Single Instance Mutex");
            ASSERT_EQ(ERROR_SUCCESS, GetLastError());
            break;
        case Fault::NoInstallDir:
            platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", dir.File("missing"));
            break;
        case Fault::None:
            break;
    }
    int shutdownsBefore = platform::SoundShutdownCount();
    {
        CGolfApp app;
        EXPECT_EQ(c.started, app.InitInstance() != FALSE);
        EXPECT_EQ(c.kernel, app.GetKernel() != nullptr);
        EXPECT_EQ(c.command, app.GetCommandChannel() != nullptr);
        EXPECT_EQ(c.command, app.GetAppShell() != nullptr);
        EXPECT_EQ(c.window, app.GetMainFrame() && app.GetMainFrame()->IsWindowValid());
        // The program works in its install folder: nothing lands in the folder it was started from.
        EXPECT_EQ(c.saveFolder, Exists(installDir + "/Save"));
        EXPECT_FALSE(Exists(dir.File("Save")));
        if (c.started) {
            char cwd[4096];
            ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
            EXPECT_EQ(installDir, cwd);
        }
        if (c.boxText) {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_NE(std::string::npos, boxes[0].text.find(c.boxText)) << boxes[0].text;
            EXPECT_EQ("Brakmoor Demo", boxes[0].caption);
            EXPECT_EQ(c.boxType, boxes[0].type);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        if (c.started) {
            EXPECT_TRUE(app.GetKernel()->IsBooted());
            EXPECT_EQ(app.GetMainFrame(), app.m_pMainWnd);
            EXPECT_EQ(app.GetAppShell(), CShellManager().GetAppShell());
        }
        EXPECT_EQ(0, app.ExitInstance());
        EXPECT_EQ(nullptr, app.GetKernel());
        EXPECT_EQ(nullptr, app.GetCommandChannel());
        EXPECT_EQ(nullptr, app.GetAppShell());
        EXPECT_EQ(nullptr, app.GetMainFrame());
    }
    EXPECT_EQ(shutdownsBefore + 1, platform::SoundShutdownCount());
    if (otherInstance) CloseHandle(otherInstance);
}

INSTANTIATE_TEST_SUITE_P(Table, StartupTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(AppFixture, ExistingSaveFolderIsKept) {
    ASSERT_EQ(0, mkdir((installDir + "/Save").c_str(), 0755));
    testing_support::WriteFile(installDir + "/Save/game.kvs", "kept");
    CGolfApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ("kept", testing_support::ReadFile(installDir + "/Save/game.kvs"));
    app.ExitInstance();
}

// Saves cut short by a kill leave scratch files; the next start removes them
// and nothing else.
TEST_F(AppFixture, StartUpRemovesTheScratchFilesOfSavesThatNeverEnded) {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child), live = std::to_string(getppid());
    for (const char* sub : {"/Save", "/Players", "/Players/Ann", "/Data", "/Data/Seasons"})
        ASSERT_EQ(0, mkdir((installDir + sub).c_str(), 0755));
    const std::vector<std::string> stale = {
        installDir + "/Save/Round.kvs.tmp." + gone,        installDir + "/Save/Settings.def.tmp." + gone,
        installDir + "/Players/Ann/Ann.plr.new" + gone,     installDir + "/Data/Seasons/Summer.gsf.tmp." + gone,
        installDir + "/{6F1C2A3B}.sta.tmp." + gone,         dir.File("machine.txt.tmp." + gone),
        dir.File("user.txt.bak.tmp." + gone),
    };
    const std::vector<std::string> kept = {
        installDir + "/Save/Round.kvs",  installDir + "/Save/Other.kvs.tmp." + live,
        dir.File("notes.txt.tmp." + gone),  // beside the registry files, but none of theirs
    };
    for (const auto& f : stale) ASSERT_TRUE(testing_support::WriteFile(f, "x")) << f;
    for (const auto& f : kept) ASSERT_TRUE(testing_support::WriteFile(f, "x")) << f;
    CGolfApp app;
    ASSERT_TRUE(app.InitInstance());
    for (const auto& f : stale) EXPECT_FALSE(Exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(Exists(f)) << f;
    app.ExitInstance();
}

// A save of several files as one that a kill stopped after its journal: the
// start gives every file its new bytes before the scratch files are removed.
TEST_F(AppFixture, StartUpFinishesASaveOfSeveralFilesCutShortAfterItsJournal) {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    ASSERT_EQ(0, mkdir((installDir + "/Save").c_str(), 0755));
    // Files nothing reads at start (a golfer's file of these bytes would be set aside as damaged).
    const std::string sta = installDir + "/{6F1C2A3B}.sta", plr = installDir + "/Save/Ann.txt";
    ASSERT_TRUE(testing_support::WriteFile(sta, "new"));  // renamed before the kill
    ASSERT_TRUE(testing_support::WriteFile(plr, "old"));
    ASSERT_TRUE(testing_support::WriteFile(plr + ".tmp." + gone, "new"));
    ASSERT_TRUE(testing_support::WriteFile(installDir + "/RoundStats.jnl",
                                           "file group 1\n" + gone + "\n" + sta + "\n" + plr + "\nend\n"));
    CGolfApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ("new", testing_support::ReadFile(sta));
    EXPECT_EQ("new", testing_support::ReadFile(plr));
    EXPECT_FALSE(Exists(plr + ".tmp." + gone));
    EXPECT_FALSE(Exists(installDir + "/RoundStats.jnl"));
    app.ExitInstance();
}

TEST_F(AppFixture, StartUpRegistersTheTypeLibraryAndHandsOverTheCommandLine) {
    CGolfApp app;
    app.m_lpCmdLine = "/NOINTRO";
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(1, app.GetAppShell()->GetQueueLength());
    EXPECT_EQ(102, app.GetAppShell()->GetQueuedAt(0)) << "/NOINTRO opens the main menu";
    EXPECT_EQ(app.GetCommandChannel(), app.GetAppShell()->GetCommand());
    std::string machine = testing_support::ReadFile(dir.File("machine.txt"));
    EXPECT_NE(std::string::npos, machine.find("VO2003Lib"));
    EXPECT_NE(std::string::npos, machine.find("IGameInterface"));
    app.ExitInstance();
}

TEST_F(AppFixture, StartUpWritesTheRegistryOnlyWhenSomethingChanged) {
    unsigned writes = platform::RegistryStoreWrites();
    {
        CGolfApp app;
        ASSERT_TRUE(app.InitInstance());
        app.ExitInstance();
    }
    unsigned firstRun = platform::RegistryStoreWrites() - writes;
    EXPECT_GE(firstRun, 1u);
    EXPECT_LE(firstRun, 2u) << "one write per changed store";
    writes = platform::RegistryStoreWrites();
    {
        CGolfApp app;
        ASSERT_TRUE(app.InitInstance());
        app.ExitInstance();
    }
    EXPECT_EQ(platform::RegistryStoreWrites(), writes) << "a second start changes nothing";
}

TEST_F(AppFixture, SecondInstanceStopsWhileTheFirstRunsOn) {
    CGolfApp first;
    ASSERT_TRUE(first.InitInstance());
    {
        CGolfApp second;
        EXPECT_FALSE(second.InitInstance());
        EXPECT_EQ(nullptr, second.GetMainFrame());
        second.ExitInstance();
    }
    EXPECT_TRUE(first.GetMainFrame()->IsWindowValid());
    first.ExitInstance();
}

TEST_F(AppFixture, AssertionFilterLogsTheFileAndLine) {
    testing_support::ScopedEnv log("VO_DEBUG_LOG", dir.File("debug.log"));
    CGolfApp app;
    ASSERT_TRUE(app.InitInstance());
    TypedDebugStrings::GetInstance()->Init();
    static const char file[] = "ballflight%s.cpp";
    MSG msg{reinterpret_cast<HWND>(const_cast<char*>(file)), 77, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(app.ProcessMessageFilter(MSGF_ASSERTION, &msg));
    EXPECT_TRUE(boxes.empty());
    std::string logged = testing_support::ReadFile(dir.File("debug.log"));
    EXPECT_NE(std::string::npos, logged.find("Assertion Failed: File ballflight%s.cpp, Line 77")) << logged;
    app.ExitInstance();
}

}  // namespace
