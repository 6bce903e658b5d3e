// The in-game camera: the three-dimensional view of a round, following one
// viewed game and player through a queue of camera events.
// PLACEHOLDER: only what the level relies on. Events are consumed with no
// action except selecting the pending game and player, the swing view (it
// reports the view ready, as the camera kinds do) and the view-ready
// notice; no stored views, scripts, keyboard flight or hit tests.
#pragma once

#include "engine/CameraCommand.h"
#include "shell/DisplayableShell.h"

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

class CameraShell : public CAnimatedDisplayShell {
public:
    explicit CameraShell(const RECT& rect);
    ~CameraShell() override;

    bool Update() override;
    void CreateAnimatedBackground() override;

    // Stored until CAMEVENT_SELECT_PLAYER runs.
    void SetGameAndPlayer(int game, int player);
    bool IsPointOnGolfer(const POINT*) { return false; }
    bool IsPointOnBall(const POINT*) { return false; }

    int GetGame() const { return game; }
    int GetPlayer() const { return player; }
    CCameraCommand& GetCameraCommand() { return cameraCommand; }

protected:
    void SelectPlayer();
    virtual void NotifyViewReady();
    virtual void ViewSwing();

    int game = 0;
    int player = 0;
    int pendingGame = 0;
    int pendingPlayer = 0;
    CCameraCommand cameraCommand;
    bool engineOwnsBackground = false;  // the background is the engine's camera
};

class DynamicCameraShell : public CameraShell {
public:
    using CameraShell::CameraShell;
};

class DynamicSwingCameraShell : public DynamicCameraShell {
public:
    using DynamicCameraShell::DynamicCameraShell;
};

class StaticCameraShell : public CameraShell {
public:
    using CameraShell::CameraShell;
};

class StaticSwingCameraShell : public StaticCameraShell {
public:
    using StaticCameraShell::StaticCameraShell;
};
