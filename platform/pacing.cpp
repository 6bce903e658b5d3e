// Frame pacing on the real clock: a present waits for the display's next
// refresh, as a flip does, and the frame loop rests between frames until
// the next frame, an event or a scheduled time. The fixed-step clock never
// waits, and neither does anything before the program turns pacing on.
#include <time.h>

#include <algorithm>
#include <chrono>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

struct PaceState {
    Clock::duration period{};  // zero: pacing off
    Clock::time_point lastPresent{};
    Clock::time_point lastFrame{};
    bool presented = false;
    bool framed = false;
    long presentWaits = 0;
};

PaceState& State() {
    static PaceState s;
    return s;
}

bool Pacing() { return State().period.count() > 0 && FixedStep() == 0; }

void SleepUntil(Clock::time_point until) {
    // steady_clock is CLOCK_MONOTONIC here.
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
    }
}

}  // namespace

void SetFramePacing(int perSecond) {
    PaceState& s = State();
    s = PaceState();
    if (perSecond > 0) s.period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / perSecond;
}

bool FramePacingOn() { return Pacing(); }

long PresentWaits() { return State().presentWaits; }

bool WaitForNextFrame() {
    if (!Pacing()) return true;
    PaceState& s = State();
    const Clock::time_point now = Clock::now();
    if (!s.framed || now >= s.lastFrame + s.period) {
        // A late frame starts now: no run of frames to catch up.
        s.lastFrame = s.framed && now < s.lastFrame + 2 * s.period ? s.lastFrame + s.period : now;
        s.framed = true;
        return true;
    }
    // Rest until the frame is due, a message comes, or a timer or a script line is due.
    const Clock::time_point due = s.lastFrame + s.period;
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(due - now + std::chrono::microseconds(999)).count());
    if (detail::WaitForMessage(std::max(ms, 1))) return false;
    if (Clock::now() < due) return false;  // a timer or script line came due first
    s.lastFrame = due;
    return true;
}

namespace detail {

void PaceMainPresent(bool displayWaits) {
    PaceState& s = State();
    if (!Pacing()) return;
    Clock::time_point now = Clock::now();
    if (!displayWaits && s.presented && now < s.lastPresent + s.period) {
        SleepUntil(s.lastPresent + s.period);
        ++s.presentWaits;
        now = Clock::now();
    }
    s.lastPresent = now;
    s.presented = true;
}

}  // namespace detail
}  // namespace platform
