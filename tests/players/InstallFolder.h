// A temporary install folder with its Players and Data folders, named in a
// registry of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/BaseUtil.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

class InstallFolder : public ::testing::Test {
protected:
    InstallFolder()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    void SetUp() override {
        root = dir.path() + "/game";
        for (const char* sub : {"", "/Players", "/Data", "/Data/Ability", "/Data/Career"})
            ASSERT_TRUE(CreateDirectoryA((root + sub).c_str(), nullptr));
        platform::ReloadRegistry();
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", root));
        ASSERT_TRUE(SetInstallDir());
    }

    std::string Path(const std::string& rel) const { return root + "/" + rel; }

    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
    std::string root;
};
