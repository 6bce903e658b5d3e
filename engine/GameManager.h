// The kernel's game manager: the engine games of a session, one per pairing
// (libs/golfsim/play/EngineGame.h inside the engine).
#pragma once

#include <memory>
#include <string>
#include <vector>

class CPlayer;

namespace golfsim::play {
class EngineGame;
}

class CGameManager {
public:
    CGameManager();
    ~CGameManager();
    CGameManager(const CGameManager&) = delete;
    CGameManager& operator=(const CGameManager&) = delete;

    // A new game for the pairing over the loaded course with the kernel's
    // settings: its id (0, 1, ...), or -1 with the reason when there is no
    // course loaded, no golfer in the pairing or the settings do not fit.
    int Create(int pairing, std::string* error = nullptr);
    golfsim::play::EngineGame* Get(int id) const;
    int NumGames() const { return static_cast<int>(games.size()); }
    // The game exists and has not ended (an ended game's golfers may be gone).
    bool IsRunning(int id) const;
    // Forgets every game (a new session).
    void Clear();

    // The running kernel's game manager and one of its games (null when none).
    static CGameManager* OfKernel();
    static golfsim::play::EngineGame* GameById(int id);
    // The game a golfer plays in and its index there; null when none.
    golfsim::play::EngineGame* FindGolfer(const CPlayer* player, int* index) const;

private:
    std::vector<std::unique_ptr<golfsim::play::EngineGame>> games;
};
