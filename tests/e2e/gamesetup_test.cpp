// A game set up by mouse from the main menu in the built program: stroke
// play with a rule and a side game changed, two people and two computer
// golfers, the course with custom conditions, on to the pairings and the
// first hole, played in the screen mode chosen in the options; a second run
// finds the choices again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RoundSettings.h"

namespace ts = testing_support;

namespace {

// The main menu's entry that opens game setup (state 156): the second
// button of the menu's column. Adjust here when the menu's layout changes.
std::string ClickMainMenuGameSetup() { return "1600 click 219 233\n"; }

// An install of its own in dir, the course data shared, its rounds played
// at 1024x768 as if chosen in the options.
void MakeSetupInstall(const ts::TempDir& dir) {
    ts::LinkInstall(dir);
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
}

using ts::ProgramRun;
using ts::Shot;

ProgramRun RunProgram(const ts::TempDir& dir, const std::string& script, int timeoutMs) {
    return ts::RunAndRead(dir, {"/NOINTRO"}, script, timeoutMs);
}

void KeepSetupShot(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "gamesetup-" + name); }

bool SameRegion(const ts::Image& a, const ts::Image& b, int x0, int y0, int x1, int y1) {
    return ts::CountDifferent(a, b, x0, y0, x1, y1) == 0;
}

// Run 1: the whole road by mouse. Stroke play (list row 4), the rules tab's
// "Use handicaps", the side-games tab's first box ("Low ball"); on who's
// playing the defaults' Alex (person) and Hartley (computer) stay and Morgan
// (person) and Okafor (computer) join; the course, then a click on the green
// and wind conditions (Custom); OK, the pairings, hole 1.
std::string SetUpAndPlayScript(const ts::TempDir& dir) {
    return "0 wait state 102\n" + Shot(dir, 1500, "menu.png") + ClickMainMenuGameSetup() +
           "0 wait state 156\n"
           "1000 click 200 288\n" + Shot(dir, 1400, "setup.png") +
           "1500 click 531 204\n"
           "2000 click 570 349\n" + Shot(dir, 2500, "rules.png") +
           "2600 click 639 204\n"
           "3000 click 624 235\n" + Shot(dir, 3500, "sidegames.png") +
           "4000 click 736 582\n"
           "0 wait state 106\n" + Shot(dir, 1000, "whos-playing-start.png") +
           "1500 click 160 251\n"
           "1800 click 402 226\n"
           "2100 click 160 251\n"
           "2400 click 402 226\n" + Shot(dir, 3500, "whos-playing.png") +
           "4000 click 736 582\n"
           "0 wait state 155\n"
           "1000 click 200 228\n"
           "1500 click 620 445\n"
           "2000 click 620 481\n" + Shot(dir, 3000, "course.png") +
           "3500 click 730 582\n"
           "0 wait state 107\n"
           "0 wait hole 1\n" + Shot(dir, 3000, "hole1.png") +
           "3500 quit\n";
}

// Run 2: back through the same screens without changing anything; on the
// course screen the course's own conditions show first, and Custom brings
// back the saved set.
std::string LookAgainScript(const ts::TempDir& dir) {
    return "0 wait state 102\n" + ClickMainMenuGameSetup() +
           "0 wait state 156\n" + Shot(dir, 1500, "setup2.png") +
           "1600 click 531 204\n" + Shot(dir, 2500, "rules2.png") +
           "2600 click 639 204\n" + Shot(dir, 3500, "sidegames2.png") +
           "4000 click 736 582\n"
           "0 wait state 106\n" + Shot(dir, 1500, "whos-playing2.png") +
           "2000 click 736 582\n"
           "0 wait state 155\n" + Shot(dir, 1500, "course2.png") +
           "1600 click 409 507\n" + Shot(dir, 2500, "course2-custom.png") +
           "3000 quit\n";
}

TEST(GameSetupEndToEnd, StrokePlaySetUpByMouseReachesHoleOneAndIsRestored) {
    ts::TempDir dir;
    MakeSetupInstall(dir);
    CGameSettings before;
    ASSERT_TRUE(before.LoadFromFile(dir.File("Save/Settings.def").c_str(), false));

    ProgramRun first = RunProgram(dir, SetUpAndPlayScript(dir), ts::kHungRunMs);
    ASSERT_TRUE(first.ended) << first.log;
    EXPECT_EQ(first.code, 0);
    const char* shots[] = {"menu.png", "setup.png", "rules.png", "sidegames.png", "whos-playing-start.png",
                           "whos-playing.png", "course.png", "hole1.png"};
    std::vector<ts::Image> images(std::size(shots));
    for (size_t i = 0; i < std::size(shots); ++i) {
        ASSERT_TRUE(ts::ReadPng(dir.File(shots[i]), &images[i])) << shots[i] << " was reached";
        KeepSetupShot(dir, shots[i]);
    }
    // The clicks changed what they aim at: the rule's box, the side game's
    // box, the game list, the conditions.
    EXPECT_FALSE(SameRegion(images[1], images[2], 356, 225, 696, 540)) << "the rules page";
    EXPECT_FALSE(SameRegion(images[2], images[3], 356, 225, 696, 540)) << "the side-games page";
    EXPECT_FALSE(SameRegion(images[4], images[5], 468, 209, 648, 290)) << "two golfers joined";
    // The menus at 800x600, the round in the mode chosen in the options.
    EXPECT_EQ(images[6].width, 800);
    ASSERT_EQ(images[7].width, 1024) << "hole 1 in the chosen mode";
    ASSERT_EQ(images[7].height, 768);
    EXPECT_GT(ts::CountColours(images[7], 0, 0, 1024, 768), 200) << "the course view of hole 1";

    // What the first run left: the defaults and the custom set.
    CGameSettings saved;
    ASSERT_TRUE(saved.LoadFromFile(dir.File("Save/Settings.def").c_str(), false));
    EXPECT_EQ(saved.GameType(), PLAYGOLF_STANDARD);
    EXPECT_EQ(saved.TypeOfPlay(), 1) << "stroke play";
    EXPECT_TRUE(saved.UseHandicap());
    EXPECT_NE(saved.UseHandicap(), before.UseHandicap()) << "the rule changed";
    EXPECT_TRUE(saved.UseLowBall()) << "the side game chosen";
    EXPECT_NE(saved.UseLowBall(), before.UseLowBall()) << "a side game changed";
    EXPECT_EQ(saved.StoredSelection(), (std::vector<std::string>{"Alex", "Hartley", "Morgan", "Okafor"}));
    EXPECT_EQ(saved.WeatherSelection(), 6) << "Custom";
    CGameSettings custom;
    ASSERT_TRUE(custom.LoadFromFile(dir.File("Save/Custom").c_str(), true)) << "the custom set was written";
    EXPECT_EQ(custom.GreenCond(), saved.GreenCond());
    EXPECT_EQ(custom.WindSpeed(), saved.WindSpeed());

    // Run 2 shows the same choices: the pages, the golfers, the conditions.
    ProgramRun second = RunProgram(dir, LookAgainScript(dir), ts::kHungRunMs);
    ASSERT_TRUE(second.ended) << second.log;
    EXPECT_EQ(second.code, 0);
    const char* again[] = {"setup2.png", "rules2.png", "sidegames2.png", "whos-playing2.png", "course2.png", "course2-custom.png"};
    std::vector<ts::Image> restored(std::size(again));
    for (size_t i = 0; i < std::size(again); ++i) {
        ASSERT_TRUE(ts::ReadPng(dir.File(again[i]), &restored[i])) << again[i] << " was reached";
        KeepSetupShot(dir, again[i]);
    }
    EXPECT_TRUE(SameRegion(images[1], restored[0], 119, 229, 309, 529)) << "stroke play is the chosen row";
    EXPECT_TRUE(SameRegion(images[2], restored[1], 356, 225, 696, 430)) << "the rule as it was left";
    EXPECT_TRUE(SameRegion(images[3], restored[2], 600, 225, 650, 540)) << "the side-game boxes as they were left";
    EXPECT_TRUE(SameRegion(images[5], restored[3], 631, 209, 650, 290)) << "the four golfers' kinds";
    EXPECT_FALSE(SameRegion(images[6], restored[4], 536, 436, 701, 508)) << "the course's own conditions first";
    EXPECT_TRUE(SameRegion(images[6], restored[5], 536, 436, 701, 508)) << "Custom shows the saved set";
}

}  // namespace
