// The top application shell.
// PLACEHOLDER: keeps the pause counter, the front-end and modal flags and the
// command line, and ticks its own shell tree; the screen state machine comes
// with the full application shell.
#pragma once

#include "shell/GolfShell.h"

class CMainFrame;

class CAppShell : public CGolfShell {
public:
    explicit CAppShell(CMainFrame* frame);
    ~CAppShell() override;

    void Start() override;
    int End() override;
    // One frame step; false once the shell has ended.
    virtual bool Tick();
    // Nested pause: true increments the counter, false decrements it.
    void Pause(bool pause);
    void ParseCommandLine(const char* line);
    void SetModalState(bool modal) { modalState = modal; }
    bool IsModalState() const { return modalState; }
    bool IsFrontEndActive() const { return frontEndActive; }
    int GetPauseCount() const { return pauseCount; }
    const CString& GetCommandLine() const { return commandLine; }

    // The root adds no offset.
    RECT* RectFromParent(RECT* rect) override { return rect; }
    POINT* PointFromParent(POINT* pt) override { return pt; }
    RECT* RectToParent(RECT* rect) override { return rect; }
    POINT* PointToParent(POINT* pt) override { return pt; }

protected:
    CMainFrame* mainFrame;
    int pauseCount = 0;
    bool frontEndActive = true;
    bool modalState = false;
    bool ended = false;
    CString commandLine;
};
