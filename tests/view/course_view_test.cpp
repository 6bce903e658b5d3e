// The course view and the overhead map drawn into the frame buffer.
#include <algorithm>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/view/CourseView.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewHelpers.h"

using namespace golfsim::view;

namespace {

using testing_support::kHeathfield;
using golfsim::kYardF;

// Adds up the differences of the three low bytes and leaves the top byte out, so opacity never
// counts. The result runs from 0 to 765: 0xFF204060 against 0xFFA0A0A0 gives 128 + 96 + 64 = 288.
int ColourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
    return d;
}

// The reference colour nearest to a pixel.
uint32_t Nearest(uint32_t pixel, std::initializer_list<uint32_t> refs) {
    uint32_t best = 0;
    // Starts far above the largest possible distance of 765, so the first reference is taken
    // whatever the pixel is. The comparison is strict, so on a tie the earlier reference stays; an
    // empty list returns 0.
    int bestD = 1 << 30;
    for (uint32_t r : refs)
        if (ColourDistance(pixel, r) < bestD) bestD = ColourDistance(pixel, r), best = r;
    return best;
}

// Nearest settles on one of its references however poor the match, so the ground colours have to
// be in the list too. With the sky colours alone every pixel would pass as sky.
bool NearestIsSky(uint32_t p) {
    return Nearest(p, {colors::kSkyTop, colors::kSkyHorizon, colors::kFairway, colors::kRough, colors::kGreen,
                       colors::kFarGround, colors::kOutOfBounds}) == colors::kSkyTop ||
           Nearest(p, {colors::kSkyTop, colors::kSkyHorizon, colors::kFairway, colors::kRough, colors::kGreen,
                       colors::kFarGround, colors::kOutOfBounds}) == colors::kSkyHorizon;
}
using testing_support::IsGrass;

using testing_support::V;

using testing_support::Saved;

class HoleOne : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failed ASSERT leaves SetUp at once, and gtest then skips the test body, so no test
        // runs on a null hole or a view without ground.
        ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &course, &error)) << error;
        ASSERT_FALSE(course.holes.empty());
        // Points into the course's own vector, so course.holes must not be resized or replaced
        // while a test uses hole. Tests that need a changed hole work on a copy.
        hole = &course.holes[0];
        ASSERT_FALSE(hole->pins.empty());
        ASSERT_TRUE(view.SetHole(*hole, course.terrain));
        scene.hasPin = true;
        scene.pin = V(hole->pins[0]);
        const APosition& tee = hole->tees[4];
        // Six yards short of the tee in z and 2.5 yards up. The hole runs towards +z, so the tee,
        // the golfer and the pin are all in front of the eye.
        camera.eye = {tee.x, tee.y + 2.5f * kYardF, tee.z - 6 * kYardF};
        camera.target = {scene.pin.x, scene.pin.y, scene.pin.z};
        camera.fovY = 50.0f;
        // Only prepared here: a test that wants the golfer drawn has to push it into the scene.
        // Blue is far above red and green in this shirt colour, which the shirt check in the first
        // test relies on.
        golfer = {{tee.x - 30.0f, tee.y, tee.z}, 0xFF2050C0u};
    }

    coursestore::CourseDef course;
    const coursestore::HoleDef* hole = nullptr;
    CourseView view;
    Scene scene;
    Camera camera;
    Golfer golfer;
    platform::FrameBuffer fb{1024, 768};
};

TEST_F(HoleOne, FromTheTeeSkyGroundPinAndGolfer) {
    const APosition& tee = hole->tees[4];
    scene.golfers.push_back(golfer);
    scene.balls.push_back({tee.x, tee.y + 0.84f, tee.z});
    view.Render(scene, camera, &fb);
    Saved(fb, "hole1_tee.png");

    // Caps the number of ground cells, not each side by itself: 160 x 320 = 51200 in all.
    EXPECT_LE(view.GridColumns() * view.GridRows(), 160 * 320);
    for (int x : {10, 512, 1013}) {
        EXPECT_TRUE(NearestIsSky(fb.GetPixel(x, 5))) << std::hex << fb.GetPixel(x, 5);
        EXPECT_TRUE(IsGrass(fb.GetPixel(x, 760))) << std::hex << fb.GetPixel(x, 760);
    }
    // Ground under the camera's horizon line, sky over it.
    float hx, hy;
    // A point at the eye's own height and a million units ahead lies practically on the horizon,
    // so hy is the horizon's row. The checks keep 20 rows above and 40 below it to stay clear of
    // the boundary itself.
    ASSERT_TRUE(CourseView::Project(camera, 1024, 768, {0.0f, camera.eye.y, camera.eye.z + 1e6f}, &hx, &hy));
    EXPECT_TRUE(NearestIsSky(fb.GetPixel(512, static_cast<int>(hy) - 20)));
    EXPECT_TRUE(IsGrass(fb.GetPixel(512, static_cast<int>(hy) + 40)));

    float px, py;
    ASSERT_TRUE(CourseView::Project(camera, 1024, 768, scene.pin, &px, &py));
    // Rows count downwards, so this is three pixels above the foot of the pole. The exact colour
    // is expected, with no shading allowed for.
    EXPECT_EQ(fb.GetPixel(static_cast<int>(px), static_cast<int>(py) - 3), colors::kPole);
    int flag = 0;
    for (int y = static_cast<int>(py) - 30; y < static_cast<int>(py); ++y)
        for (int x = static_cast<int>(px) - 2; x < static_cast<int>(px) + 20; ++x) {
            // The cloth is shaded by its folds: red, lighter or darker.
            const uint32_t p = fb.GetPixel(x, y);
            flag += ((p >> 16) & 0xFF) > 120 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
        }
    EXPECT_GT(flag, 4);

    // The golfer's shirt stands above the tee.
    float gx, gy;
    // Aims 46 units above the golfer's feet, and the loops below search 13 x 13 pixels about that
    // point.
    ASSERT_TRUE(CourseView::Project(camera, 1024, 768, {golfer.at.x, golfer.at.y + 46.0f, golfer.at.z}, &gx, &gy));
    int shirt = 0;  // lit or in shade
    for (int y = static_cast<int>(gy) - 6; y <= static_cast<int>(gy) + 6; ++y)
        for (int x = static_cast<int>(gx) - 6; x <= static_cast<int>(gx) + 6; ++x) {
            const uint32_t p = fb.GetPixel(x, y);
            // Comparing channels rather than exact colours lets shade through. The shirt's (32,
            // 80, 192) at half brightness is (16, 40, 96), and 96 is still over 2 x 16 and over 40
            // + 40.
            shirt += (p & 0xFF) > 2 * ((p >> 16) & 0xFF) && (p & 0xFF) > ((p >> 8) & 0xFF) + 40;
        }
    EXPECT_GT(shirt, 10);

    // From the approach the green lies around the cup.
    camera.eye = {scene.pin.x, scene.pin.y + 6 * kYardF, scene.pin.z - 60 * kYardF};
    // Only the eye has moved; the target is still the pin. The old px and py belong to the view
    // from the tee, so the pin is projected again before its pixels are read.
    view.Render(scene, camera, &fb);
    Saved(fb, "hole1_approach.png");
    ASSERT_TRUE(CourseView::Project(camera, 1024, 768, scene.pin, &px, &py));
    EXPECT_EQ(fb.GetPixel(static_cast<int>(px), static_cast<int>(py) - 3), colors::kPole);
    // Thirty pixels to each side keeps the samples off the pole. Nearest is used because lighting
    // shifts the green away from its exact reference colour.
    for (int dx : {-30, 30})
        EXPECT_EQ(Nearest(fb.GetPixel(static_cast<int>(px) + dx, static_cast<int>(py) + 2),
                          {colors::kGreen, colors::kFringe, colors::kFairway, colors::kRough, colors::kBunker}),
                  colors::kGreen);
}

// From the tee the nearest trees show their canopy colour at the canopy's
// middle, lit and depth tested; the overhead map shows canopy discs.
TEST_F(HoleOne, TreesFromTheTeeAndFromAbove) {
    ASSERT_FALSE(hole->trees.empty());
    view.Render(scene, camera, &fb);
    Saved(fb, "hole1_trees.png");
    // Tells canopy by its tint, which holds through light and shade: (30, 60, 45) passes, while a
    // yellower (60, 90, 40) fails because its blue is below its red.
    auto canopy = [](uint32_t p) {
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return b > r + 8 && g > b + 8;  // no grass is bluer than it is red
    };
    const coursestore::TreeDef* nearest = nullptr;
    float best = 1e30f, tx = 0, ty = 0;
    for (const coursestore::TreeDef& t : hole->trees) {
        // Tree heights count from the ground, so the height at the trunk comes first; adding the
        // trunk and half of the canopy gives the canopy's middle.
        const float base = golfsim::course::HeightAt(course.terrain, *hole, t.x, t.z, nullptr);
        float sx, sy, depth;
        // Project has to be tested first: the coordinates and the depth are only looked at once it
        // has succeeded. A tree outside the frame is passed over even when it is closer, since it
        // has no pixel to check.
        if (!CourseView::Project(camera, 1024, 768, {t.x, base + t.trunkHeight + 0.5f * t.canopyHeight, t.z}, &sx, &sy,
                                 &depth) ||
            sx < 0 || sx >= 1024 || sy < 0 || sy >= 768 || depth >= best)
            continue;
        // The screen position is kept with the tree because the same pixel is read again below,
        // once the trees have been taken away.
        best = depth, nearest = &t, tx = sx, ty = sy;
    }
    ASSERT_NE(nearest, nullptr);
    EXPECT_TRUE(canopy(fb.GetPixel(static_cast<int>(tx), static_cast<int>(ty)))) << std::hex << fb.GetPixel(tx, ty);
    // Looks at every second pixel both ways, a quarter of the frame, so 500 hits stand for about
    // 2000 canopy pixels.
    int canopyPixels = 0;
    for (int y = 0; y < 768; y += 2)
        for (int x = 0; x < 1024; x += 2) canopyPixels += canopy(fb.GetPixel(x, y));
    EXPECT_GT(canopyPixels, 500);

    // Without trees the same pixel is ground, not canopy.
    coursestore::HoleDef bare = *hole;
    bare.trees.clear();
    // A second view takes the bare hole, because the fixture's view must keep its trees for the
    // overhead map further down.
    CourseView plain;
    ASSERT_TRUE(plain.SetHole(bare, course.terrain));
    plain.Render(scene, camera, &fb);
    EXPECT_FALSE(canopy(fb.GetPixel(static_cast<int>(tx), static_cast<int>(ty))));

    platform::FrameBuffer map(400, 600);
    view.RenderOverhead(scene, &map);
    Saved(map, "hole1_trees_overhead.png");
    // Here every tree is checked, not just the nearest one: the map has to hold the whole hole, so
    // a tree that cannot be placed on it fails the test.
    for (const coursestore::TreeDef& t : hole->trees) {
        float sx, sy;
        ASSERT_TRUE(view.OverheadToScreen({t.x, 0.0f, t.z}, &sx, &sy));
        EXPECT_TRUE(canopy(map.GetPixel(static_cast<int>(sx), static_cast<int>(sy)))) << std::hex << map.GetPixel(sx, sy);
    }
}

// The hole load distance: trees farther from the eye are left out.
TEST_F(HoleOne, TreeDistanceLeavesOutFarTrees) {
    auto canopy = [](uint32_t p) {
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return b > r + 8 && g > b + 8;
    };
    // Changes the shared scene and draws over fb, so each count belongs to the distance just given
    // and the last distance stays set.
    auto count = [&](float distance) {
        scene.treeDistance = distance;
        view.Render(scene, camera, &fb);
        int n = 0;
        for (int y = 0; y < 768; y += 2)
            for (int x = 0; x < 1024; x += 2) n += canopy(fb.GetPixel(x, y));
        return n;
    };
    // A distance of 0 means no limit, not no trees: this count must pass 500 and is what the two
    // limited counts are measured against.
    const int all = count(0.0f);
    const int far = count(18000.0f);
    const int near = count(1800.0f);
    EXPECT_GT(all, 500);
    EXPECT_EQ(far, all) << "500 yards reach every tree of the hole";
    EXPECT_LT(near, all / 2) << "50 yards keep only the trees by the tee";
}

TEST_F(HoleOne, MidFlightBallShadowAndTrail) {
    const APosition& tee = hole->tees[4];
    // A high drive's arc towards the pin.
    Vec3 dir{scene.pin.x - tee.x, 0.0f, scene.pin.z - tee.z};
    // The direction is flattened and brought to length 1, so d in the loop is the distance over
    // the ground in the same units as the tee and pin.
    float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    dir = {dir.x / len, 0.0f, dir.z / len};
    // Forty-one points four yards apart, so the trail stops at 160 yards with the ball still in
    // the air.
    for (int i = 0; i <= 40; ++i) {
        float d = i * 4 * kYardF;
        float s = d / (260 * kYardF);
        // 4s(1 - s) is a parabola that is 0 at both ends and 1 halfway, so the arc peaks at 30
        // yards after 130 of its 260. The last point has s = 160 / 260, about 0.615, and is about
        // 28.4 yards up, just past the peak.
        scene.trail.push_back({tee.x + dir.x * d, tee.y + 4 * s * (1 - s) * 30 * kYardF, tee.z + dir.z * d});
    }
    Vec3 ball = scene.trail.back();
    scene.balls.push_back(ball);
    // Seen from the side and from down the hole. From behind the tee the trail would lie nearly in
    // line with the ball and could not be told apart from it.
    camera.eye = {tee.x + 20 * kYardF, tee.y + 10 * kYardF, tee.z + 60 * kYardF};
    camera.target = ball;
    camera.fovY = 45.0f;
    view.Render(scene, camera, &fb);
    Saved(fb, "hole1_flight.png");

    float bx, by;
    ASSERT_TRUE(CourseView::Project(camera, 1024, 768, ball, &bx, &by));
    // The trail ends exactly where the ball is, so this also checks that the ball's colour wins
    // over the trail's.
    EXPECT_EQ(fb.GetPixel(static_cast<int>(bx), static_cast<int>(by)), colors::kBall);
    float tx, ty;
    // Point 30 is well away from the ball, 40 yards back along the ground. The 5 x 5 search allows
    // for the thin line being rounded to a neighbouring pixel.
    ASSERT_TRUE(CourseView::Project(camera, 1024, 768, scene.trail[30], &tx, &ty));
    int trail = 0;
    for (int y = static_cast<int>(ty) - 2; y <= static_cast<int>(ty) + 2; ++y)
        for (int x = static_cast<int>(tx) - 2; x <= static_cast<int>(tx) + 2; ++x) trail += fb.GetPixel(x, y) == colors::kTrail;
    EXPECT_GT(trail, 0);
    // The shadow darkens the ground under the ball.
    float sx, sy;
    // The shadow is looked for straight below the ball, so only the height changes between the two
    // projected points.
    float ground = golfsim::course::HeightAt(course.terrain, ball.x, ball.z, nullptr);
    ASSERT_TRUE(CourseView::Project(camera, 1024, 768, {ball.x, ground, ball.z}, &sx, &sy));
    uint32_t shadow = fb.GetPixel(static_cast<int>(sx), static_cast<int>(sy));
    EXPECT_LT((shadow >> 8) & 0xFF, 0x60u) << std::hex << shadow;
}

TEST_F(HoleOne, OverheadShowsTheHoleAndTheBalls) {
    const APosition& tee = hole->tees[4];
    scene.balls = {{tee.x + 10 * kYardF, tee.y, tee.z + 240 * kYardF}, {tee.x - 25 * kYardF, tee.y, tee.z + 200 * kYardF}};
    view.RenderOverhead(scene, &fb);
    Saved(fb, "hole1_overhead.png");

    float px, py;
    // OverheadToScreen is given no screen size, so the tests call it after the map has been drawn,
    // and the result is read as a pixel of that same buffer.
    ASSERT_TRUE(view.OverheadToScreen(scene.pin, &px, &py));
    // Down and to the left of the pin's foot, since the pole rises from it and would cover the
    // green.
    EXPECT_EQ(Nearest(fb.GetPixel(static_cast<int>(px) - 4, static_cast<int>(py) + 4),
                      {colors::kGreen, colors::kFringe, colors::kFairway, colors::kRough, colors::kBunker}),
              colors::kGreen);
    EXPECT_EQ(fb.GetPixel(static_cast<int>(px), static_cast<int>(py) - 5), colors::kPole);
    for (const Vec3& b : scene.balls) {
        float bx, by;
        ASSERT_TRUE(view.OverheadToScreen(b, &bx, &by));
        EXPECT_EQ(fb.GetPixel(static_cast<int>(bx), static_cast<int>(by)), colors::kBall);
    }
    // Tee at the bottom, green at the top.
    float tx, ty;
    ASSERT_TRUE(view.OverheadToScreen(V(tee), &tx, &ty));
    // Screen rows grow downwards, so a larger y is lower. The hole has to span more than 400 of
    // the 768 rows.
    EXPECT_GT(ty, py + 400);

    // The next hole's ground replaces the one kept from this hole.
    const coursestore::HoleDef& three = course.holes[2];
    ASSERT_TRUE(view.SetHole(three, course.terrain));
    scene.pin = V(three.pins[1]);
    // These balls were placed for the first hole and could cover a pixel that is checked on this
    // one.
    scene.balls.clear();
    view.RenderOverhead(scene, &fb);
    ASSERT_TRUE(view.OverheadToScreen(scene.pin, &px, &py));
    // Just below the pin's foot (the pole rises above it).
    EXPECT_EQ(Nearest(fb.GetPixel(static_cast<int>(px), static_cast<int>(py) + 3),
                      {colors::kGreen, colors::kFringe, colors::kFairway, colors::kRough, colors::kBunker}),
              colors::kGreen);
    Vec3 wide = V(three.tees[4]);
    wide.x -= 30 * kYardF;  // in the rough beside the tee
    ASSERT_TRUE(view.OverheadToScreen(wide, &tx, &ty));
    EXPECT_EQ(Nearest(fb.GetPixel(static_cast<int>(tx), static_cast<int>(ty)),
                      {colors::kGreen, colors::kFringe, colors::kFairway, colors::kRough, colors::kBunker,
                       colors::kOutOfBounds}),
              colors::kRough);
}

// A steep hill between the camera and a ball hides it.
// A ball far down the fairway on a 640 x 480 screen is still a disc of at
// least 4 pixels across.
TEST_F(HoleOne, FarBallIsAtLeastFourPixelsAcrossOnASmallScreen) {
    const APosition& tee = hole->tees[4];
    platform::FrameBuffer small(640, 480);
    // About 46 yards from the eye. With a 50 degree view over 480 rows, one pixel there covers
    // roughly 3.2 units, while the ball is 1.68 across. At its true size it would fill about half
    // a pixel, so the disc depends on a minimum drawn size.
    const Vec3 ball{tee.x, tee.y + 0.84f, tee.z + 40 * kYardF};
    scene.balls.push_back(ball);
    view.Render(scene, camera, &small);
    float x, y;
    ASSERT_TRUE(CourseView::Project(camera, 640, 480, ball, &x, &y));
    int lit = 0, across = 0;
    for (int dy = -6; dy <= 6; ++dy) {
        int row = 0;
        for (int dx = -6; dx <= 6; ++dx) row += small.GetPixel(static_cast<int>(x) + dx, static_cast<int>(y) + dy) == colors::kBall;
        lit += row;
        // The widest single row gives the width. A disc four pixels wide with its corners cut has
        // 2 + 4 + 4 + 2 = 12 pixels, which is the least accepted for lit.
        across = std::max(across, row);
    }
    EXPECT_GE(across, 4);
    EXPECT_GE(lit, 12);
}

TEST(CourseViewDepth, GroundHidesWhatIsBehindIt) {
    coursestore::HoleDef hole;
    coursestore::AreaDef fairway;
    fairway.lie = LIE_FAIRWAY;
    fairway.shape = coursestore::AREA_ELLIPSE;
    fairway.p[0] = 1571.0f, fairway.p[1] = 0.0f, fairway.p[2] = 2000.0f, fairway.p[3] = 5000.0f;
    // SetHole turns down a hole with nothing in it, so one fairway area is added to give the view
    // some ground to draw.
    hole.areas.push_back(fairway);
    coursestore::TerrainDef terrain{0.0f, 200.0f, 1000.0f};  // a crest across z = 0 along x = 1571
    CourseView view;
    ASSERT_TRUE(view.SetHole(hole, terrain));
    Camera camera;
    camera.eye = {1571.0f, -140.0f, -3142.0f};
    camera.target = {1571.0f, -140.0f, 0.0f};

    struct Case {
        float z;
        bool seen;
    } cases[] = {{-1500.0f, true}, {2500.0f, false}, {3000.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        Vec3 ball{1571.0f, golfsim::course::HeightAt(terrain, 1571.0f, c.z, nullptr) + 0.84f, c.z};
        Scene scene;
        scene.balls.push_back(ball);
        platform::FrameBuffer fb(320, 240);
        view.Render(scene, camera, &fb);
        float x, y;
        ASSERT_TRUE(CourseView::Project(camera, 320, 240, ball, &x, &y));
        // Project knows nothing of the ground in the way, so a hidden ball still gets a position.
        // Making sure it is on the screen means a missing ball colour can only come from the
        // crest.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < 320 && y < 240);
        EXPECT_EQ(fb.GetPixel(static_cast<int>(x), static_cast<int>(y)) == colors::kBall, c.seen);
    }
}

// A see-through cell laid on the ground (the slope grid's) tints the grass
// where it lies; ground in front of it hides it, and a cell partly behind
// the eye or with a corner that is not a number draws nothing.
TEST(CourseViewGroundCells, BlendOverTheGroundTheyLieOnAndHideBehindACrest) {
    coursestore::HoleDef hole;
    coursestore::AreaDef fairway;
    fairway.lie = LIE_FAIRWAY;
    fairway.shape = coursestore::AREA_ELLIPSE;
    fairway.p[0] = 1571.0f, fairway.p[1] = 0.0f, fairway.p[2] = 2000.0f, fairway.p[3] = 5000.0f;
    hole.areas.push_back(fairway);
    coursestore::TerrainDef terrain{0.0f, 200.0f, 1000.0f};  // a crest across z = 0 along x = 1571
    CourseView view;
    ASSERT_TRUE(view.SetHole(hole, terrain));
    Camera camera;
    camera.eye = {1571.0f, -140.0f, -3142.0f};
    camera.target = {1571.0f, -140.0f, 0.0f};
    // Builds a square with sides of 2 x size about (1571, z), each corner set at the terrain's own
    // height there so that the cell follows the slope.
    auto cellAt = [&](float z, float size) {
        GroundCell cell;
        // The corners go round the square in order. Swapping two neighbours would make its edges
        // cross.
        const float xs[4] = {1571.0f - size, 1571.0f + size, 1571.0f + size, 1571.0f - size},
                    zs[4] = {z - size, z - size, z + size, z + size};
        for (int k = 0; k < 4; ++k)
            cell.corners[k] = {xs[k], golfsim::course::HeightAt(terrain, xs[k], zs[k], nullptr), zs[k]};
        // The top byte is the opacity: 0x8C is 140 of 255, a little over half.
        cell.color = 0x8CFF0020u;  // see-through red
        return cell;
    };
    // plain is the same view without a cell and serves as the reference for every case.
    platform::FrameBuffer plain(320, 240), laid(320, 240);
    view.Render(Scene(), camera, &plain);
    const float nan = std::nanf("");
    GroundCell odd = cellAt(-1500.0f, 100.0f);
    odd.corners[2].y = nan;
    GroundCell behind = cellAt(-1500.0f, 100.0f);
    // Only one corner goes behind the eye at z = -3142; the other three stay in front. The cell is
    // expected to be dropped whole, not cut at the eye.
    behind.corners[0].z = -4000.0f;  // behind the eye
    struct Case {
        const char* name;
        GroundCell cell;
        float z;  // where the middle is looked at
        bool tinted;
    } cases[] = {{"in front of the crest", cellAt(-1500.0f, 100.0f), -1500.0f, true},
                 {"behind the crest", cellAt(2500.0f, 200.0f), 2500.0f, false},
                 {"a corner not a number", odd, -1500.0f, false},
                 {"partly behind the eye", behind, -1500.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.groundCells.push_back(c.cell);
        view.Render(scene, camera, &laid);
        float x, y;
        ASSERT_TRUE(CourseView::Project(camera, 320, 240,
                                        {1571.0f, golfsim::course::HeightAt(terrain, 1571.0f, c.z, nullptr), c.z}, &x,
                                        &y));
        ASSERT_TRUE(x >= 0 && y >= 0 && x < 320 && y < 240);
        const uint32_t under = plain.GetPixel(static_cast<int>(x), static_cast<int>(y)),
                       over = laid.GetPixel(static_cast<int>(x), static_cast<int>(y));
        if (!c.tinted) {
            // Compares the whole frame and not just the middle pixel, so a stray sliver of a
            // refused or hidden cell would be caught too.
            EXPECT_EQ(std::equal(plain.Pixels(), plain.Pixels() + 320 * 240, laid.Pixels()), true);
            continue;
        }
        // Between the grass and the cell's colour: redder, the grass still there.
        EXPECT_GT((over >> 16) & 0xFF, (under >> 16) & 0xFF);
        // A full 0xFF would mean that the cell had replaced the grass. The cell has no green of
        // its own, so any green left in the next check comes from the ground beneath.
        EXPECT_LT((over >> 16) & 0xFF, 0xFFu);
        EXPECT_GT((over >> 8) & 0xFF, 0u);
        EXPECT_EQ(over >> 24, 0xFFu) << "opaque on the screen";
    }
}

TEST(CourseViewEdges, EmptyHoleAndOddInputsDrawSafely) {
    CourseView view;
    coursestore::HoleDef empty;
    // The view has no ground from here on, yet both drawing calls must still accept it. No pixels
    // are checked: the drawing calls pass by returning.
    EXPECT_FALSE(view.SetHole(empty, coursestore::TerrainDef{0.0f, 10.0f, 0.0f}));
    Scene scene;
    scene.hasPin = true;
    scene.balls.push_back({0.0f, 0.0f, -10.0f});  // behind the camera
    scene.trail = {{0.0f, 0.0f, -100.0f}, {0.0f, 50.0f, 1000.0f}};
    Camera camera;
    camera.eye = {0.0f, 100.0f, 0.0f};
    // Eye and target are the same point, so there is no length to divide by when the view
    // direction is worked out.
    camera.target = {0.0f, 100.0f, 0.0f};  // no direction
    platform::FrameBuffer fb(64, 48);
    view.Render(scene, camera, &fb);
    view.RenderOverhead(scene, &fb);
    float x, y;
    EXPECT_FALSE(view.OverheadToScreen({}, &x, &y));
    platform::FrameBuffer none;
    view.Render(scene, camera, &none);
    view.RenderOverhead(scene, &none);
    EXPECT_FALSE(CourseView::Project(camera, 0, 0, {}, &x, &y));
    // A null frame buffer is allowed and must simply be ignored.
    view.Render(scene, camera, nullptr);
}

}  // namespace

// ---- the flag and the fog ----

namespace {

bool IsFlagRed(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r > 120 && g < 80 && b < 80;
}

// Red pixels and the mean column they sit in.
struct Cloth {
    int count = 0;
    float meanX = 0.0f;
    // One entry per pixel, row by row. Two drawings can have equal counts and means and still
    // differ here, which is how movement is noticed.
    std::vector<bool> mask;
};
Cloth ClothOf(const platform::FrameBuffer& fb) {
    Cloth c;
    c.mask.assign(static_cast<size_t>(fb.Width()) * fb.Height(), false);
    double sum = 0.0;
    for (int y = 0; y < fb.Height(); ++y)
        for (int x = 0; x < fb.Width(); ++x)
            if (IsFlagRed(fb.Pixels()[static_cast<size_t>(y) * fb.Width() + x])) {
                ++c.count;
                sum += x;
                c.mask[static_cast<size_t>(y) * fb.Width() + x] = true;
            }
    // With no red pixels the mean is set to 0 rather than divided by zero. That looks like a cloth
    // at the far left, so check count before trusting meanX.
    c.meanX = c.count ? static_cast<float>(sum / c.count) : 0.0f;
    return c;
}

}  // namespace

// Close to the pin, looking along +z: +x is to the right on the screen.
class AtThePin : public HoleOne {
protected:
    // The base SetUp has to run first, as it loads the hole and sets the pin that this camera is
    // placed by.
    void SetUp() override {
        HoleOne::SetUp();
        camera.eye = {scene.pin.x, scene.pin.y + 60.0f, scene.pin.z - 12 * kYardF};
        camera.target = {scene.pin.x, scene.pin.y + 60.0f, scene.pin.z};
        camera.fovY = 40.0f;
    }
    // Draws the scene as it stands into the shared fb, so a test sets wind, time and flag fields
    // first and must use or copy fb before the next call.
    Cloth Draw() {
        view.Render(scene, camera, &fb);
        return ClothOf(fb);
    }
};

TEST_F(AtThePin, TheClothStreamsDownwindWavesHidesAndGrows) {
    // The eye and the target share the pin's x, so the pole stands in the middle column, 512 of
    // 1024.
    const float pole = fb.Width() / 2.0f;
    struct Case {
        const char* what;
        float windX;
        bool rightOfPole;
    } cases[] = {{"wind to the right", 15.0f, true}, {"wind to the left", -15.0f, false}};
    for (const Case& c : cases) {
        scene.windX = c.windX;
        scene.windZ = 0.0f;
        scene.time = 0.0f;
        const Cloth a = Draw();
        // Comes before the side check because an undrawn cloth has a mean of 0 and would count as
        // left of the pole.
        ASSERT_GT(a.count, 50) << c.what;
        EXPECT_EQ(a.meanX > pole, c.rightOfPole) << c.what << ": mean column " << a.meanX;
        scene.time = 0.3f;
        const Cloth b = Draw();
        EXPECT_NE(a.mask, b.mask) << c.what << ": the cloth moves with time";
    }
    Saved(fb, "flag_at_pin.png");

    // Without waving the cloth holds still.
    scene.flagWaves = false;
    scene.time = 0.0f;
    // The wind is still the -15 of the last case, so what keeps the cloth still is flagWaves and
    // not a calm.
    const Cloth still = Draw();
    scene.time = 0.7f;
    EXPECT_EQ(still.mask, Draw().mask);

    scene.flagScale = 3.0f;
    // Three times the size both ways would be about nine times the pixels; asking for more than
    // four leaves room for folds and rounding.
    EXPECT_GT(Draw().count, 4 * still.count) << "grown";
    scene.flagScale = 1.0f;
    scene.flagShown = false;
    // Zero also shows that nothing else in this view passes for flag red, so the earlier counts
    // were of the cloth alone.
    EXPECT_EQ(Draw().count, 0) << "hidden";
}

TEST_F(HoleOne, FogBlendsTheDistanceTowardsItsColourAndLeavesTheNearGround) {
    view.Render(scene, camera, &fb);
    // Keeps the frame without fog, since fb is drawn over with the fog on.
    platform::FrameBuffer clear = fb;
    scene.fog.on = true;
    scene.fog.start = 40 * kYardF;
    scene.fog.end = 400 * kYardF;
    scene.fog.density = 0.8f;
    scene.fog.color = 0xFFA0A0A0u;
    view.Render(scene, camera, &fb);
    Saved(fb, "fog_from_tee.png");
    const int w = fb.Width();
    auto at = [&](const platform::FrameBuffer& f, int x, int y) { return f.Pixels()[static_cast<size_t>(y) * w + x]; };
    // The bottom row is a few yards off: untouched.
    EXPECT_EQ(at(clear, 100, fb.Height() - 1), at(fb, 100, fb.Height() - 1));
    // The sky and the far ground move towards the fog's colour.
    for (int y : {2, fb.Height() / 2 + 4}) {
        // Row 2 is sky and the other row, 388, lies just under the middle of the screen, where the
        // ground is far off.
        EXPECT_LT(ColourDistance(at(fb, 100, y), scene.fog.color), ColourDistance(at(clear, 100, y), scene.fog.color)) << "row " << y;
    }
    // Odd fog draws nothing odd.
    for (float bad : {NAN, INFINITY, -1.0f}) {
        scene.fog.density = bad;
        view.Render(scene, camera, &fb);
    }
}

// The fog's amount by depth, pixel for pixel: none before its start, rising
// in 1/256 steps to 256 x density at its end and beyond, full on the sky;
// each channel moves that far towards the fog's colour. Eleven pixels, so
// that both the four-at-a-time loop and the one for the rest are checked.
TEST(CourseViewFog, EachPixelMovesByItsDepthTowardsTheColour) {
    // With a density of 0.5 the amount tops out at 256 x 0.5 = 128.
    const Fog fog{true, 100.0f, 1100.0f, 0.5f, 0xFF204060u};
    struct Case {
        float distance;  // 0: the sky
        uint32_t amount;
    };
    // Between start and end the amount is (distance - 100) / 1000 x 128, rounded down: 103 gives
    // 0.38 and so 0, 108 gives 1.02 and so 1, 605 gives 64.6 and so 64, and 1000 gives 115.2 and
    // so 115.
    const Case cases[] = {
        {50.0f, 0},  {100.0f, 0},  {103.0f, 0},  {108.0f, 1},   {605.0f, 64},  {1000.0f, 115},
        {1150.0f, 128}, {5000.0f, 128}, {0.0f, 128}, {605.0f, 64}, {50.0f, 0},
    };
    const uint32_t pixel = 0xFFE0A010u;
    std::vector<float> invW;
    std::vector<uint32_t> pixels;
    for (const Case& c : cases) {
        // Depth is handed over as one over the distance, so 0 stands for infinitely far, which is
        // how the sky is marked.
        invW.push_back(c.distance > 0.0f ? 1.0f / c.distance : 0.0f);
        pixels.push_back(pixel);
    }
    // Eight of the eleven pixels fill two rounds of four. The three left over are a sky pixel, one
    // within the fog and one before its start, so the second loop meets each kind as well.
    ApplyFogToPixels(fog, invW.data(), pixels.data(), pixels.size());
    auto channel = [](uint32_t c, int shift) { return (c >> shift) & 0xFFu; };
    for (size_t i = 0; i < pixels.size(); ++i) {
        SCOPED_TRACE(i);
        const uint32_t a = cases[i].amount;
        // For the pixel at 605 the amount is 64: red goes from 224 towards 32 as (224 x 192 + 32 x
        // 64) >> 8 = 176, and blue from 16 towards 96 as 36. An amount of 0 gives the channel back
        // exactly.
        for (int shift : {0, 8, 16})
            EXPECT_EQ(channel(pixels[i], shift), (channel(pixel, shift) * (256 - a) + channel(fog.color, shift) * a) >> 8)
                << "channel at bit " << shift;
        EXPECT_EQ(pixels[i] >> 24, 0xFFu);
    }
    // Fog that is off, of no density or not a number leaves the pixels alone.
    std::vector<uint32_t> untouched(pixels.size(), pixel);
    for (Fog off : {Fog{false, 100.0f, 1100.0f, 0.5f, 0xFF204060u}, Fog{true, 100.0f, 1100.0f, 0.0f, 0xFF204060u},
                    Fog{true, NAN, 1100.0f, 0.5f, 0xFF204060u}, Fog{true, 100.0f, 1100.0f, NAN, 0xFF204060u}}) {
        // The same pixels go through all four fogs, so a change made by one would still show in
        // the checks after it.
        ApplyFogToPixels(off, invW.data(), untouched.data(), untouched.size());
        EXPECT_EQ(untouched, std::vector<uint32_t>(pixels.size(), pixel));
    }
}
