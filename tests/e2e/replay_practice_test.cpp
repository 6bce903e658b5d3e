// Practice on hole 1 in the built program, headless: a person drives and
// the ball comes back for another try; drives again and goes on ("Next
// Shot") from where the ball came to rest; plays that shot and replays it
// from the Replay menu, the ball flying again in the course view; the
// practice goes on from where the ball lies. Where the golfer played from
// is read from the synchronisation records in the debug log. Pictures are
// kept in VO_KEEP_SCREENSHOTS when set.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/BaseUtil.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The toolbar of the 1024 x 768 HUD: the after-shot page in column 1
// ("Next Shot" over "Replay"), the Replay menu in column 2.
constexpr const char* kNextShot = "70 688";
constexpr const char* kReplayMenu = "70 714";
constexpr const char* kBehindGolfer = "206 636";
constexpr const char* kMeter = "320 100";

// A swing of the meter from the ready mark: the power click `power` ms
// after the start (990: nearly full), the accuracy click at the bottom.
std::string Swing(const ts::TempDir& dir, int n, int power) {
    std::string s = "0 wait ready Alex " + std::to_string(n) + "\n";
    s += ts::Line(1500, "screenshot " + dir.File("address" + std::to_string(n) + ".png"));
    s += ts::Line(1600, "key SPACE");
    s += ts::Line(1900, std::string("click ") + kMeter);
    s += ts::Line(1900 + power, std::string("click ") + kMeter);
    s += ts::Line(3880, std::string("click ") + kMeter);
    s += "0 wait practice rest " + std::to_string(n) + "\n";
    s += ts::Line(500, "screenshot " + dir.File("rest" + std::to_string(n) + ".png"));
    return s;
}

std::string Script(const ts::TempDir& dir) {
    std::string s;
    // Shot 1: left alone, the ball comes back to the tee.
    s += Swing(dir, 1, 990);
    // Shot 2 again from the tee; the person goes on from where it rests.
    s += Swing(dir, 2, 990);
    s += ts::Line(1000, std::string("click ") + kNextShot);
    // Shot 3 from there, then its replay from behind the golfer.
    s += Swing(dir, 3, 600);
    s += ts::Line(700, std::string("click ") + kReplayMenu);
    s += ts::Line(1100, "screenshot " + dir.File("replaymenu.png"));
    s += ts::Line(1300, std::string("click ") + kBehindGolfer);
    s += ts::Line(2300, "screenshot " + dir.File("replay1.png"));
    s += ts::Line(3300, "screenshot " + dir.File("replay2.png"));
    s += "0 wait replay finished 1\n";
    s += ts::Line(300, "screenshot " + dir.File("replayed.png"));
    s += "0 wait ready Alex 4\n";
    s += ts::Line(1500, "screenshot " + dir.File("address4.png"));
    s += ts::Line(1600, "quit");
    return s;
}

struct Sync {
    int state;
    int x, z;
};

// The synchronisation records the golfer's control logged, in order.
std::vector<Sync> SyncRecords(const std::string& log) {
    std::vector<Sync> out;
    std::istringstream in(log);
    std::string line;
    int state = -1;
    while (std::getline(in, line)) {
        size_t at = line.find("state=");
        if (at != std::string::npos) {
            state = std::atoi(line.c_str() + at + 6);
            continue;
        }
        at = line.find("playerPosition=(");
        if (at != std::string::npos && state >= 0) {
            Sync s{state, 0, 0};
            if (std::sscanf(line.c_str() + at, "playerPosition=(%d,%d)", &s.x, &s.z) == 2) out.push_back(s);
            state = -1;
        }
    }
    return out;
}

std::vector<Sync> OfState(const std::vector<Sync>& all, int state) {
    std::vector<Sync> out;
    for (const Sync& s : all)
        if (s.state == state) out.push_back(s);
    return out;
}

double Apart(const Sync& a, const Sync& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Pixels of the flight's trail colour (a pale yellow) in the picture.
// Only the course view above the HUD's bottom bar counts: the bar's
// translucent controls let the yellow aim arrow through, tinted pale.
int TrailPixels(const ts::Image& img) {
    const int viewRows = img.height * 728 / 768;
    int n = 0;
    for (int y = 0; y < viewRows; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint32_t p = img.At(x, y);
            const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            if (r > 235 && g > 225 && b > 140 && b < 210) ++n;
        }
    return n;
}

// Rows of the letterbox: the top rows all black.
bool TopRowsBlack(const ts::Image& img, int rows) {
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y) != 0) return false;
    return true;
}

TEST(ReplayPracticeEndToEnd, RetakeGoOnAndReplayTheLastShot) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1,
                           [](CGameSettings& s) { s.GameType(PLAYGOLF_PRACTICE); });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    ts::WriteFile(dir.File("script.txt"), Script(dir));
    auto env = ts::ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    env["VO_DEBUG_CATEGORIES"] = "Game";
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/QUICKSTART", "/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    const std::string out = ts::ReadFile(dir.File("out.log"));
    ASSERT_TRUE(r.has_value() && r->exited) << out;
    EXPECT_EQ(0, r->code) << out;

    const char* pictures[] = {"address1", "rest1", "address2", "rest2", "address3", "rest3",
                              "replaymenu", "replay1", "replay2", "replayed", "address4"};
    for (const char* p : pictures) {
        ts::Image img;
        ASSERT_TRUE(ts::ReadPng(dir.File(std::string(p) + ".png"), &img)) << p << " was not taken: the script stopped";
        EXPECT_EQ(img.width, 1024) << p;
        ts::Keep(dir.File(std::string(p) + ".png"), std::string("replay-practice-") + p + ".png");
    }

    // Where each turn started (the record sent as the turn begins, state
    // 169) and where each ball came to rest (state 167).
    const std::vector<Sync> all = SyncRecords(ts::ReadFile(dir.File("debug.log")));
    const std::vector<Sync> starts = OfState(all, 169), rests = OfState(all, 167);
    ASSERT_GE(starts.size(), 4u);
    ASSERT_GE(rests.size(), 3u);
    const Sync tee = starts[0];
    EXPECT_GT(Apart(rests[0], tee), 100 * 36.0) << "the drive went somewhere";
    EXPECT_LT(Apart(starts[1], tee), 2.0) << "the ball came back to the tee for another try";
    EXPECT_GT(Apart(rests[1], tee), 100 * 36.0);
    EXPECT_LT(Apart(starts[2], rests[1]), 2.0) << "Next Shot: play on from where the ball came to rest";
    EXPECT_GT(Apart(rests[2], starts[2]), 36.0) << "the third shot moved the ball";
    EXPECT_LT(Apart(starts[3], rests[2]), 2.0) << "after the replay play goes on from where the ball lies";

    // The replay: framed top and bottom, the flight's trail drawn; gone again
    // once it finished.
    ts::Image rest3, replay1, replay2, replayed;
    ASSERT_TRUE(ts::ReadPng(dir.File("rest3.png"), &rest3));
    ASSERT_TRUE(ts::ReadPng(dir.File("replay1.png"), &replay1));
    ASSERT_TRUE(ts::ReadPng(dir.File("replay2.png"), &replay2));
    ASSERT_TRUE(ts::ReadPng(dir.File("replayed.png"), &replayed));
    EXPECT_TRUE(TopRowsBlack(replay1, 6)) << "letterbox";
    EXPECT_TRUE(TopRowsBlack(replay2, 6)) << "letterbox";
    EXPECT_FALSE(TopRowsBlack(replayed, 6)) << "the letterbox is gone after the replay";
    EXPECT_EQ(TrailPixels(rest3), 0) << "no flight shown at rest";
    EXPECT_GT(TrailPixels(replay1), 20) << "the replayed ball is in flight";
    EXPECT_GT(TrailPixels(replay2), TrailPixels(replay1)) << "and flies on";
    EXPECT_EQ(TrailPixels(replayed), 0);
}

// A person plays hole 1 of the course out in practice: after every shot
// "Next Shot" plays on from where the ball came to rest, until the ball is
// holed; "Next Shot" then goes to hole 2.
TEST(ReplayPracticeEndToEnd, AHoleIsPlayedOutWithNextShot) {
    constexpr int kMaxShots = 12;
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1,
                           [](CGameSettings& s) { s.GameType(PLAYGOLF_PRACTICE); });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    std::string script;
    for (int n = 1; n <= kMaxShots; ++n) {
        const std::string shot = std::to_string(n);
        script += "0 wait ready Alex " + shot + " | hole 2\n0 skipif hole 2\n";
        script += ts::Line(1600, "key SPACE");
        script += ts::Line(1900, std::string("click ") + kMeter);
        script += ts::Line(2890, std::string("click ") + kMeter);
        script += ts::Line(3880, std::string("click ") + kMeter);
        script += "0 wait practice rest " + shot + " | hole 2\n0 skipif hole 2\n";
        script += ts::Line(500, "screenshot " + dir.File("rest" + shot + ".png"));
        script += ts::Line(1000, std::string("click ") + kNextShot);
    }
    script += "0 wait hole 2\n";
    script += ts::Line(1500, "screenshot " + dir.File("hole2.png"));
    script += ts::Line(1600, "quit");
    ts::WriteFile(dir.File("script.txt"), script);
    auto env = ts::ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    env["VO_DEBUG_CATEGORIES"] = "Game";
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/QUICKSTART", "/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    const std::string out = ts::ReadFile(dir.File("out.log"));
    ASSERT_TRUE(r.has_value() && r->exited) << out;
    EXPECT_EQ(0, r->code) << out;

    int shots = 0;
    while (shots < kMaxShots && ts::FileExists(dir.File("rest" + std::to_string(shots + 1) + ".png"))) ++shots;
    EXPECT_GE(shots, 2) << "a par 4 takes more than one shot";
    for (int n = 1; n <= shots; ++n) ts::Keep(dir.File("rest" + std::to_string(n) + ".png"), "practice-out-rest" + std::to_string(n) + ".png");
    ASSERT_TRUE(ts::FileExists(dir.File("hole2.png"))) << "the ball was holed and Next Shot went on to hole 2";
    ts::Keep(dir.File("hole2.png"), "practice-out-hole2.png");

    // Every turn after the first started where the ball before it came to rest.
    const std::vector<Sync> all = SyncRecords(ts::ReadFile(dir.File("debug.log")));
    const std::vector<Sync> starts = OfState(all, 169), rests = OfState(all, 167);
    ASSERT_GE(rests.size(), static_cast<size_t>(shots));
    for (int n = 1; n < shots && static_cast<size_t>(n) < starts.size(); ++n)
        EXPECT_LT(Apart(starts[static_cast<size_t>(n)], rests[static_cast<size_t>(n - 1)]), 2.0) << "shot " << n + 1;
}

// The practice toolbar (F10 at the ready mark) offers the practice areas:
// "Driving Range" puts the golfer on the range (hole 19); a drive there
// comes back for another try on its own.
TEST(ReplayPracticeEndToEnd, TheToolbarGoesToTheDrivingRange) {
    constexpr const char* kDrivingRange = "70 558";  // column 1, third button
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1,
                           [](CGameSettings& s) { s.GameType(PLAYGOLF_PRACTICE); });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    std::string script = "0 wait ready Alex 1\n";
    script += ts::Line(1500, "key F10");
    script += ts::Line(2300, "screenshot " + dir.File("toolbar.png"));
    script += ts::Line(2500, std::string("click ") + kDrivingRange);
    script += "0 wait hole 19\n";
    // A drive from the range's tee, left to come back.
    script += "0 wait ready Alex 2\n";
    script += ts::Line(1500, "screenshot " + dir.File("range.png"));
    script += ts::Line(1600, "key SPACE");
    script += ts::Line(1900, std::string("click ") + kMeter);
    script += ts::Line(2890, std::string("click ") + kMeter);
    script += ts::Line(3880, std::string("click ") + kMeter);
    script += "0 wait practice rest 1\n";
    script += ts::Line(300, "screenshot " + dir.File("rest.png"));
    script += "0 wait ready Alex 3\n";
    script += ts::Line(1500, "screenshot " + dir.File("again.png"));
    script += ts::Line(1600, "quit");
    ts::WriteFile(dir.File("script.txt"), script);
    auto env = ts::ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    env["VO_DEBUG_CATEGORIES"] = "Game";
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/QUICKSTART", "/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    const std::string out = ts::ReadFile(dir.File("out.log"));
    ASSERT_TRUE(r.has_value() && r->exited) << out;
    EXPECT_EQ(0, r->code) << out;
    for (const char* p : {"toolbar", "range", "rest", "again"}) {
        ts::Image img;
        ASSERT_TRUE(ts::ReadPng(dir.File(std::string(p) + ".png"), &img)) << p << " was not taken: the script stopped";
        ts::Keep(dir.File(std::string(p) + ".png"), std::string("practice-range-") + p + ".png");
    }

    // The range's turns start on its tee; the drive flew and came back.
    const std::vector<Sync> all = SyncRecords(ts::ReadFile(dir.File("debug.log")));
    const std::vector<Sync> starts = OfState(all, 169), rests = OfState(all, 167);
    ASSERT_GE(starts.size(), 3u);
    ASSERT_GE(rests.size(), 1u);
    EXPECT_GT(Apart(rests.back(), starts[1]), 150 * 36.0) << "a drive down the range";
    EXPECT_LT(Apart(starts[2], starts[1]), 2.0) << "the ball came back to the range's tee";
}

}  // namespace

namespace {

// The run's folder becomes its install folder (the best-shot replay is
// written to the install's "Save" folder, which the replays page lists).
void MakeInstallFolder(const ts::TempDir& dir) {
    const std::string root = VO_INSTALL_ROOT;
    ASSERT_EQ(0, symlink((root + "/Bin").c_str(), dir.File("Bin").c_str()));
    ASSERT_EQ(0, symlink((root + "/Players").c_str(), dir.File("Players").c_str()));
    ASSERT_EQ(0, mkdir(dir.File("Data").c_str(), 0755));
    for (const char* sub : {"Ability", "CaddieBook", "Career", "Courses", "Seasons"})
        ASSERT_EQ(0, symlink((root + "/Data/" + sub).c_str(), dir.File(std::string("Data/") + sub).c_str())) << sub;
    ts::ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
    platform::ReloadRegistry();
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", dir.path()));
    platform::ReloadRegistry();
}

// A person's first drive in practice is the best shot so far: the program
// writes "Best Shot.rpl". Started again, the record book's replays page
// lists it first and plays it: the course view with the golfer on the tee,
// and the Replay menu flies the drive again.
TEST(ReplayPracticeEndToEnd, BestShotReplayPlaysFromTheReplaysPage) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1,
                           [](CGameSettings& s) { s.GameType(PLAYGOLF_PRACTICE); });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    MakeInstallFolder(dir);
    ASSERT_FALSE(HasFatalFailure());
    std::string first = "0 wait ready Alex 1\n";
    first += ts::Line(1600, "key SPACE");
    first += ts::Line(1900, std::string("click ") + kMeter);
    first += ts::Line(2890, std::string("click ") + kMeter);
    first += ts::Line(3880, std::string("click ") + kMeter);
    first += "0 wait state 162\n";
    first += ts::Line(1000, "quit");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, first, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    const std::string best = dir.File("Save/Best Shot.rpl");
    CGameSettings written;
    ASSERT_TRUE(written.LoadFromFile(best.c_str(), false)) << "the best shot was written";
    EXPECT_TRUE(written.IsLoadedReplay()) << "with its shot";

    ts::StoreDisplay(dir, SCREENMODE_800x600);  // the replay's menu clicks are where 800 x 600 puts them
    std::string second = "0 wait state 102\n"
                         "1500 click 225 325\n"  // Record Book on the main menu
                         "0 wait screen Record Book\n"
                         "1000 click 285 208\n"  // the Replays tab
                         "1500 click 150 269\n"; // the first line: the best shot
    second += ts::Line(2200, "screenshot " + dir.File("replays.png"));
    second += ts::Line(2400, "click 587 373");  // Play
    second += "0 wait ready Alex 1\n";
    second += ts::Line(1500, "screenshot " + dir.File("loaded.png"));
    // The loaded replay's Replay menu at 800 x 600, then "Behind Golfer".
    second += ts::Line(1700, "click 43 535");
    second += ts::Line(2100, "screenshot " + dir.File("menu.png"));
    second += ts::Line(2300, "click 149 515");
    second += ts::Line(3300, "screenshot " + dir.File("replay1.png"));
    second += ts::Line(4300, "screenshot " + dir.File("replay2.png"));
    // (The loaded replay's first "finish" came as it was set up.)
    second += "0 wait replay finished 2\n";
    second += ts::Line(1000, "screenshot " + dir.File("replayed.png"));
    second += ts::Line(1200, "quit");
    run = ts::RunAndRead(dir, {"/NOINTRO"}, second, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    for (const char* p : {"replays", "loaded", "menu", "replay1", "replay2", "replayed"}) {
        ts::Image img;
        ASSERT_TRUE(ts::ReadPng(dir.File(std::string(p) + ".png"), &img)) << p << " was not taken: the script stopped";
        ts::Keep(dir.File(std::string(p) + ".png"), std::string("best-shot-") + p + ".png");
    }
    ts::Image loaded, replay1, replay2, replayed;
    ASSERT_TRUE(ts::ReadPng(dir.File("loaded.png"), &loaded));
    ASSERT_TRUE(ts::ReadPng(dir.File("replay1.png"), &replay1));
    ASSERT_TRUE(ts::ReadPng(dir.File("replay2.png"), &replay2));
    ASSERT_TRUE(ts::ReadPng(dir.File("replayed.png"), &replayed));
    EXPECT_GT(ts::CountColours(loaded, 0, 0, loaded.width, loaded.height), 200) << "the course view";
    EXPECT_EQ(TrailPixels(loaded), 0) << "the drive is not flown before it is asked for";
    EXPECT_TRUE(TopRowsBlack(replay1, 5)) << "letterbox";
    EXPECT_GT(TrailPixels(replay1), 20) << "the saved drive flies again";
    EXPECT_GT(TrailPixels(replay2), TrailPixels(replay1));
    EXPECT_EQ(TrailPixels(replayed), 0);
    EXPECT_FALSE(TopRowsBlack(replayed, 5));
}

}  // namespace
