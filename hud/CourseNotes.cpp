#include "hud/CourseNotes.h"

#include <cstdio>
#include <cstring>

#include "engine/TBFile.h"
#include "platform/atomic_file.h"
#include "platform/files.h"

namespace coursenotes {

namespace {

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

constexpr size_t kMaxFileSize = kTableSize + size_t{2 * kHoles} * kMaxTextLength;

}  // namespace

bool Parse(const uint8_t* data, size_t size, NotesBook* out) {
    if (!data || !out || size < kTableSize) return false;
    uint32_t lengths[2 * kHoles];
    uint64_t total = 0;
    for (int i = 0; i < 2 * kHoles; ++i) {
        lengths[i] = ReadU32(data + 4 * i);
        if (lengths[i] < 1 || lengths[i] > kMaxTextLength) return false;
        total += lengths[i];
    }
    if (total > size - kTableSize) return false;
    // Every text ends in its NUL before anything is kept.
    size_t at = kTableSize;
    for (uint32_t length : lengths) {
        if (data[at + length - 1] != 0) return false;
        at += length;
    }
    NotesBook book;
    at = kTableSize;
    for (int i = 0; i < 2 * kHoles; ++i) {
        const char* text = reinterpret_cast<const char*>(data + at);
        std::string& slot = i < kHoles ? book.descriptions[i] : book.notes[i - kHoles];
        slot.assign(text, strnlen(text, lengths[i]));
        at += lengths[i];
    }
    *out = std::move(book);
    return true;
}

std::vector<uint8_t> Serialize(const NotesBook& book) {
    std::vector<uint8_t> out;
    auto textOf = [&](int i) -> const std::string& { return i < kHoles ? book.descriptions[i] : book.notes[i - kHoles]; };
    // A text is kept up to its first NUL, as it reads back.
    auto lengthOf = [&](int i) { return static_cast<uint32_t>(std::strlen(textOf(i).c_str()) + 1); };
    for (int i = 0; i < 2 * kHoles; ++i) PutU32(out, lengthOf(i));
    for (int i = 0; i < 2 * kHoles; ++i) {
        const char* text = textOf(i).c_str();
        out.insert(out.end(), text, text + lengthOf(i));
    }
    return out;
}

std::string NotesFileName(const char* courseFile) {
    if (!courseFile) return std::string();
    std::string name = courseFile;
    size_t cut = name.find_last_of("\\/");
    if (cut != std::string::npos) name.erase(0, cut + 1);
    for (size_t at = name.find(".kvr"); at != std::string::npos; at = name.find(".kvr", at + 4)) name.replace(at, 4, ".kvn");
    if (name.empty() || name == "." || name == ".." || name.find(':') != std::string::npos) return std::string();
    return name;
}

std::string NotesPath(const char* installDir, const char* courseFile) {
    std::string name = NotesFileName(courseFile);
    if (name.empty() || !installDir) return std::string();
    std::string path = installDir;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path + kNotesFolder + name;
}

LoadResult Load(const char* path, NotesBook* out, std::string* damage) {
    if (damage) damage->clear();
    if (!path || !*path || !out) return LoadResult::Failed;
    if (!TBFile::Exist(path)) return LoadResult::Missing;
    TBFile file;
    if (!file.Open(path, "rb")) return LoadResult::Failed;
    long size = file.Length();
    if (size < 0) return LoadResult::Failed;
    if (static_cast<unsigned long>(size) > kMaxFileSize) {
        if (damage) *damage = "it is larger than a notes file can be";
        return LoadResult::Failed;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && file.Read(bytes.data(), static_cast<unsigned>(size)) != size) return LoadResult::Failed;
    if (Parse(bytes.data(), bytes.size(), out)) return LoadResult::Loaded;
    if (damage) *damage = size < static_cast<long>(kTableSize) ? "it ends early" : "a text in it is out of place";
    return LoadResult::Failed;
}

bool Save(const char* path, const NotesBook& book) {
    if (!path || !*path) return false;
    std::vector<uint8_t> bytes = Serialize(book);
    return platform::ReplaceFile(platform::ToPosixPath(path), bytes.data(), bytes.size());
}

}  // namespace coursenotes
