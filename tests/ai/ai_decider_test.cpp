// Computer golfers' decisions on small made-up holes and their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/flight/Putting.h"
#include "libs/golfsim/play/AIPlanner.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GameDecider.h"
#include "libs/golfsim/play/GolferProfile.h"

using namespace golfsim::play;
using golfsim::flight::Finish;
using golfsim::flight::FlightResult;
using golfsim::flight::PlaneGround;
using golfsim::flight::Vec3;

namespace {

// Games and rounds are seeded with small numbers (a base plus the pairing,
// or 1, 2, 3 ...). Their first draws are spread over [0, 1) as any later
// ones: a computer golfer's first shot is no likelier a mishit.
TEST(Rng, FirstDrawsFromSmallSeedsAreSpreadOut) {
    for (const uint64_t base : {uint64_t{0}, uint64_t{0x5EED}}) {
        double sum = 0, lowest = 1;
        constexpr int kSeeds = 64;
        for (int k = 0; k < kSeeds; ++k) {
            Rng rng(base + static_cast<uint64_t>(k));
            const double first = rng.Uniform();
            sum += first;
            lowest = std::min(lowest, first);
        }
        EXPECT_NEAR(sum / kSeeds, 0.5, 0.12) << "seeds from " << base;
        EXPECT_GT(lowest, 1e-4) << "seeds from " << base;
    }
}

using golfsim::kYard;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

AIAbilityVal Ability(double yards, double accuracy, double putts, double score, double gir, double sand,
                     double scrambling) {
    AIAbilityVal v;
    v.drivingDistance = static_cast<float>(yards * kYard);
    v.drivingAccuracy = static_cast<float>(accuracy);
    v.puttsPerHole = static_cast<float>(putts);
    v.averageScore = static_cast<float>(score);
    v.greensInReg = static_cast<float>(gir);
    v.sandSaves = static_cast<float>(sand);
    v.scrambling = static_cast<float>(scrambling);
    return v;
}
const AIAbilityVal kStrong = Ability(300, 0.78, 1.70, 69.0, 0.68, 0.50, 0.58);
const AIAbilityVal kWeak = Ability(220, 0.45, 2.10, 92.0, 0.30, 0.20, 0.30);

uint32_t Bag(std::initializer_list<int> clubs) {
    uint32_t b = 0;
    for (int c : clubs) b |= 1u << c;
    return b;
}

// The plan flown as planned, no errors, with the round's own flight.
FlightResult Fly(const ShotPlan& plan, const ShotContext& ctx) {
    golfsim::flight::Launch l;
    EXPECT_TRUE(Clubs::LaunchFor(plan.club, plan.power, 0.0, ctx.powerAttr, &l));
    l.directionDeg = plan.aimDeg;
    return golfsim::flight::Simulate(l, ctx.ball, ctx.windMph, *ctx.ground);
}

ShotContext Flat(const golfsim::flight::Ground& g, double yards, uint32_t lie, uint32_t bag) {
    ShotContext c;
    c.ground = &g;
    c.lie = lie;
    c.strokes = (lie & LIE_TEE_BOX) ? 0 : 1;
    c.bag = bag;
    c.pin = {0, 0, yards * kYard};
    return c;
}

TEST(AIDecider, ClubByDistanceAndBag) {
    const uint32_t full = Clubs::StandardBag();
    const uint32_t noMidIrons = full & ~Bag({13, 14, 15});
    struct Case {
        double yards;
        uint32_t lie, bag;
        int club;
    } cases[] = {
        {310, LIE_TEE_BOX, full, 0},        // driver off the tee, past the 3 wood
        {300, LIE_FAIRWAY, full, 2},        // not off the fairway: 3 wood
        {180, LIE_FAIRWAY, full, 14},       // 7 iron: a full iron stops near where it lands
        {150, LIE_FAIRWAY, full, 16},       // 9 iron
        {100, LIE_FAIRWAY, full, 19},       // lob wedge
        {20, LIE_FAIRWAY, full, 19},        // a pitch
        {180, LIE_FAIRWAY, noMidIrons, 12}, // 6 to 8 irons left home: the 5 iron
        {60, LIE_FAIRWAY, Bag({12, 20}), 12},
    };
    PlaneGround g(LIE_FAIRWAY);
    AIDecider ai(kStrong);
    double lastYards = 1e9;
    int lastClub = -1;
    for (const Case& c : cases) {
        ShotContext ctx = Flat(g, c.yards, c.lie, c.bag);
        ShotPlan p = ai.Plan(ctx);
        EXPECT_EQ(p.club, c.club) << c.yards << " yd";
        EXPECT_TRUE(c.bag & (1u << p.club)) << c.yards;
        FlightResult r = Fly(p, ctx);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(r.rest.z / kYard, c.yards, std::max(2.0, 0.03 * c.yards)) << c.yards << " yd";
        EXPECT_NEAR(r.rest.x / kYard, 0, 1.0) << c.yards << " yd";
        if (c.bag == full && !(c.lie & LIE_TEE_BOX)) {
            if (c.yards < lastYards) {
                EXPECT_GE(p.club, lastClub) << c.yards;
            }
            lastYards = c.yards;
            lastClub = p.club;
        }
    }
}

// Ground tilted only under the ball (rising by riseX inches per inch to
// +x and riseZ to +z), level and flat everywhere else: what the slope does
// to the launch, and nothing to the flight.
class TiltAtBall : public golfsim::flight::Ground {
public:
    TiltAtBall(double riseX, double riseZ) : riseX_(riseX), riseZ_(riseZ) {}
    bool At(double x, double z, golfsim::flight::GroundSample* out) const override {
        out->height = 0;
        out->lie = LIE_FAIRWAY;
        out->normal = {0, 1, 0};
        if (std::hypot(x, z) < 2 * kYard) {
            const double n = std::sqrt(riseX_ * riseX_ + riseZ_ * riseZ_ + 1);
            out->normal = {-riseX_ / n, 1 / n, -riseZ_ / n};
        }
        return true;
    }

private:
    double riseX_, riseZ_;
};

// The plan struck as the round strikes it: the golfer's launch from the
// lie and the slope at the ball, then the aim.
FlightResult FlyAsTheRound(const ShotPlan& plan, const ShotContext& ctx) {
    golfsim::flight::Launch l;
    GolferProfile g = ctx.golfer;
    g.power = ctx.powerAttr;
    const golfsim::play::LieSetting lie = LieOf(ctx);
    EXPECT_TRUE(Clubs::LaunchFor(plan.club, plan.power, 0.0, g, lie, &l));
    Clubs::ApplySlope(plan.club, lie.normal, plan.aimDeg, g, &l);
    l.directionDeg += plan.aimDeg;
    return golfsim::flight::Simulate(l, ctx.ball, ctx.windMph, *ctx.ground);
}

// The slope at the ball is planned for: uphill the ball flies higher and
// shorter, downhill lower, above the feet it is pulled and below them
// pushed; the plan allows for each and the ball finishes near the pin.
TEST(AIDecider, TheSlopeAtTheBallIsPlayed) {
    const struct {
        const char* name;
        double riseX, riseZ;
    } cases[] = {{"flat", 0, 0},          {"uphill", 0, 0.2},           {"downhill", 0, -0.2},
                 {"above the feet", 0.2, 0}, {"below the feet", -0.2, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        TiltAtBall ground(row.riseX, row.riseZ);
        ShotContext ctx = Flat(ground, 160, LIE_FAIRWAY, Clubs::StandardBag());
        ctx.golfer = golfsim::play::ComputerProfile(kStrong);
        ctx.powerAttr = ctx.golfer.power;
        AIDecider ai(kStrong);
        const ShotPlan p = ai.Plan(ctx);
        const FlightResult r = FlyAsTheRound(p, ctx);
        ASSERT_TRUE(r.ok) << r.error;
        // Unplanned, the slopes cost 10 to 30 yd; a change of club to make up
        // an uphill lie's loss is judged by two coarse flights.
        EXPECT_NEAR(r.rest.z / kYard, 160, 8) << "club " << p.club;
        EXPECT_NEAR(r.rest.x / kYard, 0, 3) << "club " << p.club;
    }
}

TEST(AIDecider, WindIsAllowedFor) {
    PlaneGround g(LIE_FAIRWAY);
    AIDecider ai(kStrong);
    for (Vec3 wind : {Vec3{10, 0, 0}, Vec3{0, 0, -12}, Vec3{0, 0, 12}}) {
        ShotContext ctx = Flat(g, 160, LIE_FAIRWAY, Clubs::StandardBag());
        ctx.windMph = wind;
        ShotPlan p = ai.Plan(ctx);
        FlightResult r = Fly(p, ctx);
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(r.rest.z / kYard, 160, 5) << wind.x << "," << wind.z;
        EXPECT_NEAR(r.rest.x / kYard, 0, 3) << wind.x << "," << wind.z;
    }
}

// A flat hole: rough and fairway down +z, a green, and one more area.
struct MadeHole {
    coursestore::HoleDef hole;
    coursestore::TerrainDef flat{0.0f, 0.0f, 1000.0f};
    MadeHole(double greenYards, coursestore::AreaDef extra) {
        auto capsule = [](uint32_t lie, double z0, double z1, double r) {
            coursestore::AreaDef a;
            a.lie = lie;
            a.shape = coursestore::AREA_CAPSULE;
            a.p[0] = 0;
            a.p[1] = static_cast<float>(z0 * kYard);
            a.p[2] = 0;
            a.p[3] = static_cast<float>(z1 * kYard);
            a.p[4] = static_cast<float>(r * kYard);
            return a;
        };
        hole.par = greenYards > 250 ? 5 : 3;
        hole.areas.push_back(capsule(LIE_ROUGH, -10, greenYards + 30, 50));
        hole.areas.push_back(capsule(LIE_FAIRWAY, 30, greenYards - 20, 18));
        hole.areas.push_back(capsule(LIE_TEE_BOX, -3, 3, 4));
        coursestore::AreaDef green;
        green.lie = LIE_GREEN;
        green.p[1] = static_cast<float>(greenYards * kYard);
        green.p[2] = 14 * kYard;
        green.p[3] = 16 * kYard;
        hole.areas.push_back(green);
        hole.areas.push_back(extra);
        hole.line = {APosition(0, 0, 0), APosition(0, 0, static_cast<float>(greenYards * kYard))};
        for (auto& t : hole.tees) t = APosition(0, 0, 0);
    }
};

coursestore::AreaDef Water(double zYards, double rx, double rz) {
    coursestore::AreaDef a;
    a.lie = LIE_WATER;
    a.p[1] = static_cast<float>(zYards * kYard);
    a.p[2] = static_cast<float>(rx * kYard);
    a.p[3] = static_cast<float>(rz * kYard);
    return a;
}

TEST(AIDecider, StaysOutOfWaterOnTheDirectLine) {
    struct Case {
        const char* name;
        double green;
        coursestore::AreaDef water;
        double pinOffset;  // yards past the green's middle
        bool layUp;        // must stop short of the water
    } cases[] = {
        {"creek across a par 5 where a drive finishes", 520, Water(280, 70, 22), 0, true},
        {"pond in front of a par 3 with the pin at the front", 165, Water(135, 40, 12), -10, false},
    };
    AIDecider ai(kStrong);
    for (const Case& c : cases) {
        MadeHole h(c.green, c.water);
        golfsim::flight::CourseGround ground(h.flat, h.hole);
        ShotContext ctx;
        ctx.hole = &h.hole;
        ctx.ground = &ground;
        ctx.lie = LIE_TEE_BOX;
        ctx.bag = Clubs::StandardBag();
        ctx.pin = {0, 0, (c.green + c.pinOffset) * kYard};
        // The straight full driver is a real danger here.
        ShotPlan driver{0, 0, 1.0, 0};
        if (c.layUp) {
            EXPECT_EQ(Fly(driver, ctx).finish, Finish::Water) << c.name;
        }

        ShotPlan p = ai.Plan(ctx);
        FlightResult r = Fly(p, ctx);
        ASSERT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.finish, Finish::Rest) << c.name;
        EXPECT_FALSE(r.restLie & LIE_WATER) << c.name;
        const double nearEdge = (c.water.p[1] - c.water.p[3]) / kYard;
        if (c.layUp) {
            EXPECT_LT(r.rest.z / kYard, nearEdge - 5) << c.name;
        } else {
            EXPECT_GT(r.landing.z / kYard, (c.water.p[1] + c.water.p[3]) / kYard + 3) << c.name;
        }
        EXPECT_FALSE(r.restLie & LIE_OUT_OF_BOUNDS) << c.name;

        // With the golfer's errors the water is rarely found.
        Rng rng(11);
        int wet = 0;
        const int n = 60;
        for (int i = 0; i < n; ++i) {
            SwingResult s = ai.Decide(ctx, rng);
            golfsim::flight::Launch l;
            ASSERT_TRUE(Clubs::LaunchFor(s.plan.club, s.power, 0.0, ctx.powerAttr, &l));
            l.directionDeg = s.plan.aimDeg + s.errorDeg;
            if (golfsim::flight::Simulate(l, ctx.ball, ctx.windMph, ground).finish == Finish::Water) ++wet;
        }
        EXPECT_LE(wet, n / 10) << c.name;
    }
}

// A par 3 at the end of a short hitter's reach, water short of the green
// out to where his full driver lands: he lays up short of the water and
// pitches on, where a long hitter takes it on; with their errors neither
// finds the water often.
TEST(AIDecider, AShortHitterLaysUpShortOfWaterHeCannotCarry) {
    MadeHole h(200, Water(166, 40, 24));  // water 142 to 190 yards
    golfsim::flight::CourseGround ground(h.flat, h.hole);
    struct Case {
        const char* name;
        AIAbilityVal record;
        bool layUp;
    } cases[] = {
        {"short hitter", Ability(200, 0.40, 2.20, 92.0, 0.15, 0.30, 0.30), true},
        {"long hitter", kStrong, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AIDecider ai(c.record);
        ShotContext ctx;
        ctx.hole = &h.hole;
        ctx.ground = &ground;
        ctx.lie = LIE_TEE_BOX;
        ctx.bag = Clubs::StandardBag();
        ctx.powerAttr = AIDecider::PowerAttrFor(c.record);
        ctx.pin = {0, 0, 200 * kYard};
        const FlightResult r = Fly(ai.Plan(ctx), ctx);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.finish, Finish::Rest);
        if (c.layUp) {
            EXPECT_LT(r.rest.z / kYard, 142.0 - 3) << "carried to " << r.carry / kYard;
        } else {
            EXPECT_GT(r.landing.z / kYard, 190.0 + 3);
        }
        Rng rng(5);
        int wet = 0;
        const int n = 40;
        for (int i = 0; i < n; ++i) {
            const SwingResult s = ai.Decide(ctx, rng);
            if (s.missed) continue;
            golfsim::flight::Launch l;
            ASSERT_TRUE(Clubs::LaunchFor(s.plan.club, s.power, 0.0, ctx.powerAttr, &l));
            l.directionDeg = s.plan.aimDeg + s.errorDeg;
            if (golfsim::flight::Simulate(l, ctx.ball, ctx.windMph, ground).finish == Finish::Water) ++wet;
        }
        EXPECT_LE(wet, n / 10);
    }
}

TEST(AIDecider, PuttsFinishNearOrInTheCup) {
    struct Case {
        const char* name;
        double slopeX, slopeZ, feet;
    } cases[] = {
        {"flat 10 ft", 0, 0, 10},
        {"flat 30 ft", 0, 0, 30},
        {"across the slope 15 ft", 0.02, 0, 15},
        {"across the other way 25 ft", -0.015, 0, 25},
        {"downhill 20 ft", 0, -0.015, 20},
        {"uphill 20 ft", 0, 0.02, 20},
    };
    AIDecider ai(kStrong);
    for (const Case& c : cases) {
        PlaneGround g(LIE_GREEN, 0, c.slopeX, c.slopeZ);
        ShotContext ctx;
        ctx.ground = &g;
        ctx.lie = LIE_GREEN;
        ctx.bag = Clubs::StandardBag();
        ctx.pin = {0, c.slopeZ * c.feet * 12, c.feet * 12};
        ShotPlan p = ai.Plan(ctx);
        ASSERT_EQ(p.club, Clubs::kPutter) << c.name;
        golfsim::flight::Cup cup;
        cup.centre = ctx.pin;
        golfsim::flight::PuttResult r = golfsim::flight::Putt(ctx.ball, p.puttSpeedMps, p.aimDeg, cup, g);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.finish, golfsim::flight::PuttFinish::Holed) << c.name;
        // Without a cup the ball dies a little past it.
        golfsim::flight::Cup away;
        away.centre = {1e6, 0, 1e6};
        r = golfsim::flight::Putt(ctx.ball, p.puttSpeedMps, p.aimDeg, away, g);
        double past = std::hypot(r.rest.x, r.rest.z) - c.feet * 12;
        EXPECT_GT(past, 3) << c.name;
        EXPECT_LT(past, 30) << c.name;
        // The aim goes up the slope: a slope rising to +x pulls the ball to -x.
        if (c.slopeX > 0) {
            EXPECT_GT(p.aimDeg, 0.2) << c.name;
        }
        if (c.slopeX < 0) {
            EXPECT_LT(p.aimDeg, -0.2) << c.name;
        }
        if (c.slopeX == 0) {
            EXPECT_NEAR(p.aimDeg, 0, 0.05) << c.name;
        }
    }
}

double Sd(const std::vector<double>& v) {
    double m = 0, s = 0;
    for (double x : v) m += x;
    m /= static_cast<double>(v.size());
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / static_cast<double>(v.size()));
}

struct Dispersion {
    double dir, power;
    int missed;
};

// roundStrokes and roundPar: the finished holes of the round (none: 0, 0).
Dispersion Draw(const AIAbilityVal& a, const ShotPlan& plan, uint32_t lie, int n, int roundStrokes = 0,
                int roundPar = 0) {
    AIDecider ai(a);
    ShotContext ctx;
    ctx.lie = lie;
    ctx.roundStrokes = roundStrokes;
    ctx.roundPar = roundPar;
    ctx.bag = Clubs::StandardBag();
    Rng rng(2024);
    std::vector<double> dir, power;
    int missed = 0;
    for (int i = 0; i < n; ++i) {
        SwingResult s = ai.Hit(plan, ctx, rng);
        EXPECT_EQ(s.plan.club, plan.club);
        if (s.missed) {
            ++missed;
            continue;
        }
        dir.push_back(s.errorDeg);
        power.push_back(Clubs::IsPutter(plan.club) ? s.puttSpeedMps / plan.puttSpeedMps : s.power / plan.power);
    }
    return {Sd(dir), Sd(power), missed};
}

TEST(AIDecider, ErrorsShrinkWithAbility) {
    struct Case {
        const char* name;
        ShotPlan plan;
        uint32_t lie;
    } cases[] = {
        {"driver", {0, 0, 1.0, 0}, LIE_TEE_BOX},
        {"7 iron", {14, 0, 0.9, 0}, LIE_FAIRWAY},
        {"bunker wedge", {18, 0, 0.4, 0}, LIE_BUNKER},
        {"putt", {Clubs::kPutter, 0, 1, 2.0}, LIE_GREEN},
    };
    const int n = 3000;
    for (const Case& c : cases) {
        Dispersion strong = Draw(kStrong, c.plan, c.lie, n), weak = Draw(kWeak, c.plan, c.lie, n);
        EXPECT_GT(strong.dir, 0) << c.name;
        EXPECT_GT(strong.power, 0) << c.name;
        EXPECT_LT(strong.dir * 1.3, weak.dir) << c.name;
        EXPECT_LT(strong.power * 1.3, weak.power) << c.name;
        EXPECT_EQ(strong.missed, 0) << c.name;
        if (Clubs::IsPutter(c.plan.club)) {
            EXPECT_EQ(weak.missed, 0) << c.name;
        } else {
            // Weak golfers now and then miss the ball outright.
            EXPECT_GT(weak.missed, 0) << c.name;
            EXPECT_LT(weak.missed, n / 20) << c.name;
        }
    }
    // Sand is harder than the fairway for the same golfer and club.
    ShotPlan wedge{18, 0, 0.4, 0};
    EXPECT_GT(Draw(kStrong, wedge, LIE_BUNKER, n).dir, Draw(kStrong, wedge, LIE_FAIRWAY, n).dir * 1.2);
}

// A record's fairways figure is what its drives do: off the tee the
// driver's direction error keeps a drive of the record's distance within
// 15 yards of the line (a 30-yard fairway) about as often as the record's
// accuracy says, for weak records as for strong ones. (Drives narrowed by
// the level of the average score found 78 to 86% of fairways for records
// of 35 to 55%.)
TEST(AIDecider, DrivesFindTheRecordsShareOfFairways) {
    const struct {
        const char* name;
        AIAbilityVal record;
    } records[] = {
        {"100", Ability(180, 0.35, 2.30, 100.0, 0.05, 0.10, 0.15)},
        {"100 short", Ability(165, 0.35, 2.30, 100.0, 0.05, 0.10, 0.15)},
        {"92", Ability(200, 0.40, 2.20, 92.0, 0.15, 0.45, 0.50)},
        {"82", Ability(230, 0.55, 1.95, 82.0, 0.35, 0.25, 0.35)},
        {"80", Ability(240, 0.55, 1.95, 80.0, 0.40, 0.45, 0.50)},
        {"74", Ability(260, 0.62, 1.85, 74.0, 0.55, 0.40, 0.50)},
        {"69", Ability(300, 0.78, 1.70, 69.0, 0.72, 0.45, 0.50)},
    };
    const ShotPlan driver{0, 0, 1.0, 0};
    const int n = 4000;
    for (const auto& r : records) {
        AIDecider ai(r.record);
        ShotContext ctx;
        ctx.lie = LIE_TEE_BOX;
        ctx.bag = Clubs::StandardBag();
        Rng rng(7);
        const double yards = r.record.drivingDistance / kYard;
        int hit = 0, struck = 0;
        for (int i = 0; i < n; ++i) {
            const SwingResult s = ai.Hit(driver, ctx, rng);
            if (s.missed) continue;
            ++struck;
            if (std::fabs(std::tan(s.errorDeg * kDegToRad)) * yards <= 15.0) ++hit;
        }
        EXPECT_NEAR(static_cast<double>(hit) / struck, r.record.drivingAccuracy, 0.06) << r.name;
    }
}

// Pitches and chips scatter by the record's standard: published shot
// tracking puts a scratch golfer's chips from inside 25 yards some 10 to
// 14 feet away and a high handicapper's well beyond, so a 20-yard chip's
// scatter (its line and length, in feet) widens from a tour record's to a
// club golfer's and again to a beginner's. (Chips narrowed with the full
// swing by the average's level finished 7 to 11 feet away for records of
// 82 to 100, as a 5-handicap's do.)
TEST(AIDecider, ChipsScatterByTheRecordsStandard) {
    const ShotPlan chip{18, 0, 0.3, 0};
    const int n = 3000;
    auto scatterFeet = [&](const AIAbilityVal& record) {
        const Dispersion d = Draw(record, chip, LIE_FAIRWAY, n);
        constexpr double kFeet = 60.0;  // a 20-yard chip
        return std::hypot(kFeet * std::tan(d.dir * kDegToRad), kFeet * d.power);
    };
    const double tour = scatterFeet(Ability(300, 0.78, 1.70, 69.0, 0.72, 0.45, 0.50));
    const struct {
        const char* name;
        AIAbilityVal record;
        double atLeast;  // times the tour record's scatter
    } records[] = {
        {"80", Ability(240, 0.55, 1.95, 80.0, 0.40, 0.45, 0.50), 2.0},
        {"82", Ability(230, 0.55, 1.95, 82.0, 0.35, 0.25, 0.35), 2.2},
        {"92", Ability(200, 0.40, 2.20, 92.0, 0.15, 0.45, 0.50), 2.8},
        {"100", Ability(180, 0.35, 2.30, 100.0, 0.05, 0.10, 0.15), 3.5},
    };
    double previous = tour;
    for (const auto& r : records) {
        const double feet = scatterFeet(r.record);
        EXPECT_GT(feet, r.atLeast * tour) << r.name;
        EXPECT_GT(feet, previous) << r.name;
        previous = feet;
    }
}

// Approaches and long putts by the record's standard, against published
// shot-tracking figures. From 150 yards a tour player finishes about 25
// feet from the pin and a scratch golfer 37 to 41; a 5-handicap 58 and a
// 25-handicap some 118. From 30 feet and more a scratch golfer's first
// putt stops 4.6 feet away and a 15-handicap's 7.2. (Irons narrowed by the
// average's level finished 25 and 31 feet away for records of 80 and 92, as
// a tour player's, and their long putts stopped 8 and 10 feet away: greens
// were hit as a tour player's and the strokes lost on the putting surface.)
TEST(AIDecider, ApproachesAndLongPuttsFollowTheRecordsStandard) {
    const struct {
        const char* name;
        AIAbilityVal record;
        double approachLo, approachHi;  // mean feet from the pin from 150 yards
        double leaveLo, leaveHi;        // mean feet from the cup after a 45-foot putt
    } records[] = {
        {"69", Ability(300, 0.78, 1.70, 69.0, 0.72, 0.45, 0.50), 18, 36, 2.0, 4.0},
        {"80", Ability(240, 0.55, 1.95, 80.0, 0.40, 0.45, 0.50), 45, 80, 3.0, 5.5},
        {"92", Ability(200, 0.40, 2.20, 92.0, 0.15, 0.45, 0.50), 53, 130, 4.0, 7.0},
    };
    PlaneGround green(LIE_GREEN);
    const int approaches = 400, putts = 400;
    for (const auto& r : records) {
        SCOPED_TRACE(r.name);
        AIDecider ai(r.record);
        Rng rng(11);
        ShotContext ctx = Flat(green, 150, LIE_FAIRWAY, Clubs::StandardBag());
        ctx.powerAttr = AIDecider::PowerAttrFor(r.record);
        const ShotPlan plan = ai.Plan(ctx);
        double feet = 0;
        int flown = 0;
        for (int i = 0; i < approaches; ++i) {
            const SwingResult s = ai.Hit(plan, ctx, rng);
            if (s.missed) continue;
            golfsim::flight::Launch l;
            ASSERT_TRUE(Clubs::LaunchFor(s.plan.club, s.power, 0.0, ctx.powerAttr, &l));
            l.directionDeg = s.plan.aimDeg + s.errorDeg;
            const FlightResult f = golfsim::flight::Simulate(l, ctx.ball, ctx.windMph, green);
            ASSERT_TRUE(f.ok);
            feet += std::hypot(f.rest.x - ctx.pin.x, f.rest.z - ctx.pin.z) / 12.0;
            ++flown;
        }
        feet /= flown;
        // Long putts: the first putt from 45 feet on a flat green.
        double leave = 0;
        for (int i = 0; i < putts; ++i) {
            ShotContext p = Flat(green, 15, LIE_GREEN, Clubs::StandardBag());
            golfsim::flight::Cup cup;
            cup.centre = p.pin;
            const SwingResult s = ai.Hit(ai.Plan(p), p, rng);
            const golfsim::flight::PuttResult pr =
                golfsim::flight::Putt(p.ball, s.puttSpeedMps, s.plan.aimDeg + s.errorDeg, cup, green);
            ASSERT_TRUE(pr.ok) << pr.error;
            if (pr.finish != golfsim::flight::PuttFinish::Holed)
                leave += std::hypot(pr.rest.x - p.pin.x, pr.rest.z - p.pin.z) / 12.0;
        }
        leave /= putts;
        std::printf("%s: %.1f ft from 150 yd, %.1f ft from 45 ft\n", r.name, feet, leave);
        EXPECT_GT(feet, r.approachLo);
        EXPECT_LT(feet, r.approachHi);
        EXPECT_GT(leave, r.leaveLo);
        EXPECT_LT(leave, r.leaveHi);
    }
}

// A missed fairway costs a weak record about what it costs a club golfer:
// from medium rough with the ball sitting down, the computer golfer the
// game enters for a record loses at most a quarter more of a 7-iron's ball
// speed than a golfer of full recovery (its sand saves and scrambling
// already widen its bunker and short-game spreads). At no recovery the
// grass took half as much again, and a weak record's missed fairways cost
// it twice a club golfer's strokes.
TEST(AIDecider, TheRoughCostsAWeakRecordLittleMoreThanAStrongOne) {
    const AIAbilityVal records[] = {
        Ability(150, 0.30, 2.30, 100.0, 0.05, 0.10, 0.10), Ability(180, 0.35, 2.30, 100.0, 0.05, 0.10, 0.15),
        Ability(230, 0.55, 1.95, 82.0, 0.35, 0.25, 0.35),   Ability(240, 0.55, 1.95, 80.0, 0.40, 0.45, 0.50),
        Ability(310, 0.78, 1.70, 67.5, 0.76, 0.66, 0.70),
    };
    LieSetting down;
    down.lie = LIE_ROUGH;
    down.roughLength = 2;
    down.sit = 0;
    const double fullLoss = 1 - LieEffectFor(14, down, 1.0).speed;
    ASSERT_GT(fullLoss, 0.05);
    for (const AIAbilityVal& r : records) {
        const double loss = 1 - LieEffectFor(14, down, ComputerProfile(r).recovery).speed;
        EXPECT_GE(loss, fullLoss - 1e-9) << r.averageScore;
        EXPECT_LE(loss, 1.25 * fullLoss + 1e-6) << r.averageScore;
    }
}

// The round so far does not steer a golfer's play: behind its record's
// pace or ahead of it (its average score per par 72 of the holes played),
// it hits with the spreads it started with. (Play steered to the pace made
// a round's nines anti-correlated and its scores spread too little.)
TEST(AIDecider, TheRoundSoFarDoesNotSteerThePlay) {
    const AIAbilityVal member = Ability(240, 0.55, 1.95, 80.0, 0.40, 0.45, 0.5);
    const struct {
        const char* name;
        ShotPlan plan;
        uint32_t lie;
    } shots[] = {
        {"driver", {0, 0, 1.0, 0}, LIE_TEE_BOX},
        {"7 iron", {14, 0, 0.9, 0}, LIE_FAIRWAY},
        {"putt", {Clubs::kPutter, 0, 1, 2.0}, LIE_GREEN},
    };
    // Nine holes of par 36: on the record's pace it has taken 40 strokes.
    const struct {
        int strokes, par;
    } rounds[] = {{40, 36}, {46, 36}, {35, 36}, {90, 36}, {20, 36}};
    const int n = 500;
    for (const auto& shot : shots) {
        const Dispersion fresh = Draw(member, shot.plan, shot.lie, n);
        for (const auto& r : rounds) {
            SCOPED_TRACE(testing::Message() << shot.name << ", " << r.strokes << " strokes to par " << r.par);
            const Dispersion d = Draw(member, shot.plan, shot.lie, n, r.strokes, r.par);
            EXPECT_DOUBLE_EQ(d.dir, fresh.dir);
            EXPECT_DOUBLE_EQ(d.power, fresh.power);
            EXPECT_EQ(d.missed, fresh.missed);
        }
    }
}

// The day's form: drawn once, at the golfer's first shot, from the round's
// stream; every spread of the record times it for the whole round; over
// many rounds its log centres on 0 with a spread of kFormSd (about 7.5%,
// which with the shots' own errors spreads 18-hole scores 3 to 5 strokes).
TEST(AIDecider, TheDaysFormWidensOrNarrowsEverySpreadForTheRound) {
    ShotContext ctx;
    ctx.lie = LIE_FAIRWAY;
    ctx.bag = Clubs::StandardBag();
    ctx.pin = {0, 0, 150 * kYard};
    for (const AIAbilityVal& record : {kStrong, kWeak}) {
        const AISpread base = AIDecider::SpreadFor(record);
        std::vector<double> logs;
        for (uint64_t seed = 1; seed <= 400; ++seed) {
            AIDecider ai(record);
            EXPECT_EQ(ai.Form(), 1.0) << "no form before the first shot";
            Rng rng(seed);
            ai.Decide(ctx, rng);
            const double form = ai.Form();
            logs.push_back(std::log(form));
            // The next shots keep it.
            ai.Decide(ctx, rng);
            ASSERT_EQ(ai.Form(), form);
            const AISpread& day = ai.Spread();
            const struct {
                double day, base;
            } spreads[] = {{day.dirDeg, base.dirDeg},       {day.ironDirDeg, base.ironDirDeg},
                           {day.power, base.power},         {day.puttSpeed, base.puttSpeed},
                           {day.puttDirDeg, base.puttDirDeg}, {day.mishit, base.mishit}};
            for (const auto& sp : spreads) ASSERT_NEAR(sp.day, sp.base * form, 1e-12);
            // The same round's stream, the same form.
            AIDecider again(record);
            Rng same(seed);
            again.Decide(ctx, same);
            ASSERT_EQ(again.Form(), form);
        }
        double mean = 0;
        for (double l : logs) mean += l;
        mean /= static_cast<double>(logs.size());
        EXPECT_NEAR(mean, 0.0, 0.015);
        EXPECT_NEAR(Sd(logs), AIDecider::kFormSd, 0.15 * AIDecider::kFormSd);
    }
}

TEST(AIDecider, AbilityMappingIsOrderedAndHeldToRange) {
    AISpread base = AIDecider::SpreadFor(kStrong);
    AIAbilityVal v = kStrong;
    v.drivingAccuracy = 0.5f;
    EXPECT_GT(AIDecider::SpreadFor(v).dirDeg, base.dirDeg);
    v = kStrong;
    v.puttsPerHole = 2.0f;
    EXPECT_GT(AIDecider::SpreadFor(v).puttSpeed, base.puttSpeed);
    EXPECT_GT(AIDecider::SpreadFor(v).puttDirDeg, base.puttDirDeg);
    v = kStrong;
    v.greensInReg = 0.4f;
    EXPECT_GT(AIDecider::SpreadFor(v).ironDirDeg, base.ironDirDeg);
    EXPECT_GT(AIDecider::PowerAttrFor(kStrong), AIDecider::PowerAttrFor(kWeak));
    // A record of what the tour launch's drive runs out to is a tour player's power.
    golfsim::flight::Launch tour;
    ASSERT_TRUE(Clubs::LaunchFor(0, 1.0, 0.0, 1.0, &tour));
    const double tourYards = golfsim::flight::Simulate(tour, {}, {}, PlaneGround(LIE_FAIRWAY)).total / kYard;
    EXPECT_NEAR(AIDecider::PowerAttrFor(Ability(tourYards, 0.7, 1.8, 72, 0.6, 0.5, 0.5)), 1.0, 0.01);

    // A damaged record: every spread finite and positive, power in range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (AIAbilityVal bad : {AIAbilityVal{}, Ability(nan, nan, nan, nan, nan, nan, nan),
                             Ability(1e9, -5, 1e9, -1e9, 7, -1, 9)}) {
        AISpread s = AIDecider::SpreadFor(bad);
        for (double x : {s.dirDeg, s.ironDirDeg, s.power, s.puttSpeed, s.puttDirDeg, s.bunker, s.shortGame}) {
            EXPECT_TRUE(std::isfinite(x));
            EXPECT_GT(x, 0);
        }
        EXPECT_GE(s.mishit, 0);
        EXPECT_LE(s.mishit, 0.1);
        double attr = AIDecider::PowerAttrFor(bad);
        EXPECT_GE(attr, Clubs::kMinPowerAttr);
        EXPECT_LE(attr, Clubs::kMaxPowerAttr);
    }
}

// The driving distance a record shows the player (the ability editor, a
// career opponent's description) is what the computer golfer's full drive
// runs out to on flat fairway in calm air, within 5%, over the editor's
// range of 150 to 350 yards.
TEST(AIDecider, AFlatDriveTotalsTheRecordsDistance) {
    for (double yards : {150.0, 175.0, 200.0, 230.0, 260.0, 290.0, 320.0, 350.0}) {
        SCOPED_TRACE(testing::Message() << yards << " yd");
        const double attr = AIDecider::PowerAttrFor(Ability(yards, 0.6, 1.9, 80, 0.4, 0.4, 0.4));
        golfsim::flight::Launch l;
        ASSERT_TRUE(Clubs::LaunchFor(0, 1.0, 0.0, attr, &l));
        const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(r.total / kYard, yards, yards * 0.05);
    }
}

// Across the records' range the drive's run after landing stays a modest
// share of its total, and a weaker golfer's drive never runs farther than a
// stronger one's: a slow, shallow landing must not skid on down the fairway.
TEST(AIDecider, AWeakerDriveRunsNoFartherAfterLanding) {
    double lastRoll = 0;
    for (double yards : {150.0, 175.0, 200.0, 230.0, 260.0, 290.0, 320.0, 350.0}) {
        SCOPED_TRACE(testing::Message() << yards << " yd");
        const double attr = AIDecider::PowerAttrFor(Ability(yards, 0.6, 1.9, 80, 0.4, 0.4, 0.4));
        golfsim::flight::Launch l;
        ASSERT_TRUE(Clubs::LaunchFor(0, 1.0, 0.0, attr, &l));
        const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY));
        ASSERT_TRUE(r.ok) << r.error;
        const double roll = r.total - r.carry;
        EXPECT_GT(roll, 0.0);
        EXPECT_LE(roll, 0.25 * r.total) << "carry " << r.carry / kYard << " total " << r.total / kYard;
        EXPECT_GE(roll, lastRoll - kYard) << "roll " << roll / kYard << " after " << lastRoll / kYard;
        lastRoll = roll;
    }
}

TEST(AIDecider, SameSeedSameShots) {
    MadeHole h(520, Water(280, 70, 22));
    golfsim::flight::CourseGround ground(h.flat, h.hole);
    ShotContext ctx;
    ctx.hole = &h.hole;
    ctx.ground = &ground;
    ctx.lie = LIE_FAIRWAY;
    ctx.strokes = 1;
    ctx.bag = Clubs::StandardBag();
    ctx.pin = {0, 0, 520 * kYard};
    auto run = [&](uint64_t seed, const AIAbilityVal& a) {
        AIDecider ai(a);
        Rng rng(seed);
        std::vector<double> out;
        for (double z : {0.0, 150.0, 300.0, 420.0, 500.0}) {
            ShotContext c = ctx;
            c.ball = {5 * kYard, 0, z * kYard};
            c.lie = z == 500.0 ? LIE_GREEN : LIE_FAIRWAY;
            for (int i = 0; i < 3; ++i) {
                SwingResult s = ai.Decide(c, rng);
                out.insert(out.end(), {double(s.plan.club), s.plan.aimDeg, s.plan.power, s.plan.puttSpeedMps,
                                       s.power, s.errorDeg, s.puttSpeedMps, double(s.missed)});
            }
        }
        return out;
    };
    EXPECT_EQ(run(9, kWeak), run(9, kWeak));
    EXPECT_EQ(run(9, kStrong), run(9, kStrong));
    EXPECT_NE(run(9, kWeak), run(10, kWeak));
}

TEST(AIDecider, ClubsOnlyFromTheBagAndBadPositionsMiss) {
    PlaneGround g(LIE_FAIRWAY);
    AIDecider ai(kStrong);
    Rng rng(3);
    // Nothing to hit with: the swing misses and names no club of the bag.
    SwingResult s = ai.Decide(Flat(g, 150, LIE_FAIRWAY, 0), rng);
    EXPECT_TRUE(s.missed);
    // A position that is not a number: a miss, not a launch.
    ShotContext lost = Flat(g, 150, LIE_FAIRWAY, Clubs::StandardBag());
    lost.ball.x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(ai.Decide(lost, rng).missed);
    // Only a putter: it is rolled along from the fairway.
    s = ai.Decide(Flat(g, 40, LIE_FAIRWAY, Bag({Clubs::kPutter})), rng);
    EXPECT_EQ(s.plan.club, Clubs::kPutter);
    EXPECT_GT(s.puttSpeedMps, 0);
    // No putter: the green is chipped with what there is.
    PlaneGround green(LIE_GREEN);
    s = ai.Decide(Flat(green, 10, LIE_GREEN, Bag({17})), rng);
    EXPECT_EQ(s.plan.club, 17);
}

}  // namespace
