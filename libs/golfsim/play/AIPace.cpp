// The engine's switch for accelerated computer play.
#include "engine/AIAbility.h"

namespace {
bool accelerated = false;
}  // namespace

bool AIValues::AcceleratePlay() { return accelerated; }
void AIValues::AcceleratePlay(bool on) { accelerated = on; }
