// The transport's wire format: framed messages over TCP between the programs
// of a network game, and the discovery datagrams of a LAN lobby.
//
// Frame: a 16-byte little-endian header, then the body.
//   offset 0  u32 magic   kFrameMagic
//   offset 4  u32 type    FrameType
//   offset 8  u32 size    body bytes (never above kMaxFrameBody)
//   offset 12 i32 sender  client id of the member the frame speaks for
//                         (stamped by the hub on everything it forwards)
// Every body is checked against its type's record size before use; texts sit
// in fixed fields and must end inside their field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace net {

constexpr uint32_t kFrameMagic = 0x31544E56;  // "VNT1"
constexpr size_t kFrameHeaderSize = 16;
// Largest body accepted: a player list of 32 golfers fits; anything larger is
// refused and the peer dropped before its body is read.
constexpr uint32_t kMaxFrameBody = 1024 * 1024;

// Name fields hold the name and its NUL.
constexpr size_t kPlayerField = 28;  // 27 characters
constexpr size_t kGameField = 36;    // 35 characters (games and rooms)
constexpr size_t kPasswordField = 33;  // 32 characters
constexpr size_t kChatField = 80;    // 79 characters
constexpr size_t kChatLineField = 112;  // "name:  text"
constexpr size_t kEventTextField = 80;

// Lobby limits.
constexpr size_t kMaxMembers = 64;
constexpr size_t kMaxRooms = 32;
constexpr size_t kMaxGames = 32;
constexpr size_t kMaxGamePlayers = 8;

enum FrameType : uint32_t {
    kHello = 1,        // member -> hub: HelloRecord
    kWelcome = 2,      // hub -> member: i32 client id
    kState = 3,        // hub -> member: the lobby (EncodeState)
    kRequest = 4,      // member -> hub: RequestRecord
    kReply = 5,        // hub -> member: ReplyRecord
    kEvent = 6,        // hub -> member: EventRecord
    kChat = 7,         // member -> hub: ChatRecord
    kChatLine = 8,     // hub -> member: ChatLineRecord
    kRelay = 9,        // member -> hub: i32 target, then a packet
    kDeliver = 10,     // hub -> member: a packet from the header's sender
    kSearchAnswer = 11,  // hub -> member: SearchAnswerRecord
    kKeepAlive = 12,   // either way: empty, sent on a link that was quiet for a while
    kRefused = 13,     // hub -> newcomer: i32 RefusalReason, then the hub closes the link
    kPing = 14,        // hub -> member: u32 token, answered at once
    kPong = 15,        // member -> hub: u32 token of the ping it answers
    kLastFrameType = kPong,
};

// Why a hub turned a newcomer away (kRefused).
enum RefusalReason : int32_t {
    kRefusedLobbyFull = 1,    // every seat or link of the lobby is taken
    kRefusedAddressFull = 2,  // the newcomer's address holds all the seats one address may
};

#pragma pack(push, 1)
struct FrameHeader {
    uint32_t magic;
    uint32_t type;
    uint32_t size;
    int32_t sender;
};
static_assert(sizeof(FrameHeader) == kFrameHeaderSize);

struct HelloRecord {
    char name[kPlayerField];
    int32_t previousId;   // id held before the hub moved, 0 for a new member
    uint16_t listenPort;  // where this member accepts if it becomes the hub
    uint16_t reserved;
};
static_assert(sizeof(HelloRecord) == 36);

enum RequestOp : uint32_t {
    kOpCreateRoom = 1,   // a room, b password
    kOpJoinRoom,         // a room, b password
    kOpLeaveRoom,
    kOpCreateGame,       // a game, args: the four multiplayer options
    kOpJoinGame,         // a game, args[0] 1 when answering an invitation
    kOpLeaveGame,
    kOpJoinAccept,       // args[0] client
    kOpJoinRefuse,       // args[0] client
    kOpInvite,           // a player
    kOpInviteDecline,    // a game
    kOpSearch,           // a player
    kOpModerator,        // a command, b argument
    kOpGameReady,
    kOpGameValidate,
    kOpGameUpdate,
    kOpGameFinal,
    kOpSetOptions,       // args: ability, control method, tees, observers
    kOpLast = kOpSetOptions,
};

struct RequestRecord {
    uint32_t requestId;
    uint32_t op;
    int32_t args[4];
    char a[kGameField];
    char b[kGameField];  // a password uses at most kPasswordField bytes
};
static_assert(sizeof(RequestRecord) == 96);

struct ReplyRecord {
    uint32_t requestId;
    int32_t result;
};

struct EventRecord {
    int32_t code;   // one of the report codes in IsHubEventCode
    int32_t word0;
    int32_t word1;
    char text[kEventTextField];
};
static_assert(sizeof(EventRecord) == 92);

struct ChatRecord {
    int32_t target;  // client id, -1 everyone in the room
    char text[kChatField];
};

struct ChatLineRecord {
    int32_t isPrivate;
    char text[kChatLineField];
};

// The answer to a user search, laid out as the screens read it.
struct SearchAnswerRecord {
    int32_t status;  // 0 not signed in, 1 in the lobby outside the rooms, 2 in a room (game: the one it is in)
    char user[26];
    char room[40];
    char game[kGameField];
};
static_assert(sizeof(SearchAnswerRecord) == 106);

struct MemberWire {
    int32_t id;
    char name[kPlayerField];
    char room[kGameField];
    char game[kGameField];
    uint32_t ipv4;     // network order
    uint16_t port;     // listen port
    uint8_t ready;
    uint8_t reserved;
};
static_assert(sizeof(MemberWire) == 112);

struct RoomWire {
    char name[kGameField];
    int32_t moderator;
    uint8_t hasPassword;
};
static_assert(sizeof(RoomWire) == 41);

struct GameWire {
    char name[kGameField];
    char room[kGameField];
    int32_t host;
    uint8_t inProgress;
    int32_t hole;
    int32_t options[4];
    uint8_t count;
    int32_t players[kMaxGamePlayers];
};
static_assert(sizeof(GameWire) == 36 + 36 + 4 + 1 + 4 + 16 + 1 + 32);

struct StateHead {
    int32_t hubId;
    uint16_t members;
    uint16_t rooms;
    uint16_t games;
};
#pragma pack(pop)

// The lobby as every member sees it.
struct Member {
    int id = 0;
    std::string name, room, game;
    uint32_t ipv4 = 0;
    uint16_t port = 0;
    bool ready = false;
};
struct Room {
    std::string name;
    int moderator = 0;
    bool hasPassword = false;
};
struct Game {
    std::string name, room;
    int host = 0;
    bool inProgress = false;
    int hole = 0;
    std::array<int32_t, 4> options{};
    std::vector<int> players;
};
struct LobbyState {
    int hubId = 0;
    std::vector<Member> members;
    std::vector<Room> rooms;
    std::vector<Game> games;

    const Member* FindMember(int id) const;
    const Member* FindMemberByName(const std::string& name) const;
    const Game* FindGame(const std::string& name) const;
    const Room* FindRoom(const std::string& name) const;
};

// Texts on the wire are UTF-8.
// Copies text into a fixed field, cut to fit with its NUL (never inside a
// UTF-8 sequence); the rest zeroed.
void PutText(char* field, size_t size, const std::string& text);
// Reads a fixed field: only when a NUL ends the text inside the field.
std::optional<std::string> GetText(const char* field, size_t size);
// A name from the network: at most max bytes of well-formed UTF-8, no
// control characters.
bool IsCleanName(const std::string& name, size_t max);
// A text from the network as it is kept and shown: bytes that are not
// well-formed UTF-8 and control characters become '?'.
std::string CleanText(const std::string& text);

std::vector<uint8_t> MakeFrame(uint32_t type, int32_t sender, const void* body, size_t size);
template <class Record>
std::vector<uint8_t> MakeFrame(uint32_t type, int32_t sender, const Record& record) {
    return MakeFrame(type, sender, &record, sizeof record);
}

// The header at the front of a stream: nullopt while fewer than 16 bytes are
// there; error set for a bad magic or an oversized body (the peer is then
// dropped).
std::optional<FrameHeader> PeekHeader(const uint8_t* data, size_t size, std::string* error);

// The exact body size a fixed-size type needs, 0 for variable-size types.
size_t FixedBodySize(uint32_t type);
// The most body bytes a frame of the type can legally hold.
size_t MaxBodySize(uint32_t type);
// A header checked before its body is read: a known type, and no more bytes
// than its type can hold. A frame that fails is refused at its header and
// the link dropped, so a link never holds more than one legal frame.
bool CheckHeader(const FrameHeader& head, std::string* error);

std::vector<uint8_t> EncodeState(const LobbyState& state);
// Refuses counts over the limits, a size that is not exactly what the counts
// need, unterminated or unclean names, and players of a game beyond its count.
std::optional<LobbyState> DecodeState(const uint8_t* body, size_t size, std::string* error);

// Report codes a hub event may carry (the transport's own reports only).
bool IsHubEventCode(int32_t code);

// Checks one frame's body for its type: size and every text field. Used by
// the hub and members before acting, and by the fuzz harness.
bool CheckBody(uint32_t type, const uint8_t* body, size_t size, std::string* error);

// Discovery datagrams (UDP, on the port picked by VO_NET_PORT_BASE).
constexpr uint32_t kQueryMagic = 0x51544E56;   // "VNTQ"
constexpr uint32_t kAnswerMagic = 0x41544E56;  // "VNTA"
#pragma pack(push, 1)
struct DiscoveryQuery {
    uint32_t magic;
    uint32_t version;
};
struct DiscoveryAnswer {
    uint32_t magic;
    uint32_t version;
    uint16_t tcpPort;
};
#pragma pack(pop)
std::optional<uint16_t> ParseDiscoveryAnswer(const uint8_t* data, size_t size);
bool IsDiscoveryQuery(const uint8_t* data, size_t size);

}  // namespace net
