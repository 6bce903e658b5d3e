#include "engine/NetworkPacket.h"

#include <algorithm>
#include <cstring>
#include <new>

PacketCore::~PacketCore() {
    delete[] reinterpret_cast<unsigned char*>(header);
    header = nullptr;
}

void PacketCore::Allocate(size_t dataSize) {
    auto* block = new unsigned char[kPacketHeaderSize + dataSize]();
    header = new (block) ComBuf{};
    dataBytes = static_cast<int32_t>(dataSize);
}

unsigned char* PacketCore::GetData() {
    if (!header || dataBytes <= 0) return nullptr;
    return reinterpret_cast<unsigned char*>(header) + kPacketHeaderSize;
}

NetworkPacket::NetworkPacket(unsigned long type, unsigned long flags, unsigned long size, unsigned char* data) {
    const size_t n = std::min<size_t>(size, kMaxPacketDataSize);
    Allocate(n);
    if (data && n > 0) std::memcpy(GetData(), data, n);
    header->SetType(type);
    header->SetFlags(flags);
    header->SetDataSize(n);
    header->SetPacketSize(static_cast<int>(kPacketHeaderSize + n));
}

NetworkPacket::~NetworkPacket() = default;

std::unique_ptr<NetworkPacket> NetworkPacket::FromBytes(const unsigned char* bytes, size_t length,
                                                        std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<NetworkPacket> {
        if (error) *error = why;
        return nullptr;
    };
    if (!bytes || length < kPacketHeaderSize)
        return fail("packet shorter than its " + std::to_string(kPacketHeaderSize) + "-byte header (" +
                    std::to_string(length) + " bytes)");
    ComBuf head;
    std::memcpy(&head, bytes, kPacketHeaderSize);
    const size_t declared = head.dataSize;
    const size_t present = length - kPacketHeaderSize;
    if (declared > kMaxPacketDataSize)
        return fail("packet declares " + std::to_string(declared) + " data bytes, more than the limit of " +
                    std::to_string(kMaxPacketDataSize));
    if (declared > present)
        return fail("packet declares " + std::to_string(declared) + " data bytes but only " +
                    std::to_string(present) + " arrived");
    if (declared < present)
        return fail("packet declares " + std::to_string(declared) + " data bytes but " + std::to_string(present) +
                    " arrived");
    if (head.packetSize != length)
        return fail("packet size field " + std::to_string(head.packetSize) + " does not match the " +
                    std::to_string(length) + " bytes received");

    auto packet = std::make_unique<NetworkPacket>(head.type, head.flags, declared,
                                                  const_cast<unsigned char*>(bytes + kPacketHeaderSize));
    *packet->header = head;
    return packet;
}

std::vector<unsigned char> NetworkPacket::ToBytes() const {
    const size_t n = static_cast<size_t>(dataBytes);
    std::vector<unsigned char> out(kPacketHeaderSize + n);
    ComBuf head = *header;
    head.SetDataSize(n);
    head.SetPacketSize(static_cast<int>(kPacketHeaderSize + n));
    std::memcpy(out.data(), &head, kPacketHeaderSize);
    if (n > 0) std::memcpy(out.data() + kPacketHeaderSize, reinterpret_cast<const unsigned char*>(header) + kPacketHeaderSize, n);
    return out;
}
