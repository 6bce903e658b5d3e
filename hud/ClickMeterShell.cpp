#include "hud/ClickMeterShell.h"

#include <cmath>

#include "engine/GolfCommand.h"

ClickMeterShell::ClickMeterShell(CShell* owner, float s, POINT point) : size(std::isfinite(s) && s > 0.0f ? s : 1.0f) {
    CRect area;
    if (owner) area = CRect(*owner->GetRect());
    // The engine's meter is a bar of its base width at scale 1.
    meter = new TriClickMeter(&area, size / static_cast<float>(SwingMeterFrame::kBaseWidth), CPoint(point.x, point.y));
    Move(&point, nullptr);
}

ClickMeterShell::~ClickMeterShell() {
    if (meter) CAnimationCommand().RemoveAnimation(meter);
    delete meter;
}

void ClickMeterShell::ResetMeter() {
    if (meter) meter->ResetMeter();
}

void ClickMeterShell::FadeIn(unsigned long ms) {
    if (meter) meter->FadeIn(static_cast<uint32_t>(ms));
}

void ClickMeterShell::FadeOut(unsigned long ms) {
    if (meter) meter->FadeOut(static_cast<uint32_t>(ms));
}

void ClickMeterShell::Move(const POINT* point, const SIZE* s) {
    if (!point) return;
    const LONG side = static_cast<LONG>(size);
    SIZE panel{side, side};
    CShell::Move(point, s ? s : &panel);
    position = *point;
    if (meter) meter->MoveInRect(CPoint(point->x, point->y));
}

bool ClickMeterShell::HitTest(const POINT* point) {
    return point && meter && meter->PtInRect(CPoint(point->x, point->y));
}
