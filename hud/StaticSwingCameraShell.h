// The static camera with the click meter (software display).
#pragma once

#ifndef HUD_CAMERA_KIND_HEADER
#define HUD_CAMERA_KIND_HEADER
#endif
#include "hud/StaticCameraShell.h"

class StaticSwingCameraShell : public StaticCameraShell {
public:
    explicit StaticSwingCameraShell(const RECT& rect);
    ~StaticSwingCameraShell() override;

    int End() override;
    bool Update() override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnKey(const KeyInput* input) override;

    bool UsesClickMeter(CPlayer* p = nullptr);
    bool HitTestGolfer(const POINT* point);
    ClickMeterShell* GetClickMeter() const { return meter; }

protected:
    void StartClickSwing();
    void WaitClickSwing();

};
