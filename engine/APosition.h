// The utility library's position: three 32-bit float coordinates, packed.
#pragma once

#include <bit>

#pragma pack(push, 1)
class APosition {
public:
    APosition() = default;
    APosition(float x, float y, float z) : x(x), y(y), z(z) {}
    APosition(const APosition&) = default;
    APosition& operator=(const APosition&) = default;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
#pragma pack(pop)

static_assert(sizeof(APosition) == 12, "APosition is three 32-bit coordinates");
static_assert(std::endian::native == std::endian::little, "records are stored little-endian as laid out");
