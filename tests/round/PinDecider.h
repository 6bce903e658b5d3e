// A plain golfer for engine-only rounds: the club by distance, aimed at the
// pin, with a little seeded error. Putts on and near the green.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/Position.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/Shot.h"

namespace roundtest {

class PinDecider : public golfsim::play::Decider {
public:
    // errorScale 0 hits every shot as planned.
    explicit PinDecider(double errorScale = 1.0) : errorScale_(errorScale) {}

    golfsim::play::SwingResult Decide(const golfsim::play::ShotContext& c, golfsim::play::Rng& rng) override {
        using golfsim::play::Clubs;
        golfsim::play::SwingResult s;
        const double dx = c.pin.x - c.ball.x, dz = c.pin.z - c.ball.z;
        double d = std::hypot(dx, dz);
        s.plan.aimDeg = std::atan2(dx, dz) * 180.0 / std::numbers::pi;
        // Round the corner of a dogleg: aim at it while it is well short of the pin.
        if (c.hole && c.hole->line.size() >= 3 && !(c.lie & (LIE_GREEN | LIE_FRINGE))) {
            const APosition& corner = c.hole->line[c.hole->line.size() - 2];
            if (d > std::hypot(c.pin.x - corner.x, c.pin.z - corner.z) + 30 * 36.0) {
                s.plan.aimDeg = std::atan2(corner.x - c.ball.x, corner.z - c.ball.z) * 180.0 / std::numbers::pi;
                d = std::min(d, std::hypot(corner.x - c.ball.x, corner.z - c.ball.z) + 20 * 36.0);
            }
        }
        s.errorDeg = errorScale_ * rng.Normal() * 1.5;
        if (c.lie & (LIE_GREEN | LIE_FRINGE)) {
            // Roll to a foot past the cup.
            double a = golfsim::flight::RollDeceleration(LIE_GREEN, c.stimp);
            double metres = (d + 12.0) * golfsim::flight::kMetresPerInch;
            s.plan.club = Clubs::kPutter;
            s.plan.puttSpeedMps = std::sqrt(2 * a * metres);
            s.puttSpeedMps = s.plan.puttSpeedMps * (1 + errorScale_ * 0.04 * rng.Normal());
            s.errorDeg *= 0.3;
            return s;
        }
        // The shortest club in the bag whose full carry reaches, at the power
        // that carries there; short shots land short and run.
        const double want = d < 60 * 36.0 ? d * 0.8 : d;
        int club = -1;
        for (int k = Clubs::kPutter - 1; k >= 0; --k)
            if ((c.bag & (1u << k)) && Curve(k, c.powerAttr).back() >= want) {
                club = k;
                break;
            }
        if (club < 0)
            for (int k = 0; k < Clubs::kPutter; ++k)
                if (c.bag & (1u << k)) {
                    club = k;
                    break;
                }
        if (club < 0) club = Clubs::kPutter;
        s.plan.club = club;
        s.plan.power = club == Clubs::kPutter ? 1.0 : PowerFor(Curve(club, c.powerAttr), want);
        s.plan.puttSpeedMps = s.puttSpeedMps = 2.0;
        s.power = s.plan.power * (1 + errorScale_ * 0.03 * rng.Normal());
        return s;
    }

private:
    static constexpr int kSteps = 24;  // powers kMinPower .. 1 in even steps
    static constexpr double kMinPower = 0.04;
    using Carries = std::array<double, kSteps + 1>;

    static double PowerAt(int i) { return kMinPower + (1.0 - kMinPower) * i / kSteps; }

    // Carries (inches) on flat ground in calm air by power, for a club.
    const Carries& Curve(int club, double powerAttr) {
        auto key = std::make_pair(club, powerAttr);
        auto it = curves_.find(key);
        if (it != curves_.end()) return it->second;
        Carries carries{};
        golfsim::flight::PlaneGround flat(LIE_FAIRWAY);
        for (int i = 0; i <= kSteps; ++i) {
            golfsim::flight::Launch l;
            golfsim::play::Clubs::LaunchFor(club, PowerAt(i), 0.0, powerAttr, &l);
            carries[i] = golfsim::flight::Simulate(l, {}, {}, flat).carry;
        }
        return curves_.emplace(key, carries).first->second;
    }

    static double PowerFor(const Carries& c, double want) {
        if (want <= c[0]) return PowerAt(0);
        for (int i = 1; i <= kSteps; ++i)
            if (c[i] >= want) {
                double t = (want - c[i - 1]) / std::max(c[i] - c[i - 1], 1e-9);
                return PowerAt(i - 1) + t * (PowerAt(i) - PowerAt(i - 1));
            }
        return 1.0;
    }

    std::map<std::pair<int, double>, Carries> curves_;
    double errorScale_;
};

}  // namespace roundtest
