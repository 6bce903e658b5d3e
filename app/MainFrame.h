// The main window.
// PLACEHOLDER: creates the window, keeps the active flag and the application
// shell pointer, and posts the quit message when shut down; input routing,
// timers and commands come with the full main window.
#pragma once

#include "platform/mfc_app.h"

class CAppShell;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL CreateMainWindow(HINSTANCE textInstance, UINT titleId);
    void ShutdownMainWindow();
    void SetAppShell(CAppShell* shell) { appShell = shell; }
    CAppShell* GetAppShell() const { return appShell; }
    bool IsActive() const { return active; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CAppShell* appShell = nullptr;
    bool active = true;
};
