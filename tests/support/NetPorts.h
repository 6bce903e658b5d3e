// Port bases for the tests that open network ports. The program opens UDP
// on its base (LAN discovery) and TCP on base + 1 (a direct-IP host); a test
// may listen on base + 1 itself. Every base lies outside the kernel's
// ephemeral range (so no outgoing connection of any program can take one of
// its ports), both ports are bindable when it is handed out, and it is
// reserved against every other test process on the machine by a lock file
// (flock) held until the test process ends.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace testing_support {

// Ports reserved per base: base (UDP), base + 1 (TCP) and two spare.
constexpr uint16_t kNetPortsPerBase = 4;

// The kernel's ephemeral range (/proc/sys/net/ipv4/ip_local_port_range);
// 32768-60999 when it cannot be read.
std::pair<uint16_t, uint16_t> EphemeralPortRange();

// The folder of the lock files shared by every test process.
std::string NetPortLockFolder();

// A new port base for this test, reserved for the life of the test process;
// 0 when none could be found (the caller fails).
uint16_t FreeNetPortBase();

}  // namespace testing_support
