// The round of one pairing: creates the pairing's game in the engine and one
// player control per golfer, and runs the hole loop (start, play, finish,
// pause between holes) until the round is over.
#pragma once

#include "platform/mfc_string.h"

#include "engine/GameCommand.h"
#include "engine/StampClock.h"
#include <vector>

#include "shell/GolfShell.h"

class LoadStatus;
class PlayerControlShell;

enum GameShellState : int {
    GAMESHELL_START_HOLE = 101,
    GAMESHELL_PLAY_HOLE = 102,
    // The pause at the end of the viewed pairing's hole (toolbar, Continue).
    GAMESHELL_HOLE_END_PAUSE = 103,
    GAMESHELL_FINISH_HOLE = 104,
    GAMESHELL_BETWEEN_HOLES = 105,
    GAMESHELL_ROUND_OVER = 106,
    GAMESHELL_RESUME = 108,
    GAMESHELL_RESYNC = 109,
    GAMESHELL_NEXT_TO_PLAY = 110,
};

// Idle frames after a finished hole, and the viewed pairing's pause between
// holes (ms, strictly exceeded).
constexpr int kHoleEndIdleFrames = 10;
constexpr unsigned long kBetweenHolesPause = 1500;
// A command during the hole-end pause holds it this long (ms).
constexpr unsigned long kHoleEndCommandPause = 20000;
// The HUD fades in at the start of the hole-end pause and out at its end.
constexpr int kHoleEndFadeMs = 500;

namespace holeloop {
// The match result after the last hole: "winner unit score holesText holesLeft."
// or, with no hole left, "winner unit score overText.".
CString MatchResultLine(const char* winner, const char* unit, int score, int holesLeft, const char* holesText,
                        const char* overText);
// The question that offers the holes left: the result line, a blank line,
// then the go-on text and a question mark.
CString ExtendQuestion(const char* resultLine, const char* goOnText);
}  // namespace holeloop

class GameShell;

// Checks for golfers out of step with the peers; it finds none.
class GameSyncShell : public CGolfShell {
public:
    explicit GameSyncShell(GameShell* owner) : owner(owner) {}
    void Start() override {}
    bool Update() override;

private:
    GameShell* owner;
};

class GameShell : public CGolfShell {
public:
    explicit GameShell(int pairingIndex);
    ~GameShell() override;

    int End() override;
    bool Update() override;
    void OnParentMove(const POINT* topLeft, const SIZE* size) override;

    virtual bool UpdateChild(CShell* child);
    virtual void StartHole();
    virtual void PlayHole();
    virtual void FinishHole();
    virtual void BetweenHoles();
    virtual void FinishRound();
    virtual void ResumeGame();
    virtual void WaitNextToPlay();
    virtual void ResyncPlayers();
    virtual void AskToExtendGame();

    // 0, or the application state that ends the load (103: the engine
    // cannot start the game).
    virtual int Load(LoadStatus* status, bool resume);
    // May this pairing run ahead of its neighbours' pacing?
    virtual bool HasHumanPlayer();
    PlayerControlShell* FindPlayerControl(int playerIndex);

    int GetPairingIndex() const { return pairingIndex; }
    int GetGameId() const { return gameId; }
    CGameCommand& Game() { return gameCommand; }
    StampClock& Clock() { return gameClock; }
    const std::vector<PlayerControlShell*>& Controls() const { return controls; }
    // Every control is a computer control (and there is one at least).
    virtual bool AllComputer();
    // The hole the pairing plays.
    virtual int HoleNumber() { return gameCommand.GetHoleNumber(); }
    int HolesStarted() const { return holesStarted; }
    // A command during the hole-end pause holds it longer.
    void HoldHoleEndPause();
    unsigned long HoleEndPauseLength() const { return holeEndPause; }

    static GameSyncShell* CurrentGameSync() { return currentGameSync; }

protected:
    // The pause at the end of the viewed pairing's hole.
    virtual void HoleEndPause();
    // The state after the ten idle frames of a finished hole.
    int NextStateAfterHole();
    void RemoveQueued(int state);
    void UpdateHumanControls();
    void UpdateRemoteControls();
    void UpdateComputerControls();

    int pairingIndex;
    int gameId = -1;
    StampClock gameClock;
    CGameCommand gameCommand;
    std::vector<PlayerControlShell*> controls;  // in the engine game's golfer order
    int humanCount = 0;
    int computerCount = 0;
    int remoteCount = 0;
    int holesStarted = 0;
    unsigned long holeEndPause = 0;

    static GameSyncShell* currentGameSync;
};
