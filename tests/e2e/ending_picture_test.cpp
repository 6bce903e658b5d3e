// The built program losing its display during a round while "EndingBMP"
// names a picture: the 25294 box, then the wait for a key or a click, which
// a key and a stop signal both end.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The demonstration round starts once the title closes by itself (183);
// its course level is over within a few frames, so the window goes inactive
// in the middle of them, the display is lost, and the window comes back.
const char* kLoseTheDisplay =
    "0 wait state 183\n"
    "20 activate 0\n"
    "40 devicelost\n"
    "60 activate 1\n";

struct LostDisplayRun {
    ts::TempDir dir;
    std::map<std::string, std::string> env;

    explicit LostDisplayRun(const std::string& rest) {
        ts::WriteFile(dir.File("ending.bmp"), "picture");
        ts::WriteFile(dir.File("machine-registry.txt"),
                      "[HKEY_LOCAL_MACHINE\\Software\\Quorline\\Brakmoor Demo]\n\"EndingBMP\"=\"" +
                          dir.File("ending.bmp") + "\"\n");
        ts::WriteFile(dir.File("script.txt"), std::string(kLoseTheDisplay) + rest);
        env = ts::ProgramEnv(dir.path());
        env["VO_FIXED_STEP_MS"] = "20";
        env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
        env["VO_DEBUG_CATEGORIES"] = "GUI";
    }
    std::string Log() const { return ts::ReadFile(dir.File("debug.log")); }
    bool Waiting() const { return Log().find("Ending picture: waiting") != std::string::npos; }
};

TEST(EndingPictureEndToEnd, AScriptedKeyEndsTheWaitUnderTheFixedClock) {
    LostDisplayRun run("1500 key SPACE\n");
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {}, run.env, run.dir.path(), run.dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    ASSERT_TRUE(r.has_value()) << "the wait did not end\n" << run.Log();
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code) << ts::ReadFile(run.dir.File("out.log"));
    EXPECT_TRUE(run.Waiting()) << run.Log();
}

TEST(EndingPictureEndToEnd, AStopSignalEndsTheWait) {
    // The script holds half a second into the wait (on its own clock, which
    // only that wait moves now) on a file that never comes: nothing else
    // would end the wait.
    LostDisplayRun run("0 wait ending picture\n500 wait file never\n");
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {}, run.env, run.dir.path(), run.dir.File("out.log"));
    const std::string held = "waiting for file never";
    ASSERT_TRUE(ts::PollUntil([&] { return ts::ReadFile(run.dir.File("out.log")).find(held) != std::string::npos; }, pid))
        << "the program never held in the wait\n" << run.Log() << ts::ReadFile(run.dir.File("out.log"));
    ASSERT_TRUE(run.Waiting()) << run.Log();
    ASSERT_FALSE(ts::WaitProcess(pid, 0).has_value()) << "it should still be waiting";
    kill(pid, SIGTERM);
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    ASSERT_TRUE(r.has_value()) << "a stop signal did not end the wait";
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code);
}

}  // namespace
