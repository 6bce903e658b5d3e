// The course-level game shell of a loaded round: it owns the pairing shells,
// the camera and the HUD, and is reached through the session's current level.
// PLACEHOLDER: only the members the player controls, the session and the
// application shell call, answering as a level with one placeholder round
// shell per pairing, no camera and no HUD; the real level comes with the
// round's loading and frame.
#pragma once

#include <vector>

#include "shell/GolfShell.h"

class GameShell;
class InterfaceControlShell;
class LoadStatus;
class NetworkPacket;
class SessionShell;
struct MessageInput;

class GameLevelShell : public CGolfShell {
public:
    GameLevelShell() = default;
    // Takes the session's rectangle.
    explicit GameLevelShell(SessionShell* session);

    // Builds the round: 0 on success, 150 when no pairing is watched, else
    // an application state for the session to post.
    virtual int Load(LoadStatus* status, bool resume);
    // Plays out what is left of the round; 0.
    virtual int EndRound();
    bool Update() override;
    void RemoveAllChildren() override;
    void OnParentMove(const POINT* topLeft, const SIZE* size) override;

    // The pairing the camera and the HUD show.
    int GetViewedGame() const { return viewedGame; }
    void SetViewedGame(int game) { viewedGame = game; }
    // The HUD root; null until the round has one.
    InterfaceControlShell* GetInterface() const { return nullptr; }
    // The pairing shell of an index; null when none.
    virtual GameShell* GetGameShell(int pairing);
    // The player of the viewed pairing checks again whether it is next.
    void RecheckNextToPlay(int) {}
    virtual void HandleCommand(NetworkPacket*) {}
    virtual void GoToHole(int, GameShell*) {}
    virtual void BuildToolbar() {}
    virtual void StartReplay(MessageInput*) {}

protected:
    SessionShell* session = nullptr;
    // One round shell per pairing, pairing 0 first; children of the level.
    std::vector<GameShell*> gameShells;

private:
    int viewedGame = 0;
};
