// Small course images for the course harnesses' seeds.
#pragma once

#include "libs/coursestore/CourseFile.h"

namespace fuzz {

// Holes of ellipse areas (rough, fairway, green, a pond), every other one
// with a tilted green, trees on all but the first.
coursestore::CourseDef SmallCourse(int holes);
// Eighteen holes and the three practice areas after them.
coursestore::CourseDef CourseWithPracticeAreas();

class Seeds;
// The seeds both course harnesses start from: the small courses and the
// installed course.
void AddCourseSeeds(Seeds& seeds);

}  // namespace fuzz
