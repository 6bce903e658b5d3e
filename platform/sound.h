// The sound system: no sound data ships, so calls are accepted and recorded.
#pragma once

void AIL_shutdown();

namespace platform {
// Number of AIL_shutdown calls so far (tests).
int SoundShutdownCount();
}  // namespace platform
