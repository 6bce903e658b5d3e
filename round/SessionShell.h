// The session shells that play a game: each round is loaded into a
// course-level shell of the game mode; the session watches the viewed
// pairing until its round is over, settles career and AI-challenge results
// and hands the end of the game back to the application shell.
#pragma once

#include "engine/StampClock.h"
#include "round/GameLevelShell.h"
#include "shell/GolfShell.h"

class CAppShell;
class CGameSettings;

// Level answer: the settings watch no pairing (the round is computed unseen).
constexpr int kLevelNotWatched = 150;

class SessionShell : public CGolfShell {
public:
    SessionShell();
    ~SessionShell() override;

    int End() override;
    bool Update() override;
    void OnParentMove(const POINT* topLeft, const SIZE* size) override;
    unsigned GetLayer() override { return 0; }
    void RemoveAllChildren() override;
    int RemoveChild(CShell* child) override;

    // Posts 107 to the target when the flag is set, else 105.
    virtual void PostContinueState(CShell* target, bool flag);
    // Application state 129.
    virtual void OnAppNotify(CAppShell* app) {}
    virtual int GetExitAppState() { return 103; }
    virtual void ReservedHook() {}
    // Application state 136, before the clean-up.
    virtual void OnCleanUp() {}
    virtual int GetWindSpeed();
    virtual void ReservedHookArg(int) {}
    // Any state that is not a round state.
    virtual void ContinueRound() {}

    // Loads a round (resume: a loaded saved game or replay goes on); true
    // when it runs.
    bool LoadRound(bool resume);
    // The level shell of the settings' game mode, owned by the caller.
    static GameLevelShell* CreateLevelShell(SessionShell* session, CGameSettings* settings);
    // The level shell LoadRound loads: CreateLevelShell's.
    virtual GameLevelShell* NewLevelShell(CGameSettings* settings) { return CreateLevelShell(this, settings); }

    // The loaded round's level shell; null while no round is loaded.
    GameLevelShell* GetLevelShell() const { return levelShell; }
    void SetLevelShell(GameLevelShell* level) { levelShell = level; }

protected:
    void BeginCareerRound();
    void SettleCareerRound();
    void AbandonCareerRound();
    GameLevelShell* levelShell = nullptr;
    StampClock sessionClock;
};

class LocalSessionShell : public SessionShell {};

// The network kinds: round/NetworkSessionShell.h.
