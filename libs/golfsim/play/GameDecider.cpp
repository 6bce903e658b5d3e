#include "libs/golfsim/play/GameDecider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

#include "engine/Position.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/AIPlanner.h"
#include "libs/golfsim/play/Clubs.h"

namespace golfsim::play {
namespace {

constexpr double kYard = 36.0;

// Full-swing carries on flat ground in calm air, by club and power attribute.
double FullCarry(int club, double powerAttr) {
    static std::mutex lock;
    static std::map<std::pair<int, double>, double> carries;
    std::lock_guard<std::mutex> guard(lock);
    auto key = std::make_pair(club, powerAttr);
    auto it = carries.find(key);
    if (it != carries.end()) return it->second;
    flight::PlaneGround flat(LIE_FAIRWAY);
    flight::Launch l;
    double carry = 0;
    if (Clubs::LaunchFor(club, 1.0, 0.0, powerAttr, &l)) carry = flight::Simulate(l, {}, {}, flat).carry;
    return carries.emplace(key, carry).first->second;
}

// Carry of a swing of the given power on flat ground in calm air.
double CarryAt(int club, double power, double powerAttr) {
    flight::PlaneGround flat(LIE_FAIRWAY);
    flight::Launch l;
    return Clubs::LaunchFor(club, power, 0.0, powerAttr, &l) ? flight::Simulate(l, {}, {}, flat).carry : 0.0;
}

// The power (kMinPower..1) whose carry is closest to want.
double PowerForCarry(int club, double want, double powerAttr) {
    constexpr double kMinPower = 0.1;
    if (CarryAt(club, 1.0, powerAttr) <= want) return 1.0;
    double lo = kMinPower, hi = 1.0;
    for (int i = 0; i < 16; ++i) {
        const double mid = 0.5 * (lo + hi);
        (CarryAt(club, mid, powerAttr) < want ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

double PuttSpeedFor(double inches, double stimp) {
    const double a = flight::RollDeceleration(LIE_GREEN, stimp);
    return std::sqrt(2 * a * (inches + 12.0) * flight::kMetresPerInch);
}

}  // namespace

std::unique_ptr<Decider> MakeComputerGolfer(const AIAbilityVal& ability) {
    return std::make_unique<AIDecider>(ability);
}

double ComputerPowerAttr(const AIAbilityVal& ability) { return AIDecider::PowerAttrFor(ability); }

// How far the ball should carry towards the pin: near the green, short of
// it so that it runs up.
double WantedCarry(const ShotContext& c) {
    const double d = std::hypot(c.pin.x - c.ball.x, c.pin.z - c.ball.z);
    return d < 60 * kYard ? d * 0.8 : d;
}

int SuggestClub(const ShotContext& c) {
    if (c.lie & (LIE_GREEN | LIE_FRINGE)) return Clubs::kPutter;
    const double want = WantedCarry(c);
    for (int k = Clubs::kPutter - 1; k >= 0; --k)
        if ((c.bag & (1u << k)) && FullCarry(k, c.powerAttr) >= want) return k;
    for (int k = 0; k < Clubs::kPutter; ++k)
        if (c.bag & (1u << k)) return k;
    return Clubs::kPutter;
}

ShotPlan HumanPlan(const ShotContext& c, int club, double aimDeg, bool chosen) {
    ShotPlan plan;
    plan.club = club;
    plan.aimDeg = aimDeg;
    // A full reading of the meter plays the club no farther than the pin
    // needs: a club that carries farther is swung that much softer.
    plan.power = Clubs::IsPutter(club) || chosen ? 1.0 : PowerForCarry(club, WantedCarry(c), c.powerAttr);
    if (Clubs::IsPutter(club)) plan.puttSpeedMps = PuttSpeedFor(std::hypot(c.pin.x - c.ball.x, c.pin.z - c.ball.z), c.stimp);
    return plan;
}

}  // namespace golfsim::play
