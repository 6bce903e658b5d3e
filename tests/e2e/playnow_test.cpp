// Play Now in the built program: from the main menu through game setup's
// Play Now row and who's playing to the scenario screen; scenario 1 (the
// par-three third hole) played with scripted meter clicks; the card, the
// result screen and back to the main menu.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RoundSettings.h"

namespace ts = testing_support;

namespace {

// An install of its own in dir, the course data shared; the round at the
// front end's 800x600, where the script clicks.
void MakeInstall(const ts::TempDir& dir) {
    ts::LinkInstall(dir);
    ts::StoreDisplay(dir, SCREENMODE_800x600);
}

constexpr int kMaxShots = 12;

// Main menu: game setup (second button); the list's first row is Play Now;
// Next; who's playing keeps the defaults' person; Next; the scenario
// screen's OK; then the hole, the card's Continue and the result's Continue.
std::string PlayScenarioOne(const ts::TempDir& dir) {
    std::string script = "0 wait state 102\n"
                         "1600 click 219 233\n"
                         "0 wait state 156\n"
                         "1000 click 200 237\n" + Shot(dir, 1500, "setup.png") +
                         "2000 click 736 582\n"
                         "0 wait state 171\n" + Shot(dir, 1000, "whos-playing.png") +
                         "1500 click 736 582\n"
                         "0 wait state 172\n" + Shot(dir, 1500, "scenario.png") +
                         "2000 click 730 582\n"
                         "0 wait state 107\n"
                         "0 wait hole 3\n" + Shot(dir, 3000, "hole3.png");
    for (int n = 1; n <= kMaxShots; ++n) {
        const std::string shot = std::to_string(n);
        script += "0 wait ready Alex " + shot + " | state 132\n"
                  "0 skipif state 132\n"
                  "1500 key SPACE\n"
                  "1800 click 320 100\n"   // the swing starts
                  "2790 click 320 100\n"   // power
                  "3780 click 320 100\n"   // accuracy
                  "4500 screenshot " + dir.File("flight" + shot + ".png") + "\n";
    }
    script += "0 wait state 132\n"
              "0 wait screen Scorecard\n" + Shot(dir, 500, "card.png") +
              "1000 click 700 540\n"
              "0 wait state 178\n" + Shot(dir, 1500, "result.png") +
              "2000 click 400 398\n"
              "0 wait state 102\n" + Shot(dir, 1500, "menu-after.png") +
              "2000 quit\n";
    return script;
}

TEST(PlayNowEndToEnd, ScenarioOneFromTheMainMenuToItsResult) {
    ts::TempDir dir;
    MakeInstall(dir);
    auto r = ts::RunScripted(dir, {"/NOINTRO"}, PlayScenarioOne(dir), ts::kHungRunMs);
    std::string log = ts::ReadFile(dir.File("out.log"));
    if (!r || !r->exited) {
        std::string debug = ts::ReadFile(dir.File("debug.log"));
        log += "\n--- debug log (end) ---\n" + debug.substr(debug.size() > 4000 ? debug.size() - 4000 : 0);
    }
    ASSERT_TRUE(r.has_value() && r->exited) << log;
    EXPECT_EQ(r->code, 0);

    const char* shots[] = {"setup.png", "whos-playing.png", "scenario.png", "hole3.png", "card.png", "result.png",
                           "menu-after.png"};
    ts::Image images[std::size(shots)];
    for (size_t i = 0; i < std::size(shots); ++i) {
        ASSERT_TRUE(ts::ReadPng(dir.File(shots[i]), &images[i])) << shots[i] << " was reached";
        ts::Keep(dir.File(shots[i]), std::string("playnow-") + shots[i]);
    }
    int flights = 0;
    while (flights < kMaxShots && ts::FileExists(dir.File("flight" + std::to_string(flights + 1) + ".png"))) ++flights;
    EXPECT_GE(flights, 1);
    EXPECT_LT(flights, kMaxShots) << "the hole ended before the script ran out";
    if (flights > 0) ts::Keep(dir.File("flight1.png"), "playnow-flight1.png");

    // The scenario screen's panel holds its texts; the course shows hole 3.
    EXPECT_GT(ts::CountColours(images[2], 150, 170, 650, 460), 8) << "the scenario's texts";
    EXPECT_GT(ts::CountColours(images[3], 0, 0, 800, 600), 200) << "the course view";
    EXPECT_GT(ts::CountColours(images[5], 150, 150, 650, 450), 8) << "the result card";
}

}  // namespace
