// A booted engine and application shell over a temporary install folder, on
// the fixed-step clock, with message boxes answered by the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "app/GolfAppShell.h"
#include "shell/ShellManager.h"
#include "tests/support/TestAppShell.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ShellQuery.h"

namespace frontend_test {

namespace ts = testing_support;

using testing_support::TestAppShell;

using testing_support::ChildrenOf;
using testing_support::Queue;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ts::EnterTempInstall(dir, {"Bin"}, oldCwd, installDir));
        platform::ForceHeadless(true);
        platform::SetFixedStep(10);
        CShellManager::ResetAll();
        SetDisplay(nullptr);
        ASSERT_TRUE(kernel.BootStrap(&messages));
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return boxAnswer;
        });
        CSystemCommand().GetGameSettings()->LoadDefaultSettings();
        app = std::make_unique<TestAppShell>();
        app->Start();
    }
    void TearDown() override {
        app.reset();
        platform::SetMessageBoxHandler(nullptr);
        platform::SetFixedStep(0);
        SetDisplay(nullptr);
        CShellManager::ResetAll();
        ts::LeaveTempInstall(oldCwd);
    }

    // Runs one code as the next frame's state.
    void Run(int code) {
        app->PostState(code);
        ASSERT_TRUE(app->Tick());
    }
    // Moves the clock on, then runs a frame.
    void Frame(DWORD ms = 0) {
        if (ms) platform::AdvanceClock(ms);
        ASSERT_TRUE(app->Tick());
    }
    // Runs frames until the queue of the application shell holds code (at most n frames).
    bool RunUntilPosted(int code, int n) {
        for (int i = 0; i < n; ++i) {
            for (int q : Queue(*app)) {
                if (q == code) return true;
            }
            if (!app->Tick()) return false;
        }
        return false;
    }
    template <class T>
    T* Open() {
        auto v = ChildrenOf<T>(*app);
        return v.size() == 1 ? v[0] : nullptr;
    }

    ts::TempDir dir;
    ts::ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    ts::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    std::string oldCwd, installDir;
    CGolfKernel kernel;
    CMessageManager messages;
    std::vector<std::string> boxes;
    int boxAnswer = IDCANCEL;
    std::unique_ptr<TestAppShell> app;
};

}  // namespace frontend_test
