// The main window: turns mouse, key and set-cursor messages into shell input
// for the modal top or the application shell, runs the 100 ms timer for the
// shell timers and hover tooltips, follows activation, keeps the application
// shell in step with the window in windowed mode, and passes shell messages
// from WM_USER+1 to the session.
#pragma once

#include "app/WindowRecord.h"
#include "engine/Display.h"
#include "platform/mfc_app.h"
#include "engine/ShellInput.h"
#include "shell/AppHost.h"

class CAppShell;
class CPlayer;
class CShell;
class GolfToolBar;
class NetworkPacket;
class GameLevelShell;
class InterfaceControlShell;

// WM_USER+1: wParam a shell message id, lParam its parameter, for the session.
constexpr UINT WM_SHELL_MESSAGE = WM_USER + 1;
// wParam value of WM_SHELL_MESSAGE that is ignored.
constexpr WPARAM kIgnoredShellMessage = 57669;

// What the window's commands use of the HUD of the current level.
struct HudView {
    int game = 0;                        // HUD game index
    int player = 0;                      // HUD player index
    bool commandEnable = false;          // the HUD's command-enable flag
    CShell* shell = nullptr;             // takes HUD codes (PostState)
    GolfToolBar* menuToolBar = nullptr;  // the toolbar of the HUD's menu indicator
};

class CMainFrame : public CFrameWnd, public CMainWindow {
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

    CWnd* GetWnd() override { return this; }
    void SetModalState(bool enter) override;
    bool IsInModalState() const { return modalStateCount > 0; }
    void SetTopMost();
    GameLevelShell* GetLevelShell();
    InterfaceControlShell* GetInterfaceControl() override;
    void LoadAccelerators() override;
    void DestroyAccelerators() override;

    DeskPos& GetDeskPos() { return deskPos; }
    CDisplay& GetDisplayObject() { return display; }
    UINT GetHelpId() const { return helpId; }
    POINT GetHoverPoint() const { return hoverPoint; }
    DWORD GetHoverTime() const { return hoverTime; }

    // ---- commands ----
    // True when the command may run now; a disabled command is dropped.
    bool IsCommandEnabled(int id);
    // Without a HUD nothing; else the toolbar command packet to the session.
    void OnToolbarCommand(int id);
    // The HUD's player (null without a HUD).
    virtual CPlayer* GetHudPlayer();

protected:
    // Accelerator commands (WM_COMMAND): the enable check, then the action.
    // True when the id is one of the window's commands.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    void RunCommand(int id);
    // The HUD of the current level; false when there is none.
    virtual bool GetHud(HudView* hud);
    // The quit question of the engine; true: go on.
    virtual bool AskReallyQuit(bool warnHandicap, bool inGame, bool remote);
    // Hands a packet to the session (which deletes it).
    virtual void SendPacket(NetworkPacket* packet);
    // A local human at the controls may use the HUD's commands.
    static bool PlayerTest(const CPlayer* player) ;
    bool InGame() const;
    bool ToolbarHas(int id) const;
    void ChangeClub(int command);
    void GotoHole(int hole);
    void QuitGame();
    void ExitProgram();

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
