// The round: turn order, rules, scores and statistics, on small holes built
// here and on the demo course.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/Round.h"
#include "tests/round/PinDecider.h"
#include "tests/round/PlayOut.h"
#include "tests/support/TestSupport.h"

using golfsim::flight::GroundSample;
using golfsim::flight::Vec3;
using golfsim::play::Clubs;
using golfsim::play::Round;
using golfsim::play::RoundSettings;
using golfsim::play::ShotContext;
using golfsim::play::ShotOutcome;
using golfsim::play::ShotRecord;
using golfsim::play::SwingResult;

namespace {

using golfsim::kYard;
using testing_support::kHeathfield;

// ---- small flat holes: tee at the origin, the hole down +z

coursestore::AreaDef Ellipse(uint32_t lie, double x, double z, double rx, double rz) {
    coursestore::AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_ELLIPSE;
    a.p[0] = static_cast<float>(x);
    a.p[1] = static_cast<float>(z);
    a.p[2] = static_cast<float>(rx);
    a.p[3] = static_cast<float>(rz);
    return a;
}

coursestore::AreaDef Capsule(uint32_t lie, double z0, double z1, double r) {
    coursestore::AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_CAPSULE;
    a.p[1] = static_cast<float>(z0);
    a.p[3] = static_cast<float>(z1);
    a.p[4] = static_cast<float>(r);
    return a;
}

enum class HoleKind {
    Putting,  // 1000 in to the cup, green all the way
    Long,     // par 4 of 400 yards, wide rough, fairway, green
    Water,    // Long with a pond across it at 147 to 197 yards
    Narrow,   // Long, but out of bounds 20 yards either side of the line
};

coursestore::HoleDef MakeHole(HoleKind kind, int number) {
    coursestore::HoleDef h;
    h.number = number;
    double length = kind == HoleKind::Putting ? 1000.0 : 400 * kYard;
    h.par = kind == HoleKind::Putting ? 3 : 4;
    for (auto& t : h.tees) t = APosition(0, 0, 0);
    h.pins = {APosition(0, 0, static_cast<float>(length)), APosition(60, 0, static_cast<float>(length - 60))};
    h.line = {APosition(0, 0, 0), APosition(0, 0, static_cast<float>(length))};
    if (kind == HoleKind::Putting) {
        h.areas.push_back(Ellipse(LIE_GREEN, 0, length / 2, 700, length));
        return h;
    }
    double width = kind == HoleKind::Narrow ? 20 * kYard : 60 * kYard;
    h.areas.push_back(Capsule(LIE_ROUGH, -20 * kYard, length + 20 * kYard, width));
    h.areas.push_back(Capsule(LIE_FAIRWAY, 100 * kYard, length - 25 * kYard, 16 * kYard));
    h.areas.push_back(Capsule(LIE_TEE_BOX, -3 * kYard, 3 * kYard, 5 * kYard));
    h.areas.push_back(Ellipse(LIE_FRINGE, 0, length, 17 * kYard, 17 * kYard));
    h.areas.push_back(Ellipse(LIE_GREEN, 0, length, 15 * kYard, 15 * kYard));
    if (kind == HoleKind::Water) h.areas.push_back(Ellipse(LIE_WATER, 0, 172 * kYard, 40 * kYard, 25 * kYard));
    return h;
}

std::shared_ptr<coursestore::CourseDef> FlatCourse(HoleKind kind, int holes = 1) {
    auto c = std::make_shared<coursestore::CourseDef>();
    c->name = "Flat";
    c->terrain = {0.0f, 0.0f, 1000.0f};
    for (int i = 0; i < holes; ++i) c->holes.push_back(MakeHole(kind, i + 1));
    return c;
}

// ---- scripted turns

double PinDistance(const ShotContext& c) { return std::hypot(c.pin.x - c.ball.x, c.pin.z - c.ball.z); }
double AimAtPin(const ShotContext& c) { return std::atan2(c.pin.x - c.ball.x, c.pin.z - c.ball.z) * 180 / std::numbers::pi; }

struct ScriptedStep {
    enum Kind { Shot, PickUp, Gimme } kind = Shot;
    std::function<SwingResult(const ShotContext&)> swing;
    bool expectOk = true;  // for Gimme
};

// A putt along the line to the cup that stops `short` inches short of it
// (negative: past it).
ScriptedStep PuttTo(double shortOf) {
    return {ScriptedStep::Shot, [shortOf](const ShotContext& c) {
                SwingResult s;
                s.plan.club = Clubs::kPutter;
                s.plan.aimDeg = AimAtPin(c);
                double a = golfsim::flight::RollDeceleration(LIE_GREEN, c.stimp);
                s.puttSpeedMps = std::sqrt(2 * a * (PinDistance(c) - shortOf) * golfsim::flight::kMetresPerInch);
                return s;
            }};
}
ScriptedStep HoleOut() { return PuttTo(-12); }
ScriptedStep Whiff() {
    return {ScriptedStep::Shot, [](const ShotContext&) {
                SwingResult s;
                s.missed = true;
                return s;
            }};
}
ScriptedStep Hit(int club, double power, double aimDeg) {
    return {ScriptedStep::Shot, [=](const ShotContext&) {
                SwingResult s;
                s.plan.club = club;
                s.plan.aimDeg = aimDeg;
                s.plan.power = s.power = power;
                return s;
            }};
}
ScriptedStep PickUp() { return {ScriptedStep::PickUp, nullptr}; }
ScriptedStep Gimme(bool ok) { return {ScriptedStep::Gimme, nullptr, ok}; }

struct Played {
    std::vector<int> turns;         // who took each turn, pickups included
    std::vector<ShotRecord> shots;  // every shot, in order
    std::vector<int> shooters;      // who played each shot
};

// Plays the current hole by the scripts (one list of steps per golfer); a
// golfer whose script is done picks up. Checks on every turn that the hole
// is over exactly when every golfer is in or picked up, and that balls rest
// on the ground.
Played PlayScripted(Round& round, const std::vector<std::vector<ScriptedStep>>& scripts) {
    Played out;
    std::vector<size_t> at(scripts.size(), 0);
    for (int guard = 0; guard < 500; ++guard) {
        bool allDone = true;
        for (int g = 0; g < round.NumGolfers(); ++g) allDone = allDone && round.GetGolfer(g)->Finished();
        EXPECT_EQ(round.IsHoleOver(), allDone);
        if (allDone) {
            EXPECT_EQ(round.NextToPlay(), -1);
            return out;
        }
        EXPECT_FALSE(round.FinishHole());
        int next = round.NextToPlay();
        if (next < 0 || next >= static_cast<int>(scripts.size())) {
            ADD_FAILURE() << "no golfer to play";
            return out;
        }
        out.turns.push_back(next);
        const std::vector<ScriptedStep>& script = scripts[next];
        ScriptedStep step = at[next] < script.size() ? script[at[next]++] : PickUp();
        switch (step.kind) {
        case ScriptedStep::PickUp: EXPECT_TRUE(round.PickUp(next)); break;
        case ScriptedStep::Gimme: EXPECT_EQ(round.TakeGimme(next), step.expectOk); break;
        case ScriptedStep::Shot: {
            EXPECT_TRUE(round.PlayShot(next, step.swing(round.ContextFor(next))));
            out.shots.push_back(round.GetGolfer(next)->lastShot);
            out.shooters.push_back(next);
            const golfsim::play::Golfer* g = round.GetGolfer(next);
            GroundSample s;
            EXPECT_TRUE(round.HoleGround().At(g->ball.x, g->ball.z, &s));
            EXPECT_NEAR(g->ball.y, s.height, 1e-6);
            break;
        }
        }
    }
    ADD_FAILURE() << "the hole did not end";
    return out;
}

std::unique_ptr<Round> OneHoleRound(HoleKind kind, RoundSettings s, int golfers) {
    std::string error;
    s.firstHole = s.lastHole = 1;
    auto round = Round::Create(FlatCourse(kind), s, &error);
    EXPECT_TRUE(round) << error;
    if (!round) return round;
    for (int i = 0; i < golfers; ++i) EXPECT_EQ(round->AddGolfer("G" + std::to_string(i), true, 1.0, nullptr), i);
    EXPECT_TRUE(round->StartGame());
    EXPECT_TRUE(round->StartHole());
    return round;
}

double Dist(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Expect {
    int strokes, penalties;
    bool holed, pickedUp;
};

struct RuleCase {
    const char* name;
    HoleKind kind;
    double gimme;
    bool autoGimme;
    int maxStrokes;
    std::vector<std::vector<ScriptedStep>> scripts;
    std::vector<int> turns;       // expected order of turns; empty: not checked
    std::vector<Expect> expect;   // per golfer
    std::function<void(const Round&, const Played&)> check;
};

TEST(RoundRules, Table) {
    const Vec3 tee{0, 0, 0};
    const RuleCase cases[] = {
        {"after the tee shots the farthest from the hole plays", HoleKind::Putting, 0, true, 10,
         {{PuttTo(400), HoleOut()}, {PuttTo(800), PuttTo(100), HoleOut()}, {PuttTo(200), HoleOut()}},
         {0, 1, 2, 1, 0, 2, 1},
         {{2, 0, true, false}, {3, 0, true, false}, {2, 0, true, false}},
         nullptr},
        {"water: one penalty stroke, a drop near where it went in, no nearer the hole", HoleKind::Water, 0, true, 10,
         {{Hit(14, 1.0, 0)}},
         {0, 0},
         {{2, 1, false, true}},
         [](const Round& r, const Played& p) {
             const ShotRecord& s = p.shots.at(0);
             EXPECT_EQ(s.outcome, ShotOutcome::Water);
             EXPECT_EQ(s.penalty, 1);
             EXPECT_FALSE(s.toLie & (LIE_WATER | LIE_OUT_OF_BOUNDS));
             EXPECT_TRUE(s.toLie & (LIE_FAIRWAY | LIE_ROUGH));
             GroundSample g;
             ASSERT_TRUE(r.HoleGround().At(s.entry.x, s.entry.z, &g));
             EXPECT_FALSE(g.lie & LIE_WATER);
             // The pond's near edge is at 147 yards: the ball crossed it there.
             EXPECT_NEAR(s.entry.z / kYard, 147, 1.5);
             EXPECT_GE(Dist(s.to, r.Pin()), Dist(s.entry, r.Pin()) - 1e-6);
             EXPECT_LE(Dist(s.to, s.entry), 2 * kYard);
         }},
        {"out of bounds: stroke and distance, back on the tee and farthest again", HoleKind::Narrow, 0, true, 10,
         {{Hit(0, 1.0, 30)}, {Hit(0, 1.0, 0)}},
         {0, 1, 0, 1},
         {{2, 1, false, true}, {1, 0, false, true}},
         [tee](const Round& r, const Played& p) {
             const ShotRecord& s = p.shots.at(0);
             EXPECT_EQ(s.outcome, ShotOutcome::OutOfBounds);
             EXPECT_EQ(s.penalty, 1);
             EXPECT_EQ(Dist(s.to, tee), 0);
             EXPECT_TRUE(s.toLie & LIE_TEE_BOX);
             EXPECT_EQ(Dist(r.GetGolfer(0)->ball, tee), 0);
             EXPECT_EQ(p.shots.at(1).outcome, ShotOutcome::Rest);
         }},
        {"gimme: at rest inside the distance, holed with one more stroke", HoleKind::Putting, 24, true, 10,
         {{PuttTo(18)}},
         {0},
         {{2, 0, true, false}},
         [](const Round& r, const Played& p) {
             EXPECT_TRUE(p.shots.at(0).gimme);
             EXPECT_EQ(r.GetGolfer(0)->holes.at(0).putts, 2);
         }},
        {"gimme: outside the distance the ball stays", HoleKind::Putting, 24, true, 10,
         {{PuttTo(30), HoleOut()}},
         {0, 0},
         {{2, 0, true, false}},
         [](const Round&, const Played& p) { EXPECT_FALSE(p.shots.at(0).gimme); }},
        {"gimme: none when the distance is 0", HoleKind::Putting, 0, true, 10,
         {{PuttTo(6), HoleOut()}},
         {0, 0},
         {{2, 0, true, false}},
         nullptr},
        {"gimme: taken when offered, refused outside the distance", HoleKind::Putting, 24, false, 10,
         {{PuttTo(18), Gimme(true)}, {PuttTo(30), Gimme(false), HoleOut()}},
         {0, 1, 1, 1, 0},
         {{2, 0, true, false}, {2, 0, true, false}},
         nullptr},
        {"the hole ends when every golfer is in or picked up", HoleKind::Putting, 0, true, 10,
         {{HoleOut()}, {PuttTo(300), PickUp()}},
         {0, 1, 1},
         {{1, 0, true, false}, {1, 0, false, true}},
         [](const Round& r, const Played&) { EXPECT_EQ(r.GetGolfer(1)->current.Score(10), 10); }},
        {"the maximum strokes picks the golfer up; a miss leaves the ball", HoleKind::Putting, 0, true, 4,
         {std::vector<ScriptedStep>(8, Whiff())},
         {0, 0, 0, 0},
         {{4, 0, false, true}},
         [tee](const Round& r, const Played& p) {
             EXPECT_EQ(p.shots.at(3).outcome, ShotOutcome::Missed);
             EXPECT_TRUE(p.shots.at(3).pickedUp);
             EXPECT_EQ(Dist(r.GetGolfer(0)->ball, tee), 0);
         }},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoundSettings s;
        s.gimmeInches = c.gimme;
        s.autoGimme = c.autoGimme;
        s.maxStrokes = c.maxStrokes;
        auto round = OneHoleRound(c.kind, s, static_cast<int>(c.scripts.size()));
        ASSERT_TRUE(round);
        Played p = PlayScripted(*round, c.scripts);
        if (!c.turns.empty()) {
            EXPECT_EQ(p.turns, c.turns);
        }
        ASSERT_TRUE(round->IsHoleOver());
        for (size_t g = 0; g < c.expect.size(); ++g) {
            const auto& h = round->GetGolfer(static_cast<int>(g))->current;
            EXPECT_EQ(h.strokes, c.expect[g].strokes) << "golfer " << g;
            EXPECT_EQ(h.penalties, c.expect[g].penalties) << "golfer " << g;
            EXPECT_EQ(h.holed, c.expect[g].holed) << "golfer " << g;
            EXPECT_EQ(h.pickedUp, c.expect[g].pickedUp) << "golfer " << g;
        }
        ASSERT_TRUE(round->FinishHole());
        if (c.check) c.check(*round, p);
        EXPECT_TRUE(round->IsEndOfRound());
    }
}

// A gimme is conceded on the green only: a ball inside the distance but on
// the fringe is not, by the offer nor after a shot.
TEST(RoundRules, GimmeOnlyOnTheGreen) {
    struct Case {
        const char* name;
        double fromPin;  // yards short of the pin, on the line
        uint32_t lie;
        bool gimme;
    } cases[] = {
        {"on the green inside the distance", 14, LIE_GREEN, true},
        {"on the fringe inside the distance", 16, LIE_FRINGE, false},
        {"in the fairway inside the distance", 19, LIE_FAIRWAY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool autoGimme : {false, true}) {
            SCOPED_TRACE(autoGimme ? "after a shot" : "offered");
            RoundSettings s;
            s.gimmeInches = 20 * kYard;
            s.autoGimme = autoGimme;
            auto round = OneHoleRound(HoleKind::Long, s, 1);
            ASSERT_TRUE(round);
            const Vec3 pin = round->Pin();
            ASSERT_TRUE(round->PlaceBall(0, {pin.x, pin.y, pin.z - c.fromPin * kYard}));
            ASSERT_EQ(round->GetGolfer(0)->lie & (LIE_GREEN | LIE_FRINGE | LIE_FAIRWAY), c.lie);
            if (autoGimme) {
                // A whiff leaves the ball where it lies; the rule runs after it.
                ASSERT_TRUE(round->PlayShot(0, Whiff().swing(round->ContextFor(0))));
                EXPECT_EQ(round->GetGolfer(0)->current.holed, c.gimme);
                EXPECT_EQ(round->GetGolfer(0)->lastShot.gimme, c.gimme);
            } else {
                EXPECT_EQ(round->IsGimmeAvailable(0), c.gimme);
                EXPECT_EQ(round->TakeGimme(0), c.gimme);
                EXPECT_EQ(round->GetGolfer(0)->current.holed, c.gimme);
            }
            // Holed within par - 2 strokes: the green was hit in regulation.
            EXPECT_EQ(round->GetGolfer(0)->current.greenInRegulation, c.gimme);
        }
    }
    // From the fringe, two whiffs and a putt onto the green: the gimme holes
    // it in four, and a green reached in three on a par 4 is no regulation.
    RoundSettings s;
    s.gimmeInches = 20 * kYard;
    s.autoGimme = false;
    auto round = OneHoleRound(HoleKind::Long, s, 1);
    ASSERT_TRUE(round);
    const Vec3 pin = round->Pin();
    ASSERT_TRUE(round->PlaceBall(0, {pin.x, pin.y, pin.z - 16 * kYard}));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(round->PlayShot(0, Whiff().swing(round->ContextFor(0))));
    ASSERT_TRUE(round->PlayShot(0, PuttTo(36).swing(round->ContextFor(0))));
    const golfsim::play::Golfer* g = round->GetGolfer(0);
    ASSERT_TRUE(g->lie & LIE_GREEN);
    EXPECT_FALSE(g->current.greenInRegulation);
    ASSERT_TRUE(round->TakeGimme(0));
    EXPECT_TRUE(g->current.holed);
    EXPECT_EQ(g->current.strokes, 4);
    EXPECT_FALSE(g->current.greenInRegulation);
}

// Honours: the best score on the last hole plays first; ties keep the order
// the golfers teed off in on that hole; the first hole goes in the order added.
TEST(RoundRules, HonoursOnTheTee) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> misses;      // per hole, per golfer: misses before holing out
        std::vector<std::vector<int>> teeOrders;   // expected per hole
    } cases[] = {
        {"best first, ties in the last hole's order",
         {{2, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
         {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}}},
        {"all tied keep the order added", {{1, 1, 1, 1}, {0, 0, 0, 0}}, {{0, 1, 2, 3}, {0, 1, 2, 3}}},
        {"worst to best reverses", {{3, 2, 1, 0}, {0, 0, 0, 0}}, {{0, 1, 2, 3}, {3, 2, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        RoundSettings s;
        s.firstHole = 1;
        s.lastHole = static_cast<int>(c.misses.size());
        auto round = Round::Create(FlatCourse(HoleKind::Putting, s.lastHole), s, &error);
        ASSERT_TRUE(round) << error;
        const int n = static_cast<int>(c.misses[0].size());
        for (int i = 0; i < n; ++i) round->AddGolfer("G", true, 1.0, nullptr);
        ASSERT_TRUE(round->StartGame());
        for (size_t hole = 0; hole < c.misses.size(); ++hole) {
            ASSERT_TRUE(round->StartHole());
            EXPECT_EQ(round->HoleNumber(), static_cast<int>(hole) + 1);
            EXPECT_EQ(round->IsLastHole(), hole + 1 == c.misses.size());
            std::vector<std::vector<ScriptedStep>> scripts(n);
            for (int g = 0; g < n; ++g) {
                scripts[g].assign(c.misses[hole][g], Whiff());
                scripts[g].push_back(HoleOut());
            }
            Played p = PlayScripted(*round, scripts);
            // The tee shots go in honours order (a golfer who misses plays again at once).
            std::vector<int> first;
            for (int t : p.turns)
                if (std::find(first.begin(), first.end(), t) == first.end()) first.push_back(t);
            EXPECT_EQ(first, c.teeOrders[hole]) << "hole " << hole + 1;
            EXPECT_EQ(round->TeeOrder(), c.teeOrders[hole]);
            for (int g = 0; g < n; ++g) EXPECT_EQ(round->GetGolfer(g)->current.strokes, c.misses[hole][g] + 1);
            ASSERT_TRUE(round->FinishHole());
        }
        EXPECT_TRUE(round->IsEndOfRound());
        EXPECT_FALSE(round->StartHole());
    }
}

// Ties in every order of play go by the tee order of the hole: balls
// exactly as far from the hole (every golfer putts from the tee to the same
// spot, stroke after stroke) are played in honours order, for golfers on
// their own, members of a scramble team all playing from the team's ball,
// and alternate-shot teams whose balls lie together. A tie for the honour
// keeps the last hole's order (HonoursOnTheTee).
TEST(RoundRules, TiesInTheOrderOfPlayGoByTheTeeOrder) {
    using golfsim::play::TeamPlay;
    struct Case {
        const char* name;
        int golfers;
        std::vector<int> teams;           // empty: each alone
        TeamPlay play;
        std::vector<int> firstHoleMisses;  // per golfer, before holing out on hole 1; empty: hole 1 is the tie
        std::vector<int> teeOrder;         // of the tied hole
        std::vector<int> turns;            // who plays, stroke by stroke, on the tied hole
    } cases[] = {
        {"alone, first hole", 3, {}, TeamPlay::OwnBall, {}, {0, 1, 2}, {0, 1, 2, 0, 1, 2, 0, 1, 2}},
        {"alone, honours changed", 3, {}, TeamPlay::OwnBall, {1, 2, 0}, {2, 0, 1}, {2, 0, 1, 2, 0, 1, 2, 0, 1}},
        {"alone, reversed", 4, {}, TeamPlay::OwnBall, {3, 2, 1, 0}, {3, 2, 1, 0},
         {3, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0}},
        {"scramble team and a single", 3, {0, 0, -1}, TeamPlay::Scramble, {}, {0, 1, 2}, {0, 1, 2, 0, 1, 2, 0, 2}},
        {"scramble after honours", 3, {0, 0, -1}, TeamPlay::Scramble, {1, 1, 0}, {2, 0, 1}, {2, 0, 1, 2, 0, 1, 2, 0}},
        {"alternate shot teams", 4, {0, 0, 1, 1}, TeamPlay::Alternate, {}, {0, 1, 2, 3}, {0, 2, 1, 3, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundSettings s;
        s.firstHole = 1;
        s.lastHole = c.firstHoleMisses.empty() ? 1 : 2;
        std::string error;
        auto round = Round::Create(FlatCourse(HoleKind::Putting, s.lastHole), s, &error);
        ASSERT_TRUE(round) << error;
        for (int i = 0; i < c.golfers; ++i) round->AddGolfer("G" + std::to_string(i), true, 1.0, nullptr);
        for (size_t i = 0; i < c.teams.size(); ++i) ASSERT_TRUE(round->SetTeam(static_cast<int>(i), c.teams[i]));
        round->SetTeamPlay(c.play);
        ASSERT_TRUE(round->StartGame());
        if (!c.firstHoleMisses.empty()) {
            // Hole 1 sets the honours: each misses, then holes out; a team
            // holes out with its first stroke from the tee.
            ASSERT_TRUE(round->StartHole());
            std::vector<std::vector<ScriptedStep>> scripts(static_cast<size_t>(c.golfers));
            for (int g = 0; g < c.golfers; ++g) {
                scripts[g].assign(static_cast<size_t>(c.firstHoleMisses[static_cast<size_t>(g)]), Whiff());
                scripts[g].push_back(HoleOut());
            }
            if (c.teams.empty()) PlayScripted(*round, scripts);
            for (int guard = 0; !c.teams.empty() && !round->IsHoleOver(); ++guard) {
                ASSERT_LT(guard, 50);
                const int next = round->NextToPlay();
                ASSERT_GE(next, 0);
                const golfsim::play::Golfer* g = round->GetGolfer(next);
                const bool miss = g->current.strokes < c.firstHoleMisses[static_cast<size_t>(next)];
                ASSERT_TRUE(round->PlayShot(next, (miss ? Whiff() : HoleOut()).swing(round->ContextFor(next))));
            }
            ASSERT_TRUE(round->FinishHole());
        }
        ASSERT_TRUE(round->StartHole());
        EXPECT_EQ(round->TeeOrder(), c.teeOrder);
        // Every stroke stops as far from the hole as the others' same stroke.
        const double shortOf[] = {300, 100};
        std::vector<int> turns;
        for (int guard = 0; !round->IsHoleOver(); ++guard) {
            ASSERT_LT(guard, 50);
            int open = -1;
            for (int t = 0; t < c.golfers; ++t)
                if (round->IsTeamChoiceOpen(t)) open = t;
            // A team chooses its ball as soon as it may.
            if (open >= 0) {
                ASSERT_TRUE(round->ChooseTeamShot(open, round->TeamMembers(open).front()));
                continue;
            }
            const int next = round->NextToPlay();
            ASSERT_GE(next, 0);
            // The balls still to play lie together.
            for (int o = 0; o < c.golfers; ++o) {
                const golfsim::play::Golfer* g = round->GetGolfer(o);
                if (o != next && !g->Finished() && g->current.strokes == round->GetGolfer(next)->current.strokes) {
                    EXPECT_EQ(Dist(g->ball, round->Pin()), Dist(round->GetGolfer(next)->ball, round->Pin())) << o;
                }
            }
            turns.push_back(next);
            const int stroke = round->GetGolfer(next)->current.strokes;
            const ScriptedStep step = stroke < 2 ? PuttTo(shortOf[stroke]) : HoleOut();
            ASSERT_TRUE(round->PlayShot(next, step.swing(round->ContextFor(next))));
        }
        EXPECT_EQ(turns, c.turns);
    }
}

// A chip is holed when it rolls over the cup slowly enough, not only when
// it stops on it: of bump-and-runs of a range of strengths from the fairway
// 20 yards short (after a miss, so none is a tee shot), those reaching the
// cup at a putt's capture speed drop, at the cup's centre, and count as
// chipped in; the others run past or stop short.
TEST(RoundRules, AChipRollingOverTheCupDrops) {
    constexpr int kSevenIron = 14;
    int holed = 0, past = 0, shortOfIt = 0;
    for (int step = 0; step <= 80; ++step) {
        const double power = 0.0225 + 0.0001 * step;
        SCOPED_TRACE(power);
        auto round = OneHoleRound(HoleKind::Long, RoundSettings{}, 1);
        ASSERT_TRUE(round);
        ASSERT_TRUE(round->PlaceBall(0, Vec3{0, 0, 380 * kYard}));
        ASSERT_TRUE(round->GetGolfer(0)->lie & LIE_FAIRWAY);
        ASSERT_TRUE(round->PlayShot(0, Whiff().swing(round->ContextFor(0))));
        ASSERT_TRUE(round->PlayShot(0, Hit(kSevenIron, power, 0).swing(round->ContextFor(0))));
        const golfsim::play::Golfer* g = round->GetGolfer(0);
        if (g->lastShot.outcome == ShotOutcome::Holed) {
            ++holed;
            EXPECT_TRUE(g->current.holed);
            EXPECT_TRUE(g->current.chipIn);
            EXPECT_LT(Dist(g->lastShot.trail.back(), round->Pin()), 1e-6);
        } else {
            (g->ball.z > round->Pin().z ? past : shortOfIt)++;
        }
    }
    // The cup takes a ball up to 1.63 m/s through its centre, eight feet of
    // roll on this green; the strengths run a few inches further each.
    EXPECT_GE(holed, 3);
    EXPECT_GT(past, 0);
    EXPECT_GT(shortOfIt, 0);
}

// The last roll of a putt or a chip ends on the cup, on its edge or just
// outside it: a ball whose centre is over the cup (inside its 2.125-inch
// radius) drops and the hole is over; one on the lip stays, and only then
// does the golfer's next stroke count (the tap-in drops at the centre).
// Rolls that arrive: along the line to stop short of the centre, or past
// the cup a little off its line; a nudge: a stroke with no speed from a
// spot put there, whatever brought the ball there.
TEST(RoundRules, FinalRollsOnTheCupDropAndOnTheLipStay) {
    constexpr int kWedge = 18;
    enum Way { PuttShort, PuttPast, NudgePutt, NudgeChip };
    struct Case {
        const char* name;
        Way way;
        double inches;  // short of the centre, off the line, or the spot from the centre
        bool holed;
    };
    const Case cases[] = {
        {"putt to stop 1 in short of the centre", PuttShort, 1.0, true},
        {"putt to stop 1.6 in short, inside the edge", PuttShort, 1.6, true},
        {"putt to stop 2.5 in short, on the lip", PuttShort, 2.5, false},
        {"putt to stop 2.7 in short", PuttShort, 2.7, false},
        {"slow putt past the cup 2 in off its line", PuttPast, 2.0, true},
        {"slow putt past the cup 2.2 in off its line", PuttPast, 2.2, false},
        {"putt nudged on the centre", NudgePutt, 0.0, true},
        {"putt nudged 2 in out", NudgePutt, 2.0, true},
        {"putt nudged 2.2 in out", NudgePutt, 2.2, false},
        {"putt nudged 2.4 in out", NudgePutt, 2.4, false},
        {"chip nudged on the centre", NudgeChip, 0.0, true},
        {"chip nudged 2 in out", NudgeChip, 2.0, true},
        {"chip nudged 2.2 in out", NudgeChip, 2.2, false},
        {"chip nudged 2.4 in out", NudgeChip, 2.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto round = OneHoleRound(HoleKind::Putting, RoundSettings{}, 1);
        ASSERT_TRUE(round);
        const Vec3 pin = round->Pin();
        // Putts come down the line from 3 ft (at the side for a putt past);
        // nudges start on their spot.
        Vec3 from{pin.x, 0, pin.z - 36};
        if (c.way == PuttPast) from.x += c.inches;
        if (c.way == NudgePutt || c.way == NudgeChip) from = Vec3{pin.x + c.inches * 0.6, 0, pin.z - c.inches * 0.8};
        ASSERT_TRUE(round->PlaceBall(0, from));
        SwingResult s;
        if (c.way == NudgeChip) {
            s.plan.club = kWedge;
            s.power = s.plan.power = 0;
        } else {
            s.plan.club = Clubs::kPutter;
            const double a = golfsim::flight::RollDeceleration(LIE_GREEN, round->Settings().stimp);
            // Past the cup: half an inch beyond it at rest, slow over it.
            const double roll = c.way == PuttShort ? 36 - c.inches : c.way == PuttPast ? 36.5 : 0.0;
            s.puttSpeedMps = std::sqrt(2 * a * roll * golfsim::flight::kMetresPerInch);
        }
        ASSERT_TRUE(round->PlayShot(0, s));
        const golfsim::play::Golfer* g = round->GetGolfer(0);
        const double rest = Dist(g->lastShot.trail.back(), pin);
        EXPECT_EQ(g->current.holed, c.holed) << "at rest " << rest << " in from the centre";
        EXPECT_EQ(g->lastShot.outcome, c.holed ? ShotOutcome::Holed : ShotOutcome::Rest);
        EXPECT_EQ(g->current.strokes, 1);
        if (c.holed) {
            EXPECT_LT(Dist(g->ball, pin), 1e-9) << "in the cup at its centre";
            EXPECT_TRUE(g->lie & LIE_IN_HOLE);
            EXPECT_TRUE(round->IsHoleOver());
            EXPECT_FALSE(round->PlayShot(0, HoleOut().swing(round->ContextFor(0)))) << "no stroke after the ball is in";
            EXPECT_EQ(g->current.strokes, 1);
            continue;
        }
        EXPECT_GE(rest, 2.125);
        EXPECT_LT(rest, 3.0) << "by the cup";
        EXPECT_NEAR(Dist(g->ball, pin), rest, 1e-9) << "the ball stays where it stopped";
        EXPECT_FALSE(g->lie & LIE_IN_HOLE);
        EXPECT_FALSE(round->IsHoleOver());
        EXPECT_EQ(round->NextToPlay(), 0);
        // The tap-in: the ball runs its inches onto the centre and drops.
        ASSERT_TRUE(round->PlayShot(0, HoleOut().swing(round->ContextFor(0))));
        EXPECT_TRUE(g->current.holed);
        EXPECT_EQ(g->current.strokes, 2);
        EXPECT_EQ(g->current.putts, c.way == NudgeChip ? 1 : 2);
        EXPECT_NEAR(Dist(g->lastShot.from, pin), rest, 1e-9);
        EXPECT_LT(Dist(g->lastShot.trail.back(), pin), 1e-9);
    }
}

// As met in play: a putt from 5 ft at the edge of the cup stops on its
// lip, a couple of inches from the centre. It is not in: the golfer putts
// again, and that stroke moves the ball those inches onto the centre,
// where it drops and counts.
TEST(RoundRules, APuttOnTheLipIsNotInAndTheTapInCounts) {
    const double a = golfsim::flight::RollDeceleration(LIE_GREEN, RoundSettings{}.stimp);
    bool found = false;
    // Putts aimed at the edge of the cup, a little firmer each time.
    for (int k = 0; k < 400 && !found; ++k) {
        SCOPED_TRACE(k);
        auto round = OneHoleRound(HoleKind::Putting, RoundSettings{}, 1);
        ASSERT_TRUE(round);
        const Vec3 pin = round->Pin();
        ASSERT_TRUE(round->PlaceBall(0, Vec3{pin.x, 0, pin.z - 60}));
        SwingResult s;
        s.plan.club = Clubs::kPutter;
        s.plan.aimDeg = std::atan2(2.05 + 0.0037 * (k % 20), 60.0) * 180 / std::numbers::pi;
        s.puttSpeedMps = std::sqrt(2 * a * (60.0 + 0.1 * (k / 20)) * golfsim::flight::kMetresPerInch);
        ASSERT_TRUE(round->PlayShot(0, s));
        const golfsim::play::Golfer* g = round->GetGolfer(0);
        const double rest = Dist(g->ball, pin);
        if (g->current.holed || rest > 2.6) continue;
        found = true;
        EXPECT_GE(rest, 2.125) << "a ball at rest over the cup would have dropped";
        EXPECT_EQ(g->lastShot.outcome, ShotOutcome::Rest);
        EXPECT_EQ(round->NextToPlay(), 0) << "the golfer plays again";
        EXPECT_EQ(g->current.strokes, 1);
        const Vec3 lip = g->ball;
        ASSERT_TRUE(round->PlayShot(0, HoleOut().swing(round->ContextFor(0))));
        EXPECT_TRUE(g->current.holed);
        EXPECT_EQ(g->current.strokes, 2) << "the tap-in counts";
        EXPECT_NEAR(Dist(g->lastShot.from, lip), 0, 1e-9);
        EXPECT_LT(Dist(g->ball, pin), 1e-9);
        EXPECT_TRUE(round->IsHoleOver());
    }
    EXPECT_TRUE(found) << "no putt stopped on the lip";
}

// A shot aimed back down the hole flies whatever its aim and error add up
// to: it is neither refused nor counted as a miss.
TEST(RoundRules, AShotAimedBackwardsFliesWhateverItsErrorAddsUp) {
    constexpr int kWedge = 18;
    const struct {
        double aimDeg, errorDeg;
    } cases[] = {{179, 5}, {-179, -5}, {180, 0}, {-170, -20}, {175, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aimDeg << " + " << c.errorDeg);
        auto round = OneHoleRound(HoleKind::Long, RoundSettings{}, 1);
        ASSERT_TRUE(round);
        const Vec3 from{0, 0, 250 * kYard};
        ASSERT_TRUE(round->PlaceBall(0, from));
        SwingResult s = Hit(kWedge, 0.5, c.aimDeg).swing(round->ContextFor(0));
        s.errorDeg = c.errorDeg;
        ASSERT_TRUE(round->PlayShot(0, s));
        const golfsim::play::Golfer* g = round->GetGolfer(0);
        EXPECT_EQ(g->lastShot.outcome, ShotOutcome::Rest);
        EXPECT_EQ(g->current.strokes, 1);
        // Back towards the tee, off by the error's side.
        const double flown = std::atan2(g->ball.x - from.x, g->ball.z - from.z) * 180 / std::numbers::pi;
        EXPECT_NEAR(std::remainder(flown - (c.aimDeg + c.errorDeg), 360.0), 0, 2);
        EXPECT_LT(g->ball.z, from.z - 40 * kYard);
    }
}

// The shot context carries the round so far for the computer golfers'
// pace: the strokes and par of the holes the golfer holed out, not of a
// hole it picked up.
TEST(RoundRules, ContextCarriesTheHolesPlayedOut) {
    RoundSettings s;
    s.firstHole = 1;
    s.lastHole = 3;
    std::string error;
    auto round = Round::Create(FlatCourse(HoleKind::Putting, 3), s, &error);
    ASSERT_TRUE(round) << error;
    round->AddGolfer("Holes", true, 1.0, nullptr);
    round->AddGolfer("PicksUp", true, 1.0, nullptr);
    ASSERT_TRUE(round->StartGame());
    // Each hole's scripts and the round in the context on the next hole.
    const struct {
        std::vector<std::vector<ScriptedStep>> scripts;
        int strokes[2], par[2];
    } holes[] = {
        {{{PuttTo(100), HoleOut()}, {PuttTo(100)}}, {2, 0}, {3, 0}},
        {{{HoleOut()}, {HoleOut()}}, {3, 1}, {6, 3}},
    };
    auto expectRound = [&](const int* strokes, const int* par) {
        for (int g = 0; g < 2; ++g) {
            const ShotContext c = round->ContextFor(g);
            EXPECT_EQ(c.roundStrokes, strokes[g]) << "golfer " << g;
            EXPECT_EQ(c.roundPar, par[g]) << "golfer " << g;
            EXPECT_EQ(c.strokes, 0);
        }
    };
    const int none[2] = {0, 0};
    const int* strokes = none;
    const int* par = none;
    for (const auto& h : holes) {
        ASSERT_TRUE(round->StartHole());
        expectRound(strokes, par);
        PlayScripted(*round, h.scripts);
        ASSERT_TRUE(round->FinishHole());
        strokes = h.strokes;
        par = h.par;
    }
    ASSERT_TRUE(round->StartHole());
    expectRound(strokes, par);
}

TEST(RoundRules, StatisticsOfAPlayedHole) {
    // A straight hole of 400 yards played plainly: driver on the fairway, an
    // iron to the green, putts. Its par decides what the strokes count for:
    // the green is in regulation within par - 2 strokes, and a par 3's tee
    // shot is no drive (nor a fairway hit).
    struct Case {
        int par;
        bool drive, greenInRegulation;
    } cases[] = {{3, false, false}, {4, true, true}, {5, true, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.par);
        RoundSettings s;
        s.firstHole = s.lastHole = 1;
        std::string error;
        auto course = FlatCourse(HoleKind::Long);
        course->holes[0].par = k.par;
        auto round = Round::Create(course, s, &error);
        ASSERT_TRUE(round) << error;
        roundtest::PinDecider plain(0.0);
        ASSERT_EQ(round->AddGolfer("Plain", false, 1.0, &plain), 0);
        ASSERT_TRUE(round->StartGame());
        ASSERT_TRUE(round->StartHole());
        int shots = 0;
        while (round->PlayHole()) ASSERT_LT(++shots, 20);
        ASSERT_TRUE(round->FinishHole());
        ASSERT_TRUE(round->EndGame());
        const golfsim::play::Golfer* g = round->GetGolfer(0);
        ASSERT_EQ(g->holes.size(), 1u);
        const auto& h = g->holes[0];
        EXPECT_TRUE(h.holed);
        EXPECT_EQ(h.fairwayHit, k.drive);
        EXPECT_EQ(h.greenInRegulation, k.greenInRegulation);
        if (k.drive) {
            EXPECT_GT(h.driveInches / kYard, 250);
        } else {
            EXPECT_EQ(h.driveInches, 0);
        }
        EXPECT_GE(h.putts, 1);
        EXPECT_EQ(h.strokes, 2 + h.putts);
        EXPECT_EQ(round->ScoreToPar(0), h.strokes - k.par);
        const StatsCounts& c = g->stats.Counts();
        EXPECT_EQ(c.holes, 1);
        EXPECT_EQ(c.strokes, h.strokes);
        EXPECT_EQ(c.putts, h.putts);
        EXPECT_EQ(c.drives, k.drive ? 1 : 0);
        EXPECT_EQ(c.fairwayDrives, k.drive ? 1 : 0);
        EXPECT_EQ(c.regulationGreens, k.greenInRegulation ? 1 : 0);
        EXPECT_EQ(c.rounds, 1);
        EXPECT_EQ(c.bestRound, h.strokes);
    }
}

TEST(RoundRules, PickedUpHoleCountsTheMaximumInTheStatistics) {
    RoundSettings s;
    s.maxStrokes = 6;
    auto round = OneHoleRound(HoleKind::Putting, s, 1);
    ASSERT_TRUE(round);
    PlayScripted(*round, {{Whiff(), PickUp()}});
    ASSERT_TRUE(round->FinishHole());
    EXPECT_EQ(round->GetGolfer(0)->stats.Counts().strokes, 6);
    EXPECT_EQ(round->ScoreToPar(0), 3);
}

TEST(RoundSettingsCheck, RefusedSettings) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(RoundSettings&)> set;
    } cases[] = {
        {"first hole 0", [](RoundSettings& s) { s.firstHole = 0; }},
        {"last hole past the course", [](RoundSettings& s) { s.lastHole = 3; }},
        {"first after last", [](RoundSettings& s) { s.firstHole = 2, s.lastHole = 1; }},
        {"tee -1", [](RoundSettings& s) { s.tee = -1; }},
        {"tee 5", [](RoundSettings& s) { s.tee = coursestore::kTees; }},
        {"pin placement past the hole's", [](RoundSettings& s) { s.pins = {0, 2}; }},
        {"negative pin placement", [](RoundSettings& s) { s.pins = {-1}; }},
        {"more placements than holes", [](RoundSettings& s) { s.pins = {0, 0, 0}; }},
        {"no maximum", [](RoundSettings& s) { s.maxStrokes = 0; }},
        {"gimme not a number", [nan](RoundSettings& s) { s.gimmeInches = nan; }},
        {"negative gimme", [](RoundSettings& s) { s.gimmeInches = -1; }},
        {"stimp 0", [](RoundSettings& s) { s.stimp = 0; }},
        {"rough length 0", [](RoundSettings& s) { s.roughLength = 0; }},
        {"rough length 4", [](RoundSettings& s) { s.roughLength = 4; }},
        {"green condition 0", [](RoundSettings& s) { s.greenCondition = 0; }},
        {"green condition 6", [](RoundSettings& s) { s.greenCondition = 6; }},
        {"wind not a number", [nan](RoundSettings& s) { s.windMph.x = nan; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundSettings s;
        s.lastHole = 2;
        c.set(s);
        std::string error;
        EXPECT_EQ(Round::Create(FlatCourse(HoleKind::Long, 2), s, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_EQ(Round::Create(nullptr, RoundSettings{}, &error), nullptr);
    auto flatless = FlatCourse(HoleKind::Long);
    flatless->terrain.wave = 0;
    EXPECT_EQ(Round::Create(flatless, RoundSettings{}, &error), nullptr);

    // The placement chosen is the one played.
    RoundSettings s;
    s.lastHole = 2;
    s.pins = {0, 1};
    auto round = Round::Create(FlatCourse(HoleKind::Long, 2), s, &error);
    ASSERT_TRUE(round) << error;
    round->AddGolfer("A", true, 1.0, nullptr);
    ASSERT_TRUE(round->StartGame());
    ASSERT_TRUE(round->StartHole());
    EXPECT_EQ(round->Pin().x, 0);
    round->PickUp(0);
    ASSERT_TRUE(round->FinishHole());
    ASSERT_TRUE(round->StartHole());
    EXPECT_EQ(round->Pin().x, 60);
}

TEST(RoundRules, CallsOutOfTurnOrOrderAreRefused) {
    std::string error;
    RoundSettings s;
    s.firstHole = s.lastHole = 1;
    auto round = Round::Create(FlatCourse(HoleKind::Long), s, &error);
    ASSERT_TRUE(round) << error;
    EXPECT_FALSE(round->StartGame());  // nobody to play
    EXPECT_EQ(round->AddGolfer("Nan", true, std::numeric_limits<double>::quiet_NaN(), nullptr), -1);
    // A bag without the driver.
    ASSERT_EQ(round->AddGolfer("A", true, 1.0, nullptr, Clubs::StandardBag() & ~1u), 0);
    ASSERT_EQ(round->AddGolfer("B", true, 1.0, nullptr), 1);
    EXPECT_FALSE(round->StartHole());  // not started
    ASSERT_TRUE(round->StartGame());
    EXPECT_EQ(round->AddGolfer("Late", true, 1.0, nullptr), -1);
    EXPECT_FALSE(round->StartGame());
    EXPECT_EQ(round->NextToPlay(), -1);
    ASSERT_TRUE(round->StartHole());
    EXPECT_FALSE(round->StartHole());

    ShotContext c = round->ContextFor(0);
    SwingResult good = Hit(14, 1.0, 0).swing(c);
    EXPECT_FALSE(round->PlayShot(1, good));                  // not B's turn
    EXPECT_FALSE(round->PlayShot(0, Hit(0, 1.0, 0).swing(c)));  // no driver in A's bag
    EXPECT_FALSE(round->PlayShot(0, Hit(21, 1.0, 0).swing(c)));
    SwingResult nanAim = good;
    nanAim.plan.aimDeg = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(round->PlayShot(0, nanAim));
    SwingResult badPutt = PuttTo(0).swing(c);
    badPutt.puttSpeedMps = -1;
    EXPECT_FALSE(round->PlayShot(0, badPutt));
    EXPECT_EQ(round->GetGolfer(0)->current.strokes, 0);
    EXPECT_EQ(round->NextToPlay(), 0);
    EXPECT_FALSE(round->PlayNextShot());  // no Decider: the swing comes from outside
    EXPECT_TRUE(round->PlayHole());       // the hole goes on, waiting for it
    EXPECT_TRUE(round->PlayShot(0, good));
    EXPECT_EQ(round->NextToPlay(), 1);

    EXPECT_FALSE(round->FinishHole());
    EXPECT_FALSE(round->PickUp(5));
    EXPECT_FALSE(round->TakeGimme(0));
    EXPECT_TRUE(round->PickUp(0));
    EXPECT_FALSE(round->PickUp(0));
    EXPECT_TRUE(round->PickUp(1));
    EXPECT_FALSE(round->PlayHole());
    ASSERT_TRUE(round->FinishHole());
    EXPECT_FALSE(round->FinishHole());
    EXPECT_TRUE(round->EndGame());
    EXPECT_FALSE(round->EndGame());
}

// A Decider whose swing cannot be hit still moves the hole on: the swing
// counts as a miss and the maximum ends the hole.
TEST(RoundRules, UnplayableDeciderSwingCountsAsAMiss) {
    struct Broken : golfsim::play::Decider {
        SwingResult Decide(const ShotContext&, golfsim::play::Rng&) override {
            SwingResult s;
            s.plan.club = 99;
            return s;
        }
    } broken;
    RoundSettings s;
    s.firstHole = s.lastHole = 1;
    s.maxStrokes = 3;
    std::string error;
    auto round = Round::Create(FlatCourse(HoleKind::Long), s, &error);
    ASSERT_TRUE(round) << error;
    round->AddGolfer("Broken", false, 1.0, &broken);
    ASSERT_TRUE(round->StartGame());
    ASSERT_TRUE(round->StartHole());
    int steps = 0;
    while (round->PlayHole()) ASSERT_LT(++steps, 10);
    const golfsim::play::Golfer* g = round->GetGolfer(0);
    EXPECT_EQ(g->current.strokes, 3);
    EXPECT_TRUE(g->current.pickedUp);
    EXPECT_EQ(g->lastShot.outcome, ShotOutcome::Missed);
}

// A golfer whose club missed the ball plays again, before the others on the tee.
TEST(RoundRules, AMissPlaysAgainFirst) {
    RoundSettings s;
    s.firstHole = s.lastHole = 1;
    std::string error;
    auto round = Round::Create(FlatCourse(HoleKind::Long), s, &error);
    ASSERT_TRUE(round) << error;
    round->AddGolfer("A", true, 1.0, nullptr);
    round->AddGolfer("B", true, 1.0, nullptr);
    ASSERT_TRUE(round->StartGame());
    ASSERT_TRUE(round->StartHole());
    ASSERT_EQ(round->NextToPlay(), 0);
    SwingResult whiff;
    whiff.missed = true;
    ASSERT_TRUE(round->PlayShot(0, whiff));
    EXPECT_EQ(round->GetGolfer(0)->current.strokes, 1);
    EXPECT_EQ(round->NextToPlay(), 0) << "plays again";
    EXPECT_FALSE(round->PlayShot(1, whiff)) << "not B's go";
    SwingResult drive;
    drive.plan.club = 0;
    drive.power = 1;
    ASSERT_TRUE(round->PlayShot(0, drive));
    EXPECT_EQ(round->NextToPlay(), 1) << "back to the tee order";
}

// ---- a whole round on the demo course

struct RoundSummary {
    std::vector<std::vector<int>> strokes;  // per golfer, per hole
    std::vector<Vec3> lastRest;             // per golfer, the last shot's end
    std::vector<int> totals;
    int shots = 0;
};

RoundSummary PlayHeathfield(uint64_t seed) {
    RoundSummary out;
    auto course = std::make_shared<coursestore::CourseDef>();
    std::string error;
    EXPECT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), course.get(), &error)) << error;
    RoundSettings s;
    s.seed = seed;
    s.windMph = {course->windX, 0, course->windZ};
    s.pins.assign(18, 0);
    for (int i = 0; i < 18; ++i) s.pins[i] = i % 4;
    auto round = Round::Create(course, s, &error);
    EXPECT_TRUE(round) << error;
    if (!round) return out;
    roundtest::PinDecider decider;
    const double powers[4] = {1.0, 0.95, 0.85, 0.7};
    for (double p : powers) round->AddGolfer("G", false, p, &decider);
    EXPECT_TRUE(round->StartGame());
    int holes = roundtest::PlayOut(*round, s.maxStrokes, 18);
    EXPECT_EQ(holes, 18);
    EXPECT_TRUE(round->EndGame());
    for (int g = 0; g < round->NumGolfers(); ++g) {
        const golfsim::play::Golfer* p = round->GetGolfer(g);
        std::vector<int> st;
        for (const auto& h : p->holes) st.push_back(h.Score(s.maxStrokes));
        out.strokes.push_back(st);
        out.lastRest.push_back(p->lastShot.to);
        out.totals.push_back(p->TotalStrokes(s.maxStrokes));
        out.shots += p->shots;
        EXPECT_EQ(p->stats.Counts().holes, 18);
        EXPECT_EQ(p->stats.Counts().strokes, out.totals.back());
        EXPECT_EQ(p->stats.Counts().rounds, 1);
        EXPECT_EQ(p->TotalPar(), 72);
    }
    return out;
}

TEST(HeathfieldRound, EveryHoleEndsOnTheGroundAndASeedReplaysIt) {
    RoundSummary a = PlayHeathfield(7);
    ASSERT_EQ(a.totals.size(), 4u);
    for (int t : a.totals) {
        EXPECT_GE(t, 18 * 2);
        EXPECT_LE(t, 18 * 8);
    }
    // The plain golfer at full power gets round in a sensible score.
    EXPECT_LE(a.totals[0], 72 + 30);

    RoundSummary b = PlayHeathfield(7);
    EXPECT_EQ(a.strokes, b.strokes);
    ASSERT_EQ(a.lastRest.size(), b.lastRest.size());
    for (size_t i = 0; i < a.lastRest.size(); ++i) {
        EXPECT_EQ(a.lastRest[i].x, b.lastRest[i].x);
        EXPECT_EQ(a.lastRest[i].z, b.lastRest[i].z);
    }
    EXPECT_EQ(a.shots, b.shots);

    RoundSummary c = PlayHeathfield(8);
    EXPECT_NE(a.strokes, c.strokes);
}

}  // namespace
