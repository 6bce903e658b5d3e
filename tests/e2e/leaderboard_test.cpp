// The results screens of a tournament and of a skills competition in the
// built program, headless on the fixed step: the leaderboard asked for
// during a round, between holes and at the end, and the skills results.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

void WriteSettings(const ts::TempDir& dir, const std::vector<const char*>& golfers, int last, int typeOfPlay,
                   bool tournament) {
    std::vector<ts::RoundGolfer> computers;
    for (const char* name : golfers) computers.push_back({name, PLAYERTYPE_COMPUTER});
    ts::WriteRoundSettings(dir, computers, 1, last, [&](CGameSettings& settings) {
        settings.TypeOfPlay(typeOfPlay);
        settings.ShotClockTime(0);
        settings.Tournament(tournament);
        settings.SuddenDeath(false);
    });
}

using BoardRun = ts::ProgramRun;

BoardRun RunProgram(const ts::TempDir& dir, const std::string& script) {
    return ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
}

// The panel of the board (200..600 x 100..500 of 800 x 600) is drawn over
// the course: it differs from the course view it covers.
void ExpectBoard(const std::string& with, const std::string& without) {
    ts::Image a, b;
    ASSERT_TRUE(ts::ReadPng(with, &a));
    ASSERT_TRUE(ts::ReadPng(without, &b));
    const int l = a.width / 4, t = a.height / 6, r = a.width * 3 / 4, btm = a.height * 5 / 6;
    EXPECT_GT(ts::CountDifferent(a, b, l, t, r, btm), (r - l) * (btm - t) / 4);
}

// Three computer golfers play a two-hole tournament round: Ctrl+L shows the
// leaderboard on the first hole; Tab closes it and the round goes on; the
// board comes again by itself between the holes.
TEST(LeaderboardRun, TournamentRoundShowsTheBoard) {
    ts::TempDir dir;
    WriteSettings(dir, {"Hartley", "Okafor", "Lindqvist"}, 2, 1, true);
    std::string script = "0 wait hole 1\n"
                         "2000 screenshot " + dir.File("course.png") + "\n" +
                         "2100 keydown CTRL\n"
                         "2150 key L\n"
                         "2200 keyup CTRL\n"
                         "2300 wait screen Leaderboard\n"
                         "600 screenshot " + dir.File("asked.png") + "\n" +
                         "800 key TAB\n"
                         "900 wait state 182\n"
                         "300 screenshot " + dir.File("between.png") + "\n" +
                         "400 wait hole 2\n"
                         "2000 screenshot " + dir.File("hole2.png") + "\n" +
                         "2500 quit\n";
    BoardRun run = RunProgram(dir, script);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    for (const char* shot : {"course.png", "asked.png", "between.png", "hole2.png"}) {
        SCOPED_TRACE(shot);
        ts::Image image;
        ASSERT_TRUE(ts::ReadPng(dir.File(shot), &image));
        ts::Keep(dir.File(shot), std::string("leaderboard-") + shot);
    }
    ExpectBoard(dir.File("asked.png"), dir.File("course.png"));
    // Between the holes the board comes by itself, without Continue (it goes
    // by itself too): its head as when asked for, at 640 x 480.
    ts::Image asked, between;
    ASSERT_TRUE(ts::ReadPng(dir.File("asked.png"), &asked));
    ASSERT_TRUE(ts::ReadPng(dir.File("between.png"), &between));
    ASSERT_EQ(between.width, 640);
    EXPECT_LT(ts::CountDifferent(between, asked, 165, 85, 475, 130), 200) << "the board between holes";
    EXPECT_GT(ts::CountDifferent(between, asked, 280, 368, 360, 390), 300) << "no Continue between holes";
}

// The end-of-round board of a one-hole tournament, before its scorecard.
TEST(LeaderboardRun, EndOfRoundBoardThenScorecard) {
    ts::TempDir dir;
    WriteSettings(dir, {"Hartley", "Okafor"}, 1, 1, true);
    std::string script = "0 wait hole 1\n"
                         "2000 screenshot " + dir.File("course.png") + "\n" +
                         "2100 wait state 132\n"
                         "0 wait screen Leaderboard\n"
                         "600 screenshot " + dir.File("end.png") + "\n" +
                         "800 key TAB\n"
                         "900 wait screen Scorecard\n"
                         "600 screenshot " + dir.File("card.png") + "\n" +
                         "800 quit\n";
    BoardRun run = RunProgram(dir, script);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    for (const char* shot : {"end.png", "card.png"}) {
        ts::Image image;
        ASSERT_TRUE(ts::ReadPng(dir.File(shot), &image)) << shot;
        ts::Keep(dir.File(shot), std::string("leaderboard-round-") + shot);
    }
    ExpectBoard(dir.File("end.png"), dir.File("course.png"));
}

// A one-hole skills competition: the skill's introduction for five seconds,
// the skill, then the results card that ends the game.
TEST(LeaderboardRun, SkillsCompetitionEndsWithTheResults) {
    ts::TempDir dir;
    WriteSettings(dir, {"Hartley"}, 1, 14, false);
    std::string script = "0 wait screen Skill Details\n"
                         "1000 screenshot " + dir.File("detail.png") + "\n" +
                         "1100 wait state 132\n"
                         "0 wait screen Skills Results\n"
                         "600 screenshot " + dir.File("results.png") + "\n" +
                         "800 quit\n";
    BoardRun run = RunProgram(dir, script);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    for (const char* shot : {"detail.png", "results.png"}) {
        ts::Image image;
        ASSERT_TRUE(ts::ReadPng(dir.File(shot), &image)) << shot;
        ts::Keep(dir.File(shot), std::string("skills-results-") + shot);
    }
}

// The course's picture on the cards at 1024 x 768: the scorecard shows it at
// (10, 46) of the card (origin (25, 70)), the skills card at (22, 43) of its
// panel, both at 0.55 of the screen scale: the hole seen from above on its
// dark surround, with the red flag on the green.
TEST(LeaderboardRun, TheCardsShowTheCoursePicture) {
    struct Case {
        const char* name;
        int typeOfPlay;
        const char* screen;
    };
    for (const Case& c : {Case{"scorecard", 1, "Scorecard"}, Case{"skills", 14, "Skills Results"}}) {
        SCOPED_TRACE(c.name);
        ts::TempDir dir;
        WriteSettings(dir, {"Hartley"}, 1, c.typeOfPlay, false);
        ts::StoreDisplay(dir, SCREENMODE_1024x768);
        BoardRun run = RunProgram(dir, "0 wait state 132\n0 wait screen " + std::string(c.screen) + "\n" +
                                           "600 screenshot " + dir.File("card.png") + "\n800 quit\n");
        ASSERT_TRUE(run.ended) << run.log;
        ts::Image card;
        ASSERT_TRUE(ts::ReadPng(dir.File("card.png"), &card));
        ts::Keep(dir.File("card.png"), std::string("course-picture-") + c.name + ".png");
        ASSERT_EQ(1024, card.width);
        // The picture (251 x 160 at 0.55 of 1.28: 176 x 112) in the card's
        // upper left part.
        int surround = 0, flag = 0;
        for (int y = 100; y < 330; ++y)
            for (int x = 0; x < 520; ++x) {
                const uint32_t p = card.At(x, y);
                const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
                          b = static_cast<int>(p & 0xFF);
                surround += std::abs(r - 0x1E) < 10 && std::abs(g - 0x4A) < 10 && std::abs(b - 0x1C) < 10;
                flag += r > 160 && g < 110 && b < 110;
            }
        EXPECT_GT(surround, 176 * 112 / 3) << "the hole's surround";
        EXPECT_GT(flag, 4) << "the flag on the green";
    }
}

}  // namespace
