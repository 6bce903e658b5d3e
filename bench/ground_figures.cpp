// Prints how the ground holds a landing ball: roll after landing by lie,
// landing angle and club; full irons landing on the fringe in front of each
// demo green; the roll by green condition and by rough length. A measuring
// program, not a timed test: ground_figures [course file]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/play/Clubs.h"

using namespace golfsim::flight;
using golfsim::play::Clubs;

namespace {

constexpr double kYard = 36.0;
constexpr double kPi = 3.14159265358979323846;

// Green condition and rough length where the flight has them.
template <class C>
void SetConditions(C& c, int green, int rough) {
    if constexpr (requires { c.greenCondition = green; }) c.greenCondition = green;
    if constexpr (requires { c.roughLength = rough; }) c.roughLength = rough;
}

FlightConfig Config(int green = 3, int rough = 2) {
    FlightConfig c;
    SetConditions(c, green, rough);
    return c;
}

// The angle (degrees below the horizontal) the ball comes down at.
double LandingAngle(const Launch& l, Vec3 wind = {}) {
    const FlightResult r = Simulate(l, {}, wind, PlaneGround(LIE_WATER));
    if (!r.ok || r.trail.size() < 2) return 0;
    const Vec3 a = r.trail[r.trail.size() - 2], b = r.trail.back();
    return std::atan2(a.y - b.y, std::hypot(b.x - a.x, b.z - a.z)) * 180 / kPi;
}

// The club's full launch raised or lowered until it comes down at deg.
bool LaunchLandingAt(int club, double deg, Launch* out, Vec3 wind = {}) {
    Launch l;
    if (!Clubs::LaunchFor(club, 1.0, 0, 1.0, &l)) return false;
    double lo = -10, hi = 60;
    for (int i = 0; i < 40; ++i) {
        l.launchDeg = (lo + hi) / 2;
        (LandingAngle(l, wind) < deg ? lo : hi) = l.launchDeg;
    }
    *out = l;
    return std::fabs(LandingAngle(l, wind) - deg) < 0.5;
}

double Roll(const Launch& l, uint32_t lie, const FlightConfig& c = Config(), Vec3 wind = {}) {
    const FlightResult r = Simulate(l, {}, wind, PlaneGround(lie), c);
    return r.ok ? (r.rest.z - r.landing.z) / kYard : NAN;
}

struct Lie {
    const char* name;
    uint32_t bits;
};
constexpr Lie kLies[] = {{"fairway", LIE_FAIRWAY}, {"fringe", LIE_FRINGE}, {"green", LIE_GREEN}, {"rough", LIE_ROUGH}};
constexpr int kClubs[] = {0, 12, 14, 17};

void LieTable() {
    std::printf("Roll after landing (yd) on flat ground by lie, club and landing angle (stimp 10, calm)\n");
    std::printf("%-15s %6s %6s %8s %7s %7s %7s\n", "club", "angle", "launch", "fairway", "fringe", "green", "rough");
    for (int club : kClubs) {
        Launch full;
        Clubs::LaunchFor(club, 1.0, 0, 1.0, &full);
        std::printf("%-15s %6.1f %6.1f", Clubs::Get(club)->name, LandingAngle(full), full.launchDeg);
        for (const Lie& lie : kLies) std::printf(" %7.1f", Roll(full, lie.bits));
        std::printf("   (full swing)\n");
        for (double deg = 25; deg <= 55; deg += 5) {
            Launch l;
            if (!LaunchLandingAt(club, deg, &l)) continue;
            std::printf("%-15s %6.0f %6.1f", "", deg, l.launchDeg);
            for (const Lie& lie : kLies) std::printf(" %7.1f", Roll(l, lie.bits));
            std::printf("\n");
        }
    }
    std::printf("\nFull swing with the wind behind (mph): roll after landing (yd)\n");
    std::printf("%-15s %5s %6s %8s %7s %7s %7s\n", "club", "tail", "angle", "fairway", "fringe", "green", "rough");
    for (int club : kClubs) {
        for (double tail : {10.0, 20.0}) {
            Launch l;
            Clubs::LaunchFor(club, 1.0, 0, 1.0, &l);
            const Vec3 wind{0, 0, tail};
            std::printf("%-15s %5.0f %6.1f", Clubs::Get(club)->name, tail, LandingAngle(l, wind));
            for (const Lie& lie : kLies) std::printf(" %7.1f", Roll(l, lie.bits, Config(), wind));
            std::printf("\n");
        }
    }
}

// Each demo hole: the iron flown along the line into the green so that it
// lands in the middle of the fringe in front; where it ends against the pin.
void FringeTable(const std::string& path) {
    coursestore::CourseDef course;
    std::string error;
    if (!coursestore::LoadCourseFile(path.c_str(), &course, &error)) {
        std::printf("\n(no course: %s)\n", error.c_str());
        return;
    }
    std::printf("\nFull irons landing mid-fringe in front of each demo green, flown along the hole's line to the pin\n");
    std::printf("(the same landing 1 yd farther on the green beside it); past the pin in yd, lie at rest\n");
    for (int club : {12, 14, 16, 17}) {
        int onGreen = 0, held = 0, n = 0, atPinHeld = 0;
        double worst = -1e9;
        std::printf("%s:", Clubs::Get(club)->name);
        for (size_t h = 0; h < course.holes.size(); ++h) {
            const coursestore::HoleDef& hole = course.holes[h];
            if (hole.pins.empty() || hole.line.size() < 2) continue;
            const CourseGround g(course.terrain, hole);
            const APosition pin = hole.pins[0];
            const APosition& from = hole.line[hole.line.size() - 2];
            double dx = pin.x - from.x, dz = pin.z - from.z;
            const double len = std::hypot(dx, dz);
            dx /= len, dz /= len;
            // Back from the pin: the green's edge, then the fringe's.
            double greenEdge = 0, fringeEdge = 0;
            GroundSample s;
            for (double d = 0; d < 60 * kYard; d += 1) {
                g.At(pin.x - dx * d, pin.z - dz * d, &s);
                if (!greenEdge && !(s.lie & LIE_GREEN)) greenEdge = d;
                if (greenEdge && !(s.lie & (LIE_GREEN | LIE_FRINGE))) {
                    fringeEdge = d;
                    break;
                }
            }
            if (!greenEdge || !fringeEdge) continue;
            Launch l;
            Clubs::LaunchFor(club, 1.0, 0, 1.0, &l);
            l.directionDeg = std::atan2(dx, dz) * 180 / kPi;
            FlightConfig config = Config();
            config.cup = Cup{Vec3{pin.x, pin.y, pin.z}, 2.125};
            auto fly = [&](double back, FlightResult* out) {
                // Start a carry's length before the target and correct for the ground.
                double startBack = back + Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY)).carry;
                for (int i = 0; i < 6; ++i) {
                    const double sx = pin.x - dx * startBack, sz = pin.z - dz * startBack;
                    const double sy = golfsim::course::HeightAt(course.terrain, hole, sx, sz, nullptr);
                    *out = Simulate(l, {sx, sy, sz}, {}, g, config);
                    const double landed = (out->landing.x - pin.x) * -dx + (out->landing.z - pin.z) * -dz;
                    startBack += back - landed;
                }
            };
            FlightResult r, r2, r3;
            const double target = (greenEdge + fringeEdge) / 2;
            fly(target, &r);
            fly(greenEdge - kYard, &r2);
            fly(0, &r3);
            if (r3.finish == Finish::Holed || (r3.restLie & LIE_GREEN)) ++atPinHeld;
            const double past = ((r.rest.x - pin.x) * dx + (r.rest.z - pin.z) * dz) / kYard;
            const double past2 = ((r2.rest.x - pin.x) * dx + (r2.rest.z - pin.z) * dz) / kYard;
            ++n;
            if (r.finish == Finish::Holed || (r.restLie & LIE_GREEN)) ++onGreen;
            if (r.finish == Finish::Holed || (r.restLie & (LIE_GREEN | LIE_FRINGE))) ++held;
            worst = std::max(worst, past);
            std::printf(" %d:%+.0f%s(%+.0f)", hole.number, past,
                        r.finish == Finish::Holed ? "H" : (r.restLie & LIE_GREEN) ? "g" : (r.restLie & LIE_FRINGE) ? "f" : "x",
                        past2);
        }
        std::printf("\n  on the green %d, on the green or fringe %d of %d, farthest past the pin %.0f yd;"
                    " landing at the pin, on the green %d of %d\n",
                    onGreen, held, n, worst, atPinHeld, n);
    }
    std::printf("  (g green, f fringe, x off both, H holed)\n");
}

void ConditionTables() {
    std::printf("\nRoll after landing (yd) on a flat green by green condition (1 very soft .. 5 very firm)\n");
    std::printf("%-15s %6s %6s %6s %6s %6s %6s\n", "club", "angle", "1", "2", "3", "4", "5");
    for (int club : {12, 14, 16, 17}) {
        for (double deg : {0.0, 30.0}) {
            Launch l;
            Clubs::LaunchFor(club, 1.0, 0, 1.0, &l);
            if (deg > 0 && !LaunchLandingAt(club, deg, &l)) continue;
            std::printf("%-15s %6.1f", Clubs::Get(club)->name, LandingAngle(l));
            for (int g = 1; g <= 5; ++g) std::printf(" %6.1f", Roll(l, LIE_GREEN, Config(g, 2)));
            std::printf("\n");
        }
    }
    std::printf("\nRoll after landing (yd) in the rough by rough length (1 short .. 3 long)\n");
    std::printf("%-15s %6s %6s %6s %6s\n", "club", "angle", "1", "2", "3");
    for (int club : kClubs) {
        Launch l;
        Clubs::LaunchFor(club, 1.0, 0, 1.0, &l);
        std::printf("%-15s %6.1f", Clubs::Get(club)->name, LandingAngle(l));
        for (int rough = 1; rough <= 3; ++rough) std::printf(" %6.1f", Roll(l, LIE_ROUGH, Config(3, rough)));
        std::printf("\n");
    }
    // A chip running out: 30 mph, 20 degrees, 3000 rpm.
    const Launch chip{30, 20, 3000, 0};
    std::printf("%-15s %6.1f", "chip 30 mph", LandingAngle(chip));
    for (int rough = 1; rough <= 3; ++rough) std::printf(" %6.1f", Roll(chip, LIE_ROUGH, Config(3, rough)));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string course = argc > 1 ? argv[1] : std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.crs";
    LieTable();
    FringeTable(course);
    ConditionTables();
    return 0;
}
