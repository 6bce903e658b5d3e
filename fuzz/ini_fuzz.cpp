// INI files: GetPrivateProfileStringA lists sections and keys and reads every
// value of a file of these bytes (into a small and a large buffer); then one
// key is written and read back.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/files.h"

namespace {

// NUL-separated names of a list answer.
std::vector<std::string> Names(const char* buffer, DWORD length) {
    std::vector<std::string> out;
    for (DWORD i = 0; i < length;) {
        size_t n = std::strlen(buffer + i);
        if (n == 0) break;
        out.emplace_back(buffer + i, n);
        i += static_cast<DWORD>(n) + 1;
    }
    return out;
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("installed", "Bin/VO2003.ini");
    std::string path = fuzz::TempPath("seed.ini");
    WritePrivateProfileStringA("Version", "Build", "1.0.3", path.c_str());
    WritePrivateProfileStringA("Version", "Name", "\"Brakmoor Demo\"", path.c_str());
    WritePrivateProfileStringA("Paths", "Data", "..\\Data", path.c_str());
    WritePrivateProfileStringA("Paths", "Empty", "", path.c_str());
    seeds.AddFile("written", path);
    seeds.Add("crlf", "; comment\r\n[A]\r\nkey = 'quoted'\r\n[ b ]\r\nx=1\r\nx=2\r\n[unclosed\r\ny\r\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::TempPath("input.ini");
    fuzz::WriteFile(path, data, size);
    static char big[1 << 16];
    char small[8];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", big, sizeof big, path.c_str());
    if (n >= sizeof big) std::abort();
    GetPrivateProfileStringA(nullptr, nullptr, "", small, sizeof small, path.c_str());
    std::vector<std::string> sections = Names(big, n);
    for (size_t s = 0; s < sections.size() && s < 16; ++s) {
        const char* section = sections[s].c_str();
        DWORD k = GetPrivateProfileStringA(section, nullptr, "", big, sizeof big, path.c_str());
        if (k >= sizeof big) std::abort();
        GetPrivateProfileStringA(section, nullptr, "", small, sizeof small, path.c_str());
        std::vector<std::string> keys = Names(big, k);
        for (size_t i = 0; i < keys.size() && i < 16; ++i) {
            DWORD v = GetPrivateProfileStringA(section, keys[i].c_str(), "none", big, sizeof big, path.c_str());
            if (v >= sizeof big || big[v] != 0) std::abort();
            v = GetPrivateProfileStringA(section, keys[i].c_str(), "none", small, sizeof small, path.c_str());
            if (v >= sizeof small || small[v] != 0) std::abort();
        }
    }
    // A written key reads back.
    if (!WritePrivateProfileStringA("Fuzz Section", "Fuzz Key", "value", path.c_str())) std::abort();
    DWORD v = GetPrivateProfileStringA("Fuzz Section", "Fuzz Key", "", big, sizeof big, path.c_str());
    if (v != 5 || std::strcmp(big, "value") != 0) std::abort();
    return 0;
}
