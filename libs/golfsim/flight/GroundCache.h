// Ground samples for a rolling ball: an exact sample is reused while the
// ball stays within a small spacing of it, its height carried along the
// sample's plane. Inches.
#pragma once

#include <cmath>

#include "engine/Position.h"
#include "libs/golfsim/flight/BallFlight.h"

namespace golfsim::flight {

class GroundCache {
public:
    GroundCache(const Ground& ground, double spacingIn) : ground_(ground), spacing2_(spacingIn * spacingIn) {}

    // The ground right at x/z. No ground (or a bad one) reads as out of
    // bounds at height 0 and gives false; the normal is unit and upright.
    bool Exact(double x, double z, GroundSample* out) {
        ok_ = ground_.At(x, z, &last_) && std::isfinite(last_.height) && std::isfinite(last_.normal.x) &&
              std::isfinite(last_.normal.y) && std::isfinite(last_.normal.z);
        if (!ok_) {
            last_ = GroundSample{};
            last_.lie = LIE_OUT_OF_BOUNDS;
        }
        const Vec3 n = last_.normal;
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        last_.normal = len > 1e-9 && n.y / len >= 0.05 ? Vec3{n.x / len, n.y / len, n.z / len} : Vec3{0, 1, 0};
        x_ = x;
        z_ = z;
        have_ = true;
        *out = last_;
        return ok_;
    }

    // The last exact sample when x/z is within the spacing of it, else a new one.
    bool Near(double x, double z, GroundSample* out) {
        const double dx = x - x_, dz = z - z_;
        if (!have_ || dx * dx + dz * dz > spacing2_) return Exact(x, z, out);
        *out = last_;
        out->height -= (last_.normal.x * dx + last_.normal.z * dz) / last_.normal.y;
        return ok_;
    }

private:
    const Ground& ground_;
    double spacing2_;
    bool have_ = false, ok_ = false;
    double x_ = 0, z_ = 0;
    GroundSample last_;
};

}  // namespace golfsim::flight
