// The program on the real clock rests when nothing changes: over five
// seconds at rest, read from the program's own counts (the script's
// "counters"), the loop takes at most one frame a refresh and rests before
// each one not yet due, it presents at most once a refresh, and at the tee
// the still course view is not drawn whole again. The counts decide, not
// processor or wall time, so a busy machine cannot change the result: load
// only makes frames fewer, and more of them due when the loop asks. The
// processor time itself, and the share of frames rested for, are measured
// by the benchmarks.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "engine/Display.h"
#include "engine/Player.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

constexpr int kRefreshesPerSecond = 60;  // the program's pacing
constexpr int kSettleMs = 1000;          // what the screen starts (a fade, the stance) settles
constexpr int kRestMs = 5000;

using Counts = std::map<std::string, long long>;

// The lines of the counts file, each "name value ...".
std::vector<Counts> ReadCounts(const std::string& path) {
    std::vector<Counts> lines;
    std::istringstream in(ts::ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        Counts c;
        std::istringstream words(line);
        std::string name;
        long long value = 0;
        while (words >> name >> value) c[name] = value;
        if (c.count("clock")) lines.push_back(c);
    }
    return lines;
}

struct IdleCase {
    const char* name;
    bool round;
    int width, height;
    friend void PrintTo(const IdleCase& c, std::ostream* out) { *out << c.name; }
};

class IdleRest : public testing::TestWithParam<IdleCase> {};

TEST_P(IdleRest, FiveSecondsOnTheRealClockRestBetweenRefreshesAndDrawNothingWhole) {
    const IdleCase& c = GetParam();
    ts::TempDir dir;
    if (c.round) {
        ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
        ts::StoreDisplay(dir, SCREENMODE_1024x768);
    }
    const std::string mark = c.round ? "ready Alex 1" : "state 102";
    const std::string counts = dir.File("counts.txt");
    ts::WriteFile(dir.File("script.txt"), "0 wait " + mark + "\n" + std::to_string(kSettleMs) + " counters " + counts +
                                              "\n" + std::to_string(kSettleMs + kRestMs) + " counters " + counts +
                                              "\n");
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
    std::vector<Counts> lines;
    ASSERT_TRUE(ts::PollUntil([&] { return (lines = ReadCounts(counts)).size() >= 2; }, pid))
        << ts::ReadFile(dir.File("out.log"));
    Counts d;
    for (const auto& [name, value] : lines[1]) d[name] = value - lines[0][name];
    const long long ms = d["clock"];
    ASSERT_GT(ms, kRestMs / 2) << "the counts came at their times";
    const long long refreshes = ms * kRefreshesPerSecond / 1000 + 2;
    std::printf("[ figures  ] %s over %lld ms: %lld frames (%lld due when asked, %lld rests), %lld presents (%lld "
                "waited, %lld due; %lld sent) of %lld pixels, %lld whole views, %lld view pixels drawn by parts\n",
                c.name, ms, d["frames"], d["unrested"], d["rests"], d["presents"], d["presentwaits"], d["presentsdue"],
                d["sent"], d["pixels"], d["views"], d["viewparts"]);

    // The loop takes at most one frame a refresh, and rests before each one
    // that was not yet due when it asked (how many were due depends on how
    // long a frame takes: a busy machine's frames come due at once).
    EXPECT_GT(d["frames"], 0) << "the loop is paced";
    EXPECT_LE(d["frames"], refreshes);
    EXPECT_LE(d["unrested"], d["frames"]);
    // One frame may straddle the first count: it rested before the count
    // and was taken after it.
    EXPECT_GE(d["rests"] + 1, d["frames"] - d["unrested"]) << "frames taken before their time without a rest";
    // A present waits for the refresh unless it came after it: never more
    // than one a refresh.
    EXPECT_LE(d["presents"], refreshes);
    EXPECT_GE(d["presentwaits"] + d["presentsdue"], d["presents"]) << "presents that did not wait for the refresh";
    EXPECT_LE(d["sent"], d["presents"]) << "a present that changed nothing sends nothing";
    // The still course view is not drawn whole again: what moves on it (the
    // flag, the golfer's idle motion) is drawn over the kept picture. At
    // most one whole view a second (a change of the light or the weather).
    EXPECT_LE(d["views"], ms / 1000) << "whole course views drawn at rest";
    // What moves covers a small part of the view each frame.
    EXPECT_LE(d["viewparts"], d["frames"] * c.width * c.height / 8) << "view area drawn again at rest";
    // A present copies what changed, a small part of the screen at rest.
    EXPECT_LE(d["pixels"], d["presents"] * c.width * c.height / 4) << "pixels presented at rest";

    kill(pid, SIGTERM);
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << "SIGTERM did not stop the program";
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code) << ts::ReadFile(dir.File("out.log"));
}

INSTANTIATE_TEST_SUITE_P(, IdleRest,
                         testing::Values(IdleCase{"idle main menu", false, 800, 600},
                                         IdleCase{"round waiting at the tee at 1024x768", true, 1024, 768}),
                         [](const testing::TestParamInfo<IdleCase>& info) {
                             return std::string(info.param.round ? "TeeAt1024x768" : "MainMenu");
                         });

}  // namespace
