// Course effects: the camera list, the flag on the pin and the slope grid.
#include <cmath>
#include <memory>

#include "engine/CameraPath.h"
#include "engine/CourseEffects.h"
#include "engine/CourseFrames.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "tests/libs/widgets_fixture.h"

namespace {

using widgets_test::CountLit;

// The grid's visibility is the kernel's: a booted one with no course.
class CourseEffects : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        platform::SetFixedStep(10);
        CAnimationCommand().SetGridVisible(false);
    }
    void TearDown() override {
        CAnimationCommand().SetGridVisible(false);
        DisplayFixture::TearDown();
    }
    CMessageManager messages;
    CGolfKernel kernel;
};

int CountColor(const platform::FrameBuffer& fb, const RECT& area, uint32_t rgb) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += (fb.GetPixel(x, y) & 0x00FFFFFFu) == rgb;
    return n;
}

}  // namespace

TEST(CameraManager, OwnsItsCamerasAndForgetsOnesDeletedElsewhere) {
    CMessageManager messages;
    CGolfKernel kernel;
    ASSERT_TRUE(kernel.BootStrap(&messages));
    CCameraManager* cameras = kernel.CameraManager();
    EXPECT_EQ(cameras->CreateCamera(nullptr), -1);
    EXPECT_EQ(cameras->CreateCamera(new BackgroundFrame), 0);
    EXPECT_EQ(cameras->CreateCamera(new BackgroundFrame), 1);
    EXPECT_EQ(cameras->GetNumCameras(), 2);
    // A camera deleted by its shell leaves an empty place, its entry gone;
    // the others keep theirs.
    delete cameras->GetCamera(0);
    EXPECT_EQ(cameras->GetCamera(0), nullptr);
    EXPECT_EQ(cameras->GetRig(0), nullptr);
    ASSERT_NE(cameras->GetCamera(1), nullptr);
    EXPECT_EQ(cameras->IndexOf(cameras->GetCamera(1)), 1);
    // Camera 1 goes with the kernel (the sanitizer build checks it is freed once).
}

TEST(CameraManager, BootedKernelHasOneWithNoCourseCameras) {
    CMessageManager messages;
    CGolfKernel kernel;
    EXPECT_EQ(kernel.CameraManager(), nullptr) << "made at boot";
    ASSERT_TRUE(kernel.BootStrap(&messages));
    ASSERT_NE(kernel.CameraManager(), nullptr);
    EXPECT_EQ(kernel.CameraManager()->GetNumCameras(), 0);
}

TEST(Flag, PinInHoleWhileThePinOutByteIsZero) {
    WavingFlag2 flag;
    for (uint8_t pinOut : {0, 1, 2, 255}) {
        flag.pinOut = pinOut;
        EXPECT_EQ(flag.IsPinInHole(), pinOut == 0) << int(pinOut);
    }
    EXPECT_EQ(flag.GetFlagShadowPtr(), nullptr);
    EXPECT_TRUE(flag.ForceNextFrame());
    EXPECT_FALSE(flag.IsCollidable());
}

TEST_F(CourseEffects, FlagStandsOnThePinWavesAndHides) {
    Animator animator;
    WavingFlag2 flag;
    flag.Move(APosition(0.0f, 0.0f, 400.0f));
    animator.AddAnimation(&flag);
    animator.Step();
    ASSERT_TRUE(animator.Draw());
    CRect drawn = flag.rect;
    ASSERT_FALSE(drawn.IsRectEmpty());
    float bx, by;
    ASSERT_TRUE(ProjectCoursePoint(D3DXVECTOR3(0.0f, 0.0f, 400.0f), bx, by));
    EXPECT_NEAR(drawn.bottom, by, 1.5) << "the pole stands on the pin";
    EXPECT_GT(CountColor(Picture(), drawn, 0xE02020u), 10) << "the red cloth";
    EXPECT_GT(CountColor(Picture(), drawn, 0xF4F4F4u), 3) << "the white pole";
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), CountLit(Picture(), drawn));

    // The cloth moves with time and the flag never ends.
    platform::FrameBuffer before = Picture();
    platform::AdvanceClock(300);
    animator.Step();
    animator.Draw();
    EXPECT_GT(widgets_test::CountDiffering(before, Picture(), drawn), 0);
    platform::AdvanceClock(5000);
    animator.Step();
    EXPECT_FALSE(flag.Done());

    flag.HideFlag();
    EXPECT_TRUE(flag.IsFlagHidden());
    animator.Draw();
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 0);
    flag.ShowFlag();
    animator.Draw();
    EXPECT_GT(CountLit(Picture(), Picture().Bounds()), 0);
    animator.RemoveAnimation(&flag);
}

TEST_F(CourseEffects, ScaleUpAndDownGrowsTheFlagAndReturns) {
    Animator animator;
    WavingFlag2 flag;
    flag.Move(APosition(0.0f, 0.0f, 400.0f));
    animator.AddAnimation(&flag);
    animator.Step();
    animator.Draw();
    int normal = flag.rect.Height();

    flag.ScaleUpAndDown(8.0f);
    platform::AdvanceClock(WavingFlag2::kScaleTime / 2);
    animator.Step();
    animator.Draw();
    EXPECT_GT(flag.CurrentScale(), 7.0f);
    EXPECT_GT(flag.rect.Height(), 4 * normal);

    platform::AdvanceClock(WavingFlag2::kScaleTime);
    animator.Step();
    EXPECT_FLOAT_EQ(flag.CurrentScale(), 1.0f);
    flag.ScaleUpAndDown(-1.0f);
    EXPECT_FLOAT_EQ(flag.scaleGoal, 1.0f) << "refused";
    animator.RemoveAnimation(&flag);
}

TEST_F(CourseEffects, GridVisibilityIsClassWide) {
    EXPECT_FALSE(ColoredGrid::IsVisible());
    EXPECT_TRUE(ColoredGrid::Toggle());
    EXPECT_TRUE(CAnimationCommand().GetGridVisible()) << "one setting with the animation command";
    EXPECT_FALSE(ColoredGrid::Toggle());
    ColoredGrid::SetVisible(true);
    EXPECT_TRUE(ColoredGrid::IsVisible());
}

TEST_F(CourseEffects, GridDrawsSlopeCellsOnlyWhileVisible) {
    Animator animator;
    ColoredGrid grid;
    grid.Place(Position(0.0f, 0.0f, 400.0f));
    animator.AddAnimation(&grid);
    animator.Step();
    animator.Draw();
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 0) << "hidden by default";

    ColoredGrid::Toggle();
    EXPECT_TRUE(grid.NextFrame(0.0f)) << "the switch is a change to draw";
    animator.Draw();
    ASSERT_FALSE(grid.rect.IsRectEmpty());
    EXPECT_GT(CountLit(Picture(), grid.rect), 200);
    float cx, cy;
    ASSERT_TRUE(ProjectCoursePoint(D3DXVECTOR3(0.0f, 0.0f, 400.0f), cx, cy));
    EXPECT_TRUE(grid.rect.PtInRect(CPoint(static_cast<int>(cx), static_cast<int>(cy))));
    EXPECT_EQ(Picture().GetPixel(static_cast<int>(cx), static_cast<int>(cy)), 0xFF000000u) << "cells keep apart";
    float mx, my;
    ASSERT_TRUE(
        ProjectCoursePoint(D3DXVECTOR3(ColoredGrid::kCellSize / 2, 0.0f, 400.0f + ColoredGrid::kCellSize / 2), mx, my));
    uint32_t middle = Picture().GetPixel(static_cast<int>(mx), static_cast<int>(my));
    EXPECT_GT((middle >> 8) & 0xFF, 100u) << "flat ground is green";
    EXPECT_EQ((middle >> 16) & 0xFF, 0u);

    ColoredGrid::SetVisible(false);
    animator.Draw();
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 0);
    animator.RemoveAnimation(&grid);
}

TEST(GridColor, GoesFromGreenThroughYellowToRed) {
    struct Case {
        float slope;
        uint32_t rgb;
    } cases[] = {{0.0f, 0x00FF20u}, {0.02f, 0xFFFF20u}, {0.04f, 0xFF0020u}, {0.5f, 0xFF0020u}, {-1.0f, 0x00FF20u}};
    for (const Case& c : cases) EXPECT_EQ(ColoredGrid::SlopeColor(c.slope) & 0xFFFFFFu, c.rgb) << c.slope;
    ColoredGrid grid;
    EXPECT_FLOAT_EQ(grid.CellSlope(0, 0), 0.0f) << "no course: flat";
    EXPECT_FLOAT_EQ(grid.CellSlope(-1, 99), 0.0f);
}

TEST_F(CourseEffects, MotesDriftAboutTheirCentreForEver) {
    Animator animator;
    Particle1Manager motes;
    motes.Move(APosition(0.0f, 0.0f, 500.0f));
    EXPECT_TRUE(motes.ForceNextFrame());
    for (int i = 0; i < Particle1Manager::kParticles; ++i) {
        APosition p = motes.MoteAt(i, 0.3f);
        EXPECT_LE(std::hypot(p.x, p.z - 500.0f), Particle1Manager::kRadius + 7.0f) << i;
        EXPECT_GE(p.y, 12.0f) << "above the ground";
    }
    animator.AddAnimation(&motes);
    platform::AdvanceClock(1000);
    animator.Step();
    animator.Draw();
    ASSERT_FALSE(motes.rect.IsRectEmpty());
    EXPECT_GT(CountLit(Picture(), motes.rect), 10);
    platform::FrameBuffer before = Picture();
    platform::AdvanceClock(Particle1Manager::kDriftTime * 3 + 500);
    animator.Step();
    animator.Draw();
    EXPECT_FALSE(motes.Done());
    EXPECT_GT(widgets_test::CountDiffering(before, Picture(), Picture().Bounds()), 0) << "still drifting";
    animator.RemoveAnimation(&motes);
}
