// Received packets: NetworkPacket::FromBytes. A packet it accepts must give
// back exactly the bytes it came from. Then the round's checks of a peer's
// packet: the record size of its type, and a turn record's fields and the
// synchronisation rule when it is one.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/NetworkPacket.h"
#include "fuzz/support/FuzzSupport.h"
#include "engine/Player.h"
#include "engine/SwingInfo.h"
#include "round/PeerPackets.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    unsigned char text[] = "hello from the tee";
    NetworkPacket empty(6, 0, 0, nullptr);
    seeds.Add("empty", empty.ToBytes());
    NetworkPacket small(12, 3, sizeof text, text);
    small.GetHeader()->SetSender(2);
    small.GetHeader()->SetSequence(7);
    seeds.Add("small", small.ToBytes());
    NetworkPacket zeroed(40, 1, 700, nullptr);
    seeds.Add("zeroed", zeroed.ToBytes());
    // The round's own packets.
    PlayerInformation info{};
    peer::SetInfoState(info, 169);
    SWINGINFO_MSG swing{};
    const struct {
        const char* name;
        NetworkPacket* packet;
    } made[] = {{"command", peer::MakeCommand(28205, 0, 1)},
                {"sync", peer::MakeSynchronize(&info, 0, 2)},
                {"turnstart", peer::MakeTurnStart(&info, 1, 0)},
                {"swing", peer::MakeSwing(&swing, 0, 3)},
                {"finish", peer::MakeFinishTurn(0, 1)}};
    for (const auto& m : made) {
        if (!m.packet) continue;
        seeds.Add(m.name, m.packet->ToBytes());
        delete m.packet;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto packet = NetworkPacket::FromBytes(data, size, &error);
    if (!packet) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<unsigned char> back = packet->ToBytes();
    if (back.size() != size || std::memcmp(back.data(), data, size) != 0) std::abort();
    if (packet->GetDataCapacity() != packet->GetHeader()->dataSize) std::abort();
    if (!peer::HasRecordSize(packet.get())) return 0;
    if (packet->GetHeader()->dataSize == sizeof(PlayerInformation) && packet->GetData()) {
        PlayerInformation record;
        std::memcpy(&record, packet->GetData(), sizeof record);
        volatile uint32_t sink = static_cast<uint32_t>(peer::InfoState(record)) ^
                                 static_cast<uint32_t>(peer::InfoHole(record)) ^
                                 static_cast<uint32_t>(peer::InfoStrokes(record)) ^ peer::InfoFlags(record);
        (void)sink;
        (void)peer::DecideSync(record, peer::SyncView{});
    }
    return 0;
}
