// The port bases the network tests take: outside the kernel's ephemeral
// range, bindable, and held against every other test process.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "libs/golfsim/net/Socket.h"
#include "tests/support/NetPorts.h"

namespace ts = testing_support;

namespace {

bool OutsideEphemeral(uint16_t base) {
    const auto [lo, hi] = ts::EphemeralPortRange();
    return base + ts::kNetPortsPerBase - 1 < lo || base > hi;
}

}  // namespace

TEST(NetPortBases, OutsideTheEphemeralRangeBindableAndHeldAgainstOtherProcesses) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    EXPECT_TRUE(OutsideEphemeral(base)) << base;
    // The ports the program opens from its base: UDP base, TCP base + 1.
    int udp = net::BindUdp(base, false);
    EXPECT_GE(udp, 0) << "UDP " << base;
    net::CloseSocket(udp);
    uint16_t bound = 0;
    int tcp = net::ListenTcp(static_cast<uint16_t>(base + 1), &bound);
    EXPECT_GE(tcp, 0) << "TCP " << base + 1;
    net::CloseSocket(tcp);

    // Another process cannot take the base's lock while this one lives.
    const std::string lock = ts::NetPortLockFolder() + "/" + std::to_string(base) + ".lock";
    const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << lock;
    EXPECT_NE(0, flock(fd, LOCK_EX | LOCK_NB)) << "the lock is held";
    EXPECT_EQ(EWOULDBLOCK, errno);
    close(fd);

    // Nor the base itself: another test process gets another base.
    int pipeFds[2];
    ASSERT_EQ(0, pipe(pipeFds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uint16_t other = ts::FreeNetPortBase();
        (void)!write(pipeFds[1], &other, sizeof other);
        _exit(0);
    }
    uint16_t other = 0;
    EXPECT_EQ(static_cast<ssize_t>(sizeof other), read(pipeFds[0], &other, sizeof other));
    close(pipeFds[0]);
    close(pipeFds[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_NE(other, 0);
    EXPECT_NE(other, base);
    EXPECT_TRUE(OutsideEphemeral(other)) << other;
    EXPECT_GE(other > base ? other - base : base - other, ts::kNetPortsPerBase) << "the two bases' ports do not overlap";
}
