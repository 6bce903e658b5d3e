/*
 * Shows a picture between two pauses through a chain of posted states. Start posts the first
 * pause, and each Update asks Waiting whether the current phase is over; if so it posts the next
 * state, and the last phase sets the result and closes the dialog.
 */
#include "frontend/LegalShell.h"

#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/BaseUtil.h"
#include "engine/ImageRes.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "shell/AppStates.h"

LegalShell::LegalShell(CGolfShell* owner) : CDialogScreen(owner, RECT{0, 0, 800, 600}) {}

LegalShell::~LegalShell() {
    if (notice) {
        RemoveAnimation(notice);
        delete notice;
    }
}

void LegalShell::Start() {
    platform::ReportScriptMark("screen Legal");
    Show(kBackground, true);
    auto* frame = new SurfaceFrame(kNotice, CPoint(0, 0), 1.0f, GetBmpInstance(), nullptr);
    notice = new ShowAnimate(frame, 11, 1, 0);
    // The shell keeps ownership, since the picture goes on and off the screen before the
    // destructor deletes it.
    notice->AutoDelete(false);
    phaseStart = GetAccurateTickCount();
    PostState(kFirstPause);
    POINT pt{150, 180};
    PointToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
}

// The limit is inclusive: with 500, an elapsed 500 ms still waits and 501 ends the phase. Ending
// it also restarts the timer, so the next phase counts from zero.
bool LegalShell::Waiting(int state, uint32_t limit) {
    if (GetAccurateTickCount() - phaseStart <= limit) {
        PostState(state);
        return true;
    }
    phaseStart = GetAccurateTickCount();
    return false;
}

bool LegalShell::Update() {
    switch (GetState()) {
        case kFirstPause:
            if (!Waiting(kFirstPause, kPauseMs)) {
                StartAnimation(notice);
                PostState(kShown);
            }
            break;
        case kShown:
            if (!Waiting(kShown, kNoticeMs)) {
                RemoveAnimation(notice);
                PostState(kSecondPause);
            }
            break;
        case kSecondPause:
            if (!Waiting(kSecondPause, kPauseMs)) {
                SetResult(APPSHELL_DEMO_ROUND);
                OnOK();
            }
            break;
        default:
            break;
    }
    return CDialogScreen::Update();
}
