// Terrain records of the golf engine: the ground at one point and the grid
// that maps world x/z to the cells of the height table.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/APosition.h"

#pragma pack(push, 1)
// The ground at one point (146 bytes; travels inside Position).
struct TerrainHeightInfo {
    float height;          // ground height at the point
    float normal[3];       // ground normal
    uint32_t attributes;   // lie bits of the ground (Position bits)
    uint8_t reserved[126];
};
#pragma pack(pop)
static_assert(sizeof(TerrainHeightInfo) == 146, "TerrainHeightInfo is 146 bytes");

// A plain block of terrain values: zero-filled, copied bitwise.
class TerrainData {
public:
    TerrainData() { std::memset(values, 0, sizeof(values)); }
    TerrainData(const TerrainData& o) { std::memcpy(values, o.values, sizeof(values)); }
    TerrainData& operator=(const TerrainData& o) {
        std::memmove(values, o.values, sizeof(values));
        return *this;
    }

    float values[16];
};

// The regular grid under a course. Column 0 starts at world x = origin.x - 0.5,
// row 0 at world z = origin.z - 0.5; the height table is row-major with a
// row stride of `columns`.
class CTerrainMesh {
public:
    CTerrainMesh();
    // A grid of columns x rows cells of cellWidth (x) by cellDepth (z); sizes
    // below 1 are taken as 1, negative counts as 0. All heights start at origin.y.
    CTerrainMesh(const APosition& origin, int columns, int rows, int cellWidth, int cellDepth);
    virtual ~CTerrainMesh();

    // Sets useTHMap; returns its previous value.
    bool UseTHMap(bool use);

    // Height table access (library side). False outside the grid.
    bool SetCellHeight(int column, int row, float height);
    // The ground height under world x/z: the cell's height when the height
    // table is in use, else the grid's flat height (origin.y). False outside the grid.
    bool GetHeight(float x, float z, float* height) const;

private:
    friend struct TerrainMeshAccess;  // tests reach the grid mapping

    float ColumnToWorldX(int column) const;
    float RowToWorldZ(int row) const;
    int Column(float x) const;
    int Row(float z) const;
    int TableValue(float x, float z) const;

    TerrainData data;
    int32_t words1[5] = {};
    float vector[3] = {};
    APosition origin;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellDepth = 1;
    int32_t cellWidth = 1;
    int32_t words2[4] = {};
    bool useTHMap = false;
    int32_t word3 = 0;
    std::vector<float> heights;  // columns * rows cells
};
