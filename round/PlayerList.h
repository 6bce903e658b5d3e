// The player-list record a network game passes between host and clients: a
// 16-bit count, then one fixed-size entry per golfer (kind, the golfer's
// stored state, its turn record, owner, suspended flag, alias and group).
// Built and read here with every size checked; a short, long or inconsistent
// record is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Player.h"

namespace playerlist {

constexpr size_t kCountSize = 2;
constexpr size_t kEntrySize = 26158;
constexpr size_t kTypeOffset = 0;
constexpr size_t kPlayerDataOffset = 1;
constexpr size_t kPlayerDataSize = 25414;
constexpr size_t kInformationOffset = 25415;
constexpr size_t kInformationSize = 702;
constexpr size_t kOwnerOffset = 26117;
constexpr size_t kSuspendedOffset = 26121;
constexpr size_t kAliasOffset = 26122;
constexpr size_t kGroupOffset = 26140;
constexpr size_t kNameFieldSize = 18;
// The golfer's pairing, carried in the player data (a 16-bit field of the
// engine's image), so clients pair golfers as the host did.
constexpr size_t kPairingOffset = kPlayerDataOffset + offsetof(BasePlayer, engine16b);
// More golfers than any game holds: a count above it is refused.
constexpr size_t kMaxEntries = 64;

static_assert(sizeof(BasePlayer) == kPlayerDataSize);
static_assert(sizeof(PlayerInformation) == kInformationSize);
static_assert(kGroupOffset + kNameFieldSize == kEntrySize);

struct Entry {
    uint8_t playerType = 0;
    std::vector<uint8_t> playerData = std::vector<uint8_t>(kPlayerDataSize);
    PlayerInformation information{};
    int32_t owner = 0;
    bool suspended = false;
    std::string alias;  // at most 17 characters
    std::string group;  // at most 17 characters
    int pairing = 0;    // 0 to kMaxEntries - 1
};

// The record for the entries; names longer than 17 characters are cut.
std::vector<uint8_t> Build(const std::vector<Entry>& entries);

// Who may have sent a record: on the host a client sends its own golfers
// (every owner must be the sender); on a client only the host sends the list.
struct Origin {
    int sender = 0;
    bool ownersMustBeSender = false;
};

// Reads a record. False (reason in error) when the size is not exactly the
// count's, the count is above kMaxEntries, a kind is unknown, a suspended
// byte is not 0 or 1, a pairing is outside 0 to kMaxEntries - 1, or an
// owner is not the sender where it must be.
// Names are read only up to their field and always come back terminated;
// bytes of the golfer's name and alias, of the entry's alias and group, that
// are not UTF-8 come back as '?'.
bool Parse(const uint8_t* data, size_t size, const Origin& origin, std::vector<Entry>* entries,
           std::string* error);

// Player kinds a list may carry: 10 to 13 and their remote forms 20 to 22.
bool IsListedKind(uint8_t kind);

}  // namespace playerlist
