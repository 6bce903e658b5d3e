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
    long frames = 0;
    long rests = 0;
    long unrested = 0;     // frames already due when the loop asked
    long presentsDue = 0;  // presents that needed no wait
};

PaceState& State() {
    static PaceState s;
    return s;
}

bool Pacing() { return State().period.count() > 0 && FixedStep() == 0; }

class RealClock : public PaceClock {
public:
    Clock::time_point Now() override { return Clock::now(); }
    void SleepUntil(Clock::time_point until) override {
        // steady_clock is CLOCK_MONOTONIC here.
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(until.time_since_epoch()).count();
        timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
        }
    }
    bool WaitForMessage(int timeoutMs) override { return detail::WaitForMessage(timeoutMs); }
};

PaceClock* paceClock = nullptr;

PaceClock& Time() {
    static RealClock real;
    return paceClock ? *paceClock : real;
}

}  // namespace

void SetFramePacing(int perSecond) {
    PaceState& s = State();
    const PaceState kept = s;
    s = PaceState();
    s.presentWaits = kept.presentWaits, s.frames = kept.frames, s.rests = kept.rests;
    s.unrested = kept.unrested, s.presentsDue = kept.presentsDue;
    if (perSecond > 0) s.period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / perSecond;
}

bool FramePacingOn() { return Pacing(); }

long PresentWaits() { return State().presentWaits; }
long PacedFrames() { return State().frames; }
long FrameRests() { return State().rests; }
long UnrestedFrames() { return State().unrested; }
long PresentsDue() { return State().presentsDue; }

void SetPaceClock(PaceClock* clock) { paceClock = clock; }

bool WaitForNextFrame() {
    if (!Pacing()) return true;
    PaceState& s = State();
    const Clock::time_point now = Time().Now();
    if (!s.framed || now >= s.lastFrame + s.period) {
        // A late frame starts now: no run of frames to catch up.
        s.lastFrame = s.framed && now < s.lastFrame + 2 * s.period ? s.lastFrame + s.period : now;
        s.framed = true;
        ++s.frames;
        ++s.unrested;
        return true;
    }
    // Rest until the frame is due, a message comes, or a timer or a script line is due.
    const Clock::time_point due = s.lastFrame + s.period;
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(due - now + std::chrono::microseconds(999)).count());
    ++s.rests;
    if (Time().WaitForMessage(std::max(ms, 1))) return false;
    if (Time().Now() < due) return false;  // a timer or script line came due first
    s.lastFrame = due;
    ++s.frames;
    return true;
}

namespace detail {

void PaceMainPresent(bool displayWaits) {
    PaceState& s = State();
    if (!Pacing()) return;
    Clock::time_point now = Time().Now();
    if (!displayWaits && s.presented && now < s.lastPresent + s.period) {
        Time().SleepUntil(s.lastPresent + s.period);
        ++s.presentWaits;
        now = Time().Now();
    } else {
        ++s.presentsDue;
    }
    s.lastPresent = now;
    s.presented = true;
}

}  // namespace detail
}  // namespace platform
