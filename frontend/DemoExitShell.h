// The demo's exit splash: input is ignored for 10 s; the first key press or
// left click after that, or 30 s without one, ends the program.
#pragma once

#include "engine/StampClock.h"
#include "shell/DialogScreen.h"

class CDemoExitShell : public CDialogScreen {
public:
    static constexpr int kBackground = 2790;
    static constexpr unsigned long kInputDelayMs = 10000;
    static constexpr unsigned long kRunMs = 30000;
    enum : short { kInputClock = 0, kRunClock = 1 };

    explicit CDemoExitShell(CGolfShell* owner);

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    int GetHelpId(const POINT*, int) override { return 5; }
    bool OnBack() override;

    StampClock& GetClock() { return clock; }

private:
    StampClock clock;
};
