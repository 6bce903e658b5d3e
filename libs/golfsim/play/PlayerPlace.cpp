// CPlayer's questions and moves about where the golfer and its ball are;
// a golfer playing in an engine game is answered from its game.
#include <cmath>

#include "engine/Course.h"
#include "engine/GameManager.h"
#include "engine/GolfBall.h"
#include "engine/Player.h"
#include "libs/golfsim/play/EngineGame.h"

namespace {

golfsim::play::EngineGame* GameOf(const CPlayer* player, int* index) {
    CGameManager* games = CGameManager::OfKernel();
    return games ? games->FindGolfer(player, index) : nullptr;
}

}  // namespace

void CPlayer::UpdateBodyPosition(const Position* p, bool walk, bool alsoWait, bool addressBall) {
    if (!p || !std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) return;
    if (alsoWait) UpdateWaitPosition(p);
    int i = -1;
    golfsim::play::EngineGame* game = GameOf(this, &i);
    const golfsim::play::Round* round = game ? game->GetRound() : nullptr;
    const golfsim::play::Golfer* rg = round ? round->GetGolfer(i) : nullptr;
    if (!rg || !round->IsHolePlaying()) {
        UpdatePosition(p);
        return;
    }
    game->SendBody(i, golfsim::play::Vec3{p->x, p->y, p->z}, walk, addressBall);
    // Only the golfer's own position changes here (a relief may have set
    // the ball's position in the record ahead of the game).
    const golfsim::play::Vec3 now = game->BodyNow(i);
    Position body(static_cast<float>(now.x), static_cast<float>(now.y), static_cast<float>(now.z));
    body.SetAttribute(p->attributes);
    UpdatePosition(&body);
}

bool CPlayer::IsBallOnTee() {
    if (CGolfBall* b = GetGolfBall()) return b->BallIsOnTee();
    return GetStrokesThisHole() == 0 && GetBallPosition()->OnTeeBox();
}

float CPlayer::GetDistanceFromHole(bool straight) {
    CHole* hole = GetCurrentHole();
    const APosition* pin = hole ? hole->PinPosition() : nullptr;
    if (!pin) return 0.0f;
    const Position* ball = GetBallPosition();
    const double dx = ball->x - pin->x, dy = straight ? ball->y - pin->y : 0.0, dz = ball->z - pin->z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
}

CHole* CPlayer::GetCurrentHole() {
    CCourse* c = CurrentCourse(nullptr);
    if (!c || hole <= 0) return nullptr;
    const int holes = c->GetNumHoles();
    // A practice round plays the course's practice areas as the holes after
    // its last: such a number is the area itself.
    if (hole > holes) {
        int i = -1;
        const golfsim::play::EngineGame* game = GameOf(this, &i);
        const golfsim::play::Round* round = game ? game->GetRound() : nullptr;
        if (round && hole <= static_cast<int>(round->Course().holes.size()))
            if (CHole* area = c->Hole(hole)) return area;
    }
    // Extra holes past the last fold onto the course's holes.
    return holes > 0 ? c->Hole((hole - 1) % holes + 1) : nullptr;
}

void CPlayer::CopyGameBase(BasePlayer* to) const {
    if (!to || to == static_cast<const BasePlayer*>(this)) return;
    const PlayerTraits traits = *to;
    *to = static_cast<const BasePlayer&>(*this);
    static_cast<PlayerTraits&>(*to) = traits;
}
