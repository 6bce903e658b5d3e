// Shot types and the setup shape the same swing's flight: curve, height and
// roll; a left-hander's draw and fade are mirrored; the swing record carries
// the setup to the peers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Caddy.h"
#include "engine/Position.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/ShotShape.h"
#include "tests/support/ClubNumbers.h"

using golfsim::flight::FlightResult;
using golfsim::flight::Launch;
using golfsim::flight::PlaneGround;
using golfsim::play::Clubs;
using golfsim::play::DefaultSetup;
using golfsim::play::ShotSetup;

namespace {

using testing_support::clubs::kDriver;
using testing_support::clubs::kNineIron;
using testing_support::clubs::kSevenIron;

// The club's full swing, shaped by the setup, flown over flat fairway in calm air.
FlightResult FlyShape(int club, const ShotSetup& setup, double power = 1.0) {
    Launch l;
    EXPECT_TRUE(Clubs::LaunchFor(club, power, 0.0, 1.0, &l));
    golfsim::play::ShapeLaunch(setup, club, &l);
    const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY));
    EXPECT_TRUE(r.ok) << r.error;
    return r;
}

// A setup of the type with the HUD's face value (kind 0).
ShotSetup WithFace(int type, float face, bool leftHanded = false) {
    ShotSetup s = DefaultSetup(type, leftHanded);
    s.values[golfsim::play::kSetupFace] = face;
    s.hasValues = true;
    return s;
}

double RollShare(const FlightResult& r) { return (r.total - r.carry) / r.carry; }

}  // namespace

// Sideways: +x is right of the line of play (+z).
TEST(ShotShape, DrawAndFadeCurveToTheirSidesAndALeftHanderMirrorsThem) {
    const FlightResult plain = FlyShape(kSevenIron, DefaultSetup(SHOT_NORMAL));
    EXPECT_NEAR(plain.rest.x, 0.0, 1.0) << "a plain shot flies straight";
    struct Case {
        const char* name;
        ShotSetup setup;
        int side;  // +1 right, -1 left
    };
    const Case cases[] = {
        {"fade", WithFace(SHOT_NORMAL, 0.21f), +1},
        {"draw", WithFace(SHOT_NORMAL, -0.21f), -1},
        {"left-handed fade", WithFace(SHOT_NORMAL, 0.21f, true), -1},
        {"left-handed draw", WithFace(SHOT_NORMAL, -0.21f, true), +1},
        {"power tee fade", WithFace(SHOT_POWER_TEE, 0.21f), +1},
        {"high spin draw", WithFace(SHOT_HIGH_SPIN, -0.21f), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FlightResult r = FlyShape(kSevenIron, c.setup);
        EXPECT_GT(c.side * r.rest.x, 5 * 36.0) << "at least five yards off the line, to its side";
        EXPECT_GT(c.side * r.landing.x, 0.0) << "curving in the air, not only rolling";
    }
    // Half the slider curves less than all of it.
    EXPECT_LT(FlyShape(kSevenIron, WithFace(SHOT_NORMAL, 0.1f)).rest.x, FlyShape(kSevenIron, WithFace(SHOT_NORMAL, 0.21f)).rest.x);
}

TEST(ShotShape, PunchFliesLowFlopHighAndBumpAndRunRuns) {
    const FlightResult plain = FlyShape(kNineIron, DefaultSetup(SHOT_NORMAL), 0.6);
    const FlightResult punch = FlyShape(kNineIron, DefaultSetup(SHOT_PUNCH), 0.6);
    const FlightResult flop = FlyShape(kNineIron, DefaultSetup(SHOT_FLOP), 0.6);
    const FlightResult bump = FlyShape(kNineIron, DefaultSetup(SHOT_BUMP_AND_RUN), 0.6);
    const FlightResult chip = FlyShape(kNineIron, DefaultSetup(SHOT_CHIP), 0.6);
    EXPECT_LT(punch.peak, 0.7 * plain.peak);
    EXPECT_GT(flop.peak, 1.3 * plain.peak);
    EXPECT_GT(RollShare(bump), RollShare(plain) + 0.1) << "runs further against its carry";
    EXPECT_GT(RollShare(chip), RollShare(plain) + 0.1);
    EXPECT_GT(RollShare(bump), RollShare(chip)) << "the bump and run runs the most";
    EXPECT_LT(bump.peak, chip.peak);
    EXPECT_LT(flop.total, plain.total) << "a flop lands soft and short";
    // The slider moves a punch's height: all the way up flies higher than all the way down.
    EXPECT_GT(FlyShape(kNineIron, WithFace(SHOT_PUNCH, -0.118f), 0.6).peak, FlyShape(kNineIron, WithFace(SHOT_PUNCH, -0.618f), 0.6).peak);
}

TEST(ShotShape, PowerTeeGoesFurtherAndThePutterIsLeftAlone) {
    EXPECT_GT(FlyShape(kDriver, DefaultSetup(SHOT_POWER_TEE)).total, FlyShape(kDriver, DefaultSetup(SHOT_NORMAL)).total + 5 * 36.0);
    Launch putt;
    putt.ballSpeedMph = 5;
    const Launch before = putt;
    golfsim::play::ShapeLaunch(WithFace(SHOT_FLOP, 0.5f), Clubs::kPutter, &putt);
    EXPECT_EQ(putt.ballSpeedMph, before.ballSpeedMph);
    EXPECT_EQ(putt.launchDeg, before.launchDeg);
    EXPECT_EQ(putt.spinAxisDeg, before.spinAxisDeg);
}

// Whatever the values, the launch stays one the flight accepts.
TEST(ShotShape, WildValuesStayInTheFlightsRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float wild[] = {nan, std::numeric_limits<float>::infinity(), -1e9f, 1e9f};
    for (int type = -3; type <= 12; ++type)
        for (float v : wild) {
            ShotSetup s = DefaultSetup(type);
            for (float& k : s.values) k = v;
            s.hasValues = true;
            Launch l;
            ASSERT_TRUE(Clubs::LaunchFor(kDriver, 1.25, 0.0, 1.3, &l));
            golfsim::play::ShapeLaunch(s, kDriver, &l);
            const FlightResult r = golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY));
            EXPECT_TRUE(r.ok) << "type " << type << ", value " << v << ": " << r.error;
        }
}

TEST(ShotShape, TheFlightRefusesASpinAxisOutOfRange) {
    Launch l;
    ASSERT_TRUE(Clubs::LaunchFor(kSevenIron, 1.0, 0.0, 1.0, &l));
    for (double tilt : {61.0, -61.0, std::numeric_limits<double>::quiet_NaN()}) {
        l.spinAxisDeg = tilt;
        EXPECT_FALSE(golfsim::flight::Simulate(l, {}, {}, PlaneGround(LIE_FAIRWAY)).ok) << tilt;
    }
}

TEST(ShotShape, TheSwingRecordCarriesTheSetup) {
    SWINGINFO_MSG record;
    ShotSetup none;
    EXPECT_FALSE(golfsim::play::ReadSetup(record, &none)) << "a record without a setup";

    ShotSetup sent = WithFace(SHOT_PUNCH, -0.5f, true);
    // Every value apart from the type's own, so that each one must come across.
    const ShotSetup own = DefaultSetup(SHOT_PUNCH, true);
    for (int k = 1; k < 7; ++k) sent.values[k] = own.values[k] + 0.125f * static_cast<float>(k);
    golfsim::play::StoreSetup(&record, sent);
    const SWINGINFO_MSG received(&record);
    ShotSetup got;
    ASSERT_TRUE(golfsim::play::ReadSetup(received, &got));
    EXPECT_EQ(got.shotType, SHOT_PUNCH);
    EXPECT_TRUE(got.leftHanded);
    EXPECT_TRUE(got.hasValues);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(got.values[k], sent.values[k]) << k;
        EXPECT_NE(got.values[k], own.values[k]) << k;
    }

    // A peer's bad values fall back to the type's own; an unknown type plays normal.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    sent.values[golfsim::play::kSetupFace] = nan;
    sent.shotType = 77;
    golfsim::play::StoreSetup(&record, sent);
    ASSERT_TRUE(golfsim::play::ReadSetup(record, &got));
    EXPECT_EQ(got.shotType, SHOT_NORMAL);
    EXPECT_EQ(got.values[golfsim::play::kSetupFace], 0.0f);
}
