// An unwatched 18-hole round of four computer golfers through the program's
// round shells: the session's course level loads the pairing (no camera, no
// HUD) and plays the round out, every turn through the golfers' controls
// and the engine.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "platform/platform.h"
#include "round/GameLevelShell.h"
#include "round/GameShell.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"

namespace {

bool SelectGolfer(CGameSettings* settings, const char* name) {
    auto* ref = new PlayerReference();
    if (!ref->LoadFile((std::string(VO_INSTALL_ROOT) + "/Players/" + name + ".plr").c_str())) {
        delete ref;
        return false;
    }
    ref->GetPlayer()->Pairing(0);
    settings->GetSelectedPlayers()->Add(ref);
    return true;
}

void BM_UnwatchedRound18Holes4Golfers(benchmark::State& state) {
    platform::SetFixedStep(50);
    CMessageManager messages;
    CGolfKernel kernel;
    if (!kernel.BootStrap(&messages)) {
        state.SkipWithError("the engine did not start");
        return;
    }
    CGameSettings* settings = kernel.GameSettings();
    CCourseManager* courses = kernel.CourseManager();
    if (!settings || !courses || courses->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()) < 1 ||
        !courses->LoadCourse(courses->GetCourseInfo(0)->GetGuid(), settings)) {
        state.SkipWithError("the demo course is missing: build the demo data first");
        return;
    }
    CAppShell app{nullptr};
    auto* session = new LocalSessionShell;
    app.AddChildAndStart(session);
    app.SetSession(session);
    int holes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settings->FlushSelectedPlayers();
        for (const char* name : {"Moreau", "Hartley", "Lindqvist", "Okafor"}) {
            if (!SelectGolfer(settings, name)) {
                state.SkipWithError("a demo golfer is missing");
                return;
            }
        }
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(18);
        settings->WatchGroup(-1);
        auto* level = new GameLevelShell(session);
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        state.ResumeTiming();
        if (level->Load(nullptr, false) != 150 || level->EndRound() != 0) {
            state.SkipWithError("the round did not play out");
            return;
        }
        state.PauseTiming();
        holes = 0;
        if (const CPlayer* p = settings->GetSelectedPlayers()->GetSize() ? settings->GetSelectedPlayers()->GetAt(0)->GetPlayer() : nullptr)
            for (int h = 0; h < 18; ++h) holes += p->GetStrokesEntry(h) > 0 ? 1 : 0;
        session->SetLevelShell(nullptr);
        session->RemoveChild(level);
        state.ResumeTiming();
    }
    state.counters["holes"] = holes;
    session->SetLevelShell(nullptr);
    app.SetSession(nullptr);
    app.RemoveAllChildren();
    settings->FlushSelectedPlayers();
    platform::SetFixedStep(0);
}

BENCHMARK(BM_UnwatchedRound18Holes4Golfers)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
