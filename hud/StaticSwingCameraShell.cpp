#include "hud/StaticSwingCameraShell.h"

#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "hud/ClickMeterShell.h"
#include "platform/cursor.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "round/PlayerControlShell.h"

StaticSwingCameraShell::StaticSwingCameraShell(const RECT& rect) : StaticCameraShell(rect) {
    meter = CreateClickMeter();
}

StaticSwingCameraShell::~StaticSwingCameraShell() { DeleteClickMeter(); }

int StaticSwingCameraShell::End() {
    EndClickMeter();
    const int result = StaticCameraShell::End();
    meter = nullptr;  // deleted with the children
    return result;
}

bool StaticSwingCameraShell::UsesClickMeter(CPlayer* p) {
    return PlayerUsesClickMeter(p ? p : ViewedControlPlayer());
}

bool StaticSwingCameraShell::Update() {
    ShowMeterForViewedGolfer(false);
    if (GetState() == CAMEVENT_START_CLICK_SWING) StartClickSwing();
    if (GetState() == CAMEVENT_WAIT_CLICK_SWING) WaitClickSwing();
    return StaticCameraShell::Update();
}

bool StaticSwingCameraShell::HitTestGolfer(const POINT* point) {
    if (!point) return false;
    POINT own = *point;
    PointFromParent(&own);
    if (flags.GetFlag(CAMFLAG_METER_SHOWN) && meter && meter->HitTest(&own)) return true;
    return GolferHit(own, -1);
}

bool StaticSwingCameraShell::OnSetCursor(const MouseInput* input) {
    if (StaticCameraShell::OnSetCursor(input)) return true;
    return HoverGolferForSwing(input, [this](const POINT* pt) { return HitTestGolfer(pt); });
}

bool StaticSwingCameraShell::OnMouse(const MouseInput* input) {
    return ClickStartsSwing(input) || StaticCameraShell::OnMouse(input);
}

bool StaticSwingCameraShell::OnKey(const KeyInput* input) {
    return SpaceStartsSwing(input, UsesClickMeter(), meter) || StaticCameraShell::OnKey(input);
}

void StaticSwingCameraShell::StartClickSwing() {
    flags.SetFlag(CAMFLAG_ON_GOLFER, false);
    HideCursor();
    POINT saved{0, 0};
    GetCursorPos(&saved);
    if (meter) meter->ResetMeter();
    swinging = true;
    RunControlSwing();
    SetCursorPos(saved.x, saved.y);
    ShowCursorAgain();
    PushState(CAMEVENT_WAIT_CLICK_SWING);
    FlushInput();
}

// Ends once the control that swung has its ball at rest, is back at its
// preshot or waits for a drop, or is gone.
void StaticSwingCameraShell::WaitClickSwing() {
    PlayerControlShell* c = SwingControl();
    const int next = c ? c->PeekState() : 0;
    if (c && next != PLAYERCTRL_BALL_AT_REST && next != PLAYERCTRL_PRESHOT && next != PLAYERCTRL_READY) {
        PostState(CAMEVENT_WAIT_CLICK_SWING);
        return;
    }
    if (meter) meter->ResetMeter();
    swinging = false;
    CAnimationCommand().SetGridVisible(true);
}
