// The whole program, headless on the fixed-step clock: four computer golfers
// play hole 1 of the demo course with the round watched, at 800 x 600 and
// 1024 x 768. Reported: frames drawn per second of real time (the program
// clock moves 20 ms a frame, so frames = program time / 20 ms).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace

BENCHMARK_MAIN();
