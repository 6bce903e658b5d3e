// The hub's side of a link: a stream from a new member (hello, requests,
// chat lines, relayed packets) served by an in-memory lobby with a game.
#include <cstring>

#include "engine/Utf8.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/net/LobbyService.h"
#include "engine/ShellInput.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    net::HelloRecord h{};
    net::PutText(h.name, sizeof h.name, "Mallory");
    auto stream = net::MakeFrame(net::kHello, 0, h);
    auto add = [&](const std::vector<uint8_t>& f) { stream.insert(stream.end(), f.begin(), f.end()); };
    net::RequestRecord r{};
    r.op = net::kOpJoinGame;
    net::PutText(r.a, sizeof r.a, "Links");
    add(net::MakeFrame(net::kRequest, 0, r));
    r.op = net::kOpCreateRoom;
    net::PutText(r.a, sizeof r.a, "Club");
    net::PutText(r.b, sizeof r.b, "pw");
    add(net::MakeFrame(net::kRequest, 0, r));
    net::ChatRecord c{};
    c.target = -1;
    net::PutText(c.text, sizeof c.text, "hi");
    add(net::MakeFrame(net::kChat, 0, c));
    NetworkPacket p(8, 0, 4, nullptr);
    auto bytes = p.ToBytes();
    std::vector<uint8_t> body(4, 0xFF);
    body.insert(body.end(), bytes.begin(), bytes.end());
    add(net::MakeFrame(net::kRelay, 0, body.data(), body.size()));
    seeds.Add("member", stream);
    // The limits: a chat flood over the rate, texts that are not UTF-8, a
    // keep-alive, a frame before hello, a header too long for its type.
    stream = net::MakeFrame(net::kHello, 0, h);
    net::PutText(c.text, sizeof c.text, "caf\xE9 \xFF");
    for (int i = 0; i < 40; ++i) add(net::MakeFrame(net::kChat, 0, c));
    add(net::MakeFrame(net::kKeepAlive, 0, nullptr, 0));
    add(net::MakeFrame(net::kPong, 0, static_cast<uint32_t>(1)));
    seeds.Add("chat_flood", stream);
    std::memcpy(h.name, "\xC0\xAFroot", 7);
    seeds.Add("hello_not_utf8", net::MakeFrame(net::kHello, 0, h));
    seeds.Add("chat_before_hello", net::MakeFrame(net::kChat, 0, c));
    net::FrameHeader tooLong{net::kFrameMagic, net::kRequest, 4096, 0};
    stream = net::MakeFrame(net::kHello, 0, h);
    stream.insert(stream.end(), reinterpret_cast<uint8_t*>(&tooLong), reinterpret_cast<uint8_t*>(&tooLong) + sizeof tooLong);
    seeds.Add("request_header_too_long", stream);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    net::Connection* hub = net::CreateConnection(net::kServiceDirectIP);
    hub->ServeInMemory();
    hub->Login("Host");
    hub->Request(net::kOpCreateGame, "Links");
    net::FeedHubFrames(*hub, data, size);
    // Whatever came, the lobby holds only clean names.
    for (const auto& member : hub->State().members)
        if (!net::IsCleanName(member.name, net::kPlayerField - 1)) std::abort();
    MessageInput m{};
    size_t reports = 0;
    while (hub->NextReport(&m)) ++reports;
    if (reports > net::kMaxReports) std::abort();
    net::DestroyConnection(hub->id);
    return 0;
}
