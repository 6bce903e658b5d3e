// The selected game and golfer of a PlayerCommand, shared by the files that
// hold its operations.
#pragma once

#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "engine/PlayerCommand.h"
#include "libs/golfsim/play/EngineGame.h"

namespace golfsim::commands {

inline golfsim::play::EngineGame* GameOf(int id) { return CGameManager::GameById(id); }

}  // namespace golfsim::commands

// The selected game and golfer, when both still exist.
#define SELECTED(fail)                                                  \
    golfsim::play::EngineGame* g = golfsim::commands::GameOf(game);      \
    if (!g || !g->Golfer(player)) return fail
