// Tilted greens in the ground of a hole (and through it the ball's ground and
// putts), the pins placed on them, and the wind of a round.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Course.h"
#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/course/Wind.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/flight/Putting.h"
#include "tests/support/TestSupport.h"

namespace {

namespace course = golfsim::course;
namespace flight = golfsim::flight;

using testing_support::kHeathfield;
using golfsim::kYardF;

// Checks run at two levels. Small hand-made definitions go straight to the height and wind
// functions, where the expected numbers can be worked out by hand, while the Heathfield course
// file is sampled through CourseGround, Putt and CCourse as a round would use it. The loader
// records a failure with EXPECT_TRUE, because a function that returns a value cannot use ASSERT,
// so the course comes back even when the load failed.
coursestore::CourseDef LoadHeathfield() {
    coursestore::CourseDef c;
    std::string error;
    EXPECT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &c, &error)) << error;
    return c;
}

// Slope (rise per run) of the ground whose unit normal this is.
double SlopeOf(const flight::Vec3& n) { return std::hypot(n.x, n.z) / n.y; }

TEST(TiltedGreens, EveryGreenSlopesEnoughToBreakAPuttAndItsPinsSitOnIt) {
    const coursestore::CourseDef c = LoadHeathfield();
    // The loop below checks only the holes it finds, so a short course has to stop the test here.
    ASSERT_EQ(c.holes.size(), 18u);
    for (const coursestore::HoleDef& h : c.holes) {
        SCOPED_TRACE("hole " + std::to_string(h.number));
        const coursestore::GreenDef& g = h.green;
        ASSERT_GT(g.radiusX, 0.0f);
        ASSERT_GT(g.radiusZ, 0.0f);
        flight::CourseGround ground(c.terrain, h);
        flight::GroundSample centre;
        ASSERT_TRUE(ground.At(g.x, g.z, &centre));
        EXPECT_EQ(centre.lie, LIE_GREEN);
        // Putts break on 1 % or more; more than 4 % would not hold a ball.
        // The terrain's own roll must not cancel the tilt.
        EXPECT_GE(SlopeOf(centre.normal), 0.014);
        EXPECT_LE(SlopeOf(centre.normal), 0.04);
        // Pins stand away from the centre, so their lower slope limit is looser than the centre's:
        // 0.01 against 0.014.
        for (const APosition& pin : h.pins) {
            flight::GroundSample at;
            ASSERT_TRUE(ground.At(pin.x, pin.z, &at));
            EXPECT_EQ(at.lie, LIE_GREEN);
            EXPECT_NEAR(pin.y, at.height, 0.01) << "the cup is in the tilted ground";
            EXPECT_GE(SlopeOf(at.normal), 0.01);
            EXPECT_LE(SlopeOf(at.normal), 0.04);
        }
    }
}

// A green on flat terrain, so the tilt alone shapes the ground.
struct TiltFixture {
    // Flat at height 0, so any height other than 0 comes from the green's tilt.
    coursestore::TerrainDef terrain{0.0f, 0.0f, 3000.0f};
    coursestore::HoleDef hole;
    // The tilt rises 0.02 per unit of x and falls 0.015 per unit of z, a combined slope of 0.025.
    TiltFixture() { hole.green = {1000.0f, 5000.0f, 500.0f, 600.0f, 0.02f, -0.015f, 400.0f}; }
    float Height(float x, float z, float* n = nullptr) const { return course::HeightAt(terrain, hole, x, z, n); }
};

TEST(TiltedGreens, TheTiltFadesOutSmoothlyAcrossTheRing) {
    TiltFixture f;
    const coursestore::GreenDef& g = f.hole.green;
    EXPECT_FLOAT_EQ(f.Height(g.x, g.z), 0.0f);
    // Near the centre the tilt is a plane through the centre's height: 100 units along both axes
    // give 2.0 - 1.5 = 0.5.
    EXPECT_FLOAT_EQ(f.Height(g.x + 100.0f, g.z + 100.0f), 0.02f * 100.0f - 0.015f * 100.0f);
    // Walk out from the centre in several directions, past the ring: the
    // height never jumps and the normal always matches the height's change.
    for (float deg : {0.0f, 37.0f, 90.0f, 160.0f, 225.0f, 300.0f}) {
        SCOPED_TRACE(deg);
        // Angles turn from +z towards +x: 0 degrees walks along +z, 90 along +x.
        const float ux = std::sin(deg * 3.14159265f / 180.0f), uz = std::cos(deg * 3.14159265f / 180.0f);
        constexpr float kStep = 4.0f;
        float previous = f.Height(g.x, g.z);
        for (float r = kStep; r < 1400.0f; r += kStep) {
            const float x = g.x + ux * r, z = g.z + uz * r;
            float n[3];
            const float h = f.Height(x, z, n);
            // The plain tilt changes the height by at most 0.025 * 4 = 0.1 a step; the wider limit
            // leaves room for the fall back to 0 in the ring.
            ASSERT_LT(std::fabs(h - previous), 0.5f) << "at " << r;
            previous = h;
            const float d = 0.5f;
            // A central difference, half a unit to either side, measures the slope independently
            // of the returned normal.
            const float dhdx = (f.Height(x + d, z) - f.Height(x - d, z)) / (2 * d);
            const float dhdz = (f.Height(x, z + d) - f.Height(x, z - d)) / (2 * d);
            // The normal of a surface h(x, z) points along (-dh/dx, 1, -dh/dz), so dividing by its
            // y part gives the slope whatever the normal's length.
            ASSERT_NEAR(-n[0] / n[1], dhdx, 2e-3f) << "at " << r;
            ASSERT_NEAR(-n[2] / n[1], dhdz, 2e-3f) << "at " << r;
        }
        EXPECT_EQ(f.Height(g.x + ux * 1400.0f, g.z + uz * 1400.0f), 0.0f) << "no tilt beyond the ring";
    }
}

TEST(TiltedGreens, AGreenWithoutTiltLeavesTheTerrain) {
    coursestore::TerrainDef terrain{2.0f, 36.0f, 3000.0f};
    // A default hole has no tilt, and both HeightAt overloads must then agree exactly, not just
    // closely.
    coursestore::HoleDef flat;
    for (float x : {-500.0f, 0.0f, 2500.0f}) {
        float a[3], b[3];
        EXPECT_EQ(course::HeightAt(terrain, flat, x, 700.0f, a), course::HeightAt(terrain, x, 700.0f, b));
        EXPECT_EQ(a[1], b[1]);
    }
}

TEST(TiltedGreens, APuttAcrossTheSlopeBreaksDownhill) {
    const coursestore::CourseDef c = LoadHeathfield();
    for (int n : {1, 3, 8, 17}) {
        SCOPED_TRACE("hole " + std::to_string(n));
        const coursestore::HoleDef& h = c.holes[static_cast<size_t>(n - 1)];
        flight::CourseGround ground(c.terrain, h);
        flight::GroundSample centre;
        ASSERT_TRUE(ground.At(h.green.x, h.green.z, &centre));
        // Downhill is where the normal leans; the putt rolls across that.
        const double len = std::hypot(centre.normal.x, centre.normal.z);
        const double downX = centre.normal.x / len, downZ = centre.normal.z / len;
        // The downhill direction turned by a quarter: its dot product with downhill is downX *
        // downZ - downZ * downX = 0.
        const double acrossX = downZ, acrossZ = -downX;
        // Starting 60 short of the centre sends the putt over the middle of the green, where the
        // slope was measured.
        const flight::Vec3 start{h.green.x - acrossX * 60.0, 0.0, h.green.z - acrossZ * 60.0};
        // The cup is out of reach, so the ball cannot drop and comes to rest where pace and slope
        // leave it.
        flight::Cup farAway{flight::Vec3{h.green.x + 1.0e5, 0.0, h.green.z}};
        const double deg = std::atan2(acrossX, acrossZ) * 180.0 / 3.14159265358979;
        flight::PuttResult r = flight::Putt(start, 1.83, deg, farAway, ground);
        ASSERT_TRUE(r.ok) << r.error;
        // The ball's travel is split along the two perpendicular unit directions: distance rolled
        // on the starting line, and drift downhill.
        const double along = (r.rest.x - start.x) * acrossX + (r.rest.z - start.z) * acrossZ;
        const double broke = (r.rest.x - start.x) * downX + (r.rest.z - start.z) * downZ;
        EXPECT_GT(along, 60.0);
        EXPECT_GT(broke, 2.0) << "inches towards the low side";
    }
}

// ---- pins ---------------------------------------------------------------------------------

TEST(PinPlacements, DrawnPlacementsAreAppliedToEveryHoleAndLoadedHole) {
    // The course reads its settings through the pointer given to Open, so they are declared first
    // and outlive it.
    CGameSettings settings;
    CCourse played;
    std::string error;
    ASSERT_TRUE(played.Open(kHeathfield.c_str(), &settings, &error)) << error;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The draw changes only the settings; PinPlacement then carries it to the holes.
        settings.RandomizePinPlacements();
        played.PinPlacement();
        for (int n = 1; n <= played.GetNumHoles(); ++n) {
            CHole* hole = played.Hole(n);
            const int index = settings.PinPlacementIndex(n);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, hole->PinCount());
            EXPECT_EQ(hole->PinIndex(), index);
            // The same address is expected, not just equal coordinates: the hole points into its
            // own definition's pins.
            EXPECT_EQ(hole->PinPosition(), &hole->Def()->pins[static_cast<size_t>(index)]);
            EXPECT_EQ(hole->LieAt(hole->PinPosition()->x, hole->PinPosition()->z), LIE_GREEN);
        }
        // Loading a hole takes its placement too, and the pin stands on its ground.
        const int n = 1 + round * 5;
        // Moves one hole on to its next placement, wrapping at the last, without calling
        // PinPlacement, so LoadHole itself has to pick up the change.
        settings.PinPlacementIndex(n, (settings.PinPlacementIndex(n) + 1) % CGameSettings::kPinPlacements);
        ASSERT_TRUE(played.LoadHole(n));
        const APosition* pin = played.Hole(n)->PinPosition();
        EXPECT_EQ(played.Hole(n)->PinIndex(), settings.PinPlacementIndex(n));
        EXPECT_NEAR(played.GetTerrainHeight(pin->x, pin->z, 0, nullptr), pin->y, 0.01f);
    }
}

// ---- wind ---------------------------------------------------------------------------------

TEST(Wind, SettingsChooseTheStrengthAndTheCourseTheDirection) {
    coursestore::CourseDef c;
    c.windX = 4.0f;
    c.windZ = -3.0f;
    struct Case {
        int setting;
        float x, z;
    } cases[] = {
        {1, 0.0f, 0.0f},      {2, 4.0f, -3.0f},  {3, 8.0f, -6.0f},   {4, 12.0f, -9.0f},
        {5, 16.0f, -12.0f},   {0, 4.0f, -3.0f},  {6, 4.0f, -3.0f},   {-1, 4.0f, -3.0f},
    };
    // Settings 1 to 5 multiply the course's wind by the setting less one: 3 doubles (4, -3) to (8,
    // -6). Values outside that range act like 2, the course's own wind.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.setting);
        // Starting values that no case expects show up an output left unwritten, which a zero
        // start would hide for setting 1.
        float x = -99.0f, z = -99.0f;
        course::WindMph(c, k.setting, &x, &z);
        EXPECT_NEAR(x, k.x, 1e-4f);
        EXPECT_NEAR(z, k.z, 1e-4f);
    }
    // A course without a direction of its own: down the holes.
    coursestore::CourseDef still;
    float x = -99.0f, z = -99.0f;
    // Setting 4 is three times the base wind, so 15 along +z matches a base of 5, the same
    // strength as (4, -3).
    course::WindMph(still, 4, &x, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(z, 15.0f);
}

TEST(Wind, TheCourseTakesTheSettingsWindWhenOpenedAndWhenSetUpAgain) {
    CGameSettings settings;
    settings.WindSpeed(5);
    CCourse played;
    ASSERT_TRUE(played.Open(kHeathfield.c_str(), &settings, nullptr));
    // Setting 5 is four times the course's own wind, so Heathfield's is (4, -3).
    EXPECT_NEAR(played.GetWindX(), 16.0f, 1e-4f);
    EXPECT_NEAR(played.GetWindZ(), -12.0f, 1e-4f);
    settings.WindSpeed(1);
    // A changed setting reaches an open course through this call, with no need to open it again.
    played.SetupWind();
    EXPECT_EQ(played.GetWindX(), 0.0f);
    EXPECT_EQ(played.GetWindZ(), 0.0f);
}

}  // namespace
