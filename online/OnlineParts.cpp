#include "online/OnlineParts.h"

#include <cstring>

#include "controls/TextControls.h"

namespace onlineui {

std::vector<uint8_t> TextRecord(const std::string& text, size_t size) {
    std::vector<uint8_t> out(size, 0);
    if (size == 0) return out;
    std::memcpy(out.data(), text.data(), std::min(text.size(), size - 1));
    return out;
}

std::optional<std::string> ReadTextRecord(HKEY root, const char* key, const char* name, size_t size) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0;
    DWORD stored = 0;
    std::optional<std::string> result;
    if (RegQueryValueExA(k, name, nullptr, &type, nullptr, &stored) == ERROR_SUCCESS && type == REG_BINARY &&
        stored == size && size > 0) {
        std::vector<BYTE> data(size);
        DWORD got = stored;
        if (RegQueryValueExA(k, name, nullptr, &type, data.data(), &got) == ERROR_SUCCESS && got == size) {
            const void* nul = std::memchr(data.data(), 0, size);
            if (nul) result = std::string(reinterpret_cast<const char*>(data.data()));
        }
    }
    RegCloseKey(k);
    return result;
}

bool WriteTextRecord(HKEY root, const char* key, const char* name, const std::string& text, size_t size) {
    return platform::RegWriteBinary(root, key, name, TextRecord(text, size));
}

std::optional<std::string> ReadShortString(HKEY root, const char* key, const char* name, size_t maxBytes) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0;
    std::vector<BYTE> data(maxBytes);
    DWORD got = static_cast<DWORD>(maxBytes);
    std::optional<std::string> result;
    if (RegQueryValueExA(k, name, nullptr, &type, data.data(), &got) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && got <= maxBytes) {
        size_t n = 0;
        while (n < got && data[n] != 0) ++n;
        // Without its NUL the text may take every byte but one: room for the terminator.
        if (n < maxBytes) result = std::string(reinterpret_cast<const char*>(data.data()), n);
    }
    RegCloseKey(k);
    return result;
}

bool WriteString(HKEY root, const char* key, const char* name, const std::string& text) {
    return platform::RegWriteString(root, key, name, text);
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string FieldText(const CEditTextShell* field) {
    if (!field) return "";
    CString text;
    field->GetText(text);
    return std::string(static_cast<const char*>(text));
}

}  // namespace onlineui
