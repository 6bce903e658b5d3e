// Course files: the generated demo course loads; damaged files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/CourseData.h"
#include "libs/coursestore/CourseFile.h"
#include "tests/support/TestSupport.h"

namespace {

using testing_support::kCourseFolder;
using testing_support::kHeathfield;

// Reads the whole file unformatted, so no whitespace byte is skipped. A file that can't be opened
// gives an empty vector, not an error; the damage test asserts a size above 2000 before it takes
// offsets from the bytes.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the field out with memcpy because fields can lie at unaligned offsets: descriptors are 19
// bytes each, so their 4-byte members fall on odd addresses. The caller must keep at + sizeof(T)
// within the image.
template <typename T>
T Get(const std::vector<uint8_t>& b, size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// The template argument decides how many bytes are overwritten, so callers name it.
// Put<int16_t>(b, 0, 2) changes two bytes, while a deduced int would also overwrite the field
// behind them. The image never grows here.
template <typename T>
void Put(std::vector<uint8_t>& b, size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

// The table start is read from the image itself, so this follows a damaged descTable too; work out
// descriptor offsets before changing that field. Entry 0 is the course block, 1 to 18 are the
// holes and 19 to 21 the practice areas. Entry 3 starts 57 bytes into the table.
size_t Desc(const std::vector<uint8_t>& b, int i) { return Get<uint32_t>(b, offsetof(tagCourse, descTable)) + 19u * i; }
// Follows descriptor i to the file offset of its block. The stored location is signed, so a
// negative one would turn into a huge size_t; take the offset before damaging hdLocation.
size_t Block(const std::vector<uint8_t>& b, int i) {
    return static_cast<size_t>(Get<int32_t>(b, Desc(b, i) + offsetof(tagDescriptor, hdLocation)));
}
// Grows or shrinks the last hole block (at the end of the file) and its descriptor.
void ResizeLastBlock(std::vector<uint8_t>& b, int delta) {
    // Descriptor 18 is hole 18, whose block ends the file. Its size and the file length change by
    // the same amount, so the block still fits the file and the refusal has to come from reading
    // the block's contents.
    const size_t at = Desc(b, 18) + offsetof(tagDescriptor, size);
    Put<int32_t>(b, at, Get<int32_t>(b, at) + delta);
    // The sum is done in signed 64 bits because delta may be negative. Growing appends zero bytes.
    b.resize(static_cast<size_t>(static_cast<int64_t>(b.size()) + delta));
}
// The last hole's gallery list (its record size and count, then 20-byte
// records) closes the file; its size.
size_t galleryTail = 0;
// Counts back from the current end of the image, so galleryTail must already hold the size of the
// list, and any field must be located before the image is resized.
size_t GalleryHead(const std::vector<uint8_t>& b) { return b.size() - galleryTail; }
// The 8 skips the record size and the count. Place 1, field 3 is at head + 8 + 20 + 12, which is
// head + 40. The damage cases use field 3 as the spread and field 4 as the whole number of people.
size_t GalleryField(const std::vector<uint8_t>& b, int place, int field) {
    return GalleryHead(b) + 8 + 20 * static_cast<size_t>(place) + 4 * static_cast<size_t>(field);
}
// The last hole's green record, counted back from the gallery list.
size_t Green(const std::vector<uint8_t>& b, int field) { return GalleryHead(b) - 28 + 4 * static_cast<size_t>(field); }
// The last hole's tree list: its record size and count, then 20-byte records, before the green record.
size_t TreeHead(const std::vector<uint8_t>& b, int trees) {
    // From the end backwards: the gallery list, 32 bytes of green record with its size word, the
    // trees, then the 8-byte head. With 3 trees and a 48-byte gallery list the head is 148 bytes
    // before the end. Pass the number of trees really stored, even after the count field has been
    // damaged.
    return GalleryHead(b) - 32 - 20 * static_cast<size_t>(trees) - 8;
}
// Fields 0 and 1 are the place, 2 the trunk height, 3 the canopy radius and 4 the canopy height.
// Tree 1, field 2 is at head + 8 + 20 + 8, which is head + 36.
size_t TreeField(const std::vector<uint8_t>& b, int trees, int tree, int field) {
    return TreeHead(b, trees) + 8 + 20 * static_cast<size_t>(tree) + 4 * static_cast<size_t>(field);
}
// Indexes of 4-byte words counted from just behind the record's size word, which is why the size
// itself is -1. In Green() that -1 wraps as a size_t, and the unsigned sum wraps back to 32 bytes
// before the gallery list. The blend, 6, is the last word before that list.
enum GreenField { kGreenSize = -1, kGreenRadiusX = 2, kGreenRadiusZ = 3, kGreenSlopeX = 4, kGreenSlopeZ = 5, kGreenBlend = 6 };

// Hole block fields after the tag, version, number, par, handicap, yards and tees.
constexpr size_t kPinCount = 8 + 8 + 20 + 60;
// The pin, line and area counts are three 4-byte integers in a row, at bytes 96, 100 and 104 of
// the block. The tees begin at 8 + 8 + 20 = 36, the offset used for the tee that is not a number.
constexpr size_t kLineCount = kPinCount + 4;
constexpr size_t kAreaCount = kPinCount + 8;

TEST(CourseFile, HeathfieldLoads) {
    coursestore::CourseDef c;
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &c, &error)) << error;
    EXPECT_EQ(c.name, "Heathfield");
    ASSERT_EQ(c.holes.size(), 18u);
    int par = 0;
    // Indexed by the handicap itself, so entry 0 stays unused.
    bool handicaps[19] = {};
    for (size_t i = 0; i < c.holes.size(); ++i) {
        const coursestore::HoleDef& h = c.holes[i];
        SCOPED_TRACE("hole " + std::to_string(i + 1));
        EXPECT_EQ(h.number, static_cast<int>(i) + 1);
        EXPECT_GE(h.par, 3);
        EXPECT_LE(h.par, 5);
        par += h.par;
        // These two stop the test instead of only noting a failure, because the handicap indexes
        // the array below. Eighteen distinct values within 1 to 18 mean that each handicap is used
        // exactly once.
        ASSERT_GE(h.handicap, 1);
        ASSERT_LE(h.handicap, 18);
        EXPECT_FALSE(handicaps[h.handicap]) << "handicaps are distinct";
        handicaps[h.handicap] = true;
        // Starts at 1 because each tee is compared with the one before it: the yardage must rise
        // strictly, and equal yardages fail.
        for (int t = 1; t < coursestore::kTees; ++t) EXPECT_GT(h.yards[t], h.yards[t - 1]);
        EXPECT_GE(h.pins.size(), 2u);
        EXPECT_GE(h.line.size(), 2u);
    }
    EXPECT_GE(par, 68);
    EXPECT_LE(par, 73);
}

// The practice areas come after the holes; a file without them (an older
// one) still loads, and a damaged area refuses the file.
TEST(CourseFile, PracticeAreasAreKeptApartFromTheHoles) {
    coursestore::CourseDef c;
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &c, &error)) << error;
    ASSERT_EQ(c.holes.size(), 18u);
    ASSERT_EQ(c.areas.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const coursestore::HoleDef& a = c.areas[static_cast<size_t>(i)];
        EXPECT_EQ(a.number, 19 + i);
        EXPECT_EQ(a.pins.size(), 1u);
        // Compares addresses, not contents: FindHole returns a pointer into the course it was
        // given. Areas are found by their own numbers, 19 to 21, although they sit in a separate
        // list.
        EXPECT_EQ(coursestore::FindHole(c, 19 + i), &a);
    }
    EXPECT_EQ(coursestore::FindHole(c, 18), &c.holes.back());
    // 22 is one past the last area and 0 is one before the first hole; both give null.
    EXPECT_EQ(coursestore::FindHole(c, 22), nullptr);
    EXPECT_EQ(coursestore::FindHole(c, 0), nullptr);

    // Clearing the areas of a copy and writing it makes an image that has only the holes, without
    // needing a second course file.
    coursestore::CourseDef older = c;
    older.areas.clear();
    const std::vector<uint8_t> image = coursestore::WriteCourse(older);
    coursestore::CourseDef back;
    ASSERT_TRUE(coursestore::ParseCourse(image.data(), image.size(), &back, &error)) << error;
    EXPECT_EQ(back.holes.size(), 18u);
    EXPECT_TRUE(back.areas.empty());
    EXPECT_EQ(coursestore::FindHole(back, 19), nullptr);

    std::vector<uint8_t> good = ReadBytes(kHeathfield);
    // Each reason names the area by the number its position calls for, not by the number stored in
    // it: the second area stores 4 after the damage and is still reported as practice area 20.
    struct Case {
        const char* name;
        const char* why;
        void (*damage)(std::vector<uint8_t>&);
    } cases[] = {
        {"an area numbered as a hole", "practice area 20: hole out of order",
         [](auto& b) { Put<int16_t>(b, Block(b, 20) + 8, 4); }},
        {"an area block outside the file", "practice area block outside the file",
         [](auto& b) { Put<int32_t>(b, Desc(b, 21) + offsetof(tagDescriptor, hdLocation), static_cast<int32_t>(b.size())); }},
        {"an area block cut short", "practice area 19: hole block too short",
         [](auto& b) { Put<int32_t>(b, Desc(b, 19) + offsetof(tagDescriptor, size), 12); }},
        {"more descriptors than three areas", "too many practice areas",
         [](auto& b) {
             // One descriptor more: the table's next bytes (the first block's head) count as a fourth area.
             Put<uint32_t>(b, offsetof(tagCourse, lastDesc), Get<uint32_t>(b, offsetof(tagCourse, lastDesc)) + 19);
         }},
    };
    // Every case starts from a fresh copy of the good image, so damage doesn't add up from one
    // case to the next.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<uint8_t> bad = good;
        k.damage(bad);
        coursestore::CourseDef out;
        // The name is set beforehand to show that a refused parse leaves the caller's course as it
        // was.
        out.name = "unchanged";
        std::string why;
        EXPECT_FALSE(coursestore::ParseCourse(bad.data(), bad.size(), &out, &why));
        EXPECT_EQ(why, k.why);
        EXPECT_EQ(out.name, "unchanged");
    }
}

TEST(CourseFile, ManagerResolvesBlocksInsideTheFile) {
    CourseManager m;
    std::string error;
    ASSERT_TRUE(m.Load(kHeathfield.c_str(), &error)) << error;
    EXPECT_EQ(m.GetVersion(), 1);
    EXPECT_EQ(m.GetNumDescriptors(), 22);  // the course, 18 holes, 3 practice areas
    // Valid indexes run from 0 to 21, so 21 is the last practice area. The index just past it and
    // a negative one both give null.
    EXPECT_NE(m.GetDescriptor(21), nullptr);
    EXPECT_EQ(m.GetDescriptor(22), nullptr);
    EXPECT_EQ(m.GetDescriptor(-1), nullptr);
    EXPECT_NE(m.GetPositionInfo(), nullptr);
    EXPECT_EQ(m.GetPatchTablePtr(), nullptr);  // the demo course has no patches
    // Must stop the test on null, since the next two checks go through the pointer.
    ASSERT_NE(m.GetCourseInfo(), nullptr);
    EXPECT_STREQ(m.GetCourseInfo()->GetName(), "Heathfield");
    EXPECT_EQ(m.GetCourseGUID(), m.GetCourseInfo()->GetGuid());
    EXPECT_EQ(m.Get3DObjectBySize(0, OBJECT_LARGE), nullptr);
}

// Each case damages a copy of the good image and must be refused by ParseCourse and by
// CourseManager. The exact reason is compared as well, so a case can't pass because some other
// check happened to refuse it.
TEST(CourseFile, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = ReadBytes(kHeathfield);
    // The truncation cases cut at fixed lengths such as 500, 850 and 930; on a shorter file resize
    // would lengthen the image instead.
    ASSERT_GT(good.size(), 2000u);
    // The undamaged image has to parse first, or every refusal below would prove nothing. Both
    // outputs may be null when only the verdict matters.
    ASSERT_TRUE(coursestore::ParseCourse(good.data(), good.size(), nullptr, nullptr));
    // Both offsets come from the good image, so a case can still reach these blocks after it has
    // changed the descriptors.
    const size_t hole1 = Block(good, 1);
    const size_t last = Block(good, 18);

    coursestore::CourseDef def;
    ASSERT_TRUE(coursestore::ParseCourse(good.data(), good.size(), &def, nullptr));
    // Static, so that the lambdas can use it without a capture; a capturing lambda would not
    // convert to the plain function pointer in Case. It is assigned on a separate line because a
    // static initializer runs only once, even if the test is repeated in one process.
    static int trees;
    trees = static_cast<int>(def.holes.back().trees.size());
    ASSERT_GE(trees, 2) << "the last hole has trees to damage";
    ASSERT_GE(def.holes.back().gallery.size(), 2u) << "the last hole has gallery places to damage";
    // Must be set before any green, tree or gallery helper is used. With the two places stored in
    // the file this is 8 + 40 = 48 bytes.
    galleryTail = 8 + 20 * def.holes.back().gallery.size();
    // Checks the backward arithmetic: if the tree, green or gallery sizes were off, this word
    // would not be the tree count, and the cases below would damage the wrong bytes.
    ASSERT_EQ(Get<int32_t>(good, TreeHead(good, trees) + 4), trees);

    struct Case {
        const char* name;
        // A wrong count is often noticed only further on, since each list's length decides where
        // the next field is read. A tree count one short makes the reader take the last tree's
        // first word as the green record size. A pin count of 16 is accepted as a count and fails
        // later at an area. A block size of 50 ends inside the tees at bytes 36 to 95, so the tee
        // position is reported.
        const char* why;  // the reader's reason
        void (*damage)(std::vector<uint8_t>&, size_t hole1, size_t last);
    } cases[] = {
        {"empty", "too short for a course header", [](auto& b, size_t, size_t) { b.clear(); }},
        {"truncated in the header", "too short for a course header", [](auto& b, size_t, size_t) { b.resize(500); }},
        {"truncated in the position information", "position information outside the file",
         [](auto& b, size_t, size_t) { b.resize(850); }},
        {"truncated in the descriptor table", "descriptor table outside the file",
         [](auto& b, size_t, size_t) { b.resize(930); }},
        {"truncated in the first hole", "hole block outside the file",
         [](auto& b, size_t h, size_t) { b.resize(h + 40); }},
        {"truncated in the last hole", "hole block outside the file",
         [](auto& b, size_t, size_t l) { b.resize(l + 150); }},
        {"last byte missing", "hole block outside the file", [](auto& b, size_t, size_t) { b.pop_back(); }},
        {"not a course file", "not a course file",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, offsetof(tagCourse, magic), 0); }},
        {"unknown version", "unknown course file version", [](auto& b, size_t, size_t) { Put<int16_t>(b, 0, 2); }},
        {"descriptor table past the end", "descriptor table outside the file",
         [](auto& b, size_t, size_t) {
             // Both offsets move together, so the last descriptor is not before the first and
             // their distance still divides by 19. That leaves the end of the file as the only
             // bound broken.
             Put<uint32_t>(b, offsetof(tagCourse, descTable), static_cast<uint32_t>(b.size()) + 100);
             Put<uint32_t>(b, offsetof(tagCourse, lastDesc), static_cast<uint32_t>(b.size()) + 100);
         }},
        {"last descriptor past the end", "descriptor table outside the file",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, offsetof(tagCourse, lastDesc), 918 + 19 * 100000); }},
        {"last descriptor before the first", "descriptor table outside the file",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, offsetof(tagCourse, lastDesc), 800); }},
        {"last descriptor between two", "descriptor table outside the file",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, offsetof(tagCourse, lastDesc), 918 + 19 * 3 + 7); }},
        {"last descriptor cut by the end", "descriptor table outside the file",
         [](auto& b, size_t, size_t) { b.resize(Desc(b, 18) + 10); }},
        {"descriptor table inside the header", "descriptor table outside the file",
         [](auto& b, size_t, size_t) {
             // Moved back whole entries, so the count still divides.
             uint32_t at = Get<uint32_t>(b, offsetof(tagCourse, descTable));
             while (at >= sizeof(tagCourse)) at -= 19;
             // The loop stops at the first step below the header size, so the table now begins
             // inside the header while its end is unchanged. Only the check against the header can
             // refuse it.
             Put<uint32_t>(b, offsetof(tagCourse, descTable), at);
         }},
        {"position information inside the header", "position information outside the file",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, offsetof(tagCourse, positionInfo), 4); }},
        {"position information past the end", "position information outside the file",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, offsetof(tagCourse, positionInfo), 0xFFFFFF00u); }},
        {"negative patch count", "negative count",
         [](auto& b, size_t, size_t) { Put<int16_t>(b, offsetof(tagCourse, numPatches), -1); }},
        {"patches past the end", "patch table outside the file",
         [](auto& b, size_t, size_t) {
             // The demo course has no patches, so the case supplies both a count and a start. The
             // start lies inside the file; it is the thousand entries that run past the end.
             Put<int16_t>(b, offsetof(tagCourse, numPatches), 1000);
             Put<uint32_t>(b, offsetof(tagCourse, patchTable), 804);
         }},
        {"descriptor pointing past the end", "hole block outside the file",
         [](auto& b, size_t, size_t) {
             // The first offset past the last byte, so not even one byte of the block would be
             // inside the file.
             Put<int32_t>(b, Desc(b, 1) + offsetof(tagDescriptor, hdLocation), static_cast<int32_t>(b.size()));
         }},
        {"descriptor pointing before the file", "hole block outside the file",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, Desc(b, 5) + offsetof(tagDescriptor, hdLocation), -8); }},
        {"descriptor size past the end", "hole block outside the file",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, Desc(b, 18) + offsetof(tagDescriptor, size), 1 << 30); }},
        {"descriptor size negative", "course block outside the file",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, Desc(b, 0) + offsetof(tagDescriptor, size), -1); }},
        {"descriptor not on the disk", "hole block outside the file",
         [](auto& b, size_t, size_t) { b[Desc(b, 3) + 18] = 0; }},
        {"descriptor size too small for its hole", "hole 2: bad tee position",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, Desc(b, 2) + offsetof(tagDescriptor, size), 50); }},
        {"more holes than descriptors", "hole count past the descriptor table",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, offsetof(tagCourse, lastDesc), 918 + 19 * 10); }},
        {"one hole more than the descriptors", "hole count past the descriptor table",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, offsetof(tagCourse, lastDesc), 918 + 19 * 17); }},
        {"hole count too large", "bad hole count",
         [](auto& b, size_t, size_t) { Put<int16_t>(b, Block(b, 0) + 40, 19); }},
        {"negative hole count", "bad hole count",
         [](auto& b, size_t, size_t) { Put<int16_t>(b, Block(b, 0) + 40, -3); }},
        {"negative pin count", "hole 1: bad pin count",
         [](auto& b, size_t h, size_t) { Put<int32_t>(b, h + kPinCount, -1); }},
        {"pin count past the block", "hole 1: bad area shape",
         [](auto& b, size_t h, size_t) { Put<int32_t>(b, h + kPinCount, 16); }},
        {"no hole line", "hole 1: bad hole line count",
         [](auto& b, size_t h, size_t) { Put<int32_t>(b, h + kLineCount, 0); }},
        {"area count past the block", "hole 18: bad area count",
         [](auto& b, size_t, size_t l) { Put<int32_t>(b, l + kAreaCount, 200); }},
        {"huge area count", "hole 18: bad area count",
         [](auto& b, size_t, size_t l) { Put<int32_t>(b, l + kAreaCount, 0x7FFFFFFF); }},
        {"negative area count", "hole 18: bad area count",
         [](auto& b, size_t, size_t l) { Put<int32_t>(b, l + kAreaCount, INT32_MIN); }},
        {"tee position not a number", "hole 1: bad tee position",
         [](auto& b, size_t h, size_t) { Put<float>(b, h + 36, std::numeric_limits<float>::quiet_NaN()); }},
        {"wrong hole block tag", "hole 1: bad hole block",
         [](auto& b, size_t h, size_t) { Put<uint32_t>(b, h, 0x12345678u); }},
        // The ground would turn to infinities and NaN away from the origin.
        {"terrain wave too short", "bad course block",
         [](auto& b, size_t, size_t) { Put<float>(b, Block(b, 0) + 64, 1.0e-30f); }},
        {"terrain wave negative", "bad course block",
         [](auto& b, size_t, size_t) { Put<float>(b, Block(b, 0) + 64, -3000.0f); }},
        {"terrain too high", "bad course block",
         [](auto& b, size_t, size_t) { Put<float>(b, Block(b, 0) + 60, 3.0e38f); }},
        {"terrain base too high", "bad course block",
         [](auto& b, size_t, size_t) { Put<float>(b, Block(b, 0) + 56, -3.0e38f); }},
        // Holes are looked up both by place and by number.
        {"holes out of order", "hole 1: hole out of order",
         [](auto& b, size_t h, size_t) { Put<int16_t>(b, h + 8, 2); }},
        // The green record closes every hole block; its size is checked both ways.
        {"hole block of the flat-green version", "hole 1: bad hole block",
         [](auto& b, size_t h, size_t) { Put<uint16_t>(b, h + 4, 1); }},
        {"no green record", "hole 18: no green record",
         [](auto& b, size_t, size_t) { ResizeLastBlock(b, -32 - static_cast<int>(galleryTail)); }},
        {"green record cut short", "hole 18: bad green record size",
         [](auto& b, size_t, size_t) { ResizeLastBlock(b, -6 - static_cast<int>(galleryTail)); }},
        {"green record size too small", "hole 18: bad green record size",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, Green(b, kGreenSize), 27); }},
        {"green record size too large", "hole 18: bad green record size",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, Green(b, kGreenSize), 29); }},
        {"green record larger with its bytes", "hole 18: bad green record size",
         [](auto& b, size_t, size_t) {
             // The size is written before the resize because Green() counts from the end of the
             // image; after growing by 4 bytes it would point one word too far. The block really
             // has the extra bytes here, which shows that the record size must be exactly 28 and
             // not merely fit.
             Put<uint32_t>(b, Green(b, kGreenSize), 32);
             ResizeLastBlock(b, 4);
         }},
        {"bytes after the gallery list", "hole 18: bytes after the gallery list",
         [](auto& b, size_t, size_t) { ResizeLastBlock(b, 4); }},
        {"green slope too steep", "hole 18: bad green tilt",
         [](auto& b, size_t, size_t) { Put<float>(b, Green(b, kGreenSlopeX), 0.5f); }},
        {"green slope not a number", "hole 18: bad green record",
         [](auto& b, size_t, size_t) {
             // Reported as a bad record, while a finite slope of 0.5 is a bad tilt: values that
             // are not finite get their own refusal. A NaN makes every ordered comparison false,
             // so a plain range check could let it through.
             Put<float>(b, Green(b, kGreenSlopeZ), std::numeric_limits<float>::quiet_NaN());
         }},
        {"green radius negative", "hole 18: bad green tilt",
         [](auto& b, size_t, size_t) { Put<float>(b, Green(b, kGreenRadiusX), -1.0f); }},
        {"tilted green without a blend", "hole 18: bad green tilt",
         [](auto& b, size_t, size_t) { Put<float>(b, Green(b, kGreenBlend), 0.0f); }},
        {"slope on a green without radii", "hole 18: bad green tilt",
         [](auto& b, size_t, size_t) {
             // Only the radii are cleared; the slopes keep the values from the file, and it is
             // that combination which is refused.
             Put<float>(b, Green(b, kGreenRadiusX), 0.0f);
             Put<float>(b, Green(b, kGreenRadiusZ), 0.0f);
         }},
        {"hole numbered zero", "hole 18: hole out of order",
         [](auto& b, size_t, size_t l) { Put<int16_t>(b, l + 8, 0); }},
        // The tree list: sizes, counts and values.
        {"hole block of the treeless version", "hole 18: bad hole block",
         [](auto& b, size_t, size_t l) { Put<uint16_t>(b, l + 4, 2); }},
        {"tree record size too small", "hole 18: bad tree record size",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, TreeHead(b, trees), 16); }},
        {"tree record size too large", "hole 18: bad tree record size",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, TreeHead(b, trees), 24); }},
        {"tree count past the block", "hole 18: bad tree count",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, TreeHead(b, trees) + 4, trees + 5); }},
        {"tree count one short", "hole 18: bad green record size",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, TreeHead(b, trees) + 4, trees - 1); }},
        {"huge tree count", "hole 18: bad tree count",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, TreeHead(b, trees) + 4, 0x7FFFFFFF); }},
        {"negative tree count", "hole 18: bad tree count",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, TreeHead(b, trees) + 4, -1); }},
        {"tree place not a number", "hole 18: bad tree",
         [](auto& b, size_t, size_t) {
             // A value that is not finite gives "bad tree", and a finite one out of range gives
             // "bad tree size or place". The same split separates the infinite canopy height from
             // the far-off tree.
             Put<float>(b, TreeField(b, trees, 0, 0), std::numeric_limits<float>::quiet_NaN());
         }},
        {"tree far off", "hole 18: bad tree size or place",
         [](auto& b, size_t, size_t) { Put<float>(b, TreeField(b, trees, 1, 1), 3.0e38f); }},
        {"tree without a trunk", "hole 18: bad tree size or place",
         [](auto& b, size_t, size_t) { Put<float>(b, TreeField(b, trees, 0, 2), 0.0f); }},
        {"trunk too tall", "hole 18: bad tree size or place",
         [](auto& b, size_t, size_t) { Put<float>(b, TreeField(b, trees, 1, 2), 5000.0f); }},
        {"canopy radius negative", "hole 18: bad tree size or place",
         [](auto& b, size_t, size_t) { Put<float>(b, TreeField(b, trees, 0, 3), -10.0f); }},
        {"canopy too wide", "hole 18: bad tree size or place",
         [](auto& b, size_t, size_t) { Put<float>(b, TreeField(b, trees, 0, 3), 1.0e6f); }},
        {"canopy height infinite", "hole 18: bad tree",
         [](auto& b, size_t, size_t) {
             Put<float>(b, TreeField(b, trees, 1, 4), std::numeric_limits<float>::infinity());
         }},
        {"canopy without height", "hole 18: bad tree size or place",
         [](auto& b, size_t, size_t) { Put<float>(b, TreeField(b, trees, 1, 4), 0.0f); }},
        // The gallery list.
        {"no gallery list", "hole 18: no gallery list",
         [](auto& b, size_t, size_t) { ResizeLastBlock(b, -static_cast<int>(galleryTail)); }},
        {"gallery record size wrong", "hole 18: bad gallery record size",
         [](auto& b, size_t, size_t) { Put<uint32_t>(b, GalleryHead(b), 16); }},
        {"gallery count past the block", "hole 18: bad gallery count",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, GalleryHead(b) + 4, 3); }},
        {"negative gallery count", "hole 18: bad gallery count",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, GalleryHead(b) + 4, -1); }},
        {"gallery count one short", "hole 18: bytes after the gallery list",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, GalleryHead(b) + 4, 1); }},
        {"gallery place not a number", "hole 18: bad gallery place",
         [](auto& b, size_t, size_t) { Put<float>(b, GalleryField(b, 0, 0), std::numeric_limits<float>::quiet_NaN()); }},
        {"gallery spread too wide", "hole 18: bad gallery place",
         [](auto& b, size_t, size_t) { Put<float>(b, GalleryField(b, 1, 3), 1.0e6f); }},
        {"gallery of nobody", "hole 18: bad gallery place",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, GalleryField(b, 0, 4), 0); }},
        {"gallery too large", "hole 18: bad gallery place",
         [](auto& b, size_t, size_t) { Put<int32_t>(b, GalleryField(b, 1, 4), 65); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // The damage works on the vector, which may shrink, grow or become empty, so the exact
        // copy is made only afterwards.
        c.damage(bad, hole1, last);
        // A copy of exactly the damaged size, so that any read past it is caught.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bad.size() + 1]);
        // An empty vector may return a null data pointer, and memcpy must not be given one even
        // for zero bytes.
        if (!bad.empty()) std::memcpy(exact.get(), bad.data(), bad.size());
        coursestore::CourseDef out;
        out.name = "untouched";
        std::string error;
        EXPECT_FALSE(coursestore::ParseCourse(exact.get(), bad.size(), &out, &error)) << c.name;
        EXPECT_EQ(error, c.why) << c.name;
        EXPECT_EQ(out.name, "untouched") << c.name;
        // The same image with the good file's bytes after its end: a read past
        // the end would find a whole course there, so only the bounds refuse it.
        std::vector<uint8_t> padded = bad;
        // Only shortened images are filled up. One cut to 500 bytes gets the good file's bytes
        // from 500 onwards, while the parser is still told that the size is 500.
        if (padded.size() < good.size()) padded.insert(padded.end(), good.begin() + padded.size(), good.end());
        // Cleared so that the reason left by the first parse can't satisfy the second comparison.
        error.clear();
        EXPECT_FALSE(coursestore::ParseCourse(padded.data(), bad.size(), &out, &error)) << c.name;
        EXPECT_EQ(error, c.why) << c.name << ", padded";

        // A new manager for each case, so IsLoaded can't reflect an earlier load. LoadFromMemory
        // has to refuse the same bytes and stay unloaded.
        CourseManager m;
        EXPECT_FALSE(m.LoadFromMemory(exact.get(), bad.size())) << c.name;
        EXPECT_FALSE(m.IsLoaded()) << c.name;
    }
}

// Every byte of the header, descriptors and first hole set to each of a few
// values: parsing may accept or refuse, but reads stay inside the image.
TEST(CourseFile, ChangedBytesNeverReadPastTheImage) {
    const std::vector<uint8_t> good = ReadBytes(kHeathfield);
    // Goes 200 bytes into the first hole block, past the pin, line and area counts at 96 to 107,
    // and stops at the end of the file if that comes first.
    const size_t end = std::min(good.size(), Block(good, 1) + 200);
    for (size_t at = 0; at < end; ++at) {
        // In the top byte of a signed field, 0x7F gives a very large positive number and 0x80 and
        // 0xFF give negative ones, which strains counts and offsets. A value equal to the byte
        // already there leaves the image good, so acceptance is a normal result.
        for (uint8_t value : {0x00, 0x7F, 0x80, 0xFF}) {
            std::vector<uint8_t> bad = good;
            bad[at] = value;
            coursestore::CourseDef out;
            if (coursestore::ParseCourse(bad.data(), bad.size(), &out, nullptr)) {
                // Whatever the parser accepts must still keep its rules; here, that every hole has
                // at least one pin.
                for (const auto& hole : out.holes) ASSERT_FALSE(hole.pins.empty()) << at;
            }
        }
    }
}

TEST(CourseFile, DamagedFileOnDiskIsRefusedByPath) {
    std::vector<uint8_t> bad = ReadBytes(kHeathfield);
    // Half a file keeps the start of the course but loses the block at the end. The test asks only
    // for some reason, not for a particular one.
    bad.resize(bad.size() / 2);
    testing_support::TempDir dir;
    std::string path = dir.path() + "/Broken.crs";
    ASSERT_TRUE(testing_support::WriteFile(path, std::string(bad.begin(), bad.end())));
    coursestore::CourseDef out;
    std::string error;
    EXPECT_FALSE(coursestore::LoadCourseFile(path.c_str(), &out, &error));
    EXPECT_FALSE(error.empty());
    // A path with no file behind it must fail in the same way, by returning false.
    EXPECT_FALSE(coursestore::LoadCourseFile((dir.path() + "/Missing.crs").c_str(), &out, &error));

    // A folder holding only the broken file lists no course.
    EXPECT_TRUE(coursestore::FindInstalledCourses(dir.path().c_str()).empty());
}

TEST(CourseFile, WrittenCourseReadsBack) {
    coursestore::CourseDef c;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &c, nullptr));
    std::vector<uint8_t> image = coursestore::WriteCourse(c);
    coursestore::CourseDef again;
    ASSERT_TRUE(coursestore::ParseCourse(image.data(), image.size(), &again, nullptr));
    EXPECT_EQ(again.guid, c.guid);
    ASSERT_EQ(again.holes.size(), c.holes.size());
    EXPECT_EQ(again.holes[7].areas.size(), c.holes[7].areas.size());
    EXPECT_EQ(again.holes[7].pins[2].x, c.holes[7].pins[2].x);
    // Compares the raw bytes, so the green's floats must come back bit for bit and not just nearly
    // equal.
    EXPECT_EQ(std::memcmp(&again.holes[11].green, &c.holes[11].green, sizeof(coursestore::GreenDef)), 0);
    // The writer must reproduce the course file on disk byte for byte. A change to the layout or
    // values that WriteCourse produces fails here until the file matches it again.
    EXPECT_EQ(image, ReadBytes(kHeathfield));

    // Trees come back exactly, and a hole may have none.
    ASSERT_FALSE(c.holes[4].trees.empty());
    // Must stop the test if the counts differ, because the loop below indexes both lists by the
    // size of one.
    ASSERT_EQ(again.holes[4].trees.size(), c.holes[4].trees.size());
    for (size_t i = 0; i < c.holes[4].trees.size(); ++i)
        EXPECT_EQ(std::memcmp(&again.holes[4].trees[i], &c.holes[4].trees[i], sizeof(coursestore::TreeDef)), 0);
    // Done only after the comparison above, which needs the original trees of hole 5.
    c.holes[4].trees.clear();
    c.holes[5].trees.resize(coursestore::kMaxTrees, c.holes[5].trees.front());
    image = coursestore::WriteCourse(c);
    // Parses into the same object as before, so the empty list for hole 5 also shows that its
    // earlier trees were replaced and not kept.
    ASSERT_TRUE(coursestore::ParseCourse(image.data(), image.size(), &again, nullptr));
    EXPECT_TRUE(again.holes[4].trees.empty());
    EXPECT_EQ(again.holes[5].trees.size(), static_cast<size_t>(coursestore::kMaxTrees));
    // One more than a hole may hold is refused.
    c.holes[5].trees.push_back(c.holes[5].trees.front());
    // Exactly kMaxTrees was accepted above and one more is refused here, so the limit itself is
    // still allowed.
    image = coursestore::WriteCourse(c);
    EXPECT_FALSE(coursestore::ParseCourse(image.data(), image.size(), &again, nullptr));
}

// Gallery places come back exactly; a hole block of the version before them
// still reads, with no gallery.
TEST(CourseFile, GalleryPlacesReadBackAndOlderHolesHaveNone) {
    coursestore::CourseDef c;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &c, nullptr));
    for (const coursestore::HoleDef& h : c.holes) EXPECT_EQ(h.gallery.size(), 2u) << "by the green and the tee";
    std::vector<uint8_t> image = coursestore::WriteCourse(c);
    coursestore::CourseDef again;
    ASSERT_TRUE(coursestore::ParseCourse(image.data(), image.size(), &again, nullptr));
    ASSERT_EQ(again.holes[17].gallery.size(), c.holes[17].gallery.size());
    for (size_t i = 0; i < c.holes[17].gallery.size(); ++i)
        EXPECT_EQ(std::memcmp(&again.holes[17].gallery[i], &c.holes[17].gallery[i], sizeof(coursestore::GalleryDef)), 0);

    // Hole 18, the file's last block, made a version 3 block: no gallery list.
    galleryTail = 8 + 20 * c.holes[17].gallery.size();
    // The version is the 16-bit field behind the 4-byte tag. Cutting off the list alone is not
    // enough: a block that keeps the current version is refused with "no gallery list".
    Put<uint16_t>(image, Block(image, 18) + 4, coursestore::kOldHoleBlockVersion);
    // Shrinks the descriptor's size along with the file; otherwise hole 18 would claim bytes past
    // the end and be refused as outside the file.
    ResizeLastBlock(image, -static_cast<int>(galleryTail));
    std::string error;
    ASSERT_TRUE(coursestore::ParseCourse(image.data(), image.size(), &again, &error)) << error;
    EXPECT_TRUE(again.holes[17].gallery.empty());
    // Hole 17 keeps its two places, so the version is judged for each block and old and new hole
    // blocks can share one file.
    EXPECT_EQ(again.holes[16].gallery.size(), 2u);
}

}  // namespace
