#include "hud/MZSFeedbackShell.h"

MZSFeedbackShell::MZSFeedbackShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_SWING_FEEDBACK) {
    SetPanelSize(ScaleX(240), ScaleY(150));
    Move(&position, nullptr);
}
