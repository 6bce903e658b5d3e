#include "libs/golfsim/play/Shot.h"

#include <cmath>
#include <numbers>

namespace golfsim::play {

double Rng::Normal() {
    double u1 = Uniform();
    double u2 = Uniform();
    if (u1 < 1e-300) u1 = 1e-300;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

}  // namespace golfsim::play
