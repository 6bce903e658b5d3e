// A test that works in its temporary folder: the folder becomes the current
// folder and its "install" folder the install folder the registry names.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

#include "engine/BaseUtil.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

// Enters dir (the old current folder is kept in oldCwd) and makes
// dir/install with the subfolders named the install folder (installDir).
inline void EnterTempInstall(const TempDir& dir, std::initializer_list<const char*> subfolders, std::string& oldCwd,
                             std::string& installDir) {
    char cwd[4096];
    oldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    installDir = dir.File("install");
    ASSERT_EQ(0, mkdir(installDir.c_str(), 0755));
    for (const char* sub : subfolders) ASSERT_EQ(0, mkdir((installDir + "/" + sub).c_str(), 0755));
    platform::ReloadRegistry();
    platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", installDir);
    ASSERT_TRUE(SetInstallDir());
}

// Back to the old current folder and to the registry as its files hold it.
inline void LeaveTempInstall(const std::string& oldCwd) {
    if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE();
    platform::ReloadRegistry();
}

}  // namespace testing_support
