// Many rounds in one process, each started and ended by the application's
// own round states (one hole, a computer golfer watched): the heap in use
// (mallinfo2) after round 20 and after the last, and the cameras the camera
// manager holds. A long session should not grow: the heap stays within 1%
// from round 20 on.
// Run: build the rounds_bench target with VO_BUILD_BENCH=ON;
// --benchmark_filter=Rounds/150 for the full soak (about 150 rounds of a
// few seconds each).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/GolfAppShell.h"
#include "engine/BaseUtil.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/DirectSound.h"
#include "engine/GolfCommand.h"
#include "platform/sound.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/ScriptCommand.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "round/GameLevelShell.h"
#include "round/GameShell.h"
#include "round/SessionShell.h"
#include "shell/AppStates.h"
#include "shell/ShellManager.h"

namespace {

// The application shell without a main window.
class SoakAppShell : public CGolfAppShell {
public:
    SoakAppShell() : CGolfAppShell(nullptr) {}
    void SetModalState(bool) override {}
};

double HeapMegabytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// A folder of its own for the registry stores and the install folder, set
// before the engine is made (it reads the registry as it starts).
struct SoakFolder {
    SoakFolder() {
        char folder[] = "/tmp/rounds_bench.XXXXXX";
        if (!mkdtemp(folder)) { problem = "no temporary folder"; return; }
        dir = folder;
        setenv("VO_REGISTRY_MACHINE", (dir + "/machine.txt").c_str(), 1);
        setenv("VO_REGISTRY_USER", (dir + "/user.txt").c_str(), 1);
        const std::string install = dir + "/install";
        if (chdir(dir.c_str()) != 0 || mkdir(install.c_str(), 0755) != 0 || mkdir((install + "/Save").c_str(), 0755) != 0)
            { problem = "no install folder"; return; }
        platform::ForceHeadless(true);
        platform::ReloadRegistry();
        platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", install);
        if (!SetInstallDir()) problem = "no install folder";
    }
    ~SoakFolder() {
        if (dir.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir, problem;
};

class Soak {
public:
    Soak() {
        if (!folder.problem.empty()) { problem = folder.problem; return; }
        CShellManager::ResetAll();
        SetDisplay(nullptr);
        platform::ResetQueue();
        platform::SetFixedStep(20);
        if (!kernel.BootStrap(&messages)) { problem = "the engine did not start"; return; }
        settings = kernel.GameSettings();
        platform::SetMessageBoxHandler([](const char*, const char*, UINT) { return IDOK; });
        settings->LoadDefaultSettings();
        settings->GameType(PLAYGOLF_STANDARD);
        settings->FlushSelectedPlayers();
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(1);
        settings->WatchGroup(0);
        CCourseManager* courses = kernel.CourseManager();
        if (!courses || courses->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()) < 1 ||
            !courses->LoadCourse(courses->GetCourseInfo(0)->GetGuid(), settings))
            { problem = "the demo course is missing: build the demo data first"; return; }
        auto* ref = new PlayerReference();
        if (!ref->LoadFile((std::string(VO_INSTALL_ROOT) + "/Players/Hartley.plr").c_str())) {
            delete ref;
            problem = "a demo golfer is missing";
            return;
        }
        ref->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(ref);
        app = new SoakAppShell;
        app->Start();
        ready = true;
    }
    ~Soak() {
        delete app;
        platform::SetMessageBoxHandler(nullptr);
        if (settings) settings->FlushSelectedPlayers();
        CShellManager::ResetAll();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    GameLevelShell* Level() const {
        SessionShell* s = app->GetSession();
        return s ? s->GetLevelShell() : nullptr;
    }

    // One round: the application's round start, its frames until the
    // watched pairing's round is over.
    bool PlayRound() {
        app->PostState(APPSHELL_START_ROUND);
        // Until the new round's level plays (the last one's may stand a few frames).
        auto playing = [&] {
            GameLevelShell* level = Level();
            GameShell* viewed = level ? level->GetGameShell(level->GetViewedGame()) : nullptr;
            return viewed && viewed->GetState() != GAMESHELL_ROUND_OVER;
        };
        for (int i = 0; i < 400 && !playing(); ++i) Frame();
        if (!playing()) {
            std::fprintf(stderr, "no round was loaded\n");
            return false;
        }
        // Until the watched round is over (or the level has gone).
        for (int i = 0; i < 400000; ++i) {
            GameLevelShell* level = Level();
            GameShell* viewed = level ? level->GetGameShell(level->GetViewedGame()) : nullptr;
            if (!viewed || viewed->GetState() == GAMESHELL_ROUND_OVER) {
                frames = i;
                return true;
            }
            Frame();
        }
        return false;
    }
    // A frame as the program's loop runs it: the clock steps (the sounds
    // are mixed), then the screens.
    void Frame() {
        platform::AdvanceFrame();
        app->Tick();
    }
    int Cameras() const { return kernel.CameraManager() ? kernel.CameraManager()->GetNumCameras() : -1; }

    bool ready = false;
    int frames = 0;  // of the last round
    std::string problem;

private:
    SoakFolder folder;
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    SoakAppShell* app = nullptr;
};

// Argument: the rounds played. Counters: the heap in use (MB) after round 20
// and after the last, its growth between them (%), the cameras held.
void BM_Rounds(benchmark::State& state) {
    const int rounds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Soak soak;
        if (!soak.ready) {
            state.SkipWithError(soak.problem.c_str());
            return;
        }
        double at20 = 0.0, last = 0.0;
        for (int r = 1; r <= rounds; ++r) {
            if (!soak.PlayRound()) {
                state.SkipWithError("a round did not play out");
                return;
            }
            last = HeapMegabytes();
            if (r == std::min(20, rounds)) at20 = last;
            if (r % 10 == 0) std::fprintf(stderr, "round %d: %d frames, heap %.3f MB, %d camera(s), %zu sounds played kept, %zu sound log entries, %zu sound wrapper log entries, %zu script calls kept\n", r, soak.frames, last, soak.Cameras(), platform::SoundsPlayed().size(), golfsim::SoundLog().size(), gfxwrap::DirectSoundLog().size(), golfsim::ScriptCalls().size());
        }
        state.counters["heap_round20_MB"] = at20;
        state.counters["heap_last_MB"] = last;
        state.counters["growth_pct"] = at20 > 0.0 ? 100.0 * (last - at20) / at20 : 0.0;
        state.counters["cameras"] = soak.Cameras();
    }
}

BENCHMARK(BM_Rounds)->Arg(30)->Arg(150)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
