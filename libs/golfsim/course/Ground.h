// The ground of a course: lie areas of a hole, terrain height, and the
// ground of the hole being played that positions read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "libs/coursestore/CourseFile.h"

class CourseManager;

namespace golfsim::course {

// Lie bits at x/z: the last area holding the point, out of bounds outside
// all; LIE_TREES added under a tree's canopy (not in water or out of bounds).
uint32_t LieAt(const coursestore::HoleDef& hole, float x, float z);
// The lie of the areas alone.
uint32_t AreaLieAt(const coursestore::HoleDef& hole, float x, float z);
// An area lie with the trees' bit when the point is under a canopy.
uint32_t WithTrees(uint32_t areaLie, bool underCanopy);
bool UnderCanopy(const coursestore::TreeDef& tree, float x, float z);
bool InArea(const coursestore::AreaDef& area, float x, float z);
// The point of the area nearest x/z, pulled a little inside its edge.
void NearestInArea(const coursestore::AreaDef& area, float x, float z, float* outX, float* outZ);
// Terrain height at x/z; normal (may be null) gets the unit ground normal.
float HeightAt(const coursestore::TerrainDef& terrain, float x, float z, float* normal);
// The ground of a hole: the terrain with the hole's tilted green on it.
float HeightAt(const coursestore::TerrainDef& terrain, const coursestore::HoleDef& hole, float x, float z,
               float* normal);
// The green's rise over the terrain at x/z, and its slope (may be null).
float GreenRise(const coursestore::GreenDef& green, float x, float z, float* dhdx, float* dhdz);

// A hole's trees stood on its ground, looked up through a coarse grid of
// the canopies' footprints.
class Trees {
public:
    struct Placed {
        float x, z, base;     // base: the ground height at the trunk
        float radius;         // canopy
        float low, high;      // canopy bottom and top heights
    };
    Trees() = default;
    Trees(const coursestore::TerrainDef& terrain, const coursestore::HoleDef& hole);

    bool Empty() const { return trees_.empty(); }
    // The highest canopy top; meaningless when empty.
    float Top() const { return top_; }
    const std::vector<Placed>& All() const { return trees_; }
    // Whether x/z is under a canopy.
    bool Under(float x, float z) const;
    // Index of the canopy holding the point, or -1. A canopy is the
    // ellipsoid between its low and high heights.
    int CanopyAt(float x, float y, float z) const;

private:
    const std::vector<uint16_t>* Cell(float x, float z) const;

    std::vector<Placed> trees_;
    float top_ = 0.0f, bottom_ = 0.0f;
    float x0_ = 0.0f, z0_ = 0.0f, cell_ = 1.0f;
    int cols_ = 0, rows_ = 0;
    std::vector<std::vector<uint16_t>> cells_;
};

// The hole being played: set by the course that loads it, kept alive by
// the loaded course it belongs to.
void SetGround(const void* owner, std::shared_ptr<const CourseManager> course, const coursestore::HoleDef* hole);
void ClearGround(const void* owner);
// False when no hole is being played.
bool GroundAt(float x, float z, uint32_t* lie, float* height, float* normal);

}  // namespace golfsim::course
