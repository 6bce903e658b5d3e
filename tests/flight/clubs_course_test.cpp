// Clubs and their launches, and shots over the demo course's ground.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/PlanningGround.h"
#include "tests/support/TestSupport.h"

using golfsim::flight::CourseGround;
using golfsim::flight::Finish;
using golfsim::flight::FlightResult;
using golfsim::flight::GroundSample;
using golfsim::flight::Launch;
using golfsim::flight::PlaneGround;
using golfsim::flight::Vec3;
using golfsim::play::Clubs;

namespace {

using golfsim::kYard;
using testing_support::kHeathfield;

FlightResult Hit(int club, double power, double powerAttr = 1.0) {
    Launch l;
    EXPECT_TRUE(Clubs::LaunchFor(club, power, 0.0, powerAttr, &l));
    return golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY));
}

TEST(Clubs, TableAndBag) {
    EXPECT_EQ(Clubs::Get(-1), nullptr);
    EXPECT_EQ(Clubs::Get(21), nullptr);
    for (int c = 0; c < Clubs::kCount; ++c) ASSERT_NE(Clubs::Get(c), nullptr) << c;
    EXPECT_TRUE(Clubs::IsPutter(20));
    EXPECT_TRUE(Clubs::IsWood(0));
    EXPECT_FALSE(Clubs::IsWood(20));
    EXPECT_TRUE(Clubs::IsIronType(14));
    EXPECT_FALSE(Clubs::IsIronType(20));
    uint32_t bag = Clubs::StandardBag();
    EXPECT_EQ(std::popcount(bag), Clubs::kBagSize);
    EXPECT_TRUE(bag & (1u << Clubs::kPutter));
    EXPECT_TRUE(bag & 1u);
    EXPECT_EQ(bag >> Clubs::kCount, 0u);
}

TEST(Clubs, FullSwingCarriesFallFromDriverToLobWedge) {
    double last = std::numeric_limits<double>::infinity();
    for (int c = 0; c < Clubs::kPutter; ++c) {
        FlightResult r = Hit(c, 1.0);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_LT(r.carry, last) << Clubs::Get(c)->name;
        last = r.carry;
    }
    // The tour figures the table starts from.
    EXPECT_NEAR(Hit(0, 1.0).carry / kYard, 275, 275 * 0.05);
    EXPECT_NEAR(Hit(14, 1.0).carry / kYard, 172, 172 * 0.05);
    EXPECT_NEAR(Hit(17, 1.0).carry / kYard, 136, 136 * 0.05);
    EXPECT_GT(Hit(19, 1.0).carry / kYard, 60);
}

TEST(Clubs, CarryGrowsWithPowerAndThePowerAttribute) {
    for (int club : {0, 14, 17}) {
        double last = 0;
        for (double p : {0.25, 0.5, 0.75, 1.0, Clubs::kMaxPower}) {
            double carry = Hit(club, p).carry;
            EXPECT_GT(carry, last) << club << " at " << p;
            last = carry;
        }
        double share = Hit(club, 0.5).carry / Hit(club, 1.0).carry;
        EXPECT_GT(share, 0.3) << club;
        EXPECT_LT(share, 0.7) << club;
        EXPECT_LT(Hit(club, 1.0, 0.8).carry, Hit(club, 1.0, 1.0).carry) << club;
        EXPECT_GT(Hit(club, 1.0, 1.2).carry, Hit(club, 1.0, 1.0).carry) << club;
    }
}

// A full iron landing on a green runs out no farther than on a fairway;
// tour irons land at 45 to 50 degrees with their spin, and the short and
// middle ones stop within a few yards of where they land (or check back).
// On a fairway they run a little more: a handful of yards from a 7-iron, a
// few or none from the wedges; the long irons come in flatter and run on.
TEST(Clubs, GreensHoldALandingIronAtLeastAsWellAsFairways) {
    struct Case {
        int club;
        double lowYards, highYards;                // run on the green after landing, back negative
        double fairwayLowYards, fairwayHighYards;  // and on a fairway
    } cases[] = {
        {10, -1, 15, 5, 35}, {11, -1, 15, 5, 35}, {12, -1, 10, 3, 28}, {13, -2, 5, 2, 16}, {14, -2, 4, 1, 10},
        {15, -3, 3, 0, 7},   {16, -3, 3, -1, 5},  {17, -3, 3, -2, 3},  {18, -3, 3, -2, 3}, {19, -3, 3, -2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Clubs::Get(c.club)->name);
        Launch l;
        ASSERT_TRUE(Clubs::LaunchFor(c.club, 1.0, 0.0, 1.0, &l));
        const FlightResult green = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_GREEN));
        const FlightResult fairway = Hit(c.club, 1.0);
        ASSERT_TRUE(green.ok && fairway.ok);
        EXPECT_NEAR(green.carry, fairway.carry, 1e-6) << "the same flight to the ground";
        const double onGreen = (green.rest.z - green.landing.z) / kYard;
        const double onFairway = (fairway.rest.z - fairway.landing.z) / kYard;
        EXPECT_LE(onGreen, onFairway);
        EXPECT_GE(onGreen, c.lowYards);
        EXPECT_LE(onGreen, c.highYards);
        EXPECT_GE(onFairway, c.fairwayLowYards);
        EXPECT_LE(onFairway, c.fairwayHighYards);
        EXPECT_EQ(green.finish, Finish::Rest);
    }
}

TEST(Clubs, LaunchInputsHeldOrRefused) {
    Launch l;
    ASSERT_TRUE(Clubs::LaunchFor(0, 1.0, 3.5, 1.0, &l));
    EXPECT_DOUBLE_EQ(l.ballSpeedMph, 167);
    EXPECT_DOUBLE_EQ(l.launchDeg, 10.9);
    EXPECT_DOUBLE_EQ(l.spinRpm, 2686);
    EXPECT_DOUBLE_EQ(l.directionDeg, 3.5);

    // The strongest swing stays inside what the flight accepts.
    ASSERT_TRUE(Clubs::LaunchFor(0, 99.0, -500.0, 99.0, &l));
    EXPECT_LT(l.ballSpeedMph, 250);
    EXPECT_DOUBLE_EQ(l.directionDeg, -Clubs::kMaxErrorDeg);
    EXPECT_TRUE(golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY)).ok);
    ASSERT_TRUE(Clubs::LaunchFor(14, -1.0, 0.0, 1.0, &l));
    EXPECT_EQ(l.ballSpeedMph, 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int club;
        double power, error, attr;
    } refused[] = {{-1, 1, 0, 1}, {21, 1, 0, 1}, {0, nan, 0, 1}, {0, 1, inf, 1}, {0, 1, 0, nan}};
    for (const Case& c : refused) {
        Launch keep;
        keep.ballSpeedMph = 42;
        EXPECT_FALSE(Clubs::LaunchFor(c.club, c.power, c.error, c.attr, &keep)) << c.club;
        EXPECT_EQ(keep.ballSpeedMph, 42);
    }
    EXPECT_FALSE(Clubs::LaunchFor(0, 1, 0, 1, nullptr));
}

class CourseShots : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &course, &error)) << error;
        ASSERT_EQ(course.holes.size(), 18u);
    }
    CourseGround GroundOf(int hole) { return CourseGround(course.terrain, course.holes[hole]); }
    static void ExpectAboveGround(const FlightResult& r, const CourseGround& g) {
        for (const Vec3& p : r.trail) {
            GroundSample s;
            ASSERT_TRUE(g.At(p.x, p.z, &s));
            ASSERT_GE(p.y, s.height - 0.01) << "at " << p.x << ", " << p.z;
        }
    }

    coursestore::CourseDef course;
};

TEST_F(CourseShots, GroundFollowsTheTerrainAndTheHoleAreas) {
    CourseGround g = GroundOf(0);
    const auto& hole = course.holes[0];
    const APosition& tee = hole.tees[4];
    const double step = 1.0;
    for (double x : {-900.0, 0.0, 1234.5}) {
        for (double z : {0.0, 4000.0, 9000.0}) {
            GroundSample s;
            ASSERT_TRUE(g.At(x, z, &s));
            EXPECT_FLOAT_EQ(s.height, golfsim::course::HeightAt(course.terrain, x, z, nullptr));
            EXPECT_EQ(s.lie, golfsim::course::LieAt(hole, x, z));
            EXPECT_NEAR(std::sqrt(s.normal.x * s.normal.x + s.normal.y * s.normal.y + s.normal.z * s.normal.z), 1,
                        1e-5);
            // The normal leans away from the uphill side.
            GroundSample ax, az;
            g.At(x + step, z, &ax);
            g.At(x, z + step, &az);
            EXPECT_NEAR(-s.normal.x / s.normal.y, (ax.height - s.height) / step, 1e-3);
            EXPECT_NEAR(-s.normal.z / s.normal.y, (az.height - s.height) / step, 1e-3);
        }
    }
    GroundSample s;
    ASSERT_TRUE(g.At(tee.x, tee.z, &s));
    EXPECT_NEAR(s.height, tee.y, 1e-3);
    EXPECT_TRUE(s.lie & LIE_TEE_BOX);
    ASSERT_TRUE(g.At(tee.x + 200 * kYard, tee.z, &s));
    EXPECT_EQ(s.lie, static_cast<uint32_t>(LIE_OUT_OF_BOUNDS));
    EXPECT_FALSE(g.At(std::numeric_limits<double>::quiet_NaN(), 0, &s));
    EXPECT_FALSE(g.At(0, std::numeric_limits<double>::infinity(), &s));
}

TEST_F(CourseShots, DriveDownHoleOneStaysOnTheHole) {
    const auto& hole = course.holes[0];
    CourseGround g = GroundOf(0);
    const APosition& tee = hole.tees[4];
    ASSERT_GE(hole.line.size(), 2u);
    const APosition& aim = hole.line[1];
    double dir = std::atan2(aim.x - tee.x, aim.z - tee.z) * 180.0 / 3.14159265358979323846;
    Launch l;
    ASSERT_TRUE(Clubs::LaunchFor(0, 1.0, dir, 1.0, &l));
    FlightResult r = golfsim::flight::Simulate(l, {tee.x, tee.y, tee.z}, {}, g);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.finish, Finish::Rest);
    EXPECT_TRUE(r.restLie & (LIE_FAIRWAY | LIE_ROUGH)) << std::hex << r.restLie;
    EXPECT_GT(r.total / kYard, 250);
    ExpectAboveGround(r, g);
    GroundSample s;
    ASSERT_TRUE(g.At(r.rest.x, r.rest.z, &s));
    EXPECT_NEAR(r.rest.y, s.height, 0.01);
}

// A drive straight into a canopy drops short of where the same drive goes
// on the same hole without the tree; the same shot always ends the same.
TEST_F(CourseShots, ShotIntoATreeDropsShort) {
    coursestore::HoleDef open = course.holes[0];
    open.trees.clear();
    const APosition& tee = open.tees[4];
    const APosition& aim = open.line[1];
    const double dir = std::atan2(aim.x - tee.x, aim.z - tee.z) * 180.0 / 3.14159265358979323846;
    Launch l;
    ASSERT_TRUE(Clubs::LaunchFor(0, 1.0, dir, 1.0, &l));
    const Vec3 from{tee.x, tee.y, tee.z};
    const FlightResult free = golfsim::flight::Simulate(l, from, {}, CourseGround(course.terrain, open));
    ASSERT_TRUE(free.ok);
    EXPECT_EQ(free.obstacleHits, 0);

    // A tree whose canopy's middle sits on the free flight's path, on the way up.
    coursestore::HoleDef wooded = open;
    coursestore::TreeDef tree;
    tree.canopyRadius = 180.0f;
    tree.canopyHeight = 360.0f;
    for (const Vec3& p : free.trail) {
        const float ground = golfsim::course::HeightAt(course.terrain, open, p.x, p.z, nullptr);
        if (std::hypot(p.x - tee.x, p.z - tee.z) > 40 * kYard && p.y - ground > 400.0) {
            tree.x = static_cast<float>(p.x);
            tree.z = static_cast<float>(p.z);
            tree.trunkHeight = static_cast<float>(p.y - ground) - 180.0f;
            break;
        }
    }
    ASSERT_GT(tree.trunkHeight, 0.0f);
    wooded.trees = {tree};
    CourseGround g(course.terrain, wooded);
    const FlightResult hit = golfsim::flight::Simulate(l, from, {}, g);
    ASSERT_TRUE(hit.ok);
    EXPECT_EQ(hit.obstacleHits, 1);
    EXPECT_EQ(hit.finish, Finish::Rest);
    EXPECT_LT(hit.total, free.total * 0.5);
    EXPECT_LT(std::hypot(hit.landing.x - tree.x, hit.landing.z - tree.z), 30 * kYard) << "dropped near the tree";
    ExpectAboveGround(hit, g);
    const FlightResult again = golfsim::flight::Simulate(l, from, {}, g);
    EXPECT_EQ(again.rest.x, hit.rest.x);
    EXPECT_EQ(again.rest.z, hit.rest.z);

    // The planning ground sees the same canopy; under it the ball rolls as in the rough.
    golfsim::play::PlanningGround planning(g, wooded);
    double top = 0;
    ASSERT_TRUE(planning.ObstacleTop(&top));
    const float base = golfsim::course::HeightAt(course.terrain, wooded, tree.x, tree.z, nullptr);
    EXPECT_NEAR(top, base + tree.trunkHeight + tree.canopyHeight, 1e-2);
    EXPECT_TRUE(planning.InObstacle(tree.x, base + tree.trunkHeight + 180.0, tree.z));
    EXPECT_FALSE(planning.InObstacle(tree.x, base + 24.0, tree.z)) << "under the canopy, by the trunk";
    EXPECT_FALSE(planning.InObstacle(tree.x + 200.0, base + tree.trunkHeight + 180.0, tree.z));
    GroundSample under;
    ASSERT_TRUE(g.At(tree.x + 100.0, tree.z, &under));
    EXPECT_TRUE(under.lie & LIE_TREES);
    EXPECT_EQ(golfsim::flight::RollDeceleration(under.lie, 10), golfsim::flight::RollDeceleration(LIE_ROUGH, 10));
    EXPECT_FALSE(CourseGround(course.terrain, open).ObstacleTop(&top));
}

TEST_F(CourseShots, ShotIntoTheWaterOfAParThreeEndsInWater) {
    int holeIndex = -1;
    const coursestore::AreaDef* water = nullptr;
    for (size_t i = 0; i < course.holes.size() && !water; ++i) {
        if (course.holes[i].par != 3) continue;
        for (const auto& a : course.holes[i].areas)
            if ((a.lie & LIE_WATER) && a.shape == coursestore::AREA_ELLIPSE) {
                water = &a;
                holeIndex = static_cast<int>(i);
            }
    }
    ASSERT_NE(water, nullptr);
    const auto& hole = course.holes[holeIndex];
    CourseGround g = GroundOf(holeIndex);
    const APosition& tee = hole.tees[4];
    double dx = water->p[0] - tee.x, dz = water->p[1] - tee.z;
    double dist = std::hypot(dx, dz);
    double dir = std::atan2(dx, dz) * 180.0 / 3.14159265358979323846;
    // The pitching wedge at the power that carries to the water's middle on flat ground.
    double lo = 0.2, hi = Clubs::kMaxPower;
    for (int i = 0; i < 40; ++i) {
        double mid = (lo + hi) / 2;
        (Hit(17, mid).carry < dist ? lo : hi) = mid;
    }
    Launch l;
    ASSERT_TRUE(Clubs::LaunchFor(17, lo, dir, 1.0, &l));
    FlightResult r = golfsim::flight::Simulate(l, {tee.x, tee.y, tee.z}, {}, g);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.finish, Finish::Water);
    EXPECT_TRUE(r.restLie & LIE_WATER);
    EXPECT_EQ(r.bounces, 0);
    ExpectAboveGround(r, g);
}

}  // namespace

namespace {

// The same ground with no known top, so the flight takes only fine steps
// and samples the ground on every one.
class UnboundedGround : public golfsim::flight::Ground {
public:
    explicit UnboundedGround(const golfsim::flight::Ground& g) : g_(g) {}
    bool At(double x, double z, GroundSample* out) const override { return g_.At(x, z, out); }

private:
    const golfsim::flight::Ground& g_;
};

}  // namespace

// The flight leans on the top to skip ground samples: no point of any hole may rise over it.
TEST_F(CourseShots, TopBoundsEveryHolesGround) {
    for (size_t i = 0; i < course.holes.size(); ++i) {
        CourseGround g = GroundOf(static_cast<int>(i));
        double top = 0;
        ASSERT_TRUE(g.Top(&top));
        double highest = -1e30;
        for (double x = -20000; x <= 20000; x += 97)
            for (double z = -2000; z <= 25000; z += 101) {
                GroundSample s;
                ASSERT_TRUE(g.At(x, z, &s));
                highest = std::max(highest, s.height);
            }
        EXPECT_LE(highest, top) << "hole " << i + 1;
        // and the top is not far off (the green's tilt is bounded by its whole plane)
        EXPECT_GT(highest, top - 36.0) << "hole " << i + 1;
    }
    coursestore::TerrainDef flatless = course.terrain;
    flatless.wave = 0;
    double top = 0;
    EXPECT_FALSE(CourseGround(flatless, course.holes[0]).Top(&top));
}

// The flight leans on the steepest slope to skip samples near the ground:
// no two nearby points of any hole, nor of its planning grid, differ by more
// than it allows. The bound, a sum of the terrain's and the green's, stays
// within a few times the steepest found.
TEST_F(CourseShots, MaxSlopeBoundsEveryHolesGround) {
    for (size_t i = 0; i < course.holes.size(); ++i) {
        SCOPED_TRACE("hole " + std::to_string(i + 1));
        const auto& hole = course.holes[i];
        CourseGround g = GroundOf(static_cast<int>(i));
        golfsim::play::PlanningGround grid(g, hole);
        double slope = 0, gridSlope = 0;
        ASSERT_TRUE(g.MaxSlope(&slope));
        ASSERT_TRUE(grid.MaxSlope(&gridSlope));
        double steepest = 0;
        auto check = [&](const golfsim::flight::Ground& ground, double bound, double x, double z) {
            GroundSample a, b;
            for (double d : {4.0, 37.0, 150.0})
                for (double turn : {0.0, 0.8, 1.6, 2.4}) {
                    const double bx = x + d * std::cos(turn), bz = z + d * std::sin(turn);
                    if (!ground.At(x, z, &a) || !ground.At(bx, bz, &b)) continue;
                    const double rise = std::fabs(b.height - a.height);
                    EXPECT_LE(rise, bound * d + 1e-3) << x << ", " << z << " by " << d;
                    if (&ground == &g) steepest = std::max(steepest, rise / d);
                }
        };
        // The hole at large, and its green with the ring the tilt fades over, closely.
        for (double x = -3000; x <= 3000; x += 211)
            for (double z = -500; z <= 22000; z += 233) check(g, slope, x, z);
        const auto& green = hole.green;
        for (double x = -1500; x <= 1500; x += 23)
            for (double z = -1500; z <= 1500; z += 29) {
                check(g, slope, green.x + x, green.z + z);
                check(grid, gridSlope, green.x + x, green.z + z);
            }
        EXPECT_GT(steepest, slope / 4);
    }
    coursestore::TerrainDef flatless = course.terrain;
    flatless.wave = 0;
    double slope = 0;
    EXPECT_FALSE(CourseGround(flatless, course.holes[0]).MaxSlope(&slope));
}

// Long steps high in the air and coarser ground samples on the roll land and
// stop the ball where the fine steps with a sample on every step do.
TEST_F(CourseShots, LongStepsAgreeWithFineSteps) {
    struct Case {
        const char* name;
        int hole, club;
        double power, aimDeg;
        Vec3 windMph;
    } cases[] = {
        {"driver, calm", 0, 0, 1.0, 0, {}},
        {"driver, head wind", 4, 0, 0.9, 3, {0, 0, -15}},
        {"7-iron, cross wind", 7, 10, 1.0, -4, {12, 0, 0}},
        {"wedge", 2, 15, 0.7, 1, {}},
        {"half wedge, bouncing on", 5, 15, 0.4, -2, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& hole = course.holes[c.hole];
        CourseGround g = GroundOf(c.hole);
        UnboundedGround fine(g);
        const APosition& tee = hole.tees[4];
        const APosition& pin = hole.pins.at(0);
        Launch l;
        ASSERT_TRUE(Clubs::LaunchFor(c.club, c.power, 0.0, 1.0, &l));
        l.directionDeg = std::atan2(pin.x - tee.x, pin.z - tee.z) * 180.0 / 3.14159265358979323846 + c.aimDeg;
        FlightResult a = golfsim::flight::Simulate(l, {tee.x, tee.y, tee.z}, c.windMph, g);
        FlightResult b = golfsim::flight::Simulate(l, {tee.x, tee.y, tee.z}, c.windMph, fine);
        ASSERT_TRUE(a.ok && b.ok);
        EXPECT_EQ(a.finish, b.finish);
        EXPECT_NEAR(a.carry, b.carry, 0.002 * b.carry);
        EXPECT_NEAR(a.peak, b.peak, 1.0);
        EXPECT_NEAR(a.airTime, b.airTime, 0.01);
        EXPECT_NEAR(std::hypot(a.rest.x - b.rest.x, a.rest.z - b.rest.z), 0.0, 0.005 * b.total + 6.0);
        ExpectAboveGround(a, g);
        // Points of the trail stay about 10 ms apart in the air.
        EXPECT_NEAR(static_cast<double>(a.trail.size()), static_cast<double>(b.trail.size()),
                    0.1 * b.trail.size() + 2);
    }
}
