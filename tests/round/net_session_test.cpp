// The network session: the routing of local packets, the checks on what
// peers send, the player-list record, the chat lines, the connection states
// with no connection, the online join over the real transport, and the
// remote control's bounded waits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/NetworkPacket.h"
#include "engine/StampClock.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "online/Automation.h"
#include "round/NetworkSessionShell.h"
#include "round/PeerPackets.h"
#include "round/PlayerList.h"
#include "round/RemotePlayerControl.h"
#include "engine/ShellInput.h"
#include "shell/ShellMessages.h"
#include "tests/net/net_support.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(NetRouting, LocalPacketsGoToPeersByTypeCommandAndHost) {
    struct Case {
        unsigned long type;
        int32_t command;
        bool host;
        bool send;
        bool handled;
    } cases[] = {
        {6, 28254, false, false, false},  // a local-only command
        {6, 28203, true, false, false},
        {6, 28225, false, false, false},
        {6, 28220, false, true, true},
        {6, 28255, false, true, true},
        {7, 0, false, true, true},
        {8, 0, false, true, true},
        {10, 0, false, true, true},
        {24, 0, false, true, true},
        {37, 0, false, true, true},
        {44, 0, false, true, true},
        {11, 0, true, true, true},   // wind: the host sends it
        {11, 0, false, false, true}, // a client's wind stays here, still handled
        {22, 0, false, false, true},
        {23, 0, false, false, true},
        {40, 0, false, false, true},
        {9, 0, false, false, false},
        {4, 0, false, false, false},
        {99, 0, true, false, false},
    };
    for (const Case& c : cases) {
        const netsession::Route r = netsession::RouteOf(c.type, c.command, c.host);
        EXPECT_EQ(c.send, r.send) << "type " << c.type << " command " << c.command;
        EXPECT_EQ(c.handled, r.handled) << "type " << c.type << " command " << c.command;
    }
}

TEST(NetChat, TextIsCutIntoLinesOfFiftyFiveWithinItsBuffer) {
    const std::string s55(55, 'a'), s56 = std::string(55, 'b') + "c";
    EXPECT_EQ(std::vector<std::string>{s55}, netsession::SplitChat(s55.c_str(), s55.size() + 1));
    EXPECT_EQ((std::vector<std::string>{std::string(55, 'b'), "c"}), netsession::SplitChat(s56.c_str(), 57));
    EXPECT_TRUE(netsession::SplitChat("", 1).empty());
    // No terminator inside the buffer: only the buffer is read.
    const char unterminated[5] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(std::vector<std::string>{"hello"}, netsession::SplitChat(unterminated, sizeof unterminated));
}

playerlist::Entry MakeEntry(uint8_t kind, int32_t owner, const char* alias) {
    playerlist::Entry e;
    e.playerType = kind;
    e.owner = owner;
    e.alias = alias;
    e.group = "pros";
    e.playerData[0] = 'Z';
    e.playerData[playerlist::kPlayerDataSize - 1] = 7;
    peer::SetInfoState(e.information, 169);
    return e;
}

TEST(NetPlayerList, RoundTripKeepsEveryField) {
    std::vector<playerlist::Entry> in{MakeEntry(10, 3, "north"), MakeEntry(21, 3, "a-very-long-alias-cut-here")};
    in[1].suspended = true;
    in[1].pairing = 3;
    const std::vector<uint8_t> bytes = playerlist::Build(in);
    ASSERT_EQ(playerlist::kCountSize + 2 * playerlist::kEntrySize, bytes.size());
    std::vector<playerlist::Entry> out;
    std::string why;
    ASSERT_TRUE(playerlist::Parse(bytes.data(), bytes.size(), {3, true}, &out, &why)) << why;
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(10, out[0].playerType);
    EXPECT_EQ(21, out[1].playerType);
    EXPECT_EQ(3, out[1].owner);
    EXPECT_FALSE(out[0].suspended);
    EXPECT_TRUE(out[1].suspended);
    EXPECT_EQ("north", out[0].alias);
    EXPECT_EQ(std::string("a-very-long-alias-cut-here").substr(0, 17), out[1].alias);
    EXPECT_EQ("pros", out[1].group);
    EXPECT_EQ(0, out[0].pairing);
    EXPECT_EQ(3, out[1].pairing) << "the host's pairing travels with the golfer";
    EXPECT_EQ(in[0].playerData, out[0].playerData);
    EXPECT_EQ(169, peer::InfoState(out[0].information));
}

// A peer's golfer names that are not UTF-8 come back with '?' for the bad
// bytes; well-formed ones, and the rest of the golfer, as they were.
TEST(NetPlayerList, NamesThatAreNotUtf8ComeBackReplaced) {
    playerlist::Entry bad = MakeEntry(20, 3, "Own\xFE");
    bad.group = "Pr\xC3";
    std::memcpy(bad.playerData.data() + offsetof(PlayerTraits, name), "Jos\xE9", 5);
    std::memcpy(bad.playerData.data() + offsetof(PlayerTraits, alias), "\xFF" "Al", 4);
    playerlist::Entry good = MakeEntry(10, 3, "Andr\xC3\xA9");
    std::memcpy(good.playerData.data() + offsetof(PlayerTraits, name), "Jos\xC3\xA9", 6);
    const std::vector<uint8_t> bytes = playerlist::Build({bad, good});
    std::vector<playerlist::Entry> out;
    std::string why;
    ASSERT_TRUE(playerlist::Parse(bytes.data(), bytes.size(), {3, true}, &out, &why)) << why;
    ASSERT_EQ(2u, out.size());
    auto text = [](const playerlist::Entry& e, size_t offset) {
        return std::string(reinterpret_cast<const char*>(e.playerData.data() + offset));
    };
    EXPECT_EQ("Own?", out[0].alias);
    EXPECT_EQ("Pr?", out[0].group);
    EXPECT_EQ("Jos?", text(out[0], offsetof(PlayerTraits, name)));
    EXPECT_EQ("?Al", text(out[0], offsetof(PlayerTraits, alias)));
    EXPECT_EQ("Andr\xC3\xA9", out[1].alias);
    EXPECT_EQ(good.playerData, out[1].playerData);
    EXPECT_EQ(bad.playerData[playerlist::kPlayerDataSize - 1], out[0].playerData[playerlist::kPlayerDataSize - 1]);
}

TEST(NetPlayerList, MalformedRecordsAreRefusedWhole) {
    const std::vector<uint8_t> good = playerlist::Build({MakeEntry(10, 3, "x")});
    auto withCount = [](std::vector<uint8_t> b, uint16_t n) {
        std::memcpy(b.data(), &n, 2);
        return b;
    };
    auto patched = [&](size_t offset, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[playerlist::kCountSize + offset] = value;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        playerlist::Origin origin;
    } cases[] = {
        {"empty", {}, {3, false}},
        {"one byte", {1}, {3, false}},
        {"short", std::vector<uint8_t>(good.begin(), good.end() - 1), {3, false}},
        {"long", [&] { auto b = good; b.push_back(0); return b; }(), {3, false}},
        {"count above the data", withCount(good, 2), {3, false}},
        {"count too big", withCount(std::vector<uint8_t>(2), 65535), {3, false}},
        {"owner not the sender", good, {4, true}},
        {"unknown kind", patched(playerlist::kTypeOffset, 99), {3, false}},
        {"suspended byte", patched(playerlist::kSuspendedOffset, 2), {3, false}},
        {"pairing past the golfers a game holds", patched(playerlist::kPairingOffset, playerlist::kMaxEntries), {3, false}},
        {"negative pairing", patched(playerlist::kPairingOffset + 1, 0x80), {3, false}},
    };
    for (const Case& c : cases) {
        std::vector<playerlist::Entry> out;
        std::string why;
        EXPECT_FALSE(playerlist::Parse(c.bytes.data(), c.bytes.size(), c.origin, &out, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
    // The owner rule holds only where it must: a client takes the host's list.
    std::vector<playerlist::Entry> out;
    EXPECT_TRUE(playerlist::Parse(good.data(), good.size(), {4, false}, &out, nullptr));
    EXPECT_TRUE(playerlist::Parse(withCount(std::vector<uint8_t>(2), 0).data(), 2, {3, true}, &out, nullptr));
}

// ---- reports from peers ----

std::vector<uint8_t> SettingsImage(int type, int mode, const char* tour) {
    std::vector<uint8_t> b(netsession::kSettingsImageSize, 0);
    b[netsession::kSettingsGameTypeOffset] = static_cast<uint8_t>(type);
    b[netsession::kSettingsUserModeOffset] = static_cast<uint8_t>(mode);
    std::strncpy(reinterpret_cast<char*>(b.data() + netsession::kSettingsTourNameOffset), tour,
                 netsession::kSettingsTourNameSize);
    return b;
}

TEST(NetSettingsImage, OnlyANetworkGameWithAPlainTourName) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
    } cases[] = {
        {"lan", SettingsImage(10, 1, ""), true},
        {"direct ip", SettingsImage(14, 0, "Spring Open"), true},
        {"internet", SettingsImage(9, 1, ""), true},
        {"local game type", SettingsImage(1, 1, ""), false},
        {"season game type", SettingsImage(7, 1, ""), false},
        {"career user mode", SettingsImage(10, 4, ""), false},
        {"challenge user mode", SettingsImage(10, 5, ""), false},
        {"backslash", SettingsImage(10, 1, "..\\..\\x"), false},
        {"slash", SettingsImage(10, 1, "a/b"), false},
        {"dots", SettingsImage(10, 1, ".."), false},
        {"drive", SettingsImage(10, 1, "c:x"), false},
        {"unterminated", [] { auto b = SettingsImage(10, 1, ""); std::memset(b.data() + 162, 'a', 32); return b; }(), false},
        {"short", std::vector<uint8_t>(252, 0), false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(c.ok, netsession::AcceptSettingsImage(c.bytes.data(), c.bytes.size(), &why)) << c.name << ": " << why;
    }
}

struct Owners {
    // Game 0: golfer 0 is this machine's, golfer 1 belongs to client 5.
    static int Of(void*, int game, int player) {
        if (game != 0) return -1;
        return player == 0 ? 0 : player == 1 ? 5 : -1;
    }
};

struct Report {
    std::unique_ptr<NetworkPacket> packet;
    MessageInput input{};
};

Report MakeReport(int id, unsigned long type, unsigned long sub, int sender, std::vector<uint8_t> data, int player = 1) {
    Report r;
    r.packet = std::make_unique<NetworkPacket>(type, 0, static_cast<unsigned long>(data.size()),
                                               data.empty() ? nullptr : data.data());
    r.packet->GetHeader()->SetSubType(sub);
    r.packet->GetHeader()->SetSender(sender);
    r.packet->GetHeader()->SetPlayerID(static_cast<unsigned long>(player));
    r.input = MessageInput{0, id, static_cast<uintptr_t>(sender), reinterpret_cast<intptr_t>(r.packet.get())};
    return r;
}

std::vector<uint8_t> Floats(float a, float b) {
    std::vector<uint8_t> v(8);
    std::memcpy(v.data(), &a, 4);
    std::memcpy(v.data() + 4, &b, 4);
    return v;
}
std::vector<uint8_t> Int(int32_t x) {
    std::vector<uint8_t> v(4);
    std::memcpy(v.data(), &x, 4);
    return v;
}

TEST(NetReports, PeersAreHeldToTheirOwnGolfersAndTheHostToItsMessages) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Report report;
        bool clientSees;  // on a client whose host is client 1
    } cases[] = {
        {"settings from the host", MakeReport(2, 2, 0, 1, SettingsImage(10, 1, "")), true},
        {"settings from a client", MakeReport(2, 2, 0, 5, SettingsImage(10, 1, "")), false},
        {"settings with a path", MakeReport(2, 2, 0, 1, SettingsImage(10, 1, "..\\save")), false},
        {"player list from the host", MakeReport(3, 3, 0, 1, {0, 0}), true},
        {"player list from a client", MakeReport(3, 3, 0, 5, {0, 0}), false},
        {"options from a client", MakeReport(55, 55, 0, 5, std::vector<uint8_t>(16)), false},
        {"options from the host", MakeReport(55, 55, 0, 1, std::vector<uint8_t>(16)), true},
        {"wind from the host", MakeReport(11, 11, 0, 1, Floats(1, 2)), true},
        {"wind from a client", MakeReport(11, 11, 0, 5, Floats(1, 2)), false},
        {"wind not finite", MakeReport(11, 11, 0, 1, Floats(nan, 2)), false},
        {"wind short", MakeReport(11, 11, 0, 1, Int(1)), false},
        {"go to hole 3", MakeReport(7, 7, 7200, 5, Int(3)), true},
        {"go to hole 0", MakeReport(7, 7, 7200, 5, Int(0)), false},
        {"go to hole 18", MakeReport(7, 7, 7200, 5, Int(18)), true},
        {"go to hole 19", MakeReport(7, 7, 7200, 5, Int(19)), false},
        {"go to hole 99", MakeReport(7, 7, 7200, 5, Int(99)), false},
        {"swing for its golfer", MakeReport(10, 10, 0, 5, std::vector<uint8_t>(538)), true},
        {"swing for a golfer of ours", MakeReport(10, 10, 0, 5, std::vector<uint8_t>(538), 0), false},
        {"swing from another client", MakeReport(10, 10, 0, 6, std::vector<uint8_t>(538)), false},
        {"swing for nobody", MakeReport(10, 10, 0, 5, std::vector<uint8_t>(538), 7), false},
        {"short swing", MakeReport(10, 10, 0, 5, std::vector<uint8_t>(537)), false},
        {"quit command for another's golfer", MakeReport(6, 6, 0, 6, Int(28230)), false},
        {"command for its golfer", MakeReport(6, 6, 0, 5, Int(28230)), true},
        {"report id unlike its type", MakeReport(10, 8, 28, 5, Int(0)), false},
        {"game start from the host", MakeReport(1029, 1029, 0, 1, {}), true},
        {"game start from a client", MakeReport(1029, 1029, 0, 5, {}), false},
        {"game start with data", MakeReport(1029, 1029, 0, 1, Int(1)), false},
        {"player leaving from the transport", MakeReport(1039, 0, 0, 0, Int(5)), true},
        {"player leaving from a peer", MakeReport(1039, 0, 0, 5, Int(5)), false},
        {"lobby report from a peer", MakeReport(1068, 0, 0, 5, {}), false},
        {"lobby chat relayed from its sender", MakeReport(1065, 0, 0, 5, {0, 0, 0, 0, 5, 0, 0, 0, 'h', 'i', 0}), true},
        {"lobby chat naming another sender", MakeReport(1065, 0, 0, 5, {0, 0, 0, 0, 6, 0, 0, 0, 'h', 'i', 0}), false},
        {"lobby chat short", MakeReport(1065, 0, 0, 5, {0, 0, 0, 0}), false},
        {"shell id 1112", MakeReport(1112, 6, 0, 1, {}), false},
        {"finish turn from a peer", MakeReport(24, 24, 0, 5, {}), false},
        {"chat", MakeReport(4, 4, 0, 5, std::vector<uint8_t>(12)), true},
        {"host-lost from a client", MakeReport(52, 52, 0, 5, {}), false},
        {"host-lost from the host", MakeReport(52, 52, 0, 1, {}), true},
        {"player-left of itself", MakeReport(53, 53, 0, 5, Int(5)), true},
        {"player-left of another", MakeReport(53, 53, 0, 5, Int(6)), false},
        {"player-left from the transport", MakeReport(53, 53, 0, 0, Int(6)), true},
        {"player-left short", MakeReport(53, 53, 0, 0, {}), false},
        {"host-lost from the transport", MakeReport(52, 52, 0, 0, {}), true},
        {"lobby report", MakeReport(1066, 0, 0, 0, {}), true},
    };
    netsession::PeerView client;
    client.isHost = false;
    client.hostId = 1;
    client.ownerOf = &Owners::Of;
    for (Case& c : cases) {
        std::string why;
        EXPECT_EQ(c.clientSees, netsession::AcceptReport(c.report.input, client, &why)) << c.name << ": " << why;
        if (!c.clientSees) EXPECT_FALSE(why.empty()) << c.name;
    }
    // The host takes a client's player list (its owners are checked with the list).
    netsession::PeerView host = client;
    host.isHost = true;
    Report list = MakeReport(3, 3, 0, 5, {0, 0});
    EXPECT_TRUE(netsession::AcceptReport(list.input, host, nullptr));
    Report settings = MakeReport(2, 2, 0, 1, SettingsImage(10, 1, ""));
    EXPECT_FALSE(netsession::AcceptReport(settings.input, host, nullptr));
}

// Every machine's control of a golfer sends its own finish-turn marker, so a
// peer's arrives for golfers it does not own; it has no taker and is dropped
// unread. Only a well-formed marker for a golfer of the round is.
TEST(NetReports, APeersFinishTurnMarkerIsDroppedNotRefused) {
    struct Case {
        const char* name;
        Report report;
        bool dropped;
    } cases[] = {
        {"for its own golfer", MakeReport(24, 24, 0, 5, {}), true},
        {"for a golfer of ours", MakeReport(24, 24, 0, 5, {}, 0), true},
        {"from another client", MakeReport(24, 24, 0, 6, {}), true},
        {"for nobody", MakeReport(24, 24, 0, 5, {}, 7), false},
        {"with data", MakeReport(24, 24, 0, 5, Int(1)), false},
        {"from the transport", MakeReport(24, 24, 0, 0, {}), false},
        {"report id unlike its type", MakeReport(24, 10, 0, 5, {}), false},
        {"another packet", MakeReport(10, 10, 0, 5, std::vector<uint8_t>(538)), false},
    };
    netsession::PeerView client;
    client.hostId = 1;
    client.ownerOf = &Owners::Of;
    for (Case& c : cases) {
        EXPECT_EQ(c.dropped, netsession::IsPeerFinishTurn(c.report.input, client)) << c.name;
        // What is not dropped still meets the checks.
        if (c.report.input.message == 24) EXPECT_FALSE(netsession::AcceptReport(c.report.input, client, nullptr)) << c.name;
    }
}

TEST(NetReports, AnErrorCodeIsNeverTakenForAPacket) {
    MessageInput error{0, 1080, 0, 201};
    EXPECT_EQ(nullptr, netsession::PacketOf(error));
    EXPECT_EQ(0, netsession::SenderOf(error));
    EXPECT_TRUE(netsession::AcceptReport(error, netsession::PeerView{}, nullptr));
    MessageInput bare{0, 10, 0, 0};
    EXPECT_FALSE(netsession::AcceptReport(bare, netsession::PeerView{}, nullptr));
}

// ---- a peer's round packets before this machine's round is loaded ----

// A session whose round loads when the test says; what it hands to the tree is noted.
class LoadingSession : public InternetSessionShell {
public:
    LoadingSession() { serviceId = 0; }
    bool loaded = false;
    struct Taken {
        int message;
        int sender;
        std::vector<uint8_t> data;
    };
    std::vector<Taken> delivered;
    void Take(const MessageInput& m) { TakeReport(m); }
    void Pump() { PumpMessages(); }

protected:
    bool HasLoadedRound() const override { return loaded; }
    int GolferOwner(int game, int player) override { return loaded ? Owners::Of(nullptr, game, player) : -1; }
    void Deliver(const MessageInput& m) override {
        Taken t{m.message, netsession::SenderOf(m), {}};
        if (NetworkPacket* p = netsession::PacketOf(m); p && p->GetData())
            t.data.assign(p->GetData(), p->GetData() + p->GetDataCapacity());
        delivered.push_back(std::move(t));
    }
};

// The other machine loaded first and sends for its golfer at once: nothing
// is refused for want of a round; once the round is there every held packet
// meets the owner check, in the order it came.
TEST(NetHeldRoundPackets, APeersPacketsBeforeTheRoundWaitForItThenMeetTheOwnerCheck) {
    LoadingSession session;
    std::vector<uint8_t> swing(538);
    for (size_t i = 0; i < swing.size(); ++i) swing[i] = static_cast<uint8_t>(i * 7);
    {
        // The transport's packets are gone after the frame: the hold keeps copies.
        Report reports[] = {
            MakeReport(37, 37, 7224, 5, std::vector<uint8_t>(702)),   // its golfer's state
            MakeReport(10, 10, 0, 5, swing),                          // its golfer's swing
            MakeReport(8, 8, 28, 5, Int(3), 0),                       // input for a golfer of ours
            MakeReport(24, 24, 0, 5, {}),                             // its finish-turn marker
            MakeReport(4, 4, 0, 5, std::vector<uint8_t>(12)),         // chat: needs no round
        };
        for (Report& r : reports) session.Take(r.input);
    }
    EXPECT_EQ(0, session.RefusedReports());
    EXPECT_EQ(4u, session.HeldReports());
    ASSERT_EQ(1u, session.delivered.size());
    EXPECT_EQ(4, session.delivered[0].message);

    session.Pump();
    EXPECT_EQ(4u, session.HeldReports()) << "still no round";
    session.loaded = true;
    session.Pump();
    EXPECT_EQ(0u, session.HeldReports());
    ASSERT_EQ(3u, session.delivered.size());
    EXPECT_EQ(37, session.delivered[1].message);
    EXPECT_EQ(10, session.delivered[2].message);
    EXPECT_EQ(5, session.delivered[2].sender);
    EXPECT_EQ(swing, session.delivered[2].data);
    EXPECT_EQ(1, session.RefusedReports()) << "the input for a golfer it does not own";

    // With the round loaded packets go straight to the check.
    Report forged = MakeReport(10, 10, 0, 6, swing);
    session.Take(forged.input);
    EXPECT_EQ(2, session.RefusedReports());
    EXPECT_EQ(0u, session.HeldReports());
    session.End();
}

TEST(NetHeldRoundPackets, OnlyAPeersRoundPacketsAreHeldAndTheHoldIsBounded) {
    struct Case {
        const char* name;
        Report report;
        bool held;
    } cases[] = {
        {"synchronisation", MakeReport(37, 37, 0, 5, std::vector<uint8_t>(702)), true},
        {"command", MakeReport(6, 6, 0, 5, Int(28230)), true},
        {"wind", MakeReport(11, 11, 0, 1, Floats(1, 2)), true},
        {"drop", MakeReport(44, 44, 0, 5, std::vector<uint8_t>(171)), true},
        {"from the transport", MakeReport(37, 37, 0, 0, std::vector<uint8_t>(702)), false},
        {"player list", MakeReport(3, 3, 0, 1, {0, 0}), false},
        {"settings", MakeReport(2, 2, 0, 1, SettingsImage(10, 1, "")), false},
        {"host lost", MakeReport(52, 52, 0, 1, {}), false},
    };
    for (Case& c : cases) EXPECT_EQ(c.held, netsession::IsRoundPacket(c.report.input)) << c.name;
    EXPECT_FALSE(netsession::IsRoundPacket(MessageInput{0, 10, 5, 0})) << "no packet";

    netsession::HeldRoundPackets hold;
    const int extra = 5;
    for (int n = 0; n < static_cast<int>(netsession::HeldRoundPackets::kMaxHeld) + extra; ++n) {
        Report r = MakeReport(8, 8, 28, 5, Int(n));
        EXPECT_EQ(n < static_cast<int>(netsession::HeldRoundPackets::kMaxHeld), hold.Hold(r.input)) << n;
    }
    EXPECT_EQ(netsession::HeldRoundPackets::kMaxHeld, hold.Size());
    EXPECT_EQ(extra, hold.Dropped());
    MessageInput first{};
    ASSERT_TRUE(hold.Next(&first));
    NetworkPacket* p = netsession::PacketOf(first);
    ASSERT_NE(nullptr, p);
    int32_t value = -1;
    std::memcpy(&value, p->GetData(), 4);
    EXPECT_EQ(extra, value) << "the oldest went first";
    EXPECT_EQ(5, netsession::SenderOf(first));
    EXPECT_EQ(28u, p->GetHeader()->GetSubType());
    hold.Clear();
    EXPECT_FALSE(hold.Next(&first));
}

// ---- the connection states ----

// A session on a service no transport serves: its connection is never made.
class ProbeSession : public InternetSessionShell {
public:
    ProbeSession() { serviceId = 0; }
    std::vector<int> ran;
    netsession::NetClock& Clock() { return netClock; }
    bool RunStateForTest() {
        PopState();
        const int state = GetState();
        if (state >= NETSESSION_CONNECT && state <= NETSESSION_FAILED) ran.push_back(state);
        return Update();
    }
};

TEST(NetSessionStates, NoConnectionFailsThenDisconnectsWithoutHanging) {
    ProbeSession session;
    session.Start();
    ASSERT_EQ(2, session.GetQueueLength());
    EXPECT_EQ(0, session.GetQueuedAt(0));  // one idle frame first
    for (int frame = 0; frame < 20 && session.GetQueueLength() > 0; ++frame) session.RunStateForTest();
    EXPECT_EQ((std::vector<int>{NETSESSION_FAILED, NETSESSION_DISCONNECT}), session.ran);
    EXPECT_EQ(0, session.GetQueueLength());
    EXPECT_EQ(netsession::kServiceInternet, InternetSessionShell().GetServiceId());
    EXPECT_EQ(netsession::kServiceDirectIP, DirectIPSessionShell().GetServiceId());
    EXPECT_EQ(netsession::kServiceLAN, LANSessionShell().GetServiceId());
    session.End();
}

// A host that is not the lobby's hub: the hub lists its game (and a player
// may ask to join it) before this machine has its answer and its lobby back.
class ReopeningSession : public NetworkSessionShell {
public:
    std::vector<std::pair<int, int32_t>> delivered;  // report and its first word
    void SetCreating(bool on) { creatingGame = on; }
    void Report(const MessageInput& m) { TakeReport(m); }

protected:
    void Deliver(const MessageInput& m) override {
        int32_t word = 0;
        if (NetworkPacket* p = netsession::PacketOf(m)) std::memcpy(&word, p->GetData(), sizeof word);
        delivered.push_back({m.message, word});
    }
};

TEST(NetSessionStates, AJoinRequestWaitsForTheLobbyThatOpensAgain) {
    ReopeningSession session;
    using Delivered = std::vector<std::pair<int, int32_t>>;
    {
        Report join = MakeReport(SHELLMSG_LOBBY_EVENT_E, SHELLMSG_LOBBY_EVENT_E, 0, 0, Int(7));
        session.SetCreating(true);
        session.Report(join.input);
    }  // the transport's packet is gone: the request keeps a copy
    session.PumpMessages();
    EXPECT_TRUE(session.delivered.empty()) << "the game's creation is still awaited";
    session.SetCreating(false);
    session.PostState(NETSESSION_OPEN_LOBBY);
    {
        Report chat = MakeReport(1082, 1082, 0, 0, Int(9));
        session.Report(chat.input);
    }
    session.PumpMessages();
    EXPECT_EQ((Delivered{{1082, 9}}), session.delivered) << "other reports go on; the request waits for the lobby";
    session.ClearStates();
    session.PumpMessages();
    EXPECT_EQ((Delivered{{1082, 9}, {SHELLMSG_LOBBY_EVENT_E, 7}}), session.delivered);
    // With the lobby open a request goes to it at once.
    Report again = MakeReport(SHELLMSG_LOBBY_EVENT_E, SHELLMSG_LOBBY_EVENT_E, 0, 0, Int(8));
    session.Report(again.input);
    EXPECT_EQ(3u, session.delivered.size());
    session.End();
}

TEST(NetSessionStates, CancelAndErrorsEmptyTheQueueFirst) {
    ProbeSession session;
    session.PostState(NETSESSION_SEND_JOIN);
    session.PostState(NETSESSION_OPEN_LOBBY);
    MessageInput cancel{0, SHELLMSG_CANCEL_CONNECT, 0, 0};
    session.OnMessage(&cancel);
    ASSERT_EQ(1, session.GetQueueLength());
    EXPECT_EQ(NETSESSION_DISCONNECT, session.GetQueuedAt(0));
    // A hole of another game sends no update.
    MessageInput hole{0, SHELLMSG_HOLE_FINISHED, 0, 12345};
    EXPECT_FALSE(session.OnGameUpdate(&hole));
}

// Waits decided at their bound: the program clock stands still (a fixed step
// nobody advances), so no time passes between setting a clock and reading it.
class StillClock : public ::testing::Test {
protected:
    void SetUp() override { platform::SetFixedStep(10); }
    void TearDown() override { platform::SetFixedStep(0); }
};

class NetSessionBoxes : public StillClock {
protected:
    void SetUp() override {
        StillClock::SetUp();
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        StillClock::TearDown();
    }
    std::vector<std::string> boxes;
};

// A transport clock that moves only when the test moves it.
uint32_t stillTransportMs = 1000;
uint32_t StillTransport() { return stillTransportMs; }

TEST_F(NetSessionBoxes, AuthenticationWaitsThirtySecondsThenFails) {
    ProbeSession session;
    session.Clock().UseSource(&StillTransport);
    // No single stamp on the clock: nothing is posted.
    session.WaitAuthentication();
    EXPECT_EQ(0, session.GetQueueLength());
    session.Login();
    ASSERT_EQ(1, session.GetQueueLength());
    EXPECT_EQ(NETSESSION_WAIT_AUTH, session.GetQueuedAt(0));
    session.ClearStates();
    session.Clock().SetTime(0, netsession::kAuthTimeout);
    session.WaitAuthentication();
    ASSERT_EQ(1, session.GetQueueLength());
    EXPECT_EQ(NETSESSION_WAIT_AUTH, session.GetQueuedAt(0));
    EXPECT_TRUE(boxes.empty());
    session.Clock().SetTime(0, netsession::kAuthTimeout + 1);
    testing_support::TempDir dir;
    {
        testing_support::ScopedEnv log("VO_DEBUG_LOG", dir.File("debug.log"));
        testing_support::ScopedEnv categories("VO_DEBUG_CATEGORIES", "Network");
        TypedDebugStrings::GetInstance()->Init();
        session.WaitAuthentication();
    }
    TypedDebugStrings::GetInstance()->Init();
    EXPECT_NE(testing_support::ReadFile(dir.File("debug.log")).find("not signed in after 30000 ms"), std::string::npos);
    EXPECT_EQ(NETSESSION_FAILED, session.GetQueuedAt(0));
    EXPECT_EQ(1u, boxes.size());
    // The stamp is gone: a second call posts nothing more.
    const int queued = session.GetQueueLength();
    session.WaitAuthentication();
    EXPECT_EQ(queued, session.GetQueueLength());
}

// The peers wait in real time: a program whose fixed-step frame clock runs
// ahead of real time (frames come faster than their step) still waits the
// sign-in's 30 s on the transport's clock.
TEST_F(NetSessionBoxes, NetworkWaitsCountTransportTimeNotFrameTime) {
    ProbeSession session;
    session.Login();
    session.ClearStates();
    platform::AdvanceClock(10 * netsession::kAuthTimeout);
    session.WaitAuthentication();
    ASSERT_EQ(1, session.GetQueueLength());
    EXPECT_EQ(NETSESSION_WAIT_AUTH, session.GetQueuedAt(0)) << "frame time alone ended the wait";
    EXPECT_TRUE(boxes.empty());
    session.ClearStates();
    net::AdvanceClockForTests(netsession::kAuthTimeout + 1);
    session.WaitAuthentication();
    EXPECT_EQ(NETSESSION_FAILED, session.GetQueuedAt(0));
    EXPECT_EQ(1u, boxes.size());
}

TEST_F(NetSessionBoxes, ErrorCodesPickTheirTextAndFailTheConnection) {
    struct Case {
        int32_t code;
        unsigned text;
    } cases[] = {{101, 27401}, {102, 27519}, {200, 27517}};
    for (const Case& c : cases) {
        ProbeSession session;
        session.PostState(NETSESSION_SEND_JOIN);
        boxes.clear();
        int32_t code = c.code;
        NetworkPacket packet(0, 0, sizeof code, reinterpret_cast<unsigned char*>(&code));
        MessageInput m{0, SHELLMSG_NETWORK_ERROR, 0, reinterpret_cast<intptr_t>(&packet)};
        session.OnMessage(&m);
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(std::string(static_cast<const char*>(GetString(c.text))), boxes[0]) << c.code;
        ASSERT_EQ(1, session.GetQueueLength());
        EXPECT_EQ(NETSESSION_FAILED, session.GetQueuedAt(0));
    }
}

// The connection lost while signing in (about to say hello, or awaiting the
// welcome) is told at once and fails the connection; once the lobby is open
// its own screen tells of it, and the session leaves its queue alone.
TEST_F(NetSessionBoxes, ALostConnectionIsToldByTheSignInOnly) {
    const struct Case {
        const char* name;
        int queued;
        bool told;
    } cases[] = {
        {"about to sign in", NETSESSION_LOGIN, true},
        {"awaiting the welcome", NETSESSION_WAIT_AUTH, true},
        {"the lobby opening", NETSESSION_OPEN_LOBBY, false},
        {"in a game", NETSESSION_SEND_UPDATE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeSession session;
        session.PostState(c.queued);
        boxes.clear();
        MessageInput lost{0, NETMSG_CONNECTION_LOST, 0, 0};
        session.OnMessage(&lost);
        ASSERT_EQ(1, session.GetQueueLength());
        if (c.told) {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(std::string(static_cast<const char*>(GetString(27519))), boxes[0]);
            EXPECT_EQ(NETSESSION_FAILED, session.GetQueuedAt(0));
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(c.queued, session.GetQueuedAt(0));
        }
    }
}

// ---- the remote control's waits ----

class RemoteControlWaits : public StillClock {};

class OnScreenRemote : public RemotePlayerControl {
public:
    OnScreenRemote() : RemotePlayerControl(0, 1) {}
    bool viewed = true;
    bool next = true;
    bool atPosition = false;
    bool swingResult = true;
    int replays = 0;
    bool IsViewed() override { return viewed; }
    bool IsNextToPlay() override { return next; }
    bool IsAtSwingPosition(Position*) override { return atPosition; }
    bool ReplaySwing() override {
        ++replays;
        return swingResult;
    }
    int PushedFront() { return GetQueueLength() > 0 ? GetQueuedAt(0) : 0; }
};

TEST_F(RemoteControlWaits, TurnStartWaitsForThePeerUntilMoreThanFifteenSeconds) {
    OnScreenRemote control;
    // The first sync wait after a remote control is made goes on at once.
    EXPECT_TRUE(RemotePlayerControl::FirstSyncPending());
    control.BeginTurnAfterSync();
    EXPECT_EQ(PLAYERCTRL_START_TURN, control.PushedFront());
    EXPECT_FALSE(RemotePlayerControl::FirstSyncPending());
    control.ClearStates();

    struct Case {
        unsigned long elapsed;
        bool viewed, next;
        int state;
    } cases[] = {
        {15000, true, true, PLAYERCTRL_SYNC_WAIT},  // exactly the limit still waits
        {15001, true, true, PLAYERCTRL_START_TURN},
        {60000, false, true, PLAYERCTRL_SYNC_WAIT},  // off screen: never times out
        {60000, true, false, PLAYERCTRL_SYNC_WAIT},  // not next to play
    };
    for (const Case& c : cases) {
        control.ClearStates();
        control.viewed = c.viewed;
        control.next = c.next;
        control.Clock().SetTime(6, c.elapsed);
        control.BeginTurnAfterSync();
        EXPECT_EQ(c.state, control.PushedFront()) << c.elapsed << " ms";
    }
}

TEST_F(RemoteControlWaits, BallAtRestWaitsTwentySeconds) {
    OnScreenRemote control;
    control.Clock().SetTime(9, 20000);
    control.RequestBallAtRest();
    EXPECT_EQ(PLAYERCTRL_TO_BALL_AT_REST, control.PushedFront());
    control.ClearStates();
    control.Clock().SetTime(9, 20001);
    control.RequestBallAtRest();
    EXPECT_EQ(PLAYERCTRL_BALL_AT_REST, control.PushedFront());
}

TEST_F(RemoteControlWaits, ASwingForAGolferOffScreenStaysQueued) {
    OnScreenRemote control;
    control.viewed = false;
    SWINGINFO_MSG swing{};
    control.ReceiveSwing(&swing);
    ASSERT_EQ(1u, control.QueuedSwings());
    control.Swing();
    EXPECT_EQ(1u, control.QueuedSwings());
    control.FlushQueues();
    EXPECT_EQ(0u, control.QueuedSwings());
}

TEST_F(RemoteControlWaits, ASwingIsReplayedOnceAddressedAndNoLaterThanFifteenSecondsInPlace) {
    OnScreenRemote control;
    SWINGINFO_MSG swing{};
    control.ReceiveSwing(&swing);
    control.ClearStates();
    // First the golfer addresses the ball; the swing waits a frame.
    control.Swing();
    EXPECT_TRUE(control.IsAddressingBall());
    EXPECT_EQ(0, control.replays);
    EXPECT_TRUE(control.IsQueued(PLAYERCTRL_SWING));
    // Still standing where the other machine swung from: it waits, up to the limit.
    control.ClearStates();
    control.atPosition = true;
    control.Clock().SetTime(8, kRemoteSwingWait);
    control.Swing();
    EXPECT_EQ(0, control.replays);
    EXPECT_EQ(1u, control.QueuedSwings());
    control.Clock().SetTime(8, kRemoteSwingWait + 1);
    control.Swing();
    EXPECT_EQ(1, control.replays);
    EXPECT_EQ(0u, control.QueuedSwings());
    // A swing the engine refuses still leaves the queue, and the ball is missed.
    control.ClearStates();
    control.swingResult = false;
    control.atPosition = false;
    control.ReceiveSwing(&swing);
    control.ClearStates();
    control.Swing();
    EXPECT_EQ(0u, control.QueuedSwings());
    EXPECT_TRUE(control.IsQueued(PLAYERCTRL_MISSED_BALL));
}

// ---- the online session's join over the real transport ----

// An online session whose reports go straight to it (no application shell)
// and whose frames the test runs.
class OnlineSession : public InternetSessionShell {
public:
    void Frame() {
        PopState();
        Update();
    }
    bool AllJoined() const { return allJoined; }
    void SetJoined(int count) { joinedCount = count; }
    netsession::NetClock& JoinClock() { return joinClock; }
    // No game settings here: the session signs in with this name.
    std::string name;
    void Login() override {
        networkCommand.Login(name.c_str(), "", 0);
        netClock.Stamp(0);
        PostState(NETSESSION_WAIT_AUTH);
    }

protected:
    void Deliver(const MessageInput& m) override { OnMessage(&m); }
};

class OnlineJoin : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        platform::SetMessageBoxHandler([this](const char* text, const char* caption, UINT) {
            boxes.push_back({text, caption});
            return answer;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        automation::ResetOnlineRole();
        nettest::NetTest::TearDown();
    }
    // Frames of the session (and of every connection) until done; bounded.
    bool RunUntil(OnlineSession& s, const std::function<bool()>& done) {
        return nettest::Eventually([&] {
            s.Frame();
            return done();
        });
    }
    static bool Queued(OnlineSession& s, int state) { return s.FindState(state, false) >= 0; }
    static std::string Text(UINT id) { return static_cast<const char*>(GetString(id)); }
    // A program hosting the online game on base + 1.
    std::unique_ptr<nettest::Program> Host(bool withGame = true) {
        auto host = std::make_unique<nettest::Program>(net::kServiceInternet);
        EXPECT_TRUE(host->cmd.SetServerAddress(""));
        EXPECT_TRUE(host->SignIn("Alex"));
        if (withGame) EXPECT_TRUE(host->cmd.CreateGame("Online Game", "", 0));
        return host;
    }
    // The session of a joiner of the host on loopback, started.
    // The module's address for the session just made (its connection is the
    // newest): the host's, or none when this one hosts.
    static void ModuleAddress(const char* address) {
        JXGameInterface* game = JXGameInterface::Create();
        BSTR text = platform::BstrFromAnsi(address);
        EXPECT_EQ(S_OK, game->SetHostIP(text));
        SysFreeString(text);
        game->Release();
    }
    static void StartJoiner(OnlineSession& s) {
        s.name = "Morgan";
        s.Start();
        ModuleAddress("127.0.0.1");
    }

    struct Box {
        std::string text, caption;
    };
    std::vector<Box> boxes;
    int answer = IDOK;
};

// A joiner whose host's address answers nothing is told so at once, as a
// direct-IP joiner is, and the session fails.
TEST_F(OnlineJoin, AHostWhereNobodyListensIsSaid) {
    OnlineSession joiner;
    StartJoiner(joiner);
    ASSERT_TRUE(RunUntil(joiner, [&] { return !boxes.empty(); }));
    EXPECT_EQ(std::string(FormatString(32220, {"127.0.0.1"})), boxes[0].text);
    EXPECT_TRUE(RunUntil(joiner, [&] { return Queued(joiner, NETSESSION_DISCONNECT) || Queued(joiner, NETSESSION_FAILED); }) ||
                joiner.GetState() == NETSESSION_DISCONNECT);
    EXPECT_EQ(1u, boxes.size());
    joiner.End();
}

// The joiner asks and waits frame by frame; the host's No is said at once
// with the session's words for a refused join, and the session fails.
TEST_F(OnlineJoin, ARefusedJoinIsSaidAtOnce) {
    auto host = Host();
    OnlineSession joiner;
    StartJoiner(joiner);
    ASSERT_TRUE(RunUntil(joiner, [&] { return joiner.GetJoinStep() == InternetSessionShell::JoinStep::kAwaitAnswer; }));
    auto asked = host->WaitFor(1069);
    ASSERT_TRUE(asked);
    for (int frame = 0; frame < 20; ++frame) joiner.Frame();
    EXPECT_TRUE(boxes.empty()) << "waiting for the host's answer";
    EXPECT_EQ(InternetSessionShell::JoinStep::kAwaitAnswer, joiner.GetJoinStep());
    ASSERT_TRUE(host->cmd.JoinRefuse(asked->word1));
    ASSERT_TRUE(RunUntil(joiner, [&] { return !boxes.empty(); }));
    EXPECT_EQ(Text(2800), boxes[0].text);
    EXPECT_EQ(Text(27478), boxes[0].caption);
    EXPECT_TRUE(Queued(joiner, NETSESSION_FAILED));
    EXPECT_EQ(InternetSessionShell::JoinStep::kNone, joiner.GetJoinStep());
    joiner.End();
}

// An accepted joiner is in the host's game and sends its golfers; a joiner
// that finds no game, or finds it started, is told so without waiting.
TEST_F(OnlineJoin, AcceptedJoinsAndJoinsThatCannotBe) {
    {
        auto host = Host();
        OnlineSession joiner;
        StartJoiner(joiner);
        std::optional<nettest::Msg> asked;
        ASSERT_TRUE(RunUntil(joiner, [&] { return (asked = host->WaitFor(1069, nullptr, 0)).has_value(); }));
        ASSERT_TRUE(host->cmd.JoinAccept(asked->word1));
        ASSERT_TRUE(RunUntil(joiner, [&] { return joiner.GetJoinStep() == InternetSessionShell::JoinStep::kNone; }));
        EXPECT_EQ(host->Id(), joiner.Network().GetHostId());
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(Queued(joiner, NETSESSION_FAILED));
        joiner.End();
        net::DestroyAllConnections();
    }
    {
        // The host's game already runs.
        auto host = Host();
        ASSERT_TRUE(host->cmd.SendGameValidate());
        OnlineSession joiner;
        StartJoiner(joiner);
        ASSERT_TRUE(RunUntil(joiner, [&] { return !boxes.empty(); }));
        EXPECT_EQ(Text(2804), boxes[0].text);
        EXPECT_EQ(Text(27478), boxes[0].caption);
        EXPECT_TRUE(Queued(joiner, NETSESSION_FAILED));
        joiner.End();
        net::DestroyAllConnections();
        boxes.clear();
    }
    {
        // Nobody opened a game at the address: said once the wait is over.
        auto host = Host(false);
        OnlineSession joiner;
        StartJoiner(joiner);
        ASSERT_TRUE(RunUntil(joiner, [&] { return joiner.GetJoinStep() == InternetSessionShell::JoinStep::kFindGame; }));
        for (int frame = 0; frame < 20; ++frame) joiner.Frame();
        EXPECT_TRUE(boxes.empty());
        joiner.JoinClock().SetTime(0, 5001);
        ASSERT_TRUE(RunUntil(joiner, [&] { return !boxes.empty(); }));
        EXPECT_EQ(Text(27446), boxes[0].text);
        EXPECT_EQ(Text(27402), boxes[0].caption);
        EXPECT_TRUE(Queued(joiner, NETSESSION_FAILED));
        EXPECT_EQ(0, host->cmd.GetNumberOfGames()) << "the joiner opened no game of its own";
        joiner.End();
    }
}

// The online host puts a request to its player while it waits for its
// players; once they are in (counted in its game, not on its port) every
// later request is refused without a word.
TEST_F(OnlineJoin, TheHostDecidesThenTakesNobodyMore) {
    OnlineSession host;
    host.name = "Alex";
    host.Start();
    ModuleAddress("");
    ASSERT_TRUE(RunUntil(host, [&] { return host.Network().GetHostId() != 0; })) << "the host opened its game";
    nettest::Program joiner(net::kServiceInternet), stranger(net::kServiceInternet);
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(joiner.SignIn("Morgan"));
    ASSERT_TRUE(stranger.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(stranger.SignIn("Stranger"));

    answer = IDNO;
    ASSERT_TRUE(stranger.cmd.JoinGame("Online Game", "", false));
    ASSERT_TRUE(RunUntil(host, [&] { return stranger.Has(1071); }));
    ASSERT_EQ(1u, boxes.size()) << "the player was asked";
    EXPECT_NE(boxes[0].text.find("Stranger"), std::string::npos);
    EXPECT_EQ(Text(2890), boxes[0].caption);

    // Said No to once, the stranger is not put to the player again.
    stranger.msgs.clear();
    ASSERT_TRUE(stranger.cmd.JoinGame("Online Game", "", false));
    ASSERT_TRUE(RunUntil(host, [&] { return stranger.Has(1071); }));
    EXPECT_EQ(1u, boxes.size());

    answer = IDYES;
    ASSERT_TRUE(joiner.cmd.JoinGame("Online Game", "", false));
    ASSERT_TRUE(RunUntil(host, [&] { return joiner.Has(1070); }));
    ASSERT_EQ(2u, boxes.size());
    ASSERT_TRUE(nettest::Eventually([&] { return host.Network().GetNumberOfPlayers() == 3; }));
    // The joiner's golfers came: all joined, though three are on the port.
    host.SetJoined(1);
    host.CheckAllJoined();
    EXPECT_TRUE(host.AllJoined());

    boxes.clear();
    answer = IDYES;
    nettest::Program late(net::kServiceInternet);
    ASSERT_TRUE(late.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(late.SignIn("Late"));
    ASSERT_TRUE(late.cmd.JoinGame("Online Game", "", false));
    ASSERT_TRUE(RunUntil(host, [&] { return late.Has(1071); }));
    EXPECT_TRUE(boxes.empty()) << "nobody is asked once the game has its players";
    EXPECT_FALSE(host.Network().IsPlayerInGame("Stranger", "Online Game"));
    EXPECT_FALSE(host.Network().IsPlayerInGame("Late", "Online Game"));
    EXPECT_EQ(2, host.Network().GetNumberOfPlayersInGame("Online Game"));
    host.End();
}

}  // namespace
