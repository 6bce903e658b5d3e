// Strings by id from the built-in table, and the library's message boxes.
#include "engine/TextRes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/DebugLog.h"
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
    if (!s) TypedDebugStrings::GetInstance()->Log(DEBUG_TEXT, "missing text %u", id);
    return CString(s ? s : "");
}

bool HasString(UINT id) { return Lookup(id) != nullptr; }

void CatString(CString& text, UINT id) { text += GetString(id); }

int MB(UINT textId, UINT captionId, UINT type) { return MB(GetString(textId), GetString(captionId), type); }

int MB(const char* text, UINT captionId, UINT type) { return MB(text, GetString(captionId), type); }

int MB(const char* text, const char* caption, UINT type) { return MessageBoxA(boxOwner, text, caption, type); }

void SetMBWindow(HWND window) { boxOwner = window; }

HWND GetMBWindow() { return boxOwner; }

namespace {

// One conversion of a format: its text (from '%' to the letter) and letter.
struct Conversion {
    std::string form;
    char letter;
};

// Splits a format into literal runs and conversions; false on a conversion
// this formatter does not take (length modifiers, '*', %n, a dangling '%').
bool Parse(const char* format, std::vector<std::string>& literals, std::vector<Conversion>& conversions) {
    std::string run;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            run += *p++;
            continue;
        }
        if (p[1] == '%') {
            run += '%';
            p += 2;
            continue;
        }
        const char* start = p++;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        // Width and precision of at most three digits each.
        auto digits = [&p]() {
            int n = 0;
            while (*p >= '0' && *p <= '9') ++p, ++n;
            return n <= 3;
        };
        if (!digits()) return false;
        if (*p == '.') {
            ++p;
            if (!digits()) return false;
        }
        if (!*p || !std::strchr("diuxXcsfeEgG", *p)) return false;
        literals.push_back(run);
        run.clear();
        conversions.push_back({std::string(start, p + 1), *p});
        ++p;
    }
    literals.push_back(run);
    return true;
}

// One conversion filled with its checked argument.
template <class T>
std::string Piece(const std::string& form, T value) {
    const int size = std::snprintf(nullptr, 0, form.c_str(), value);
    if (size <= 0) return std::string();
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), form.c_str(), value);
    out.resize(static_cast<size_t>(size));
    return out;
}

}  // namespace

CString FormatText(const char* format, std::initializer_list<TextArg> args) {
    if (!format) return CString("");
    std::vector<std::string> literals;
    std::vector<Conversion> conversions;
    if (!Parse(format, literals, conversions) || conversions.size() != args.size()) return CString(format);
    auto arg = args.begin();
    for (const Conversion& c : conversions) {
        const TextArg::Kind wanted = c.letter == 's'                ? TextArg::Text
                                     : std::strchr("feEgG", c.letter) ? TextArg::Real
                                                                    : TextArg::Number;
        if (arg->kind != wanted) return CString(format);
        ++arg;
    }
    std::string out = literals[0];
    arg = args.begin();
    for (size_t i = 0; i < conversions.size(); ++i, ++arg) {
        const std::string& form = conversions[i].form;
        const char letter = conversions[i].letter;
        if (letter == 's') {
            out += Piece(form, arg->text);
        } else if (arg->kind == TextArg::Real) {
            out += Piece(form, arg->real);
        } else if (letter == 'c') {
            out += Piece(form, static_cast<int>(arg->number));
        } else {
            // Whole numbers go through the 'll' form of the conversion.
            out += Piece(form.substr(0, form.size() - 1) + "ll" + letter, arg->number);
        }
        out += literals[i + 1];
    }
    return CString(out.c_str());
}

CString FormatString(UINT id, std::initializer_list<TextArg> args) { return FormatText(GetString(id), args); }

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

namespace {
bool g_metric = false;
}  // namespace

bool InMetric() { return g_metric; }
void textres::SetMetric(bool on) { g_metric = on; }

float StandardizeDistance(float inches, bool metric) { return metric ? inches * 2.54f / 100.0f : inches / 36.0f; }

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

void PrintLongDistance(CString& text, float inches, bool full) {
    if (!(inches == inches)) inches = 0.0f;
    float v = inches < 0 ? -inches : inches;
    if (v > 1.0e9f) v = 1.0e9f;
    const bool yards = v >= 1080.0f;
    const double n = yards ? v / 36.0 : v / 12.0;
    const char* unit = yards ? (full ? " yards" : " yds") : (full ? " feet" : " ft");
    text.Format("%s%.1f%s", inches < 0 ? "-" : "", n, unit);
}

void PrintStrokeScore(CString& text, int score) {
    if (score == 0) {
        text = "E";
    } else if (score > 0) {
        text.Format("+%d", score);
    } else {
        text.Format("%d", score);
    }
}

void PrintHoleNumber(CString& text, int hole, int first, int last) {
    if (hole < first || hole <= 0) {
        text = "-";
    } else if (hole >= last) {
        text = "F";
    } else {
        text.Format("%d", (hole - 1) % 18 + 1);
    }
}
