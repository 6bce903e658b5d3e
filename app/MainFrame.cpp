/*
 * Runs the main window: WindowProc receives its messages and hands each to a handler, which turns
 * mouse and key messages into input records and offers them to the top modal shell or, when none
 * is open, to appShell. A message that no shell takes usually falls back to CFrameWnd's default
 * processing. The timer drives the shells' timers, the exit request and the hover tooltips. The
 * handlers share appShell, which must be set before CreateMainWindow, because OnCreate refuses to
 * go on without it; after ShutdownMainWindow it is null, so they test it before use.
 */
#include "app/MainFrame.h"

#include <climits>

#include "app/FrameCommands.h"
#include "app/KeyTable.h"
#include "app/SessionRoad.h"
#include "shell/ToolTipRecord.h"
#include "engine/Animator.h"
#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/GolfCommand.h"
#include "engine/RenderSettings.h"
#include "engine/TextRes.h"
#include "round/GameLevelShell.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/GolfToolBar.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {

// Text loads keep at most this many characters, terminator included.
constexpr int kTitleBufferSize = 100;

// The animation library's fonts are opened again when next drawn.
void ClearFontResources() {
    FontManager fonts;
    fonts.ClearResources();
}

}  // namespace

// Registers the frame's own display as the one GetDisplay returns, so the frame must outlive its
// users or take the registration back, as the destructor does.
CMainFrame::CMainFrame() { SetDisplay(&display); }

// The registered display is cleared only if it is still this frame's, so one registered later
// stays in place and no pointer to the dying member is left behind.
CMainFrame::~CMainFrame() {
    if (m_hWnd) KillTimer(m_hWnd, kTimerId);
    if (GetDisplay() == &display) SetDisplay(nullptr);
}

// Returns FALSE when the window could not be made or OnCreate refused; in both cases neither the
// timer nor the accelerators have been set up.
BOOL CMainFrame::CreateMainWindow(HINSTANCE textInstance, UINT titleId) {
    (void)textInstance;
    helpId = titleId;

    // The first line of the title text, then " Demo".
    CString title;
    // A title text of "Golf\nPro" is cut at position 4 and gives "Golf Demo". Left keeps 99
    // characters, leaving one of the 100 for the terminator. Without a text the title is just "
    // Demo".
    if (HasString(titleId)) {
        title = GetString(titleId).Left(kTitleBufferSize - 1);
        int lineFeed = title.Find('\n');
        if (lineFeed >= 0) title = title.Left(lineFeed);
    }
    title += " Demo";

    // A borderless window over the whole screen.
    createFailed = false;
    if (!CreatePlatformWindow(title, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), true)) {
        return FALSE;
    }
    // OnCreate sets this flag while the window is being created, which is why it is reset before
    // the call and read after it. It catches a refusal even if the creation call itself reported
    // success.
    if (createFailed) {
        DestroyWindow();
        return FALSE;
    }
    LoadAccelerators();
    // The stand-in's windows carry no icons.
    SetTimer(m_hWnd, kTimerId, kTimerPeriodMs, nullptr);
    return TRUE;
}

// Only lets go of the shell and does not delete it. With appShell null, a later WM_DESTROY no
// longer calls End, and the next OnTimer stops the timer.
void CMainFrame::ShutdownMainWindow() {
    if (IsWindowValid()) PostQuitMessage(0);
    appShell = nullptr;
    // No help sessions exist on this platform, so there is none to close.
    ClearFontResources();
}

// ---- Message dispatch -----------------------------------------------------------

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate();
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            return OnClientMouse(message, wParam, lParam);
        case WM_MOUSEWHEEL:
            return OnMouseWheel(wParam, lParam);
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return OnKeyMessage(message, wParam, lParam);
        case WM_SETCURSOR:
            return OnSetCursor(wParam, lParam);
        case WM_NCMOUSEMOVE:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCRBUTTONDBLCLK:
            return OnNonClientMouse(message, wParam, lParam);
        case WM_TIMER:
            return OnTimer(wParam);
        case WM_ACTIVATEAPP:
            return OnActivateApp(wParam, lParam);
        case WM_MOVE:
            return OnMove(lParam);
        case WM_SIZE:
            return OnSize(wParam, lParam);
        case WM_DESTROY:
            return OnDestroy();
        case WM_SHELL_MESSAGE:
            return OnShellMessage(wParam, lParam);
        case WM_CLOSE:
            // Never closed by the system's close command; the program ends
            // only through its own exit paths.
            return 0;
        // The 1 tells the system that the background is already erased, so it does not paint over
        // the shells' picture.
        case WM_ERASEBKGND:
            return 1;
        case WM_ENTERMENULOOP:
        case WM_EXITMENULOOP:
            if (appShell) appShell->Pause(message == WM_ENTERMENULOOP);
            return 0;
        case WM_ENTERSIZEMOVE:
        case WM_EXITSIZEMOVE:
        case WM_DISPLAYCHANGE:
            return 0;
        case WM_COMMAND:
            return OnCommand(wParam, lParam);
        default:
            return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}

// Runs before a message is dispatched. TRUE means the key was used up as a command and never
// reaches OnKeyMessage; FALSE lets it go on there.
BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // Under a modal shell keys stay key messages: no accelerators.
    if (appShell && CShellManager().GetTopModal() && msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        return FALSE;
    }
    if (accelerators && msg->hwnd == m_hWnd && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        // FindAccelerator wants an exact match of the bits. Control+Alt+F1 gives 0x08 | 0x10 =
        // 0x18 and command 7079; with Shift as well it is 0x1C and 7091. A negative GetKeyState
        // means that the key was down when this message was queued, not necessarily now.
        unsigned char modifiers = 0;
        if (GetKeyState(VK_SHIFT) < 0) modifiers |= ACCEL_SHIFT;
        if (GetKeyState(VK_CONTROL) < 0) modifiers |= ACCEL_CONTROL;
        if (GetKeyState(VK_MENU) < 0) modifiers |= ACCEL_ALT;
        if (int command = FindAccelerator(msg->message, msg->wParam, modifiers)) {
            // Accelerator commands carry 1 in the high word.
            SendMessageA(m_hWnd, WM_COMMAND, (WPARAM{1} << 16) | static_cast<WORD>(command), 0);
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

// ---- Creation -------------------------------------------------------------------

LRESULT CMainFrame::OnCreate() {
    // An answer of -1 to WM_CREATE makes the system give up creating the window.
    if (!appShell) {
        createFailed = true;
        return -1;
    }
    deskPos.trancerOn = false;
    deskPos.viewsOnTop = false;
    deskPos.SetMaximized(true);
    deskPos.SetAllowSave(false);
    deskPos.tooltipsOn = true;
    deskPos.toolbarAutoCollapse = true;
    // The choices just stored in deskPos are passed on to the parts that act on them. The toolbar
    // flag has the opposite sense: auto-collapse on means not pinned.
    CSystemCommand system;
    system.SetTrancerOn(deskPos.trancerOn);
    system.ViewsOnTop(deskPos.viewsOnTop);
    ToolBarPinned = !deskPos.toolbarAutoCollapse;
    SetTopMost();
    if (CRenderSettings* render = system.GetRenderSettings()) render->LoadFromRegistry();
    // A starting area only: OnMove and OnSize replace it with the window's real place and size,
    // except in full-screen mode, where they leave the shell alone.
    POINT origin{0, 0};
    SIZE size{800, 600};
    appShell->Move(&origin, &size);
    appShell->SetResult(-1);
    return 0;
}

void CMainFrame::SetTopMost() {
    // The stand-in's windows have no z-order bands; the window is the only one.
}

// The cast only fits the member's type; the table is constant, so nothing may write through the
// pointer. PreTranslateMessage uses it merely as a switch, since FindAccelerator searches the
// table itself; null turns the accelerators off.
void CMainFrame::LoadAccelerators() {
    // The table of the help id lives in KeyTable.
    accelerators = const_cast<AccelEntry*>(AcceleratorTable(nullptr));
}

void CMainFrame::DestroyAccelerators() { accelerators = nullptr; }

// Null when any link is absent: no shell, no session, or a session without a level. Callers must
// test the result, as GetInterfaceControl does.
GameLevelShell* CMainFrame::GetLevelShell() {
    SessionShell* session = appShell ? appShell->GetSession() : nullptr;
    return session ? session->GetLevelShell() : nullptr;
}

InterfaceControlShell* CMainFrame::GetInterfaceControl() {
    GameLevelShell* level = GetLevelShell();
    return level ? level->GetInterface() : nullptr;
}

// The count works as a flag and does not nest: from 0, enter, enter, leave gives 1, 1, 0. A leave
// without an enter changes nothing.
void CMainFrame::SetModalState(bool enter) {
    // The window stays enabled and keeps its input in both states.
    if (enter && modalStateCount == 0) {
        ++modalStateCount;
    } else if (!enter && modalStateCount > 0) {
        --modalStateCount;
    }
}

// ---- Mouse ------------------------------------------------------------------------

POINT CMainFrame::ModalPoint(CShell* modal, POINT screen) {
    // Goes from screen to the modal shell's own coordinates and then to its parent's, the form in
    // which modal shells get points for mouse, cursor and tooltip calls. The parameter is a copy,
    // so the caller's point stays in screen coordinates.
    modal->PointFromScreen(&screen);
    modal->PointToParent(&screen);
    return screen;
}

// Expects the point in screen coordinates. False means that no shell took the input, and the
// callers then use default processing. With a modal shell open, appShell is not offered the input
// even if the modal shell declines it.
bool CMainFrame::RouteMouseInput(const MouseInput* input) {
    if (!appShell || appShell->GetPauseCount() != 0) return false;
    TrackHover();
    // TrackHover sends a message to the shell, and handling it may clear appShell, so the pointer
    // is tested again.
    if (!appShell) return false;
    if (CShell* modal = CShellManager().GetTopModal()) {
        MouseInput record = *input;
        record.point = ModalPoint(modal, record.point);
        return modal->OnMouse(&record);
    }
    return appShell->OnMouse(input);
}

LRESULT CMainFrame::OnClientMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    // The signed macros matter, as coordinates can be negative: a low word of 0xFFFF must become
    // -1, not 65535.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(m_hWnd, &pt);
    MouseInput input{message, static_cast<uint32_t>(wParam), 0, PackedPoint{pt.x, pt.y}};
    if (RouteMouseInput(&input)) return 0;
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMainFrame::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    // The wheel message carries the cursor in screen coordinates.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The low word of wParam holds the keys and buttons, the high word the signed turn: 0xFF88 is
    // -120, one notch towards the user.
    MouseInput input{WM_MOUSEWHEEL, LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), PackedPoint{pt.x, pt.y}};
    if (RouteMouseInput(&input)) return TRUE;
    return CFrameWnd::WindowProc(WM_MOUSEWHEEL, wParam, lParam);
}

LRESULT CMainFrame::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(wParam) == m_hWnd && appShell && appShell->GetPauseCount() == 0) {
        // The low word of lParam is the hit-test code, the high word the mouse message that caused
        // the request. The code counts only without a modal shell; a modal shell is asked wherever
        // the cursor is over this window.
        short hitTest = static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam)));
        POINT pt;
        GetCursorPos(&pt);
        MouseInput input{HIWORD(static_cast<uintptr_t>(lParam)), GetMouseButtons(), 0, PackedPoint{pt.x, pt.y}};
        if (CShell* modal = CShellManager().GetTopModal()) {
            input.point = ModalPoint(modal, pt);
            if (modal->OnSetCursor(&input)) return TRUE;
        } else if (hitTest == HTCLIENT && appShell->OnSetCursor(&input)) {
            return TRUE;
        }
    }
    return CFrameWnd::WindowProc(WM_SETCURSOR, wParam, lParam);
}

// Moves outside the client area still count for the hover tooltips and then get default
// processing, modal shell or not. Only the button messages are held back.
LRESULT CMainFrame::OnNonClientMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCMOUSEMOVE) {
        if (appShell) TrackHover();
    } else if (appShell && CShellManager().GetTopModal()) {
        return 0;  // swallowed under a modal shell
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// GetAsyncKeyState reports the physical buttons, while mouse messages carry the logical ones. With
// swapped buttons, the physical right one therefore yields MK_LBUTTON. A negative swapButtons
// means that the setting has not been asked for yet.
UINT CMainFrame::GetMouseButtons() {
    if (swapButtons < 0) swapButtons = GetSystemMetrics(SM_SWAPBUTTON) ? 1 : 0;
    UINT buttons = 0;
    if (GetAsyncKeyState(VK_LBUTTON) < 0) buttons |= swapButtons ? MK_RBUTTON : MK_LBUTTON;
    if (GetAsyncKeyState(VK_RBUTTON) < 0) buttons |= swapButtons ? MK_LBUTTON : MK_RBUTTON;
    if (GetAsyncKeyState(VK_MBUTTON) < 0) buttons |= MK_MBUTTON;
    return buttons;
}

// ---- Keys -------------------------------------------------------------------------

bool CMainFrame::RouteKeyInput(const KeyInput* input) {
    // Keys pressed while a menu is active belong to the menu. The flag is found here because
    // MakeKeyInput keeps the high word of lParam.
    if (input->flags & KF_MENUMODE) return false;
    if (!appShell) return false;
    if (CShell* modal = CShellManager().GetTopModal()) return modal->OnKey(input);
    return appShell->OnKey(input);
}

LRESULT CMainFrame::OnKeyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    KeyRoute route = ClassifyKeyMessage(message, wParam, lParam, CShellManager().GetTopModal() != nullptr);
    if (route == KeyRoute::Drop) return 0;
    if (route != KeyRoute::DefaultOnly) {
        KeyInput input = MakeKeyInput(message, wParam, lParam);
        bool taken = RouteKeyInput(&input);
        // The Shells route ends here even if no shell took the key. So Alt+F4 under a modal shell,
        // where accelerators are off, never reaches the system; an untaken WM_CHAR does go on to
        // default processing.
        if (taken || route == KeyRoute::Shells) return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// ---- Timer and hover tooltips ---------------------------------------------------------

LRESULT CMainFrame::OnTimer(WPARAM timerId) {
    if (!appShell) {
        KillTimer(m_hWnd, timerId);
        return 0;
    }
    if (timerId == kTimerId) {
        DWORD now = GetAccurateTickCount();
        CShellManager().ProcessTimers(now);
        // The level asked to leave the program.
        if (MainWindowExitRequest) {
            // Cleared before the command runs, so that a timer message handled during the exit
            // cannot start it again. The return skips the tooltip, since the shell may be gone by
            // then.
            MainWindowExitRequest = false;
            RunCommand(CMD_EXIT);
            return 0;
        }
        if (deskPos.tooltipsOn) ShowHoverTip(now);
    }
    return 0;
}

void CMainFrame::TrackHover() {
    POINT pt;
    GetCursorPos(&pt);
    // The system also sends move messages when the cursor has not moved; these must not restart
    // the tooltip delay.
    if (pt == hoverPoint) return;
    if (deskPos.tooltipsOn) {
        hoverPoint = pt;
        // 0 means that no tooltip is pending, so a clock at 0 counts as 1.
        DWORD now = GetAccurateTickCount();
        hoverTime = now ? now : 1;
    }
    // Goes to appShell even under a modal shell, the same receiver that ShowHoverTip gives the tip
    // to.
    if (appShell) {
        MessageInput moved = MakeMessageInput(SHELLMSG_MOUSE_MOVED);
        appShell->OnMessage(&moved);
    }
}

void CMainFrame::ShowHoverTip(DWORD now) {
    CAppShell* shell = appShell;
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x00000010 it
    // is 32 ms.
    if (!shell || hoverTime == 0 || now - hoverTime <= kHoverDelayMs) return;
    // Leaves hoverTime standing, so a tip that fell due while another window was active can still
    // appear afterwards.
    if (!m_hWnd || GetActiveWindow() != m_hWnd) return;
    // One tip per resting period; the next cursor move starts a new one.
    hoverTime = 0;
    // pt is converted for the shell that is asked, while the tip record below takes hoverPoint,
    // still in screen coordinates.
    POINT pt = hoverPoint;
    CShell* target = CShellManager().GetTopModal();
    if (target) {
        pt = ModalPoint(target, pt);
    } else {
        target = shell;
    }
    CString text;
    if (!target->GetToolTip(&pt, text) || text.c_str()[0] == '\0') return;
    // The record and its text live only until this method returns, so a receiver must copy what it
    // wants to keep.
    ToolTipRecord record;
    FillToolTipRecord(&record, text.c_str(), hoverPoint);
    MessageInput tip = MakeMessageInput(SHELLMSG_TOOLTIP_TEXT, reinterpret_cast<intptr_t>(&record));
    shell->OnMessage(&tip);
}

// ---- Activation, moves, sizes, destruction -------------------------------------------

LRESULT CMainFrame::OnActivateApp(WPARAM wParam, LPARAM lParam) {
    CFrameWnd::WindowProc(WM_ACTIVATEAPP, wParam, lParam);
    bool activating = wParam != 0;
    // Restores only on the change from inactive to active, which is why the old value of active is
    // tested before it is overwritten.
    if (activating && !active && !display.IsHardware()) display.RestoreSoftwareSurfaces();
    active = activating;
    return 0;
}

bool CMainFrame::IsFullScreenDisplay() {
    // The lock is held until the function returns, so the mode is read under it.
    CDirectDrawLock lock(&display);
    return display.IsFullScreenMode();
}

LRESULT CMainFrame::OnMove(LPARAM lParam) {
    CFrameWnd::WindowProc(WM_MOVE, 0, lParam);
    if (IsFullScreenDisplay() || !appShell) return 0;
    RECT window;
    if (GetWindowRect(m_hWnd, &window)) deskPos.SetDeskRect(window);
    // Only the position changes here. lParam gives the client area's corner, which the shell
    // follows, while deskPos stores the outer window rectangle.
    const RECT* current = appShell->GetRect();
    POINT topLeft{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    SIZE size{current->right - current->left, current->bottom - current->top};
    appShell->Move(&topLeft, &size);
    return 0;
}

LRESULT CMainFrame::OnSize(WPARAM type, LPARAM lParam) {
    CFrameWnd::WindowProc(WM_SIZE, type, lParam);
    if (IsFullScreenDisplay()) return 0;
    RECT window;
    if (GetWindowRect(m_hWnd, &window)) deskPos.SetDeskRect(window);
    // A minimized window reports a client size of 0 by 0, which must not become the shell's size.
    if (appShell && type != SIZE_MINIMIZED) {
        const RECT* current = appShell->GetRect();
        POINT topLeft{current->left, current->top};
        SIZE size{LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam))};
        appShell->Move(&topLeft, &size);
    }
    return 0;
}

LRESULT CMainFrame::OnDestroy() {
    // The shell ends first, while the display still exists and before the lock is taken; only then
    // is the display released.
    if (appShell) appShell->End();
    CDirectDrawLock lock(&display);
    display.Release();
    CFrameWnd::WindowProc(WM_DESTROY, 0, 0);
    return 0;
}

// ---- Shell messages from outside ----------------------------------------------------

LRESULT CMainFrame::OnShellMessage(WPARAM wParam, LPARAM lParam) {
    if (wParam == kIgnoredShellMessage) return 0;
    // The parameter of a message from outside is never trusted as a pointer:
    // packets reach the session only through its own road, so a packet
    // message (or an id that would pass for one when cut to 32 bits) is
    // refused without touching lParam.
    if (wParam > static_cast<WPARAM>(INT_MAX)) return 0;
    int id = static_cast<int>(wParam);
    if (id == SHELLMSG_PACKET || id == SHELLMSG_NETWORK_PACKET) {
        TypedDebugStrings::GetInstance()->Log(DEBUG_GUI, "Refused packet message %d from outside\n", id);
        return 0;
    }
    if (!appShell) return 0;
    // 1 only when SendToSession reports success; a sender cannot tell a 0 for a refused or ignored
    // id, or for an absent shell, from one for a message the session did not take.
    return SendToSession(appShell, id, lParam) ? 1 : 0;
}
