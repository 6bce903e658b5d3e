#include "hud/HudText.h"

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
}  // namespace

std::string PrintDistance(float inches, bool full) {
    char buf[48];
    const double v = std::isfinite(inches) ? inches : 0.0;
    if (std::fabs(v) >= 30 * 36) {
        std::snprintf(buf, sizeof buf, "%ld %s", Whole(v / 36.0), full ? "yards" : "yds");
    } else {
        std::snprintf(buf, sizeof buf, "%ld %s", Whole(v / 12.0), full ? "feet" : "ft");
    }
    return buf;
}

std::string PrintLongDistance(float inches, bool full) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%ld %s", Whole((std::isfinite(inches) ? inches : 0.0) / 36.0),
                  full ? "yards" : "yds");
    return buf;
}

std::string PrintSpeed(float mph) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld mph", Whole(mph));
    return buf;
}

std::string Text(unsigned id) { return static_cast<const char*>(GetString(id)); }

}  // namespace hudtext
