// The click meter panel: holds the engine's three-click swing meter that the
// swing cameras show for click-method golfers.
// PLACEHOLDER: only the members the swing cameras call; no saved position,
// no dragging, no indicator base.
#pragma once

#include "engine/CourseFrames.h"
#include "shell/Shell.h"

constexpr int INDICATOR_CLICK_METER = 8;

class ClickMeterShell : public CShell {
public:
    // A square panel of the size at the point, its meter kept inside the
    // owner's rectangle.
    ClickMeterShell(CShell* owner, float size, POINT point);
    ~ClickMeterShell() override;

    TriClickMeter* GetMeter() const { return meter; }
    void ResetMeter();
    void FadeIn(unsigned long ms);
    void FadeOut(unsigned long ms);
    // Null size: the panel's own.
    void Move(const POINT* point, const SIZE* size) override;
    bool HitTest(const POINT* point) override;
    float GetSize() const { return size; }
    POINT GetPosition() const { return position; }

private:
    float size;
    TriClickMeter* meter = nullptr;
    POINT position{0, 0};
};
