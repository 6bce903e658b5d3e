// The round's camera over a real level (booted kernel, the demo course, a
// display of each path): the camera events, the level's camera rules, view
// keys and flight, mouse look, the hit tests, the click meter and the click
// swing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/KeyTable.h"
#include "engine/CameraCommand.h"
#include "engine/CourseEffects.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "engine/ViewPos.h"
#include "hud/CameraShell.h"
#include "hud/ClickMeterShell.h"
#include "hud/InterfaceControlShell.h"
#include "libs/golfsim/view/CameraRig.h"
#include "platform/mfc_app.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "round/GameLevelShell.h"
#include "round/GameShell.h"
#include "round/HumanPlayerControl.h"
#include "round/PlayerControlShell.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/ShellMessages.h"
#include "tests/support/ClickScript.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/MessageLog.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr DWORD kStep = 20;

using testsupport::MessageLog;

KeyInput Key(UINT message, unsigned key) { return KeyInput{message, 0, key}; }
MouseInput Mouse(UINT message, POINT at, uint32_t flags = 0) {
    MouseInput m{message, flags, 0, {}};
    m.point = at;
    return m;
}

std::vector<int> Queue(CShell* s) {
    std::vector<int> q;
    for (int i = 0; i < s->GetQueueLength(); ++i) q.push_back(s->GetQueuedAt(i));
    return q;
}

class CameraLevel : public ::testing::Test {
protected:
    CameraLevel()
        : machine("VO_REGISTRY_MACHINE", dir.File("machine.txt")), user("VO_REGISTRY_USER", dir.File("user.txt")) {}

    // A level with one human golfer (control method) and, when asked, a
    // second human in the same pairing, on a display of the path.
    void Start(bool hardware, unsigned long method = 1024, bool second = false,
               ScreenModeE mode = SCREENMODE_1024x768) {
        platform::ReloadRegistry();
        previous = GetDisplay();
        SetDisplay(&display);
        ASSERT_EQ(display.SetMode(mode, BITDEPTH_32, !hardware, false), S_OK);
        settings = testsupport::BootEngine(kernel, messages, kStep, 1, 1);
        ASSERT_NE(settings, nullptr);
        settings->GimmieDistance(0);
        settings->SetIsLoadedReplay(false);
        settings->SetGameJustLoaded(false);
        testsupport::LoadDemoCourse(kernel, settings);
        RECT full = display.FullScreenRect();
        app.SetRect(&full);
        log = new MessageLog;
        app.AddChild(log);
        session = new LocalSessionShell;
        session->SetRect(&full);
        app.AddChildAndStart(session);
        app.SetSession(session);
        AddHuman("Tester", method);
        if (second) AddHuman("Second", method);
        level = new GameLevelShell(session);
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        ASSERT_EQ(level->Load(nullptr, false), 0);
        camera = level->GetCamera();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override {
        if (session) session->SetLevelShell(nullptr);
        app.SetSession(nullptr);
        app.RemoveAllChildren();
        if (settings) {
            settings->FlushSelectedPlayers();
            settings->SetIsLoadedReplay(false);
            settings->SetEndHoleDelay(false);
        }
        SetDisplay(previous);
        platform::SetFixedStep(0);
        platform::ResetQueue();
        platform::ReloadRegistry();
    }

    CPlayer* AddHuman(const char* name, unsigned long method) {
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName(name);
        ref->GetPlayer()->SetControlMethod(method);
        ref->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(ref);
        return ref->GetPlayer();
    }
    void Frame() {
        platform::AdvanceFrame();
        level->Update();
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // One camera event on an otherwise empty queue; the queue it leaves.
    std::vector<int> RunEvent(int event) {
        camera->ClearStates();
        camera->PostState(event);
        camera->PopState();
        camera->Update();
        return Queue(camera);
    }
    PlayerControlShell* Control(int player = 0) { return level->GetGameShell(0)->FindPlayerControl(player); }
    // The human's turn is waiting for the swing.
    void ToPreshot() {
        ASSERT_TRUE(RunUntil([&] { return camera->IsViewedHumanReady(); })) << "the golfer never got to the ball";
    }
    void Settle() {
        platform::AdvanceClock(60000);
    }

    testing_support::TempDir dir;
    testing_support::ScopedEnv machine;
    testing_support::ScopedEnv user;
    CDisplay display;
    CDisplay* previous = nullptr;
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CAppShell app{nullptr};
    MessageLog* log = nullptr;
    LocalSessionShell* session = nullptr;
    GameLevelShell* level = nullptr;
    CameraShell* camera = nullptr;
};

// ---- kinds, meter and scripts ----

class CameraKinds : public CameraLevel, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraKinds, DisplayPathPicksTheKindMeterPlaceAndScript) {
    const bool hardware = GetParam();
    Start(hardware);
    auto* dynamic = dynamic_cast<DynamicSwingCameraShell*>(camera);
    auto* fixed = dynamic_cast<StaticSwingCameraShell*>(camera);
    ASSERT_EQ(dynamic != nullptr, hardware);
    ASSERT_EQ(fixed != nullptr, !hardware);
    ClickMeterShell* meter = hardware ? dynamic->GetClickMeter() : fixed->GetClickMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_FLOAT_EQ(meter->GetSize(), 185.0f);
    // The default point (840, 545), a pixel to the left: the 185-wide panel
    // stays whole on the 1024-wide screen.
    EXPECT_EQ(meter->GetPosition().x, 1024 - 185);
    EXPECT_EQ(meter->GetPosition().y, 545);
    EXPECT_STREQ(hardware ? dynamic->GetLoadedScript() : fixed->GetLoadedScript(),
                 hardware ? "AutoCamera" : "SnapCamera");
    EXPECT_EQ(camera->GetLayer(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Paths, CameraKinds, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Hardware" : "Software"; });

TEST(CameraScripts, ScriptTypeChoosesTheScriptOfEachKind) {
    struct Row {
        int type;
        const char* dynamic;
        const char* fixed;
    };
    const Row rows[] = {{1, "BallCamera", "SnapCamera"},
                        {2, "SnapCamera", "SnapCamera"},
                        {3, "FixedCamera", "FixedCamera"},
                        {0, "AutoCamera", "SnapCamera"},
                        {7, "AutoCamera", "SnapCamera"}};
    for (const Row& r : rows) {
        EXPECT_STREQ(DynamicCameraShell::ScriptName(r.type), r.dynamic) << r.type;
        EXPECT_STREQ(StaticCameraShell::ScriptName(r.type), r.fixed) << r.type;
    }
}

TEST_F(CameraLevel, MeterScalesWithTheScreenWidthOnNarrowDisplays) {
    Start(true, 1024, false, SCREENMODE_800x600);
    ClickMeterShell* meter = static_cast<DynamicSwingCameraShell*>(camera)->GetClickMeter();
    EXPECT_FLOAT_EQ(meter->GetSize(), 185.0f * 800.0f / 1024.0f);
    EXPECT_EQ(meter->GetPosition().x, 656) << "840 x 800/1024, truncated";
    EXPECT_EQ(meter->GetPosition().y, 425) << "545 x 800/1024, truncated";
}

// ---- the dynamic kind's events ----

TEST_F(CameraLevel, DynamicEventsQueueWhatFollowsThem) {
    Start(true);
    Settle();
    struct Row {
        const char* name;
        std::function<void()> before;
        int event;
        std::vector<int> queue;  // after the event ran on an otherwise empty queue
    };
    auto flyTo = [&] { camera->GetCameraCommand().DefaultView(3); };
    const Row rows[] = {
        {"swing view: one idle frame, then ready", [] {}, CAMEVENT_VIEW_SWING,
         {CAMEVENT_VIEW_RUNNING, CAMEVENT_VIEW_READY}},
        {"swing view while flying is retried", flyTo, CAMEVENT_VIEW_SWING,
         {CAMEVENT_VIEW_RUNNING, CAMEVENT_VIEW_SWING}},
        {"landing view", [] {}, CAMEVENT_VIEW_LANDING, {CAMEVENT_VIEW_RUNNING}},
        {"post-shot view", [] {}, CAMEVENT_VIEW_POSTSHOT, {CAMEVENT_VIEW_RUNNING}},
        {"end-of-hole view", [] {}, CAMEVENT_VIEW_END_OF_HOLE, {CAMEVENT_VIEW_RUNNING}},
        {"fly-over", [] {}, CAMEVENT_FLY_OVER_HOLE, {CAMEVENT_VIEW_RUNNING}},
        {"first default view reports ready last", [] {}, CAMEVENT_FIRST_DEFAULT_VIEW, {CAMEVENT_VIEW_READY}},
        {"flag view: wait for the flight, then hold", [] {}, CAMEVENT_VIEW_FLAG,
         {CAMEVENT_WAIT_TRANSITION, CAMEVENT_HOLD_FLAG_VIEW}},
        {"waiting on a flight idles a frame", flyTo, CAMEVENT_WAIT_TRANSITION,
         {CAMEVENT_VIEW_RUNNING, CAMEVENT_WAIT_TRANSITION}},
        {"a running marker does nothing", [] {}, CAMEVENT_VIEW_RUNNING, {}},
    };
    for (const Row& r : rows) {
        Settle();
        r.before();
        EXPECT_EQ(RunEvent(r.event), r.queue) << r.name;
    }
}

TEST_F(CameraLevel, DynamicBallViewOncePerShotAndNoneWhileTheUserHasTheCamera) {
    Start(true);
    Settle();
    EXPECT_EQ(RunEvent(CAMEVENT_VIEW_BALL), std::vector<int>{CAMEVENT_VIEW_RUNNING});
    EXPECT_TRUE(camera->HasFlag(CAMFLAG_BALL_VIEWED));
    EXPECT_TRUE(RunEvent(CAMEVENT_VIEW_BALL).empty()) << "a second swing packet of the shot";
    // The next turn's swing view (once the ball view's flight is over) clears
    // the bit and drops stale shot views.
    Settle();
    camera->ClearStates();
    for (int e : {CAMEVENT_VIEW_SWING, CAMEVENT_VIEW_BALL, CAMEVENT_VIEW_LANDING, CAMEVENT_VIEW_POSTSHOT})
        camera->PostState(e);
    camera->PopState();
    camera->Update();
    EXPECT_EQ(Queue(camera), (std::vector<int>{CAMEVENT_VIEW_RUNNING, CAMEVENT_VIEW_READY}));
    EXPECT_FALSE(camera->HasFlag(CAMFLAG_BALL_VIEWED));

    // 'W' held: the scripted shot views are skipped; released, they run again.
    KeyInput w = Key(WM_KEYDOWN, 'W');
    ASSERT_TRUE(camera->OnKey(&w));
    for (int e : {CAMEVENT_VIEW_BALL, CAMEVENT_VIEW_LANDING, CAMEVENT_VIEW_POSTSHOT, CAMEVENT_VIEW_END_OF_HOLE})
        EXPECT_TRUE(RunEvent(e).empty()) << e;
    EXPECT_FALSE(camera->HasFlag(CAMFLAG_BALL_VIEWED));
    w.message = WM_KEYUP;
    ASSERT_TRUE(camera->OnKey(&w));
    EXPECT_EQ(RunEvent(CAMEVENT_VIEW_LANDING), std::vector<int>{CAMEVENT_VIEW_RUNNING});
}

TEST_F(CameraLevel, DynamicFlagViewHoldsTheQueueForThreeSeconds) {
    Start(true);
    Settle();
    camera->ClearStates();
    camera->PostState(CAMEVENT_VIEW_FLAG);
    camera->PostState(CAMEVENT_DEFAULT_VIEW);
    DWORD start = platform::Now();
    DWORD defaultAt = 0;
    for (int i = 0; i < 400 && camera->GetQueueLength() > 0; ++i) {
        platform::AdvanceFrame();
        camera->PopState();
        if (camera->GetState() == CAMEVENT_DEFAULT_VIEW) defaultAt = platform::Now();
        camera->Update();
    }
    ASSERT_NE(defaultAt, 0u);
    EXPECT_GE(defaultAt - start, 3000u) << "the event behind the flag view waited";
    EXPECT_LT(defaultAt - start, 3000u + 4 * kStep);
}

TEST_F(CameraLevel, DynamicFirstDefaultViewMovesTheCameraOnce) {
    Start(true);
    Settle();
    RunEvent(CAMEVENT_FIRST_DEFAULT_VIEW);
    EXPECT_TRUE(camera->HasFlag(CAMFLAG_FIRST_VIEW_DONE));
    EXPECT_TRUE(camera->GetCameraCommand().IsTransition()) << "view 1 flown to";
    Settle();
    RunEvent(CAMEVENT_FIRST_DEFAULT_VIEW);
    EXPECT_FALSE(camera->GetCameraCommand().IsTransition()) << "only the first time";
}

// ---- the static kind's events ----

TEST_F(CameraLevel, StaticEventsAreFewAndNeverSkipped) {
    Start(false);
    Settle();
    struct Row {
        int event;
        std::vector<int> queue;
    };
    const Row rows[] = {
        {CAMEVENT_VIEW_TEE, {CAMEVENT_VIEW_READY}},     {CAMEVENT_VIEW_SWING, {CAMEVENT_VIEW_READY}},
        {CAMEVENT_VIEW_FLAG, {CAMEVENT_VIEW_SWING}},    {CAMEVENT_VIEW_LANDING, {}},
        {CAMEVENT_VIEW_BALL, {}},                       {CAMEVENT_VIEW_POSTSHOT, {}},
        {CAMEVENT_VIEW_END_OF_HOLE, {}},                {CAMEVENT_WAIT_TRANSITION, {}},
        {CAMEVENT_HOLD_FLAG_VIEW, {}},                  {CAMEVENT_FIRST_DEFAULT_VIEW, {}},
        {CAMEVENT_FLY_OVER_HOLE, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(RunEvent(r.event), r.queue) << r.event;
    // No flight keys: 'W' is not the camera's.
    KeyInput w = Key(WM_KEYDOWN, 'W');
    camera->OnKey(&w);
    EXPECT_EQ(camera->GetFlags(CAMFLAG_MOVE_MASK), 0u);
}

// ---- events for every kind ----

TEST_P(CameraKinds, SelectPlayerAndViewReadyTellTheApplication) {
    Start(GetParam(), 1024, true);
    camera->SetGameAndPlayer(0, 1);
    EXPECT_EQ(camera->GetPlayer(), 0) << "nothing happens before the event";
    const int reselects = log->Count(SHELLMSG_RESELECT_PLAYER);
    RunEvent(CAMEVENT_SELECT_PLAYER);
    EXPECT_EQ(camera->GetPlayer(), 1);
    EXPECT_EQ(log->Count(SHELLMSG_RESELECT_PLAYER), reselects + 1);
    const int ready = log->Count(SHELLMSG_CAMERA_READY);
    RunEvent(CAMEVENT_VIEW_READY);
    EXPECT_EQ(log->Count(SHELLMSG_CAMERA_READY), ready + 1);
    // Animation messages go out on a software display, or with dynamic cameras.
    CSystemCommand().GetRenderSettings()->DynamicCameras(false);
    const int starts = log->Count(SHELLMSG_START_ANIMATIONS);
    RunEvent(CAMEVENT_START_ANIMATIONS);
    EXPECT_EQ(log->Count(SHELLMSG_START_ANIMATIONS), starts + (GetParam() ? 0 : 1));
    CSystemCommand().GetRenderSettings()->DynamicCameras(true);
    const int stops = log->Count(SHELLMSG_STOP_ANIMATIONS);
    RunEvent(CAMEVENT_STOP_ANIMATIONS);
    EXPECT_EQ(log->Count(SHELLMSG_STOP_ANIMATIONS), stops + 1);
}

// ---- the level's camera rules ----

// A local golfer's turn start asks for the swing view each time; the first
// default view needs the wait strictly exceeded and another golfer to play.
TEST_F(CameraLevel, LevelRulesSwingViewAndFirstDefaultViewAfterTheWait) {
    Start(true, 1024, true);
    RunUntil([&] { return camera->IsViewedHumanReady(); });
    GameShell* pairing = level->GetGameShell(0);
    CGameCommand gc;
    ASSERT_TRUE(gc.Select(pairing->GetGameId()));
    const int toPlay = gc.GetPlayerId();
    const int other = 1 - toPlay;
    level->GetInterface()->SelectPlayer(other);
    PlayerControlShell* c = Control(other);
    ASSERT_NE(c, nullptr);

    struct Row {
        const char* name;
        DWORD waited;  // ms after the first frame with the check queued
        bool expected;
    };
    const Row rows[] = {{"at 3000 ms", 3000, false}, {"above 3000 ms", 3000 + kStep, true}};
    for (const Row& r : rows) {
        c->ClearStates();
        c->PushState(PLAYERCTRL_IDLE);
        c->PopState();
        c->PostState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
        level->Clock().ClearStamps(16);
        camera->ClearStates();
        level->UpdateCameras();
        platform::AdvanceClock(r.waited);
        camera->ClearStates();
        level->UpdateCameras();
        const bool posted = camera->GetState() == CAMEVENT_FIRST_DEFAULT_VIEW ||
                            camera->FindState(CAMEVENT_FIRST_DEFAULT_VIEW, false) >= 0;
        EXPECT_EQ(posted, r.expected) << r.name;
    }

    // The turn start of a local golfer: event 0 and the swing view, each frame.
    for (int frame = 0; frame < 2; ++frame) {
        c->ClearStates();
        c->PushState(PLAYERCTRL_START_TURN);
        c->PopState();
        camera->ClearStates();
        level->UpdateCameras();
        EXPECT_EQ(camera->GetState(), 0) << frame;
        EXPECT_EQ(Queue(camera), std::vector<int>{CAMEVENT_VIEW_SWING}) << frame;
    }
    c->ClearStates();
}

// ---- keys ----

TEST_F(CameraLevel, StepFactorKeysStopAtTheirLimits) {
    Start(true);
    KeyInput plus = Key(WM_KEYDOWN, 0xBB), minus = Key(WM_KEYDOWN, 0xBD);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(camera->OnKey(&plus));
    EXPECT_FLOAT_EQ(CameraShell::GetStepFactor(), 12.1f);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(camera->OnKey(&minus));
    EXPECT_NEAR(CameraShell::GetStepFactor(), 0.1f, 1e-4f);
    KeyInput shiftless = Key(WM_KEYUP, 0xBB);
    EXPECT_FALSE(camera->OnKey(&shiftless)) << "key-ups change nothing";
    for (int i = 0; i < 10; ++i) camera->OnKey(&plus);  // about where it started, for the other tests
    EXPECT_NEAR(CameraShell::GetStepFactor(), 2.1f, 1e-3f);
}

TEST_F(CameraLevel, FlightMovesOneStepPerFrameAndOpposingKeysGoTheFirstWay) {
    Start(true);
    auto fly = [&](std::vector<unsigned> keys) {
        Settle();
        camera->GetCameraCommand().DefaultView(0);
        Settle();
        camera->ClearStates();
        for (unsigned k : keys) {
            KeyInput down = Key(WM_KEYDOWN, k);
            EXPECT_TRUE(camera->OnKey(&down));
        }
        KeyInput ch = Key(WM_CHAR, 'w');
        camera->OnKey(&ch);  // the character message starts the flight
        EXPECT_EQ(camera->PeekState(), CAMEVENT_KEY_MOVE);
        camera->PopState();
        camera->Update();
        EXPECT_EQ(Queue(camera), std::vector<int>{CAMEVENT_KEY_MOVE}) << "one step per frame while held";
        APosition at = *camera->GetCameraCommand().GetPosition();
        for (unsigned k : keys) {
            KeyInput up = Key(WM_KEYUP, k);
            camera->OnKey(&up);
        }
        camera->PopState();
        camera->Update();
        EXPECT_TRUE(Queue(camera).empty()) << "released: the flight stops";
        return at;
    };
    const APosition forward = fly({'W'});
    const APosition both = fly({'W', 'S'});
    const APosition forwardLeft = fly({'W', 'A'});
    EXPECT_NEAR(both.x, forward.x, 0.01f);
    EXPECT_NEAR(both.z, forward.z, 0.01f);
    EXPECT_GT(std::hypot(forwardLeft.x - forward.x, forwardLeft.z - forward.z), 1.0f) << "left as well";
}

TEST_F(CameraLevel, ViewKeysAndTheShotTargetToggle) {
    Start(true);
    Settle();
    KeyInput five = Key(WM_KEYDOWN, '5');
    ASSERT_TRUE(camera->OnKey(&five));
    EXPECT_TRUE(camera->GetCameraCommand().IsTransition());
    EXPECT_TRUE(camera->HasFlag(CAMFLAG_VIEW_KEY));
    KeyInput up = Key(WM_KEYUP, '5');
    EXPECT_FALSE(camera->HandleViewKey(&up)) << "only key-downs";

    // A human golfer allows no shot target: 'E' is swallowed, nothing changes.
    Settle();
    KeyInput e = Key(WM_KEYDOWN, 'E');
    EXPECT_TRUE(camera->OnKey(&e));
    EXPECT_FALSE(camera->IsShotTargetOn());
    EXPECT_FALSE(camera->GetCameraCommand().IsTransition());

    // The toolbar's toggle, then '5' turns it off; a left click too.
    camera->ToggleShotTargetView();
    EXPECT_TRUE(camera->IsShotTargetOn());
    camera->OnKey(&five);
    EXPECT_FALSE(camera->IsShotTargetOn());
    camera->ToggleShotTargetView();
    MouseInput click = Mouse(WM_LBUTTONDOWN, POINT{5, 5});
    EXPECT_TRUE(camera->OnMouse(&click));
    EXPECT_FALSE(camera->IsShotTargetOn());
}

// A stored view of the wrong size is refused: the key shows the default
// view, which is written back whole.
TEST_F(CameraLevel, StoredViewOfTheWrongSizeGivesTheDefault) {
    Start(true);
    const std::string key = std::string(kCameraViewKey);
    ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, key, "6", std::vector<uint8_t>(57, 0xFF)));
    Settle();
    KeyInput six = Key(WM_KEYDOWN, '6');
    ASSERT_TRUE(camera->OnKey(&six));
    Settle();
    const APosition shown = *camera->GetCameraCommand().GetPosition();
    auto stored = platform::RegReadBinary(HKEY_CURRENT_USER, key, "6");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->size(), 58u);
    camera->GetCameraCommand().DefaultView(0);
    Settle();
    camera->GetCameraCommand().DefaultView(6);
    Settle();
    const APosition again = *camera->GetCameraCommand().GetPosition();
    EXPECT_NEAR(shown.x, again.x, 0.01f);
    EXPECT_NEAR(shown.z, again.z, 0.01f);
    EXPECT_TRUE(std::isfinite(shown.y));
}

// A keyboard on SDL's dummy display: presses become the key records the
// main window hands the shells.
class SdlKeyboard {
public:
    SdlKeyboard() {
        hadDisplay = std::getenv("DISPLAY") != nullptr;
        if (hadDisplay) savedDisplay = std::getenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!hadDisplay) setenv("DISPLAY", ":dummy", 1);
        platform::ForceHeadless(false);
        ok = wnd.CreatePlatformWindow("keys", 320, 200, false) && !platform::IsHeadless();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    ~SdlKeyboard() {
        wnd.DestroyWindow();
        platform::ForceHeadless(true);
        if (hadDisplay) setenv("DISPLAY", savedDisplay.c_str(), 1); else unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }
    // A press and release of the key, as the shells get them.
    std::vector<KeyInput> Press(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            e.key.keysym.scancode = scancode;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
        std::vector<KeyInput> keys;
        MSG m;
        while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            keys.push_back(MakeKeyInput(m.message, m.wParam, m.lParam));
            TranslateMessage(&m);
        }
        return keys;
    }
    bool ok = false;

private:
    CWnd wnd;
    bool hadDisplay = false;
    std::string savedDisplay;
};

// The keypad's digits (Num Lock on) pick the views and its + and - change
// the flying speed, as the main row's keys do.
TEST_F(CameraLevel, KeypadKeysDoWhatTheirMainRowTwinsDo) {
    Start(true);
    SdlKeyboard keyboard;
    if (!keyboard.ok) GTEST_SKIP() << "no SDL dummy display";
    auto press = [&](SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
        for (const KeyInput& k : keyboard.Press(sym, scancode, mod)) camera->OnKey(&k);
    };
    struct ViewKey {
        int view;
        SDL_Keycode row, pad;
        SDL_Scancode rowScan, padScan;
    } views[] = {
        {0, SDLK_0, SDLK_KP_0, SDL_SCANCODE_0, SDL_SCANCODE_KP_0},
        {3, SDLK_3, SDLK_KP_3, SDL_SCANCODE_3, SDL_SCANCODE_KP_3},
        {9, SDLK_9, SDLK_KP_9, SDL_SCANCODE_9, SDL_SCANCODE_KP_9},
    };
    for (const ViewKey& v : views) {
        SCOPED_TRACE(v.view);
        const int other = v.view == 1 ? 2 : 1;
        auto from = [&] {
            camera->GetCameraCommand().DefaultView(other);
            Settle();
            return *camera->GetCameraCommand().GetPosition();
        };
        const APosition start = from();
        press(v.row, v.rowScan, KMOD_NUM);
        Settle();
        const APosition byRow = *camera->GetCameraCommand().GetPosition();
        ASSERT_GT(std::hypot(byRow.x - start.x, byRow.y - start.y, byRow.z - start.z), 1.0f) << "a view of its own";
        from();
        press(v.pad, v.padScan, KMOD_NUM);
        Settle();
        const APosition byPad = *camera->GetCameraCommand().GetPosition();
        EXPECT_NEAR(byPad.x, byRow.x, 0.01f);
        EXPECT_NEAR(byPad.y, byRow.y, 0.01f);
        EXPECT_NEAR(byPad.z, byRow.z, 0.01f);
    }

    struct SpeedKey {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode scancode;
        float step;
    } speeds[] = {
        {"+", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0.2f},
        {"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0.2f},
        {"-", SDLK_MINUS, SDL_SCANCODE_MINUS, -0.2f},
        {"keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, -0.2f},
    };
    for (const SpeedKey& k : speeds) {
        SCOPED_TRACE(k.what);
        const float before = CameraShell::GetStepFactor();
        press(k.sym, k.scancode, KMOD_NUM);
        EXPECT_NEAR(CameraShell::GetStepFactor(), before + k.step, 1e-4f);
    }
}

// ---- mouse look ----

TEST_F(CameraLevel, MouseLookClampsItsAnglesAndHidesTheHudUnlessSwinging) {
    Start(true);
    auto* cam = static_cast<DynamicSwingCameraShell*>(camera);
    const POINT centre{512, 384};
    MouseInput down = Mouse(WM_RBUTTONDOWN, centre);
    ASSERT_TRUE(cam->OnMouse(&down));
    EXPECT_EQ(log->Count(SHELLMSG_INTERFACE_HIDDEN, 600), 1);
    struct Row {
        const char* name;
        uint32_t flags;
        int dy;
        std::function<float()> angle;
        float limit;
    };
    const Row rows[] = {
        {"shift: pitch stops at 0.9", MK_SHIFT | MK_RBUTTON, 400, [&] { return cam->GetPitch(); }, 0.9f},
        {"shift: pitch stops at -0.4", MK_SHIFT | MK_RBUTTON, -400, [&] { return cam->GetPitch(); }, -0.4f},
        {"orbit stops at -1.5", MK_RBUTTON, -400, [&] { return cam->GetRotateX(); }, -1.5f},
        {"orbit stops at 0.9", MK_RBUTTON, 400, [&] { return cam->GetRotateX(); }, 0.9f},
    };
    for (const Row& r : rows) {
        for (int i = 0; i < 20; ++i) {
            MouseInput move = Mouse(WM_MOUSEMOVE, POINT{centre.x + 10, centre.y + r.dy}, r.flags);
            EXPECT_FALSE(cam->OnMouse(&move));
        }
        EXPECT_FLOAT_EQ(r.angle(), r.limit) << r.name;
        POINT cursor;
        GetCursorPos(&cursor);
        EXPECT_EQ(cursor.x, centre.x) << "the cursor goes back to the centre";
        EXPECT_EQ(cursor.y, centre.y);
    }
    EXPECT_LT(cam->GetPan(), 0.0f) << "moving right takes from the pan";
    MouseInput up = Mouse(WM_RBUTTONUP, centre);
    EXPECT_FALSE(cam->OnMouse(&up));
    EXPECT_EQ(log->Count(SHELLMSG_INTERFACE_SHOWN, 600), 1);
    EXPECT_FALSE(cam->HasFlag(CAMFLAG_MOUSE_LOOK));

    // A modal dialog clears the flight keys.
    KeyInput w = Key(WM_KEYDOWN, 'W');
    cam->OnKey(&w);
    MessageInput modal{0, SHELLMSG_MODAL_OPENED, 0, 0};
    cam->OnMessage(&modal);
    EXPECT_EQ(cam->GetFlags(CAMFLAG_MOVE_MASK), 0u);
}

// Where a far point straight ahead goes on screen when the mouse moves: a
// move right turns the view right (the scene slides left), in flight and in
// the orbit; a move down in the orbit looks down (the scene slides up).
TEST_F(CameraLevel, MouseLookTurnsTheViewTheWayTheMouseGoes) {
    Start(true);
    auto* cam = static_cast<DynamicSwingCameraShell*>(camera);
    CCameraCommand& command = cam->GetCameraCommand();
    CCameraManager* cameras = kernel.CameraManager();
    ASSERT_NE(cameras, nullptr);
    const int index = cameras->IndexOf(command.GetCamera());
    ASSERT_GE(index, 0);
    const POINT centre{512, 384};
    struct Row {
        const char* name;
        uint32_t flags;
        int dx, dy;
        int slideX, slideY;  // sign of the far point's move on screen
    };
    const Row rows[] = {
        {"flight, right", MK_SHIFT | MK_RBUTTON, 20, 0, -1, 0},
        {"orbit, right", MK_RBUTTON, 20, 0, -1, 0},
        {"orbit, down", MK_RBUTTON, 0, 10, 0, -1},
    };
    for (const Row& r : rows) {
        MouseInput down = Mouse(WM_RBUTTONDOWN, centre, r.flags);
        ASSERT_TRUE(cam->OnMouse(&down));
        // A still mouse puts the camera at the angles mouse look holds.
        MouseInput still = Mouse(WM_MOUSEMOVE, centre, r.flags);
        cam->OnMouse(&still);
        Settle();
        const golfsim::view::Camera view = cameras->GetRig(index)->ViewCamera(GetGlobalClock());
        const float dx = view.target.x - view.eye.x, dy = view.target.y - view.eye.y, dz = view.target.z - view.eye.z;
        const float far = 1.0e5f / std::sqrt(dx * dx + dy * dy + dz * dz);
        const APosition ahead(view.eye.x + dx * far, view.eye.y + dy * far, view.eye.z + dz * far);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(command.ProjectPoint(ahead, 1024, 768, x0, y0)) << r.name;
        MouseInput move = Mouse(WM_MOUSEMOVE, POINT{centre.x + r.dx, centre.y + r.dy}, r.flags);
        cam->OnMouse(&move);
        Settle();
        ASSERT_TRUE(command.ProjectPoint(ahead, 1024, 768, x1, y1)) << r.name;
        const float sx = x1 - x0, sy = y1 - y0;
        if (r.slideX != 0) {
            EXPECT_GT(sx * static_cast<float>(r.slideX), 5.0f) << r.name << ": " << sx;
        }
        if (r.slideY != 0) {
            EXPECT_GT(sy * static_cast<float>(r.slideY), 5.0f) << r.name << ": " << sy;
        }
        MouseInput up = Mouse(WM_RBUTTONUP, centre, r.flags);
        cam->OnMouse(&up);
    }
}

// ---- hit tests ----

TEST_P(CameraKinds, HitTestsOnTheViewedGolferAndBall) {
    Start(GetParam());
    ToPreshot();
    Settle();
    Frame();
    EXPECT_TRUE(camera->IsViewedHumanReady());

    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(level->GetGameShell(0)->GetGameId(), camera->GetPlayer()));
    APosition ball;
    ASSERT_EQ(pc.GetBallPosition(ball), 1);
    float sx, sy;
    ASSERT_TRUE(camera->GetCameraCommand().ProjectPoint(ball, 1024, 768, sx, sy));
    ASSERT_TRUE(sx >= 0 && sx <= 1024 && sy >= 0 && sy <= 768) << sx << "," << sy;
    const LONG bx = static_cast<LONG>(std::lround(sx)), by = static_cast<LONG>(std::lround(sy));
    struct Row {
        POINT at;
        bool hit;
    };
    const float fx = static_cast<float>(bx) - sx;  // rounding left over
    const Row balls[] = {{{bx, by}, true}, {{bx + 19 - (fx > 0 ? 1 : 0), by}, true},
                         {{static_cast<LONG>(std::ceil(sx + 20.0f)), by}, false}, {{bx, by - 40}, false}};
    for (const Row& r : balls) EXPECT_EQ(camera->IsPointOnBall(&r.at), r.hit) << r.at.x << "," << r.at.y;

    RECT golfer;
    ASSERT_TRUE(camera->GolferScreenRect(&golfer));
    POINT inside{(golfer.left + golfer.right) / 2, (golfer.top + golfer.bottom) / 2};
    POINT corner{1, 1};
    EXPECT_TRUE(camera->IsPointOnGolfer(&inside));
    EXPECT_FALSE(camera->IsPointOnGolfer(&corner));

    // Ready only while the preshot is queued and the swing end is not.
    PlayerControlShell* c = Control();
    c->PostState(PLAYERCTRL_WAIT_SWING_END);
    EXPECT_FALSE(camera->IsViewedHumanReady());
    c->FindState(PLAYERCTRL_WAIT_SWING_END, true);
    settings->SetIsLoadedReplay(true);
    EXPECT_FALSE(camera->IsViewedHumanReady()) << "a loaded replay";
    settings->SetIsLoadedReplay(false);
    EXPECT_TRUE(camera->IsViewedHumanReady());
}

// The person's drag of the golfer (HumanPlayerControl): its hit box is the
// golfer's figure as the course camera shows it; a drag step moves the golfer.
TEST_P(CameraKinds, TheDragHitsTheGolferOnScreenAndMovesIt) {
    Start(GetParam());
    ToPreshot();
    Settle();
    Frame();
    auto* human = dynamic_cast<HumanPlayerControl*>(Control());
    ASSERT_NE(human, nullptr);
    RECT full{0, 0, 1024, 768};
    human->SetRect(&full);
    RECT box;
    ASSERT_TRUE(human->BodyScreenRect(&box)) << "the camera sees the golfer";
    ASSERT_LT(box.left, box.right);
    ASSERT_LT(box.top, box.bottom);
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    EXPECT_TRUE(human->IsPointOnGolfer(centre));
    EXPECT_FALSE(human->IsPointOnGolfer(POINT{1, 1})) << "a far corner";
    EXPECT_FALSE(human->IsPointOnGolfer(POINT{1020, 760}));

    // A drag from the golfer: 40 pixels right steps it 18 inches to its right.
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(level->GetGameShell(0)->GetGameId(), 0));
    human->ClearStates();
    human->PushState(PLAYERCTRL_READY);
    human->PopState();
    ASSERT_EQ(human->GetState(), PLAYERCTRL_READY);
    APosition before;
    ASSERT_EQ(pc.GetBodyPosition(before), 1);
    MouseInput down{513, 0, 0, {centre.x, centre.y}};
    ASSERT_TRUE(human->OnLButtonDown(&down));
    MouseInput move{512, 0, 0, {512 + 40, 384}};
    EXPECT_TRUE(human->OnMouseMove(&move));
    APosition after;
    ASSERT_EQ(pc.GetBodyPosition(after), 1);
    const float aim = pc.GetPlayer()->AimAngle();
    const double dx = after.x - before.x, dz = after.z - before.z;
    EXPECT_NEAR(dx * std::cos(aim) - dz * std::sin(aim), 40 * HumanPlayerControl::kDragScale, 0.05);
    EXPECT_NEAR(dx * std::sin(aim) + dz * std::cos(aim), 0.0, 0.05);
    MouseInput up{514, 0, 0, {0, 0}};
    EXPECT_TRUE(human->OnLButtonUp(&up));
    // The box follows the golfer on screen.
    RECT moved;
    ASSERT_TRUE(human->BodyScreenRect(&moved));
    EXPECT_NE(moved.left, box.left);
    // Not on screen: no hit at all.
    pc.GetPlayer()->SetViewedCount(0);
    EXPECT_FALSE(human->IsPointOnGolfer(centre));
}

// ---- the click meter and the click swing ----

struct MeterCase {
    const char* name;
    unsigned long method;
    bool replay;
    bool meter;
};

class MeterUse : public CameraLevel, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(MeterUse, MeterShownAndSpaceTakenOnlyForClickMethods) {
    const MeterCase& m = GetParam();
    Start(true, m.method);
    ToPreshot();
    settings->SetIsLoadedReplay(m.replay);
    Frame();
    EXPECT_EQ(camera->HasFlag(CAMFLAG_METER_SHOWN), m.meter);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(level->GetGameShell(0)->GetGameId(), 0));
    auto* cam = static_cast<DynamicSwingCameraShell*>(camera);
    if (m.meter) {
        EXPECT_EQ(pc.GetPlayer()->ClickMeter(), cam->GetClickMeter()->GetMeter());
    }
    KeyInput space = Key(WM_KEYDOWN, VK_SPACE);
    cam->OnKey(&space);
    EXPECT_EQ(cam->FindState(CAMEVENT_START_CLICK_SWING, false) >= 0, m.meter);
    cam->ClearStates();
    settings->SetIsLoadedReplay(false);
}

INSTANTIATE_TEST_SUITE_P(Methods, MeterUse,
                         ::testing::Values(MeterCase{"Click1024", 1024, false, true},
                                           MeterCase{"Click2048", 2048, false, true},
                                           MeterCase{"Method256", 256, false, false},
                                           MeterCase{"Method512", 512, false, false},
                                           MeterCase{"LoadedReplay", 1024, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_P(CameraKinds, SpaceStartsTheClickSwingWhichRunsAndThenWaits) {
    const bool hardware = GetParam();
    Start(hardware);
    ToPreshot();
    Frame();
    ASSERT_TRUE(camera->HasFlag(CAMFLAG_METER_SHOWN));
    KeyInput space = Key(WM_KEYDOWN, VK_SPACE);
    ASSERT_TRUE(camera->OnKey(&space));
    ASSERT_TRUE(camera->OnKey(&space));
    int starts = 0;
    for (int i = 0; i < camera->GetQueueLength(); ++i) starts += camera->GetQueuedAt(i) == CAMEVENT_START_CLICK_SWING;
    EXPECT_EQ(starts, 1) << "two presses, one start";

    testsupport::ClickScript script;
    script.Arm({100, 1100, 2100});
    const int started = log->Count(SHELLMSG_SWING_CAMERA_DONE, 600);
    ASSERT_TRUE(RunUntil([&] { return camera->IsSwinging(); }, 50));
    EXPECT_EQ(log->Count(SHELLMSG_SWING_CAMERA_DONE, 600), started + (hardware ? 1 : 0));
    CPlayer* golfer = level->GetGameShell(0)->Game().GetPlayer(0);
    ASSERT_NE(golfer, nullptr);
    EXPECT_GT(golfer->GetStrokesThisHole(), 0) << "the swing ran inside the start";
    if (hardware) {
        EXPECT_EQ(camera->GetFlags(CAMFLAG_USER_MASK | CAMFLAG_FIRST_VIEW_DONE), 0u);
    }

    // The wait lasts until the control is back at its preshot (or, on a
    // software display, its ball is at rest).
    ASSERT_TRUE(RunUntil([&] { return !camera->IsSwinging(); }, 20000));
    if (hardware) {
        EXPECT_TRUE(Control()->PeekState() == PLAYERCTRL_PRESHOT || Control()->GetState() == PLAYERCTRL_PRESHOT);
        EXPECT_GE(log->Count(SHELLMSG_INTERFACE_SHOWN, 600), 1);
    }
}

// The wait ends when the control that swung is gone.
TEST_P(CameraKinds, ClickSwingWaitEndsWithoutAControl) {
    Start(GetParam());
    camera->ClearStates();
    camera->PostState(CAMEVENT_START_CLICK_SWING);
    level->GetGameShell(0)->Controls();  // the viewed control is replaced by none:
    camera->SetGameAndPlayer(5, 0);
    camera->PushState(CAMEVENT_SELECT_PLAYER);
    camera->PopState();
    camera->Update();
    camera->PopState();
    camera->Update();
    EXPECT_TRUE(camera->IsSwinging());
    EXPECT_EQ(camera->PeekState(), CAMEVENT_WAIT_CLICK_SWING);
    camera->PopState();
    camera->Update();
    EXPECT_FALSE(camera->IsSwinging());
    EXPECT_TRUE(Queue(camera).empty());
}

// Moving the pointer onto the golfer addresses the ball; a click there
// starts the swing.
TEST_P(CameraKinds, HoveringTheGolferAddressesAndAClickStartsTheSwing) {
    Start(GetParam());
    ToPreshot();
    Settle();
    Frame();
    RECT golfer;
    ASSERT_TRUE(camera->GolferScreenRect(&golfer));
    PlayerControlShell* c = Control();
    MouseInput on = Mouse(WM_MOUSEMOVE, POINT{(golfer.left + golfer.right) / 2, (golfer.top + golfer.bottom) / 2});
    c->FindState(PLAYERCTRL_ADDRESS_BALL, true);
    ASSERT_TRUE(camera->OnSetCursor(&on));
    EXPECT_TRUE(camera->HasFlag(CAMFLAG_ON_GOLFER));
    EXPECT_EQ(GetCursor(), CameraShell::GetCameraCursor());
    EXPECT_TRUE(c->IsQueued(PLAYERCTRL_ADDRESS_BALL));
    MouseInput click = Mouse(WM_LBUTTONDOWN, on.point);
    EXPECT_TRUE(camera->OnMouse(&click));
    EXPECT_GE(camera->FindState(CAMEVENT_START_CLICK_SWING, false), 0);
    camera->ClearStates();

    MouseInput off = Mouse(WM_MOUSEMOVE, POINT{2, 2});
    EXPECT_FALSE(camera->OnSetCursor(&off));
    EXPECT_FALSE(camera->HasFlag(CAMFLAG_ON_GOLFER));
    EXPECT_TRUE(c->IsQueued(PLAYERCTRL_UNADDRESS_BALL));
}

}  // namespace
