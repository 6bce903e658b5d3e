// Several copies of the built program running at once, headless on the
// fixed-step clock, each in its own folder (registry, lock, debug log,
// input script, output) and all on one loopback port base. Every copy still
// running is killed when the group ends; the parent-death signal of
// StartProcess kills them when the test process dies.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/NetPorts.h"
#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

namespace testing_support {

class ProgramGroup {
public:
    explicit ProgramGroup(uint16_t portBase) : portBase(portBase) {}
    ~ProgramGroup() {
        for (auto& p : programs)
            if (p->pid > 0 && !p->result) KillProcess(p->pid);
    }
    ProgramGroup(const ProgramGroup&) = delete;
    ProgramGroup& operator=(const ProgramGroup&) = delete;

    // A new program's folder (the script may name files in it); started by Start.
    int Add() {
        programs.push_back(std::make_unique<Program>());
        return static_cast<int>(programs.size()) - 1;
    }
    const TempDir& Dir(int i) const { return programs[static_cast<size_t>(i)]->dir; }

    void Start(int i, const std::vector<std::string>& args, const std::string& script,
               const std::map<std::string, std::string>& extraEnv = {}) {
        Program& p = *programs[static_cast<size_t>(i)];
        WriteFile(p.dir.File("script.txt"), script);
        auto env = ProgramEnv(p.dir.path());
        env["VO_FIXED_STEP_MS"] = "20";
        env["VO_INPUT_SCRIPT"] = p.dir.File("script.txt");
        env["VO_NET_PORT_BASE"] = std::to_string(portBase);
        // Programs talking over the network keep one pace, a few times the
        // wall clock's: one that ran its fixed clock far ahead of the other's
        // (painting nothing while it waits) was seen to hang rounds under load.
        env["VO_FIXED_STEP_PACE"] = "4";
        // Their waits are for each other: another program's pace decides.
        env.erase("VO_SCRIPT_STILL_MS");
        for (const auto& [key, value] : extraEnv) env[key] = value;
        p.pid = StartProcess(VO_GAME_EXE, args, env, p.dir.path(), p.dir.File("out.log"));
    }

    // Waits until every program has ended or the time is up; those still
    // running then are killed (their result stays empty). True when all ended.
    bool WaitAll(int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            bool running = false;
            for (auto& p : programs) {
                if (p->pid <= 0 || p->result) continue;
                p->result = WaitProcess(p->pid, 0);
                if (!p->result) running = true;
            }
            if (!running) return true;
            if (std::chrono::steady_clock::now() > end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (auto& p : programs)
            if (p->pid > 0 && !p->result) KillProcess(p->pid);
        return false;
    }
    // The program's process (a test may stop or kill it; WaitAll reaps it).
    pid_t Pid(int i) const { return programs[static_cast<size_t>(i)]->pid; }
    // The program's exit, when it ended by itself.
    const std::optional<ChildResult>& Result(int i) const { return programs[static_cast<size_t>(i)]->result; }

private:
    struct Program {
        TempDir dir;
        pid_t pid = -1;
        std::optional<ChildResult> result;
    };
    uint16_t portBase;
    std::vector<std::unique_ptr<Program>> programs;
};

}  // namespace testing_support
