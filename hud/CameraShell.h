// The in-game camera: the three-dimensional view of a round. Its animated
// background is the engine's camera; it follows one viewed game and player,
// turns a queue of camera events into calls on the engine's camera and
// camera scripts, owns the view keys and keyboard flight, and answers hit
// tests on the viewed golfer and ball. Only the kinds are ever created
// (DynamicSwingCameraShell, StaticSwingCameraShell).
#pragma once

#include <functional>

#include "engine/CameraCommand.h"
#include "engine/FlagHandler.h"
#include "engine/GameCommand.h"
#include "engine/PlayerCommand.h"
#include "engine/ScriptCommand.h"
#include "engine/StampClock.h"
#include "shell/DisplayableShell.h"

class ClickMeterShell;
class CPlayer;
class GameLevelShell;
class GameShell;
class PlayerControlShell;

enum CameraEvent : int {
    CAMEVENT_START_ANIMATIONS = 101,
    CAMEVENT_STOP_ANIMATIONS = 102,
    CAMEVENT_KEY_MOVE = 103,
    CAMEVENT_SELECT_PLAYER = 106,
    CAMEVENT_VIEW_FLAG = 108,
    CAMEVENT_WAIT_TRANSITION = 109,
    CAMEVENT_DEFAULT_VIEW = 110,
    CAMEVENT_VIEW_READY = 111,
    CAMEVENT_VIEW_TEE = 200,
    CAMEVENT_VIEW_SWING = 201,
    CAMEVENT_VIEW_BALL = 202,
    CAMEVENT_VIEW_LANDING = 203,
    CAMEVENT_VIEW_POSTSHOT = 204,
    CAMEVENT_VIEW_END_OF_HOLE = 205,
    CAMEVENT_HOLD_FLAG_VIEW = 206,
    CAMEVENT_VIEW_RUNNING = 207,
    CAMEVENT_FIRST_DEFAULT_VIEW = 208,
    CAMEVENT_FLY_OVER_HOLE = 209,
    CAMEVENT_START_CLICK_SWING = 300,
    CAMEVENT_WAIT_CLICK_SWING = 301,
};

enum CameraFlag : unsigned long {
    CAMFLAG_ON_GOLFER = 0x8,
    CAMFLAG_FIRST_VIEW_DONE = 0x10,
    CAMFLAG_BALL_VIEWED = 0x80,
    CAMFLAG_VIEW_KEY = 0x400,
    CAMFLAG_MOUSE_LOOK = 0x800,
    CAMFLAG_MOVE_FORWARD = 0x1000,
    CAMFLAG_MOVE_BACKWARD = 0x2000,
    CAMFLAG_MOVE_LEFT = 0x4000,
    CAMFLAG_MOVE_RIGHT = 0x8000,
    CAMFLAG_MOVE_UP = 0x10000,
    CAMFLAG_MOVE_DOWN = 0x20000,
    CAMFLAG_METER_SHOWN = 0x40000,
};
// The six move keys: while any is set the camera is being flown.
constexpr unsigned long CAMFLAG_MOVE_MASK = 0x3F000;
// View key, mouse look and the move keys: the user has taken the camera.
constexpr unsigned long CAMFLAG_USER_MASK = 0x3FC00;

// Cursor resource of the camera (the golfer can be clicked).
constexpr int kCameraCursorId = 11008;

class CameraShell : public CAnimatedDisplayShell {
public:
    explicit CameraShell(const RECT& rect);
    ~CameraShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    void OnParentMove(const POINT* topLeft, const SIZE* size) override;
    unsigned GetLayer() override;
    void CreateAnimatedBackground() override;

    virtual void AddPlayerAnimations();
    virtual void RemovePlayerAnimations(bool hide);
    virtual void NotifyViewReady();
    virtual void ViewFlag() {}
    virtual void LoadCameraScript() {}
    virtual void ViewSwing() {}
    virtual void ViewLanding() {}
    virtual void DefaultView() {}
    // True when the key was a view key.
    virtual bool HandleViewKey(const KeyInput* input);
    virtual bool ReloadCameraScript(const MessageInput* input);

    // Stored until CAMEVENT_SELECT_PLAYER runs.
    void SetGameAndPlayer(int game, int player);
    // Screen points (the level's coordinates).
    bool IsPointOnGolfer(const POINT* point);
    bool IsPointOnBall(const POINT* point);
    // The viewed control is a local human's waiting for the swing.
    bool IsViewedHumanReady();
    void ToggleShotTargetView();

    int GetGame() const { return game; }
    int GetPlayer() const { return player; }
    int GetPendingGame() const { return pendingGame; }
    int GetPendingPlayer() const { return pendingPlayer; }
    CCameraCommand& GetCameraCommand() { return cameraCommand; }
    bool HasFlag(unsigned long bit) const { return flags.GetFlag(bit); }
    unsigned long GetFlags(unsigned long mask) const { return flags.GetMask(mask); }
    bool IsSwinging() const { return swinging; }
    bool IsShotTargetOn() const { return shotTargetOn; }
    // Multiplies the flight step; kept for the program's run.
    static float GetStepFactor() { return stepFactor; }
    static HCURSOR GetCameraCursor() { return cameraCursor; }
    // The saved "ScreenWidth" / "ScreenHeight" differ from this size (the
    // click meter then goes back to its default point); nothing is written.
    static bool ScreenSizeChanged(LONG width, LONG height);

    // The level, the viewed pairing's shell and the viewed control (null
    // when missing).
    GameLevelShell* Level() const;
    GameShell* ViewedGameShell() const;
    PlayerControlShell* ViewedControl() const;
    // The viewed golfer's box on screen (own coordinates), before any
    // widening; false when it is not in view.
    bool GolferScreenRect(RECT* out);

protected:
    // CAMEVENT_SELECT_PLAYER.
    void SelectPlayer();
    // CAMEVENT_KEY_MOVE.
    void KeyMove();
    // CAMEVENT_START_ANIMATIONS / CAMEVENT_STOP_ANIMATIONS.
    void SendAnimationMessage(int message);
    // {0, id, 0, param} to the application shell.
    void SendToApp(int id, intptr_t param);
    // The engine's id of a pairing's game (the index itself without a level).
    int EngineGameId(int pairing) const;
    // The golfer hit test on a point in own coordinates; the box reaches
    // the screen-centre column to within `column` pixels (negative: no
    // reaching).
    bool GolferHit(const POINT& own, int column);

    // For the swing kinds.
    // A click-method human golfer, and no loaded replay shown.
    static bool PlayerUsesClickMeter(CPlayer* p);
    // The golfer of the viewed control (null without one).
    CPlayer* ViewedControlPlayer();
    // The click meter at its default place, added as a child (not started).
    ClickMeterShell* CreateClickMeter();
    // Engine golfers still holding the meter let go of it.
    static void ForgetClickMeter(ClickMeterShell* meter);
    // The swing kinds' meter (`meter`, a child): shown for the viewed
    // golfer when it swings with the meter, which then points at it; the
    // static kind hides it only when shown (hideAlways false).
    bool ShowClickMeter(bool show, bool hideAlways);
    void ShowMeterForViewedGolfer(bool hideAlways);
    // Ending: golfers let go of the meter and it leaves the display; on
    // destruction it goes while this camera is whole (it lets go of the
    // camera's animations as it ends).
    void EndClickMeter();
    void DeleteClickMeter();
    // The swing state pushed to the front of the viewed control and run at
    // once; remembers that control for the wait. False without a control.
    bool RunControlSwing();
    // The control that swung (null once it is gone).
    PlayerControlShell* SwingControl() const;
    // The HUD root turns the aiming arrow off.
    void RequestRotateOff();
    // The swing kinds' input: the pointer over the golfer addresses the ball
    // (hit: the kind's golfer test), a click on it or the space bar (usesMeter,
    // the meter idle) starts the click swing. True: handled.
    bool HoverGolferForSwing(const MouseInput* input, const std::function<bool(const POINT*)>& hit);
    bool ClickStartsSwing(const MouseInput* input);
    bool SpaceStartsSwing(const KeyInput* input, bool usesMeter, ClickMeterShell* meter);
    static void HideCursor();
    static void ShowCursorAgain();
    static void FlushInput();

    int game = 0;
    int player = 0;
    int pendingGame = 0;
    int pendingPlayer = 0;
    FlagHandler flags{1};
    CCameraCommand cameraCommand;
    CGameCommand gameCommand;
    PlayerCommand playerCommand;
    ScriptCommand scriptCommand;
    StampClock clock;
    bool swinging = false;
    ClickMeterShell* meter = nullptr;  // swing kinds only; a child
    bool shotTargetOn = false;
    bool engineOwnsBackground = false;  // the background is the engine's camera
    int swingGame = -1;    // pairing and player of the control that swung
    int swingPlayer = -1;

    static float stepFactor;
    static HCURSOR cameraCursor;
};

// The level makes one of the swing kinds: they come with the base (unless
// a kind's own header is being read, which includes what it needs).
#ifndef HUD_CAMERA_KIND_HEADER
#define HUD_CAMERA_KIND_HEADER
#include "hud/DynamicSwingCameraShell.h"
#include "hud/StaticSwingCameraShell.h"
#endif
