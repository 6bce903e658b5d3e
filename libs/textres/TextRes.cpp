// Strings by id from the built-in table, and the library's message boxes.
#include "engine/TextRes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "libs/textres/StringTable.h"
#include "platform/win_api.h"

namespace {

HWND boxOwner = nullptr;
std::map<UINT, std::optional<std::string>> overrides;

const char* Lookup(UINT id) {
    if (auto it = overrides.find(id); it != overrides.end()) return it->second ? it->second->c_str() : nullptr;
    const auto* end = textres::kStrings + textres::kStringCount;
    const auto* e = std::lower_bound(textres::kStrings, end, id,
                                     [](const textres::StringEntry& s, UINT v) { return s.id < v; });
    return e != end && e->id == id ? e->text : nullptr;
}

}  // namespace

CString GetString(UINT id) {
    const char* s = Lookup(id);
    return CString(s ? s : "");
}

bool HasString(UINT id) { return Lookup(id) != nullptr; }

void CatString(CString& text, UINT id) { text += GetString(id); }

int MB(UINT textId, UINT captionId, UINT type) { return MB(GetString(textId), GetString(captionId), type); }

int MB(const char* text, UINT captionId, UINT type) { return MB(text, GetString(captionId), type); }

int MB(const char* text, const char* caption, UINT type) { return MessageBoxA(boxOwner, text, caption, type); }

void SetMBWindow(HWND window) { boxOwner = window; }

HWND GetMBWindow() { return boxOwner; }

HINSTANCE GetTxtInstance() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x10000000)); }

void PrintAmericanMoney(CString& text, unsigned amount) {
    std::string digits = std::to_string(amount);
    std::string out = "$";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    text = out.c_str();
}

int ConvertMoneyToInt(CString text) {
    const char* s = text;
    long long value = 0;
    for (; s && *s; ++s) {
        char c = *s;
        if (c == '$' || c == ',' || c == ' ') continue;
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > 2147483647LL) return 2147483647;
    }
    return static_cast<int>(value);
}

namespace textres {

void OverrideString(UINT id, const char* text) {
    if (text) overrides[id] = std::string(text); else overrides[id] = std::nullopt;
}

void RestoreStrings() { overrides.clear(); }

}  // namespace textres
