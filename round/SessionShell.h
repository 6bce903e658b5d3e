// The session shells that play a game.
// PLACEHOLDER: shells that take the session messages; the local and network
// sessions come with the round and turn flow. Asked to start or reload a
// round, they show that the round is not available yet and, once the player
// goes on, end the game (132).
#pragma once

#include "round/GameLevelShell.h"
#include "shell/GolfShell.h"

class CAppShell;

class SessionShell : public CGolfShell {
public:
    SessionShell() = default;
    bool Update() override;
    // Application state 129.
    virtual void OnAppNotify(CAppShell* app) {}
    // Application state 136, before the clean-up.
    virtual void OnCleanUp() {}
    // The loaded round's level shell; null while no round is loaded.
    GameLevelShell* GetLevelShell() const { return levelShell; }
    void SetLevelShell(GameLevelShell* level) { levelShell = level; }

protected:
    GameLevelShell* levelShell = nullptr;
};

class LocalSessionShell : public SessionShell {};

class NetworkSessionShell : public SessionShell {};

class InternetSessionShell : public NetworkSessionShell {};

class LANSessionShell : public NetworkSessionShell {};

class DirectIPSessionShell : public NetworkSessionShell {};
