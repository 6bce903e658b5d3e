// The wind panel: the wind's direction relative to the camera and its speed.
#pragma once

#include <string>

#include "hud/IndicatorShell.h"

class WindIndicatorShell : public IndicatorShell {
public:
    static constexpr int kRefresh = 101;

    WindIndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint);

    bool Open() override;
    bool Close() override;
    bool Update() override;

    // The arrow picture for a direction (radians, 0 = away from the camera).
    static unsigned short SectorBitmap(float direction);

    unsigned short GetArrowBitmap() const { return arrowBitmap; }
    int GetArrowSwaps() const { return arrowSwaps; }
    std::string GetSpeedText() const;

private:
    void Refresh();

    Animate* arrow = nullptr;
    AnimatedText* speed = nullptr;
    unsigned short arrowBitmap = 12975;
    int arrowSwaps = 0;
};
