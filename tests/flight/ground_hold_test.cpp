// How the ground holds a landing ball: by lie and landing angle, the fringe
// in front of the demo greens, and the course's green condition and rough
// length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/play/Clubs.h"
#include "tests/support/ClubNumbers.h"
#include "tests/support/TestSupport.h"

using namespace golfsim::flight;
using golfsim::play::Clubs;

namespace {

using golfsim::kYard;
constexpr double kPi = 3.14159265358979323846;
using testing_support::kHeathfield;

FlightConfig Conditions(int green, int rough) {
    FlightConfig c;
    c.greenCondition = green;
    c.roughLength = rough;
    return c;
}

// The angle (degrees below the horizontal) the ball comes down at.
double LandingAngle(const Launch& l, Vec3 wind = {}) {
    const FlightResult r = Simulate(l, {}, wind, PlaneGround(LIE_WATER));
    EXPECT_TRUE(r.ok && r.trail.size() >= 2);
    if (r.trail.size() < 2) return 0;
    const Vec3 a = r.trail[r.trail.size() - 2], b = r.trail.back();
    return std::atan2(a.y - b.y, std::hypot(b.x - a.x, b.z - a.z)) * 180 / kPi;
}

// The club's full launch raised or lowered until it comes down at deg.
Launch LandingAt(int club, double deg) {
    Launch l;
    EXPECT_TRUE(Clubs::LaunchFor(club, 1.0, 0, 1.0, &l));
    double lo = -10, hi = 60;
    for (int i = 0; i < 40; ++i) {
        l.launchDeg = (lo + hi) / 2;
        (LandingAngle(l) < deg ? lo : hi) = l.launchDeg;
    }
    EXPECT_NEAR(LandingAngle(l), deg, 0.5);
    return l;
}

Launch Full(int club) {
    Launch l;
    EXPECT_TRUE(Clubs::LaunchFor(club, 1.0, 0, 1.0, &l));
    return l;
}

// Yards run after landing.
double RunAfter(const Launch& l, uint32_t lie, const FlightConfig& c = {}, Vec3 wind = {}) {
    const FlightResult r = Simulate(l, {}, wind, PlaneGround(lie), c);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.finish, Finish::Rest);
    return (r.rest.z - r.landing.z) / kYard;
}

using testing_support::clubs::kDriver;
using testing_support::clubs::kFiveIron;
using testing_support::clubs::kNineIron;
using testing_support::clubs::kSevenIron;
constexpr int kWedge = 17;

}  // namespace

// The same landing runs on no farther on the fringe than on the green, and
// no farther on either, nor in the rough (whose grass cushions it), than on
// the fairway (spinning back counts as none); on every grass a shallower landing
// runs farther, but a full iron coming down at 30 degrees on a green stops
// within about 15 yards.
TEST(GroundHold, FringeAndGreenRunNoFartherThanTheFairway) {
    struct Case {
        const char* name;
        Launch launch;
        Vec3 wind;
    };
    std::vector<Case> cases;
    for (int club : {kDriver, kFiveIron, kSevenIron, kWedge}) {
        for (double deg = 25; deg <= 55; deg += 5)
            cases.push_back({Clubs::Get(club)->name, LandingAt(club, deg), {}});
        for (double tail : {10.0, 20.0}) cases.push_back({Clubs::Get(club)->name, Full(club), {0, 0, tail}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " landing at " + std::to_string(LandingAngle(c.launch, c.wind)) +
                     " degrees, wind behind " + std::to_string(c.wind.z));
        const double fairway = RunAfter(c.launch, LIE_FAIRWAY, {}, c.wind);
        const double green = RunAfter(c.launch, LIE_GREEN, {}, c.wind);
        const double fringe = RunAfter(c.launch, LIE_FRINGE, {}, c.wind);
        EXPECT_LE(green, fairway + 0.1);
        for (int length = 1; length <= 3; ++length)
            EXPECT_LE(std::max(0.0, RunAfter(c.launch, LIE_ROUGH, Conditions(3, length), c.wind)),
                      std::max(0.0, fairway) + 0.1)
                << "rough length " << length;
        EXPECT_LE(std::max(0.0, fringe), std::max(0.0, green) + 0.1);
        EXPECT_LE(green, 25.0) << "nothing runs through a green";
    }
    for (int club : {kFiveIron, kSevenIron, kNineIron, kWedge}) {
        SCOPED_TRACE(Clubs::Get(club)->name);
        double before = -1e9;
        for (double deg : {50.0, 40.0, 35.0, 30.0, 25.0}) {
            const double green = RunAfter(LandingAt(club, deg), LIE_GREEN);
            EXPECT_GE(green, before - 0.3) << deg << " degrees runs farther than steeper";
            if (deg == 30.0) EXPECT_LE(green, 16.0) << "a full iron at 30 degrees stops";
            before = green;
        }
    }
}

// A full iron landing on the fringe in front of each demo green, on the
// line to the pin, stays on the green or its fringe: it does not run
// through into the rough behind.
TEST(GroundHold, TheFringeInFrontOfEveryDemoGreenHoldsAFullIron) {
    coursestore::CourseDef course;
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &course, &error)) << error;
    ASSERT_EQ(course.holes.size(), 18u);
    for (int club : {kFiveIron, kSevenIron}) {
        int held = 0;
        for (const coursestore::HoleDef& hole : course.holes) {
            SCOPED_TRACE(std::string(Clubs::Get(club)->name) + ", hole " + std::to_string(hole.number));
            ASSERT_FALSE(hole.pins.empty());
            ASSERT_GE(hole.line.size(), 2u);
            const CourseGround g(course.terrain, hole);
            const APosition pin = hole.pins[0];
            const APosition& from = hole.line[hole.line.size() - 2];
            const double len = std::hypot(pin.x - from.x, pin.z - from.z);
            const double dx = (pin.x - from.x) / len, dz = (pin.z - from.z) / len;
            // Back from the pin along the line: the green's edge, then the fringe's.
            double greenEdge = 0, fringeEdge = 0;
            GroundSample s;
            for (double d = 0; d < 60 * kYard && !fringeEdge; d += 1) {
                ASSERT_TRUE(g.At(pin.x - dx * d, pin.z - dz * d, &s));
                if (!greenEdge && !(s.lie & LIE_GREEN)) greenEdge = d;
                if (greenEdge && !(s.lie & (LIE_GREEN | LIE_FRINGE))) fringeEdge = d;
            }
            ASSERT_GT(fringeEdge, greenEdge + kYard) << "a fringe in front";
            const double target = (greenEdge + fringeEdge) / 2;
            Launch l = Full(club);
            l.directionDeg = std::atan2(dx, dz) * 180 / kPi;
            FlightConfig config;
            config.cup = Cup{Vec3{pin.x, pin.y, pin.z}};
            // Played from where it comes down mid-fringe.
            double back = target + Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY)).carry;
            FlightResult r;
            for (int i = 0; i < 6; ++i) {
                const double sx = pin.x - dx * back, sz = pin.z - dz * back;
                const double sy = golfsim::course::HeightAt(course.terrain, hole, sx, sz, nullptr);
                r = Simulate(l, {sx, sy, sz}, {}, g, config);
                ASSERT_TRUE(r.ok) << r.error;
                back += target - ((pin.x - r.landing.x) * dx + (pin.z - r.landing.z) * dz);
            }
            ASSERT_TRUE(g.At(r.landing.x, r.landing.z, &s));
            ASSERT_TRUE(s.lie & LIE_FRINGE) << "landed on the fringe";
            const double past = ((r.rest.x - pin.x) * dx + (r.rest.z - pin.z) * dz) / kYard;
            EXPECT_LT(past, 5.0) << "ran past the pin";
            if (r.finish == Finish::Holed || (r.restLie & (LIE_GREEN | LIE_FRINGE))) ++held;
        }
        EXPECT_EQ(held, 18) << Clubs::Get(club)->name;
    }
}

// Green condition 1 (very soft) to 5 (very firm): the firmer the green, the
// farther the same landing runs; a normal green (3) is the flight's default.
TEST(GroundHold, GreenConditionSetsHowFirmTheGreenPlays) {
    struct Case {
        const char* name;
        Launch launch;
        double softestMax, firmestMin;  // yards run at 1 and at 5
    } cases[] = {
        {"5-iron", Full(kFiveIron), 2.5, 7.0},
        {"7-iron", Full(kSevenIron), 0.5, 2.5},
        {"7-iron at 30 degrees", LandingAt(kSevenIron, 30), 12.0, 16.0},
        {"wedge at 30 degrees", LandingAt(kWedge, 30), 6.0, 9.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double run[6] = {};
        for (int g = 1; g <= 5; ++g) run[g] = RunAfter(c.launch, LIE_GREEN, Conditions(g, 2));
        for (int g = 2; g <= 5; ++g) EXPECT_GT(run[g], run[g - 1]) << "condition " << g;
        EXPECT_LE(run[1], c.softestMax);
        EXPECT_GE(run[5], c.firmestMin);
        EXPECT_EQ(run[3], RunAfter(c.launch, LIE_GREEN));
        // The fringe is the green's collar: as firm, and never running farther.
        for (int g = 1; g <= 5; ++g)
            EXPECT_LE(std::max(0.0, RunAfter(c.launch, LIE_FRINGE, Conditions(g, 2))), std::max(0.0, run[g]) + 0.1);
    }
}

// Rough length 1 (short) to 3 (long): the longer the rough, the less a ball
// landing or rolling in it runs; medium (2) is the flight's default.
TEST(GroundHold, RoughLengthSetsHowFarTheRoughLetsABallRun) {
    const Launch chip{30, 20, 3000, 0};
    struct Case {
        const char* name;
        Launch launch;
    } cases[] = {{"driver", Full(kDriver)}, {"7-iron", Full(kSevenIron)}, {"wedge", Full(kWedge)}, {"chip", chip}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double shortRun = RunAfter(c.launch, LIE_ROUGH, Conditions(3, 1));
        const double medium = RunAfter(c.launch, LIE_ROUGH, Conditions(3, 2));
        const double longRun = RunAfter(c.launch, LIE_ROUGH, Conditions(3, 3));
        EXPECT_GT(shortRun, medium * 1.2);
        EXPECT_GT(medium, longRun * 1.2);
        EXPECT_EQ(medium, RunAfter(c.launch, LIE_ROUGH));
    }
    EXPECT_LT(RollDeceleration(LIE_ROUGH, 10, 1), RollDeceleration(LIE_ROUGH, 10, 2));
    EXPECT_LT(RollDeceleration(LIE_ROUGH, 10, 2), RollDeceleration(LIE_ROUGH, 10, 3));
    EXPECT_EQ(RollDeceleration(LIE_ROUGH, 10), RollDeceleration(LIE_ROUGH, 10, 2));
    // Out of range is refused.
    for (auto [green, rough] : {std::pair{0, 2}, {6, 2}, {3, 0}, {3, 4}}) {
        const FlightResult r = Simulate(chip, {}, {}, PlaneGround(LIE_ROUGH), Conditions(green, rough));
        EXPECT_FALSE(r.ok) << green << " " << rough;
        EXPECT_FALSE(r.error.empty());
    }
}
