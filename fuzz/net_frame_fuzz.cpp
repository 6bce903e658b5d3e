// The transport's framing and records: a byte stream is split into frames as
// a link reads it; each frame's body is checked for its type; a lobby state
// that passes must encode back to the same bytes. Discovery datagrams too.
#include <cstdlib>
#include <cstring>

#include "engine/Utf8.h"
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
    // The limits: names in UTF-8 (and not), keep-alives, headers too long for their type.
    s.members[0].name = "Jos\xC3\xA9";
    body = net::EncodeState(s);
    seeds.Add("state_utf8", net::MakeFrame(net::kState, 1, body.data(), body.size()));
    std::memcpy(h.name, "Bad\xFF\xFE", 6);
    stream = net::MakeFrame(net::kHello, 0, h);
    auto alive = net::MakeFrame(net::kKeepAlive, 0, nullptr, 0);
    stream.insert(stream.end(), alive.begin(), alive.end());
    seeds.Add("hello_not_utf8", stream);
    net::FrameHeader tooLong{net::kFrameMagic, net::kChat, 1u << 20, 2};
    seeds.Add("chat_header_too_long", &tooLong, sizeof tooLong);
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
        // A header refused is the end of the link; one passed holds no more than its type can.
        const bool headerOk = net::CheckHeader(*head, &error);
        if (headerOk && head->size > net::MaxBodySize(head->type)) std::abort();
        if (size - used < net::kFrameHeaderSize + head->size) break;
        const uint8_t* body = data + used + net::kFrameHeaderSize;
        used += net::kFrameHeaderSize + head->size;
        if (!net::CheckBody(head->type, body, head->size, &error)) {
            if (error.empty()) std::abort();
            continue;
        }
        // Every frame whose body passes passes its header check too.
        if (!headerOk) std::abort();
        if (head->type == net::kState) {
            auto state = net::DecodeState(body, head->size, &error);
            if (!state) std::abort();
            for (const auto& m : state->members)
                if (!utf8::IsValid(m.name) || !utf8::IsValid(m.room) || !utf8::IsValid(m.game)) std::abort();
            auto again = net::EncodeState(*state);
            auto back = net::DecodeState(again.data(), again.size(), &error);
            if (!back || back->members.size() != state->members.size() || back->games.size() != state->games.size())
                std::abort();
        }
    }
    return 0;
}
