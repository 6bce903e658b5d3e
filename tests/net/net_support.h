// Loopback fixtures for the transport: programs as NetworkCommand connections
// in this process, each pumped by every wait; ports picked free per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "engine/NetworkCommand.h"
#include "engine/NetworkPacket.h"
#include "libs/golfsim/net/LobbyService.h"
#include "libs/golfsim/net/Socket.h"
#include "libs/golfsim/net/Wire.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "engine/ShellInput.h"
#include "tests/support/NetPorts.h"
#include "tests/support/Process.h"

namespace nettest {

// Waits for what should come: the bound only stops a hung run.
constexpr int kWaitMs = testing_support::kHungRunMs;

// One received report, copied out of the transport's packet.
struct Msg {
    int message = 0;
    int sender = 0;
    intptr_t code = 0;
    int word0 = 0, word1 = 0;
    std::string text;
    std::vector<uint8_t> data;
    uint32_t packetType = 0, gameId = 0, playerId = 0;
};

class Program {
public:
    explicit Program(int service) { EXPECT_NE(cmd.CreateConnection(NETSERVICE(service)), 0); }
    ~Program() { cmd.DestroyConnection(); }

    NetworkCommand cmd;
    std::vector<Msg> msgs;

    net::Connection* Conn() { return net::FindConnection(cmd.GetConnectionId()); }
    bool SignIn(const char* name) { return cmd.Connect(nullptr, 0) && cmd.Login(name, "", 0); }

    void Drain() {
        MessageInput m{};
        while (cmd.HasMsg() && cmd.GetMsg(&m)) {
            Msg out;
            out.message = m.message;
            out.sender = NetworkCommand::SenderOf(m);
            if (m.message == 1080 || m.message == 1124) {
                out.code = m.lParam;
            } else if (m.lParam) {
                auto* p = reinterpret_cast<NetworkPacket*>(m.lParam);
                const ComBuf* h = p->GetHeader();
                out.packetType = h->type;
                out.gameId = h->gameId;
                out.playerId = h->playerId;
                const unsigned char* d = p->GetData();
                const size_t n = p->GetDataCapacity();
                if (d) out.data.assign(d, d + n);
                if (n >= 8) {
                    std::memcpy(&out.word0, d, 4);
                    std::memcpy(&out.word1, d + 4, 4);
                    out.text.assign(reinterpret_cast<const char*>(d + 8), strnlen(reinterpret_cast<const char*>(d + 8), n - 8));
                }
            }
            msgs.push_back(std::move(out));
        }
    }

    // Waits (bounded) for a report; it is taken out of the list.
    std::optional<Msg> WaitFor(int message, const std::function<bool(const Msg&)>& also = nullptr,
                               int ms = kWaitMs) {
        std::optional<Msg> found;
        net::PumpUntil(
            [&] {
                Drain();
                for (size_t i = 0; i < msgs.size(); ++i)
                    if (msgs[i].message == message && (!also || also(msgs[i]))) {
                        found = msgs[i];
                        msgs.erase(msgs.begin() + static_cast<long>(i));
                        return true;
                    }
                return false;
            },
            ms);
        return found;
    }

    bool Has(int message) {
        Drain();
        for (const auto& m : msgs)
            if (m.message == message) return true;
        return false;
    }

    std::string Name() {
        char buf[28];
        return cmd.GetPlayerAlias(buf, -1) ? std::string(buf) : std::string();
    }
    int Id() { return cmd.GetClientId(-1); }
};

// Pumps every connection for a while (to show that something does NOT come).
inline void Settle(int ms = 150) {
    net::PumpUntil([] { return false; }, ms);
}

inline bool Eventually(const std::function<bool()>& done, int ms = kWaitMs) { return net::PumpUntil(done, ms); }

// The lobby's answer to a create or a join, which a member gets over frames.
inline int Answer(NetworkCommand& cmd, unsigned long step) {
    int s = static_cast<int>(step);
    if (s == NetworkCommand::kConnecting)
        Eventually([&] { return (s = cmd.AnswerProgress()) != NetworkCommand::kConnecting; });
    return s;
}

// Sends all the bytes on a non-blocking socket, pumping the connections
// while the other end is not reading; false when the link failed (closed set)
// or nothing could be sent for kWaitMs (steady time: the transport's clock is
// moved on by the tests).
inline bool SendAll(int fd, const std::vector<uint8_t>& bytes, bool* closed = nullptr) {
    if (closed) *closed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            if (closed) *closed = true;
            return false;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        Settle(5);
    }
    return true;
}

// Each test: its own ports and its own machine registry; no connection left.
class NetTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = testing_support::FreeNetPortBase();
        ASSERT_NE(base, 0);
        setenv("VO_NET_PORT_BASE", std::to_string(base).c_str(), 1);
        char dir[] = "/tmp/vo_net_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        regDir = dir;
        setenv("VO_REGISTRY_MACHINE", (regDir + "/machine.txt").c_str(), 1);
        setenv("VO_REGISTRY_USER", (regDir + "/user.txt").c_str(), 1);
        platform::ReloadRegistry();
    }
    void TearDown() override {
        net::DestroyAllConnections();
        // A box handler a case set (it may hold the case's locals) ends with it.
        platform::SetMessageBoxHandler(nullptr);
        platform::ReloadRegistry();
        std::system(("rm -rf " + regDir).c_str());
    }
    uint16_t base = 0;
    std::string regDir;
};

// A raw TCP peer that speaks (or breaks) the frame format.
class RawPeer {
public:
    explicit RawPeer(uint16_t port) { fd = net::ConnectTcp(net::kLoopback, port, 1000); }
    // From another loopback address (127.0.0.x), as a peer on another machine would come.
    RawPeer(uint16_t port, const char* from) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, from, &a.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = net::kLoopback;
        to.sin_port = htons(port);
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            net::CloseSocket(fd);
    }
    ~RawPeer() { net::CloseSocket(fd); }
    int fd = -1;
    std::vector<uint8_t> in;
    int refusedWith = 0;  // the reason of a kRefused that came in answer to the hello

    // Sends the bytes; stops when the other end closed the link (the tests
    // look at that), a failure when it took nothing for the wait's bound.
    void SendBytes(const std::vector<uint8_t>& bytes) {
        bool closed = false;
        if (!SendAll(fd, bytes, &closed) && !closed) ADD_FAILURE() << "the host stopped reading the peer's bytes";
    }
    template <class R>
    void Send(uint32_t type, const R& record, int32_t sender = 0) {
        SendBytes(net::MakeFrame(type, sender, record));
    }
    void SendRaw(uint32_t type, const std::vector<uint8_t>& body, int32_t sender = 0) {
        SendBytes(net::MakeFrame(type, sender, body.data(), body.size()));
    }
    void ReadSome() {
        uint8_t buf[65536];
        for (;;) {
            ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0) return;
            in.insert(in.end(), buf, buf + n);
        }
    }
    // Whether the other side closed the connection.
    bool Closed() {
        uint8_t b;
        ssize_t n = recv(fd, &b, 1, MSG_DONTWAIT | MSG_PEEK);
        return n == 0;
    }
    // The client id the hub welcomed this peer with; 0 when it was turned
    // away (refusedWith tells why) or nothing came.
    int Hello(const char* name, int ms = kWaitMs) {
        net::HelloRecord h{};
        net::PutText(h.name, sizeof h.name, name);
        Send(net::kHello, h);
        int id = 0;
        Eventually(
            [&] {
                ReadSome();
                size_t at = 0;
                while (in.size() - at >= net::kFrameHeaderSize) {
                    net::FrameHeader head;
                    std::memcpy(&head, in.data() + at, sizeof head);
                    if (in.size() - at < net::kFrameHeaderSize + head.size) break;
                    if (head.type == net::kWelcome) std::memcpy(&id, in.data() + at + net::kFrameHeaderSize, 4);
                    if (head.type == net::kRefused && head.size == 4)
                        std::memcpy(&refusedWith, in.data() + at + net::kFrameHeaderSize, 4);
                    at += net::kFrameHeaderSize + head.size;
                }
                return id != 0 || refusedWith != 0;
            },
            ms);
        return id;
    }
    void Request(uint32_t op, const std::string& a = "", int arg0 = 0) {
        net::RequestRecord r{};
        r.requestId = 77;
        r.op = op;
        r.args[0] = arg0;
        net::PutText(r.a, sizeof r.a, a);
        Send(net::kRequest, r);
    }
    void Relay(int32_t target, NetworkPacket& packet) {
        std::vector<uint8_t> bytes = packet.ToBytes();
        std::vector<uint8_t> body(4);
        std::memcpy(body.data(), &target, 4);
        body.insert(body.end(), bytes.begin(), bytes.end());
        SendRaw(net::kRelay, body);
    }
};

// A listening TCP port whose connections hang: its accept queue is full (a
// backlog of 0 and connections never accepted), so a new connection's
// opening is dropped and never answered. Open() is false when this machine
// completed the connections anyway.
class HangingPort {
public:
    explicit HangingPort(uint16_t wanted = 0) {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = net::kLoopback;
        a.sin_port = htons(wanted);
        socklen_t len = sizeof a;
        if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 0) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            net::CloseSocket(listener);
            return;
        }
        port = ntohs(a.sin_port);
        // Fill the queue until a connection stays unanswered.
        for (int i = 0; i < 8 && !hangs; ++i) {
            int fd = net::StartConnectTcp(net::kLoopback, port);
            if (fd < 0) break;
            fillers.push_back(fd);
            poll(nullptr, 0, 100);
            hangs = net::ConnectState(fd) == 0;
        }
    }
    ~HangingPort() {
        for (int& fd : fillers) net::CloseSocket(fd);
        net::CloseSocket(listener);
    }
    bool Open() const { return listener >= 0 && hangs; }
    int listener = -1;
    uint16_t port = 0;
    std::vector<int> fillers;
    bool hangs = false;
};

}  // namespace nettest
