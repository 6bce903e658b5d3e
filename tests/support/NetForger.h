// A forging member for tests: raw TCP and UDP on loopback speaking the
// transport's frame format, so a test can send a running program any bytes it
// likes (well formed or not) and read what comes back. Every wait is bounded.
// Once welcomed it sends a keep-alive while it reads, and answers the hub's
// pings as it reads them, as a program does, so a slow run never has it
// dropped as silent.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "libs/golfsim/net/LobbyService.h"
#include "libs/golfsim/net/Socket.h"
#include "libs/golfsim/net/Wire.h"
#include "tests/support/NetPorts.h"
#include "tests/support/Process.h"

namespace testing_support {

inline uint64_t ForgerNowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Asks the LAN discovery port for the hub's TCP port; nullopt when no answer
// came within timeoutMs.
inline std::optional<uint16_t> DiscoverHub(uint16_t discoveryPort, int timeoutMs) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return std::nullopt;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(discoveryPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::optional<uint16_t> port;
    const uint64_t end = ForgerNowMs() + static_cast<uint64_t>(timeoutMs);
    while (!port && ForgerNowMs() < end) {
        net::DiscoveryQuery q{net::kQueryMagic, 1};
        sendto(fd, &q, sizeof q, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            uint8_t buf[64];
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n > 0) port = net::ParseDiscoveryAnswer(buf, static_cast<size_t>(n));
        }
    }
    close(fd);
    return port;
}

struct ForgedFrame {
    net::FrameHeader head{};
    std::vector<uint8_t> body;
};

class NetForger {
public:
    NetForger() = default;
    NetForger(const NetForger&) = delete;
    NetForger& operator=(const NetForger&) = delete;
    ~NetForger() { Close(); }

    // from: the loopback address to connect from (127.0.0.x, as another
    // machine would come), 0 for 127.0.0.1.
    bool Connect(uint16_t port, int timeoutMs = kHungRunMs, uint32_t from = 0) {
        Close();
        closed = false;
        const uint64_t end = ForgerNowMs() + static_cast<uint64_t>(timeoutMs);
        while (ForgerNowMs() < end) {
            fd = socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0) return false;
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (from) {
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = from;
                if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                    Close();
                    return false;
                }
            }
            if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
                // A program that stops reading fails a send after the bound, not never.
                timeval bound{kHungRunMs / 1000, 0};
                setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
                return true;
            }
            Close();
            usleep(50 * 1000);
        }
        return false;
    }
    // Takes the next connection on a listening socket, to play the hub's
    // side of it (welcome, lobby, replies as the test likes).
    bool Accept(int listenFd, int timeoutMs = kHungRunMs) {
        Close();
        closed = false;
        pollfd p{listenFd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0) return false;
        int flags = fcntl(fd, F_GETFL, 0);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        timeval bound{kHungRunMs / 1000, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
        // Each reply goes at once, not held for the last one's acknowledgement.
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return true;
    }
    void Close() {
        if (fd >= 0) close(fd);
        fd = -1;
        welcomed = false;
        in.clear();
    }
    bool IsOpen() const { return fd >= 0; }

    bool SendRaw(const void* data, size_t size) {
        lastSent = ForgerNowMs();
        const auto* p = static_cast<const uint8_t*>(data);
        while (size > 0) {
            ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            p += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    bool SendRaw(const std::vector<uint8_t>& bytes) { return SendRaw(bytes.data(), bytes.size()); }
    // A frame whose header declares `declared` body bytes, followed by `body`.
    bool SendFrame(uint32_t type, const std::vector<uint8_t>& body, int32_t sender = 0,
                   std::optional<uint32_t> declared = std::nullopt) {
        net::FrameHeader h{net::kFrameMagic, type, declared ? *declared : static_cast<uint32_t>(body.size()), sender};
        std::vector<uint8_t> bytes(sizeof h);
        std::memcpy(bytes.data(), &h, sizeof h);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return SendRaw(bytes);
    }
    template <class Record>
    bool SendRecord(uint32_t type, const Record& r) {
        std::vector<uint8_t> body(sizeof r);
        std::memcpy(body.data(), &r, sizeof r);
        return SendFrame(type, body);
    }

    // The next whole frame, or nullopt at the time-out or when the link closed.
    std::optional<ForgedFrame> Read(int timeoutMs) {
        const uint64_t end = ForgerNowMs() + static_cast<uint64_t>(timeoutMs);
        for (;;) {
            if (in.size() >= sizeof(net::FrameHeader)) {
                ForgedFrame f;
                std::memcpy(&f.head, in.data(), sizeof f.head);
                if (f.head.size > net::kMaxFrameBody) return std::nullopt;
                if (in.size() >= sizeof f.head + f.head.size) {
                    f.body.assign(in.begin() + sizeof f.head, in.begin() + static_cast<long>(sizeof f.head + f.head.size));
                    in.erase(in.begin(), in.begin() + static_cast<long>(sizeof f.head + f.head.size));
                    if (f.head.type == net::kPing && f.body.size() == 4) {
                        SendFrame(net::kPong, f.body);
                        continue;
                    }
                    if (f.head.type == net::kState)
                        if (auto s = net::DecodeState(f.body.data(), f.body.size(), nullptr)) lastState = std::move(s);
                    return f;
                }
            }
            if (!Fill(end)) return std::nullopt;
        }
    }
    // Frames until one of `type` arrives (bounded).
    std::optional<ForgedFrame> ReadType(uint32_t type, int timeoutMs) {
        const uint64_t end = ForgerNowMs() + static_cast<uint64_t>(timeoutMs);
        while (ForgerNowMs() < end) {
            auto f = Read(static_cast<int>(end - ForgerNowMs()));
            if (!f) return std::nullopt;
            if (f->head.type == type) return f;
        }
        return std::nullopt;
    }
    // True when the far end closed the link within timeoutMs (what is read
    // on the way is dropped).
    bool ClosedWithin(int timeoutMs) {
        const uint64_t end = ForgerNowMs() + static_cast<uint64_t>(timeoutMs);
        while (ForgerNowMs() < end) {
            if (!Fill(end)) return closed;
            in.clear();
        }
        return false;
    }

    // Says hello as `name` and waits for the welcome: the client id, or 0.
    int Hello(const std::string& name, int timeoutMs = kHungRunMs) {
        net::HelloRecord h{};
        net::PutText(h.name, sizeof h.name, name);
        if (!SendRecord(net::kHello, h)) return 0;
        auto w = ReadType(net::kWelcome, timeoutMs);
        if (!w || w->body.size() != 4) return 0;
        int32_t id;
        std::memcpy(&id, w->body.data(), 4);
        welcomed = id > 0;
        return id;
    }
    // The latest lobby the hub sent, reading what comes within timeoutMs.
    std::optional<net::LobbyState> LatestState(int timeoutMs) {
        const uint64_t end = ForgerNowMs() + static_cast<uint64_t>(timeoutMs);
        while (ForgerNowMs() < end)
            if (!Read(static_cast<int>(end - ForgerNowMs()))) break;
        return lastState;
    }
    // Reads the hub's lobbies until one holds: that one, or nullopt when the
    // link closed (or after kHungRunMs).
    std::optional<net::LobbyState> StateWhere(const std::function<bool(const net::LobbyState&)>& holds) {
        const uint64_t end = ForgerNowMs() + static_cast<uint64_t>(kHungRunMs);
        while (ForgerNowMs() < end) {
            auto s = LatestState(100);
            if (s && holds(*s)) return s;
            if (!IsOpen()) return std::nullopt;
        }
        return std::nullopt;
    }
    // Sends a request and waits for its reply: the result, or nullopt.
    std::optional<int> Request(uint32_t op, const std::string& a = "", int arg0 = 0, int timeoutMs = kHungRunMs) {
        net::RequestRecord r{};
        r.requestId = ++nextRequest;
        r.op = op;
        r.args[0] = arg0;
        net::PutText(r.a, sizeof r.a, a);
        if (!SendRecord(net::kRequest, r)) return std::nullopt;
        const uint64_t end = ForgerNowMs() + static_cast<uint64_t>(timeoutMs);
        while (ForgerNowMs() < end) {
            auto f = ReadType(net::kReply, static_cast<int>(end - ForgerNowMs()));
            if (!f) return std::nullopt;
            net::ReplyRecord reply;
            if (f->body.size() != sizeof reply) continue;
            std::memcpy(&reply, f->body.data(), sizeof reply);
            if (reply.requestId == r.requestId) return reply.result;
        }
        return std::nullopt;
    }

private:
    // Reads what is there (waiting up to `end`); false at the time-out or
    // when the link closed.
    bool Fill(uint64_t end) {
        if (fd < 0) return false;
        const uint64_t now = ForgerNowMs();
        if (welcomed && now - lastSent >= net::kKeepAliveMs) SendFrame(net::kKeepAlive, {});
        if (now >= end) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(end - now)) <= 0) return false;
        uint8_t buf[65536];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            closed = true;
            Close();
            return false;
        }
        in.insert(in.end(), buf, buf + n);
        return true;
    }

    int fd = -1;
    bool closed = false;
    bool welcomed = false;
    uint64_t lastSent = 0;
    uint32_t nextRequest = 0;
    std::vector<uint8_t> in;
    std::optional<net::LobbyState> lastState;
};

// Plays the hub for the program that connected to listenFd: takes its
// hello, welcomes it as clientId and sends a lobby of the hub (client 1) and
// that member. The program must then pump to take the welcome.
inline bool ForgeWelcome(NetForger& hub, int listenFd, int clientId, const std::string& name) {
    if (!hub.Accept(listenFd)) return false;
    if (!hub.ReadType(net::kHello, kHungRunMs)) return false;
    int32_t id = clientId;
    std::vector<uint8_t> welcome(4);
    std::memcpy(welcome.data(), &id, 4);
    if (!hub.SendFrame(net::kWelcome, welcome)) return false;
    net::LobbyState lobby;
    lobby.hubId = 1;
    lobby.members.push_back(net::Member{1, "Hub", "", "", net::kLoopback, 0, false});
    lobby.members.push_back(net::Member{clientId, name, "", "", net::kLoopback, 0, false});
    return hub.SendFrame(net::kState, net::EncodeState(lobby));
}

// The next request the forged hub reads, or nullopt (bounded).
inline std::optional<net::RequestRecord> ForgedRequest(NetForger& hub, int timeoutMs = kHungRunMs) {
    auto f = hub.ReadType(net::kRequest, timeoutMs);
    if (!f || f->body.size() != sizeof(net::RequestRecord)) return std::nullopt;
    net::RequestRecord r;
    std::memcpy(&r, f->body.data(), sizeof r);
    return r;
}

inline bool ForgeReply(NetForger& hub, uint32_t requestId, int32_t result) {
    return hub.SendRecord(net::kReply, net::ReplyRecord{requestId, result});
}

}  // namespace testing_support
