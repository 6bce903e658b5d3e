// The results screens of a tournament and of a skills competition in the
// built program, headless on the fixed step: the leaderboard asked for
// during a round, between holes and at the end, and the skills results.
#include <gtest/gtest.h>
#include <sys/stat.h>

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
// leaderboard on the first hole; Tab closes it and the round goes on.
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
                         "900 wait hole 2\n"
                         "2000 screenshot " + dir.File("hole2.png") + "\n" +
                         "2500 quit\n";
    BoardRun run = RunProgram(dir, script);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    for (const char* shot : {"course.png", "asked.png", "hole2.png"}) {
        SCOPED_TRACE(shot);
        ts::Image image;
        ASSERT_TRUE(ts::ReadPng(dir.File(shot), &image));
        ts::Keep(dir.File(shot), std::string("leaderboard-") + shot);
    }
    ExpectBoard(dir.File("asked.png"), dir.File("course.png"));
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

}  // namespace
