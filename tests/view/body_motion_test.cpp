// What a golfer's figure plays: the body updates over time, the motions
// asked by name or number, and the choice of pose and motion in a round.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/BodyUpdate.h"
#include "engine/GolferBody.h"
#include "libs/golfsim/view/BodyMotions.h"
#include "platform/platform.h"

namespace {

using namespace golfsim::view;

// Body tests run on the platform clock, set to a fixed 10 ms step in SetUp and put back to 0 in
// TearDown, so a test that steps a body gets the same times on each run. A test hands an update to
// SetUpdatable, then pairs Step(platform::Now()) with AdvanceClock(10).
class BodyMotionTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetFixedStep(10); }
    void TearDown() override { platform::SetFixedStep(0); }

    // Steps the body on the clock until its update is over; the ms it took
    // (-1 when still busy after limitMs).
    int RunUntilIdle(BodyC& body, int limitMs) {
        // The body is stepped before the clock moves, so the value returned is the clock time
        // passed since the call, and 0 means it was over at the first step. The limit is included:
        // with 8000 the last step is taken at 8000 ms and the clock is left at 8010.
        for (int t = 0; t <= limitMs; t += 10) {
            body.Step(platform::Now());
            if (body.IsIdle()) return t;
            platform::AdvanceClock(10);
        }
        return -1;
    }
};

// Each update keeps the body busy for its motion's length, then ends and
// leaves the body standing.
TEST_F(BodyMotionTest, UpdatesRunForTheirLengthThenEnd) {
    const int waggle = MotionNumberNamed("AddressWaggle");
    const int look = MotionNumberNamed("IdleLookAround");
    ASSERT_GE(waggle, kMotionCatalogue);
    struct Case {
        const char* name;
        // A maker rather than a ready update, because the update needs the body it will play on
        // and each case gets a fresh one. The test never deletes what it makes; the pointer goes
        // to SetUpdatable.
        std::function<BodyUpdate*(BodyC*)> make;
        float seconds;
    };
    // The waggle and look numbers are found at run time, so their makers have to capture them. The
    // two turns differ in sign but must take the same second.
    const Case cases[] = {
        {"swing", [](BodyC* b) { return new GolferSwing(b); }, kSwingSeconds},
        {"human swing", [](BodyC* b) { return new GolferHumanSwing(b); }, kSwingSeconds},
        {"replayed swing", [](BodyC* b) { return new GolferReplaySwing(b); }, kSwingSeconds},
        {"waggle", [=](BodyC* b) { return new BodyMotion(b, waggle, false); }, MotionSeconds(GolferMotion::Waggle)},
        {"idle look", [=](BodyC* b) { return new BodyMotion(b, look, false); }, MotionSeconds(GolferMotion::IdleLook)},
        {"stance", [](BodyC* b) { return new ShotSetupMotion(b); }, MotionSeconds(GolferMotion::Waggle)},
        {"half turn", [](BodyC* b) { return new BodyRotate(b, 3.0f); }, 1.0f},
        {"half turn to the left", [](BodyC* b) { return new BodyRotate(b, -3.0f); }, 1.0f},
        {"impact", [](BodyC*) { return new GolferImpact; }, 0.15f},
        {"drop", [](BodyC* b) { return new GolferDropMotion(b, -1, false); }, 1.0f},
    };
    for (const Case& c : cases) {
        BodyC body;
        body.SetUpdatable(c.make(&body));
        // An assertion, so an update that ends at once stops the whole test here instead of going
        // on to the timing check.
        ASSERT_FALSE(body.IsIdle()) << c.name << ": busy once begun";
        const int ms = RunUntilIdle(body, 10000);
        // The tolerance is two clock steps: the impact's 0.15 s accepts 130 to 170 ms, and the -1
        // of a body still busy falls outside it.
        EXPECT_NEAR(ms, c.seconds * 1000.0f, 20.0f) << c.name;
        EXPECT_EQ(body.GetMotionKind(), 0) << c.name << ": standing after it";
        EXPECT_LT(body.GetSwing(), 0.0f) << c.name;
    }
}

// The loop is written out instead of using RunUntilIdle because the swing has to be read at each
// step, not just at the end.
TEST_F(BodyMotionTest, SwingPassesTopAndImpactAtTheirTimes) {
    BodyC body;
    body.SetUpdatable(new GolferSwing(&body));
    float top = 0.0f;
    int topMs = -1;
    for (int t = 0; t < 2000 && !body.IsIdle(); t += 10) {
        body.Step(platform::Now());
        // The swing value grows through the whole motion, so values past kSwingTop belong to the
        // downswing and are left out. The strict comparison keeps the first time the highest value
        // was seen, which is the end of the backswing, about 900 ms.
        if (body.GetSwing() > top && body.GetSwing() <= kSwingTop) top = body.GetSwing(), topMs = t;
        // The checks at 1150 and 1700 run because both are multiples of the 10 ms step; another
        // step length could pass over them without a failure.
        if (t == 1150) EXPECT_NEAR(body.GetSwing(), kSwingImpact, 1e-4) << "impact at the end of the downswing";
        if (t == 1700) EXPECT_NEAR(body.GetSwing(), kSwingFinish, 1e-4) << "the finish, held";
        platform::AdvanceClock(10);
    }
    EXPECT_NEAR(top, kSwingTop, 1e-3);
    EXPECT_NEAR(topMs, 900, 10);
}

TEST_F(BodyMotionTest, LoopingMotionPlaysUntilReplaced) {
    BodyC body;
    body.SetUpdatable(new BodyMotion(&body, MotionNumberNamed("Menu Stance"), true));
    EXPECT_EQ(RunUntilIdle(body, 8000), -1) << "the menu's stance loops";
    EXPECT_EQ(body.GetMotionKind(), static_cast<int>(GolferMotion::IdleShift));
    EXPECT_TRUE(body.IsMotionLooping());
    // The last step was at 8000 ms and the clock then moved to 8010; the tolerance takes either
    // reading. The time counts on across the loops rather than starting again with each one.
    EXPECT_NEAR(body.GetMotionTime(), 8.01f, 0.02f);
    // A new update ends it.
    body.SetUpdatable(new BodyMotion(&body, MotionNumberNamed("IntroWave"), false));
    // No step is taken after the change, so the new motion must show its kind, time and looping
    // flag as soon as it is set.
    EXPECT_EQ(body.GetMotionKind(), static_cast<int>(GolferMotion::IntroWave));
    EXPECT_NEAR(body.GetMotionTime(), 0.0f, 1e-6);
    EXPECT_FALSE(body.IsMotionLooping());
}

TEST_F(BodyMotionTest, UnknownMotionEndsAtOnce) {
    BodyC body;
    body.SetUpdatable(new BodyMotion(&body, 999, false));
    EXPECT_TRUE(body.IsIdle());
    // Asking for a loop makes no difference: a number without a motion must not keep the body
    // busy.
    body.SetUpdatable(new BodyMotion(&body, kMotionCatalogue + 500, true));
    EXPECT_TRUE(body.IsIdle());
    EXPECT_EQ(MotionNumberNamed("NoSuchMotion"), -1);
    EXPECT_EQ(MotionNumberNamed(nullptr), -1);
    // The part before the backslash does not count in the lookup.
    EXPECT_EQ(MotionNumberNamed("(null)\\Menu Stance"), MotionNumberNamed("Menu Stance"));
}

TEST_F(BodyMotionTest, RotateEndsWhereItWasGoingEvenCutShort) {
    BodyC body;
    body.SetRotation(0.5f);
    // The angle is a turn from where the body stands, not a heading: 0.5 + 1.5 gives the 2.0
    // expected at the end.
    body.SetUpdatable(new BodyRotate(&body, 1.5f));
    platform::AdvanceClock(100);
    body.Step(platform::Now());
    EXPECT_GT(body.GetRotation(), 0.5f);
    EXPECT_LT(body.GetRotation(), 2.0f);
    // Taking the update away after 100 ms, with no further step, must put the body on its final
    // angle, so a cut turn leaves no half-way rotation behind.
    body.SetUpdatable(nullptr);
    EXPECT_NEAR(body.GetRotation(), 2.0f, 1e-5);
}

// The follow-through starts at impact the moment the ball leaves.
TEST(FigureSwing, FollowThroughStartsAtImpact) {
    EXPECT_EQ(FollowThrough(0.0f), kSwingImpact);
    EXPECT_GT(FollowThrough(0.1f), kSwingImpact);
    EXPECT_EQ(FollowThrough(kThroughSeconds), kSwingFinish);
    EXPECT_EQ(FollowThrough(30.0f), kSwingFinish);
    // NaN must come out as a real swing value; a NaN result would fail here, since it equals
    // nothing.
    EXPECT_EQ(FollowThrough(NAN), kSwingImpact);
    EXPECT_EQ(SwingAtSeconds(kBackswingSeconds + kDownswingSeconds), kSwingImpact);
    float last = -1.0f;
    for (float t = 0.0f; t < kSwingSeconds; t += 0.01f) {
        // Equal neighbours are allowed because the finish is held; only a swing that goes
        // backwards fails.
        EXPECT_GE(SwingAtSeconds(t), last) << t;
        last = SwingAtSeconds(t);
    }
}

TEST(FigureChoice, ChoosesByTheTurn) {
    struct Case {
        const char* name;
        std::function<void(FigureState&)> set;
        GolferPose pose;
        float swing;
        GolferMotion motion;
        float motionTime;
    };
    // Each case changes a default state, in which the shot counts as good. The finish is held for
    // the first 0.3 s at rest, so a rest of 1.3 s puts the reaction at 1.0 s. The arrival waggle
    // is timed from sinceAddress, an asked motion from sinceAsked.
    const Case cases[] = {
        {"standing", [](FigureState&) {}, GolferPose::Standing, kSwingAddress, GolferMotion::None, 0},
        {"walking", [](FigureState& s) { s.walking = true, s.walkSeconds = 2.5f; }, GolferPose::Standing,
         kSwingAddress, GolferMotion::Walk, 2.5f},
        {"arrives at its ball: a waggle",
         [](FigureState& s) { s.addressing = true, s.sinceAddress = 0.5f; }, GolferPose::Swing, kSwingAddress,
         GolferMotion::Waggle, 0.5f},
        {"settled at address", [](FigureState& s) { s.addressing = true, s.sinceAddress = 5.0f; },
         GolferPose::Swing, kSwingAddress, GolferMotion::None, 0},
        {"the script's waggle at address",
         [](FigureState& s) {
             // At 9 s the arrival waggle is long over, so the 0.2 expected can come only from the
             // asked one.
             s.addressing = true, s.sinceAddress = 9.0f, s.asked = GolferMotion::Waggle, s.sinceAsked = 0.2f;
         },
         GolferPose::Swing, kSwingAddress, GolferMotion::Waggle, 0.2f},
        {"meter", [](FigureState& s) { s.addressing = true, s.meterRunning = true, s.meterSwing = 0.4f; },
         GolferPose::Swing, 0.4f, GolferMotion::None, 0},
        {"ball leaves", [](FigureState& s) { s.inFlight = true, s.sinceLaunch = 0.0f; }, GolferPose::Swing,
         kSwingImpact, GolferMotion::None, 0},
        {"finish held in flight", [](FigureState& s) { s.inFlight = true, s.sinceLaunch = 4.0f; },
         GolferPose::Swing, kSwingFinish, GolferMotion::None, 0},
        {"at rest: the finish a moment", [](FigureState& s) { s.atRest = true, s.sinceRest = 0.1f; },
         GolferPose::Swing, kSwingFinish, GolferMotion::None, 0},
        {"good shot", [](FigureState& s) { s.atRest = true, s.sinceRest = 1.3f; }, GolferPose::Standing,
         kSwingAddress, GolferMotion::ReactGood, 1.0f},
        {"bad shot", [](FigureState& s) { s.atRest = true, s.sinceRest = 1.3f, s.goodShot = false; },
         GolferPose::Standing, kSwingAddress, GolferMotion::ReactBad, 1.0f},
        {"reaction over", [](FigureState& s) { s.atRest = true, s.sinceRest = 10.0f; }, GolferPose::Standing,
         kSwingAddress, GolferMotion::None, 0},
        {"idle motion while waiting",
         [](FigureState& s) { s.asked = GolferMotion::IdleLook, s.sinceAsked = 1.0f; }, GolferPose::Standing,
         kSwingAddress, GolferMotion::IdleLook, 1.0f},
        {"idle motion over", [](FigureState& s) { s.asked = GolferMotion::IdleLook, s.sinceAsked = 3.5f; },
         GolferPose::Standing, kSwingAddress, GolferMotion::None, 0},
        {"walking cuts an idle motion",
         [](FigureState& s) { s.walking = true, s.asked = GolferMotion::IdleLook, s.sinceAsked = 1.0f; },
         GolferPose::Standing, kSwingAddress, GolferMotion::Walk, 0},
    };
    for (const Case& c : cases) {
        FigureState s;
        c.set(s);
        const FigureChoice got = ChooseFigure(s);
        EXPECT_EQ(got.pose, c.pose) << c.name;
        EXPECT_NEAR(got.swing, c.swing, 1e-5) << c.name;
        EXPECT_EQ(got.motion, c.motion) << c.name;
        EXPECT_NEAR(got.motionTime, c.motionTime, 1e-5) << c.name;
    }
}

TEST(FigureChoice, BodyStateMarksAMotionStillPlaying) {
    // Starts false and is shared by the calls below, so the idle motion must leave it false and
    // the walk must turn it true: a walk does not count as a motion still to be waited for.
    bool done = false;
    FigureChoice idle;
    idle.motion = GolferMotion::IdleShift;
    EXPECT_EQ(BodyStateOf(idle, &done), GOLFERBODY_STATE_MOTION);
    EXPECT_FALSE(done);
    FigureChoice walk;
    walk.motion = GolferMotion::Walk;
    EXPECT_EQ(BodyStateOf(walk, &done), GOLFERBODY_STATE_WALKING);
    EXPECT_TRUE(done);
    FigureChoice top;
    top.pose = GolferPose::Swing;
    top.swing = kSwingTop;
    EXPECT_EQ(BodyStateOf(top, &done), GOLFERBODY_STATE_SWINGING);
    EXPECT_EQ(BodyStateOf(FigureChoice{}, &done), GOLFERBODY_STATE_IDLE);
}

}  // namespace
