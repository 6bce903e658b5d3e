#include "hud/OverheadViewShell.h"

OverheadViewShell::OverheadViewShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_OVERHEAD_VIEW) {
    SetPanelSize(ScaleX(200), ScaleY(260));
    Open();
    Move(&position, nullptr);
}
