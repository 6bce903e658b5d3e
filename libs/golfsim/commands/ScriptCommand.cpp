// Scripts and situation events. Commentary, golfer-motion, crowd and replay
// scripts are read from the install folder's Data\Scripts (golfer scripts
// from Data\Scripts\Golfer, one per model) into the kernel's script manager;
// a command selects one by its slot. Each trigger raises a situation on the
// selected script, which chooses its answer (see script/ScriptTable.h). The
// camera's shot phases play the built-in views: each camera that follows the
// selected game flies to a stored view of the selected golfer's shot.
#include "engine/ScriptCommand.h"

#include "engine/BaseUtil.h"
#include "engine/CameraCommand.h"
#include "engine/CourseEffects.h"
#include "engine/GameManager.h"
#include "engine/GolfKernel.h"
#include "engine/Player.h"
#include "engine/SituationCommand.h"

#include "engine/DebugLog.h"
#include "engine/Script.h"
#include "libs/golfsim/view/CameraRig.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/script/Facts.h"
#include "libs/golfsim/script/ScriptTable.h"
#include "libs/golfsim/sound/GameSounds.h"
#include "platform/files.h"
#include "platform/kept_record.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

using golfsim::script::Fact;
using golfsim::script::Facts;
using golfsim::script::ScriptTable;
using golfsim::script::Trigger;

namespace {

// Names the commands asked for, so that the record names a script that did
// not load too; a command keeps the name's id in its seventh word.
constexpr int kFirstNamedScript = 1000;
constexpr int kNameWord = 6;
std::map<std::string, int>& NamedScripts() {
    static std::map<std::string, int> names;
    return names;
}
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
// Records a call; past kScriptCallsKept the oldest eighth goes. Its room is
// taken once, so a long session's heap neither steps up nor swings with it.
void AddCall(std::string call) {
    platform::KeepLatest(Calls(), std::move(call), golfsim::kScriptCallsKept);
}
std::optional<bool> voicesForced;

int NameId(const std::string& name) {
    auto& names = NamedScripts();
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name, kFirstNamedScript + static_cast<int>(names.size())).first;
    return it->second;
}

std::string NameOf(int id) {
    for (const auto& [name, named] : NamedScripts())
        if (named == id) return name;
    return "#" + std::to_string(id);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The last part of a model path ("Golfer\\Brask" names "Brask").
std::string ModelOf(const char* name) {
    std::string s = name ? name : "";
    const size_t cut = s.find_last_of("\\/");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

// Loads the script file under the install folder (folder\name.scr), or takes
// the slot that already holds it. -1 when it is missing or refused.
int LoadScript(const std::string& key, const std::string& folder, const std::string& name, bool logMissing = true) {
    ScriptTable* table = golfsim::script::CurrentTable();
    if (!table) return -1;
    if (!golfsim::script::IsScriptName(name)) {
        TypedDebugStrings::GetInstance()->Log(DEBUG_ASSERTS, "Script name refused: %s\n", name.c_str());
        return -1;
    }
    const int found = table->Find(key);
    if (found >= 0) return table->Load(key, nullptr, nullptr);
    const std::string path = std::string(GetInstallDir()) + "Data\\Scripts\\" + folder + name + ".scr";
    FILE* probe = platform::OpenFile(path.c_str(), "rb");
    if (!probe) {
        if (logMissing) TypedDebugStrings::GetInstance()->Log(DEBUG_SCRIPTING, "No script %s\n", name.c_str());
        return -1;
    }
    std::fclose(probe);
    std::string error;
    const int slot = table->Load(key, path.c_str(), &error);
    if (slot < 0) TypedDebugStrings::GetInstance()->Log(DEBUG_ASSERTS, "Script refused: %s\n", error.c_str());
    return slot;
}

}  // namespace

namespace golfsim {
const std::vector<std::string>& ScriptCalls() { return Calls(); }
void ClearScriptCalls() { Calls().clear(); }
void SetVoicesSpeaking(bool speaking) { voicesForced = speaking; }
void ReleaseVoices() { voicesForced.reset(); }

std::string LastGolferMotion(const char* golfer) {
    ScriptTable* table = script::CurrentTable();
    const script::MotionRecord* r = table && golfer ? table->Motions(golfer) : nullptr;
    return r ? r->last : std::string();
}
int GolferMotionCount(const char* golfer) {
    ScriptTable* table = script::CurrentTable();
    const script::MotionRecord* r = table && golfer ? table->Motions(golfer) : nullptr;
    return r ? r->count : 0;
}
std::string LastSpokenLine(int script) {
    ScriptTable* table = script::CurrentTable();
    ScriptTable::Slot* s = table ? table->Get(script) : nullptr;
    return s ? s->lastLine : std::string();
}
bool GetSoundListener(float position[3]) {
    ScriptTable* table = script::CurrentTable();
    return table && table->GetListener(position);
}
}  // namespace golfsim

void Script::ResetSituationIds(bool second) {
    AddCall(second ? "ResetSituationIds(true)" : "ResetSituationIds(false)");
    // A fresh conversation: the voices' situations may give any of their
    // lines again.
    if (ScriptTable* table = golfsim::script::CurrentTable())
        for (int i = 0; i < table->Count(); ++i)
            if (ScriptTable::Slot* s = table->Get(i); s && s->def.kind == golfsim::script::ScriptKind::Commentary)
                std::fill(s->lastOfSituation.begin(), s->lastOfSituation.end(), -1);
}

ScriptCommand::ScriptCommand() : CGolfCommand(CGolfKernel::GetKernel()) {
    values[0] = -1;
    values[1] = -1;
    values[kNameWord] = -1;
}

ScriptCommand::ScriptCommand(int script) : CGolfCommand(CGolfKernel::GetKernel()) {
    values[0] = script;
    values[1] = -1;
    values[kNameWord] = -1;
}

ScriptCommand::~ScriptCommand() = default;

std::string ScriptCommand::RecordName() const {
    if (values[kNameWord] >= kFirstNamedScript) return NameOf(values[kNameWord]);
    ScriptTable* table = golfsim::script::CurrentTable();
    if (ScriptTable::Slot* s = table ? table->Get(values[0]) : nullptr) return s->def.name;
    return "#" + std::to_string(values[0]);
}

// Records the trigger ("announcer.BeginHole"); a long run keeps the newest.
void ScriptCommand::Record(const char* trigger) const {
    AddCall(RecordName() + "." + trigger);
}

bool ScriptCommand::Raise(int trigger, int fact, int value, CPlayer* golfer, const char* label, bool everyScript) {
    Record(label ? label : golfsim::script::TriggerName(static_cast<Trigger>(trigger)));
    ScriptTable* table = golfsim::script::CurrentTable();
    if (!table) return false;
    SituationEvent event;
    event.trigger = static_cast<Trigger>(trigger);
    event.game = GetGame();
    event.player = GetPlayer();
    event.facts = golfer ? golfsim::script::FactsOf(golfer) : golfsim::script::GatherFacts(GetGame(), GetPlayer());
    if (fact >= 0) event.facts.Set(static_cast<Fact>(fact), value);
    if (!everyScript) {
        ScriptTable::Slot* s = table->Get(values[0]);
        if (!s) return false;
        event.script = values[0];
        // A trigger repeated while its motion plays asks nothing new, of the
        // golfer or of the crowds.
        if (s->def.kind == golfsim::script::ScriptKind::Golfer && table->IsRepeat(event.facts.name, event.trigger))
            return true;
        const bool answered = table->Raise(event);
        if (!answered) s->lastResponse = -1;
        // The crowds watch the golfers: they hear every moment of a golfer's script.
        if (s->def.kind == golfsim::script::ScriptKind::Golfer) {
            for (int slot = 0; slot < table->Count(); ++slot) {
                ScriptTable::Slot* crowd = table->Get(slot);
                if (!crowd || crowd->def.kind != golfsim::script::ScriptKind::Crowd) continue;
                SituationEvent heard = event;
                heard.script = slot;
                heard.situation = heard.response = -1;
                table->Raise(heard);
            }
        }
        return answered;
    }
    bool answered = false;
    for (int slot = 0; slot < table->Count(); ++slot) {
        event.script = slot;
        event.situation = event.response = -1;
        if (table->Get(slot) && table->Raise(event)) answered = true;
    }
    return answered;
}

void ScriptCommand::Select(int script) { values[0] = script; }
// The golfer script loaded for the model, else the script loaded by that
// name; none when neither is loaded.
void ScriptCommand::Select(char* name) {
    ScriptTable* table = golfsim::script::CurrentTable();
    values[0] = -1;
    values[kNameWord] = -1;
    if (!table || !name) return;
    values[0] = table->Find("golfer\\" + Lower(ModelOf(name)));
    if (values[0] < 0 && (values[0] = table->Find(Lower(name))) >= 0) values[kNameWord] = NameId(name);
}
void ScriptCommand::SelectGame(int game) { values[5] = game; }
void ScriptCommand::SelectPlayer(int player) { values[4] = player; }

bool ScriptCommand::LoadFromFile(const char* name) { return LoadFromFile(name, nullptr) != 0; }

// Non-zero (the slot + 1) once the script is loaded and selected.
int ScriptCommand::LoadFromFile(const char* name, const char* folder) {
    if (!name || !*name) return 0;
    values[kNameWord] = NameId(name);
    AddCall(std::string(name) + ".LoadFromFile");
    std::string sub;
    if (folder && *folder) {
        if (!golfsim::script::IsScriptName(folder)) {
            values[0] = -1;
            return 0;
        }
        sub = std::string(folder) + "\\";
    }
    values[0] = LoadScript(Lower(sub + name), sub, name);
    return values[0] + 1;
}

int ScriptCommand::LoadGolferScript(const char* name) {
    const std::string model = ModelOf(name);
    values[kNameWord] = -1;
    values[0] = model.empty() ? -1 : LoadScript("golfer\\" + Lower(model), "Golfer\\", model);
    return values[0] + 1;
}

// The golfer's own model's script, else the generic one of the golfer's gender.
int ScriptCommand::LoadMotionScript(int game, int player) {
    SelectGame(game);
    SelectPlayer(player);
    golfsim::play::EngineGame* g = CGameManager::GameById(game);
    golfsim::play::GameGolfer* golfer = g ? g->Golfer(player) : nullptr;
    values[0] = -1;
    if (!golfer || !golfer->player) return 0;
    // The record's name field may fill its 32 bytes.
    const char* recorded = golfer->player->GetModelName();
    const std::string model = ModelOf(std::string(recorded, strnlen(recorded, sizeof(PlayerTraits::modelName))).c_str());
    if (golfsim::script::IsScriptName(model)) {
        // A model without a script of its own is no fault: the generic one plays.
        values[0] = LoadScript("golfer\\" + Lower(model), "Golfer\\", model, false);
    }
    if (values[0] < 0) {
        const std::string generic = golfsim::script::IsMaleGolfer(golfer->player) ? "GenericMale" : "GenericFemale";
        values[0] = LoadScript("golfer\\" + Lower(generic), "Golfer\\", generic);
    }
    return values[0] + 1;
}

int ScriptCommand::Unload() {
    ScriptTable* table = golfsim::script::CurrentTable();
    if (!table || !table->Unload(values[0])) return 0;
    values[0] = -1;
    return 1;
}

bool ScriptCommand::InProgress() {
    if (voicesForced) return *voicesForced;
    ScriptTable* table = golfsim::script::CurrentTable();
    return table && table->InProgress(values[0]);
}

// The replay the replay script keeps for the shot just played, or -1.
int ScriptCommand::ReplayShot() {
    ScriptTable* table = golfsim::script::CurrentTable();
    if (!table || !Raise(static_cast<int>(Trigger::ReplayShot))) return -1;
    return table->LastReplay(values[0]);
}

// The group on or off on the selected script, or on every loaded one.
void ScriptCommand::SetEvents(int group, bool on, bool everyScript) {
    ScriptTable* table = golfsim::script::CurrentTable();
    if (!table) return;
    if (!everyScript) {
        table->EnableGroup(values[0], group, on);
        return;
    }
    for (int i = 0; i < table->Count(); ++i) table->EnableGroup(i, group, on);
}
void ScriptCommand::EnableEvents(int group) { SetEvents(group, true, values[0] < 0); }
void ScriptCommand::DisableEvents(int group) { SetEvents(group, false, values[0] < 0); }
// The group goes off on every loaded script.
void ScriptCommand::DisableAll(int group) { SetEvents(group, false, true); }
int ScriptCommand::GetLastResponse() {
    Record("GetLastResponse");
    ScriptTable* table = golfsim::script::CurrentTable();
    ScriptTable::Slot* s = table ? table->Get(values[0]) : nullptr;
    return s ? s->lastResponse : -1;
}
void ScriptCommand::SetLastResponse(int response) {
    Record(response == -1 ? "SetLastResponse(-1)" : "SetLastResponse");
    if (ScriptTable* table = golfsim::script::CurrentTable()) table->SetLastResponse(values[0], response);
}

void ScriptCommand::BeginTournament() { Raise(static_cast<int>(Trigger::BeginTournament)); }
void ScriptCommand::BeginHole() { Raise(static_cast<int>(Trigger::BeginHole)); }
void ScriptCommand::EndHole() { Raise(static_cast<int>(Trigger::EndHole)); }
void ScriptCommand::BeginShot(bool first) {
    Raise(static_cast<int>(Trigger::BeginShot), static_cast<int>(Fact::First), first ? 1 : 0, nullptr,
          first ? "BeginShot(true)" : "BeginShot(false)");
}
void ScriptCommand::EndShot() { Raise(static_cast<int>(Trigger::EndShot)); }
void ScriptCommand::Swing() { Raise(static_cast<int>(Trigger::Swing)); }
void ScriptCommand::BallInFlight() { Raise(static_cast<int>(Trigger::BallInFlight)); }
void ScriptCommand::BallAtRest() { Raise(static_cast<int>(Trigger::BallAtRest)); }
// The camera is the listener of the scripts' sounds; every script hears the change.
void ScriptCommand::CameraChange(APosition const* position) {
    ScriptTable* table = golfsim::script::CurrentTable();
    if (table && position) table->SetListener(position->x, position->y, position->z);
    Raise(static_cast<int>(Trigger::CameraChange), -1, 0, nullptr, nullptr, values[0] < 0);
}
void ScriptCommand::ClubChosen() { Raise(static_cast<int>(Trigger::ClubChosen)); }
void ScriptCommand::ClubSelection() { Raise(static_cast<int>(Trigger::ClubSelection)); }
// The selected user situation when there is one, else the one the facts choose.
void ScriptCommand::UserSituationOccurs() {
    ScriptTable* table = golfsim::script::CurrentTable();
    if (!table || values[1] < 0) {
        Raise(static_cast<int>(Trigger::UserSituation));
        return;
    }
    Record("UserSituation");
    ScriptTable::Slot* s = table->Get(values[0]);
    if (!s) return;
    SituationEvent event;
    event.trigger = Trigger::UserSituation;
    event.script = values[0];
    event.game = GetGame();
    event.player = GetPlayer();
    event.facts = golfsim::script::GatherFacts(GetGame(), GetPlayer());
    if (!table->RaiseNumbered(event, values[1])) s->lastResponse = -1;
}
void ScriptCommand::CommentatorBallInFlight() { Raise(static_cast<int>(Trigger::CommentatorBallInFlight)); }
void ScriptCommand::GreensComment() { Raise(static_cast<int>(Trigger::GreensComment)); }
void ScriptCommand::RoughComment() { Raise(static_cast<int>(Trigger::RoughComment)); }
void ScriptCommand::WeatherComment() { Raise(static_cast<int>(Trigger::WeatherComment)); }
void ScriptCommand::WindComment() { Raise(static_cast<int>(Trigger::WindComment)); }
void ScriptCommand::RoundFormatComment() { Raise(static_cast<int>(Trigger::RoundFormatComment)); }
void ScriptCommand::OnClubSelectionComment() { Raise(static_cast<int>(Trigger::OnClubSelectionComment)); }
void ScriptCommand::OnShotSetupComment() { Raise(static_cast<int>(Trigger::OnShotSetupComment)); }
void ScriptCommand::GolferAddressBall() { Raise(static_cast<int>(Trigger::GolferAddressBall)); }
void ScriptCommand::GolferUnaddressBall() { Raise(static_cast<int>(Trigger::GolferUnaddressBall)); }
void ScriptCommand::GolferAmbientMotion(bool addressed) {
    Raise(static_cast<int>(Trigger::GolferAmbientMotion), static_cast<int>(Fact::Addressed), addressed ? 1 : 0);
}
void ScriptCommand::GolferIntroMotion(CPlayer* player) {
    Raise(static_cast<int>(Trigger::GolferIntroMotion), -1, 0, player);
}
void ScriptCommand::GolferStanceChange() { Raise(static_cast<int>(Trigger::GolferStanceChange)); }
void ScriptCommand::GolferWaitTurnMotion() { Raise(static_cast<int>(Trigger::GolferWaitTurnMotion)); }
namespace {

// Stored views the shot phases fly to (see the camera model's list).
constexpr int kViewHighBehind = 0;
using golfsim::view::kViewBehindGolfer;
constexpr int kViewBesideLanding = 3;
constexpr int kViewBesideGreen = 5;
constexpr int kViewAboveBall = 6;

void ShowView(int game, int player, int view) {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCameraManager* cameras = kernel ? kernel->CameraManager() : nullptr;
    if (!cameras) return;
    for (int i = 0; i < cameras->GetNumCameras(); ++i) {
        if (!cameras->GetCamera(i) || cameras->GetGame(i) != game) continue;
        CCameraCommand camera;
        if (!camera.Select(i)) continue;
        if (player >= 0) camera.SelectPlayer(player);
        camera.DefaultView(view);
    }
}

}  // namespace

void ScriptCommand::ViewBall() { ShowView(GetGame(), GetPlayer(), kViewHighBehind); }
void ScriptCommand::ViewEndOfHole() { ShowView(GetGame(), GetPlayer(), kViewBesideGreen); }
void ScriptCommand::ViewLanding() { ShowView(GetGame(), GetPlayer(), kViewBesideLanding); }
void ScriptCommand::ViewPostshot() { ShowView(GetGame(), GetPlayer(), kViewAboveBall); }
void ScriptCommand::ViewSwing() { ShowView(GetGame(), GetPlayer(), kViewBehindGolfer); }
void ScriptCommand::ViewTee() { ShowView(GetGame(), GetPlayer(), kViewBehindGolfer); }

// ---- SituationCommand ----

SituationCommand::SituationCommand(int v) : CGolfCommand(CGolfKernel::GetKernel()), value(v) {}

SituationCommand::~SituationCommand() = default;

namespace {

// Disables per event group; an enable undoes one disable and never more.
std::map<int, int> disabledGroups;
int backgroundNoise = 0;
int situationGame = 0;

}  // namespace

void SituationCommand::SelectGame(int g) {
    game = g;
    situationGame = g;
}
// The level steps through the noise once a second: each step keeps the
// selected game's ambience going (its weather, and a gallery in a
// tournament's ambience).
void SituationCommand::BackgroundNoise(int noise) {
    backgroundNoise = noise;
    golfsim::play::EngineGame* g = CGameManager::GameById(game);
    if (!g) return;
    float direction = 0.0f, speed = 0.0f;
    g->GetWind(&direction, &speed);
    const CGameSettings* settings = g->Settings();
    const bool gallery = settings && (settings->Tournament() || settings->TournamentAmbience());
    golfsim::sound::KeepAmbience(speed, settings ? settings->SkyType() : 1, gallery);
}
void SituationCommand::DisableEvents(int group) { ++disabledGroups[group]; }
void SituationCommand::EnableEvents(int group) {
    auto it = disabledGroups.find(group);
    if (it == disabledGroups.end()) return;
    if (--it->second <= 0) disabledGroups.erase(it);
}

namespace golfsim {

bool AreEventsEnabled(int group) { return disabledGroups.find(group) == disabledGroups.end(); }
int EventDisableCount(int group) {
    auto it = disabledGroups.find(group);
    return it == disabledGroups.end() ? 0 : it->second;
}
int GetBackgroundNoise() { return backgroundNoise; }
int GetSituationGame() { return situationGame; }
void ResetSituations() {
    disabledGroups.clear();
    backgroundNoise = 0;
    situationGame = 0;
}

}  // namespace golfsim
