// Application and window framework classes: the small part of MFC the program uses.
#pragma once

#include "platform/mfc_string.h"
#include "platform/win_api.h"

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creates the platform window (an SDL window, or a headless one). The
    // client area is width x height; fullscreen asks for a full-screen window.
    BOOL CreatePlatformWindow(LPCSTR title, int width, int height, bool fullscreen);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
    // Called once the platform window is gone.
    virtual void PostNcDestroy() {}

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL DestroyWindow();
    // Callers check the pointer: a call through null is undefined, whatever the body tests.
    HWND GetSafeHwnd() const { return m_hWnd; }
    BOOL IsWindowValid() const { return m_hWnd && ::IsWindow(m_hWnd); }
    static CWnd* FromHandle(HWND hwnd);

    HWND m_hWnd = nullptr;
};

class CFrameWnd : public CWnd {};

class CWinApp {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int Run();
    virtual BOOL PumpMessage();
    virtual int ExitInstance();
    virtual BOOL OnIdle(LONG count);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL ProcessMessageFilter(int code, MSG* msg);

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CString m_lpCmdLine;
    CString m_pszAppName;
    // Exit code carried by the last quit message.
    int m_exitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();

// Framework entry: builds the command-line text from argv (the words after
// the program name, as Windows would hand them over), runs InitInstance and,
// when it succeeds, Run; otherwise ExitInstance. Returns the exit code.
int AfxWinMain(int argc, char** argv);
