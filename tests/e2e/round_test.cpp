// Whole rounds in the built program: "/QUICKSTART" with the golfers of the
// default settings, computer golfers playing themselves, a human golfer
// swinging with scripted meter clicks, and the demonstration round.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

using ts::RoundGolfer;
using ts::ProgramRun;
using ts::WriteRoundSettings;

ProgramRun RunProgram(const ts::TempDir& dir, const std::vector<std::string>& args, const std::string& script,
                      int timeoutMs, const std::string& categories = "") {
    std::map<std::string, std::string> extra;
    if (!categories.empty()) extra["VO_DEBUG_CATEGORIES"] = categories;
    ProgramRun run = ts::RunAndRead(dir, args, script, timeoutMs, extra);
    // On failure the run's folder is kept for a look at its screenshots,
    // when screenshots are kept.
    if (!run.ended) {
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) {
            std::string cmd = "cp -r '" + dir.path() + "' '" + keep + "/failed-run'";
            if (std::system(cmd.c_str()) != 0) run.log += "\n(could not keep the run's folder)";
        }
    }
    return run;
}

// Four computer golfers play hole 1 by themselves: the session ends the game
// (132), the scorecard lists them, Continue asks for another demo round
// and No leads to the demo exit screen.
TEST(RoundEndToEnd, QuickStartComputersPlayTheRound) {
    ts::TempDir dir;
    const char* names[] = {"Hartley", "Okafor", "Lindqvist", "Moreau"};
    std::vector<RoundGolfer> golfers;
    for (const char* n : names) golfers.push_back({n, PLAYERTYPE_COMPUTER});
    WriteRoundSettings(dir, golfers, 1, 1);
    std::string script = "3000 screenshot " + dir.File("tee.png") + "\n" +
                         "3100 wait state 132\n"
                         "0 wait screen Scorecard\n"
                         "500 screenshot " + dir.File("card.png") + "\n" +
                         "1000 click 560 432\n"  // Continue on the 640 x 480 card
                         "1800 click 465 313\n"  // No to another demo round
                         "2400 wait state 179\n"
                         "2000 screenshot " + dir.File("menu.png") + "\n" +
                         "2500 quit\n";
    ProgramRun run = RunProgram(dir, {"/QUICKSTART", "/NOINTRO"}, script, 600000, "AI");
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    for (const char* n : names)
        EXPECT_NE(run.debugLog.find(std::string("PlayerSwing(): ") + n), std::string::npos) << n << " swung";
    ts::Image tee, card, menu;
    ASSERT_TRUE(ts::ReadPng(dir.File("tee.png"), &tee));
    ASSERT_TRUE(ts::ReadPng(dir.File("card.png"), &card)) << "the game ended (132) and the card showed";
    ASSERT_TRUE(ts::ReadPng(dir.File("menu.png"), &menu)) << "Continue asked for another demo round; No led to the exit screen";
    ts::Keep(dir.File("tee.png"), "round-computers-tee.png");
    ts::Keep(dir.File("card.png"), "round-computers-card.png");
    // The course view: many shades of sky, grass and trees; the card lists
    // four golfers under its button.
    EXPECT_GT(ts::CountColours(tee, 0, 0, tee.width, tee.height), 200);
    EXPECT_GT(ts::CountColours(card, 0, 330, card.width, 420), 8) << "the golfers' lines";
}

// One person plays hole 1: each shot starts with the space bar and is
// played with three clicks of the meter (start, power, accuracy), until the
// hole is over and the card shows.
TEST(RoundEndToEnd, HumanPlaysHoleOneWithScriptedMeterClicks) {
    ts::TempDir dir;
    WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    constexpr int kMaxShots = 12;
    std::string script;
    for (int n = 1; n <= kMaxShots; ++n) {
        const std::string shot = std::to_string(n);
        script += "0 wait ready Alex " + shot + " | state 132\n"
                  "0 skipif state 132\n"
                  "1500 screenshot " + dir.File("address" + shot + ".png") + "\n" +
                  "1600 key SPACE\n"
                  "1900 click 320 100\n"   // the swing starts
                  "2890 click 320 100\n"   // power at 99 %
                  "3880 click 320 100\n"   // accuracy at the bottom
                  "4600 screenshot " + dir.File("flight" + shot + ".png") + "\n";
    }
    script += "0 wait state 132\n"
              "0 wait screen Scorecard\n"
              "500 screenshot " + dir.File("card.png") + "\n" +
              "1000 click 560 432\n"  // Continue on the 640 x 480 card
              "1800 click 465 313\n"  // No to another demo round
              "2400 wait state 179\n"
              "2500 quit\n";
    ProgramRun run = RunProgram(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    int shots = 0;
    while (shots < kMaxShots && ts::FileExists(dir.File("address" + std::to_string(shots + 1) + ".png"))) ++shots;
    EXPECT_GE(shots, 2) << "a par 4 takes more than one shot";
    EXPECT_LT(shots, kMaxShots) << "the hole ended before the script ran out";
    ASSERT_TRUE(ts::FileExists(dir.File("card.png"))) << "the hole was played out to the card";
    ts::Image address, flight;
    ASSERT_TRUE(ts::ReadPng(dir.File("address1.png"), &address));
    ASSERT_TRUE(ts::ReadPng(dir.File("flight1.png"), &flight));
    EXPECT_GT(ts::CountDifferent(address, flight, 0, 0, address.width, address.height), 1000)
        << "the tee shot is on its way";
    for (int n = 1; n <= shots; ++n) {
        ts::Keep(dir.File("address" + std::to_string(n) + ".png"), "round-human-address" + std::to_string(n) + ".png");
        ts::Keep(dir.File("flight" + std::to_string(n) + ".png"), "round-human-flight" + std::to_string(n) + ".png");
    }
}

// The whole start road without switches: the hardware check and the title,
// the demonstration round (holes 10 to 13 with the default golfers), its
// card, Continue, No to another demo round, and the demo exit screen, which
// ends the program by itself (exit code 0). Times inside a block count from
// the block's wait. The first start's hardware check chooses 1024 x 768, and
// the demonstration round plays in it.
TEST(RoundEndToEnd, DemonstrationRoundPlaysHolesTenToThirteenThenTheExitScreenEndsTheProgram) {
    ts::TempDir dir;
    WriteRoundSettings(dir, {{"Hartley", PLAYERTYPE_COMPUTER}}, 1, 18);
    std::string script = "0 wait state 153\n"
                         "0 wait hole 10\n"
                         "3000 screenshot " + dir.File("hole10.png") + "\n" +
                         "3100 wait hole 13\n"
                         "0 wait state 132\n"
                         "0 wait screen Scorecard\n"
                         "500 screenshot " + dir.File("card.png") + "\n" +
                         "1000 click 896 691\n"  // Continue on the 1024 x 768 card
                         "2500 screenshot " + dir.File("again.png") + "\n" +
                         "2600 click 657 457\n"  // No to another demo round
                         "0 wait screen Exit\n"
                         "1000 screenshot " + dir.File("exit.png") + "\n";
    ProgramRun run = RunProgram(dir, {}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    ts::Image hole10, card, again, exitScreen;
    ASSERT_TRUE(ts::ReadPng(dir.File("hole10.png"), &hole10)) << "hole 10 was played first";
    ASSERT_TRUE(ts::ReadPng(dir.File("card.png"), &card)) << "hole 13 was played and the game ended";
    ASSERT_TRUE(ts::ReadPng(dir.File("again.png"), &again)) << "Continue asked whether to play again";
    ASSERT_TRUE(ts::ReadPng(dir.File("exit.png"), &exitScreen)) << "No led to the demo exit screen";
    ts::Keep(dir.File("hole10.png"), "round-demo-hole10.png");
    ts::Keep(dir.File("card.png"), "round-demo-card.png");
    ts::Keep(dir.File("again.png"), "round-demo-play-again.png");
    ts::Keep(dir.File("exit.png"), "round-demo-exit.png");
    EXPECT_GT(ts::CountColours(hole10, 0, 0, hole10.width, hole10.height), 200) << "the course view";
    // The card's line for the golfer: four holes played.
    EXPECT_GT(ts::CountColours(card, 0, 330, card.width, 360), 4);
    // The question box stands over the middle of the card.
    EXPECT_EQ(hole10.width, 1024) << "the round in the chosen mode";
    EXPECT_GT(ts::CountDifferent(card, again, 322, 294, 702, 474), 5000);
    EXPECT_GT(ts::CountDifferent(again, exitScreen, 0, 0, again.width, again.height), 50000);
}

}  // namespace
