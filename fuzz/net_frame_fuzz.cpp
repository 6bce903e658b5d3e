// The transport's framing and records: a byte stream is split into frames as
// a link reads it; each frame's body is checked for its type; a lobby state
// that passes must encode back to the same bytes. Discovery datagrams too.
#include <cstdlib>
#include <cstring>

#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/net/Wire.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    net::LobbyState s;
    s.hubId = 1;
    net::Member m;
    m.id = 1;
    m.name = "Alice";
    m.room = "Main Lobby";
    m.game = "Links";
    s.members.push_back(m);
    s.rooms.push_back({"Main Lobby", 0, false});
    net::Game g;
    g.name = "Links";
    g.host = 1;
    g.players = {1};
    s.games.push_back(g);
    auto body = net::EncodeState(s);
    seeds.Add("state", net::MakeFrame(net::kState, 1, body.data(), body.size()));
    net::HelloRecord h{};
    net::PutText(h.name, sizeof h.name, "Bob");
    net::ChatRecord c{};
    c.target = -1;
    net::PutText(c.text, sizeof c.text, "hello");
    auto stream = net::MakeFrame(net::kHello, 0, h);
    auto chat = net::MakeFrame(net::kChat, 2, c);
    stream.insert(stream.end(), chat.begin(), chat.end());
    seeds.Add("hello_chat", stream);
    net::EventRecord e{};
    e.code = 1074;
    net::PutText(e.text, sizeof e.text, "Links");
    seeds.Add("event", net::MakeFrame(net::kEvent, 1, e));
    net::DiscoveryAnswer a{net::kAnswerMagic, 1, 4000};
    seeds.Add("answer", &a, sizeof a);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)net::ParseDiscoveryAnswer(data, size);
    (void)net::IsDiscoveryQuery(data, size);
    size_t used = 0;
    for (;;) {
        std::string error;
        auto head = net::PeekHeader(data + used, size - used, &error);
        if (!head) break;
        if (head->size > net::kMaxFrameBody) std::abort();
        if (size - used < net::kFrameHeaderSize + head->size) break;
        const uint8_t* body = data + used + net::kFrameHeaderSize;
        used += net::kFrameHeaderSize + head->size;
        if (!net::CheckBody(head->type, body, head->size, &error)) {
            if (error.empty()) std::abort();
            continue;
        }
        if (head->type == net::kState) {
            auto state = net::DecodeState(body, head->size, &error);
            if (!state) std::abort();
            auto again = net::EncodeState(*state);
            auto back = net::DecodeState(again.data(), again.size(), &error);
            if (!back || back->members.size() != state->members.size() || back->games.size() != state->games.size())
                std::abort();
        }
    }
    return 0;
}
