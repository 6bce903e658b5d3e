// What the transport takes from a peer before it is known: a connection
// that has not said hello has no more than its hello read from it, and the
// text checks refuse every control character, C0, DEL and C1, up to their
// last code points.
#include <dirent.h>
#include <sys/ioctl.h>

#include "tests/net/net_support.h"

using namespace nettest;

namespace {

// This process's end of the TCP connection whose other end is local port `port`.
int LocalEndOf(uint16_t port) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* e = readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] == '.' || fd == dirfd(dir)) continue;
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0 && peer.sin_family == AF_INET &&
            ntohs(peer.sin_port) == port) {
            found = fd;
            break;
        }
    }
    closedir(dir);
    return found;
}

uint16_t LocalPort(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    return getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 ? ntohs(a.sin_port) : 0;
}

// A hello and 32 KB of keep-alives after it, all waiting in the host's
// socket before the host first looks: its first look takes the hello only;
// the rest is read once the peer is known.
TEST_F(NetTest, APeerWithoutHelloHasOnlyItsHelloRead) {
    Program host(net::kServiceDirectIP);
    ASSERT_TRUE(host.cmd.SetServerAddress(""));
    ASSERT_TRUE(host.SignIn("Host"));
    RawPeer peer(host.Conn()->ListenPort());
    ASSERT_GE(peer.fd, 0);
    net::HelloRecord hello{};
    net::PutText(hello.name, sizeof hello.name, "Early");
    std::vector<uint8_t> bytes = net::MakeFrame(net::kHello, 0, &hello, sizeof hello);
    const std::vector<uint8_t> keepAlive = net::MakeFrame(net::kKeepAlive, 0, nullptr, 0);
    size_t rest = 0;
    while (rest < 32 * 1024) {
        bytes.insert(bytes.end(), keepAlive.begin(), keepAlive.end());
        rest += keepAlive.size();
    }
    peer.SendBytes(bytes);
    usleep(50 * 1000);  // loopback: the bytes are in the host's socket

    // One pump: the host accepts the connection and reads from it once.
    net::PumpUntil([] { return true; }, 0);
    const int end = LocalEndOf(LocalPort(peer.fd));
    ASSERT_GE(end, 0) << "the host took the connection";
    int waiting = -1;
    ASSERT_EQ(ioctl(end, FIONREAD, &waiting), 0);
    EXPECT_EQ(static_cast<size_t>(waiting), rest) << "read from a peer before its hello was served";
    // Then it is known: the keep-alives are read and the link stays.
    EXPECT_TRUE(Eventually([&] { return ioctl(end, FIONREAD, &waiting) == 0 && waiting == 0; }, 10000));
    EXPECT_EQ(host.cmd.GetNumberOfPlayers(), 2);
    EXPECT_EQ(host.Conn()->refusedCount, 0) << host.Conn()->lastRefusal;
}

// Names are refused and texts cleaned at the edges of each control range.
TEST(WireText, ControlCharactersAreRefusedToTheEndsOfTheirRanges) {
    const struct {
        const char* name;
        const char* text;
        bool control;
    } cases[] = {
        {"U+0000 cut: U+0001", "\x01", true},
        {"U+001F", "\x1F", true},
        {"U+0020", " ", false},
        {"U+007E", "~", false},
        {"U+007F", "\x7F", true},
        {"U+0080", "\xC2\x80", true},
        {"U+0085", "\xC2\x85", true},
        {"U+009F", "\xC2\x9F", true},
        {"U+00A0", "\xC2\xA0", false},
        {"U+00FF", "\xC3\xBF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Al") + c.text + "ex";
        EXPECT_EQ(net::IsCleanName(name, 27), !c.control);
        EXPECT_EQ(net::CleanText(name), c.control ? std::string("Al?ex") : name);
    }
}

}  // namespace
