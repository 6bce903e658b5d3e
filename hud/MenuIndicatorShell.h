// The menu panel: opens and closes the in-game toolbar.
#pragma once

#include "hud/IndicatorShell.h"

class GolfToolBar;

class MenuIndicatorShell : public IndicatorShell {
public:
    // The toolbar's owner screen and command target is the HUD.
    MenuIndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    ~MenuIndicatorShell() override;

    bool Open() override;
    bool Close() override;
    void FadeIn(int ms) override;
    void FadeOut(int ms) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnKey(const KeyInput* input) override;

    bool IsOnToolBar(const POINT* pt) const;
    void CollapseToolBar();
    GolfToolBar* GetToolBar() const { return toolBar; }

private:
    // Toolbar toggling is refused during a replay and while the ball flies.
    bool CanToggle();
    void Toggle();

    GolfToolBar* toolBar;
};
