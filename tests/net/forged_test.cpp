// Forged and malformed peers: every bad frame is refused and logged, and the
// lobby and its game go on.
#include <cmath>
#include <limits>

#include "tests/net/net_support.h"

using namespace nettest;

namespace {

// Bad bytes are pushed at running programs over sockets, and the tests check that the receiver
// counts a refusal and keeps working. The Forged fixture puts Alice and Bob in one game, and raw
// peers then write hand-built frames to Alice's port. Where a refusal must happen on arrival, the
// test reads refusedCount first, sends, and waits for the count to rise, so earlier refusals
// cannot satisfy it. One test swaps the roles and plays the hub itself from a bare listener. The
// last one uses no sockets and checks the lobby state's encoding directly.
std::vector<uint8_t> Filled(size_t n, uint8_t v = 'x') { return std::vector<uint8_t>(n, v); }

// Alice serves the lobby and hosts "Links"; Bob plays in it.
class Forged : public NetTest {
protected:
    // The steps depend on each other: the game must exist before Bob asks to join, and the host
    // must accept before Bob is told he is in. A failed ASSERT here makes gtest skip the test
    // body, so the tests can use a and b without checking them.
    void SetUp() override {
        NetTest::SetUp();
        a = std::make_unique<Program>(net::kServiceLAN);
        ASSERT_TRUE(a->SignIn("Alice"));
        b = std::make_unique<Program>(net::kServiceLAN);
        ASSERT_TRUE(b->SignIn("Bob"));
        ASSERT_TRUE(a->cmd.CreateGame("Links", "", 0));
        ASSERT_TRUE(b->cmd.JoinGame("Links", "", false));
        // 1069 reaches the host when someone asks to join. Its word1 says who asked and is handed
        // back to JoinAccept.
        auto request = a->WaitFor(1069);
        ASSERT_TRUE(request);
        ASSERT_TRUE(a->cmd.JoinAccept(request->word1));
        // Waiting for 1070 means Bob knows he is in the game before a test starts sending.
        ASSERT_TRUE(b->WaitFor(1070));
    }
    int HubRefusals() { return a->Conn()->refusedCount; }
    // The lobby still works: a chat line goes round.
    void ExpectLobbyGoesOn() {
        char text[] = "all well";
        ASSERT_TRUE(a->cmd.SendChat(-1, text));
        // The line comes back with the sender's name, a colon and two spaces in front, so "all
        // well" arrives as "Alice:  all well".
        EXPECT_TRUE(b->WaitFor(1065, [](const Msg& m) { return m.text == "Alice:  all well"; }));
        EXPECT_TRUE(a->cmd.IsPlayerInGame("Bob", "Links"));
    }
    // A raw peer signed in and joined to "Links" as a plain player.
    std::unique_ptr<RawPeer> Intruder() {
        auto r = std::make_unique<RawPeer>(a->Conn()->ListenPort());
        // EXPECT is used throughout because gtest's ASSERT macros only work in functions returning
        // void. A failure therefore carries on, which is why request is tested again before it is
        // dereferenced.
        EXPECT_GT(r->Hello("Mallory"), 0);
        r->Request(net::kOpJoinGame, "Links");
        auto request = a->WaitFor(1069);
        EXPECT_TRUE(request);
        if (request) a->cmd.JoinAccept(request->word1);
        // Three are Alice, Bob and Mallory. Without this wait a packet could be refused merely
        // because the peer had not joined yet, and the test would pass for the wrong reason.
        EXPECT_TRUE(Eventually([&] { return a->cmd.GetNumberOfPlayersInGame("Links") == 3; }));
        return r;
    }
    // Members are destroyed in reverse order, so Bob's program goes before Alice's, which serves
    // the lobby.
    std::unique_ptr<Program> a, b;
};
}  // namespace

// Malformed frames: the hub refuses each, drops the peer and serves on.
TEST_F(Forged, MalformedFramesAreRefusedAndThePeerDropped) {
    net::HelloRecord hello{};
    net::PutText(hello.name, sizeof hello.name, "Mallory");
    // Gives the hello record's bytes, one cut off the end if shorter is set, then extra zero bytes
    // added. The result must match the length given to MakeFrame: (0, true) gives sizeof hello - 1
    // and (1, false) gives sizeof hello + 1.
    auto helloBytes = [&](size_t extra, bool shorter) {
        std::vector<uint8_t> v(reinterpret_cast<uint8_t*>(&hello), reinterpret_cast<uint8_t*>(&hello) + sizeof hello);
        if (shorter) v.pop_back();
        v.insert(v.end(), extra, 0);
        return v;
    };
    net::HelloRecord unterminated{};
    // Fills the whole field, leaving no zero byte to end the name.
    std::memset(unterminated.name, 'M', sizeof unterminated.name);
    // With helloFirst the peer signs in before sending, so the frame itself is at fault and not
    // the missing hello. The bytes are built by a function, called when the case's turn comes. The
    // "10 MB frame" sends only a header declaring 10 << 20 = 10485760 bytes, so it must be refused
    // without its body.
    const struct Case {
        const char* what;
        bool helloFirst;
        std::function<std::vector<uint8_t>()> bytes;
    } cases[] = {
        {"short hello", false, [&] { return net::MakeFrame(net::kHello, 0, helloBytes(0, true).data(), sizeof hello - 1); }},
        {"long hello", false, [&] { return net::MakeFrame(net::kHello, 0, helloBytes(1, false).data(), sizeof hello + 1); }},
        {"unterminated name", false, [&] { return net::MakeFrame(net::kHello, 0, unterminated); }},
        {"request before hello", false, [&] { return net::MakeFrame(net::kRequest, 0, Filled(sizeof(net::RequestRecord), 0).data(), sizeof(net::RequestRecord)); }},
        {"bad magic", false, [&] { auto f = net::MakeFrame(net::kHello, 0, hello); f[0] ^= 0xFF; return f; }},
        {"10 MB frame", false, [&] { net::FrameHeader h{net::kFrameMagic, net::kChat, 10u << 20, 0}; return std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&h), reinterpret_cast<uint8_t*>(&h) + sizeof h); }},
        {"short request", true, [&] { return net::MakeFrame(net::kRequest, 0, Filled(95, 0).data(), 95); }},
        {"long request", true, [&] { return net::MakeFrame(net::kRequest, 0, Filled(97, 0).data(), 97); }},
        {"unknown request", true, [&] { net::RequestRecord r{}; r.op = 999; return net::MakeFrame(net::kRequest, 0, r); }},
        {"unterminated request text", true, [&] { net::RequestRecord r{}; r.op = net::kOpSearch; std::memset(r.a, 'q', sizeof r.a); return net::MakeFrame(net::kRequest, 0, r); }},
        {"short chat", true, [&] { return net::MakeFrame(net::kChat, 0, Filled(10, 0).data(), 10); }},
        {"long chat", true, [&] { return net::MakeFrame(net::kChat, 0, Filled(85, 0).data(), 85); }},
        {"unterminated chat", true, [&] { net::ChatRecord c{}; c.target = -1; std::memset(c.text, 'z', sizeof c.text); return net::MakeFrame(net::kChat, 0, c); }},
        {"short relay", true, [&] { return net::MakeFrame(net::kRelay, 0, Filled(2, 0).data(), 2); }},
        {"keep-alive with a body", true, [&] { return net::MakeFrame(net::kKeepAlive, 0, Filled(1, 0).data(), 1); }},
        {"a hub's frame", true, [&] { net::EventRecord e{}; e.code = 1070; return net::MakeFrame(net::kEvent, 0, e); }},
        {"a lobby state", true, [&] { return net::MakeFrame(net::kState, 0, Filled(10, 0).data(), 10); }},
        {"unknown type", true, [&] { return net::MakeFrame(99, 0, Filled(4, 0).data(), 4); }},
        {"second hello", true, [&] { return net::MakeFrame(net::kHello, 0, hello); }},
    };
    for (const auto& c : cases) {
        // Each case needs a new connection, since the refusal is expected to close the old one.
        RawPeer raw(a->Conn()->ListenPort());
        ASSERT_GE(raw.fd, 0);
        if (c.helloFirst) ASSERT_GT(raw.Hello("Mallory"), 0) << c.what;
        const int before = HubRefusals();
        raw.SendBytes(c.bytes());
        EXPECT_TRUE(Eventually([&] { return HubRefusals() > before; })) << c.what;
        EXPECT_FALSE(a->Conn()->lastRefusal.empty());
        // A second hello must be refused like the rest, but this test does not require the link to
        // close for it.
        if (std::string(c.what) != "second hello")
            EXPECT_TRUE(Eventually([&] { return raw.Closed(); })) << c.what << ": the peer is dropped";
    }
    // Two are Alice and Bob. A count of three is accepted because the last case's peer had signed
    // in and may still be listed.
    EXPECT_TRUE(Eventually([&] { return a->cmd.GetNumberOfPlayers() == 2 || a->cmd.GetNumberOfPlayers() == 3; }));
    ExpectLobbyGoesOn();
}

// A player of the game sends what only the host may, or broken records: each
// packet is refused, logged, and reaches no one; the intruder stays connected.
TEST_F(Forged, HostOnlyAndMalformedPacketsFromAPlayerAreRefused) {
    auto raw = Intruder();
    const int bob = b->Id();
    float wind[2] = {1.0f, 2.0f};
    std::vector<uint8_t> settings(253, 0);
    std::vector<uint8_t> list(2 + 26158, 0);
    list[0] = 1;
    // Writes Bob's id as the golfer's owner, past the 2 leading bytes, while the intruder is the
    // one sending the list.
    std::memcpy(&list[2 + 26117], &bob, 4);  // someone else's golfer
    std::vector<uint8_t> shortList(list.begin(), list.end() - 1);
    // 100 bytes is too short: the forged hub test below builds the same packet type with 538.
    std::vector<uint8_t> swing(100, 0);
    std::vector<uint8_t> sync(702, 0);
    // A target of 0 stands for Alice, whose id is known only at run time and is filled in by the
    // loop. Other targets are sent as they are, and 9999 is meant to match nobody in the game.
    const struct Case {
        const char* what;
        uint32_t type;
        uint32_t subType;
        std::vector<uint8_t> data;
        int target;
    } cases[] = {
        {"wind from a player", 11, 0, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(wind), reinterpret_cast<uint8_t*>(wind) + 8), -1},
        {"settings from a player", 2, 0, settings, -1},
        {"start from a player", 1029, 0, {}, -1},
        {"a shell message id", 1112, 0, Filled(8, 0), -1},
        {"another shell message id", 1120, 0, {}, -1},
        {"player list of another's golfer", 3, 0, list, 0},
        {"player list one byte short", 3, 0, shortList, 0},
        {"short swing", 10, 0, swing, -1},
        {"long command", 6, 0, Filled(5, 0), -1},
        {"short synchronise", 37, 7224, Filled(701, 0), -1},
        {"turn start of the wrong size", 7, 7227, Filled(4, 0), -1},
        {"drop of the wrong size", 44, 7225, Filled(170, 0), -1},
        {"packet to someone outside the game", 8, 28, Filled(4, 0), 9999},
    };
    for (const auto& c : cases) {
        // An empty payload goes in as a null pointer with size 0.
        NetworkPacket p(c.type, 0, static_cast<unsigned long>(c.data.size()),
                        c.data.empty() ? nullptr : const_cast<uint8_t*>(c.data.data()));
        p.GetHeader()->SetSubType(c.subType);
        const int before = HubRefusals();
        raw->Relay(c.target == 0 ? a->Id() : c.target, p);
        EXPECT_TRUE(Eventually([&] { return HubRefusals() > before; })) << c.what;
        // The frame around each packet is well formed, so only the packet is refused. The one
        // connection must last through all the cases.
        EXPECT_FALSE(raw->Closed()) << c.what << ": a policy refusal keeps the peer";
    }
    // Gives a packet that was wrongly passed on time to arrive; otherwise the checks for absence
    // could pass too early.
    Settle();
    // Lists each type used in the cases above. When adding a case with a new type, add it here
    // too. This must stay ahead of the proper packet below, which is also of type 8.
    for (int type : {11, 2, 1029, 1112, 1120, 3, 10, 6, 37, 7, 44, 8}) {
        EXPECT_FALSE(a->Has(type)) << type;
        EXPECT_FALSE(b->Has(type)) << type;
    }
    // A proper packet from the same player still goes through.
    unsigned char aim[4] = {};
    NetworkPacket ok(8, 0, 4, aim);
    raw->Relay(-1, ok);
    EXPECT_TRUE(b->WaitFor(8));
    ExpectLobbyGoesOn();
}

TEST_F(Forged, NonFiniteWindFromTheHostIsNotSent) {
    // Alice is the host and the size is right, two floats making 8 bytes, so the value alone is
    // the reason for refusal. Send must return false at the sender, before anything goes out.
    float wind[2] = {std::numeric_limits<float>::quiet_NaN(), 0.0f};
    NetworkPacket p(11, 0, 8, reinterpret_cast<unsigned char*>(wind));
    EXPECT_FALSE(a->cmd.Send(-1, &p));
    wind[0] = std::numeric_limits<float>::infinity();
    // A second packet is built after wind changes, so the check does not depend on whether p kept
    // its own copy.
    NetworkPacket q(11, 0, 8, reinterpret_cast<unsigned char*>(wind));
    EXPECT_FALSE(a->cmd.Send(-1, &q));
}

// A packet for a golfer that the receiving session registered as another
// client's is refused by the receiver.
TEST_F(Forged, PacketForSomeoneElsesGolferIsRefusedByTheReceiver) {
    auto raw = Intruder();
    // Only Bob's session is told that golfer 1 of game 0 belongs to Alice, so the refusal is
    // looked for on his connection and not on the hub's.
    b->cmd.SetGolferOwner(0, 1, a->Id());
    unsigned char aim[4] = {};
    NetworkPacket forged(8, 0, 4, aim);
    // Game 0 and player 1 match the registration above. With other numbers the ownership rule
    // would not be the one tested.
    forged.GetHeader()->SetGameID(0);
    forged.GetHeader()->SetPlayerID(1);
    const int before = b->Conn()->refusedCount;
    raw->Relay(-1, forged);
    EXPECT_TRUE(Eventually([&] { return b->Conn()->refusedCount > before; }));
    // The reason must mention the owner, so a refusal on other grounds does not pass.
    EXPECT_NE(b->Conn()->lastRefusal.find("owner"), std::string::npos) << b->Conn()->lastRefusal;
    Settle();
    EXPECT_FALSE(b->Has(8));
    // The owner's own packet for that golfer is taken.
    ASSERT_TRUE(a->cmd.Send(-1, &forged));
    auto got = b->WaitFor(8);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->sender, a->Id());
}

// A forged hub: the member takes only the transport's own report codes and
// well-formed records from it.
TEST_F(NetTest, MemberRefusesAForgedHubsBadFrames) {
    uint16_t port = 0;
    // The listener must be open before the joiner connects, and on base + 1, the port where the
    // joiner looks for a direct-IP hub.
    int listener = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
    ASSERT_GE(listener, 0);
    Program joiner(net::kServiceDirectIP);
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(joiner.cmd.Connect(nullptr, 0));
    int fd = -1;
    ASSERT_TRUE(Eventually([&] { return (fd = net::AcceptTcp(listener, nullptr)) >= 0; }));
    // MSG_NOSIGNAL makes a send to a closed link fail with an error instead of raising SIGPIPE and
    // ending the test program. The ASSERT leaves only this lambda, not the test that calls it.
    auto send = [&](const std::vector<uint8_t>& f) { ASSERT_EQ(::send(fd, f.data(), f.size(), MSG_NOSIGNAL), static_cast<ssize_t>(f.size())); };
    int32_t id = 5;
    // The welcome's body is the client id given to the joiner, here 5. MakeFrame's second argument
    // is the sender, 1 for this hub.
    send(net::MakeFrame(net::kWelcome, 1, id));
    ASSERT_TRUE(joiner.cmd.Login("Guest", "", 0));
    EXPECT_EQ(joiner.Id(), 5);

    auto event = [](int code, bool terminated) {
        net::EventRecord e{};
        e.code = code;
        if (terminated) net::PutText(e.text, sizeof e.text, "x");
        else std::memset(e.text, 'x', sizeof e.text);
        return net::MakeFrame(net::kEvent, 1, e);
    };
    net::SearchAnswerRecord unterminatedAnswer{};
    std::memset(unterminatedAnswer.room, 'r', sizeof unterminatedAnswer.room);
    // The swing has its full size, so in the case below its sender, client 7, who is in no game,
    // is what is wrong.
    NetworkPacket swing(10, 0, 538, nullptr);
    auto swingBytes = swing.ToBytes();
    net::LobbyState oneRoom;
    oneRoom.rooms.push_back({"Lounge", 0, false});
    // A valid one-room state with a single byte added, so the counts are right and only the length
    // is not.
    std::vector<uint8_t> longState = net::EncodeState(oneRoom);
    longState.push_back(0);
    // In the 20-byte state every byte is 1, so any four-byte field reads as 0x01010101, or
    // 16843009, far more than 20 bytes can hold.
    const struct Case {
        const char* what;
        std::vector<uint8_t> frame;
    } cases[] = {
        {"event with shell id 1029", event(1029, true)},
        {"event with shell id 1112", event(1112, true)},
        {"event with shell id 1119", event(1119, true)},
        {"event with an unterminated text", event(1074, false)},
        {"lobby state with counts beyond its size", net::MakeFrame(net::kState, 1, Filled(20, 1).data(), 20)},
        {"lobby state longer than its counts need", net::MakeFrame(net::kState, 1, longState.data(), longState.size())},
        {"search answer with an unterminated room", net::MakeFrame(net::kSearchAnswer, 1, unterminatedAnswer)},
        {"search answer one byte short", net::MakeFrame(net::kSearchAnswer, 1, Filled(105, 0).data(), 105)},
        {"packet from a client in no game", net::MakeFrame(net::kDeliver, 7, swingBytes.data(), swingBytes.size())},
        {"a member's frame", net::MakeFrame(net::kRequest, 1, Filled(96, 0).data(), 96)},
        {"a second welcome", net::MakeFrame(net::kWelcome, 1, int32_t{6})},
    };
    // All cases share one link, so each also shows that the refusal before it did not close the
    // connection.
    for (const auto& c : cases) {
        const int before = joiner.Conn()->refusedCount;
        send(c.frame);
        EXPECT_TRUE(Eventually([&] { return joiner.Conn()->refusedCount > before; })) << c.what;
    }
    Settle();
    joiner.Drain();
    // None of the refused events may have turned into a message. The three codes allowed here are
    // the ones the joiner may report in the normal course.
    for (const auto& m : joiner.msgs)
        EXPECT_TRUE(m.message == 1066 || m.message == 1067 || m.message == 1068) << m.message;
    EXPECT_TRUE(joiner.cmd.IsAuthenticated()) << "record refusals keep the link";
    EXPECT_EQ(joiner.Id(), 5) << "the first welcome's client id stays";
    // A frame that breaks the framing drops the hub: the lone joiner has lost its lobby.
    net::FrameHeader huge{net::kFrameMagic, net::kChatLine, 10u << 20, 1};
    send(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&huge), reinterpret_cast<uint8_t*>(&huge) + sizeof huge));
    EXPECT_TRUE(joiner.WaitFor(1124));
    net::CloseSocket(fd);
    net::CloseSocket(listener);
}

// The lobby state's size is exactly what its counts need: a byte more or
// less is refused with the reason, a record for record copy decodes.
TEST(LobbyStateWire, SizeMustMatchTheCounts) {
    net::LobbyState state;
    state.hubId = 3;
    state.members.push_back({7, "Alice", "Lounge", "Links", 0x0100007f, 4000, true});
    state.rooms.push_back({"Lounge", 7, true});
    net::Game links;
    links.name = "Links";
    links.room = "Lounge";
    links.host = 7;
    links.hole = 18;
    links.players = {7};
    state.games.push_back(links);
    const std::vector<uint8_t> exact = net::EncodeState(state);
    std::vector<uint8_t> longer = exact, shorter = exact, overCounted = exact;
    longer.push_back(0);
    shorter.pop_back();
    // resize adds zero bytes for one more RoomWire while the encoded count still says one room. A
    // check that only looked for too few bytes would let this through.
    overCounted.resize(exact.size() + sizeof(net::RoomWire));  // room for a second room, counted as one
    const struct Case {
        const char* what;
        const std::vector<uint8_t>& bytes;
        bool ok;
    } cases[] = {
        {"exact", exact, true},
        {"one byte longer", longer, false},
        {"one byte shorter", shorter, false},
        {"a whole record longer", overCounted, false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto decoded = net::DecodeState(c.bytes.data(), c.bytes.size(), &error);
        EXPECT_EQ(decoded.has_value(), c.ok) << c.what << ": " << error;
        // The reason must be filled in exactly when decoding fails, and stay empty on success.
        EXPECT_EQ(error.empty(), c.ok) << c.what;
        error.clear();
        // CheckBody has to give the same verdict as DecodeState on the same bytes. The error is
        // cleared first so that it starts without the decoder's reason.
        EXPECT_EQ(net::CheckBody(net::kState, c.bytes.data(), c.bytes.size(), &error), c.ok) << c.what;
        // A refused state leaves the optional empty, and reading through it would be undefined.
        if (!decoded) continue;
        ASSERT_EQ(decoded->members.size(), 1u);
        EXPECT_EQ(decoded->members[0].name, "Alice");
        EXPECT_EQ(decoded->games.at(0).hole, 18);
        EXPECT_EQ(decoded->games.at(0).players, std::vector<int>{7});
        EXPECT_TRUE(decoded->rooms.at(0).hasPassword);
    }
}
