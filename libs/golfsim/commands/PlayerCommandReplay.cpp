// Replays and practice retakes: PlayerCommand's operations on the selected golfer.
#include "libs/golfsim/commands/PlayerSelection.h"

void PlayerCommand::FollowLastShot(Position&) {}
bool PlayerCommand::TakeAnotherShot() { return false; }
CPlayer* PlayerCommand::SetupReplayShot() { return nullptr; }
void PlayerCommand::ReplayShot() {}
void PlayerCommand::ReplayFinish() {}
