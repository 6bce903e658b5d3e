// Prints what the golfer and the lie do to a shot: drives of career golfers
// by their power, each attribute and equipment grade at its lowest and
// highest, carry, spin and roll by club, lie and rough length, and what the
// slope at the ball does (before it did nothing: every slope flew flat). A
// measuring program, not a timed test: every figure comes from the engine's
// own launch, flight and meter-swing calls on flat ground in calm air.
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Position.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/Shot.h"

#if __has_include("libs/golfsim/play/GolferProfile.h")
#include "libs/golfsim/play/GolferProfile.h"
#define HAS_PROFILE 1
#else
#define HAS_PROFILE 0
#endif

using namespace golfsim;
using namespace golfsim::play;

namespace {

constexpr double kYard = 36.0;
constexpr int kDriver = 0, k3Wood = 2, k5Iron = 12, k7Iron = 14, kPW = 17, kSW = 18, kLW = 19;

struct Shot {
    double carry = 0, total = 0, spin = 0, speed = 0;
};

#if HAS_PROFILE
GolferProfile Career(int attr, int shaft = 1, int head = 0, int ball = 0) {
    const int32_t a[5] = {attr, attr, attr, attr, attr};
    return CareerProfile(a, shaft, head, ball, 0xFFFFFFFFu);
}
// A golfer with every attribute full but one.
GolferProfile CareerOne(int which, int value) {
    int32_t a[5] = {125, 125, 125, 125, 125};
    a[which] = value;
    return CareerProfile(a, 1, 0, 0, 0xFFFFFFFFu);
}
#else
// Before golfers had profiles every golfer launched as a tour player.
struct GolferProfile {};
struct LieSetting {
    uint32_t lie = 0;
    int roughLength = 2;
    bool nearGreen = false;
    double sit = 0.5;
};
GolferProfile Career(int, int = 1, int = 0, int = 0) { return {}; }
GolferProfile CareerOne(int, int) { return {}; }
#endif

Shot Fly(int club, double power, const GolferProfile& g, const LieSetting& from, uint32_t landing = LIE_FAIRWAY) {
    flight::Launch l;
#if HAS_PROFILE
    Clubs::LaunchFor(club, power, 0.0, g, from, &l);
#else
    (void)g, (void)from;
    Clubs::LaunchFor(club, power, 0.0, 1.0, &l);
#endif
    flight::PlaneGround flat(landing);
    const flight::FlightResult r = flight::Simulate(l, {}, {}, flat);
    return {r.carry / kYard, r.total / kYard, l.spinRpm, l.ballSpeedMph};
}

LieSetting Lie(uint32_t lie, int length = 2, double sit = 0.5, bool nearGreen = false) {
    LieSetting s;
    s.lie = lie;
    s.roughLength = length;
    s.sit = sit;
    s.nearGreen = nearGreen;
    return s;
}

// The golfer's meter swing for a planned power and a click off by errPct.
SwingResult Meter(int club, double power, double errorDeg, const GolferProfile& g, uint64_t seed, bool missed = false) {
    SwingResult s;
    s.plan.club = club;
    s.plan.power = power;
    s.power = power;
    s.errorDeg = missed ? 20.0 : errorDeg;
    s.puttSpeedMps = 3.0;
    s.plan.puttSpeedMps = 3.0;
#if HAS_PROFILE
    Rng rng(seed);
    ApplyGolfer(&s, g, missed, rng);
#else
    (void)g, (void)seed;
#endif
    return s;
}

// The spread (standard deviation) of the carry of swings at the power.
double CarrySpread(int club, double power, const GolferProfile& g, int n = 400) {
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
        const SwingResult s = Meter(club, power, 0, g, 1000 + i);
        const double c = Fly(club, s.power, g, Lie(LIE_FAIRWAY)).carry;
        sum += c, sum2 += c * c;
    }
    const double m = sum / n;
    return std::sqrt(std::max(0.0, sum2 / n - m * m));
}

double PuttSpread(const GolferProfile& g, int n = 2000) {
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
        const double v = Meter(Clubs::kPutter, 1.0, 0, g, 5000 + i).puttSpeedMps / 3.0;
        sum += v, sum2 += v * v;
    }
    const double m = sum / n;
    return 100.0 * std::sqrt(std::max(0.0, sum2 / n - m * m));
}

double LineSpread(const GolferProfile& g, int n = 2000) {
    double sum2 = 0;
    for (int i = 0; i < n; ++i) {
        const double e = Meter(Clubs::kPutter, 1.0, 0, g, 9000 + i).errorDeg;
        sum2 += e * e;
    }
    return std::sqrt(sum2 / n);
}

}  // namespace

int main() {
    std::printf("golfer figures (%s)\n\n", HAS_PROFILE ? "golfer profiles" : "before golfer profiles");

    std::printf("Drives (driver, full swing, flat fairway, calm), yards\n");
    std::printf("%-34s %7s %7s %7s\n", "golfer", "carry", "total", "mph");
    struct Row {
        const char* name;
        GolferProfile g;
    };
    std::vector<Row> golfers = {{"starting career golfer (0)", Career(0)},
                                {"amateur ceiling (25)", Career(25)},
                                {"professional ceiling (50)", Career(50)},
                                {"tour ceiling (75)", Career(75)},
                                {"champion ceiling (100)", Career(100)},
                                {"full attributes (125)", Career(125)},
                                {"plain human / tour", GolferProfile{}}};
    for (const Row& r : golfers) {
        const Shot s = Fly(kDriver, 1.0, r.g, Lie(LIE_TEE_BOX));
        std::printf("%-34s %7.1f %7.1f %7.1f\n", r.name, s.carry, s.total, s.speed);
    }
    std::printf("\nFull-swing carries from the fairway, yards: tour vs full-attribute career golfer\n");
    for (int club : {kDriver, k3Wood, k5Iron, k7Iron, kPW, kSW}) {
        const double a = Fly(club, 1.0, GolferProfile{}, Lie(LIE_FAIRWAY)).carry;
        const double b = Fly(club, 1.0, Career(125), Lie(LIE_FAIRWAY)).carry;
        std::printf("%-16s %7.1f %7.1f  (%+.2f %%)\n", Clubs::Get(club)->name, a, b, 100.0 * (b - a) / a);
    }

    std::printf("\nAttributes, lowest (0) vs highest (125)\n");
    std::printf("%-58s %9s %9s\n", "figure", "0", "125");
    auto row = [](const char* what, double lo, double hi) { std::printf("%-58s %9.2f %9.2f\n", what, lo, hi); };
    enum { kPower, kAccuracy, kRecovery, kDistance, kPutting };
    row("power: driver total, yd", Fly(kDriver, 1, CareerOne(kPower, 0), Lie(LIE_TEE_BOX)).total,
        Fly(kDriver, 1, CareerOne(kPower, 125), Lie(LIE_TEE_BOX)).total);
    row("accuracy: direction error of a click 10 % off, deg", Meter(k7Iron, 1, 5.0, CareerOne(kAccuracy, 0), 1).errorDeg,
        Meter(k7Iron, 1, 5.0, CareerOne(kAccuracy, 125), 1).errorDeg);
    row("accuracy: slice of a missed click, deg", Meter(k7Iron, 1, 0, CareerOne(kAccuracy, 0), 1, true).errorDeg,
        Meter(k7Iron, 1, 0, CareerOne(kAccuracy, 125), 1, true).errorDeg);
    row("distance control: 7-iron carry spread, yd", CarrySpread(k7Iron, 1.0, CareerOne(kDistance, 0)),
        CarrySpread(k7Iron, 1.0, CareerOne(kDistance, 125)));
    double lo = 0, hi = 1;  // the lob wedge's power for a 20-yard carry
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        (Fly(kLW, mid, GolferProfile{}, Lie(LIE_FAIRWAY)).carry < 20 ? lo : hi) = mid;
    }
    const double kPitch = 0.5 * (lo + hi);
    std::printf("(the pitch: lob wedge at power %.3f carries %.1f yd)\n", kPitch,
                Fly(kLW, kPitch, GolferProfile{}, Lie(LIE_FAIRWAY)).carry);
    row("distance control: 20-yd lob wedge pitch carry spread, yd", CarrySpread(kLW, kPitch, CareerOne(kDistance, 0)),
        CarrySpread(kLW, kPitch, CareerOne(kDistance, 125)));
    row("recovery: 7-iron carry from rough (medium, sitting half), yd",
        Fly(k7Iron, 1, CareerOne(kRecovery, 0), Lie(LIE_ROUGH)).carry,
        Fly(k7Iron, 1, CareerOne(kRecovery, 125), Lie(LIE_ROUGH)).carry);
    row("recovery: 5-iron carry from a fairway bunker, yd", Fly(k5Iron, 1, CareerOne(kRecovery, 0), Lie(LIE_BUNKER)).carry,
        Fly(k5Iron, 1, CareerOne(kRecovery, 125), Lie(LIE_BUNKER)).carry);
    row("putting: putt speed spread, % of the speed clicked", PuttSpread(CareerOne(kPutting, 0)),
        PuttSpread(CareerOne(kPutting, 125)));
    row("putting: putt line spread (click on 0), deg", LineSpread(CareerOne(kPutting, 0)),
        LineSpread(CareerOne(kPutting, 125)));

    std::printf("\nEquipment grades (career golfer at power 0 / 125; other attributes as power)\n");
    std::printf("%-58s %9s %9s\n", "figure", "0", "125");
    const char* shafts[3] = {"senior", "regular", "stiff"};
    for (int s = 0; s < 3; ++s) {
        char what[96];
        std::snprintf(what, sizeof what, "shaft %-7s: driver total, yd", shafts[s]);
        row(what, Fly(kDriver, 1, Career(0, s), Lie(LIE_TEE_BOX)).total,
            Fly(kDriver, 1, Career(125, s), Lie(LIE_TEE_BOX)).total);
        std::snprintf(what, sizeof what, "shaft %-7s: direction error of a click 10 %% off, deg", shafts[s]);
        row(what, Meter(k7Iron, 1, 5.0, Career(0, s), 1).errorDeg, Meter(k7Iron, 1, 5.0, Career(125, s), 1).errorDeg);
    }
    const char* heads[3] = {"standard", "perimeter", "forged"};
    for (int h = 0; h < 3; ++h) {
        char what[96];
        std::snprintf(what, sizeof what, "head %-9s: direction error of a click 10 %% off, deg", heads[h]);
        row(what, Meter(k7Iron, 1, 5.0, Career(0, 1, h), 1).errorDeg,
            Meter(k7Iron, 1, 5.0, Career(125, 1, h), 1).errorDeg);
        std::snprintf(what, sizeof what, "head %-9s: 7-iron carry spread, yd (at 0 and at 60)", heads[h]);
        row(what, CarrySpread(k7Iron, 1.0, Career(0, 1, h)), CarrySpread(k7Iron, 1.0, Career(60, 1, h)));
        std::snprintf(what, sizeof what, "head %-9s: 7-iron spin, rpm", heads[h]);
        row(what, Fly(k7Iron, 1, Career(0, 1, h), Lie(LIE_FAIRWAY)).spin,
            Fly(k7Iron, 1, Career(125, 1, h), Lie(LIE_FAIRWAY)).spin);
    }
    const char* balls[3] = {"two-piece", "solid", "balata"};
    for (int b = 0; b < 3; ++b) {
        char what[96];
        std::snprintf(what, sizeof what, "ball %-9s: driver carry, yd", balls[b]);
        row(what, Fly(kDriver, 1, Career(0, 1, 0, b), Lie(LIE_TEE_BOX)).carry,
            Fly(kDriver, 1, Career(125, 1, 0, b), Lie(LIE_TEE_BOX)).carry);
        std::snprintf(what, sizeof what, "ball %-9s: sand wedge pitch (power 0.1) spin, rpm", balls[b]);
        row(what, Fly(kSW, 0.1, Career(0, 1, 0, b), Lie(LIE_FAIRWAY)).spin,
            Fly(kSW, 0.1, Career(125, 1, 0, b), Lie(LIE_FAIRWAY)).spin);
        std::snprintf(what, sizeof what, "ball %-9s: putt speed spread, %% (at 0 and at 60)", balls[b]);
        row(what, PuttSpread(Career(0, 1, 0, b)), PuttSpread(Career(60, 1, 0, b)));
    }

    std::printf("\nLies (full swing by a tour player, landing on flat fairway; greenside bunker on green)\n");
    std::printf("%-16s %-30s %7s %7s %7s\n", "club", "lie", "carry", "spin", "roll");
    struct LieRow {
        const char* name;
        LieSetting at;
    };
    const std::vector<LieRow> lies = {
        {"fairway", Lie(LIE_FAIRWAY)},
        {"rough 1 sitting up", Lie(LIE_ROUGH, 1, 1.0)},
        {"rough 1 sitting half", Lie(LIE_ROUGH, 1, 0.5)},
        {"rough 1 sitting down", Lie(LIE_ROUGH, 1, 0.0)},
        {"rough 2 sitting up", Lie(LIE_ROUGH, 2, 1.0)},
        {"rough 2 sitting half", Lie(LIE_ROUGH, 2, 0.5)},
        {"rough 2 sitting down", Lie(LIE_ROUGH, 2, 0.0)},
        {"rough 3 sitting up", Lie(LIE_ROUGH, 3, 1.0)},
        {"rough 3 sitting half", Lie(LIE_ROUGH, 3, 0.5)},
        {"rough 3 sitting down", Lie(LIE_ROUGH, 3, 0.0)},
        {"weed rough, sitting half", Lie(LIE_WEED_ROUGH | LIE_ROUGH, 2, 0.5)},
        {"fairway bunker", Lie(LIE_BUNKER)},
    };
    for (int club : {k3Wood, k5Iron, k7Iron, kPW}) {
        for (const LieRow& l : lies) {
            const Shot s = Fly(club, 1.0, GolferProfile{}, l.at);
            std::printf("%-16s %-30s %7.1f %7.0f %7.1f\n", Clubs::Get(club)->name, l.name, s.carry, s.spin,
                        s.total - s.carry);
        }
    }
    for (double power : {0.1, 0.2}) {
        for (bool bunker : {false, true}) {
            const Shot s = Fly(kSW, power, GolferProfile{}, bunker ? Lie(LIE_BUNKER, 2, 0.5, true) : Lie(LIE_FAIRWAY),
                               LIE_GREEN);
            char name[64];
            std::snprintf(name, sizeof name, "%s, power %.1f", bunker ? "greenside bunker" : "fairway", power);
            std::printf("%-16s %-30s %7.1f %7.0f %7.1f\n", "Sand Wedge", name, s.carry, s.spin, s.total - s.carry);
        }
    }
    std::printf("\nRecovery by lie (7-iron, career golfer's recovery 0 / 62 / 125; other attributes full)\n");
    for (const LieRow& l : {lies[5], lies[6], lies[9], lies[10], lies[11]}) {
        std::printf("%-30s", l.name);
        for (int rec : {0, 62, 125}) {
#if HAS_PROFILE
            GolferProfile g = Career(125);
            g.recovery = ShareOfAttribute(rec);
#else
            GolferProfile g;
            (void)rec;
#endif
            const Shot s = Fly(k7Iron, 1.0, g, l.at);
            std::printf("  %6.1f yd %5.0f rpm", s.carry, s.spin);
        }
        std::printf("\n");
    }
#if HAS_PROFILE
    // A slope of one in ten (5.7 degrees) at the ball, the shot struck down
    // +z, landing on flat fairway: carry, peak height and where it lands
    // across the line (yards, + right), tour player / recovery 0.
    std::printf("\nSlope at the ball (1 in 10), landing flat: carry / peak / side, yards; tour | recovery 0\n");
    struct SlopeRow {
        const char* name;
        flight::Vec3 normal;
    };
    const double n = 1.0 / std::sqrt(1.01);
    const SlopeRow slopes[] = {
        {"flat", {0, 1, 0}},
        {"uphill", {0, n, -0.1 * n}},
        {"downhill", {0, n, 0.1 * n}},
        {"rising right (RH above feet)", {-0.1 * n, n, 0}},
        {"falling right (RH below feet)", {0.1 * n, n, 0}},
    };
    for (int club : {k3Wood, k7Iron, kPW}) {
        for (const SlopeRow& row : slopes) {
            std::printf("%-16s %-30s", Clubs::Get(club)->name, row.name);
            for (double rec : {1.0, 0.0}) {
                GolferProfile g;
                g.recovery = rec;
                flight::Launch l;
                Clubs::LaunchFor(club, 1.0, 0.0, g, Lie(LIE_FAIRWAY), &l);
                const SlopeEffect e = SlopeEffectFor(club, row.normal, 0.0, g);
                l.ballSpeedMph *= e.speed;
                l.spinRpm *= e.spin;
                l.launchDeg = std::max(1.0, l.launchDeg + e.launchDeg);
                l.directionDeg += e.directionDeg;
                flight::PlaneGround flat(LIE_FAIRWAY);
                const flight::FlightResult r = flight::Simulate(l, {}, {}, flat);
                std::printf("  %6.1f %5.1f %+5.1f", r.carry / kYard, r.peak / kYard, r.landing.x / kYard);
            }
            std::printf("\n");
        }
    }
#endif
    return 0;
}
