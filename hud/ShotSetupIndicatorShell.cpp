#include "hud/ShotSetupIndicatorShell.h"

#include <cmath>

#include "hud/HudCodes.h"
#include "shell/DisplayableShell.h"

ShotSetupIndicatorShell::ShotSetupIndicatorShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_SHOT_SETUP) {
    SetPanelSize(ScaleX(300), ScaleY(36));
    Open();
    Move(&position, nullptr);
}

int ShotSetupIndicatorShell::SetShotType(int type) {
    shotType = type >= 0 && type <= 7 ? type : 0;
    SetAdjustment(0.5f);
    return shotType;
}

void ShotSetupIndicatorShell::SetAdjustment(float value) {
    if (!std::isfinite(value)) value = 0.5f;
    adjustment = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    if (owner) owner->GotoState(HUDCODE_SHOT_TYPE_CHANGED);
}
