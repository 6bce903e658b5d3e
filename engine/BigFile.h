// A packed archive of files, read whole into memory (baseutil).
//
// Archive layout (little-endian):
//   "BIGF", uint32 version (1), uint32 file count,
//   per file: uint16 length + folder bytes, uint16 length + name bytes,
//             uint32 offset of its bytes from the start of the archive,
//             uint32 size of its bytes,
//   then the files' bytes.
// The folder is the entry's first string, the name its file name; the first
// number list holds the offsets, the second the sizes. Every count, length
// and offset is checked against the archive's size before use.
#pragma once

#include <string>
#include <utility>
#include <vector>

class BigFile {
public:
    BigFile() = default;
    ~BigFile() { delete[] buffer; }
    // Two handles on one buffer would both free it: archives are not copied.
    BigFile(const BigFile&) = delete;
    BigFile& operator=(const BigFile&) = delete;

    void Reset() {
        NewBuffer(0);
        loaded = false;
        name = "";
        entries.clear();
        offsets.clear();
        sizes.clear();
    }
    bool Loaded() const { return loaded; }
    int NumFiles() const { return entries.empty() ? 0 : static_cast<int>(entries.size()); }
    // Empty for an index outside 0..NumFiles()-1.
    std::string GetFileName(int index) const {
        if (index < 0 || index >= NumFiles()) return std::string();
        return entries[static_cast<size_t>(index)].second;
    }

    // Reads the archive at a program path. A missing or malformed archive
    // leaves the object reset and returns false with the reason in error.
    bool Load(const char* programPath, std::string* error = nullptr);
    const std::string& GetArchiveName() const { return name; }
    // Index of the file with that name (case ignored), or -1.
    int FindFile(const char* fileName) const;
    // The file's bytes inside the archive buffer and their count; null and 0
    // for a bad index.
    const unsigned char* GetFileData(int index, unsigned long* size) const;

protected:
    // Replaces the buffer with a zeroed one of size bytes (none for 0).
    // False when the memory can't be had; the object then holds no buffer.
    bool NewBuffer(unsigned long size);

private:
    bool loaded = false;
    unsigned char* buffer = nullptr;
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  // folder, file name
    std::vector<int> offsets;
    std::vector<int> sizes;
};
