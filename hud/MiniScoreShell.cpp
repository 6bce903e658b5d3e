#include "hud/MiniScoreShell.h"

MiniScoreShell::MiniScoreShell(CAnimatedDisplayShell* owner, POINT at) : IndicatorShell(owner, at, INDICATOR_MINI_SCORE) {
    const float s = GetWidthScale();
    SetPanelSize(static_cast<int>(300 * s), static_cast<int>(70 * s));
    Open();
    Move(&position, nullptr);
}
