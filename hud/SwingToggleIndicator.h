// The swing toggle: a click cycles the player's swing control method.
#pragma once

#include "hud/IndicatorShell.h"

class SwingToggleIndicator : public IndicatorShell {
public:
    SwingToggleIndicator(CAnimatedDisplayShell* owner, POINT defaultPoint);

    bool Open() override;
    bool Close() override;
    void LoadPosition() override;
    void SetPlayer(int player) override;
    bool OnMouse(const MouseInput* input) override;

    int GetToggleState() const { return state; }
    unsigned GetTextId() const { return textId; }
    // Control method of a state (0..2), 0 for any other.
    static unsigned long MethodOfState(int state);

private:
    void ShowState(int newState);

    AnimatedText* label = nullptr;
    int state = 1;
    unsigned textId = 24364;
};
