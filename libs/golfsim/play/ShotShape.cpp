#include "libs/golfsim/play/ShotShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Caddy.h"
#include "libs/golfsim/play/Clubs.h"

namespace golfsim::play {
namespace {

// Where the setup sits in the swing record's data block, and its mark.
constexpr size_t kSetupAt = 64;
constexpr uint8_t kSetupMark = 0x53;
constexpr uint8_t kFlagLeftHanded = 0x1;
constexpr uint8_t kFlagValues = 0x2;
constexpr size_t kSetupBytes = 2 + 4 + 4 * 7;

struct TypeLaunch {
    double launch;  // launch angle factor
    double spin;    // spin factor
    double speed;   // ball speed factor
};

TypeLaunch LaunchOf(int type) {
    switch (type) {
        case SHOT_POWER_TEE: return {0.92, 0.95, 1.00};
        case SHOT_HIGH_SPIN: return {1.08, 1.45, 0.97};
        // Ball back, hands ahead: low and running, with little spin.
        case SHOT_BUMP_AND_RUN: return {0.70, 0.80, 0.90};
        // Hands ahead of the ball: a little lower than the club's pitch, its
        // spin kept, so the loft sets how far it flies and how far it runs.
        case SHOT_CHIP: return {0.80, 1.00, 0.90};
        case SHOT_PUNCH: return {0.80, 0.80, 0.97};
        case SHOT_FLOP: return {1.60, 1.00, 0.90};
        case SHOT_SAND:
        case SHOT_SAND_ALT: return {1.25, 1.20, 1.00};
        default: return {1.0, 1.0, 1.0};
    }
}

bool Shaping(int type) { return type == SHOT_POWER_TEE || type == SHOT_NORMAL || type == SHOT_HIGH_SPIN; }
bool Lofting(int type) {
    return type == SHOT_BUMP_AND_RUN || type == SHOT_CHIP || type == SHOT_PUNCH || type == SHOT_FLOP;
}
bool Sand(int type) { return type == SHOT_SAND || type == SHOT_SAND_ALT; }
bool KnownType(int type) { return type >= SHOT_POWER_TEE && type <= SHOT_SAND; }

double Value(const float* v, int kind, double fallback) {
    return std::isfinite(v[kind]) ? v[kind] : fallback;
}

}  // namespace

ShotSetup DefaultSetup(int shotType, bool leftHanded) {
    ShotSetup s;
    s.shotType = KnownType(shotType) ? shotType : SHOT_NORMAL;
    s.leftHanded = leftHanded;
    s.values[kSetupSpin] = 0.98f;
    s.values[kSetupPower] = s.shotType == SHOT_POWER_TEE ? 1.08f : 1.0f;
    if (s.shotType == SHOT_PUNCH) s.values[kSetupFace] = -0.368628f;
    if (s.shotType == SHOT_FLOP) s.values[kSetupFace] = 0.1f, s.values[kSetupStance] = 0.0823529f;
    if (Sand(s.shotType)) s.values[kSetupSand] = 0.5f;
    return s;
}

void ShapeLaunch(const ShotSetup& setup, int club, flight::Launch* launch) {
    if (!launch || Clubs::IsPutter(club) || !Clubs::Get(club)) return;
    const int type = KnownType(setup.shotType) ? setup.shotType : SHOT_NORMAL;
    const ShotSetup plain = DefaultSetup(type);
    const float* v = setup.hasValues ? setup.values : plain.values;
    const TypeLaunch t = LaunchOf(type);

    double launchDeg = launch->launchDeg * t.launch;
    double spin = launch->spinRpm * t.spin;
    double speed = launch->ballSpeedMph * t.speed;
    double tilt = launch->spinAxisDeg;

    const double face = std::clamp(Value(v, kSetupFace, plain.values[kSetupFace]), -1.0, 1.0);
    if (Shaping(type)) {
        tilt += std::clamp(face * kCurveDegPerFace, -kMaxCurveDeg, kMaxCurveDeg) * (setup.leftHanded ? -1.0 : 1.0);
    } else if (Lofting(type)) {
        const double stance = std::clamp(Value(v, kSetupStance, 0.0), -0.5, 0.5);
        launchDeg *= std::clamp(1.0 + face, 0.3, 1.6) * (1.0 + stance);
    } else if (Sand(type)) {
        speed *= 0.55 + 0.5 * std::clamp(Value(v, kSetupSand, 0.5), 0.0, 1.0);
    }
    const double spinFactor = std::clamp(Value(v, kSetupSpin, 0.98), 0.5, 1.5) / 0.98;
    const double powerFactor = std::clamp(Value(v, kSetupPower, 1.0), 0.5, 1.2);
    spin *= spinFactor;
    speed *= std::sqrt(powerFactor);

    launch->launchDeg = std::clamp(launchDeg, 1.0, 70.0);
    launch->spinRpm = std::clamp(spin, 0.0, 14000.0);
    launch->ballSpeedMph = std::clamp(speed, 0.0, 240.0);
    launch->spinAxisDeg = std::clamp(tilt, -kMaxCurveDeg, kMaxCurveDeg);
}

void StoreSetup(SWINGINFO_MSG* record, const ShotSetup& setup) {
    if (!record) return;
    static_assert(kSetupAt + kSetupBytes <= sizeof record->data, "the setup fits the record's data");
    uint8_t* at = record->data + kSetupAt;
    at[0] = kSetupMark;
    at[1] = static_cast<uint8_t>((setup.leftHanded ? kFlagLeftHanded : 0) | (setup.hasValues ? kFlagValues : 0));
    const int32_t type = setup.shotType;
    std::memcpy(at + 2, &type, 4);
    std::memcpy(at + 6, setup.values, sizeof setup.values);
}

bool ReadSetup(const SWINGINFO_MSG& record, ShotSetup* setup) {
    if (!setup) return false;
    const uint8_t* at = record.data + kSetupAt;
    if (at[0] != kSetupMark) return false;
    int32_t type = 0;
    std::memcpy(&type, at + 2, 4);
    ShotSetup s = DefaultSetup(type, (at[1] & kFlagLeftHanded) != 0);
    if (at[1] & kFlagValues) {
        float values[7];
        std::memcpy(values, at + 6, sizeof values);
        for (int k = 0; k < 7; ++k)
            if (std::isfinite(values[k])) s.values[k] = values[k];
        s.hasValues = true;
    }
    *setup = s;
    return true;
}

}  // namespace golfsim::play
