// Sounds and music: no sound data ships, so what is played is recorded.
#include <string>
#include <vector>

#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "libs/golfsim/script/ScriptTable.h"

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

}  // namespace

// ---- CSoundCommand ----

CSoundCommand::CSoundCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

void CSoundCommand::TurnOff() { Sound().on = false; }

void CSoundCommand::TurnOn() { Sound().on = true; }

bool CSoundCommand::IsOn() { return Sound().on; }

bool CSoundCommand::Play(InterfaceSounds sound) {
    if (!Sound().on) return false;
    Sound().log.push_back("interface " + std::to_string(static_cast<int>(sound)));
    return true;
}

bool CSoundCommand::Play(const char* name, bool loop) {
    if (!Sound().on || !name || !*name) return false;
    response.SetSound(name, loop);
    response.Invoke(nullptr);
    return true;
}

void CSoundCommand::StartMusic(MusicState state) {
    Sound().log.push_back("music " + std::to_string(static_cast<int>(state)));
    Sound().music = true;
    Sound().musicState = static_cast<int>(state);
    Sound().musicFile.clear();
}

void CSoundCommand::StartMusic(const char* file) {
    Sound().log.push_back(std::string("music file ") + (file ? file : ""));
    Sound().music = true;
    Sound().musicState = -1;
    Sound().musicFile = file ? file : "";
}

void CSoundCommand::StopMusic() {
    Sound().log.push_back("music stop");
    Sound().music = false;
}

bool CSoundCommand::GetMusic(int* state, std::string* file) {
    if (state) *state = Sound().music ? Sound().musicState : -1;
    if (file) *file = Sound().music ? Sound().musicFile : std::string();
    return Sound().music;
}

void CSoundCommand::FlushAllSounds() { Sound().log.push_back("flush"); }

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
    Sound().log.push_back((looping ? "loop " : "sound ") + std::string(static_cast<const char*>(name)));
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
