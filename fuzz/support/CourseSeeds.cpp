#include "fuzz/support/CourseSeeds.h"
#include "fuzz/support/FuzzSupport.h"

#include <utility>

#include "engine/Position.h"

namespace fuzz {
namespace {

coursestore::AreaDef Ellipse(uint32_t lie, float x, float z, float rx, float rz) {
    coursestore::AreaDef a;
    a.lie = lie;
    a.shape = coursestore::AREA_ELLIPSE;
    a.p[0] = x;
    a.p[1] = z;
    a.p[2] = rx;
    a.p[3] = rz;
    return a;
}

}  // namespace

coursestore::CourseDef SmallCourse(int holes) {
    coursestore::CourseDef c;
    c.guid = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
    c.name = "Seed";
    c.terrain = {0.0f, 12.0f, 2000.0f};
    for (int i = 0; i < holes; ++i) {
        coursestore::HoleDef h;
        h.number = i + 1;
        h.par = 3 + i % 3;
        h.handicap = i + 1;
        for (int t = 0; t < coursestore::kTees; ++t) {
            h.yards[t] = 150u + 10u * static_cast<uint32_t>(t);
            h.tees[t] = APosition(0.0f, 0.0f, static_cast<float>(-360 * t));
        }
        h.pins = {APosition(0.0f, 0.0f, 5400.0f), APosition(100.0f, 0.0f, 5300.0f)};
        h.line = {APosition(0.0f, 0.0f, 0.0f), APosition(0.0f, 0.0f, 5400.0f)};
        h.areas = {Ellipse(LIE_ROUGH, 0, 2700, 1800, 3600), Ellipse(LIE_FAIRWAY, 0, 2700, 600, 2400),
                   Ellipse(LIE_GREEN, 0, 5400, 500, 600), Ellipse(LIE_WATER, 900, 3000, 200, 300)};
        if (i % 2 == 0) h.green = {0.0f, 5400.0f, 500.0f, 600.0f, 0.02f, -0.01f, 300.0f};
        for (int t = 0; t < i * 2; ++t)
            h.trees.push_back({1500.0f * (t % 2 ? 1.0f : -1.0f), 900.0f + 400.0f * t, 120.0f, 200.0f, 360.0f});
        c.holes.push_back(std::move(h));
    }
    return c;
}

coursestore::CourseDef CourseWithPracticeAreas() {
    coursestore::CourseDef c = SmallCourse(coursestore::kMaxHoles);
    for (int i = 0; i < coursestore::kMaxPracticeAreas; ++i) {
        coursestore::HoleDef a = c.holes[static_cast<size_t>(i)];
        a.number = coursestore::kFirstPracticeArea + i;
        c.areas.push_back(std::move(a));
    }
    return c;
}

void AddCourseSeeds(Seeds& seeds) {
    seeds.Add("one_hole", coursestore::WriteCourse(SmallCourse(1)));
    seeds.Add("three_holes", coursestore::WriteCourse(SmallCourse(3)));
    seeds.Add("practice_areas", coursestore::WriteCourse(CourseWithPracticeAreas()));
    seeds.AddInstalled("installed", "Data/Courses/Heathfield.crs");
}

}  // namespace fuzz
