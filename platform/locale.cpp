/*
 * Answers the short-date query by opening the time locale named in the environment, reading its
 * strftime-style date format and translating that into day, month and year letters. The text is
 * copied out only when it fits together with its NUL.
 */
#include "platform/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string TimeLocaleName() {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset, so the next name is tried.
        if (v && *v) return v;
    }
    return "C";
}

// "%m/%d/%y" style to "M/d/yy" style.
std::string Pattern(const char* format) {
    std::string out;
    for (const char* c = format; c && *c; ++c) {
        // A lone % at the end is copied as it stands.
        if (*c != '%' || !c[1]) {
            out += *c;
            continue;
        }
        switch (*++c) {
            case 'd': case 'e': out += "dd"; break;
            case 'm': out += "MM"; break;
            case 'y': out += "yy"; break;
            case 'Y': out += "yyyy"; break;
            case 'D': out += "MM/dd/yy"; break;
            case 'F': out += "yyyy-MM-dd"; break;
            // Other specifiers vanish, while the separators around them stay.
            default: break;
        }
    }
    return out;
}

}  // namespace

int GetLocaleInfoA(DWORD, LCTYPE type, LPSTR buffer, int size) {
    if (type != LOCALE_SSHORTDATE || !buffer || size <= 0) return 0;
    std::string pattern = "M/d/yyyy";
    locale_t loc = newlocale(LC_TIME_MASK, TimeLocaleName().c_str(), static_cast<locale_t>(0));
    if (loc) {
        const std::string p = Pattern(nl_langinfo_l(D_FMT, loc));
        // M/d/yyyy remains when the locale's format translates to nothing.
        if (!p.empty()) pattern = p;
        freelocale(loc);
    }
    if (static_cast<int>(pattern.size()) + 1 > size) return 0;
    std::memcpy(buffer, pattern.c_str(), pattern.size() + 1);
    return static_cast<int>(pattern.size()) + 1;
}
