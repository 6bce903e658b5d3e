// The whole program, headless on the fixed-step clock: four computer golfers
// play hole 1 of the demo course with the round watched, at 800 x 600 and
// 1024 x 768. Reported: frames drawn per second of real time (the program
// clock moves 20 ms a frame, so frames = program time / 20 ms).
// Then the program at rest on the real clock (idle main menu, a round
// waiting at the tee at 1024 x 768, the end-of-round card): the processor
// time of five seconds, beside the time of a 1024 x 768 frame copy measured
// in the same run as the machine's speed.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <cstring>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"

namespace {

constexpr int kStepMs = 20;

// A run folder with the default settings (four computer golfers, hole 1)
// and render settings at the screen mode; empty on failure.
std::string PrepareRun(ScreenModeE mode) {
    char templ[] = "/tmp/vo-bench-XXXXXX";
    if (!mkdtemp(templ)) return "";
    std::string dir = templ;
    if (mkdir((dir + "/Save").c_str(), 0755) != 0) return "";
    CGameSettings settings;
    if (!settings.LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false)) return "";
    settings.FirstHoleNumber(1);
    settings.LastHoleNumber(1);
    for (const char* name : {"Hartley", "Okafor", "Lindqvist", "Moreau"}) {
        auto* ref = new PlayerReference(PLAYERTYPE_COMPUTER);
        ref->GetPlayer()->SetName(name);
        settings.GetSelectedPlayers()->Add(ref);
    }
    bool saved = settings.SaveToFile((dir + "/Save/Settings.def").c_str(), false);
    settings.FlushSelectedPlayers();
    if (!saved) return "";
    setenv("VO_REGISTRY_MACHINE", (dir + "/machine-registry.txt").c_str(), 1);
    platform::ReloadRegistry();
    CRenderSettings render;
    render.SetVideoMode(mode);
    if (!render.SaveToRegistry()) return "";
    std::ofstream(dir + "/script.txt") << "0 wait state 132\n0 quit\n";
    return dir;
}

// The program time of the last line of the debug log, in ms.
long LastLogTime(const std::string& path) {
    std::ifstream in(path);
    long last = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 1 && line[0] == '[') last = std::atol(line.c_str() + 1);
    }
    return last;
}

void BM_WatchedHoleFrames(benchmark::State& state) {
    const ScreenModeE mode = static_cast<ScreenModeE>(state.range(0));
    double frames = 0, seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string dir = PrepareRun(mode);
        if (dir.empty()) {
            state.SkipWithError("cannot prepare the run folder: build the demo data first");
            return;
        }
        // Watched: every frame painted (headless on the fixed clock only read ones would be).
        std::string cmd = "cd '" + dir + "' && VO_HEADLESS=1 VO_DRAW=all VO_RANDOM_SEED=0 VO_FIXED_STEP_MS=" + std::to_string(kStepMs) +
                          " VO_REGISTRY_MACHINE='" + dir + "/machine-registry.txt' VO_REGISTRY_USER='" + dir +
                          "/user-registry.txt' VO_LOCK_DIR='" + dir + "' VO_DEBUG_LOG='" + dir +
                          "/debug.log' VO_DEBUG_CATEGORIES=All VO_INPUT_SCRIPT='" + dir + "/script.txt' timeout 900 '" +
                          VO_GAME_EXE + "' /QUICKSTART /NOINTRO >/dev/null 2>&1";
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        int rc = std::system(cmd.c_str());
        auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (rc != 0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
        frames += static_cast<double>(LastLogTime(dir + "/debug.log")) / kStepMs;
        seconds += std::chrono::duration<double>(end - start).count();
        std::system(("rm -rf '" + dir + "'").c_str());
        state.ResumeTiming();
    }
    state.counters["fps"] = seconds > 0 ? frames / seconds : 0;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}

BENCHMARK(BM_WatchedHoleFrames)
    ->Arg(SCREENMODE_800x600)
    ->Arg(SCREENMODE_1024x768)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// User plus system time of a process in ms; -1 when it cannot be read.
long CpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = -1, stime = -1;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime < 0 || stime < 0 ? -1 : (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

size_t CountLines(const std::string& path) {
    std::ifstream in(path);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// Microseconds of one copy of a 1024 x 768 frame of 32-bit pixels.
double FrameCopyUs() {
    std::vector<uint32_t> from(1024 * 768, 0xFF336699u), to(1024 * 768);
    const int copies = 200;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < copies; ++i) {
        from[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / copies;
}

enum RestingScreen { kMainMenu, kTee, kCard };

// The program on the real clock, headless: five seconds at rest on a screen,
// between two of the script's counters lines.
void BM_RestingProcessorTime(benchmark::State& state) {
    const auto screen = static_cast<RestingScreen>(state.range(0));
    double cpuMs = 0, copyUs = 0;
    for (auto _ : state) {
        std::string dir = PrepareRun(SCREENMODE_1024x768);
        if (dir.empty()) {
            state.SkipWithError("cannot prepare the run folder: build the demo data first");
            return;
        }
        CGameSettings settings;
        if (screen != kMainMenu) {
            // One golfer: a person waits at the tee; a computer golfer plays the hole to its card.
            settings.LoadFromFile((dir + "/Save/Settings.def").c_str(), false);
            settings.FlushSelectedPlayers();
            auto* ref = new PlayerReference(screen == kTee ? PLAYERTYPE_HUMAN : PLAYERTYPE_COMPUTER);
            ref->GetPlayer()->SetName(screen == kTee ? "Alex" : "Hartley");
            settings.GetSelectedPlayers()->Add(ref);
            settings.SaveToFile((dir + "/Save/Settings.def").c_str(), false);
            settings.FlushSelectedPlayers();
        }
        const char* mark = screen == kMainMenu ? "state 102" : screen == kTee ? "ready Alex 1" : "state 132";
        const std::string counts = dir + "/counts.txt";
        std::ofstream(dir + "/script.txt") << "0 wait " << mark << "\n1000 counters " << counts << "\n6000 counters "
                                           << counts << "\n6000 quit\n";
        const std::string args = screen == kMainMenu ? "/NOINTRO" : "/QUICKSTART /NOINTRO";
        const std::string cmd = "cd '" + dir + "' && VO_HEADLESS=1 VO_RANDOM_SEED=0 VO_REGISTRY_MACHINE='" + dir +
                                "/machine-registry.txt' VO_REGISTRY_USER='" + dir + "/user-registry.txt' VO_LOCK_DIR='" +
                                dir + "' VO_INPUT_SCRIPT='" + dir + "/script.txt' exec '" + VO_GAME_EXE + "' " + args +
                                " >/dev/null 2>&1";
        pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        long before = -1, after = -1;
        const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (after < 0 && std::chrono::steady_clock::now() < bound && waitpid(pid, nullptr, WNOHANG) == 0) {
            const size_t lines = CountLines(counts);
            if (lines >= 1 && before < 0) before = CpuMs(pid);
            if (lines >= 2) after = CpuMs(pid);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        copyUs += FrameCopyUs();
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::system(("rm -rf '" + dir + "'").c_str());
        if (before < 0 || after < before) {
            state.SkipWithError("the program did not reach the screen");
            return;
        }
        cpuMs += static_cast<double>(after - before);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_5s"] = cpuMs / n;
    state.counters["frame_copy_us"] = copyUs / n;
    state.counters["cpu_in_frame_copies"] = copyUs > 0 ? cpuMs * 1000 / copyUs : 0;
}

BENCHMARK(BM_RestingProcessorTime)
    ->ArgName("screen")  // 0 idle main menu, 1 tee at 1024x768, 2 end-of-round card
    ->Arg(kMainMenu)
    ->Arg(kTee)
    ->Arg(kCard)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
