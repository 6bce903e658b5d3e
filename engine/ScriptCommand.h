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
    // The golfer script of the model, else the loaded script of that name.
    void Select(char* name);
    // The situation UserSituationOccurs raises: the n-th of the script's
    // user situations (-1: the one the facts choose).
    void SelectSituation(int situation) { values[1] = situation; }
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
    // Raises the trigger on the selected script (or on every script), with
    // one fact set by the caller when fact >= 0; true when it answered.
    bool Raise(int trigger, int fact = -1, int value = 0, CPlayer* golfer = nullptr, const char* label = nullptr,
               bool everyScript = false);
    void Record(const char* trigger) const;
    std::string RecordName() const;
    // Event group on or off on the selected script, or on every loaded one.
    void SetEvents(int group, bool on, bool everyScript);

    // Thirteen words, laid out as the situation command's: the script's
    // slot (-1: none), the situation, the action, the response, the player,
    // the game; then the id of the name the script was loaded by.
    int32_t values[13] = {};
};

// What the scripts were asked to do, read by tests and tools: every trigger
// is recorded ("announcer.BeginHole"); a line a voice speaks goes to the
// debug log's commentary category (VQX) as "[voice] line".
namespace golfsim {
// Only the latest kScriptCallsKept calls are kept (an eighth go at a time,
// the oldest first).
constexpr size_t kScriptCallsKept = 4096;
const std::vector<std::string>& ScriptCalls();
void ClearScriptCalls();
// Tests: makes every script answer InProgress with this value until
// ReleaseVoices.
void SetVoicesSpeaking(bool speaking);
void ReleaseVoices();
// The motion the scripts last asked of the golfer (by name), and how many
// so far; "" and 0 for none.
std::string LastGolferMotion(const char* golfer);
int GolferMotionCount(const char* golfer);
// The last line the script in the slot spoke.
std::string LastSpokenLine(int script);
// Where the camera last told the scripts it stands; false before any change.
bool GetSoundListener(float position[3]);
}  // namespace golfsim
