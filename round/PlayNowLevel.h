// The level of a Play Now scenario: a tournament round that applies the
// scenario's start conditions, plays only the holes of one par when the
// scenario says so, and judges at the end of the watched round whether the
// scenario was beaten.
#pragma once

#include "round/LevelShells.h"

class CPlayNowGameSettings;

class PlayNowLevelShell : public TournamentLevelShell {
public:
    explicit PlayNowLevelShell(SessionShell* session);
    ~PlayNowLevelShell() override = default;

    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    int Load(LoadStatus* status, bool resume) override;
    bool OnHoleFinished(const MessageInput* input) override;

    // The next hole to play after the HUD game's current one (19 or more:
    // none is left).
    int NextAllowedHole();
    void SkipToAllowedHole();
    void CheckScenarioGoal();

    // 3, 4 or 5 for the scenario's kept par; 0 when every hole is played.
    static int KeptPar(int skipAllExceptType);

    CPlayNowGameSettings* GetPlayNow() const { return playNow; }
    int GetKeptPar() const { return keptPar; }

protected:
    CPlayNowGameSettings* playNow = nullptr;
    int32_t keptPar = 0;
};
