// The distance panel: distance and height difference from the ball to the pin.
#pragma once

#include <string>

#include "hud/IndicatorShell.h"

class APosition;
class Position;

class DistanceIndicatorShell : public IndicatorShell {
public:
    DistanceIndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint);

    bool Open() override;
    bool Close() override;
    void ShowDistance(const Position* ball, const APosition* pin);

    std::string GetDistanceText() const;
    std::string GetHeightText() const;
    unsigned short GetArrowBitmap() const { return arrowBitmap; }

private:
    Animate* arrow = nullptr;
    AnimatedText* distance = nullptr;
    AnimatedText* height = nullptr;
    unsigned short arrowBitmap = 12009;
};
