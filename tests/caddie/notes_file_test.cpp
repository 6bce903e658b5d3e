// The course-notes file: its length tables, terminators and name rule, the
// save and reload, and the protection of a file that failed to load.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hud/CourseNotes.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"

namespace {

using coursenotes::NotesBook;

void Put(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 36 lengths then the given bytes.
std::vector<uint8_t> Image(const std::vector<uint32_t>& lengths, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    for (uint32_t l : lengths) Put(out, l);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

NotesBook Sample() {
    NotesBook b;
    for (int i = 0; i < 18; ++i) b.descriptions[i] = "Hole " + std::to_string(i + 1) + " bends left.";
    b.notes[0] = "Driver, aim at the oak.";
    b.notes[17] = "Lay up.";
    return b;
}

}  // namespace

TEST(CourseNotesFile, EmptyBookIs36SingleNuls) {
    std::vector<uint8_t> bytes = coursenotes::Serialize(NotesBook{});
    ASSERT_EQ(bytes.size(), 144u + 36u);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(bytes[4 * i], 1) << i;
    for (size_t i = 144; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0);
}

TEST(CourseNotesFile, LayoutIsDescriptionsThenNotes) {
    NotesBook b;
    b.descriptions[1] = "ab";
    b.notes[0] = "xyz";
    std::vector<uint8_t> bytes = coursenotes::Serialize(b);
    EXPECT_EQ(bytes[4], 3);        // description 2: "ab" and its NUL
    EXPECT_EQ(bytes[72], 4);       // note 1: "xyz" and its NUL
    EXPECT_EQ(bytes.size(), 144u + 34u + 3u + 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[145])), "ab");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[144 + 18 + 2])), "xyz");
}

TEST(CourseNotesFile, DamagedTablesAreRefused) {
    std::vector<uint32_t> ones(36, 1);
    std::vector<uint8_t> nuls(36, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        bool ok;
    };
    auto with = [&](int index, uint32_t length, std::vector<uint8_t> body) {
        std::vector<uint32_t> l = ones;
        l[index] = length;
        return Image(l, body);
    };
    std::vector<uint8_t> longer(35, 0);
    longer.insert(longer.begin() + 3, {'a', 'b', 0});
    std::vector<uint8_t> unterminated = longer;
    unterminated[5] = 'c';
    const Case cases[] = {
        {"all empty", Image(ones, nuls), true},
        {"one text of three", with(3, 3, longer), true},
        {"trailing bytes", [&] { auto i = Image(ones, nuls); i.push_back(7); return i; }(), true},
        {"zero length", with(5, 0, std::vector<uint8_t>(35, 0)), false},
        {"over the cap", with(0, coursenotes::kMaxTextLength + 1, nuls), false},
        {"huge length", with(20, 0xFFFFFFFFu, nuls), false},
        {"sum past the end", with(3, 4, longer), false},
        {"text without its NUL", with(3, 3, unterminated), false},
        {"table cut short", std::vector<uint8_t>(143, 1), false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        NotesBook out;
        out.notes[0] = "kept";
        bool ok = coursenotes::Parse(c.image.data(), c.image.size(), &out);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (!ok) {
            EXPECT_EQ(out.notes[0], "kept") << c.what;
        }
    }
}

TEST(CourseNotesFile, NulInsideATextEndsIt) {
    std::vector<uint32_t> l(36, 1);
    l[18] = 4;
    std::vector<uint8_t> body(35, 0);
    body.insert(body.begin() + 18, {'h', 0, 'x', 0});
    NotesBook out;
    ASSERT_TRUE(coursenotes::Parse(Image(l, body).data(), 144 + body.size(), &out));
    EXPECT_EQ(out.notes[0], "h");
}

TEST(CourseNotesFile, NameRule) {
    const struct {
        const char* course;
        const char* notes;
    } cases[] = {
        {"C:\\Games\\Data\\Courses\\Heathfield.kvr", "Heathfield.kvn"},
        {"Heathfield.kvr", "Heathfield.kvn"},
        {"HEATHFIELD.KVR", "HEATHFIELD.KVR"},  // the replacement is case-sensitive
        {"a.kvr.kvr", "a.kvn.kvn"},
        {"Data/Courses\\mixed/Glen.kvr", "Glen.kvn"},
        {"D:\\Data\\Heathfield.crs", "Heathfield.crs"},
        {"..", ""},
        {"Courses\\..", ""},
        {"Courses\\", ""},
        {"", ""},
        {"C:evil.kvr", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(coursenotes::NotesFileName(c.course), c.notes) << c.course;
    EXPECT_EQ(coursenotes::NotesPath("/inst/", "x\\Heathfield.kvr"),
              "/inst/Data\\CaddieBook\\Course Notes\\Heathfield.kvn");
    EXPECT_EQ(coursenotes::NotesPath("/inst", "..\\.."), "");
    // No fixed buffer: a long name is kept whole.
    std::string longName(600, 'n');
    EXPECT_EQ(coursenotes::NotesPath("/i/", (longName + ".kvr").c_str()).size(),
              std::strlen("/i/Data\\CaddieBook\\Course Notes\\") + 600 + 4);
}

class CourseNotesDisk : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::string path = dir.File("Heathfield.kvn");
};

TEST_F(CourseNotesDisk, SaveThenLoadGivesTheSame36Texts) {
    NotesBook book = Sample();
    ASSERT_TRUE(coursenotes::Save(path.c_str(), book));
    NotesBook again;
    ASSERT_EQ(coursenotes::Load(path.c_str(), &again), coursenotes::LoadResult::Loaded);
    EXPECT_EQ(again.descriptions, book.descriptions);
    EXPECT_EQ(again.notes, book.notes);
    EXPECT_EQ(GetFileAttributesA(platform::ScratchFileName(path).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CourseNotesDisk, MissingAndDamagedAreTold) {
    NotesBook out;
    EXPECT_EQ(coursenotes::Load(path.c_str(), &out), coursenotes::LoadResult::Missing);
    WriteAll(path, {1, 0, 0});
    EXPECT_EQ(coursenotes::Load(path.c_str(), &out), coursenotes::LoadResult::Failed);
}

TEST_F(CourseNotesDisk, FailedSaveKeepsTheOldFile) {
    ASSERT_TRUE(coursenotes::Save(path.c_str(), Sample()));
    std::vector<uint8_t> before = ReadAll(path);
    // The scratch file cannot be made: a folder stands in its place.
    ASSERT_TRUE(CreateDirectoryA(platform::ScratchFileName(path).c_str(), nullptr));
    NotesBook other;
    other.notes[3] = "lost";
    EXPECT_FALSE(coursenotes::Save(path.c_str(), other));
    EXPECT_EQ(ReadAll(path), before);
}

TEST(CourseNotesFile, GeneratedDemoFileLoads) {
    std::string path = std::string(VO_INSTALL_ROOT) + "/Data/CaddieBook/Course Notes/Heathfield.crs";
    NotesBook book;
    ASSERT_EQ(coursenotes::Load(path.c_str(), &book), coursenotes::LoadResult::Loaded);
    for (int i = 0; i < 18; ++i) {
        EXPECT_FALSE(book.descriptions[i].empty()) << i;
        EXPECT_TRUE(book.notes[i].empty()) << i;
    }
}
