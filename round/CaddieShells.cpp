#include "round/CaddieShells.h"

#include "engine/BaseUtil.h"
#include "engine/SituationCommand.h"

bool AmbientSoundShell::Update() {
    if (GetState() != 0) {
        SituationCommand situation(0);
        situation.SelectGame(gameIndex);
        situation.BackgroundNoise(noiseStep);
        noiseStep = noiseStep >= kLastNoiseStep ? 0 : noiseStep + 1;
        lastNoiseTime = GetAccurateTickCount();
    }
    const uint32_t since = static_cast<uint32_t>(GetAccurateTickCount()) - lastNoiseTime;
    PostState(since > kNoisePeriod ? 1 : 0);
    return CGolfShell::Update();
}

CaddieShell::CaddieShell(int game, int player) {
    playerCommand.Select(game, player);
    caddieModel = nullptr;
}

// The figure would be made here when switched on (it never is), so Start
// makes nothing.
void CaddieShell::Start() {}

// States 101 and 102 would place the figure by the ball and any other state
// would run its idle motion; without a figure they do nothing.
bool CaddieShell::Update() { return CGolfShell::Update(); }
