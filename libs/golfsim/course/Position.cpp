#include "engine/Position.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/golfsim/course/Ground.h"

namespace {

struct LieName {
    uint32_t bit;
    const char* text;
};

// Lie names in the order they win when several bits are set; the id is the
// index plus one.
constexpr LieName kLies[] = {
    {LIE_IN_HOLE, "In the Hole"},
    {LIE_OUT_OF_BOUNDS, "Out of Bounds"},
    {LIE_WATER, "Water"},
    {LIE_HAZARD, "Hazard"},
    {LIE_UNPLAYABLE, "Unplayable"},
    {LIE_ON_TEE, "Tee"},
    {LIE_TEE_BOX, "Tee Box"},
    {LIE_GREEN, "Green"},
    {LIE_FRINGE, "Fringe"},
    {LIE_BUNKER, "Bunker"},
    {LIE_FAIRWAY, "Fairway"},
    {LIE_WEED_ROUGH, "Weed Rough"},
    {LIE_ROUGH, "Rough"},
    {LIE_TOURN_STRUCTURE, "Structure"},
};
constexpr const char* kUnknownLie = "Unknown";

}  // namespace

Position::Position() = default;

Position::Position(const Position* other) {
    if (other) *this = *other;
}

Position::Position(const APosition* point) {
    if (point) UpdatePosition(point);
}

Position::Position(float px, float py, float pz) : APosition(px, py, pz), valid(1) {}

void Position::UpdatePosition(const Position* other) {
    if (other && other != this) *this = *other;
}

void Position::UpdatePosition(const APosition* point) {
    if (!point) return;
    x = point->x;
    y = point->y;
    z = point->z;
    valid = 1;
}

// Without a hole being played the point keeps its height.
float Position::SetElevation() {
    float height = 0.0f;
    float normal[3];
    if (!golfsim::course::GroundAt(x, z, nullptr, &height, normal)) return y;
    std::memcpy(thInfo.normal, normal, sizeof normal);  // packed record
    y = height;
    thInfo.height = height;
    return height;
}

// False when no hole is being played.
bool Position::SetAttributes() {
    uint32_t lie = 0;
    float height = 0.0f;
    float normal[3];
    if (!golfsim::course::GroundAt(x, z, &lie, &height, normal)) return false;
    std::memcpy(thInfo.normal, normal, sizeof normal);  // packed record
    attributes = lie;
    thInfo.attributes = lie;
    thInfo.height = height;
    return true;
}

void Position::SetAttribute(uint32_t bits) { attributes = bits; }

bool Position::IsThis(uint32_t mask) const { return (attributes & mask) != 0; }

bool Position::IsValid() const {
    return valid != 0 && std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

const char* Position::GetLieText(CString& text) const {
    text = kUnknownLie;
    for (const LieName& lie : kLies) {
        if (IsThis(lie.bit)) {
            text = lie.text;
            break;
        }
    }
    return text.c_str();
}

uint16_t Position::GetLieId() const {
    for (size_t i = 0; i < sizeof(kLies) / sizeof(kLies[0]); ++i)
        if (IsThis(kLies[i].bit)) return static_cast<uint16_t>(i + 1);
    return 0;
}

// Samples the ground every few inches from this point toward target, up to
// distance. False when no hole is being played.
bool Position::TerrainTypeAlongLine(const APosition* target, float distance, uint32_t mask) const {
    constexpr float kStep = 6.0f;
    constexpr int kMaxSamples = 4096;
    if (!target || !std::isfinite(distance) || !IsValid()) return false;
    float dx = target->x - x, dz = target->z - z;
    float length = std::sqrt(dx * dx + dz * dz);
    if (!std::isfinite(length)) return false;
    if (distance < 0.0f) distance = 0.0f;
    if (length > 0.0f) {
        dx /= length;
        dz /= length;
    } else {
        distance = 0.0f;
    }
    int samples = static_cast<int>(std::min(distance / kStep, static_cast<float>(kMaxSamples))) + 1;
    float step = samples > 1 ? distance / static_cast<float>(samples - 1) : 0.0f;
    for (int i = 0; i < samples; ++i) {
        uint32_t lie = 0;
        float d = step * static_cast<float>(i);
        if (!golfsim::course::GroundAt(x + dx * d, z + dz * d, &lie, nullptr, nullptr)) return false;
        if (lie & mask) return true;
    }
    return false;
}
