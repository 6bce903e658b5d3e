#include "engine/Animator.h"

#include "platform/platform.h"

void Animator::RefreshRect(const RECT*) { ++refreshCount; }

void UpdateGlobalClock() { platform::AdvanceFrame(); }
