// The facts a script's conditions read, gathered from the engine's game.
#pragma once

#include "libs/golfsim/script/ScriptTable.h"

class CPlayer;

namespace golfsim::script {

// The golfer's gender as the editor sets it: a body table marked female, or
// a record that says so, makes a woman.
bool IsMaleGolfer(CPlayer* player);
int LieValueOf(uint32_t lieBits);

// About a golfer of an engine game (unknown facts stay unknown when the game
// or the golfer does not exist).
Facts GatherFacts(int game, int player);
// About a golfer outside any game (the menus' figures).
Facts FactsOf(CPlayer* player);

}  // namespace golfsim::script
