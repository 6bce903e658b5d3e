// The golfers' figures and balls in an engine game: where each golfer
// stands, its walk to the ball between shots, the moves the person makes
// (teeing elsewhere in the tee box, placing the golfer by hand), each
// golfer's ball object, and the tees and divots the shots leave.
#include <algorithm>
#include <cmath>

#include "engine/AIAbility.h"
#include "engine/Course.h"
#include "engine/DebugLog.h"
#include "engine/GolfBall.h"
#include "engine/Player.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/platform.h"

namespace golfsim::play {
namespace {

constexpr double kStance = view::kAddressStance;
// Lies a golfer may not be put on by hand.
constexpr uint32_t kNoStandLies = LIE_OUT_OF_BOUNDS | LIE_WATER;

double Horizontal(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Position ToPosition(const Vec3& v, uint32_t lie) {
    Position p(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
    p.SetAttribute(lie);
    return p;
}

}  // namespace

// ---- where the golfer stands ----

// The golfer's position is the spot it plays from: its ball's point when
// it addresses the ball. The figure stands beside it (Feet).
Vec3 EngineGame::AddressSpot(int, const Vec3& ball) const {
    Vec3 at = ball;
    flight::GroundSample s;
    if (round_ && round_->IsHolePlaying() && round_->HoleGround().At(at.x, at.z, &s)) at.y = s.height;
    return at;
}

Vec3 EngineGame::Feet(int i, const Vec3& spot) const {
    const CPlayer* p = golfers_[static_cast<size_t>(i)].player;
    const double aim = p->AimAngle();
    const double side = p->IsLefty() ? -kStance : kStance;  // a left-hander stands across the line
    Vec3 at{spot.x - side * std::cos(aim), spot.y, spot.z + side * std::sin(aim)};
    flight::GroundSample s;
    if (round_ && round_->IsHolePlaying() && round_->HoleGround().At(at.x, at.z, &s)) at.y = s.height;
    return at;
}

Vec3 EngineGame::AddressSpot(int i) const {
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    return rg ? AddressSpot(i, rg->ball) : Vec3{};
}

Vec3 EngineGame::BodyNow(int i) {
    GameGolfer::Body& b = golfers_[static_cast<size_t>(i)].body;
    if (!b.walking) return b.at;
    const DWORD elapsed = platform::Now() - b.walkStart;
    if (elapsed >= b.walkMs) {
        b.walking = false;
        b.at = b.to;
        return b.at;
    }
    const double t = static_cast<double>(elapsed) / static_cast<double>(b.walkMs);
    Vec3 p{b.at.x + (b.to.x - b.at.x) * t, 0, b.at.z + (b.to.z - b.at.z) * t};
    flight::GroundSample s;
    p.y = round_ && round_->IsHolePlaying() && round_->HoleGround().At(p.x, p.z, &s)
              ? s.height
              : b.at.y + (b.to.y - b.at.y) * t;
    return p;
}

bool EngineGame::IsBodyWalking(int i) {
    if (i < 0 || i >= NumGolfers()) return false;
    BodyNow(i);
    return golfers_[static_cast<size_t>(i)].body.walking;
}

void EngineGame::PlaceBody(int i, const Vec3& at, bool byHand) {
    GameGolfer& g = golfers_[static_cast<size_t>(i)];
    g.body.walking = false;
    g.body.at = g.body.to = at;
    g.body.placed = true;
    g.body.byHand = byHand;
    if (const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr) g.body.byHandBall = rg->ball;
}

void EngineGame::WalkBody(int i, const Vec3& to, bool byHand) {
    GameGolfer& g = golfers_[static_cast<size_t>(i)];
    // Unseen golfers, golfers not yet anywhere and computer golfers in
    // accelerated play are put there at once.
    const bool hurried = AIValues::AcceleratePlay() && (g.player->IsAIGolfer() || g.player->IsRemoteAIGolfer());
    if (!IsViewed() || !g.body.placed || hurried) {
        PlaceBody(i, to, byHand);
        return;
    }
    Vec3 from = BodyNow(i);
    const double d = Horizontal(from, to);
    const double longest = kWalkInchesPerSecond * kMaxWalkMs / 1000.0;
    if (d < 1.0) {
        PlaceBody(i, to, byHand);
        return;
    }
    // A long way off: the walk shown is its last stretch.
    if (d > longest) {
        const double k = longest / d;
        from = Vec3{to.x + (from.x - to.x) * k, to.y, to.z + (from.z - to.z) * k};
    }
    g.body.at = from;
    g.body.to = to;
    g.body.walking = true;
    g.body.walkStart = platform::Now();
    g.body.walkMs = static_cast<DWORD>(std::max(1.0, std::min(d, longest) / kWalkInchesPerSecond * 1000.0));
    // A script can wait for the walk on screen ("walk NAME").
    platform::ReportScriptMark("walk " + std::string(g.player->GetName()));
    g.body.placed = true;
    g.body.byHand = byHand;
    if (const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr) g.body.byHandBall = rg->ball;
}

void EngineGame::FinishWalk(int i) {
    if (i < 0 || i >= NumGolfers()) return;
    GameGolfer::Body& b = golfers_[static_cast<size_t>(i)].body;
    if (!b.walking) return;
    b.walking = false;
    b.at = b.to;
}

void EngineGame::SendBody(int i, const Vec3& at, bool walk, bool addressBall) {
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    if (!rg) return;
    const bool toBall = addressBall && Horizontal(at, rg->ball) <= kAtBallReach;
    const Vec3 to = toBall ? AddressSpot(i) : at;
    if (walk)
        WalkBody(i, to, !toBall);
    else
        PlaceBody(i, to, !toBall);
}

// The figure: where it walks or stands by hand, else at its ball (square to
// the aim) except while its shot is under way (it stays where it played).
void EngineGame::SyncBody(int i) {
    GameGolfer& g = golfers_[static_cast<size_t>(i)];
    const play::Golfer* rg = round_->GetGolfer(i);
    const bool shotUnderWay = g.phase == TurnPhase::InFlight || g.phase == TurnPhase::Postshot;
    if (g.body.byHand && Horizontal(g.body.byHandBall, rg->ball) > 0.5) g.body.byHand = false;
    Vec3 at = BodyNow(i);  // also ends a walk that is over
    if (!g.body.placed || (!shotUnderWay && !g.body.byHand && !g.body.walking)) {
        PlaceBody(i, AddressSpot(i), false);
        at = g.body.at;
    }
    uint32_t lie = rg->lie;
    flight::GroundSample s;
    if (round_->IsHolePlaying() && round_->HoleGround().At(at.x, at.z, &s)) lie = s.lie;
    const Position body = ToPosition(at, lie);
    g.player->UpdatePosition(&body);
}

void EngineGame::StepBodies() {
    if (!round_ || !round_->IsHolePlaying()) return;
    for (int i = 0; i < NumGolfers(); ++i) {
        GameGolfer& g = golfers_[static_cast<size_t>(i)];
        if (!g.body.walking) continue;
        SyncBody(i);
    }
    if (tees_) tees_->Step();
    if (divots_) divots_->Step();
}

// ---- the person's moves ----

bool EngineGame::MoveToPosition(int i, const Vec3& point) {
    GameGolfer* g = Golfer(i);
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    if (!g || !rg || !round_->IsHolePlaying() || !Finite(point) || g->phase == TurnPhase::InFlight) return false;
    Vec3 ball = point;
    if (g->body.moveToBall) ball = rg->ball;
    g->body.moveToBall = false;
    if (round_->LieAt(ball) & kNoStandLies) return false;
    const bool own = Horizontal(ball, rg->ball) <= kAtBallReach;
    WalkBody(i, AddressSpot(i, own ? rg->ball : ball), !own);
    SyncBody(i);
    UpdateScene();
    return true;
}

bool EngineGame::MoveBodyBy(int i, double forward, double right, double aim) {
    GameGolfer* g = Golfer(i);
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    if (!g || !rg || !round_->IsHolePlaying() || g->phase == TurnPhase::InFlight) return false;
    if (!std::isfinite(forward) || !std::isfinite(right) || !std::isfinite(aim)) return false;
    if (forward == 0.0 && right == 0.0) return false;
    // At its ball on the tee before the hole's first stroke the golfer takes
    // the ball along: it tees elsewhere in the tee box, never outside it.
    const bool teeing = rg->current.strokes == 0 && !g->body.byHand && (rg->lie & LIE_TEE_BOX);
    if (teeing) FinishWalk(i);
    const Vec3 from = teeing ? rg->ball : BodyNow(i);
    Vec3 to{from.x + forward * std::sin(aim) + right * std::cos(aim), from.y,
            from.z + forward * std::cos(aim) - right * std::sin(aim)};
    if (teeing) {
        if (!MoveBallTo(i, to)) return false;
        FinishWalk(i);
        SyncPlayer(i);
        UpdateScene();
        return true;
    }
    if (Horizontal(to, rg->ball) > kHandReach) return false;
    flight::GroundSample s;
    if (!round_->HoleGround().At(to.x, to.z, &s) || (s.lie & kNoStandLies)) return false;
    to.y = s.height;
    PlaceBody(i, to, true);
    SyncBody(i);
    UpdateScene();
    return true;
}

bool EngineGame::IsInTeeZone(int i, double x, double z) const {
    if (i < 0 || i >= NumGolfers() || !round_ || !round_->IsHolePlaying()) return false;
    const play::Golfer* rg = round_->GetGolfer(i);
    if (!rg || rg->current.strokes != 0 || rg->Finished()) return false;
    if (golfers_[static_cast<size_t>(i)].phase == TurnPhase::InFlight) return false;
    if (!std::isfinite(x) || !std::isfinite(z)) return false;
    return (round_->LieAt(Vec3{x, 0, z}) & LIE_TEE_BOX) != 0;
}

bool EngineGame::MoveBallTo(int i, const Vec3& at) {
    if (!Finite(at) || !IsInTeeZone(i, at.x, at.z)) return false;
    const Vec3 was = round_->GetGolfer(i)->ball;
    if (!round_->PlaceBall(i, at)) return false;
    GameGolfer& g = golfers_[static_cast<size_t>(i)];
    if (g.phase == TurnPhase::Preshot) {
        // Still aimed at the pin from the new spot.
        const Vec3 pin = round_->Pin(), ball = round_->GetGolfer(i)->ball;
        g.player->AimAngle(static_cast<float>(std::atan2(pin.x - ball.x, pin.z - ball.z)), 0);
    }
    const Vec3 b = round_->GetGolfer(i)->ball;
    // Its tee goes along with it.
    if (tees_)
        tees_->Shift(APosition(static_cast<float>(was.x), static_cast<float>(was.y), static_cast<float>(was.z)),
                     APosition(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z)));
    TypedDebugStrings::GetInstance()->Log(DEBUG_GAME, "Tee: %s tees the ball at (%.1f, %.1f)\n", g.player->GetName(),
                                          b.x, b.z);
    // The golfer walks over to its ball.
    WalkBody(i, AddressSpot(i), false);
    SyncPlayer(i);
    UpdateScene();
    return true;
}

bool EngineGame::IsShotSelected(int i) const {
    const int t = TeamOf(i);
    if (t < 0 || !round_ || round_->IsTeamChoiceOpen(t) || static_cast<size_t>(t) >= teams_.size() ||
        !teams_[static_cast<size_t>(t)])
        return false;
    const std::vector<int> members = round_->TeamMembers(t);
    const int line = teams_[static_cast<size_t>(t)]->PeekShotSelection();
    return line >= 0 && static_cast<size_t>(line) < members.size() && members[static_cast<size_t>(line)] == i;
}

// ---- balls, tees and divots ----

void EngineGame::MakeBalls() {
    tees_ = std::make_shared<Tee1Manager>();
    divots_ = std::make_shared<Divot1Manager>();
    for (GameGolfer& g : golfers_) {
        g.ball = std::make_shared<CGolfBall>(g.player, false);
        g.player->HoldGolfBall(g.ball);
    }
}

CGolfBall* EngineGame::BallOf(int i) {
    GameGolfer* g = Golfer(i);
    return g ? g->ball.get() : nullptr;
}

void EngineGame::SyncBall(int i) {
    GameGolfer& g = golfers_[static_cast<size_t>(i)];
    CGolfBall* ball = g.ball.get();
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    if (!ball || !rg) return;
    const bool flying = g.phase == TurnPhase::InFlight && !g.trail.empty();
    if (flying && !ball->BallInFlight()) ball->BallAtImpact(1);
    if (!flying && ball->BallInFlight()) ball->BallAtImpact(0);
    const Vec3 b = ShownBall(i);
    const Position at = ToPosition(b, flying ? 0u : rg->lie);
    ball->BallMove(&at);
    ball->SetEndPosition(ToPosition(rg->ball, rg->lie));
    if (rg->current.holed || rg->current.pickedUp || rg->eliminated || rg->suspended) {
        if (ball->BallInPlay() && !flying) ball->PickupBall();
        return;
    }
    // A ball struck is in play; a lifted one comes back at its golfer's
    // turn (StartTurn), so a team's other balls and a ball lifted for a
    // drop stay off the course until then.
    if (!ball->BallInPlay() && flying) ball->PlaceBall();
    // On the tee box before the golfer's first stroke the ball sits on a tee.
    const bool teed = rg->current.strokes == 0 && (rg->lie & LIE_TEE_BOX) != 0;
    if (ball->BallIsOnTee() != teed && !flying) ball->SetOnTee(teed);
}

}  // namespace golfsim::play

namespace golfsim::play {

void EngineGame::WalkToBall(int i) {
    GameGolfer* g = Golfer(i);
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    if (!g || !rg || !round_->IsHolePlaying() || rg->Finished()) return;
    const Vec3 pin = round_->Pin();
    g->player->AimAngle(static_cast<float>(std::atan2(pin.x - rg->ball.x, pin.z - rg->ball.z)), 0);
    WalkBody(i, AddressSpot(i), false);
    SyncPlayer(i);
}

void EngineGame::LeaveDebris(int i) {
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    if (!rg) return;
    const ShotRecord& shot = rg->lastShot;
    if (shot.outcome == ShotOutcome::Missed) return;
    const APosition from(static_cast<float>(shot.from.x), static_cast<float>(shot.from.y),
                         static_cast<float>(shot.from.z));
    const float aim = golfers_[static_cast<size_t>(i)].player->AimAngle();
    // A tee shot knocks its tee forward; an iron from the turf cuts a divot.
    if (tees_ && (shot.fromLie & LIE_TEE_BOX) && rg->beforeLastShot.strokes == 0 && !Clubs::IsPutter(shot.club))
        tees_->Strike(from, aim, 120.0f);
    const uint32_t turf = LIE_FAIRWAY | LIE_ROUGH | LIE_WEED_ROUGH | LIE_TEE_BOX;
    if (divots_ && Clubs::IsIronType(shot.club) && (shot.fromLie & turf) && !(shot.fromLie & LIE_GREEN)) {
        // The divot is cut just ahead of where the ball lay.
        const APosition cut(from.x + 3.0f * std::sin(aim), from.y, from.z + 3.0f * std::cos(aim));
        divots_->Move(cut);
        divots_->Strike(cut, aim, 90.0f);
    }
}

}  // namespace golfsim::play
