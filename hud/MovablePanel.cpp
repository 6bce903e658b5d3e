#include "hud/MovablePanel.h"

#include "platform/cursor.h"
#include "platform/mfc_app.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"

CMoveShell::CMoveShell(CAnimatedDisplayShell* owner) : CAnimatedControlShell(owner), attached(owner) {}

void CMoveShell::SetDragCursor() { SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_CLICKABLE))); }

POINT CMoveShell::ConvertPoint(const MouseInput* input) const {
    POINT pt = input->point;
    if (owner) owner->PointToParent(&pt);
    return pt;
}

bool CMoveShell::OnMouse(const MouseInput* input) {
    if (disabled) return false;
    switch (input->message) {
        case WM_MOUSEMOVE:
            if (!dragging) break;
            if (input->flags == MK_RBUTTON) {
                POINT pt = ConvertPoint(input);
                DragTo(pt.x, pt.y);
            } else {
                EndDrag();
            }
            return true;
        case WM_RBUTTONDOWN: {
            POINT local = input->point;
            if (!IsMovable() || !CanDragAt(local.x, local.y)) break;
            POINT pt = ConvertPoint(input);
            BeginDrag(&pt);
            return true;
        }
        case WM_RBUTTONUP:
            EndDrag();
            return true;
        default:
            break;
    }
    return CAnimatedControlShell::OnMouse(input);
}

bool CMoveShell::OnSetCursor(const MouseInput*) {
    SetDragCursor();
    return true;
}

void CMoveShell::BeginDrag(const POINT* pt) {
    dragging = true;
    dragPoint = *pt;
}

void CMoveShell::DragTo(int x, int y) {
    if (!dragging) return;
    POINT at{x + bounds.left - dragPoint.x, y + bounds.top - dragPoint.y};
    SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
    Move(&at, &size);
    dragPoint = POINT{x, y};
}

void CMoveShell::DragAttachedTo(int x, int y) {
    if (!dragging || !attached) return;
    const RECT* r = attached->GetRect();
    POINT at{x + r->left - dragPoint.x, y + r->top - dragPoint.y};
    SIZE size{r->right - r->left, r->bottom - r->top};
    attached->Move(&at, &size);
    dragPoint = POINT{x, y};
}

void CMoveShell::EndDrag() { dragging = false; }
