// A running host program (signed in on the LAN, its game created, in game
// setup) takes forged and malformed frames from a third party on loopback:
// each is refused and logged, the program still serves its lobby, and it ends
// cleanly afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/NetworkPacket.h"
#include "libs/golfsim/net/Wire.h"
#include "tests/support/NetForger.h"
#include "tests/support/NetProgram.h"
#include "tests/support/Png.h"
#include "tests/support/ScriptedRun.h"

namespace ts = testing_support;

namespace {

constexpr const char* kForgedGameName = "Forged";
constexpr const char* kHostName = "Hostess";

// Signs in, creates the game, then answers the forger's join request with Yes.
std::string HostScript(const ts::NetProgram& p) {
    return ts::SignInLines(kHostName) + ts::CreateGameLines(p, kForgedGameName) +
           "0 wait file " + p.Path("asked") + "\n"
           "1000 screenshot " + p.Path("join.png") + "\n"
           "1200 click 462 373\n"
           "0 wait file " + p.Path("release") + "\n"
           "500 screenshot " + p.Path("after.png") + "\n"
           "1000 quit\n";
}

std::vector<uint8_t> Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

// An in-game packet as a member relays it: target, then header and data.
std::vector<uint8_t> RelayBody(int32_t target, uint32_t type, uint32_t subType, uint32_t playerId,
                               const std::vector<uint8_t>& data) {
    ComBuf h{};
    h.type = type;
    h.subType = subType;
    h.dataSize = static_cast<uint32_t>(data.size());
    h.packetSize = static_cast<uint32_t>(sizeof h + data.size());
    h.playerId = playerId;
    std::vector<uint8_t> body = Bytes(&target, 4);
    auto head = Bytes(&h, sizeof h);
    body.insert(body.end(), head.begin(), head.end());
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

// Refusal lines of the host's network log (the transport's and the session's).
std::vector<std::string> Refusals(const ts::NetProgram& p) {
    std::vector<std::string> lines;
    for (const auto& line : p.LogLines())
        if (line.find("efused") != std::string::npos) lines.push_back(line);
    return lines;
}
size_t CountRefusals(const ts::NetProgram& p) { return Refusals(p).size(); }

// Waits for a refusal after the first `before` ones, holding `why` (bounded
// by the host's end and the safety net only).
bool RefusalLogged(const ts::NetProgram& p, size_t before, const std::string& why = "") {
    auto logged = [&] {
        auto lines = Refusals(p);
        for (size_t k = before; k < lines.size(); ++k)
            if (lines[k].find(why) != std::string::npos) return true;
        return false;
    };
    return ts::PollUntil([&] { return logged() || !p.Running(); }) && logged();
}

struct FrameCase {
    std::string name;
    bool hello;  // say hello first
    std::function<void(ts::NetForger&)> send;
    bool dropped;  // the hub closes the link
};

std::vector<FrameCase> FrameCases() {
    std::vector<FrameCase> cases;
    auto frame = [](uint32_t type, size_t size) {
        return [type, size](ts::NetForger& f) { f.SendFrame(type, std::vector<uint8_t>(size, 0)); };
    };
    // Short and long records of every frame type (an empty keep-alive is right).
    struct Sized {
        uint32_t type;
        size_t size;
    };
    const Sized types[] = {{net::kWelcome, 4}, {net::kRequest, sizeof(net::RequestRecord)},
                           {net::kReply, sizeof(net::ReplyRecord)}, {net::kEvent, sizeof(net::EventRecord)},
                           {net::kChat, sizeof(net::ChatRecord)}, {net::kChatLine, sizeof(net::ChatLineRecord)},
                           {net::kSearchAnswer, sizeof(net::SearchAnswerRecord)}};
    cases.push_back({"hello short", false, frame(net::kHello, sizeof(net::HelloRecord) - 1), true});
    cases.push_back({"hello long", false, frame(net::kHello, sizeof(net::HelloRecord) + 1), true});
    for (const Sized& t : types) {
        cases.push_back({"type " + std::to_string(t.type) + " short", true, frame(t.type, t.size - 1), true});
        cases.push_back({"type " + std::to_string(t.type) + " long", true, frame(t.type, t.size + 1), true});
    }
    cases.push_back({"state short", true, frame(net::kState, 3), true});
    cases.push_back({"state long", true, frame(net::kState, 4096), true});
    cases.push_back({"relay short", true, frame(net::kRelay, 3), true});
    cases.push_back({"relay long", true, [](ts::NetForger& f) {
                         auto body = RelayBody(-1, 6, 0, 0, {1, 2, 3, 4});
                         body.resize(body.size() + 9, 0xAA);  // more bytes than the packet declares
                         f.SendFrame(net::kRelay, body);
                     }, false});
    cases.push_back({"deliver from a member", true, frame(net::kDeliver, 60), true});
    cases.push_back({"keep-alive long", true, frame(net::kKeepAlive, 1), true});
    cases.push_back({"unknown type", true, frame(99, 8), true});
    cases.push_back({"bad magic", false, [](ts::NetForger& f) {
                         uint8_t junk[32];
                         std::memset(junk, 'X', sizeof junk);
                         f.SendRaw(junk, sizeof junk);
                     }, true});
    cases.push_back({"request before hello", false, [](ts::NetForger& f) {
                         net::RequestRecord r{};
                         r.op = net::kOpCreateGame;
                         net::PutText(r.a, sizeof r.a, "Sneaky");
                         f.SendRecord(net::kRequest, r);
                     }, true});
    // A 10 MB declared message: refused from its header, the body never read.
    cases.push_back({"10 MB message", true, [](ts::NetForger& f) {
                         f.SendFrame(net::kChat, std::vector<uint8_t>(4096, 'A'), 0, 10u * 1024 * 1024);
                     }, true});
    cases.push_back({"unterminated chat", true, [](ts::NetForger& f) {
                         net::ChatRecord c{};
                         c.target = -1;
                         std::memset(c.text, 'A', sizeof c.text);
                         f.SendRecord(net::kChat, c);
                     }, true});
    cases.push_back({"unterminated hello name", false, [](ts::NetForger& f) {
                         net::HelloRecord h{};
                         std::memset(h.name, 'A', sizeof h.name);
                         f.SendRecord(net::kHello, h);
                     }, true});
    // Shell message ids as hub events: a member cannot inject reports.
    for (int32_t code : {1029, 1112}) {
        cases.push_back({"event " + std::to_string(code), true, [code](ts::NetForger& f) {
                             net::EventRecord e{};
                             e.code = code;
                             f.SendRecord(net::kEvent, e);
                         }, true});
    }
    return cases;
}

// In-game packets the forger may not send (it hosts nothing and owns no
// golfer): refused by the hub or the host's session, the link kept.
struct PacketCase {
    const char* name;
    uint32_t type, subType, playerId;
    std::vector<uint8_t> data;
    const char* why;  // in the refusal line
};
const PacketCase kPacketCases[] = {
    {"swing for the host's golfer", 10, 0, 0, std::vector<uint8_t>(538, 0), "does not own"},
    {"command for the host's golfer", 6, 0, 0, {0, 0, 0, 0}, "does not own"},
    {"club change for the host's golfer", 8, 28347, 0, {1, 0, 0, 0}, "does not own"},
    {"player input of a wrong size", 8, 0, 0, std::vector<uint8_t>(16, 0), "player input packet of 16 bytes"},
    {"settings from a client", 2, 0, 0, std::vector<uint8_t>(64, 0), "not the host"},
    {"start from a client", 1029, 0, 0, {}, "not the host"},
    {"wind from a client", 11, 0, 0, std::vector<uint8_t>(8, 0), "not the host"},
    {"shell id 1112 as a packet", 1112, 0, 0, {}, "not carried"},
    {"go-to-hole past the course", 7, 7200, 0, {99, 0, 0, 0}, "outside the course"},
};

TEST(NetForgedEndToEnd, HostProgramRefusesForgedFramesAndGoesOn) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::NetProgram host;
    host.Start(base, HostScript(host));
    ASSERT_TRUE(host.WaitForFile("ready.png", ts::kHungRunMs)) << host.Output() << host.Log();
    auto port = ts::DiscoverHub(base, ts::kHungRunMs);
    ASSERT_TRUE(port.has_value()) << "no hub answered on the discovery port\n" << host.Log();

    for (const FrameCase& c : FrameCases()) {
        SCOPED_TRACE(c.name);
        ts::NetForger forger;
        ASSERT_TRUE(forger.Connect(*port));
        if (c.hello) {
            ASSERT_GT(forger.Hello("Forger"), 0);
        }
        const size_t before = CountRefusals(host);
        c.send(forger);
        EXPECT_TRUE(RefusalLogged(host, before)) << host.Log();
        if (c.dropped) {
            EXPECT_TRUE(forger.ClosedWithin(ts::kHungRunMs));
        }
    }

    // Asks to join the game; whether the host lets it in or not, in-game
    // packets for golfers it does not own and host-only kinds are refused.
    ts::NetForger member;
    ASSERT_TRUE(member.Connect(*port));
    const int me = member.Hello("Forger");
    ASSERT_GT(me, 0);
    auto joined = member.Request(net::kOpJoinGame, kForgedGameName);
    ASSERT_TRUE(joined.has_value());
    host.Release("asked");  // the host says yes to the join request
    int hostId = 0;
    bool inGame = false;
    auto state = member.StateWhere([me](const net::LobbyState& s) {
        const net::Game* g = s.FindGame(kForgedGameName);
        return g && std::find(g->players.begin(), g->players.end(), me) != g->players.end();
    });
    if (!state) state = member.LatestState(0);
    if (const net::Game* g = state ? state->FindGame(kForgedGameName) : nullptr) {
        hostId = g->host;
        inGame = std::find(g->players.begin(), g->players.end(), me) != g->players.end();
    }
    EXPECT_NE(hostId, 0) << "the lobby does not list the created game";
    EXPECT_TRUE(inGame) << "the host did not let the forger in";
    for (const PacketCase& c : kPacketCases) {
        SCOPED_TRACE(c.name);
        const size_t before = CountRefusals(host);
        for (int32_t target : {-1, hostId})
            member.SendFrame(net::kRelay, RelayBody(target, c.type, c.subType, c.playerId, c.data));
        EXPECT_TRUE(RefusalLogged(host, before, c.why)) << host.Log();
    }
    // The link stays open and served: a harmless request after them is answered.
    EXPECT_TRUE(member.Request(net::kOpSearch, kHostName).has_value());

    // The host still answers: a newcomer is welcomed and sees the game.
    ts::NetForger late;
    ASSERT_TRUE(late.Connect(*port));
    ASSERT_GT(late.Hello("Latecomer"), 0);
    auto lobby = late.StateWhere([](const net::LobbyState& s) { return s.FindGame(kForgedGameName) != nullptr; });
    ASSERT_TRUE(lobby.has_value());
    const net::Game* game = lobby->FindGame(kForgedGameName);
    ASSERT_NE(game, nullptr);
    const net::Member* hostMember = lobby->FindMember(game->host);
    ASSERT_NE(hostMember, nullptr);
    EXPECT_EQ(kHostName, hostMember->name);
    EXPECT_TRUE(host.Running());

    host.Release("release");
    auto r = host.Finish(ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << "the host did not end\n" << host.Output();
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code) << host.Output();
    for (const char* shot : {"lobby.png", "create.png", "setup.png", "ready.png", "join.png", "after.png"}) {
        ts::Image img;
        EXPECT_TRUE(ts::ReadPng(host.Path(shot), &img)) << shot;
        ts::Keep(host.Path(shot), std::string("forged-") + shot);
    }
}

}  // namespace
