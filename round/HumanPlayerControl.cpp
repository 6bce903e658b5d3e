#include "round/HumanPlayerControl.h"

#include <string>

#include "platform/platform.h"

#include <algorithm>
#include <cmath>

#include "engine/CameraCommand.h"
#include "engine/Course.h"
#include "engine/DebugLog.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolferBody.h"
#include "platform/win_api.h"
#include "round/PeerPackets.h"
#include "round/ShotLessonDialogs.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {
constexpr int kPutterClub = 20;
constexpr UINT kMouseFirst = 512;
constexpr UINT kMouseLast = 521;

void PostApp(int state) {
    if (CAppShell* app = CShellManager().GetAppShell()) app->PostState(state);
}
}  // namespace

bool HumanPlayerControl::OnSetCursor(const MouseInput* input) {
    if (GetState() != PLAYERCTRL_READY) return false;
    const POINT pt = input->point;
    const int id = IsPointOnGolfer(pt) ? 11006 : 11007;
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(id)));
    return true;
}

bool HumanPlayerControl::OnMouse(const MouseInput* input) {
    const bool dragging = moveModeDrag;
    switch (input->message) {
        case 512: OnMouseMove(input); break;
        case 513: OnLButtonDown(input); break;
        case 514: OnLButtonUp(input); break;
        default: break;
    }
    // A move-mode drag, from its button-down to its button-up, keeps the
    // mouse from the swing's shells.
    return CGolfShell::OnMouse(input) || dragging || moveModeDrag;
}

void HumanPlayerControl::PrepareTurn() {
    LocalControlShell::PrepareTurn();
    peer::SendToSession(peer::MakeMarker(peer::kTurnPrepared, gameIndex, playerIndex));
}

void HumanPlayerControl::DiscardMouseMessages() {
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, kMouseFirst, kMouseLast, PM_REMOVE); ++i) {
    }
}

void HumanPlayerControl::Swing() {
    SetMoveMode(false);
    if (player.Swing(this))
        PlayerControlShell::Swing();
    else
        PushState(PLAYERCTRL_MISSED_BALL);
    DiscardMouseMessages();
}

void HumanPlayerControl::SuggestSwing() {
    CGameSettings* s = Settings();
    CPlayer* p = Golfer();
    if (!s || !p || !s->IsPracticeTypeGame() || s->IsRemoteGame() || p->hole != s->FirstHoleNumber()) return;
    if (player.SuggestSwing(this))
        PlayerControlShell::Swing();
    else
        PushState(PLAYERCTRL_MISSED_BALL);
    DiscardMouseMessages();
    if (IsViewed()) {
        WaitForBody();
        WaitForBall();
    }
}

void HumanPlayerControl::BallAtRest() {
    LocalControlShell::BallAtRest();
    RecordShot();
}

void HumanPlayerControl::RecordShot() {
    CGameSettings* s = Settings();
    CPlayer* p = Golfer();
    if (s && p && !s->IsRemoteGame()) {
        const double hit = player.GetDistanceHit();
        if (p->GetLastClub() != kPutterClub) {
            // Distance from the hole: the ball to the pin, across the ground.
            double fromHole = 0.0;
            if (CHole* hole = game.GetHole(game.GetHoleNumber()))
                if (const APosition* pin = hole->PinPosition()) {
                    const APosition* ball = p->GetBallPosition();
                    fromHole = std::hypot(ball->x - pin->x, ball->z - pin->z);
                }
            const float value = static_cast<float>(hit / (fromHole + 0.001));
            if (value > s->GetBestShotVal()) {
                s->SetBestShotVal(value);
                PostApp(APPSHELL_SAVE_BEST_SHOT);
            }
        } else if (p->GetBallPosition()->IsThis(LIE_IN_HOLE) && hit > s->GetBestPuttVal()) {
            s->SetBestPuttVal(static_cast<float>(hit));
            PostApp(APPSHELL_SAVE_BEST_PUTT);
        }
    }
    if (replayId == -1) {
        if (s && s->IsAutoReplayAllowed()) {
            const int id = replayScript.ReplayShot();
            if (id != -1) {
                PostApp(APPSHELL_SAVE_AUTO_REPLAY);
                replayId = id;
            }
        }
    } else {
        PostApp(APPSHELL_SAVE_AUTO_REPLAY);
    }
}

void HumanPlayerControl::TakeMulligan() {
    SendSynchronize();
    RemoveQueued(PLAYERCTRL_TAKE_MULLIGAN);
    PlayerControlShell::TakeMulligan();
    // The retaken shot is played again with the same strokes: a new ready.
    readyStrokes = -1;
}

void HumanPlayerControl::MoveToPosition() {
    PlayerControlShell::MoveToPosition();
    SendSynchronize();
}

bool HumanPlayerControl::IsPointOnGolfer(const POINT& point) {
    POINT pt = point;
    PointFromParent(&pt);
    CPlayer* p = Golfer();
    if (!p || !p->IsViewed()) return false;
    RECT r{0, 0, 0, 0};
    BodyScreenRect(&r);
    const CDisplay* display = GetDisplay();
    const int half = display ? display->FullScreenRect().Width() / 2 : 0;
    if (r.right < half + 10)
        r.right = half + 10;
    else if (r.left > half - 10)
        r.left = half - 10;
    const RECT* own = GetRect();
    const int width = own->right - own->left, height = own->bottom - own->top;
    if (r.right <= r.left || r.bottom <= r.top) {
        r.left -= width / 6;
        r.top -= height / 3;
    }
    if (r.right - r.left < 30) {
        r.left += (r.right - r.left - 30) / 2;
        r.right = r.left + 30;
    }
    if (r.bottom - r.top < 30) {
        r.top += (r.bottom - r.top - 30) / 2;
        r.bottom = r.top + 30;
    }
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// The golfer on screen: the body's own dirty rectangle once its figure is
// drawn, else a box around its position (the spot it plays from, its figure
// beside it) seen through the course camera; empty when the camera does not
// see it.
bool HumanPlayerControl::BodyScreenRect(RECT* out) {
    *out = RECT{0, 0, 0, 0};
    if (CPlayer* p = Golfer(); p && p->GetBody()) {
        const RECT r = p->GetBody()->GetMainDirtyRect();
        if (r.right > r.left && r.bottom > r.top) {
            *out = r;
            return true;
        }
    }
    APosition at;
    const CDisplay* display = GetDisplay();
    if (!display || !player.GetBodyPosition(at)) return false;
    const int w = display->FullScreenRect().Width(), h = display->FullScreenRect().Height();
    CCameraCommand camera;
    if (!camera.Select(0)) return false;
    const APosition low(at.x - kBodyHalfWidth, at.y, at.z - kBodyHalfWidth);
    const APosition high(at.x + kBodyHalfWidth, at.y + kBodyHeight, at.z + kBodyHalfWidth);
    return camera.ProjectBox(low, high, w, h, out);
}

bool HumanPlayerControl::MayMoveOnTee() {
    APosition ball;
    const bool waiting = GetState() == PLAYERCTRL_PRESHOT || IsQueued(PLAYERCTRL_PRESHOT);
    return waiting && player.IsLocalHuman() && player.GetBallPosition(ball) && player.MoveInTeeZone(ball.x, ball.z);
}

bool HumanPlayerControl::SetMoveMode(bool on) {
    if (on && !MayMoveOnTee()) return false;
    if (on && !moveMode) {
        RECT box;
        BodyScreenRect(&box);
        TypedDebugStrings::GetInstance()->Log(DEBUG_GAME, "Move mode: %s on screen at (%ld, %ld)-(%ld, %ld)\n",
                                              player.GetName(), static_cast<long>(box.left),
                                              static_cast<long>(box.top), static_cast<long>(box.right),
                                              static_cast<long>(box.bottom));
    }
    if (on != moveMode) platform::ReportScriptMark(on ? "move mode on" : "move mode off");
    moveMode = on;
    return true;
}

bool HumanPlayerControl::MoveModeKey(int key) {
    if (!moveMode) return false;
    if (!MayMoveOnTee()) {
        SetMoveMode(false);
        return false;
    }
    float forward = 0.0f, right = 0.0f;
    switch (key) {
        case VK_LEFT: right = -kMoveModeStep; break;
        case VK_RIGHT: right = kMoveModeStep; break;
        case VK_UP: forward = kMoveModeStep; break;
        case VK_DOWN: forward = -kMoveModeStep; break;
        default: return false;
    }
    APosition ball;
    CPlayer* golfer = Golfer();
    if (!golfer || !player.GetBallPosition(ball)) return false;
    const float a = golfer->AimAngle();
    const Position to(ball.x + forward * std::sin(a) + right * std::cos(a), ball.y,
                      ball.z + forward * std::cos(a) - right * std::sin(a));
    MoveToClickedPosition(to, true, false);
    return true;
}

bool HumanPlayerControl::OnLButtonDown(const MouseInput* input) {
    const bool ready = GetState() == PLAYERCTRL_READY || IsQueued(PLAYERCTRL_READY);
    if (!ready && !(moveMode && MayMoveOnTee())) return false;
    const POINT pt = input->point;
    if (!IsPointOnGolfer(pt)) return true;
    moveModeDrag = !ready;
    dragOffset = POINT{0, 0};
    GetCursorPos(&returnPoint);
    flags.SetFlag(kCtrlDragging, true);
    // Hidden for the drag; the hides are counted so the button-up undoes
    // exactly them, whatever the display count was before.
    dragHides = 0;
    while (dragHides < 64) {
        ++dragHides;
        if (ShowCursor(FALSE) < 0) break;
    }
    RECT r = *GetRect();
    RectFromParent(&r);
    SetCursorPos((r.right - r.left) / 2, (r.bottom - r.top) / 2);
    return true;
}

bool HumanPlayerControl::OnMouseMove(const MouseInput* input) {
    if (!flags.GetFlag(kCtrlDragging)) return false;
    POINT p = input->point;
    PointFromParent(&p);
    RECT r = *GetRect();
    RectFromParent(&r);
    const POINT c{static_cast<LONG>((r.right - r.left) * 0.5), static_cast<LONG>((r.bottom - r.top) * 0.5)};
    const int dx = p.x - c.x, dy = p.y - c.y;
    const float sx = dx * kDragScale, sy = dy * kDragScale;
    CPlayer* golfer = Golfer();
    const float a = golfer ? golfer->AimAngle() : 0.0f;
    bool moved = false;
    if (sx < 0) moved |= player.MoveBodyLeft(-sx, a);
    if (sx > 0) moved |= player.MoveBodyRight(sx, a);
    if (sy < 0) moved |= player.MoveBodyBackward(-sy, a);
    if (sy > 0) moved |= player.MoveBodyForward(sy, a);
    // On the tee the ball went along: so does the aiming arrow.
    if (moved && moveModeDrag) AimChangedOnHud();
    if (dx != 0 || dy != 0) {
        SetCursorPos(c.x, c.y);
        dragOffset.x = static_cast<LONG>(dragOffset.x + sx);
        dragOffset.y = static_cast<LONG>(dragOffset.y + sy);
        peer::SendDownTree(SHELLMSG_CAMERA_MOUSE_DELTA, reinterpret_cast<intptr_t>(&dragOffset));
    }
    return true;
}

bool HumanPlayerControl::OnLButtonUp(const MouseInput*) {
    if (!flags.GetFlag(kCtrlDragging)) return false;
    flags.SetFlag(kCtrlDragging, false);
    // The cursor comes back even for a drag begun at the screen's edge, so the
    // display count stays balanced; only the cursor's place is left alone there.
    const bool atEdge = returnPoint.x == 0 || returnPoint.y == 0;
    if (!atEdge) SetCursorPos(returnPoint.x, returnPoint.y);
    for (; dragHides > 0; --dragHides) ShowCursor(TRUE);
    // A move-mode drag ends where it is: the golfer waits for its swing there.
    if (moveModeDrag) {
        moveModeDrag = false;
        return true;
    }
    if (atEdge) return true;
    PushState(PLAYERCTRL_READY);
    PushState(PLAYERCTRL_DRAG_END);
    return true;
}

void HumanPlayerControl::StartPreshot() {
    LocalControlShell::StartPreshot();
    const CPlayer* golfer = Golfer();
    if (!golfer) return;
    const int hole = game.GetHoleNumber(), strokes = golfer->GetStrokesThisHole();
    const bool fresh = hole != readyHole || strokes != readyStrokes;
    // Once per shot (the pre-shot state runs every frame while it waits).
    if (fresh) {
        readyOnHole = hole == readyHole ? readyOnHole + 1 : 1;
        readyHole = hole;
        readyStrokes = strokes;
        ++readyCount;
    }
    // A tip opened as the turn started waits for its OK before the swing.
    const bool tip = dynamic_cast<ShotLessonInformShell*>(CShellManager().GetTopModal()) != nullptr;
    if (!fresh && !tip) return;
    // Also counted on the hole, for a script that plays hole by hole.
    const std::string shot =
        std::string(golfer->GetName()) + " hole " + std::to_string(hole) + " shot " + std::to_string(readyOnHole);
    if (fresh) {
        platform::ReportScriptMark("ready " + std::string(golfer->GetName()) + " " + std::to_string(readyCount));
        platform::ReportScriptMark("ready " + shot);
    }
    if (tip) platform::ReportScriptMark("tip " + shot);
}
