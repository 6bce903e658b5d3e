// The shot setup panel: shot type and adjustment.
// PLACEHOLDER: an empty movable panel; it keeps the shot type (0..7) and the
// adjustment, and a new adjustment drives the HUD root with
// HUDCODE_SHOT_TYPE_CHANGED at once, as the real panel does.
#pragma once

#include "hud/IndicatorShell.h"

class ShotSetupIndicatorShell : public IndicatorShell {
public:
    ShotSetupIndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint);

    int SetShotType(int type);
    int GetShotType() const { return shotType; }
    float GetAdjustment() const { return adjustment; }
    void SetAdjustment(float value);
    bool IsOnToolBar(const POINT*) { return false; }
    bool IsOnShotTypeName(const POINT*) { return false; }
    void CollapseToolBar() {}

private:
    int shotType = 0;
    float adjustment = 0.5f;
};
