// The hub's side of a link: a stream from a new member (hello, requests,
// chat lines, relayed packets) served by an in-memory lobby with a game.
#include <cstring>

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
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    net::Connection* hub = net::CreateConnection(net::kServiceDirectIP);
    hub->ServeInMemory();
    hub->Login("Host");
    hub->Request(net::kOpCreateGame, "Links");
    net::FeedHubFrames(*hub, data, size);
    MessageInput m{};
    while (hub->NextReport(&m)) {
    }
    net::DestroyConnection(hub->id);
    return 0;
}
