// Course files: the course image parser, then the questions asked of every hole.
#include <string>

#include "engine/Position.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/coursestore/CourseFile.h"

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
        // Every other hole keeps a flat green (no tilt record values).
        if (i % 2 == 0) h.green = {0.0f, 5400.0f, 500.0f, 600.0f, 0.02f, -0.01f, 300.0f};
        // Trees on all but the first hole.
        for (int t = 0; t < i * 2; ++t)
            h.trees.push_back({1500.0f * (t % 2 ? 1.0f : -1.0f), 900.0f + 400.0f * t, 120.0f, 200.0f, 360.0f});
        c.holes.push_back(std::move(h));
    }
    return c;
}

// Eighteen holes and the three practice areas after them.
coursestore::CourseDef WithAreas() {
    coursestore::CourseDef c = SmallCourse(coursestore::kMaxHoles);
    for (int i = 0; i < coursestore::kMaxPracticeAreas; ++i) {
        coursestore::HoleDef a = c.holes[static_cast<size_t>(i)];
        a.number = coursestore::kFirstPracticeArea + i;
        c.areas.push_back(std::move(a));
    }
    return c;
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    seeds.Add("one_hole", coursestore::WriteCourse(SmallCourse(1)));
    seeds.Add("three_holes", coursestore::WriteCourse(SmallCourse(3)));
    seeds.Add("practice_areas", coursestore::WriteCourse(WithAreas()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    coursestore::CourseDef course;
    std::string error;
    if (!coursestore::ParseCourse(data, size, &course, &error)) return 0;
    // An accepted course writes back to an image that reads the same.
    std::vector<uint8_t> again = coursestore::WriteCourse(course);
    coursestore::CourseDef copy;
    if (!coursestore::ParseCourse(again.data(), again.size(), &copy, &error)) __builtin_trap();
    if (copy.holes.size() != course.holes.size() || copy.areas.size() != course.areas.size() ||
        copy.name != course.name)
        __builtin_trap();
    for (size_t i = 0; i < copy.areas.size(); ++i)
        if (!coursestore::FindHole(copy, coursestore::kFirstPracticeArea + static_cast<int>(i))) __builtin_trap();
    for (size_t i = 0; i < copy.holes.size(); ++i)
        if (copy.holes[i].trees.size() != course.holes[i].trees.size()) __builtin_trap();
    return 0;
}
