// The camera and render commands over a booted kernel with the demo course:
// cameras made and selected, stored views applied, the editor's save and
// load, the camera drawn as the animator's background, the overhead map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Animator.h"
#include "engine/CameraCommand.h"
#include "engine/CameraPath.h"
#include "engine/Course.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "engine/MachineSettings.h"
#include "engine/Position.h"
#include "engine/MessageManager.h"
#include "engine/RenderCommand.h"
#include "engine/RenderSettings.h"
#include "engine/Texture.h"
#include "engine/ViewPos.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/Units.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/view/CameraRig.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/StoredViews.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewHelpers.h"

using namespace golfsim::view;

namespace {

using golfsim::kYardF;
using testing_support::kCourseFolder;

float Distance(const APosition& a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
float Distance(const APosition& a, const APosition& b) { return Distance(a, Vec3{b.x, b.y, b.z}); }

bool IsSky(uint32_t p) {
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return b > r + 30 && b > g;
}
using testing_support::IsGrass;

void SavePicture(const platform::FrameBuffer& fb, const std::string& name) {
    std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(fb.SavePng(path)) << path;
    std::printf("picture: %s\n", path.c_str());
}

// A booted kernel with the demo course loaded, a software display of
// 1024 x 768, a registry of its own and a clock that moves only when told.
class CameraWorld : public ::testing::Test {
protected:
    CameraWorld()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    void SetUp() override {
        platform::ReloadRegistry();
        platform::SetFixedStep(16);
        previous = GetDisplay();
        SetDisplay(&display);
        ASSERT_EQ(display.SetMode(SCREENMODE_1024x768, BITDEPTH_32, true, true), S_OK);
        ASSERT_TRUE(kernel.BootStrap(&messages));
        CCourseManager* courses = kernel.CourseManager();
        ASSERT_EQ(courses->FindCourses(kCourseFolder.c_str()), 1);
        ASSERT_NE(courses->LoadCourse(courses->GetCourseInfo(0)->GetGuid(), kernel.GameSettings()), nullptr);
        cameras = kernel.CameraManager();
        hole = cameras->HoleOf(1);
        ASSERT_NE(hole, nullptr);
        ASSERT_FALSE(hole->pins.empty());
    }
    void TearDown() override {
        SetDisplay(previous);
        platform::SetFixedStep(0);
        platform::ReloadRegistry();
    }

    APosition Tee() const { return hole->tees[0]; }
    APosition Pin() const { return hole->pins[0]; }
    // Lets any flight end.
    static void Settle() { platform::AdvanceClock(60000); }

    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
    CDisplay display;
    CDisplay* previous = nullptr;
    CMessageManager messages;
    CGolfKernel kernel;
    CCameraManager* cameras = nullptr;
    const coursestore::HoleDef* hole = nullptr;
};

}  // namespace

TEST_F(CameraWorld, CreateMakesAndSelectsACameraAtTheFirstTee) {
    CCameraCommand none;
    EXPECT_EQ(none.GetCamera(), nullptr);
    EXPECT_FALSE(none.Select(0));
    EXPECT_EQ(none.GetPosition(), nullptr);
    EXPECT_EQ(none.MoveForward(10.0f, 0.0f), 0);
    EXPECT_FALSE(none.Create(nullptr));

    CCameraCommand first, second;
    ASSERT_TRUE(first.Create(new BackgroundFrame));
    ASSERT_TRUE(second.Create(new BackgroundFrame));
    EXPECT_NE(first.GetCamera(), nullptr);
    EXPECT_NE(first.GetCamera(), second.GetCamera());
    EXPECT_FALSE(second.Select(2));
    EXPECT_EQ(second.GetCamera(), cameras->GetCamera(1));
    ASSERT_TRUE(second.Select(0));
    EXPECT_EQ(second.GetCamera(), first.GetCamera());

    // No game yet: behind the first hole's tee, looking down the hole.
    const APosition* eye = first.GetPosition();
    ASSERT_NE(eye, nullptr);
    EXPECT_LT(Distance(*eye, Tee()), 10 * kYardF);
    EXPECT_LT(Distance(*eye, Pin()) - Distance(Tee(), Pin()), 10 * kYardF);
    EXPECT_GT(Distance(*eye, Pin()), Distance(Tee(), Pin()));
}

TEST_F(CameraWorld, DefaultViewReadsTheStoreOfTheDisplayKindAndFliesThere) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    ASSERT_FALSE(display.IsHardware());
    EXPECT_EQ(camera.DefaultView(10), 0);
    EXPECT_EQ(camera.DefaultView(-1), 0);

    ASSERT_EQ(camera.DefaultView(4), 1);
    EXPECT_TRUE(platform::RegReadBinary(HKEY_CURRENT_USER, kSoftwareCameraViewKey, "4").has_value());
    EXPECT_FALSE(platform::RegReadBinary(HKEY_CURRENT_USER, kCameraViewKey, "4").has_value());
    EXPECT_TRUE(camera.IsTransition());
    platform::AdvanceClock(749);
    EXPECT_TRUE(camera.IsTransition());
    platform::AdvanceClock(1);
    EXPECT_FALSE(camera.IsTransition());
    // Behind the green: 8 yards up, 30 beyond the pin.
    EXPECT_NEAR(Distance(*camera.GetPosition(), Pin()), std::hypot(8 * kYardF, 30 * kYardF), 1.0f);
    EXPECT_GT(Distance(*camera.GetPosition(), Tee()), Distance(Pin(), Tee()));

    // A view the player stored wins over the default.
    ViewSettings mine;
    DefaultViewSettings(4, &mine);
    mine.secondListSelection = 0;
    mine.position = APosition(0.0f, 20 * kYardF, -50 * kYardF);
    ASSERT_TRUE(StoreView(4, false, mine));
    ASSERT_EQ(camera.DefaultView(4), 1);
    EXPECT_FALSE(camera.IsTransition());
    EXPECT_NEAR(Distance(*camera.GetPosition(), Pin()), std::hypot(20 * kYardF, 50 * kYardF), 1.0f);
    EXPECT_LT(Distance(*camera.GetPosition(), Tee()), Distance(Pin(), Tee()));
}

TEST_F(CameraWorld, TheEditorsSavedViewComesBackAsItWasFlown) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    ViewSettings record;
    ASSERT_TRUE(LoadStoredView(1, false, &record));
    camera.MoveToView(&record);
    Settle();
    // Fly it the way the editor's pads do.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(camera.MoveForward(11.0f, 0.0f), 1);
    EXPECT_EQ(camera.MoveLeft(30.0f, 0.0f), 1);
    EXPECT_EQ(camera.MoveDown(50.0f, 0.0f), 1);
    EXPECT_EQ(camera.Pitch(-0.3f, 0.0f, TransitionStartType(0)), 1);
    EXPECT_EQ(camera.Pan(0.2f, 0.0f, TransitionStartType(0)), 1);
    APosition flown = *camera.GetPosition();

    ObjectType target, attach;
    APosition position, second;
    float pan = 0.0f, pitch = 0.0f;
    camera.GetLastCameraData(target, attach, position, second, pan, pitch);
    EXPECT_EQ(static_cast<int>(attach), kAnchorBall);
    EXPECT_NEAR(pan, 0.2f, 1e-5f);
    EXPECT_NEAR(pitch, -0.3f, 1e-5f);

    // Save as the editor does: offsets 4 and 8 from the current camera, second position cleared.
    camera.CalculateCameraParamsFromCurrent(record.position, record.cameraParam1, record.cameraParam2);
    EXPECT_NEAR(record.position.x, position.x, 1e-3f);
    EXPECT_NEAR(record.position.z, position.z, 1e-3f);
    record.secondPosition = APosition(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(StoreView(7, false, record));

    ASSERT_EQ(camera.DefaultView(0), 1);
    Settle();
    EXPECT_GT(Distance(*camera.GetPosition(), flown), 5 * kYardF);
    ASSERT_EQ(camera.DefaultView(7), 1);
    Settle();
    EXPECT_LT(Distance(*camera.GetPosition(), flown), 0.1f);
    camera.GetLastCameraData(target, attach, position, second, pan, pitch);
    EXPECT_NEAR(pan, 0.2f, 1e-5f);
    EXPECT_NEAR(pitch, -0.3f, 1e-5f);
}

TEST_F(CameraWorld, TheViewedPlayersBallAnchorsTheViews) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    Scene scene;
    scene.hole = 1;
    scene.hasPin = true;
    scene.pin = {Pin().x, Pin().y, Pin().z};
    Vec3 first{Tee().x, Tee().y, Tee().z};
    // The second player's ball lies half way to the pin.
    Vec3 second{(Tee().x + Pin().x) / 2, (Tee().y + Pin().y) / 2, (Tee().z + Pin().z) / 2};
    scene.balls = {first, second};
    cameras->SetScene(scene);
    camera.SelectGame(0);
    camera.SelectPlayer(1);
    ASSERT_EQ(camera.DefaultView(8), 1);  // low behind the ball
    Settle();
    const APosition* eye = camera.GetPosition();
    EXPECT_NEAR(Distance(*eye, second), std::hypot(0.6f * kYardF, 4 * kYardF), 1.0f);
    EXPECT_GT(Distance(*eye, scene.pin), Distance(APosition(second.x, second.y, second.z), scene.pin));
}

// The team-shot preview: attached to the golfer's ball object (type 5) the
// eye rides behind that golfer's ball (drawn or not, the camera knows each
// golfer's ball), and the ball stays in the picture through the preview's
// aim at the landing area and its tilt.
TEST_F(CameraWorld, TheGolfersBallObjectTakesTheCameraAndStaysInThePicture) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    Scene scene;
    scene.hole = 1;
    scene.hasPin = true;
    scene.pin = {Pin().x, Pin().y, Pin().z};
    Vec3 first{Tee().x, Tee().y, Tee().z};
    Vec3 second{(Tee().x + Pin().x) / 2, (Tee().y + Pin().y) / 2, (Tee().z + Pin().z) / 2};
    // The first golfer's ball is lifted: only the second is drawn.
    scene.balls = {second};
    scene.viewBalls = {first, second};
    cameras->SetScene(scene);
    camera.SelectGame(0);
    camera.SelectPlayer(1);
    const APosition ball(second.x, second.y, second.z);
    const auto none = static_cast<TransitionStartType>(0);
    ASSERT_EQ(camera.Attach(static_cast<ObjectType>(5), 0.0f, APosition(0.0f, 50.0f, -280.0f), PathType(0), none, 0), 1);
    const APosition eye = *camera.GetPosition();
    EXPECT_NEAR(Distance(eye, ball), std::hypot(50.0f, 280.0f), 1.0f);
    EXPECT_GT(Distance(eye, scene.pin), Distance(ball, scene.pin)) << "behind the ball";
    ObjectType target{}, attach{};
    APosition position, secondPosition;
    float pan = 0.0f, pitch = 0.0f;
    camera.GetLastCameraData(target, attach, position, secondPosition, pan, pitch);
    EXPECT_EQ(static_cast<int>(attach), 5);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(camera.ProjectPoint(ball, 1024, 768, x, y)) << "the ball is looked at";
    ASSERT_EQ(camera.Target(static_cast<ObjectType>(2), 0.0f, PathType(0), none), 1);
    ASSERT_EQ(camera.Pitch(0.13962635f, 0.0f, none), 1);
    EXPECT_LT(Distance(*camera.GetPosition(), eye), 0.1f) << "the eye stays on the ball";
    camera.GetLastCameraData(target, attach, position, secondPosition, pan, pitch);
    EXPECT_NEAR(pitch, 0.13962635f, 1e-5f) << "the tilt comes back as it was set";
    ASSERT_TRUE(camera.ProjectPoint(ball, 1024, 768, x, y));
    EXPECT_GT(x, 1024 * 0.25f);
    EXPECT_LT(x, 1024 * 0.75f);
    // Below the selection panel at the top of the screen, above the bottom edge.
    EXPECT_GT(y, 768 * 0.3f);
    EXPECT_LT(y, 768 * 0.85f);
    // Unknown object types are still refused.
    for (int refused : {3, 4, 6, -1})
        EXPECT_EQ(camera.Attach(static_cast<ObjectType>(refused), 0.0f, APosition(), PathType(0), none, 0), 0) << refused;
}

// The flag's cloth held still while it lives (a waving flag redraws the view).
// The flag held still, and with it everything else that moves on its own
// (drifting clouds, swaying trees, the gallery).
struct StillFlag {
    explicit StillFlag(bool clouds = false) {
        if (CRenderSettings* rs = CSystemCommand().GetRenderSettings()) {
            rs->WavingFlag(false);
            rs->AllowClouds(clouds);
            rs->AnimatedTrees(false);
            rs->AnimatedGallery(false);
        }
    }
    ~StillFlag() {
        if (CRenderSettings* rs = CSystemCommand().GetRenderSettings()) {
            rs->WavingFlag(true);
            rs->AllowClouds(true);
            rs->AnimatedTrees(true);
            rs->AnimatedGallery(true);
        }
    }
};

TEST_F(CameraWorld, TheCameraDrawsTheCourseAsTheAnimatorsBackground) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    Animator animator;
    camera.GetCamera()->SetAnimator(&animator);
    ASSERT_TRUE(animator.Draw());
    platform::FrameBuffer* picture = animator.GetTarget();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 1024);
    SavePicture(*picture, "camera_first_tee.png");
    for (int x : {10, 512, 1013}) {
        EXPECT_TRUE(IsSky(picture->GetPixel(x, 4))) << std::hex << picture->GetPixel(x, 4);
        EXPECT_TRUE(IsGrass(picture->GetPixel(x, 760))) << std::hex << picture->GetPixel(x, 760);
    }
    // The pin stands where the camera projects it.
    CameraRig* rig = cameras->GetRig(0);
    ASSERT_NE(rig, nullptr);
    float px, py;
    ASSERT_TRUE(CourseView::Project(rig->ViewCamera(GetGlobalClock()), 1024, 768, {Pin().x, Pin().y + 20.0f, Pin().z},
                                    &px, &py));
    EXPECT_EQ(picture->GetPixel(static_cast<int>(px), static_cast<int>(py)), colors::kPole);

    // Nothing changed (the flag held still): nothing drawn. Moved: drawn
    // again, and differently.
    StillFlag still;
    animator.Step();
    ASSERT_TRUE(animator.Draw());
    platform::AdvanceClock(100);
    animator.Step();
    ASSERT_TRUE(animator.Draw());
    EXPECT_TRUE(animator.GetPaintedRect().IsRectEmpty());
    uint32_t before = picture->GetPixel(512, 500);
    ASSERT_EQ(camera.MoveUp(40 * kYardF, 0.0f), 1);
    ASSERT_EQ(camera.Pitch(-0.6f, 0.0f, TransitionStartType(0)), 1);
    animator.Step();
    ASSERT_TRUE(animator.Draw());
    EXPECT_EQ(animator.GetPaintedRect(), CRect(0, 0, 1024, 768));
    EXPECT_TRUE(IsGrass(picture->GetPixel(512, 200)));
    EXPECT_NE(picture->GetPixel(512, 500), before);
    SavePicture(*picture, "camera_looking_down.png");

    // Letterbox bars close in from the top and the bottom.
    EXPECT_EQ(camera.LetterBox(1.0f, 0.0f, TransitionStartType(0)), 1);
    animator.Step();
    ASSERT_TRUE(animator.Draw());
    EXPECT_EQ(picture->GetPixel(512, 10), 0xFF000000u);
    EXPECT_EQ(picture->GetPixel(512, 760), 0xFF000000u);
    EXPECT_TRUE(IsGrass(picture->GetPixel(512, 384)));
    camera.GetCamera()->SetAnimator(nullptr);
}

// At the tee at rest (the flag waving, the golfer waggling at address, the
// settings' own detail), each frame draws and paints again only the areas
// of what moved: a small part of the screen, and the view is never drawn
// or painted whole; a camera move draws and paints it all again.
TEST_F(CameraWorld, AtTheTeeAtRestOnlyWhatMovesIsPainted) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    Animator animator;
    camera.GetCamera()->SetAnimator(&animator);
    Scene scene;
    scene.hole = hole->number;
    scene.hasPin = true;
    scene.pin = {Pin().x, Pin().y, Pin().z};
    scene.balls.push_back({Tee().x, Tee().y + 0.84f, Tee().z});
    golfsim::view::Golfer golfer;
    golfer.at = {Tee().x - kAddressStance, Tee().y, Tee().z};
    golfer.pose = GolferPose::Swing;
    golfer.motion = GolferMotion::Waggle;
    scene.golfers.push_back(golfer);
    cameras->SetScene(scene);
    platform::AdvanceClock(5000);  // the camera settles
    animator.Step();
    ASSERT_TRUE(animator.Draw());
    const int whole = cameras->ViewsDrawnWhole();
    const int64_t screen = 1024 * 768;
    int64_t most = 0, drawnBefore = cameras->PixelsDrawnByParts();
    const int64_t first = drawnBefore;
    int frames = 0, paintedAll = 0;
    for (int frame = 0; frame < 60; ++frame) {
        platform::AdvanceClock(16);
        scene.golfers[0].motionTime += 0.016f;
        cameras->SetScene(scene);
        animator.Step();
        ASSERT_TRUE(animator.Draw());
        const int64_t drawn = cameras->PixelsDrawnByParts() - drawnBefore;
        drawnBefore = cameras->PixelsDrawnByParts();
        most = std::max(most, drawn);
        frames += drawn > 0;
        paintedAll += animator.GetPaintedRect() == CRect(0, 0, 1024, 768);
    }
    EXPECT_EQ(cameras->ViewsDrawnWhole(), whole) << "the view drawn whole at rest";
    EXPECT_EQ(paintedAll, 0) << "frames painted whole";
    EXPECT_GE(frames, 30) << "the golfer and the flag move";
    EXPECT_LT(most, screen / 8) << "the largest area drawn again in a frame";
    EXPECT_LT((drawnBefore - first) / 60, screen / 10) << "the area drawn again in a frame on average";
    // A camera move draws the view whole and paints all of it.
    ASSERT_EQ(camera.MoveUp(10 * kYardF, 0.0f), 1);
    animator.Step();
    ASSERT_TRUE(animator.Draw());
    EXPECT_EQ(animator.GetPaintedRect(), CRect(0, 0, 1024, 768));
    EXPECT_EQ(cameras->ViewsDrawnWhole(), whole + 1);
    camera.GetCamera()->SetAnimator(nullptr);
    cameras->ClearScene();
}

// Each frame brings the shown camera's view up to date once, whether the
// camera rests at the tee with the golfer waggling or turns: its painting
// takes the picture its update prepared, and paints the view as it is.
TEST_F(CameraWorld, TheViewIsPreparedOnceAFrame) {
    struct Case {
        const char* name;
        bool turning;
    };
    for (const Case& c : {Case{"at rest", false}, Case{"turning", true}}) {
        SCOPED_TRACE(c.name);
        CCameraCommand camera;
        ASSERT_TRUE(camera.Create(new BackgroundFrame));
        Animator animator;
        camera.GetCamera()->SetAnimator(&animator);
        Scene scene;
        scene.hole = hole->number;
        scene.hasPin = true;
        scene.pin = {Pin().x, Pin().y, Pin().z};
        golfsim::view::Golfer golfer;
        golfer.at = {Tee().x - kAddressStance, Tee().y, Tee().z};
        golfer.pose = GolferPose::Swing;
        golfer.motion = GolferMotion::Waggle;
        scene.golfers.push_back(golfer);
        cameras->SetScene(scene);
        platform::AdvanceClock(5000);  // the camera settles
        animator.Step();
        ASSERT_TRUE(animator.Draw());
        if (c.turning) ASSERT_EQ(camera.Pan(0.6f, 2.0f, TransitionStartType(0)), 1);
        int painted = 0;
        for (int frame = 0; frame < 30; ++frame) {
            SCOPED_TRACE(frame);
            platform::AdvanceClock(16);
            scene.golfers[0].motionTime += 0.016f;
            cameras->SetScene(scene);
            const long before = cameras->ViewPreparations();
            animator.Step();
            ASSERT_TRUE(animator.Draw());
            EXPECT_EQ(cameras->ViewPreparations() - before, 1) << "preparations of the view in a frame";
            painted += !animator.GetPaintedRect().IsRectEmpty();
        }
        EXPECT_EQ(painted, 30) << "the golfer moves in every frame";
        // What was painted is the view as it stands now.
        platform::FrameBuffer direct(1024, 768);
        ASSERT_TRUE(camera.GetCamera()->PaintView(&direct, CRect(0, 0, 1024, 768)));
        const platform::FrameBuffer* picture = animator.GetTarget();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(std::equal(direct.Pixels(), direct.Pixels() + 1024 * 768, picture->Pixels()));
        camera.GetCamera()->SetAnimator(nullptr);
        cameras->ClearScene();
    }
}

// A repaint clipped to a small area (a panel changed over the view) redraws
// the view only there: what other screens drew elsewhere stays.
TEST_F(CameraWorld, AClippedRepaintTouchesOnlyTheClip) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    platform::FrameBuffer target(1024, 768);
    const uint32_t kMarker = 0xFF123456u;
    target.Fill(nullptr, kMarker);
    RECT clip{500, 700, 600, 760};
    target.SetClip(&clip);
    ASSERT_TRUE(camera.GetCamera()->PaintView(&target, CRect(0, 0, 1024, 768)));
    target.SetClip(nullptr);
    EXPECT_EQ(target.GetPixel(512, 200), kMarker) << "outside the clip";
    EXPECT_EQ(target.GetPixel(10, 10), kMarker);
    EXPECT_TRUE(IsGrass(target.GetPixel(550, 740))) << std::hex << target.GetPixel(550, 740);
}

// While the camera and the scene stay as they were, any repaint (whole or
// clipped) copies the last picture; a moved camera or a new scene draws the
// view again.
TEST_F(CameraWorld, AStillViewIsCopiedUntilTheCameraOrSceneChanges) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    ::Camera* view = camera.GetCamera();
    const CRect all(0, 0, 1024, 768);
    platform::FrameBuffer target(1024, 768);
    auto same = [](const platform::FrameBuffer& a, const platform::FrameBuffer& b) {
        return std::equal(a.Pixels(), a.Pixels() + 1024 * 768, b.Pixels());
    };
    StillFlag still;
    ASSERT_TRUE(view->PaintView(&target, all));
    const int drawn = cameras->ViewsDrawn();
    platform::FrameBuffer first(1024, 768);
    first.Blit(0, 0, target);
    EXPECT_TRUE(IsSky(first.GetPixel(512, 4)));

    platform::AdvanceClock(500);
    target.Fill(nullptr, 0xFF123456u);
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_EQ(cameras->ViewsDrawn(), drawn) << "a still camera's whole repaint";
    EXPECT_TRUE(same(target, first));
    RECT clip{100, 600, 300, 700};
    target.Fill(nullptr, 0xFF123456u);
    target.SetClip(&clip);
    ASSERT_TRUE(view->PaintView(&target, all));
    target.SetClip(nullptr);
    EXPECT_EQ(cameras->ViewsDrawn(), drawn) << "a clipped repaint";
    EXPECT_EQ(target.GetPixel(150, 650), first.GetPixel(150, 650));
    EXPECT_EQ(target.GetPixel(150, 100), 0xFF123456u);

    // Moved: drawn again, and differently.
    ASSERT_EQ(camera.MoveUp(40 * kYardF, 0.0f), 1);
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_EQ(cameras->ViewsDrawn(), drawn + 1);
    EXPECT_FALSE(same(target, first));
    platform::FrameBuffer moved(1024, 768);
    moved.Blit(0, 0, target);

    // A new scene (a ball in front of the tee): drawn again, with the ball.
    Scene scene;
    scene.hole = hole->number;
    scene.hasPin = true;
    scene.pin = {Pin().x, Pin().y, Pin().z};
    scene.balls.push_back({Tee().x, Tee().y + 0.84f, Tee().z});
    cameras->SetScene(scene);
    const int beforeScene = cameras->ViewsDrawn();
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_EQ(cameras->ViewsDrawn(), beforeScene + 1);
    // And still again: copied.
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_EQ(cameras->ViewsDrawn(), beforeScene + 1);
    // The same scene set again, as every frame of a golfer waiting at the
    // tee sets it (its time moved on): nothing to draw, copied.
    platform::AdvanceClock(500);
    scene.time += 0.5f;
    cameras->SetScene(scene);
    EXPECT_FALSE(cameras->NeedsRedraw(view)) << "the same scene again";
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_EQ(cameras->ViewsDrawn(), beforeScene + 1) << "the same scene again";
    // A golfer in it, by the pin: drawn again (what moves, over the kept
    // still picture), and shown.
    platform::FrameBuffer before(1024, 768);
    before.Blit(0, 0, target);
    scene.golfers.emplace_back();
    scene.golfers.back().at = {Pin().x - 30.0f, Pin().y, Pin().z};
    cameras->SetScene(scene);
    EXPECT_TRUE(cameras->NeedsRedraw(view)) << "a golfer came";
    const int whole = cameras->ViewsDrawnWhole();
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_EQ(cameras->ViewsDrawn(), beforeScene + 2);
    EXPECT_EQ(cameras->ViewsDrawnWhole(), whole) << "only what moves is drawn again";
    EXPECT_FALSE(same(target, before));
    cameras->ClearScene();
}

TEST_F(CameraWorld, OverheadMapTexelsAndWorldPointsConvertBothWays) {
    RenderCommand render;
    int x = 0, y = 0;
    EXPECT_EQ(render.GetTexture(), nullptr);
    render.GetXYCoordinate(Pin(), 1.0f, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);

    render.GetOverheadView(1);
    CachableTextureC* texture = render.GetTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->Width(), CCameraManager::kOverheadSize);
    ASSERT_EQ(texture->Height(), CCameraManager::kOverheadSize);
    SavePicture(*texture->Image(), "overhead_hole1.png");

    const coursestore::CourseDef* course = cameras->Course();
    ASSERT_NE(course, nullptr);
    const int texels[][2] = {{0, 0}, {10, 200}, {128, 128}, {255, 255}, {200, 31}};
    for (const auto& t : texels) {
        SCOPED_TRACE(std::to_string(t[0]) + "," + std::to_string(t[1]));
        APosition world;
        render.GetWorldCoordinate(t[0], t[1], world);
        EXPECT_FLOAT_EQ(world.y, golfsim::course::HeightAt(course->terrain, world.x, world.z, nullptr));
        EXPECT_FLOAT_EQ(render.GetTerrainHeightXZ(world.x, world.z), world.y);
        render.GetXYCoordinate(world, 1.0f, x, y);
        EXPECT_EQ(x, t[0]);
        EXPECT_EQ(y, t[1]);
        render.GetXYCoordinate(world, 1.5f, x, y);
        EXPECT_EQ(x, static_cast<int>(std::floor((t[0] + 0.5f) * 1.5f)));
        EXPECT_EQ(y, static_cast<int>(std::floor((t[1] + 0.5f) * 1.5f)));
    }
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        render.GetXYCoordinate(Pin(), bad, x, y);
        EXPECT_EQ(x, -1) << bad;
    }
    // Tee and pin lie on the map, the pin's flag at its texel.
    render.GetXYCoordinate(Tee(), 1.0f, x, y);
    EXPECT_TRUE(x >= 0 && x < 256 && y >= 0 && y < 256) << x << "," << y;
    render.GetXYCoordinate(Pin(), 1.0f, x, y);
    ASSERT_TRUE(x >= 0 && x < 256 && y >= 0 && y < 256) << x << "," << y;
    EXPECT_EQ(texture->Image()->GetPixel(x, y - 5), colors::kPole);

    render.SetOverheadLeftBuffer(17);
    EXPECT_EQ(RenderCommand().GetOverheadLeftBuffer(), 17);
}

TEST_F(CameraWorld, SetCameraTurnsCameraZeroToTheMapPointUntilReset) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    Settle();
    RenderCommand render;
    render.GetOverheadView(1);
    float panBefore = camera.GetCamera()->GetOrientation()->y;

    APosition expected;
    render.GetWorldCoordinate(200, 40, expected);
    APosition point = render.SetCamera(200, 40, 1);
    EXPECT_FLOAT_EQ(point.x, expected.x);
    EXPECT_FLOAT_EQ(point.z, expected.z);
    golfsim::view::Camera view = cameras->GetRig(0)->ViewCamera(GetGlobalClock());
    Vec3 look{view.target.x - view.eye.x, view.target.y - view.eye.y, view.target.z - view.eye.z};
    Vec3 to{point.x - view.eye.x, point.y - view.eye.y, point.z - view.eye.z};
    float cosine = (look.x * to.x + look.y * to.y + look.z * to.z) /
                   (std::hypot(look.x, look.y, look.z) * std::hypot(to.x, to.y, to.z));
    EXPECT_GT(cosine, 0.9999f);

    render.ResetCamera();
    EXPECT_FLOAT_EQ(camera.GetCamera()->GetOrientation()->y, panBefore);
}

TEST(CameraKernel, WithoutAKernelEveryCommandAnswersNotAvailable) {
    ASSERT_EQ(CGolfKernel::GetKernel(), nullptr);
    CCameraCommand camera;
    BackgroundFrame frame;
    EXPECT_FALSE(camera.Create(&frame));
    EXPECT_EQ(camera.DefaultView(1), 0);
    EXPECT_FALSE(camera.IsTransition());
    RenderCommand render;
    EXPECT_EQ(render.GetTerrainHeightXZ(10.0f, 10.0f), 0.0f);
    EXPECT_EQ(render.GetTexture(), nullptr);
}

namespace {

// While the viewed golfer's ball flies, a camera on the ball (attached to
// it or looking at it) reports the ball in flight, a special view; one on
// the pin does not, nor one following another golfer's ball.
TEST_F(CameraWorld, ACameraOnTheFlyingBallReportsTheBallInFlight) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    ::Camera* view = camera.GetCamera();
    auto scene = [&](std::vector<bool> flying) {
        golfsim::view::Scene s;
        s.hasPin = true;
        s.pin = {Pin().x, Pin().y, Pin().z};
        for (size_t i = 0; i < flying.size(); ++i) s.viewBalls.push_back({Tee().x, Tee().y + 200.0f, Tee().z});
        s.flying = std::move(flying);
        cameras->SetScene(s);
    };
    auto kinds = [&] { return std::pair(view->GetAttachment()->GetKind(), view->GetTarget()->GetKind()); };
    ASSERT_EQ(kinds().first, PositionalObject::kBall);
    const int32_t looks = kinds().second;

    scene({true});
    EXPECT_EQ(kinds(), std::pair(static_cast<int32_t>(PositionalObject::kBallInFlight), looks));
    EXPECT_TRUE(PositionalObject::IsSpecialKind(kinds().first));
    scene({false, true});
    EXPECT_EQ(kinds().first, PositionalObject::kBall) << "another golfer's ball flies";
    cameras->SelectPlayer(0, 1);
    EXPECT_EQ(kinds().first, PositionalObject::kBallInFlight) << "the camera now follows that golfer";
    cameras->SelectPlayer(0, 0);
    scene({false});
    EXPECT_EQ(kinds().first, PositionalObject::kBall) << "landed";

    cameras->GetRig(0)->Target(golfsim::view::kAnchorBall, {}, 0.0f, GetGlobalClock());
    scene({true});
    EXPECT_EQ(kinds().second, PositionalObject::kBallInFlight) << "looking at the ball";
    camera.ViewFlagDynamic();
    Settle();
    cameras->SyncCamera(0);
    EXPECT_EQ(kinds(), std::pair(static_cast<int32_t>(PositionalObject::kPin), static_cast<int32_t>(PositionalObject::kPin)))
        << "the flag view stays on the pin";
}

// The camera names the kinds of what it is attached to and looks at; the
// flag waving, or growing for the flag view, draws the view again.
TEST_F(CameraWorld, ReportsViewKindsAndRedrawsForTheFlag) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    ::Camera* view = camera.GetCamera();
    ASSERT_NE(view->GetAttachment(), nullptr);
    ASSERT_NE(view->GetTarget(), nullptr);
    EXPECT_EQ(view->GetAttachment()->GetKind(), PositionalObject::kBall);
    EXPECT_FALSE(PositionalObject::IsSpecialKind(view->GetTarget()->GetKind()));
    camera.ViewFlagDynamic();
    platform::AdvanceClock(5000);
    cameras->SyncCamera(0);
    EXPECT_EQ(view->GetTarget()->GetKind(), PositionalObject::kPin);

    platform::FrameBuffer target(1024, 768);
    const CRect all(0, 0, 1024, 768);
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_FALSE(cameras->NeedsRedraw(view));
    platform::AdvanceClock(100);
    EXPECT_TRUE(cameras->NeedsRedraw(view)) << "the cloth moved";
    {
        // Drifting clouds draw the view again as time passes.
        StillFlag clouds(true);
        ASSERT_TRUE(view->PaintView(&target, all));
        platform::AdvanceClock(100);
        EXPECT_TRUE(cameras->NeedsRedraw(view)) << "the clouds moved";
    }
    {
        StillFlag still;
        ASSERT_TRUE(view->PaintView(&target, all));
        platform::AdvanceClock(100);
        EXPECT_FALSE(cameras->NeedsRedraw(view)) << "a still cloth";
        WavingFlag2* flag = CGolfKernel::GetKernel()->CourseManager()->GetCourse()->GetWavingFlag();
        ASSERT_NE(flag, nullptr);
        flag->ScaleUpAndDown(8.0f);
        platform::AdvanceClock(100);
        EXPECT_TRUE(cameras->NeedsRedraw(view)) << "the flag grows";
        const int drawn = cameras->ViewsDrawn();
        ASSERT_TRUE(view->PaintView(&target, all));
        EXPECT_EQ(cameras->ViewsDrawn(), drawn + 1);
        platform::AdvanceClock(WavingFlag2::kScaleTime);
        ASSERT_TRUE(view->PaintView(&target, all));
        flag->HideFlag();
        EXPECT_TRUE(cameras->NeedsRedraw(view)) << "the flag hidden";
        flag->ShowFlag();
    }
}

// In the display's static mode the view is drawn again only when it
// changes: the flag's cloth holds still.
TEST_F(CameraWorld, StaticModeHoldsTheViewStill) {
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    ::Camera* view = camera.GetCamera();
    camera.ViewFlagDynamic();
    platform::AdvanceClock(5000);
    cameras->SyncCamera(0);
    platform::FrameBuffer target(640, 480);
    const CRect all(0, 0, 640, 480);
    CAnimationCommand animation;
    animation.SetStatic();
    ASSERT_TRUE(view->PaintView(&target, all));
    platform::AdvanceClock(100);
    EXPECT_FALSE(cameras->NeedsRedraw(view)) << "static";
    animation.SetDynamic();
    EXPECT_TRUE(cameras->NeedsRedraw(view)) << "dynamic: the cloth moves again";
    ASSERT_TRUE(view->PaintView(&target, all));
    platform::AdvanceClock(100);
    EXPECT_TRUE(cameras->NeedsRedraw(view));
}

}  // namespace

namespace {

// Pixels that differ between two pictures of the same size.
int Differ(const platform::FrameBuffer& a, const platform::FrameBuffer& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// A golfer's ball on the green of the hole, 20 ft short of the pin on the
// line from the tee.
Scene SceneOnTheGreen(const coursestore::HoleDef& hole) {
    const APosition pin = hole.pins[0], tee = hole.tees[0];
    const float dx = tee.x - pin.x, dz = tee.z - pin.z, d = std::hypot(dx, dz);
    Scene scene;
    scene.hole = hole.number;
    scene.hasPin = true;
    scene.pin = {pin.x, pin.y, pin.z};
    const float x = pin.x + dx / d * 240.0f, z = pin.z + dz / d * 240.0f;
    scene.balls.push_back({x, golfsim::course::HeightAt(CGolfKernel::GetKernel()->CameraManager()->Course()->terrain,
                                                        hole, x, z, nullptr) + 0.84f, z});
    return scene;
}

}  // namespace

// The course lays its slope grid on the green of the hole being played; the
// course view draws it, see-through and under the flag, while it is shown,
// and not once it is hidden or the course has gone on to another hole. The
// grid display option shows it by where the viewed ball lies unless the
// player asked for it.
TEST_F(CameraWorld, TheSlopeGridLiesOnTheGreenWhileShownAndFollowsTheHole) {
    StillFlag still;
    CCourse* course = kernel.CourseManager()->GetCourse();
    ASSERT_TRUE(course->LoadHole(1));
    ColoredGrid* grid = course->GetColoredGrid();
    ASSERT_NE(grid, nullptr) << "made with the hole";
    EXPECT_FLOAT_EQ(grid->centre.x, Pin().x);
    EXPECT_FLOAT_EQ(grid->centre.z, Pin().z);
    const Scene scene = SceneOnTheGreen(*hole);
    ASSERT_TRUE(course->CurrentHole()->LieAt(scene.balls[0].x, scene.balls[0].z) & LIE_GREEN);
    cameras->SetScene(scene);
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    ::Camera* view = camera.GetCamera();
    const CRect all(0, 0, 800, 600);
    platform::FrameBuffer plain(800, 600), laid(800, 600), target(800, 600);
    ColoredGrid::SetVisible(false);
    ASSERT_TRUE(view->PaintView(&plain, all));
    SavePicture(plain, "grid_hidden.png");

    ColoredGrid::Toggle();
    EXPECT_TRUE(cameras->NeedsRedraw(view)) << "the grid came up";
    ASSERT_TRUE(view->PaintView(&laid, all));
    SavePicture(laid, "grid_shown.png");
    EXPECT_GT(Differ(plain, laid), 800 * 600 / 10) << "the cells cover the green in front of the golfer";
    // See-through: the grass under a cell is tinted, not painted over; the
    // pole stands over the grid.
    CameraRig* rig = cameras->GetRig(0);
    ASSERT_NE(rig, nullptr);
    float px, py;
    ASSERT_TRUE(CourseView::Project(rig->ViewCamera(GetGlobalClock()), 800, 600, {Pin().x, Pin().y + 20.0f, Pin().z},
                                    &px, &py));
    EXPECT_EQ(laid.GetPixel(static_cast<int>(px), static_cast<int>(py)), colors::kPole);
    float cx, cy;
    const float half = ColoredGrid::kCellSize / 2;
    ASSERT_TRUE(CourseView::Project(rig->ViewCamera(GetGlobalClock()), 800, 600,
                                    {Pin().x + half, Pin().y, Pin().z + half}, &cx, &cy));
    const uint32_t under = plain.GetPixel(static_cast<int>(cx), static_cast<int>(cy)),
                   cell = laid.GetPixel(static_cast<int>(cx), static_cast<int>(cy));
    EXPECT_NE(cell, under);
    EXPECT_TRUE(IsGrass(cell)) << std::hex << cell << " over " << under;

    // Hidden (an overlay, a replay): the view is the plain one again.
    ColoredGrid::SetVisible(false);
    EXPECT_TRUE(cameras->NeedsRedraw(view));
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_EQ(Differ(plain, target), 0);

    // The grid display option: "When putting" shows the HUD's grid with the
    // ball on the green, not off it; "Off" never; G flips what is seen.
    CMachineSettings* machine = kernel.MachineSettings();
    ASSERT_NE(machine, nullptr);
    const GridShowE option = machine->ShowGrid();
    struct Case {
        int option;
        bool ballOnGreen;
        bool pressG;
        bool drawn;
    } cases[] = {{1, true, false, true}, {1, true, true, false}, {1, false, false, false}, {1, false, true, true},
                 {0, true, false, false}, {0, true, true, true},  {2, false, false, true},  {3, false, false, true}};
    Scene off = scene;
    off.balls[0] = {Tee().x, Tee().y + 0.84f, Tee().z};
    for (const Case& c : cases) {
        machine->ShowGrid(static_cast<GridShowE>(c.option));
        cameras->SetScene(c.ballOnGreen ? scene : off);
        platform::FrameBuffer ref(800, 600);
        ASSERT_TRUE(view->PaintView(&ref, all));
        CAnimationCommand().SetGridVisible(true);  // the HUD comes in
        if (c.pressG) ColoredGrid::Toggle();
        ASSERT_TRUE(view->PaintView(&target, all));
        EXPECT_EQ(ColoredGrid::IsVisible(), c.drawn) << c.option << " " << c.ballOnGreen << " " << c.pressG;
        if (c.ballOnGreen) EXPECT_EQ(Differ(ref, target) > 0, c.drawn) << c.option << " " << c.pressG;
        ColoredGrid::SetVisible(false);
    }
    machine->ShowGrid(option);

    // The course goes on to hole 2: the grid moves to its pin and leaves
    // hole 1's view.
    cameras->SetScene(scene);
    ColoredGrid::SetVisible(true);
    ASSERT_TRUE(course->LoadHole(2));
    const coursestore::HoleDef* second = cameras->HoleOf(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(course->GetColoredGrid(), grid) << "the same grid, moved";
    EXPECT_FLOAT_EQ(grid->centre.x, second->pins[0].x);
    EXPECT_FLOAT_EQ(grid->centre.z, second->pins[0].z);
    ASSERT_TRUE(view->PaintView(&target, all));
    EXPECT_EQ(Differ(plain, target), 0) << "hole 1 in view, the grid on hole 2";
    ColoredGrid::SetVisible(false);
    cameras->ClearScene();
}
