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

namespace textres {

void OverrideString(UINT id, const char* text) {
    if (text) overrides[id] = std::string(text); else overrides[id] = std::nullopt;
}

void RestoreStrings() { overrides.clear(); }

}  // namespace textres

void PrintDistance(CString& text, float inches, bool full) {
    if (!(inches == inches)) inches = 0.0f;  // NaN shows as nothing
    float v = inches < 0 ? -inches : inches;
    if (v > 1.0e9f) v = 1.0e9f;
    const char* unit;
    long n;
    if (v < 36.0f) {
        n = static_cast<long>(v + 0.5f);
        unit = full ? (n == 1 ? " inch" : " inches") : " in";
    } else if (v < 1080.0f) {
        n = static_cast<long>(v / 12.0f + 0.5f);
        unit = full ? (n == 1 ? " foot" : " feet") : " ft";
    } else {
        n = static_cast<long>(v / 36.0f + 0.5f);
        unit = full ? (n == 1 ? " yard" : " yards") : " yds";
    }
    text.Format("%s%ld%s", inches < 0 ? "-" : "", n, unit);
}
