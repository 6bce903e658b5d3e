// The engine kernel: one live kernel, booting creates the managers.
#include "engine/GolfKernel.h"

#include <gtest/gtest.h>

#include "engine/MessageManager.h"

namespace {

TEST(GolfKernel, GetKernelIsTheLiveKernel) {
    {
        CGolfKernel kernel;
        EXPECT_EQ(CGolfKernel::GetKernel(), &kernel);
    }
    EXPECT_EQ(CGolfKernel::GetKernel(), nullptr);
}

TEST(GolfKernel, BootStrapNeedsAMessageService) {
    CGolfKernel kernel;
    EXPECT_FALSE(kernel.BootStrap(nullptr));
    EXPECT_FALSE(kernel.IsBooted());
    EXPECT_EQ(kernel.CourseManager(), nullptr);
    EXPECT_EQ(kernel.AnimationManager(), nullptr);
}

TEST(GolfKernel, BootStrapCreatesTheManagers) {
    CMessageManager messages;
    CGolfKernel kernel;
    ASSERT_TRUE(kernel.BootStrap(&messages));
    EXPECT_TRUE(kernel.IsBooted());
    EXPECT_EQ(kernel.GetMessageManager(), &messages);
    EXPECT_EQ(kernel.MessageManager(), &messages);
    EXPECT_NE(kernel.CourseManager(), nullptr);
    EXPECT_NE(kernel.GameManager(), nullptr);
    EXPECT_NE(kernel.StatsManager(), nullptr);
    EXPECT_NE(kernel.SoundManager(), nullptr);
    EXPECT_NE(kernel.SeasonManager(), nullptr);
    EXPECT_NE(kernel.ScriptManager(), nullptr);
    EXPECT_NE(kernel.ModelManager(), nullptr);
    EXPECT_NE(kernel.MachineSettings(), nullptr);
    EXPECT_NE(kernel.RenderSettings(), nullptr);
    EXPECT_NE(kernel.VantrelManager(), nullptr);
    EXPECT_NE(kernel.NetworkManager(), nullptr);
    EXPECT_NE(kernel.RenderManager(), nullptr);
    EXPECT_NE(kernel.CareerManager(), nullptr);
    EXPECT_NE(kernel.GolferData(), nullptr);
    EXPECT_NE(kernel.GolferTextureManager(), nullptr);
    EXPECT_NE(kernel.AnimationManager(), nullptr);

    // Booting again keeps the same managers.
    auto* course = kernel.CourseManager();
    ASSERT_TRUE(kernel.BootStrap(&messages));
    EXPECT_EQ(kernel.CourseManager(), course);
    kernel.CleanUpSession(nullptr);
    EXPECT_EQ(kernel.CourseManager(), course);
}

}  // namespace
