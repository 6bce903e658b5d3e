// One real program in a network test: headless, fixed-step clock, its own
// folder, registry, debug log (network lines) and port base, driven by an
// input script. The script may hold on "file PATH" marks; Release(name)
// creates such a file so the test can move the program on. The program is
// killed when the object goes (or the test process ends).
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

class NetProgram {
public:
    NetProgram(const NetProgram&) = delete;
    NetProgram& operator=(const NetProgram&) = delete;
    NetProgram() = default;
    ~NetProgram() {
        if (pid > 0 && !result) KillProcess(pid);
    }

    // Starts the program with the script; marks such as "file NAME" in the
    // script are written by the caller with Path("NAME").
    void Start(uint16_t portBase, const std::string& script, const std::vector<std::string>& args = {"/NOINTRO"},
               const std::map<std::string, std::string>& extraEnv = {}) {
        WriteFile(dir.File("script.txt"), script);
        auto env = ProgramEnv(dir.path());
        env["VO_FIXED_STEP_MS"] = "20";
        env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
        env["VO_NET_PORT_BASE"] = std::to_string(portBase);
        // Programs talking over the network keep one pace, a few times the
        // wall clock's: one that ran its fixed clock far ahead of the other's
        // (painting nothing while it waits) was seen to hang rounds under load.
        env["VO_FIXED_STEP_PACE"] = "4";
        // Their waits are for each other: another program's pace decides.
        env.erase("VO_SCRIPT_STILL_MS");
        env["VO_DEBUG_LOG"] = dir.File("debug.log");
        env["VO_DEBUG_CATEGORIES"] = "Network";
        for (const auto& [key, value] : extraEnv) env[key] = value;
        pid = StartProcess(VO_GAME_EXE, args, env, dir.path(), dir.File("out.log"));
    }
    std::string Path(const std::string& name) const { return dir.File(name); }
    void Release(const std::string& name) { WriteFile(dir.File(name), "go\n"); }

    // Waits for a file the script writes, e.g. a screenshot; a picture counts
    // once it is whole (its end chunk written). The bound (kHungRunMs) only
    // stops a hung run; the program ending stops the wait too, and the
    // failure says which of the two ended it.
    ::testing::AssertionResult WaitForFile(const std::string& name, int timeoutMs) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        auto whole = [&] {
            std::ifstream in(dir.File(name), std::ios::binary);
            if (!in) return false;
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
            return !png || (bytes.size() > 12 && bytes.compare(bytes.size() - 8, 4, "IEND") == 0);
        };
        while (std::chrono::steady_clock::now() < end) {
            if (whole()) return ::testing::AssertionSuccess();
            if (!Running()) {
                if (whole()) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << name << " was not written: the program ended first ("
                                                     << Ending() << ")";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return ::testing::AssertionFailure() << name << " was not written within " << timeoutMs / 1000
                                             << " s; the program still runs";
    }
    // Waits for a debug-log line holding `text`, counting from line `from` on
    // (bounded and ended as WaitForFile).
    ::testing::AssertionResult WaitForLog(const std::string& text, int timeoutMs, size_t from = 0) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const bool running = Running();
            auto lines = LogLines();
            for (size_t i = from; i < lines.size(); ++i)
                if (lines[i].find(text) != std::string::npos) return ::testing::AssertionSuccess();
            if (!running)
                return ::testing::AssertionFailure() << "no log line \"" << text << "\": the program ended first ("
                                                     << Ending() << ")";
            if (std::chrono::steady_clock::now() >= end)
                return ::testing::AssertionFailure() << "no log line \"" << text << "\" within " << timeoutMs / 1000
                                                     << " s; the program still runs";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir.File("debug.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string Output() const { return ReadFile(dir.File("out.log")); }
    std::string Log() const { return ReadFile(dir.File("debug.log")); }

    bool Running() const {
        if (result || pid <= 0) return false;
        if (auto r = WaitProcess(pid, 0)) {
            result = r;  // reaped here: Finish reports it
            return false;
        }
        return true;
    }
    // How the program ended, for a failure's message.
    std::string Ending() const {
        if (!result) return pid > 0 ? "still running" : "never started";
        return result->exited ? "exit " + std::to_string(result->code) : "signal " + std::to_string(result->code);
    }
    // Waits for the end (bounded); killed when still running.
    std::optional<ChildResult> Finish(int timeoutMs) {
        if (result) return result;
        if (pid <= 0) return std::nullopt;
        result = WaitProcess(pid, timeoutMs);
        if (!result) {
            KillProcess(pid);
            result = ChildResult{};
            return std::nullopt;
        }
        return result;
    }
    // kill -9, as a crash or a pulled cable would.
    void KillNow() {
        if (pid > 0 && !result) {
            KillProcess(pid);
            result = ChildResult{false, SIGKILL};
        }
    }

    // The program's process (its resident memory can be read).
    pid_t Pid() const { return pid; }

    TempDir dir;

private:
    pid_t pid = -1;
    mutable std::optional<ChildResult> result;
};

// Script lines: from the main menu through the sign-in form (LAN) into the
// lobby, which lists the player once the connection (opened over frames) is up.
inline std::string SignInLines(const std::string& name) {
    return "0 wait state 102\n"
           "500 click 265 415\n"
           "0 wait state 196\n"
           "1000 type " + name + "\n"
           "1500 click 736 582\n"
           "0 wait lobby player " + name + "\n";
}

// Script lines: from the lobby, the New Game button, the create-game form,
// the game setup and the course (the first one) back to the lobby, where the
// game is listed. Screenshots of each step go to the program's folder.
inline std::string CreateGameLines(const NetProgram& p, const std::string& game) {
    return "4000 screenshot " + p.Path("lobby.png") + "\n"
           "4500 click 692 158\n"
           "0 wait state 175\n"
           "1000 type " + game + "\n"
           "1300 screenshot " + p.Path("create.png") + "\n"
           "1500 click 736 582\n"
           "0 wait state 156\n"
           "1500 screenshot " + p.Path("setup.png") + "\n"
           "2000 click 736 582\n"
           "4000 click 165 228\n"
           "4500 click 736 582\n"
           "0 wait lobby game " + game + "\n"
           "2000 screenshot " + p.Path("ready.png") + "\n";
}

}  // namespace testing_support
