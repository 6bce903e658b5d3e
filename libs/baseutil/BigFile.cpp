#include "engine/BigFile.h"

#include <strings.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/files.h"

namespace {

constexpr char kMagic[4] = {'B', 'I', 'G', 'F'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderBytes = 12;
// The archives hold the golfers' pictures: far less than this. A larger
// file is refused before any of it is read.
constexpr unsigned long kMaxArchiveBytes = 256ul << 20;
// Smallest directory entry: two empty strings, offset and size.
constexpr size_t kMinEntryBytes = 2 + 2 + 4 + 4;

// Reads little-endian values from the buffer without passing its end.
class Reader {
public:
    Reader(const unsigned char* data, size_t size) : data(data), size(size) {}
    bool U16(uint16_t& v) {
        if (size - pos < 2) return false;
        v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (size - pos < 4) return false;
        v = static_cast<uint32_t>(data[pos]) | (static_cast<uint32_t>(data[pos + 1]) << 8) |
            (static_cast<uint32_t>(data[pos + 2]) << 16) | (static_cast<uint32_t>(data[pos + 3]) << 24);
        pos += 4;
        return true;
    }
    bool String(std::string& s) {
        uint16_t n = 0;
        if (!U16(n) || size - pos < n) return false;
        s.assign(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
        return true;
    }
    size_t Remaining() const { return size - pos; }

private:
    const unsigned char* data;
    size_t size;
    size_t pos = 0;
};

}  // namespace

bool BigFile::NewBuffer(unsigned long size) {
    delete[] buffer;
    buffer = nullptr;
    if (size == 0) return true;
    buffer = new (std::nothrow) unsigned char[size]();
    return buffer != nullptr;
}

bool BigFile::Load(const char* programPath, std::string* error) {
    Reset();
    const std::string path = programPath ? programPath : "";
    auto fail = [&](const std::string& why) {
        Reset();
        if (error) *error = "archive \"" + path + "\": " + why;
        return false;
    };
    if (path.empty()) return fail("no file name");

    FILE* f = platform::OpenFile(path.c_str(), "rb");
    if (!f) return fail("cannot be opened");
    long fileSize = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) fileSize = std::ftell(f);
    if (fileSize < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return fail("cannot be read");
    }
    if (static_cast<unsigned long>(fileSize) < kHeaderBytes) {
        std::fclose(f);
        return fail("too short for an archive header (" + std::to_string(fileSize) + " bytes)");
    }
    if (static_cast<unsigned long>(fileSize) > kMaxArchiveBytes) {
        std::fclose(f);
        return fail("too large (" + std::to_string(fileSize) + " bytes, at most " + std::to_string(kMaxArchiveBytes) +
                    ")");
    }
    const size_t total = static_cast<size_t>(fileSize);
    if (!NewBuffer(static_cast<unsigned long>(total))) {
        std::fclose(f);
        return fail("not enough memory for " + std::to_string(total) + " bytes");
    }
    const size_t got = std::fread(buffer, 1, total, f);
    std::fclose(f);
    if (got != total) return fail("read " + std::to_string(got) + " of " + std::to_string(total) + " bytes");

    if (std::memcmp(buffer, kMagic, sizeof kMagic) != 0) return fail("not an archive (bad magic number)");
    Reader in(buffer + sizeof kMagic, total - sizeof kMagic);
    uint32_t version = 0, count = 0;
    in.U32(version);
    in.U32(count);
    if (version != kVersion) return fail("unsupported version " + std::to_string(version));
    if (count > in.Remaining() / kMinEntryBytes)
        return fail("file count " + std::to_string(count) + " does not fit in " + std::to_string(total) + " bytes");

    entries.reserve(count);
    offsets.reserve(count);
    sizes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string folder, fileName;
        uint32_t offset = 0, size = 0;
        if (!in.String(folder) || !in.String(fileName) || !in.U32(offset) || !in.U32(size))
            return fail("directory entry " + std::to_string(i) + " runs past the end");
        if (offset > total || size > total - offset)
            return fail("file " + std::to_string(i) + " (\"" + fileName + "\") lies outside the archive");
        entries.emplace_back(std::move(folder), std::move(fileName));
        offsets.push_back(static_cast<int>(offset));
        sizes.push_back(static_cast<int>(size));
    }
    name = path;
    loaded = true;
    return true;
}

int BigFile::FindFile(const char* fileName) const {
    if (!fileName) return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (strcasecmp(entries[i].second.c_str(), fileName) == 0) return static_cast<int>(i);
    return -1;
}

const unsigned char* BigFile::GetFileData(int index, unsigned long* size) const {
    if (size) *size = 0;
    if (!loaded || !buffer || index < 0 || index >= NumFiles()) return nullptr;
    const size_t i = static_cast<size_t>(index);
    if (size) *size = static_cast<unsigned long>(sizes[i]);
    return buffer + offsets[i];
}
