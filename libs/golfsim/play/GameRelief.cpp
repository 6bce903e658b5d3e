// Relief in an engine game: the drop flow the program drives (begin, lift,
// drop where the golfer stands, re-drop, place, cancel), stroke and distance,
// and computer golfers who drop before their next swing.
#include <cmath>

#include "engine/DebugLog.h"
#include "engine/GameManager.h"
#include "engine/Player.h"
#include "engine/Position.h"
#include "libs/golfsim/play/EngineGame.h"

namespace golfsim::play {
namespace {

bool IsComputer(const CPlayer* p) { return p->IsAIGolfer() || p->IsRemoteAIGolfer(); }

}  // namespace

EngineGame* EngineGame::OfPlayer(const CPlayer* player, int* index) {
    CGameManager* manager = CGameManager::OfKernel();
    EngineGame* g = manager && player ? manager->FindGolfer(player, index) : nullptr;
    return g && !g->IsEnded() ? g : nullptr;
}

bool EngineGame::IsDropRequired(int i) const {
    const PendingDrop* d = round_ ? round_->Drop(i) : nullptr;
    return d && !d->declared;
}

bool EngineGame::IsFreeRelief(int i) const {
    const PendingDrop* d = round_ ? round_->Drop(i) : nullptr;
    return d && d->kind == rules::Relief::Free;
}

bool EngineGame::IsBallUnplayable(int i) const {
    return round_ && round_->IsDropOutside(i);
}

float EngineGame::DropZoneDir(int i) const {
    const PendingDrop* d = round_ ? round_->Drop(i) : nullptr;
    return d ? static_cast<float>(rules::LineDirection(d->area)) : 0.0f;
}

bool EngineGame::AllowsBackDrop(int i, float distance) const {
    const PendingDrop* d = round_ ? round_->Drop(i) : nullptr;
    return d && rules::BackOnLineAt(d->area, round_->HoleGround(), distance);
}

bool EngineGame::BeginDrop(int i) {
    GameGolfer* g = Golfer(i);
    if (!g || !round_ || g->phase == TurnPhase::InFlight) return false;
    if (round_->IsDropPending(i)) return true;
    // A person declares the ball unplayable; a computer golfer never does.
    if (IsComputer(g->player) || !round_->DeclareUnplayable(i)) return false;
    SyncPlayer(i);
    UpdateScene();
    return true;
}

bool EngineGame::PickupBall(int i) { return Golfer(i) && round_ && round_->LiftBall(i); }

bool EngineGame::DropBall(int i) {
    GameGolfer* g = Golfer(i);
    const PendingDrop* d = g && round_ ? round_->Drop(i) : nullptr;
    if (!d) return false;
    // A person drops where it stands; a computer golfer at the rule's spot.
    Vec3 want = d->spot;
    if (!IsComputer(g->player)) {
        const Position* body = g->player->GetBodyPosition();
        if (body && std::isfinite(body->x) && std::isfinite(body->z)) want = Vec3{body->x, body->y, body->z};
    }
    if (!round_->DropBall(i, want)) return false;
    const PendingDrop* left = round_->Drop(i);
    const Vec3 spot = left ? left->spot : round_->GetGolfer(i)->ball;
    AfterRelief(i);
    // The golfer stands where it dropped, so a peer told of the drop drops alike.
    if (left) {
        Position at(static_cast<float>(spot.x), static_cast<float>(spot.y), static_cast<float>(spot.z));
        g->player->UpdatePosition(&at);
    }
    return true;
}

bool EngineGame::FinishDrop(int i) {
    if (!Golfer(i) || !round_) return false;
    SyncPlayer(i);
    UpdateScene();
    // Done once the ball is in play or lies where it must be dropped again.
    return !round_->IsDropPending(i) || round_->IsDropOutside(i);
}

bool EngineGame::CancelDrop(int i) {
    if (!Golfer(i) || !round_ || !round_->CancelDrop(i)) return false;
    SyncPlayer(i);
    UpdateScene();
    return true;
}

bool EngineGame::Redrop(int i) {
    if (!Golfer(i) || !round_ || !round_->Redrop(i)) return false;
    SyncPlayer(i);
    UpdateScene();
    return true;
}

bool EngineGame::PlaceDrop(int i) {
    if (!Golfer(i) || !round_ || !round_->PlaceDrop(i)) return false;
    AfterRelief(i);
    return true;
}

bool EngineGame::MoveToFairwayRelief(int i) {
    if (!Golfer(i) || !round_ || !round_->SettleDrop(i)) return false;
    AfterRelief(i);
    return true;
}

bool EngineGame::ReHit(int i) {
    GameGolfer* g = Golfer(i);
    if (!g || !round_ || g->phase == TurnPhase::InFlight || !round_->ReHit(i)) return false;
    g->trail.clear();
    g->flightMs = 0;
    AfterRelief(i);
    return true;
}

void EngineGame::AfterRelief(int i) {
    GameGolfer* g = Golfer(i);
    if (!g) return;
    if (!round_->IsDropPending(i)) {
        const play::Golfer* rg = round_->GetGolfer(i);
        TypedDebugStrings::GetInstance()->Log(DEBUG_GAME, "Rules: %s in play after relief, %d strokes on hole %d\n",
                                              g->player->GetName(), rg->current.strokes, rg->current.hole);
        // The golfer starts its turn again from the ball in play.
        if (g->phase == TurnPhase::Preshot) g->phase = TurnPhase::Waiting;
        if (g->player->IsAIGolfer()) static_cast<AIGolfer*>(g->player)->MustDropNextSwing(false);
    }
    SyncPlayer(i);
    UpdateScene();
}

}  // namespace golfsim::play
