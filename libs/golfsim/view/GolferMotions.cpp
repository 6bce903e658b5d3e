// Lengths of the figures' motions.
#include "libs/golfsim/view/CourseView.h"

namespace golfsim::view {

float MotionSeconds(GolferMotion motion) {
    switch (motion) {
        case GolferMotion::None: return 0.0f;
        case GolferMotion::Waggle: return 1.2f;
        case GolferMotion::Walk: return 1.0f;
        case GolferMotion::IdleLook:
        case GolferMotion::IdleShift:
        case GolferMotion::IdleStretch: return 3.0f;
        case GolferMotion::ReactGood:
        case GolferMotion::ReactBad: return 2.0f;
        case GolferMotion::IntroWave:
        case GolferMotion::IntroPractice:
        case GolferMotion::IntroTwirl: return 2.5f;
    }
    return 0.0f;
}

bool MotionLoops(GolferMotion motion) { return motion == GolferMotion::Walk; }

}  // namespace golfsim::view
