// A member's side of a link: whatever a hub sends (lobby states, events, chat
// lines, delivered packets, search answers) becomes reports only when it is
// well formed; every report's packet is read within its size.
#include <cstring>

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
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    net::Connection member(999, net::kServiceLAN);
    size_t used = 0;
    for (;;) {
        std::string error;
        auto head = net::PeekHeader(data + used, size - used, &error);
        if (!head || size - used < net::kFrameHeaderSize + head->size) break;
        member.OnHubFrame(*head, data + used + net::kFrameHeaderSize, head->size);
        used += net::kFrameHeaderSize + head->size;
    }
    MessageInput m{};
    unsigned sum = 0;
    while (member.NextReport(&m)) {
        if (m.message == 1080 || m.message == 1124 || !m.lParam) continue;
        auto* packet = reinterpret_cast<NetworkPacket*>(m.lParam);
        const unsigned char* d = packet->GetData();
        for (unsigned long i = 0; i < packet->GetDataCapacity(); ++i) sum += d[i];
        volatile unsigned sink = sum;
        (void)sink;
    }
    return 0;
}
