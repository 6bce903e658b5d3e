#include "hud/HudText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/TextRes.h"

namespace hudtext {

namespace {
// Engine values may be anything: a NaN or a huge value shows as 0.
long Whole(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return 0;
    return std::lround(v);
}

// A length that is not 0 but rounds to 0 in the larger unit: in whole
// inches, at least 1, as the text library prints them.
std::string Inches(double v, bool full) {
    const double least = std::max(std::fabs(v), 0.5);
    CString text;
    ::PrintDistance(text, static_cast<float>(v < 0 ? -least : least), full);
    return static_cast<const char*>(text);
}

bool RoundsToZero(double v, double unit) { return v != 0.0 && std::fabs(v) <= 1e9 && Whole(v / unit) == 0; }

}  // namespace

std::string PrintDistance(float inches, bool full) {
    char buf[48];
    const double v = std::isfinite(inches) ? inches : 0.0;
    if (std::fabs(v) >= 30 * 36) {
        std::snprintf(buf, sizeof buf, "%ld %s", Whole(v / 36.0), full ? "yards" : "yds");
    } else if (RoundsToZero(v, 12.0)) {
        return Inches(v, full);
    } else {
        std::snprintf(buf, sizeof buf, "%ld %s", Whole(v / 12.0), full ? "feet" : "ft");
    }
    return buf;
}

std::string PrintLongDistance(float inches, bool full) {
    const double v = std::isfinite(inches) ? inches : 0.0;
    if (RoundsToZero(v, 36.0)) return PrintDistance(static_cast<float>(v), full);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%ld %s", Whole(v / 36.0), full ? "yards" : "yds");
    return buf;
}

std::string PrintSpeed(float mph) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld mph", Whole(mph));
    return buf;
}

std::string Text(unsigned id) { return static_cast<const char*>(GetString(id)); }

}  // namespace hudtext
