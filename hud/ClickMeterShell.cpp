/*
 * Wraps the engine's swing meter in a square HUD panel and keeps the two together: a move is
 * clamped to the owner's area, then passed on to the meter. A right-button drag runs from OnMouse
 * through BeginDrag, DragTo and EndDrag, and DragTo ends in Move, so the same clamp holds for it.
 * Fades and overlay messages share two fields: how many overlays are open, and whether the meter
 * is to come back when the last one closes.
 */
#include "hud/ClickMeterShell.h"

#include <algorithm>
#include <cmath>

#include "engine/CourseFrames.h"
#include "platform/cursor.h"
#include "platform/mfc_app.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellMessages.h"

namespace {
// The same resource number as kCameraCursorId, the camera's own cursor.
constexpr int kCursorAfterDrag = 11008;

CRect OwnerRect(CAnimatedDisplayShell* owner) { return owner ? CRect(*owner->GetRect()) : CRect(); }
}  // namespace

// A size that is NaN, infinite, zero or negative becomes 185. The meter has to exist before the
// closing Move, which hands it the clamped point.
ClickMeterShell::ClickMeterShell(CAnimatedDisplayShell* owner, float size, POINT at)
    : IndicatorShell(owner, at, INDICATOR_CLICK_METER),
      meterSize(std::isfinite(size) && size > 0.0f ? size : 185.0f) {
    const CRect area = OwnerRect(owner);
    // The engine's meter is drawn at a scale of its own width.
    meter = new TriClickMeter(&area, meterSize / static_cast<float>(SwingMeterFrame::kBaseWidth),
                              CPoint(position.x, position.y));
    const int side = static_cast<int>(meterSize);
    SetPanelSize(side, side);
    SIZE square{side, side};
    Move(&position, &square);
}

ClickMeterShell::~ClickMeterShell() {
    DeletePart(meter);
    meter = nullptr;
}

void ClickMeterShell::ResetMeter() {
    if (meter) meter->ResetMeter();
}

void ClickMeterShell::FadeIn(int ms) {
    if (!meter) return;
    // Under an open card or box the meter comes back when it closes.
    if (overlays > 0) {
        // Only remembered here; OnMessage starts the fade when the last overlay closes, with 0 in
        // place of ms.
        hiddenForOverlay = true;
        return;
    }
    meter->FadeIn(static_cast<uint32_t>(std::max(0, ms)));
}

void ClickMeterShell::FadeOut(int ms) {
    if (!meter) return;
    // Cancels a pending return too, or closing the overlay would bring back a meter that was meant
    // to go.
    hiddenForOverlay = false;
    meter->FadeOut(static_cast<uint32_t>(std::max(0, ms)));
}

void ClickMeterShell::Move(const POINT* topLeft, const SIZE* size) {
    if (!topLeft) return;
    const int side = static_cast<int>(meterSize);
    SIZE square{side, side};
    const SIZE& panel = size ? *size : square;
    // The whole panel stays in the owner's area (its default point at
    // 1024 x 768 and over put its right edge a pixel past the screen's).
    POINT at = *topLeft;
    const CRect area = ownerShell ? CRect(*ownerShell->GetRect()) : CRect();
    if (!area.IsRectEmpty()) {
        // std::clamp needs its upper bound at or above the lower, hence the inner max; a panel
        // wider than the area sits at its left edge. In an area from 0 to 1024 a panel 185 wide
        // stops at x = 839.
        at.x = std::clamp<LONG>(at.x, area.left, std::max<LONG>(area.left, area.right - panel.cx));
        at.y = std::clamp<LONG>(at.y, area.top, std::max<LONG>(area.top, area.bottom - panel.cy));
    }
    IndicatorShell::Move(&at, &panel);
    if (meter) meter->MoveInRect(CPoint(at.x, at.y));
}

bool ClickMeterShell::OnMessage(const MessageInput* input) {
    if (input && meter) {
        if (input->message == SHELLMSG_OVERLAY_OPENED) {
            if (overlays++ == 0) {
                // Only the first overlay looks at the fade state, since by the second the meter is
                // already fading out and would count as hidden.
                const FadeState fade = meter->GetFadeState();
                hiddenForOverlay = fade != FADE_OUT && fade != FADE_GONE;
                if (hiddenForOverlay) meter->FadeOut(0);
            }
        } else if (input->message == SHELLMSG_OVERLAY_CLOSED && overlays > 0) {
            if (--overlays == 0 && hiddenForOverlay) {
                hiddenForOverlay = false;
                meter->FadeIn(0);
            }
        }
    }
    return IndicatorShell::OnMessage(input);
}

bool ClickMeterShell::HitTest(const POINT* pt) { return pt && meter && meter->PtInRect(CPoint(pt->x, pt->y)); }

bool ClickMeterShell::OnMouse(const MouseInput* input) {
    if (disabled) return false;
    switch (input->message) {
        case WM_RBUTTONDOWN: {
            POINT pt = ConvertPoint(input);
            BeginDrag(&pt);
            return true;
        }
        case WM_MOUSEMOVE:
            if (!dragging) break;
            // Any other flags, such as the button already up or Shift held as well, end the drag.
            if (input->flags == MK_RBUTTON) {
                POINT pt = ConvertPoint(input);
                DragTo(pt.x, pt.y);
            } else {
                EndDrag();
            }
            return true;
        case WM_RBUTTONUP:
            EndDrag();
            return true;
        default:
            break;
    }
    return CAnimatedControlShell::OnMouse(input);
}

bool ClickMeterShell::OnSetCursor(const MouseInput*) {
    if (!dragging) return false;
    SetDragCursor();
    return true;
}

void ClickMeterShell::BeginDrag(const POINT* pt) {
    SetDragCursor();
    if (IsHardwareDisplay()) dragging = true;
    dragPoint = *pt;
}

void ClickMeterShell::DragTo(int x, int y) {
    if (!dragging) return;
    // Moves by the pointer's travel since the last call: left 100, grabbed at 300, pointer now at
    // 310 gives 110.
    POINT at{std::max<LONG>(0, x + bounds.left - dragPoint.x), std::max<LONG>(0, y + bounds.top - dragPoint.y)};
    const int side = static_cast<int>(meterSize);
    SIZE square{side, side};
    Move(&at, &square);
    dragPoint = POINT{x, y};
}

void ClickMeterShell::EndDrag() {
    dragging = false;
    SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kCursorAfterDrag)));
}
