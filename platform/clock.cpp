// One clock for the whole program: timeGetTime, the tick count and the frame loop.
#include <chrono>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sound.h"
#include "platform/win_api.h"

namespace {

struct ClockState {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    DWORD fixedStep = 0;
    DWORD fixedNow = 0;
    bool initialised = false;
};

ClockState& State() {
    static ClockState s;
    if (!s.initialised) {
        s.initialised = true;
        if (const char* env = std::getenv("VO_FIXED_STEP_MS")) {
            long v = std::strtol(env, nullptr, 10);
            if (v > 0 && v < 100000) s.fixedStep = static_cast<DWORD>(v);
        }
    }
    return s;
}

}  // namespace

namespace platform {

DWORD Now() {
    ClockState& s = State();
    if (s.fixedStep) return s.fixedNow;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s.start);
    return static_cast<DWORD>(ms.count());
}

void SetFixedStep(DWORD stepMs) {
    ClockState& s = State();
    if (stepMs && !s.fixedStep) s.fixedNow = Now();
    s.fixedStep = stepMs;
}

DWORD FixedStep() { return State().fixedStep; }

void AdvanceFrame() {
    ClockState& s = State();
    if (s.fixedStep) s.fixedNow += s.fixedStep;
    PumpSound();
}

void AdvanceClock(DWORD ms) {
    ClockState& s = State();
    if (s.fixedStep) s.fixedNow += ms;
    PumpSound();
}

}  // namespace platform

DWORD timeGetTime() { return platform::Now(); }
DWORD GetTickCount() { return platform::Now(); }
