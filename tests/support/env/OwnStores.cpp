// Every test program keeps its registry stores and configuration in a folder
// of its own, made at start and removed at exit: without it, a program under
// test would write the machine store beside the build folder and the user
// store under the real home, shared with every other test program and copy.
// A variable already set (a caller's own folder) is kept.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

std::string& OwnFolder() {
    static std::string folder;
    return folder;
}

pid_t maker = 0;

void RemoveOwnFolder() {
    // A child forked by a test shares the folder; only the test program
    // that made it removes it.
    if (!OwnFolder().empty() && getpid() == maker) {
        std::error_code ec;
        std::filesystem::remove_all(OwnFolder(), ec);
    }
}

struct OwnStores {
    OwnStores() {
        char folder[] = "/tmp/vo-test-stores.XXXXXX";
        if (!mkdtemp(folder)) return;
        OwnFolder() = folder;
        maker = getpid();
        const std::string base = folder;
        setenv("VO_REGISTRY_MACHINE", (base + "/machine-registry.txt").c_str(), 0);
        setenv("VO_REGISTRY_USER", (base + "/user-registry.txt").c_str(), 0);
        std::error_code ec;
        std::filesystem::create_directory(base + "/config", ec);
        setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 0);
        atexit(RemoveOwnFolder);
    }
};

const OwnStores ownStores;

}  // namespace
