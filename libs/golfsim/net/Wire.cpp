/*
 * Turns lobby data into framed bytes and back, and judges received bytes before their fields are
 * used. A received frame goes through PeekHeader, then CheckHeader, which bounds the size by type,
 * and then CheckBody once the body has arrived. Records are copied with memcpy between byte
 * buffers and packed structs, because a position in a stream need not be aligned for them.
 * EncodeState and DecodeState mirror each other: a head with three counts, then members, rooms and
 * games in that order, so a change to one needs the same change in the other. The code keeps no
 * state between calls.
 */
#include "libs/golfsim/net/Wire.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "engine/Utf8.h"

namespace net {

namespace {
// Queries and answers must carry exactly this number, so programs with different numbers do not
// find each other.
constexpr uint32_t kDiscoveryVersion = 1;

// Returns false so that a check can give its reason and fail in one statement; a null error just
// drops the text.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}
}  // namespace

// The pointer leads into `members`, so it holds only until that vector changes or the state is
// destroyed.
const Member* LobbyState::FindMember(int id) const {
    for (const auto& m : members)
        if (m.id == id) return &m;
    return nullptr;
}

// Letter case is ignored, so "Anna" finds "ANNA". If several names match, the first in the list is
// returned.
const Member* LobbyState::FindMemberByName(const std::string& name) const {
    for (const auto& m : members)
        if (strcasecmp(m.name.c_str(), name.c_str()) == 0) return &m;
    return nullptr;
}

const Game* LobbyState::FindGame(const std::string& name) const {
    for (const auto& g : games)
        if (strcasecmp(g.name.c_str(), name.c_str()) == 0) return &g;
    return nullptr;
}

const Room* LobbyState::FindRoom(const std::string& name) const {
    for (const auto& r : rooms)
        if (strcasecmp(r.name.c_str(), name.c_str()) == 0) return &r;
    return nullptr;
}

// The last byte is kept for the NUL, so size must be at least 1. A 4-byte field leaves 3 bytes for
// text, and two 2-byte letters are cut to one. Clearing the whole field first ends the text and
// keeps stale memory off the wire.
void PutText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), utf8::CutPoint(text, size - 1));
}

std::optional<std::string> GetText(const char* field, size_t size) {
    // The search stops at the end of the field, where strlen would run on into the next one. A
    // field that starts with NUL gives an empty string, not nullopt.
    const void* end = std::memchr(field, 0, size);
    if (!end) return std::nullopt;
    return std::string(field, static_cast<const char*>(end) - field);
}

namespace {
// C0 controls, DEL, and the C1 controls as UTF-8 (U+0080 to U+009F).
bool IsControlAt(const std::string& text, size_t at) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and count
    // as below 32.
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 32 || c == 127) return true;
    // U+0085 is C2 85 and matches, while C2 A0, the no-break space, does not. Testing only the
    // upper bound relies on well-formed text, so callers check that first.
    return c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}
}  // namespace

// max counts bytes, not letters. Emptiness is not tested here; CheckBody and DecodeState do that
// where a name is required.
bool IsCleanName(const std::string& name, size_t max) {
    if (name.size() > max || !utf8::IsValid(name)) return false;
    // Stepping by byte is enough: in well-formed UTF-8 a continuation byte lies between 0x80 and
    // 0xBF, so it is never taken for a control or for 0xC2.
    for (size_t i = 0; i < name.size(); ++i)
        if (IsControlAt(name, i)) return false;
    return true;
}

std::string CleanText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t n = utf8::SequenceAt(text, at);
        if (n == 0 || IsControlAt(text, at)) {
            out.push_back('?');
            // A control character is skipped whole, so C2 85 becomes a single '?'. A malformed
            // byte is passed alone, so the text after it is still read and the loop always moves
            // on.
            at += n ? n : 1;
            continue;
        }
        out.append(text, at, n);
        at += n;
    }
    return out;
}

// The header is copied as it lies in memory, so the wire's little-endian order needs a
// little-endian machine. The size is not limited here; the receiver's PeekHeader refuses a body
// above kMaxFrameBody.
std::vector<uint8_t> MakeFrame(uint32_t type, int32_t sender, const void* body, size_t size) {
    FrameHeader h{kFrameMagic, type, static_cast<uint32_t>(size), sender};
    std::vector<uint8_t> out(kFrameHeaderSize + size);
    std::memcpy(out.data(), &h, sizeof h);
    // An empty body may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size) std::memcpy(out.data() + kFrameHeaderSize, body, size);
    return out;
}

std::optional<FrameHeader> PeekHeader(const uint8_t* data, size_t size, std::string* error) {
    // Leaves *error untouched, so the caller should pass it in empty to tell "wait for more" from
    // a refusal.
    if (size < kFrameHeaderSize) return std::nullopt;
    FrameHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != kFrameMagic) {
        Fail(error, "bad frame magic");
        return std::nullopt;
    }
    if (h.size > kMaxFrameBody) {
        Fail(error, "frame of " + std::to_string(h.size) + " bytes is over the limit of " +
                        std::to_string(kMaxFrameBody));
        return std::nullopt;
    }
    return h;
}

size_t FixedBodySize(uint32_t type) {
    switch (type) {
        case kHello: return sizeof(HelloRecord);
        case kWelcome: return sizeof(int32_t);
        case kRequest: return sizeof(RequestRecord);
        case kReply: return sizeof(ReplyRecord);
        case kEvent: return sizeof(EventRecord);
        case kChat: return sizeof(ChatRecord);
        case kChatLine: return sizeof(ChatLineRecord);
        case kSearchAnswer: return sizeof(SearchAnswerRecord);
        case kRefused: return sizeof(int32_t);
        case kPing:
        case kPong: return sizeof(uint32_t);
        // Reached by kState, kRelay and kDeliver, but also by kKeepAlive and unknown numbers, so 0
        // does not show that a type is legal.
        default: return 0;
    }
}

size_t MaxBodySize(uint32_t type) {
    if (size_t fixed = FixedBodySize(type)) return fixed;
    switch (type) {
        case kState:
            // A full lobby takes 10 + 64 * 112 + 32 * 41 + 32 * 130 = 12650 bytes.
            return sizeof(StateHead) + kMaxMembers * sizeof(MemberWire) + kMaxRooms * sizeof(RoomWire) +
                   kMaxGames * sizeof(GameWire);
        case kRelay:
        case kDeliver: return kMaxFrameBody;
        // kKeepAlive ends here, so CheckHeader refuses one that declares any body.
        default: return 0;
    }
}

bool CheckHeader(const FrameHeader& head, std::string* error) {
    // The type has to be tested first: MaxBodySize gives 0 for an unknown one, and an empty frame
    // would then pass the size test.
    if (head.type < kHello || head.type > kLastFrameType) return Fail(error, "unknown frame type " + std::to_string(head.type));
    const size_t max = MaxBodySize(head.type);
    // Only the upper bound is tested. A hello declaring 20 bytes passes here and is refused by
    // CheckBody, which wants exactly 36.
    if (head.size > max)
        return Fail(error, "frame type " + std::to_string(head.type) + " declares " + std::to_string(head.size) +
                               " bytes, at most " + std::to_string(max) + " are legal");
    return true;
}

std::vector<uint8_t> EncodeState(const LobbyState& state) {
    StateHead head{state.hubId, static_cast<uint16_t>(state.members.size()),
                   static_cast<uint16_t>(state.rooms.size()), static_cast<uint16_t>(state.games.size())};
    // The buffer is sized once from the counts and the loops below write through p without further
    // checks, so they must write exactly the records summed here.
    std::vector<uint8_t> out(sizeof head + head.members * sizeof(MemberWire) + head.rooms * sizeof(RoomWire) +
                             head.games * sizeof(GameWire));
    uint8_t* p = out.data();
    std::memcpy(p, &head, sizeof head);
    p += sizeof head;
    for (const auto& m : state.members) {
        // Zeroed so that the reserved byte goes out as 0 and not as stray memory.
        MemberWire w{};
        w.id = m.id;
        PutText(w.name, sizeof w.name, m.name);
        PutText(w.room, sizeof w.room, m.room);
        PutText(w.game, sizeof w.game, m.game);
        w.ipv4 = m.ipv4;
        w.port = m.port;
        w.ready = m.ready ? 1 : 0;
        std::memcpy(p, &w, sizeof w);
        p += sizeof w;
    }
    for (const auto& r : state.rooms) {
        RoomWire w{};
        PutText(w.name, sizeof w.name, r.name);
        w.moderator = r.moderator;
        w.hasPassword = r.hasPassword ? 1 : 0;
        std::memcpy(p, &w, sizeof w);
        p += sizeof w;
    }
    for (const auto& g : state.games) {
        GameWire w{};
        PutText(w.name, sizeof w.name, g.name);
        PutText(w.room, sizeof w.room, g.room);
        w.host = g.host;
        w.inProgress = g.inProgress ? 1 : 0;
        w.hole = g.hole;
        for (int i = 0; i < 4; ++i) w.options[i] = g.options[i];
        // Keeps the count inside the fixed array: a game with 10 players is sent with its first 8.
        w.count = static_cast<uint8_t>(std::min(g.players.size(), kMaxGamePlayers));
        for (size_t i = 0; i < w.count; ++i) w.players[i] = g.players[i];
        std::memcpy(p, &w, sizeof w);
        p += sizeof w;
    }
    return out;
}

// One malformed record refuses the whole state; a partly filled lobby is never returned.
std::optional<LobbyState> DecodeState(const uint8_t* body, size_t size, std::string* error) {
    StateHead head;
    if (size < sizeof head) {
        Fail(error, "lobby state shorter than its head");
        return std::nullopt;
    }
    std::memcpy(&head, body, sizeof head);
    // Bounding the counts first keeps the size sum and the loops small, whatever the sender wrote.
    if (head.members > kMaxMembers || head.rooms > kMaxRooms || head.games > kMaxGames) {
        Fail(error, "lobby state counts over the limits");
        return std::nullopt;
    }
    const size_t need = sizeof head + head.members * sizeof(MemberWire) + head.rooms * sizeof(RoomWire) +
                        head.games * sizeof(GameWire);
    // This exact match lets the loops advance p without checks of their own. Two members, one room
    // and no game need 10 + 224 + 41 = 275 bytes.
    if (size != need) {
        Fail(error, "lobby state of " + std::to_string(size) + " bytes, its counts need " + std::to_string(need));
        return std::nullopt;
    }
    LobbyState s;
    s.hubId = head.hubId;
    const uint8_t* p = body + sizeof head;
    // Writes out only when the field is terminated and clean, so each record test below can chain
    // these calls and stop at the first bad field.
    auto text = [&](const char* f, size_t n, size_t max, std::string& out) {
        auto t = GetText(f, n);
        if (!t || !IsCleanName(*t, max)) return false;
        out = *t;
        return true;
    };
    for (int i = 0; i < head.members; ++i, p += sizeof(MemberWire)) {
        MemberWire w;
        std::memcpy(&w, p, sizeof w);
        Member m;
        m.id = w.id;
        // Ids must be positive: elsewhere 0 stands for a new member and -1 for everyone in the
        // room. Empty texts pass, so a member with no room or game still decodes.
        if (m.id <= 0 || !text(w.name, sizeof w.name, kPlayerField - 1, m.name) ||
            !text(w.room, sizeof w.room, kGameField - 1, m.room) ||
            !text(w.game, sizeof w.game, kGameField - 1, m.game)) {
            Fail(error, "lobby state member record malformed");
            return std::nullopt;
        }
        m.ipv4 = w.ipv4;
        m.port = w.port;
        m.ready = w.ready != 0;
        s.members.push_back(std::move(m));
    }
    for (int i = 0; i < head.rooms; ++i, p += sizeof(RoomWire)) {
        RoomWire w;
        std::memcpy(&w, p, sizeof w);
        Room r;
        if (!text(w.name, sizeof w.name, kGameField - 1, r.name) || r.name.empty()) {
            Fail(error, "lobby state room record malformed");
            return std::nullopt;
        }
        r.moderator = w.moderator;
        r.hasPassword = w.hasPassword != 0;
        s.rooms.push_back(std::move(r));
    }
    for (int i = 0; i < head.games; ++i, p += sizeof(GameWire)) {
        GameWire w;
        std::memcpy(&w, p, sizeof w);
        Game g;
        // The count is tested here because the copy of players below trusts it and would otherwise
        // read past the array.
        if (!text(w.name, sizeof w.name, kGameField - 1, g.name) || g.name.empty() ||
            !text(w.room, sizeof w.room, kGameField - 1, g.room) || w.count > kMaxGamePlayers) {
            Fail(error, "lobby state game record malformed");
            return std::nullopt;
        }
        // The host and player ids are not matched against the member list, so FindMember may give
        // null for them.
        g.host = w.host;
        g.inProgress = w.inProgress != 0;
        g.hole = w.hole;
        for (int k = 0; k < 4; ++k) g.options[k] = w.options[k];
        g.players.assign(w.players, w.players + w.count);
        s.games.push_back(std::move(g));
    }
    return s;
}

// CheckBody refuses an event whose code is not listed, so a new report has to be added here before
// receivers accept it.
bool IsHubEventCode(int32_t code) {
    switch (code) {
        case 52:    // host lost
        case 53:    // a player left the game
        case 1039:  // a player's connection was lost
        case 1069:  // join request (to the game's host)
        case 1070:  // joined
        case 1071:  // join refused
        case 1074:  // invitation
        case 1076:  // invitation declined
        case 1080:  // lobby error
            return true;
        default:
            return false;
    }
}

bool CheckBody(uint32_t type, const uint8_t* body, size_t size, std::string* error) {
    const size_t fixed = FixedBodySize(type);
    // Settles the size before the cases below copy a full record out of body; they do not test it
    // again. Types without a fixed size are left to their own cases.
    if (fixed && size != fixed)
        return Fail(error, "frame type " + std::to_string(type) + " of " + std::to_string(size) +
                               " bytes, its record is " + std::to_string(fixed));
    switch (type) {
        case kHello: {
            HelloRecord r;
            std::memcpy(&r, body, sizeof r);
            auto name = GetText(r.name, sizeof r.name);
            // The hello name must be clean and not empty. The other records below are tested only
            // for termination, so their texts may still hold control characters or malformed
            // UTF-8.
            if (!name || name->empty() || !IsCleanName(*name, kPlayerField - 1))
                return Fail(error, "hello with an unterminated or unclean name");
            return true;
        }
        case kWelcome: return true;
        // The decoded lobby is thrown away; a caller that wants it decodes the body again.
        case kState: return DecodeState(body, size, error).has_value();
        case kRequest: {
            RequestRecord r;
            std::memcpy(&r, body, sizeof r);
            if (r.op < 1 || r.op > kOpLast) return Fail(error, "request with an unknown operation");
            if (!GetText(r.a, sizeof r.a) || !GetText(r.b, sizeof r.b))
                return Fail(error, "request with an unterminated text");
            return true;
        }
        case kReply: return true;
        case kEvent: {
            EventRecord r;
            std::memcpy(&r, body, sizeof r);
            if (!IsHubEventCode(r.code)) return Fail(error, "event with code " + std::to_string(r.code));
            if (!GetText(r.text, sizeof r.text)) return Fail(error, "event with an unterminated text");
            return true;
        }
        case kChat: {
            ChatRecord r;
            std::memcpy(&r, body, sizeof r);
            if (!GetText(r.text, sizeof r.text)) return Fail(error, "chat with an unterminated text");
            return true;
        }
        case kChatLine: {
            ChatLineRecord r;
            std::memcpy(&r, body, sizeof r);
            if (!GetText(r.text, sizeof r.text)) return Fail(error, "chat line with an unterminated text");
            return true;
        }
        case kRelay:
            // A body of exactly 4 bytes passes: a target followed by an empty packet.
            if (size < sizeof(int32_t)) return Fail(error, "relay without its target");
            return true;
        // The packet is opaque at this level, so whoever reads it has to check its contents and
        // length.
        case kDeliver: return true;
        case kSearchAnswer: {
            SearchAnswerRecord r;
            std::memcpy(&r, body, sizeof r);
            if (!GetText(r.user, sizeof r.user) || !GetText(r.room, sizeof r.room) || !GetText(r.game, sizeof r.game))
                return Fail(error, "search answer with an unterminated text");
            return true;
        }
        case kKeepAlive:
            if (size != 0) return Fail(error, "keep-alive with a body");
            return true;
        case kRefused: {
            int32_t reason;
            std::memcpy(&reason, body, sizeof reason);
            // A new RefusalReason must be added to this test, or receivers treat the refusal
            // itself as malformed.
            if (reason != kRefusedLobbyFull && reason != kRefusedAddressFull)
                return Fail(error, "refusal with reason " + std::to_string(reason));
            return true;
        }
        case kPing:
        case kPong: return true;
        default:
            return Fail(error, "unknown frame type " + std::to_string(type));
    }
}

std::optional<uint16_t> ParseDiscoveryAnswer(const uint8_t* data, size_t size) {
    DiscoveryAnswer a;
    // A datagram arrives whole or not at all, so the size must match exactly, here 10 bytes, and
    // there is no waiting for more.
    if (size != sizeof a) return std::nullopt;
    std::memcpy(&a, data, sizeof a);
    // Port 0 is refused because no host can be reached on it.
    if (a.magic != kAnswerMagic || a.version != kDiscoveryVersion || a.tcpPort == 0) return std::nullopt;
    return a.tcpPort;
}

bool IsDiscoveryQuery(const uint8_t* data, size_t size) {
    DiscoveryQuery q;
    if (size != sizeof q) return false;
    std::memcpy(&q, data, sizeof q);
    // A query with the right magic but another version is not recognised.
    return q.magic == kQueryMagic && q.version == kDiscoveryVersion;
}

}  // namespace net
