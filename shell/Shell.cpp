#include "shell/Shell.h"

#include "shell/GolfShell.h"

CShell::CShell() = default;

CShell::CShell(const RECT& r) : bounds(r) {}

CShell::~CShell() = default;

int CShell::End() {
    OnEnd();
    services.Detach(this);
    currentState = -1;
    parent = nullptr;
    return resultCode;
}

bool CShell::GotoState(int state) {
    currentState = state;
    return Update();
}

bool CShell::Update() { return currentState != -1 && PeekState() != -1; }

void CShell::Move(const POINT* topLeft, const SIZE* size) {
    bounds = RECT{topLeft->x, topLeft->y, topLeft->x + size->cx, topLeft->y + size->cy};
}

int CShell::PopState() {
    // -1 is final: an ended shell stays ended whatever is still queued.
    if (currentState == -1) return -1;
    if (stateQueue.IsEmpty()) {
        currentState = 0;
    } else {
        currentState = static_cast<int>(stateQueue[0]);
        stateQueue.RemoveAt(0);
    }
    return currentState;
}

int CShell::PeekState() { return stateQueue.IsEmpty() ? 0 : static_cast<int>(stateQueue[0]); }

int CShell::FindState(int state, bool remove) {
    for (int i = 0; i < stateQueue.GetSize(); ++i) {
        if (static_cast<int>(stateQueue[i]) == state) {
            if (remove) stateQueue.RemoveAt(i);
            return i;
        }
    }
    return -1;
}

int CShell::FindLastState(int state, bool remove) {
    for (int i = stateQueue.GetSize() - 1; i >= 0; --i) {
        if (static_cast<int>(stateQueue[i]) == state) {
            if (remove) stateQueue.RemoveAt(i);
            return i;
        }
    }
    return -1;
}

void CShell::PostState(int state) {
    if (state != -1) {
        stateQueue.Add(static_cast<UINT>(state));
        return;
    }
    services.Detach(this);
    stateQueue.InsertAt(0, static_cast<UINT>(-1));
    currentState = -1;
}

void CShell::PushState(int state) { stateQueue.InsertAt(0, static_cast<UINT>(state)); }

bool CShell::IsShellAt(const POINT* pt, const CShell* shell) { return HitTest(pt) && this == shell; }

RECT* CShell::RectFromParent(RECT* rect) {
    OffsetRect(rect, -bounds.left, -bounds.top);
    return rect;
}

POINT* CShell::PointFromParent(POINT* pt) {
    pt->x -= bounds.left;
    pt->y -= bounds.top;
    return pt;
}

RECT* CShell::RectToParent(RECT* rect) {
    OffsetRect(rect, bounds.left, bounds.top);
    return rect;
}

POINT* CShell::PointToParent(POINT* pt) {
    pt->x += bounds.left;
    pt->y += bounds.top;
    return pt;
}

bool CShell::HitTest(const POINT* pt) { return PtInRect(&bounds, *pt) != FALSE; }

RECT* CShell::RectFromScreen(RECT* rect) {
    RectFromParent(rect);
    if (parent) parent->RectFromScreen(rect);
    return rect;
}

RECT* CShell::RectToScreen(RECT* rect) {
    RectToParent(rect);
    if (parent) parent->RectToScreen(rect);
    return rect;
}

POINT* CShell::PointFromScreen(POINT* pt) {
    PointFromParent(pt);
    if (parent) parent->PointFromScreen(pt);
    return pt;
}

POINT* CShell::PointToScreen(POINT* pt) {
    PointToParent(pt);
    if (parent) parent->PointToScreen(pt);
    return pt;
}
