// Links that go quiet and peers that push: keep-alives both ways, the silence
// time-out both ways, the hello deadline, the cap on links, frames refused at
// their header, the chat rate, the report queue's places, and names and
// texts that are not UTF-8. The transport's clock is moved on by the tests
// (AdvanceClockForTests), so no test waits for a time-out.
#include <cerrno>

#include "engine/Utf8.h"
#include "tests/net/net_support.h"

using namespace nettest;

namespace {

// Drains what came; true once the far end has closed (or reset) the link.
bool Gone(RawPeer& p) {
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = recv(p.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) continue;
        if (n == 0) return true;
        return errno == ECONNRESET || errno == EPIPE;
    }
}

// The frames of a byte stream, whole ones only (taken out of it).
std::vector<net::FrameHeader> TakeFrames(std::vector<uint8_t>& in) {
    std::vector<net::FrameHeader> out;
    size_t at = 0;
    while (in.size() - at >= net::kFrameHeaderSize) {
        net::FrameHeader h;
        std::memcpy(&h, in.data() + at, sizeof h);
        if (in.size() - at < net::kFrameHeaderSize + h.size) break;
        out.push_back(h);
        at += net::kFrameHeaderSize + h.size;
    }
    in.erase(in.begin(), in.begin() + static_cast<long>(at));
    return out;
}

bool HasType(const std::vector<net::FrameHeader>& frames, uint32_t type) {
    for (const auto& f : frames)
        if (f.type == type) return true;
    return false;
}

// Moves the transport's clock on and lets every connection see it.
void Later(uint64_t ms) {
    net::AdvanceClockForTests(ms);
    Settle(30);
}

// A host serving a direct-IP lobby with its game "Links".
class Host : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        host = std::make_unique<Program>(net::kServiceDirectIP);
        ASSERT_TRUE(host->cmd.SetServerAddress(""));
        ASSERT_TRUE(host->SignIn("Host"));
        ASSERT_TRUE(host->cmd.CreateGame("Links", "", 0));
    }
    uint16_t Port() { return host->Conn()->ListenPort(); }
    // A raw member that asked to join "Links" and was let in.
    std::unique_ptr<RawPeer> Player(const char* name) {
        auto r = std::make_unique<RawPeer>(Port());
        EXPECT_GT(r->Hello(name), 0);
        r->Request(net::kOpJoinGame, "Links");
        auto request = host->WaitFor(1069);
        EXPECT_TRUE(request);
        if (request) host->cmd.JoinAccept(request->word1);
        EXPECT_TRUE(Eventually([&] { return host->cmd.IsPlayerInGame(name, "Links"); }));
        return r;
    }
    std::unique_ptr<Program> host;
};

// A forged hub for one direct-IP joiner: it welcomes the joiner as client 5
// into a lobby where client 9 hosts "Links" with the joiner in it, then says
// only what the test sends.
class ForgedHub : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        uint16_t port = 0;
        listener = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
        ASSERT_GE(listener, 0);
        joiner = std::make_unique<Program>(net::kServiceDirectIP);
        ASSERT_TRUE(joiner->cmd.SetServerAddress("127.0.0.1"));
        ASSERT_TRUE(joiner->cmd.Connect(nullptr, 0));
        ASSERT_TRUE(Eventually([&] { return (fd = net::AcceptTcp(listener, nullptr)) >= 0; }));
        int32_t id = 5;
        Send(net::MakeFrame(net::kWelcome, 9, id));
        ASSERT_TRUE(joiner->cmd.Login("Guest", "", 0));
        net::LobbyState s;
        s.hubId = 9;
        s.members = {net::Member{9, "Host", "", "Links", net::kLoopback, 1, false},
                     net::Member{5, "Guest", "", "Links", net::kLoopback, 2, false}};
        net::Game g;
        g.name = "Links";
        g.host = 9;
        g.players = {9, 5};
        s.games.push_back(g);
        auto body = net::EncodeState(s);
        Send(net::MakeFrame(net::kState, 9, body.data(), body.size()));
        ASSERT_TRUE(Eventually([&] { return joiner->cmd.GetHostId() == 9; }));
        joiner->Drain();
        joiner->msgs.clear();
    }
    void TearDown() override {
        net::CloseSocket(fd);
        net::CloseSocket(listener);
        NetTest::TearDown();
    }
    // The whole frame sent; false (a failure) once the member closed the
    // link or took nothing for the wait's bound.
    bool Send(const std::vector<uint8_t>& f) {
        if (!SendAll(fd, f)) {
            ADD_FAILURE() << "the hub's frame could not be sent: the member closed the link or stopped reading";
            return false;
        }
        return true;
    }
    std::vector<net::FrameHeader> Received() {
        uint8_t buf[65536];
        for (;;) {
            ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0) break;
            in.insert(in.end(), buf, buf + n);
        }
        return TakeFrames(in);
    }
    int listener = -1, fd = -1;
    std::vector<uint8_t> in;
    std::unique_ptr<Program> joiner;
};

int Count(const std::vector<Msg>& msgs, int message) {
    int n = 0;
    for (const auto& m : msgs) n += m.message == message;
    return n;
}

}  // namespace

// ---- liveness ----

// The hub pings each member: one that answers stays however quiet it is; one
// that leaves a ping unanswered is dropped, though it sends keep-alives of its
// own; one that sends nothing is dropped as silent.
TEST_F(Host, TheHubPingsItsMembersAndDropsOneThatLeavesAPingUnanswered) {
    auto quiet = Player("Quiet");
    const int id = host->cmd.GetClientId("Quiet");
    std::vector<uint8_t> in;
    // Answers the pings that came (bounded wait for at least one); false when none came.
    auto answerPings = [&](bool answer) {
        return Eventually(
            [&] {
                quiet->ReadSome();
                in.insert(in.end(), quiet->in.begin(), quiet->in.end());
                quiet->in.clear();
                int pings = 0;
                size_t at = 0;
                while (in.size() - at >= net::kFrameHeaderSize) {
                    net::FrameHeader h;
                    std::memcpy(&h, in.data() + at, sizeof h);
                    if (in.size() - at < net::kFrameHeaderSize + h.size) break;
                    if (h.type == net::kPing && h.size == 4) {
                        ++pings;
                        uint32_t token;
                        std::memcpy(&token, in.data() + at + net::kFrameHeaderSize, 4);
                        if (answer) quiet->Send(net::kPong, token);
                    }
                    at += net::kFrameHeaderSize + h.size;
                }
                in.erase(in.begin(), in.begin() + static_cast<long>(at));
                return pings > 0;
            },
            2000);
    };
    for (uint64_t t = 0; t < 2 * net::kSilenceTimeoutMs; t += net::kKeepAliveMs) {
        Later(net::kKeepAliveMs);
        ASSERT_TRUE(answerPings(true)) << "a ping every " << net::kKeepAliveMs << " ms";
        Settle(10);
    }
    EXPECT_TRUE(host->cmd.IsPlayerInGame("Quiet", "Links"));
    EXPECT_FALSE(host->Has(1039));
    // Now it sends keep-alives but answers no ping: dropped once a ping waits the time-out.
    Later(net::kKeepAliveMs);
    ASSERT_TRUE(answerPings(false));
    for (uint64_t t = net::kKeepAliveMs; t < net::kSilenceTimeoutMs; t += net::kKeepAliveMs) {
        quiet->SendRaw(net::kKeepAlive, {});
        Settle(10);
        Later(net::kKeepAliveMs);
        ASSERT_TRUE(host->cmd.IsPlayerInGame("Quiet", "Links")) << "not yet, at " << t << " ms";
    }
    quiet->SendRaw(net::kKeepAlive, {});
    Settle(10);
    Later(net::kKeepAliveMs);
    auto lost = host->WaitFor(1039, nullptr, 2000);
    ASSERT_TRUE(lost) << host->Conn()->lastRefusal;
    EXPECT_EQ(lost->word0, id);
    EXPECT_NE(host->Conn()->lastRefusal.find("keep-alive"), std::string::npos) << host->Conn()->lastRefusal;
    EXPECT_TRUE(Eventually([&] { return Gone(*quiet); }, 2000));
    // One that sends nothing at all.
    auto mute = Player("Mute");
    Later(net::kSilenceTimeoutMs + 1);
    ASSERT_TRUE(host->WaitFor(1039, nullptr, 2000));
    EXPECT_TRUE(Eventually([&] { return Gone(*mute); }, 2000));
}

TEST_F(ForgedHub, AMemberSendsKeepAlivesAndTakesASilentHubForLost) {
    Later(net::kKeepAliveMs);
    ASSERT_TRUE(Eventually([&] { return HasType(Received(), net::kKeepAlive); })) << "the member's keep-alive";
    // The hub's keep-alives keep the member's link.
    for (uint64_t t = 0; t < 2 * net::kSilenceTimeoutMs; t += net::kKeepAliveMs) {
        ASSERT_TRUE(Send(net::MakeFrame(net::kKeepAlive, 9, nullptr, 0))) << "the member dropped a hub that keeps talking";
        Settle(20);
        Later(net::kKeepAliveMs);
    }
    EXPECT_TRUE(joiner->cmd.IsAuthenticated());
    EXPECT_EQ(joiner->Conn()->refusedCount, 0) << joiner->Conn()->lastRefusal;
    // Then the hub goes silent (frozen): the member gives it up, and the
    // game of another host is told lost before the lobby.
    Later(net::kSilenceTimeoutMs + 1);
    ASSERT_TRUE(joiner->WaitFor(1124));
    EXPECT_FALSE(joiner->cmd.IsAuthenticated());
    ASSERT_FALSE(joiner->msgs.empty());
    EXPECT_EQ(joiner->msgs.front().message, 52) << "host lost comes first";
    EXPECT_EQ(joiner->msgs.front().word0, 9);
    EXPECT_EQ(joiner->msgs.front().text, "Links");
}

// Killed rather than frozen: the same reports at once.
TEST_F(NetTest, ADirectIpJoinerInTheHostsGameLosesItsHostThenTheLobby) {
    auto host = std::make_unique<Program>(net::kServiceDirectIP);
    ASSERT_TRUE(host->cmd.SetServerAddress(""));
    ASSERT_TRUE(host->SignIn("Host"));
    ASSERT_TRUE(host->cmd.CreateGame("Links", "", 0));
    const int hostId = host->Id();
    Program joiner(net::kServiceDirectIP);
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(joiner.SignIn("Guest"));
    ASSERT_TRUE(joiner.cmd.JoinGame("Links", "", false));
    auto request = host->WaitFor(1069);
    ASSERT_TRUE(request);
    ASSERT_TRUE(host->cmd.JoinAccept(request->word1));
    ASSERT_TRUE(joiner.WaitFor(1070));
    host.reset();
    ASSERT_TRUE(joiner.WaitFor(1124));
    ASSERT_EQ(Count(joiner.msgs, 52), 1);
    auto lost = joiner.WaitFor(52);
    EXPECT_EQ(lost->word0, hostId);
    EXPECT_EQ(lost->text, "Links");
    // Not in a game: the lobby alone is lost.
    auto again = std::make_unique<Program>(net::kServiceDirectIP);
    ASSERT_TRUE(again->cmd.SetServerAddress(""));
    ASSERT_TRUE(again->SignIn("Host"));
    Program idle(net::kServiceDirectIP);
    ASSERT_TRUE(idle.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(idle.SignIn("Guest"));
    again.reset();
    ASSERT_TRUE(idle.WaitFor(1124));
    EXPECT_EQ(Count(idle.msgs, 52), 0);
}

// Two quiet programs on a LAN over a long time: the keep-alives keep both.
TEST_F(NetTest, KeepAlivesKeepAQuietLobbyTogether) {
    Program a(net::kServiceLAN), b(net::kServiceLAN);
    ASSERT_TRUE(a.SignIn("Alice"));
    ASSERT_TRUE(b.SignIn("Bob"));
    ASSERT_TRUE(Eventually([&] { return a.cmd.GetNumberOfPlayers() == 2 && b.cmd.GetNumberOfPlayers() == 2; }));
    for (int i = 0; i < 15; ++i) Later(net::kKeepAliveMs);
    EXPECT_EQ(a.cmd.GetNumberOfPlayers(), 2);
    EXPECT_EQ(b.cmd.GetNumberOfPlayers(), 2);
    EXPECT_FALSE(b.Has(1124));
    EXPECT_EQ(a.Conn()->refusedCount, 0) << a.Conn()->lastRefusal;
}

// ---- limits ----

TEST_F(Host, AConnectionMustSayHelloInTime) {
    RawPeer mute(Port());
    Settle(30);
    Later(net::kHelloDeadlineMs - 500);
    EXPECT_FALSE(Gone(mute));
    Later(1000);
    EXPECT_TRUE(Eventually([&] { return Gone(mute); }));
    EXPECT_NE(host->Conn()->lastRefusal.find("no hello"), std::string::npos) << host->Conn()->lastRefusal;
}

// At the cap a newcomer takes the place of the oldest connection without
// its hello; a real program still gets in.
TEST_F(Host, LinksAreCappedAndANewcomerDisplacesTheOldestWithoutHello) {
    const int extra = 6;
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (size_t i = 0; i < net::kMaxLinks + extra; ++i) {
        idle.push_back(std::make_unique<RawPeer>(Port()));
        ASSERT_GE(idle.back()->fd, 0);
        Settle(2);
    }
    Settle(50);
    for (int i = 0; i < extra; ++i) EXPECT_TRUE(Eventually([&] { return Gone(*idle[i]); }, 2000)) << i;
    for (size_t i = extra; i < idle.size(); ++i) EXPECT_FALSE(Gone(*idle[i])) << i;
    Program guest(net::kServiceDirectIP);
    ASSERT_TRUE(guest.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(guest.SignIn("Guest"));
    EXPECT_TRUE(Eventually([&] { return host->cmd.GetNumberOfPlayers() == 2; }));
    EXPECT_TRUE(Gone(*idle[extra])) << "the oldest without hello made room";
    EXPECT_NE(host->Conn()->lastRefusal.find("links open"), std::string::npos) << host->Conn()->lastRefusal;
}

// Frames too long for their type are refused at their header: the link is
// dropped before the body is sent, so nothing of it is held.
TEST_F(Host, FramesTooLongForTheirTypeAreRefusedAtTheHeader) {
    const struct {
        const char* what;
        bool hello;  // says hello first
        uint32_t type;
        uint32_t declared;
    } cases[] = {
        {"a hello longer than its record", false, net::kHello, sizeof(net::HelloRecord) + 1},
        {"a relay before hello", false, net::kRelay, 1000},
        {"a chat line of a megabyte", true, net::kChat, 1u << 20},
        {"a request of a kilobyte", true, net::kRequest, 1024},
        {"a keep-alive with a body", true, net::kKeepAlive, 4},
        {"a relay over the largest frame", true, net::kRelay, net::kMaxFrameBody + 1},
        {"a frame of an unknown type", true, 99, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawPeer p(Port());
        if (c.hello) {
            ASSERT_GT(p.Hello("Pusher"), 0);
        }
        net::FrameHeader h{net::kFrameMagic, c.type, c.declared, 0};
        p.SendBytes(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&h), reinterpret_cast<uint8_t*>(&h) + sizeof h));
        EXPECT_TRUE(Eventually([&] { return Gone(p); }, 5000));
        Settle(20);
    }
    // A legal relay that takes its time stays open while it comes.
    auto player = Player("Slow");
    net::FrameHeader h{net::kFrameMagic, net::kRelay, net::kMaxFrameBody, 0};
    player->SendBytes(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&h), reinterpret_cast<uint8_t*>(&h) + sizeof h));
    player->SendBytes(std::vector<uint8_t>(64 * 1024, 0));
    Settle(50);
    EXPECT_FALSE(Gone(*player));
    EXPECT_TRUE(host->cmd.IsPlayerInGame("Slow", "Links"));
}

TEST_F(Host, ChatOverItsRateIsDroppedAndTheLobbyGoesOn) {
    auto flooder = Player("Flood");
    Program guest(net::kServiceDirectIP);
    ASSERT_TRUE(guest.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(guest.SignIn("Guest"));
    ASSERT_TRUE(Eventually([&] { return guest.cmd.GetNumberOfPlayers() == 3; }));
    const uint64_t start = net::NowMs();
    net::ChatRecord c{};
    c.target = -1;
    net::PutText(c.text, sizeof c.text, "spam");
    std::vector<uint8_t> burst;
    for (int i = 0; i < 2000; ++i) {
        auto f = net::MakeFrame(net::kChat, 0, c);
        burst.insert(burst.end(), f.begin(), f.end());
    }
    flooder->SendBytes(burst);
    Settle(200);
    const uint64_t seconds = (net::NowMs() - start) / 1000 + 1;
    guest.Drain();
    const int got = Count(guest.msgs, 1065);
    EXPECT_GE(got, net::kChatBurst);
    EXPECT_LE(got, net::kChatBurst + static_cast<int>(seconds) * net::kChatPerSecond);
    // Its rate comes back with time, and the others' lines were never held up.
    char hello[] = "still here";
    ASSERT_TRUE(guest.cmd.SendChat(-1, hello));
    EXPECT_TRUE(host->WaitFor(1065, [](const Msg& m) { return m.text == "Guest:  still here"; }));
    guest.msgs.clear();
    Later(1000);
    flooder->SendBytes(burst);
    Settle(100);
    guest.Drain();
    EXPECT_GE(Count(guest.msgs, 1065), net::kChatPerSecond);
    EXPECT_LT(Count(guest.msgs, 1065), net::kChatBurst + 2 * net::kChatPerSecond);
    EXPECT_TRUE(host->cmd.IsPlayerInGame("Flood", "Links")) << "over the rate is not an offence that drops";
}

// A flood from the hub fills only its share of the queue: the reports that
// run a game always find a place.
TEST_F(ForgedHub, ChatAndPacketsNeverTakeThePlacesOfTheGamesReports) {
    net::ChatLineRecord line{};
    net::PutText(line.text, sizeof line.text, "Host:  spam");
    std::vector<uint8_t> stream;
    auto add = [&](const std::vector<uint8_t>& f) { stream.insert(stream.end(), f.begin(), f.end()); };
    for (size_t i = 0; i < net::kChatReportRoom + 500; ++i) add(net::MakeFrame(net::kChatLine, 9, line));
    NetworkPacket input(8, 0, 4, nullptr);
    auto bytes = input.ToBytes();
    for (size_t i = 0; i < net::kMaxReports; ++i) add(net::MakeFrame(net::kDeliver, 9, bytes.data(), bytes.size()));
    for (size_t i = 0; i < 100; ++i) add(net::MakeFrame(net::kChatLine, 9, line));
    const int vital[] = {1069, 1039, 53, 52};
    for (int code : vital) {
        net::EventRecord e{};
        e.code = code;
        e.word0 = 9;
        net::PutText(e.text, sizeof e.text, "Host");
        add(net::MakeFrame(net::kEvent, 9, e));
    }
    Send(stream);
    // Nothing is fetched meanwhile: the queue fills as a busy program's would.
    const int dropped = 500 + static_cast<int>(net::kMaxReports - (net::kPacketReportRoom - net::kChatReportRoom)) + 100;
    ASSERT_TRUE(Eventually([&] { return joiner->Conn()->droppedReports >= dropped; }));
    Settle(100);
    joiner->Drain();
    EXPECT_EQ(Count(joiner->msgs, 1065), static_cast<int>(net::kChatReportRoom));
    EXPECT_EQ(Count(joiner->msgs, 8), static_cast<int>(net::kPacketReportRoom - net::kChatReportRoom));
    for (int code : vital) {
        EXPECT_EQ(Count(joiner->msgs, code), 1) << code;
    }
    EXPECT_EQ(joiner->Conn()->droppedReports, dropped);
}

// ---- texts that are not UTF-8 ----

TEST(Utf8Text, WellFormedSequencesOnly) {
    const struct {
        const char* text;
        bool valid;
        const char* replaced;
    } cases[] = {
        {"Alex", true, "Alex"},
        {"Jos\xC3\xA9", true, "Jos\xC3\xA9"},                 // é
        {"\xE2\x82\xAC 5", true, "\xE2\x82\xAC 5"},           // €
        {"\xF0\x9F\x8F\x8C", true, "\xF0\x9F\x8F\x8C"},       // a four-byte character
        {"Jos\xE9", false, "Jos?"},                           // Latin-1 é
        {"\xFF\xFE" "Bad", false, "??Bad"},
        {"\xC0\xAF", false, "??"},                            // overlong '/'
        {"\xED\xA0\x80", false, "???"},                       // a surrogate
        {"\xF4\x90\x80\x80", false, "????"},                  // above U+10FFFF
        {"end\xC3", false, "end?"},                           // cut short
        {"\x80\x80", false, "??"},                            // continuation bytes alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8::IsValid(c.text), c.valid);
        EXPECT_EQ(utf8::Replaced(c.text), c.replaced);
        EXPECT_EQ(net::IsCleanName(c.text, 27), c.valid);
        EXPECT_TRUE(utf8::IsValid(net::CleanText(c.text)));
    }
    EXPECT_FALSE(net::IsCleanName("tab\there", 27));
    EXPECT_FALSE(net::IsCleanName("c1\xC2\x85", 27)) << "a control character as UTF-8";
    EXPECT_EQ(net::CleanText("c1\xC2\x85!"), "c1?!");
    // A field cut never splits a character: "ééé" in a 6-byte field keeps two.
    char field[6];
    net::PutText(field, sizeof field, "\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_STREQ(field, "\xC3\xA9\xC3\xA9");
}

TEST_F(Host, NamesAndChatThatAreNotUtf8AreRefusedOrReplaced) {
    // A hello naming itself with bytes that are not UTF-8 is refused.
    RawPeer bad(Port());
    net::HelloRecord h{};
    net::PutText(h.name, sizeof h.name, "\xFF\xFE" "Bad");
    bad.Send(net::kHello, h);
    EXPECT_TRUE(Eventually([&] { return Gone(bad); }, 5000));
    EXPECT_EQ(host->cmd.GetNumberOfPlayers(), 1);
    // A program signing in with such a name has it replaced.
    Program odd(net::kServiceDirectIP);
    ASSERT_TRUE(odd.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(odd.SignIn("Jos\xE9"));
    EXPECT_TRUE(Eventually([&] { return host->cmd.GetClientId("Jos?") > 0; }));
    // Chat lines: what is not UTF-8 becomes '?', from a raw peer or a program.
    auto raw = Player("Raw");
    net::ChatRecord c{};
    c.target = -1;
    net::PutText(c.text, sizeof c.text, "hi \xFF there");
    raw->Send(net::kChat, c);
    EXPECT_TRUE(host->WaitFor(1065, [](const Msg& m) { return m.text == "Raw:  hi ? there"; }));
    char text[] = "caf\xE9";
    ASSERT_TRUE(odd.cmd.SendChat(-1, text));
    EXPECT_TRUE(host->WaitFor(1065, [](const Msg& m) { return m.text == "Jos?:  caf?"; }));
}

TEST_F(ForgedHub, TextsFromTheHubThatAreNotUtf8AreReplaced) {
    net::ChatLineRecord line{};
    net::PutText(line.text, sizeof line.text, "Host:  \xC3(");
    Send(net::MakeFrame(net::kChatLine, 9, line));
    net::EventRecord e{};
    e.code = 1069;
    e.word1 = 9;
    net::PutText(e.text, sizeof e.text, "\xFFMallory would like to join your game.");
    Send(net::MakeFrame(net::kEvent, 9, e));
    auto chat = joiner->WaitFor(1065);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->text, "Host:  ?(");
    auto ask = joiner->WaitFor(1069);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->text, "?Mallory would like to join your game.");
    // A lobby naming a member with bytes that are not UTF-8 is refused whole.
    net::LobbyState s;
    s.members = {net::Member{9, "Ho\xFFst", "", "", 0, 0, false}};
    auto body = net::EncodeState(s);
    const int before = joiner->Conn()->refusedCount;
    Send(net::MakeFrame(net::kState, 9, body.data(), body.size()));
    EXPECT_TRUE(Eventually([&] { return joiner->Conn()->refusedCount > before; }));
    EXPECT_EQ(joiner->cmd.GetHostId(), 9) << "the lobby it held is kept";
}
