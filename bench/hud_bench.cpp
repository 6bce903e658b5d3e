// A frame of the course view at 1024 x 768 (and 1280 x 1024) on the
// accelerated display, with the full HUD over it against the course view
// alone: the frame step (the camera's and the HUD's updates) plus the render
// of the display's animations. A human and a computer golfer on the first
// tee of the demo course, the human's turn shown on the HUD. The camera
// stands still (the view is drawn once and copied), or turns a little every
// frame so that the view is drawn every frame, or flies a turn on the real
// clock (the camera in motion, as when a player turns it): the time moves
// on between the view's update and its painting, as in the program.
// Run: ./run-bench.sh (or build the hud_bench target with VO_BUILD_BENCH=ON).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Animate.h"
#include "engine/Animator.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "hud/DynamicSwingCameraShell.h"
#include "hud/HudCodes.h"
#include "hud/InterfaceControlShell.h"
#include "libs/golfsim/view/CameraRig.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"

namespace {

// The booted engine with a game on hole 1, a camera and (when asked) the HUD.
class HoleOnScreen {
public:
    HoleOnScreen(bool withHud, int width, bool moving, bool flying = false) : moving(moving), flying(flying) {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        platform::SetFixedStep(20);
        // The HUD writes its layout into a registry store of its own.
        char folder[] = "/tmp/hud_bench.XXXXXX";
        if (mkdtemp(folder)) setenv("VO_REGISTRY_USER", (std::string(folder) + "/user.txt").c_str(), 1);
        platform::ReloadRegistry();
        SetDisplay(&display);
        const ScreenModeE mode = width == 1280 ? SCREENMODE_1280x1024 : SCREENMODE_1024x768;
        const LONG height = width == 1280 ? 1024 : 768;
        if (display.SetMode(mode, BITDEPTH_32, false, false) != S_OK) { problem = "no display"; return; }
        if (!kernel.BootStrap(&messages)) { problem = "the engine did not start"; return; }
        settings = kernel.GameSettings();
        CCourseManager* courses = kernel.CourseManager();
        if (!settings || !courses ||
            courses->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()) < 1 ||
            !courses->LoadCourse(courses->GetCourseInfo(0)->GetGuid(), settings))
            { problem = "the demo course is missing: build the demo data first"; return; }
        settings->FlushSelectedPlayers();
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(1);
        settings->WatchGroup(0);
        auto* human = new PlayerReference(PLAYERTYPE_HUMAN);
        human->GetPlayer()->SetName("Robin Tester");
        human->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(human);
        auto* computer = new PlayerReference();
        if (!computer->LoadFile((std::string(VO_INSTALL_ROOT) + "/Players/Hartley.plr").c_str())) {
            delete computer;
            { problem = "a demo golfer is missing"; return; }
        }
        computer->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(computer);
        if (game.Create(0) != 0 || game.StartGame(nullptr) != 1 || game.StartHole() != 1)
            { problem = "the game did not start"; return; }
        RECT all{0, 0, width == 1280 ? 1280 : 1024, height};
        app.SetRect(&all);
        app.AddChildAndStart(session);
        app.SetSession(session);
        camera = new DynamicSwingCameraShell(all);
        app.AddChildAndStart(camera);
        camera->PostState(CAMEVENT_VIEW_TEE);
        if (withHud) {
            hud = new InterfaceControlShell(camera);
            hud->SelectGame(0);
            hud->SelectPlayer(0);
            app.AddChildAndStart(hud);
            hud->GotoState(HUDCODE_SHOT_STARTED);
        }
        animator = CAnimationCommand().GetAnimator();
        if (!animator) { problem = "no animator"; return; }
        // Let the opening views and fades settle.
        for (int i = 0; i < 50; ++i) Frame();
        if (flying) platform::SetFixedStep(0);
        ready = true;
    }
    ~HoleOnScreen() {
        app.SetSession(nullptr);
        app.RemoveAllChildren();
        if (settings) settings->FlushSelectedPlayers();
        SetDisplay(nullptr);
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    void Frame() {
        platform::AdvanceFrame();
        if (moving && ready) Turn();
        if (flying && ready) Fly();
        camera->PopState();
        camera->Update();
        if (hud) {
            hud->PopState();
            hud->Update();
        }
        // A whole frame each time: the view alone would otherwise redraw
        // only what moved.
        animator->RefreshRect(nullptr);
        animator->UpdateAnimations();
    }

    // Turns every camera a little, back and forth, at once.
    void Turn() {
        CCameraManager* cameras = kernel.CameraManager();
        const int64_t now = GetGlobalClock();
        turn = -turn;
        for (int i = 0; cameras && i < cameras->GetNumCameras(); ++i)
            if (golfsim::view::CameraRig* rig = cameras->GetRig(i)) rig->SetPan(turn - rig->At(now).pan, 0.0f, now);
    }

    // Keeps every camera flying a slow turn, back and forth.
    void Fly() {
        CCameraManager* cameras = kernel.CameraManager();
        const int64_t now = GetGlobalClock();
        for (int i = 0; cameras && i < cameras->GetNumCameras(); ++i)
            if (golfsim::view::CameraRig* rig = cameras->GetRig(i); rig && !rig->IsTransition(now)) {
                turn = -turn;
                rig->SetPan(rig->At(now).pan + 100.0f * turn, 2000.0f, now);  // 0.2 radians in 2 s
            }
    }

    CCameraManager* Cameras() { return kernel.CameraManager(); }

    bool ready = false;
    bool moving = false;
    bool flying = false;
    float turn = 0.002f;
    std::string problem;
    CDisplay display;

private:
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CGameCommand game;
    CAppShell app{nullptr};
    LocalSessionShell* session = new LocalSessionShell;
    CameraShell* camera = nullptr;
    InterfaceControlShell* hud = nullptr;
    Animator* animator = nullptr;
};

void RunFrames(benchmark::State& state, bool withHud, bool moving, bool flying = false) {
    const int width = static_cast<int>(state.range(0));
    auto hole = std::make_unique<HoleOnScreen>(withHud, width, moving, flying);
    if (!hole->ready) {
        state.SkipWithError(hole->problem.c_str());
        return;
    }
    CCameraManager* cameras = hole->Cameras();
    const long preparedBefore = cameras ? cameras->ViewPreparations() : 0;
    const int drawnBefore = cameras ? cameras->ViewsDrawn() : 0, wholeBefore = cameras ? cameras->ViewsDrawnWhole() : 0;
    for (auto _ : state) {
        hole->Frame();
        benchmark::DoNotOptimize(hole->display.GetFrameBuffer().Pixels());
    }
    // Per frame: the view's preparations, its drawings, its whole drawings.
    const double frames = static_cast<double>(state.iterations());
    if (cameras && frames > 0) {
        state.counters["prepared"] = static_cast<double>(cameras->ViewPreparations() - preparedBefore) / frames;
        state.counters["drawn"] = static_cast<double>(cameras->ViewsDrawn() - drawnBefore) / frames;
        state.counters["whole"] = static_cast<double>(cameras->ViewsDrawnWhole() - wholeBefore) / frames;
    }
}

void BM_CourseViewWithFullHud(benchmark::State& state) { RunFrames(state, true, false); }
void BM_CourseViewAlone(benchmark::State& state) { RunFrames(state, false, false); }
void BM_CourseViewWithFullHudMoving(benchmark::State& state) { RunFrames(state, true, true); }
void BM_CourseViewWithFullHudTurning(benchmark::State& state) { RunFrames(state, true, false, true); }

// Argument: the screen width (1024: 1024 x 768, 1280: 1280 x 1024).
BENCHMARK(BM_CourseViewAlone)->Arg(1024)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CourseViewWithFullHud)->Arg(1024)->Arg(1280)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CourseViewWithFullHudMoving)->Arg(1024)->Arg(1280)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CourseViewWithFullHudTurning)->Arg(1024)->Arg(1280)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
