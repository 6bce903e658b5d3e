// The course-notes file of one course: 18 hole descriptions and the player's
// 18 hole notes. Binary, little-endian, no header: 18 uint32 description
// lengths, 18 uint32 notes lengths (each counts the text's closing NUL),
// then the 18 descriptions and the 18 notes, hole 1 first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace coursenotes {

constexpr int kHoles = 18;
constexpr size_t kTableSize = 2 * kHoles * 4;  // 144
// Longest text a file may hold, its NUL included.
constexpr uint32_t kMaxTextLength = 8192;
// Longest note the editor takes.
constexpr int kMaxNoteChars = 295;
// The folder of the notes files below the install folder.
constexpr const char* kNotesFolder = "Data\\CaddieBook\\Course Notes\\";

struct NotesBook {
    std::array<std::string, kHoles> descriptions;
    std::array<std::string, kHoles> notes;
};

// Reads a whole file image. False (out untouched) when a length is 0 or
// above kMaxTextLength, the texts run past the end, or a text does not end
// in its NUL. Text before a NUL inside a text is what is kept.
bool Parse(const uint8_t* data, size_t size, NotesBook* out);
// The file image of the book (always 18 of each; 144 + the 36 lengths).
std::vector<uint8_t> Serialize(const NotesBook& book);

// The notes file's name for a course file (program path): the name after
// the last separator (either kind) with every ".kvr" turned into ".kvn"
// (case-sensitive). Empty when nothing usable is left (no name, "." or "..").
std::string NotesFileName(const char* courseFile);
// Install folder + kNotesFolder + NotesFileName; empty when the name is refused.
std::string NotesPath(const char* installDir, const char* courseFile);

enum class LoadResult {
    Loaded,
    Missing,  // no such file
    Failed,   // there, but unreadable or damaged
};
// damage (when given) says what is wrong with a file that is there but
// damaged; it stays empty when the file could not be read at all.
LoadResult Load(const char* path, NotesBook* out, std::string* damage = nullptr);
// Writes a scratch file beside the target, checks every write and renames it
// over the target; false leaves the old file as it was.
bool Save(const char* path, const NotesBook& book);

}  // namespace coursenotes
