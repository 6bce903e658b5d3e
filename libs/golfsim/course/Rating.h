// Course rating: the strokes a scratch golfer is expected to take, after the
// published rating method. Each hole gives a yardage rating (its length / 220
// plus 40.9 / 18 strokes; 18 holes make the familiar length / 220 + 40.9) and
// obstacle strokes for what its record shows a scratch golfer meeting: the
// bunkers and water in play at the landing zones and the green (water the
// line crosses counts most), out of bounds close to the landing zones, the
// size of the green target, the tilt of its surface and the trees beside the
// line.
#pragma once

#include <vector>

#include "libs/coursestore/CourseFile.h"

namespace golfsim::course {

// The scratch golfer's carry from the tee and the second shot (yards).
constexpr double kScratchTeeShotYards = 250.0;
constexpr double kScratchTwoShotYards = 470.0;

struct HoleRating {
    double yardage = 0.0;
    double obstacles = 0.0;
    double Total() const { return yardage + obstacles; }
};

// tee: 0 (forward) .. 4 (back); out of range reads as the back tee.
HoleRating RateHole(const coursestore::HoleDef& hole, int tee);
double RateHoles(const std::vector<const coursestore::HoleDef*>& holes, int tee);

}  // namespace golfsim::course
