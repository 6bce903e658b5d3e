#include "libs/golfsim/course/Ground.h"

#include <algorithm>
#include <cmath>

#include "engine/Position.h"

namespace golfsim::course {
namespace {

struct Current {
    const void* owner = nullptr;
    std::shared_ptr<const CourseManager> course;
    const coursestore::HoleDef* hole = nullptr;
} current;

// Nearest point of segment a-b to p, as the segment parameter.
float SegmentParam(float ax, float az, float bx, float bz, float px, float pz) {
    float dx = bx - ax, dz = bz - az;
    float len2 = dx * dx + dz * dz;
    if (len2 <= 0.0f) return 0.0f;
    float t = ((px - ax) * dx + (pz - az) * dz) / len2;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

}  // namespace

bool InArea(const coursestore::AreaDef& a, float x, float z) {
    if (a.shape == coursestore::AREA_ELLIPSE) {
        float u = (x - a.p[0]) / a.p[2], v = (z - a.p[1]) / a.p[3];
        return u * u + v * v <= 1.0f;
    }
    float t = SegmentParam(a.p[0], a.p[1], a.p[2], a.p[3], x, z);
    float cx = a.p[0] + (a.p[2] - a.p[0]) * t, cz = a.p[1] + (a.p[3] - a.p[1]) * t;
    return (x - cx) * (x - cx) + (z - cz) * (z - cz) <= a.p[4] * a.p[4];
}

void NearestInArea(const coursestore::AreaDef& a, float x, float z, float* outX, float* outZ) {
    constexpr float kInside = 0.9f;
    *outX = x;
    *outZ = z;
    if (InArea(a, x, z)) return;
    if (a.shape == coursestore::AREA_ELLIPSE) {
        float u = (x - a.p[0]) / a.p[2], v = (z - a.p[1]) / a.p[3];
        float scale = kInside / std::sqrt(u * u + v * v);
        *outX = a.p[0] + (x - a.p[0]) * scale;
        *outZ = a.p[1] + (z - a.p[1]) * scale;
        return;
    }
    float t = SegmentParam(a.p[0], a.p[1], a.p[2], a.p[3], x, z);
    float cx = a.p[0] + (a.p[2] - a.p[0]) * t, cz = a.p[1] + (a.p[3] - a.p[1]) * t;
    float dx = x - cx, dz = z - cz;
    float d = std::sqrt(dx * dx + dz * dz);
    float reach = d > 0.0f ? a.p[4] * kInside / d : 0.0f;
    *outX = cx + dx * reach;
    *outZ = cz + dz * reach;
}

uint32_t AreaLieAt(const coursestore::HoleDef& hole, float x, float z) {
    for (auto it = hole.areas.rbegin(); it != hole.areas.rend(); ++it)
        if (InArea(*it, x, z)) return it->lie;
    return LIE_OUT_OF_BOUNDS;
}

bool UnderCanopy(const coursestore::TreeDef& t, float x, float z) {
    const float dx = x - t.x, dz = z - t.z;
    return dx * dx + dz * dz <= t.canopyRadius * t.canopyRadius;
}

uint32_t WithTrees(uint32_t lie, bool under) {
    return under && !(lie & (LIE_WATER | LIE_OUT_OF_BOUNDS)) ? lie | LIE_TREES : lie;
}

uint32_t LieAt(const coursestore::HoleDef& hole, float x, float z) {
    const uint32_t lie = AreaLieAt(hole, x, z);
    bool under = false;
    for (const coursestore::TreeDef& t : hole.trees)
        if (UnderCanopy(t, x, z)) {
            under = true;
            break;
        }
    return WithTrees(lie, under);
}

namespace {

float TerrainHeight(const coursestore::TerrainDef& t, float x, float z, float* dhdx, float* dhdz) {
    float u = x / t.wave, v = z / t.wave;
    *dhdx = t.amplitude / t.wave * std::cos(u) * std::cos(v);
    *dhdz = -t.amplitude / t.wave * std::sin(u) * std::sin(v);
    return t.base + t.amplitude * std::sin(u) * std::cos(v);
}

void Normal(float dhdx, float dhdz, float* normal) {
    float len = std::sqrt(dhdx * dhdx + 1.0f + dhdz * dhdz);
    normal[0] = -dhdx / len;
    normal[1] = 1.0f / len;
    normal[2] = -dhdz / len;
}

}  // namespace

float HeightAt(const coursestore::TerrainDef& t, float x, float z, float* normal) {
    float dhdx, dhdz;
    float h = TerrainHeight(t, x, z, &dhdx, &dhdz);
    if (normal) Normal(dhdx, dhdz, normal);
    return h;
}

float GreenRise(const coursestore::GreenDef& g, float x, float z, float* dhdx, float* dhdz) {
    if (dhdx) *dhdx = 0.0f;
    if (dhdz) *dhdz = 0.0f;
    if (!(g.radiusX > 0.0f && g.radiusZ > 0.0f && g.blend > 0.0f)) return 0.0f;
    const float dx = x - g.x, dz = z - g.z;
    const float plane = g.slopeX * dx + g.slopeZ * dz;
    // q: 1 on the green's edge; the tilt fades out over the ring q = 1 .. 1 + ring.
    const float ux = dx / g.radiusX, uz = dz / g.radiusZ;
    const float q = std::sqrt(ux * ux + uz * uz);
    const float ring = g.blend / (0.5f * (g.radiusX + g.radiusZ));
    if (q <= 1.0f) {
        if (dhdx) *dhdx = g.slopeX;
        if (dhdz) *dhdz = g.slopeZ;
        return plane;
    }
    const float s = (q - 1.0f) / ring;
    if (s >= 1.0f) return 0.0f;
    // Smoothstep fade: height and slope run on without a step at both edges.
    const float w = 1.0f - s * s * (3.0f - 2.0f * s);
    const float dwds = -6.0f * s * (1.0f - s);
    const float dqdx = dx / (g.radiusX * g.radiusX * q), dqdz = dz / (g.radiusZ * g.radiusZ * q);
    if (dhdx) *dhdx = w * g.slopeX + plane * dwds * dqdx / ring;
    if (dhdz) *dhdz = w * g.slopeZ + plane * dwds * dqdz / ring;
    return w * plane;
}

float HeightAt(const coursestore::TerrainDef& t, const coursestore::HoleDef& hole, float x, float z, float* normal) {
    float dhdx, dhdz, gx, gz;
    float h = TerrainHeight(t, x, z, &dhdx, &dhdz) + GreenRise(hole.green, x, z, &gx, &gz);
    if (normal) Normal(dhdx + gx, dhdz + gz, normal);
    return h;
}

Trees::Trees(const coursestore::TerrainDef& terrain, const coursestore::HoleDef& hole) {
    float x1 = -1e30f, z1 = -1e30f, maxR = 0.0f;
    x0_ = z0_ = 1e30f;
    for (const coursestore::TreeDef& t : hole.trees) {
        if (!std::isfinite(t.x) || !std::isfinite(t.z) || !(t.canopyRadius > 0.0f) || !(t.canopyHeight > 0.0f) ||
            !(t.trunkHeight >= 0.0f) || !std::isfinite(t.canopyRadius + t.canopyHeight + t.trunkHeight) ||
            trees_.size() >= 0xFFFF)
            continue;
        const float base = HeightAt(terrain, hole, t.x, t.z, nullptr);
        if (!std::isfinite(base)) continue;
        const float low = base + t.trunkHeight;
        trees_.push_back({t.x, t.z, base, t.canopyRadius, low, low + t.canopyHeight});
        top_ = trees_.size() == 1 ? low + t.canopyHeight : std::max(top_, low + t.canopyHeight);
        bottom_ = trees_.size() == 1 ? low : std::min(bottom_, low);
        x0_ = std::min(x0_, t.x - t.canopyRadius);
        z0_ = std::min(z0_, t.z - t.canopyRadius);
        x1 = std::max(x1, t.x + t.canopyRadius);
        z1 = std::max(z1, t.z + t.canopyRadius);
        maxR = std::max(maxR, t.canopyRadius);
    }
    if (trees_.empty()) return;
    // Cells about a canopy wide, at most 256 a side.
    cell_ = std::max({2.0f * maxR, (x1 - x0_) / 256.0f, (z1 - z0_) / 256.0f, 1.0f});
    cols_ = static_cast<int>((x1 - x0_) / cell_) + 1;
    rows_ = static_cast<int>((z1 - z0_) / cell_) + 1;
    cells_.assign(static_cast<size_t>(cols_) * rows_, {});
    for (size_t i = 0; i < trees_.size(); ++i) {
        const Placed& t = trees_[i];
        const int c0 = std::clamp(static_cast<int>((t.x - t.radius - x0_) / cell_), 0, cols_ - 1);
        const int c1 = std::clamp(static_cast<int>((t.x + t.radius - x0_) / cell_), 0, cols_ - 1);
        const int r0 = std::clamp(static_cast<int>((t.z - t.radius - z0_) / cell_), 0, rows_ - 1);
        const int r1 = std::clamp(static_cast<int>((t.z + t.radius - z0_) / cell_), 0, rows_ - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cells_[static_cast<size_t>(r) * cols_ + c].push_back(static_cast<uint16_t>(i));
    }
}

const std::vector<uint16_t>* Trees::Cell(float x, float z) const {
    const float u = (x - x0_) / cell_, v = (z - z0_) / cell_;
    if (!(u >= 0.0f && v >= 0.0f && u < static_cast<float>(cols_) && v < static_cast<float>(rows_))) return nullptr;
    const std::vector<uint16_t>& cell = cells_[static_cast<size_t>(v) * cols_ + static_cast<size_t>(u)];
    return cell.empty() ? nullptr : &cell;
}

bool Trees::Under(float x, float z) const {
    const std::vector<uint16_t>* cell = Cell(x, z);
    if (!cell) return false;
    for (uint16_t i : *cell) {
        const Placed& t = trees_[i];
        const float dx = x - t.x, dz = z - t.z;
        if (dx * dx + dz * dz <= t.radius * t.radius) return true;
    }
    return false;
}

int Trees::CanopyAt(float x, float y, float z) const {
    if (trees_.empty() || y > top_ || y < bottom_) return -1;
    const std::vector<uint16_t>* cell = Cell(x, z);
    if (!cell) return -1;
    for (uint16_t i : *cell) {
        const Placed& t = trees_[i];
        if (y < t.low || y > t.high) continue;
        const float half = 0.5f * (t.high - t.low);
        const float dx = (x - t.x) / t.radius, dz = (z - t.z) / t.radius, dy = (y - (t.low + half)) / half;
        if (dx * dx + dy * dy + dz * dz <= 1.0f) return static_cast<int>(i);
    }
    return -1;
}

void SetGround(const void* owner, std::shared_ptr<const CourseManager> course, const coursestore::HoleDef* hole) {
    current.owner = owner;
    current.course = std::move(course);
    current.hole = hole;
}

void ClearGround(const void* owner) {
    if (current.owner != owner) return;
    current = Current{};
}

bool GroundAt(float x, float z, uint32_t* lie, float* height, float* normal) {
    if (!current.course || !current.hole || !current.course->GetDef()) return false;
    if (lie) *lie = LieAt(*current.hole, x, z);
    float h = HeightAt(current.course->GetDef()->terrain, *current.hole, x, z, normal);
    if (height) *height = h;
    return true;
}

}  // namespace golfsim::course
