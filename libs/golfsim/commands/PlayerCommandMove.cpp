// Moving the golfer and its ball: PlayerCommand's operations on the selected golfer.
#include <cmath>

#include "engine/Player.h"
#include "engine/Position.h"
#include "libs/golfsim/commands/PlayerSelection.h"

using golfsim::play::EngineGame;
using golfsim::play::Vec3;

namespace {

bool Finite(const APosition* p) { return p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z); }
Vec3 ToVec(const APosition* p) { return Vec3{p->x, p->y, p->z}; }

// The body goes to a point (EngineGame::SendBody) while a hole is played.
void SendBody(EngineGame* g, int i, const Position* p, bool walk) {
    const golfsim::play::Golfer* rg = g->GetRound() ? g->GetRound()->GetGolfer(i) : nullptr;
    if (!rg || !Finite(p) || !g->GetRound()->IsHolePlaying()) return;
    g->SendBody(i, ToVec(p), walk);
    g->SyncPlayer(i);
    g->UpdateScene();
}

}  // namespace

// The point goes onto the ground under it; 0 where a golfer may not stand
// (out of bounds, water) or off the hole.
int PlayerCommand::CalculateIdealPosition(APosition* position) {
    SELECTED(0);
    const golfsim::play::Round* round = g->GetRound();
    if (!Finite(position) || !round || !round->IsHolePlaying()) return 0;
    golfsim::flight::GroundSample s;
    if (!round->HoleGround().At(position->x, position->z, &s)) return 0;
    position->y = static_cast<float>(s.height);
    return (s.lie & (LIE_OUT_OF_BOUNDS | LIE_WATER)) ? 0 : 1;
}

// The golfer walks up to its ball.
int PlayerCommand::AllowMoveToBall() {
    SELECTED(0);
    if (g->IsBallInFlight(player) || !g->GetRound() || !g->GetRound()->IsHolePlaying()) return 0;
    g->WalkBody(player, g->AddressSpot(player), false);
    g->SyncPlayer(player);
    g->UpdateScene();
    return 1;
}

// The next MoveToPosition goes to the golfer's ball (true) or where it is told.
int PlayerCommand::AllowMoveToPosition(bool toBall) {
    SELECTED(0);
    g->Golfer(player)->body.moveToBall = toBall;
    return 1;
}

int PlayerCommand::MoveToPosition(APosition* position) {
    SELECTED(0);
    if (!Finite(position)) return 0;
    return g->MoveToPosition(player, ToVec(position)) ? 1 : 0;
}

// Only a ball not yet played from the tee may be moved: elsewhere in the tee box.
int PlayerCommand::MoveBallPosition(APosition* position) {
    SELECTED(0);
    if (!Finite(position)) return 0;
    return g->MoveBallTo(player, ToVec(position)) ? 1 : 0;
}

void PlayerCommand::MoveBall(Position* position) { MoveBallPosition(position); }

void PlayerCommand::MoveBody(Position* position, bool animate) {
    SELECTED();
    SendBody(g, player, position, animate);
}

void PlayerCommand::MoveBodyDirect(Position* position) {
    SELECTED();
    SendBody(g, player, position, false);
}

// Steps of the person's drag, along the aim (radians from +z towards +x).
bool PlayerCommand::MoveBodyForward(float distance, float aim) {
    SELECTED(false);
    return distance > 0.0f && g->MoveBodyBy(player, distance, 0.0, aim);
}
bool PlayerCommand::MoveBodyBackward(float distance, float aim) {
    SELECTED(false);
    return distance > 0.0f && g->MoveBodyBy(player, -distance, 0.0, aim);
}
bool PlayerCommand::MoveBodyLeft(float distance, float aim) {
    SELECTED(false);
    return distance > 0.0f && g->MoveBodyBy(player, 0.0, -distance, aim);
}
bool PlayerCommand::MoveBodyRight(float distance, float aim) {
    SELECTED(false);
    return distance > 0.0f && g->MoveBodyBy(player, 0.0, distance, aim);
}

// Whether the ball may be teed at (x, z): inside the tee box, before the
// golfer's first stroke of the hole.
bool PlayerCommand::MoveInTeeZone(float x, float z) {
    SELECTED(false);
    return g->IsInTeeZone(player, x, z);
}

bool PlayerCommand::IsBodyMoving() {
    SELECTED(false);
    return g->IsBodyWalking(player);
}

// The golfer is still on its way to address a ball at the point.
bool PlayerCommand::IsPlayerLocation(Position* position) {
    SELECTED(false);
    if (!Finite(position) || !g->IsBodyWalking(player)) return false;
    const Vec3 spot = g->AddressSpot(player, ToVec(position));
    const Vec3& to = g->Golfer(player)->body.to;
    return std::hypot(to.x - spot.x, to.z - spot.z) <= EngineGame::kAtBallReach;
}

bool PlayerCommand::IsShotSelected() {
    SELECTED(false);
    return g->IsShotSelected(player);
}
