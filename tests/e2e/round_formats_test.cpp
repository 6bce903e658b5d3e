// Rounds of the other formats in the built program, headless on the fixed
// step: a skins game over three holes and a timed game whose shot clock
// runs out once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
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
using FormatRun = ts::ProgramRun;

// The default settings of a run: the install's defaults with these golfers,
// holes, type of play and shot clock.
void WriteRoundFormat(const ts::TempDir& dir, const std::vector<RoundGolfer>& golfers, int first, int last, int typeOfPlay,
                   int shotClock, int singleSkill = 0, int skillsPurse = 0) {
    ts::WriteRoundSettings(dir, golfers, first, last, [&](CGameSettings& settings) {
        settings.TypeOfPlay(typeOfPlay);
        settings.ShotClockTime(shotClock);
        settings.SingleSkillType(singleSkill);
        if (skillsPurse > 0) settings.SetTotalSkillsPurse(skillsPurse);
    });
}

FormatRun RunFormat(const ts::TempDir& dir, const std::string& script, int timeoutMs) {
    return ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, timeoutMs, {{"VO_DEBUG_CATEGORIES", "Game"}});
}

// Two computer golfers play holes 1 to 3 as a skins game: the holes follow
// one another and the game ends with the card.
TEST(RoundFormats, SkinsGameOfThreeHoles) {
    ts::TempDir dir;
    WriteRoundFormat(dir, {{"Hartley", PLAYERTYPE_COMPUTER}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 3, 7, 0);
    std::string script = "0 wait hole 1\n"
                         "3000 screenshot " + dir.File("hole1.png") + "\n" +
                         "3100 wait hole 2\n"
                         "3000 screenshot " + dir.File("hole2.png") + "\n" +
                         "3100 wait hole 3\n"
                         "3000 screenshot " + dir.File("hole3.png") + "\n" +
                         // Skins still carried after the last hole: the game is
                         // extended by a hole, after the player's OK.
                         "3100 wait state 132 | box Skins\n"
                         "0 skipif state 132\n"
                         "500 screenshot " + dir.File("carry.png") + "\n" +
                         "1000 click 465 313\n"  // OK
                         "1100 wait state 132\n"
                         "0 wait screen Scorecard\n"
                         "500 screenshot " + dir.File("card.png") + "\n" +
                         "1000 quit\n";
    FormatRun run = RunFormat(dir, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    for (const char* shot : {"hole1.png", "hole2.png", "hole3.png", "card.png"}) {
        SCOPED_TRACE(shot);
        ts::Image image;
        ASSERT_TRUE(ts::ReadPng(dir.File(shot), &image));
        ts::Keep(dir.File(shot), std::string("skins-") + shot);
        if (std::string(shot) != "card.png") EXPECT_GT(ts::CountColours(image, 0, 0, image.width, image.height), 200);
    }
    // Every hole's skins are won or carried; skins carried past the third
    // hole are played for on a fourth, after the question.
    for (int hole = 1; hole <= 3; ++hole) {
        const std::string h = "Skins: hole " + std::to_string(hole) + " ";
        const bool won = run.debugLog.find(h + "won by ") != std::string::npos;
        const bool tied = run.debugLog.find(h + "tied, ") != std::string::npos;
        EXPECT_NE(won, tied) << hole << run.debugLog;
    }
    const bool carried = run.debugLog.find("Skins: hole 3 tied, ") != std::string::npos;
    EXPECT_EQ(carried, ts::FileExists(dir.File("carry.png")));
    EXPECT_EQ(carried, run.debugLog.find("Skins: hole 4 ") != std::string::npos);
    if (carried) ts::Keep(dir.File("carry.png"), "skins-carry.png");
}

// Two computer golfers play holes 1 and 2 of stroke play: after hole 1 the
// scorecard stands over the course for a moment, without its buttons, and
// goes by itself; after the last hole only the card of the round comes.
TEST(RoundFormats, StrokePlayShowsTheCardBetweenHoles) {
    ts::TempDir dir;
    WriteRoundFormat(dir, {{"Hartley", PLAYERTYPE_COMPUTER}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 2, 1, 0);
    const std::string script = "0 wait hole 1\n"
                               "0 wait state 182\n"
                               "300 screenshot " + dir.File("between.png") + "\n" +
                               "0 wait hole 2\n"
                               "1500 screenshot " + dir.File("hole2.png") + "\n" +
                               "1600 wait state 132\n"
                               "500 screenshot " + dir.File("card.png") + "\n" +
                               "1000 quit\n";
    FormatRun run = RunFormat(dir, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    size_t between = 0;
    for (size_t at = run.debugLog.find("APPSHELL_SHOWSCORE_BETWEENHOLES"); at != std::string::npos;
         at = run.debugLog.find("APPSHELL_SHOWSCORE_BETWEENHOLES", at + 1))
        ++between;
    EXPECT_EQ(between, 1u) << "one card between the two holes, none after the last\n" << run.debugLog;
    ts::Image shot[3];
    const char* names[3] = {"between.png", "hole2.png", "card.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ts::ReadPng(dir.File(names[i]), &shot[i])) << names[i] << "\n" << run.log;
        ts::Keep(dir.File(names[i]), std::string("strokeplay-") + names[i]);
    }
    const ts::Image& card = shot[2];
    // The card's head (title, course, tee rows) as the round's card shows it,
    // and not on the course of hole 2.
    EXPECT_LT(ts::CountDifferent(shot[0], card, 25, 60, 615, 250), 500) << "the card between holes";
    EXPECT_GT(ts::CountDifferent(shot[1], card, 25, 60, 615, 250), 20000) << "gone by hole 2";
    // It goes by itself: no Continue.
    EXPECT_GT(ts::CountDifferent(shot[0], card, 515, 418, 605, 445), 300) << "the card between holes has no Continue";
}

// One person on a 5-second shot clock waits on the tee: the clock runs out,
// the first violation's warning is shown, then the player swings.
TEST(RoundFormats, ShotClockRunsOutOnce) {
    ts::TempDir dir;
    WriteRoundFormat(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, 1, 5);
    std::string script = "0 wait ready Alex 1\n"
                         "1500 screenshot " + dir.File("counting.png") + "\n" +
                         "7000 screenshot " + dir.File("expired.png") + "\n" +
                         "7200 click 465 313\n"  // OK on the warning
                         "7500 key SPACE\n"
                         "7800 click 320 100\n"
                         "8790 click 320 100\n"
                         "9780 click 320 100\n"
                         "10500 screenshot " + dir.File("flight.png") + "\n" +
                         "11000 quit\n";
    FormatRun run = RunFormat(dir, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    const std::string timeUp = "Shot clock: time is up for Alex, violation 1";
    const size_t first = run.debugLog.find(timeUp);
    EXPECT_NE(first, std::string::npos) << run.debugLog;
    EXPECT_EQ(run.debugLog.find("Shot clock: time is up", first + 1), std::string::npos) << "the clock ran out once";
    ts::Image counting, expired;
    ASSERT_TRUE(ts::ReadPng(dir.File("counting.png"), &counting));
    ASSERT_TRUE(ts::ReadPng(dir.File("expired.png"), &expired));
    ts::Keep(dir.File("counting.png"), "shotclock-counting.png");
    ts::Keep(dir.File("expired.png"), "shotclock-expired.png");
    if (ts::FileExists(dir.File("flight.png"))) ts::Keep(dir.File("flight.png"), "shotclock-flight.png");
    // The clock's panel sits at the top middle (350..446 of 800 wide).
    const int left = counting.width * 350 / 800;
    const int right = counting.width * 446 / 800;
    const int bottom = counting.height * 66 / 600;
    EXPECT_GT(ts::CountDifferent(counting, expired, left, 0, right, bottom), 20) << "the digits changed";
}

// Two computer golfers play a skills competition of two holes, every
// skill in turn: the longest drive, then the straightest. Each hole's skill
// detail screen comes first and is closed with Enter; each skill goes to
// the golfer its own rule favours (the longest drive, the least off the
// line). Between the skills a results card shows and closes itself; the
// game ends on the skills results, which wait for the player's Enter.
TEST(RoundFormats, SkillsCompetitionShowsEachSkillFirst) {
    ts::TempDir dir;
    WriteRoundFormat(dir, {{"Hartley", PLAYERTYPE_COMPUTER}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 2, 14, 0, -2, 20000);
    std::string script = "0 wait screen Skill Details\n"
                         "500 screenshot " + dir.File("detail1.png") + "\n" +
                         "1000 key RETURN\n"
                         "3000 screenshot " + dir.File("skill1.png") + "\n" +
                         "3100 wait hole 2\n"
                         "0 wait screen Skill Details\n"
                         "500 screenshot " + dir.File("detail2.png") + "\n" +
                         "1000 key RETURN\n"
                         "1100 wait state 132\n"
                         "400 screenshot " + dir.File("end.png") + "\n" +
                         // Six seconds on: the card is still up (no state after it has come).
                         "6000 skipif state 103 | state 102 | state 179\n"
                         "6000 screenshot " + dir.File("waited.png") + "\n" +
                         "6100 key RETURN\n"
                         "0 wait state 103\n"
                         "500 quit\n";
    FormatRun run = RunFormat(dir, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    const char* names[] = {"Hartley", "Okafor"};
    for (int skill = 0; skill < 2; ++skill) {
        SCOPED_TRACE(skill);
        const std::string prefix = "Skills: skill " + std::to_string(skill) + ": ";
        double measure[2];
        for (int i = 0; i < 2; ++i) {
            const size_t at = run.debugLog.find(prefix + names[i] + " measured ");
            ASSERT_NE(at, std::string::npos) << run.debugLog;
            measure[i] = std::stod(run.debugLog.substr(at + prefix.size() + std::string(names[i]).size() + 10));
        }
        // A golfer without a measure (negative) cannot win; a tie has no winner.
        std::string expected = "nobody";
        if (measure[0] >= 0 || measure[1] >= 0) {
            if (measure[0] < 0) expected = names[1];
            else if (measure[1] < 0) expected = names[0];
            else if (measure[0] != measure[1])
                expected = names[(skill == 0) == (measure[0] > measure[1]) ? 0 : 1];
        }
        EXPECT_NE(run.debugLog.find("Skills: skill " + std::to_string(skill) + " won by " + expected + "\n"),
                  std::string::npos)
            << measure[0] << " " << measure[1] << run.debugLog;
    }
    // One card between the two skills, opened by the skills game itself.
    size_t between = 0;
    for (size_t at = run.debugLog.find("APPSHELL_SHOWSCORE_BETWEENHOLES"); at != std::string::npos;
         at = run.debugLog.find("APPSHELL_SHOWSCORE_BETWEENHOLES", at + 1))
        ++between;
    EXPECT_EQ(between, 1u) << run.debugLog;
    EXPECT_TRUE(ts::FileExists(dir.File("waited.png"))) << "the final card closed by itself";
    for (const char* shot : {"detail1.png", "skill1.png", "detail2.png", "end.png", "waited.png"}) {
        SCOPED_TRACE(shot);
        ts::Image image;
        ASSERT_TRUE(ts::ReadPng(dir.File(shot), &image));
        ts::Keep(dir.File(shot), std::string("skills-") + shot);
    }
}

}  // namespace
