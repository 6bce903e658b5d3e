// The ground of a hole sampled once a yard over the hole's areas, for the
// computer golfers' planning flights: heights and normals blended between
// the grid points, the lie of the nearest. Points are read from the hole's
// own ground the first time a tile of them is touched, so only the parts
// the planning flights visit are ever computed. One per hole, shared by
// every golfer of a round. Inches.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/flight/BallFlight.h"

namespace golfsim::play {

class PlanningGround : public flight::Ground {
public:
    static constexpr double kStep = 36.0;  // a yard
    static constexpr int kTile = 16;       // points along a tile's side

    // Keeps a reference to ground and hole: both must outlive it (or the
    // next Reset). A hole with no areas, or one larger than a few holes, is
    // left to the ground.
    PlanningGround(const flight::Ground& ground, const coursestore::HoleDef& hole);
    // Starts over on another ground, keeping the tiles' memory.
    void Reset(const flight::Ground& ground, const coursestore::HoleDef& hole);

    // Whether this grid samples that ground for that hole, and the ground
    // still answers as it did when the grid was made.
    bool Same(const flight::Ground& ground, const coursestore::HoleDef& hole) const;

    // Outside the grid, or next to a point the ground gave nothing for,
    // the ground's own answer.
    bool At(double x, double z, flight::GroundSample* out) const override;
    // The ground's own top: the blend never rises above the points it blends.
    bool Top(double* heightIn) const override { return ground_ && ground_->Top(heightIn); }
    // The blend's slope along x and along z each stays within the ground's
    // steepest, so its steepest is that times sqrt 2.
    bool MaxSlope(double* rise) const override;
    // Obstacles are the ground's own, asked exactly.
    bool ObstacleTop(double* heightIn) const override { return ground_ && ground_->ObstacleTop(heightIn); }
    bool InObstacle(double x, double y, double z) const override { return ground_ && ground_->InObstacle(x, y, z); }

    // Tiles filled so far (for tests).
    int TilesFilled() const { return static_cast<int>(used_); }
    int TileCount() const { return static_cast<int>(tiles_.size()); }

private:
    // Floats hold the course ground's answers exactly and halve the memory.
    struct Point {
        float height, nx, ny, nz;
        uint32_t lie;
        uint8_t state;  // kEmpty, kGround or kNoGround
    };
    enum : uint8_t { kEmpty, kGround, kNoGround };
    const Point* Get(int i, int j) const;
    const Point* Fill(int i, int j) const;  // reads the point from the ground first

    const flight::Ground* ground_ = nullptr;
    const coursestore::HoleDef* hole_ = nullptr;
    double x0_ = 0, z0_ = 0;
    int nx_ = 0, nz_ = 0, tilesX_ = 0;
    mutable std::vector<Point*> tiles_;                  // null until touched
    mutable std::vector<std::unique_ptr<Point[]>> pool_;  // tile memory, kept over resets
    mutable size_t used_ = 0;
    flight::GroundSample check_[3];
};

}  // namespace golfsim::play
