// Commentary, motion, camera and golfer scripts, and the situation triggers
// the game flow raises.
#pragma once

#include "engine/APosition.h"
#include "engine/GolfCommand.h"

#include <string>
#include <vector>

class CPlayer;

class ScriptCommand : public CGolfCommand {
public:
    ScriptCommand();
    // Selects the script by its id.
    explicit ScriptCommand(int script);
    ScriptCommand(const ScriptCommand&) = default;
    ScriptCommand& operator=(const ScriptCommand&) = default;
    ~ScriptCommand() override;

    int GetPlayer() const { return values[4]; }
    int GetGame() const { return values[5]; }

    void Select(int script);
    void Select(char* name);
    void SelectGame(int game);
    void SelectPlayer(int player);

    // Loads a named script; false when there is no such script.
    bool LoadFromFile(const char* name);
    // Loading and unloading: non-zero on success.
    int LoadFromFile(const char* name, const char* folder);
    int LoadGolferScript(const char* name);
    int LoadMotionScript(int motion, int player);
    int Unload();
    bool InProgress();
    int ReplayShot();
    void EnableEvents(int group);
    void DisableEvents(int group);
    void DisableAll(int group);
    int GetLastResponse();
    void SetLastResponse(int response);

    // Situation triggers.
    void BeginTournament();
    void BeginHole();
    void EndHole();
    void BeginShot(bool first);
    void EndShot();
    void Swing();
    void BallInFlight();
    void BallAtRest();
    void CameraChange(APosition const* position);
    void ClubChosen();
    void ClubSelection();
    void UserSituationOccurs();
    void CommentatorBallInFlight();
    void GreensComment();
    void RoughComment();
    void WeatherComment();
    void WindComment();
    void RoundFormatComment();
    void OnClubSelectionComment();
    void OnShotSetupComment();
    void GolferAddressBall();
    void GolferUnaddressBall();
    void GolferAmbientMotion(bool start);
    void GolferIntroMotion(CPlayer* player);
    void GolferStanceChange();
    void GolferWaitTurnMotion();
    void ViewBall();
    void ViewEndOfHole();
    void ViewLanding();
    void ViewPostshot();
    void ViewSwing();
    void ViewTee();

private:
    // Thirteen words; the first is the script, the fifth the player, the sixth the game.
    int32_t values[13] = {};
};

// What the scripts were asked to do, read by tests and tools. No voices ship:
// every trigger of a named voice script is recorded ("announcer.BeginHole")
// and a commentary voice's line goes to the debug log's commentary category.
namespace golfsim {
const std::vector<std::string>& ScriptCalls();
void ClearScriptCalls();
// Tests: makes every script answer InProgress with this value.
void SetVoicesSpeaking(bool speaking);
}  // namespace golfsim
