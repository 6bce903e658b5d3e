// The swing feedback panel.
// PLACEHOLDER: an empty movable panel; HideFeedback does nothing.
#pragma once

#include "hud/IndicatorShell.h"

class MZSFeedbackShell : public IndicatorShell {
public:
    MZSFeedbackShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    void HideFeedback(int) {}
};
