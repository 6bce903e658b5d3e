// The commentary of tournament rounds: two voices, an announcer and an
// analyst, each an engine comment script. The level posts comment kinds
// as states; each frame one kind is spoken (in steps, alternating the
// voices) once both voices are quiet, and kinds that a later event makes
// pointless are dropped.
#pragma once

#include "engine/ScriptCommand.h"
#include "shell/GolfShell.h"

class CommentaryShell : public CGolfShell {
public:
    // A voice that stays busy for more than this many frames is cut.
    static constexpr int kBusyFrameLimit = 1000;
    // End waits at most this long (ms) for the last comment.
    static constexpr unsigned long kEndWait = 20000;

    CommentaryShell() = default;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override { return CGolfShell::OnKey(input); }

    void SetGameAndPlayer(int game, int player);

    int GetCommentStep() const { return commentStep; }
    bool IsIntroDone() const { return introDone; }
    int GetViewedGame() const { return viewedGame; }
    int GetViewedPlayer() const { return viewedPlayer; }
    static int BusyFrames() { return busyFrames; }
    static void ResetBusyFrames() { busyFrames = 0; }

protected:
    // Step 2 of the frame: true (the kind goes back to the queue) while a
    // voice is speaking.
    bool IsSpeaking();
    void ContinueCommenting(int kind, int limit);
    void BeginningTournamentComments();
    void BeginningHoleComments();
    void BeginningShotComments();
    void EndingHoleComments();
    void EndingShotComments();
    void BallInFlightComments();
    void SwingComments();
    void ChangeClubComments();
    void ShotSetupComments();
    void ChangeAimComments();

private:
    // Removes one queued request of the kind; true when there was one.
    bool RemoveOne(int kind);
    void RemoveAll(int kind);

    ScriptCommand announcerScript;
    ScriptCommand analystScript;
    int commentStep = 0;
    int viewedPlayer = 0;
    int viewedGame = 0;
    bool introDone = false;

    static inline int busyFrames = 0;
};
