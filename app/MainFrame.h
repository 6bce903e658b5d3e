// The main window: turns mouse, key and set-cursor messages into shell input
// for the modal top or the application shell, runs the 100 ms timer for the
// shell timers and hover tooltips, follows activation, keeps the application
// shell in step with the window in windowed mode, and passes shell messages
// from WM_USER+1 to the session.
#pragma once

#include "app/WindowRecord.h"
#include "engine/Display.h"
#include "platform/mfc_app.h"
#include "shell/ShellInput.h"

class CAppShell;
class CShell;
class GameLevelShell;
class InterfaceControlShell;

// WM_USER+1: wParam a shell message id, lParam its parameter, for the session.
constexpr UINT WM_SHELL_MESSAGE = WM_USER + 1;
// wParam value of WM_SHELL_MESSAGE that is ignored.
constexpr WPARAM kIgnoredShellMessage = 57669;

class CMainFrame : public CFrameWnd {
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriodMs = 100;
    // The cursor has to rest longer than this before a tooltip is asked for.
    static constexpr DWORD kHoverDelayMs = 500;

    CMainFrame();
    ~CMainFrame() override;

    BOOL CreateMainWindow(HINSTANCE textInstance, UINT titleId);
    void ShutdownMainWindow();
    void SetAppShell(CAppShell* shell) { appShell = shell; }
    CAppShell* GetAppShell() const { return appShell; }
    bool IsActive() const { return active; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    bool RouteMouseInput(const MouseInput* input);
    bool RouteKeyInput(const KeyInput* input);
    void TrackHover();
    void ShowHoverTip(DWORD now);
    UINT GetMouseButtons();

    void SetModalState(bool enter);
    bool IsInModalState() const { return modalStateCount > 0; }
    void SetTopMost();
    GameLevelShell* GetLevelShell();
    InterfaceControlShell* GetInterfaceControl();
    void LoadAccelerators();
    void DestroyAccelerators();

    DeskPos& GetDeskPos() { return deskPos; }
    CDisplay& GetDisplayObject() { return display; }
    UINT GetHelpId() const { return helpId; }
    POINT GetHoverPoint() const { return hoverPoint; }
    DWORD GetHoverTime() const { return hoverTime; }

protected:
    // Accelerator and menu commands (WM_COMMAND). PLACEHOLDER: the command
    // table of the main window is not built yet; nothing is done and the
    // command counts as not handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnCreate();
    LRESULT OnClientMouse(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnNonClientMouse(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM timerId);
    LRESULT OnActivateApp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMove(LPARAM lParam);
    LRESULT OnSize(WPARAM type, LPARAM lParam);
    LRESULT OnDestroy();
    LRESULT OnShellMessage(WPARAM wParam, LPARAM lParam);

    // A screen point in the coordinates of a modal shell's parent.
    static POINT ModalPoint(CShell* modal, POINT screen);
    bool IsFullScreenDisplay();

    bool active = true;
    CDisplay display;
    CAppShell* appShell = nullptr;
    POINT hoverPoint{0, 0};
    DWORD hoverTime = 0;
    DeskPos deskPos;

    UINT helpId = 0;
    HACCEL accelerators = nullptr;
    int modalStateCount = 0;
    int swapButtons = -1;  // read once: 1 when the mouse buttons are swapped
    bool createFailed = false;
};
