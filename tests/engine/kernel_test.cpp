// The engine kernel: the newest live kernel is found, booting creates the
// managers, the settings live and die with their kernel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "engine/MachineSettings.h"
#include "engine/MessageManager.h"
#include "engine/RenderSettings.h"
#include "platform/platform.h"
#include "tests/support/EngineWorld.h"

namespace {

TEST(GolfKernel, GetKernelIsTheLiveKernel) {
    {
        CGolfKernel kernel;
        EXPECT_EQ(CGolfKernel::GetKernel(), &kernel);
    }
    EXPECT_EQ(CGolfKernel::GetKernel(), nullptr);
}

// Destroying a kernel that is not the newest leaves the newest in place;
// destroying the newest falls back to the one still alive.
TEST(GolfKernel, GetKernelIsTheNewestLiveKernel) {
    auto older = std::make_unique<CGolfKernel>();
    auto newer = std::make_unique<CGolfKernel>();
    EXPECT_EQ(CGolfKernel::GetKernel(), newer.get());
    older.reset();
    EXPECT_EQ(CGolfKernel::GetKernel(), newer.get());

    older = std::make_unique<CGolfKernel>();
    EXPECT_EQ(CGolfKernel::GetKernel(), older.get());
    older.reset();
    EXPECT_EQ(CGolfKernel::GetKernel(), newer.get());
    newer.reset();
    EXPECT_EQ(CGolfKernel::GetKernel(), nullptr);
}

// Each kernel has its own settings from the start; a new kernel starts from
// fresh settings, and without a kernel the getters answer null.
TEST(GolfKernel, SettingsAreTheKernelsOwn) {
    {
        CSystemCommand none;
        EXPECT_EQ(none.GetGameSettings(), nullptr);
        EXPECT_EQ(none.GetMachineSettings(), nullptr);
        EXPECT_EQ(none.GetRenderSettings(), nullptr);
    }
    auto first = std::make_unique<CGolfKernel>();
    CSystemCommand system;
    ASSERT_NE(system.GetGameSettings(), nullptr);
    ASSERT_NE(system.GetMachineSettings(), nullptr);
    ASSERT_NE(system.GetRenderSettings(), nullptr);
    EXPECT_EQ(system.GetGameSettings(), first->GameSettings());
    EXPECT_EQ(system.GetMachineSettings(), first->MachineSettings());
    EXPECT_EQ(system.GetRenderSettings(), first->RenderSettings());
    system.GetGameSettings()->SetLoadedGame(true);

    CMessageManager messages;
    CGameSettings* before = first->GameSettings();
    ASSERT_TRUE(first->BootStrap(&messages));
    EXPECT_EQ(first->GameSettings(), before) << "booting keeps the settings";

    auto second = std::make_unique<CGolfKernel>();
    EXPECT_NE(second->GameSettings(), first->GameSettings());
    EXPECT_NE(second->MachineSettings(), first->MachineSettings());
    EXPECT_NE(second->RenderSettings(), first->RenderSettings());
    EXPECT_FALSE(CSystemCommand().GetGameSettings()->IsLoadedGame());
    first.reset();
    second.reset();
    EXPECT_EQ(CSystemCommand().GetGameSettings(), nullptr);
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

// A session ends: its games go, its box keeps the progress the caller set.
TEST(GolfKernel, CleanUpSessionDropsTheGames) {
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = testsupport::BootEngine(kernel, messages, 10, 1, 18);
    ASSERT_NE(settings, nullptr);
    testsupport::LoadDemoCourse(kernel, settings);
    kernel.GameSettings()->GetSelectedPlayers()->Add(new PlayerReference(PLAYERTYPE_HUMAN));
    std::string why;
    ASSERT_EQ(kernel.GameManager()->Create(0, &why), 0) << why;
    ASSERT_EQ(kernel.GameManager()->NumGames(), 1);
    kernel.CleanUpSession(nullptr);
    EXPECT_EQ(kernel.GameManager()->NumGames(), 0);
    kernel.GameSettings()->FlushSelectedPlayers();
    platform::SetFixedStep(0);
    platform::ResetQueue();
}

// The animation command's mode, grid and choice live in the kernel's
// animation manager; its clean-up at a round's start forgets the choice and
// hides the grid, and keeps the mode.
TEST(GolfKernel, AnimationStateLivesInTheKernelAndCleanUpForgetsTheRound) {
    CMessageManager messages;
    CGolfKernel kernel;
    ASSERT_TRUE(kernel.BootStrap(&messages));
    CAnimationManager* animation = kernel.AnimationManager();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsDynamic());
    EXPECT_EQ(animation->SelectedGame(), -1);
    CAnimationCommand command;
    command.SetStatic();
    command.SetGridVisible(true);
    command.SelectGame(2, 3);
    EXPECT_FALSE(animation->IsDynamic());
    EXPECT_TRUE(CAnimationCommand().GetGridVisible());
    EXPECT_EQ(animation->SelectedGame(), 2);
    EXPECT_EQ(animation->SelectedPlayer(), 3);
    animation->CleanUp();
    EXPECT_FALSE(animation->IsDynamic()) << "the mode stays";
    EXPECT_FALSE(command.GetGridVisible());
    EXPECT_EQ(animation->SelectedGame(), -1);
    EXPECT_EQ(animation->SelectedPlayer(), -1);
    command.SetDynamic();
    EXPECT_TRUE(animation->IsDynamic());
}

}  // namespace
