// The mini score panel.
// PLACEHOLDER: an empty movable panel; ShowPage counts its calls.
#pragma once

#include "hud/IndicatorShell.h"

class MiniScoreShell : public IndicatorShell {
public:
    MiniScoreShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    void EndDrag() override { dragging = false; }
    void ShowPage() { ++pagesShown; }
    int GetPagesShown() const { return pagesShown; }

private:
    int pagesShown = 0;
};
