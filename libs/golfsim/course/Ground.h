// The ground of a course: lie areas of a hole, terrain height, and the
// ground of the hole being played that positions read.
#pragma once

#include <cstdint>
#include <memory>

#include "libs/coursestore/CourseFile.h"

class CourseManager;

namespace golfsim::course {

// Lie bits at x/z: the last area holding the point; out of bounds outside all.
uint32_t LieAt(const coursestore::HoleDef& hole, float x, float z);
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

// The hole being played: set by the course that loads it, kept alive by
// the loaded course it belongs to.
void SetGround(const void* owner, std::shared_ptr<const CourseManager> course, const coursestore::HoleDef* hole);
void ClearGround(const void* owner);
// False when no hole is being played.
bool GroundAt(float x, float z, uint32_t* lie, float* height, float* normal);

}  // namespace golfsim::course
