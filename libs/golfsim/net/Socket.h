// Small POSIX socket helpers for the transport: non-blocking TCP streams and
// UDP datagrams on IPv4. Nothing here blocks except ConnectTcp, which waits
// at most the given time for the connection to open; StartConnectTcp and
// ConnectState open one without waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace net {

// An IPv4 address in network order from dotted text; false when it is not one.
bool ParseIpv4(const std::string& text, uint32_t* address);
std::string Ipv4Text(uint32_t address);
constexpr uint32_t kLoopback = 0x0100007F;  // 127.0.0.1, network order

// A listening TCP socket on all addresses (port 0: any free port); -1 on
// failure. The port it got is written to boundPort.
int ListenTcp(uint16_t port, uint16_t* boundPort);
// Accepts one waiting connection (non-blocking), or -1.
int AcceptTcp(int listenFd, uint32_t* peerAddress);
// Opens a TCP connection, waiting at most timeoutMs; -1 on failure.
int ConnectTcp(uint32_t address, uint16_t port, int timeoutMs);
// Starts opening a TCP connection without waiting: the socket, or -1 when it
// failed at once.
int StartConnectTcp(uint32_t address, uint16_t port);
// Where a started connection is: 1 open, 0 still opening, -1 failed.
int ConnectState(int fd);
// A UDP socket bound to the port (0: any), or -1.
int BindUdp(uint16_t port, bool loopbackOnly);
void CloseSocket(int& fd);

// One buffered TCP stream.
struct Link {
    int fd = -1;
    std::vector<uint8_t> in, out;
    uint64_t lastHeard = 0;  // NowMs when bytes last came in (or the link opened)
    uint64_t lastSent = 0;   // NowMs when bytes last went out (or the link opened)
    bool IsOpen() const { return fd >= 0; }
    // Opens the stream on a connected socket: both times start now.
    void Open(int socket);
    // Reads what is waiting, until `in` holds at least `limit` bytes; false
    // when the peer closed or the socket failed.
    bool Read(size_t limit);
    // Drops the first `used` bytes of `in`; gives back the memory of a large
    // frame once it is read.
    void Consume(size_t used);
    // Queues bytes to send; false (nothing queued) when `out` would pass `limit`.
    bool Queue(const std::vector<uint8_t>& bytes, size_t limit);
    // Writes what is queued; false when the socket failed.
    bool Flush();
    void Close();
};

// Milliseconds of a monotonic clock (real time, whatever the program's
// frame clock does).
uint64_t NowMs();
// Tests move the transport's clock on, to reach its time-outs without waiting.
void AdvanceClockForTests(uint64_t ms);
// Base of the transport's ports: VO_NET_PORT_BASE, else 47600. The LAN
// discovery datagrams use the base, a direct-IP host listens on base + 1.
uint16_t PortBase();

}  // namespace net
