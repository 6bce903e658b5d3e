// The round shell of one pairing: the hole loop of its engine game.
// PLACEHOLDER: the hole loop comes with the pairing's own shell. This one
// loads at once and its round is over at once: it reports the round as
// loaded, started (when viewed) and finished, then stays in
// GAMESHELL_ROUND_OVER.
#pragma once

#include "shell/GolfShell.h"

class GameLevelShell;
class LoadStatus;

// Hole-loop states of a pairing's round shell.
enum GameShellState : int {
    GAMESHELL_START_HOLE = 101,
    GAMESHELL_PLAY_HOLE = 102,
    GAMESHELL_FINISH_HOLE = 104,
    GAMESHELL_BETWEEN_HOLES = 105,
    GAMESHELL_ROUND_OVER = 106,
    GAMESHELL_RESUME = 108,
    GAMESHELL_RESYNC = 109,
    GAMESHELL_NEXT_TO_PLAY = 110,
};

class GameShell : public CGolfShell {
public:
    GameShell(GameLevelShell* level, int pairing);

    // 0 on success, else an application state for the session to post.
    virtual int Load(LoadStatus* status, bool resume);
    bool Update() override;

    int GetPairing() const { return pairing; }

private:
    GameLevelShell* level;
    int pairing;
    bool finished = false;
};
