// The built program, started headless from its install folder.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

TEST(ProgramLifecycle, RunsFramesUntilTheScriptedQuit) {
    ts::TempDir dir;
    ts::WriteFile(dir.File("script.txt"), "2000 quit\n");
    auto env = ts::ProgramEnv(dir.path());
    // The fixed clock moves only with frames: reaching 2000 ms takes 200 of them.
    env["VO_FIXED_STEP_MS"] = "10";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {}, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << "the program did not stop";
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code) << ts::ReadFile(dir.File("out.log"));
    EXPECT_TRUE(ts::FileExists(dir.File("Save"))) << "the Save folder is made in the current folder";
}

TEST(ProgramLifecycle, StopsCleanlyOnSigtermAndASecondCopyExitsAtOnce) {
    ts::TempDir dir;
    auto env = ts::ProgramEnv(dir.path());
    pid_t first = ts::StartProcess(VO_GAME_EXE, {}, env, dir.path(), dir.File("first.log"));
    // The first copy has taken the single-instance lock once its Save folder is made.
    ASSERT_TRUE(ts::PollUntil([&] { return ts::FileExists(dir.File("Save")); }, first)) << ts::ReadFile(dir.File("first.log"));
    EXPECT_FALSE(ts::WaitProcess(first, 0).has_value()) << "the first copy keeps running";

    pid_t second = ts::StartProcess(VO_GAME_EXE, {}, env, dir.path(), dir.File("second.log"));
    auto r2 = ts::WaitProcess(second, ts::kHungRunMs);
    ASSERT_TRUE(r2.has_value()) << "the second copy did not stop";
    EXPECT_TRUE(r2->exited);
    EXPECT_EQ(0, r2->code);
    EXPECT_FALSE(ts::WaitProcess(first, 0).has_value()) << "the first copy is undisturbed";

    kill(first, SIGTERM);
    auto r1 = ts::WaitProcess(first, ts::kHungRunMs);
    if (!r1) ts::KillProcess(first);
    ASSERT_TRUE(r1.has_value()) << "SIGTERM did not stop the program";
    EXPECT_TRUE(r1->exited);
    EXPECT_EQ(0, r1->code) << ts::ReadFile(dir.File("first.log"));
}

// A script that waits for a mark that never comes ends the run within the
// wait's own bound (here 1 s of wall time, not the hung-run bound), and the
// test fails naming the mark.
TEST(ProgramLifecycle, AMarkThatNeverComesEndsTheRunNamingIt) {
    ts::TempDir dir;
    ::testing::TestPartResultArray failures;
    std::optional<ts::ChildResult> r;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The wall-time bound alone (the program's stillness would end it too).
        r = ts::RunScripted(dir, {"/NOINTRO"}, "0 wait state 999\n100 quit\n", ts::kHungRunMs,
                            {{"VO_SCRIPT_WAIT_MS", "1000"}, {"VO_SCRIPT_STILL_MS", "0"}});
    }
    ASSERT_TRUE(r.has_value()) << "the run did not end";
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(r->code, platform::kScriptWaitExitCode);
    ASSERT_EQ(failures.size(), 1);
    const std::string message = failures.GetTestPartResult(0).message();
    EXPECT_NE(message.find("gave up at"), std::string::npos) << message;
    EXPECT_NE(message.find("state 999 did not come within 1 s"), std::string::npos) << message;
}

// A wait for a screen that will not come ends as soon as the program shows
// it: the program settled elsewhere and reports nothing new for the bound
// of its own clock (kStillRunMs for the runs of the tests), far below the
// wall-time bound of a wait; the failure names the mark and where the
// program stood.
TEST(ProgramLifecycle, AWaitEndsWhenTheProgramSettlesWhereTheMarkDoesNotCome) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* script;
        const char* awaited;
        const char* stoodAt;
    } cases[] = {
        {"the idle main menu", {"/NOINTRO"}, "0 wait state 102\n500 wait screen Never Shown\n", "screen Never Shown",
         "state 102"},
        // A normal start leads to the demonstration round, never to the menus.
        {"the demonstration round waiting for its player", {}, "0 wait state 102\n", "state 102", "turn Alex hole 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ts::TempDir dir;
        ts::LinkInstall(dir);
        ::testing::TestPartResultArray failures;
        ts::ProgramRun run;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // A shorter bound than the runs' own (kStillRunMs): the same rule, sooner.
            run = ts::RunAndRead(dir, c.args, c.script, ts::kHungRunMs,
                                 {{"VO_SCRIPT_STILL_MS", "30000"}, {"VO_SCRIPT_STILL_WALL_MS", "1000"}});
        }
        ASSERT_TRUE(run.ended) << run.log;
        EXPECT_EQ(run.code, platform::kScriptWaitExitCode) << run.log;
        ASSERT_EQ(failures.size(), 1) << run.log;
        const std::string message = failures.GetTestPartResult(0).message();
        EXPECT_NE(message.find(std::string(c.awaited) + " did not come; the program reported nothing new for 30 s "
                               "of its clock"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(std::string("the last being \"") + c.stoodAt + "\""), std::string::npos) << message;
    }
}

// A quit message while the window is inactive: the script's quit posts it
// without bringing the window back (a stop signal also reactivates the
// headless window, so both roads are run).
TEST(ProgramLifecycle, AQuitWhileTheWindowIsInactiveStopsTheProgram) {
    struct Case {
        const char* name;
        const char* script;
        bool signal;
    };
    const Case cases[] = {
        {"scripted quit", "0 wait screen Title\n20 activate 0\n40 quit\n", false},
        {"SIGTERM", "0 wait screen Title\n20 activate 0\n40 wait file never\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts::TempDir dir;
        ts::WriteFile(dir.File("script.txt"), c.script);
        auto env = ts::ProgramEnv(dir.path());
        env["VO_FIXED_STEP_MS"] = "20";
        env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
        pid_t pid = ts::StartProcess(VO_GAME_EXE, {}, env, dir.path(), dir.File("out.log"));
        if (c.signal) {
            const std::string held = "waiting for file never";
            ASSERT_TRUE(ts::PollUntil([&] { return ts::ReadFile(dir.File("out.log")).find(held) != std::string::npos; }, pid))
                << ts::ReadFile(dir.File("out.log"));
            ASSERT_FALSE(ts::WaitProcess(pid, 0).has_value()) << "it should still be waiting";
            kill(pid, SIGTERM);
        }
        auto r = ts::WaitProcess(pid, ts::kHungRunMs);
        if (!r) ts::KillProcess(pid);
        ASSERT_TRUE(r.has_value()) << "the quit did not stop the inactive program";
        EXPECT_TRUE(r->exited);
        EXPECT_EQ(0, r->code) << ts::ReadFile(dir.File("out.log"));
    }
}

}  // namespace

// A program a test started does not outlive the test, however it ends.
TEST(TestProcesses, AProgramDiesWithTheTestThatStartedIt) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        pid_t child = testing_support::StartProcess("/bin/sleep", {"infinity"}, {}, "");
        (void)!write(fds[1], &child, sizeof child);
        _exit(0);  // the "test" dies without ending its program
    }
    pid_t child = 0;
    ASSERT_EQ(static_cast<ssize_t>(sizeof child), read(fds[0], &child, sizeof child));
    close(fds[0]);
    close(fds[1]);
    int status = 0;
    waitpid(test, &status, 0);
    ASSERT_GT(child, 0);
    // Gone, or a zombie waiting to be reaped: only the death signal ends that sleep.
    const bool ended = testing_support::PollUntil([child] {
        std::string stat = testing_support::ReadFile("/proc/" + std::to_string(child) + "/stat");
        size_t paren = stat.rfind(')');
        return stat.empty() || (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z');
    });
    EXPECT_TRUE(ended) << "the program outlived its test";
    if (!ended) kill(child, SIGKILL);
}
