// The "Hardware Info" registry record: HardwareInfo::ReadFromRegistry and the
// comparison with this machine on a value of these bytes. Only a 288-byte
// value is taken, and it writes back to the same bytes.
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

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    HardwareInfo info;
    info.cpuRating = 12;
    info.memoryMB = 1024;
    info.videoMemory = 64u << 20;
    info.deviceCaps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
    std::vector<uint8_t> bytes = info.ToBytes();
    seeds.Add("record", bytes);
    bytes.resize(100);
    seeds.Add("short", bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetRegistryBinary(true, kKey, {kValue}, data, size);
    HardwareInfo info;
    const bool ok = info.ReadFromRegistry();
    if (ok != (size == HardwareInfo::kSize)) std::abort();
    HardwareSnapshot now;
    now.videoMemory = static_cast<uint32_t>(size);
    HardwareVerdict v = CompareHardware(ok ? &info : nullptr, true, now);
    if (!ok && v.Unchanged()) std::abort();
    if (!ok) return 0;
    if (!info.WriteToRegistry()) std::abort();
    auto raw = platform::RegReadBinary(HKEY_LOCAL_MACHINE, kKey, kValue);
    if (!raw || raw->size() != size || std::memcmp(raw->data(), data, size) != 0) std::abort();
    return 0;
}
