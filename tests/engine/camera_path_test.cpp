// Bezier camera paths, timed transitions, the transition record and the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/CameraPath.h"
#include "engine/Display.h"
#include "platform/cursor.h"
#include "platform/platform.h"

namespace {

// Evenly spaced control points: the point moves at an even pace from a to b.
void StraightSegment(BezierPath& path, int index, APosition a, APosition b) {
    // With control points at 0, 1/3, 2/3 and 1 of the way, the squared and cubed terms of the
    // cubic cancel and leave a + (b - a) * t, so the tests can work out expected points by hand.
    auto at = [&](float t) { return APosition(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t); };
    path.SetControlPoints(at(0.0f), at(1.0f / 3.0f), at(2.0f / 3.0f), at(1.0f), index);
}

void ExpectNear(const APosition& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_NEAR(p.z, z, 1e-4f);
}

TEST(Bezier, PointInPathAlongOneSegment) {
    BezierPath path;
    EXPECT_EQ(path.GetNumPaths(), 0);
    // A path with no segments answers with the origin.
    ExpectNear(path.PointInPath(0.5f), 0, 0, 0);

    StraightSegment(path, 0, APosition(0, 0, 0), APosition(3, 0, 6));
    path.SetNumPaths(1);
    struct Case {
        float t;
        float x;
    };
    // The segment ends at (3, 0, 6), so z is twice x at each t: t = 0.25 gives x = 0.75 and z =
    // 1.5. A t below 0 stays at the start and one above 1 at the end. NaN needs its own row
    // because it fails ordinary comparisons, so a plain clamp could let it through; it counts as
    // the start.
    const Case cases[] = {{0.0f, 0.0f},  {0.25f, 0.75f}, {0.5f, 1.5f},
                          {1.0f, 3.0f},  {-1.0f, 0.0f},  {2.0f, 3.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        APosition p = path.PointInPath(c.t);
        EXPECT_NEAR(p.x, c.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.z, 2.0f * c.x, 1e-4f) << c.t;
    }
}

TEST(Bezier, CurvedSegmentFollowsTheCubic) {
    BezierPath path;
    path.SetControlPoints(APosition(0, 0, 0), APosition(0, 10, 0), APosition(10, 10, 0), APosition(10, 0, 0), 0);
    path.SetNumPaths(1);
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8, so x = 10 * (3 + 1) / 8 = 5 and y = 10
    // * (3 + 3) / 8 = 7.5. At t = 0.25 they are 27, 27, 9 and 1 over 64, so x = 100 / 64 and y =
    // 360 / 64.
    ExpectNear(path.PointInPath(0.5f), 5.0f, 7.5f, 0.0f);
    ExpectNear(path.PointInPath(0.25f), 1.5625f, 5.625f, 0.0f);
}

TEST(Bezier, SegmentsShareTheChainEvenly) {
    BezierPath path;
    StraightSegment(path, 0, APosition(0, 0, 0), APosition(10, 0, 0));
    StraightSegment(path, 1, APosition(10, 0, 0), APosition(10, 0, 40));
    path.SetNumPaths(2);
    // Each of the two segments takes half of t although the second is four times as long: t = 0.75
    // is halfway along segment 1, at z = 20. At t = 1 the point must be the end of segment 1, not
    // the start of a segment 2.
    ExpectNear(path.PointInPath(0.25f), 5, 0, 0);
    ExpectNear(path.PointInPath(0.5f), 10, 0, 0);
    ExpectNear(path.PointInPath(0.75f), 10, 0, 20);
    ExpectNear(path.PointInPath(1.0f), 10, 0, 40);

    BezierPath copy;
    copy = path;
    EXPECT_EQ(copy.GetNumPaths(), 2);
    ExpectNear(copy.PointInPath(0.75f), 10, 0, 20);
}

TEST(Bezier, CountsAndIndexesAreKeptInRange) {
    BezierPath path;
    path.SetNumPaths(150);
    EXPECT_EQ(path.GetNumPaths(), BezierPath::kMaxPaths);
    path.SetNumPaths(-3);
    EXPECT_EQ(path.GetNumPaths(), 0);
    // These two indexes lie just outside the array on either side. Both calls must store nothing,
    // which the origin expected at the end of the test helps to show.
    path.SetControlPoints(APosition(1, 1, 1), APosition(1, 1, 1), APosition(1, 1, 1), APosition(1, 1, 1),
                          BezierPath::kMaxPaths);
    path.SetControlPoints(APosition(1, 1, 1), APosition(1, 1, 1), APosition(1, 1, 1), APosition(1, 1, 1), -1);
    path.numPaths = 500;  // a count set from outside never reads past the points
    ExpectNear(path.PointInPath(1.0f), 0, 0, 0);
}

class Transition : public ::testing::Test {
protected:
    // The fixed step lets AdvanceClock decide how much time passes, so progress is exact. The
    // setting belongs to the platform layer and not to the fixture, hence the return to 0 in
    // TearDown.
    void SetUp() override { platform::SetFixedStep(10); }
    void TearDown() override { platform::SetFixedStep(0); }
};

TEST_F(Transition, CurrentPositionFollowsTheTimer) {
    TransitionPath path;
    StraightSegment(path, 0, APosition(0, 0, 0), APosition(3, 0, 0));
    path.SetNumPaths(1);
    path.timer.ReStart(1000);
    ExpectNear(path.GetCurrentPosition(), 0, 0, 0);
    // 250 of 1000 ms is a progress of 0.25, and 0.25 * 3 = 0.75. After 2000 ms more the raw
    // progress is 2.25, which is held at 1.
    platform::AdvanceClock(250);
    ExpectNear(path.GetCurrentPosition(), 0.75f, 0, 0);
    platform::AdvanceClock(2000);
    ExpectNear(path.GetCurrentPosition(), 3, 0, 0);  // stays at the end
}

TEST_F(Transition, ApproachEasesIntoTheEndAndReportsItsStep) {
    ApproachPath path;
    EXPECT_FLOAT_EQ(path.GetDelta(), 0.0f);
    StraightSegment(path, 0, APosition(0, 0, 0), APosition(4, 0, 0));
    path.SetNumPaths(1);
    path.timer.ReStart(1000);
    TransitionPath& asTransition = path;
    platform::AdvanceClock(500);
    // The eased progress is 1 - (1 - t)^2: at t = 0.5 it is 0.75, so x = 3. The call goes through
    // the base reference to show that the approach version still runs.
    ExpectNear(asTransition.GetCurrentPosition(), 3.0f, 0, 0);
    EXPECT_NEAR(path.GetDelta(), 0.75f, 1e-5f);
    platform::AdvanceClock(500);
    ExpectNear(asTransition.GetCurrentPosition(), 4.0f, 0, 0);
    // GetDelta is the eased progress made between the last two position calls, here 1 - 0.75. It
    // changes when a position is asked for, not when the clock moves.
    EXPECT_NEAR(path.GetDelta(), 0.25f, 1e-5f);
    asTransition.GetCurrentPosition();
    EXPECT_FLOAT_EQ(path.GetDelta(), 0.0f) << "no step once there";
}

TEST_F(Transition, AssignmentCopiesEveryFieldAndKeepsTheTarget) {
    ApproachPath source;
    StraightSegment(source, 0, APosition(0, 0, 0), APosition(4, 0, 0));
    source.SetNumPaths(1);
    source.timer.ReStart(1000);
    source.pathType = 3;
    source.startType = 2;
    platform::AdvanceClock(500);
    source.GetCurrentPosition();

    ApproachPath target;
    target = source;
    EXPECT_EQ(target.GetNumPaths(), 1);
    ExpectNear(target.controlPoints[0][3], 4, 0, 0);
    EXPECT_EQ(target.timer.Interval(), 1000);
    EXPECT_EQ(target.timer.start, source.timer.start);
    EXPECT_EQ(target.pathType, 3);
    EXPECT_EQ(target.startType, 2);
    EXPECT_FLOAT_EQ(target.GetDelta(), source.GetDelta());
    EXPECT_EQ(target.steps, source.steps);
    EXPECT_FLOAT_EQ(target.lastProgress, source.lastProgress);

    // The target still behaves as an approach path with a constant timer.
    TransitionPath& asTransition = target;
    platform::AdvanceClock(250);
    // 750 of 1000 ms have passed since the source's timer started, so a quarter is left and x = 4
    // * (1 - 0.0625) = 3.75. The start time must have been copied for this to hold.
    ExpectNear(asTransition.GetCurrentPosition(), 4.0f * (1.0f - 0.25f * 0.25f), 0, 0);
    Timer& timer = target.timer;
    platform::AdvanceClock(1000);
    // By now 1750 ms have passed on a 1000 ms interval, about 1.75.
    EXPECT_GT(timer.TimeDone(), 1.0f) << "a constant timer runs past its interval";

    ApproachPath copied(source);
    EXPECT_FLOAT_EQ(copied.GetDelta(), source.GetDelta());
}

TEST(CameraTransitionRecord, DefaultsFieldByField) {
    CameraTransition t;
    // EXPECT_EQ takes its arguments by reference, and a packed field may be misaligned; the braces
    // make an aligned temporary to refer to.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(int32_t{t.values[i]}, 0);
    // Packed fields are read through copies.
    EXPECT_EQ(int32_t{t.kind}, 7);
    EXPECT_FALSE(t.running);
    EXPECT_EQ(int32_t{t.duration}, 0);
    EXPECT_TRUE(t.enabled);

    CameraTransition other;
    other.values[6] = 9;
    other.enabled = false;
    t = other;
    EXPECT_EQ(int32_t{t.values[6]}, 9);
    EXPECT_FALSE(t.enabled);
}

TEST(CameraObject, AccessorsAndDisplayPaths) {
    Camera camera(new BackgroundFrame);
    camera.SetTeeType(static_cast<TeeType>(2));
    camera.SetFollowingGame(3);
    camera.Lock(true);
    EXPECT_EQ(camera.GetTeeType(), static_cast<TeeType>(2));
    EXPECT_EQ(camera.GetFollowingGame(), 3);
    EXPECT_TRUE(camera.locked);
    EXPECT_EQ(camera.GetTarget(), nullptr);
    EXPECT_FLOAT_EQ(camera.GetLetterBoxAmount(), 0.0f);

    // The display is shared by the whole process, so the earlier one is remembered and put back
    // once the checks are through. ForceNextFrame asks for the display at each call, so its answer
    // changes without touching the camera.
    CDisplay* previous = GetDisplay();
    CDisplay display;
    SetDisplay(&display);
    EXPECT_TRUE(camera.ForceNextFrame()) << "hardware path";
    ASSERT_EQ(display.SetMode(SCREENMODE_800x600, BITDEPTH_16, true, false), S_OK);
    EXPECT_FALSE(camera.ForceNextFrame()) << "software path";
    SetDisplay(nullptr);
    EXPECT_FALSE(camera.ForceNextFrame()) << "no display";
    SetDisplay(previous);

    HCURSOR cursor = Camera::GetRenderCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(platform::IsSystemCursor(cursor));
}

}  // namespace
