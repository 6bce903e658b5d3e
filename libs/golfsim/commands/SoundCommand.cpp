// Sounds and music: the generated sounds are played (golfsim::sound) and
// what was asked is recorded as well.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "libs/golfsim/script/ScriptTable.h"
#include "platform/kept_record.h"
#include "libs/golfsim/sound/GameSounds.h"
#include "platform/sound.h"

namespace {

struct SoundState {
    bool on = true;
    int latency = 0;
    std::vector<std::string> log;
    bool music = false;
    int musicState = -1;
    std::string musicFile;
};
SoundState& Sound() {
    static SoundState state;
    return state;
}

void Log(std::string entry) {
    platform::KeepLatest(Sound().log, std::move(entry), golfsim::kSoundLogKept);
}

// The crowds' reactions among the sounds the scripts name.
bool IsCrowdSound(const std::string& name) {
    return name == "applause" || name == "applause_light" || name == "cheer" || name == "groan" || name == "sigh" ||
           name == "murmur";
}

// How much a shot stirs a crowd: a holed ball most, then by how near the
// pin it finished and how long it was.
float Excitement(const golfsim::script::Facts& facts) {
    using golfsim::script::Fact;
    int v = 0;
    if (facts.Get(Fact::Holed, &v) && v) return 1.0f;
    float e = 0.5f;
    if (facts.Get(Fact::Yards, &v)) e = 0.3f + 0.6f * std::clamp(1.0f - static_cast<float>(v) / 40.0f, 0.0f, 1.0f);
    if (facts.Get(Fact::Hit, &v)) e += 0.1f * std::clamp(static_cast<float>(v) / 250.0f, 0.0f, 1.0f);
    return std::min(1.0f, e);
}

// A named sound: a crowd's by the crowd's volume, any other as an effect.
void PlayNamed(const std::string& name, bool loop, float excitement) {
    if (IsCrowdSound(name)) {
        golfsim::sound::PlayCrowd(name, excitement);
        return;
    }
    platform::PlaySound(name, platform::SoundGroup::Effects, 1.0f, 0, loop);
}

const char* InterfaceSound(InterfaceSounds sound) {
    switch (sound) {
        case ISOUND_LIST_CLICK: return "list_click";
        case ISOUND_HIGHLIGHT: return "highlight";
        case ISOUND_BUTTON_CLICK: return "click";
        default: return static_cast<int>(sound) == 8 ? "chime" : "click";
    }
}

}  // namespace

// ---- CSoundCommand ----

CSoundCommand::CSoundCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

void CSoundCommand::TurnOff() {
    Sound().on = false;
    platform::SoundMixer().SetMuted(true);
}

void CSoundCommand::TurnOn() {
    Sound().on = true;
    platform::SoundMixer().SetMuted(false);
}

bool CSoundCommand::IsOn() { return Sound().on; }

bool CSoundCommand::Play(InterfaceSounds sound) {
    if (!Sound().on) return false;
    Log("interface " + std::to_string(static_cast<int>(sound)));
    platform::PlaySound(InterfaceSound(sound), platform::SoundGroup::Interface, 1.0f);
    return true;
}

bool CSoundCommand::Play(const char* name, bool loop) {
    if (!Sound().on || !name || !*name) return false;
    response.SetSound(name, loop);
    response.Invoke(nullptr);
    return true;
}

void CSoundCommand::StartMusic(MusicState state) {
    Log("music " + std::to_string(static_cast<int>(state)));
    Sound().music = true;
    Sound().musicState = static_cast<int>(state);
    Sound().musicFile.clear();
    // One theme is generated: every state plays it.
    golfsim::sound::StartMusic();
}

void CSoundCommand::StartMusic(const char* file) {
    Log(std::string("music file ") + (file ? file : ""));
    Sound().music = true;
    Sound().musicState = -1;
    Sound().musicFile = file ? file : "";
    // No music files ship: the theme plays in their place.
    golfsim::sound::StartMusic();
}

void CSoundCommand::StopMusic() {
    Log("music stop");
    Sound().music = false;
    golfsim::sound::StopMusic();
}

bool CSoundCommand::GetMusic(int* state, std::string* file) {
    if (state) *state = Sound().music ? Sound().musicState : -1;
    if (file) *file = Sound().music ? Sound().musicFile : std::string();
    return Sound().music;
}

void CSoundCommand::FlushAllSounds() {
    Log("flush");
    platform::Mixer& mixer = platform::SoundMixer();
    mixer.StopGroup(platform::SoundGroup::Effects);
    mixer.StopGroup(platform::SoundGroup::Crowd);
    mixer.StopGroup(platform::SoundGroup::Interface);
    mixer.StopGroup(platform::SoundGroup::Ambience);
}

void CSoundCommand::IncreaseLatency() { ++Sound().latency; }

void CSoundCommand::SetDefaultLatency() { Sound().latency = 0; }

// A response answers: it takes back a stop asked of it and notes itself on
// the event as the answer to its situation.
void ScriptResponse::Invoke(SituationEvent* event) {
    stop = false;
    if (!event) return;
    event->situation = situation;
    event->response = id;
}

const char* ScriptResponse::GetDescription(CString& text) {
    text = ("response " + std::to_string(id)).c_str();
    return text;
}

void SoundResponse::Invoke(SituationEvent* event) {
    ScriptResponse::Invoke(event);
    if (!Sound().on) return;
    const std::string sound = static_cast<const char*>(name);
    Log((looping ? "loop " : "sound ") + sound);
    PlayNamed(sound, looping, event ? Excitement(event->facts) : 0.5f);
}

const char* SoundResponse::GetDescription(CString& text) {
    text = name;
    return text;
}

namespace golfsim {
const std::vector<std::string>& SoundLog() { return Sound().log; }
void ClearSoundLog() { Sound().log.clear(); }
int SoundLatency() { return Sound().latency; }
}  // namespace golfsim
