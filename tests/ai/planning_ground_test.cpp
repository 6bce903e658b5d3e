// The computer golfers' planning grid: it answers as the hole's ground does,
// fills only the tiles asked about, starts clean after a reset, and a round
// hands one grid to all its golfers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/AIPlanner.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/PlanningGround.h"
#include "libs/golfsim/play/Round.h"
#include "tests/support/TestSupport.h"

using namespace golfsim::play;
using golfsim::flight::Ground;
using golfsim::flight::GroundSample;

namespace {

using golfsim::kYard;

// A tilted plane: rough left of x = 0, fairway right of it, and a square
// with no ground at all (20.5..29.5 yards right, 100.5..109.5 down).
class TestGround : public Ground {
public:
    explicit TestGround(double base) : base_(base) {}
    bool At(double x, double z, GroundSample* out) const override {
        if (x > 20.5 * kYard && x < 29.5 * kYard && z > 100.5 * kYard && z < 109.5 * kYard) return false;
        out->height = base_ + 0.02 * x - 0.01 * z;
        const double len = std::sqrt(0.02 * 0.02 + 1 + 0.01 * 0.01);
        out->normal = {-0.02 / len, 1 / len, 0.01 / len};
        out->lie = x < 0 ? LIE_ROUGH : LIE_FAIRWAY;
        return true;
    }

private:
    double base_;
};

// One round area 200 yards across around (0, 200 yards).
coursestore::HoleDef RoundHole() {
    coursestore::HoleDef h;
    coursestore::AreaDef a;
    a.lie = LIE_FAIRWAY;
    a.p[1] = static_cast<float>(200 * kYard);
    a.p[2] = a.p[3] = static_cast<float>(200 * kYard);
    h.areas.push_back(a);
    return h;
}

TEST(PlanningGround, AnswersAsTheGroundDoes) {
    const coursestore::HoleDef hole = RoundHole();
    const TestGround ground(50);
    const PlanningGround grid(ground, hole);
    struct Case {
        const char* name;
        double xYd, zYd;
        bool has;
    } cases[] = {
        {"between grid points, fairway", 37.3, 151.6, true},
        {"between grid points, rough", -80.45, 20.2, true},
        {"on a grid point", 0.0 + 12, 180, true},
        {"beyond the grid's edge", 0, 480, true},
        {"far outside", -900, -900, true},
        {"where the ground has none", 25, 105, false},
        {"in a cell touching the missing square", 20.3, 104.6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundSample want, got;
        const double x = c.xYd * kYard, z = c.zYd * kYard;
        ASSERT_EQ(ground.At(x, z, &want), c.has);
        ASSERT_EQ(grid.At(x, z, &got), c.has);
        if (!c.has) continue;
        EXPECT_NEAR(got.height, want.height, 1e-3);
        EXPECT_NEAR(got.normal.x, want.normal.x, 1e-6);
        EXPECT_NEAR(got.normal.y, want.normal.y, 1e-6);
        EXPECT_NEAR(got.normal.z, want.normal.z, 1e-6);
        EXPECT_EQ(got.lie, want.lie);
    }
}

TEST(PlanningGround, FillsOnlyTouchedTilesAndResetsClean) {
    const coursestore::HoleDef hole = RoundHole();
    const TestGround low(50), high(400);
    PlanningGround grid(low, hole);
    ASSERT_GT(grid.TileCount(), 100);
    EXPECT_EQ(grid.TilesFilled(), 0);
    GroundSample s;
    ASSERT_TRUE(grid.At(5.5 * kYard, 180.5 * kYard, &s));
    EXPECT_GE(grid.TilesFilled(), 1);
    EXPECT_LE(grid.TilesFilled(), 4);

    // A flight down the middle touches a strip of the hole, not all of it.
    golfsim::flight::Launch l;
    ASSERT_TRUE(Clubs::LaunchFor(0, 1.0, 0.0, 1.0, &l));
    ASSERT_TRUE(golfsim::flight::Simulate(l, {0, 0, 0}, {}, grid).ok);
    EXPECT_LT(grid.TilesFilled(), grid.TileCount() / 4);

    // Reused tile memory must not keep the old ground's points.
    grid.Reset(high, hole);
    EXPECT_EQ(grid.TilesFilled(), 0);
    GroundSample want;
    ASSERT_TRUE(high.At(5.5 * kYard, 180.5 * kYard, &want));
    ASSERT_TRUE(grid.At(5.5 * kYard, 180.5 * kYard, &s));
    EXPECT_NEAR(s.height, want.height, 1e-3);
    EXPECT_FALSE(grid.At(25 * kYard, 105 * kYard, &s));
}

TEST(PlanningGround, RoundSharesOneGridThatPlansAsTheGolfersOwn) {
    auto course = std::make_shared<coursestore::CourseDef>();
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile((std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.crs").c_str(),
                                            course.get(), &error))
        << error;
    RoundSettings settings;
    settings.windMph = {course->windX, 0, course->windZ};
    auto round = Round::Create(course, settings, &error);
    ASSERT_TRUE(round) << error;
    AIAbilityVal v;
    v.drivingDistance = 280 * kYard;
    v.drivingAccuracy = 0.7f;
    v.averageScore = 72;
    AIDecider a(v), b(v);
    round->AddGolfer("A", false, AIDecider::PowerAttrFor(v), &a);
    round->AddGolfer("B", false, AIDecider::PowerAttrFor(v), &b);
    ASSERT_TRUE(round->StartGame());
    for (int hole = 0; hole < 3; ++hole) {
        SCOPED_TRACE("hole " + std::to_string(round->HoleNumber()));
        ASSERT_TRUE(round->StartHole());
        ShotContext ca = round->ContextFor(0), cb = round->ContextFor(1);
        ASSERT_NE(ca.planningGround, nullptr);
        EXPECT_EQ(ca.planningGround, cb.planningGround);
        // The shared grid and a golfer's own give the same shot (one golfer:
        // each golfer's day's form widens his spreads and so his plan).
        ShotContext own = ca;
        own.planningGround = nullptr;
        ShotPlan shared = a.Plan(ca), alone = a.Plan(own);
        EXPECT_EQ(shared.club, alone.club);
        EXPECT_EQ(shared.aimDeg, alone.aimDeg);
        EXPECT_EQ(shared.power, alone.power);
        for (int shots = 0; round->PlayHole(); ++shots) ASSERT_LT(shots, 200) << "the hole never ends";
        ASSERT_TRUE(round->FinishHole());
    }
}

}  // namespace
