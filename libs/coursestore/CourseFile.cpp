#include "libs/coursestore/CourseFile.h"

#include <cmath>
#include <algorithm>
#include <cstring>

#include "engine/CourseData.h"
#include "platform/files.h"

namespace coursestore {
namespace {

constexpr size_t kPointSize = 12;
constexpr size_t kAreaSize = 28;

// Little-endian reads inside [0, size); every read is checked.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Seek(size_t at) {
        if (at > size) return false;
        pos = at;
        return true;
    }
    size_t Left() const { return size - pos; }
    size_t Pos() const { return pos; }
    bool Bytes(void* out, size_t n) {
        if (n > Left()) return false;
        std::memcpy(out, data + pos, n);
        pos += n;
        return true;
    }
    bool U8(uint8_t* v) { return Bytes(v, 1); }
    bool U16(uint16_t* v) { return Bytes(v, 2); }
    bool I16(int16_t* v) { return Bytes(v, 2); }
    bool U32(uint32_t* v) { return Bytes(v, 4); }
    bool I32(int32_t* v) { return Bytes(v, 4); }
    bool F32(float* v) { return Bytes(v, 4) && std::isfinite(*v); }
    bool Point(APosition* p) { return F32(&p->x) && F32(&p->y) && F32(&p->z); }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

class Writer {
public:
    void Bytes(const void* p, size_t n) {
        auto b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void U8(uint8_t v) { Bytes(&v, 1); }
    void U16(uint16_t v) { Bytes(&v, 2); }
    void I16(int16_t v) { Bytes(&v, 2); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void I32(int32_t v) { Bytes(&v, 4); }
    void F32(float v) { Bytes(&v, 4); }
    void Point(const APosition& p) {
        F32(p.x);
        F32(p.y);
        F32(p.z);
    }
    std::vector<uint8_t> out;
};

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The block a descriptor locates, checked against the file.
bool DescribedBlock(const uint8_t* data, size_t size, const tagDescriptor& d, const uint8_t** block, size_t* blockSize) {
    if (!d.IsOnHD() || d.hdLocation < 0 || d.size < 0) return false;
    if (static_cast<uint64_t>(d.hdLocation) + static_cast<uint64_t>(d.size) > size) return false;
    *block = data + d.hdLocation;
    *blockSize = static_cast<size_t>(d.size);
    return true;
}

bool BlockHead(Reader& r, uint32_t tag, uint16_t wanted) {
    uint32_t t = 0;
    uint16_t version = 0, reserved = 0;
    return r.U32(&t) && r.U16(&version) && r.U16(&reserved) && t == tag && version == wanted;
}

bool ValidGreen(const GreenDef& g) {
    constexpr float kMaxCentre = 1.0e6f;
    if (std::fabs(g.x) > kMaxCentre || std::fabs(g.z) > kMaxCentre) return false;
    if (g.radiusX == 0.0f && g.radiusZ == 0.0f) return g.slopeX == 0.0f && g.slopeZ == 0.0f && g.blend == 0.0f;
    return g.radiusX > 0.0f && g.radiusZ > 0.0f && g.radiusX <= kMaxGreenRadius && g.radiusZ <= kMaxGreenRadius &&
           std::fabs(g.slopeX) <= kMaxGreenSlope && std::fabs(g.slopeZ) <= kMaxGreenSlope && g.blend >= 1.0f &&
           g.blend <= kMaxGreenRadius;
}

bool ValidTree(const TreeDef& t) {
    constexpr float kMaxPlace = 1.0e6f;
    return std::fabs(t.x) <= kMaxPlace && std::fabs(t.z) <= kMaxPlace && t.trunkHeight > 0.0f &&
           t.trunkHeight <= kMaxTrunkHeight && t.canopyRadius > 0.0f && t.canopyRadius <= kMaxCanopyRadius &&
           t.canopyHeight > 0.0f && t.canopyHeight <= kMaxCanopyHeight;
}

bool ValidGallery(const GalleryDef& g) {
    constexpr float kMaxPlace = 1.0e6f;
    return std::fabs(g.x) <= kMaxPlace && std::fabs(g.z) <= kMaxPlace && std::isfinite(g.facing) &&
           std::fabs(g.facing) <= 100.0f && g.spread >= 0.0f && g.spread <= kMaxGallerySpread && g.count >= 1 &&
           g.count <= kMaxGalleryCount;
}

bool ReadCourseBlock(Reader& r, CourseDef* c, int16_t* numHoles) {
    char name[kNameLength];
    uint8_t pad = 0;
    uint8_t inHouse = 0;
    if (!BlockHead(r, kCourseBlockTag, kBlockVersion) || !r.Bytes(name, sizeof name) || !r.I16(numHoles)) return false;
    if (!r.U8(&c->greenCond) || !r.U8(&c->roughLength) || !r.U8(&c->windSpeed) || !r.U8(&c->skydome) ||
        !r.U8(&inHouse) || !r.U8(&pad))
        return false;
    if (!r.F32(&c->windX) || !r.F32(&c->windZ) || !r.F32(&c->terrain.base) || !r.F32(&c->terrain.amplitude) ||
        !r.F32(&c->terrain.wave))
        return false;
    // Ground heights and slopes must stay finite anywhere on the course.
    constexpr float kMinWave = 1.0f, kMaxHeight = 1.0e6f;
    if (!(c->terrain.wave >= kMinWave) || std::fabs(c->terrain.base) > kMaxHeight ||
        std::fabs(c->terrain.amplitude) > kMaxHeight)
        return false;
    c->name.assign(name, strnlen(name, sizeof name));
    c->inHouse = inHouse != 0;
    return true;
}

// A count of fixed-size items: within its limit and within what is left.
bool Count(int32_t n, int low, int high, size_t itemSize, size_t left) {
    return n >= low && n <= high && static_cast<uint64_t>(n) * itemSize <= left;
}

bool ReadHoleBlock(Reader& r, int expected, HoleDef* h, std::string* why) {
    int16_t number = 0, par = 0, handicap = 0, pad = 0;
    const size_t start = r.Pos();
    bool withGallery = true;
    if (!BlockHead(r, kHoleBlockTag, kHoleBlockVersion)) {
        r.Seek(start);
        if (!BlockHead(r, kHoleBlockTag, kOldHoleBlockVersion)) return Fail(why, "bad hole block");
        withGallery = false;
    }
    if (!r.I16(&number) || !r.I16(&par) || !r.I16(&handicap) || !r.I16(&pad)) return Fail(why, "hole block too short");
    for (uint32_t& y : h->yards)
        if (!r.U32(&y)) return Fail(why, "hole block too short");
    for (APosition& t : h->tees)
        if (!r.Point(&t)) return Fail(why, "bad tee position");
    int32_t pins = 0, line = 0, areas = 0;
    if (!r.I32(&pins) || !r.I32(&line) || !r.I32(&areas)) return Fail(why, "hole block too short");
    if (number != expected) return Fail(why, "hole out of order");
    if (par < 1 || par > 9) return Fail(why, "bad par");
    if (!Count(pins, 1, kMaxPins, kPointSize, r.Left())) return Fail(why, "bad pin count");
    h->pins.resize(static_cast<size_t>(pins));
    for (APosition& p : h->pins)
        if (!r.Point(&p)) return Fail(why, "bad pin position");
    if (!Count(line, 2, kMaxLinePoints, kPointSize, r.Left())) return Fail(why, "bad hole line count");
    h->line.resize(static_cast<size_t>(line));
    for (APosition& p : h->line)
        if (!r.Point(&p)) return Fail(why, "bad hole line point");
    if (!Count(areas, 0, kMaxAreas, kAreaSize, r.Left())) return Fail(why, "bad area count");
    h->areas.resize(static_cast<size_t>(areas));
    for (AreaDef& a : h->areas) {
        uint8_t padding[3];
        if (!r.U32(&a.lie) || !r.U8(&a.shape) || !r.Bytes(padding, 3)) return Fail(why, "bad area");
        for (float& v : a.p)
            if (!r.F32(&v)) return Fail(why, "bad area");
        if (a.shape == AREA_ELLIPSE && (a.p[2] <= 0.0f || a.p[3] <= 0.0f)) return Fail(why, "bad area size");
        if (a.shape == AREA_CAPSULE && a.p[4] < 0.0f) return Fail(why, "bad area size");
        if (a.shape > AREA_CAPSULE) return Fail(why, "bad area shape");
    }
    uint32_t treeSize = 0;
    int32_t trees = 0;
    if (!r.U32(&treeSize) || !r.I32(&trees)) return Fail(why, "no tree list");
    if (treeSize != kTreeRecordSize) return Fail(why, "bad tree record size");
    if (!Count(trees, 0, kMaxTrees, kTreeRecordSize, r.Left())) return Fail(why, "bad tree count");
    h->trees.resize(static_cast<size_t>(trees));
    for (TreeDef& t : h->trees) {
        for (float* v : {&t.x, &t.z, &t.trunkHeight, &t.canopyRadius, &t.canopyHeight})
            if (!r.F32(v)) return Fail(why, "bad tree");
        if (!ValidTree(t)) return Fail(why, "bad tree size or place");
    }
    uint32_t greenSize = 0;
    if (!r.U32(&greenSize)) return Fail(why, "no green record");
    if (greenSize != kGreenRecordSize || r.Left() < greenSize) return Fail(why, "bad green record size");
    GreenDef& g = h->green;
    for (float* v : {&g.x, &g.z, &g.radiusX, &g.radiusZ, &g.slopeX, &g.slopeZ, &g.blend})
        if (!r.F32(v)) return Fail(why, "bad green record");
    if (!ValidGreen(g)) return Fail(why, "bad green tilt");
    h->gallery.clear();
    if (withGallery) {
        uint32_t gallerySize = 0;
        int32_t places = 0;
        if (!r.U32(&gallerySize) || !r.I32(&places)) return Fail(why, "no gallery list");
        if (gallerySize != kGalleryRecordSize) return Fail(why, "bad gallery record size");
        if (!Count(places, 0, kMaxGalleryPlaces, kGalleryRecordSize, r.Left())) return Fail(why, "bad gallery count");
        h->gallery.resize(static_cast<size_t>(places));
        for (GalleryDef& p : h->gallery) {
            for (float* v : {&p.x, &p.z, &p.facing, &p.spread})
                if (!r.F32(v)) return Fail(why, "bad gallery place");
            if (!r.I32(&p.count) || !ValidGallery(p)) return Fail(why, "bad gallery place");
        }
    }
    if (r.Left() != 0) return Fail(why, withGallery ? "bytes after the gallery list" : "bytes after the green record");
    h->number = number;
    h->par = par;
    h->handicap = handicap;
    return true;
}

}  // namespace

bool ParseCourse(const uint8_t* data, size_t size, CourseDef* out, std::string* error) {
    if (!data || size < sizeof(tagCourse)) return Fail(error, "too short for a course header");
    if (size > 0x7FFFFFFF) return Fail(error, "file too large");
    tagCourse head;
    std::memcpy(static_cast<void*>(&head), data, sizeof head);
    if (head.magic != tagCourse::kMagic) return Fail(error, "not a course file");
    if (head.GetVersion() != kFileVersion) return Fail(error, "unknown course file version");
    if (head.positionInfo < sizeof(tagCourse) ||
        static_cast<uint64_t>(head.positionInfo) + sizeof(CourseInfoHeader2) > size)
        return Fail(error, "position information outside the file");
    if (head.numPatches < 0 || head.num3DObjects < 0 || head.numTextures < 0) return Fail(error, "negative count");
    if (head.numPatches > 0 &&
        static_cast<uint64_t>(head.patchTable) + static_cast<uint64_t>(head.numPatches) * sizeof(tagPatch) > size)
        return Fail(error, "patch table outside the file");
    if (head.descTable < sizeof(tagCourse) || head.lastDesc < head.descTable ||
        (head.lastDesc - head.descTable) % sizeof(tagDescriptor) != 0 ||
        static_cast<uint64_t>(head.lastDesc) + sizeof(tagDescriptor) > size)
        return Fail(error, "descriptor table outside the file");
    size_t numDescs = (head.lastDesc - head.descTable) / sizeof(tagDescriptor) + 1;
    auto descriptor = [&](size_t i) {
        tagDescriptor d;
        std::memcpy(static_cast<void*>(&d), data + head.descTable + i * sizeof(tagDescriptor), sizeof d);
        return d;
    };

    CourseDef course;
    course.guid = head.GetGuid();
    const uint8_t* block = nullptr;
    size_t blockSize = 0;
    if (!DescribedBlock(data, size, descriptor(0), &block, &blockSize))
        return Fail(error, "course block outside the file");
    Reader cr(block, blockSize);
    int16_t numHoles = 0;
    if (!ReadCourseBlock(cr, &course, &numHoles)) return Fail(error, "bad course block");
    if (numHoles < 1 || numHoles > kMaxHoles) return Fail(error, "bad hole count");
    if (static_cast<size_t>(numHoles) + 1 > numDescs) return Fail(error, "hole count past the descriptor table");
    course.holes.resize(static_cast<size_t>(numHoles));
    for (int i = 0; i < numHoles; ++i) {
        if (!DescribedBlock(data, size, descriptor(static_cast<size_t>(i) + 1), &block, &blockSize))
            return Fail(error, "hole block outside the file");
        Reader hr(block, blockSize);
        std::string why;
        if (!ReadHoleBlock(hr, i + 1, &course.holes[static_cast<size_t>(i)], &why))
            return Fail(error, "hole " + std::to_string(i + 1) + ": " + why);
    }
    // Descriptors past the holes locate the practice areas.
    const size_t numAreas = numDescs - 1 - static_cast<size_t>(numHoles);
    if (numAreas > static_cast<size_t>(kMaxPracticeAreas)) return Fail(error, "too many practice areas");
    course.areas.resize(numAreas);
    for (size_t i = 0; i < numAreas; ++i) {
        const int number = kFirstPracticeArea + static_cast<int>(i);
        if (!DescribedBlock(data, size, descriptor(static_cast<size_t>(numHoles) + 1 + i), &block, &blockSize))
            return Fail(error, "practice area block outside the file");
        Reader ar(block, blockSize);
        std::string why;
        if (!ReadHoleBlock(ar, number, &course.areas[i], &why))
            return Fail(error, "practice area " + std::to_string(number) + ": " + why);
    }
    if (out) *out = std::move(course);
    return true;
}

bool LoadCourseFile(const char* path, CourseDef* out, std::string* error) {
    if (!path) return Fail(error, "no file name");
    std::vector<uint8_t> bytes;
    std::string why;
    switch (platform::ReadWholeFile(path, kMaxCourseFileBytes, bytes, &why)) {
        case platform::WholeFile::Read: break;
        case platform::WholeFile::TooLarge: return Fail(error, std::string(path) + ": " + why);
        default: return Fail(error, std::string("cannot open ") + path);
    }
    return ParseCourse(bytes.data(), bytes.size(), out, error);
}

const HoleDef* FindHole(const CourseDef& course, int number) {
    for (const auto* list : {&course.holes, &course.areas})
        for (const HoleDef& h : *list)
            if (h.number == number) return &h;
    return nullptr;
}

std::vector<uint8_t> WriteCourse(const CourseDef& c) {
    std::vector<std::vector<uint8_t>> blocks;
    {
        Writer w;
        w.U32(kCourseBlockTag);
        w.U16(kBlockVersion);
        w.U16(0);
        char name[kNameLength] = {};
        std::memcpy(name, c.name.data(), std::min(c.name.size(), sizeof name - 1));
        w.Bytes(name, sizeof name);
        w.I16(static_cast<int16_t>(c.holes.size()));
        w.U8(c.greenCond);
        w.U8(c.roughLength);
        w.U8(c.windSpeed);
        w.U8(c.skydome);
        w.U8(c.inHouse ? 1 : 0);
        w.U8(0);
        w.F32(c.windX);
        w.F32(c.windZ);
        w.F32(c.terrain.base);
        w.F32(c.terrain.amplitude);
        w.F32(c.terrain.wave);
        blocks.push_back(std::move(w.out));
    }
    std::vector<const HoleDef*> described;
    for (const HoleDef& h : c.holes) described.push_back(&h);
    for (size_t i = 0; i < c.areas.size() && i < static_cast<size_t>(kMaxPracticeAreas); ++i)
        described.push_back(&c.areas[i]);
    for (const HoleDef* hp : described) {
        const HoleDef& h = *hp;
        Writer w;
        w.U32(kHoleBlockTag);
        w.U16(kHoleBlockVersion);
        w.U16(0);
        w.I16(static_cast<int16_t>(h.number));
        w.I16(static_cast<int16_t>(h.par));
        w.I16(static_cast<int16_t>(h.handicap));
        w.I16(0);
        for (uint32_t y : h.yards) w.U32(y);
        for (const APosition& t : h.tees) w.Point(t);
        w.I32(static_cast<int32_t>(h.pins.size()));
        w.I32(static_cast<int32_t>(h.line.size()));
        w.I32(static_cast<int32_t>(h.areas.size()));
        for (const APosition& p : h.pins) w.Point(p);
        for (const APosition& p : h.line) w.Point(p);
        for (const AreaDef& a : h.areas) {
            w.U32(a.lie);
            w.U8(a.shape);
            w.U8(0);
            w.U8(0);
            w.U8(0);
            for (float v : a.p) w.F32(v);
        }
        w.U32(kTreeRecordSize);
        w.I32(static_cast<int32_t>(h.trees.size()));
        for (const TreeDef& t : h.trees)
            for (float v : {t.x, t.z, t.trunkHeight, t.canopyRadius, t.canopyHeight}) w.F32(v);
        w.U32(kGreenRecordSize);
        for (float v : {h.green.x, h.green.z, h.green.radiusX, h.green.radiusZ, h.green.slopeX, h.green.slopeZ,
                        h.green.blend})
            w.F32(v);
        w.U32(kGalleryRecordSize);
        const size_t places = std::min(h.gallery.size(), static_cast<size_t>(kMaxGalleryPlaces));
        w.I32(static_cast<int32_t>(places));
        for (size_t i = 0; i < places; ++i) {
            const GalleryDef& p = h.gallery[i];
            for (float v : {p.x, p.z, p.facing, p.spread}) w.F32(v);
            w.I32(p.count);
        }
        blocks.push_back(std::move(w.out));
    }

    tagCourse head;
    head.version = kFileVersion;
    head.guid = c.guid;
    head.magic = tagCourse::kMagic;
    head.positionInfo = sizeof(tagCourse);
    head.descTable = head.positionInfo + sizeof(CourseInfoHeader2);
    head.lastDesc = head.descTable + static_cast<uint32_t>((blocks.size() - 1) * sizeof(tagDescriptor));
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    bool first = true;
    for (const HoleDef& h : c.holes)
        for (const APosition& p : h.line) {
            const float v[3] = {p.x, p.y, p.z};
            for (int i = 0; i < 3; ++i) {
                if (first || v[i] < lo[i]) lo[i] = v[i];
                if (first || v[i] > hi[i]) hi[i] = v[i];
            }
            first = false;
        }
    std::memcpy(head.minXYZ, lo, sizeof lo);
    std::memcpy(head.maxXYZ, hi, sizeof hi);

    CourseInfoHeader2 info;
    info.version = 1;
    info.count = static_cast<int16_t>(c.holes.size());

    Writer file;
    file.Bytes(&head, sizeof head);
    file.Bytes(&info, sizeof info);
    // The practice areas' blocks lie between the course block and the holes'.
    const size_t firstArea = 1 + c.holes.size();
    std::vector<size_t> order{0};
    for (size_t i = firstArea; i < blocks.size(); ++i) order.push_back(i);
    for (size_t i = 1; i < firstArea; ++i) order.push_back(i);
    std::vector<uint32_t> place(blocks.size());
    uint32_t at = head.lastDesc + sizeof(tagDescriptor);
    for (size_t i : order) {
        place[i] = at;
        at += static_cast<uint32_t>(blocks[i].size());
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        tagDescriptor d;
        d.SetCDLocation(-1);
        d.SetHDLocation(static_cast<int>(place[i]));
        d.SetSize(static_cast<int>(blocks[i].size()));
        d.SetLocToHD();
        file.Bytes(&d, sizeof d);
    }
    for (size_t i : order) file.Bytes(blocks[i].data(), blocks[i].size());
    return std::move(file.out);
}

}  // namespace coursestore
