#include "libs/golfsim/play/Clubs.h"

#include <algorithm>
#include <cmath>

namespace golfsim::play {
namespace {

// Driver, 3 and 5 woods, hybrid, 3 to 9 irons and pitching wedge: the tour
// average launch figures published by a launch monitor maker (TrackMan's
// PGA Tour averages). The others are set between or beyond their neighbours
// so that carries fall steadily from the driver to the lob wedge.
constexpr ClubData kClubs[Clubs::kCount] = {
    {"Driver", ClubKind::Wood, 167, 10.9, 2686},
    {"2 Wood", ClubKind::Wood, 162, 10.0, 3200},
    {"3 Wood", ClubKind::Wood, 158, 9.2, 3655},
    {"4 Wood", ClubKind::Wood, 155, 9.3, 4000},
    {"5 Wood", ClubKind::Wood, 152, 9.4, 4350},
    {"7 Wood", ClubKind::Wood, 149, 9.8, 4400},
    {"Hybrid", ClubKind::Wood, 146, 10.2, 4437},
    {"9 Wood", ClubKind::Wood, 145.5, 10.6, 4500},
    {"1 Iron", ClubKind::Iron, 144.5, 9.8, 4450},
    {"2 Iron", ClubKind::Iron, 143.5, 10.1, 4500},
    {"3 Iron", ClubKind::Iron, 142, 10.4, 4630},
    {"4 Iron", ClubKind::Iron, 137, 11.0, 4836},
    {"5 Iron", ClubKind::Iron, 132, 12.1, 5361},
    {"6 Iron", ClubKind::Iron, 127, 14.1, 6231},
    {"7 Iron", ClubKind::Iron, 120, 16.3, 7097},
    {"8 Iron", ClubKind::Iron, 115, 18.1, 7998},
    {"9 Iron", ClubKind::Iron, 109, 20.4, 8647},
    {"Pitching Wedge", ClubKind::Wedge, 102, 24.2, 9304},
    {"Sand Wedge", ClubKind::Wedge, 93, 28.0, 9800},
    {"Lob Wedge", ClubKind::Wedge, 85, 31.0, 10200},
    // Rolls about 60 feet on a green of stimp 10 at full power.
    {"Putter", ClubKind::Putter, 10, 0.0, 0},
};

}  // namespace

const ClubData* Clubs::Get(int club) {
    if (club < 0 || club >= kCount) return nullptr;
    return &kClubs[club];
}

bool Clubs::IsWood(int club) {
    const ClubData* c = Get(club);
    return c && c->kind == ClubKind::Wood;
}

bool Clubs::IsIronType(int club) {
    const ClubData* c = Get(club);
    return c && (c->kind == ClubKind::Iron || c->kind == ClubKind::Wedge);
}

uint32_t Clubs::StandardBag() {
    constexpr int kBag[kBagSize] = {0, 2, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, kPutter};
    uint32_t bits = 0;
    for (int c : kBag) bits |= 1u << c;
    return bits;
}

bool Clubs::LaunchFor(int club, double power, double errorDeg, double powerAttr, flight::Launch* out) {
    GolferProfile g;
    g.power = powerAttr;
    return LaunchFor(club, power, errorDeg, g, LieSetting{}, out);
}

bool Clubs::LaunchFor(int club, double power, double errorDeg, const GolferProfile& golfer, const LieSetting& lie,
                      flight::Launch* out) {
    const ClubData* c = Get(club);
    const double powerAttr = golfer.power;
    if (!c || !out || !std::isfinite(power) || !std::isfinite(errorDeg) || !std::isfinite(powerAttr)) return false;
    // Power and attribute are shares of distance; carry goes roughly with
    // the square of ball speed, so the speed follows their square root.
    double scale =
        std::sqrt(std::clamp(power, 0.0, kMaxPower) * std::clamp(powerAttr, kMinPowerAttr, kMaxPowerAttr));
    const GearEffect gear = GearEffectFor(club, golfer);
    const LieEffect at = LieEffectFor(club, lie, golfer.recovery);
    flight::Launch l;
    // The flight refuses more than 250 mph; stay clear of it.
    l.ballSpeedMph = std::min(c->ballSpeedMph * scale * gear.speed * at.speed, 240.0);
    l.launchDeg = c->launchDeg + at.launchDeg;
    // A softer swing keeps more of its spin than of its speed (a 50-yard
    // pitch with a lob wedge still spins 5,000 to 9,000 rpm): the spin
    // follows the square root of the speed's share.
    l.spinRpm = c->spinRpm * std::sqrt(scale) * gear.spin * at.spin;
    l.directionDeg = std::clamp(errorDeg, -kMaxErrorDeg, kMaxErrorDeg);
    *out = l;
    return true;
}

void Clubs::ApplySlope(int club, const Vec3& normal, double aimDeg, const GolferProfile& golfer,
                       flight::Launch* launch) {
    const SlopeEffect slope = SlopeEffectFor(club, normal, aimDeg, golfer);
    // Below the flight's bounds of 250 mph and 15,000 rpm (an uphill lie
    // adds up to half the spin of a wedge that already has 10,000).
    launch->ballSpeedMph = std::min(launch->ballSpeedMph * slope.speed, 240.0);
    launch->spinRpm = std::clamp(launch->spinRpm * slope.spin, -14500.0, 14500.0);
    launch->launchDeg = std::max(1.0, launch->launchDeg + slope.launchDeg);
    launch->directionDeg += slope.directionDeg;
}

}  // namespace golfsim::play
