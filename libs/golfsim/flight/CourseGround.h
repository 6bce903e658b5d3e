// The ground of one hole of a loaded course for the ball flight: terrain
// height and slope, and the lie of the hole's areas. Inches, y up.
#pragma once

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/flight/BallFlight.h"

namespace golfsim::flight {

class CourseGround : public Ground {
public:
    // Keeps its own copies, so the course may go away afterwards.
    CourseGround(const coursestore::TerrainDef& terrain, const coursestore::HoleDef& hole)
        : terrain_(terrain), hole_(hole), trees_(terrain, hole) {}
    // False for a point that is not finite or a terrain that gives no height.
    bool At(double xIn, double zIn, GroundSample* out) const override;
    // Follows course::HeightAt: base + amplitude at most.
    bool Top(double* heightIn) const override;
    // The terrain's steepest wave plus the green's tilt and its fade.
    bool MaxSlope(double* rise) const override;
    // The hole's trees' canopies.
    bool ObstacleTop(double* heightIn) const override;
    bool InObstacle(double xIn, double yIn, double zIn) const override;

    const coursestore::HoleDef& Hole() const { return hole_; }

private:
    coursestore::TerrainDef terrain_;
    coursestore::HoleDef hole_;
    course::Trees trees_;
};

}  // namespace golfsim::flight
