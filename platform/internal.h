// Shared inside the platform stand-in only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win_api.h"

class CWnd;

struct HWND__ {
    CWnd* owner = nullptr;
    std::string title;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool visible = false;
    bool active = true;
    RECT rect{0, 0, 0, 0};
    void* backendData = nullptr;
    std::vector<uint32_t> lastFrame;
    int frameWidth = 0;
    int frameHeight = 0;
    // lastFrame holds the presented pixels as they were, no child over them
    // (a present of only the changed pixels may build on it).
    bool frameExact = false;
    const uint32_t* frameSource = nullptr;  // the pixels last presented from
    int framePitch = 0;
    std::vector<RECT> changedAreas;  // of lastFrame by the present under way
};

namespace platform::detail {

// The program's strings are 8-bit Latin-1; SDL and the fonts want UTF-8.
std::string Latin1ToUtf8(const char* text, int length);

// A window backend: SDL2 with a display, or headless.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool CreateWindow(HWND__* wnd) = 0;
    virtual void DestroyWindow(HWND__* wnd) = 0;
    virtual void ShowWindow(HWND__* wnd, bool show) = 0;
    virtual void SetTitle(HWND__* wnd) {}
    virtual void MoveWindow(HWND__* wnd) {}
    // Shows lastFrame; changed (count areas of it) is all that differs from
    // the picture shown before, null: everything.
    virtual void Present(HWND__* wnd, const RECT* changed, size_t count) {}
    // What the display was sent, and its picture (tests).
    virtual DisplayCounts Counts() const { return {}; }
    virtual bool ReadPicture(HWND__* wnd, std::vector<uint32_t>* pixels, int* width, int* height) { return false; }
    virtual std::string RendererName(HWND__* wnd) const { return "none"; }
    // Turns pending display events into posted messages.
    virtual void PollEvents() = 0;
    // Blocks until an event may be there or the timeout passes.
    virtual void WaitEvents(int timeoutMs) = 0;
    virtual int ShowMessageBox(HWND__* owner, const char* text, const char* caption, UINT type) = 0;
    virtual bool IsHeadless() const = 0;
    // The window's present itself waits for the display's refresh (vsync).
    virtual bool PresentWaitsForRefresh(HWND__* wnd) const { return false; }
};

// write() of every byte, through interruptions (atomic_file.cpp).
bool WriteAll(int fd, const char* data, size_t size);
// rename() that fails with EEXIST when the destination exists (atomic_file.cpp).
int RenameNoReplace(const std::string& from, const std::string& to);

Backend& GetBackend();
Backend* MakeSdlBackend();  // null when no display can be opened
Backend* MakeHeadlessBackend();

std::vector<HWND__*>& AllWindows();
HWND__* MainWindow();

// Posts a message at the tail of the queue (backend side).
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// True once SIGINT/SIGTERM arrived (then the queue posts the quit message).
bool TakeStopRequest();
// Whether a stop is asked for, leaving it for TakeStopRequest.
bool StopRequested();
// File descriptor that becomes readable when a stop signal arrives (-1 when none).
int StopSignalFd();
// Feeds due script events into the queue; returns the time of the next one (or UINT32_MAX).
DWORD FeedScript(DWORD now);
void ResetScript();
// A screenshot is due within the next `within` ms of the clock (waits whose
// marks are already reported count as passed).
bool ScreenshotDue(DWORD now, DWORD within);
// The main window's picture was presented; stale: it is not the current state.
void NoteFramePresented();
void SetFrameStale(bool stale);
bool FrameStale();
void ResetDrawMode();
// Paints the current state when frames were skipped since the last present.
void DrawNowIfStale();
// Answer scripted for the next message box (0 when none).
int TakeScriptedBoxAnswer();

// Waits up to timeoutMs for a message to take (display events, script lines,
// timers, a stop); true when one is there.
bool WaitForMessage(int timeoutMs);
// A present to the main window: waits for the refresh unless the display does.
void PaceMainPresent(bool displayWaits);
// Pixels a present to the main window copied.
void NotePresentedPixels(long long pixels);

// Drops the timers, posted messages and capture of a window being destroyed.
void ForgetWindow(HWND hwnd);

// Key-state bookkeeping when an input message leaves the queue.
void NoteInputRemoved(const MSG& msg);
// Sets a lock key's toggle (Caps Lock, Num Lock, Scroll Lock) as the keyboard has it.
void SetKeyToggled(int vk, bool on);

}  // namespace platform::detail
