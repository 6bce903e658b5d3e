// The wind of a round on a course: the course file gives its direction (and
// a speed of its own), the game settings' wind choice its strength.
#pragma once

#include "libs/coursestore/CourseFile.h"

namespace golfsim::course {

// Wind speed in mph of the settings' wind choice 1 (calm) .. 5; -1 for a
// value outside, which leaves the course's own wind.
float WindSpeedMph(int windSetting);
// The wind (mph, x and z) on the course for a wind choice: the course's
// direction at the chosen speed; the course's own wind vector for a choice
// outside 1..5. Without a direction on the course the wind blows down the
// holes' +z.
void WindMph(const coursestore::CourseDef& course, int windSetting, float* x, float* z);

}  // namespace golfsim::course
