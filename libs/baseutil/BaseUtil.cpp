// Install folder, random numbers and the tick count.
#include "engine/BaseUtil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "platform/platform.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace {

std::string installDir;
std::mt19937 rng(12345);
// A second stream: a draw from it moves none of rng's, so the draws made
// after it (holes, opponents, pins) stay what they would have been.
std::mt19937 asideRng(54321);

// The second stream's seed follows the first's, apart from it.
void SeedBoth(unsigned seed) {
    rng.seed(seed);
    std::seed_seq aside{seed, 0x5EEDu};
    asideRng.seed(aside);
}

bool IsFolder(const std::string& p) {
    struct stat st {};
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Parent(const std::string& p) {
    auto slash = p.find_last_of('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

std::string Leaf(const std::string& p) {
    auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

bool SetInstallDir() {
    std::string dir;
    if (auto v = platform::RegReadString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir"); v && !v->empty()) {
        dir = platform::ToPosixPath(v->c_str());
    } else {
        std::string binDir = Parent(platform::ExecutablePath());
        std::string leaf = Leaf(binDir);
        if (leaf.size() == 3 && (leaf[0] | 0x20) == 'b' && (leaf[1] | 0x20) == 'i' && (leaf[2] | 0x20) == 'n') {
            dir = Parent(binDir);
        }
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!IsFolder(dir)) {
        installDir.clear();
        return false;
    }
    installDir = dir + "/";
    return true;
}

const char* GetInstallDir() { return installDir.c_str(); }

const char* GetMovieInstallDir() {
    static std::string movies;
    movies = installDir + "Movies\\";
    return movies.c_str();
}

// Every seeding draws afresh, also on the fixed-step clock. VO_RANDOM_SEED=N
// fixes the seed to N and the clock, so a scripted run on the fixed-step
// clock draws the same conditions, opponents, pins and holes every time.
void randomize() {
    const unsigned now = static_cast<unsigned>(platform::Now());
    if (const char* fixed = std::getenv("VO_RANDOM_SEED"); fixed && *fixed) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(fixed, &end, 10);
        if (end && *end == '\0') {
            SeedBoth(static_cast<unsigned>(value) ^ now);
            return;
        }
    }
    unsigned fresh = static_cast<unsigned>(std::time(nullptr)) ^ (static_cast<unsigned>(getpid()) << 16);
    try {
        fresh ^= std::random_device{}();
    } catch (...) {
        // No entropy source: the time and the process id differ enough.
    }
    SeedBoth(fresh ^ now);
}

int random(int range) {
    if (range <= 0) return 0;
    return static_cast<int>(rng() % static_cast<unsigned>(range));
}

int randomAside(int range) {
    if (range <= 0) return 0;
    return static_cast<int>(asideRng() % static_cast<unsigned>(range));
}

void SeedRandom(unsigned seed) { SeedBoth(seed); }

DWORD GetAccurateTickCount() { return platform::Now(); }
