// Which frames are painted: every one, or (headless on a fixed-step clock)
// only those something reads. A skipped frame is stepped as usual; the
// picture is painted when a screenshot comes close, or at the screenshot
// itself through the drawing hook the animator leaves.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

struct DrawState {
    bool program = false;  // the program asked (tests in-process paint every frame)
    DrawMode mode = DrawMode::Auto;
    bool stale = false;
    void (*drawNow)(void*) = nullptr;
    void* context = nullptr;
    long presented = 0;
    long skipped = 0;
};

DrawState& State() {
    static DrawState s;
    return s;
}

bool OnlyReadFrames() {
    DrawState& s = State();
    if (!s.program) return false;
    if (s.mode != DrawMode::Auto) return s.mode == DrawMode::Read;
    return FixedStep() != 0 && IsHeadless();
}

}  // namespace

void UseDrawMode() {
    DrawState& s = State();
    s.program = true;
    s.mode = DrawMode::Auto;
    const char* env = std::getenv("VO_DRAW");
    if (env && std::strcmp(env, "all") == 0) s.mode = DrawMode::All;
    if (env && std::strcmp(env, "read") == 0) s.mode = DrawMode::Read;
}

void SetDrawMode(DrawMode mode) {
    State().program = true;
    State().mode = mode;
}

bool FrameWanted() {
    if (!OnlyReadFrames()) return true;
    // Paint the frames of the last stretch before a screenshot, so the one it
    // reads is the one a player would have seen (loops that paint every few
    // steps, such as a message box's, still paint inside the stretch).
    const DWORD within = std::max<DWORD>(100, 4 * FixedStep());
    return detail::ScreenshotDue(Now(), within);
}

void NoteFrameSkipped(void (*drawNow)(void*), void* context) {
    DrawState& s = State();
    s.stale = true;
    s.drawNow = drawNow;
    s.context = context;
    ++s.skipped;
}

void ForgetDrawNow(void* context) {
    DrawState& s = State();
    if (s.context != context) return;
    s.drawNow = nullptr;
    s.context = nullptr;
}

long FramesPresented() { return State().presented; }
long FramesSkipped() { return State().skipped; }

namespace detail {

void NoteFramePresented() {
    State().stale = false;
    ++State().presented;
}

void SetFrameStale(bool stale) { State().stale = stale; }

bool FrameStale() { return State().stale; }

void ResetDrawMode() { State() = DrawState(); }

void DrawNowIfStale() {
    DrawState& s = State();
    if (!s.stale || !s.drawNow) return;
    s.drawNow(s.context);
}

}  // namespace detail
}  // namespace platform
