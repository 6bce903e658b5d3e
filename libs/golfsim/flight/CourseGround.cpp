#include "libs/golfsim/flight/CourseGround.h"

#include <algorithm>
#include <cmath>

#include "libs/golfsim/course/Ground.h"

namespace golfsim::flight {

bool CourseGround::At(double xIn, double zIn, GroundSample* out) const {
    if (!std::isfinite(xIn) || !std::isfinite(zIn) || !std::isfinite(terrain_.wave) || terrain_.wave == 0.0f)
        return false;
    const float x = static_cast<float>(xIn), z = static_cast<float>(zIn);
    float n[3] = {0.0f, 1.0f, 0.0f};
    float h = course::HeightAt(terrain_, hole_, x, z, n);
    if (!std::isfinite(h) || !std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2])) return false;
    out->height = h;
    out->normal = Vec3{n[0], n[1], n[2]};
    out->lie = course::WithTrees(course::AreaLieAt(hole_, x, z), trees_.Under(x, z));
    return true;
}

bool CourseGround::Top(double* heightIn) const {
    if (!std::isfinite(terrain_.wave) || terrain_.wave == 0.0f || !std::isfinite(terrain_.base) ||
        !std::isfinite(terrain_.amplitude))
        return false;
    // A little over, for the float arithmetic of the height.
    double top = static_cast<double>(terrain_.base) + std::fabs(static_cast<double>(terrain_.amplitude));
    // The green's tilt adds at most its plane's rise over the green and its fade ring.
    const coursestore::GreenDef& g = hole_.green;
    if (g.radiusX > 0.0f && g.radiusZ > 0.0f && g.blend > 0.0f) {
        const double ring = g.blend / (0.5 * (static_cast<double>(g.radiusX) + g.radiusZ));
        top += (std::fabs(static_cast<double>(g.slopeX)) * g.radiusX + std::fabs(static_cast<double>(g.slopeZ)) * g.radiusZ) *
               (1.0 + ring);
    }
    if (!std::isfinite(top)) return false;
    *heightIn = top + 1e-4 * (1.0 + std::fabs(top));
    return true;
}

bool CourseGround::MaxSlope(double* rise) const {
    const double a = terrain_.amplitude, w = terrain_.wave;
    if (!std::isfinite(a) || !std::isfinite(w) || w == 0.0) return false;
    // The wave's gradient is a/w (cos u cos v, -sin u sin v): never longer than |a/w|.
    double s = std::fabs(a / w);
    const coursestore::GreenDef& g = hole_.green;
    if (g.radiusX > 0.0f && g.radiusZ > 0.0f && g.blend > 0.0f) {
        // The plane's slope times the fade weight (at most 1), and in the fade
        // ring the plane's height times the weight's change. At ring share t
        // the height is at most (1 + ring t) (|sx| rx + |sz| rz) and the weight
        // changes by 6 t (1 - t) per ring width, at least ring min(rx, rz) wide.
        const double rx = g.radiusX, rz = g.radiusZ, sx = g.slopeX, sz = g.slopeZ;
        const double ring = g.blend / (0.5 * (rx + rz));
        // Where 6 t (1 - t) (1 + ring t) peaks.
        const double t = (2.0 * ring - 2.0 + std::sqrt((2.0 - 2.0 * ring) * (2.0 - 2.0 * ring) + 12.0 * ring)) /
                         (6.0 * ring);
        const double fade = 6.0 * t * (1.0 - t) * (1.0 + ring * t);
        s += std::hypot(sx, sz) + (std::fabs(sx) * rx + std::fabs(sz) * rz) * fade / (ring * std::min(rx, rz));
    }
    if (!std::isfinite(s)) return false;
    // A little over, for the float arithmetic of the height.
    *rise = s * (1.0 + 1e-4) + 1e-6;
    return true;
}

bool CourseGround::ObstacleTop(double* heightIn) const {
    if (trees_.Empty()) return false;
    *heightIn = trees_.Top();
    return true;
}

bool CourseGround::InObstacle(double xIn, double yIn, double zIn) const {
    return trees_.CanopyAt(static_cast<float>(xIn), static_cast<float>(yIn), static_cast<float>(zIn)) >= 0;
}

}  // namespace golfsim::flight
