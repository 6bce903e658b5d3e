// Texts on screen in the built program: the in-game menu's buttons (F10)
// and the pick-up question a golfer near the hole's stroke limit is asked.
// Every run of the harness also fails on a text the program asked for and
// does not have.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/play/SavedRound.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The install's defaults with one human golfer, Alex, playing hole 1.
CGameSettings* OneHumanOnHoleOne(const ts::TempDir& dir) {
    auto* settings = new CGameSettings;
    EXPECT_TRUE(settings->LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false));
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(1);
    settings->TypeOfPlay(TOP_DEFAULT);
    auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
    ref->GetPlayer()->SetName("Alex");
    settings->GetSelectedPlayers()->Add(ref);
    return settings;
}

void WriteDefaults(const ts::TempDir& dir) {
    CGameSettings* settings = OneHumanOnHoleOne(dir);
    mkdir(dir.File("Save").c_str(), 0755);
    const bool saved = settings->SaveToFile(dir.File("Save/Settings.def").c_str(), false);
    settings->FlushSelectedPlayers();
    delete settings;
    ASSERT_TRUE(saved);
}

// Pixels of a screen part that differ from its most common colour: how much
// is drawn on a panel (labels on buttons).
int DrawnPixels(const ts::Image& image, int left, int top, int right, int bottom) {
    return ts::CountColours(image, left, top, right, bottom);
}

// F10 in a round opens the game menu beside the golfer's own column: every
// button carries its label.
TEST(TextsEndToEnd, TheInGameMenuButtonsAreLabelled) {
    ts::TempDir dir;
    WriteDefaults(dir);
    // The tee shot first (the space bar and the three meter clicks), then
    // the menu where the ball lies.
    const std::string script = "0 wait ready Alex 1\n"
                               "1600 key SPACE\n"
                               "1900 click 320 100\n"
                               "2890 click 320 100\n"
                               "3880 click 320 100\n"
                               "0 wait ready Alex 2\n"
                               "1500 key F10\n" +
                               ts::Shot(dir, 2300, "menu.png") + "2500 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    ts::Keep(dir.File("menu.png"), "texts-menu.png");
    ts::Image menu;
    ASSERT_TRUE(ts::ReadPng(dir.File("menu.png"), &menu)) << "the menu was shown";
    // Both columns of buttons stand at the bottom left with their labels.
    EXPECT_GT(DrawnPixels(menu, 0, menu.height / 2, menu.width / 3, menu.height), 8);
}

// A golfer who has used all but one of the hole's strokes is asked whether
// to pick up (caption: the golfer's name); Yes gives the hole up and the
// card follows.
TEST(TextsEndToEnd, ThePickUpQuestionIsWrittenOut) {
    ts::TempDir dir;
    WriteDefaults(dir);
    coursestore::CourseDef course;
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile((std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.crs").c_str(),
                                            &course, &error))
        << error;
    ASSERT_FALSE(course.holes.empty());
    const coursestore::GreenDef& green = course.holes[0].green;
    {
        // Saved nine strokes into hole 1, the ball just off the green.
        CGameSettings* game = OneHumanOnHoleOne(dir);
        game->SetHoleNumber(1);
        golfsim::play::SavedRound round;
        round.hole = 1;
        round.holePlaying = true;
        round.order = {0};
        golfsim::play::SavedGolfer alex;
        alex.name = "Alex";
        alex.ball = {green.x + green.radiusX * 1.3, 0, green.z};
        alex.current.hole = 1;
        alex.current.strokes = 9;
        alex.shots = 9;
        alex.playedStroke = true;
        round.golfers.push_back(alex);
        game->HoldRound(golfsim::play::EncodeRounds({round}));
        const bool saved = game->SaveToFile(dir.File("Save/Long Hole.kvs").c_str(), false);
        game->FlushSelectedPlayers();
        delete game;
        ASSERT_TRUE(saved);
    }
    ts::StoreDisplay(dir, SCREENMODE_800x600);  // the question box's Yes where 800 x 600 puts it
    const std::string script = ts::ResumeFromRecordBook() +
                               "0 wait box Alex\n" +
                               ts::Shot(dir, 800, "pickup.png") +
                               "1000 click 462 373\n"  // Yes
                               "0 wait screen Scorecard\n" +
                               ts::Shot(dir, 500, "card.png") + "1000 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    ts::Keep(dir.File("pickup.png"), "texts-pickup.png");
    ts::Keep(dir.File("card.png"), "texts-pickup-card.png");
    ts::Image box, card;
    ASSERT_TRUE(ts::ReadPng(dir.File("pickup.png"), &box)) << "the question was shown";
    ASSERT_TRUE(ts::ReadPng(dir.File("card.png"), &card)) << "Yes gave the hole up and the card followed";
}

// The harness itself: a started program with a debug log logs the Text
// category besides its own, and a "missing text" line in its log fails the
// test when the program is reaped, whether it ended or was killed.
TEST(TextsEndToEnd, AMissingTextInARunsLogFailsTheTest) {
    ts::TempDir dir;
    const std::string log = dir.File("debug.log");
    const std::map<std::string, std::string> env = {{"VO_DEBUG_LOG", log}, {"VO_DEBUG_CATEGORIES", "Game"}};
    const std::string writeCategories = "echo \"$VO_DEBUG_CATEGORIES\" > categories.txt";
    pid_t clean = ts::StartProcess("/bin/sh", {"-c", writeCategories}, env, dir.path());
    ASSERT_TRUE(ts::WaitProcess(clean, ts::kHungRunMs).has_value());
    EXPECT_EQ(ts::ReadFile(dir.File("categories.txt")), "Game,Text\n");

    pid_t missing = ts::StartProcess("/bin/sh", {"-c", "echo '[0 Text] missing text 4242' >> \"$VO_DEBUG_LOG\""}, env,
                                     dir.path());
    EXPECT_NONFATAL_FAILURE(ts::WaitProcess(missing, ts::kHungRunMs), "missing text 4242");

    pid_t hung = ts::StartProcess(
        "/bin/sh", {"-c", "echo '[0 Text] missing text 77' >> \"$VO_DEBUG_LOG\"; exec sleep 600"}, env, dir.path());
    ASSERT_TRUE(ts::PollUntil([&] { return ts::ReadFile(log).find("77") != std::string::npos; }, hung));
    EXPECT_NONFATAL_FAILURE(ts::KillProcess(hung), "missing text 77");
}

}  // namespace
