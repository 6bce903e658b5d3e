// A booted engine on a headless display, with the registry in a temp folder
// (the hardware check and speed test tests).
#pragma once

#include <gtest/gtest.h>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MachineSettings.h"
#include "engine/MessageManager.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "shell/ShellManager.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

namespace frontend_test {

// Boots an engine for each test and undoes the process-wide changes afterwards. The registry
// variables are set while the members are constructed, so SetUp can reload the registry from the
// temp files before the engine boots on the installed display. TearDown puts back the previous
// display and resets the shell manager, clock step and queue.
class BootedDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ReloadRegistry();
        CShellManager::ResetAll();
        previous = GetDisplay();
        SetDisplay(&display);
        settings = testsupport::BootEngine(kernel, messages, 20, 1, 18);
        ASSERT_NE(settings, nullptr);
        kernel.MachineSettings()->AvailableRAM(512);
        display.totalVRAM = 128u << 20;
    }
    void TearDown() override {
        SetDisplay(previous);
        CShellManager::ResetAll();
        platform::SetFixedStep(0);
        platform::ResetQueue();
        platform::ReloadRegistry();
    }

    // Comes before the two variables because their values are paths inside it; members are built
    // in this order and destroyed in reverse.
    testing_support::TempDir dir;
    testing_support::ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    testing_support::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    CDisplay display;
    CDisplay* previous = nullptr;
    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
};

}  // namespace frontend_test
