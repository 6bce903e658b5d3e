// Course files of the course library. A file is a tagCourse header, its
// position information and descriptor table, then the blocks the descriptors
// locate: descriptor 0 the course block, descriptors 1..n the holes, then
// any further descriptors the practice areas (hole blocks numbered from
// kFirstPracticeArea; files without them have none). Blocks
// are little-endian: a tag, a version, then the block's own fields. Every
// offset and count is checked against the file before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/APosition.h"
#include "engine/CourseData.h"
#include "platform/com.h"

namespace coursestore {

constexpr int kTees = 5;         // TeeType 0 (forward) .. 4 (back)
constexpr int kMaxHoles = 18;
// The practice areas: 19 the driving range, 20 the chipping green, 21 the
// putting green.
constexpr int kFirstPracticeArea = 19;
constexpr int kMaxPracticeAreas = 3;
constexpr int kMaxPins = 16;
constexpr int kMaxLinePoints = 64;
constexpr int kMaxAreas = 256;
constexpr int kNameLength = 32;

constexpr uint32_t kCourseBlockTag = 0x45535243;  // "CRSE"
constexpr uint32_t kHoleBlockTag = 0x454C4F48;    // "HOLE"
constexpr uint16_t kBlockVersion = 1;
// Hole blocks end with the tree list (a record size, a count, the records)
// and then the green record (a byte size, then its fields); from version 4
// the gallery list follows (a record size, a count, the records). Version 3
// blocks (no gallery) are still read.
constexpr uint16_t kHoleBlockVersion = 4;
constexpr uint16_t kOldHoleBlockVersion = 3;
constexpr uint32_t kGreenRecordSize = 28;
constexpr uint32_t kTreeRecordSize = 20;
constexpr int kMaxTrees = 512;
constexpr uint32_t kGalleryRecordSize = 20;
constexpr int kMaxGalleryPlaces = 32;
constexpr int16_t kFileVersion = 1;
// Far more than the largest course the limits above allow (about 3 MB): a
// larger file is not a course and is refused unread.
constexpr size_t kMaxCourseFileBytes = 16u << 20;

enum AreaShape : uint8_t {
    AREA_ELLIPSE = 0,  // centre x, z; radius x, z
    AREA_CAPSULE = 1,  // segment a (x, z) to b (x, z); radius
};

// One area of a hole: the ground inside has these lie bits. Later areas lie
// over earlier ones; outside every area is out of bounds.
struct AreaDef {
    uint32_t lie = 0;
    uint8_t shape = AREA_ELLIPSE;
    float p[5] = {};
};

// The tilted surface of a hole's green: inside the ellipse (centre, radii)
// the ground rises by slope . (point - centre) over the terrain, fading out
// smoothly across a ring `blend` wide outside it. Zero radii: no tilt.
struct GreenDef {
    float x = 0.0f;
    float z = 0.0f;
    float radiusX = 0.0f;
    float radiusZ = 0.0f;
    float slopeX = 0.0f;  // rise per unit run, at most kMaxGreenSlope
    float slopeZ = 0.0f;
    float blend = 0.0f;   // inches, at least 1 on a tilted green
};
constexpr float kMaxGreenSlope = 0.1f;
constexpr float kMaxGreenRadius = 36000.0f;

// A tree standing on the ground at x/z: a trunk, then a round canopy from
// the trunk's top up canopyHeight, canopyRadius wide. Inches.
struct TreeDef {
    float x = 0.0f;
    float z = 0.0f;
    float trunkHeight = 0.0f;
    float canopyRadius = 0.0f;
    float canopyHeight = 0.0f;
};
constexpr float kMaxTrunkHeight = 1200.0f;
constexpr float kMaxCanopyRadius = 720.0f;
constexpr float kMaxCanopyHeight = 1800.0f;

// A place where spectators stand: about x/z, spread across `spread`
// inches, facing the angle (radians from +z towards +x), at most `count`.
struct GalleryDef {
    float x = 0.0f;
    float z = 0.0f;
    float facing = 0.0f;
    float spread = 0.0f;
    int32_t count = 0;
};
constexpr float kMaxGallerySpread = 3600.0f;
constexpr int kMaxGalleryCount = 64;

struct HoleDef {
    int number = 0;
    int par = 0;
    int handicap = 0;
    uint32_t yards[kTees] = {};
    APosition tees[kTees];
    std::vector<APosition> pins;  // pin placements
    std::vector<APosition> line;  // the hole line, tee to green
    std::vector<AreaDef> areas;
    std::vector<TreeDef> trees;
    GreenDef green;
    std::vector<GalleryDef> gallery;
};

// Gentle ground: base + amplitude * sin(x / wave) * cos(z / wave).
struct TerrainDef {
    float base = 0.0f;
    float amplitude = 0.0f;
    float wave = 1.0f;
};

struct CourseDef {
    GUID guid{};
    std::string name;
    uint8_t greenCond = 0;
    uint8_t roughLength = 0;
    uint8_t windSpeed = 0;
    uint8_t skydome = 0;
    bool inHouse = false;
    float windX = 0.0f;
    float windZ = 0.0f;
    TerrainDef terrain;
    std::vector<HoleDef> holes;
    // Practice areas, numbered kFirstPracticeArea on; not holes of the course.
    std::vector<HoleDef> areas;
};

// The hole or practice area with this number; null when there is none.
const HoleDef* FindHole(const CourseDef& course, int number);

// Reads a course image; false with the reason in error (and out unchanged)
// for anything that is not a sound course file.
bool ParseCourse(const uint8_t* data, size_t size, CourseDef* out, std::string* error);
// Reads a course file by POSIX or program path.
bool LoadCourseFile(const char* path, CourseDef* out, std::string* error);
// The file image of a course.
std::vector<uint8_t> WriteCourse(const CourseDef& course);

// The course folder under the install folder, and the course file pattern.
constexpr const char* kCourseFolder = "Data\\Courses";
constexpr const char* kCoursePattern = "*.crs";
// The readable courses in a folder (program path), in file name order;
// unreadable files are left out. A null folder is the install folder's.
std::vector<CourseInfoC> FindInstalledCourses(const char* folder = nullptr);

}  // namespace coursestore
