/*
 * Shows a splash picture and finishes with the quit result on input or when time runs out. OnKey
 * and OnMouse only post DLGCMD_BACK; Update decides whether it counts, using two clocks stamped
 * together at the end of Start.
 */
#include "frontend/DemoExitShell.h"

#include "engine/BaseUtil.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/AppStates.h"

CDemoExitShell::CDemoExitShell(CGolfShell* owner) : CDialogScreen(owner, RECT{0, 0, 800, 600}) {
    for (int i = 0; i < 64 && ShowCursor(FALSE) >= 0; ++i) {
    }
}

void CDemoExitShell::Start() {
    platform::ReportScriptMark("screen Exit");
    Show(kBackground, true);
    POINT pt{520, 180};
    PointToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
    for (int i = 0; i < 64 && ShowCursor(TRUE) < 0; ++i) {
    }
    clock.Stamp(kInputClock);
    clock.Stamp(kRunClock);
    randomize();
}

bool CDemoExitShell::OnKey(const KeyInput* input) {
    if (input && input->message == WM_KEYDOWN) {
        PostState(DLGCMD_BACK);
        return true;
    }
    return CDialogScreen::OnKey(input);
}

bool CDemoExitShell::OnMouse(const MouseInput* input) {
    if (input && (input->message == WM_LBUTTONDOWN || input->message == WM_LBUTTONDBLCLK)) {
        PostState(DLGCMD_BACK);
        return true;
    }
    return CDialogScreen::OnMouse(input);
}

bool CDemoExitShell::OnBack() {
    SetResult(APPSHELL_QUIT);
    return CDialogScreen::OnBack();
}

bool CDemoExitShell::Update() {
    // A press at 4 s fails the 10000 ms test and is discarded below; one at 12 s sets the result
    // and posts -1.
    if (GetState() == DLGCMD_BACK) {
        // Too early: the input is dropped, and not kept for later.
        if (clock.LastStamp(kInputClock) > kInputDelayMs) {
            SetResult(APPSHELL_QUIT);
            PostState(-1);
        }
        // Clears every queued DLGCMD_BACK, so several early presses cannot add up to a later exit;
        // resetting currentState drops the one being handled.
        while (FindState(DLGCMD_BACK, true) != -1) {
        }
        currentState = 0;
    } else if (clock.LastStamp(kRunClock) > kRunMs) {
        SetResult(APPSHELL_QUIT);
        PostState(-1);
    }
    return CDialogScreen::Update();
}
