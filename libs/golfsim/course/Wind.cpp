#include "libs/golfsim/course/Wind.h"

#include <cmath>

namespace golfsim::course {

float WindSpeedMph(int windSetting) {
    // calm, light, moderate, strong, very strong
    constexpr float kSpeeds[5] = {0.0f, 5.0f, 10.0f, 15.0f, 20.0f};
    return windSetting >= 1 && windSetting <= 5 ? kSpeeds[windSetting - 1] : -1.0f;
}

void WindMph(const coursestore::CourseDef& course, int windSetting, float* x, float* z) {
    float speed = WindSpeedMph(windSetting);
    if (speed < 0.0f) {
        *x = course.windX;
        *z = course.windZ;
        return;
    }
    float len = std::hypot(course.windX, course.windZ);
    float ux = len > 0.0f ? course.windX / len : 0.0f;
    float uz = len > 0.0f ? course.windZ / len : 1.0f;
    *x = ux * speed;
    *z = uz * speed;
}

}  // namespace golfsim::course
