// Career trophies won in play: what a shot or a finished hole earns, runs
// and counts over a round, and the award with its prize and replay.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "libs/golfsim/career/CareerTrophies.h"
#include "tests/support/TestSupport.h"

namespace career = golfsim::career;
using Trophies = std::vector<int>;

namespace {

// A shot at rest that ends nothing: the fields each case changes.
career::TrophyShot Shot(int par, int strokes) {
    career::TrophyShot s;
    s.hole = 1;
    s.par = par;
    s.strokes = strokes;
    s.played = true;
    return s;
}

career::TrophyShot Holed(int hole, int par, int strokes) {
    career::TrophyShot s = Shot(par, strokes);
    s.hole = hole;
    s.fromGreen = true;
    s.putt = true;
    s.struckIn = true;
    s.holed = true;
    s.fromPinFeet = 3;
    return s;
}

}  // namespace

TEST(TrophyWatch, WhatOneShotEarns) {
    struct Case {
        const char* name;
        career::TrophyShot shot;
        Trophies expected;
    };
    auto drive = [](int par, double yards, bool green) {
        career::TrophyShot s = Shot(par, 1);
        s.teeShot = true;
        s.yards = yards;
        s.restsOnGreen = green;
        return s;
    };
    auto putt = [](double feet, int strokes) {
        career::TrophyShot s = Holed(1, 4, strokes);
        s.fromPinFeet = feet;
        return s;
    };
    career::TrophyShot wet = drive(5, 360, false);
    wet.played = false;  // in the water: a penalty, no drive
    career::TrophyShot chipIn = Holed(18, 4, 5);
    chipIn.fromGreen = chipIn.putt = false;
    chipIn.finalHole = true;
    career::TrophyShot chipEarlier = chipIn;
    chipEarlier.finalHole = false;
    career::TrophyShot gimme = Shot(4, 4);  // at rest, holed by the gimme
    gimme.holed = true;
    career::TrophyShot ace = drive(3, 180, true);
    ace.struckIn = ace.holed = true;
    career::TrophyShot albatross = drive(4, 310, true);
    albatross.struckIn = albatross.holed = true;
    career::TrophyShot pickedUp = Shot(4, 10);
    pickedUp.pickedUp = true;

    const Case cases[] = {
        {"short drive", drive(4, 299.9, false), {}},
        {"300 yards", drive(4, 300, false), {4}},
        {"350 yards on a par 5", drive(5, 351, false), {4, 5}},
        {"long tee shot on a par 3", drive(3, 320, false), {}},
        {"par 4 driven", drive(4, 305, true), {4, 13}},
        {"par 5 green in one is no par 4 green", drive(5, 290, true), {}},
        {"in the water", wet, {}},
        {"19-foot putt for par", putt(19.9, 4), {10}},
        {"20-foot putt for birdie", putt(20, 3), {8, 15}},
        {"50-foot putt for eagle", putt(50, 2), {9, 15, 16}},
        {"chip in on the final hole", chipIn, {14}},
        {"chip in earlier", chipEarlier, {}},
        {"gimme for par", gimme, {10}},
        {"ace on a par 3", ace, {6, 9}},
        {"ace on a par 4", albatross, {4, 6, 7, 13}},
        {"picked up", pickedUp, {}},
    };
    for (const Case& c : cases) {
        career::TrophyWatch watch;
        EXPECT_EQ(watch.AfterShot(c.shot), c.expected) << c.name;
    }
}

// Birdies and eagles counted over a round and in runs, each trophy earned
// by the hole that reaches its number; a bogey or a picked-up hole ends a
// run, a new round of 18 starts the counts again but not the runs, and a
// hole finished again (a retaken shot) counts once.
TEST(TrophyWatch, RunsAndCountsOverARound) {
    career::TrophyWatch watch;
    auto hole = [&](int n, int toPar, int par = 4) { return watch.AfterShot(Holed(n, par, par + toPar)); };
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(hole(n, -1), Trophies{8}) << n;
    EXPECT_EQ(hole(6, -1), (Trophies{3, 8})) << "six birdies in a row";
    EXPECT_EQ(hole(6, -1), Trophies{}) << "the same hole again counts once";
    EXPECT_EQ(hole(7, +1), Trophies{});
    EXPECT_EQ(hole(8, -2), Trophies{9});
    EXPECT_EQ(hole(9, -2), (Trophies{1, 9})) << "two eagles in a row";
    EXPECT_EQ(hole(10, -2), Trophies{9});
    EXPECT_EQ(hole(11, -3, 5), (Trophies{2, 7})) << "an albatross is the fourth eagle or better";
    EXPECT_EQ(hole(12, -1), Trophies{8});
    EXPECT_EQ(hole(13, -1), (Trophies{0, 3, 8})) << "the twelfth birdie or better of the round, the sixth in a row";
    EXPECT_EQ(hole(14, 0), Trophies{10});

    career::TrophyWatch late;
    for (int n = 8; n <= 18; ++n) late.AfterShot(Holed(n, 4, 3));
    EXPECT_EQ(late.AfterShot(Holed(19, 4, 3)), Trophies{8}) << "eleven, then one in a new round, are not twelve";

    career::TrophyWatch across;
    for (int n = 15; n <= 19; ++n) EXPECT_EQ(across.AfterShot(Holed(n, 4, 3)), Trophies{8}) << n;
    EXPECT_EQ(across.AfterShot(Holed(20, 4, 3)), (Trophies{3, 8})) << "a run goes on into the next round";
    career::TrophyShot up = Shot(4, 10);
    up.hole = 21;
    up.pickedUp = true;
    EXPECT_EQ(across.AfterShot(up), Trophies{});
    for (int n = 22; n <= 26; ++n) across.AfterShot(Holed(n, 4, 3));
    EXPECT_EQ(across.AfterShot(Holed(27, 4, 3)), (Trophies{3, 8})) << "the picked-up hole started the run again";
}

namespace {

class TrophyAward : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() + "/Data/Career/Cara");
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldCwd = cwd;
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        golfer.SetName("Cara");
        game.UserMode(USERMODE_CAREER_EVENT);
        game.GameType(PLAYGOLF_STANDARD);
    }
    void TearDown() override {
        if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE();
    }
    bool Exists(const std::string& rel) { return std::filesystem::exists(dir.path() + "/" + rel); }

    testing_support::TempDir dir;
    std::string oldCwd;
    CareerPlayer golfer;
    CGameSettings game;
};

}  // namespace

// A trophy is paid once; a shot trophy keeps the game as its replay, saved
// as a normal game, while the running game stays a career game.
TEST_F(TrophyAward, PaysOnceAndKeepsTheShotsReplay) {
    const unsigned purse = golfer.GetCurrentPurse();
    EXPECT_EQ(career::AwardTrophies(&golfer, {8, 12}, &game), (Trophies{8, 12}));
    EXPECT_TRUE(golfer.WonTrophyLastShot());
    EXPECT_EQ(golfer.GetCurrentPurse(), purse + 250 + 2500);
    EXPECT_TRUE(Exists("Data/Career/Cara/First Birdie.rpl"));
    EXPECT_FALSE(Exists("Data/Career/Cara/No Bogey.rpl")) << "a round trophy has no shot to replay";
    EXPECT_EQ(game.UserMode(), USERMODE_CAREER_EVENT);

    CGameSettings replay;
    ASSERT_TRUE(replay.LoadFromFile("Data\\Career\\Cara\\First Birdie.rpl", true));
    EXPECT_EQ(replay.UserMode(), USERMODE_NORMAL);
    EXPECT_EQ(replay.GameType(), PLAYGOLF_STANDARD);

    EXPECT_EQ(career::AwardTrophies(&golfer, {8}, &game), Trophies{}) << "held already";
    EXPECT_FALSE(golfer.WonTrophyLastShot());
    EXPECT_EQ(golfer.GetCurrentPurse(), purse + 2750);
}

// A name that is not one path component writes no replay anywhere; the
// trophy is still won.
TEST_F(TrophyAward, UnsafeNameWritesNoReplay) {
    for (const char* bad : {"..", "a\\..\\..\\x", "x/y", ""}) {
        CareerPlayer other;
        other.SetName(bad);
        EXPECT_EQ(career::AwardTrophies(&other, {4}, &game), Trophies{4}) << bad;
        EXPECT_TRUE(career::TrophyReplayPath(bad, 4).empty()) << bad;
    }
    EXPECT_EQ(career::TrophyReplayPath("Cara", 4), "Data\\Career\\Cara\\Drive 300.rpl");
    EXPECT_TRUE(career::TrophyReplayPath("Cara", 19).empty());
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0u);
}
