// Course rating: longer and harder holes rate higher; the demo course rates
// near its par; the card's figure covers the holes played.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/Course.h"
#include "engine/GameSettings.h"
#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/course/Rating.h"
#include "tests/support/TestSupport.h"

namespace {

using coursestore::AreaDef;
using coursestore::HoleDef;
using golfsim::course::RateHole;

using golfsim::kYardF;

AreaDef Ellipse(uint32_t lie, float x, float z, float rx, float rz) {
    AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_ELLIPSE;
    a.p[0] = x;
    a.p[1] = z;
    a.p[2] = rx;
    a.p[3] = rz;
    return a;
}

AreaDef Capsule(uint32_t lie, float x0, float z0, float x1, float z1, float r) {
    AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_CAPSULE;
    a.p[0] = x0;
    a.p[1] = z0;
    a.p[2] = x1;
    a.p[3] = z1;
    a.p[4] = r;
    return a;
}

// A straight par 4 up +z: rough 45 yards either side, a fairway, a green of
// standard size at the end.
HoleDef Plain(int yards) {
    HoleDef h;
    h.number = 1;
    h.par = 4;
    const float length = static_cast<float>(yards) * kYardF;
    for (int t = 0; t < coursestore::kTees; ++t) {
        h.yards[t] = static_cast<uint32_t>(yards);
        h.tees[t] = APosition(0.0f, 0.0f, 0.0f);
    }
    h.pins = {APosition(0.0f, 0.0f, length)};
    h.line = {APosition(0.0f, 0.0f, 0.0f), APosition(0.0f, 0.0f, length)};
    h.areas = {Capsule(LIE_ROUGH, 0, -10 * kYardF, 0, length + 15 * kYardF, 45 * kYardF),
               Capsule(LIE_FAIRWAY, 0, 100 * kYardF, 0, length - 25 * kYardF, 16 * kYardF),
               Ellipse(LIE_GREEN, 0, length, 14 * kYardF, 15 * kYardF)};
    h.green = {0.0f, length, 14 * kYardF, 15 * kYardF, 0.0f, 0.0f, 12 * kYardF};
    return h;
}

double Rating(const HoleDef& h) { return RateHole(h, 4).Total(); }

TEST(CourseRating, LengthAndEachObstacleMakeAHoleHarder) {
    const HoleDef plain = Plain(400);
    const double base = Rating(plain);
    EXPECT_NEAR(RateHole(plain, 4).yardage, 400.0 / 220.0 + 40.9 / 18.0, 1e-9);
    EXPECT_GT(Rating(Plain(450)), base + 0.2) << "50 yards more is about a quarter of a stroke";

    struct Case {
        const char* name;
        std::function<void(HoleDef&)> change;
    };
    const float length = 400 * kYardF;
    const Case harder[] = {
        {"a bunker at the tee shot's landing zone", [](HoleDef& h) { h.areas.push_back(Ellipse(LIE_BUNKER, 20 * kYardF, 250 * kYardF, 6 * kYardF, 8 * kYardF)); }},
        {"a greenside bunker", [&](HoleDef& h) { h.areas.push_back(Ellipse(LIE_BUNKER, 20 * kYardF, length, 5 * kYardF, 7 * kYardF)); }},
        {"water beside the landing zone", [](HoleDef& h) { h.areas.push_back(Ellipse(LIE_WATER, -38 * kYardF, 250 * kYardF, 12 * kYardF, 30 * kYardF)); }},
        {"water to carry in front of the green", [&](HoleDef& h) { h.areas.push_back(Ellipse(LIE_WATER, 0, length - 40 * kYardF, 25 * kYardF, 10 * kYardF)); }},
        {"out of bounds beside the landing zone", [](HoleDef& h) { h.areas.push_back(Ellipse(LIE_OUT_OF_BOUNDS, 40 * kYardF, 250 * kYardF, 10 * kYardF, 40 * kYardF)); }},
        {"a narrow hole", [&](HoleDef& h) { h.areas[0] = Capsule(LIE_ROUGH, 0, -10 * kYardF, 0, length + 15 * kYardF, 22 * kYardF); }},
        {"a small green", [&](HoleDef& h) { h.areas[2] = Ellipse(LIE_GREEN, 0, length, 8 * kYardF, 9 * kYardF); }},
        {"a steep green", [](HoleDef& h) { h.green.slopeZ = 0.08f; }},
        {"trees along the line", [](HoleDef& h) { for (int i = 1; i < 6; ++i) h.trees.push_back({30 * kYardF, i * 60 * kYardF, 300, 12 * kYardF, 600}); }},
    };
    for (const Case& c : harder) {
        SCOPED_TRACE(c.name);
        HoleDef h = plain;
        c.change(h);
        EXPECT_GT(Rating(h), base);
    }

    HoleDef far = plain;
    far.areas.push_back(Ellipse(LIE_BUNKER, 44 * kYardF, 120 * kYardF, 3 * kYardF, 3 * kYardF));
    EXPECT_DOUBLE_EQ(Rating(far), base) << "a bunker no scratch golfer reaches is not in play";

    HoleDef big = plain;
    big.areas[2] = Ellipse(LIE_GREEN, 0, length, 20 * kYardF, 22 * kYardF);
    EXPECT_LT(Rating(big), base) << "a large green is an easier target";
}

TEST(CourseRating, ObstaclesOfAHoleAreBounded) {
    HoleDef h = Plain(400);
    const float length = 400 * kYardF;
    for (int i = 0; i < 40; ++i) {
        h.areas.push_back(Ellipse(LIE_BUNKER, (i % 2 ? 15.0f : -15.0f) * kYardF, length - i * 5 * kYardF, 3 * kYardF, 3 * kYardF));
        h.areas.push_back(Ellipse(LIE_WATER, (i % 2 ? -30.0f : 30.0f) * kYardF, 250 * kYardF, 5 * kYardF, 5 * kYardF));
    }
    const golfsim::course::HoleRating r = RateHole(h, 4);
    EXPECT_GT(r.obstacles, 0.2);
    EXPECT_LT(r.obstacles, 0.6) << "a hole cannot add strokes without limit";
    EXPECT_TRUE(std::isfinite(r.Total()));
}

TEST(CourseRating, DemoCourseRatesNearItsParAndTheCardCoversTheHolesPlayed) {
    CGameSettings settings;
    settings.FirstHoleNumber(1);
    settings.LastHoleNumber(18);
    CCourse course;
    std::string error;
    ASSERT_TRUE(course.Open((std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.crs").c_str(), &settings, &error))
        << error;
    const float par = course.GetEffectiveCoursePar();
    const float rating = course.GetCourseScoreVelocity();
    EXPECT_EQ(par, 72.0f);
    // Near 7000 yards from the back: a little over par, as such courses rate.
    EXPECT_GT(rating, par - 1.0f);
    EXPECT_LT(rating, par + 3.0f);

    settings.LastHoleNumber(9);
    const float front = course.GetCourseScoreVelocity();
    EXPECT_GT(front, 33.0f);
    EXPECT_LT(front, rating - 33.0f) << "nine holes rate about half";

    CCourse empty;
    EXPECT_EQ(empty.GetCourseScoreVelocity(), 0.0f);
}

}  // namespace
