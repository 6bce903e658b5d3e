// Groups of computer golfers: the golfers whose files name the same group
// stand in the golfer lists as one entry, an AIGroup holding copies of them.
#pragma once

#include "engine/GameSettings.h"

namespace golfsim {

// Appends one group entry per group name found among the computer golfers of
// players, in the order the names first occur; a group whose name is already
// among taken (case ignored) is left out. Returns the number of groups added.
int AddGroupEntries(CGameSettings::PlayerArray& players, const CGameSettings::PlayerArray& taken);

}  // namespace golfsim
