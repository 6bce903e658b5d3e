#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/Position.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/flight/Putting.h"

using namespace golfsim::flight;

namespace {

using golfsim::kYard;
constexpr double kFoot = 12.0;

// Lies by region along z (inches): a fairway (or `before`) with one other
// lie from `from` on.
class StripGround : public Ground {
public:
    StripGround(uint32_t lie, double from, uint32_t before = LIE_FAIRWAY) : lie_(lie), from_(from), before_(before) {}
    bool At(double, double z, GroundSample* out) const override {
        *out = GroundSample{};
        out->lie = z >= from_ ? lie_ : before_;
        return true;
    }

private:
    uint32_t lie_;
    double from_;
    uint32_t before_;
};

FlightResult FlyLaunch(const Launch& l, const Ground& g, Vec3 wind = {}) { return Simulate(l, Vec3{}, wind, g); }

const Launch kDriverLaunch{167, 10.9, 2686, 0};
const Launch kSevenIronLaunch{120, 16.3, 7097, 0};
const Launch kWedgeLaunch{102, 24.2, 9304, 0};

}  // namespace

// Tour-average launches in calm air carry their measured distances and heights.
TEST(BallFlight, TourAverageCarryAndPeak) {
    struct Case {
        const char* club;
        Launch launch;
        double carryYards, peakYards;
    } cases[] = {
        {"driver", kDriverLaunch, 275, 32},
        {"7-iron", kSevenIronLaunch, 172, 32},
        {"pitching wedge", kWedgeLaunch, 136, 29},
    };
    PlaneGround ground(LIE_FAIRWAY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.club);
        FlightResult r = FlyLaunch(c.launch, ground);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(r.carry / kYard, c.carryYards, c.carryYards * 0.05);
        EXPECT_NEAR(r.peak / kYard, c.peakYards, 5.0);
        EXPECT_NEAR(r.landing.y, 0.0, 1e-6);
        EXPECT_EQ(r.finish, Finish::Rest);
        EXPECT_GT(r.total, r.carry);  // some bounce and roll on the fairway
        EXPECT_NEAR(r.rest.x, 0.0, 1e-6);  // straight shot stays on the line
        for (const Vec3& p : r.trail) ASSERT_GE(p.y, -1e-6);
    }
}

TEST(BallFlight, WindChangesCarry) {
    PlaneGround ground(LIE_FAIRWAY);
    double calm = FlyLaunch(kSevenIronLaunch, ground).carry;
    double head = FlyLaunch(kSevenIronLaunch, ground, Vec3{0, 0, -20}).carry;
    double tail = FlyLaunch(kSevenIronLaunch, ground, Vec3{0, 0, 20}).carry;
    FlightResult cross = FlyLaunch(kSevenIronLaunch, ground, Vec3{20, 0, 0});
    EXPECT_LT(head, calm - 10 * kYard);
    EXPECT_GT(tail, calm + 5 * kYard);
    EXPECT_GT(cross.landing.x, 5 * kYard);  // blown to the right
}

TEST(BallFlight, DirectionTurnsTheShot) {
    PlaneGround ground(LIE_FAIRWAY);
    Launch l = kSevenIronLaunch;
    l.directionDeg = 10;
    FlightResult r = FlyLaunch(l, ground);
    double straight = FlyLaunch(kSevenIronLaunch, ground).carry;
    EXPECT_NEAR(std::atan2(r.landing.x, r.landing.z) * 180 / 3.14159265358979, 10.0, 0.5);
    EXPECT_NEAR(r.carry, straight, 1.0);
}

// How the ground's lie ends or shortens the ball's run after landing.
TEST(BallFlight, LieDecidesBounceAndRoll) {
    PlaneGround fairway(LIE_FAIRWAY), rough(LIE_ROUGH), green(LIE_GREEN), fringe(LIE_FRINGE);
    Launch chip{60, 20, 3000, 0};
    FlightResult onFairway = FlyLaunch(chip, fairway), onRough = FlyLaunch(chip, rough);
    FlightResult onGreen = FlyLaunch(chip, green), onFringe = FlyLaunch(chip, fringe);
    double runFairway = onFairway.total - onFairway.carry, runRough = onRough.total - onRough.carry;
    double runGreen = onGreen.total - onGreen.carry, runFringe = onFringe.total - onFringe.carry;
    EXPECT_LT(runRough, runFairway * 0.5);
    EXPECT_GT(runGreen, runFringe);
    // A green and its fringe are softer than a fairway: the same landing runs no farther there.
    EXPECT_LE(runGreen, runFairway);
    for (const FlightResult* r : {&onFairway, &onRough, &onGreen, &onFringe}) EXPECT_EQ(r->finish, Finish::Rest);

    // Water and out of bounds end the flight where the ball lands.
    const double from = 100 * kYard;
    struct Case {
        uint32_t lie;
        Finish finish;
    } ends[] = {{LIE_WATER | LIE_HAZARD, Finish::Water}, {LIE_OUT_OF_BOUNDS, Finish::OutOfBounds}};
    for (const Case& c : ends) {
        StripGround g(c.lie, from);
        FlightResult r = FlyLaunch(kSevenIronLaunch, g);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.finish, c.finish);
        EXPECT_DOUBLE_EQ(r.rest.z, r.landing.z);
        EXPECT_EQ(r.bounces, 0);
        EXPECT_TRUE(r.restLie & c.lie);
    }
    // Rolling into water also ends it there.
    StripGround pond(LIE_WATER, FlyLaunch(kSevenIronLaunch, fairway).carry + 2 * kYard);
    FlightResult rolledIn = FlyLaunch(kSevenIronLaunch, pond);
    EXPECT_EQ(rolledIn.finish, Finish::Water);
    EXPECT_GT(rolledIn.rest.z, rolledIn.landing.z);

    // A bunker stops the ball where it lands; a steep arrival plugs.
    StripGround bunker(LIE_BUNKER, 0);
    FlightResult wedge = FlyLaunch(kWedgeLaunch, bunker);
    EXPECT_EQ(wedge.finish, Finish::Plugged);
    EXPECT_DOUBLE_EQ(wedge.total, wedge.carry);
    FlightResult low = FlyLaunch(Launch{70, 8, 2000, 0}, bunker);
    EXPECT_EQ(low.finish, Finish::Rest);
    EXPECT_DOUBLE_EQ(low.total, low.carry);
    EXPECT_LT(wedge.total, FlyLaunch(kWedgeLaunch, fairway).total);
}

TEST(BallFlight, RollsDownASlope) {
    // Ground falling to +x: a ball rolling along z drifts right and rolls further downhill.
    PlaneGround side(LIE_FAIRWAY, 0, -0.03, 0);
    FlightResult r = FlyLaunch(Launch{40, 5, 1000, 0}, side);
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.rest.x, r.landing.x + 6);
    PlaneGround down(LIE_FAIRWAY, 0, 0, -0.03), up(LIE_FAIRWAY, 0, 0, 0.03);
    EXPECT_GT(FlyLaunch(Launch{40, 5, 1000, 0}, down).total, FlyLaunch(Launch{40, 5, 1000, 0}, up).total);
    for (const Vec3& p : r.trail) {
        GroundSample g;
        side.At(p.x, p.z, &g);
        ASSERT_GE(p.y, g.height - 1e-6);
    }
}

// A plane's steepest slope lets the flight skip samples and take long steps
// near the ground; a ball flying at a hill, down one or across one still
// lands and stops where the flight sampling the ground on every step does.
TEST(BallFlight, SlopeBoundLandsWhereEverySampleDoes) {
    class EverySample : public Ground {
    public:
        explicit EverySample(const Ground& g) : g_(g) {}
        bool At(double x, double z, GroundSample* out) const override { return g_.At(x, z, out); }

    private:
        const Ground& g_;
    };
    struct Case {
        const char* name;
        double slopeX, slopeZ;
        Launch launch;
    } cases[] = {
        {"into a steep hill", 0, 0.2, kSevenIronLaunch},
        {"down a steep hill", 0, -0.2, kWedgeLaunch},
        {"across a hill", 0.2, 0.05, kDriverLaunch},
        {"low punch up a gentle rise", 0, 0.04, Launch{80, 6, 3000, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneGround plane(LIE_FAIRWAY, 0, c.slopeX, c.slopeZ);
        double slope = 0;
        ASSERT_TRUE(plane.MaxSlope(&slope));
        EXPECT_NEAR(slope, std::hypot(c.slopeX, c.slopeZ), 1e-12);
        EverySample fine(plane);
        FlightResult a = FlyLaunch(c.launch, plane), b = FlyLaunch(c.launch, fine);
        ASSERT_TRUE(a.ok && b.ok);
        EXPECT_EQ(a.finish, b.finish);
        EXPECT_NEAR(a.carry, b.carry, 0.002 * b.carry + 1);
        EXPECT_NEAR(a.airTime, b.airTime, 0.01);
        EXPECT_EQ(a.bounces, b.bounces);
        EXPECT_NEAR(std::hypot(a.rest.x - b.rest.x, a.rest.z - b.rest.z), 0.0, 0.005 * b.total + 6.0);
        for (const Vec3& p : a.trail) {
            GroundSample g;
            plane.At(p.x, p.z, &g);
            ASSERT_GE(p.y, g.height - 1e-6) << p.z;
        }
    }
}

TEST(BallFlight, RefusesBadInput) {
    PlaneGround ground(LIE_FAIRWAY);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Launch launch;
        Vec3 start, wind;
    } cases[] = {
        {{nan, 10, 2000, 0}, {}, {}},
        {{150, inf, 2000, 0}, {}, {}},
        {{150, 10, nan, 0}, {}, {}},
        {{150, 10, 2000, nan}, {}, {}},
        {kDriverLaunch, {nan, 0, 0}, {}},
        {kDriverLaunch, {}, {0, 0, inf}},
        {{-5, 10, 2000, 0}, {}, {}},
        {{150, 95, 2000, 0}, {}, {}},
        {{1e9, 10, 2000, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        FlightResult r = Simulate(c.launch, c.start, c.wind, ground);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
    struct Setting {
        const char* name;
        double FlightConfig::*field;
        double value;
    } settings[] = {
        {"no time step", &FlightConfig::dt, 0},
        {"air step too long", &FlightConfig::airStep, 0.2},
        {"air step not a number", &FlightConfig::airStep, nan},
        {"roll step too long", &FlightConfig::rollStep, 0.5},
        {"no roll spacing", &FlightConfig::rollSpacing, 0},
        {"roll spacing too wide", &FlightConfig::rollSpacing, 200},
        {"roll spacing infinite", &FlightConfig::rollSpacing, inf},
    };
    for (const Setting& c : settings) {
        FlightConfig bad;
        bad.*c.field = c.value;
        EXPECT_FALSE(Simulate(kDriverLaunch, {}, {}, ground, bad).ok) << c.name;
    }
}

// The coarse settings the planner estimates with still fly a drive close to the fine one.
TEST(BallFlight, CoarseSettingsStayClose) {
    PlaneGround ground(LIE_FAIRWAY);
    FlightConfig coarse;
    coarse.dt = 0.005;
    coarse.airStep = 0.05;
    coarse.rollStep = 0.05;
    coarse.rollSpacing = 18;
    const FlightResult fine = Simulate(kDriverLaunch, {}, {}, ground), rough = Simulate(kDriverLaunch, {}, {}, ground, coarse);
    ASSERT_TRUE(rough.ok);
    EXPECT_NEAR(rough.carry, fine.carry, 0.01 * fine.carry);
    EXPECT_NEAR(rough.total, fine.total, 0.02 * fine.total);
}

// A ground that never lets the ball stop ends on the step limit, above the ground.
TEST(BallFlight, StepLimitBoundsTheRun) {
    PlaneGround cliff(LIE_FAIRWAY, 0, 0, -3.0);
    FlightConfig config;
    config.maxSteps = 5000;
    FlightResult r = Simulate(Launch{30, 5, 0, 0}, Vec3{}, Vec3{}, cliff, config);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.finish, Finish::StepLimit);
    EXPECT_GE(r.rest.y, -3.0 * r.rest.z - 1e-6);
}

TEST(Putting, StimpTenRollsTenFeet) {
    PlaneGround green(LIE_GREEN);
    Cup far{Vec3{0, 0, 1e4}};
    PuttResult r = Putt(Vec3{}, 1.83, 0, far, green);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.finish, PuttFinish::Rest);
    EXPECT_NEAR(r.rest.z / kFoot, 10.0, 0.5);
    EXPECT_NEAR(r.distance / kFoot, 10.0, 0.5);
    // A faster green lets the same putt run further.
    PuttConfig fast;
    fast.stimp = 13;
    EXPECT_NEAR(Putt(Vec3{}, 1.83, 0, far, green, fast).rest.z / kFoot, 13.0, 0.65);
}

TEST(Putting, CaptureSpeedDecidesDropOrLipOut) {
    PlaneGround green(LIE_GREEN);
    const double toCup = 5 * kFoot;
    Cup cup{Vec3{0, 0, toCup}};
    const double a = 1.83 * 1.83 / (2 * 10 * 0.3048);
    auto speedAtCup = [&](double v) { return std::sqrt(v * v - 2 * a * toCup * 0.0254); };
    struct Case {
        double atCup;   // m/s reaching the cup
        bool holed;
    } cases[] = {{0.5, true}, {1.5, true}, {1.8, false}, {2.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atCup);
        double v0 = std::sqrt(c.atCup * c.atCup + 2 * a * toCup * 0.0254);
        ASSERT_NEAR(speedAtCup(v0), c.atCup, 1e-9);
        PuttResult r = Putt(Vec3{}, v0, 0, cup, green);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.finish == PuttFinish::Holed, c.holed);
        EXPECT_EQ(r.lippedOut, !c.holed);
        if (c.holed) {
            EXPECT_DOUBLE_EQ(r.rest.z, toCup);
        } else {
            EXPECT_GT(r.rest.z, toCup + cup.radius);
            // Riding over the cup costs speed: it stops well short of the same
            // putt rolling past no cup (a fifth of the speed is two fifths of the roll).
            PuttResult untouched = Putt(Vec3{}, v0, 0, Cup{Vec3{0, 0, 1e4}}, green);
            ASSERT_TRUE(untouched.ok);
            EXPECT_LT(r.rest.z - toCup, 0.8 * (untouched.rest.z - toCup));
        }
    }
    // Short of the cup stays short.
    EXPECT_EQ(Putt(Vec3{}, 0.5, 0, cup, green).finish, PuttFinish::Rest);
    // A fast putt brushing the edge lips out though a centred one at that speed drops.
    PuttResult edge = Putt(Vec3{2.0, 0, 0}, std::sqrt(1.2 * 1.2 + 2 * a * toCup * 0.0254), 0, cup, green);
    EXPECT_EQ(edge.finish, PuttFinish::Rest);
    EXPECT_TRUE(edge.lippedOut);
}

TEST(Putting, BreaksDownhill) {
    // Green falling towards +x; the putt is aimed straight along +z.
    PlaneGround tilted(LIE_GREEN, 0, -0.02, 0);
    PlaneGround flat(LIE_GREEN);
    Cup far{Vec3{0, 0, 1e4}};
    PuttResult r = Putt(Vec3{}, 2.0, 0, far, tilted);
    PuttResult straight = Putt(Vec3{}, 2.0, 0, far, flat);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(straight.rest.x, 0.0, 1e-9);
    EXPECT_GT(r.rest.x, 3.0);  // several inches of break
    EXPECT_LT(r.rest.y, 0.0);  // ended lower than it started
}

// The long steps taken away from the cup roll where the fine ones do and
// leave the cup's verdict alone.
TEST(Putting, LongStepsAwayFromTheCupAgreeWithFineSteps) {
    PlaneGround flat(LIE_GREEN);
    PlaneGround tilted(LIE_GREEN, 0, -0.02, 0.01);
    const double a = 1.83 * 1.83 / (2 * 10 * 0.3048);
    const double toCup = 25 * kFoot;
    auto reaching = [&](double atCup) { return std::sqrt(atCup * atCup + 2 * a * toCup * 0.0254); };
    struct Case {
        const char* name;
        const Ground& ground;
        double speed, dirDeg;
        Vec3 cup;
    } cases[] = {
        {"long breaking putt", tilted, 3.0, -3, {0, 0, 1e4}},
        {"drops at the cup", flat, reaching(1.0), 0, {0, 0, toCup}},
        {"lips out at the cup", flat, reaching(2.0), 0, {0, 0, toCup}},
        {"short of the cup", flat, reaching(0.3) * 0.9, 0, {0, 0, toCup}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PuttConfig fine;
        fine.farStep = fine.dt;
        PuttResult longSteps = Putt(Vec3{}, c.speed, c.dirDeg, Cup{c.cup}, c.ground);
        PuttResult fineSteps = Putt(Vec3{}, c.speed, c.dirDeg, Cup{c.cup}, c.ground, fine);
        ASSERT_TRUE(longSteps.ok && fineSteps.ok);
        EXPECT_EQ(longSteps.finish, fineSteps.finish);
        EXPECT_EQ(longSteps.lippedOut, fineSteps.lippedOut);
        EXPECT_NEAR(std::hypot(longSteps.rest.x - fineSteps.rest.x, longSteps.rest.z - fineSteps.rest.z), 0.0,
                    0.01 * fineSteps.distance + 1.0);
        EXPECT_LT(longSteps.trail.size(), fineSteps.trail.size());
    }
}

TEST(Putting, RefusesBadInputAndEndsOffTheGreen) {
    PlaneGround green(LIE_GREEN);
    Cup cup{Vec3{0, 0, 60}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(Putt(Vec3{}, nan, 0, cup, green).ok);
    EXPECT_FALSE(Putt(Vec3{nan, 0, 0}, 1, 0, cup, green).ok);
    EXPECT_FALSE(Putt(Vec3{}, -1, 0, cup, green).ok);
    EXPECT_FALSE(Putt(Vec3{}, 1, 0, Cup{Vec3{}, 0}, green).ok);
    for (double farStep : {0.0, 0.0005, 0.2, nan}) {
        PuttConfig c;
        c.farStep = farStep;
        EXPECT_FALSE(Putt(Vec3{}, 1, 0, cup, green, c).ok) << farStep;
    }
    StripGround water(LIE_WATER, 24);
    PuttResult r = Putt(Vec3{}, 2.0, 0, Cup{Vec3{0, 0, 1e4}}, water);
    EXPECT_EQ(r.finish, PuttFinish::Water);
}

// The roll on each lie from the same start: the green (stimp 10) runs
// furthest, then its fringe, the fairway, the rough; sand stops the ball
// within inches. A putt is rolled on each, and one running off the green
// into each lie stops in it as that lie holds a ball.
TEST(Roll, EachLieHoldsTheBallAsItsGrassDoes) {
    constexpr double kStart = 2.0;  // m/s
    struct Case {
        const char* lie;
        uint32_t bits;
        double lowM, highM;  // how far a ball at kStart rolls there, metres
    } cases[] = {
        {"green", LIE_GREEN, 3.4, 3.9},           // a stimp of 10 feet for 1.83 m/s
        {"fringe", LIE_FRINGE, 1.6, 2.0},
        {"fairway", LIE_FAIRWAY, 0.9, 1.3},
        {"tee", LIE_TEE_BOX, 0.9, 1.3},
        {"rough", LIE_ROUGH, 0.4, 0.6},
        {"weed rough", LIE_WEED_ROUGH, 0.4, 0.6},
        {"sand", LIE_BUNKER, 0.0, 0.15},
    };
    const Cup far{Vec3{0, 0, 1e5}};
    double before = 1e9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lie);
        PuttResult r = Putt(Vec3{}, kStart, 0, far, PlaneGround(c.bits));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.finish, PuttFinish::Rest);
        const double metres = r.rest.z * kMetresPerInch;
        EXPECT_GE(metres, c.lowM);
        EXPECT_LE(metres, c.highM);
        EXPECT_LE(metres, before + 1e-9) << "rolls no further than on the lie before it";
        before = metres;
        // From the green at the same speed into this lie a metre ahead: it
        // stops inside the lie, its run there as far as the lie allows.
        const StripGround ground(c.bits, 1.0 * kInchesPerMetre, LIE_GREEN);
        PuttResult in = Putt(Vec3{}, kStart, 0, far, ground);
        ASSERT_TRUE(in.ok);
        const double entry = std::sqrt(kStart * kStart - 2 * RollDeceleration(LIE_GREEN, 10) * 1.0);
        const double run = in.rest.z * kMetresPerInch - 1.0;
        EXPECT_GT(run, 0.0);
        EXPECT_LE(run, c.highM * (entry / kStart) * (entry / kStart) + 0.01);
        EXPECT_TRUE(in.restLie & c.bits);
    }
    // A shot landing in sand stays where it lands; on grass it runs on.
    const Launch chip{40, 25, 4000, 0};
    EXPECT_DOUBLE_EQ(FlyLaunch(chip, PlaneGround(LIE_BUNKER)).total, FlyLaunch(chip, PlaneGround(LIE_BUNKER)).carry);
    double run = 1e9;
    for (uint32_t lie : {LIE_GREEN, LIE_FAIRWAY, LIE_ROUGH, LIE_BUNKER}) {
        const FlightResult r = FlyLaunch(chip, PlaneGround(lie));
        EXPECT_LE(r.total - r.carry, run) << lie;
        run = r.total - r.carry;
    }
}

// A ball rolling across the cup is judged by the same capture whatever
// struck it: a putt, or a chip or pitch running out along the ground. Each
// case puts the cup where the ball, as it rolls without one, still has the
// given speed, on its line or off it by a share of the cup's radius.
TEST(Roll, TheCupTakesARollingBallByItsSpeedAndLineWhateverStruckIt) {
    PlaneGround green(LIE_GREEN);
    const double a = RollDeceleration(LIE_GREEN, 10);
    const double radius = Cup{}.radius;
    struct Case {
        const char* name;
        double atCup;   // m/s as the ball reaches the cup
        double offset;  // of the cup's centre from the line, share of its radius
        bool holed;
    } cases[] = {
        {"slow through the centre", 0.5, 0, true},
        {"brisk through the centre", 1.5, 0, true},
        {"just under the capture speed", 1.60, 0, true},
        {"just over the capture speed", 1.66, 0, false},
        {"fast through the centre", 2.5, 0, false},
        {"slow near the rim", 0.5, 0.8, true},
        {"brisk near the rim", 1.5, 0.8, false},
        {"wide of the cup", 0.3, 1.05, false},
    };
    struct Stroke {
        const char* name;
        std::function<void(double cupZ, double cupX, FlightResult* fly, PuttResult* putt)> play;
        double rest;  // inches along z the stroke rolls to with no cup
        double rollFrom;  // from here on the ball is on the ground
    };
    // A chip: flies, bounces, then rolls out along +z.
    const Launch chip{30, 28, 3500, 0};
    const FlightResult open = FlyLaunch(chip, green);
    ASSERT_TRUE(open.ok);
    double rollFrom = 0;
    for (const Vec3& p : open.trail)
        if (p.y > 0.01) rollFrom = p.z;
    // A putt of the same length.
    const double puttSpeed = std::sqrt(2 * a * open.total * kMetresPerInch);
    const Stroke strokes[] = {
        {"chip",
         [&](double z, double x, FlightResult* fly, PuttResult*) {
             FlightConfig config;
             config.cup = Cup{Vec3{x, 0, z}};
             *fly = Simulate(chip, Vec3{}, Vec3{}, green, config);
         },
         open.total, rollFrom},
        {"putt",
         [&](double z, double x, FlightResult*, PuttResult* putt) { *putt = Putt(Vec3{}, puttSpeed, 0, Cup{Vec3{x, 0, z}}, green); },
         Putt(Vec3{}, puttSpeed, 0, Cup{Vec3{0, 0, 1e5}}, green).rest.z, 0},
    };
    for (const Stroke& s : strokes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + ", " + c.name);
            // v^2 = 2 a (rest - z): where the ball still rolls at c.atCup.
            const double z = s.rest - c.atCup * c.atCup / (2 * a) * kInchesPerMetre;
            ASSERT_GT(z - radius, s.rollFrom) << "the cup lies where the ball rolls";
            FlightResult fly;
            PuttResult putt;
            s.play(z, c.offset * radius, &fly, &putt);
            const bool holed = fly.ok ? fly.finish == Finish::Holed : putt.finish == PuttFinish::Holed;
            const bool lipped = fly.ok ? fly.lippedOut : putt.lippedOut;
            const Vec3 rest = fly.ok ? fly.rest : putt.rest;
            ASSERT_TRUE(fly.ok || putt.ok);
            EXPECT_EQ(holed, c.holed);
            if (holed) {
                EXPECT_NEAR(rest.z, z, 1e-9);
                EXPECT_NEAR(rest.x, c.offset * radius, 1e-9);
            } else {
                EXPECT_GT(rest.z, z + radius) << "rolled past";
                EXPECT_EQ(lipped, c.offset < 1.0) << "rode over the cup";
            }
        }
    }
    // In the air over the cup the ball does not drop: the chip lands and
    // runs on as with no cup at all.
    for (double share : {0.3, 0.6, 0.9}) {
        SCOPED_TRACE(share);
        FlightConfig config;
        config.cup = Cup{Vec3{0, 0, open.landing.z * share}};
        const FlightResult over = Simulate(chip, Vec3{}, Vec3{}, green, config);
        ASSERT_TRUE(over.ok);
        EXPECT_EQ(over.finish, Finish::Rest);
        EXPECT_FALSE(over.lippedOut);
        EXPECT_DOUBLE_EQ(over.rest.z, open.rest.z);
    }
    // A cup that is no cup is refused.
    FlightConfig bad;
    bad.cup = Cup{Vec3{0, 0, 100}, 0};
    EXPECT_FALSE(Simulate(chip, Vec3{}, Vec3{}, green, bad).ok);
    bad.cup = Cup{Vec3{std::numeric_limits<double>::quiet_NaN(), 0, 100}};
    EXPECT_FALSE(Simulate(chip, Vec3{}, Vec3{}, green, bad).ok);
}
