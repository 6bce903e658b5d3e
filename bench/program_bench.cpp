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

// A run folder that is the program's install, with the default settings
// (four computer golfers, hole 1) and render settings at the screen mode;
// empty on failure.
std::string PrepareRun(ScreenModeE mode) {
    char templ[] = "/tmp/vo-bench-XXXXXX";
    if (!mkdtemp(templ)) return "";
    std::string dir = templ;
    // The run's own install: copies of the golfers (the program writes them)
    // and the settings, the course data linked.
    const std::string root = VO_INSTALL_ROOT;
    if (std::system(("cp -r '" + root + "/Players' '" + dir + "/Players'").c_str()) != 0) return "";
    if (symlink((root + "/Data").c_str(), (dir + "/Data").c_str()) != 0) return "";
    if (mkdir((dir + "/Save").c_str(), 0755) != 0) return "";
    CGameSettings settings;
    if (!settings.LoadFromFile((root + "/Save/Settings.def").c_str(), false)) return "";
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
    if (!platform::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo", "InstallDir",
                                  (dir + "/").c_str()))
        return "";
    CRenderSettings render;
    render.SetVideoMode(mode);
    if (!render.SaveToRegistry()) return "";
    std::ofstream(dir + "/script.txt") << "0 wait state 132\n0 quit\n";
    return dir;
}

// The shell command that starts the program in its run folder: the folder's
// registries, lock and input script, the same random draws; env goes first.
std::string ProgramCommand(const std::string& dir, const std::string& env, const std::string& args,
                           const std::string& output) {
    return "cd '" + dir + "' && " + env + " VO_RANDOM_SEED=0 VO_REGISTRY_MACHINE='" + dir +
           "/machine-registry.txt' VO_REGISTRY_USER='" + dir + "/user-registry.txt' VO_LOCK_DIR='" + dir +
           "' VO_INPUT_SCRIPT='" + dir + "/script.txt' exec '" + VO_GAME_EXE + "' " + args + " >" + output + " 2>&1";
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
        const std::string cmd = "timeout 900 sh -c \"" +
                                ProgramCommand(dir,
                                               "VO_HEADLESS=1 VO_DRAW=all VO_FIXED_STEP_MS=" + std::to_string(kStepMs) +
                                                   " VO_DEBUG_LOG='" + dir + "/debug.log' VO_DEBUG_CATEGORIES=All",
                                               "/QUICKSTART /NOINTRO", "/dev/null") +
                                "\"";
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

enum RestingScreen { kMainMenu, kTee, kCard, kEditor };
// Headless; a window on Xvfb's 1280 x 1024 desktop (the program full screen
// on its mode) with the renderer the backend picks there; the same with
// SDL's software renderer asked for.
enum Display { kHeadless, kWindow, kWindowSdlSoftware };

// An Xvfb server for the window runs, stopped at the benchmark program's end.
class Xvfb {
public:
    static const std::string& Name() {
        static Xvfb server;
        return server.display;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

private:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        const ssize_t n = pid > 0 ? read(fds[0], buf, sizeof buf - 1) : -1;
        close(fds[0]);
        if (n > 0 && buf[0] >= '0' && buf[0] <= '9') display = ":" + std::string(buf, strcspn(buf, "\n"));
    }
    pid_t pid = -1;
    std::string display;
};

struct Counts {
    long clock = 0, presents = 0, views = 0, frames = 0, unrested = 0;
    long long pixels = 0;  // sent to the display
};

Counts ReadCounts(const std::string& line) {
    std::istringstream in(line);
    Counts c;
    for (std::string name, value; in >> name >> value;) {
        if (name == "clock") c.clock = std::stol(value);
        if (name == "presents") c.presents = std::stol(value);
        if (name == "views") c.views = std::stol(value);
        if (name == "frames") c.frames = std::stol(value);
        if (name == "unrested") c.unrested = std::stol(value);
        if (name == "pixels") c.pixels = std::stoll(value);
    }
    return c;
}

// The program on the real clock, its script in the run folder: the processor
// time between the script's two counters lines, and the lines themselves.
// Empty lines when the program never wrote them; the error says why.
struct Measured {
    long cpuMs = -1;
    Counts first, second;
    std::string error;
};

Measured RunBetweenCounters(const std::string& dir, const std::string& args, Display display) {
    Measured m;
    std::string env = "VO_HEADLESS=1";
    if (display != kHeadless) {
        if (Xvfb::Name().empty()) {
            m.error = "no Xvfb for the window";
            return m;
        }
        env = "DISPLAY=" + Xvfb::Name() + (display == kWindowSdlSoftware ? " SDL_RENDER_DRIVER=software" : "");
    }
    const std::string counts = dir + "/counts.txt";
    const std::string cmd = ProgramCommand(dir, env, args, "'" + dir + "/out.log'");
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
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (before < 0 || after < before) {
        // The folder stays for a look.
        m.error = "the program did not reach the screen; its folder: " + dir;
        return m;
    }
    std::ifstream in(counts);
    std::string line;
    std::getline(in, line);
    m.first = ReadCounts(line);
    std::getline(in, line);
    m.second = ReadCounts(line);
    m.cpuMs = after - before;
    std::system(("rm -rf '" + dir + "'").c_str());
    return m;
}

// Five seconds at rest on a screen, between two of the script's counters lines.
void BM_RestingProcessorTime(benchmark::State& state) {
    const auto screen = static_cast<RestingScreen>(state.range(0));
    const auto display = static_cast<Display>(state.range(1));
    double cpuMs = 0, copyUs = 0, presents = 0, views = 0, pixels = 0, frames = 0, rested = 0;
    for (auto _ : state) {
        // The editor is reached by clicks on the 800 x 600 screens.
        std::string dir = PrepareRun(screen == kEditor ? SCREENMODE_800x600 : SCREENMODE_1024x768);
        if (dir.empty()) {
            state.SkipWithError("cannot prepare the run folder: build the demo data first");
            return;
        }
        if (screen == kTee) {
            // One golfer: a person waits at the tee. The card comes after the
            // run's four computer golfers (four leave no place for the person
            // a quick start adds) played hole 1.
            CGameSettings settings;
            settings.LoadFromFile((dir + "/Save/Settings.def").c_str(), false);
            settings.FlushSelectedPlayers();
            auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
            ref->GetPlayer()->SetName("Alex");
            settings.GetSelectedPlayers()->Add(ref);
            settings.SaveToFile((dir + "/Save/Settings.def").c_str(), false);
            settings.FlushSelectedPlayers();
        }
        const char* mark = screen == kMainMenu ? "state 102" : screen == kTee ? "ready Alex 1" : "state 132";
        // The golfer editor: game setup, who's playing, the first golfer's Edit.
        const char* toEditor =
            "0 wait state 102\n1600 click 219 233\n0 wait state 156\n1000 click 200 288\n2000 click 736 582\n"
            "0 wait state 106\n1000 click 160 251\n1300 click 600 407\n";
        const std::string counts = dir + "/counts.txt";
        std::ofstream(dir + "/script.txt") << (screen == kEditor ? toEditor : "") << "0 wait "
                                           << (screen == kEditor ? "state 108" : mark) << "\n1000 counters " << counts
                                           << "\n6000 counters " << counts << "\n6000 quit\n";
        const bool quick = screen == kTee || screen == kCard;
        const Measured m = RunBetweenCounters(dir, quick ? "/QUICKSTART /NOINTRO" : "/NOINTRO", display);
        copyUs += FrameCopyUs();
        if (m.cpuMs < 0) {
            state.SkipWithError(m.error.c_str());
            return;
        }
        cpuMs += static_cast<double>(m.cpuMs);
        presents += static_cast<double>(m.second.presents - m.first.presents);
        views += static_cast<double>(m.second.views - m.first.views);
        pixels += static_cast<double>(m.second.pixels - m.first.pixels);
        frames += static_cast<double>(m.second.frames - m.first.frames);
        rested += static_cast<double>((m.second.frames - m.first.frames) - (m.second.unrested - m.first.unrested));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["presents_per_5s"] = presents / n;
    state.counters["whole_views_per_5s"] = views / n;
    state.counters["pixels_sent_per_present"] = presents > 0 ? pixels / presents : 0;
    state.counters["cpu_ms_per_5s"] = cpuMs / n;
    // Frames the loop rested before (the others were due when it asked: the
    // one before took a refresh or more).
    state.counters["frames_rested_for"] = frames > 0 ? rested / frames : 0;
    state.counters["frame_copy_us"] = copyUs / n;
    state.counters["cpu_in_frame_copies"] = copyUs > 0 ? cpuMs * 1000 / copyUs : 0;
}

BENCHMARK(BM_RestingProcessorTime)
    // screen: 0 idle main menu, 1 tee at 1024x768, 2 end-of-round card, 3 golfer editor at 800x600
    ->ArgNames({"screen", "display"})
    ->ArgsProduct({{kMainMenu, kTee, kCard, kEditor}, {kHeadless, kWindow, kWindowSdlSoftware}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Frames a second on the real clock while the first tee shot flies, at
// 1024 x 768, headless and in the window.
void BM_FlightFrameRate(benchmark::State& state) {
    const auto display = static_cast<Display>(state.range(0));
    double fps = 0;
    for (auto _ : state) {
        std::string dir = PrepareRun(SCREENMODE_1024x768);
        if (dir.empty()) {
            state.SkipWithError("cannot prepare the run folder: build the demo data first");
            return;
        }
        const std::string counts = dir + "/counts.txt";
        std::ofstream(dir + "/script.txt") << "0 wait flight Hartley 1\n300 counters " << counts << "\n2300 counters "
                                           << counts << "\n2300 quit\n";
        const Measured m = RunBetweenCounters(dir, "/QUICKSTART /NOINTRO", display);
        if (m.cpuMs < 0 || m.second.clock <= m.first.clock) {
            state.SkipWithError(m.error.empty() ? "no time passed between the counts" : m.error.c_str());
            return;
        }
        fps += static_cast<double>(m.second.presents - m.first.presents) * 1000.0 /
               static_cast<double>(m.second.clock - m.first.clock);
    }
    state.counters["fps"] = fps / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FlightFrameRate)
    ->ArgName("display")
    ->Arg(kHeadless)
    ->Arg(kWindow)
    ->Arg(kWindowSdlSoftware)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
