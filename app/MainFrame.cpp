#include "app/MainFrame.h"

#include "engine/TextRes.h"

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::CreateMainWindow(HINSTANCE, UINT titleId) {
    return CreatePlatformWindow(GetString(titleId), 800, 600, false);
}

void CMainFrame::ShutdownMainWindow() {
    if (IsWindowValid()) PostQuitMessage(0);
    appShell = nullptr;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATEAPP) active = wParam != 0;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
