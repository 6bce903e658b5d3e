// A user-search answer: the record parser, straight and inside a packet. A
// record it accepts must hold terminated names within their fields and a
// known status, and build back into the same fields.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/NetworkPacket.h"
#include "fuzz/support/FuzzSupport.h"
#include "online/UserSearchRecord.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    UserSearchRecord full = usersearch::Make(1, "Robin", "Main Lobby", "Morning Round");
    const auto* bytes = reinterpret_cast<const unsigned char*>(&full);
    seeds.Add("full", std::vector<unsigned char>(bytes, bytes + sizeof full));
    seeds.Add("short_game", std::vector<unsigned char>(bytes, bytes + usersearch::kGameOffset + 14));
    seeds.Add("minimal", std::vector<unsigned char>(bytes, bytes + usersearch::kMinRecordSize));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    usersearch::Answer answer;
    std::string error;
    if (usersearch::Parse(data, size, &answer, &error)) {
        if (answer.user.size() >= UserSearchRecord::kUserBytes || answer.room.size() >= UserSearchRecord::kRoomBytes ||
            answer.game.size() >= UserSearchRecord::kGameBytes || answer.status < 0 ||
            answer.status > usersearch::kMaxStatus)
            std::abort();
        UserSearchRecord back = usersearch::Make(answer.status, answer.user, answer.room, answer.game);
        if (answer.user != back.user || answer.room != back.room || answer.game != back.game) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    NetworkPacket packet(usersearch::kUserSearchPacketType, 0, static_cast<unsigned long>(size),
                         const_cast<unsigned char*>(data));
    usersearch::Answer viaPacket;
    bool ok = usersearch::ParsePacket(&packet, &viaPacket);
    if (size <= kMaxPacketDataSize && ok != usersearch::Parse(data, size, nullptr)) std::abort();
    return 0;
}
