// A member's side of a link: whatever a hub sends (lobby states, events, chat
// lines, delivered packets, search answers) becomes reports only when it is
// well formed; every report's packet is read within its size.
#include <cstring>

#include "engine/Utf8.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/net/LobbyService.h"
#include "engine/ShellInput.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    net::LobbyState s;
    s.hubId = 1;
    for (int id : {1, 2}) {
        net::Member m;
        m.id = id;
        m.name = id == 1 ? "Host" : "Me";
        m.game = "Links";
        s.members.push_back(m);
    }
    net::Game g;
    g.name = "Links";
    g.host = 1;
    g.players = {1, 2};
    s.games.push_back(g);
    auto body = net::EncodeState(s);
    auto stream = net::MakeFrame(net::kState, 1, body.data(), body.size());
    auto add = [&](const std::vector<uint8_t>& f) { stream.insert(stream.end(), f.begin(), f.end()); };
    float wind[2] = {1, 2};
    NetworkPacket p(11, 0, 8, reinterpret_cast<unsigned char*>(wind));
    auto bytes = p.ToBytes();
    add(net::MakeFrame(net::kDeliver, 1, bytes.data(), bytes.size()));
    net::EventRecord e{};
    e.code = 1069;
    e.word1 = 1;
    net::PutText(e.text, sizeof e.text, "Host would like to join your game.");
    add(net::MakeFrame(net::kEvent, 1, e));
    net::ChatLineRecord c{};
    net::PutText(c.text, sizeof c.text, "Host:  hi");
    add(net::MakeFrame(net::kChatLine, 1, c));
    seeds.Add("hub", stream);
    // The limits: texts that are not UTF-8, keep-alives from the hub, a
    // header too long for its type.
    net::PutText(c.text, sizeof c.text, "Host:  \xC3(");
    add(net::MakeFrame(net::kChatLine, 1, c));
    add(net::MakeFrame(net::kKeepAlive, 1, nullptr, 0));
    net::PutText(e.text, sizeof e.text, "\xFFMallory would like to join your game.");
    add(net::MakeFrame(net::kEvent, 1, e));
    add(net::MakeFrame(net::kPing, 1, static_cast<uint32_t>(7)));
    seeds.Add("hub_not_utf8", stream);
    seeds.Add("refused", net::MakeFrame(net::kRefused, 1, static_cast<int32_t>(net::kRefusedLobbyFull)));
    net::FrameHeader tooLong{net::kFrameMagic, net::kEvent, 1u << 20, 1};
    seeds.Add("event_header_too_long", &tooLong, sizeof tooLong);
}

namespace {
// Reports the transport makes with a text (chat lines and its own events).
bool HasText(int message) { return message == 4 || message == 1065 || net::IsHubEventCode(message); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    net::Connection member(999, net::kServiceLAN);
    size_t used = 0;
    for (;;) {
        std::string error;
        auto head = net::PeekHeader(data + used, size - used, &error);
        // As the link reads: a header refused ends it.
        if (!head || !net::CheckHeader(*head, &error) || size - used < net::kFrameHeaderSize + head->size) break;
        member.OnHubFrame(*head, data + used + net::kFrameHeaderSize, head->size);
        used += net::kFrameHeaderSize + head->size;
    }
    MessageInput m{};
    unsigned sum = 0;
    size_t reports = 0;
    while (member.NextReport(&m)) {
        if (++reports > net::kMaxReports) std::abort();
        if (m.message == 1080 || m.message == 1124 || !m.lParam) continue;
        auto* packet = reinterpret_cast<NetworkPacket*>(m.lParam);
        const unsigned char* d = packet->GetData();
        for (unsigned long i = 0; i < packet->GetDataCapacity(); ++i) sum += d[i];
        // Texts reach the screens as UTF-8 only.
        if (HasText(m.message) && packet->GetDataCapacity() > 8) {
            const char* text = reinterpret_cast<const char*>(d + 8);
            if (!utf8::IsValid(std::string(text, strnlen(text, packet->GetDataCapacity() - 8)))) std::abort();
        }
        volatile unsigned sink = sum;
        (void)sink;
    }
    return 0;
}
