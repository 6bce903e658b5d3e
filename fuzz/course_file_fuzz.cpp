// Course files: the course image parser; an accepted course writes back to an
// image that reads the same. The holes as played (lies, heights, trees, shots)
// are course_play_fuzz's.
#include <string>

#include "fuzz/support/CourseSeeds.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/coursestore/CourseFile.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    fuzz::AddCourseSeeds(seeds);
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
