// What the golfer and the ball's lie do to a shot: each career attribute
// and equipment grade at its ends, the lies against the fairway, the
// caddie's club for a golfer and a lie, and the figures a peer needs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Position.h"
#include "engine/SwingInfo.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GameDecider.h"
#include "libs/golfsim/play/GolferProfile.h"
#include "libs/golfsim/play/MeterSwing.h"
#include "tests/support/ClubNumbers.h"

using namespace golfsim::play;
using golfsim::flight::FlightResult;
using golfsim::flight::Launch;
using golfsim::flight::PlaneGround;

namespace {

using golfsim::kYard;
using testing_support::clubs::kDriver;
constexpr int k3Wood = 2, k5Iron = 12, k7Iron = 14, kPW = 17, kSW = 18, kLW = 19;
enum { kPower, kAccuracy, kRecovery, kDistance, kPutting };

// A career golfer with every attribute full but one, owning everything.
GolferProfile CareerWith(int which, int value, int shaft = 1, int head = 0, int ball = 0) {
    int32_t a[5] = {125, 125, 125, 125, 125};
    if (which >= 0) a[which] = value;
    return CareerProfile(a, shaft, head, ball, 0xFFFFFFFFu);
}

GolferProfile CareerAll(int value, int shaft = 1, int head = 0, int ball = 0) {
    const int32_t a[5] = {value, value, value, value, value};
    return CareerProfile(a, shaft, head, ball, 0xFFFFFFFFu);
}

LieSetting Lie(uint32_t lie, int length = 2, double sit = 0.5, bool nearGreen = false) {
    LieSetting s;
    s.lie = lie;
    s.roughLength = length;
    s.sit = sit;
    s.nearGreen = nearGreen;
    return s;
}

struct Flown {
    double carry = 0, roll = 0, spin = 0;
};

Flown Fly(int club, double power, const GolferProfile& g, const LieSetting& from, uint32_t landing = LIE_FAIRWAY) {
    Launch l;
    EXPECT_TRUE(Clubs::LaunchFor(club, power, 0.0, g, from, &l));
    const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(landing));
    EXPECT_TRUE(r.ok) << r.error;
    return {r.carry / kYard, (r.total - r.carry) / kYard, l.spinRpm};
}

SwingResult Meter(int club, double power, double errorDeg, const GolferProfile& g, uint64_t seed,
                  bool missedClick = false) {
    SwingResult s;
    s.plan.club = club;
    s.plan.power = power;
    s.power = power;
    s.errorDeg = missedClick ? 20.0 : errorDeg;
    s.puttSpeedMps = s.plan.puttSpeedMps = 3.0;
    Rng rng(seed);
    ApplyGolfer(&s, g, missedClick, rng);
    return s;
}

// The spread of a figure of the meter swing over seeded swings.
double Spread(const std::function<double(uint64_t)>& figure) {
    constexpr int kSwings = 600;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < kSwings; ++i) {
        const double v = figure(static_cast<uint64_t>(100 + i));
        sum += v, sum2 += v * v;
    }
    const double m = sum / kSwings;
    return std::sqrt(std::max(0.0, sum2 / kSwings - m * m));
}

// Each attribute from lowest to highest moves its figure the way its name
// says: a figure where more is better rises, an error falls.
TEST(GolferAttributes, EachMovesItsFigureTheWayItsNameSays) {
    struct Case {
        const char* name;
        int attribute;
        bool higherIsBetter;
        std::function<double(const GolferProfile&)> figure;
    };
    const std::vector<Case> cases = {
        {"power: driver carry", kPower, true,
         [](const GolferProfile& g) { return Fly(kDriver, 1.0, g, Lie(LIE_TEE_BOX)).carry; }},
        {"accuracy: error of a click off by 10 %", kAccuracy, false,
         [](const GolferProfile& g) { return std::fabs(Meter(k7Iron, 1.0, 5.0, g, 1).errorDeg); }},
        {"accuracy: slice of a missed click", kAccuracy, false,
         [](const GolferProfile& g) { return Meter(k7Iron, 1.0, 0.0, g, 1, true).errorDeg; }},
        {"distance control: spread of a 7-iron's power", kDistance, false,
         [](const GolferProfile& g) { return Spread([&](uint64_t s) { return Meter(k7Iron, 1.0, 0, g, s).power; }); }},
        {"distance control: spread of a pitch's power", kDistance, false,
         [](const GolferProfile& g) { return Spread([&](uint64_t s) { return Meter(kLW, 0.15, 0, g, s).power; }); }},
        {"recovery: 7-iron carry from medium rough", kRecovery, true,
         [](const GolferProfile& g) { return Fly(k7Iron, 1.0, g, Lie(LIE_ROUGH, 2, 0.3)).carry; }},
        {"recovery: 5-iron carry from a fairway bunker", kRecovery, true,
         [](const GolferProfile& g) { return Fly(k5Iron, 1.0, g, Lie(LIE_BUNKER)).carry; }},
        {"putting: spread of a putt's speed", kPutting, false,
         [](const GolferProfile& g) {
             return Spread([&](uint64_t s) { return Meter(Clubs::kPutter, 1.0, 0, g, s).puttSpeedMps; });
         }},
        {"putting: spread of a putt's line", kPutting, false,
         [](const GolferProfile& g) {
             return Spread([&](uint64_t s) { return Meter(Clubs::kPutter, 1.0, 0, g, s).errorDeg; });
         }},
        {"putting: error of a putt clicked 10 % off", kPutting, false,
         [](const GolferProfile& g) {
             return std::fabs(Meter(Clubs::kPutter, 1.0, 2.5, g, 1).errorDeg - 0.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double lowest = c.figure(CareerWith(c.attribute, 0));
        const double middle = c.figure(CareerWith(c.attribute, 62));
        const double highest = c.figure(CareerWith(c.attribute, 125));
        if (c.higherIsBetter) {
            EXPECT_LT(lowest, middle);
            EXPECT_LT(middle, highest);
        } else {
            EXPECT_GT(lowest, middle);
            EXPECT_GT(middle, highest);
        }
    }
}

TEST(GolferAttributes, PowerSpansAnAverageClubGolferToATourPlayer) {
    // A starting career golfer drives like the published average club
    // golfer (about 210 to 230 yards total), a full one as a tour player.
    Launch l;
    ASSERT_TRUE(Clubs::LaunchFor(kDriver, 1.0, 0.0, CareerAll(0), Lie(LIE_TEE_BOX), &l));
    const FlightResult start = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY));
    EXPECT_GT(start.total / kYard, 210.0);
    EXPECT_LT(start.total / kYard, 230.0);
    // Full attributes and the free equipment: every club carries exactly as a
    // tour player's (the default golfer) from the fairway.
    for (int club = 0; club < Clubs::kPutter; ++club) {
        SCOPED_TRACE(Clubs::Get(club)->name);
        Launch tour, full;
        ASSERT_TRUE(Clubs::LaunchFor(club, 1.0, 0.0, 1.0, &tour));
        ASSERT_TRUE(Clubs::LaunchFor(club, 1.0, 0.0, CareerAll(125), Lie(LIE_FAIRWAY), &full));
        EXPECT_EQ(tour.ballSpeedMph, full.ballSpeedMph);
        EXPECT_EQ(tour.spinRpm, full.spinRpm);
        EXPECT_EQ(tour.launchDeg, full.launchDeg);
    }
}

TEST(GolferAttributes, ATourPlayersSwingComesBackUnchanged) {
    for (const GolferProfile& g : {GolferProfile{}, CareerAll(125)}) {
        for (int club : {k7Iron, kLW, Clubs::kPutter}) {
            const SwingResult s = Meter(club, 0.37, -3.25, g, 42);
            EXPECT_EQ(s.power, 0.37);
            EXPECT_EQ(s.errorDeg, -3.25);
            EXPECT_EQ(s.puttSpeedMps, 3.0);
        }
        EXPECT_EQ(Meter(k7Iron, 1.0, 0.0, g, 42, true).errorDeg, 20.0);
    }
}

TEST(GolferAttributes, TheShotsStreamReplaysAndKeepsGolfersApart) {
    const GolferProfile g = CareerAll(0);
    EXPECT_EQ(Meter(k7Iron, 1.0, 1.0, g, ShotSeed(7, 0, 3, 5)).power,
              Meter(k7Iron, 1.0, 1.0, g, ShotSeed(7, 0, 3, 5)).power);
    EXPECT_NE(ShotSeed(7, 0, 3, 5), ShotSeed(7, 1, 3, 5));
    EXPECT_NE(ShotSeed(7, 0, 3, 5), ShotSeed(7, 0, 4, 5));
    EXPECT_NE(ShotSeed(7, 0, 3, 5), ShotSeed(7, 0, 3, 6));
    EXPECT_NE(ShotSeed(7, 0, 3, 5), ShotSeed(8, 0, 3, 5));
}

// Each grade against the free one, where its text says it acts.
TEST(GolferEquipment, EachGradeActsAsItsTextSays) {
    const auto driverTotal = [](const GolferProfile& g) {
        Launch l;
        EXPECT_TRUE(Clubs::LaunchFor(kDriver, 1.0, 0.0, g, Lie(LIE_TEE_BOX), &l));
        return golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY)).total / kYard;
    };
    const auto error = [](const GolferProfile& g) { return std::fabs(Meter(k7Iron, 1.0, 5.0, g, 1).errorDeg); };
    const auto scatter = [](const GolferProfile& g) { return DistanceScatter(g, 1.0); };
    const auto wedgeSpin = [](const GolferProfile& g) { return Fly(kSW, 0.15, g, Lie(LIE_FAIRWAY)).spin; };
    const auto driverCarry = [](const GolferProfile& g) { return Fly(kDriver, 1.0, g, Lie(LIE_TEE_BOX)).carry; };
    const auto putts = [](const GolferProfile& g) { return PuttSpeedScatter(g); };
    struct Case {
        const char* says;
        GolferProfile grade, free;
        std::function<double(const GolferProfile&)> figure;
        bool more;  // the grade's figure is the larger
    };
    const std::vector<Case> cases = {
        {"a senior shaft adds distance to a slow swing", CareerAll(0, 0), CareerAll(0), driverTotal, true},
        {"a senior shaft does not suit a fast swing", CareerAll(125, 0), CareerAll(125), driverTotal, false},
        {"a stiff shaft keeps a fast swing on line", CareerAll(125, 2), CareerAll(125), error, false},
        {"a stiff shaft costs a slow swing distance", CareerAll(0, 2), CareerAll(0), driverTotal, false},
        {"perimeter weighting forgives a miss", CareerAll(40, 1, 1), CareerAll(40), error, false},
        {"perimeter weighting spreads less", CareerAll(40, 1, 1), CareerAll(40), scatter, false},
        {"a forged head controls a precise player's distance", CareerWith(kDistance, 40, 1, 2),
         CareerWith(kDistance, 40), scatter, false},
        {"a forged head punishes an imprecise player", CareerWith(kAccuracy, 0, 1, 2), CareerWith(kAccuracy, 0),
         error, true},
        {"a solid core spins more round the greens", CareerAll(60, 1, 0, 1), CareerAll(60), wedgeSpin, true},
        {"balata spins most", CareerAll(60, 1, 0, 2), CareerAll(60, 1, 0, 1), wedgeSpin, true},
        {"balata gives the most feel on the greens", CareerAll(60, 1, 0, 2), CareerAll(60), putts, false},
        {"the two-piece ball goes farthest", CareerAll(125, 1, 0, 2), CareerAll(125), driverCarry, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const double grade = c.figure(c.grade), free = c.figure(c.free);
        if (c.more)
            EXPECT_GT(grade, free);
        else
            EXPECT_LT(grade, free);
        // As real equipment does: within a few percent (the forged head's
        // punishment of a miss is the player's, not the head's distance).
        EXPECT_LT(std::fabs(grade - free) / free, 0.25);
    }
}

TEST(GolferEquipment, GradesTheGolferDoesNotOwnPlayAsTheFreeOnes) {
    const int32_t a[5] = {0, 0, 0, 0, 0};
    const GolferProfile none = CareerProfile(a, 2, 2, 2, 0);
    EXPECT_EQ(none.shaft, 1);
    EXPECT_EQ(none.head, 0);
    EXPECT_EQ(none.ball, 0);
    const GolferProfile owned = CareerProfile(a, 2, 2, 2, kOwnsStiffShaft | kOwnsForgedHead | kOwnsBalataBall);
    EXPECT_EQ(owned.shaft, 2);
    EXPECT_EQ(owned.head, 2);
    EXPECT_EQ(owned.ball, 2);
    // A golfer who is not a career golfer plays every grade as today.
    GolferProfile plain;
    plain.shaft = 0, plain.head = 2, plain.ball = 2;
    Launch tour, chosen;
    ASSERT_TRUE(Clubs::LaunchFor(kDriver, 1.0, 0.0, 1.0, &tour));
    ASSERT_TRUE(Clubs::LaunchFor(kDriver, 1.0, 0.0, plain, Lie(LIE_TEE_BOX), &chosen));
    EXPECT_EQ(tour.ballSpeedMph, chosen.ballSpeedMph);
    EXPECT_EQ(tour.spinRpm, chosen.spinRpm);
}

// Published launch-monitor figures for one 7-iron: fairway 161 yd carry at
// about 7,000 rpm; rough sitting up 172 yd at 3,100 rpm; sitting down 139
// yd at 4,900 rpm. A tour player (full recovery) from medium rough.
TEST(Lies, SevenIronFromTheRoughAsPublished) {
    const GolferProfile tour;
    const Flown fairway = Fly(k7Iron, 1.0, tour, Lie(LIE_FAIRWAY));
    const Flown up = Fly(k7Iron, 1.0, tour, Lie(LIE_ROUGH, 2, 1.0));
    const Flown down = Fly(k7Iron, 1.0, tour, Lie(LIE_ROUGH, 2, 0.0));
    EXPECT_NEAR(up.carry / fairway.carry, 172.0 / 161.0, 0.03);
    EXPECT_NEAR(up.spin / fairway.spin, 3100.0 / 7000.0, 0.05);
    EXPECT_NEAR(down.carry / fairway.carry, 139.0 / 161.0, 0.03);
    EXPECT_NEAR(down.spin / fairway.spin, 4900.0 / 7000.0, 0.05);
    // The flyer runs on landing.
    EXPECT_GT(up.roll, fairway.roll + 10.0);
}

TEST(Lies, TableAgainstTheFairway) {
    const GolferProfile tour;
    struct Case {
        const char* lie;
        LieSetting at;
        bool shorter, lessSpin, moreRoll;
    };
    const std::vector<Case> cases = {
        {"short rough, sitting half", Lie(LIE_ROUGH, 1, 0.5), false, true, true},
        {"medium rough, sitting down", Lie(LIE_ROUGH, 2, 0.0), true, true, true},
        {"long rough, sitting half", Lie(LIE_ROUGH, 3, 0.5), true, true, true},
        {"long rough, sitting down", Lie(LIE_ROUGH, 3, 0.0), true, true, true},
        {"weed rough", Lie(LIE_WEED_ROUGH, 2, 0.5), true, true, true},
        {"fairway bunker", Lie(LIE_BUNKER), true, true, false},
    };
    for (int club : {k3Wood, k5Iron, k7Iron}) {
        const Flown fairway = Fly(club, 1.0, tour, Lie(LIE_FAIRWAY));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Clubs::Get(club)->name) + " from " + c.lie);
            const Flown from = Fly(club, 1.0, tour, c.at);
            if (c.shorter) EXPECT_LT(from.carry, fairway.carry);
            if (c.lessSpin) EXPECT_LT(from.spin, fairway.spin);
            // An iron's ball runs on with the spin the grass took (a wood's,
            // spinning little anyway, lands slower and runs as far or less).
            if (c.moreRoll && club != k3Wood) EXPECT_GT(from.roll, fairway.roll);
        }
    }
    // The fringe, the tee and the green cost nothing.
    for (uint32_t lie : {LIE_FRINGE, LIE_TEE_BOX, LIE_GREEN}) {
        const LieEffect e = LieEffectFor(k7Iron, Lie(lie), 0.0);
        EXPECT_EQ(e.speed, 1.0);
        EXPECT_EQ(e.spin, 1.0);
        EXPECT_EQ(e.launchDeg, 0.0);
    }
}

// The slope at the ball by club, one in ten, the shot struck down +z:
// uphill adds loft (higher, more spin, slower), downhill takes it off; the
// ground rising to the right of the line pulls the ball left, the more the
// more loft, and struck across the slope it is an uphill lie; flat ground
// and the putter change nothing.
TEST(Lies, SlopesAtTheBallByClub) {
    const GolferProfile tour;
    const double n = 1.0 / std::sqrt(1.01);
    const golfsim::flight::Vec3 flat{0, 1, 0}, uphill{0, n, -0.1 * n}, downhill{0, n, 0.1 * n},
        risingRight{-0.1 * n, n, 0};
    double lastPull = 0;
    for (int club : {kDriver, k3Wood, k5Iron, k7Iron, kPW, kLW}) {
        SCOPED_TRACE(Clubs::Get(club)->name);
        const SlopeEffect none = SlopeEffectFor(club, flat, 0.0, tour);
        EXPECT_EQ(none.speed, 1.0);
        EXPECT_EQ(none.spin, 1.0);
        EXPECT_EQ(none.launchDeg, 0.0);
        EXPECT_EQ(none.directionDeg, 0.0);
        const SlopeEffect up = SlopeEffectFor(club, uphill, 0.0, tour);
        EXPECT_GT(up.launchDeg, 1.0);
        EXPECT_LT(up.launchDeg, 5.7);
        EXPECT_GT(up.spin, 1.0);
        EXPECT_LT(up.speed, 1.0);
        EXPECT_EQ(up.directionDeg, 0.0);
        const SlopeEffect down = SlopeEffectFor(club, downhill, 0.0, tour);
        EXPECT_LT(down.launchDeg, -1.0);
        EXPECT_LT(down.spin, 1.0);
        const SlopeEffect side = SlopeEffectFor(club, risingRight, 0.0, tour);
        EXPECT_LT(side.directionDeg, lastPull) << "pulled, more with more loft";
        EXPECT_GT(side.directionDeg, -5.0) << "modest";
        lastPull = side.directionDeg;
        // Struck towards +x the rise to the right is an uphill lie.
        const SlopeEffect across = SlopeEffectFor(club, risingRight, 90.0, tour);
        EXPECT_NEAR(across.directionDeg, 0.0, 1e-9);
        EXPECT_NEAR(across.launchDeg, up.launchDeg, 1e-9);
    }
    const SlopeEffect putt = SlopeEffectFor(Clubs::kPutter, uphill, 0.0, tour);
    EXPECT_EQ(putt.launchDeg, 0.0);
    EXPECT_EQ(putt.directionDeg, 0.0);
    // Recovery takes out more of it.
    GolferProfile noRecovery;
    noRecovery.recovery = 0;
    EXPECT_LT(SlopeEffectFor(k7Iron, risingRight, 0.0, noRecovery).directionDeg,
              SlopeEffectFor(k7Iron, risingRight, 0.0, tour).directionDeg);
    EXPECT_GT(SlopeEffectFor(k7Iron, uphill, 0.0, noRecovery).launchDeg,
              SlopeEffectFor(k7Iron, uphill, 0.0, tour).launchDeg);
}

TEST(Lies, LongerRoughCostsMoreAndWeedsMost) {
    const GolferProfile tour;
    for (int club : {k5Iron, k7Iron, kPW}) {
        SCOPED_TRACE(Clubs::Get(club)->name);
        for (double sit : {0.0, 0.5}) {
            const double short1 = Fly(club, 1.0, tour, Lie(LIE_ROUGH, 1, sit)).carry;
            const double medium = Fly(club, 1.0, tour, Lie(LIE_ROUGH, 2, sit)).carry;
            const double long3 = Fly(club, 1.0, tour, Lie(LIE_ROUGH, 3, sit)).carry;
            const double weed = Fly(club, 1.0, tour, Lie(LIE_WEED_ROUGH, 3, sit)).carry;
            EXPECT_GT(short1, medium);
            EXPECT_GT(medium, long3);
            EXPECT_GT(long3, weed);
        }
    }
}

TEST(Lies, AFairwayBunkerTakesMostFromTheLongClubs) {
    const GolferProfile tour;
    double lastShare = 0;
    for (int club : {k3Wood, k5Iron, k7Iron, kPW}) {
        const double share =
            Fly(club, 1.0, tour, Lie(LIE_BUNKER)).carry / Fly(club, 1.0, tour, Lie(LIE_FAIRWAY)).carry;
        EXPECT_GT(share, lastShare) << Clubs::Get(club)->name;
        lastShare = share;
    }
    EXPECT_LT(Fly(k3Wood, 1.0, tour, Lie(LIE_BUNKER)).carry, 0.7 * Fly(k3Wood, 1.0, tour, Lie(LIE_FAIRWAY)).carry);
}

TEST(Lies, AGreensideBunkerShotComesOutShortAndStops) {
    const GolferProfile tour;
    for (double power : {0.1, 0.2, 0.3}) {
        SCOPED_TRACE(power);
        const Flown pitch = Fly(kSW, power, tour, Lie(LIE_FAIRWAY), LIE_GREEN);
        const Flown splash = Fly(kSW, power, tour, Lie(LIE_BUNKER, 2, 0.5, true), LIE_GREEN);
        EXPECT_LT(splash.carry, 0.7 * pitch.carry);
        EXPECT_LT(splash.roll, pitch.roll);
    }
}

TEST(Lies, HowTheBallSitsIsThePointsOwn) {
    EXPECT_EQ(SitAt(1234.7, -88.2), SitAt(1234.2, -88.9));  // the same inch
    double low = 1, high = 0;
    for (int i = 0; i < 200; ++i) {
        const double s = SitAt(i * 37.0, i * 11.0);
        ASSERT_GE(s, 0.0);
        ASSERT_LT(s, 1.0);
        low = std::min(low, s), high = std::max(high, s);
    }
    EXPECT_LT(low, 0.1);
    EXPECT_GT(high, 0.9);
    EXPECT_EQ(SitAt(NAN, 0), 0.5);
}

// The caddie's club: the shortest that carries to the pin for this golfer
// from this lie.
TEST(Caddie, SuggestsTheClubTheGolferReachesFromTheLie) {
    ShotContext c;
    c.bag = Clubs::StandardBag();
    c.ball = {0, 0, 0};
    c.pin = {0, 0, 160 * kYard};
    c.lie = LIE_FAIRWAY;
    const int tourClub = SuggestClub(c);
    // A starting career golfer needs a longer club (a lower number).
    c.golfer = CareerAll(0);
    c.powerAttr = c.golfer.power;
    const int weakClub = SuggestClub(c);
    EXPECT_LT(weakClub, tourClub);
    // From long rough with the ball down, longer again for the same golfer.
    c.golfer = GolferProfile{};
    c.powerAttr = 1;
    c.roughLength = 3;
    c.lie = LIE_ROUGH;
    bool longer = false;
    for (int x = 0; x < 400 && !longer; x += 7) {
        c.ball = {static_cast<double>(x), 0, 0};
        c.pin = {static_cast<double>(x), 0, 160 * kYard};
        if (SitAt(c.ball.x, c.ball.z) < 0.2) longer = SuggestClub(c) < tourClub;
    }
    EXPECT_TRUE(longer);
    // From a greenside bunker the plan swings harder than from the fairway.
    ShotContext near;
    near.bag = Clubs::StandardBag();
    near.pin = {0, 0, 15 * kYard};
    near.lie = LIE_FAIRWAY;
    const double fromGrass = HumanPlan(near, kSW, 0).power;
    near.lie = LIE_BUNKER;
    const double fromSand = HumanPlan(near, kSW, 0).power;
    EXPECT_GT(fromSand, fromGrass * 1.3);
}

// The caddie reads the slope at the ball: the power he gives carries to
// the pin when struck from the slope as the round strikes it (uphill the
// ball flies higher and shorter, so a harder swing), and his club is the
// one that reaches from there.
TEST(Caddie, ThePowerAndClubAllowForTheSlopeAtTheBall) {
    const struct {
        const char* name;
        double rise;  // along the line to the pin
    } cases[] = {{"flat", 0}, {"uphill", 0.25}, {"downhill", -0.25}};
    const GolferProfile tour;
    double flatPower = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const PlaneGround slope(LIE_FAIRWAY, 0, 0, row.rise);
        ShotContext c;
        c.bag = Clubs::StandardBag();
        c.ground = &slope;
        c.lie = LIE_FAIRWAY;
        c.pin = {0, 0, 150 * kYard};
        const ShotPlan plan = HumanPlan(c, k7Iron, 0);
        const LieSetting from = LieOf(c);
        Launch l;
        ASSERT_TRUE(Clubs::LaunchFor(k7Iron, plan.power, 0.0, tour, from, &l));
        Clubs::ApplySlope(k7Iron, from.normal, 0.0, tour, &l);
        const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(r.carry / kYard, 150, 1.5);
        if (row.rise == 0) flatPower = plan.power;
        if (row.rise > 0) EXPECT_GT(plan.power, flatPower + 0.02);
        if (row.rise < 0) EXPECT_LT(plan.power, flatPower - 0.02);
        // The club suggested for the pin carries to it from the slope.
        const int club = SuggestClub(c);
        ASSERT_TRUE(Clubs::LaunchFor(club, 1.0, 0.0, tour, from, &l));
        Clubs::ApplySlope(club, from.normal, 0.0, tour, &l);
        EXPECT_GE(golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY)).carry / kYard, 150.0)
            << "club " << club;
    }
}

// Any club struck hard from a steep slope gives a launch the flight takes:
// an uphill lie adds up to half a wedge's spin, a downhill one speed.
TEST(Clubs, EveryClubFromASteepSlopeLaunchesWithinTheFlightsBounds) {
    const GolferProfile tour;
    const double s = std::sqrt(0.5);
    const Vec3 normals[] = {{0, s, -s}, {0, s, s}, {s, s, 0}};
    for (const Vec3& normal : normals)
        for (int club = 0; club < Clubs::kPutter; ++club)
            for (double power : {1.0, 1.3, 2.0}) {
                Launch l;
                ASSERT_TRUE(Clubs::LaunchFor(club, power, 0.0, tour, LieSetting{}, &l));
                Clubs::ApplySlope(club, normal, 0.0, tour, &l);
                const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY));
                EXPECT_TRUE(r.ok) << "club " << club << " power " << power << " normal " << normal.z << ": "
                                  << r.error;
            }
    // A lob wedge's launch with a spin ball, struck from each slope by a
    // starting golfer, who keeps all of the slope's effect.
    for (const Vec3& normal : normals) {
        Launch wedge;
        wedge.ballSpeedMph = 84;
        wedge.launchDeg = 30;
        wedge.spinRpm = 10300;
        Clubs::ApplySlope(18, normal, 0.0, CareerAll(0), &wedge);
        EXPECT_TRUE(golfsim::flight::Simulate(wedge, {}, {}, PlaneGround(LIE_FAIRWAY)).ok) << wedge.spinRpm;
    }
}

// A pin out of reach: the club that carries farthest from the lie, which
// out of a fairway bunker is not the driver.
TEST(Caddie, BeyondReachSuggestsTheClubThatCarriesFarthestFromTheLie) {
    const struct {
        const char* name;
        uint32_t lie;
        int roughLength;
    } cases[] = {{"fairway", LIE_FAIRWAY, 2}, {"fairway bunker", LIE_BUNKER, 2}, {"long rough", LIE_ROUGH, 3}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ShotContext c;
        c.bag = Clubs::StandardBag();
        c.golfer = CareerAll(0);
        c.powerAttr = c.golfer.power;
        c.lie = row.lie;
        c.roughLength = row.roughLength;
        // A ball that sits down in the rough.
        for (int x = 0; x < 400; x += 7)
            if (SitAt(x, 0) < 0.2) {
                c.ball = {static_cast<double>(x), 0, 0};
                break;
            }
        c.pin = {c.ball.x, 0, 400 * kYard};
        const int club = SuggestClub(c);
        const LieSetting from = LieOf(c);
        double best = 0;
        for (int k = 0; k < Clubs::kPutter; ++k) best = std::max(best, Fly(k, 1.0, c.golfer, from).carry);
        EXPECT_EQ(Fly(club, 1.0, c.golfer, from).carry, best) << "club " << club;
        if (row.lie == LIE_BUNKER) EXPECT_NE(club, 0) << "not the driver";
    }
}

// A peer launches the golfer's ball as its owner does: the record carries
// the golfer's launch figures; a record of an older program holds none.
TEST(GolferRecord, CarriesTheLaunchFiguresAndOlderRecordsHoldNone) {
    SWINGINFO_MSG rec;
    GolferProfile out;
    EXPECT_FALSE(ReadGolfer(rec, &out));
    GolferProfile g = CareerAll(30, 2, 1, 2);
    g.power = static_cast<float>(g.power);
    g.recovery = static_cast<float>(g.recovery);
    StoreGolfer(&rec, g);
    ASSERT_TRUE(ReadGolfer(rec, &out));
    EXPECT_EQ(out.power, g.power);
    EXPECT_EQ(out.recovery, g.recovery);
    EXPECT_TRUE(out.equipment);
    EXPECT_EQ(out.shaft, 2);
    EXPECT_EQ(out.head, 1);
    EXPECT_EQ(out.ball, 2);
    // The putt speed and the shot setup keep their own bytes.
    StorePuttSpeed(&rec, 2.5);
    EXPECT_FLOAT_EQ(ReadPuttSpeed(rec), 2.5f);
    ASSERT_TRUE(ReadGolfer(rec, &out));
    EXPECT_EQ(out.power, g.power);
    Launch mine, theirs;
    const LieSetting rough = Lie(LIE_ROUGH, 3, 0.2);
    ASSERT_TRUE(Clubs::LaunchFor(k7Iron, 0.8, 1.5, g, rough, &mine));
    ASSERT_TRUE(Clubs::LaunchFor(k7Iron, 0.8, 1.5, out, rough, &theirs));
    EXPECT_EQ(mine.ballSpeedMph, theirs.ballSpeedMph);
    EXPECT_EQ(mine.spinRpm, theirs.spinRpm);
}

}  // namespace
