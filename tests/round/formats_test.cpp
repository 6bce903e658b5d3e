// The format rules: skins carry-overs, the shootout's elimination and
// chip-off, the skills winner, the team's choice of ball, on the rules
// alone and on rounds of a small putting hole.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/Formats.h"
#include "libs/golfsim/play/Round.h"

namespace gp = golfsim::play;

namespace {

TEST(FormatRules, SkinsCarryUntilAnOutrightWin) {
    struct Case {
        std::vector<int> scores;
        int carried;
        int winner;
        int skins;
    } cases[] = {
        {{4, 5, 6}, 0, 0, 1},   // outright
        {{4, 4, 6}, 0, -1, 1},  // tie for best: carries
        {{5, 3, 3}, 2, -1, 3},  // carried skins carry on
        {{5, 3, 4}, 2, 1, 3},   // the win takes the carry
        {{4, 4}, 0, -1, 1},
        {{3}, 0, -1, 1},        // nobody to beat
        {{4, 5}, -3, 0, 1},     // a negative carry counts as none
    };
    for (const Case& c : cases) {
        const gp::SkinsResult r = gp::SkinsHole(c.scores, c.carried);
        EXPECT_EQ(r.winner, c.winner) << ::testing::PrintToString(c.scores);
        EXPECT_EQ(r.skins, c.skins) << ::testing::PrintToString(c.scores);
    }
}

// Each hole to the single lowest side; the leader by its margin over the
// next side; level sides or no holes are all square.
TEST(FormatRules, MatchPlayCountsHolesWon) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> holes;
        int leader, margin;
    } cases[] = {
        {"no holes", {}, -1, 0},
        {"one hole won", {{4, 5}}, 0, 1},
        {"halved hole", {{4, 4}}, -1, 0},
        {"level after two", {{4, 5}, {5, 3}}, -1, 0},
        {"two up with one halved", {{3, 4}, {4, 4}, {4, 6}}, 0, 2},
        {"second side leads", {{5, 4}, {4, 4}}, 1, 1},
        {"three sides: margin over the next", {{3, 4, 5}, {4, 3, 5}, {3, 5, 5}}, 0, 1},
        {"three sides level at the top", {{3, 4, 5}, {4, 3, 5}}, -1, 0},
    };
    for (const Case& c : cases) {
        const gp::MatchStanding m = gp::MatchPlay(c.holes);
        EXPECT_EQ(m.leader, c.leader) << c.name;
        EXPECT_EQ(m.margin, c.margin) << c.name;
    }
}

TEST(FormatRules, ShootoutEliminatesTheSingleWorstOrCallsAChipOff) {
    struct Case {
        std::vector<int> scores;
        std::vector<bool> in;
        int eliminated;
        std::vector<int> tied;
    } cases[] = {
        {{4, 5, 6}, {true, true, true}, 2, {}},
        {{4, 6, 6}, {true, true, true}, -1, {1, 2}},
        {{5, 5, 5}, {true, true, true}, -1, {0, 1, 2}},
        {{4, 9, 6}, {true, false, true}, 2, {}},       // the knocked-out golfer does not count
        {{4, 9, 4}, {true, false, true}, -1, {0, 2}},
        {{4, 9, 6}, {false, false, true}, -1, {}},     // one left: nobody goes
        {{}, {}, -1, {}},
    };
    for (const Case& c : cases) {
        const gp::Elimination e = gp::ShootoutHole(c.scores, c.in);
        EXPECT_EQ(e.eliminated, c.eliminated) << ::testing::PrintToString(c.scores);
        EXPECT_EQ(e.tied, c.tied) << ::testing::PrintToString(c.scores);
    }
}

TEST(FormatRules, ChipOffLoserIsTheFarthestTiedGolfer) {
    EXPECT_EQ(gp::ChipOffLoser({0, 2}, {30, 999, 12}), 0);  // the untied golfer's distance is ignored
    EXPECT_EQ(gp::ChipOffLoser({0, 1, 2}, {30, 40, 0}), 1);
    EXPECT_EQ(gp::ChipOffLoser({0, 1}, {25, 25}), 1);       // equal: the later golfer
    EXPECT_EQ(gp::ChipOffLoser({0, 5}, {25, 25}), 0);       // an index outside is skipped
    EXPECT_EQ(gp::ChipOffLoser({}, {25}), -1);
}

TEST(FormatRules, SkillWinnerByItsMeasure) {
    struct Case {
        int skill;
        std::vector<double> measure;
        int winner;
    } cases[] = {
        {0, {9000, 9500, 8000}, 1},   // longest drive: the greatest
        {3, {120, 80, 300}, 1},       // approach: nearest the pin
        {8, {0, 12, 30}, 0},          // a holed putt measures 0
        {3, {-1, 200, -1}, 1},        // no measure (penalty) does not count
        {3, {80, 80, 200}, -1},       // tie for the best: no winner
        {0, {9000, 9000, 9500}, 2},   // a tie behind the best does not matter
        {5, {-1, -1}, -1},
        {5, {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(gp::SkillWinner(c.skill, c.measure), c.winner) << c.skill;
}

TEST(FormatRules, SkillOfEachHole) {
    EXPECT_EQ(gp::SkillForHole(3, 0), 3);
    EXPECT_EQ(gp::SkillForHole(3, 7), 3);
    EXPECT_EQ(gp::SkillForHole(-2, 0), 0);
    EXPECT_EQ(gp::SkillForHole(-2, 4), 4);
    EXPECT_EQ(gp::SkillForHole(-2, 10), 1);  // all skills wrap
    EXPECT_EQ(gp::SkillForHole(9, 2), 2);    // out of range: all skills
}

TEST(FormatRules, ComputerTeamChoosesTheNearestBall) {
    EXPECT_EQ(gp::ChooseTeamBall({300, 40, 90}, {false, false, false}), 1);
    EXPECT_EQ(gp::ChooseTeamBall({300, 40}, {true, false}), 0);  // holed first
    EXPECT_EQ(gp::ChooseTeamBall({-1, 400}, {false, false}), 1);
    EXPECT_EQ(gp::ChooseTeamBall({-1}, {false}), -1);
}

// ---- rounds on a putting hole: tee at the origin, the cup 1000 in down +z

constexpr double kLength = 1000.0;

std::shared_ptr<coursestore::CourseDef> PuttingCourse(int holes) {
    auto c = std::make_shared<coursestore::CourseDef>();
    c->name = "Green";
    c->terrain = {0.0f, 0.0f, 1000.0f};
    for (int n = 1; n <= holes; ++n) {
        coursestore::HoleDef h;
        h.number = n;
        h.par = 3;
        for (auto& t : h.tees) t = APosition(0, 0, 0);
        h.pins = {APosition(0, 0, static_cast<float>(kLength))};
        h.line = {APosition(0, 0, 0), APosition(0, 0, static_cast<float>(kLength))};
        coursestore::AreaDef a;
        a.lie = LIE_GREEN;
        a.shape = coursestore::AREA_ELLIPSE;
        a.p[1] = static_cast<float>(kLength / 2);
        a.p[2] = 700;
        a.p[3] = static_cast<float>(kLength);
        h.areas.push_back(a);
        c->holes.push_back(h);
    }
    return c;
}

// A putt along the line that stops `shortOf` inches short of the cup
// (negative: holed).
gp::SwingResult Putt(const gp::Round& r, int golfer, double shortOf) {
    const gp::ShotContext c = r.ContextFor(golfer);
    gp::SwingResult s;
    s.plan.club = gp::Clubs::kPutter;
    s.plan.aimDeg = std::atan2(c.pin.x - c.ball.x, c.pin.z - c.ball.z) * 180 / std::numbers::pi;
    const double d = std::hypot(c.pin.x - c.ball.x, c.pin.z - c.ball.z);
    const double a = golfsim::flight::RollDeceleration(LIE_GREEN, c.stimp);
    s.puttSpeedMps = std::sqrt(2 * a * (d - shortOf) * golfsim::flight::kMetresPerInch);
    return s;
}
constexpr double kHoled = -12;

double ToPin(const gp::Round& r, int golfer) {
    const gp::Golfer* g = r.GetGolfer(golfer);
    return std::hypot(g->ball.x - r.Pin().x, g->ball.z - r.Pin().z);
}

std::unique_ptr<gp::Round> MakeRound(int golfers, int holes, gp::TeamPlay play = gp::TeamPlay::OwnBall,
                                     std::vector<int> teams = {}) {
    gp::RoundSettings s;
    s.firstHole = 1;
    s.lastHole = holes;
    std::string error;
    auto r = gp::Round::Create(PuttingCourse(holes), s, &error);
    EXPECT_TRUE(r) << error;
    for (int i = 0; i < golfers; ++i) r->AddGolfer("G" + std::to_string(i), true, 1.0, nullptr);
    for (size_t i = 0; i < teams.size(); ++i) EXPECT_TRUE(r->SetTeam(static_cast<int>(i), teams[i]));
    r->SetTeamPlay(play);
    EXPECT_TRUE(r->StartGame());
    EXPECT_TRUE(r->StartHole());
    return r;
}

// Plays the next golfer's putt, stopping shortOf[golfer] short.
int PuttNext(gp::Round& r, const std::vector<double>& shortOf) {
    const int next = r.NextToPlay();
    EXPECT_GE(next, 0);
    if (next < 0) return next;
    EXPECT_TRUE(r.PlayShot(next, Putt(r, next, shortOf[static_cast<size_t>(next)])));
    return next;
}

// Holes every putt until the hole is over; the golfers who played, in turn.
// Bounded: a round whose hole never ends fails here instead of looping.
std::vector<int> PlayOutHole(gp::Round& r) {
    constexpr int kMaxPutts = 30;
    std::vector<int> who;
    while (!r.IsHoleOver()) {
        if (static_cast<int>(who.size()) == kMaxPutts) {
            ADD_FAILURE() << "the hole is not over after " << kMaxPutts << " holed putts";
            break;
        }
        const int next = PuttNext(r, {kHoled, kHoled, kHoled});
        if (next < 0) break;
        who.push_back(next);
    }
    return who;
}

TEST(ShootoutRound, ChipOffMeasuresEachTiedGolferAndKeepsTheirScores) {
    auto r = MakeRound(3, 1);
    // Golfer 0 holes in one, golfers 1 and 2 in two: tied for the worst.
    std::vector<double> first{kHoled, 100, 200};
    for (int n = 0; n < 3; ++n) PuttNext(*r, first);
    EXPECT_FALSE(r->StartChipOff({1, 2}, gp::Vec3{0, 0, 200}));  // the hole goes on
    PlayOutHole(*r);
    ASSERT_EQ(r->GetGolfer(1)->current.strokes, 2);
    ASSERT_EQ(r->GetGolfer(2)->current.strokes, 2);

    EXPECT_FALSE(r->StartChipOff({1}, gp::Vec3{0, 0, 200}));  // one golfer is no chip-off
    ASSERT_TRUE(r->StartChipOff({1, 2}, gp::Vec3{0, 0, 200}));
    EXPECT_FALSE(r->IsHoleOver());
    EXPECT_FALSE(r->StartChipOff({1, 2}, gp::Vec3{0, 0, 200}));  // once per hole
    // Only the tied golfers chip, once each.
    std::vector<double> chip{0, 40, 15};
    std::vector<int> who{PuttNext(*r, chip), PuttNext(*r, chip)};
    std::sort(who.begin(), who.end());
    EXPECT_EQ(who, (std::vector<int>{1, 2}));
    EXPECT_TRUE(r->IsHoleOver());
    EXPECT_NEAR(r->GetGolfer(1)->chipOffInches, 40, 6);
    EXPECT_NEAR(r->GetGolfer(2)->chipOffInches, 15, 6);
    EXPECT_EQ(r->GetGolfer(0)->chipOffInches, -1);
    for (int g : {1, 2}) {
        EXPECT_EQ(r->GetGolfer(g)->current.strokes, 2) << g;
        EXPECT_TRUE(r->GetGolfer(g)->current.holed) << g;
    }
    std::vector<double> d;
    for (int g = 0; g < 3; ++g) d.push_back(r->GetGolfer(g)->chipOffInches);
    EXPECT_EQ(gp::ChipOffLoser({1, 2}, d), 1);
    EXPECT_TRUE(r->FinishHole());
}

TEST(ShootoutRound, EliminatedGolferPlaysNoMoreHoles) {
    auto r = MakeRound(3, 2);
    PlayOutHole(*r);
    ASSERT_TRUE(r->FinishHole());
    ASSERT_TRUE(r->Eliminate(1));
    ASSERT_TRUE(r->StartHole());
    std::vector<int> who = PlayOutHole(*r);
    std::sort(who.begin(), who.end());
    EXPECT_EQ(who, (std::vector<int>{0, 2}));
    ASSERT_TRUE(r->FinishHole());
    EXPECT_EQ(r->GetGolfer(1)->holes.size(), 1u);  // the knocked-out golfer's card stops
    EXPECT_EQ(r->GetGolfer(0)->holes.size(), 2u);
}

TEST(SkillsRound, EachGolferPlaysOneShotFromThePlacedSpot) {
    auto r = MakeRound(2, 1);
    r->SetOneShot(true);
    ASSERT_TRUE(r->PlaceBall(0, gp::Vec3{0, 0, kLength - 300}));
    ASSERT_TRUE(r->PlaceBall(1, gp::Vec3{0, 0, kLength - 300}));
    EXPECT_FALSE(r->PlaceBall(0, gp::Vec3{5000, 0, 0}));  // off the course
    PuttNext(*r, {50, 20});
    EXPECT_FALSE(r->IsHoleOver());
    PuttNext(*r, {50, 20});
    EXPECT_TRUE(r->IsHoleOver());
    EXPECT_NEAR(ToPin(*r, 0), 50, 6);
    EXPECT_NEAR(ToPin(*r, 1), 20, 6);
    EXPECT_FALSE(r->PlaceBall(0, gp::Vec3{0, 0, 10}));  // after the shot
}

TEST(TeamRound, ScrambleWaitsForTheChoiceAndGoesOnFromTheChosenBall) {
    // Golfers 0 and 1 are a team, golfer 2 plays alone.
    auto r = MakeRound(3, 1, gp::TeamPlay::Scramble, {0, 0, -1});
    std::vector<double> first{300, 60, 200};
    for (int n = 0; n < 3; ++n) PuttNext(*r, first);
    EXPECT_TRUE(r->IsTeamChoiceOpen(0));
    // While the team chooses, only the single golfer plays.
    EXPECT_EQ(r->NextToPlay(), 2);
    PuttNext(*r, {0, 0, kHoled});
    EXPECT_EQ(r->NextToPlay(), -1);
    EXPECT_FALSE(r->IsHoleOver());
    EXPECT_FALSE(r->ChooseTeamShot(0, 2));  // not a member
    EXPECT_FALSE(r->ChooseTeamShot(1, 0));  // no such choice
    ASSERT_TRUE(r->ChooseTeamShot(0, 1));
    EXPECT_FALSE(r->IsTeamChoiceOpen(0));
    for (int g : {0, 1}) {
        EXPECT_NEAR(ToPin(*r, g), 60, 6) << g;
        EXPECT_EQ(r->GetGolfer(g)->current.strokes, 1) << g;
    }
    // Both play again from there; a holed ball ends the team's hole at once.
    const int next = r->NextToPlay();
    ASSERT_GE(next, 0);
    ASSERT_TRUE(r->PlayShot(next, Putt(*r, next, kHoled)));
    EXPECT_TRUE(r->IsHoleOver());
    EXPECT_FALSE(r->IsTeamChoiceOpen(0));
    for (int g : {0, 1}) EXPECT_EQ(r->GetGolfer(g)->current.strokes, 2) << g;
}

TEST(TeamRound, GreensomesAlternateAfterTheChosenDrive) {
    auto r = MakeRound(2, 1, gp::TeamPlay::Greensomes, {0, 0});
    PuttNext(*r, {400, 100});
    PuttNext(*r, {400, 100});
    ASSERT_TRUE(r->IsTeamChoiceOpen(0));
    ASSERT_TRUE(r->ChooseTeamShot(0, 1));
    // The other member plays the chosen ball, then they alternate.
    EXPECT_EQ(r->NextToPlay(), 0);
    PuttNext(*r, {30, 30});
    EXPECT_FALSE(r->IsTeamChoiceOpen(0));
    EXPECT_NEAR(ToPin(*r, 1), 30, 6);
    EXPECT_EQ(r->NextToPlay(), 1);
}

TEST(TeamRound, AlternateShotPlaysOneBallByTurns) {
    auto r = MakeRound(2, 1, gp::TeamPlay::Alternate, {0, 0});
    std::vector<int> who;
    const double stroke[] = {300, 100, kHoled};
    for (double shortOf : stroke) who.push_back(PuttNext(*r, {shortOf, shortOf}));
    EXPECT_EQ(who, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(r->IsHoleOver());
    for (int g : {0, 1}) EXPECT_EQ(r->GetGolfer(g)->current.strokes, 3) << g;
}

TEST(TeamRound, ComputerTeamChoosesItselfInThePlayedRound) {
    gp::RoundSettings s;
    s.firstHole = s.lastHole = 1;
    auto r = gp::Round::Create(PuttingCourse(1), s, nullptr);
    struct Fixed : gp::Decider {
        double shortOf;
        explicit Fixed(double d) : shortOf(d) {}
        gp::SwingResult Decide(const gp::ShotContext& c, gp::Rng&) override {
            gp::SwingResult sw;
            sw.plan.club = gp::Clubs::kPutter;
            const double d = std::hypot(c.pin.x - c.ball.x, c.pin.z - c.ball.z);
            const double a = golfsim::flight::RollDeceleration(LIE_GREEN, c.stimp);
            sw.puttSpeedMps = std::sqrt(2 * a * std::max(1.0, d - std::min(shortOf, d / 2)) * golfsim::flight::kMetresPerInch);
            return sw;
        }
    } far(400), near(kHoled);
    r->AddGolfer("A", false, 1.0, &far);
    r->AddGolfer("B", false, 1.0, &near);
    r->SetTeam(0, 0);
    r->SetTeam(1, 0);
    r->SetTeamPlay(gp::TeamPlay::Scramble);
    ASSERT_TRUE(r->StartGame());
    ASSERT_TRUE(r->StartHole());
    for (int n = 0; n < 20 && r->PlayHole(); ++n) {
    }
    EXPECT_TRUE(r->IsHoleOver());
    EXPECT_EQ(r->GetGolfer(0)->current.strokes, r->GetGolfer(1)->current.strokes);
}

TEST(SkinsRound, ExtensionAddsTheNextHoleOnlyWhenTheCourseHasIt) {
    gp::RoundSettings s;
    s.firstHole = s.lastHole = 1;
    auto r = gp::Round::Create(PuttingCourse(2), s, nullptr);
    r->AddGolfer("A", true, 1.0, nullptr);
    ASSERT_TRUE(r->StartGame());
    EXPECT_FALSE(r->ExtendRound());  // the round is not over
    ASSERT_TRUE(r->StartHole());
    PuttNext(*r, {kHoled});
    ASSERT_TRUE(r->FinishHole());
    ASSERT_TRUE(r->IsEndOfRound());
    ASSERT_TRUE(r->ExtendRound());
    EXPECT_FALSE(r->IsEndOfRound());
    EXPECT_EQ(r->HoleNumber(), 2);
    ASSERT_TRUE(r->StartHole());
    PuttNext(*r, {kHoled});
    ASSERT_TRUE(r->FinishHole());
    EXPECT_FALSE(r->ExtendRound());  // no third hole
}

}  // namespace
