#include "engine/GUIDUtils.h"

#include <cstring>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[at]; false on any other character.
bool ReadHex(const char* text, size_t at, int digits, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = HexDigit(text[at + static_cast<size_t>(i)]);
        if (d < 0) return false;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    *value = v;
    return true;
}

}  // namespace

bool CGUIDUtils::GUIDFromString(const char* text, GUID* guid) {
    if (!guid) return false;
    *guid = GUID{};
    if (!text) return false;
    size_t length = std::strlen(text);
    size_t at = 0;
    if (length == 38) {
        if (text[0] != '{' || text[37] != '}') return false;
        at = 1;
    } else if (length != 36) {
        return false;
    }
    for (size_t dash : {8u, 13u, 18u, 23u})
        if (text[at + dash] != '-') return false;
    GUID g{};
    uint32_t v = 0;
    if (!ReadHex(text, at, 8, &v)) return false;
    g.Data1 = v;
    if (!ReadHex(text, at + 9, 4, &v)) return false;
    g.Data2 = static_cast<uint16_t>(v);
    if (!ReadHex(text, at + 14, 4, &v)) return false;
    g.Data3 = static_cast<uint16_t>(v);
    const size_t bytes[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, at + bytes[i], 2, &v)) return false;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    *guid = g;
    return true;
}
