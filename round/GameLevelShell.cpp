#include "round/GameLevelShell.h"

#include <algorithm>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/LoadStatus.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "round/GameShell.h"
#include "round/SessionShell.h"

GameLevelShell::GameLevelShell(SessionShell* owner) : session(owner) {
    if (owner) bounds = *owner->GetRect();
}

// PLACEHOLDER: one placeholder round shell per pairing and the view of the
// selected golfers; no scripts, camera, HUD or ambient sound yet.
int GameLevelShell::Load(LoadStatus* status, bool resume) {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    CGameSettings::PlayerArray* selected = gs ? gs->GetSelectedPlayers() : nullptr;
    int count = 1;
    CPlayer* lastHuman = nullptr;
    CPlayer* last = nullptr;
    for (int i = 0; selected && i < selected->GetSize(); ++i) {
        CPlayer* p = selected->GetAt(i) ? selected->GetAt(i)->GetPlayer() : nullptr;
        if (!p) continue;
        count = std::max(count, p->Pairing(-1) + 1);
        if (p->IsLocalHuman()) lastHuman = p;
        last = p;
    }
    // The view before the camera exists.
    if (lastHuman) {
        SetViewedGame(lastHuman->Pairing(-1));
    } else if (gs && gs->WatchGroup() >= 0) {
        SetViewedGame(gs->WatchGroup());
    } else if (last) {
        SetViewedGame(last->Pairing(-1));
    }
    if (status) status->SetProgress(-0.05f);
    for (int pairing = 0; pairing < count; ++pairing) {
        auto* shell = new GameShell(this, pairing);
        AddChildAndStart(shell);
        int result = shell->Load(status, resume);
        if (result != 0) {
            RemoveAllChildren();
            return result;
        }
        gameShells.push_back(shell);
    }
    if (status) status->SetProgress(-0.1f);
    if (!gs || gs->WatchGroup() < 0) return 150;
    if (status) status->SetProgress(-0.1f);
    return 0;
}

// PLACEHOLDER: the placeholder pairings are over as soon as they run.
int GameLevelShell::EndRound() { return 0; }

// PLACEHOLDER: the round shells in pairing order; one whose round is over
// is no longer updated.
bool GameLevelShell::Update() {
    std::vector<GameShell*> shells = gameShells;
    for (GameShell* shell : shells) {
        if (std::find(gameShells.begin(), gameShells.end(), shell) == gameShells.end()) continue;
        if (shell->GetState() == GAMESHELL_ROUND_OVER) continue;
        if (!UpdateChild(shell)) gameShells.erase(std::find(gameShells.begin(), gameShells.end(), shell));
    }
    return CShell::Update();
}

void GameLevelShell::RemoveAllChildren() {
    gameShells.clear();
    CGolfShell::RemoveAllChildren();
}

void GameLevelShell::OnParentMove(const POINT* topLeft, const SIZE* size) {
    POINT origin{0, 0};
    Move(&origin, size);
    CShell::OnParentMove(topLeft, size);
}

GameShell* GameLevelShell::GetGameShell(int pairing) {
    for (GameShell* shell : gameShells) {
        if (shell->GetPairing() == pairing) return shell;
    }
    return nullptr;
}
