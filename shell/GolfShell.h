// CGolfShell: a shell that owns children, kept in a list ordered by layer
// (lowest at the head). Input goes head to tail, updates tail to head.
#pragma once

#include "platform/mfc_collections.h"
#include "platform/mfc_sync.h"
#include "shell/Shell.h"

class CLockingShellList : public CTypedPtrList<CPtrList, CShell*> {
public:
    CLockingShellList() : CTypedPtrList<CPtrList, CShell*>(10) {}

    POSITION AddHead(CShell* shell);
    POSITION AddTail(CShell* shell);
    POSITION InsertBefore(POSITION pos, CShell* shell);
    POSITION InsertAfter(POSITION pos, CShell* shell);
    POSITION RemoveAt(POSITION pos);
    POSITION RemoveAtBack(POSITION pos);
    int RemoveAndEnd(POSITION pos);
    POSITION DeleteAt(POSITION pos);
    POSITION DeleteAtBack(POSITION pos);

    CCriticalSection lock;
};

class CGolfShell : public CShell {
public:
    CGolfShell();
    explicit CGolfShell(const RECT& bounds);
    explicit CGolfShell(CGolfCommand* cmd);
    CGolfShell(CGolfCommand* cmd, const RECT& bounds);
    ~CGolfShell() override;

    void Start() override;
    int End() override;
    bool GotoState(int state) override { return CShell::GotoState(state); }
    bool Update() override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    void OnEnd() override;
    int GetHelpId(const POINT* pt, int defaultId) override;
    bool GetToolTip(const POINT* pt, CString& text) override;
    bool IsShellAt(const POINT* pt, const CShell* shell) override;

    virtual void AddChildAndStart(CShell* child);
    virtual int RemoveChild(CShell* child);
    virtual void AddChild(CShell* child);
    virtual void RemoveAllChildren();
    virtual bool InsertAfterEqualLayer() { return false; }
    virtual POSITION BringChildToFront(CShell* child, CLockingShellList* list);
    virtual POSITION SetFocus(CShell* child);
    virtual bool FocusNext();
    virtual bool FocusPrevious();

    bool UpdateChild(CShell* child);
    POSITION InsertChildSorted(CLockingShellList* list, CShell* child, POSITION start, bool afterEqual);
    int UnlinkChild(CShell* child);
    void KeepOnlyChild(CShell* keep);
    int GetChildCount() { return children.GetCount(); }
    CShell* GetChildAt(int index);
    CShell* GetFocus() const { return focus; }
    CLockingShellList* GetChildren() { return &children; }

protected:
    // Replay flags of the engine's game settings, which block input.
    bool IsReplayRunning();
    bool IsReplayStarted();

    CLockingShellList children;
    CShell* focus = nullptr;

private:
    void RemoveAllChildrenImpl();
};
