// The course-level shells of the game modes, chosen by the session when it
// loads a round.
#pragma once

#include "hud/HudCodes.h"

#include "engine/Position.h"
#include "engine/SeasonCommand.h"
#include "engine/StampClock.h"
#include "round/GameLevelShell.h"

class CommentaryShell;
class CPlayer;

#include "shell/ToolbarIds.h"

// Comment kinds the tournament level posts to its commentary.
enum CommentKind : int {
    COMMENT_BEGIN_TOURNAMENT = 101,
    COMMENT_BEGIN_HOLE = 102,
    COMMENT_BEGIN_SHOT = 103,
    COMMENT_END_ROUND = 104,
    COMMENT_END_HOLE = 105,
    COMMENT_END_SHOT = 106,
    COMMENT_BALL_IN_FLIGHT = 107,
    COMMENT_SWING = 108,
    COMMENT_CHANGE_CLUB = 109,
    COMMENT_SHOT_SETUP = 110,
    COMMENT_CHANGE_AIM = 111,
};

// Aim packets' subtypes.
constexpr unsigned long PKTSUB_AIM = 28;
constexpr unsigned long PKTSUB_AIM_ALT = 129;

// A plain round: the base level plus the golfers' scripts.
class RecreationalLevelShell : public GameLevelShell {
public:
    explicit RecreationalLevelShell(SessionShell* session) : GameLevelShell(session) {}
    ~RecreationalLevelShell() override = default;
    bool Update() override { return GameLevelShell::Update(); }
    int Load(LoadStatus* status, bool resume) override;
};

// Free practice on the course's holes and the practice areas (19 to 21).
class PracticeLevelShell : public GameLevelShell {
public:
    explicit PracticeLevelShell(SessionShell* session);
    ~PracticeLevelShell() override = default;

    bool OnKey(const KeyInput* input) override { return GameLevelShell::OnKey(input); }
    bool OnMouse(const MouseInput* input) override;
    int Load(LoadStatus* status, bool resume) override { return GameLevelShell::Load(status, resume); }
    void OnSwingPacket(NetworkPacket* packet) override;
    void HandleCommand(NetworkPacket* packet) override;
    void BuildToolbar() override;
    void UpdateControlState() override;
    void GoToHole(int hole, GameShell* shell) override;
    void RefreshForControl(PlayerControlShell* control) override;
    void OnPostshotQueued() override;
    void ResetToolbar() override { BuildToolbar(); }

    void ShowHoleMenu();
    void ContinuePractice();

    bool NextOffered() const { return nextOffered; }
    bool HoledOut() const { return holedOut; }
    unsigned long AiChallengeInterval() const { return aiChallengeInterval; }
    unsigned long AutoTurnEndDelay() const { return autoTurnEndDelay; }
    StampClock& PracticeClock() { return practiceClock; }

    // The random draw of the challenge waits (the library's by default).
    static int (*Random)(int range);

protected:
    PlayerControlShell* ViewedControl();

    bool nextOffered = false;
    bool holedOut = false;
    Position lastBallPosition;
    StampClock practiceClock;
    unsigned long aiChallengeInterval = 0;
    // Balls come to rest and replays finished so far, for the marks a
    // running input script can wait for ("practice rest N", "replay finished N").
    int restMarks = 0;
    int replayMarks = 0;
};

// A shot lesson.
#include "round/ShotLessonLevel.h"

// A tournament round: the gallery, commentary fed every frame, a fly-over of
// the first hole. Also the base of the season and Play Now levels.
class TournamentLevelShell : public GameLevelShell {
public:
    explicit TournamentLevelShell(SessionShell* session) : GameLevelShell(session) {}
    ~TournamentLevelShell() override = default;

    bool Update() override;
    int Load(LoadStatus* status, bool resume) override;
    int EndRound() override { return GameLevelShell::EndRound(); }
    void HandlePlayerInput(NetworkPacket* packet) override;
    void OnSwingPacket(NetworkPacket* packet) override { GameLevelShell::OnSwingPacket(packet); }
    bool UpdateCameras() override;
    void LoadScripts() override;
    virtual void BeginHoleCommentary();

    CommentaryShell* GetCommentary() const { return commentary; }

protected:
    void PostComment(int kind);
    // The engine golfer of a pairing's player; null when there is none.
    CPlayer* GolferOf(int pairing, int player);

    CommentaryShell* commentary = nullptr;
};

// A round of a season event, recorded in the season file.
class SeasonLevelShell : public TournamentLevelShell {
public:
    explicit SeasonLevelShell(SessionShell* session) : TournamentLevelShell(session) {}
    ~SeasonLevelShell() override = default;

    int End() override;
    int Load(LoadStatus* status, bool resume) override;
    int EndRound() override;

protected:
    SeasonCommand season;
};

// A Play Now scenario.
#include "round/PlayNowLevel.h"
