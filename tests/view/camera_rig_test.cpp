// The camera model: views laid out about the shot, flights over the clock,
// keyboard moves, absolute aims and orbits.
#include "libs/golfsim/Units.h"
#include "libs/golfsim/view/CameraRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace golfsim::view;

namespace {

using golfsim::kYardF;
using golfsim::kPiF;

// A shot played due +x (heading 90 degrees), so frame and world differ.
ViewFrame EastShot() { return {{1000.0f, 50.0f, 2000.0f}, {1000.0f + 300 * kYardF, 50.0f, 2000.0f}}; }

ViewSettings CutView(int view) {
    ViewSettings v;
    EXPECT_TRUE(DefaultViewSettings(view, &v));
    v.secondListSelection = 0;
    return v;
}

void ExpectNear(Vec3 a, Vec3 b, float tol = 0.5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Where the view looks, as a world direction.
Vec3 LookDirection(const CameraRig& rig, int64_t now) {
    Camera c = rig.ViewCamera(now);
    Vec3 d{c.target.x - c.eye.x, c.target.y - c.eye.y, c.target.z - c.eye.z};
    float n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / n, d.y / n, d.z / n};
}

// The pan as the camera's callers see it.
float Pan(const CameraRig& rig) {
    float pan = 0.0f;
    rig.CalculateParams(nullptr, nullptr, &pan, 0);
    return pan;
}

class Rig : public ::testing::Test {
protected:
    void SetUp() override {
        rig.SetFrame(EastShot());
        rig.MoveToView(CutView(1), 0);
    }
    CameraRig rig;
};

}  // namespace

TEST(DefaultViews, EveryViewIsUsableAndTellsItsNumber) {
    for (int view = 0; view < kStoredViews; ++view) {
        ViewSettings v;
        ASSERT_TRUE(DefaultViewSettings(view, &v)) << view;
        EXPECT_TRUE(IsUsableView(v)) << view;
        EXPECT_EQ(v.engineWord12, view);
    }
    ViewSettings untouched;
    untouched.sliderValue = 77;
    EXPECT_FALSE(DefaultViewSettings(10, &untouched));
    EXPECT_FALSE(DefaultViewSettings(-1, &untouched));
    EXPECT_EQ(untouched.sliderValue, 77);
}

TEST_F(Rig, MoveToViewPlacesTheEyeAboutTheShot) {
    const ViewFrame f = EastShot();
    // View 1: behind the golfer (west of the ball, the shot going east), looking down the hole.
    CameraRig::State s = rig.At(0);
    ExpectNear(s.eye, {f.ball.x - 9.5f * kYardF, f.ball.y + 2.5f * kYardF, f.ball.z});
    Vec3 look = LookDirection(rig, 0);
    EXPECT_GT(look.x, 0.99f);
    EXPECT_NEAR(s.fovY, 42.0f, 0.01f);

    // View 4: beyond the green, looking back at the pin.
    rig.MoveToView(CutView(4), 0);
    s = rig.At(0);
    ExpectNear(s.eye, {f.pin.x + 30 * kYardF, f.pin.y + 8 * kYardF, f.pin.z});
    look = LookDirection(rig, 0);
    EXPECT_LT(look.x, -0.9f);
    EXPECT_LT(look.y, 0.0f);

    // View 2: from the golfer's right side (south of an eastward shot), looking at the ball.
    rig.MoveToView(CutView(2), 0);
    s = rig.At(0);
    EXPECT_LT(s.eye.z, f.ball.z - 8 * kYardF);
    look = LookDirection(rig, 0);
    EXPECT_GT(look.z, 0.9f);
}

TEST_F(Rig, AnUnusableRecordShowsTheViewBehindTheGolfer) {
    ViewSettings bad = CutView(7);
    bad.position.y = std::nanf("");
    rig.MoveToView(CutView(5), 0);
    rig.MoveToView(bad, 0);
    CameraRig behind;
    behind.SetFrame(EastShot());
    behind.MoveToView(CutView(1), 0);
    ExpectNear(rig.At(100000).eye, behind.At(0).eye);
}

TEST_F(Rig, TheCurrentPlaceStoredAsAViewComesBackUnchanged) {
    rig.Move(300.0f, -120.0f, 40.0f, 0.0f, 0);
    rig.SetPan(0.4f, 0.0f, 0);
    rig.SetPitch(-0.2f, 0.0f, 0);
    CameraRig::State before = rig.At(0);

    ViewSettings saved = CutView(0);
    Vec3 p;
    rig.CalculateParams(&p, &saved.cameraParam1, &saved.cameraParam2, 0);
    saved.position = APosition(p.x, p.y, p.z);
    EXPECT_NEAR(saved.cameraParam1, -0.2f, 1e-5f);
    EXPECT_NEAR(saved.cameraParam2, 0.4f, 1e-5f);

    rig.MoveToView(CutView(6), 0);
    rig.MoveToView(saved, 0);
    CameraRig::State after = rig.At(0);
    ExpectNear(after.eye, before.eye, 0.05f);
    EXPECT_NEAR(after.pan, before.pan, 1e-5f);
    EXPECT_NEAR(after.pitch, before.pitch, 1e-5f);
}

TEST_F(Rig, MovesFollowTheLevelViewDirection) {
    struct Case {
        const char* name;
        float forward, right, up;
        Vec3 expected;  // world displacement for a camera looking east
    };
    const Case cases[] = {
        {"forward", 100, 0, 0, {100, 0, 0}},   {"backward", -100, 0, 0, {-100, 0, 0}},
        {"right", 0, 100, 0, {0, 0, -100}},    {"left", 0, -100, 0, {0, 0, 100}},
        {"up", 0, 0, 100, {0, 100, 0}},        {"forward and left", 50, -50, 0, {50, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.MoveToView(CutView(0), 0);
        rig.SetPitch(-0.5f, 0.0f, 0);  // looking down: forward still keeps the height
        Vec3 before = rig.At(0).eye;
        rig.Move(c.forward, c.right, c.up, 0.0f, 0);
        Vec3 after = rig.At(0).eye;
        ExpectNear({after.x - before.x, after.y - before.y, after.z - before.z}, c.expected, 0.05f);
    }
    // Turned a quarter to the left, forward goes north (+z).
    rig.MoveToView(CutView(0), 0);
    rig.SetPan(kPiF / 2, 0.0f, 0);  // pans count to the left
    Vec3 before = rig.At(0).eye;
    rig.Move(100.0f, 0.0f, 0.0f, 0.0f, 0);
    ExpectNear({rig.At(0).eye.x - before.x, 0, rig.At(0).eye.z - before.z}, {0, 0, 100}, 0.05f);
}

TEST_F(Rig, TheEyeStaysAboveTheGround) {
    rig.SetGround([](float x, float) { return 100.0f + x * 0.01f; });
    rig.Move(0.0f, 0.0f, -1.0e5f, 0.0f, 0);
    Vec3 eye = rig.At(0).eye;
    EXPECT_NEAR(eye.y, 100.0f + eye.x * 0.01f + CameraRig::kMinAboveGround, 0.01f);
    // Nonsense is refused: the camera stays put.
    rig.Move(std::nanf(""), 0.0f, 0.0f, 0.0f, 0);
    rig.SetPan(INFINITY, 0.0f, 0);
    ExpectNear(rig.At(0).eye, eye, 0.0f);
    EXPECT_TRUE(std::isfinite(rig.At(0).pan));
}

TEST_F(Rig, AnglesAreAbsolute) {
    rig.SetPan(0.3f, 0.0f, 0);
    rig.SetPan(0.3f, 0.0f, 0);
    EXPECT_NEAR(Pan(rig), 0.3f, 1e-6f);
    rig.SetPitch(-0.25f, 0.0f, 0);
    rig.SetPitch(-0.25f, 0.0f, 0);
    EXPECT_NEAR(rig.At(0).pitch, -0.25f, 1e-6f);
    EXPECT_NEAR(Pan(rig), 0.3f, 1e-6f);

    // Orbits keep the distance to what the view looks at; the same angle twice is one turn.
    rig.MoveToView(CutView(7), 0);  // above the pin, looking at it
    const Vec3 start = rig.At(0).eye, pin = EastShot().pin;
    auto dist = [&](Vec3 e) { return std::hypot(e.x - pin.x, e.y - pin.y, e.z - pin.z); };
    rig.RotateY(0.8f, 0.0f, 0);
    Vec3 once = rig.At(0).eye;
    rig.RotateY(0.8f, 0.0f, 0);
    ExpectNear(rig.At(0).eye, once, 0.05f);
    EXPECT_NEAR(dist(once), dist(start), 0.5f);
    EXPECT_GT(std::hypot(once.x - start.x, once.z - start.z), 10 * kYardF);
    rig.RotateX(-0.3f, 0.0f, 0);
    EXPECT_LT(rig.At(0).eye.y, once.y);
    EXPECT_NEAR(dist(rig.At(0).eye), dist(start), 0.5f);
    rig.RotateY(0.0f, 0.0f, 0);
    rig.RotateX(0.0f, 0.0f, 0);
    ExpectNear(rig.At(0).eye, start, 0.05f);
    // Still looking at the pin.
    Vec3 look = LookDirection(rig, 0), e = rig.At(0).eye;
    float d = dist(e);
    ExpectNear(look, {(pin.x - e.x) / d, (pin.y - e.y) / d, (pin.z - e.z) / d}, 0.001f);
}

TEST_F(Rig, AFlightRunsOverTheClock) {
    ViewSettings fly = CutView(4);
    fly.secondListSelection = 1;
    fly.sliderValue = 200;  // 250 + 100 x 5 = 750 ms
    Vec3 from = rig.At(1000).eye;
    rig.MoveToView(fly, 1000);
    EXPECT_TRUE(rig.IsTransition(1000));
    ExpectNear(rig.At(1000).eye, from, 0.01f);
    EXPECT_TRUE(rig.IsTransition(1749));
    Vec3 mid = rig.At(1375).eye;
    EXPECT_FALSE(rig.IsTransition(1750));
    Vec3 to = rig.At(1750).eye;
    EXPECT_NEAR(mid.x, (from.x + to.x) / 2, 1.0f);
    ExpectNear(rig.At(5000).eye, to, 0.0f);

    // Slower speed and flight kind 3 take longer; kind 0 cuts.
    fly.secondListSelection = 3;
    fly.sliderValue = 0;  // (250 + 1500) x 3
    rig.MoveToView(fly, 0);
    EXPECT_TRUE(rig.IsTransition(5249));
    EXPECT_FALSE(rig.IsTransition(5250));
    rig.MoveToView(CutView(1), 10000);
    EXPECT_FALSE(rig.IsTransition(10000));
    // A timed move flies too (seconds).
    rig.Move(100.0f, 0.0f, 0.0f, 0.5f, 20000);
    EXPECT_TRUE(rig.IsTransition(20499));
    EXPECT_FALSE(rig.IsTransition(20500));
}

// What the angles handed to the camera mean on screen, seen through a far
// point straight ahead: a growing pan or orbit about y turns the view left
// (the scene slides right), the editor's left pad; a growing pitch looks up
// (the scene slides down), its pitch-up pad.
TEST_F(Rig, GrowingAnglesTurnLeftAndLookUp) {
    struct Case {
        const char* name;
        void (CameraRig::*turn)(float, float, int64_t);
        int slideX, slideY;  // sign of the far point's move on screen
    };
    const Case cases[] = {
        {"pan", &CameraRig::SetPan, 1, 0},
        {"pitch", &CameraRig::SetPitch, 0, 1},
        {"orbit about y", &CameraRig::RotateY, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.MoveToView(CutView(1), 0);
        (rig.*c.turn)(0.0f, 0.0f, 0);
        const Camera view = rig.ViewCamera(0);
        const Vec3 d = LookDirection(rig, 0);
        const Vec3 ahead{view.eye.x + d.x * 1.0e5f, view.eye.y + d.y * 1.0e5f, view.eye.z + d.z * 1.0e5f};
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(CourseView::Project(view, 1024, 768, ahead, &x0, &y0));
        (rig.*c.turn)(0.1f, 0.0f, 0);
        ASSERT_TRUE(CourseView::Project(rig.ViewCamera(0), 1024, 768, ahead, &x1, &y1));
        if (c.slideX != 0) {
            EXPECT_GT((x1 - x0) * static_cast<float>(c.slideX), 20.0f) << x1 - x0;
        }
        if (c.slideY != 0) {
            EXPECT_GT((y1 - y0) * static_cast<float>(c.slideY), 20.0f) << y1 - y0;
        }
    }
}
