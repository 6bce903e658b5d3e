/*
 * Opens IPv4 TCP and UDP sockets as non-blocking descriptors and moves bytes through a Link, which
 * pairs one socket with an input and an output buffer. The opening helpers return -1 on failure
 * after closing whatever socket they had made; otherwise the caller owns the descriptor. Received
 * bytes collect in the input buffer until the caller consumes them, and queued bytes leave
 * whenever the link is flushed, as far as the kernel takes them. The link's time stamps come from
 * one monotonic clock, which carries an offset for tests.
 */
#include "libs/golfsim/net/Socket.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

namespace {
// The current flags are read first so that O_NONBLOCK is added to them instead of replacing them.
void NonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }
}  // namespace

bool ParseIpv4(const std::string& text, uint32_t* address) {
    in_addr a{};
    // inet_pton wants four decimal parts, so a host name or a short form such as 10.1 fails, and
    // *address keeps its old value.
    if (text.empty() || inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    *address = a.s_addr;
    return true;
}

std::string Ipv4Text(uint32_t address) {
    char buf[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = address;
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

int ListenTcp(uint16_t port, uint16_t* boundPort) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    // Must come before bind: it lets a restarted host take the port while old connections still
    // sit in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    // With port 0 the kernel chooses the port at bind, so the number has to be read back from the
    // socket.
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    if (boundPort) *boundPort = ntohs(a.sin_port);
    NonBlocking(fd);
    return fd;
}

int AcceptTcp(int listenFd, uint32_t* peerAddress) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // On Linux an accepted socket does not inherit O_NONBLOCK from the listener, so both flags are
    // set in the same call.
    int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (peerAddress) *peerAddress = a.sin_addr.s_addr;
    return fd;
}

int ConnectTcp(uint32_t address, uint16_t port, int timeoutMs) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    NonBlocking(fd);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (errno != EINPROGRESS) {
            close(fd);
            return -1;
        }
        pollfd p{fd, POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof err;
        // The socket turns writable when the connection opens and also when it fails, so SO_ERROR
        // decides. A time-out (poll gives 0) counts as failure too.
        if (poll(&p, 1, timeoutMs) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            close(fd);
            return -1;
        }
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

int StartConnectTcp(uint32_t address, uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    NonBlocking(fd);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    // EINPROGRESS is the usual outcome: the handshake goes on in the background and the caller
    // asks ConnectState about it.
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

// Never closes the socket, so after -1 the caller still has to.
int ConnectState(int fd) {
    if (fd < 0) return -1;
    pollfd p{fd, POLLOUT, 0};
    const int n = poll(&p, 1, 0);
    if (n < 0) return errno == EINTR ? 0 : -1;
    if (n == 0) return 0;
    int err = 0;
    socklen_t len = sizeof err;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return -1;
    return (p.revents & (POLLERR | POLLHUP)) ? -1 : 1;
}

int BindUdp(uint16_t port, bool loopbackOnly) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = loopbackOnly ? kLoopback : htonl(INADDR_ANY);
    a.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    NonBlocking(fd);
    return fd;
}

// Resetting the caller's variable makes a second call harmless; otherwise it could close a number
// the system has since reused.
void CloseSocket(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void Link::Open(int socket) {
    Close();
    fd = socket;
    lastHeard = lastSent = NowMs();
}

bool Link::Read(size_t limit) {
    if (fd < 0) return false;
    uint8_t buf[16384];
    // What the stream holds beyond the limit waits in the socket.
    while (in.size() < limit) {
        // Asks for no more than the room left: with a limit of 20000 and 16000 bytes held, at most
        // 4000. The request is never zero, so a result of 0 means the peer closed.
        ssize_t n = recv(fd, buf, std::min(sizeof buf, limit - in.size()), 0);
        if (n > 0) {
            // Grown as needed, but never past the limit.
            const size_t need = in.size() + static_cast<size_t>(n);
            if (need > in.capacity()) in.reserve(std::min(limit, std::max(need, 2 * in.capacity())));
            in.insert(in.end(), buf, buf + n);
            lastHeard = NowMs();
            continue;
        }
        if (n == 0) return false;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
    return true;
}

void Link::Consume(size_t used) {
    in.erase(in.begin(), in.begin() + static_cast<long>(std::min(used, in.size())));
    // Only a buffer above 64 KiB with under 16 KiB left is shrunk; the gap avoids freeing and
    // regrowing it on every frame.
    if (in.capacity() > (64u << 10) && in.size() < (16u << 10)) in.shrink_to_fit();
}

bool Link::Queue(const std::vector<uint8_t>& bytes, size_t limit) {
    const size_t need = out.size() + bytes.size();
    // Tested before anything is appended, since part of a frame in the stream would hide where the
    // next header starts.
    if (need > limit) return false;
    if (need > out.capacity()) out.reserve(std::min(limit, std::max(need, 2 * out.capacity())));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

bool Link::Flush() {
    if (fd < 0) return false;
    size_t done = 0;
    while (done < out.size()) {
        // Without MSG_NOSIGNAL, writing to a closed connection raises SIGPIPE, which by default
        // ends the process.
        ssize_t n = send(fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            lastSent = NowMs();
            continue;
        }
        // A full send buffer is no failure: the unsent tail stays queued for the next Flush.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) break;
        out.erase(out.begin(), out.begin() + static_cast<long>(done));
        return false;
    }
    out.erase(out.begin(), out.begin() + static_cast<long>(done));
    if (out.capacity() > (64u << 10) && out.size() < (16u << 10)) out.shrink_to_fit();
    return true;
}

void Link::Close() {
    // Unsent bytes are discarded, not flushed.
    CloseSocket(fd);
    in = {};
    out = {};
}

namespace {
uint64_t clockOffset = 0;
}

uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) +
           clockOffset;
}

void AdvanceClockForTests(uint64_t ms) { clockOffset += ms; }

uint16_t PortBase() {
    const char* v = std::getenv("VO_NET_PORT_BASE");
    if (v && *v) {
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        // The whole text must be a number in range, so "5000x" and "80" both fall back to the
        // default. The upper bound leaves room for base + 1.
        if (end && *end == '\0' && n >= 1024 && n <= 65000) return static_cast<uint16_t>(n);
    }
    return 47600;
}

}  // namespace net
