// Platform windows, the framework application classes, message boxes,
// memory, the named mutex and process facts.
#include "platform/child_window.h"
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/internal.h"
#include "platform/mfc_app.h"
#include "platform/platform.h"
#include "platform/present_waits.h"
#include "platform/text_check.h"

namespace {

// Runs the program's windows and its message loop on top of one display backend, chosen at first
// use. AfxWinMain sets up the process and hands over to the application object, whose loop pumps
// messages to the CWnd owning each window. A window is valid while it stands in the list of all
// windows, and the oldest one there is the main window, which pacing, screenshots and activation
// refer to. Pictures reach the display through PresentFrame, which keeps a copy of the last one
// and sends only what changed. The state here is global and takes no locks.
CWinApp* theApp = nullptr;
std::string exePath;
// In bytes; 0 means no limit.
size_t allocationLimit = 0;
platform::MessageBoxHandler boxHandler;
int headlessOverride = -1;  // -1: decide from the display
// Owned here, made by the first GetBackend call and deleted only by ForceHeadless.
platform::detail::Backend* backend = nullptr;

}  // namespace

// ---- Backend choice ------------------------------------------------------------

namespace platform::detail {

Backend& GetBackend() {
    if (!backend) {
        bool wantHeadless = headlessOverride == 1;
        if (headlessOverride == -1) {
            const char* env = std::getenv("VO_HEADLESS");
            bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
            // A missing display wins over the variable: VO_HEADLESS=0 does not ask for a window
            // when neither display variable is set.
            wantHeadless = noDisplay || (env && *env && std::strcmp(env, "0") != 0);
        }
        if (!wantHeadless) backend = MakeSdlBackend();
        // Also the fallback when the display backend could not be made, so the reference returned
        // below has an object behind it.
        if (!backend) backend = MakeHeadlessBackend();
    }
    return *backend;
}

std::vector<HWND__*>& AllWindows() {
    // A local static is built on first use, so it is ready even for code that runs during static
    // initialization.
    static std::vector<HWND__*> windows;
    return windows;
}

HWND__* MainWindow() {
    auto& w = AllWindows();
    // Windows are listed in order of creation; once the first is destroyed, the next oldest
    // becomes the main window.
    return w.empty() ? nullptr : w.front();
}

}  // namespace platform::detail

namespace platform {

bool IsHeadless() { return detail::GetBackend().IsHeadless(); }

// False goes back to deciding from the environment; it does not force a display.
void ForceHeadless(bool headless) {
    // The backend is replaced only while no window exists, since windows were created through it.
    // With a window open the present backend stays in use.
    if (backend && detail::AllWindows().empty()) {
        delete backend;
        backend = nullptr;
    }
    headlessOverride = headless ? 1 : -1;
}

HWND CreateWindowFor(CWnd* owner, const char* title, int width, int height, bool fullscreen) {
    auto* wnd = new HWND__;
    wnd->owner = owner;
    wnd->title = title ? title : "";
    wnd->width = width;
    wnd->height = height;
    wnd->fullscreen = fullscreen;
    wnd->rect = RECT{0, 0, width, height};
    // The fields are filled in first because the backend is handed the window itself. It is listed
    // only after success, so a failed window never becomes valid.
    if (!detail::GetBackend().CreateWindow(wnd)) {
        delete wnd;
        return nullptr;
    }
    detail::AllWindows().push_back(wnd);
    return wnd;
}

namespace {

// Copies the rows of [x0, x1) x [y0, y1) that differ from the last frame and
// adds the areas that did change: one rectangle per run of changed rows.
void CopyChanged(HWND__* wnd, const uint32_t* pixels, int pitch, RECT r, std::vector<RECT>* changed) {
    const int width = wnd->frameWidth;
    RECT run{0, 0, 0, 0};
    bool open = false;
    for (int y = r.top; y < r.bottom && r.left < r.right; ++y) {
        // Source rows are pitch pixels apart, while lastFrame is packed at the frame's width, so
        // the two offsets differ.
        const uint32_t* from = pixels + static_cast<size_t>(y) * pitch + r.left;
        uint32_t* to = &wnd->lastFrame[static_cast<size_t>(y) * width + r.left];
        const int n = r.right - r.left;
        if (std::memcmp(from, to, static_cast<size_t>(n) * sizeof(uint32_t)) == 0) {
            if (open) changed->push_back(run);
            open = false;
            continue;
        }
        // The row is known to differ, so both scans stop inside it. If only pixels 2 and 5 of 8
        // differ, a is 2 and b is 6, and four pixels are copied.
        int a = 0, b = n;
        while (from[a] == to[a]) ++a;
        while (from[b - 1] == to[b - 1]) --b;
        std::memcpy(to + a, from + a, static_cast<size_t>(b - a) * sizeof(uint32_t));
        if (!open) {
            run = RECT{r.left + a, y, r.left + b, y + 1};
            open = true;
        } else {
            // The run grows to cover each row's span: columns 2 to 6 on row 10 and 4 to 9 on row
            // 11 give {2, 10, 9, 12}. It may therefore hold unchanged pixels.
            run.left = std::min<LONG>(run.left, r.left + a);
            run.right = std::max<LONG>(run.right, r.left + b);
            run.bottom = y + 1;
        }
    }
    // A run that reaches the last row has no equal row after it to close it.
    if (open) changed->push_back(run);
}

}  // namespace

// Updates the window's copy of the picture, lets child windows paint over it and sends the changed
// areas. A null changed means the caller does not know what changed; a given list is relied on
// only if the last call had the same buffer, pitch and size.
void PresentFrame(HWND hwnd, const uint32_t* pixels, int width, int height, int pitchPixels, const RECT* changed,
                  size_t count) {
    if (!IsWindow(hwnd) || !pixels || width <= 0 || height <= 0) return;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto clipped = [&](const RECT& r) {
        // An area wholly outside the picture collapses to an empty one, which CopyChanged skips.
        return RECT{std::clamp<LONG>(r.left, 0, width), std::clamp<LONG>(r.top, 0, height),
                    std::clamp<LONG>(r.right, 0, width), std::clamp<LONG>(r.bottom, 0, height)};
    };
    // What differs from the picture shown: the display is sent only that.
    std::vector<RECT>& shown = hwnd->changedAreas;
    shown.clear();
    bool whole = false;
    // Only the changed pixels, over the same frame as presented before.
    if (changed && hwnd->frameExact && hwnd->frameSource == pixels && hwnd->framePitch == pitchPixels &&
        hwnd->frameWidth == width && hwnd->frameHeight == height && hwnd->lastFrame.size() == size) {
        // Where areas overlap, the second finds the pixels already copied and equal, so they are
        // not reported twice.
        for (size_t i = 0; i < count; ++i) CopyChanged(hwnd, pixels, pitchPixels, clipped(changed[i]), &shown);
    } else if (hwnd->frameWidth == width && hwnd->frameHeight == height && hwnd->lastFrame.size() == size) {
        CopyChanged(hwnd, pixels, pitchPixels, RECT{0, 0, width, height}, &shown);
    } else {
        // First picture or a new size: there is nothing comparable to test against, so everything
        // is copied and sent whole.
        hwnd->lastFrame.resize(size);
        hwnd->frameWidth = width;
        hwnd->frameHeight = height;
        for (int y = 0; y < height; ++y)
            std::memcpy(&hwnd->lastFrame[static_cast<size_t>(y) * width], pixels + static_cast<size_t>(y) * pitchPixels,
                        static_cast<size_t>(width) * sizeof(uint32_t));
        whole = true;
    }
    hwnd->frameSource = pixels;
    hwnd->framePitch = pitchPixels;
    // Child windows paint into lastFrame, after which it no longer equals the caller's pixels.
    // frameExact is then false and the next call compares the whole picture instead of the given
    // areas.
    hwnd->frameExact = !detail::PaintChildWindows(hwnd, hwnd->lastFrame.data(), width, height, &shown);
    // Many scattered areas go as the one that holds them all.
    if (shown.size() > 64) {
        RECT all = shown.front();
        // The union may write over its own input because UnionRect builds the result in a local
        // first.
        for (const RECT& r : shown) UnionRect(&all, &all, &r);
        shown.assign(1, all);
    }
    const bool send = whole || !shown.empty();
    if (hwnd == detail::MainWindow() && send) {
        // Counted in 64 bits so that a large picture can't overflow.
        int64_t sent = whole ? int64_t{width} * height : 0;
        for (size_t i = 0; !whole && i < shown.size(); ++i)
            sent += int64_t{shown[i].right - shown[i].left} * (shown[i].bottom - shown[i].top);
        detail::NotePresentedPixels(sent);
    }
    // Pacing comes before the send and runs even when nothing changed; it is told whether the
    // coming present will itself wait for the display's refresh.
    if (hwnd == detail::MainWindow())
        detail::PaceMainPresent(send && detail::GetBackend().PresentWaitsForRefresh(hwnd));
    // A null list with count 0 stands for the whole picture, not for no areas.
    if (send) detail::GetBackend().Present(hwnd, whole ? nullptr : shown.data(), whole ? 0 : shown.size());
    if (hwnd == detail::MainWindow()) detail::NoteFramePresented();
}

DisplayCounts GetDisplayCounts() { return detail::GetBackend().Counts(); }

bool ReadWindowPicture(HWND hwnd, std::vector<uint32_t>* pixels, int* width, int* height) {
    return IsWindow(hwnd) && pixels && width && height && detail::GetBackend().ReadPicture(hwnd, pixels, width, height);
}

std::string WindowRendererName(HWND hwnd) { return IsWindow(hwnd) ? detail::GetBackend().RendererName(hwnd) : "none"; }

bool WindowPresentWaitsForRefresh(HWND hwnd) {
    return IsWindow(hwnd) && detail::GetBackend().PresentWaitsForRefresh(hwnd);
}

bool SaveScreenshot(const std::string& path) {
    // Frames nobody read were not painted: paint the state as it stands.
    detail::DrawNowIfStale();
    HWND__* w = detail::MainWindow();
    if (!w || w->lastFrame.empty()) return false;
    // Saved from the window's copy, child windows included. That copy is packed, so its pitch is
    // its width.
    if (!SavePng(path, w->lastFrame.data(), w->frameWidth, w->frameHeight, w->frameWidth)) return false;
    if (TextCheckOn()) WriteTextCheck(path);
    return true;
}

void SetWindowActive(HWND hwnd, bool active) {
    if (!IsWindow(hwnd) || hwnd->active == active) return;
    // The flag changes at once, but the messages are queued, so handlers hear of it later. Setting
    // the same state again posts nothing.
    hwnd->active = active;
    WPARAM state = active ? WA_ACTIVE : WA_INACTIVE;
    detail::Post(hwnd, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
    detail::Post(hwnd, WM_ACTIVATE, state, 0);
}

namespace {
bool displayDeviceLost = false;
}  // namespace

void SetDisplayDeviceLost(bool lost) { displayDeviceLost = lost; }
bool DisplayDeviceLost() { return displayDeviceLost; }

void SetMessageBoxHandler(MessageBoxHandler handler) { boxHandler = std::move(handler); }

int DefaultMessageBoxAnswer(UINT type) {
    // Only the button set decides; icon and other flags are masked off.
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return IDOK;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        case MB_YESNOCANCEL:
        case MB_YESNO: return IDYES;
        case MB_RETRYCANCEL: return IDRETRY;
        default: return IDOK;
    }
}

void SetAllocationLimit(size_t bytes) { allocationLimit = bytes; }

std::string ExecutablePath() {
    if (exePath.empty()) {
        char buf[PATH_MAX];
        // readlink adds no terminator, so the length it returns is used. On failure exePath stays
        // empty and the next call tries again.
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n > 0) exePath.assign(buf, static_cast<size_t>(n));
    }
    return exePath;
}

void SetExecutablePath(const std::string& path) { exePath = path; }

}  // namespace platform

// ---- Window functions ------------------------------------------------------------

BOOL IsWindow(HWND hwnd) {
    if (!hwnd) return FALSE;
    auto& w = platform::detail::AllWindows();
    // The handle is only compared, not dereferenced, so a stale one may be passed.
    return std::find(w.begin(), w.end(), hwnd) != w.end() ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    if (!IsWindow(hwnd)) return FALSE;
    bool was = hwnd->visible;
    // Any other command shows the window; the result is whether it was visible before.
    hwnd->visible = cmd != SW_HIDE && cmd != SW_MINIMIZE && cmd != SW_SHOWMINIMIZED;
    platform::detail::GetBackend().ShowWindow(hwnd, hwnd->visible);
    return was ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    CWnd* owner = hwnd->owner;
    // Sent while the handle is still valid, so the handler can use the window.
    if (owner) owner->WindowProc(WM_DESTROY, 0, 0);
    // Its timers and queued messages go with it (a later window may get the same handle).
    platform::detail::ForgetWindow(hwnd);
    platform::detail::GetBackend().DestroyWindow(hwnd);
    auto& w = platform::detail::AllWindows();
    w.erase(std::find(w.begin(), w.end(), hwnd));
    delete hwnd;
    if (owner) {
        // The owner loses its handle before PostNcDestroy, which may delete the owner as is usual
        // in MFC; it is not touched afterwards.
        owner->m_hWnd = nullptr;
        owner->PostNcDestroy();
    }
    return TRUE;
}

HWND GetActiveWindow() {
    HWND__* w = platform::detail::MainWindow();
    // Only the main window is ever reported, whatever the active flag of others.
    return w && w->active ? w : nullptr;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) { return IsWindow(hwnd); }

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (!IsWindow(hwnd)) return FALSE;
    *rect = RECT{0, 0, hwnd->rect.right - hwnd->rect.left, hwnd->rect.bottom - hwnd->rect.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!IsWindow(hwnd)) return FALSE;
    *rect = hwnd->rect;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL) {
    if (!IsWindow(hwnd)) return FALSE;
    // The new geometry is stored and passed to the backend before the messages go out, so handlers
    // that query the window see the new values.
    hwnd->rect = RECT{x, y, x + w, y + h};
    hwnd->width = w;
    hwnd->height = h;
    platform::detail::GetBackend().MoveWindow(hwnd);
    if (hwnd->owner) {
        // The WORD casts keep the low 16 bits: x = -10 is sent as 0xFFF6, and GET_X_LPARAM gives
        // -10 back.
        hwnd->owner->WindowProc(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        hwnd->owner->WindowProc(WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(w), static_cast<WORD>(h)));
    }
    return TRUE;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) return FALSE;
    hwnd->title = text ? text : "";
    platform::detail::GetBackend().SetTitle(hwnd);
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    if (!IsWindow(hwnd)) return FALSE;
    pt->x -= hwnd->rect.left;
    pt->y -= hwnd->rect.top;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    if (!IsWindow(hwnd)) return FALSE;
    pt->x += hwnd->rect.left;
    pt->y += hwnd->rect.top;
    return TRUE;
}

int GetSystemMetrics(int index) {
    HWND__* w = platform::detail::MainWindow();
    // Without a fullscreen main window the screen is given as 1024 by 768; indexes other than
    // these two give 0.
    if (index == SM_CXSCREEN) return w && w->fullscreen ? w->width : 1024;
    if (index == SM_CYSCREEN) return w && w->fullscreen ? w->height : 768;
    return 0;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // An installed handler goes first, then a scripted answer, and only then a real box; the first
    // two never reach the backend.
    if (boxHandler) return boxHandler(text ? text : "", caption ? caption : "", type);
    if (int scripted = platform::detail::TakeScriptedBoxAnswer()) return scripted;
    return platform::detail::GetBackend().ShowMessageBox(IsWindow(owner) ? owner : nullptr, text ? text : "",
                                                        caption ? caption : "", type);
}

// ---- Memory ------------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
    if (allocationLimit && bytes > allocationLimit) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // malloc(0) may return null, which callers would take for failure, so at least one byte is
    // requested.
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return p;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    std::free(mem);
    return nullptr;
}

// ---- Named mutex ---------------------------------------------------------------------

namespace {

struct MutexHandle {
    int fd;
};

std::string LockDir() {
    // An empty variable counts as unset and the next choice is tried.
    if (const char* d = std::getenv("VO_LOCK_DIR"); d && *d) return d;
    if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d) return d;
    return "/tmp";
}

}  // namespace

// Stands in for a named mutex with a lock file. A non-null result says only that the file was
// opened: the last error tells whether the lock was obtained, and the handle must be closed either
// way.
HANDLE CreateMutexA(void*, BOOL, LPCSTR name) {
    std::string file = "vo-unnamed";
    if (name) {
        file.clear();
        // Keeps the name a single path component: "My App/1" becomes "My_App_1". Names that differ
        // only in such characters share one lock.
        for (const char* c = name; *c; ++c) file += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    std::string path = LockDir() + "/" + file + ".lock";
    // Close-on-exec matters because an inherited descriptor would keep the lock held after this
    // process ends.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Does not wait. The lock belongs to this opening of the file, so a second call with the same
    // name in one process also finds it taken.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        SetLastError(errno == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED);
        return new MutexHandle{fd};
    }
    // Clears an older error, which the caller could otherwise mistake for ERROR_ALREADY_EXISTS.
    SetLastError(ERROR_SUCCESS);
    return new MutexHandle{fd};
}

BOOL CloseHandle(HANDLE h) {
    if (!h || h == INVALID_HANDLE_VALUE) return FALSE;
    // Any other handle is taken to be from CreateMutexA; passing another kind is undefined
    // behaviour. Closing the descriptor releases its lock.
    auto* m = static_cast<MutexHandle*>(h);
    close(m->fd);
    delete m;
    return TRUE;
}

// ---- Process -------------------------------------------------------------------------

DWORD GetModuleFileNameA(HMODULE, char* buffer, DWORD size) {
    std::string p = platform::ExecutablePath();
    if (!buffer || size == 0) return 0;
    // A path that is too long is cut and still terminated: "/opt/vo" with size 5 gives "/opt" and
    // returns 4.
    size_t n = std::min<size_t>(p.size(), size - 1);
    std::memcpy(buffer, p.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// A fixed non-null token, the same for any name; it points to nothing and must not be
// dereferenced.
HINSTANCE GetModuleHandleA(LPCSTR) { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)); }

BOOL GetUserNameA(char* buffer, DWORD* size) {
    const char* name = std::getenv("USER");
    if (!name || !*name) {
        if (passwd* pw = getpwuid(getuid())) name = pw->pw_name;
    }
    if (!name) name = "";
    // The size includes the terminator, so "user" needs 5. A short or null buffer gets this number
    // back and the caller can retry with it.
    DWORD need = static_cast<DWORD>(std::strlen(name) + 1);
    if (!buffer || *size < need) {
        *size = need;
        SetLastError(ERROR_MORE_DATA);
        return FALSE;
    }
    std::memcpy(buffer, name, need);
    *size = need;
    return TRUE;
}

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---- Framework classes -------------------------------------------------------------

CWnd::~CWnd() {
    if (m_hWnd && IsWindow(m_hWnd)) {
        // With the owner detached, DestroyWindow sends no messages to this half-destroyed object
        // and does not call its PostNcDestroy.
        m_hWnd->owner = nullptr;
        ::DestroyWindow(m_hWnd);
    }
}

BOOL CWnd::CreatePlatformWindow(LPCSTR title, int width, int height, bool fullscreen) {
    m_hWnd = platform::CreateWindowFor(this, title, width, height, fullscreen);
    if (!m_hWnd) return FALSE;
    // m_hWnd is already set, so the handler can use the window. Its return value does not cancel
    // the creation.
    WindowProc(WM_CREATE, 0, 0);
    return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProc(message, wParam, lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) { return 0; }

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

CWnd* CWnd::FromHandle(HWND hwnd) { return IsWindow(hwnd) ? hwnd->owner : nullptr; }

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName ? appName : "") {
    // The application object registers itself, so it has to be constructed before AfxWinMain runs;
    // a later one replaces it.
    theApp = this;
    m_hInstance = GetModuleHandleA(nullptr);
}

CWinApp::~CWinApp() {
    // An object that was already replaced must not clear its successor.
    if (theApp == this) theApp = nullptr;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
    CWnd* wnd = CWnd::FromHandle(msg->hwnd);
    return wnd ? wnd->PreTranslateMessage(msg) : FALSE;
}

BOOL CWinApp::PumpMessage() {
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
        m_exitCode = static_cast<int>(msg.wParam);
        return FALSE;
    }
    // A message that PreTranslateMessage consumed is neither translated nor dispatched.
    if (!PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return TRUE;
}

// True only for count 0, so Run makes two idle calls per quiet spell unless this is overridden.
BOOL CWinApp::OnIdle(LONG count) { return count < 1; }

int CWinApp::Run() {
    for (;;) {
        MSG msg;
        LONG idle = 0;
        // Idle work goes on until a message arrives or OnIdle returns false; PumpMessage then
        // waits for the next message. The count starts again from 0 after each message.
        while (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
        }
        if (!PumpMessage()) return ExitInstance();
    }
}

int CWinApp::ExitInstance() { return m_exitCode; }

BOOL CWinApp::ProcessMessageFilter(int, MSG*) { return FALSE; }

CWinApp* AfxGetApp() { return theApp; }
CWnd* AfxGetMainWnd() { return theApp ? theApp->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return theApp ? theApp->m_hInstance : nullptr; }

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        std::string arg = argv[i];
        // A file named on the command line is handed over with its full path,
        // as the desktop does: the program works in its install folder.
        if (!arg.empty() && arg[0] != '/' && arg[0] != '-') {
            // realpath fails for a name that doesn't exist, and the argument is then passed on as
            // typed. Its result is allocated and must be freed.
            if (char* full = realpath(arg.c_str(), nullptr)) {
                arg = full;
                std::free(full);
            }
        }
        // Quotes keep an argument with spaces whole in the single line: -x and /a/my map become -x
        // "/a/my map".
        bool quote = arg.find(' ') != std::string::npos;
        line += quote ? "\"" + arg + "\"" : arg;
    }
    app->m_lpCmdLine = line;
    // These settings, and the script below, are in place before InitInstance, where the
    // application can start creating windows.
    platform::InstallStopSignals();
    platform::UseDrawMode();
    platform::SetFramePacing(60);
    if (const char* script = std::getenv("VO_INPUT_SCRIPT"); script && *script) {
        std::string err;
        // A script that fails to load is reported, and the program starts all the same.
        if (!platform::LoadInputScript(script, &err)) std::fprintf(stderr, "input script: %s\n", err.c_str());
    }
    // When InitInstance refuses, the loop never runs and ExitInstance supplies the exit code.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
