#include "fuzz/support/FuzzSupport.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/registry.h"

namespace fuzz {
namespace {

std::string g_tempDir;
bool g_registryFiles = false;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

void RemoveTempDir() {
    if (g_tempDir.empty()) return;
    if (chdir("/") != 0) return;
    nftw(g_tempDir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool MakeDirs(const std::string& dir) {
    std::string cur;
    size_t start = 0;
    while (start <= dir.size()) {
        size_t end = dir.find('/', start);
        if (end == std::string::npos) end = dir.size();
        cur = dir.substr(0, end);
        start = end + 1;
        if (cur.empty()) continue;
        if (mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string HexList(const uint8_t* data, size_t size) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", data[i]);
        out += buf;
    }
    return out;
}

}  // namespace

const std::string& TempDir() { return g_tempDir; }

std::string TempPath(const std::string& name) { return g_tempDir + "/" + name; }

bool WriteFile(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

void UseRegistryFiles() {
    g_registryFiles = true;
    platform::SetRegistryInMemory(false);
    ClearRegistry();
}

void SetRegistryBinary(bool machine, const std::string& key, const std::vector<std::string>& values,
                       const uint8_t* data, size_t size) {
    if (!g_registryFiles) {
        platform::ReloadRegistry();
        const std::vector<uint8_t> bytes(data, data + size);
        platform::BeginRegistryBatch();
        for (const auto& value : values)
            platform::RegWriteBinary(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, key, value, bytes);
        platform::EndRegistryBatch();
        return;
    }
    std::string text = std::string("[") + (machine ? "HKEY_LOCAL_MACHINE\\" : "HKEY_CURRENT_USER\\") + key + "]\n";
    const std::string hex = HexList(data, size);
    for (const auto& value : values) text += "\"" + value + "\"=hex:" + hex + "\n";
    WriteFile(TempPath(machine ? "machine-registry.txt" : "user-registry.txt"), text);
    WriteFile(TempPath(machine ? "user-registry.txt" : "machine-registry.txt"), "");
    platform::ReloadRegistry();
}

void ClearRegistry() {
    if (!g_registryFiles) {
        platform::ReloadRegistry();
        return;
    }
    WriteFile(TempPath("machine-registry.txt"), "");
    WriteFile(TempPath("user-registry.txt"), "");
    platform::ReloadRegistry();
}

std::string InstallPath(const std::string& relative) { return std::string(VO_FUZZ_INSTALL_ROOT) + "/" + relative; }

std::vector<uint8_t> InstallFile(const std::string& relative) { return ReadFile(InstallPath(relative)); }

void Seeds::AddInstalled(const std::string& name, const std::string& relative) {
    const std::vector<uint8_t> bytes = InstallFile(relative);
    if (bytes.empty()) {
        std::fprintf(stderr, "fuzz: no %s in the install folder\n", InstallPath(relative).c_str());
        std::exit(1);
    }
    Add(name, bytes);
}

void Seeds::Add(const std::string& name, const void* data, size_t size) {
    if (WriteFile(dir_ + "/" + name, data, size)) {
        ++count_;
    } else {
        std::fprintf(stderr, "fuzz: cannot write seed %s/%s\n", dir_.c_str(), name.c_str());
        std::exit(1);
    }
}

}  // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The seed folder is resolved before moving into the temp folder.
    std::string seedDir;
    if (const char* s = std::getenv("VO_FUZZ_SEED_DIR"); s && *s) {
        if (!fuzz::MakeDirs(s)) {
            std::fprintf(stderr, "fuzz: cannot make %s\n", s);
            std::exit(1);
        }
        char resolved[PATH_MAX];
        if (!realpath(s, resolved)) std::exit(1);
        seedDir = resolved;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vo-fuzz-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        std::fprintf(stderr, "fuzz: cannot make a temp folder from %s\n", pattern.c_str());
        std::exit(1);
    }
    char resolved[PATH_MAX];
    fuzz::g_tempDir = realpath(buf.data(), resolved) ? resolved : buf.data();
    std::atexit(fuzz::RemoveTempDir);
    if (chdir(fuzz::g_tempDir.c_str()) != 0 || mkdir("Save", 0755) != 0) std::exit(1);
    // Throw-away files: saves need not wait for the disk.
    platform::SetSaveSync(false);
    // Nothing outside the temp folder: registry stores, log, script, display.
    setenv("VO_REGISTRY_MACHINE", fuzz::TempPath("machine-registry.txt").c_str(), 1);
    setenv("VO_REGISTRY_USER", fuzz::TempPath("user-registry.txt").c_str(), 1);
    setenv("XDG_CONFIG_HOME", fuzz::TempPath("config").c_str(), 1);
    setenv("VO_HEADLESS", "1", 1);
    unsetenv("VO_INPUT_SCRIPT");
    unsetenv("VO_DEBUG_LOG");
    platform::SetRegistryInMemory(true);
    fuzz::ClearRegistry();

    if (!seedDir.empty()) {
        fuzz::Seeds seeds(seedDir);
        WriteSeeds(seeds);
        fuzz::ClearRegistry();
        std::printf("%d seeds in %s\n", seeds.Count(), seedDir.c_str());
        std::exit(0);
    }
    return 0;
}
