// Faults in the middle of a save: a process killed right before its scratch
// file would replace the file, and a save that fails at that point.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/atomic_file.h"

namespace testing_support {

// The file whose save the hooks act on ("" acts on every save): other saves
// of the same call go through.
inline std::string& FaultTarget() {
    static std::string target;
    return target;
}

// A save's target as an absolute path (writers may name it from the current folder).
inline std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[4096];
    return std::string(getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + path;
}

inline bool Aimed(const std::string& target) {
    const std::string& aim = FaultTarget();
    return aim.empty() || Absolute(target) == aim;
}

// Ends the process as a kill would, before the rename.
inline bool DieBeforeRename(const std::string& target, const std::string&) {
    if (Aimed(target)) _exit(0);
    return true;
}

// The save fails before the rename.
inline bool FailBeforeRename(const std::string& target, const std::string&) { return !Aimed(target); }

// Runs save in a child process with arm() called in it first (a hook that
// ends the child with status 0 at the chosen step); waits for it at most
// seconds. Returns the child's id; adds a failure naming what when the child
// did not reach that step.
inline pid_t RunKilledSave(const std::function<void()>& arm, const std::function<bool()>& save, int seconds,
                           const std::string& what) {
    pid_t child = fork();
    if (child == 0) {
        arm();
        save();
        _exit(3);  // the save never reached the step
    }
    EXPECT_GT(child, 0);
    if (child <= 0) return 0;
    int status = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the save did not end";
            return child;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what;
    return child;
}

// Runs save in a child process that is killed right before the rename of
// target. Returns the child's id (gone by then); adds a failure when the
// child did not reach the rename or did not end within the time given.
inline pid_t KilledDuringSave(const std::string& target, const std::function<bool()>& save, int seconds = 30) {
    FaultTarget() = target;
    const pid_t child = RunKilledSave([] { platform::SetReplaceFileHook(&DieBeforeRename); }, save, seconds,
                                      "the save of " + target + " never reached its rename");
    FaultTarget().clear();
    return child;
}

// The number of renames a group commit makes before its process is killed.
inline size_t& RenamesBeforeKill() {
    static size_t renames = 0;
    return renames;
}

inline bool DieInGroupCommit(size_t renamed) {
    if (renamed == RenamesBeforeKill()) _exit(0);
    return true;
}

// Runs save in a child process that is killed in the commit of a file group
// once it has renamed that many of its files (after its journal). Returns the
// child's id; adds a failure when the child did not get there.
inline pid_t KilledDuringGroupCommit(size_t renames, const std::function<bool()>& save, int seconds = 30) {
    RenamesBeforeKill() = renames;
    return RunKilledSave([] { platform::SetFileGroupHook(&DieInGroupCommit); }, save, seconds,
                         "the commit never reached rename " + std::to_string(renames));
}

// The scratch file a process of that id leaves beside target.
inline std::string ScratchOf(const std::string& target, pid_t pid) { return target + ".tmp." + std::to_string(pid); }

// Makes the saves of target (every save when empty) fail right before the rename while it lives.
class FailingSaves {
public:
    explicit FailingSaves(const std::string& target) {
        FaultTarget() = target;
        platform::SetReplaceFileHook(&FailBeforeRename);
    }
    ~FailingSaves() {
        platform::SetReplaceFileHook(nullptr);
        FaultTarget().clear();
    }
    FailingSaves(const FailingSaves&) = delete;
    FailingSaves& operator=(const FailingSaves&) = delete;
};

}  // namespace testing_support
