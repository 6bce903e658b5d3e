// Golfers in the course view: at the ball at address, turned to their aim,
// through the swing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <string>

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/view/CourseView.h"
#include "tests/support/TestSupport.h"

using namespace golfsim::view;

namespace {

using golfsim::kPiF;
using golfsim::kYardF;
constexpr int kFigureW = 640, kFigureH = 480;

Vec3 Plus(Vec3 a, Vec3 b, float k = 1.0f) { return {a.x + b.x * k, a.y + b.y * k, a.z + b.z * k}; }

// A pixel of colour c lit or in shade: the same hue, lighter or darker.
bool ShadeOf(uint32_t p, uint32_t c) {
    const float pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
    const float cr = (c >> 16) & 0xFF, cg = (c >> 8) & 0xFF, cb = c & 0xFF;
    const float dot = pr * cr + pg * cg + pb * cb;
    const float np = std::sqrt(pr * pr + pg * pg + pb * pb), nc = std::sqrt(cr * cr + cg * cg + cb * cb);
    if (!(np > 0.0f) || !(nc > 0.0f)) return false;
    return dot / (np * nc) > 0.995f && np / nc > 0.3f && np / nc < 1.4f;
}

// A golfer on hole 1's tee aiming at the pin, the ball at its address point.
class GolferOnTheTee : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const std::string path = std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.crs";
        ASSERT_TRUE(coursestore::LoadCourseFile(path.c_str(), &course, &error)) << error;
        const coursestore::HoleDef& hole = course.holes.at(0);
        ASSERT_TRUE(view.SetHole(hole, course.terrain));
        const APosition& tee = hole.tees[4];
        const APosition& pin = hole.pins.at(0);
        scene.hasPin = true;
        scene.pin = {pin.x, pin.y, pin.z};
        ball = {tee.x, tee.y + 0.84f, tee.z};
        scene.balls.push_back(ball);
        golfer.facing = std::atan2(pin.x - tee.x, pin.z - tee.z);
        toTarget = {std::sin(golfer.facing), 0.0f, std::cos(golfer.facing)};
        toBall = {toTarget.z, 0.0f, -toTarget.x};
        golfer.at = Plus({tee.x, tee.y, tee.z}, toBall, -kAddressStance);
        golfer.pose = GolferPose::Swing;
        golfer.shirt = 0xFFC02828u;
    }

    // Looking at the golfer's chest from the ball's side of the aim line.
    Camera FaceOn() const {
        Camera c;
        c.target = Plus(Plus(golfer.at, toBall, 15.0f), {0, 38.0f, 0});
        c.eye = Plus(Plus(c.target, toBall, 4.5f * kYardF), {0, 6.0f, 0});
        c.fovY = 50.0f;
        return c;
    }
    // From behind the ball, down the aim line.
    Camera DownTheLine() const {
        Camera c;
        c.target = Plus(Plus(golfer.at, toBall, 15.0f), {0, 34.0f, 0});
        c.eye = Plus(Plus(c.target, toTarget, -4.0f * kYardF), {0, 14.0f, 0});
        c.fovY = 50.0f;
        return c;
    }

    void Draw(const Camera& camera, const std::string& picture) {
        scene.golfers.assign(1, golfer);
        view.Render(scene, camera, &fb);
        const std::string path = ::testing::TempDir() + picture;
        EXPECT_TRUE(fb.SavePng(path)) << path;
        std::printf("picture: %s\n", path.c_str());
    }

    // Pixels of a colour (or, shaded, of its shades) within r of a screen point.
    int CountNear(float sx, float sy, int r, uint32_t color, bool shaded = false) const {
        int n = 0;
        for (int y = static_cast<int>(sy) - r; y <= static_cast<int>(sy) + r; ++y)
            for (int x = static_cast<int>(sx) - r; x <= static_cast<int>(sx) + r; ++x)
                if (x >= 0 && y >= 0 && x < kFigureW && y < kFigureH &&
                    (shaded ? ShadeOf(fb.GetPixel(x, y), color) : fb.GetPixel(x, y) == color))
                    ++n;
        return n;
    }

    coursestore::CourseDef course;
    CourseView view;
    Scene scene;
    Golfer golfer;
    Vec3 ball, toTarget, toBall;
    platform::FrameBuffer fb{kFigureW, kFigureH};
};

TEST_F(GolferOnTheTee, AtAddressTheClubheadRestsAtTheBall) {
    struct Case {
        const char* picture;
        bool faceOn;
    };
    for (const Case& c : {Case{"golfer_address_face_on.png", true}, Case{"golfer_address_down_the_line.png", false}}) {
        SCOPED_TRACE(c.picture);
        const Camera camera = c.faceOn ? FaceOn() : DownTheLine();
        Draw(camera, c.picture);
        float bx, by;
        ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, ball, &bx, &by));
        if (c.faceOn)
            EXPECT_EQ(colors::kBall, fb.GetPixel(static_cast<int>(bx), static_cast<int>(by))) << "the ball stays in view";
        EXPECT_GT(CountNear(bx, by, 6, colors::kClubHead), 2);
        // The shaft runs from the clubhead up to the hands, the shirt above.
        const GolferJoints j = PoseGolfer(golfer);
        float hx, hy, mx, my;
        ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, j.hands, &hx, &hy));
        EXPECT_LT(hy, by - 20);
        const Vec3 shaftMiddle{(j.hands.x + j.clubHead.x) / 2, (j.hands.y + j.clubHead.y) / 2,
                               (j.hands.z + j.clubHead.z) / 2};
        ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, shaftMiddle, &mx, &my));
        EXPECT_GT(CountNear(mx, my, 3, colors::kShaft), 0);
    }
    // The torso, halfway up the spine, wears the shirt, lit on the sun's
    // side and shaded on the other: many shades, not one flat colour.
    const Camera camera = FaceOn();
    Draw(camera, "golfer_address_face_on.png");
    const GolferJoints j = PoseGolfer(golfer);
    float sx, sy;
    Vec3 mid{(j.hips.x + j.neck.x) / 2, (j.hips.y + j.neck.y) / 2, (j.hips.z + j.neck.z) / 2};
    ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, mid, &sx, &sy));
    EXPECT_GT(CountNear(sx, sy, 3, golfer.shirt, true), 30);
    std::set<uint32_t> shades;
    for (int y = 0; y < kFigureH; ++y)
        for (int x = 0; x < kFigureW; ++x)
            if (ShadeOf(fb.GetPixel(x, y), golfer.shirt)) shades.insert(fb.GetPixel(x, y));
    EXPECT_GT(shades.size(), 12u);
}

// Seen from behind along +z, a golfer aiming up the hole holds the club to
// the right of its feet; turned about, to the left.
TEST_F(GolferOnTheTee, TheFigureTurnsWithItsFacing) {
    struct Case {
        float facing;
        int side;  // +1 club right of the feet on screen, -1 left
    };
    const Vec3 feet = golfer.at;
    Camera camera;
    camera.target = Plus(feet, {0, 30.0f, 0});
    camera.eye = Plus(camera.target, {0, 20.0f, -4.0f * kYardF});
    for (const Case& c : {Case{0.0f, 1}, Case{kPiF, -1}, Case{0.25f, 1}, Case{kPiF - 0.25f, -1}}) {
        SCOPED_TRACE(c.facing);
        golfer.facing = c.facing;
        golfer.at = feet;
        scene.balls.clear();
        Draw(camera, "golfer_facing.png");
        float fx, fy, hx, hy;
        ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, feet, &fx, &fy));
        const GolferJoints j = PoseGolfer(golfer);
        ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, j.hands, &hx, &hy));
        EXPECT_GT(c.side * (hx - fx), 10.0f);
        int left = 0, right = 0;
        for (int y = 0; y < kFigureH; ++y)
            for (int x = 0; x < kFigureW; ++x) {
                uint32_t p = fb.GetPixel(x, y);
                if (p == colors::kClubHead || p == colors::kShaft) (x < fx ? left : right)++;
            }
        EXPECT_GT(c.side > 0 ? right : left, 20) << left << " " << right;
        EXPECT_EQ(0, c.side > 0 ? left : right);
    }
}

TEST_F(GolferOnTheTee, TheSwingTakesTheClubUpOverTheHeadAndBackToTheBall) {
    const Camera camera = FaceOn();
    float headX, headY, ballX, ballY;
    ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, ball, &ballX, &ballY));
    struct Case {
        float phase;
        const char* picture;
    };
    for (const Case& c : {Case{kSwingTop, "golfer_swing_top.png"}, Case{kSwingImpact, "golfer_swing_impact.png"},
                          Case{kSwingFinish, "golfer_swing_finish.png"}, Case{0.25f, "golfer_swing_takeaway.png"}}) {
        SCOPED_TRACE(c.picture);
        golfer.swing = c.phase;
        Draw(camera, c.picture);
        const GolferJoints j = PoseGolfer(golfer);
        const Vec3 crown = Plus(j.head, {0, 4.5f, 0});
        ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, crown, &headX, &headY));
        float cx, cy;
        ASSERT_TRUE(CourseView::Project(camera, kFigureW, kFigureH, j.clubHead, &cx, &cy));
        if (c.phase == kSwingTop) {
            EXPECT_GT(j.clubHead.y, crown.y);
            // Drawn there: clubhead pixels above the crown of the head.
            int above = 0;
            for (int y = 0; y < static_cast<int>(headY); ++y)
                for (int x = 0; x < kFigureW; ++x) above += fb.GetPixel(x, y) == colors::kClubHead;
            EXPECT_GT(above, 2);
            EXPECT_EQ(0, CountNear(ballX, ballY, 6, colors::kClubHead));
        } else if (c.phase == kSwingImpact) {
            EXPECT_LT(std::hypot(j.clubHead.x - ball.x, j.clubHead.z - ball.z), 3.0f);
            EXPECT_GT(CountNear(ballX, ballY, 6, colors::kClubHead), 2);
        } else if (c.phase == kSwingFinish) {
            // Hands high on the target side, the club behind the head.
            const float handsAlong = (j.hands.x - golfer.at.x) * toTarget.x + (j.hands.z - golfer.at.z) * toTarget.z;
            const float clubAlong = (j.clubHead.x - golfer.at.x) * toTarget.x + (j.clubHead.z - golfer.at.z) * toTarget.z;
            EXPECT_GT(handsAlong, 5.0f);
            EXPECT_GT(j.hands.y - golfer.at.y, 50.0f);
            EXPECT_LT(clubAlong, handsAlong - 10.0f);
        } else {
            // Halfway back the club is off the ground, behind the ball.
            EXPECT_GT(j.clubHead.y - golfer.at.y, 10.0f);
            EXPECT_EQ(0, CountNear(ballX, ballY, 6, colors::kClubHead));
        }
    }
}

TEST(GolferFigure, OddInputKeepsTheFigureWhole) {
    struct Case {
        float facing, swing;
        GolferPose pose;
    };
    for (const Case& c : {Case{NAN, 0.3f, GolferPose::Swing}, Case{0.0f, INFINITY, GolferPose::Swing},
                          Case{1e9f, -5.0f, GolferPose::Swing}, Case{-INFINITY, NAN, GolferPose::Standing}}) {
        Golfer g;
        g.at = {10, 0, 20};
        g.facing = c.facing;
        g.swing = c.swing;
        g.pose = c.pose;
        const GolferJoints j = PoseGolfer(g);
        for (const Vec3& p : {j.hands, j.clubHead, j.head, j.leftShoulder, j.leftFoot}) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_LT(std::hypot(p.x - g.at.x, p.z - g.at.z), 80.0f);
        }
    }
    // Standing: upright, the club grounded in front, nothing above the head.
    Golfer g;
    const GolferJoints j = PoseGolfer(g);
    EXPECT_LT(j.clubHead.y, 3.0f);
    EXPECT_LT(j.hands.y, j.neck.y);
    EXPECT_GT(j.head.y, 60.0f);
}

}  // namespace
