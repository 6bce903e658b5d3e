// Drops and relief: PlayerCommand's operations on the selected golfer.
#include "libs/golfsim/commands/PlayerSelection.h"

// SELECTED declares g and returns the given value when the selected game or golfer no longer
// exists, so 0.0f can also mean that there was nobody to ask.
float PlayerCommand::GetDropZoneDir() {
    SELECTED(0.0f);
    return g->DropZoneDir(player);
}
int PlayerCommand::PickupBall() {
    SELECTED(0);
    // The game's bool becomes 1 or 0; a 0 does not tell a refused pickup from a missing golfer,
    // and the other int operations here answer the same way.
    return g->PickupBall(player) ? 1 : 0;
}
int PlayerCommand::BeginDrop() {
    SELECTED(0);
    return g->BeginDrop(player) ? 1 : 0;
}
int PlayerCommand::PlaceDrop() {
    SELECTED(0);
    return g->PlaceDrop(player) ? 1 : 0;
}
int PlayerCommand::FinishDrop() {
    SELECTED(0);
    return g->FinishDrop(player) ? 1 : 0;
}
int PlayerCommand::CancelDrop() {
    SELECTED(0);
    return g->CancelDrop(player) ? 1 : 0;
}
void PlayerCommand::DropBall() {
    // The empty argument makes the macro's exit a plain return, as a void method needs.
    SELECTED();
    g->DropBall(player);
}
// The re-drop is made at the first drop's spot, whatever the program passes.
int PlayerCommand::Redrop(APosition*) {
    SELECTED(0);
    return g->Redrop(player) ? 1 : 0;
}
int PlayerCommand::MoveToFairwayRelief() {
    SELECTED(0);
    return g->MoveToFairwayRelief(player) ? 1 : 0;
}
bool PlayerCommand::AllowsBackDrop(float distance) {
    // Without a golfer the answer is false, so false is not proof that the game was asked.
    SELECTED(false);
    return g->AllowsBackDrop(player, distance);
}
bool PlayerCommand::IsBallUnplayable() {
    SELECTED(false);
    return g->IsBallUnplayable(player);
}
bool PlayerCommand::IsDropRequired() {
    SELECTED(false);
    return g->IsDropRequired(player);
}
bool PlayerCommand::IsFreeRelief() {
    SELECTED(false);
    return g->IsFreeRelief(player);
}
