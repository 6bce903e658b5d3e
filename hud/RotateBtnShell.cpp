#include "hud/RotateBtnShell.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/EffectAnimations.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Profiler.h"
#include "platform/cursor.h"
#include "platform/mfc_app.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"

RotateBtnShell::RotateBtnShell(CAnimatedDisplayShell* owner, ButtonInfo* info)
    : CButtonShell(owner, info, nullptr, nullptr, false, 1.0f) {
    if (owner) {
        const RECT* r = owner->GetRect();
        POINT topLeft{r->left, r->top};
        SIZE size{r->right - r->left, r->bottom - r->top};
        OnParentMove(&topLeft, &size);
    }
    // The arrow is the engine's yellow quad (no picture of its own here).
    arrow = new AimingArrow(nullptr);
    arrow->SetVisible(false);
    arrow->AutoDelete(false);
    CAnimationCommand().AddAnimation(arrow);
}

RotateBtnShell::~RotateBtnShell() {
    CAnimationCommand().RemoveAnimation(arrow);
    delete arrow;
}

bool RotateBtnShell::OnSetCursor(const MouseInput*) {
    SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_CLICKABLE)));
    return true;
}

float RotateBtnShell::GetAimChange() const {
    return -static_cast<float>(dragOffset) / kDragScale / static_cast<float>(kDragRange) *
           static_cast<float>(std::numbers::pi);
}

void RotateBtnShell::SetAimArrow(const APosition* ball, float angle) {
    if (ball) arrow->MoveAnim(*ball);
    arrow->SetAimAngle(angle);
}

void RotateBtnShell::SetEnabled(bool on) {
    arrow->SetVisible(on);
    enabled = on;
    if (on) {
        Enable();
    } else {
        Disable();
    }
}

bool RotateBtnShell::HitTest(const POINT* pt) {
    if (!pt || !enabled || IsDisabled()) return false;
    CGameSettings* s = CSystemCommand().GetGameSettings();
    if (s && s->InEndHoleDelay()) return false;
    const CRect box = arrow->GetBoundingRect();
    if (box.IsRectEmpty()) return false;
    POINT topLeft{box.left, box.top};
    SIZE size{box.Width(), box.Height()};
    CShell::Move(&topLeft, &size);
    if (!PtInRect(&bounds, *pt)) return false;
    arrow->SetVisible(true);
    return true;
}

bool RotateBtnShell::OnMouse(const MouseInput* input) {
    if (IsDisabled()) return false;
    const unsigned message = input->message;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        dragging = true;
        // A bounded loop: the cursor count is the platform's.
        for (int i = 0; i < 64 && ShowCursor(FALSE) >= 0; ++i) {
        }
        POINT pt = input->point;
        if (owner) owner->PointToScreen(&pt);
        dragStart = pt;
        return true;
    }
    if (message == WM_MOUSEMOVE && dragging) {
        if (input->flags & MK_LBUTTON) {
            POINT now{0, 0};
            GetCursorPos(&now);
            const int limit = static_cast<int>(kDragRange * kDragScale);
            dragOffset = std::clamp(static_cast<int>(now.x - dragStart.x), -limit, limit);
            SetCursorPos(dragStart.x, dragStart.y);
            Click();
            CAnimationCommand().UpdateAnimations();
            Profiler::GetInstance().SetNextFrame();
        } else {
            dragging = false;
            SetCursorPos(dragStart.x, dragStart.y);
            Click();
            for (int i = 0; i < 64 && ShowCursor(TRUE) < 0; ++i) {
            }
        }
        return true;
    }
    return CButtonShell::OnMouse(input);
}
