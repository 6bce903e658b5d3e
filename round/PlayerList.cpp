#include "round/PlayerList.h"

#include <cstring>

#include "engine/Utf8.h"

namespace playerlist {

namespace {

void PutName(uint8_t* field, const std::string& name) {
    const size_t n = utf8::CutPoint(name, kNameFieldSize - 1);
    std::memcpy(field, name.data(), n);
    // The rest of the field stays zero: always terminated.
}

std::string GetName(const uint8_t* field) {
    size_t n = 0;
    while (n < kNameFieldSize - 1 && field[n] != 0) ++n;
    return utf8::Replaced(std::string_view(reinterpret_cast<const char*>(field), n));
}

// A name field of the golfer's image: bytes that are not UTF-8 become '?'
// (the length stays).
void CleanNameField(uint8_t* field, size_t size) {
    size_t n = 0;
    while (n < size && field[n] != 0) ++n;
    const std::string clean = utf8::Replaced(std::string_view(reinterpret_cast<const char*>(field), n));
    std::memcpy(field, clean.data(), clean.size());
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool IsListedKind(uint8_t kind) { return (kind >= 10 && kind <= 13) || (kind >= 20 && kind <= 22); }

std::vector<uint8_t> Build(const std::vector<Entry>& entries) {
    const size_t count = std::min(entries.size(), kMaxEntries);
    std::vector<uint8_t> out(kCountSize + count * kEntrySize, 0);
    const uint16_t n = static_cast<uint16_t>(count);
    std::memcpy(out.data(), &n, sizeof n);
    for (size_t i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        uint8_t* at = out.data() + kCountSize + i * kEntrySize;
        at[kTypeOffset] = e.playerType;
        std::memcpy(at + kPlayerDataOffset, e.playerData.data(), std::min(e.playerData.size(), kPlayerDataSize));
        const int16_t pairing = static_cast<int16_t>(e.pairing);
        std::memcpy(at + kPairingOffset, &pairing, sizeof pairing);
        std::memcpy(at + kInformationOffset, &e.information, kInformationSize);
        std::memcpy(at + kOwnerOffset, &e.owner, sizeof e.owner);
        at[kSuspendedOffset] = e.suspended ? 1 : 0;
        PutName(at + kAliasOffset, e.alias);
        PutName(at + kGroupOffset, e.group);
    }
    return out;
}

bool Parse(const uint8_t* data, size_t size, const Origin& origin, std::vector<Entry>* entries, std::string* error) {
    if (entries) entries->clear();
    if (!data || size < kCountSize) return Fail(error, "player list shorter than its count");
    uint16_t count;
    std::memcpy(&count, data, sizeof count);
    if (count > kMaxEntries) return Fail(error, "player list count " + std::to_string(count) + " too big");
    const size_t need = kCountSize + static_cast<size_t>(count) * kEntrySize;
    if (size != need)
        return Fail(error, "player list of " + std::to_string(size) + " bytes for " + std::to_string(count) +
                               " entries (" + std::to_string(need) + " expected)");
    std::vector<Entry> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* at = data + kCountSize + i * kEntrySize;
        Entry e;
        e.playerType = at[kTypeOffset];
        if (!IsListedKind(e.playerType))
            return Fail(error, "player list entry " + std::to_string(i) + " of unknown kind " +
                                   std::to_string(e.playerType));
        std::memcpy(e.playerData.data(), at + kPlayerDataOffset, kPlayerDataSize);
        CleanNameField(e.playerData.data() + offsetof(PlayerTraits, name), sizeof(PlayerTraits::name));
        CleanNameField(e.playerData.data() + offsetof(PlayerTraits, alias), sizeof(PlayerTraits::alias));
        std::memcpy(static_cast<void*>(&e.information), at + kInformationOffset, kInformationSize);
        std::memcpy(&e.owner, at + kOwnerOffset, sizeof e.owner);
        if (at[kSuspendedOffset] > 1)
            return Fail(error, "player list entry " + std::to_string(i) + " suspended byte not 0 or 1");
        e.suspended = at[kSuspendedOffset] == 1;
        int16_t pairing;
        std::memcpy(&pairing, at + kPairingOffset, sizeof pairing);
        if (pairing < 0 || static_cast<size_t>(pairing) >= kMaxEntries)
            return Fail(error, "player list entry " + std::to_string(i) + " pairing " + std::to_string(pairing) +
                                   " out of range");
        e.pairing = pairing;
        if (origin.ownersMustBeSender && e.owner != origin.sender)
            return Fail(error, "player list entry " + std::to_string(i) + " owned by client " +
                                   std::to_string(e.owner) + ", sent by client " + std::to_string(origin.sender));
        e.alias = GetName(at + kAliasOffset);
        e.group = GetName(at + kGroupOffset);
        out.push_back(std::move(e));
    }
    if (entries) *entries = std::move(out);
    return true;
}

}  // namespace playerlist
