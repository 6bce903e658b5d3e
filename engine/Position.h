// A point on the course with the lie attributes of the ground there. Also the
// data of the drop and move packets: 171 bytes, packed, little-endian.
#pragma once

#include <cstdint>

#include "engine/APosition.h"
#include "engine/Terrain.h"
#include "platform/mfc_string.h"

// Lie attribute bits (IsThis).
constexpr uint32_t LIE_FAIRWAY = 0x1;
constexpr uint32_t LIE_ROUGH = 0x2;
constexpr uint32_t LIE_GREEN = 0x4;
constexpr uint32_t LIE_BUNKER = 0x8;
constexpr uint32_t LIE_FRINGE = 0x10;
constexpr uint32_t LIE_UNPLAYABLE = 0x20;
constexpr uint32_t LIE_WATER = 0x40;
constexpr uint32_t LIE_OUT_OF_BOUNDS = 0x80;
constexpr uint32_t LIE_HAZARD = 0x100;
constexpr uint32_t LIE_ALLOWS_DROP = 0x200;
constexpr uint32_t LIE_FREE_DROP = 0x400;
constexpr uint32_t LIE_LOST = 0x800;  // the ball is gone (BallDisappears)
constexpr uint32_t LIE_TEE_BOX = 0x1000;
constexpr uint32_t LIE_IN_HOLE = 0x4000;
constexpr uint32_t LIE_ON_TEE = 0x8000;
constexpr uint32_t LIE_TOUCHED_HOLE = 0x10000;
constexpr uint32_t LIE_TREES = 0x20000;  // under a tree's canopy (with the ground's own lie)
constexpr uint32_t LIE_TOURN_STRUCTURE = 0x40000;
constexpr uint32_t LIE_WEED_ROUGH = 0x80000000u;

// Detail bits.
constexpr uint32_t DETAIL_SKIRT = 0x80;
constexpr uint32_t DETAIL_FIRST_CUT = 0x80000;

#pragma pack(push, 1)
class Position : public APosition {
public:
    Position();
    explicit Position(const Position* other);
    explicit Position(const APosition* point);
    Position(float x, float y, float z);
    Position(const Position&) = default;
    Position& operator=(const Position&) = default;

    // Takes the other position whole, or just a new point (lie unchanged).
    void UpdatePosition(const Position* other);
    void UpdatePosition(const APosition* point);
    // Puts the point on the ground; returns its height.
    float SetElevation();
    // Reads the lie attributes from the ground; false when no ground is known.
    bool SetAttributes();
    // Sets the lie attributes to exactly these bits.
    void SetAttribute(uint32_t bits);
    // True when the position has any of the bits in mask.
    bool IsThis(uint32_t mask) const;
    // True once the position holds a real (finite) point.
    bool IsValid() const;
    // Name of the lie, stored in text; returns text's characters.
    const char* GetLieText(CString& text) const;
    // Number of the lie (0 when the position has no known lie).
    uint16_t GetLieId() const;
    // True when the ground along the line to target, up to distance, has any
    // of the bits in mask.
    bool TerrainTypeAlongLine(const APosition* target, float distance, uint32_t mask) const;

    bool InFairway() const { return IsThis(LIE_FAIRWAY); }
    bool InRough() const { return IsThis(LIE_ROUGH); }
    bool OnGreen() const { return IsThis(LIE_GREEN); }
    bool InBunker() const { return IsThis(LIE_BUNKER); }
    bool OnFringe() const { return IsThis(LIE_FRINGE); }
    bool Unplayable() const { return IsThis(LIE_UNPLAYABLE); }
    bool InWater() const { return IsThis(LIE_WATER); }
    bool OutOfBounds() const { return IsThis(LIE_OUT_OF_BOUNDS); }
    bool InHazard() const { return IsThis(LIE_HAZARD); }
    bool AllowsDrop() const { return IsThis(LIE_ALLOWS_DROP); }
    bool FreeDrop() const { return IsThis(LIE_FREE_DROP); }
    bool OnTeeBox() const { return IsThis(LIE_TEE_BOX); }
    bool InTheHole() const { return IsThis(LIE_IN_HOLE); }
    bool OnTheTee() const { return IsThis(LIE_ON_TEE); }
    bool TouchedTheHole() const { return IsThis(LIE_TOUCHED_HOLE); }
    bool OnTournStructure() const { return IsThis(LIE_TOURN_STRUCTURE); }
    bool InWeedRough() const { return IsThis(LIE_WEED_ROUGH); }

    bool IsSkirt() const { return (detail & DETAIL_SKIRT) != 0; }
    bool IsFirstCut() const { return (detail & DETAIL_FIRST_CUT) != 0; }

    bool BallDisappears() const { return IsThis(LIE_LOST) || InTheHole() || InWater(); }
    bool Playable() const {
        if (!IsValid()) return false;
        if (Unplayable()) return false;
        if (OutOfBounds()) return false;
        if (InWater()) return false;
        if (InHazard()) return false;
        return true;
    }

    TerrainHeightInfo* GetTHInfo() { return &thInfo; }
    const TerrainHeightInfo* GetTHInfo() const { return &thInfo; }

    uint32_t attributes = 0;  // lie bits
    uint32_t detail = 0;
    uint32_t reserved = 0;
    uint8_t valid = 0;
    TerrainHeightInfo thInfo{};
};
#pragma pack(pop)

static_assert(sizeof(Position) == 171, "Position is 171 bytes");
