// The sound system: a small mixer of generated sounds, played through SDL's
// audio and driven by the program's clock. Each frame mixes the sound up to
// the clock's "now", so on a fixed-step clock the audio follows the frames
// exactly (a sound started in a frame is heard from that frame's instant).
// Without a display and without SDL_AUDIODRIVER no device is opened; the
// mixer runs all the same and records what it started, how loud. On a
// fixed-step clock the device's stream begins with a mark, one sample of
// value 1 (unless sound begins at once), since SDL may write some silence
// before it: a reader of a written file finds sample 0 there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win_types.h"

void AIL_shutdown();

namespace platform {

// Samples per second of every sound and of the output (mono, 16-bit).
constexpr int kSoundRate = 22050;

// Who a sound belongs to; each group has its own volume.
enum class SoundGroup : int { Effects, Ambience, Crowd, Music, Interface, Count };
const char* SoundGroupName(SoundGroup group);

// One sound: mono samples at kSoundRate, nominally -1..1.
using SoundSamples = std::vector<float>;

// Mixes voices of named sounds into 16-bit samples. Volumes and gains are
// applied while mixing, so a change is heard at once; the sum is clipped.
class Mixer {
public:
    struct Started {
        int64_t sample = 0;  // mixer position it began at
        std::string name;
        SoundGroup group = SoundGroup::Effects;
        float gain = 0;      // the voice's own gain
        float volume = 0;    // its group's volume then (heard: gain * volume)
    };

    void AddSound(const std::string& name, SoundSamples samples);
    const SoundSamples* Find(const std::string& name) const;
    // Makes a sound not yet added when it is first played (empty: none).
    void SetMaker(std::function<SoundSamples(const std::string&)> make) { maker = std::move(make); }

    // Starts a sound delay samples from the current position; a looping one
    // runs until stopped. Tags group voices for StopTagged. 0 when the name
    // is unknown or the gain is not a number.
    int Play(const std::string& name, SoundGroup group, float gain, int64_t delay = 0, bool loop = false,
             int tag = 0);
    void Stop(int voice);
    void StopTagged(int tag);
    // Drops the tag's voices that have not begun yet.
    void StopPending(int tag);
    void StopGroup(SoundGroup group);
    bool IsPlaying(int voice) const;
    // A voice of the named sound in the group that has not ended, or 0.
    int FindVoice(const std::string& name, SoundGroup group) const;
    void SetGain(int voice, float gain);
    size_t NumVoices() const { return voices.size(); }

    // 0..1; out-of-range values are clamped.
    void SetVolume(SoundGroup group, float volume);
    float Volume(SoundGroup group) const;
    // A muted mixer still runs its voices on, silently.
    void SetMuted(bool on) { muted = on; }
    bool IsMuted() const { return muted; }

    // Mixes the next frames into out and moves on; with out null the voices
    // only move on.
    void Render(int16_t* out, size_t frames);
    int64_t Position() const { return position; }

    // No voices, back at position 0 (the sounds stay).
    void Reset();

    // Voices begun since the last call, oldest first.
    std::vector<Started> TakeStarted();

private:
    struct Voice {
        int id = 0;
        const SoundSamples* samples = nullptr;
        std::string name;
        SoundGroup group = SoundGroup::Effects;
        float gain = 1;
        int64_t start = 0;  // mixer position of its first sample
        size_t at = 0;      // next sample
        bool loop = false;
        bool begun = false;
        int tag = 0;
    };
    std::map<std::string, SoundSamples> sounds;
    std::function<SoundSamples(const std::string&)> maker;
    std::vector<Voice> voices;
    std::vector<Started> started;
    float volumes[static_cast<int>(SoundGroup::Count)] = {1, 1, 1, 1, 1};
    std::vector<float> mix;
    int64_t position = 0;
    int nextId = 1;
    bool muted = false;
};

// ---- The program's sound output ------------------------------------------------

// Opens the output once: SDL's audio when there is a display or
// SDL_AUDIODRIVER names a driver ("disk" writes the samples to
// SDL_DISKAUDIOFILE), else none. The mixer's position 0 is the clock's now.
// True when the mixer runs (with or without a device).
bool StartSound();
bool SoundStarted();
// True while an SDL audio device is open.
bool SoundDeviceOpen();
Mixer& SoundMixer();

// Plays on the program's mixer, delayMs after the clock's now; 0 when not
// started or the name is unknown.
int PlaySound(const std::string& name, SoundGroup group, float gain, DWORD delayMs = 0, bool loop = false,
              int tag = 0);

// Mixes up to the clock's now (called as the clock moves on).
void PumpSound();
// Called at every pump before mixing: the owner of the volumes sets them.
void SetSoundVolumeSource(std::function<void()> source);

// What the mixer started, with the clock's time it began at, in order.
// VO_SOUND_LOG names a file that gets one line per sound as well:
// "<ms> <name> <group> gain <g> volume <v>".
struct SoundPlayed {
    DWORD at = 0;
    std::string name;
    SoundGroup group = SoundGroup::Effects;
    float gain = 0;
    float volume = 0;
};
// Only the last kSoundsKept are kept: the record does not grow with a long
// session (an eighth of them go at a time, the oldest first).
constexpr size_t kSoundsKept = 1024;
const std::vector<SoundPlayed>& SoundsPlayed();
void ClearSoundsPlayed();
// The clock's time of mixer position 0.
DWORD SoundStartTime();

// Number of AIL_shutdown calls so far (tests).
int SoundShutdownCount();

}  // namespace platform
