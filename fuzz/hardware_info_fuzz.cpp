// The "Hardware Info" registry record: HardwareInfo::ReadFromRegistry and the
// comparison with this machine. Only a 288-byte value is taken, and it writes
// back to the same bytes.
//
// Input: the record's 288 bytes, then how this machine differs from it
// (struct Change below, zeros where the input ends). Input of 288 bytes or
// fewer is the whole registry value (a short one is refused); with the
// change's first byte's top bit set the whole input is the value (a long one,
// refused).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/BaseUtil.h"
#include "frontend/RenderSettingsShell.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/registry.h"

namespace {

const std::string kKey = std::string(kProductKey) + "\\Interface";
constexpr const char* kValue = "Hardware Info";

#pragma pack(push, 1)
struct Change {
    uint8_t mode = 0;         // top bit: the whole input is the value
    int16_t memoryMB = 0;     // added to the record's
    int8_t cpuRating = 0;     // added to the record's
    uint16_t vramPermille = 0;  // this machine's video memory, thousandths of the record's (0: the same)
    uint8_t capsWord = 0;     // the caps word that differs (of 53; 4 is Caps3, which the check ignores)
    uint32_t capsXor = 0;     // how it differs
};
#pragma pack(pop)
static_assert(sizeof(Change) == 11, "the change is 11 bytes");

constexpr size_t kCapsWords = sizeof(D3DCAPS8) / 4;

std::vector<uint8_t> Input(const HardwareInfo& info, const Change& c) {
    std::vector<uint8_t> bytes = info.ToBytes();
    const auto* p = reinterpret_cast<const uint8_t*>(&c);
    bytes.insert(bytes.end(), p, p + sizeof c);
    return bytes;
}

long long Distance(long long a, long long b) { return a > b ? a - b : b - a; }

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    HardwareInfo info;
    info.cpuRating = 12;
    info.memoryMB = 1024;
    info.videoMemory = 64u << 20;
    info.deviceCaps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
    std::vector<uint8_t> bytes = info.ToBytes();
    seeds.Add("record", bytes);
    seeds.Add("same-machine", Input(info, Change{}));
    // Each check just inside and just outside its bound.
    const struct {
        const char* name;
        Change change;
    } changes[] = {
        {"ram-63-more", {0, 63, 0, 0, 0, 0}},    {"ram-64-more", {0, 64, 0, 0, 0, 0}},
        {"ram-64-less", {0, -64, 0, 0, 0, 0}},   {"cpu-3-more", {0, 0, 3, 0, 0, 0}},
        {"cpu-4-less", {0, 0, -4, 0, 0, 0}},     {"vram-0.801", {0, 0, 0, 801, 0, 0}},
        {"vram-0.800", {0, 0, 0, 800, 0, 0}},    {"vram-1.199", {0, 0, 0, 1199, 0, 0}},
        {"vram-1.200", {0, 0, 0, 1200, 0, 0}},   {"caps3-only", {0, 0, 0, 0, 4, 0xFFu}},
        {"devcaps", {0, 0, 0, 0, 7, 0x10u}},     {"long-value", {0x80, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : changes) seeds.Add(c.name, Input(info, c.change));
    HardwareInfo noVram = info;
    noVram.videoMemory = 0;
    seeds.Add("no-video-memory", Input(noVram, Change{}));
    bytes.resize(100);
    seeds.Add("short", bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Change change;
    const bool withChange = size > HardwareInfo::kSize;
    if (withChange) std::memcpy(&change, data + HardwareInfo::kSize, std::min(sizeof change, size - HardwareInfo::kSize));
    const size_t valueSize = withChange && !(change.mode & 0x80) ? HardwareInfo::kSize : size;
    fuzz::SetRegistryBinary(true, kKey, {kValue}, data, valueSize);
    HardwareInfo info;
    const bool ok = info.ReadFromRegistry();
    if (ok != (valueSize == HardwareInfo::kSize)) std::abort();

    // This machine: the record's as changed.
    HardwareInfo base;
    std::memcpy(&base, data, std::min(size, HardwareInfo::kSize));
    HardwareSnapshot now;
    now.memoryMB = static_cast<int32_t>(static_cast<uint32_t>(base.memoryMB) + static_cast<uint32_t>(change.memoryMB));
    now.cpuRating = static_cast<int32_t>(static_cast<uint32_t>(base.cpuRating) + static_cast<uint32_t>(change.cpuRating));
    const uint64_t vram = change.vramPermille ? uint64_t{base.videoMemory} * change.vramPermille / 1000 : base.videoMemory;
    now.videoMemory = static_cast<uint32_t>(std::min<uint64_t>(vram, 0xFFFFFFFFu));
    now.caps = base.deviceCaps;
    const size_t word = change.capsWord % kCapsWords;
    uint32_t words[kCapsWords];
    std::memcpy(words, &now.caps, sizeof words);
    words[word] ^= change.capsXor;
    std::memcpy(&now.caps, words, sizeof words);

    const HardwareVerdict v = CompareHardware(ok ? &info : nullptr, true, now);
    if (!ok) {
        if (v.Unchanged() || v.recordOk) std::abort();
        return 0;
    }
    if (v.ramSame != (Distance(info.memoryMB, now.memoryMB) < 64)) std::abort();
    if (v.cpuSame != (Distance(info.cpuRating, now.cpuRating) < 4)) std::abort();
    if (v.deviceSame != (change.capsXor == 0 || word == 4)) std::abort();
    // The machine that wrote the record finds it unchanged.
    if (!withChange || (change.memoryMB == 0 && change.cpuRating == 0 && change.capsXor == 0 &&
                        (change.vramPermille == 0 || change.vramPermille == 1000))) {
        if (now.videoMemory != 0 && !v.Unchanged()) std::abort();
    }
    if (!info.WriteToRegistry()) std::abort();
    auto raw = platform::RegReadBinary(HKEY_LOCAL_MACHINE, kKey, kValue);
    if (!raw || raw->size() != HardwareInfo::kSize || std::memcmp(raw->data(), data, HardwareInfo::kSize) != 0)
        std::abort();
    return 0;
}
