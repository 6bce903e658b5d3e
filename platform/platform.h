// Controls of the platform stand-in that have no Win32 counterpart: the
// backend choice, the clock mode, presenting frames, screenshots, the input
// script and the seams tests use.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win_types.h"

class CWnd;

namespace platform {

// ---- Clock -----------------------------------------------------------------
// Milliseconds since start. In fixed-step mode (tests) the clock only moves
// when AdvanceFrame is called, by the step each time.
DWORD Now();
void SetFixedStep(DWORD stepMs);
DWORD FixedStep();
void AdvanceFrame();
// Moves a fixed-step clock forward by a number of milliseconds (tests).
void AdvanceClock(DWORD ms);

// ---- Frame pacing ------------------------------------------------------------
// The program's start turns it on (60 a second): on the real clock a present
// to the main window waits for the next refresh, as a display flip does (at
// most perSecond presents a second), and WaitForNextFrame rests the frame
// loop. 0 turns it off; off, or on the fixed-step clock, nothing waits.
void SetFramePacing(int perSecond);
bool FramePacingOn();
// Waits until the next frame is due (a refresh after the last one), or less
// when a message comes or a timer or script line comes due first. True: the
// frame is due (at once when pacing is off); false: a message is there first.
bool WaitForNextFrame();
// Presents that waited for the refresh, and those that needed no wait (the
// first, those a refresh or more after the one before, those the display
// waits for itself) (tests).
long PresentWaits();
long PresentsDue();
// Frames the paced loop took (WaitForNextFrame answered due), and the times
// it rested before one (tests, benchmarks).
long PacedFrames();
long FrameRests();
// Frames taken at once, already due when the loop asked (the first, and
// those after a frame that took a refresh or more): the others rested.
long UnrestedFrames();
// The time pacing reads and the ways it rests (tests stand in for them; null:
// the monotonic clock, a sleep and the message wait).
class PaceClock {
public:
    virtual ~PaceClock() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    virtual void SleepUntil(std::chrono::steady_clock::time_point until) = 0;
    // Rests up to timeoutMs or until a message is there; true: one is there.
    virtual bool WaitForMessage(int timeoutMs) = 0;
};
void SetPaceClock(PaceClock* clock);

// ---- Windows and presenting ------------------------------------------------
bool IsHeadless();
// Forces the headless backend (tests) or lets the display decide again.
void ForceHeadless(bool headless);
HWND CreateWindowFor(CWnd* owner, const char* title, int width, int height, bool fullscreen);
// Copies a 32-bit 0xAARRGGBB frame to the window and keeps it as the last
// frame. With `changed` (count rectangles), the frame differs from the one
// presented before only there, and only that is copied when the last frame
// allows it. The display is sent only the pixels that differ from the
// picture it shows (nothing for a still frame).
void PresentFrame(HWND hwnd, const uint32_t* pixels, int width, int height, int pitchPixels,
                  const RECT* changed = nullptr, size_t count = 0);
// The areas of a picture changed since its last present (the dirty region a
// renderer's Present may take).
struct ChangedAreas {
    const RECT* rects = nullptr;
    size_t count = 0;
};
// What the display was sent: presents, areas uploaded, their pixels (of the
// frame) and the window's pixels they covered.
struct DisplayCounts {
    long presents = 0;
    long areas = 0;
    long long framePixels = 0;
    long long windowPixels = 0;
};
DisplayCounts GetDisplayCounts();
// The window's picture as the display holds it, 0x00RRGGBB (tests); false
// headless or when it cannot be read.
bool ReadWindowPicture(HWND hwnd, std::vector<uint32_t>* pixels, int* width, int* height);
// What draws the window: "surface" (scaled here into the window's picture),
// SDL's renderer's name, or "none" headless.
std::string WindowRendererName(HWND hwnd);
// Saves the last presented frame of the main (first) window; false when none.
bool SaveScreenshot(const std::string& path);
bool SavePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitchPixels);
// Active flag of the platform window as the backend sees it (headless: always active).
void SetWindowActive(HWND hwnd, bool active);
// The display device was lost for good (scripted: the lost-display road).
void SetDisplayDeviceLost(bool lost);
bool DisplayDeviceLost();

// ---- Drawing only the frames something reads --------------------------------
// Headless on a fixed-step clock the program paints only the frames that are
// read (a screenshot); VO_DRAW=all|read overrides, and the script's "draw"
// line switches it. Until the program turns this on (at start), and with a
// window or the real clock, every frame is painted.
enum class DrawMode { Auto, All, Read };
// The program's start: reads VO_DRAW (unset or unknown: Auto).
void UseDrawMode();
void SetDrawMode(DrawMode mode);
// True when the coming frame is to be painted and presented: every frame,
// or, when only read frames are painted, those close before a screenshot.
bool FrameWanted();
// A frame was stepped but not painted: the last presented picture is stale.
// drawNow(context) paints and presents the current state (a screenshot calls
// it when the picture is stale); the last one given is kept.
void NoteFrameSkipped(void (*drawNow)(void*), void* context);
// The context is going away: its drawNow is no longer called.
void ForgetDrawNow(void* context);
// Frames presented to the main window, and frames skipped.
long FramesPresented();
long FramesSkipped();

// ---- Counters (tests, benchmarks) ----------------------------------------------
// Pixels copied by presents to the main window: the changed areas given, or
// the whole frame.
long long PresentedPixels();
// A count of the program's own that WriteCounters adds under its name
// (null: no longer).
void AddCounter(const std::string& name, std::function<long long()> read);
// Appends one line to the file: "clock MS" and each count as "name value"
// (presents, pixels, frames, rests, unrested, presentwaits, presentsdue,
// then the program's). The script's "counters PATH" writes it.
bool WriteCounters(const std::string& path);

// ---- Message boxes -----------------------------------------------------------
// A handler answers message boxes instead of the display (tests, headless runs).
using MessageBoxHandler = std::function<int(const char* text, const char* caption, UINT type)>;
void SetMessageBoxHandler(MessageBoxHandler handler);
// The answer a box gets when nobody can click it: the first button of its type.
int DefaultMessageBoxAnswer(UINT type);

// ---- Memory --------------------------------------------------------------------
// Pretends that no single allocation larger than this succeeds (0: no limit).
void SetAllocationLimit(size_t bytes);

// ---- Stopping --------------------------------------------------------------------
// SIGINT and SIGTERM post the quit message.
void InstallStopSignals();

// ---- Scripted input -----------------------------------------------------------
// Reads a script of timed input events (see input_script.cpp); the file named
// by VO_INPUT_SCRIPT is loaded at start.
bool LoadInputScript(const std::string& path, std::string* error = nullptr);
bool LoadInputScriptText(const std::string& text, std::string* error = nullptr);
// A point the program has reached (e.g. "state 119"), for the script's "wait".
void ReportScriptMark(const std::string& mark);
// The exit code of a run whose script waited longer than VO_SCRIPT_WAIT_MS
// for a mark.
constexpr int kScriptWaitExitCode = 124;

// ---- Paths ----------------------------------------------------------------------
std::string ExecutablePath();
void SetExecutablePath(const std::string& path);

// ---- Test support ----------------------------------------------------------------
// Drops queued messages, timers, hooks, key state, script events, a
// scripted lost display and the drawing mode (every frame painted again).
void ResetQueue();
// Posts an input message as the backend would (also updates key state on removal).
void PostInput(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
