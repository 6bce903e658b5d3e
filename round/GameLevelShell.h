// The course-level game shell of a loaded round: it owns the pairing shells,
// the camera and the HUD, and is reached through the session's current level.
// PLACEHOLDER: only the members the player controls and the application
// shell call, answering as a level with no pairing shells, no camera and no
// HUD; the real level comes with the round's loading and frame.
#pragma once

#include "shell/GolfShell.h"

class GameShell;
class InterfaceControlShell;
class NetworkPacket;
struct MessageInput;

class GameLevelShell : public CGolfShell {
public:
    GameLevelShell() = default;

    // The pairing the camera and the HUD show.
    int GetViewedGame() const { return viewedGame; }
    void SetViewedGame(int game) { viewedGame = game; }
    // The HUD root; null until the round has one.
    InterfaceControlShell* GetInterface() const { return nullptr; }
    // The pairing shell of an index; null when none.
    virtual GameShell* GetGameShell(int) { return nullptr; }
    // The player of the viewed pairing checks again whether it is next.
    void RecheckNextToPlay(int) {}
    virtual void HandleCommand(NetworkPacket*) {}
    virtual void GoToHole(int, GameShell*) {}
    virtual void BuildToolbar() {}
    virtual void StartReplay(MessageInput*) {}

private:
    int viewedGame = 0;
};
