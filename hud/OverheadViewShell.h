// The overhead hole map panel.
// PLACEHOLDER: an empty movable panel at its default point; it draws nothing
// and takes the states the HUD posts (140, 141) without acting on them.
#pragma once

#include "hud/IndicatorShell.h"

class OverheadViewShell : public IndicatorShell {
public:
    OverheadViewShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    void EndDrag() override { dragging = false; }
};
