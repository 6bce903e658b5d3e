// Runs the built program headless on the fixed-step clock with an input
// script, and keeps screenshots for a look when VO_KEEP_SCREENSHOTS names a
// folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

// One line of an input script: its delay in milliseconds and its command.
inline std::string Line(int at, const std::string& what) { return std::to_string(at) + " " + what + "\n"; }

// A shot by the meter at its place in an 800 x 600 window: space, then the
// meter's three clicks: the start, the power (ms after the start) and the
// accuracy at the bottom.
inline std::string MeterSwing(int at, int powerMs) {
    const std::string click = "click 320 100";
    return Line(at, "key SPACE") + Line(at + 300, click) + Line(at + 300 + powerMs, click) +
           Line(at + 300 + 2 * powerMs, click);
}

// Copies a screenshot into the keep folder, if one is named.
inline void Keep(const std::string& from, const std::string& name) {
    if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) {
        std::string cmd = "cp '" + from + "' '" + keep + "/" + name + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not keep " << name;
    }
}

// A fresh install folder in dir: copies of the generated golfers, data and
// default settings, and the machine registry naming dir as the install.
inline void CopyInstall(const TempDir& dir) {
    const std::string root = VO_INSTALL_ROOT;
    const std::string cmd = "cp -r '" + root + "/Players' '" + dir.File("Players") + "' && cp -r '" + root +
                            "/Data' '" + dir.File("Data") + "' && mkdir -p '" + dir.File("Save") + "' && cp '" + root +
                            "/Save/Settings.def' '" + dir.File("Save") + "/'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(WriteFile(dir.File("machine-registry.txt"),
                          "[HKEY_LOCAL_MACHINE\\Software\\Quorline\\Brakmoor Demo]\n\"InstallDir\"=\"" +
                              dir.path() + "/\"\n"));
}

// An install folder in dir that shares the built install's course data (a
// link): copies of the golfers (the program writes them) and of the default
// settings, and the machine registry naming dir as the install.
inline void LinkInstall(const TempDir& dir) {
    const std::string root = VO_INSTALL_ROOT;
    const std::string cmd = "cp -r '" + root + "/Players' '" + dir.File("Players") + "' && mkdir -p '" +
                            dir.File("Save") + "' && cp '" + root + "/Save/Settings.def' '" + dir.File("Save") + "/'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(symlink((root + "/Data").c_str(), dir.File("Data").c_str()), 0);
    ASSERT_TRUE(WriteFile(dir.File("machine-registry.txt"),
                          "[HKEY_LOCAL_MACHINE\\Software\\Quorline\\Brakmoor Demo]\n\"InstallDir\"=\"" +
                              dir.path() + "/\"\n"));
}

// Writes the script into dir, starts the program there and waits for it;
// a program still running after the time-out is killed (no result).
inline std::optional<ChildResult> RunScripted(const TempDir& dir, const std::vector<std::string>& args,
                                              const std::string& script, int timeoutMs,
                                              const std::map<std::string, std::string>& extraEnv = {}) {
    WriteFile(dir.File("script.txt"), script);
    auto env = ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    for (const auto& [key, value] : extraEnv) env[key] = value;
    pid_t pid = StartProcess(VO_GAME_EXE, args, env, dir.path(), dir.File("out.log"));
    auto r = WaitProcess(pid, timeoutMs);
    if (!r) KillProcess(pid);
    return r;
}

// What a run left: whether the program ended by itself, its exit code, its
// output and its debug log.
struct ProgramRun {
    bool ended = false;
    int code = -1;
    std::string log;
    std::string debugLog;
};

// RunScripted, with what the run left read back. A program that did not end
// by itself has the end of its debug log added to its output: where it stood.
inline ProgramRun RunAndRead(const TempDir& dir, const std::vector<std::string>& args, const std::string& script,
                             int timeoutMs, const std::map<std::string, std::string>& extraEnv = {}) {
    auto r = RunScripted(dir, args, script, timeoutMs, extraEnv);
    ProgramRun run;
    run.ended = r.has_value() && r->exited;
    run.code = r ? r->code : -1;
    run.log = ReadFile(dir.File("out.log"));
    run.debugLog = ReadFile(dir.File("debug.log"));
    if (!run.ended) {
        run.log += "\n--- debug log (end) ---\n" +
                   run.debugLog.substr(run.debugLog.size() > 4000 ? run.debugLog.size() - 4000 : 0);
    }
    return run;
}

// The script line that saves a screenshot into dir, ms after the last wait
// (or the start): a script's times count from its last wait, not from the
// line before, and lines timed after a quit never run.
inline std::string Shot(const TempDir& dir, int ms, const std::string& name) {
    return std::to_string(ms) + " screenshot " + dir.File(name) + "\n";
}

// Script lines that resume the first saved game from the main menu (800 x 600
// places): the Record Book, the game's line, then Resume. `onBook` runs while
// the book is open (its times, from the book's opening, under 1200), `onChosen`
// once the game is chosen (times 1200 to 2200). Times of the lines that follow
// count from the book's opening: the next line is best a wait.
inline std::string ResumeFromRecordBook(const std::string& onBook = "", const std::string& onChosen = "") {
    return "0 wait state 102\n"
           "1500 click 225 325\n"  // Record Book on the main menu
           "0 wait screen Record Book\n" +
           onBook +
           "1200 click 150 269\n" +  // the first saved game
           onChosen +
           "2200 click 587 373\n";  // Resume
}

}  // namespace testing_support
