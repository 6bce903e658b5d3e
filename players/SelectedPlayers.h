// The rule that counts the golfers of a game and checks the count.
#pragma once

#include "engine/PlayerReference.h"

// The golfers one machine that joins a network game may bring.
constexpr int kMaxClientGolfers = 3;

// Counts the people and the computer opponents of the list. Greater than 0
// when they may play (the number of golfers the game allows), else 0 or
// negative. With dropIneligible, ineligible computer opponents are removed
// (and destroyed) first, and opponents beyond the allowed number from the
// end of the list: whole groups when they fit, else a group's last members.
// On a network client the count is this machine's own golfers (people and
// computer golfers; not the other machines'), at most kMaxClientGolfers.
int ValidateSelectedPlayers(PlayerReference::Array* players, bool dropIneligible, bool flag);

// The golfers of the list that belong to this machine (a group's members
// one each).
int OwnGolferCount(PlayerReference::Array* players);
