// Network packets: header layout, data ownership, rebuilding from received bytes.
#include "engine/NetworkPacket.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

static_assert(sizeof(ComBuf) == 45);
static_assert(offsetof(ComBuf, packetSize) == 0);
static_assert(offsetof(ComBuf, sender) == 4);
static_assert(offsetof(ComBuf, flags) == 8);
static_assert(offsetof(ComBuf, type) == 12);
static_assert(offsetof(ComBuf, subType) == 16);
static_assert(offsetof(ComBuf, dataSize) == 20);
static_assert(offsetof(ComBuf, id) == 24);
static_assert(offsetof(ComBuf, playerId) == 28);
static_assert(offsetof(ComBuf, gameId) == 32);
static_assert(offsetof(ComBuf, masterId) == 36);
static_assert(offsetof(ComBuf, sequence) == 40);
static_assert(offsetof(ComBuf, sortId) == 41);

// A packet handed over must be deletable through any base, and never copied.
static_assert(std::has_virtual_destructor_v<DCore>);
static_assert(!std::is_copy_constructible_v<NetworkPacket>);
static_assert(!std::is_copy_assignable_v<NetworkPacket>);

uint32_t ReadLE32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Each setter writes its value little-endian at its offset and touches no
// other byte; each getter reads it back.
TEST(ComBufTest, AccessorsReadAndWriteTheirOwnBytes) {
    struct Case {
        const char* name;
        size_t offset;
        size_t width;
        std::function<void(ComBuf&)> set;
        std::function<uint32_t(const ComBuf&)> get;
    };
    const uint32_t v = 0xA1B2C3D4;
    const std::vector<Case> cases = {
        {"PacketSize", 0, 4, [&](ComBuf& h) { h.SetPacketSize(int(v)); }, [](const ComBuf& h) { return uint32_t(h.GetPacketSize()); }},
        {"Sender", 4, 4, [&](ComBuf& h) { h.SetSender(int(v)); }, [](const ComBuf& h) { return uint32_t(h.GetSender()); }},
        {"Flags", 8, 4, [&](ComBuf& h) { h.SetFlags(v); }, [](const ComBuf& h) { return uint32_t(h.GetFlags()); }},
        {"Type", 12, 4, [&](ComBuf& h) { h.SetType(v); }, [](const ComBuf& h) { return uint32_t(h.GetType()); }},
        {"SubType", 16, 4, [&](ComBuf& h) { h.SetSubType(v); }, [](const ComBuf& h) { return uint32_t(h.GetSubType()); }},
        {"DataSize", 20, 4, [&](ComBuf& h) { h.SetDataSize(v); }, [](const ComBuf& h) { return uint32_t(h.GetDataSize()); }},
        {"ID", 24, 4, [&](ComBuf& h) { h.SetID(v); }, [](const ComBuf& h) { return uint32_t(h.GetID()); }},
        {"PlayerID", 28, 4, [&](ComBuf& h) { h.SetPlayerID(v); }, [](const ComBuf& h) { return uint32_t(h.GetPlayerID()); }},
        {"GameID", 32, 4, [&](ComBuf& h) { h.SetGameID(v); }, [](const ComBuf& h) { return uint32_t(h.GetGameID()); }},
        {"MasterID", 36, 4, [&](ComBuf& h) { h.SetMasterID(v); }, [](const ComBuf& h) { return uint32_t(h.GetMasterID()); }},
        {"Sequence", 40, 1, [&](ComBuf& h) { h.SetSequence(0xD4); }, [](const ComBuf& h) { return uint32_t(h.GetSequence()); }},
        {"SortID", 41, 4, [&](ComBuf& h) { h.SetSortID(v); }, [](const ComBuf& h) { return uint32_t(h.GetSortID()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char raw[sizeof(ComBuf)] = {};
        auto* h = reinterpret_cast<ComBuf*>(raw);
        c.set(*h);
        const uint32_t expected = c.width == 4 ? v : 0xD4;
        EXPECT_EQ(c.get(*h), expected);
        if (c.width == 4) {
            EXPECT_EQ(ReadLE32(raw + c.offset), v);
        } else {
            EXPECT_EQ(raw[c.offset], 0xD4);
        }
        for (size_t i = 0; i < sizeof raw; ++i) {
            if (i < c.offset || i >= c.offset + c.width) {
                EXPECT_EQ(raw[i], 0) << "byte " << i;
            }
        }
    }
}

TEST(ComBufTest, AddAndRemoveFlag) {
    ComBuf h{};
    h.SetFlags(0x1);
    h.AddFlag(0x40);
    EXPECT_EQ(h.GetFlags(), 0x41u);
    h.RemoveFlag(0x1);
    EXPECT_EQ(h.GetFlags(), 0x40u);
}

TEST(NetworkPacketTest, ConstructorCopiesTheCallersData) {
    int32_t command = 28205;
    auto* packet = new NetworkPacket(PACKET_COMMAND, 65, sizeof command, reinterpret_cast<unsigned char*>(&command));
    command = 0;  // the sender keeps changing its variable

    ComBuf* h = packet->GetHeader();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetType(), PACKET_COMMAND);
    EXPECT_EQ(h->GetFlags(), 65u);
    EXPECT_EQ(h->GetDataSize(), 4u);
    EXPECT_EQ(h->GetPacketSize(), 49u);
    unsigned char* data = packet->GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data, reinterpret_cast<unsigned char*>(&command));
    int32_t read = 0;
    std::memcpy(&read, data, 4);
    EXPECT_EQ(read, 28205);

    // The receiver owns it and may delete it through the base.
    DCore* owned = packet;
    delete owned;
}

TEST(NetworkPacketTest, RecordSizedDataIsCopiedWhole) {
    std::vector<unsigned char> record(702);
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<unsigned char>(i * 7);
    NetworkPacket packet(PACKET_GAME_EVENT, 0, record.size(), record.data());
    const std::vector<unsigned char> expected = record;
    std::fill(record.begin(), record.end(), 0);
    ASSERT_EQ(packet.GetHeader()->GetDataSize(), 702u);
    EXPECT_EQ(std::memcmp(packet.GetData(), expected.data(), expected.size()), 0);
}

TEST(NetworkPacketTest, EmptyPacketHasNoData) {
    NetworkPacket packet(PACKET_PLAYER_INPUT, 0, 0, nullptr);
    EXPECT_EQ(packet.GetHeader()->GetDataSize(), 0u);
    EXPECT_EQ(packet.GetData(), nullptr);
    EXPECT_EQ(packet.ToBytes().size(), kPacketHeaderSize);
}

TEST(NetworkPacketTest, NullDataWithASizeGivesAZeroedBlock) {
    NetworkPacket packet(PACKET_PLAYER_INPUT, 0, 8, nullptr);
    ASSERT_NE(packet.GetData(), nullptr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(packet.GetData()[i], 0);
}

TEST(NetworkPacketTest, BytesRoundTrip) {
    int32_t club = 3;
    NetworkPacket sent(PACKET_PLAYER_INPUT, 0, 4, reinterpret_cast<unsigned char*>(&club));
    ComBuf* h = sent.GetHeader();
    h->SetSubType(PKTSUB_CHANGE_CLUB);
    h->SetPlayerID(2);
    h->SetGameID(1);
    h->SetSequence(9);
    h->SetSortID(0x01020304);

    const std::vector<unsigned char> wire = sent.ToBytes();
    ASSERT_EQ(wire.size(), 49u);
    std::string error;
    auto got = NetworkPacket::FromBytes(wire.data(), wire.size(), &error);
    ASSERT_NE(got, nullptr) << error;
    EXPECT_EQ(std::memcmp(got->GetHeader(), h, sizeof(ComBuf)), 0);
    int32_t read = 0;
    std::memcpy(&read, got->GetData(), 4);
    EXPECT_EQ(read, 3);
    EXPECT_NE(got->GetData(), wire.data() + kPacketHeaderSize);
}

// The sizes a header declares are checked against the bytes that arrived;
// each buffer is exactly as long as the case says, so a read past its end
// shows under the address sanitizer.
TEST(NetworkPacketTest, ReceivedBytesThatDisagreeWithTheHeaderAreRefused) {
    auto wireOf = [](uint32_t declaredData, size_t presentData, uint32_t packetSize) {
        ComBuf h{};
        h.SetType(PACKET_COMMAND);
        h.SetDataSize(declaredData);
        h.SetPacketSize(int(packetSize));
        std::vector<unsigned char> w(sizeof h + presentData, 0x5A);
        std::memcpy(w.data(), &h, sizeof h);
        return w;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* why;  // the check that refuses it
    };
    std::vector<Case> cases = {
        {"empty", {}, "shorter than its 45-byte header"},
        {"shorter than the header", std::vector<unsigned char>(44, 0), "shorter than its 45-byte header"},
        {"data shorter than declared", wireOf(4, 3, 48), "declares 4 data bytes but only 3 arrived"},
        {"header only, data declared", wireOf(538, 0, 45 + 538), "declares 538 data bytes but only 0 arrived"},
        // One stray byte after the data, the packet size field counting it.
        {"data longer than declared", wireOf(4, 5, 50), "declares 4 data bytes but 5 arrived"},
        {"declared size over the limit", wireOf(0xFFFFFFF0u, 16, 61), "more than the limit"},
        {"packet size field disagrees", wireOf(4, 4, 100), "packet size field 100 does not match the 49 bytes"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<unsigned char[]> exact;
        if (!c.bytes.empty()) {
            exact.reset(new unsigned char[c.bytes.size()]);
            std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
        }
        std::string error;
        EXPECT_EQ(NetworkPacket::FromBytes(exact.get(), c.bytes.size(), &error), nullptr);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(NetworkPacketTest, ReceivedEmptyPacketIsAccepted) {
    NetworkPacket sent(PACKET_PLAYER_INPUT, 0, 0, nullptr);
    sent.GetHeader()->SetSubType(PKTSUB_ROTATE_TO_FLAG);
    const auto wire = sent.ToBytes();
    auto got = NetworkPacket::FromBytes(wire.data(), wire.size());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetHeader()->GetSubType(), PKTSUB_ROTATE_TO_FLAG);
    EXPECT_EQ(got->GetData(), nullptr);
}

// A header whose DataSize was changed after construction never makes the
// packet send more bytes than it holds.
TEST(NetworkPacketTest, WireSizeFollowsTheHeldBlock) {
    int32_t hole = 5;
    NetworkPacket packet(PACKET_GAME_EVENT, 65, 4, reinterpret_cast<unsigned char*>(&hole));
    packet.GetHeader()->SetDataSize(4000);
    const auto wire = packet.ToBytes();
    ASSERT_EQ(wire.size(), 49u);
    EXPECT_NE(NetworkPacket::FromBytes(wire.data(), wire.size()), nullptr);
}

}  // namespace
