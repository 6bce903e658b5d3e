// Clocks on the program clock.
#include "engine/StampClock.h"

#include <cmath>
#include <limits>

#include "engine/BaseUtil.h"

// ---- ClockC --------------------------------------------------------------------------

ClockC::ClockC(float s) : lastTick(0), wraps(0), startTime(0), lastTime(0), reserved(0), speed(s) {}

int64_t ClockC::ReadTicks() {
    uint32_t now = GetAccurateTickCount();
    if (startTime != 0 && now < lastTick) ++wraps;
    lastTick = now;
    return (static_cast<int64_t>(wraps) + 1) << 32 | now;
}

void ClockC::Start() {
    wraps = 0;
    startTime = 0;
    startTime = ReadTicks();
    lastTime = 0;
}

int ClockC::GetAbsoluteTime() {
    if (!HasStarted()) return 0;
    int64_t now = ReadTicks();
    // The start keeps its own wrap count in the high half; a start time set
    // from outside may lie ahead of the count now.
    int64_t start = startTime;
    if (start > now) start = now;
    double scaled = static_cast<double>(now - start) * static_cast<double>(speed);
    int result;
    if (!std::isfinite(scaled) || scaled >= static_cast<double>(std::numeric_limits<int>::max()))
        result = std::numeric_limits<int>::max();
    else if (scaled <= static_cast<double>(std::numeric_limits<int>::min()))
        result = std::numeric_limits<int>::min();
    else
        result = static_cast<int>(scaled);
    lastTime = static_cast<uint32_t>(result);
    return result;
}

// ---- StampClock ------------------------------------------------------------------------

StampClock::StampClock(Source now) { UseSource(now); }

void StampClock::UseSource(Source now) {
    now_ = now ? now : [] { return static_cast<uint32_t>(GetAccurateTickCount()); };
    const uint32_t t = now_();
    for (Watch& w : watches) w = Watch{t, 0};
}

void StampClock::Stamp(short clock) {
    if (!Valid(clock)) return;
    watches[clock].stamp = now_();
    ++watches[clock].count;
}

unsigned long StampClock::LastStamp(short clock) const {
    if (!Valid(clock)) return 0;
    // Unsigned difference: right across a wrap of the 32-bit tick count.
    return static_cast<uint32_t>(now_() - watches[clock].stamp);
}

unsigned long StampClock::NumStamps(short clock) const { return Valid(clock) ? watches[clock].count : 0; }

void StampClock::ClearStamps(short clock) {
    if (!Valid(clock)) return;
    watches[clock] = Watch{now_(), 0};
}

void StampClock::SetTime(short clock, unsigned long elapsed) {
    if (!Valid(clock)) return;
    watches[clock].stamp = now_() - static_cast<uint32_t>(elapsed);
}
