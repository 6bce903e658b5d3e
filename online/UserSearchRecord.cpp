/*
 * Turns search records from bytes into strings and back, checking whatever comes in. ParsePacket
 * checks the packet's type and sizes, then hands its block to Parse, which reads the fields and
 * writes the caller's Answer only after the last check has passed, so a refused record leaves it
 * as it was. Make goes the other way and cuts long text instead of refusing it. Nothing is kept
 * between calls.
 */
#include "online/UserSearchRecord.h"

#include <algorithm>
#include <cstring>

#include "engine/NetworkPacket.h"

namespace usersearch {

namespace {

// Answers false so that a check can set the reason and refuse in one statement; a null error drops
// the reason.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// The text of a field up to its NUL; false when the field has none.
bool FieldText(const unsigned char* field, size_t size, std::string* out) {
    const void* end = std::memchr(field, 0, size);
    if (!end) return false;
    out->assign(reinterpret_cast<const char*>(field), static_cast<const unsigned char*>(end) - field);
    return true;
}

// The cast keeps bytes from 128 up out of the range below 32 where char is signed, so accented
// names pass.
bool HasControl(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

// At least one zero byte always remains at the end: a 30-character user name in the 26-byte field
// keeps its first 25.
void CopyField(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

bool Parse(const unsigned char* data, size_t size, Answer* out, std::string* error) {
    if (!data || size < kMinRecordSize) return Fail(error, "search answer too short");
    if (size > kMaxRecordSize) return Fail(error, "search answer too long");
    Answer a;
    std::memcpy(&a.status, data, sizeof a.status);
    if (!FieldText(data + offsetof(UserSearchRecord, user), UserSearchRecord::kUserBytes, &a.user))
        return Fail(error, "search answer user name not terminated");
    if (!FieldText(data + offsetof(UserSearchRecord, room), UserSearchRecord::kRoomBytes, &a.room))
        return Fail(error, "search answer room name not terminated");
    // The game field has no fixed length: an 80-byte record leaves 10 bytes for it, so at most 9
    // characters and the NUL.
    if (!FieldText(data + kGameOffset, size - kGameOffset, &a.game))
        return Fail(error, "search answer game name not terminated");
    if (a.status < 0 || a.status > kMaxStatus) return Fail(error, "search answer status unknown");
    if (HasControl(a.user) || HasControl(a.room) || HasControl(a.game))
        return Fail(error, "search answer name holds a control character");
    if (out) *out = std::move(a);
    return true;
}

bool ParsePacket(PacketCore* packet, Answer* out, std::string* error) {
    if (!packet || !packet->GetHeader()) return Fail(error, "search answer without a packet");
    const ComBuf* header = packet->GetHeader();
    if (header->GetType() != kUserSearchPacketType) return Fail(error, "packet is not a search answer");
    // Only what the packet holds, and no more than its header declares.
    size_t size = packet->GetDataCapacity();
    if (header->GetDataSize() != size) return Fail(error, "search answer sizes disagree");
    return Parse(packet->GetData(), size, out, error);
}

UserSearchRecord Make(int32_t status, const std::string& user, const std::string& room, const std::string& game) {
    UserSearchRecord r{};
    r.status = status;
    CopyField(r.user, sizeof r.user, user);
    CopyField(r.room, sizeof r.room, room);
    CopyField(r.game, sizeof r.game, game);
    return r;
}

}  // namespace usersearch
