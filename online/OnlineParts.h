// Small pieces shared by the multiplayer forms: the registry keys they use,
// fixed-size text records (text, NUL, zeros) read and written with their
// sizes checked, and trimming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

class CEditTextShell;

namespace onlineui {

constexpr const char* kUsersKey = "Software\\Quorline\\Brakmoor Demo\\Users";
constexpr const char* kNetworkKey = "Software\\Quorline\\Brakmoor Demo\\Network";
constexpr const char* kContactsKey = "Software\\Quorline\\Brakmoor Demo\\Contacts";

// size bytes: the text cut to size - 1, a NUL, zeros to the end.
std::vector<uint8_t> TextRecord(const std::string& text, size_t size);
// A stored text record: exactly size bytes of REG_BINARY holding a NUL;
// anything else is refused (nullopt).
std::optional<std::string> ReadTextRecord(HKEY root, const char* key, const char* name, size_t size);
bool WriteTextRecord(HKEY root, const char* key, const char* name, const std::string& text, size_t size);
// A REG_SZ value of at most maxBytes (a terminating NUL or none), cut at
// its first NUL; a longer or missing value is refused.
std::optional<std::string> ReadShortString(HKEY root, const char* key, const char* name, size_t maxBytes);
bool WriteString(HKEY root, const char* key, const char* name, const std::string& text);

std::string Trim(const std::string& text);
// The text an edit field holds.
std::string FieldText(const CEditTextShell* field);

}  // namespace onlineui
