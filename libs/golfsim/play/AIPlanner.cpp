#include "libs/golfsim/play/AIPlanner.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/Position.h"
#include "libs/golfsim/flight/Putting.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/PlanningGround.h"
#include "libs/golfsim/Units.h"

namespace golfsim::play {

namespace {

using flight::FlightResult;
using flight::Ground;
using flight::GroundSample;

constexpr double kHalfFairway = 15 * kYard;   // the fairway the accuracy figure counts
constexpr double kPuttPast = 14.0;            // a putt should die this far past the cup
constexpr double kMaxPlanPower = 1.05;
constexpr int kPasses = 2;  // coarse flights per target
// Lay-ups when the green is in reach: from this far out, leaving these
// distances, never shorter than kLayUpShortest.
constexpr double kLayUpFrom = 150 * kYard, kLayUpShortest = 60 * kYard;
constexpr double kLayUpLeaves[] = {50 * kYard, 90 * kYard};
constexpr double kWhiffShare = 0.25;  // of the mishits, the ball missed outright
constexpr double kMaxDirDeg = 9.0;     // the widest wood spread a record gives
// The widest drive spread: wider, the weakest records' drives find trouble
// their average has no strokes for.
constexpr double kMaxDriveDeg = 10.5;
constexpr double kMinIronDeg = 3.5;  // iron spread before the greens figure
constexpr double kIronWiden = 2.0;   // the power of g that widens a weak record's irons
// Ability level (AIDecider::LevelFor): the share of the spreads by average
// score, between these points, measured so that records of the ability
// editor's range score their average from the back tees of the demo course.
constexpr int kAIPlannerLevels = 10;
constexpr double kLevelScore[kAIPlannerLevels] = {60, 64, 69, 72.4, 74, 80, 82, 92, 100, 130};
constexpr double kLevelAt[kAIPlannerLevels] = {1.7, 1.6, 1.55, 1.45, 0.8, 0.55, 0.55, 0.33, 0.40, 0.55};
// The short game's own share of the record's iron spread by average score,
// measured so that their chips from inside 25 yards finish about as far
// away as shot-tracking figures publish for golfers of that standard (some
// 6 to 8 feet for a tour record, 11 to 13 for 80 to 82, 14 for 92, 19 for
// 100; published: 10 to 14 for a low handicap, 12 for scratch).
constexpr double kChipLevelAt[kAIPlannerLevels] = {1.08, 1.0, 0.90, 0.95, 1.15, 1.25, 1.25, 0.92, 0.95, 0.95};
double Interpolate(const double* at, double score) {
    int i = 1;
    while (i < kAIPlannerLevels - 1 && score > kLevelScore[i]) ++i;
    const double t = (score - kLevelScore[i - 1]) / (kLevelScore[i] - kLevelScore[i - 1]);
    return at[i - 1] + t * (at[i] - at[i - 1]);
}
// Drives shorter than this narrow the spreads after the drive by
// (drive / this)^kShortDrivePower.
constexpr double kShortDriveFrom = 220 * kYard;
constexpr double kShortDrivePower = 7.0;
// The most standard deviations the day's form goes either way.
constexpr double kFormLimit = 2.5;
// The flat roll-out table runs over power x power attribute, which is all a
// launch depends on, so one table serves every golfer; plans read it up to
// this power.
constexpr double kMaxTablePower = 1.1;
constexpr int kTableCount = 48;
constexpr double kTableTop = kMaxTablePower * Clubs::kMaxPowerAttr;
// Table points, closer together at short swings.
double TableAt(int i) {
    double f = (i + 1.0) / kTableCount;
    return kTableTop * f * f;
}
constexpr uint32_t kGone = LIE_WATER | LIE_OUT_OF_BOUNDS | LIE_LOST;
// Miss grid: cell centres in standard deviations and the normal's share of each cell.
constexpr int kGrid = 6;
constexpr double kGridAt[kGrid] = {-2.5, -1.5, -0.5, 0.5, 1.5, 2.5};
constexpr double kGridShare[kGrid] = {0.0227, 0.1359, 0.3413, 0.3413, 0.1359, 0.0227};

// Pitches and chips: the irons and wedges below half a swing.
bool ShortSwing(int club, double power) { return Clubs::IsIronType(club) && power < 0.5; }
bool FromTee(const ShotContext& ctx) { return (ctx.lie & (LIE_TEE_BOX | LIE_ON_TEE)) || ctx.strokes == 0; }
// A drive: from the tee of a par 4 or 5 with any club (a hole unknown: with a wood).
bool Drive(const ShotContext& ctx, int club) {
    return FromTee(ctx) && (ctx.hole && ctx.hole->par > 0 ? ctx.hole->par >= 4 : Clubs::IsWood(club));
}
double Deg(double rad) { return rad * 180.0 / kPi; }
double Rad(double deg) { return deg * kPi / 180.0; }
double Flat(const Vec3& a, const Vec3& b) { return std::hypot(b.x - a.x, b.z - a.z); }
double DirTo(const Vec3& from, const Vec3& to) { return Deg(std::atan2(to.x - from.x, to.z - from.z)); }
double Wrap(double deg) { return std::remainder(deg, 360.0); }
Vec3 Toward(const Vec3& from, double dirDeg, double distance) {
    return {from.x + distance * std::sin(Rad(dirDeg)), from.y, from.z + distance * std::cos(Rad(dirDeg))};
}
double Clean(double v, double lo, double hi, double fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
double ChipLevelFor(double score) {
    return Interpolate(kChipLevelAt, Clean(score, kLevelScore[0], kLevelScore[kAIPlannerLevels - 1], 72));
}
bool InBag(uint32_t bag, int club) { return club >= 0 && club < Clubs::kCount && (bag & (1u << club)); }

// Planning flights run coarser than the round's, on the round's greens and
// rough; close enough to choose by.
flight::FlightConfig PlanFlight(const ShotContext& ctx) {
    flight::FlightConfig c;
    c.stimp = ctx.stimp;
    c.roughLength = std::clamp(ctx.roughLength, 1, 3);
    c.greenCondition = std::clamp(ctx.greenCondition, 1, 5);
    c.dt = 0.005;
    c.trailEvery = 1000000;
    return c;
}

// A club's flat calm-air roll-out at the table's points, inches; flown once
// per process the first time the club is asked for.
const double* FlatRow(int club) {
    static std::once_flag once[Clubs::kCount];
    static double rows[Clubs::kCount][kTableCount];
    club = std::clamp(club, 0, Clubs::kCount - 1);
    std::call_once(once[club], [club] {
        double* row = rows[club];
        flight::PlaneGround flat(LIE_FAIRWAY);
        for (int i = 0; i < kTableCount; ++i) {
            flight::Launch l;
            Clubs::LaunchFor(club, TableAt(i), 0.0, 1.0, &l);
            FlightResult r = flight::Simulate(l, {}, {}, flat, PlanFlight(ShotContext{}));
            // Kept rising so the table can be read backwards.
            row[i] = std::max(r.ok ? r.total : 0.0, i ? row[i - 1] + 1e-3 : 1e-3);
        }
    });
    return rows[club];
}

// A launch in any direction: the club's launch straight, then turned.
// The golfer's power is attr, struck from the lie and slope of the context's ball.
bool LaunchAt(int club, double power, double aimDeg, double attr, const ShotContext& ctx, const Vec3& from,
              const Vec3& wind, const Ground& ground, const flight::FlightConfig& cfg, FlightResult* out) {
    flight::Launch l;
    GolferProfile golfer = ctx.golfer;
    golfer.power = attr;
    const LieSetting lie = LieOf(ctx);
    if (!Clubs::LaunchFor(club, power, 0.0, golfer, lie, &l)) return false;
    Clubs::ApplySlope(club, lie.normal, aimDeg, golfer, &l);
    l.directionDeg = Wrap(aimDeg + l.directionDeg);
    *out = flight::Simulate(l, from, wind, ground, cfg);
    return out->ok;
}

// z with P(|N| < z) = share.
double TwoSidedZ(double share) {
    double lo = 0, hi = 5;
    for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        (std::erf(mid / std::sqrt(2.0)) < share ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Strokes a good golfer expects to hole out from a lie at a distance from the pin.
double StrokesFrom(uint32_t lie, double distance) {
    // Putts a tour player takes from so many feet.
    static constexpr double kFeet[] = {0, 3, 6, 10, 20, 30, 60, 90};
    static constexpr double kPutts[] = {1.0, 1.05, 1.3, 1.6, 1.85, 1.95, 2.2, 2.4};
    double feet = std::min(distance / 12.0, 90.0);
    double putts = kPutts[7];
    for (int i = 1; i < 8; ++i)
        if (feet <= kFeet[i]) {
            putts = kPutts[i - 1] + (kPutts[i] - kPutts[i - 1]) * (feet - kFeet[i - 1]) / (kFeet[i] - kFeet[i - 1]);
            break;
        }
    if (lie & LIE_GREEN) return putts;
    if (lie & LIE_FRINGE) return putts + 0.1;
    double e = 1.9 + 0.006 * distance / kYard;
    if (lie & LIE_BUNKER) e += 0.45;
    else if (lie & (LIE_ROUGH | LIE_WEED_ROUGH)) e += 0.3;
    // Under a tree the next shot must keep under its canopy.
    if (lie & LIE_TREES) e += 0.4;
    return e;
}

// Narrower or wider play: the full swing's directions and mishits by the
// factor, with its power and the putts too when `all`.
AISpread Scaled(AISpread s, double m, bool all) {
    s.dirDeg *= m;
    s.teeDirDeg *= m;
    s.ironDirDeg *= m;
    s.chipDirDeg *= m;
    s.mishit = std::min(s.mishit * m, 1.0);
    if (all) {
        s.power *= m;
        s.puttSpeed *= m;
        s.puttDirDeg *= m;
    }
    return s;
}

}  // namespace

double AIDecider::LevelFor(double score) {
    return Interpolate(kLevelAt, Clean(score, kLevelScore[0], kLevelScore[kAIPlannerLevels - 1], 72));
}

// The ability mapping:
// - wood direction: the spread at which a drive of drivingDistance stays on
//   a 30-yard fairway drivingAccuracy of the time, at most 9 degrees (at
//   most kMaxDriveDeg for the drives themselves);
// - irons and power: scaled by g = sqrt((1 - greensInReg) / 0.32), a tour
//   GIR of 68% = 1; iron direction the wood's (at least 3.5 degrees) times
//   g, power spread 2.5% x g; below a tour GIR both widen by g^2 more, so
//   that a club golfer's approaches finish as far away as shot-tracking
//   figures publish for his standard;
// - putts: speed 3.1% + 6.25% per putt above 1.6 a hole (long putts stop as
//   near as published, and three-putts come about as often), direction
//   1.1 deg + 1.65 deg per putt;
// - bunker factor 1 + 1.5 (1 - sandSaves), short game power 1 + (1 - scrambling);
// - mishits only above an average score of 78: 0.4% a stroke, at most 8%;
// - drives (the tee shots of par 4s and 5s) keep the wood direction, so
//   that they find the record's share of fairways;
// - the other directions and the mishits then times the level of the
//   average score (LevelFor), the woods from the ground twice (never wider
//   than the record's own: a strong record's level widens its irons), and
//   narrower for a drive under 220 yards: a golfer of a high average keeps
//   the ball in play after the drive better than its greens figure alone
//   says, so that it scores its average from the back tees;
// - pitches and chips: the iron direction before the widening times the
//   short game's own share (ChipLevelFor) and 1 + (1 - scrambling).
//   Nothing in the round steers them: one hole's trouble is not made up on
//   the next.
AISpread AIDecider::SpreadFor(const AIAbilityVal& a) {
    double distance = Clean(a.drivingDistance, 150 * kYard, 350 * kYard, 270 * kYard);
    double accuracy = Clean(a.drivingAccuracy, 0.05, 0.98, 0.6);
    double putts = Clean(a.puttsPerHole, 1.4, 2.6, 1.8);
    double score = Clean(a.averageScore, 60, 130, 72);
    double gir = Clean(a.greensInReg, 0.02, 0.95, 0.6);
    double sand = Clean(a.sandSaves, 0, 1, 0.4);
    double scrambling = Clean(a.scrambling, 0, 1, 0.5);

    double g = std::clamp(std::sqrt((1 - gir) / 0.32), 0.6, 2.0);
    AISpread s;
    const double driveDeg = Deg(std::atan(kHalfFairway / TwoSidedZ(accuracy) / distance));
    s.dirDeg = std::min(driveDeg, kMaxDirDeg);
    const double recordIronDeg = std::max(s.dirDeg, kMinIronDeg) * g;
    // Below the tour's greens figure the irons and their distance widen
    // faster than g alone says.
    const double widen = std::pow(std::max(1.0, g), kIronWiden);
    s.ironDirDeg = recordIronDeg * widen;
    s.power = 0.025 * g * widen;
    s.puttSpeed = std::clamp(0.03125 + 0.0625 * (putts - 1.6), 0.0125, 0.125);
    s.puttDirDeg = std::clamp(1.1 + 1.65 * (putts - 1.6), 0.25, 3.3);
    s.bunker = 1 + 1.5 * (1 - sand);
    s.shortGame = 1 + (1 - scrambling);
    s.mishit = std::clamp((score - 78) * 0.004, 0.0, 0.08);
    // A drive shorter than kShortDriveFrom leaves long shots in: the
    // record's score then asks for straighter ones.
    const double shortDrive = std::pow(std::min(1.0, distance / kShortDriveFrom), kShortDrivePower);
    const double level = LevelFor(score) * shortDrive;
    AISpread out = Scaled(s, level, false);
    // Drives keep the record's own spread: its fairways figure counts them.
    out.teeDirDeg = std::min(driveDeg, kMaxDriveDeg);
    // Woods from the ground: the level's share twice (a weak record's long
    // second shots are where its average asks most), never wider than the
    // record's own (a strong record's level widens only its irons).
    const double woodLevel = std::min(level, 1.0);
    out.dirDeg = s.dirDeg * woodLevel * woodLevel;
    // Pitches and chips: the record's iron spread at the short game's own
    // share, so that they finish as far from the pin as golfers of the
    // average's standard do.
    out.chipDirDeg = recordIronDeg * ChipLevelFor(score) * s.shortGame;
    return out;
}

double AIDecider::PowerAttrFor(const AIAbilityVal& a) {
    // The full driver's flat calm-air roll-out at an attribute. It grows
    // with the attribute but not in proportion (a slower drive lands flatter
    // and runs farther), so the attribute is found by halving.
    auto drive = [](double attr) {
        flight::Launch l;
        Clubs::LaunchFor(0, 1.0, 0.0, attr, &l);
        const FlightResult r = flight::Simulate(l, {}, {}, flight::PlaneGround(LIE_FAIRWAY));
        return r.ok ? r.total : 0.0;
    };
    const double distance = Clean(a.drivingDistance, 150 * kYard, 350 * kYard, 270 * kYard);
    double lo = Clubs::kMinPowerAttr, hi = Clubs::kMaxPowerAttr;
    if (drive(lo) >= distance) return lo;
    if (drive(hi) <= distance) return hi;
    for (int i = 0; i < 24; ++i) {
        const double mid = 0.5 * (lo + hi);
        (drive(mid) < distance ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

AIDecider::AIDecider(const AIAbilityVal& ability)
    : record_(SpreadFor(ability)), spread_(record_) {}

AIDecider::~AIDecider() = default;

double AIDecider::TotalFor(int club, double power, double powerAttr) const {
    const double* row = FlatRow(club);
    double p = std::clamp(power, 0.0, kMaxTablePower) * powerAttr;
    // Invert TableAt: p = kTableTop f^2 with f = (i + 1) / kTableCount.
    double at = std::sqrt(std::max(p, 0.0) / kTableTop) * kTableCount - 1;
    if (at <= 0) return row[0] * p / TableAt(0);
    int i = std::min(static_cast<int>(at), kTableCount - 2);
    return row[i] + (row[i + 1] - row[i]) * (p - TableAt(i)) / (TableAt(i + 1) - TableAt(i));
}

double AIDecider::PowerFor(int club, double distance, double powerAttr) const {
    const double* row = FlatRow(club);
    if (distance >= TotalFor(club, kMaxTablePower, powerAttr)) return kMaxTablePower;
    if (distance <= row[0]) return std::max(0.0, TableAt(0) * distance / row[0]) / powerAttr;
    int i = static_cast<int>(std::upper_bound(row, row + kTableCount, distance) - row);
    double p = TableAt(i - 1) + (TableAt(i) - TableAt(i - 1)) * (distance - row[i - 1]) / (row[i] - row[i - 1]);
    return std::min(p / powerAttr, kMaxTablePower);
}

const Ground& AIDecider::PlanningGroundFor(const ShotContext& ctx) {
    if (ctx.planningGround) return *ctx.planningGround;
    if (!ctx.hole || !ctx.ground) return *ctx.ground;
    if (!grid_) grid_ = std::make_unique<PlanningGround>(*ctx.ground, *ctx.hole);
    else if (!grid_->Same(*ctx.ground, *ctx.hole)) grid_->Reset(*ctx.ground, *ctx.hole);
    return *grid_;
}

SwingResult AIDecider::Decide(const ShotContext& context, Rng& rng) {
    // The day's form, drawn from the round's stream at the golfer's first
    // shot, widens or narrows every spread alike for the whole round.
    if (!formDrawn_) {
        formDrawn_ = true;
        form_ = std::exp(std::clamp(rng.Normal(), -kFormLimit, kFormLimit) * kFormSd);
        spread_ = Scaled(record_, form_, true);
    }
    return Hit(Plan(context), context, rng);
}

ShotPlan AIDecider::Plan(const ShotContext& context) {
    const Vec3& b = context.ball;
    const Vec3& p = context.pin;
    if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.z) || !std::isfinite(p.x) ||
        !std::isfinite(p.y) || !std::isfinite(p.z)) {
        ShotPlan none;
        none.club = -1;  // hit as a miss
        return none;
    }
    bool putter = InBag(context.bag, Clubs::kPutter);
    if (putter && (context.lie & (LIE_GREEN | LIE_FRINGE)) && context.ground) return PlanPutt(context);
    return PlanFull(context);
}

ShotPlan AIDecider::PlanPutt(const ShotContext& ctx) const {
    const Vec3 b = ctx.ball, pin = ctx.pin;
    ShotPlan plan;
    plan.club = Clubs::kPutter;
    plan.aimDeg = DirTo(b, pin);
    const double want = Flat(b, pin) + kPuttPast;
    const double decel = flight::RollDeceleration(LIE_GREEN, ctx.stimp);
    double speed = std::sqrt(2 * decel * want * flight::kMetresPerInch);
    // Far away: planning putts roll through without dropping.
    flight::Cup away;
    away.centre = {b.x + 1e7, b.y, b.z + 1e7};
    flight::PuttConfig cfg;
    cfg.stimp = ctx.stimp;
    cfg.roughLength = std::clamp(ctx.roughLength, 1, 3);
    cfg.dt = 0.004;
    cfg.trailEvery = 5;
    for (int i = 0; i < 6; ++i) {
        flight::PuttResult r = flight::Putt(b, std::min(speed, 19.0), plan.aimDeg, away, *ctx.ground, cfg);
        if (!r.ok) break;
        // Where the roll passes nearest the cup tells the break.
        Vec3 near = r.rest;
        double best = Flat(near, pin);
        for (const Vec3& p : r.trail)
            if (double d = Flat(p, pin); d < best) best = d, near = p;
        double rolled = Flat(b, r.rest);
        if (best < 0.5 && std::fabs(rolled - want) < 2) break;
        if (Flat(b, near) > 1) plan.aimDeg = Wrap(plan.aimDeg + Wrap(DirTo(b, pin) - DirTo(b, near)));
        speed *= std::sqrt(std::clamp(want / std::max(rolled, 1.0), 0.25, 4.0));
    }
    plan.puttSpeedMps = std::min(speed, 19.0);
    return plan;
}

ShotPlan AIDecider::PlanFull(const ShotContext& ctx) {
    const Vec3 b = ctx.ball, pin = ctx.pin;
    const double attr = Clean(ctx.powerAttr, Clubs::kMinPowerAttr, Clubs::kMaxPowerAttr, 1.0);
    const bool onTee = FromTee(ctx);

    // Clubs to choose from, longest first; the driver only off the tee.
    std::vector<int> clubs;
    for (int c = 0; c < Clubs::kPutter; ++c)
        if (InBag(ctx.bag, c) && (c != 0 || onTee)) clubs.push_back(c);
    if (clubs.empty() && InBag(ctx.bag, 0)) clubs.push_back(0);
    ShotPlan plan;
    plan.aimDeg = DirTo(b, pin);
    if (clubs.empty()) {
        // Only a putter (or nothing): roll it along.
        plan.club = InBag(ctx.bag, Clubs::kPutter) ? Clubs::kPutter : -1;
        double decel = flight::RollDeceleration(ctx.lie, ctx.stimp, ctx.roughLength);
        plan.puttSpeedMps = std::min(19.0, std::sqrt(2 * decel * Flat(b, pin) * flight::kMetresPerInch));
        return plan;
    }
    std::sort(clubs.begin(), clubs.end(),
              [&](int a, int c) { return TotalFor(a, 1.0, attr) > TotalFor(c, 1.0, attr); });
    const double reach = TotalFor(clubs.front(), 1.0, attr);
    const double dist = Flat(b, pin);
    const double startE = StrokesFrom(ctx.lie & LIE_TEE_BOX ? LIE_FAIRWAY : ctx.lie, dist);

    // The point of the hole line ahead of the ball at distance r from it
    // (straight at the pin when the line has none).
    auto alongLine = [&](double r) {
        Vec3 t = Toward(b, DirTo(b, pin), r);
        if (ctx.hole && ctx.hole->line.size() >= 2) {
            const auto& line = ctx.hole->line;
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                Vec3 a{line[i].x, 0, line[i].z}, c{line[i + 1].x, 0, line[i + 1].z};
                if (Flat(b, c) < r || Flat(c, pin) > Flat(b, pin)) continue;
                // Walk back from c towards a until the distance drops to r.
                double lo = 0, hi = 1;
                for (int k = 0; k < 30; ++k) {
                    double m = (lo + hi) / 2;
                    Vec3 p{c.x + (a.x - c.x) * m, 0, c.z + (a.z - c.z) * m};
                    (Flat(b, p) > r ? lo : hi) = m;
                }
                Vec3 p{c.x + (a.x - c.x) * lo, 0, c.z + (a.z - c.z) * lo};
                if (std::fabs(Flat(b, p) - r) < kYard) t = p;
                break;
            }
        }
        return t;
    };
    // Where to go: the pin or the green's middle when in reach, else points
    // down the hole line (the fairway) or straight at the pin. From farther
    // out, a lay-up short of the green is weighed too: a long carry over
    // water at the end of the golfer's reach is not the only way on.
    std::vector<Vec3> targets;
    if (dist <= reach * 1.03) {
        targets.push_back(pin);
        if (ctx.hole && !ctx.hole->line.empty()) {
            const APosition& g = ctx.hole->line.back();
            Vec3 middle{g.x, g.y, g.z};
            if (Flat(pin, middle) > 3 * kYard) targets.push_back(middle);
            targets.push_back(Toward(middle, DirTo(b, middle), 8 * kYard));
        }
        if (dist >= kLayUpFrom)
            for (double left : kLayUpLeaves)
                if (dist - left >= kLayUpShortest) targets.push_back(alongLine(dist - left));
    } else {
        for (double share : {1.0, 0.85, 0.7}) targets.push_back(alongLine(reach * share));
        targets.push_back(Toward(b, DirTo(b, pin), reach));
    }

    flight::FlightConfig coarse = PlanFlight(ctx), cfg = coarse;
    coarse.dt = 0.01;
    // The coarse flights roll on half-yard samples of the yard grid.
    coarse.rollSpacing = PlanningGround::kStep / 2;
    coarse.rollStep = 0.05;
    coarse.airStep = 0.05;
    // The finer check: longer RK4 steps in the air, a roll sample per few inches.
    cfg.airStep = 0.02;
    cfg.rollSpacing = 6;
    cfg.rollStep = 0.02;
    const Ground* ground = ctx.ground ? &PlanningGroundFor(ctx) : nullptr;
    const AISpread& spread = spread_;
    plan.club = clubs.back();
    plan.power = PowerFor(plan.club, dist, attr);
    // Expected strokes over the spread the golfer hits with: a grid of
    // misses around the flight's result, each cell weighted by its share of
    // a normal spread; a miss counts as water when it lands in water. Water
    // and out of bounds count a stroke more than they cost: golfers keep
    // well clear of them.
    auto cost = [&](const Vec3& p, uint32_t lie) {
        return (lie & kGone) ? 2 + startE : StrokesFrom(lie, Flat(p, pin));
    };
    auto Judge = [&](const FlightResult& r, int club, double power) {
        if (r.finish == flight::Finish::Water || r.finish == flight::Finish::OutOfBounds ||
            r.finish == flight::Finish::StepLimit)
            return 2 + startE;
        const double f = SpreadFactor(ctx.lie, club, power);
        const double travel = Flat(b, r.rest);
        const double side = travel * std::tan(Rad(DirectionSd(ctx, club, power, true)));
        const double along = travel * spread.power * f;
        const double dir = DirTo(b, r.rest);
        double e = 0;
        for (int i = 0; i < kGrid; ++i) {
            for (int j = 0; j < kGrid; ++j) {
                Vec3 land = Toward(Toward(r.landing, dir, kGridAt[i] * along), dir + 90, kGridAt[j] * side);
                Vec3 p = Toward(Toward(r.rest, dir, kGridAt[i] * along), dir + 90, kGridAt[j] * side);
                GroundSample s;
                uint32_t landLie = ground->At(land.x, land.z, &s) ? s.lie : LIE_OUT_OF_BOUNDS;
                uint32_t lie = ground->At(p.x, p.z, &s) ? s.lie : LIE_OUT_OF_BOUNDS;
                e += kGridShare[i] * kGridShare[j] * cost(p, lie | (landLie & kGone));
            }
        }
        return r.finish == flight::Finish::Plugged ? e + 0.3 : e;
    };
    struct Candidate {
        ShotPlan plan;
        double score;
    };
    std::vector<Candidate> candidates;
    double learnedAim = 0, learnedRatio = 1;
    for (size_t ti = 0; ti < targets.size(); ++ti) {
        const Vec3& t = targets[ti];
        bool twice = false;
        for (size_t tj = 0; tj < ti; ++tj) twice = twice || Flat(t, targets[tj]) < 4 * kYard;
        if (twice) continue;
        double d = Flat(b, t);
        double aim = DirTo(b, t);
        int club = clubs.front();
        for (auto it = clubs.rbegin(); it != clubs.rend(); ++it)
            if (TotalFor(*it, 1.0, attr) >= d) {
                club = *it;
                break;
            }
        // Start from what the wind and ground did to the last target.
        aim = Wrap(aim + learnedAim);
        double power = std::min(PowerFor(club, d * learnedRatio, attr), kMaxPlanPower);
        double plannedAim = aim, plannedPower = power;
        if (!ground) {
            plan = ShotPlan{club, aim, power, 0};
            break;
        }
        // Coarse flights with the wind over the hole's ground, the second
        // corrected towards the target; the closer kept.
        FlightResult r;
        int plannedClub = club;
        double bestMiss = 1e18;
        for (int pass = 0; pass < kPasses; ++pass) {
            FlightResult f;
            if (!LaunchAt(club, power, aim, attr, ctx, b, ctx.windMph, *ground, coarse, &f)) break;
            double got = Flat(b, f.rest);
            double miss = Flat(t, f.rest);
            if (miss < bestMiss) {
                bestMiss = miss;
                r = f;
                plannedClub = club;
                plannedAim = aim;
                plannedPower = power;
            }
            if (got > 1) {
                learnedAim = Wrap(aim - DirTo(b, f.rest));
                learnedRatio = std::clamp(TotalFor(club, power, attr) / got, 0.5, 2.0);
            }
            if (pass == kPasses - 1 || miss < std::max(kYard, 0.02 * d)) break;
            if (got > 1) aim = Wrap(aim + Wrap(DirTo(b, t) - DirTo(b, f.rest)));
            double want = TotalFor(club, power, attr) * std::clamp(d / std::max(got, 1.0), 0.5, 2.0);
            // Into the wind: a longer club rather than more than a full swing.
            auto at = std::find(clubs.begin(), clubs.end(), club);
            while (want > TotalFor(club, kMaxPlanPower, attr) && at != clubs.begin()) club = *--at;
            power = PowerFor(club, want, attr);
            power = std::clamp(power, 0.0, kMaxPlanPower);
        }
        if (!r.ok) continue;
        candidates.push_back({ShotPlan{plannedClub, plannedAim, plannedPower, 0}, Judge(r, plannedClub, plannedPower)});
    }
    // The best few flown again finely; the first that holds up is hit.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.score < y.score; });
    double bestScore = 1e18;
    for (size_t i = 0; i < candidates.size() && i < 3; ++i) {
        const ShotPlan& c = candidates[i].plan;
        FlightResult r;
        if (!LaunchAt(c.club, c.power, c.aimDeg, attr, ctx, b, ctx.windMph, *ground, cfg, &r)) continue;
        double score = Judge(r, c.club, c.power);
        if (score < bestScore) {
            bestScore = score;
            plan = c;
        }
        if (score < candidates[i].score + 0.15) break;
    }
    return plan;
}

double AIDecider::SpreadFactor(uint32_t lie, int club, double power) const {
    double f = 1;
    if (lie & LIE_BUNKER) f *= spread_.bunker;
    if (ShortSwing(club, power)) f *= spread_.shortGame;
    return f;
}

double AIDecider::DirectionSd(const ShotContext& ctx, int club, double power, bool planned) const {
    const AISpread& s = spread_;
    if (ShortSwing(club, power))
        return s.chipDirDeg * ((ctx.lie & LIE_BUNKER) ? s.bunker : 1.0);
    const double f = SpreadFactor(ctx.lie, club, power);
    if (Drive(ctx, club) && !planned) return f * s.teeDirDeg;
    return f * (Clubs::IsWood(club) ? s.dirDeg : s.ironDirDeg);
}

SwingResult AIDecider::Hit(const ShotPlan& plan, const ShotContext& ctx, Rng& rng) const {
    const AISpread& spread = spread_;
    SwingResult s;
    s.plan = plan;
    s.power = plan.power;
    if (!InBag(ctx.bag, plan.club)) {
        s.missed = true;
        s.power = 0;
        return s;
    }
    if (Clubs::IsPutter(plan.club)) {
        double speedErr = rng.Normal(), dirErr = rng.Normal();
        s.puttSpeedMps = std::clamp(plan.puttSpeedMps * (1 + speedErr * spread.puttSpeed), 0.0, 19.0);
        s.errorDeg = dirErr * spread.puttDirDeg;
        return s;
    }
    const double f = SpreadFactor(ctx.lie, plan.club, plan.power);
    const double dirSd = DirectionSd(ctx, plan.club, plan.power);
    double u = rng.Uniform(), dirErr = rng.Normal(), powErr = rng.Normal();
    double error = dirErr * dirSd;
    double power = plan.power * (1 + powErr * spread.power * f);
    if (u < spread.mishit) {
        if (rng.Uniform() < kWhiffShare) {
            s.missed = true;
            s.power = 0;
            s.errorDeg = 0;
            return s;
        }
        // Topped or thinned: short and off line by twice the club's full swing.
        power *= 0.3 + 0.4 * rng.Uniform();
        error += rng.Normal() * 2 * (Clubs::IsWood(plan.club) ? spread.dirDeg : spread.ironDirDeg);
    }
    s.power = std::clamp(power, 0.0, Clubs::kMaxPower);
    s.errorDeg = std::clamp(error, -Clubs::kMaxErrorDeg, Clubs::kMaxErrorDeg);
    return s;
}

}  // namespace golfsim::play
