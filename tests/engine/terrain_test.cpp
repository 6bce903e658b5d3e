// Terrain grid: world x/z to columns and rows, cell edges, the height table.
#include "engine/Terrain.h"

#include <gtest/gtest.h>

#include <cstring>

struct TerrainMeshAccess {
    static int Column(const CTerrainMesh& m, float x) { return m.Column(x); }
    static int Row(const CTerrainMesh& m, float z) { return m.Row(z); }
    static float ColumnToWorldX(const CTerrainMesh& m, int c) { return m.ColumnToWorldX(c); }
    static float RowToWorldZ(const CTerrainMesh& m, int r) { return m.RowToWorldZ(r); }
    static int TableValue(const CTerrainMesh& m, float x, float z) { return m.TableValue(x, z); }
};

namespace {

using A = TerrainMeshAccess;

// Origin (100, 5, 200); 4 columns of width 10 and 3 rows of depth 20.
// Column 0 starts at x = 99.5, row 0 at z = 199.5.
CTerrainMesh MakeMesh() { return CTerrainMesh(APosition(100.0f, 5.0f, 200.0f), 4, 3, 10, 20); }

TEST(TerrainGrid, ColumnAtCellEdges) {
    CTerrainMesh m = MakeMesh();
    struct Case {
        float x;
        int column;
    } cases[] = {
        {99.5f, 0},    // first edge
        {109.49f, 0},  // just before the next edge
        {109.5f, 1},   // next edge
        {129.5f, 3},
        {139.5f, 4},   // past the last column
        {99.4f, 0},    // before the first edge: truncated toward zero
        {89.6f, 0},    // still less than one width before it
        {89.5f, -1},   // exactly one width before: column -1 begins
        {79.5f, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(A::Column(m, c.x), c.column) << "x = " << c.x;
}

TEST(TerrainGrid, RowAtCellEdges) {
    CTerrainMesh m = MakeMesh();
    struct Case {
        float z;
        int row;
    } cases[] = {
        {199.5f, 0}, {219.4f, 0}, {219.5f, 1}, {259.5f, 3}, {199.0f, 0}, {180.0f, 0}, {179.5f, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(A::Row(m, c.z), c.row) << "z = " << c.z;
}

TEST(TerrainGrid, WorldEdgesOfCellsMapBackToTheirCells) {
    CTerrainMesh m = MakeMesh();
    EXPECT_FLOAT_EQ(A::ColumnToWorldX(m, 0), 99.5f);
    EXPECT_FLOAT_EQ(A::ColumnToWorldX(m, 3), 129.5f);
    EXPECT_FLOAT_EQ(A::ColumnToWorldX(m, -1), 89.5f);
    EXPECT_FLOAT_EQ(A::RowToWorldZ(m, 2), 239.5f);
    for (int c = -2; c < 5; ++c) EXPECT_EQ(A::Column(m, A::ColumnToWorldX(m, c)), c);
    for (int r = -2; r < 4; ++r) EXPECT_EQ(A::Row(m, A::RowToWorldZ(m, r)), r);
}

TEST(TerrainGrid, TableValueIsRowMajor) {
    CTerrainMesh m = MakeMesh();
    EXPECT_EQ(A::TableValue(m, 99.5f, 199.5f), 0);
    EXPECT_EQ(A::TableValue(m, 129.5f, 199.5f), 3);
    EXPECT_EQ(A::TableValue(m, 99.5f, 219.5f), 4);
    EXPECT_EQ(A::TableValue(m, 119.5f, 239.5f), 2 * 4 + 2);
}

TEST(TerrainGrid, UseTHMapReturnsThePreviousValue) {
    CTerrainMesh m = MakeMesh();
    EXPECT_FALSE(m.UseTHMap(true));
    EXPECT_TRUE(m.UseTHMap(true));
    EXPECT_TRUE(m.UseTHMap(false));
    EXPECT_FALSE(m.UseTHMap(false));
}

TEST(TerrainHeights, TableUsedOnlyWithTHMapAndNeverOffTheGrid) {
    CTerrainMesh m = MakeMesh();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) ASSERT_TRUE(m.SetCellHeight(c, r, static_cast<float>(10 * r + c)));
    EXPECT_FALSE(m.SetCellHeight(4, 0, 1.0f));
    EXPECT_FALSE(m.SetCellHeight(0, -1, 1.0f));

    float h = -1.0f;
    ASSERT_TRUE(m.GetHeight(121.0f, 221.0f, &h));
    EXPECT_EQ(h, 5.0f);  // flat ground until the table is in use
    m.UseTHMap(true);
    ASSERT_TRUE(m.GetHeight(121.0f, 221.0f, &h));
    EXPECT_EQ(h, 12.0f);
    ASSERT_TRUE(m.GetHeight(99.5f, 199.5f, &h));
    EXPECT_EQ(h, 0.0f);
    ASSERT_TRUE(m.GetHeight(139.4f, 259.4f, &h));
    EXPECT_EQ(h, 23.0f);

    // Off the grid on every side, including the strip that truncates into cell 0.
    for (auto [x, z] : {std::pair{99.4f, 210.0f}, {95.0f, 210.0f}, {139.5f, 210.0f}, {110.0f, 199.4f},
                        {110.0f, 259.5f}})
        EXPECT_FALSE(m.GetHeight(x, z, &h)) << x << ", " << z;
}

TEST(TerrainHeights, BadGridSizesAreSafe) {
    CTerrainMesh zero(APosition(0, 0, 0), 4, 4, 0, -3);  // cell sizes taken as 1
    EXPECT_EQ(A::Column(zero, 2.5f), 3);
    EXPECT_EQ(A::Row(zero, 2.5f), 3);
    CTerrainMesh huge(APosition(0, 0, 0), 1 << 30, 1 << 30, 1, 1);  // refused: empty grid
    float h;
    EXPECT_FALSE(huge.GetHeight(1.0f, 1.0f, &h));
    CTerrainMesh empty;
    EXPECT_FALSE(empty.GetHeight(0.0f, 0.0f, &h));
}

TEST(TerrainData, StartsZeroAndCopiesBitwise) {
    TerrainData a;
    for (float v : a.values) EXPECT_EQ(v, 0.0f);
    a.values[3] = 2.5f;
    TerrainData b;
    b = a;
    TerrainData c(a);
    EXPECT_EQ(std::memcmp(&b, &a, sizeof a), 0);
    EXPECT_EQ(std::memcmp(&c, &a, sizeof a), 0);
}

}  // namespace
