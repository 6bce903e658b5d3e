// The lobby under pressure: a hub that goes away listing members nobody can
// reach, one address filling the seats, and a churn of connections. Every
// wait has its own bound; the transport's clock is moved on by the tests.
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "tests/net/net_support.h"

using namespace nettest;

namespace {
constexpr int kShortWaitMs = 3000;

// A loopback port that takes no connection: its one place in the accept
// queue is held, so further connection requests go unanswered.
struct Blackhole {
    int listener = -1, filler = -1;
    uint16_t port = 0;
    Blackhole() {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = net::kLoopback;
        socklen_t len = sizeof a;
        if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 0) != 0) return;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        filler = net::ConnectTcp(net::kLoopback, port, 1000);
    }
    ~Blackhole() {
        net::CloseSocket(filler);
        net::CloseSocket(listener);
    }
};

// Open descriptors of this process.
int OpenFds() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
        --n;  // the directory's own
    }
    return n;
}

// A fake direct-IP hub that welcomes the joiner as client 60 into a lobby
// that lists the given older members, then goes away.
class LostHub : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        uint16_t port = 0;
        listener = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
        ASSERT_GE(listener, 0);
        joiner = std::make_unique<Program>(net::kServiceDirectIP);
        ASSERT_TRUE(joiner->cmd.SetServerAddress("127.0.0.1"));
        ASSERT_TRUE(joiner->cmd.Connect(nullptr, 0));
        ASSERT_TRUE(Eventually([&] { return (fd = net::AcceptTcp(listener, nullptr)) >= 0; }, kShortWaitMs));
        int32_t id = kJoiner;
        Send(net::MakeFrame(net::kWelcome, kHub, id));
        ASSERT_TRUE(joiner->cmd.Login("Guest", "", 0));
    }
    void TearDown() override {
        net::CloseSocket(fd);
        net::CloseSocket(listener);
        NetTest::TearDown();
    }
    void Send(const std::vector<uint8_t>& f) { ::send(fd, f.data(), f.size(), MSG_NOSIGNAL); }
    // Lists the members (with the hub and the joiner), then closes the link.
    void ListAndGo(std::vector<net::Member> members) {
        net::LobbyState s;
        s.hubId = kHub;
        members.push_back(net::Member{kHub, "Host", "", "", net::kLoopback, 50000, false});
        members.push_back(net::Member{kJoiner, "Guest", "", "", net::kLoopback, joiner->Conn()->ListenPort(), false});
        s.members = members;
        auto body = net::EncodeState(s);
        Send(net::MakeFrame(net::kState, kHub, body.data(), body.size()));
        ASSERT_TRUE(Eventually([&] { return joiner->cmd.GetNumberOfPlayers() == static_cast<int>(members.size()); },
                               kShortWaitMs));
        net::CloseSocket(fd);
    }
    // Pumps frames of 50 ms on the transport's clock until the take-over is
    // over; the longest pump (real time) is kept.
    int PumpTakeOver(int maxFrames) {
        int frames = 0;
        for (; frames < maxFrames; ++frames) {
            const auto t0 = std::chrono::steady_clock::now();
            net::PumpAll();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            longestMs = std::max(longestMs, ms);
            if (frames > 0 && !joiner->Conn()->TakingOver()) break;
            net::AdvanceClockForTests(50);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
    static constexpr int kHub = 99, kJoiner = 60;
    int listener = -1, fd = -1;
    double longestMs = 0;
    std::unique_ptr<Program> joiner;
};

}  // namespace

TEST(TakeOverAddress, OnlyAddressesAMembersOwnConnectionCouldHaveGiven) {
    auto ip = [](const char* t) {
        uint32_t a = 0;
        EXPECT_TRUE(net::ParseIpv4(t, &a)) << t;
        return a;
    };
    const struct {
        const char* address;
        uint16_t port;
        bool hubOnThisMachine, ok;
    } cases[] = {
        {"192.168.1.20", 40000, false, true},
        {"127.0.0.1", 40000, true, true},
        {"127.0.0.1", 40000, false, false},  // a remote hub naming this machine's own services
        {"127.0.0.5", 40000, false, false},
        {"192.168.1.20", 22, false, false},   // a port below 1024
        {"192.168.1.20", 1023, true, false},
        {"0.0.0.0", 40000, true, false},
        {"0.1.2.3", 40000, true, false},
        {"223.255.255.255", 40000, true, true},
        {"224.0.0.0", 40000, true, false},    // multicast, from its first address
        {"224.0.0.1", 40000, true, false},
        {"255.255.255.255", 40000, true, false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(net::IsTakeOverAddress(ip(c.address), c.port, c.hubOnThisMachine, &why), c.ok)
            << c.address << ":" << c.port;
        EXPECT_EQ(why.empty(), c.ok) << c.address;
    }
}

// The hub: it goes away listing 40 members that never answer. The
// joiner's frames go on (each pump only starts and looks at connections),
// the take-over ends by its one deadline, and the joiner serves the lobby.
TEST_F(LostHub, FortyDeadMembersNeverHoldUpAFrameAndTheTakeOverEndsByItsDeadline) {
    std::vector<std::unique_ptr<Blackhole>> holes;
    std::vector<net::Member> members;
    for (int i = 0; i < 40; ++i) {
        holes.push_back(std::make_unique<Blackhole>());
        ASSERT_GE(holes.back()->filler, 0);
        members.push_back(net::Member{10 + i, "Dead" + std::to_string(i), "", "", net::kLoopback, holes.back()->port, false});
    }
    // Entries no member's own connection could have given: never tried.
    members.push_back(net::Member{50, "Twice", "", "", net::kLoopback, holes[0]->port, false});
    members.push_back(net::Member{51, "Low", "", "", net::kLoopback, 80, false});
    members.push_back(net::Member{52, "Nowhere", "", "", 0, 40000, false});
    ListAndGo(members);
    const uint64_t start = net::NowMs();
    const int maxFrames = static_cast<int>(net::kTakeOverMs / 50) + 10;
    const int frames = PumpTakeOver(maxFrames);
    ASSERT_LT(frames, maxFrames) << "the take-over ended";
    EXPECT_FALSE(joiner->Conn()->TakingOver());
    EXPECT_LE(net::NowMs() - start, net::kTakeOverMs) << "by its deadline";
    ASSERT_TRUE(joiner->Conn()->IsHub()) << "nobody older answered: the joiner serves the lobby";
    EXPECT_EQ(joiner->Id(), kJoiner);
    EXPECT_FALSE(joiner->Has(1124));
    // The dead are dropped once their time to come back is over.
    net::AdvanceClockForTests(10000);
    EXPECT_TRUE(Eventually([&] { return joiner->cmd.GetNumberOfPlayers() == 1; }, kShortWaitMs));
    std::cout << "[ MEASURED ] take-over past 40 members that never answer: " << frames << " frames of 50 ms, "
              << "longest pump " << longestMs << " ms" << std::endl;
    RecordProperty("longestPumpUs", static_cast<int>(longestMs * 1000));
}

// The oldest member that answers is the new hub, whatever answers faster: the
// joiner waits for the dead older ones to fail, never takes a younger one,
// and says hello there with its own id.
TEST_F(LostHub, TheOldestMemberThatAnswersIsTakenOnceEveryOlderOneFailed) {
    std::vector<std::unique_ptr<Blackhole>> holes;
    std::vector<net::Member> members;
    for (int i = 0; i < 12; ++i) {
        holes.push_back(std::make_unique<Blackhole>());
        members.push_back(net::Member{10 + i, "Dead" + std::to_string(i), "", "", net::kLoopback, holes.back()->port, false});
    }
    uint16_t newPort = 0, youngPort = 0;
    int newHub = net::ListenTcp(0, &newPort), young = net::ListenTcp(0, &youngPort);
    ASSERT_GE(newHub, 0);
    ASSERT_GE(young, 0);
    members.push_back(net::Member{30, "Next", "", "", net::kLoopback, newPort, false});
    members.push_back(net::Member{31, "Younger", "", "", net::kLoopback, youngPort, false});
    ListAndGo(members);
    const uint64_t start = net::NowMs();
    const int maxFrames = static_cast<int>(net::kTakeOverMs / 50) + 10;
    int taken = -1;
    uint64_t helloAt = 0;
    std::vector<uint8_t> hello;
    for (int frame = 0; frame < maxFrames && !helloAt; ++frame) {
        net::PumpAll();
        // The younger one may be connected to (and let go): it is never said hello to.
        if (int y = net::AcceptTcp(young, nullptr); y >= 0) {
            Settle(5);
            uint8_t b;
            EXPECT_LE(recv(y, &b, 1, MSG_DONTWAIT), 0);
            net::CloseSocket(y);
        }
        if (taken < 0) taken = net::AcceptTcp(newHub, nullptr);
        if (taken >= 0) {
            uint8_t buf[256];
            ssize_t n = recv(taken, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) hello.insert(hello.end(), buf, buf + n);
            if (hello.size() >= net::kFrameHeaderSize + sizeof(net::HelloRecord)) helloAt = net::NowMs();
        }
        net::AdvanceClockForTests(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(helloAt, 0u) << "the joiner said hello to client 30";
    EXPECT_GE(helloAt - start, net::kTakeOverConnectMs) << "not before the older members had their time to answer";
    net::FrameHeader h;
    std::memcpy(&h, hello.data(), sizeof h);
    ASSERT_EQ(h.type, net::kHello);
    net::HelloRecord r;
    std::memcpy(&r, hello.data() + sizeof h, sizeof r);
    EXPECT_EQ(r.previousId, kJoiner);
    int32_t id = kJoiner;
    auto welcome = net::MakeFrame(net::kWelcome, 30, id);
    ::send(taken, welcome.data(), welcome.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(Eventually([&] { return !joiner->Conn()->TakingOver(); }, kShortWaitMs));
    EXPECT_TRUE(joiner->cmd.IsAuthenticated());
    EXPECT_FALSE(joiner->Conn()->IsHub());
    net::CloseSocket(taken);
    net::CloseSocket(newHub);
    net::CloseSocket(young);
}

// A hub that goes away with nobody to take over: the joiner's lobby is lost at once.
TEST_F(LostHub, NobodyToTakeOverLosesTheLobby) {
    ListAndGo({});
    EXPECT_TRUE(joiner->WaitFor(1124, nullptr, kShortWaitMs));
    EXPECT_FALSE(joiner->Conn()->TakingOver());
}

namespace {
// A direct-IP host; seat fillers come from other loopback addresses, as from other machines.
class Seats : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        host = std::make_unique<Program>(net::kServiceDirectIP);
        ASSERT_TRUE(host->cmd.SetServerAddress(""));
        ASSERT_TRUE(host->SignIn("Host"));
    }
    uint16_t Port() { return host->Conn()->ListenPort(); }
    std::unique_ptr<RawPeer> Filler(const char* from, int n) {
        auto p = std::make_unique<RawPeer>(Port(), from);
        EXPECT_GE(p->fd, 0) << from;
        p->Hello(("Filler" + std::to_string(n)).c_str(), kShortWaitMs);
        return p;
    }
    // A real program joining from 127.0.0.1: turned away at once, and why.
    void ExpectJoinerTurnedAway(int textId) {
        Program joiner(net::kServiceDirectIP);
        ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_FALSE(joiner.SignIn("Late"));
        const auto took = std::chrono::steady_clock::now() - t0;
        EXPECT_LT(took, std::chrono::seconds(2)) << "told at once, not at the sign-in's time-out";
        EXPECT_FALSE(joiner.cmd.IsAuthenticated());
        EXPECT_EQ(joiner.cmd.GetRefusalText(), textId);
    }
    std::unique_ptr<Program> host;
};
}  // namespace

TEST_F(Seats, OneAddressHoldsAtMostItsSeatsAndTheNextIsToldWhy) {
    std::vector<std::unique_ptr<RawPeer>> fillers;
    for (int i = 0; i < 10; ++i) {
        fillers.push_back(Filler("127.0.0.1", i));
        if (fillers.back()->refusedWith) break;
    }
    int seated = 0;
    for (auto& f : fillers) seated += f->refusedWith == 0;
    EXPECT_EQ(seated, static_cast<int>(net::kMaxSeatsPerAddress));
    EXPECT_EQ(fillers.back()->refusedWith, net::kRefusedAddressFull);
    EXPECT_TRUE(Eventually([&] { return fillers.back()->Closed(); }, kShortWaitMs));
    EXPECT_NE(host->Conn()->lastRefusal.find("seats of 127.0.0.1"), std::string::npos) << host->Conn()->lastRefusal;
    std::cout << "[ MEASURED ] seats one address can hold: " << seated << std::endl;
    ExpectJoinerTurnedAway(32241);
    // Another address still gets in.
    auto other = Filler("127.0.0.2", 99);
    EXPECT_EQ(other->refusedWith, 0);
    EXPECT_TRUE(Eventually([&] { return host->cmd.GetNumberOfPlayers() == 6; }, kShortWaitMs));
}

TEST_F(Seats, AFullLobbyTellsTheNextJoinerSo) {
    std::vector<std::unique_ptr<RawPeer>> fillers;
    // 63 seats from 16 other addresses, with the host's own: the lobby's 64.
    for (int i = 0; i < static_cast<int>(net::kMaxMembers) - 1; ++i) {
        const std::string from = "127.0.1." + std::to_string(1 + i / static_cast<int>(net::kMaxSeatsPerAddress));
        fillers.push_back(Filler(from.c_str(), i));
        ASSERT_EQ(fillers.back()->refusedWith, 0) << i;
    }
    ASSERT_TRUE(Eventually([&] { return host->cmd.GetNumberOfPlayers() == static_cast<int>(net::kMaxMembers); },
                           kShortWaitMs));
    ExpectJoinerTurnedAway(32240);
    // A seat that empties takes the next one.
    fillers.pop_back();
    ASSERT_TRUE(Eventually([&] { return host->cmd.GetNumberOfPlayers() == static_cast<int>(net::kMaxMembers) - 1; },
                           kShortWaitMs));
    Program joiner(net::kServiceDirectIP);
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    EXPECT_TRUE(joiner.SignIn("Late"));
    EXPECT_EQ(joiner.cmd.GetRefusalText(), 0);
}

// Connections opened and closed as fast as they come while the lobby's links
// are nearly all taken: the host's open descriptors stay within the cap and a
// few (the links are closed the moment they are dropped), and a program
// still gets in afterwards.
TEST_F(Seats, AChurnOfConnectionsKeepsTheOpenDescriptorsBounded) {
    const int held = static_cast<int>(net::kMaxLinks) - 4;
    std::vector<std::unique_ptr<RawPeer>> fillers;
    for (int i = 0; i < held; ++i) {
        const std::string from = "127.0.2." + std::to_string(1 + i / static_cast<int>(net::kMaxSeatsPerAddress));
        fillers.push_back(Filler(from.c_str(), i));
        ASSERT_EQ(fillers.back()->refusedWith, 0) << i;
    }
    Settle(20);
    const int baseline = OpenFds();
    constexpr int kChurn = 3000;
    std::atomic<bool> done{false};
    std::atomic<int> peak{baseline}, made{0};
    const uint16_t port = Port();
    std::thread churn([&] {
        for (int i = 0; i < kChurn; ++i) {
            int c = net::StartConnectTcp(net::kLoopback, port);
            if (c < 0) continue;
            for (int w = 0; w < 100 && net::ConnectState(c) == 0; ++w) std::this_thread::sleep_for(std::chrono::microseconds(100));
            made += net::ConnectState(c) > 0;
            net::CloseSocket(c);
        }
        done = true;
    });
    std::thread sampler([&] {
        while (!done) {
            const int n = OpenFds();
            int p = peak;
            while (n > p && !peak.compare_exchange_weak(p, n)) {
            }
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < end) net::PumpAll();
    done = true;
    churn.join();
    sampler.join();
    // Room left under the cap, the churner's own socket, the sampler's directory, and a few.
    const int margin = (static_cast<int>(net::kMaxLinks) - held) + 1 + 1 + 8;
    std::cout << "[ MEASURED ] descriptors under a churn of " << kChurn << " connections (" << made
              << " opened): " << baseline << " before, " << peak << " at the most (the test's own " << held
              << " fillers and the host's links to them included; bound " << baseline + margin << ")" << std::endl;
    RecordProperty("fdPeakAboveBaseline", peak - baseline);
    EXPECT_LE(peak, baseline + margin);
    EXPECT_GT(made, 0);
    Settle(50);
    Program joiner(net::kServiceDirectIP);
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    EXPECT_TRUE(joiner.SignIn("AfterTheChurn"));
}
