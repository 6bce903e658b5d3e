// Frame-time statistics over the last frames.
#include "engine/Profiler.h"

#include "platform/platform.h"

Profiler& Profiler::GetInstance() {
    static Profiler instance;
    return instance;
}

void Profiler::SetNextFrame() {
    uint32_t now = platform::Now();
    if (started) {
        times[next] = now - lastTime;
        next = (next + 1) % kFrames;
        if (count < kFrames) ++count;
    }
    started = true;
    lastTime = now;
}

float Profiler::GetAverage() const {
    if (count == 0) return 0.0f;
    uint64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += times[i];
    return static_cast<float>(sum) / static_cast<float>(count);
}

void Profiler::Reset() { *this = Profiler(); }
