#include "hud/DynamicCameraShell.h"

#include <algorithm>
#include <numbers>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/RenderSettings.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/ShellMessages.h"

namespace {

constexpr unsigned long kFlagHold = 3000;  // ms the flag view holds the queue
constexpr intptr_t kInterfaceFade = 600;   // ms
constexpr float kLookX = 3.0f * 0.035f * std::numbers::pi_v<float> / 180.0f;
constexpr float kLookY = 3.0f * 0.18f * std::numbers::pi_v<float> / 180.0f;

struct MoveKey {
    unsigned key;
    unsigned long flag;
};
constexpr MoveKey kMoveKeys[] = {
    {'W', CAMFLAG_MOVE_FORWARD}, {'S', CAMFLAG_MOVE_BACKWARD}, {'A', CAMFLAG_MOVE_LEFT},
    {'D', CAMFLAG_MOVE_RIGHT},   {'F', CAMFLAG_MOVE_UP},       {'V', CAMFLAG_MOVE_DOWN},
};

}  // namespace

const char* DynamicCameraShell::ScriptName(int type) {
    switch (type) {
        case 1: return "BallCamera";
        case 2: return "SnapCamera";
        case 3: return "FixedCamera";
        default: return "AutoCamera";
    }
}

void DynamicCameraShell::LoadCameraScript() {
    CRenderSettings* render = CSystemCommand().GetRenderSettings();
    loadedScript = ScriptName(render ? static_cast<int>(render->CameraScriptType()) : 0);
    scriptCommand.Unload();
    scriptCommand.LoadFromFile(loadedScript, nullptr);  // a missing script is the engine's concern
}

void DynamicCameraShell::RemoveQueued(int event) {
    while (FindState(event, true) >= 0) {
    }
}

// The scripted shot phases; every other event is the base's.
bool DynamicCameraShell::Update() {
    switch (GetState()) {
        case CAMEVENT_VIEW_TEE:
            SelectPlayer();
            scriptCommand.ViewTee();
            break;
        case CAMEVENT_VIEW_SWING: ViewSwing(); break;
        case CAMEVENT_VIEW_BALL:
            if (UserHasCamera() || flags.GetFlag(CAMFLAG_BALL_VIEWED)) break;
            scriptCommand.ViewBall();
            flags.SetFlag(CAMFLAG_BALL_VIEWED, true);
            PushState(CAMEVENT_VIEW_RUNNING);
            break;
        case CAMEVENT_VIEW_LANDING: ViewLanding(); break;
        case CAMEVENT_VIEW_POSTSHOT:
            if (UserHasCamera()) break;
            scriptCommand.ViewPostshot();
            PushState(CAMEVENT_VIEW_RUNNING);
            break;
        case CAMEVENT_VIEW_END_OF_HOLE:
            if (UserHasCamera()) break;
            for (int e : {CAMEVENT_VIEW_BALL, CAMEVENT_VIEW_LANDING, CAMEVENT_VIEW_POSTSHOT, CAMEVENT_VIEW_SWING})
                RemoveQueued(e);
            scriptCommand.ViewEndOfHole();
            PushState(CAMEVENT_VIEW_RUNNING);
            break;
        case CAMEVENT_WAIT_TRANSITION:
            if (cameraCommand.IsTransition()) {
                PushState(CAMEVENT_WAIT_TRANSITION);
                PushState(CAMEVENT_VIEW_RUNNING);
            } else {
                cameraCommand.DefaultView(1);
            }
            break;
        case CAMEVENT_HOLD_FLAG_VIEW:
            if (clock.LastStamp(0) < kFlagHold) PushState(CAMEVENT_HOLD_FLAG_VIEW);
            break;
        case CAMEVENT_VIEW_RUNNING: break;
        case CAMEVENT_FIRST_DEFAULT_VIEW:
            SelectPlayer();
            if (!flags.GetFlag(CAMFLAG_FIRST_VIEW_DONE)) {
                flags.SetFlag(CAMFLAG_FIRST_VIEW_DONE, true);
                cameraCommand.DefaultView(1);
            }
            PostState(CAMEVENT_VIEW_READY);
            break;
        case CAMEVENT_FLY_OVER_HOLE:
            SendAnimationMessage(SHELLMSG_START_ANIMATIONS);
            cameraCommand.FlyOverHole(1.5f);
            PushState(CAMEVENT_VIEW_RUNNING);
            break;
        default: return CameraShell::Update();
    }
    return true;
}

void DynamicCameraShell::ViewSwing() {
    CGameSettings* s = CSystemCommand().GetGameSettings();
    if (s && s->IsGameJustLoaded()) {
        SelectPlayer();
        cameraCommand.DefaultView(1);
        return;
    }
    if (cameraCommand.IsTransition()) {
        PushState(CAMEVENT_VIEW_SWING);
        PushState(CAMEVENT_VIEW_RUNNING);
        return;
    }
    SelectPlayer();
    for (int e : {CAMEVENT_VIEW_BALL, CAMEVENT_VIEW_LANDING, CAMEVENT_VIEW_POSTSHOT, CAMEVENT_VIEW_SWING}) RemoveQueued(e);
    flags.SetFlag(CAMFLAG_BALL_VIEWED, false);
    scriptCommand.ViewSwing();
    PushState(CAMEVENT_VIEW_READY);
    PushState(CAMEVENT_VIEW_RUNNING);
}

void DynamicCameraShell::ViewLanding() {
    if (UserHasCamera()) return;
    RemoveQueued(CAMEVENT_VIEW_LANDING);
    scriptCommand.ViewLanding();
    PushState(CAMEVENT_VIEW_RUNNING);
}

void DynamicCameraShell::ViewFlag() {
    cameraCommand.ViewFlagDynamic();
    clock.Stamp(0);
    PushState(CAMEVENT_HOLD_FLAG_VIEW);
    PushState(CAMEVENT_WAIT_TRANSITION);
}

void DynamicCameraShell::DefaultView() { cameraCommand.DefaultView(2); }

// ---- keyboard flight ----

bool DynamicCameraShell::HandleMoveKey(const KeyInput* input) {
    if (!input || (input->message != WM_KEYDOWN && input->message != WM_KEYUP)) return false;
    for (const MoveKey& m : kMoveKeys)
        if (input->key == m.key) {
            flags.SetFlag(m.flag, input->message == WM_KEYDOWN);
            return true;
        }
    return false;
}

bool DynamicCameraShell::OnKey(const KeyInput* input) {
    if (HandleViewKey(input)) return true;
    if (HandleMoveKey(input)) return true;
    if (flags.GetMask(CAMFLAG_MOVE_MASK)) PushState(CAMEVENT_KEY_MOVE);
    return CameraShell::OnKey(input);
}

bool DynamicCameraShell::ClearMoveFlags(const MessageInput*) {
    flags.SetFlag(CAMFLAG_MOVE_MASK, false);
    return true;
}

bool DynamicCameraShell::OnCameraMouseDelta(const MessageInput*) { return false; }

bool DynamicCameraShell::OnMessage(const MessageInput* input) {
    if (input && input->message == SHELLMSG_MODAL_OPENED) ClearMoveFlags(input);
    if (input && input->message == SHELLMSG_CAMERA_MOUSE_DELTA) OnCameraMouseDelta(input);
    return CameraShell::OnMessage(input);
}

// ---- mouse look ----

POINT DynamicCameraShell::ScreenCentre() {
    POINT centre{(bounds.right - bounds.left) / 2, (bounds.bottom - bounds.top) / 2};
    PointToScreen(&centre);
    return centre;
}

bool DynamicCameraShell::OnMouse(const MouseInput* input) {
    const bool handled = CameraShell::OnMouse(input);
    if (!input) return handled;
    switch (input->message) {
        case WM_RBUTTONDOWN: {
            flags.SetFlag(CAMFLAG_MOUSE_LOOK, true);
            GetCursorPos(&savedCursor);
            HideCursor();
            const POINT centre = ScreenCentre();
            if (!swinging) SendToApp(SHELLMSG_INTERFACE_HIDDEN, kInterfaceFade);
            SetCursorPos(centre.x, centre.y);
            return true;
        }
        case WM_RBUTTONUP:
            flags.SetFlag(CAMFLAG_MOUSE_LOOK, false);
            if (savedCursor.x != 0 && savedCursor.y != 0) SetCursorPos(savedCursor.x, savedCursor.y);
            savedCursor = POINT{0, 0};
            if (!swinging) SendToApp(SHELLMSG_INTERFACE_SHOWN, kInterfaceFade);
            ShowCursorAgain();
            return false;
        case WM_MOUSEMOVE:
            if (flags.GetFlag(CAMFLAG_MOUSE_LOOK)) MouseLook(input);
            return handled;
        default: return handled;
    }
}

void DynamicCameraShell::MouseLook(const MouseInput* input) {
    POINT own = input->point;
    PointFromParent(&own);
    const int cx = static_cast<int>(static_cast<float>(bounds.right - bounds.left) * 0.5f);
    const int cy = static_cast<int>(static_cast<float>(bounds.bottom - bounds.top) * 0.5f);
    const int dx = own.x - cx, dy = own.y - cy;
    if ((input->flags & MK_SHIFT) || flags.GetMask(CAMFLAG_MOVE_MASK)) {
        pan -= static_cast<float>(dx) * kLookX;
        pitch = std::clamp(pitch + static_cast<float>(dy) * kLookY, -0.4f, 0.9f);
        cameraCommand.Pitch(pitch, 0, static_cast<TransitionStartType>(0));
        cameraCommand.Pan(pan, 0, static_cast<TransitionStartType>(0));
    } else {
        rotateY -= static_cast<float>(dx) * kLookX;
        rotateX = std::clamp(rotateX + static_cast<float>(dy) * kLookY, -1.5f, 0.9f);
        cameraCommand.RotateY(rotateY, 0, static_cast<TransitionStartType>(0));
        cameraCommand.RotateX(rotateX, 0, static_cast<TransitionStartType>(0));
    }
    if (dx != 0 || dy != 0) {
        const POINT centre = ScreenCentre();
        SetCursorPos(centre.x, centre.y);
    }
}
