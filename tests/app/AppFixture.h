// A clean environment for starting the application object in a test: its
// own registry files, lock folder, current folder and install folder, the
// headless backend and a message-box recorder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "shell/ShellManager.h"
#include "tests/support/TestSupport.h"

// Gives a test a process state of its own and undoes it afterwards. The environment overrides are
// members, so they are already in force when SetUp reloads the registry and writes InstallDir into
// it. A message box shown during the test is stored in boxes and answered from the front of
// answers, or with the platform's default for its type when no answer is left.
struct RecordedBox {
    std::string text;
    std::string caption;
    UINT type;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        oldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        installDir = dir.File("install");
        ASSERT_EQ(0, mkdir(installDir.c_str(), 0755));
        platform::ReloadRegistry();
        platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", installDir);
        platform::ForceHeadless(true);
        platform::ResetQueue();
        platform::SetAllocationLimit(0);
        CShellManager::ResetAll();
        textres::RestoreStrings();
        platform::SetMessageBoxHandler([this](const char* text, const char* caption, UINT type) {
            boxes.push_back(RecordedBox{text, caption, type});
            if (answers.empty()) return platform::DefaultMessageBoxAnswer(type);
            int a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
    }

    void TearDown() override {
        // The handler captures this fixture, so it is taken out before the fixture is destroyed.
        platform::SetMessageBoxHandler(nullptr);
        platform::SetAllocationLimit(0);
        platform::ResetQueue();
        CShellManager::ResetAll();
        textres::RestoreStrings();
        // Reports without returning, so the registry reload below still runs.
        if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot restore the current folder";
        platform::ReloadRegistry();
    }

    bool Exists(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0;
    }

    // Must stay the first member: the initialisers below call dir.File and dir.path, and members
    // are built in declaration order.
    testing_support::TempDir dir;
    testing_support::ScopedEnv machineRegistry{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    testing_support::ScopedEnv userRegistry{"VO_REGISTRY_USER", dir.File("user.txt")};
    testing_support::ScopedEnv lockDir{"VO_LOCK_DIR", dir.path()};
    std::string installDir;
    std::string oldCwd;
    std::vector<RecordedBox> boxes;
    std::vector<int> answers;
};
