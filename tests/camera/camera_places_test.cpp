// The camera manager's places over many rounds: a forgotten camera leaves no
// entry behind, so the list (which every scene change walks) stays as long
// as the cameras alive, and the course camera is camera 0 in every round.
#include <gtest/gtest.h>

#include "engine/BackgroundFrame.h"
#include "engine/CameraCommand.h"
#include "engine/CameraPath.h"
#include "engine/CourseEffects.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/platform.h"
#include "tests/support/EngineWorld.h"

namespace {

class CameraPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testsupport::BootEngine(kernel, messages, 20, 1, 18), nullptr);
        cameras = kernel.CameraManager();
        ASSERT_NE(cameras, nullptr);
    }
    void TearDown() override {
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }
    int Create() { return cameras->CreateCamera(new BackgroundFrame); }
    // The camera's owner deletes it, as a round's end does.
    void Delete(int index) { delete cameras->GetCamera(index); }

    CGolfKernel kernel;
    CMessageManager messages;
    CCameraManager* cameras = nullptr;
};

TEST_F(CameraPlaces, RoundsOfCamerasLeaveNoEntriesAndTheCourseCameraIsCameraZero) {
    golfsim::view::Scene scene;
    scene.hole = 1;
    for (int round = 0; round < 300; ++round) {
        const int index = Create();
        ASSERT_EQ(index, 0) << "round " << round;
        cameras->SetScene(scene);
        CCameraCommand command;
        EXPECT_TRUE(command.Select(0)) << "round " << round;
        Delete(index);
        ASSERT_EQ(cameras->GetNumCameras(), 0) << "round " << round;
    }

    // Cameras alive together keep their indices; the first free place is
    // taken again, and free places at the end go.
    const int a = Create(), b = Create(), c = Create();
    ASSERT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 2}));
    Camera* last = cameras->GetCamera(c);
    Delete(a);
    EXPECT_EQ(cameras->GetNumCameras(), 3);
    EXPECT_EQ(cameras->GetCamera(a), nullptr);
    EXPECT_EQ(cameras->GetCamera(c), last);
    EXPECT_EQ(cameras->IndexOf(last), c);
    EXPECT_EQ(Create(), a);
    Delete(c);
    Delete(b);
    EXPECT_EQ(cameras->GetNumCameras(), 1);
    Delete(a);
    EXPECT_EQ(cameras->GetNumCameras(), 0);
    EXPECT_EQ(cameras->GetRig(0), nullptr);
    EXPECT_EQ(cameras->GetGame(0), -1);
}

}  // namespace
