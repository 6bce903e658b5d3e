/*
 * Holds loaded scripts in numbered slots and answers events from them. Load or Adopt fills a slot,
 * turning each ResponseDef into a response object; Raise then picks a situation whose conditions
 * hold, draws one response by weight and invokes it. The invoked object calls back into the table
 * through Speak, RecordMotion or KeepReplay, which keep the state that InProgress, IsRepeat and
 * LastReplay report. Slots are counted by reference and keep their index after unloading, and the
 * kernel's CScriptManager owns the table.
 */
#include "libs/golfsim/script/ScriptTable.h"

#include <algorithm>
#include <cstring>

#include "engine/DebugLog.h"
#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "engine/SituationCommand.h"
#include "libs/golfsim/SplitMix.h"
#include "platform/platform.h"

namespace golfsim::script {

namespace {

// Responses of a loaded script. Each knows its slot and its number in the
// script; the base Invoke notes the answer on the event.
class SpokenLine : public ScriptResponse {
public:
    SpokenLine(ScriptTable* table, int slot, int number, int situation, std::string text)
        : table(table), slot(slot), text(std::move(text)) {
        kind = static_cast<uint8_t>(ResponseKind::Say);
        id = number;
        this->situation = situation;
    }
    // Placeholders are filled in at the moment of speaking, from the facts of this event. Without
    // an event the text is spoken as written, braces included.
    void Invoke(SituationEvent* event) override {
        ScriptResponse::Invoke(event);
        table->Speak(slot, event ? Expand(text, event->facts) : text);
    }
    void Stop() override {
        SetStop(true);
        table->SetLastResponse(slot, id);
    }
    const char* GetDescription(CString& out) override {
        out = text.c_str();
        return out;
    }

private:
    // Not owned. The table owns the slot that owns this response, so the pointer lives long
    // enough.
    ScriptTable* table;
    int slot;
    std::string text;
};

// Notes a motion under the golfer's name, not under a slot, so motions from different scripts for
// one golfer share a record. Without an event the name is empty and the motion goes to a record
// for nobody.
class GolferMotion : public ScriptResponse {
public:
    GolferMotion(ScriptTable* table, int number, int situation, std::string motion)
        : table(table), motion(std::move(motion)) {
        kind = static_cast<uint8_t>(ResponseKind::Motion);
        id = number;
        this->situation = situation;
    }
    void Invoke(SituationEvent* event) override {
        ScriptResponse::Invoke(event);
        const std::string golfer = event ? event->facts.name : std::string();
        table->RecordMotion(golfer, motion);
    }
    void Stop() override { SetStop(true); }
    const char* GetDescription(CString& out) override {
        out = motion.c_str();
        return out;
    }

private:
    ScriptTable* table;
    std::string motion;
};

// Has no Invoke or Stop of its own; playing is left to SoundResponse, and it needs no way back to
// the table.
class ScriptSound : public SoundResponse {
public:
    ScriptSound(int number, int situation, const std::string& sound) {
        SetSound(sound.c_str(), false);
        kind = static_cast<uint8_t>(ResponseKind::Sound);
        id = number;
        this->situation = situation;
    }
};

// Keeps a replay number for its slot when invoked; a later one in the same slot replaces it.
class KeptReplay : public ScriptResponse {
public:
    KeptReplay(ScriptTable* table, int slot, int number, int situation, int replay)
        : table(table), slot(slot), replay(replay) {
        kind = static_cast<uint8_t>(ResponseKind::Replay);
        id = number;
        this->situation = situation;
    }
    void Invoke(SituationEvent* event) override {
        ScriptResponse::Invoke(event);
        table->KeepReplay(slot, replay);
    }
    void Stop() override { SetStop(true); }
    const char* GetDescription(CString& out) override {
        out = ("replay " + std::to_string(replay)).c_str();
        return out;
    }

private:
    ScriptTable* table;
    int slot;
    int replay;
};

// Repeatable choices, apart from the program's random draws.
uint64_t Next(uint64_t& state) { return golfsim::SplitMix64(state); }

// A group must be on in this slot and in the program as a whole. A set bit means off: group 3 is
// off when disabled has the bit 8. The range test comes first because a shift by 32 or more is
// undefined.
bool GroupOn(const ScriptTable::Slot& slot, int group) {
    if (group < 0 || group > kMaxGroup) return false;
    return (slot.disabled & (1u << group)) == 0 && golfsim::AreEventsEnabled(group);
}

}  // namespace

bool Holds(const Condition& c, const Facts& facts) {
    int v = 0;
    // An unknown fact fails any condition, != included: "when lie != green" does not hold while
    // the lie is unknown.
    if (!facts.Get(c.fact, &v)) return false;
    switch (c.op) {
        case Op::Eq: return v == c.value;
        case Op::Ne: return v != c.value;
        case Op::Lt: return v < c.value;
        case Op::Gt: return v > c.value;
        case Op::Le: return v <= c.value;
        case Op::Ge: return v >= c.value;
    }
    return false;
}

// Replaces placeholders in a single pass, so braces inside a name or course are not expanded
// again. With Yards at 150, "{yards} to go" becomes "150 to go"; with Yards unknown the
// placeholder vanishes and " to go" is left.
std::string Expand(const std::string& text, const Facts& facts) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') {
            out += text[i];
            continue;
        }
        const size_t end = text.find('}', i);
        // With no closing brace the rest is copied as it stands.
        if (end == std::string::npos) {
            out += text.substr(i);
            break;
        }
        const std::string key = text.substr(i + 1, end - i - 1);
        int v = 0;
        if (key == "name") out += facts.name;
        else if (key == "course") out += facts.course;
        else if (key == "hole" && facts.Get(Fact::Hole, &v)) out += std::to_string(v);
        else if (key == "par" && facts.Get(Fact::Par, &v)) out += std::to_string(v);
        else if (key == "yards" && facts.Get(Fact::Yards, &v)) out += std::to_string(v);
        else if (key == "strokes" && facts.Get(Fact::Strokes, &v)) out += std::to_string(v);
        else if (key == "wind" && facts.Get(Fact::Wind, &v)) out += std::to_string(v);
        i = end;
    }
    return out;
}

ScriptTable::ScriptTable() = default;
ScriptTable::~ScriptTable() = default;

// Takes the first released slot before growing the list, so indexes in use do not shift. A reused
// slot gets a new Slot object, which clears old flags and counts but also ends the old record, so
// a pointer from RecordOf must not be kept across a load.
int ScriptTable::NewSlot() {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->refs == 0) {
            slots[i] = std::make_unique<Slot>();
            return static_cast<int>(i);
        }
    slots.push_back(std::make_unique<Slot>());
    return static_cast<int>(slots.size()) - 1;
}

// Builds the response objects and numbers them through the whole script. With 2 responses in the
// first situation and 3 in the second, firstResponse holds 0 and 2, and the second response of the
// second situation is number 3. Answer relies on this numbering matching the order of the
// responses list.
void ScriptTable::Fill(int index, const std::string& key, ScriptDef def) {
    Slot& s = *slots[static_cast<size_t>(index)];
    s.key = key;
    s.refs = 1;
    // Copies at most one character less than the field holds and leaves the last byte as it was,
    // so the ending zero of a long name comes from the fresh record.
    std::strncpy(s.record.name, def.name.c_str(), sizeof s.record.name - 1);
    s.record.kind = static_cast<int32_t>(def.kind);
    s.record.situations = static_cast<int32_t>(def.situations.size());
    s.record.responses = def.TotalResponses();
    s.record.actions = s.record.responses;
    s.record.SetUnused(false);
    int number = 0;
    for (size_t si = 0; si < def.situations.size(); ++si) {
        s.firstResponse.push_back(number);
        // -1 means that nothing has been chosen yet, so no response is held back at the first
        // draw.
        s.lastOfSituation.push_back(-1);
        const int situation = static_cast<int>(si);
        for (const ResponseDef& r : def.situations[si].responses) {
            switch (r.kind) {
                case ResponseKind::Say:
                    s.responses.push_back(std::make_unique<SpokenLine>(this, index, number, situation, r.text));
                    break;
                case ResponseKind::Motion:
                    s.responses.push_back(std::make_unique<GolferMotion>(this, number, situation, r.text));
                    break;
                case ResponseKind::Sound:
                    s.responses.push_back(std::make_unique<ScriptSound>(number, situation, r.text));
                    break;
                case ResponseKind::Replay:
                    s.responses.push_back(std::make_unique<KeptReplay>(this, index, number, situation, r.number));
                    break;
            }
            ++number;
        }
    }
    // Moved last, because the loop above still reads def.
    s.def = std::move(def);
}

// A released slot keeps its key until it is reused, so the count must be tested too or an unloaded
// script would be found.
int ScriptTable::Find(const std::string& key) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->refs > 0 && slots[i]->key == key) return static_cast<int>(i);
    return -1;
}

// The key alone identifies a script: if it is already loaded, the count goes up and the path is
// not read. Each successful call needs its own Unload.
int ScriptTable::Load(const std::string& key, const char* path, std::string* error) {
    const int found = Find(key);
    if (found >= 0) {
        ++slots[static_cast<size_t>(found)]->refs;
        return found;
    }
    ScriptDef def;
    if (!LoadScriptFile(path, &def, error)) return -1;
    return Adopt(key, std::move(def));
}

// When the key is already held, the given def is dropped and the loaded script stays as it is.
int ScriptTable::Adopt(const std::string& key, ScriptDef def) {
    const int found = Find(key);
    if (found >= 0) {
        ++slots[static_cast<size_t>(found)]->refs;
        return found;
    }
    const int slot = NewSlot();
    Fill(slot, key, std::move(def));
    return slot;
}

bool ScriptTable::Unload(int slot) {
    Slot* s = Get(slot);
    if (!s) return false;
    // Other users still hold the script, so nothing is cleared yet.
    if (--s->refs > 0) return true;
    // The slot stays, marked unused, with its name for the record.
    s->record.SetUnused(true);
    s->responses.clear();
    s->def.situations.clear();
    s->firstResponse.clear();
    s->lastOfSituation.clear();
    s->speaking = false;
    // Replays are kept by slot number outside the Slot, so a script loaded here later would
    // otherwise inherit this one. Motions are kept by golfer and stay.
    replays.erase(slot);
    return true;
}

// Unlike Get, this answers for released slots too; null means just an index out of range.
Script* ScriptTable::RecordOf(int slot) {
    return slot >= 0 && slot < Count() ? &slots[static_cast<size_t>(slot)]->record : nullptr;
}

ScriptTable::Slot* ScriptTable::Get(int slot) {
    if (slot < 0 || slot >= Count()) return nullptr;
    Slot* s = slots[static_cast<size_t>(slot)].get();
    return s->refs > 0 ? s : nullptr;
}

// Among the situations that match trigger, group and conditions, the one with the most conditions
// wins, so a special case beats a general one wherever it stands in the file.
int ScriptTable::SelectSituation(int slot, const SituationEvent& event) const {
    if (slot < 0 || slot >= Count()) return -1;
    const Slot& s = *slots[static_cast<size_t>(slot)];
    if (s.refs <= 0) return -1;
    int best = -1;
    size_t bestConditions = 0;
    for (size_t i = 0; i < s.def.situations.size(); ++i) {
        const SituationDef& sit = s.def.situations[i];
        if (sit.trigger != event.trigger || !GroupOn(s, sit.group)) continue;
        if (!std::all_of(sit.conditions.begin(), sit.conditions.end(),
                         [&](const Condition& c) { return Holds(c, event.facts); }))
            continue;
        // The strict comparison lets the earlier situation win a tie. The test for best < 0 is
        // needed to accept a first match that has no conditions.
        if (best < 0 || sit.conditions.size() > bestConditions) {
            best = static_cast<int>(i);
            bestConditions = sit.conditions.size();
        }
    }
    return best;
}

// Draws a response by weight, leaving out the one given last time if there is a choice. With
// weights 3, 1 and 2 and the first given last, the total is 3: a pick of 0 gives the second, and 1
// or 2 give the third.
int ScriptTable::SelectResponse(int slot, int situation) {
    Slot* s = Get(slot);
    if (!s || situation < 0 || situation >= static_cast<int>(s->def.situations.size())) return -1;
    const std::vector<ResponseDef>& rs = s->def.situations[static_cast<size_t>(situation)].responses;
    if (rs.empty()) return -1;
    const int last = s->lastOfSituation[static_cast<size_t>(situation)];
    int total = 0;
    // A single response may repeat, or its situation would answer once and then fall silent. The
    // loop below must skip by the same rule, or the picks would not match this total.
    for (size_t i = 0; i < rs.size(); ++i)
        if (rs.size() == 1 || static_cast<int>(i) != last) total += rs[i].weight;
    if (total <= 0) return -1;
    int pick = static_cast<int>(Next(rng) % static_cast<uint64_t>(total));
    for (size_t i = 0; i < rs.size(); ++i) {
        if (rs.size() > 1 && static_cast<int>(i) == last) continue;
        if (pick < rs[i].weight) {
            s->lastOfSituation[static_cast<size_t>(situation)] = static_cast<int>(i);
            return static_cast<int>(i);
        }
        pick -= rs[i].weight;
    }
    return -1;
}

// Answers with the situation at place n, counted from zero, among those with the event's trigger.
// If its group is off or a condition fails, the event goes unanswered; no other situation is
// tried, as Raise would.
bool ScriptTable::RaiseNumbered(SituationEvent& event, int n) {
    Slot* s = Get(event.script);
    if (!s || n < 0) return false;
    for (size_t i = 0; i < s->def.situations.size(); ++i) {
        const SituationDef& sit = s->def.situations[i];
        // The count goes down only at a matching trigger, since the right side is not evaluated
        // otherwise. With n = 1 the first match is passed over and the second is used.
        if (sit.trigger != event.trigger || n-- > 0) continue;
        if (!GroupOn(*s, sit.group) || !std::all_of(sit.conditions.begin(), sit.conditions.end(),
                                                     [&](const Condition& c) { return Holds(c, event.facts); }))
            return false;
        event.situation = static_cast<int>(i);
        return Answer(event);
    }
    return false;
}

bool ScriptTable::Raise(SituationEvent& event) {
    // Written even when nothing matches, so the caller then finds -1 in the event.
    event.situation = SelectSituation(event.script, event);
    return Answer(event);
}

bool ScriptTable::Answer(SituationEvent& event) {
    if (event.situation < 0) return false;
    const int choice = SelectResponse(event.script, event.situation);
    Slot* s = Get(event.script);
    if (choice < 0 || !s) return false;
    // SelectResponse counts within the situation, while the response list runs through the whole
    // script.
    const int number = s->firstResponse[static_cast<size_t>(event.situation)] + choice;
    s->responses[static_cast<size_t>(number)]->Invoke(&event);
    s->lastResponse = number;
    if (s->def.situations[static_cast<size_t>(event.situation)].responses[static_cast<size_t>(choice)].kind ==
        ResponseKind::Motion) {
        // Invoke has already noted the motion itself through RecordMotion; the trigger and end
        // time are added here, where the event is known, for IsRepeat to read.
        MotionRecord& m = motions[event.facts.name];
        m.trigger = static_cast<int>(event.trigger);
        m.until = platform::Now() + kMotionMs;
    }
    // Reached only after a response was invoked, so unanswered events do not count as played.
    ++s->record.played;
    return true;
}

// Changes the slot's own mask only. GroupOn also asks the program's switch, so turning a group on
// here may not be enough for it to answer.
void ScriptTable::EnableGroup(int slot, int group, bool on) {
    Slot* s = Get(slot);
    if (!s || group < 0 || group > kMaxGroup) return;
    if (on)
        s->disabled &= ~(1u << group);
    else
        s->disabled |= 1u << group;
}

bool ScriptTable::InProgress(int slot) const {
    if (slot < 0 || slot >= Count()) return false;
    const Slot& s = *slots[static_cast<size_t>(slot)];
    // The signed difference keeps working when the millisecond counter wraps: an end time of 0x10
    // seen from 0xFFFFFFF0 is 32 ms ahead, though the plain number is smaller.
    return s.refs > 0 && s.speaking && static_cast<int32_t>(s.speakingUntil - platform::Now()) > 0;
}

// A negative number also ends the speech in progress. A number past the script's responses is
// stored as -1.
void ScriptTable::SetLastResponse(int slot, int response) {
    Slot* s = Get(slot);
    if (!s) return;
    if (response < 0) s->speaking = false;
    s->lastResponse = response < static_cast<int>(s->responses.size()) ? response : -1;
}

// Speech is timed by estimate, a base time plus a share for each character, and InProgress
// compares against that end. An empty line changes nothing, so the line before it stays current.
void ScriptTable::Speak(int slot, const std::string& line) {
    Slot* s = Get(slot);
    if (!s || line.empty()) return;
    s->lastLine = line;
    s->speaking = true;
    s->speakingUntil = platform::Now() + kSpeechBaseMs + kSpeechMsPerChar * static_cast<DWORD>(line.size());
    // Logged as an argument, never as a format.
    TypedDebugStrings::GetInstance()->Log(DEBUG_VQX, "[%s] %s\n", s->def.name.c_str(), line.c_str());
}

// The recent list is cut to kMaxRecentMotions from its oldest end, while count goes on rising and
// so tells of motions no longer listed.
void ScriptTable::RecordMotion(const std::string& golfer, const std::string& motion) {
    MotionRecord& r = motions[golfer];
    r.last = motion;
    ++r.count;
    r.recent.push_back(motion);
    while (r.recent.size() > kMaxRecentMotions) r.recent.pop_front();
    TypedDebugStrings::GetInstance()->Log(DEBUG_ANIMATOR, "Motion %s for %s\n", motion.c_str(),
                                          golfer.empty() ? "(nobody)" : golfer.c_str());
}

void ScriptTable::KeepReplay(int slot, int number) { replays[slot] = number; }

// Null means that no motion has been noted for this golfer; the lookup does not create a record.
const MotionRecord* ScriptTable::Motions(const std::string& golfer) const {
    auto it = motions.find(golfer);
    return it == motions.end() ? nullptr : &it->second;
}

// True while the golfer's last answered motion came from the same trigger and its time has not run
// out. A motion from another trigger takes over the record and ends the repeat.
bool ScriptTable::IsRepeat(const std::string& golfer, Trigger trigger) const {
    auto it = motions.find(golfer);
    return it != motions.end() && it->second.trigger == static_cast<int>(trigger) &&
           static_cast<int32_t>(it->second.until - platform::Now()) > 0;
}

// Zero is a valid replay number, so -1 stands for none kept.
int ScriptTable::LastReplay(int slot) const {
    auto it = replays.find(slot);
    return it == replays.end() ? -1 : it->second;
}

bool ScriptTable::GetListener(float out[3]) const {
    // Without a listener, out is left untouched, so the caller must check the result before using
    // it.
    if (!listenerSet) return false;
    // The size is taken from the member because out is only a pointer here.
    std::memcpy(out, listener, sizeof listener);
    return true;
}

// Null when there is no kernel or it has no script manager, so callers must test the result.
ScriptTable* CurrentTable() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CScriptManager* manager = kernel ? kernel->ScriptManager() : nullptr;
    return manager ? &manager->Table() : nullptr;
}

}  // namespace golfsim::script

// ---- the kernel's script manager ----

CScriptManager::CScriptManager() : table(std::make_unique<golfsim::script::ScriptTable>()) {}
CScriptManager::~CScriptManager() = default;

// Counts released slots as well, so each index below this number gets a record from GetScript.
int CScriptManager::GetNumScripts() const { return table->Count(); }

Script* CScriptManager::GetScript(int index) {
    // Unused slots answer too: their record says so.
    return table->RecordOf(index);
}
