// CShell: the root of everything in the shell tree (screens, controls, HUD
// panels, cameras, game-flow objects). A shell has bounds in its parent's
// coordinates, a queue of pending state codes, a current state and a result.
#pragma once

#include "platform/mfc_collections.h"
#include "platform/mfc_string.h"
#include "engine/ShellInput.h"
#include "shell/ShellManager.h"

class CGolfCommand;
class CGolfShell;

class CShell {
public:
    CShell();
    explicit CShell(const RECT& bounds);
    virtual ~CShell();
    CShell(const CShell&) = delete;
    CShell& operator=(const CShell&) = delete;

    virtual void Start() {}
    virtual int End();
    virtual int GetResult() { return resultCode; }
    virtual void SetResult(int code) { resultCode = code; }
    virtual bool GotoState(int state);
    virtual bool Update();
    virtual bool OnSetCursor(const MouseInput* input) { return false; }
    virtual bool OnMessage(const MessageInput* input) { return false; }
    virtual bool OnKey(const KeyInput* input) { return false; }
    virtual bool OnMouse(const MouseInput* input) { return false; }
    virtual void SetCommand(CGolfCommand* cmd) { command = cmd; }
    virtual bool OnTimer(int timerId) { return false; }
    virtual bool CanFocus() { return true; }
    virtual void Move(const POINT* topLeft, const SIZE* size);
    virtual void OnParentMove(const POINT* topLeft, const SIZE* size) {}
    virtual void OnFocus(bool gained) {}
    virtual int GetState() { return currentState; }
    virtual int PopState();
    virtual int FindState(int state, bool remove);
    virtual int PeekState();
    virtual int FindLastState(int state, bool remove);
    virtual void PostState(int state);
    virtual void PushState(int state);
    virtual void ClearStates() { stateQueue.RemoveAll(); }
    virtual void SetRect(const RECT* rect) { bounds = *rect; }
    virtual RECT* GetRect() { return &bounds; }
    virtual void OnEnd() {}
    virtual unsigned GetLayer() { return 0xFFFFFFFFu; }
    virtual int GetHelpId(const POINT* pt, int defaultId) { return defaultId; }
    virtual bool GetToolTip(const POINT* pt, CString& text) { return false; }
    virtual bool IsShellAt(const POINT* pt, const CShell* shell);
    virtual RECT* RectFromParent(RECT* rect);
    virtual POINT* PointFromParent(POINT* pt);
    virtual RECT* RectToParent(RECT* rect);
    virtual POINT* PointToParent(POINT* pt);
    virtual bool HitTest(const POINT* pt);

    // Conversions between this shell's coordinates and the root's.
    RECT* RectFromScreen(RECT* rect);
    RECT* RectToScreen(RECT* rect);
    POINT* PointFromScreen(POINT* pt);
    POINT* PointToScreen(POINT* pt);

    CGolfShell* GetParent() const { return parent; }
    void SetParent(CGolfShell* p) { parent = p; }
    CGolfCommand* GetCommand() const { return command; }
    // Number of queued states (tests and diagnostics).
    int GetQueueLength() const { return stateQueue.GetSize(); }
    int GetQueuedAt(int i) const { return static_cast<int>(stateQueue.GetAt(i)); }

protected:
    CGolfCommand* command = nullptr;
    CGolfShell* parent = nullptr;
    CShellManager services;
    RECT bounds{0, 0, 0, 0};
    CUIntArray stateQueue;
    int currentState = 0;
    int resultCode = 0;
};
