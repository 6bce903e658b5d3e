// The cup on the green: a dark hole 4.25 inches across around the pin's
// base, seen in perspective; a ball on its lip beside it, a holed one gone;
// kept with the still picture when the view is drawn by parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/view/CameraRig.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/framebuffer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewHelpers.h"

using namespace golfsim::view;

namespace {

using testing_support::kHeathfield;
using golfsim::kYardF;
constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kReadingAPutt = 8;  // the stored view low behind the ball

int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
// Far darker than any grass, in sun or shade, and not the flag's red.
bool IsDark(uint32_t p) { return Channel(p, 16) < 100 && Channel(p, 8) < 100 && Channel(p, 0) < 100; }
int Luma(uint32_t p) { return (Channel(p, 16) * 3 + Channel(p, 8) * 6 + Channel(p, 0)) / 10; }

using testing_support::Saved;

// The dark pixels within a window about a screen point.
struct DarkArea {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int Width() const { return count ? x1 - x0 + 1 : 0; }
    int Height() const { return count ? y1 - y0 + 1 : 0; }
    float MidX() const { return 0.5f * static_cast<float>(x0 + x1 + 1); }
    float MidY() const { return 0.5f * static_cast<float>(y0 + y1 + 1); }
};
DarkArea DarkAround(const platform::FrameBuffer& fb, float cx, float cy, int reach) {
    DarkArea a;
    for (int y = std::max(0, static_cast<int>(cy) - reach); y < std::min(fb.Height(), static_cast<int>(cy) + reach); ++y)
        for (int x = std::max(0, static_cast<int>(cx) - reach); x < std::min(fb.Width(), static_cast<int>(cx) + reach);
             ++x) {
            if (!IsDark(fb.GetPixel(x, y))) continue;
            ++a.count;
            a.x0 = std::min(a.x0, x), a.x1 = std::max(a.x1, x);
            a.y0 = std::min(a.y0, y), a.y1 = std::max(a.y1, y);
        }
    return a;
}

// Hole 1 of the demo course, its first pin; the ball 5 feet short of the
// pin on the line from the tee, seen from the view low behind it that
// reads a putt.
class OnTheGreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &course, &error)) << error;
        ASSERT_FALSE(course.holes.empty());
        hole = &course.holes[0];
        ASSERT_FALSE(hole->pins.empty());
        ASSERT_TRUE(view.SetHole(*hole, course.terrain));
        const APosition& p = hole->pins[0];
        scene.hole = hole->number;
        scene.hasPin = true;
        scene.pin = {p.x, Ground(p.x, p.z), p.z};
        const APosition& tee = hole->tees[4];
        const float dx = p.x - tee.x, dz = p.z - tee.z, n = std::hypot(dx, dz);
        along = {dx / n, 0.0f, dz / n};
        across = {along.z, 0.0f, -along.x};  // to the right looking at the pin
        ball = At(-60.0f, 0.0f, kBallLift);
        camera = PlayerCamera(ball, kReadingAPutt);
    }

    static constexpr float kBallLift = 0.84f;  // a ball's centre over the ground it lies on

    float Ground(float x, float z) const { return golfsim::course::HeightAt(course.terrain, *hole, x, z, nullptr); }
    // A point inches along the line to the pin (from the pin) and to its right, lifted over the ground.
    Vec3 At(float ahead, float right, float lift) const {
        const float x = scene.pin.x + along.x * ahead + across.x * right;
        const float z = scene.pin.z + along.z * ahead + across.z * right;
        return {x, Ground(x, z) + lift, z};
    }
    // A stored view of the ball at from (by default the one a turn opens on, behind the golfer).
    Camera PlayerCamera(const Vec3& from, int view = kViewBehindGolfer) const {
        CameraRig rig;
        rig.SetGround([this](float x, float z) { return Ground(x, z); });
        rig.SetFrame({from, scene.pin});
        ViewSettings v;
        EXPECT_TRUE(DefaultViewSettings(view, &v));
        v.secondListSelection = 0;  // cut, no flight
        rig.MoveToView(v, 0);
        return rig.ViewCamera(0);
    }
    bool Screen(const Vec3& p, float* sx, float* sy) const { return CourseView::Project(camera, kScreenW, kScreenH, p, sx, sy); }

    coursestore::CourseDef course;
    const coursestore::HoleDef* hole = nullptr;
    CourseView view;
    Scene scene;
    Camera camera;
    Vec3 along, across, ball;
    platform::FrameBuffer fb{kScreenW, kScreenH};
};

}  // namespace

// At a 5-foot putt the cup is a dark ellipse about the pin's base, as
// wide as 4.25 inches there and foreshortened by the look down onto the
// green: a thin one from the view that reads the putt, a rounder one from
// a golfer's eye standing at the ball. With the flag out it is the same hole.
TEST_F(OnTheGreen, TheCupIsADarkEllipseAroundThePinsBase) {
    Camera standing;
    standing.eye = At(-60.0f, 0.0f, 60.0f);
    standing.target = scene.pin;
    standing.fovY = 45.0f;
    struct Case {
        const char* what;
        const char* picture;
        Camera camera;
        float leastTall, mostTall;  // pixels tall for every pixel wide
    } cases[] = {
        {"reading the putt", "cup_putt_5ft.png", camera, 0.05f, 0.2f},
        {"standing at the ball", "cup_standing_5ft.png", standing, 0.5f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera = c.camera;
        float px, py;
        ASSERT_TRUE(Screen(scene.pin, &px, &py));
        // The rim's ends across the view and along it.
        float lx, ly, rx, ry, nx, ny, fx, fy;
        ASSERT_TRUE(Screen(At(0.0f, -kCupRadius, 0.0f), &lx, &ly));
        ASSERT_TRUE(Screen(At(0.0f, kCupRadius, 0.0f), &rx, &ry));
        ASSERT_TRUE(Screen(At(-kCupRadius, 0.0f, 0.0f), &nx, &ny));
        ASSERT_TRUE(Screen(At(kCupRadius, 0.0f, 0.0f), &fx, &fy));
        const float wide = rx - lx, tall = ny - fy;
        std::printf("%s: the cup seen %.1f x %.1f pixels\n", c.what, wide, tall);
        ASSERT_GT(wide, 15.0f) << "a cup 5 feet off is well seen";
        EXPECT_GE(tall, c.leastTall * wide);
        EXPECT_LE(tall, c.mostTall * wide);
        for (bool flag : {true, false}) {
            SCOPED_TRACE(flag ? "flag in" : "flag out");
            scene.flagShown = flag;
            view.Render(scene, camera, &fb);
            if (flag) Saved(fb, c.picture);
            const DarkArea cup = DarkAround(fb, px, py, static_cast<int>(wide));
            EXPECT_NEAR(cup.Width(), wide, 2.0f);
            EXPECT_NEAR(cup.Height(), tall, 1.5f);
            EXPECT_NEAR(cup.MidX(), px, 1.0f);
            EXPECT_NEAR(cup.MidY(), py, 1.0f);
            // Most of the ellipse's area is dark (the pole covers a strip of it).
            EXPECT_GT(cup.count, 0.6f * 3.14159f * 0.25f * wide * tall);
            // The grass just outside the rim stays grass.
            for (float sx : {lx - 3.0f, rx + 3.0f})
                EXPECT_FALSE(IsDark(fb.GetPixel(static_cast<int>(sx), static_cast<int>(py))));
            EXPECT_FALSE(IsDark(fb.GetPixel(static_cast<int>(px) + 3, static_cast<int>(ny) + 3)));
            EXPECT_FALSE(IsDark(fb.GetPixel(static_cast<int>(px) + 3, static_cast<int>(fy) - 3)));
            // Looking down into the hole the pole stands in it, below the rim's level.
            if (flag && tall > 10.0f)
                EXPECT_EQ(fb.GetPixel(static_cast<int>(px), static_cast<int>(py + 0.5f * (ny - py))), colors::kPole);
        }
    }
}

// A ball resting on the lip (its centre 2.4 inches from the pole, outside
// the rim) is drawn beside the cup, leaving the hole seen; a ball whose
// centre is over the hole (holed) is not drawn; one flying over it is.
TEST_F(OnTheGreen, ABallOnTheLipShowsBesideTheCupAndAHoledOneIsNotDrawn) {
    float px, py;
    ASSERT_TRUE(Screen(scene.pin, &px, &py));
    scene.flagShown = false;
    view.Render(scene, camera, &fb);
    const DarkArea alone = DarkAround(fb, px, py, 60);
    ASSERT_GT(alone.count, 20) << "the cup is drawn";

    struct Case {
        const char* what;
        float ahead, right, lift;
        bool drawn;
    } cases[] = {
        {"on the lip to the right", 0.0f, 2.4f, kBallLift, true},
        {"on the lip to the left", 0.0f, -2.4f, kBallLift, true},
        {"holed, at the centre", 0.0f, 0.0f, 0.0f, false},
        {"holed, resting against the wall", 0.0f, 1.2f, kBallLift, false},
        {"in the air over the cup", 0.0f, 0.0f, 12.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 b = At(c.ahead, c.right, c.lift);
        scene.balls.assign(1, b);
        view.Render(scene, camera, &fb);
        if (c.right > 2.0f) Saved(fb, "cup_ball_on_lip.png");
        float bx, by;
        ASSERT_TRUE(Screen(b, &bx, &by));
        int white = 0;
        for (int y = static_cast<int>(by) - 8; y <= static_cast<int>(by) + 8; ++y)
            for (int x = static_cast<int>(bx) - 8; x <= static_cast<int>(bx) + 8; ++x)
                white += fb.GetPixel(x, y) == colors::kBall;
        EXPECT_EQ(white > 0, c.drawn) << white << " ball pixels";
        if (c.drawn && c.lift < 1.0f) {
            // Beside the hole: its centre off the dark ellipse, the hole still seen.
            EXPECT_EQ(fb.GetPixel(static_cast<int>(bx), static_cast<int>(by)), colors::kBall);
            EXPECT_GT(std::fabs(bx - alone.MidX()), 0.45f * alone.Width());
            const DarkArea withBall = DarkAround(fb, px, py, 60);
            EXPECT_GT(withBall.count, 0.75f * alone.count);
        }
        if (!c.drawn) EXPECT_EQ(DarkAround(fb, px, py, 60).count, alone.count) << "the cup as it was";
    }
}

// The cup shrinks with distance and fades rather than popping: from the
// tee it darkens at most a pixel or two; from the approach a sliver; on
// the green a hole.
TEST_F(OnTheGreen, FromFarOffTheCupShrinksAway) {
    const APosition& tee = hole->tees[4];
    struct Case {
        const char* what;
        const char* picture;
        Camera camera;
        float least, most;  // darkening, in pixels wholly darkened
    } cases[] = {
        {"from the tee", "cup_from_tee.png", PlayerCamera({tee.x, tee.y, tee.z}), 0.0f, 2.0f},
        {"from 30 yards", "cup_from_approach.png", PlayerCamera(At(-30 * kYardF, 0.0f, kBallLift)), 1.0f, 8.0f},
        {"from 5 feet", "cup_from_5ft.png", PlayerCamera(At(-60.0f, 0.0f, kBallLift)), 10.0f, 1e9f},
        {"reading a 5-foot putt", "cup_reading_5ft.png", PlayerCamera(At(-60.0f, 0.0f, kBallLift), kReadingAPutt),
         20.0f, 1e9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera = c.camera;
        float px, py;
        ASSERT_TRUE(Screen(scene.pin, &px, &py));
        scene.hasPin = true;
        view.Render(scene, camera, &fb);
        Saved(fb, c.picture);
        platform::FrameBuffer bare(kScreenW, kScreenH);
        Scene none = scene;
        none.hasPin = false;
        view.Render(none, camera, &bare);
        // How much darker the ground about the pin's base is with the cup,
        // as pixels turned from grass to the hole's darkness.
        scene.flagShown = false;
        view.Render(scene, camera, &fb);
        scene.flagShown = true;
        double darker = 0.0;
        for (int y = static_cast<int>(py) - 40; y < static_cast<int>(py) + 40; ++y)
            for (int x = static_cast<int>(px) - 60; x < static_cast<int>(px) + 60; ++x)
                darker += std::max(0, Luma(bare.GetPixel(x, y)) - Luma(fb.GetPixel(x, y)));
        const double pixels = darker / 120.0;  // grass at about 150, the hole at about 30
        std::printf("%s: %.1f pixels darkened\n", c.what, pixels);
        EXPECT_GE(pixels, c.least);
        EXPECT_LE(pixels, c.most);
    }
}

// The cup is part of the still picture: a ball rolling over the green and
// up to the lip, drawn by parts, leaves the hole as a whole drawing shows
// it; a pin moved with the camera held takes the cup with it.
TEST_F(OnTheGreen, DrawnByPartsTheCupStaysAndMovesWithThePin) {
    CourseView whole;
    ASSERT_TRUE(whole.SetHole(*hole, course.terrain));
    platform::FrameBuffer byParts(kScreenW, kScreenH), drawnWhole(kScreenW, kScreenH);
    std::vector<RECT> areas;
    auto same = [&](const char* when) {
        whole.Render(scene, camera, &drawnWhole);
        int differ = 0;
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) differ += byParts.GetPixel(x, y) != drawnWhole.GetPixel(x, y);
        EXPECT_EQ(differ, 0) << when;
    };
    scene.balls.assign(1, At(-30.0f, 0.0f, kBallLift));
    view.RenderChanges(scene, camera, &byParts, &areas);
    same("first frame");
    for (float ahead = -20.0f; ahead <= 0.0f; ahead += 2.0f) {
        scene.balls[0] = At(ahead, 2.4f * (1.0f + ahead / 20.0f), kBallLift);  // to rest on the lip
        scene.time += 0.016f;
        EXPECT_FALSE(view.RenderChanges(scene, camera, &byParts, &areas)) << "by parts";
        same("the ball rolling by");
    }
    scene.balls[0] = At(0.0f, 0.0f, 0.0f);  // holed
    EXPECT_FALSE(view.RenderChanges(scene, camera, &byParts, &areas));
    same("the ball holed");

    // The hole cut elsewhere on the green.
    scene.pin = At(-20.0f, -25.0f, 0.0f);
    scene.balls.clear();
    EXPECT_TRUE(view.RenderChanges(scene, camera, &byParts, &areas)) << "a new still picture";
    same("the pin moved");
    float px, py;
    ASSERT_TRUE(Screen(scene.pin, &px, &py));
    EXPECT_GT(DarkAround(byParts, px, py, 60).count, 20) << "the cup at the new pin";
}
