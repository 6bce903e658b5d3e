// The engine's sounds, generated (no sound data ships): the swing, the
// club's impact, the ball landing, the cup, the crowds, the course's
// ambience, the interface and the music.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/sound.h"

namespace golfsim::sound {

// The names of every sound.
const std::vector<std::string>& SoundNames();
// One sound by name, mono at platform::kSoundRate; empty for an unknown
// name. Looping sounds end where they begin, so a loop has no seam.
platform::SoundSamples MakeSound(const std::string& name);

// Names of the looping sounds among them.
bool IsLoopSound(const std::string& name);

}  // namespace golfsim::sound
