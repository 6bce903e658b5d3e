// Scripts and situation events. No scripts ship with the demo data: the
// selection is kept, loading fails and the triggers have nothing to run.
// The camera's shot phases play the built-in views: each camera that
// follows the selected game flies to a stored view of the selected golfer's
// shot.
#include "engine/ScriptCommand.h"

#include "engine/CameraCommand.h"
#include "engine/CourseEffects.h"
#include "engine/GolfKernel.h"
#include "engine/SituationCommand.h"

#include "engine/DebugLog.h"
#include "engine/Script.h"

#include <map>
#include <string>
#include <vector>


namespace {

// Voice scripts named by LoadFromFile get ids from here on, so that their
// triggers can be told apart; the scripts themselves do not ship.
constexpr int kFirstNamedScript = 1000;
std::map<std::string, int>& NamedScripts() {
    static std::map<std::string, int> names;
    return names;
}
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
bool voicesSpeaking = false;

std::string ScriptName(int id) {
    for (const auto& [name, named] : NamedScripts())
        if (named == id) return name;
    return "#" + std::to_string(id);
}

// Records the trigger; a commentary voice's line goes to the commentary log.
void Record(int id, const char* trigger) {
    const std::string name = ScriptName(id);
    // A long run keeps the newest calls only.
    if (Calls().size() >= 4096) Calls().erase(Calls().begin(), Calls().begin() + 2048);
    Calls().push_back(name + "." + trigger);
    if (name == "announcer" || name == "analyst")
        TypedDebugStrings::GetInstance()->Log(DEBUG_VQX, "[%s] %s\n", name.c_str(), trigger);
}

}  // namespace

namespace golfsim {
const std::vector<std::string>& ScriptCalls() { return Calls(); }
void ClearScriptCalls() { Calls().clear(); }
void SetVoicesSpeaking(bool speaking) { voicesSpeaking = speaking; }
}  // namespace golfsim

void Script::ResetSituationIds(bool second) { Calls().push_back(second ? "ResetSituationIds(true)" : "ResetSituationIds(false)"); }

ScriptCommand::ScriptCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

ScriptCommand::ScriptCommand(int script) : CGolfCommand(CGolfKernel::GetKernel()) { values[0] = script; }

ScriptCommand::~ScriptCommand() = default;

void ScriptCommand::Select(int script) { values[0] = script; }
// No script has a name yet.
void ScriptCommand::Select(char*) {}
void ScriptCommand::SelectGame(int game) { values[5] = game; }
void ScriptCommand::SelectPlayer(int player) { values[4] = player; }

bool ScriptCommand::LoadFromFile(const char*) { return false; }
// No script files ship: the load fails, but a voice keeps its name.
int ScriptCommand::LoadFromFile(const char* name, const char*) {
    if (name && *name) {
        auto& names = NamedScripts();
        auto it = names.find(name);
        if (it == names.end()) it = names.emplace(name, kFirstNamedScript + static_cast<int>(names.size())).first;
        values[0] = it->second;
        Calls().push_back(std::string(name) + ".LoadFromFile");
    }
    return 0;
}
int ScriptCommand::LoadGolferScript(const char*) { return 0; }
int ScriptCommand::LoadMotionScript(int, int) { return 0; }
int ScriptCommand::Unload() { return 0; }
bool ScriptCommand::InProgress() { return voicesSpeaking; }
// The replay script chooses no automatic replay of its own (-1); the
// engine's replay trigger marks the shots worth one.
int ScriptCommand::ReplayShot() { return -1; }
void ScriptCommand::EnableEvents(int) {}
void ScriptCommand::DisableEvents(int) {}
void ScriptCommand::DisableAll(int) {}
int ScriptCommand::GetLastResponse() {
    Record(values[0], "GetLastResponse");
    return 0;
}
void ScriptCommand::SetLastResponse(int response) {
    Record(values[0], response == -1 ? "SetLastResponse(-1)" : "SetLastResponse");
}

void ScriptCommand::BeginTournament() { Record(values[0], "BeginTournament"); }
void ScriptCommand::BeginHole() { Record(values[0], "BeginHole"); }
void ScriptCommand::EndHole() { Record(values[0], "EndHole"); }
void ScriptCommand::BeginShot(bool first) { Record(values[0], first ? "BeginShot(true)" : "BeginShot(false)"); }
void ScriptCommand::EndShot() { Record(values[0], "EndShot"); }
void ScriptCommand::Swing() { Record(values[0], "Swing"); }
void ScriptCommand::BallInFlight() { Record(values[0], "BallInFlight"); }
void ScriptCommand::BallAtRest() { Record(values[0], "BallAtRest"); }
void ScriptCommand::CameraChange(APosition const*) {}
void ScriptCommand::ClubChosen() {}
void ScriptCommand::ClubSelection() {}
void ScriptCommand::UserSituationOccurs() {}
void ScriptCommand::CommentatorBallInFlight() { Record(values[0], "CommentatorBallInFlight"); }
void ScriptCommand::GreensComment() { Record(values[0], "GreensComment"); }
void ScriptCommand::RoughComment() { Record(values[0], "RoughComment"); }
void ScriptCommand::WeatherComment() { Record(values[0], "WeatherComment"); }
void ScriptCommand::WindComment() { Record(values[0], "WindComment"); }
void ScriptCommand::RoundFormatComment() { Record(values[0], "RoundFormatComment"); }
void ScriptCommand::OnClubSelectionComment() { Record(values[0], "OnClubSelectionComment"); }
void ScriptCommand::OnShotSetupComment() { Record(values[0], "OnShotSetupComment"); }
void ScriptCommand::GolferAddressBall() {}
void ScriptCommand::GolferUnaddressBall() {}
void ScriptCommand::GolferAmbientMotion(bool) {}
void ScriptCommand::GolferIntroMotion(CPlayer*) {}
void ScriptCommand::GolferStanceChange() {}
void ScriptCommand::GolferWaitTurnMotion() {}
namespace {

// Stored views the shot phases fly to (see the camera model's list).
constexpr int kViewBehindGolfer = 0;
constexpr int kViewHighBehind = 1;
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
// No background sounds ship: the number is kept for the sound layer.
void SituationCommand::BackgroundNoise(int noise) { backgroundNoise = noise; }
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
