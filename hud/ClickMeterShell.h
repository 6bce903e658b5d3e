// The panel that holds the engine's three-click swing meter. The swing
// cameras create it; it is dragged with the right button and never snaps.
#pragma once

#include "engine/CourseFrames.h"
#include "hud/IndicatorShell.h"


class ClickMeterShell : public IndicatorShell {
public:
    // size: the meter's width in pixels (the panel is a square of it).
    ClickMeterShell(CAnimatedDisplayShell* owner, float size, POINT defaultPoint);
    ~ClickMeterShell() override;

    TriClickMeter* GetMeter() const { return meter; }
    float GetSize() const { return meterSize; }
    void ResetMeter();
    void FadeIn(int ms) override;
    void FadeOut(int ms) override;

    void Move(const POINT* topLeft, const SIZE* size) override;
    bool HitTest(const POINT* pt) override;
    bool Update() override { return CShell::Update(); }
    bool OnMouse(const MouseInput* input) override;
    // A screen over the round (options, leaderboard) hides the meter while
    // it is up; the meter comes back when the last one closes, if it showed.
    bool OnMessage(const MessageInput* input) override;
    bool OnSetCursor(const MouseInput* input) override;
    void BeginDrag(const POINT* pt) override;
    void DragTo(int x, int y) override;
    void EndDrag() override;

private:
    float meterSize;
    TriClickMeter* meter;
    int overlays = 0;
    bool hiddenForOverlay = false;
};
