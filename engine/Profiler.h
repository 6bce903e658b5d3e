// Frame-time statistics of the utility library.
#pragma once

#include <cstdint>

class Profiler {
public:
    static constexpr int kFrames = 32;

    static Profiler& GetInstance();
    // Closes the current frame: records the time since the last call.
    void SetNextFrame();
    // Average frame time in milliseconds over the recent frames (0 before two frames).
    float GetAverage() const;
    int FramesCounted() const { return count; }
    void Reset();

    uint32_t lastTime = 0;
    bool started = false;
    int count = 0;
    int next = 0;
    uint32_t times[kFrames] = {};
};
