// The dynamic camera with the click meter: shown for click-method golfers;
// clicking the golfer or pressing the space bar starts their click swing.
#pragma once

#ifndef HUD_CAMERA_KIND_HEADER
#define HUD_CAMERA_KIND_HEADER
#endif
#include "hud/DynamicCameraShell.h"

class DynamicSwingCameraShell : public DynamicCameraShell {
public:
    explicit DynamicSwingCameraShell(const RECT& rect);
    ~DynamicSwingCameraShell() override;

    int End() override;
    bool Update() override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnKey(const KeyInput* input) override;
    bool OnMessage(const MessageInput* input) override;

    // The golfer (none: the viewed control's) swings with the click meter.
    bool UsesClickMeter(CPlayer* p = nullptr);
    // A point in parent coordinates on the shown meter or the golfer.
    bool HitTestGolfer(const POINT* point);
    ClickMeterShell* GetClickMeter() const { return meter; }

protected:
    void StartClickSwing();
    void WaitClickSwing();

};
