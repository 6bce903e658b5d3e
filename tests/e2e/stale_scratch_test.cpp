// The program's start removes the scratch files that saves cut short by a
// kill left in the install folder, and nothing else.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

bool Exists(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}

TEST(StaleScratchEndToEnd, StartRemovesScratchFilesOfSavesThatNeverEnded) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    ASSERT_EQ(0, mkdir(dir.File("Players/Ann").c_str(), 0755));
    const std::vector<std::string> stale = {
        dir.File("Save/Settings.def.tmp." + gone),     dir.File("Save/Round.kvs.tmp"),  // an older scheme
        dir.File("Players/Robin.plr.new" + gone),       dir.File("Players/Ann/Ann.plr.tmp." + gone),
        dir.File("{6F1C2A3B}.sta.tmp." + gone),         dir.File("machine-registry.txt.tmp." + gone),
        dir.File("user-registry.txt.bak.tmp." + gone),
    };
    const std::vector<std::string> kept = {
        dir.File("Save/Settings.def"),
        dir.File("Save/Round.kvs.tmp." + std::to_string(getpid())),  // this test is running
        dir.File("Save/Round.kvs"),
        dir.File("Save/notes.tmp"),
    };
    for (const auto& f : stale) ASSERT_TRUE(ts::WriteFile(f, "x")) << f;
    for (const auto& f : kept)
        if (!Exists(f)) ASSERT_TRUE(ts::WriteFile(f, "x")) << f;
    // The scheme without an id goes only when older than the start.
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, dir.File("Save/Round.kvs.tmp").c_str(), old, 0));

    auto run = ts::RunAndRead(dir, {"/NOINTRO"}, "500 quit\n", ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    for (const auto& f : stale) EXPECT_FALSE(Exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(Exists(f)) << f;
}

}  // namespace
