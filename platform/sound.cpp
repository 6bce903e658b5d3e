#include "platform/sound.h"

namespace {
int shutdowns = 0;
}

void AIL_shutdown() { ++shutdowns; }

namespace platform {
int SoundShutdownCount() { return shutdowns; }
}  // namespace platform
