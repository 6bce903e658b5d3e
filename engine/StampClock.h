// Clocks of the utility library, on the program clock (GetAccurateTickCount):
// ClockC, a running clock with a speed factor, and StampClock, a set of
// numbered stop-watches.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// Seven words. The start time is a 64-bit tick count whose high half counts
// the 32-bit tick count's wraps (plus one), so a started clock never has a
// zero start time.
class ClockC {
public:
    ClockC() : ClockC(1.0f) {}
    explicit ClockC(float speed);
    ClockC(const ClockC&) = default;
    ClockC& operator=(const ClockC&) = default;

    // ---- header members ----
    void Speedup(float f) { speed *= f; }
    bool HasStarted() const { return startTime != 0; }

    // ---- library members ----
    // Starts (or restarts) the clock now.
    void Start();
    // Milliseconds since Start times the speed factor; 0 before Start.
    int GetAbsoluteTime();

    uint32_t lastTick;   // tick count at the last reading
    uint32_t wraps;      // wraps of the tick count seen since the start
    int64_t startTime;   // (wraps at the start + 1) << 32 | tick at the start; 0 until started
    uint32_t lastTime;   // the time last answered by GetAbsoluteTime
    uint32_t reserved;
    float speed;         // speed factor

private:
    int64_t ReadTicks();
};
#pragma pack(pop)
static_assert(sizeof(ClockC) == 28, "ClockC is seven 32-bit words");

// Numbered stop-watches. A stamp notes the time of one clock; LastStamp is
// the milliseconds since then (correct across a wrap of the tick count).
// Clock numbers outside 0..kClocks-1 are ignored: Stamp, ClearStamps and
// SetTime do nothing and the queries answer 0.
class StampClock {
public:
    static constexpr int kClocks = 32;

    // Milliseconds of some clock; the differences count across its wrap.
    using Source = uint32_t (*)();

    // Every clock starts now with no stamps, on the program clock
    // (GetAccurateTickCount) or the given one.
    explicit StampClock(Source now = nullptr);
    StampClock(const StampClock&) = default;
    StampClock& operator=(const StampClock&) = default;

    // Notes the time now and counts the stamp.
    void Stamp(short clock);
    // Milliseconds since the clock's last stamp (since construction, the last
    // ClearStamps or SetTime when it has none).
    unsigned long LastStamp(short clock) const;
    // Stamps taken since construction or the last ClearStamps.
    unsigned long NumStamps(short clock) const;
    // Forgets the stamps: no stamps, the time starts again now.
    void ClearStamps(short clock);
    // Sets the clock so that LastStamp answers the given milliseconds now;
    // the stamp count stays.
    void SetTime(short clock, unsigned long elapsed);
    // Reads another clock (null: the program clock); every watch starts again now.
    void UseSource(Source now);

private:
    static bool Valid(short clock) { return clock >= 0 && clock < kClocks; }
    Source now_;

    struct Watch {
        uint32_t stamp;  // tick count of the last stamp
        uint32_t count;  // stamps taken
    };
    Watch watches[kClocks];
};
