// A golfer figure drawn again over its last drawing: the layer and the
// screen show what a drawing from scratch shows, with nothing left behind
// where the figure was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Animate.h"
#include "engine/Animator.h"
#include "engine/BackgroundFrame.h"
#include "engine/BodyUpdate.h"
#include "engine/Display.h"
#include "engine/GolferBody.h"
#include "engine/GolferTextures.h"
#include "engine/ImageRes.h"
#include "engine/Render3D.h"
#include "libs/golfsim/view/BodyMotions.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace view = golfsim::view;
using view::Camera;
using view::CourseView;
using view::GolferMotion;
using view::GolferPose;

namespace {

// The first pixel where the two pictures differ, or (-1, -1).
POINT FirstDifference(const platform::FrameBuffer& a, const platform::FrameBuffer& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return POINT{x, y};
    return POINT{-1, -1};
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Each step moves, turns, poses or hides the figure; the kept layer then
// holds exactly a fresh drawing, and every pixel drawn lies in the area
// given back (the area the next drawing clears).
TEST(FigureRedraw, AKeptLayerHoldsWhatAFreshDrawingHolds) {
    Camera camera;
    camera.eye = {0.0f, 40.0f, -160.0f};
    camera.target = {0.0f, 40.0f, 0.0f};
    camera.fovY = 45.0f;
    auto golfer = [](float x, float facing) {
        view::Golfer g;
        g.at = {x, 0.0f, 0.0f};
        g.facing = facing;
        g.shirt = 0xFF2050C0u;
        return g;
    };
    struct Step {
        const char* what;
        std::vector<view::Golfer> figures;
    };
    view::Golfer swinging = golfer(-10.0f, 0.0f);
    swinging.pose = GolferPose::Swing;
    swinging.swing = view::kSwingTop;
    view::Golfer shifting = golfer(5.0f, 1.0f);
    shifting.motion = GolferMotion::IdleShift;
    shifting.motionTime = 0.7f;
    view::Golfer bigger = golfer(5.0f, 1.0f);
    bigger.scale = 1.3f;
    const Step steps[] = {
        {"first", {golfer(-30.0f, 0.0f)}},
        {"moved right", {golfer(30.0f, 0.0f)}},
        {"turned", {golfer(30.0f, 2.0f)}},
        {"at the top of the swing", {swinging}},
        {"in a motion", {shifting}},
        {"larger", {bigger}},
        {"two at once", {golfer(-40.0f, 0.5f), golfer(40.0f, -0.5f)}},
        {"none", {}},
        {"off the picture", {golfer(900.0f, 0.0f)}},
        {"back", {golfer(0.0f, 0.0f)}},
    };
    CourseView kept, fresh;
    platform::FrameBuffer layer(320, 240, 0u), whole(320, 240, 0u);
    RECT area{0, 0, 0, 0};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        kept.RedrawGolfers(s.figures, camera, &layer, &area);
        whole.Fill(nullptr, 0u);
        fresh.RenderGolfers(s.figures, camera, &whole);
        const POINT d = FirstDifference(layer, whole);
        EXPECT_EQ(d.x, -1) << "differs at " << d.x << "," << d.y;
        int drawn = 0, outside = 0;
        for (int y = 0; y < whole.Height(); ++y)
            for (int x = 0; x < whole.Width(); ++x)
                if (whole.GetPixel(x, y) >> 24) {
                    ++drawn;
                    outside += !Inside(area, x, y);
                }
        EXPECT_EQ(outside, 0) << "drawn pixels outside the area given back";
        if (s.figures.empty() || s.figures[0].at.x > 800.0f) {
            EXPECT_EQ(drawn, 0);
        } else {
            EXPECT_GT(drawn, 500);
        }
    }
}

// The star golfer as the main menu shows it, over a patterned backdrop, on
// a clock of 16 ms a frame: each frame drawn for what changed matches the
// same frame drawn whole, while the figure plays its stance, walks off
// across the picture, turns, fades and hides.
class FigureOnTheAnimator : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetFixedStep(16);
        SetDisplay(&display);
        ASSERT_EQ(S_OK, display.SetMode(SCREENMODE_800x600, BITDEPTH_32, true, true));
        imageres::DefineBitmap(41300, {800, 600, imageres::Look::Background, nullptr});
        background = std::make_unique<AnimatedBackground>(new BackgroundFrame);
        background->SwapAnim(41300, GetBmpInstance(), 0);
        animator.AddAnimation(background.get());
        CGolferData data;
        const int id = data.GetGolferId("Brask");
        ASSERT_GE(id, 0);
        tagGolferBody record;
        record.golferId = static_cast<decltype(record.golferId)>(id);
        ASSERT_TRUE(golfer.GetMesh()->LoadBody(record, false));
        golfer.SetSortOrder(12);
        golfer.GetSkeleton()->OffsetGlobal(0.0f, -46.8f, 219.6f);
        golfer.Rotate(3.14159265f);
        Render3D* renderer = GetGlobalRenderer();
        ASSERT_NE(renderer, nullptr);
        renderer->SetViewer(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(-12, 0, 60), 0);
        animator.AddAnimation(&golfer);
        golfer.SetUpdatable(new BodyMotion(&golfer, view::MotionNumberNamed("Menu Stance"), true));
        animator.UpdateAnimations();
    }
    void TearDown() override {
        animator.FlushAll();
        SetDisplay(nullptr);
        platform::SetFixedStep(0);
    }

    // A frame drawn for what changed, then the same drawn whole: equal.
    void Frame(const char* what) {
        SCOPED_TRACE(what);
        UpdateGlobalClock();
        ASSERT_TRUE(animator.UpdateAnimations());
        platform::FrameBuffer* target = animator.GetTarget();
        ASSERT_NE(target, nullptr);
        const platform::FrameBuffer incremental = *target;
        animator.RefreshRect(static_cast<CRect*>(nullptr));
        animator.Draw();
        const POINT d = FirstDifference(incremental, *target);
        EXPECT_EQ(d.x, -1) << "a stale pixel at " << d.x << "," << d.y;
    }
    // Pixels of the shirt (red, lit or shaded).
    int Shirt() {
        const platform::FrameBuffer& fb = *animator.GetTarget();
        int n = 0;
        for (int y = 0; y < fb.Height(); ++y)
            for (int x = 0; x < fb.Width(); ++x) {
                const uint32_t c = fb.GetPixel(x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                n += r > 50 && r > 3 * g && r > 3 * b;
            }
        return n;
    }

    CDisplay display;
    Animator animator;
    std::unique_ptr<AnimatedBackground> background;
    BodyC golfer;
};

TEST_F(FigureOnTheAnimator, FramesDrawnForWhatChangedMatchFramesDrawnWhole) {
    for (int i = 0; i < 6; ++i) Frame("the stance");
    // Away across the picture in strides of half its width, and back.
    for (float x : {-20.0f, 10.0f, 40.0f, 200.0f, 0.0f}) {
        golfer.GetSkeleton()->OffsetGlobal(x, -46.8f, 219.6f);
        Frame("moved");
    }
    golfer.Rotate(1.0f);
    Frame("turned");
    golfer.SetSwing(view::kSwingTop);
    Frame("swinging");
    golfer.SetSwing(-1.0f);
    golfer.Fade(0.5f);
    Frame("faded");
    golfer.Fade(1.0f);
    golfer.Hide();
    Frame("hidden");
    EXPECT_EQ(Shirt(), 0);
    golfer.Show();
    Frame("shown");
    EXPECT_GT(Shirt(), 200);
}

}  // namespace

namespace {

bool Same(const platform::FrameBuffer& a, const platform::FrameBuffer& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels(), a.Pixels() + static_cast<size_t>(a.Width()) * a.Height(), b.Pixels());
}

// A slow motion (the stance sways a few pixels over its three seconds) is
// drawn again only once it has moved the figure by half a pixel: most
// frames show the picture before, yet over the loop the figure moves. A
// quick one (the intro wave) changes the picture every frame.
TEST_F(FigureOnTheAnimator, ASlowMotionIsDrawnAgainOnlyOnceItMovesTheFigureByHalfAPixel) {
    struct Case {
        const char* motion;
        int skip, frames;  // frames into the motion, then frames watched
        int changedAtMost, changedAtLeast;
    };
    const Case cases[] = {
        {"IntroWave", 40, 30, 30, 20},
        {"Menu Stance", 0, 188, 120, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        golfer.SetUpdatable(new BodyMotion(&golfer, view::MotionNumberNamed(c.motion), true));
        for (int i = 0; i < c.skip; ++i) {
            UpdateGlobalClock();
            animator.UpdateAnimations();
        }
        platform::FrameBuffer before = *animator.GetTarget();
        int changed = 0;
        for (int i = 0; i < c.frames; ++i) {
            UpdateGlobalClock();
            ASSERT_TRUE(animator.UpdateAnimations());
            const platform::FrameBuffer& now = *animator.GetTarget();
            if (!Same(before, now)) ++changed, before = now;
        }
        EXPECT_LE(changed, c.changedAtMost);
        EXPECT_GE(changed, c.changedAtLeast);
    }
}

}  // namespace
