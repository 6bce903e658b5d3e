#include "libs/golfsim/play/GolferProfile.h"

#include <algorithm>
#include <cmath>

#include "engine/Player.h"
#include "engine/Position.h"
#include "libs/golfsim/SplitMix.h"
#include "libs/golfsim/play/Clubs.h"

namespace golfsim::play {
namespace {

// A starting career golfer's power: his driver runs out about 220 yards,
// the average club golfer's drive, where a tour player's runs out 316 on
// the same flat fairway.
constexpr double kStartPower = 0.585;

// A golfer without the skill: a meter's direction error doubled, a missed
// click's slice half as big again, a full swing's power spread 7 % around
// the click (a club golfer's 7-iron carries spread about 10 yards) and a
// part swing's more, up to a fifth of a short pitch's (an average golfer's
// 20-yard pitch finishes some 15 to 20 feet away), putts' speed 8 % and
// their line a degree.
constexpr double kMaxErrorScale = 2.0;
constexpr double kMaxMissedScale = 1.5;
constexpr double kMaxDistanceScatter = 0.07;
constexpr double kMaxTouchScatter = 0.15;
constexpr double kMaxPuttSpeedScatter = 0.08;
constexpr double kMaxPuttLineScale = 1.6;
constexpr double kMaxPuttLineScatterDeg = 1.0;

// A golfer without recovery pays half as much again of a lie's cost as a
// tour player does.
constexpr double kNoRecoveryCost = 1.5;

double Share(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }

enum class ClubGroup { Wood, LongIron, MidIron, ShortIron, Wedge, Putter };

ClubGroup GroupOf(int club) {
    if (club <= 7) return ClubGroup::Wood;  // woods and the hybrid
    if (club <= 11) return ClubGroup::LongIron;
    if (club <= 13) return ClubGroup::MidIron;
    if (club <= 16) return ClubGroup::ShortIron;
    if (club <= 19) return ClubGroup::Wedge;
    return ClubGroup::Putter;
}

// How fast the golfer swings, 0 (a starting career golfer) .. 1 (tour).
double SwingSpeedShare(const GolferProfile& g) {
    const double p = std::isfinite(g.power) ? g.power : 1.0;
    return std::clamp((p - kStartPower) / (1.0 - kStartPower), 0.0, 1.0);
}

// A loss (1 - factor) grown by the golfer's lack of recovery.
double Cost(double factor, double recovery) {
    const double loss = (1.0 - factor) * (kNoRecoveryCost - (kNoRecoveryCost - 1.0) * Share(recovery));
    return 1.0 - loss;
}

}  // namespace

double PowerOfAttribute(int value) { return kStartPower + (1.0 - kStartPower) * ShareOfAttribute(value); }

double ShareOfAttribute(int value) {
    return static_cast<double>(std::clamp(value, 0, kMaxAttribute)) / kMaxAttribute;
}

GolferProfile CareerProfile(const int32_t attributes[5], int shaft, int head, int ball, uint32_t ownedFlags) {
    GolferProfile g;
    g.power = PowerOfAttribute(attributes[0]);
    g.accuracy = ShareOfAttribute(attributes[1]);
    g.recovery = ShareOfAttribute(attributes[2]);
    g.distanceControl = ShareOfAttribute(attributes[3]);
    g.putting = ShareOfAttribute(attributes[4]);
    g.equipment = true;
    // The free grades: regular shaft, standard head, two-piece ball.
    g.shaft = (shaft == 0 && (ownedFlags & kOwnsSeniorShaft)) || (shaft == 2 && (ownedFlags & kOwnsStiffShaft)) ? shaft : 1;
    g.head = (head == 1 && (ownedFlags & kOwnsPerimeterHead)) || (head == 2 && (ownedFlags & kOwnsForgedHead)) ? head : 0;
    g.ball = (ball == 1 && (ownedFlags & kOwnsSolidCoreBall)) || (ball == 2 && (ownedFlags & kOwnsBalataBall)) ? ball : 0;
    return g;
}

GolferProfile CareerProfileOf(const CareerPlayer& p) {
    const int32_t attributes[5] = {p.GetPowerAttr(), p.GetAccuracyAttr(), p.GetRecoveryAttr(), p.GetDistControlAttr(),
                                   p.GetPuttingAttr()};
    uint32_t owned = 0;
    for (uint32_t bit = 1; bit <= kOwnsBalataBall; bit <<= 1)
        if (p.GetFlag(bit)) owned |= bit;
    GolferProfile g = CareerProfile(attributes, p.GetClubShaftType(), p.GetClubheadType(), p.GetBallType(), owned);
    g.power = static_cast<float>(g.power);
    g.recovery = static_cast<float>(g.recovery);
    return g;
}

CaddyGolfer CaddyGolferOf(const GolferProfile& g) {
    CaddyGolfer c;
    c.power = g.power;
    c.ownEquipment = g.equipment;
    c.shaft = g.shaft;
    c.head = g.head;
    c.ball = g.ball;
    return c;
}

double DirectionErrorScale(const GolferProfile& g) {
    const double acc = Share(g.accuracy);
    double f = 1.0 + (kMaxErrorScale - 1.0) * (1.0 - acc);
    if (!g.equipment) return f;
    const double s = SwingSpeedShare(g);
    // A flexible shaft lets a fast swing go off line; a stiff one keeps a
    // fast swing on it and is too much for a slow one.
    if (g.shaft == 0) f *= 1.0 + 0.15 * s;
    if (g.shaft == 2) f *= 1.0 + 0.10 * (1.0 - s) - 0.20 * s;
    // Perimeter weighting forgives a shot off the centre; a forged head
    // rewards a precise player and punishes the rest.
    if (g.head == 1) f *= 0.85;
    if (g.head == 2) f *= 1.0 + 0.2 * (1.0 - acc);
    return f;
}

double MissedClickErrorDeg(const GolferProfile& g) {
    constexpr double kMissedDeg = 20.0;  // the meter's own, MeterSwing.h
    return kMissedDeg * (1.0 + (kMaxMissedScale - 1.0) * (1.0 - Share(g.accuracy)));
}

double DistanceScatter(const GolferProfile& g, double power) {
    const double part = 1.0 - std::sqrt(std::clamp(std::isfinite(power) ? power : 1.0, 0.0, 1.0));
    double s = (kMaxDistanceScatter + kMaxTouchScatter * part) * (1.0 - Share(g.distanceControl));
    if (!g.equipment) return s;
    if (g.head == 1) s *= 0.85;
    if (g.head == 2) s *= 1.0 - 0.2 * Share(g.accuracy);
    return s;
}

double PuttSpeedScatter(const GolferProfile& g) {
    double s = kMaxPuttSpeedScatter * (1.0 - Share(g.putting));
    if (!g.equipment) return s;
    // A softer ball gives more feel.
    if (g.ball == 1) s *= 0.93;
    if (g.ball == 2) s *= 0.85;
    return s;
}

double PuttLineScale(const GolferProfile& g) { return 1.0 + (kMaxPuttLineScale - 1.0) * (1.0 - Share(g.putting)); }

double PuttLineScatterDeg(const GolferProfile& g) { return kMaxPuttLineScatterDeg * (1.0 - Share(g.putting)); }

void ApplyGolfer(SwingResult* swing, const GolferProfile& g, bool missedClick, Rng& rng) {
    if (!swing || swing->missed) return;
    constexpr double kMaxShare = Clubs::kMaxPower;
    constexpr double kMaxErrorDeg = Clubs::kMaxErrorDeg;
    if (Clubs::IsPutter(swing->plan.club)) {
        const double speed = PuttSpeedScatter(g), line = PuttLineScatterDeg(g);
        // The share of the meter and the speed it gives move together: the
        // swing record carries the share.
        if (speed > 0) {
            const double f = std::max(0.0, 1.0 + speed * rng.Normal());
            swing->power *= f;
            swing->puttSpeedMps *= f;
        }
        swing->errorDeg *= PuttLineScale(g);
        if (line > 0) swing->errorDeg += line * rng.Normal();
        swing->errorDeg = std::clamp(swing->errorDeg, -kMaxErrorDeg, kMaxErrorDeg);
        return;
    }
    if (missedClick)
        swing->errorDeg = MissedClickErrorDeg(g);
    else
        swing->errorDeg = std::clamp(swing->errorDeg * DirectionErrorScale(g), -kMaxErrorDeg, kMaxErrorDeg);
    const double scatter = DistanceScatter(g, swing->power);
    if (scatter > 0) swing->power = std::clamp(swing->power * (1.0 + scatter * rng.Normal()), 0.0, kMaxShare);
}

double SitAt(double xInches, double zInches) {
    if (!std::isfinite(xInches) || !std::isfinite(zInches)) return 0.5;
    // Whole inches: both programs of a network game see the ball at the
    // same point.
    uint64_t s = static_cast<uint64_t>(static_cast<int64_t>(std::floor(xInches))) * 0x100000001B3ull ^
                 static_cast<uint64_t>(static_cast<int64_t>(std::floor(zInches)));
    return static_cast<double>(SplitMix64(s) >> 11) * (1.0 / 9007199254740992.0);
}

LieSetting LieAt(uint32_t lie, const Vec3& ball, const Vec3& pin, int roughLength) {
    constexpr double kNearGreen = 40 * 36.0;  // a greenside bunker's reach
    LieSetting at;
    at.lie = lie;
    at.roughLength = roughLength;
    at.nearGreen = std::hypot(ball.x - pin.x, ball.z - pin.z) <= kNearGreen;
    at.sit = SitAt(ball.x, ball.z);
    return at;
}

LieSetting LieAt(uint32_t lie, const Vec3& ball, const Vec3& pin, int roughLength, const flight::Ground* ground) {
    LieSetting at = LieAt(lie, ball, pin, roughLength);
    flight::GroundSample s;
    if (ground && ground->At(ball.x, ball.z, &s) && std::isfinite(s.normal.x) && std::isfinite(s.normal.y) &&
        std::isfinite(s.normal.z) && s.normal.y > 0)
        at.normal = s.normal;
    return at;
}

LieSetting LieOf(const ShotContext& c) { return LieAt(c.lie, c.ball, c.pin, c.roughLength, c.ground); }

void UpAndSideHillReduction(const GolferProfile& g, double* up, double* side) {
    // A golfer without recovery takes out a sixth, a tour player half.
    const double r = 1.0 / 6.0 + (0.5 - 1.0 / 6.0) * Share(g.recovery);
    if (up) *up = r;
    if (side) *side = r;
}

SlopeEffect SlopeEffectFor(int club, const Vec3& normal, double aimDeg, const GolferProfile& g) {
    // Standard lofts (degrees) of the table's clubs.
    constexpr double kLoft[Clubs::kCount] = {10.5, 13, 15, 17, 19, 21, 22, 24, 16, 18, 21,
                                             24,   27, 30, 34, 38, 42, 46, 56, 60, 0};
    constexpr double kDegPerRad = 57.29577951308232;
    constexpr double kMaxSlopeDeg = 25.0;
    SlopeEffect e;
    if (club < 0 || club >= Clubs::kPutter || !std::isfinite(aimDeg)) return e;
    if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z) || normal.y <= 0) return e;
    // The ground's rise along the line of the shot and across it (to the
    // right of the line), as angles.
    const double h = aimDeg / kDegPerRad;
    const double ahead = -(normal.x * std::sin(h) + normal.z * std::cos(h)) / normal.y;
    const double right = -(normal.x * std::cos(h) - normal.z * std::sin(h)) / normal.y;
    const double upDeg = std::clamp(std::atan(ahead) * kDegPerRad, -kMaxSlopeDeg, kMaxSlopeDeg);
    const double sideDeg = std::clamp(std::atan(right) * kDegPerRad, -kMaxSlopeDeg, kMaxSlopeDeg);
    double upKept = 1, sideKept = 1;
    UpAndSideHillReduction(g, &upKept, &sideKept);
    upKept = 1.0 - upKept;
    sideKept = 1.0 - sideKept;
    // The loft the slope adds (uphill) or takes off: each degree of it
    // launches a degree higher, with some 3 % more spin and half a percent
    // less ball speed (the face's energy goes into the loft).
    const double loft = upDeg * upKept;
    e.launchDeg = loft;
    e.spin = std::clamp(1.0 + 0.03 * loft, 0.5, 1.5);
    e.speed = std::clamp(1.0 - 0.006 * loft, 0.85, 1.1);
    // Ground rising to the right of the line tips the face's loft to the
    // left, whichever side the golfer stands (ball above a right-hander's
    // feet, below a left-hander's): the ball starts off to the left.
    const double tilt = std::atan(std::sin(kLoft[club] / kDegPerRad) * std::tan(sideDeg / kDegPerRad)) * kDegPerRad;
    e.directionDeg = -tilt * sideKept;
    return e;
}

LieEffect LieEffectFor(int club, const LieSetting& at, double recovery) {
    LieEffect e;
    const ClubGroup group = GroupOf(club);
    if (group == ClubGroup::Putter) return e;
    const uint32_t lie = at.lie;
    if (lie & (LIE_FAIRWAY | LIE_FRINGE | LIE_GREEN | LIE_TEE_BOX | LIE_ON_TEE)) return e;
    if (lie & LIE_BUNKER) {
        if (at.nearGreen && group == ClubGroup::Wedge) {
            // Splashed out with the sand: short, high and soft.
            e.speed = Cost(0.65, recovery);
            e.spin = std::max(0.25, Cost(0.8, recovery));
            e.launchDeg = 14.0 * (kNoRecoveryCost - (kNoRecoveryCost - 1.0) * Share(recovery));
            return e;
        }
        // Picked clean only with a lofted club: the longer the club, the
        // more distance the sand takes.
        double speed = 0.95;
        switch (group) {
            case ClubGroup::Wood: speed = 0.72; break;
            case ClubGroup::LongIron: speed = 0.82; break;
            case ClubGroup::MidIron: speed = 0.88; break;
            case ClubGroup::ShortIron: speed = 0.92; break;
            default: break;
        }
        e.speed = Cost(speed, recovery);
        e.spin = std::max(0.25, Cost(0.85, recovery));
        return e;
    }
    const bool weed = (lie & LIE_WEED_ROUGH) != 0;
    if (!weed && !(lie & LIE_ROUGH)) return e;
    // Grass between club and ball. Sitting up, a flyer: nearly full speed,
    // little spin; sitting down the grass takes speed too, the more the
    // longer the rough. Longer rough sits the ball down more often.
    const int length = std::clamp(at.roughLength, 1, 3);
    constexpr double kDownSpeed[3] = {0.91, 0.86, 0.80};
    constexpr double kShift[3] = {0.3, 0.0, -0.3};
    const double downSpeed = weed ? 0.76 : kDownSpeed[length - 1];
    const double downSpin = weed ? 0.60 : 0.69;
    const double sit = std::isfinite(at.sit) ? at.sit : 0.5;
    const double up = std::clamp(sit + (weed ? -0.5 : kShift[length - 1]), 0.0, 1.0);
    double speed = up * 0.98 + (1.0 - up) * downSpeed;
    double spin = up * 0.44 + (1.0 - up) * downSpin;
    // A wood's shallow face is caught by the grass more, and it spins the
    // ball little anyway: the grass takes less of that.
    if (group == ClubGroup::Wood) {
        speed = 1.0 - (1.0 - speed) * 1.3;
        spin = 1.0 - (1.0 - spin) * 0.5;
    }
    e.speed = Cost(speed, recovery);
    e.spin = std::max(0.25, Cost(spin, recovery));
    return e;
}

GearEffect GearEffectFor(int club, const GolferProfile& g) {
    GearEffect e;
    if (!g.equipment || club < 0 || club >= Clubs::kPutter) return e;
    const double s = SwingSpeedShare(g);
    // A flexible shaft adds speed to a slow swing; a stiff one suits a fast
    // swing and costs a slow one.
    if (g.shaft == 0) e.speed *= 1.0 + 0.025 * (1.0 - s) - 0.01 * s;
    if (g.shaft == 2) e.speed *= 1.0 - 0.02 * (1.0 - s) + 0.005 * s;
    if (g.head == 1) e.spin *= 0.97;
    if (g.head == 2) e.spin *= 1.04;
    const ClubGroup group = GroupOf(club);
    const double nearGreen = group == ClubGroup::Wedge ? 1.0 : group == ClubGroup::ShortIron ? 0.5 : 0.2;
    if (g.ball == 1) {
        e.speed *= 0.995;
        e.spin *= 1.0 + 0.10 * nearGreen;
    }
    if (g.ball == 2) {
        e.speed *= 0.985;
        e.spin *= 1.0 + 0.06 + 0.08 * nearGreen;
    }
    return e;
}

}  // namespace golfsim::play
