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

#include <map>

ScriptCommand::ScriptCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

ScriptCommand::ScriptCommand(int script) : CGolfCommand(CGolfKernel::GetKernel()) { values[0] = script; }

ScriptCommand::~ScriptCommand() = default;

void ScriptCommand::Select(int script) { values[0] = script; }
// No script has a name yet.
void ScriptCommand::Select(char*) {}
void ScriptCommand::SelectGame(int game) { values[5] = game; }
void ScriptCommand::SelectPlayer(int player) { values[4] = player; }

bool ScriptCommand::LoadFromFile(const char*) { return false; }
int ScriptCommand::LoadFromFile(const char*, const char*) { return 0; }
int ScriptCommand::LoadGolferScript(const char*) { return 0; }
int ScriptCommand::LoadMotionScript(int, int) { return 0; }
int ScriptCommand::Unload() { return 0; }
bool ScriptCommand::InProgress() { return false; }
int ScriptCommand::ReplayShot() { return 0; }
void ScriptCommand::EnableEvents(int) {}
void ScriptCommand::DisableEvents(int) {}
void ScriptCommand::DisableAll(int) {}
int ScriptCommand::GetLastResponse() { return 0; }
void ScriptCommand::SetLastResponse(int) {}

void ScriptCommand::BeginTournament() {}
void ScriptCommand::BeginHole() {}
void ScriptCommand::EndHole() {}
void ScriptCommand::BeginShot(bool) {}
void ScriptCommand::EndShot() {}
void ScriptCommand::Swing() {}
void ScriptCommand::BallInFlight() {}
void ScriptCommand::BallAtRest() {}
void ScriptCommand::CameraChange(APosition const*) {}
void ScriptCommand::ClubChosen() {}
void ScriptCommand::ClubSelection() {}
void ScriptCommand::UserSituationOccurs() {}
void ScriptCommand::CommentatorBallInFlight() {}
void ScriptCommand::GreensComment() {}
void ScriptCommand::RoughComment() {}
void ScriptCommand::WeatherComment() {}
void ScriptCommand::WindComment() {}
void ScriptCommand::RoundFormatComment() {}
void ScriptCommand::OnClubSelectionComment() {}
void ScriptCommand::OnShotSetupComment() {}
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
