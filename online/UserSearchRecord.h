// The answer to a user search, and the request to go to a found user's room.
// Both travel as one fixed little-endian record:
//   offset 0   int32     status (answer: the user's status code; request: found flag)
//   offset 4   26 bytes  user name, NUL-terminated
//   offset 30  40 bytes  room name, NUL-terminated
//   offset 70  1..36     game name, NUL-terminated, to the end of the record
// The transport sends an answer as a packet of type kUserSearchPacketType
// whose data block is exactly these bytes (the game field may be short).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class PacketCore;

#pragma pack(push, 1)
struct UserSearchRecord {
    static constexpr size_t kUserBytes = 26;
    static constexpr size_t kRoomBytes = 40;
    static constexpr size_t kGameBytes = 36;

    int32_t status;
    char user[kUserBytes];
    char room[kRoomBytes];
    char game[kGameBytes];
};
#pragma pack(pop)

static_assert(offsetof(UserSearchRecord, user) == 4);
static_assert(offsetof(UserSearchRecord, room) == 30);
static_assert(offsetof(UserSearchRecord, game) == 70);

namespace usersearch {

constexpr size_t kGameOffset = offsetof(UserSearchRecord, game);
// Shortest record: an empty game name (its NUL only).
constexpr size_t kMinRecordSize = kGameOffset + 1;
constexpr size_t kMaxRecordSize = sizeof(UserSearchRecord);
// Packet type of a search answer on the wire.
constexpr unsigned long kUserSearchPacketType = 1082;
// Status codes an answer may carry; the status text is text kStatusTextBase + status.
constexpr int32_t kMaxStatus = 2;
constexpr unsigned kStatusTextBase = 2886;

struct Answer {
    int32_t status = 0;
    std::string user;
    std::string room;
    std::string game;
};

// Reads one record of size bytes. Refused (false, reason in error): a size
// outside kMinRecordSize..kMaxRecordSize, a field without its NUL, a status
// outside 0..kMaxStatus, a name holding a control character.
bool Parse(const unsigned char* data, size_t size, Answer* out, std::string* error = nullptr);
// The answer carried by a received packet: its type must be a search answer
// and only the bytes the packet holds are read.
bool ParsePacket(PacketCore* packet, Answer* out, std::string* error = nullptr);
// A record with each text cut to fit its field with its NUL; the rest zero.
UserSearchRecord Make(int32_t status, const std::string& user, const std::string& room, const std::string& game);

}  // namespace usersearch
