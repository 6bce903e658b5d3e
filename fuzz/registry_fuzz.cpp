// The registry store files: a user store of these bytes is parsed, every key
// and value is walked, and (for some inputs) one change is written back and
// read again. The store files themselves, not the in-memory stores.
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/registry.h"

namespace {

int Walk(HKEY key, int depth) {
    int seen = 0;
    char name[512];
    BYTE data[256];
    for (DWORD i = 0; i < 4096; ++i) {
        DWORD nameLen = sizeof name, dataLen = sizeof data, type = 0;
        LONG rc = RegEnumValueA(key, i, name, &nameLen, nullptr, &type, data, &dataLen);
        if (rc == static_cast<LONG>(ERROR_NO_MORE_ITEMS)) break;
        if (rc == static_cast<LONG>(ERROR_SUCCESS) || rc == static_cast<LONG>(ERROR_MORE_DATA)) {
            DWORD need = 0;
            if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &need) == ERROR_SUCCESS) {
                std::vector<BYTE> whole(need + 1);
                DWORD got = need;
                RegQueryValueExA(key, name, nullptr, &type, whole.data(), &got);
            }
        }
        ++seen;
    }
    if (depth > 16) return seen;
    for (DWORD i = 0; i < 4096; ++i) {
        DWORD nameLen = sizeof name;
        LONG rc = RegEnumKeyExA(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr);
        if (rc != static_cast<LONG>(ERROR_SUCCESS)) break;
        HKEY sub = nullptr;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            seen += Walk(sub, depth + 1);
            RegCloseKey(sub);
        }
    }
    return seen;
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    fuzz::UseRegistryFiles();
    const std::string key = "Software\\Quorline\\Brakmoor Demo\\Interface";
    platform::RegWriteString(HKEY_CURRENT_USER, key, "InstallDir", "/opt/game \"quoted\"\nline");
    platform::RegWriteDword(HKEY_CURRENT_USER, key, "ScreenWidth", 1024);
    platform::RegWriteBinary(HKEY_CURRENT_USER, key + "\\Camera", "View 1", {1, 2, 0xff, 0});
    HKEY h = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Other", 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) ==
        ERROR_SUCCESS) {
        const BYTE multi[] = {'a', 0, 'b', 0, 0};
        RegSetValueExA(h, "Multi", 0, REG_MULTI_SZ, multi, sizeof multi);
        RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("default"), 8);
        RegCloseKey(h);
    }
    seeds.AddFile("user", platform::UserRegistryPath());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        fuzz::UseRegistryFiles();
        return fuzz::TempPath("user-registry.txt");
    }();
    fuzz::WriteFile(path, data, size);
    fuzz::WriteFile(fuzz::TempPath("machine-registry.txt"), "");
    platform::ReloadRegistry();
    Walk(HKEY_CURRENT_USER, 0);
    // A change rewrites the store (synced to disk, so only for some inputs);
    // what it wrote must read back the same.
    if (size % 16 != 0) {
        platform::ReloadRegistry();
        return 0;
    }
    if (!platform::RegWriteDword(HKEY_CURRENT_USER, "Software\\Fuzz", "Count", 7)) std::abort();
    platform::ReloadRegistry();
    auto v = platform::RegReadDword(HKEY_CURRENT_USER, "Software\\Fuzz", "Count");
    if (!v || *v != 7) std::abort();
    platform::ReloadRegistry();
    return 0;
}
