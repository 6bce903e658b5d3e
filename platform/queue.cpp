// The thread's message queue, window timers, the message hook and key state.
#include "platform/child_window.h"
#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/internal.h"
#include "platform/mfc_app.h"
#include "platform/platform.h"

namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    DWORD last;
    TIMERPROC proc;
};

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

struct QueueState {
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    std::vector<Hook> hooks;  // newest first
    bool quitPending = false;
    int quitCode = 0;
    DWORD lastMessageTime = 0;
    BYTE keys[256] = {};
    POINT cursor{0, 0};
    HWND capture = nullptr;
    uintptr_t nextHook = 1;
};

QueueState& Q() {
    static QueueState q;
    return q;
}

bool InRange(UINT message, UINT lo, UINT hi) {
    if (lo == 0 && hi == 0) return true;
    return message >= lo && message <= hi;
}

bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd) return false;
    return InRange(m.message, lo, hi);
}

void RunHooks(MSG* msg, UINT removeFlags) {
    QueueState& q = Q();
    if (q.hooks.empty()) return;
    HOOKPROC first = q.hooks.front().proc;
    first(HC_ACTION, removeFlags, reinterpret_cast<LPARAM>(msg));
}

void SetKey(int vk, bool down) {
    BYTE& k = Q().keys[vk & 0xFF];
    if (down) {
        if (!(k & 0x80)) k ^= 0x01;  // toggle on each press
        k |= 0x80;
    } else {
        k &= static_cast<BYTE>(~0x80);
    }
}

// Shift, Ctrl and Alt are held by side, as the message's scan code and
// extended bit tell it, so that letting go of one side leaves the other held.
int SidedKey(const MSG& m) {
    const int vk = static_cast<int>(m.wParam);
    const uint32_t info = static_cast<uint32_t>(m.lParam) >> 16;
    const bool extended = (info & 0x0100u) != 0;
    if (vk == VK_SHIFT) return (info & 0xFFu) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    if (vk == VK_CONTROL) return extended ? VK_RCONTROL : VK_LCONTROL;
    if (vk == VK_MENU) return extended ? VK_RMENU : VK_LMENU;
    return vk;
}

// Gathers everything that can become a message: display events, script
// events and stop signals.
void Feed() {
    platform::detail::GetBackend().PollEvents();
    platform::detail::FeedScript(platform::Now());
    if (platform::detail::TakeStopRequest()) {
        // A stop asked from outside also brings the window back, so that a
        // program waiting for reactivation still takes the quit message.
        if (HWND__* main = platform::detail::MainWindow(); main && !main->active) {
            platform::SetWindowActive(main, true);
        }
        PostQuitMessage(0);
    }
}

bool TakeMessage(MSG* out, HWND hwnd, UINT lo, UINT hi, UINT removeFlags) {
    QueueState& q = Q();
    Feed();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!Matches(*it, hwnd, lo, hi)) continue;
        *out = *it;
        if (removeFlags & PM_REMOVE) {
            q.posted.erase(it);
            platform::detail::NoteInputRemoved(*out);
        }
        q.lastMessageTime = out->time;
        RunHooks(out, removeFlags);
        return true;
    }
    if (q.quitPending && InRange(WM_QUIT, lo, hi)) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, platform::Now(), q.cursor};
        if (removeFlags & PM_REMOVE) q.quitPending = false;
        RunHooks(out, removeFlags);
        return true;
    }
    DWORD now = platform::Now();
    for (Timer& t : q.timers) {
        if (hwnd && t.hwnd != hwnd) continue;
        if (!InRange(WM_TIMER, lo, hi)) break;
        if (now - t.last < t.elapse) continue;
        *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, q.cursor};
        if (removeFlags & PM_REMOVE) t.last = now;
        RunHooks(out, removeFlags);
        return true;
    }
    return false;
}

// Next time something scheduled happens (a timer or a script event).
DWORD NextScheduled(DWORD now) {
    DWORD next = platform::detail::FeedScript(now);
    for (const Timer& t : Q().timers) {
        DWORD due = t.last + t.elapse;
        if (next == UINT32_MAX || static_cast<int32_t>(due - next) < 0) next = due;
    }
    return next;
}

}  // namespace

namespace platform::detail {

void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QueueState& q = Q();
    q.posted.push_back(MSG{hwnd, message, wParam, lParam, platform::Now(), q.cursor});
}

void ForgetWindow(HWND hwnd) {
    QueueState& q = Q();
    std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
    std::erase_if(q.posted, [&](const MSG& m) { return m.hwnd == hwnd; });
    if (q.capture == hwnd) q.capture = nullptr;
}

void NoteInputRemoved(const MSG& m) {
    QueueState& q = Q();
    switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            SetKey(SidedKey(m), true);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            SetKey(SidedKey(m), false);
            break;
        case WM_LBUTTONDOWN: SetKey(VK_LBUTTON, true); break;
        case WM_LBUTTONUP: SetKey(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN: SetKey(VK_RBUTTON, true); break;
        case WM_RBUTTONUP: SetKey(VK_RBUTTON, false); break;
        case WM_MBUTTONDOWN: SetKey(VK_MBUTTON, true); break;
        case WM_MBUTTONUP: SetKey(VK_MBUTTON, false); break;
        default: break;
    }
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && m.message != WM_MOUSEWHEEL) {
        q.cursor = POINT{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    }
}

void SetKeyToggled(int vk, bool on) {
    BYTE& k = Q().keys[vk & 0xFF];
    k = static_cast<BYTE>((k & ~0x01) | (on ? 0x01 : 0x00));
}

bool WaitForMessage(int timeoutMs) {
    auto pending = [] {
        // As a peek, without the message hook.
        QueueState& q = Q();
        Feed();
        if (!q.posted.empty() || q.quitPending) return true;
        const DWORD now = platform::Now();
        return std::any_of(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return now - t.last >= t.elapse; });
    };
    if (pending()) return true;
    const DWORD now = platform::Now();
    const DWORD next = NextScheduled(now);
    int timeout = timeoutMs;
    if (next != UINT32_MAX) timeout = static_cast<int>(std::clamp<int64_t>(static_cast<int32_t>(next - now), 0, timeout));
    if (timeout > 0) GetBackend().WaitEvents(timeout);
    return pending();
}

}  // namespace platform::detail

namespace platform {

void ResetQueue() {
    QueueState& q = Q();
    q.posted.clear();
    q.timers.clear();
    q.hooks.clear();
    q.quitPending = false;
    q.quitCode = 0;
    std::memset(q.keys, 0, sizeof q.keys);
    q.capture = nullptr;
    detail::ResetScript();
    detail::ResetDrawMode();
    SetDisplayDeviceLost(false);
}

void PostInput(UINT message, WPARAM wParam, LPARAM lParam) {
    detail::Post(detail::MainWindow(), message, wParam, lParam);
}

}  // namespace platform

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT lo, UINT hi, UINT removeFlags) {
    return TakeMessage(msg, hwnd, lo, hi, removeFlags) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT lo, UINT hi) {
    for (;;) {
        if (TakeMessage(msg, hwnd, lo, hi, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
        DWORD now = platform::Now();
        DWORD next = NextScheduled(now);
        if (platform::FixedStep() && next != UINT32_MAX) {
            // Waiting lets a fixed clock run on to the next scheduled event.
            if (static_cast<int32_t>(next - now) > 0) platform::AdvanceClock(next - now);
            continue;
        }
        int timeout = 50;
        if (next != UINT32_MAX) timeout = static_cast<int>(std::clamp<int64_t>(static_cast<int32_t>(next - now), 0, 50));
        platform::detail::GetBackend().WaitEvents(timeout);
    }
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    platform::detail::Post(hwnd, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->WindowProc(message, wParam, lParam) : 0;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    // A child window over the main window takes its own input.
    if (platform::detail::RouteToChildWindow(msg)) return 0;
    CWnd* wnd = CWnd::FromHandle(msg->hwnd);
    if (!wnd) return 0;
    // As on Windows, the cursor is set before every mouse message reaches the window.
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST && msg->message != WM_MOUSEWHEEL) {
        wnd->WindowProc(WM_SETCURSOR, reinterpret_cast<WPARAM>(msg->hwnd),
                        MAKELPARAM(HTCLIENT, static_cast<WORD>(msg->message)));
        if (!IsWindow(msg->hwnd)) return 0;
    }
    return wnd->WindowProc(msg->message, msg->wParam, msg->lParam);
}

namespace {

// The character of a key on the US layout; Caps Lock shifts the letters.
int CharForKey(int vk, bool shift, bool capsLock) {
    if (vk >= 'A' && vk <= 'Z') return shift != capsLock ? vk : vk + ('a' - 'A');
    if (vk >= '0' && vk <= '9') {
        static const char shifted[] = ")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_BACK: return '\b';
        case VK_ESCAPE: return 0x1B;
        case VK_TAB: return '\t';
        case VK_OEM_MINUS: return shift ? '_' : '-';
        case VK_OEM_PLUS: return shift ? '+' : '=';
        case VK_OEM_PERIOD: return shift ? '>' : '.';
        case VK_OEM_COMMA: return shift ? '<' : ',';
        case VK_OEM_2: return shift ? '?' : '/';
        case VK_OEM_1: return shift ? ':' : ';';
        case VK_OEM_7: return shift ? '"' : '\'';
        case VK_OEM_3: return shift ? '~' : '`';
        case VK_OEM_4: return shift ? '{' : '[';
        case VK_OEM_5:
        case VK_OEM_102: return shift ? '|' : '\\';
        case VK_OEM_6: return shift ? '}' : ']';
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        default: return 0;
    }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0 && (GetKeyState(VK_MENU) & 0x8000) == 0;
    int vk = static_cast<int>(msg->wParam);
    // Ctrl with a letter gives its control character (Ctrl+C is 3).
    const bool capsLock = (GetKeyState(VK_CAPITAL) & 0x0001) != 0;
    int ch = control && vk >= 'A' && vk <= 'Z' ? vk - 'A' + 1 : CharForKey(vk, shift, capsLock);
    if (!ch) return FALSE;
    UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    Q().posted.push_front(MSG{msg->hwnd, charMsg, static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Q().quitPending = true;
    Q().quitCode = exitCode;
}

DWORD GetMessageTime() { return Q().lastMessageTime; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    QueueState& q = Q();
    for (Timer& t : q.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapseMs;
            t.proc = proc;
            t.last = platform::Now();
            return id;
        }
    }
    q.timers.push_back(Timer{hwnd, id, elapseMs ? elapseMs : 1, platform::Now(), proc});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& t = Q().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end()) return FALSE;
    t.erase(it);
    return TRUE;
}

HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
    if (idHook != WH_GETMESSAGE || !proc) return nullptr;
    QueueState& q = Q();
    HHOOK h = reinterpret_cast<HHOOK>(q.nextHook++);
    q.hooks.insert(q.hooks.begin(), Hook{h, proc});
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& h = Q().hooks;
    auto it = std::find_if(h.begin(), h.end(), [&](const Hook& x) { return x.handle == hook; });
    if (it == h.end()) return FALSE;
    h.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    auto& h = Q().hooks;
    auto it = std::find_if(h.begin(), h.end(), [&](const Hook& x) { return x.handle == hook; });
    if (it == h.end() || ++it == h.end()) return 0;
    return it->proc(code, wParam, lParam);
}

DWORD GetCurrentThreadId() { return 1; }

SHORT GetKeyState(int vk) {
    const BYTE* k = Q().keys;
    BYTE v = k[vk & 0xFF];
    if (vk == VK_MENU) v |= k[VK_LMENU] | k[VK_RMENU];
    if (vk == VK_SHIFT) v |= k[VK_LSHIFT] | k[VK_RSHIFT];
    if (vk == VK_CONTROL) v |= k[VK_LCONTROL] | k[VK_RCONTROL];
    SHORT r = (v & 0x80) ? static_cast<SHORT>(0xFF80) : 0;
    return static_cast<SHORT>(r | (v & 0x01));
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

BOOL GetCursorPos(POINT* pt) {
    *pt = Q().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    Q().cursor = POINT{x, y};
    return TRUE;
}

int ShowCursor(BOOL show) {
    static int counter = 0;
    counter += show ? 1 : -1;
    return counter;
}

HWND SetCapture(HWND hwnd) {
    HWND old = Q().capture;
    Q().capture = hwnd;
    return old;
}

BOOL ReleaseCapture() {
    Q().capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return Q().capture; }
