// Moving the golfer and its ball: PlayerCommand's operations on the selected golfer.
#include "libs/golfsim/commands/PlayerSelection.h"

int PlayerCommand::CalculateIdealPosition(APosition*) { return 0; }
int PlayerCommand::AllowMoveToBall() { return 0; }
int PlayerCommand::AllowMoveToPosition(bool) { return 0; }
int PlayerCommand::MoveToPosition(APosition*) { return 0; }
int PlayerCommand::MoveBallPosition(APosition*) { return 0; }
void PlayerCommand::MoveBall(Position*) {}
void PlayerCommand::MoveBody(Position*, bool) {}
void PlayerCommand::MoveBodyDirect(Position*) {}
bool PlayerCommand::MoveBodyForward(float, float) { return false; }
bool PlayerCommand::MoveBodyBackward(float, float) { return false; }
bool PlayerCommand::MoveBodyLeft(float, float) { return false; }
bool PlayerCommand::MoveBodyRight(float, float) { return false; }
bool PlayerCommand::MoveInTeeZone(float, float) { return false; }
bool PlayerCommand::IsBodyMoving() { return false; }
bool PlayerCommand::IsPlayerLocation(Position*) { return false; }
bool PlayerCommand::IsShotSelected() { return false; }
