// The rule that counts the golfers of a game and checks the count.
#pragma once

#include "engine/PlayerReference.h"

// Counts the people and the computer opponents of the list. Greater than 0
// when they may play (the number of golfers the game allows), else 0 or
// negative. With dropIneligible, ineligible computer opponents are removed
// (and destroyed) first, and opponents beyond the allowed number from the
// end of the list: whole groups when they fit, else a group's last members.
int ValidateSelectedPlayers(PlayerReference::Array* players, bool dropIneligible, bool flag);
