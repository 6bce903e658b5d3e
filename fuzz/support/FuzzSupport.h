// Helpers shared by the fuzz programs. Each program runs in a temp folder of
// its own (the working folder, with the registry stores pointed into it) and
// writes its seed corpus instead of fuzzing when VO_FUZZ_SEED_DIR names a
// folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The process's temp folder and a path inside it.
const std::string& TempDir();
std::string TempPath(const std::string& name);

bool WriteFile(const std::string& path, const void* data, size_t size);
inline bool WriteFile(const std::string& path, const std::string& text) {
    return WriteFile(path, text.data(), text.size());
}
std::vector<uint8_t> ReadFile(const std::string& path);

// The registry stores live in memory (nothing read or written) unless a
// program asks for the store files, as the registry's own harness does.
void UseRegistryFiles();

// Replaces the machine (or user) registry store with one key holding binary
// values of these bytes under each name (and makes the registry read it
// again, with the store files).
void SetRegistryBinary(bool machine, const std::string& key, const std::vector<std::string>& values,
                       const uint8_t* data, size_t size);
// Empties both registry stores.
void ClearRegistry();

// The bytes of a file of the build's install folder (a path relative to it,
// '/' separated); empty when there is none.
std::vector<uint8_t> InstallFile(const std::string& relative);
std::string InstallPath(const std::string& relative);

// Collects a program's seed inputs.
class Seeds {
public:
    explicit Seeds(std::string dir) : dir_(std::move(dir)) {}
    void Add(const std::string& name, const void* data, size_t size);
    void Add(const std::string& name, const std::string& text) { Add(name, text.data(), text.size()); }
    void Add(const std::string& name, const std::vector<uint8_t>& bytes) { Add(name, bytes.data(), bytes.size()); }
    // Copies a file a writer made.
    void AddFile(const std::string& name, const std::string& path) { Add(name, ReadFile(path)); }
    // Copies a file of the build's install folder; a missing or empty one is an error.
    void AddInstalled(const std::string& name, const std::string& relative);
    int Count() const { return count_; }

private:
    std::string dir_;
    int count_ = 0;
};

}  // namespace fuzz

// Each fuzz program defines this: its seed inputs, made by the project's own
// writers where there is one.
void WriteSeeds(fuzz::Seeds& seeds);
