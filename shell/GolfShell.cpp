#include "shell/GolfShell.h"

#include <cstring>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "platform/win_messages.h"

// ---- CLockingShellList -------------------------------------------------------------

POSITION CLockingShellList::AddHead(CShell* shell) {
    CSingleLock l(&lock, true);
    return CTypedPtrList::AddHead(shell);
}

POSITION CLockingShellList::AddTail(CShell* shell) {
    CSingleLock l(&lock, true);
    return CTypedPtrList::AddTail(shell);
}

POSITION CLockingShellList::InsertBefore(POSITION pos, CShell* shell) {
    CSingleLock l(&lock, true);
    return CTypedPtrList::InsertBefore(pos, shell);
}

POSITION CLockingShellList::InsertAfter(POSITION pos, CShell* shell) {
    CSingleLock l(&lock, true);
    return CTypedPtrList::InsertAfter(pos, shell);
}

POSITION CLockingShellList::RemoveAt(POSITION pos) {
    CSingleLock l(&lock, true);
    POSITION next = CPtrList::Next(pos);
    CPtrList::RemoveAt(pos);
    return next;
}

POSITION CLockingShellList::RemoveAtBack(POSITION pos) {
    CSingleLock l(&lock, true);
    POSITION prev = CPtrList::Prev(pos);
    CPtrList::RemoveAt(pos);
    return prev;
}

int CLockingShellList::RemoveAndEnd(POSITION pos) {
    CShell* shell = GetAt(pos);
    RemoveAt(pos);
    return shell->End();
}

POSITION CLockingShellList::DeleteAt(POSITION pos) {
    CShell* shell = GetAt(pos);
    POSITION next = RemoveAt(pos);
    shell->End();
    delete shell;
    return next;
}

POSITION CLockingShellList::DeleteAtBack(POSITION pos) {
    CShell* shell = GetAt(pos);
    POSITION prev = RemoveAtBack(pos);
    shell->End();
    delete shell;
    return prev;
}

// ---- CGolfShell -----------------------------------------------------------------------

namespace {

// The children head first, taken before a walk so that a child that ends,
// removes itself or changes the list during its call cannot break the walk.
std::vector<CShell*> Snapshot(CLockingShellList& list) {
    std::vector<CShell*> v;
    v.reserve(static_cast<size_t>(list.GetCount()));
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

bool StillChild(CLockingShellList& list, CShell* child) { return list.Find(child) != nullptr; }

}  // namespace

CGolfShell::CGolfShell() { command = nullptr; }

CGolfShell::CGolfShell(const RECT& r) : CShell(r) { command = nullptr; }

CGolfShell::CGolfShell(CGolfCommand* cmd) { command = cmd; }

CGolfShell::CGolfShell(CGolfCommand* cmd, const RECT& r) : CShell(r) { command = cmd; }

CGolfShell::~CGolfShell() { RemoveAllChildrenImpl(); }

bool CGolfShell::IsReplayRunning() {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    return gs && gs->IsReplayRunning();
}

bool CGolfShell::IsReplayStarted() {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    return gs && gs->IsReplayStarted();
}

void CGolfShell::Start() {
    CShell::Start();
    // A child with children of its own moves itself in this list as it starts.
    std::vector<CShell*> order = Snapshot(children);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (StillChild(children, *it)) (*it)->Start();
    }
    focus = nullptr;
    if (parent) parent->BringChildToFront(this, parent->GetChildren());
}

int CGolfShell::End() {
    RemoveAllChildren();
    return CShell::End();
}

bool CGolfShell::UpdateChild(CShell* child) {
    child->PopState();
    if (child->Update()) return true;
    // A child that took itself out of the list is no longer ours.
    if (StillChild(children, child)) PostState(RemoveChild(child));
    return false;
}

bool CGolfShell::Update() {
    std::vector<CShell*> order = Snapshot(children);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (StillChild(children, *it)) UpdateChild(*it);
    }
    return CShell::Update();
}

// The record is packed: its point is converted in an aligned copy.
static MouseInput ToChildren(CShell* shell, const MouseInput* input, POINT* pt) {
    MouseInput local = *input;
    *pt = local.point;
    shell->PointFromParent(pt);
    local.point = *pt;
    return local;
}

bool CGolfShell::OnSetCursor(const MouseInput* input) {
    if (IsReplayRunning()) return false;
    POINT pt;
    MouseInput local = ToChildren(this, input, &pt);
    for (CShell* child : Snapshot(children)) {
        if (!StillChild(children, child) || !child->HitTest(&pt)) continue;
        if (child->OnSetCursor(&local)) return true;
    }
    return CShell::OnSetCursor(input);
}

bool CGolfShell::OnMouse(const MouseInput* input) {
    if (IsReplayStarted()) return false;
    POINT pt;
    MouseInput local = ToChildren(this, input, &pt);
    for (CShell* child : Snapshot(children)) {
        if (!StillChild(children, child)) continue;
        bool offer = false;
        if (local.message == WM_MOUSEMOVE || local.message == WM_MOUSEWHEEL) {
            offer = true;
        } else if (child->HitTest(&pt)) {
            if (local.message == WM_LBUTTONDOWN || local.message == WM_LBUTTONDBLCLK) SetFocus(child);
            offer = true;
        }
        if (offer && child->OnMouse(&local)) return true;
    }
    return CShell::OnMouse(input);
}

bool CGolfShell::OnKey(const KeyInput* input) {
    if (IsReplayStarted()) return false;
    for (CShell* child : Snapshot(children)) {
        if (StillChild(children, child) && child->OnKey(input)) return true;
    }
    return CShell::OnKey(input);
}

bool CGolfShell::OnMessage(const MessageInput* input) {
    if (IsReplayStarted()) return false;
    for (CShell* child : Snapshot(children)) {
        if (StillChild(children, child) && child->OnMessage(input)) return true;
    }
    return CShell::OnMessage(input);
}

void CGolfShell::Move(const POINT* topLeft, const SIZE* size) {
    CShell::Move(topLeft, size);
    for (POSITION p = children.GetTailPosition(); p;) children.GetPrev(p)->OnParentMove(topLeft, size);
}

void CGolfShell::OnEnd() {
    for (POSITION p = children.GetTailPosition(); p;) children.GetPrev(p)->OnEnd();
}

int CGolfShell::GetHelpId(const POINT* pt, int defaultId) {
    POINT local = *pt;
    PointFromParent(&local);
    for (POSITION p = children.GetHeadPosition(); p;) {
        CShell* child = children.GetNext(p);
        if (child->HitTest(&local)) return child->GetHelpId(&local, defaultId);
    }
    return defaultId;
}

bool CGolfShell::GetToolTip(const POINT* pt, CString& text) {
    POINT local = *pt;
    PointFromParent(&local);
    for (POSITION p = children.GetHeadPosition(); p;) {
        CShell* child = children.GetNext(p);
        if (child->HitTest(&local)) return child->GetToolTip(&local, text);
    }
    return false;
}

bool CGolfShell::IsShellAt(const POINT* pt, const CShell* shell) {
    if (CShell::IsShellAt(pt, shell)) return true;
    POINT local = *pt;
    PointFromParent(&local);
    for (POSITION p = children.GetHeadPosition(); p;) {
        CShell* child = children.GetNext(p);
        if (child->HitTest(&local)) return child->IsShellAt(&local, shell);
    }
    return false;
}

void CGolfShell::AddChildAndStart(CShell* child) {
    AddChild(child);
    child->Start();
}

int CGolfShell::RemoveChild(CShell* child) {
    int result = UnlinkChild(child);
    delete child;
    return result;
}

void CGolfShell::AddChild(CShell* child) {
    InsertChildSorted(&children, child, children.GetHeadPosition(), InsertAfterEqualLayer());
    child->SetParent(this);
    child->SetCommand(command);
}

void CGolfShell::RemoveAllChildren() { RemoveAllChildrenImpl(); }

void CGolfShell::RemoveAllChildrenImpl() {
    focus = nullptr;
    while (!children.IsEmpty()) {
        POSITION tail = children.GetTailPosition();
        children.DeleteAt(tail);
    }
}

POSITION CGolfShell::InsertChildSorted(CLockingShellList* list, CShell* child, POSITION start, bool afterEqual) {
    unsigned layer = child->GetLayer();
    for (POSITION p = start; p; p = CPtrList::Next(p)) {
        unsigned other = list->GetAt(p)->GetLayer();
        if (afterEqual ? other > layer : other >= layer) return list->InsertBefore(p, child);
    }
    return list->AddTail(child);
}

POSITION CGolfShell::BringChildToFront(CShell* child, CLockingShellList* list) {
    if (!list || list->IsEmpty()) return nullptr;
    unsigned layer = child->GetLayer();
    POSITION front = list->GetHeadPosition();
    POSITION at = nullptr;
    for (POSITION p = list->GetHeadPosition(); p; p = CPtrList::Next(p)) {
        CShell* s = list->GetAt(p);
        if (s == child) {
            at = p;
            break;
        }
        if (s->GetLayer() < layer) front = CPtrList::Next(p);
    }
    if (!at) return nullptr;
    if (at == front) return at;
    POSITION following = CPtrList::Next(at);
    list->RemoveAt(at);
    POSITION result = list->InsertBefore(front, child);
    if (InsertAfterEqualLayer() && following) {
        std::vector<CShell*> moved;
        for (POSITION p = following; p;) {
            POSITION cur = p;
            moved.push_back(list->GetAt(cur));
            p = list->RemoveAt(cur);
        }
        POSITION scanFrom = front;
        for (CShell* s : moved) {
            POSITION inserted = InsertChildSorted(list, s, scanFrom, false);
            scanFrom = CPtrList::Next(inserted);
        }
    }
    return result;
}

POSITION CGolfShell::SetFocus(CShell* child) {
    if (!child) {
        if (focus) focus->OnFocus(false);
        focus = nullptr;
        return nullptr;
    }
    if (!child->CanFocus() || child == focus) return nullptr;
    POSITION pos = BringChildToFront(child, &children);
    if (!pos) return nullptr;
    if (focus) focus->OnFocus(false);
    focus = child;
    child->OnFocus(true);
    return pos;
}

bool CGolfShell::FocusNext() {
    if (children.GetCount() < 2) return false;
    return SetFocus(GetChildAt(1)) != nullptr;
}

bool CGolfShell::FocusPrevious() {
    if (children.GetCount() < 2) return false;
    return SetFocus(children.GetTail()) != nullptr;
}

int CGolfShell::UnlinkChild(CShell* child) {
    POSITION pos = children.Find(child);
    if (!pos) return 0;
    if (focus == child) focus = nullptr;
    children.RemoveAt(pos);
    return child->End();
}

void CGolfShell::KeepOnlyChild(CShell* keep) {
    while (!children.IsEmpty()) {
        POSITION tail = children.GetTailPosition();
        CShell* s = children.GetAt(tail);
        if (s == keep) {
            children.RemoveAt(tail);
        } else {
            // Cleared before the delete, so that no later End reaches it.
            if (s == focus) focus = nullptr;
            children.DeleteAt(tail);
        }
    }
    if (keep) children.AddTail(keep);
}

CShell* CGolfShell::GetChildAt(int index) {
    POSITION p = children.FindIndex(index);
    return p ? children.GetAt(p) : nullptr;
}
