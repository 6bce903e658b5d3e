// The course view's detail: each render option changes what is drawn, the
// settings map onto the view's detail, and the renderer's options file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/MachineSettings.h"
#include "engine/Position.h"
#include "engine/RenderSettings.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/RenderOptions.h"
#include "libs/golfsim/view/ViewDetail.h"
#include "platform/files.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewHelpers.h"

using namespace golfsim::view;

namespace {

using golfsim::kYardF;
using testing_support::kHeathfield;

using testing_support::V;

// The sum of the three colour channels, from 0 for black to 765 for white; alpha is left out.
int Brightness(uint32_t p) { return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)); }

// Hole 3 (a par 3 over a pond) from behind the back tee, a golfer at
// address on the tee in a breeze.
class PondHole : public ::testing::Test {
protected:
    // Builds the scene every PondHole test starts from. Fatal assertions guard each step that
    // later lines index or dereference, and a failure here keeps the test body from running.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(coursestore::LoadCourseFile(kHeathfield.c_str(), &course, &error)) << error;
        ASSERT_GE(course.holes.size(), 3u);
        // Points into the course's own vector, so the holes must not be added to or reloaded while
        // a test runs.
        hole = &course.holes[2];
        ASSERT_FALSE(hole->gallery.empty()) << "the demo course places a gallery";
        ASSERT_TRUE(view.SetHole(*hole, course.terrain));
        scene.hasPin = true;
        scene.pin = V(hole->pins[0]);
        // The swaying tree tests depend on this wind; with none, the trees stand still.
        scene.windX = 12.0f;
        const APosition& tee = hole->tees[4];
        camera.eye = {tee.x + 2 * kYardF, tee.y + 2.0f * kYardF, tee.z - 7 * kYardF};
        camera.target = {scene.pin.x, scene.pin.y, scene.pin.z};
        camera.fovY = 45.0f;
        Golfer g;
        // Stands the golfer one address stance to the side of the tee along x, leaving the tee
        // point itself for the ball.
        g.at = {tee.x - kAddressStance, tee.y, tee.z};
        g.pose = GolferPose::Swing;
        scene.golfers.push_back(g);
        // Short of the pond, looking over it at the pin.
        for (const coursestore::AreaDef& a : hole->areas)
            if (a.lie & LIE_WATER) pond = &a;
        // The loop keeps the last water area it meets, so on a hole with several that one is the
        // pond. The tests read its first two values as x and z.
        ASSERT_NE(pond, nullptr);
        // Stands 28 yards before the pond's point along z, 5 yards to the side and 5 yards above
        // the terrain base, so that the water lies between the eye and the pin.
        pondCamera.eye = {pond->p[0] + 5 * kYardF, course.terrain.base + 5 * kYardF, pond->p[1] - 28 * kYardF};
        pondCamera.target = camera.target;
    }

    // Draws a copy of the scene, so one call's detail never leaks into the next and two calls
    // differ only in their arguments. The time argument replaces whatever time the detail carries;
    // a null camera means the one behind the tee.
    platform::FrameBuffer Draw(const ViewDetail& d, float time = 0.0f, const Camera* from = nullptr) {
        Scene s = scene;
        s.detail = d;
        s.detail.time = time;
        platform::FrameBuffer fb(800, 600);
        view.Render(s, from ? *from : camera, &fb);
        return fb;
    }

    // Counts pixels that differ in any bit, alpha included. It walks the first frame's size, so
    // both frames must be equally large; those from Draw are all 800 by 600.
    static int Changed(const platform::FrameBuffer& a, const platform::FrameBuffer& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
        return n;
    }

    // A pixel that the renderer left with any alpha other than 0xFF makes this false, even when
    // its colour looks right.
    static bool AllOpaque(const platform::FrameBuffer& fb) {
        for (int y = 0; y < fb.Height(); ++y)
            for (int x = 0; x < fb.Width(); ++x)
                if ((fb.GetPixel(x, y) >> 24) != 0xFF) return false;
        return true;
    }

    coursestore::CourseDef course;
    // Both pointers refer into the course above and are valid only as long as its contents stay
    // unchanged.
    const coursestore::HoleDef* hole = nullptr;
    const coursestore::AreaDef* pond = nullptr;
    CourseView view;
    Scene scene;
    Camera camera, pondCamera;
};

// Each option, from a view with none: it changes the picture, and where it
// should; no pixel is left marked.
TEST_F(PondHole, EachOptionChangesThePicture) {
    // The baseline for the cases below, taken with the tee camera. It must be fully opaque itself,
    // or the same check on the other frames would prove little.
    const platform::FrameBuffer plain = Draw(ViewDetail());
    ASSERT_TRUE(AllOpaque(plain));
    struct Case {
        const char* name;
        std::function<void(ViewDetail&)> set;
        int atLeast;  // pixels changed
    };
    // The limits are least counts out of the 480000 pixels in a frame: rain has to touch over a
    // tenth of the picture, while golfers, their shadows and the gallery cover little of it.
    const Case cases[] = {
        {"clip distance", [](ViewDetail& d) { d.clipDistance = 90 * kYardF; }, 5000},
        {"flat trees", [](ViewDetail& d) { d.treeTransition = 0.0f; }, 200},
        {"rain", [](ViewDetail& d) { d.rain = 4; }, 50000},
        {"clouds", [](ViewDetail& d) { d.clouds = 14; d.overcast = true; }, 3000},
        {"simple golfers", [](ViewDetail& d) { d.lowDetailGolfers = true; }, 100},
        {"golfer shadows", [](ViewDetail& d) { d.golferShadows = true; }, 100},
        {"gallery", [](ViewDetail& d) { d.gallery = true; }, 100},
    };
    // Each case starts from a fresh detail, so the change can be put down to its one option.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewDetail d;
        c.set(d);
        const platform::FrameBuffer fb = Draw(d);
        EXPECT_GE(Changed(plain, fb), c.atLeast);
        EXPECT_TRUE(AllOpaque(fb));
    }
    // Reflections, seen over the pond.
    ViewDetail mirror;
    mirror.reflections = true;
    // The baseline is drawn again here because the earlier one was taken from the other camera,
    // and comparing across cameras would count nearly everything as changed.
    EXPECT_GE(Changed(Draw(ViewDetail(), 0.0f, &pondCamera), Draw(mirror, 0.0f, &pondCamera)), 5000);
    EXPECT_TRUE(AllOpaque(Draw(mirror, 0.0f, &pondCamera)));
    // A rainy sky is darker; the view with everything is saved to look at.
    ViewDetail rain;
    rain.rain = 4;
    // The pixel lies at the middle of the top edge, in the sky for this camera. A margin of 60 on
    // the 0 to 765 scale rules out a darkening by mere rounding.
    EXPECT_LT(Brightness(Draw(rain).GetPixel(400, 2)), Brightness(plain.GetPixel(400, 2)) - 60);
    ViewDetail all;
    all.clipDistance = 27000.0f;
    all.animatedTrees = 16;
    all.treeTransition = 2160.0f;
    all.rain = 3;
    all.clouds = 14;
    all.overcast = true;
    all.reflections = true;
    all.golferShadows = true;
    all.gallery = all.galleryMoves = true;
    // A time other than zero puts the moving parts somewhere along their motion instead of at
    // their start.
    const platform::FrameBuffer full = Draw(all, 1.0f);
    EXPECT_TRUE(AllOpaque(full));
    const std::string path = ::testing::TempDir() + "pond_hole_full_detail.png";
    EXPECT_TRUE(full.SavePng(path));
    std::printf("picture: %s\n", path.c_str());
}

// The reflections: the pond takes the sky's colour (lighter than the plain
// water) and shows the trees beyond it upside down.
TEST_F(PondHole, WaterMirrorsTheSkyAndTrees) {
    float px, py;
    const float x = pond->p[0], z = pond->p[1];
    // Finds the screen pixel of a point on the water, using the same camera and frame size as the
    // two pictures, so both are sampled at the same spot of the pond.
    ASSERT_TRUE(CourseView::Project(pondCamera, 800, 600, {x, course.terrain.base, z}, &px, &py));
    ViewDetail on;
    on.reflections = true;
    const platform::FrameBuffer plain = Draw(ViewDetail(), 0.0f, &pondCamera);
    const platform::FrameBuffer mirrored = Draw(on, 0.0f, &pondCamera);
    const uint32_t a = plain.GetPixel(static_cast<int>(px), static_cast<int>(py));
    const uint32_t b = mirrored.GetPixel(static_cast<int>(px), static_cast<int>(py));
    // Over 40 brighter in the channel sum, for example from 200 to at least 241, which a small
    // change of shade would not reach.
    EXPECT_GT(Brightness(b), Brightness(a) + 40) << std::hex << a << " " << b;
    const std::string path = ::testing::TempDir() + "pond_reflections.png";
    EXPECT_TRUE(mirrored.SavePng(path));
    std::printf("picture: %s\n", path.c_str());
}

// Trees past the clip distance are not drawn, and not mirrored either:
// mirrored trees reach only as far as the nearer of the two.
TEST_F(PondHole, TreesPastTheClipAreNotMirrored) {
    // Three limits on mirrored trees: far reaches 1000 yards with the default clip, clipped has
    // the same reach but a 60 yard clip, and near has 60 yards for both.
    ViewDetail far, clipped, near;
    far.reflections = clipped.reflections = near.reflections = true;
    far.options.reflectedTrees = clipped.options.reflectedTrees = 1000 * kYardF;
    clipped.clipDistance = near.clipDistance = 60 * kYardF;
    near.options.reflectedTrees = 60 * kYardF;
    // Differs from far only in the mirrored reach, with the clip left alone, so comparing the two
    // isolates the trees in the reflection.
    ViewDetail farNear = far;
    farNear.options.reflectedTrees = 60 * kYardF;
    // Must hold first: if no tree beyond 60 yards showed in the water, the equality below would
    // pass without testing anything.
    ASSERT_GT(Changed(Draw(far, 0.0f, &pondCamera), Draw(farNear, 0.0f, &pondCamera)), 100)
        << "trees past 60 yards mirror in the pond";
    // The smaller limit wins: 1000 and 60 give 60, and so do 60 and 60, so the two pictures must
    // match in every pixel.
    EXPECT_EQ(Changed(Draw(clipped, 0.0f, &pondCamera), Draw(near, 0.0f, &pondCamera)), 0);
}

// A shadow darkens the ground under it once, where its limbs overlap too.
TEST_F(PondHole, AShadowDarkensEachPixelOnce) {
    ViewDetail shadows;
    shadows.golferShadows = true;
    // In percent; the same share is turned into a blend weight below.
    shadows.options.shadowDarkness = 60;
    const platform::FrameBuffer plain = Draw(ViewDetail());
    const platform::FrameBuffer shaded = Draw(shadows);
    // 60 percent of 255 is 153, truncated to a whole number as the blend weight.
    const unsigned alpha = static_cast<unsigned>(0.6f * 255.0f);
    int changed = 0, once = 0;
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) {
            const uint32_t a = plain.GetPixel(x, y), b = shaded.GetPixel(x, y);
            if (a == b) continue;
            ++changed;
            // Expects exactly one blend of the shadow colour over the plain pixel. One blend
            // leaves about 40 percent of the ground's colour and a second would leave about 16, so
            // a pixel darkened twice does not match. Alpha is masked off, as only the colour
            // matters here.
            once += (b & 0xFFFFFFu) == (platform::BlendPixel(a, 0xFF101410u, alpha) & 0xFFFFFFu);
        }
    // Without enough shadow pixels the equality below could hold as zero against zero.
    ASSERT_GT(changed, 100);
    EXPECT_EQ(once, changed);
}

// At most the option's number of spectators stand at each gallery place:
// none at all when it is 0.
TEST_F(PondHole, TheGalleryKeepsToItsNumberPerPlace) {
    ViewDetail none, one;
    // The gallery is on in both views, so only the number per place can keep the first one empty.
    none.gallery = one.gallery = true;
    none.options.galleryPerPlace = 0;
    one.options.galleryPerPlace = 1;
    const platform::FrameBuffer plain = Draw(ViewDetail());
    // Zero per place must give the same picture as no gallery at all, pixel for pixel.
    EXPECT_EQ(Changed(plain, Draw(none)), 0);
    EXPECT_GT(Changed(plain, Draw(one)), 0);
}

// Moving things move only when asked: swaying trees in the wind, the
// gallery, the rain; the still view is the same at any time.
TEST_F(PondHole, OnlyAnimatedDetailChangesWithTime) {
    // The moves flag works both ways: a case marked false must give identical frames, not merely
    // similar ones.
    struct Case {
        const char* name;
        std::function<void(ViewDetail&)> set;
        bool moves;
    };
    const Case cases[] = {
        {"nothing", [](ViewDetail&) {}, false},
        {"still trees", [](ViewDetail& d) { d.animatedTrees = 0; }, false},
        {"swaying trees", [](ViewDetail& d) { d.animatedTrees = 16; }, true},
        {"standing gallery", [](ViewDetail& d) { d.gallery = true; }, false},
        {"moving gallery", [](ViewDetail& d) { d.gallery = d.galleryMoves = true; }, true},
        {"rain", [](ViewDetail& d) { d.rain = 2; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewDetail d;
        c.set(d);
        // The two frames differ only in time. Three quarters of a second is used rather than a
        // whole one, so a motion repeating every second would still show.
        EXPECT_EQ(Changed(Draw(d, 0.0f), Draw(d, 0.75f)) > 0, c.moves);
    }
    // No wind: nothing sways.
    scene.windX = 0.0f;
    // The same 16 trees that had to move in the table above; the wind is now the only difference.
    // The fixture is built anew for each test, so the changed wind goes no further.
    ViewDetail d;
    d.animatedTrees = 16;
    EXPECT_EQ(Changed(Draw(d, 0.0f), Draw(d, 0.75f)), 0);
}

// The number of swaying trees: the nearest ones sway, the rest stand.
TEST_F(PondHole, OnlyTheNearestTreesSway) {
    // The two views differ only in how many trees may sway, so a larger changed area means more
    // trees moved.
    ViewDetail one, all;
    one.animatedTrees = 1;
    all.animatedTrees = 64;
    // Each count compares a view with itself at a later time, so trees that stand still add
    // nothing to it.
    const int oneMoves = Changed(Draw(one, 0.0f), Draw(one, 0.75f));
    const int allMove = Changed(Draw(all, 0.0f), Draw(all, 0.75f));
    EXPECT_GT(allMove, oneMoves);
}

// Every option at once on odd frames and odd values: tiny frames, a camera
// in the pond, times and winds that are not numbers. Nothing is read or
// written outside the frame, and every pixel is opaque.
TEST_F(PondHole, EveryOptionOnOddFramesAndValues) {
    // Most values here lie far beyond what the other tests use, such as 1000 clouds against 14 or
    // rain 99 against 4, so the renderer has to cope with them by itself.
    ViewDetail all;
    all.clipDistance = 1.0f;
    all.animatedTrees = 1000;
    all.treeTransition = 1.0f;
    all.rain = 99;
    all.clouds = 1000;
    all.reflections = all.golferShadows = all.gallery = all.galleryMoves = all.lowDetailGolfers = true;
    // The largest number the options file accepts.
    all.options.galleryPerPlace = 64;
    const float nan = std::nanf("");
    struct Case {
        int w, h;
        float time, wind;
        bool inPond;
    };
    // The frames go from a single pixel to full size, with a huge time, a negative one and one
    // that is not a number. The last case also has an extreme wind and an eye under the water.
    const Case cases[] = {{1, 1, 0.0f, 5.0f, false}, {3, 2, 1e9f, 40.0f, false}, {800, 600, nan, nan, false},
                          {64, 48, -5.0f, 1e30f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Scene s = scene;
        s.detail = all;
        s.detail.time = c.time;
        s.windX = c.wind;
        // A copy, so moving the eye for one case leaves the fixture's cameras alone.
        Camera cam = c.inPond ? pondCamera : camera;
        // Ten units below the terrain base at the pond's point, which puts the eye beneath the
        // mirroring surface.
        if (c.inPond) cam.eye = {pond->p[0], course.terrain.base - 10.0f, pond->p[1]};
        platform::FrameBuffer fb(c.w, c.h);
        view.Render(s, cam, &fb);
        EXPECT_TRUE(AllOpaque(fb));
        // Changes the detail shared by the cases, so the single pixel frame is drawn with a clip
        // distance of 1 and the later three with 0.
        all.clipDistance = 0.0f;  // and with no clip after the first
        s.detail.clipDistance = 0.0f;
    }
}

// The engine's settings as the view sees them.
TEST(ViewDetailSettings, SettingsMapOntoTheView) {
    // Both objects keep their defaults, so this part pins down what an unchanged installation
    // shows under sky 1.
    CRenderSettings render;
    CMachineSettings machine;
    const RenderOptions options;
    ViewDetail d = DetailFromSettings(&render, &machine, 1, options);
    // Comes to 27000, the clip distance also used for the full detail picture.
    EXPECT_EQ(d.clipDistance, 14400 + 2520 * 5);
    // Compared with the getter and not a fixed number, so a new default in the settings does not
    // break the test.
    EXPECT_EQ(d.animatedTrees, render.NumberAnimatedTrees());
    // 2160 units, which is 60 yards at 36 units to the yard.
    EXPECT_EQ(d.treeTransition, 720 * 3);
    EXPECT_EQ(d.rain, 0) << "no rain under a sunny sky";
    EXPECT_GT(d.clouds, 0);
    EXPECT_FALSE(d.overcast);
    EXPECT_FALSE(d.reflections);
    EXPECT_FALSE(d.lowDetailGolfers);
    EXPECT_EQ(d.golferShadows, machine.GolferShadow());
    EXPECT_TRUE(d.gallery);

    struct Case {
        const char* name;
        std::function<void(CRenderSettings&, CMachineSettings&)> set;
        int sky;
        std::function<bool(const ViewDetail&)> holds;
    };
    // The sky and the settings decide together. With rain level 4, sky 6 gives 4 but sky 5 only 2,
    // while level 1 under sky 5 still gives 1. Turning rain off, or level 0, gives none even under
    // sky 6.
    const Case cases[] = {
        {"heavy rain", [](CRenderSettings& r, CMachineSettings&) { r.RainEffectLOD(4); }, 6,
         [](const ViewDetail& v) { return v.rain == 4 && v.overcast && v.clouds == 14; }},
        {"light rain", [](CRenderSettings& r, CMachineSettings&) { r.RainEffectLOD(4); }, 5,
         [](const ViewDetail& v) { return v.rain == 2; }},
        {"light rain at level 1", [](CRenderSettings& r, CMachineSettings&) { r.RainEffectLOD(1); }, 5,
         [](const ViewDetail& v) { return v.rain == 1; }},
        {"rain not allowed", [](CRenderSettings& r, CMachineSettings&) { r.RainEffectLOD(4); r.AllowRain(false); }, 6,
         [](const ViewDetail& v) { return v.rain == 0; }},
        {"rain level 0", [](CRenderSettings& r, CMachineSettings&) { r.RainEffectLOD(0); }, 6,
         [](const ViewDetail& v) { return v.rain == 0; }},
        {"no clouds", [](CRenderSettings& r, CMachineSettings&) { r.AllowClouds(false); }, 4,
         [](const ViewDetail& v) { return v.clouds == 0; }},
        {"reflections", [](CRenderSettings& r, CMachineSettings&) { r.ShowReflections(true); }, 1,
         [](const ViewDetail& v) { return v.reflections; }},
        {"tree detail 1", [](CRenderSettings& r, CMachineSettings&) { r.TreeLOD(1); }, 1,
         [](const ViewDetail& v) { return v.treeTransition == 0.0f; }},
        {"trees still", [](CRenderSettings& r, CMachineSettings&) { r.AnimatedTrees(false); }, 1,
         [](const ViewDetail& v) { return v.animatedTrees == 0; }},
        {"golfer detail 1", [](CRenderSettings& r, CMachineSettings&) { r.GolferDetail(1); }, 1,
         [](const ViewDetail& v) { return v.lowDetailGolfers; }},
        {"no shadows", [](CRenderSettings&, CMachineSettings& m) { m.GolferShadow(false); }, 1,
         [](const ViewDetail& v) { return !v.golferShadows; }},
        {"no gallery", [](CRenderSettings& r, CMachineSettings&) { r.AnimatedGallery(false); }, 1,
         [](const ViewDetail& v) { return !v.gallery && !v.galleryMoves; }},
        {"clip", [](CRenderSettings& r, CMachineSettings&) { r.PatchClipDistance(21960); }, 1,
         [](const ViewDetail& v) { return v.clipDistance == 21960.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings for each case, so one case's change cannot carry over to the next.
        CRenderSettings r;
        CMachineSettings m;
        c.set(r, m);
        const ViewDetail v = DetailFromSettings(&r, &m, c.sky, options);
        EXPECT_TRUE(c.holds(v));
        // The key has to tell every case from the default view under sky 1. In the cases with
        // another sky, the sky differs as well as the setting.
        EXPECT_NE(DetailKey(v), DetailKey(d)) << "a changed setting draws the view again";
    }
    // Null settings are accepted, and then even sky 6, the heavy rain sky, brings no rain.
    EXPECT_FALSE(DetailFromSettings(nullptr, nullptr, 6, options).rain);
}

// What makes the view move on its own: rain, clouds, a moving gallery, and
// swaying trees only in a wind.
TEST(ViewDetailSettings, WhatAnimatesTheView) {
    // Each case names its own wind, because swaying trees are the one entry whose answer depends
    // on it: 8 trees animate the view at wind 10 but not at 0.
    struct Case {
        const char* name;
        std::function<void(ViewDetail&)> set;
        float wind;
        bool animates;
    };
    const Case cases[] = {
        {"nothing", [](ViewDetail&) {}, 10.0f, false},
        {"rain", [](ViewDetail& d) { d.rain = 1; }, 0.0f, true},
        {"clouds", [](ViewDetail& d) { d.clouds = 1; }, 0.0f, true},
        {"standing gallery", [](ViewDetail& d) { d.gallery = true; }, 0.0f, false},
        {"moving gallery", [](ViewDetail& d) { d.gallery = d.galleryMoves = true; }, 0.0f, true},
        {"trees, no wind", [](ViewDetail& d) { d.animatedTrees = 8; }, 0.0f, false},
        {"trees in a wind", [](ViewDetail& d) { d.animatedTrees = 8; }, 10.0f, true},
    };
    for (const Case& c : cases) {
        ViewDetail d;
        c.set(d);
        // Asks the settings alone, with no picture drawn. The last argument stays zero, so all the
        // wind comes from the case.
        EXPECT_EQ(DetailAnimates(d, c.wind, 0.0f), c.animates) << c.name;
    }
}

// The options file: values within bounds are taken, anything else keeps the
// default; no section, no options.
TEST(RenderOptionsFile, ReadsBoundedValues) {
    testing_support::TempDir dir;
    const std::string path = dir.File("render.ini");
    // The checks below capture this by reference, so it has to outlive the table of cases.
    const RenderOptions defaults;
    struct Case {
        const char* text;
        bool found;
        std::function<bool(const RenderOptions&)> holds;
    };
    // The found flag tells only whether the section exists: a file full of refused values still
    // counts as found, and each refusal leaves the other keys unaffected.
    const Case cases[] = {
        {"[Render]\nRainStreaks=1200\nReflection=80\nShadowDarkness=0\nGalleryPerPlace=3\nTreeSway=5\n"
         "ReflectedTreeYards=100\nCloudCount=20\n",
         true,
         [](const RenderOptions& o) {
             // Yards become view units on reading: 100 yards at 36 units each are 3600.
             return o.rainStreaks == 1200 && o.reflection == 80 && o.shadowDarkness == 0 && o.galleryPerPlace == 3 &&
                    o.treeSway == 5.0f && o.reflectedTrees == 3600.0f && o.cloudCount == 20;
         }},
        {"[Render]\nRainStreaks=4001\nReflection=-1\nGalleryPerPlace=65\nCloudCount=99999999999999999999\n", true,
         [&](const RenderOptions& o) {
             // 4001 and 65 are one above the largest accepted values and -1 is one below zero. The
             // twenty digit count does not fit a 64 bit integer and must be refused, not wrapped
             // or cut to the limit.
             return o.rainStreaks == defaults.rainStreaks && o.reflection == defaults.reflection &&
                    o.galleryPerPlace == defaults.galleryPerPlace && o.cloudCount == defaults.cloudCount;
         }},
        {"[Render]\nRainStreaks=4000\nCloudCount=40\nReflection=100\nReflectedTreeYards=1000\nShadowDarkness=100\n"
         "GalleryPerPlace=64\nTreeSway=200\n",
         true,
         [](const RenderOptions& o) {
             // The upper bounds themselves are accepted, so the limits are inclusive; 1000 yards
             // become 36000 units.
             return o.rainStreaks == 4000 && o.cloudCount == 40 && o.reflection == 100 && o.reflectedTrees == 36000.0f &&
                    o.shadowDarkness == 100 && o.galleryPerPlace == 64 && o.treeSway == 200.0f;
         }},
        {"[Render]\nRainStreaks=12abc\nReflection=\nShadowDarkness= 30 \n", true,
         [&](const RenderOptions& o) {
             // A number followed by letters is refused whole, not read as 12, and an empty value
             // is not taken as zero. Blanks around a number do no harm.
             return o.rainStreaks == defaults.rainStreaks && o.reflection == defaults.reflection && o.shadowDarkness == 30;
         }},
        {"[VO2003]\nVersion=1\n", false, [&](const RenderOptions& o) { return o.rainStreaks == defaults.rainStreaks; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Opening for writing empties the file, so nothing of the previous case remains. It is
        // closed before loading, as the text may otherwise still sit in the stream's buffer.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(c.text, f);
        std::fclose(f);
        // Starts from the defaults, so a key that is refused or absent shows its default
        // afterwards.
        RenderOptions o;
        EXPECT_EQ(LoadRenderOptions(path.c_str(), &o), c.found);
        EXPECT_TRUE(c.holds(o));
    }
    RenderOptions o;
    // A file that does not exist gives the same answer as one without the section.
    EXPECT_FALSE(LoadRenderOptions(dir.File("missing.ini").c_str(), &o));
    // The install's own file has the section.
    EXPECT_TRUE(LoadRenderOptions((std::string(VO_INSTALL_ROOT) + "/Bin/VO2003.ini").c_str(), &o));
}

}  // namespace
