// The front end's two bands of drifting picture strips: five strips drift
// right along y 8, five drift left along y 79, one step per 10 ms at most
// and only on a hardware display.
#pragma once

#include "engine/StampClock.h"

class CAnimatedDisplayShell;
class ShowAnimate;

class DriftingStrips {
public:
    static constexpr int kStrips = 5;
    static constexpr unsigned long kStepInterval = 10;

    DriftingStrips() = default;
    DriftingStrips(const DriftingStrips&) = delete;
    DriftingStrips& operator=(const DriftingStrips&) = delete;
    ~DriftingStrips();

    // Strip i of each band shows bitmap base + i at x = 256 i; all are started on the screen.
    void Load(CAnimatedDisplayShell* screen, int forwardBase, int backBase);
    // Deletes the strips (taken off the screen first).
    void Release();
    // One step when the display is hardware; true when stepped.
    bool Animate();
    // One step when at least 10 ms passed since the last; true when stepped.
    bool Step();

    double GetForward(int i) const { return i >= 0 && i < kStrips ? forward[i] : 0.0; }
    double GetBack(int i) const { return i >= 0 && i < kStrips ? back[i] : 0.0; }
    void SetPositions(double f, double b) {
        for (int i = 0; i < kStrips; ++i) {
            forward[i] = f;
            back[i] = b;
        }
    }
    ShowAnimate* GetForwardStrip(int i) const { return i >= 0 && i < kStrips ? forwardStrips[i] : nullptr; }
    ShowAnimate* GetBackStrip(int i) const { return i >= 0 && i < kStrips ? backStrips[i] : nullptr; }
    StampClock& GetClock() { return clock; }

private:
    CAnimatedDisplayShell* owner = nullptr;
    ShowAnimate* forwardStrips[kStrips] = {};
    ShowAnimate* backStrips[kStrips] = {};
    double forward[kStrips] = {};
    double back[kStrips] = {};
    StampClock clock;
};

// A picture of the bitmap library at (x, y), shown until deleted.
ShowAnimate* MakePicture(int bitmapId, int x, int y, int sortOrder);
