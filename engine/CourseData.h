// Course data records (coursestore): the packed records of a course file and
// the in-memory course information, file mapper, bitmap and course manager.
// Records keep their stored offsets; the course manager resolves them with
// bounds checks against the mapped file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameSettings.h"  // PackedGUID
#include "platform/com.h"
#include "platform/mfc_string.h"

namespace coursestore {
struct CourseDef;
}

#pragma pack(push, 1)

// Where one block of course data is.
struct tagDescriptor {
    static constexpr uint8_t kOnHD = 0x1;
    static constexpr uint8_t kInRam = 0x2;

    tagDescriptor() = default;
    tagDescriptor(const tagDescriptor&) = default;
    tagDescriptor& operator=(const tagDescriptor& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }

    bool IsNull() const { return memLocation == 0; }
    void SetLocations(int v) {
        cdLocation = v;
        hdLocation = v;
        memLocation = static_cast<uint32_t>(v);
    }
    int GetCDLocation() const { return cdLocation; }
    void SetCDLocation(int v) { cdLocation = v; }
    void SetCacheId(int v) { cdLocation = v; }
    void SetHDLocation(int v) { hdLocation = v; }
    void SetSize(int v) { size = v; }
    bool IsInRam() const { return (bits & kInRam) != 0; }
    bool IsOnHD() const { return (bits & kOnHD) != 0; }
    bool IsOnCD() const { return (bits & kOnHD) == 0; }
    void SetLocToRam() { bits |= kInRam; }
    void SetLocToHD() { bits |= kOnHD; }
    void SetLocToCD() { bits &= static_cast<uint8_t>(~kOnHD); }
    void RemoveFromRam() { bits &= static_cast<uint8_t>(~kInRam); }
    // Leaves memory; also leaves the hard disk unless the moved location
    // would fall below the offset.
    void SetToCD(int offset) {
        RemoveFromRam();
        int32_t moved = static_cast<int32_t>(static_cast<uint32_t>(hdLocation) + static_cast<uint32_t>(offset));
        if (IsOnHD() && !(moved < offset)) SetLocToCD();
    }

    int32_t cdLocation = 0;    // also the cache id
    int32_t hdLocation = 0;
    uint32_t memLocation = 0;  // 0: not loaded
    int32_t size = 0;
    uint16_t word = 0;
    uint8_t bits = 0;          // bits 0..1 location, 2..7 other data
};

// The course's position information block.
struct CourseInfoHeader2 {
    static constexpr int kOffsets = 8;

    CourseInfoHeader2() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
    CourseInfoHeader2(const CourseInfoHeader2&) = default;
    CourseInfoHeader2& operator=(const CourseInfoHeader2& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }

    // Adds delta to every stored (non-zero) offset; false, with nothing
    // changed, when one would leave the 0..INT32_MAX range.
    bool Fixup(int delta);
    bool FixupOffsets(int base) { return Fixup(base); }
    bool UnFixupOffsets(int base) { return Fixup(-base); }

    int16_t version;
    int16_t count;
    uint32_t offsets[kOffsets];  // from the start of this record; 0 = none
    uint8_t data[78];
};

// The course header, first in a course file.
struct tagCourse {
    static constexpr uint32_t kMagic = 0x31535243;  // "CRS1"

    tagCourse() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
    tagCourse(const tagCourse&) = default;
    tagCourse& operator=(const tagCourse& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }

    int GetVersion() const { return version & 0x7FFF; }
    GUID GetGuid() const { return guid; }
    float MinX() const { return minXYZ[0]; }
    float MinY() const { return minXYZ[1]; }
    float MinZ() const { return minXYZ[2]; }
    float MaxX() const { return maxXYZ[0]; }
    float MaxY() const { return maxXYZ[1]; }
    float MaxZ() const { return maxXYZ[2]; }
    // Offsets of the first and last descriptor (from the start of this record).
    uint32_t GetFirstDesc() const { return descTable; }
    uint32_t GetLastDesc() const { return lastDesc; }
    // The number of the descriptor stored at this offset.
    int GetDescNum(uint32_t descOffset) const {
        return static_cast<int>((static_cast<int64_t>(descOffset) - descTable) / static_cast<int64_t>(sizeof(tagDescriptor)));
    }

    // Adds delta to every stored (non-zero) offset; false, with nothing
    // changed, when one would leave the 0..INT32_MAX range.
    bool Fixup(int delta);
    bool FixupOffsets(int base) { return Fixup(base); }
    bool UnFixupOffsets(int base) { return Fixup(-base); }

    int16_t version;           // 0
    PackedGUID guid;           // 2
    uint32_t magic;            // 18
    uint8_t lib1[48];          // 22
    int16_t numPatches;        // 70
    int16_t num3DObjects;      // 72
    uint8_t lib2[6];           // 74
    int16_t numTextures;       // 80
    uint8_t lib3[26];          // 82
    uint32_t descTable;        // 108
    uint8_t lib4[92];          // 112
    uint32_t lastDesc;         // 204
    uint8_t lib5[16];          // 208
    uint32_t positionInfo;     // 224
    uint8_t lib6[4];           // 228
    float maxXYZ[3];           // 232
    uint8_t lib7[16];          // 244
    uint32_t patchTable;       // 260
    uint8_t lib8[528];         // 264
    float minXYZ[3];           // 792
};

struct tagPanorama {
    tagPanorama(int16_t a = 0, int16_t b = 0, int16_t c = 0) : a(a), b(b), c(c) {}
    tagPanorama(const tagPanorama&) = default;
    tagPanorama& operator=(const tagPanorama& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }
    int16_t a, b, c;
};

// One detail level of a 3D object; offsets from the start of the object.
struct PolyLevel {
    uint32_t word0;
    uint32_t polys;        // +4: unsigned 16-bit indices
    uint32_t word8;
    uint32_t points;       // +12
    uint32_t word16;
    uint32_t word20;
    uint32_t extendedInfo; // +24
    uint8_t cleared[16];   // +28
};

// A 3D object: a 61-byte head, then one 44-byte record per detail level.
struct tagPolyObject {
    static constexpr int kNameLength = 24;

    tagPolyObject() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
    tagPolyObject(const tagPolyObject&) = default;
    tagPolyObject& operator=(const tagPolyObject& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }

    void SetExtents(float x, float y, float z) {
        minXYZ[0] = maxXYZ[0] = x;
        minXYZ[1] = maxXYZ[1] = y;
        minXYZ[2] = maxXYZ[2] = z;
    }
    void UpdateExtents(float x, float y, float z) {
        const float v[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            if (v[i] < minXYZ[i])
                minXYZ[i] = v[i];
            else if (v[i] > maxXYZ[i])
                maxXYZ[i] = v[i];
        }
    }
    float Width() const { return maxXYZ[0] - minXYZ[0]; }
    float Height() const { return maxXYZ[1] - minXYZ[1]; }
    float Depth() const { return maxXYZ[2] - minXYZ[2]; }
    const char* Name() const { return name; }
    void SetName(const char* text) {
        size_t n = 0;
        if (text)
            while (n < kNameLength && text[n]) ++n;
        std::memcpy(name, text ? text : "", n);
        name[n] = '\0';
    }
    // Object start + the level's stored offset. Levels past the first lie
    // beyond this record, in the object's block.
    const uint8_t* GetPolys(int level) const { return Start() + Level(level)->polys; }
    const uint8_t* GetPoints(int level) const { return Start() + Level(level)->points; }
    const uint8_t* GetExtendedInfo(int level) const { return Start() + Level(level)->extendedInfo; }

    float minXYZ[3];        // 0
    float maxXYZ[3];        // 12
    uint32_t word24;        // 24
    uint32_t word28;        // 28
    uint32_t word32;        // 32
    char name[kNameLength + 1];  // 36
    PolyLevel levels[1];    // 61

private:
    const uint8_t* Start() const { return reinterpret_cast<const uint8_t*>(this); }
    const PolyLevel* Level(int level) const {
        return reinterpret_cast<const PolyLevel*>(Start() + offsetof(tagPolyObject, levels) + sizeof(PolyLevel) * level);
    }
};

// One terrain patch.
struct tagPatch {
    tagPatch() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
    tagPatch(const tagPatch&) = default;
    tagPatch& operator=(const tagPatch& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }

    int GetNumPoints() const {
        int most = pointCounts[0];
        for (int i = 1; i < 4; ++i)
            if (pointCounts[i] > most) most = pointCounts[i];
        return most;
    }
    void MakeInView(bool on) { viewFlags = on ? (viewFlags | 1) : (viewFlags & 0xFE); }
    bool IsInView() const { return (viewFlags & 1) != 0; }

    tagDescriptor desc;       // 0
    uint8_t lib1[32];         // 19
    uint16_t pointCounts[4];  // 51
    uint8_t lib2[90];         // 59
    uint8_t viewFlags;        // 149: bit 0 in view
    uint8_t lib3[160];        // 150
};

// A course's registration record.
struct CourseRegEntry {
    CourseRegEntry() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
    CourseRegEntry(const CourseRegEntry&) = default;
    CourseRegEntry& operator=(const CourseRegEntry& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }
    GUID GetCourseGuid() const { return guid; }

    uint8_t head[9];
    PackedGUID guid;  // 9
};

#pragma pack(pop)

namespace CourseData {

#pragma pack(push, 1)
struct GalleryRow {
    GalleryRow& operator=(const GalleryRow& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }
    uint32_t a;
    uint32_t b;
};

struct GallerySection {
    static constexpr int kRows = 8;
    GallerySection& operator=(const GallerySection& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }
    GalleryRow* GetRow(int j) { return &rows[j]; }

    uint8_t data[52];
    GalleryRow rows[kRows];  // 52
};

// A counted block of gallery sections; the declared record holds one.
class GalleryInfo {
public:
    static int Size(int sections) { return (sections - 1) * static_cast<int>(sizeof(GallerySection)) + 120; }
    int Size() const { return Size(numSections); }
    int GetNumSections() const { return numSections; }
    // Sections past the first lie beyond this record, in the block.
    GallerySection* GetSection(int i) {
        return reinterpret_cast<GallerySection*>(reinterpret_cast<uint8_t*>(this) + 4 + sizeof(GallerySection) * i);
    }
    GalleryRow* GetRow(int i, int j) {
        return reinterpret_cast<GalleryRow*>(reinterpret_cast<uint8_t*>(this) + 4 + sizeof(GallerySection) * i + 52 +
                                             sizeof(GalleryRow) * j);
    }
    GalleryInfo& operator=(const GalleryInfo& o) {
        std::memmove(static_cast<void*>(this), &o, sizeof(*this));
        return *this;
    }
    // Sets the section count.
    void Init(int sections);

protected:
    GalleryInfo() {
        std::memset(static_cast<void*>(&first), 0, sizeof(first));
        Init(1);
    }

    int32_t numSections;
    GallerySection first;
};
#pragma pack(pop)

}  // namespace CourseData

static_assert(sizeof(tagDescriptor) == 19);
static_assert(sizeof(tagCourse) == 804);
static_assert(sizeof(CourseInfoHeader2) == 114);
static_assert(sizeof(tagPanorama) == 6);
static_assert(sizeof(PolyLevel) == 44);
static_assert(sizeof(tagPolyObject) == 105);
static_assert(sizeof(tagPatch) == 310);
static_assert(sizeof(CourseRegEntry) == 25);
static_assert(sizeof(CourseData::GalleryRow) == 8);
static_assert(sizeof(CourseData::GallerySection) == 116);
static_assert(sizeof(CourseData::GalleryInfo) == 120);

// ---- In-memory classes ---------------------------------------------------------------

// Names and files of one installed course.
class CourseInfoC {
public:
    CourseInfoC() = default;
    CourseInfoC(const CourseInfoC&) = default;
    CourseInfoC& operator=(const CourseInfoC&) = default;
    virtual ~CourseInfoC() = default;

    // Fill from the installed course with the entry's (or this) id; false when none is installed.
    virtual bool Init(CourseRegEntry& entry, GUID guid);
    virtual bool Init(GUID guid);
    // Fill from a course file (program path); false when it is not a readable course.
    bool InitFromFile(const char* programPath);

    const char* GetName() const { return name; }
    const char* GetFileName() const { return fileName; }
    const char* GetPictureFile() const { return pictureFile; }
    const char* GetFlagFile() const { return flagFile; }
    const char* GetMusicFile() const { return musicFile; }
    const char* GetAVIFile() const { return aviFile; }
    const char* GetTextFile() const { return textFile; }
    const char* GetAudioPath() const { return audioPath; }
    const GUID& GetGuid() const { return guid; }

    int GetDefaultGreenCond() const;
    int GetDefaultRoughLength() const;
    int GetDefaultWindSpeed() const;
    int GetDefaultSkydome() const;
    bool InHouseCourse() const;
    // The name of this course's own file with the extension ("{guid}.sta").
    const char* GetGUIDFile(char* buffer, const char* extension) const;

    CString name;
    CString fileName;     // program path of the course file
    CString pictureFile;
    CString flagFile;
    CString musicFile;
    CString aviFile;
    CString textFile;
    CString audioPath;
    GUID guid{};
    uint32_t defaults = 0;  // green, rough, wind, sky: one byte each
    uint32_t flags = 0;     // 0x1 in-house course
};

// Information record of an object library.
class LibraryInfoC : public CourseInfoC {
public:
    LibraryInfoC() = default;
    LibraryInfoC(const LibraryInfoC&) = default;
    LibraryInfoC& operator=(const LibraryInfoC&) = default;
    // No object libraries ship: both answer false.
    bool Init(CourseRegEntry& entry, GUID guid) override;
    bool Init(GUID guid) override;
};

// A whole file read into memory.
class FileMapperC {
public:
    FileMapperC() = default;
    FileMapperC(const FileMapperC&) = delete;
    FileMapperC& operator=(const FileMapperC&) = delete;
    virtual ~FileMapperC();

    // Reads the file (program path) whole; false when it cannot be read.
    bool Map(const char* programPath);
    void Unmap();

    uint8_t* GetMem() const { return view; }
    bool IsFileMapped() const { return view != nullptr; }
    uint8_t* GetPointer(int offset) const { return view + offset; }
    int Size() const { return size; }
    const char* GetName() const { return name; }
    bool IsInWriteMode() const { return writeMode; }
    // Current position of the open file; -1 when none is open.
    long Position() const;

private:
    void* handle = nullptr;  // FILE*
    uint32_t word1 = 0;
    uint8_t* view = nullptr;
    int32_t size = 0;
    uint32_t word2 = 0;
    char* name = nullptr;
    bool writeMode = false;
};

struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

// A device-independent bitmap: header, pixels, alpha flag. Copies own their
// own pixels.
class CDib {
public:
    CDib();
    CDib(const CDib& o);
    CDib& operator=(const CDib& o);
    virtual ~CDib();

    // A 32-bit bitmap of this size, cleared; false for sizes below 1 or too large.
    bool Create(int width, int height, bool alpha);

    BITMAPINFOHEADER* InfoHeader = nullptr;
    uint8_t* Bits = nullptr;
    bool HasAlpha = false;
};

class CDDbmp : public CDib {
public:
    CDDbmp() = default;
    CDDbmp(const CDDbmp&) = default;
    CDDbmp& operator=(const CDDbmp&) = default;
};

class LibraryC;

enum ObjectSizeE { OBJECT_SMALL = 0, OBJECT_MEDIUM = 1, OBJECT_LARGE = 2 };

// The loaded course of the course library.
class CourseManager {
public:
    static constexpr int kLibraries = 32;

    CourseManager();
    ~CourseManager();
    CourseManager(const CourseManager&) = delete;
    CourseManager& operator=(const CourseManager&) = delete;

    // Loads a course file (program path) or a course image; false, with the
    // reason in error and nothing loaded, for a file that is not a sound course.
    bool Load(const char* programPath, std::string* error = nullptr);
    bool LoadFromMemory(const uint8_t* data, size_t size, std::string* error = nullptr);
    void Unload();
    bool IsLoaded() const { return course != nullptr; }
    // The parsed course (null when none is loaded).
    const coursestore::CourseDef* GetDef() const { return def.get(); }

    int GetVersion() const { return course ? course->GetVersion() : 0; }
    GUID GetCourseGUID() const { return course ? course->GetGuid() : GUID{}; }
    int PatchCount() const { return course ? course->numPatches : 0; }
    int GetNum3DObjects() const { return course ? course->num3DObjects : 0; }
    int GetNumTextures() const { return course ? course->numTextures : 0; }
    // Checked: null when the block does not lie inside the loaded file.
    const CourseInfoHeader2* GetPositionInfo() const;
    const tagPatch* GetPatchTablePtr() const;
    const tagDescriptor* GetDescriptor(int number) const;
    int GetNumDescriptors() const;
    const tagCourse* GetCourseDataPtr() const { return course; }

    CourseInfoC* GetCourseInfo() const { return info; }
    int GetMaxObjectCount() const { return maxObjectCount; }
    int GetMaxPointsCount() const { return maxPointsCount; }
    uint32_t GetRenderProps(uint16_t id) const { return id < renderProps.size() ? renderProps[id] : 0; }
    void BeginPatchIteration() { patchCursor = 0; }

    // No 3D objects ship with the courses: null.
    tagPolyObject* Get3DObjectBySize(int index, ObjectSizeE size);
    tagPolyObject* GetSmallObject(int i) { return Get3DObjectBySize(i, OBJECT_SMALL); }
    tagPolyObject* GetMediumObject(int i) { return Get3DObjectBySize(i, OBJECT_MEDIUM); }
    tagPolyObject* GetLargeObject(int i) { return Get3DObjectBySize(i, OBJECT_LARGE); }
    LibraryC* GetLibrary(int i) const { return i >= 0 && i < kLibraries ? libraries[i] : nullptr; }

private:
    const uint8_t* Block(uint32_t offset, size_t size) const;

    tagCourse* course = nullptr;
    int32_t patchCursor = 0;
    int32_t maxObjectCount = 0;
    int32_t maxPointsCount = 0;
    std::vector<uint32_t> renderProps;
    CourseInfoC* info = nullptr;
    LibraryC* libraries[kLibraries] = {};

    std::vector<uint8_t> file;
    std::unique_ptr<coursestore::CourseDef> def;
    std::unique_ptr<CourseInfoC> ownInfo;
};

// Answers whether a course or library is installed.
class CourseChecker {
public:
    CourseChecker() = default;
    CourseChecker(const CourseChecker&) = default;
    CourseChecker& operator=(const CourseChecker&) = default;
    virtual ~CourseChecker() = default;
    virtual bool LibraryExists(LibraryInfoC& info) = 0;
    virtual bool CourseExists(CourseInfoC& info) = 0;
};
