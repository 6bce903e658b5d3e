#include "engine/Terrain.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Largest height table the grid accepts.
constexpr int64_t kMaxCells = 16 * 1024 * 1024;

// Integer part, toward zero; out-of-range values are clamped, NaN gives 0.
int TruncToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

int ClampToInt(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

CTerrainMesh::CTerrainMesh() = default;

CTerrainMesh::CTerrainMesh(const APosition& o, int cols, int rowCount, int width, int depth)
    : origin(o),
      columns(cols < 0 ? 0 : cols),
      rows(rowCount < 0 ? 0 : rowCount),
      cellDepth(depth < 1 ? 1 : depth),
      cellWidth(width < 1 ? 1 : width) {
    int64_t cells = static_cast<int64_t>(columns) * rows;
    if (cells > kMaxCells) {
        columns = 0;
        rows = 0;
        cells = 0;
    }
    heights.assign(static_cast<size_t>(cells), origin.y);
}

CTerrainMesh::~CTerrainMesh() = default;

bool CTerrainMesh::UseTHMap(bool use) {
    bool previous = useTHMap;
    useTHMap = use;
    return previous;
}

float CTerrainMesh::ColumnToWorldX(int column) const {
    return static_cast<float>(static_cast<int64_t>(column) * cellWidth) + origin.x - 0.5f;
}

float CTerrainMesh::RowToWorldZ(int row) const {
    return static_cast<float>(static_cast<int64_t>(row) * cellDepth) + origin.z - 0.5f;
}

int CTerrainMesh::Column(float x) const {
    if (cellWidth == 0) return 0;
    return TruncToInt((x - origin.x + 0.5f) / static_cast<float>(cellWidth));
}

int CTerrainMesh::Row(float z) const {
    if (cellDepth == 0) return 0;
    return TruncToInt((z - origin.z + 0.5f) / static_cast<float>(cellDepth));
}

int CTerrainMesh::TableValue(float x, float z) const {
    return ClampToInt(static_cast<int64_t>(Row(z)) * columns + Column(x));
}

bool CTerrainMesh::SetCellHeight(int column, int row, float height) {
    if (column < 0 || column >= columns || row < 0 || row >= rows) return false;
    heights[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] = height;
    return true;
}

bool CTerrainMesh::GetHeight(float x, float z, float* height) const {
    // Points before the first cell edge would truncate into cell 0: they are off the grid.
    if (!(x - origin.x + 0.5f >= 0.0f) || !(z - origin.z + 0.5f >= 0.0f)) return false;
    int column = Column(x);
    int row = Row(z);
    if (column < 0 || column >= columns || row < 0 || row >= rows) return false;
    if (height) *height = useTHMap ? heights[static_cast<size_t>(TableValue(x, z))] : origin.y;
    return true;
}
