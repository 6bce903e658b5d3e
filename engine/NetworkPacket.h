// Network packets: a packed 45-byte header (ComBuf) followed by the data
// block, wrapped in a NetworkPacket object.
//
// Ownership: a sender allocates a packet with new, sets the header fields it
// needs and hands it to the session (SHELLMSG_PACKET). From then on the packet
// belongs to the receiving side, which deletes it after delivery; the sender
// never touches it again. A packet owns its header and data block; the
// constructor copies the caller's data, so the caller's buffer may change or
// go away at once.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

static_assert(std::endian::native == std::endian::little, "packet headers are little-endian");

// Packet types.
constexpr unsigned long PACKET_COMMAND = 6;
constexpr unsigned long PACKET_GAME_EVENT = 7;
constexpr unsigned long PACKET_PLAYER_INPUT = 8;

// Packet subtypes.
constexpr unsigned long PKTSUB_SHOT_TYPE = 331;
constexpr unsigned long PKTSUB_ROTATE_TO_FLAG = 432;
constexpr unsigned long PKTSUB_GOTO_HOLE = 7200;
constexpr unsigned long PKTSUB_CHANGE_CLUB = 28347;

#pragma pack(push, 1)
// The packet header as it travels: 45 bytes, no padding, little-endian.
struct ComBuf {
    uint32_t packetSize;  // header plus data, in bytes
    int32_t sender;
    uint32_t flags;
    uint32_t type;        // PACKET_ code
    uint32_t subType;     // PKTSUB_ code, or a value for some types
    uint32_t dataSize;    // bytes in the data block
    uint32_t id;
    uint32_t playerId;    // golfer the packet concerns
    uint32_t gameId;      // game the packet belongs to
    uint32_t masterId;
    uint8_t sequence;
    uint32_t sortId;      // unaligned, at byte 41

    unsigned long GetPacketSize() const { return packetSize; }
    void SetPacketSize(int v) { packetSize = static_cast<uint32_t>(v); }
    int GetSender() const { return sender; }
    void SetSender(int v) { sender = v; }
    unsigned long GetFlags() const { return flags; }
    void SetFlags(unsigned long v) { flags = static_cast<uint32_t>(v); }
    void AddFlag(unsigned long f) { flags = static_cast<uint32_t>(flags | f); }
    void RemoveFlag(unsigned long f) { flags = static_cast<uint32_t>(flags & ~f); }
    unsigned long GetType() const { return type; }
    void SetType(unsigned long v) { type = static_cast<uint32_t>(v); }
    unsigned long GetSubType() const { return subType; }
    void SetSubType(unsigned long v) { subType = static_cast<uint32_t>(v); }
    unsigned long GetDataSize() const { return dataSize; }
    void SetDataSize(unsigned long v) { dataSize = static_cast<uint32_t>(v); }
    unsigned long GetID() const { return id; }
    void SetID(unsigned long v) { id = static_cast<uint32_t>(v); }
    unsigned long GetPlayerID() const { return playerId; }
    void SetPlayerID(unsigned long v) { playerId = static_cast<uint32_t>(v); }
    unsigned long GetGameID() const { return gameId; }
    void SetGameID(unsigned long v) { gameId = static_cast<uint32_t>(v); }
    unsigned long GetMasterID() const { return masterId; }
    void SetMasterID(unsigned long v) { masterId = static_cast<uint32_t>(v); }
    unsigned char GetSequence() const { return sequence; }
    void SetSequence(unsigned char v) { sequence = v; }
    unsigned long GetSortID() const { return sortId; }
    void SetSortID(unsigned long v) { sortId = static_cast<uint32_t>(v); }
};
#pragma pack(pop)

static_assert(sizeof(ComBuf) == 45, "ComBuf is 45 bytes on the wire");

constexpr size_t kPacketHeaderSize = sizeof(ComBuf);
// Largest data block a packet may carry: the player list of a full game
// (2 + 32 * 26158 bytes) fits; in-game records are at most 702 bytes.
constexpr size_t kMaxPacketDataSize = 1000 * 1024;

class DCore {
public:
    DCore() = default;
    DCore(const DCore&) = default;
    DCore& operator=(const DCore&) { return *this; }
    virtual ~DCore() = default;
};

// Holds the header buffer; the data block follows the header in the same
// allocation. Packets are never copied: a copy would share the buffer and
// both would free it.
class PacketCore : public DCore {
public:
    PacketCore(const PacketCore&) = delete;
    PacketCore& operator=(const PacketCore&) = delete;
    ~PacketCore() override;

    ComBuf* GetHeader() const { return header; }
    // The data block, or null when the packet carries no data.
    unsigned char* GetData();
    // Bytes actually held in the data block (the header's DataSize may be
    // changed by a setter; this never is).
    unsigned long GetDataCapacity() const { return static_cast<unsigned long>(dataBytes); }

protected:
    PacketCore() = default;
    // Allocates a zeroed header and a data block of the given size.
    void Allocate(size_t dataSize);

    int32_t dataBytes = 0;       // size of the data block owned
    ComBuf* header = nullptr;    // header, data block right after it
    int32_t reserved = 0;
};

class NetworkPacket : public PacketCore {
public:
    // Fills Type, Flags and DataSize (and PacketSize) and copies size bytes
    // from data; null data with a size gives a zeroed block. A size above
    // kMaxPacketDataSize is cut to it.
    NetworkPacket(unsigned long type, unsigned long flags, unsigned long size, unsigned char* data);
    ~NetworkPacket() override;

    // Rebuilds a packet from the bytes of one received message: the header,
    // then exactly the declared data. A short or oversized buffer, or a
    // header whose sizes disagree with it, is refused (null, reason in error).
    static std::unique_ptr<NetworkPacket> FromBytes(const unsigned char* bytes, size_t length,
                                                    std::string* error = nullptr);
    // The packet's bytes for the wire: header then data block; the size
    // fields are written from the block actually held.
    std::vector<unsigned char> ToBytes() const;
};
