// The small table under the overhead map: distance, height and lie of the
// point pressed on the map, from the current player and to the pin.
#pragma once

#include <string>

#include "engine/APosition.h"
#include "hud/IndicatorShell.h"

class OverheadInfoShell : public IndicatorShell {
public:
    OverheadInfoShell(CAnimatedDisplayShell* owner, POINT at);

    bool OnSetCursor(const MouseInput*) override { return false; }
    bool Open() override;
    bool Close() override;

    // Shows the values of the world point; false (values kept) for an invalid point.
    bool SetPoint(APosition world);

    // A short distance (yards from 30 yards up, else feet) or, with height
    // set, a signed height in feet.
    static std::string PrintShortDistance(float inches, bool height);

    enum TextIndex {
        kHeadingPoint,
        kHeadingPin,
        kLabelDistance,
        kDistanceToPoint,
        kDistanceToPin,
        kLabelHeight,
        kHeightToPoint,
        kHeightToPin,
        kLabelLie,
        kLie,
        kTextCount
    };
    std::string GetText(int index) const;
    // The text's offset from the panel's top-left.
    POINT GetTextOffset(int index) const;

private:
    AnimatedText* texts[kTextCount] = {};
    POINT offsets[kTextCount] = {};
};
