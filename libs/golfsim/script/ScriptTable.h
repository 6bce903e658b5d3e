// The loaded scripts of the kernel's script manager and what they do: a
// trigger raises a situation event; the script's situation for it is chosen
// (SelectSituation), then one of its responses (SelectResponse), which is
// invoked: a line spoken by the script's voice, a motion asked of the golfer,
// a sound, a replay kept.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Script.h"
#include "engine/SoundResponse.h"
#include "libs/golfsim/script/ScriptFile.h"
#include "platform/win_types.h"

class CPlayer;

namespace golfsim::script {

// What the conditions read; a fact the engine cannot tell is unknown and
// fails every condition on it.
struct Facts {
    int value[static_cast<int>(Fact::Count)] = {};
    bool known[static_cast<int>(Fact::Count)] = {};
    std::string name;    // the golfer's
    std::string course;

    void Set(Fact f, int v) {
        value[static_cast<int>(f)] = v;
        known[static_cast<int>(f)] = true;
    }
    bool Get(Fact f, int* v) const {
        if (!known[static_cast<int>(f)]) return false;
        *v = value[static_cast<int>(f)];
        return true;
    }
};

bool Holds(const Condition& c, const Facts& facts);
// The line with its placeholders filled; an unknown fact reads as "".
std::string Expand(const std::string& text, const Facts& facts);

}  // namespace golfsim::script

// One raised situation: the trigger, who it is about, the facts, and what
// the script chose.
class SituationEvent {
public:
    golfsim::script::Trigger trigger = golfsim::script::Trigger::BeginHole;
    int script = -1;  // slot
    int game = -1;
    int player = -1;
    golfsim::script::Facts facts;
    int situation = -1;  // chosen situation of the script
    int response = -1;   // number of the response that answered (in the script)
};

namespace golfsim::script {

// A golfer's motions as asked by the scripts, newest last.
struct MotionRecord {
    std::string last;
    int count = 0;
    std::deque<std::string> recent;  // at most kMaxRecentMotions
    // The trigger of the motion playing and when it is over.
    int trigger = -1;
    DWORD until = 0;
};
constexpr size_t kMaxRecentMotions = 32;
// A motion plays this long (ms); the same trigger raised again meanwhile
// (the program repeats some every frame) asks nothing new.
constexpr DWORD kMotionMs = 2500;

// Speaking time of a line: a base and a share per character (ms).
constexpr DWORD kSpeechBaseMs = 400;
constexpr DWORD kSpeechMsPerChar = 55;

class ScriptTable {
public:
    struct Slot {
        Script record;
        ScriptDef def;
        std::string key;  // what loaded it: the script name, or "Golfer\\model"
        int refs = 0;
        uint32_t disabled = 0;  // event groups switched off
        int lastResponse = -1;
        std::vector<int> firstResponse;                      // per situation
        std::vector<int> lastOfSituation;                    // per situation
        std::vector<std::unique_ptr<ScriptResponse>> responses;  // by number
        DWORD speakingUntil = 0;
        bool speaking = false;
        std::string lastLine;
    };

    ScriptTable();
    ~ScriptTable();

    // Loads the file under key, or takes another reference to the slot
    // already holding key. The slot, or -1 with the reason.
    int Load(const std::string& key, const char* path, std::string* error);
    // Loads a parsed script (tests, tools) under key.
    int Adopt(const std::string& key, ScriptDef def);
    int Find(const std::string& key) const;
    // Drops one reference; the slot is left unused with the last. False for
    // a slot not in use.
    bool Unload(int slot);
    // A slot in use; null otherwise.
    Slot* Get(int slot);
    // The record of any slot, in use or not; null outside.
    Script* RecordOf(int slot);
    int Count() const { return static_cast<int>(slots.size()); }

    // The most particular situation of the script for the event whose group
    // is on (in the script and engine-wide) and whose conditions hold: most
    // conditions first, then file order. -1 when none.
    int SelectSituation(int slot, const SituationEvent& event) const;
    // One response of the situation by weight, never the one it gave last
    // time when it has others. -1 when none. The index within the situation.
    int SelectResponse(int slot, int situation);
    // Chooses and invokes; true when a response answered.
    bool Raise(SituationEvent& event);
    // The n-th situation of the event's trigger in the script answers, when
    // its group is on and its conditions hold.
    bool RaiseNumbered(SituationEvent& event, int n);

    void EnableGroup(int slot, int group, bool on);
    bool InProgress(int slot) const;
    // Cuts the voice; the last response becomes `response`.
    void SetLastResponse(int slot, int response);

    // Responses at work.
    void Speak(int slot, const std::string& line);
    void RecordMotion(const std::string& golfer, const std::string& motion);
    void KeepReplay(int slot, int number);

    const MotionRecord* Motions(const std::string& golfer) const;
    // True while the golfer's motion started by this trigger still plays.
    bool IsRepeat(const std::string& golfer, Trigger trigger) const;
    int LastReplay(int slot) const;
    void SetListener(float x, float y, float z) {
        listener[0] = x;
        listener[1] = y;
        listener[2] = z;
        listenerSet = true;
    }
    bool GetListener(float out[3]) const;

private:
    // The chosen situation of the event answers with one of its responses.
    bool Answer(SituationEvent& event);
    int NewSlot();
    void Fill(int slot, const std::string& key, ScriptDef def);

    std::vector<std::unique_ptr<Slot>> slots;
    std::map<std::string, MotionRecord> motions;
    std::map<int, int> replays;  // slot -> number kept last
    uint64_t rng = 0x5C17A11Eull;
    float listener[3] = {};
    bool listenerSet = false;
};

// The table of the current kernel's script manager; null without a booted kernel.
ScriptTable* CurrentTable();

}  // namespace golfsim::script
