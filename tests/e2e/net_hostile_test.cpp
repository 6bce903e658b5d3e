// A hosting program under attack on loopback, bounded in count and time:
// hundreds of connections each pushing part of a megabyte frame, members
// holding unfinished frames of the largest legal size, and a flood of chat
// lines. The host's resident memory stays under a bound, it keeps answering
// a real peer, and that peer's join request and its loss reach the host's
// screens. The memory figures are shown; under the sanitizers (whose shadow
// memory fills the resident set) they are shown but not held to the bound.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "libs/golfsim/net/LobbyService.h"
#include "libs/golfsim/net/Wire.h"
#include "tests/support/NetForger.h"
#include "tests/support/NetProgram.h"
#include "tests/support/Png.h"
#include "tests/support/ScriptedRun.h"

namespace ts = testing_support;

namespace {

constexpr const char* kHostileGameName = "Links";
constexpr int kConnections = 300;   // without a hello
constexpr int kHolders = 60;        // members holding an unfinished frame (the lobby takes 64)
constexpr int kChatLines = 20000;

// The resident set of a process, in kB (0 when unreadable).
long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

std::vector<uint8_t> Header(uint32_t type, uint32_t declared) {
    net::FrameHeader h{net::kFrameMagic, type, declared, 0};
    const auto* b = reinterpret_cast<const uint8_t*>(&h);
    return std::vector<uint8_t>(b, b + sizeof h);
}

}  // namespace

TEST(NetHostileEndToEnd, AHostUnderAttackStaysSmallAnswersAndKeepsItsGameReports) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::NetProgram host;
    host.Start(base, ts::SignInLines("Hostess") + ts::CreateGameLines(host, kHostileGameName) + "0 wait box Join Request\n" +
                         "500 screenshot " + host.Path("join.png") + "\n" + "1000 click 462 373\n" + "0 wait file " +
                         host.Path("release") + "\n500 screenshot " + host.Path("after.png") + "\n1000 quit\n");
    ASSERT_TRUE(host.WaitForFile("ready.png", ts::kHungRunMs)) << host.Output() << host.Log();
    auto port = ts::DiscoverHub(base, ts::kHungRunMs);
    ASSERT_TRUE(port);
    ts::NetForger guest;
    ASSERT_TRUE(guest.Connect(*port));
    const int guestId = guest.Hello("Guest");
    ASSERT_GT(guestId, 0);
    const long baseline = RssKb(host.Pid());
    ASSERT_GT(baseline, 0);
    long peak = baseline;
    auto sample = [&] { peak = std::max(peak, RssKb(host.Pid())); };
    // The guest is a live member all along: it reads what comes and sends
    // its keep-alives, however long the attack takes (a sanitizer build).
    uint64_t tended = 0;
    auto tend = [&] {
        if (ts::ForgerNowMs() - tended < 500) return;
        tended = ts::ForgerNowMs();
        guest.SendFrame(net::kKeepAlive, {});
        guest.LatestState(1);
    };

    // Hundreds of connections: every other one idle (it holds a link until
    // its hello is due or a newcomer takes its place), the rest pushing half
    // of a megabyte frame before any hello.
    const std::vector<uint8_t> half(512 * 1024, 0x5A);
    std::vector<std::unique_ptr<ts::NetForger>> pushers;
    for (int i = 0; i < kConnections; ++i) {
        tend();
        auto f = std::make_unique<ts::NetForger>();
        if (!f->Connect(*port, 5000)) continue;
        if (i % 2) {
            f->SendRaw(Header(net::kRelay, net::kMaxFrameBody));
            f->SendRaw(half);
        }
        pushers.push_back(std::move(f));
    }
    ASSERT_GT(pushers.size(), net::kMaxLinks) << "the connections the attack made";
    sample();

    // Members, each holding a frame of the largest legal size but one byte.
    std::vector<std::unique_ptr<ts::NetForger>> holders;
    const std::vector<uint8_t> body(net::kMaxFrameBody - 1, 0x33);
    for (int i = 0; i < kHolders; ++i) {
        tend();
        auto f = std::make_unique<ts::NetForger>();
        // From other loopback addresses: one address holds only a few seats.
        const uint32_t from = htonl(0x7F000300u + 1u + static_cast<uint32_t>(i) / net::kMaxSeatsPerAddress);
        if (!f->Connect(*port, 5000, from) || f->Hello("Holder" + std::to_string(i), 5000) <= 0) continue;
        f->SendRaw(Header(net::kRelay, net::kMaxFrameBody));
        holders.push_back(std::move(f));
    }
    sample();

    // A flood of chat lines from one member, the guest's join request in its midst.
    ts::NetForger flooder;
    ASSERT_TRUE(flooder.Connect(*port));
    ASSERT_GT(flooder.Hello("Flooder"), 0);
    net::ChatRecord c{};
    c.target = -1;
    net::PutText(c.text, sizeof c.text, "flood flood flood flood flood flood flood flood flood flood");
    std::vector<uint8_t> lines;
    for (int i = 0; i < kChatLines / 2; ++i) {
        auto frame = net::MakeFrame(net::kChat, 0, c);
        lines.insert(lines.end(), frame.begin(), frame.end());
    }
    ASSERT_TRUE(flooder.SendRaw(lines));
    tended = 0;
    tend();
    ASSERT_EQ(guest.Request(net::kOpJoinGame, kHostileGameName), 1) << "the host still answers the guest\n" << host.Log();
    ASSERT_TRUE(flooder.SendRaw(lines));
    sample();
    // Each holder's frame is now all there but its last byte.
    for (auto& f : holders) {
        tend();
        f->SendRaw(body);
    }
    tended = 0;
    tend();
    ASSERT_TRUE(host.WaitForFile("join.png", ts::kHungRunMs)) << "the join request reached the host\n" << host.Log();
    sample();
    auto joined = guest.StateWhere([&](const net::LobbyState& s) {
        const net::Game* g = s.FindGame(kHostileGameName);
        return g && std::find(g->players.begin(), g->players.end(), guestId) != g->players.end();
    });
    ASSERT_TRUE(joined) << "the host let the guest in\n" << host.Log();
    ASSERT_TRUE(guest.Request(net::kOpSearch, "Hostess").has_value()) << "and answers it still";
    sample();
    const long rssAttack = RssKb(host.Pid());

    // The guest's link breaks: the host's session hears of its player lost.
    const size_t logged = host.LogLines().size();
    guest.Close();
    EXPECT_TRUE(host.WaitForLog("InputHandlePlayerLeaving(): player=" + std::to_string(guestId), ts::kHungRunMs,
                                logged))
        << host.Log();
    sample();

    std::cout << "[ MEASURED ] host resident memory: " << baseline / 1024 << " MB before the attack, "
              << rssAttack / 1024 << " MB under it, " << peak / 1024 << " MB at the highest sample (bound "
              << (baseline + 96 * 1024) / 1024 << " MB); " << pushers.size() << " connections, " << holders.size()
              << " holders, " << kChatLines << " chat lines" << std::endl;
    ::testing::Test::RecordProperty("rssBeforeKb", static_cast<int>(baseline));
    ::testing::Test::RecordProperty("rssPeakKb", static_cast<int>(peak));
#if !defined(__SANITIZE_ADDRESS__)
    // At most 64 links each holding one legal frame (1 MB) and its queue,
    // nothing of a connection without its hello: far under the 300 MB the
    // same attack once cost.
    EXPECT_LT(peak, baseline + 96 * 1024);
#endif

    const std::string log = host.Log();
    EXPECT_NE(log.find("links open"), std::string::npos) << "the cap on links";
    EXPECT_NE(log.find("before hello"), std::string::npos) << "frames before hello refused at the header";
    EXPECT_NE(log.find("chats over its rate"), std::string::npos) << "the flood cut";
    EXPECT_EQ(log.find("reports dropped"), std::string::npos) << "no report lost its place";
    EXPECT_EQ(log.find("are dropped"), std::string::npos);

    pushers.clear();
    holders.clear();
    host.Release("release");
    auto r = host.Finish(ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << host.Output();
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code) << host.Output();
    ts::Image img;
    EXPECT_TRUE(ts::ReadPng(host.Path("join.png"), &img));
    ts::Keep(host.Path("join.png"), "net-hostile-join.png");
    ts::Keep(host.Path("after.png"), "net-hostile-after.png");
}
