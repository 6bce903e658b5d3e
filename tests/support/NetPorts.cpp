#include "tests/support/NetPorts.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <vector>

namespace testing_support {

namespace {

// Bases are taken from here (above the ports where system services tend to
// listen) to 65000, the program's highest base.
constexpr int kLowestBase = 10000;
constexpr int kHighestBase = 65000;
// The program's own default base (a program started without one).
constexpr int kDefaultBase = 47600;

bool Bindable(int type, uint16_t port) {
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int one = 1;
    // As the program binds: TCP with SO_REUSEADDR, both on every address.
    if (type == SOCK_STREAM) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

bool Overlaps(int base, int lo, int hi) { return base <= hi && base + kNetPortsPerBase - 1 >= lo; }

// The lock files this process holds (open for its life).
std::mutex heldMutex;
std::vector<int> held;

}  // namespace

std::pair<uint16_t, uint16_t> EphemeralPortRange() {
    std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
    int lo = 0, hi = 0;
    if (in >> lo >> hi && lo > 0 && hi >= lo && hi <= 65535)
        return {static_cast<uint16_t>(lo), static_cast<uint16_t>(hi)};
    return {32768, 60999};
}

std::string NetPortLockFolder() {
    const std::string dir = "/tmp/vo-test-net-ports";
    if (mkdir(dir.c_str(), 01777) == 0) chmod(dir.c_str(), 01777);
    return dir;
}

uint16_t FreeNetPortBase() {
    const auto [lo, hi] = EphemeralPortRange();
    const std::string dir = NetPortLockFolder();
    const int slots = (kHighestBase - kLowestBase) / kNetPortsPerBase + 1;
    // Processes started together begin their search at different slots.
    const int first = static_cast<int>((static_cast<unsigned>(getpid()) * 2654435761u) % static_cast<unsigned>(slots));
    std::lock_guard<std::mutex> lock(heldMutex);
    for (int i = 0; i < slots; ++i) {
        const int base = kLowestBase + ((first + i) % slots) * kNetPortsPerBase;
        if (Overlaps(base, lo, hi) || Overlaps(base, kDefaultBase, kDefaultBase + 1)) continue;
        const std::string path = dir + "/" + std::to_string(base) + ".lock";
        const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            close(fd);
            continue;
        }
        const auto port = static_cast<uint16_t>(base);
        if (!Bindable(SOCK_DGRAM, port) || !Bindable(SOCK_STREAM, static_cast<uint16_t>(port + 1))) {
            close(fd);
            continue;
        }
        held.push_back(fd);
        return port;
    }
    return 0;
}

}  // namespace testing_support
