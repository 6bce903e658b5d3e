// The course view drawn by parts (what moves, over the kept still picture)
// holds what the same view drawn whole holds, frame after frame, and tells
// every pixel it changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Position.h"
#include "engine/RenderSettings.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/RenderOptions.h"
#include "libs/golfsim/view/ViewDetail.h"
#include "platform/framebuffer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewHelpers.h"

using namespace golfsim::view;

namespace {

using golfsim::kYardF;
using testing_support::kHeathfield;

using testing_support::V;

bool Inside(const std::vector<RECT>& areas, int x, int y) {
    for (const RECT& r : areas)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

struct Level {
    const char* name;
    ViewDetail detail;
    bool fog;
};

std::vector<Level> Levels() {
    std::vector<Level> levels;
    ViewDetail lowest;
    lowest.lowDetailGolfers = true;
    lowest.treeTransition = 0.0f;
    lowest.clipDistance = 90 * kYardF;
    levels.push_back({"lowest", lowest, false});
    CRenderSettings defaults;
    levels.push_back({"the settings' defaults", DetailFromSettings(&defaults, nullptr, 1, RenderOptions()), false});
    ViewDetail highest;
    highest.clipDistance = 27000.0f;
    highest.animatedTrees = 16;
    highest.treeTransition = 2160.0f;
    highest.clouds = 14;
    highest.overcast = true;
    highest.reflections = true;
    highest.golferShadows = true;
    highest.gallery = highest.galleryMoves = true;
    levels.push_back({"highest", highest, false});
    ViewDetail wet = highest;
    wet.rain = 3;
    levels.push_back({"highest in rain and fog", wet, true});
    return levels;
}

// What stands on the ground changes with the camera held: a divot is cut,
// the tee is picked up and pushed in elsewhere, a ball is marked and the
// marker moved, the divot replaced.
// A point half an inch over the ground (the mesh between its corners lies
// a little above the true height), given inches right of and ahead of the tee.
using GroundNearTee = std::function<Vec3(float right, float ahead)>;
struct StillChange {
    int frame;
    void (*apply)(Scene& scene, const GroundNearTee& at);
};
const StillChange stillChanges[] = {
    {38, [](Scene& s, const GroundNearTee& at) { s.divots.push_back(at(10.0f, 2 * kYardF)); }},
    {40, [](Scene& s, const GroundNearTee& at) { s.tees.assign(1, at(-20.0f, kYardF)); }},
    {43, [](Scene& s, const GroundNearTee& at) { s.markers.push_back(at(30.0f, 3 * kYardF)); }},
    {45, [](Scene& s, const GroundNearTee& at) { s.markers.assign(1, at(-30.0f, 3 * kYardF)); }},
    {47, [](Scene& s, const GroundNearTee&) { s.divots.clear(); }},
};

// Hole 3 of the demo course (a gallery, a pond, trees near the tee) from
// behind the back tee in a breeze: the golfer at address waggles, the flag
// waves, then the golfer swings, the ball flies, another golfer walks in
// from off the picture, the flag hides and comes back grown, golfers and
// ball go, and what stands still on the ground changes. Each frame drawn by
// parts equals the same drawn whole, and every pixel that changed lies in
// the areas given back.
TEST(ViewRedraw, AViewDrawnByPartsHoldsWhatAWholeDrawingHolds) {
    coursestore::CourseDef course;
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &course, &error)) << error;
    ASSERT_GE(course.holes.size(), 3u);
    const coursestore::HoleDef& hole = course.holes[2];
    const APosition& tee = hole.tees[4];
    Camera camera;
    camera.eye = {tee.x + 2 * kYardF, tee.y + 2.0f * kYardF, tee.z - 7 * kYardF};
    camera.target = V(hole.pins[0]);
    camera.fovY = 45.0f;

    for (const Level& level : Levels()) {
        SCOPED_TRACE(level.name);
        CourseView parts, whole;
        ASSERT_TRUE(parts.SetHole(hole, course.terrain));
        ASSERT_TRUE(whole.SetHole(hole, course.terrain));
        platform::FrameBuffer byParts(640, 480), drawnWhole(640, 480), before(640, 480);
        Scene scene;
        scene.hole = hole.number;
        scene.hasPin = true;
        scene.pin = V(hole.pins[0]);
        scene.windX = 12.0f;
        scene.windZ = -4.0f;
        scene.detail = level.detail;
        scene.fog = {level.fog, 40 * kYardF, 300 * kYardF, 0.6f, 0xFFC8CCD0u};
        Golfer golfer;
        golfer.at = {tee.x - kAddressStance, tee.y, tee.z};
        golfer.pose = GolferPose::Swing;
        golfer.motion = GolferMotion::Waggle;
        scene.golfers.push_back(golfer);
        scene.balls.push_back({tee.x, tee.y + 0.84f, tee.z});
        scene.tees.push_back({tee.x, tee.y, tee.z});
        int drawnByParts = 0;
        Scene lastScene = scene;
        for (int frame = 0; frame < 48; ++frame) {
            SCOPED_TRACE(frame);
            const float t = static_cast<float>(frame) / 60.0f;
            scene.time = t;
            scene.detail.time = std::floor(t * 20.0f) / 20.0f;
            Golfer& g = scene.golfers[0];
            g.motionTime = t;
            // A golfer steps in front of the ball, hiding it, and away.
            if (frame == 2) {
                Golfer blocker;
                const Vec3 ball = scene.balls[0];
                blocker.at = {camera.eye.x + 0.4f * (ball.x - camera.eye.x), tee.y,
                              camera.eye.z + 0.4f * (ball.z - camera.eye.z)};
                scene.golfers.push_back(blocker);
            }
            if (frame == 6) scene.golfers.pop_back();
            if (frame == 12) g.motion = GolferMotion::None;
            if (frame >= 12 && frame < 20) g.swing = static_cast<float>(frame - 12) / 8.0f;
            if (frame >= 16 && frame < 36) {
                // The ball in flight, its trail behind it.
                const float s = static_cast<float>(frame - 15);
                scene.balls[0] = {tee.x + 2.0f * s, tee.y + 40.0f * s, tee.z + 150.0f * s};
                scene.trail.push_back(scene.balls[0]);
            }
            if (frame == 22) {
                Golfer walker;
                walker.at = {tee.x + 30 * kYardF, tee.y, tee.z + 4 * kYardF};
                walker.motion = GolferMotion::Walk;
                scene.golfers.push_back(walker);
            }
            if (frame > 22 && frame < 42) {
                scene.golfers[1].at.x -= 20.0f;
                scene.golfers[1].motionTime = t;
            }
            if (frame == 26) scene.flagShown = false;
            if (frame == 30) scene.flagShown = true, scene.flagScale = 3.0f;
            if (frame == 36) scene.trail.clear(), scene.balls.clear();
            if (frame == 42) scene.golfers.erase(scene.golfers.begin());
            // The still part of the scene changes while the camera holds.
            bool stillChanged = false;
            const GroundNearTee at = [&](float right, float ahead) {
                const float x = tee.x + right, z = tee.z + ahead;
                return Vec3{x, golfsim::course::HeightAt(course.terrain, hole, x, z, nullptr) + 0.5f, z};
            };
            for (const StillChange& change : stillChanges)
                if (change.frame == frame) change.apply(scene, at), stillChanged = true;
            if (stillChanged) {
                // The change shows: the picture differs from the frame before.
                Scene unchanged = scene;
                unchanged.divots = lastScene.divots, unchanged.tees = lastScene.tees, unchanged.markers = lastScene.markers;
                whole.Render(unchanged, camera, &drawnWhole);
                platform::FrameBuffer changedWhole(640, 480);
                whole.Render(scene, camera, &changedWhole);
                int shows = 0;
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < 640; ++x) shows += drawnWhole.GetPixel(x, y) != changedWhole.GetPixel(x, y);
                EXPECT_GT(shows, 0) << "the still change is seen";
            }
            lastScene = scene;

            before.Blit(0, 0, byParts);
            std::vector<RECT> areas;
            const bool all = parts.RenderChanges(scene, camera, &byParts, &areas);
            drawnByParts += !all;
            whole.Render(scene, camera, &drawnWhole);
            int differ = 0, untold = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    if (byParts.GetPixel(x, y) != drawnWhole.GetPixel(x, y) && differ++ == 0) firstX = x, firstY = y;
                    untold += frame > 0 && before.GetPixel(x, y) != byParts.GetPixel(x, y) && !Inside(areas, x, y);
                }
            ASSERT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
            if (frame >= 3 && frame <= 7) {
                float bx, by;
                ASSERT_TRUE(CourseView::Project(camera, 640, 480, scene.balls[0], &bx, &by));
                const bool shown = byParts.GetPixel(static_cast<int>(bx), static_cast<int>(by)) == colors::kBall;
                EXPECT_EQ(shown, frame >= 6) << "the ball hidden by the golfer in front of it, then shown";
            }
            ASSERT_EQ(untold, 0) << "pixels changed outside the areas given back";
        }
        // Only the first frame and those whose still part changed were drawn whole.
        const int stillFrames = static_cast<int>(std::size(stillChanges));
        EXPECT_EQ(parts.Drawn().whole, 1 + stillFrames);
        EXPECT_EQ(drawnByParts, 47 - stillFrames);
        // A moved camera draws the whole view.
        Camera moved = camera;
        moved.eye.y += kYardF;
        std::vector<RECT> areas;
        EXPECT_TRUE(parts.RenderChanges(scene, moved, &byParts, &areas));
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas[0].right - areas[0].left, 640);
        EXPECT_EQ(areas[0].bottom - areas[0].top, 480);
        // The same scene again changes nothing.
        EXPECT_FALSE(parts.RenderChanges(scene, moved, &byParts, &areas));
        EXPECT_TRUE(areas.empty());
    }
}

// A pixel of a cloud (white to light grey) rather than of the blue sky.
bool CloudPixel(uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return std::min({r, g, b}) >= 0xA0 && std::max({r, g, b}) - std::min({r, g, b}) <= 0x30;
}

// The camera holds behind the tee for a minute of the round's clock while
// what moves by itself moves: clouds in a strong wind drift across the sky
// (farther than their own width), trees sway, the flag waves, the gallery
// shifts, all in the flag's 50 ms steps (as the camera manager dresses the
// scene). A fast machine draws every step, a slow one every few, so things
// move farther between two drawings. Drawn by parts over the kept still
// picture, the drawings hold what the same moments drawn whole hold (each
// one, or every tenth of a fast machine's: what a drawing leaves wrong stays
// in the kept picture); only the first frame is drawn whole.
TEST(ViewRedraw, AStillCameraOverAMinuteOfDriftingCloudsHoldsWhatAWholeDrawingHolds) {
    coursestore::CourseDef course;
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &course, &error)) << error;
    ASSERT_GE(course.holes.size(), 3u);
    const coursestore::HoleDef& hole = course.holes[2];
    const APosition& tee = hole.tees[4];
    // Low behind the tee, looking up the hole: half the picture is sky.
    Camera camera;
    camera.eye = {tee.x, tee.y + 1.5f * kYardF, tee.z - 12 * kYardF};
    camera.target = {hole.pins[0].x, hole.pins[0].y + 40 * kYardF, hole.pins[0].z};
    camera.fovY = 45.0f;
    struct Case {
        const char* name;
        float windX, windZ;  // mph
        int seconds;         // of the round's clock
        int frameMs;         // the view is drawn this often (a slow machine draws seldom)
        int compareEvery;    // drawings; what was left wrong stays in the kept picture
        int w, h;            // the picture's size
        bool farther;        // the clouds travel farther than their own width
    };
    const Case cases[] = {
        {"a gale across the hole, drawn every step", 26.0f, -18.0f, 30, 50, 10, 320, 240, false},
        {"a gale across the hole on a slow machine", 26.0f, -18.0f, 60, 500, 1, 640, 480, true},
        {"a breeze behind", 0.0f, 7.0f, 20, 250, 1, 320, 240, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseView parts, whole;
        ASSERT_TRUE(parts.SetHole(hole, course.terrain));
        ASSERT_TRUE(whole.SetHole(hole, course.terrain));
        Scene scene;
        scene.hole = hole.number;
        scene.hasPin = true;
        scene.pin = V(hole.pins[0]);
        scene.windX = c.windX;
        scene.windZ = c.windZ;
        scene.detail.clipDistance = 27000.0f;
        scene.detail.animatedTrees = 16;
        scene.detail.treeTransition = 2160.0f;
        scene.detail.clouds = 14;
        scene.detail.gallery = scene.detail.galleryMoves = true;
        platform::FrameBuffer byParts(c.w, c.h), drawnWhole(c.w, c.h), first(c.w, c.h);
        int steps = 0;
        int64_t lastStep = -1;
        for (int64_t now = 0; now <= c.seconds * 1000; now += c.frameMs) {
            const int64_t step = now / 50;
            if (step == lastStep) continue;
            lastStep = step;
            ++steps;
            scene.time = scene.detail.time = static_cast<float>(step * 50) / 1000.0f;
            parts.RenderChanges(scene, camera, &byParts, nullptr);
            const bool last = now + c.frameMs > c.seconds * 1000;
            if ((steps - 1) % c.compareEvery != 0 && !last) continue;
            whole.Render(scene, camera, &drawnWhole);
            int differ = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    if (byParts.GetPixel(x, y) != drawnWhole.GetPixel(x, y) && differ++ == 0) firstX = x, firstY = y;
            ASSERT_EQ(differ, 0) << "at " << now << " ms, first at " << firstX << "," << firstY;
            if (now == 0) first.Blit(0, 0, drawnWhole);
        }
        EXPECT_EQ(parts.Drawn().whole, 1) << "the camera held: only the first frame drawn whole";
        EXPECT_EQ(parts.Drawn().parts, steps - 1);
        // The clouds moved on: few of the sky's cloud pixels at the end were
        // cloud at the start.
        int cloudAtStart = 0, cloudAtEnd = 0, cloudAtBoth = 0;
        for (int y = 0; y < c.h / 2; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool a = CloudPixel(first.GetPixel(x, y)), b = CloudPixel(drawnWhole.GetPixel(x, y));
                cloudAtStart += a, cloudAtEnd += b, cloudAtBoth += a && b;
            }
        EXPECT_GT(cloudAtStart, 200) << "clouds in the picture";
        if (c.farther) {
            EXPECT_GT(cloudAtEnd, 200) << "clouds in the picture";
            EXPECT_LT(cloudAtBoth * 4, std::min(cloudAtStart, cloudAtEnd)) << "the clouds travelled past themselves";
        }
    }
}

// A ball lying behind a golfer (another golfer's ball on the green, seen
// past the one standing by his own) rolls across behind the figure while it
// waggles, drawn whole and by parts: wherever the figure stands in front,
// the picture holds the figure as it is without the ball; where the figure
// leaves a gap (beside it, between its legs) the ball shows.
TEST(ViewRedraw, ABallBehindAGolferIsHiddenByTheBody) {
    coursestore::CourseDef course;
    std::string error;
    ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &course, &error)) << error;
    ASSERT_GE(course.holes.size(), 3u);
    const coursestore::HoleDef& hole = course.holes[2];
    const APosition& pin = hole.pins[0];
    struct Case {
        const char* name;
        float eyeHeight, eyeBack;  // inches over the golfer's feet, behind it
        float ballBehind;          // inches past the golfer along the view
        bool lowDetail;
    };
    const Case cases[] = {
        {"from low and near, past the legs", 30.0f, 60.0f, 40.0f, false},
        {"from eye height, a ball far past", 60.0f, 400.0f, 200.0f, false},
        {"from above, a ball far past", 120.0f, 150.0f, 40.0f, false},
        {"simple figures", 60.0f, 150.0f, 40.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseView parts, whole;
        ASSERT_TRUE(parts.SetHole(hole, course.terrain));
        ASSERT_TRUE(whole.SetHole(hole, course.terrain));
        const Vec3 feet{pin.x - kAddressStance, pin.y, pin.z - 300.0f};
        Camera camera;
        camera.eye = {feet.x + kAddressStance, feet.y + c.eyeHeight, feet.z - c.eyeBack};
        camera.target = V(pin);
        Scene scene;
        scene.hole = hole.number;
        scene.hasPin = true;
        scene.pin = V(pin);
        scene.detail.lowDetailGolfers = c.lowDetail;
        Golfer golfer;
        golfer.at = feet;
        golfer.motion = GolferMotion::IdleShift;
        scene.golfers.push_back(golfer);
        scene.balls.push_back({});
        platform::FrameBuffer byParts(640, 480), drawn(640, 480), noBall(640, 480), bare(640, 480);
        int hiddenPixels = 0, ballShown = 0;
        for (int frame = 0; frame < 14; ++frame) {
            SCOPED_TRACE(frame);
            scene.golfers[0].motionTime = 0.1f * static_cast<float>(frame);
            const float across = -16.0f + 2.0f * static_cast<float>(frame);
            scene.balls[0] = {feet.x + across, feet.y + 0.84f, feet.z + c.ballBehind};
            scene.balls[0].y = golfsim::course::HeightAt(course.terrain, hole, scene.balls[0].x, scene.balls[0].z,
                                                         nullptr) + 0.84f;
            parts.RenderChanges(scene, camera, &byParts, nullptr);
            whole.Render(scene, camera, &drawn);
            Scene without = scene;
            without.balls.clear();
            whole.Render(without, camera, &noBall);
            without.golfers.clear();
            whole.Render(without, camera, &bare);
            int overdrawn = 0, differ = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    differ += byParts.GetPixel(x, y) != drawn.GetPixel(x, y);
                    if (noBall.GetPixel(x, y) == bare.GetPixel(x, y)) continue;  // not the figure
                    ++hiddenPixels;
                    overdrawn += drawn.GetPixel(x, y) != noBall.GetPixel(x, y);
                }
            ASSERT_EQ(differ, 0) << "the view drawn by parts holds what it holds drawn whole";
            EXPECT_EQ(overdrawn, 0) << "pixels of the golfer drawn over by the ball behind it";
            float bx, by;
            ASSERT_TRUE(CourseView::Project(camera, 640, 480, scene.balls[0], &bx, &by));
            ballShown += drawn.GetPixel(static_cast<int>(bx), static_cast<int>(by)) == colors::kBall;
        }
        EXPECT_GT(hiddenPixels, 0) << "the golfer stands in the picture";
        EXPECT_GT(ballShown, 0) << "the ball shows where the body leaves it free";
    }
}

}  // namespace
