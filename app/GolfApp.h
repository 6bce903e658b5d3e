// The application object: start-up, the idle-driven frame loop, the wait
// while the window is inactive, the exit sequence, the assertion filter and
// the Alt+Tab hook.
#pragma once

#include "platform/mfc_app.h"
#include "shell/AppHost.h"

class CMainFrame;
class CGolfKernel;
class CGolfCommand;
class CGolfAppShell;
class CMessageShell;

// Size that the memory probe allocates; nothing changes it.
extern const uint32_t MemoryProbeSize;
// When non-zero an assertion is only logged; nothing changes it.
extern const int32_t AssertLogOnly;
// Filter code of an assertion report raised by the libraries.
constexpr int MSGF_ASSERTION = 3023;

class CGolfApp : public CWinApp, public CAppHost {
public:
    CGolfApp();
    ~CGolfApp() override;

    BOOL InitInstance() override;
    int Run() override;
    BOOL PumpMessage() override;
    int ExitInstance() override;
    BOOL ProcessMessageFilter(int code, MSG* msg) override;

    int RunGameLoop();
    bool IsMessagePending() override;
    bool FlushInputMessages() override;
    int ExitCode() const override { return m_exitCode; }
    // Waits for a key press or a click; false when a stop was asked instead.
    bool WaitForKeyOrClick();
    bool WaitWhileInactive();
    bool ProbeFreeMemory();

    static LRESULT AltTabHookProc(int code, WPARAM wParam, LPARAM lParam);

    CMainFrame* GetMainFrame() const { return mainFrame; }
    CGolfKernel* GetKernel() const { return kernel; }
    CGolfCommand* GetCommandChannel() const { return command; }
    CGolfAppShell* GetAppShell() const { return appShell; }
    CMessageShell* GetMessageService() const { return messageService; }

protected:
    // The application shell the message hook reports to (set once at start-up).
    static void SetHookAppShell(CGolfAppShell* shell);

    CMainFrame* mainFrame = nullptr;
    CGolfKernel* kernel = nullptr;
    CGolfCommand* command = nullptr;
    CGolfAppShell* appShell = nullptr;

private:
    // The message service handed to the kernel; owned here for the run.
    CMessageShell* messageService = nullptr;
    HANDLE instanceMutex = nullptr;
    HINSTANCE textInstance = nullptr;
    bool typeLibLoaded = false;
};

CGolfApp* GetGolfApp();
