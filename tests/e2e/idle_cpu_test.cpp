// The program on the real clock rests when nothing changes: the processor
// time it takes (user and system, read from /proc) over five seconds at the
// main menu and at the tee. Processor time, not wall time, so a busy machine
// does not decide the result; the bounds are the goals, well above what a
// resting program takes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "engine/Display.h"
#include "engine/Player.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// User plus system time of a process, in ms; -1 when it cannot be read.
long CpuMs(pid_t pid) {
    std::string stat = ts::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    long utime = -1, stime = -1;
    // Fields after the name start at the third (state); utime is the 14th, stime the 15th.
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    if (utime < 0 || stime < 0) return -1;
    return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

struct IdleCase {
    const char* name;
    bool round;
    long boundMs;  // processor time allowed over five seconds
};

class IdleCpu : public testing::TestWithParam<IdleCase> {};

void PrintTo(const IdleCase& c, std::ostream* out) { *out << c.name; }

TEST_P(IdleCpu, FiveSecondsOnTheRealClockTakeLittleProcessorTime) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' checks take several times the processor time: the normal build measures";
#endif
    const IdleCase& c = GetParam();
    ts::TempDir dir;
    if (c.round) {
        ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
        ts::StoreDisplay(dir, SCREENMODE_1024x768);
    }
    const std::string mark = c.round ? "ready Alex 1" : "state 102";
    ts::WriteFile(dir.File("script.txt"), "0 wait " + mark + "\n0 screenshot " + dir.File("start.png") + "\n");
    auto env = ts::ProgramEnv(dir.path());
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    pid_t pid = ts::StartProcess(
        VO_GAME_EXE,
        c.round ? std::vector<std::string>{"/QUICKSTART", "/NOINTRO"} : std::vector<std::string>{"/NOINTRO"}, env,
        dir.path(), dir.File("out.log"));
    struct Reaper {
        pid_t pid;
        ~Reaper() { ts::KillProcess(pid); }
    } reaper{pid};
    ts::Image start;
    ASSERT_TRUE(ts::PollUntil([&] { return ts::ReadPng(dir.File("start.png"), &start); }, pid))
        << ts::ReadFile(dir.File("out.log"));
    // What the screen starts (a fade, the golfer taking the stance) settles first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long before = CpuMs(pid);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long after = CpuMs(pid);
    ASSERT_GE(before, 0);
    ASSERT_GE(after, before) << "the program ended early\n" << ts::ReadFile(dir.File("out.log"));
    std::printf("[ figures  ] %s: %ld ms of processor time over 5 s\n", c.name, after - before);
    EXPECT_LE(after - before, c.boundMs) << c.name;

    kill(pid, SIGTERM);
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << "SIGTERM did not stop the program";
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code) << ts::ReadFile(dir.File("out.log"));
}

INSTANTIATE_TEST_SUITE_P(, IdleCpu,
                         testing::Values(IdleCase{"idle main menu", false, 500},
                                         IdleCase{"round waiting at the tee at 1024x768", true, 2000}),
                         [](const testing::TestParamInfo<IdleCase>& info) {
                             return std::string(info.param.round ? "TeeAt1024x768" : "MainMenu");
                         });

}  // namespace
