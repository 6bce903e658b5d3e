// The fog effect.
#include "engine/Fog1Manager.h"

Fog1Manager::Fog1Manager() = default;
Fog1Manager::~Fog1Manager() = default;

// PLACEHOLDER: no fog is drawn yet; the volume stays empty and Draw marks no area.
void Fog1Manager::FillFogVolume() {}

bool Fog1Manager::Done(bool markDone) { return Animation::Done(markDone); }
bool Fog1Manager::Move(const APosition& position) { return Animation::Move(position); }
bool Fog1Manager::NextFrame(float) { return false; }

CRect& Fog1Manager::Draw(Animator* animator) {
    rect.SetRectEmpty();
    return Animation::Draw(animator);
}
