// The headless main window over an 800 x 600 application shell, as the
// screen tests open it and close it again.
#pragma once

#include "app/MainFrame.h"
#include "platform/platform.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"

namespace testing_support {

// Opens the window on the fixed-step clock (stepMs a frame) with app as the
// application shell; false when the window could not be made.
inline bool OpenHeadlessWindow(CMainFrame& frame, CAppShell& app, DWORD stepMs) {
    platform::ForceHeadless(true);
    platform::ResetQueue();
    platform::SetFixedStep(stepMs);
    CShellManager::ResetAll();
    RECT all{0, 0, 800, 600};
    app.SetRect(&all);
    frame.SetAppShell(&app);
    if (!frame.CreateMainWindow(nullptr, 129)) return false;
    CShellManager().SetAppShell(&app);
    return true;
}

// Removes the screens and stops the fixed-step clock.
inline void CloseHeadlessWindow(CAppShell& app) {
    app.RemoveAllChildren();
    CShellManager::ResetAll();
    platform::ResetQueue();
    platform::SetFixedStep(0);
}

}  // namespace testing_support
