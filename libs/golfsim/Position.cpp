#include "engine/Position.h"

#include <cmath>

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

// Placeholder until the course ground exists: the point keeps its height.
float Position::SetElevation() { return y; }

// Placeholder until the course ground exists: no ground to read the lie from.
bool Position::SetAttributes() { return false; }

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

// Placeholder until the course ground exists: nothing is known along the line.
bool Position::TerrainTypeAlongLine(const APosition* target, float distance, uint32_t mask) const { return false; }
