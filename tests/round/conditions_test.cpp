// The round's course conditions reach the ball: the rough length and the
// green condition change how far a ball landing there runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/AIAbility.h"
#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/play/AIPlanner.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GameDecider.h"
#include "libs/golfsim/play/Round.h"

using golfsim::play::AIDecider;
using golfsim::play::Clubs;
using golfsim::play::Round;
using golfsim::play::RoundSettings;
using golfsim::play::SwingResult;

namespace {

using golfsim::kYard;

// A flat hole down +z from a tee at the origin to the pin `pinYards` out:
// fairway from 20 yd behind the tee to `pastPin` yd past the pin, `width`
// yd about the line, with `lie` over it from `from` to `to` yd (`half` yd
// about the line).
std::shared_ptr<coursestore::CourseDef> FlatHole(double pinYards, double pastPin, double width, uint32_t lie,
                                                 double from, double to, double half) {
    auto c = std::make_shared<coursestore::CourseDef>();
    c->terrain = {0.0f, 0.0f, 1000.0f};
    coursestore::HoleDef h;
    h.number = 1;
    h.par = 4;
    for (auto& t : h.tees) t = APosition(0, 0, 0);
    const float pin = static_cast<float>(pinYards * kYard);
    h.pins = {APosition(0, 0, pin)};
    h.line = {APosition(0, 0, 0), APosition(0, 0, pin)};
    coursestore::AreaDef all;
    all.lie = LIE_FAIRWAY;
    all.shape = coursestore::AREA_CAPSULE;
    all.p[1] = static_cast<float>(-20 * kYard);
    all.p[3] = static_cast<float>((pinYards + pastPin) * kYard);
    all.p[4] = static_cast<float>(width * kYard);
    coursestore::AreaDef patch = all;
    patch.lie = lie;
    patch.p[1] = static_cast<float>(from * kYard);
    patch.p[3] = static_cast<float>(to * kYard);
    patch.p[4] = static_cast<float>(half * kYard);
    h.areas = {all, patch};
    c->holes.push_back(h);
    return c;
}

// All `lie` where a full 7-iron comes down.
std::shared_ptr<coursestore::CourseDef> LandingOn(uint32_t lie) { return FlatHole(400, 20, 60, lie, 120, 260, 60); }

// Yards from the tee to where a full 7-iron struck down the hole comes to rest.
double SevenIronRest(uint32_t lie, RoundSettings s) {
    s.firstHole = s.lastHole = 1;
    std::string error;
    auto round = Round::Create(LandingOn(lie), s, &error);
    EXPECT_TRUE(round) << error;
    if (!round) return 0;
    EXPECT_EQ(round->AddGolfer("G", true, 1.0, nullptr), 0);
    EXPECT_TRUE(round->StartGame());
    EXPECT_TRUE(round->StartHole());
    SwingResult swing;
    swing.plan.club = 14;
    swing.plan.power = swing.power = 1.0;
    EXPECT_TRUE(round->PlayShot(0, swing));
    const golfsim::play::Golfer* g = round->GetGolfer(0);
    EXPECT_TRUE(g->lie & lie);
    return g->ball.z / kYard;
}

// The pin `yards` from the tee, all `lie` from `before` yards short of the
// pin to 80 past it (a capsule 20 yd about its axis).
std::shared_ptr<coursestore::CourseDef> PinIn(uint32_t lie, double yards, double before) {
    return FlatHole(yards, 200, 80, lie, yards - (before - 20), yards + 60, 20);
}

// A strong computer golfer's record, one that hits nearly every green: its
// plans go at the pin.
AIAbilityVal Strong() {
    AIAbilityVal v;
    v.drivingDistance = 300 * 36.0f;
    v.drivingAccuracy = 0.78f;
    v.puttsPerHole = 1.7f;
    v.birdies = 3.0f;
    v.averageScore = 69.0f;
    v.greensInReg = 0.95f;
    v.sandSaves = 0.45f;
    v.scrambling = 0.5f;
    return v;
}

// Yards from the pin to where the shot planned from the tee (by the computer
// golfer, or the caddie's club and power) comes to rest when hit as planned.
double PlannedMiss(uint32_t lie, double yards, const RoundSettings& conditions, bool caddie) {
    RoundSettings s = conditions;
    s.firstHole = s.lastHole = 1;
    std::string error;
    auto round = Round::Create(PinIn(lie, yards, caddie ? 25 : 60), s, &error);
    EXPECT_TRUE(round) << error;
    if (!round) return 1e9;
    AIDecider ai(Strong());
    EXPECT_EQ(round->AddGolfer("G", caddie, caddie ? 1.0 : AIDecider::PowerAttrFor(Strong()), nullptr), 0);
    EXPECT_TRUE(round->StartGame());
    EXPECT_TRUE(round->StartHole());
    const golfsim::play::ShotContext c = round->ContextFor(0);
    SwingResult swing;
    if (caddie) {
        const int club = golfsim::play::SuggestClub(c);
        EXPECT_FALSE(Clubs::IsPutter(club));
        swing.plan = golfsim::play::HumanPlan(c, club, 0.0, false, golfsim::play::ShotSetup{});
    } else {
        swing.plan = ai.Plan(c);
    }
    swing.power = swing.plan.power;
    EXPECT_TRUE(round->PlayShot(0, swing));
    const golfsim::play::Golfer* g = round->GetGolfer(0);
    EXPECT_TRUE(g->current.holed || (g->lie & lie)) << "came to rest in the lie around the pin";
    return std::hypot(g->ball.x, g->ball.z - yards * kYard) / kYard;
}

}  // namespace

TEST(RoundConditions, RoughLengthAndGreenConditionReachTheBall) {
    struct Case {
        const char* name;
        uint32_t lie;
        void (*set)(RoundSettings&, int);
        int low, high;  // the setting's range; the ball runs farther at low
        bool lowRunsFarther;
    } cases[] = {
        {"rough length", LIE_ROUGH, [](RoundSettings& s, int v) { s.roughLength = v; }, 1, 3, true},
        {"green condition", LIE_GREEN, [](RoundSettings& s, int v) { s.greenCondition = v; }, 1, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double rest[6] = {};
        for (int v = c.low; v <= c.high; ++v) {
            RoundSettings s;
            c.set(s, v);
            rest[v] = SevenIronRest(c.lie, s);
        }
        for (int v = c.low + 1; v <= c.high; ++v) {
            if (c.lowRunsFarther) EXPECT_LT(rest[v], rest[v - 1]) << v;
            else EXPECT_GT(rest[v], rest[v - 1]) << v;
        }
        // The round's defaults are medium rough and a normal green.
        EXPECT_EQ(SevenIronRest(c.lie, RoundSettings{}), rest[c.lie == LIE_ROUGH ? 2 : 3]);
    }
}

// The computer golfers and the caddie plan for the round's greens and rough:
// the shot they plan comes to rest where they meant it to, at the pin, on a
// very soft and a very firm green and in short and long rough (a plan made
// for a normal green or medium rough runs short or long of it).
TEST(RoundConditions, PlansAreMadeForTheRoundsGreensAndRough) {
    struct Case {
        const char* name;
        uint32_t lie;
        int greenCondition, roughLength;
        double yards;
        bool caddie;
        double within;  // yards
    } cases[] = {
        {"computer, very soft green", LIE_GREEN, 1, 2, 200, false, 3.0},
        {"computer, very firm green", LIE_GREEN, 5, 2, 200, false, 3.0},
        {"computer, very soft green, short", LIE_GREEN, 1, 2, 150, false, 3.0},
        {"computer, very firm green, short", LIE_GREEN, 5, 2, 150, false, 3.0},
        {"computer, short rough", LIE_ROUGH, 3, 1, 200, false, 3.0},
        {"computer, long rough", LIE_ROUGH, 3, 3, 200, false, 3.0},
        {"computer, short rough, short", LIE_ROUGH, 3, 1, 150, false, 3.0},
        {"computer, long rough, short", LIE_ROUGH, 3, 3, 150, false, 3.0},
        {"caddie, very soft green", LIE_GREEN, 1, 2, 40, true, 1.0},
        {"caddie, very firm green", LIE_GREEN, 5, 2, 50, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundSettings s;
        s.greenCondition = c.greenCondition;
        s.roughLength = c.roughLength;
        const double miss = PlannedMiss(c.lie, c.yards, s, c.caddie);
        EXPECT_LE(miss, c.within) << c.name;
    }
}

// A putt run off the green into the rough is held as the round's rough
// length holds a ball: the longer the rough, the sooner it stops.
TEST(RoundConditions, APuttRunIntoTheRoughStopsByTheRoughLength) {
    // The tee in the middle of a green 10 yd across, rough all round.
    auto course = std::make_shared<coursestore::CourseDef>();
    course->terrain = {0.0f, 0.0f, 1000.0f};
    coursestore::HoleDef h;
    h.number = 1;
    h.par = 3;
    for (auto& t : h.tees) t = APosition(0, 0, 0);
    h.pins = {APosition(0, 0, -5 * kYard)};
    h.line = {APosition(0, 0, 0), APosition(0, 0, -5 * kYard)};
    coursestore::AreaDef rough;
    rough.lie = LIE_ROUGH;
    rough.shape = coursestore::AREA_CAPSULE;
    rough.p[4] = 100 * kYard;
    coursestore::AreaDef green = rough;
    green.lie = LIE_GREEN;
    green.p[4] = 10 * kYard;
    h.areas = {rough, green};
    course->holes.push_back(h);
    double rest[4] = {};
    for (int length = 1; length <= 3; ++length) {
        RoundSettings s;
        s.firstHole = s.lastHole = 1;
        s.roughLength = length;
        std::string error;
        auto round = Round::Create(course, s, &error);
        ASSERT_TRUE(round) << error;
        ASSERT_EQ(round->AddGolfer("G", true, 1.0, nullptr), 0);
        ASSERT_TRUE(round->StartGame());
        ASSERT_TRUE(round->StartHole());
        ASSERT_TRUE(round->GetGolfer(0)->lie & LIE_GREEN);
        // Away from the pin, hard enough to leave the green.
        SwingResult putt;
        putt.plan.club = Clubs::kPutter;
        putt.plan.puttSpeedMps = putt.puttSpeedMps = 6.0;
        ASSERT_TRUE(round->PlayShot(0, putt));
        const golfsim::play::Golfer* g = round->GetGolfer(0);
        EXPECT_TRUE(g->lie & LIE_ROUGH) << length;
        rest[length] = g->ball.z / kYard;
    }
    EXPECT_GT(rest[1], rest[2]);
    EXPECT_GT(rest[2], rest[3]);
}
