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
#include "tests/support/TestSupport.h"
#include "tests/support/ShellQuery.h"

namespace frontend_test {

namespace ts = testing_support;

class TestAppShell : public CGolfAppShell {
public:
    TestAppShell() : CGolfAppShell(nullptr) {}
    void SetModalState(bool) override {}
};

using testing_support::ChildrenOf;
using testing_support::Queue;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        oldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        installDir = dir.File("install");
        ASSERT_EQ(0, mkdir(installDir.c_str(), 0755));
        ASSERT_EQ(0, mkdir((installDir + "/Bin").c_str(), 0755));
        platform::ReloadRegistry();
        platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", installDir);
        ASSERT_TRUE(SetInstallDir());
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
        if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE();
        platform::ReloadRegistry();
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
