// The rotate button: dragging the aiming arrow at the ball turns the aim.
#pragma once

#include "controls/Buttons.h"

class AimingArrow;
class APosition;
class ButtonInfo;

class RotateBtnShell : public CButtonShell {
public:
    static constexpr int kDragRange = 30;
    static constexpr float kDragScale = 20.0f;

    RotateBtnShell(CAnimatedDisplayShell* owner, ButtonInfo* info);
    ~RotateBtnShell() override;

    bool OnSetCursor(const MouseInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void OnParentMove(const POINT*, const SIZE*) override {}
    bool HitTest(const POINT* pt) override;
    unsigned GetLayer() override { return 5; }
    bool CanFocus() override { return false; }

    // Radians the last drag step turns the aim.
    float GetAimChange() const;
    void SetAimArrow(const APosition* ball, float angle);
    void SetEnabled(bool on);

    bool IsEnabled() const { return enabled; }
    bool IsDragging() const { return dragging; }
    int GetDragOffset() const { return dragOffset; }
    AimingArrow* GetArrow() const { return arrow; }

private:
    int dragOffset = 0;
    bool dragging = false;
    bool enabled = true;
    AimingArrow* arrow;
    POINT dragStart{0, 0};
};
