// Drops and relief: PlayerCommand's operations on the selected golfer.
#include "libs/golfsim/commands/PlayerSelection.h"

float PlayerCommand::GetDropZoneDir() { return 0.0f; }
int PlayerCommand::PickupBall() { return 0; }
int PlayerCommand::BeginDrop() { return 0; }
int PlayerCommand::PlaceDrop() { return 0; }
int PlayerCommand::FinishDrop() { return 0; }
int PlayerCommand::CancelDrop() { return 0; }
void PlayerCommand::DropBall() {}
int PlayerCommand::Redrop(APosition*) { return 0; }
int PlayerCommand::MoveToFairwayRelief() { return 0; }
bool PlayerCommand::AllowsBackDrop(float) { return false; }
bool PlayerCommand::IsBallUnplayable() { return false; }
bool PlayerCommand::IsDropRequired() { return false; }
bool PlayerCommand::IsFreeRelief() { return false; }
