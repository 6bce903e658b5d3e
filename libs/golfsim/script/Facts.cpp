/*
 * Copies the state of a golfer and a game into a Facts value that script conditions can test.
 * GatherFacts starts from what FactsOf tells of the player, then adds game, round and hole facts
 * as far as each layer exists. A fact that is not set counts as unknown, so an early return yields
 * fewer facts, not zeros.
 */
#include "libs/golfsim/script/Facts.h"

#include <cmath>

#include "engine/GameManager.h"
#include "engine/GolferBody.h"
#include "engine/Player.h"
#include "engine/Position.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/EngineGame.h"

namespace golfsim::script {

bool IsMaleGolfer(CPlayer* player) {
    if (!player) return false;
    const tagGolferBody* body = player->GetBodyTable();
    // Either mark makes the golfer female; without a body table the player's own record decides
    // alone.
    return !(body && (body->flags & GOLFERBODY_FEMALE)) && player->IsMale();
}

int LieValueOf(uint32_t lie) {
    // The first matching bit wins, so hazards outrank surfaces: LIE_BUNKER and LIE_FAIRWAY
    // together give LIEV_BUNKER.
    if (lie & LIE_IN_HOLE) return LIEV_HOLE;
    if (lie & LIE_WATER) return LIEV_WATER;
    if (lie & LIE_OUT_OF_BOUNDS) return LIEV_OOB;
    if (lie & LIE_BUNKER) return LIEV_BUNKER;
    if (lie & LIE_GREEN) return LIEV_GREEN;
    if (lie & LIE_FRINGE) return LIEV_FRINGE;
    if (lie & (LIE_ON_TEE | LIE_TEE_BOX)) return LIEV_TEE;
    if (lie & LIE_FAIRWAY) return LIEV_FAIRWAY;
    if (lie & LIE_ROUGH) return LIEV_ROUGH;
    return LIEV_NONE;
}

Facts FactsOf(CPlayer* player) {
    Facts f;
    if (!player) return f;
    f.name = player->GetName();
    f.Set(Fact::Male, IsMaleGolfer(player) ? 1 : 0);
    f.Set(Fact::Lefty, player->IsLefty() ? 1 : 0);
    return f;
}

Facts GatherFacts(int gameId, int player) {
    Facts f;
    play::EngineGame* game = CGameManager::GameById(gameId);
    play::GameGolfer* golfer = game ? game->Golfer(player) : nullptr;
    if (!golfer) return f;
    // This replaces the whole of f, so it must come before the other facts are set.
    f = FactsOf(golfer->player);
    f.Set(Fact::Golfers, game->NumGolfers());
    f.Set(Fact::Putter, play::Clubs::IsPutter(golfer->club) ? 1 : 0);
    float direction = 0.0f, speed = 0.0f;
    game->GetWind(&direction, &speed);
    f.Set(Fact::Wind, static_cast<int>(std::lround(speed)));
    const play::Round* round = game->GetRound();
    const play::Golfer* g = round ? round->GetGolfer(player) : nullptr;
    if (!g) return f;
    f.course = round->Course().name;
    const int hole = round->HoleNumber();
    if (hole >= 1 && hole <= static_cast<int>(round->Course().holes.size())) {
        const int par = round->Hole().par;
        f.Set(Fact::Hole, hole);
        f.Set(Fact::Par, par);
        f.Set(Fact::Strokes, g->current.strokes);
        f.Set(Fact::ToPar, g->current.strokes - par);
        f.Set(Fact::First, g->current.strokes == 0 ? 1 : 0);
        const auto pin = round->Pin();
        const double yards = std::hypot(g->ball.x - pin.x, g->ball.z - pin.z) / 36.0;
        // Dividing by 36 gives yards, so 5400 becomes 150. The cap comes before the rounding to
        // keep the value inside int, and a distance that is not finite leaves the fact unknown.
        if (std::isfinite(yards)) f.Set(Fact::Yards, static_cast<int>(std::lround(std::min(yards, 100000.0))));
    }
    f.Set(Fact::Holed, g->current.holed ? 1 : 0);
    f.Set(Fact::Lie, g->current.holed ? LIEV_HOLE : LieValueOf(g->lie));
    const double hit = golfer->distanceHit / 36.0;
    if (std::isfinite(hit)) f.Set(Fact::Hit, static_cast<int>(std::lround(std::min(std::max(hit, 0.0), 100000.0))));
    return f;
}

}  // namespace golfsim::script
