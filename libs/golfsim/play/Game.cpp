// The engine games: one round per pairing over the loaded course, the
// golfers taken from the game settings' selected players.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/BaseUtil.h"
#include "engine/Course.h"
#include "engine/CourseData.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/DebugLog.h"
#include "engine/GolfBall.h"
#include "engine/GolfCommand.h"
#include "engine/Stats.h"
#include "libs/golfsim/play/EngineGame.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/GolferBody.h"
#include "engine/LoadStatus.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GameDecider.h"
#include "libs/golfsim/play/ShotShape.h"
#include "engine/ScriptCommand.h"
#include "libs/golfsim/view/BodyMotions.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/GolferLooks.h"
#include "platform/platform.h"

namespace golfsim::play {
namespace {

constexpr double kStimp = 10.0;

// Hole numbers of four rounds (1..72) fold onto the course's holes.
int CourseHole(int hole, int holes) {
    if (hole < 1 || holes < 1) return 0;
    return (hole - 1) % holes + 1;
}

CCourse* LoadedCourse() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourseManager* courses = kernel ? kernel->CourseManager() : nullptr;
    return courses ? courses->GetCourse() : nullptr;
}

// Adds the round's holes (and the finished rounds) to the course's
// statistics, "{guid}.sta" in the install folder, at the end of the round
// together with the golfers' files.
void RecordCourseStatsFile(const coursestore::CourseDef& course, const GUID& guid,
                           const std::vector<HoleResult>& holes, const std::vector<int>& rounds) {
    if (holes.empty()) return;
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourseManager* courses = kernel ? kernel->CourseManager() : nullptr;
    CourseInfoC* info = courses ? courses->FindCourse(guid) : nullptr;
    if (!info) return;
    char name[64] = {};
    const char* file = info->GetGUIDFile(name, "sta");
    if (!file || !*file) return;
    int par = 0;
    long long yards = 0;
    for (const coursestore::HoleDef& h : course.holes) {
        par += h.par;
        yards += h.yards[0];
    }
    CourseStats::AddPendingRound(file, holes, rounds, par, static_cast<int>(std::min<long long>(yards, 0x7FFFFFFF)));
}

}  // namespace

void EngineGame::RecordCourseStats(const std::vector<HoleResult>& holes, const std::vector<int>& rounds) {
    if (!settings_ || !course_) return;
    RecordCourseStatsFile(*course_, settings_->CourseGuid(), holes, rounds);
}

EngineGame::EngineGame(int pairing, CGameSettings* settings, std::shared_ptr<const coursestore::CourseDef> course)
    : pairing_(pairing), settings_(settings), course_(std::move(course)), rng_(kBaseSeed + static_cast<uint64_t>(pairing)) {}

EngineGame::~EngineGame() = default;

bool EngineGame::Build(std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (!settings_ || !course_ || course_->holes.empty()) return fail("no course is loaded");
    // A round left before its end keeps none of its course figures.
    CourseStats::DropPendingRounds();
    CGameSettings::PlayerArray* selected = settings_->GetSelectedPlayers();
    for (int i = 0; selected && i < selected->GetSize(); ++i) {
        PlayerReference* ref = selected->GetAt(i);
        CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        if (!p || p->Pairing(-1) != pairing_) continue;
        GameGolfer g;
        g.player = p;
        p->MakeBody();  // the skeleton takes the shot setup and the hand
        if (p->IsAIGolfer() && !p->IsRemote()) {
            const AIAbilityVal& ability = static_cast<AIGolfer*>(p)->GetAIAbility()->values.base.values;
            g.decider = MakeComputerGolfer(ability);
            // At the swing record's precision: a peer replays the swing with it.
            g.profile = ComputerProfile(ability);
        } else if (auto* career = dynamic_cast<CareerPlayer*>(p); career && !p->IsRemote()) {
            g.profile = CareerProfileOf(*career);
        }
        golfers_.push_back(std::move(g));
    }
    if (golfers_.empty()) return fail("the pairing has no golfers");

    const int holes = static_cast<int>(course_->holes.size());
    RoundSettings rs;
    rs.firstHole = CourseHole(settings_->FirstHoleNumber(), holes);
    rs.lastHole = CourseHole(settings_->LastHoleNumber(), holes);
    if (rs.firstHole < 1) rs.firstHole = 1;
    if (rs.lastHole < rs.firstHole) rs.lastHole = holes;
    // Practice goes to any of the course's holes and to its practice areas,
    // which the round plays as the holes after the last (19 to 21 on a
    // course of 18). It starts on the settings' practice area when one is
    // chosen, else on the first hole of the settings (StartGame).
    std::shared_ptr<const coursestore::CourseDef> played = course_;
    practiceStart_ = 0;
    if (settings_->IsPracticeGame()) {
        if (!course_->areas.empty() && holes == coursestore::kMaxHoles) {
            auto withAreas = std::make_shared<coursestore::CourseDef>(*course_);
            withAreas->areas.clear();
            for (const coursestore::HoleDef& a : course_->areas) {
                if (a.number != static_cast<int>(withAreas->holes.size()) + 1) break;
                withAreas->holes.push_back(a);
            }
            played = std::move(withAreas);
        }
        const int span = static_cast<int>(played->holes.size());
        const int wanted = settings_->PracticeHole();
        practiceStart_ = wanted > holes && wanted <= span ? wanted : rs.firstHole;
        rs.firstHole = 1;
        rs.lastHole = span;
    }
    // Tournament tees (the back tees) when the settings say so for all,
    // else the pairing plays the tees of its first golfer.
    const int tee = settings_->AllTournTee() ? coursestore::kTees - 1 : golfers_.front().player->GetTee(false);
    rs.tee = tee >= 0 && tee < coursestore::kTees ? tee : coursestore::kTees - 1;
    // The settings' gimme distance is in inches (the setup page prints it so).
    rs.gimmeInches = settings_->GimmieDistance();
    // The program's controls offer and take the gimme.
    rs.autoGimme = false;
    for (int h = 1; h <= static_cast<int>(played->holes.size()); ++h) {
        const int count = static_cast<int>(played->holes[h - 1].pins.size());
        rs.pins.push_back(count > 0 ? settings_->PinPlacementIndex(h) % count : 0);
    }
    if (CCourse* c = LoadedCourse()) windMph_ = Vec3{c->GetWindX(), 0, c->GetWindZ()};
    else windMph_ = Vec3{course_->windX, 0, course_->windZ};
    rs.windMph = windMph_;
    const float scale = settings_->GreenSpeedScale();
    rs.stimp = std::isfinite(scale) && scale >= 0.5f && scale <= 1.5f ? kStimp * scale : kStimp;
    // Conditions count from 1; a value outside (an open condition that was
    // never drawn) plays the normal one.
    const int rough = settings_->RoughLength(), green = settings_->GreenCond();
    rs.roughLength = rough >= 1 && rough <= 3 ? rough : RoundSettings{}.roughLength;
    rs.greenCondition = green >= 1 && green <= 5 ? green : RoundSettings{}.greenCondition;
    rs.seed = kBaseSeed + static_cast<uint64_t>(pairing_);
    round_ = Round::Create(played, rs, error);
    if (!round_) return false;
    typeOfPlay_ = settings_->TypeOfPlay();
    round_->SetOneShot(typeOfPlay_ == 14);
    switch (typeOfPlay_) {
        case 11: round_->SetTeamPlay(TeamPlay::Scramble); break;
        case 4: round_->SetTeamPlay(TeamPlay::Greensomes); break;
        case 12: round_->SetTeamPlay(TeamPlay::Alternate); break;
        default: break;
    }
    for (GameGolfer& g : golfers_) {
        const bool human = !g.player->IsAIGolfer() && !g.player->IsRemoteAIGolfer();
        // The golfer's own clubs; a bag without a putter (an older record)
        // plays the standard bag.
        uint32_t bag = 0;
        for (int c = 0; c < Clubs::kCount; ++c)
            if (g.player->ClubExists(c)) bag |= 1u << c;
        if (bag && !(bag & (1u << Clubs::kPutter))) bag = Clubs::StandardBag();
        const int index = round_->AddGolfer(g.player->GetName(), human, g.profile.power, nullptr, bag);
        round_->SetProfile(index, g.profile);
        // The HUD's club distances are the golfer's own.
        if (ClubCaddie* caddie = g.player->GetCaddie()) caddie->SetGolfer(CaddyGolferOf(g.profile));
        TypedDebugStrings::GetInstance()->Log(
            DEBUG_GAME, "Golfer %s: power %.3f, accuracy %.2f, distance control %.2f, recovery %.2f, putting %.2f%s\n",
            g.player->GetName(), g.profile.power, g.profile.accuracy, g.profile.distanceControl, g.profile.recovery,
            g.profile.putting, g.profile.equipment ? ", own equipment" : "");
        // Relief is taken through the program's drop flow (GameRelief.cpp).
        round_->SetHandDrops(index, true);
        // The golfer's side, numbered in the order the teams first appear.
        if (CTeam* team = g.player->GetTeam()) {
            auto at = std::find(teams_.begin(), teams_.end(), team);
            if (at == teams_.end()) at = teams_.insert(teams_.end(), team);
            round_->SetTeam(index, static_cast<int>(at - teams_.begin()));
            team->SetShotChoice(false, 0);
        }
    }
    holeNumber_ = practiceStart_ > 0 ? practiceStart_ : rs.firstHole;
    MakeBalls();
    return true;
}

GameGolfer* EngineGame::Golfer(int i) {
    return i >= 0 && i < NumGolfers() ? &golfers_[static_cast<size_t>(i)] : nullptr;
}

int EngineGame::IndexOf(const CPlayer* player) const {
    for (int i = 0; i < NumGolfers(); ++i)
        if (player && golfers_[static_cast<size_t>(i)].player == player) return i;
    return -1;
}

bool EngineGame::StartGame(LoadStatus* status) {
    if (!round_ || started_) return false;
    const int first = practiceStart_ > 0 ? practiceStart_ : round_->Settings().firstHole;
    if (CCourse* c = LoadedCourse()) {
        if (!c->PreloadData(first, status)) return false;
    } else if (status && (!status->SetProgress(1.0f) || status->IsCancelled())) {
        return false;
    }
    if (!round_->StartGame()) return false;
    if (practiceStart_ > 0 && !round_->SetHoleNumber(practiceStart_)) return false;
    started_ = true;
    holeNumber_ = round_->HoleNumber();
    for (GameGolfer& g : golfers_) {
        g.player->CurrentCourse(LoadedCourse());
        g.player->SetEndOfRound(false);
    }
    return true;
}

bool EngineGame::StartHole() {
    if (!round_ || !started_ || ended_) return false;
    if (!round_->StartHole()) return false;
    holeNumber_ = round_->HoleNumber();
    FormatsAtStartHole();
    if (CCourse* c = LoadedCourse()) c->LoadHole(holeNumber_);
    if (tees_) tees_->Clear();
    if (divots_) divots_->Clear();
    for (int i = 0; i < NumGolfers(); ++i) {
        GameGolfer& g = golfers_[static_cast<size_t>(i)];
        g.phase = TurnPhase::Waiting;
        // Each golfer starts the hole at its ball on the tee.
        g.body = GameGolfer::Body{};
        if (g.ball) g.ball->PlaceBall();
        g.trail.clear();
        g.flightMs = 0;
        g.distanceHit = 0;
        g.club = 0;
        g.player->ResetStrokes();
        g.player->hole = holeNumber_;
        g.player->SetFinishedTurn(false);
        g.player->SetPostshot();
        SyncPlayer(i);
        const play::Golfer* rg = round_->GetGolfer(i);
        if (tees_ && rg && (rg->lie & LIE_TEE_BOX))
            tees_->Move(APosition(static_cast<float>(rg->ball.x), static_cast<float>(rg->ball.y),
                                  static_cast<float>(rg->ball.z)));
    }
    UpdateScene();
    return true;
}

bool EngineGame::PlayHole() {
    if (!round_ || !round_->IsHolePlaying()) return false;
    bool turnOpen = false;
    for (int i = 0; i < NumGolfers(); ++i) {
        IsBallInFlight(i);  // lands the balls whose flight is over
        const TurnPhase p = golfers_[static_cast<size_t>(i)].phase;
        if (p == TurnPhase::InFlight || p == TurnPhase::Postshot) turnOpen = true;
    }
    StepBodies();
    UpdateScene();
    // A practice hole is left only for another hole (SetHoleNumber): a holed
    // ball waits for the person to go on or to try again.
    return turnOpen || !round_->IsHoleOver() || practiceStart_ > 0;
}

bool EngineGame::FinishHole() {
    if (!round_) return false;
    for (int i = 0; i < NumGolfers(); ++i) WaitForBall(i);
    // A game nobody watches is played out to the end of the hole: every
    // golfer's remaining shots, each golfer picking up at the stroke limit.
    if (!IsViewed()) {
        const int bound = NumGolfers() * (round_->Settings().maxStrokes + 2);
        for (int n = 0; n < bound && !round_->IsHoleOver(); ++n) {
            SettleTeamChoices();
            const int next = round_->NextToPlay();
            if (next < 0 || !PlayUnseenTurn(next)) break;
        }
    }
    if (!round_->IsHoleOver()) return false;
    FormatsAtFinishHole();
    if (!round_->FinishHole()) return false;
    const int max = round_->Settings().maxStrokes;
    // A round is counted once: the extra holes of an extended round end it
    // again, their holes count but the round does not. The course's record
    // takes a round's holes with the round, so its per-round figures hold
    // only finished rounds; extra holes stay out of it.
    const bool countRound = round_->IsEndOfRound() && !roundCounted_;
    std::vector<int> courseRounds;
    for (int i = 0; i < NumGolfers(); ++i) {
        GameGolfer& g = golfers_[static_cast<size_t>(i)];
        const play::Golfer* rg = round_->GetGolfer(i);
        if (!rg || rg->holes.empty() || rg->eliminated) continue;
        const HoleScore& h = rg->holes.back();
        const int score = h.Score(max);
        CPlayer* p = g.player;
        p->SetStrokesThisHole(score);
        p->SetPuttsThisHole(h.putts);
        p->SetStrokesEntry(h.hole - 1, static_cast<unsigned>(score));
        p->AddToTotalScore(HoleScoreValue(typeOfPlay_, score, h.par));  // the round so far
        const HoleResult r = h.Result(max);
        if (HoleStats* hs = p->GetHoleStats(h.hole)) hs->AddHole(r);
        if (HoleStats* rs = p->GetHoleStats(0)) rs->AddHole(r);
        if (PlayerStats* life = p->GetStats()) {
            life->AddHole(r);
            if (countRound) life->AddRound(rg->TotalStrokes(max));
        }
        if (!roundCounted_) roundHoles_.push_back(r);
        if (countRound) courseRounds.push_back(rg->TotalStrokes(max));
        g.phase = TurnPhase::Waiting;
    }
    if (countRound) {
        roundCounted_ = true;
        RecordCourseStats(roundHoles_, courseRounds);
        roundHoles_.clear();
    }
    FormatsAfterFinishHole();
    if (round_->IsEndOfRound())
        for (GameGolfer& g : golfers_) g.player->SetEndOfRound(true);
    else
        holeNumber_ = round_->HoleNumber();
    return true;
}

bool EngineGame::EndGame() {
    if (!round_ || !started_ || ended_) return false;
    for (int i = 0; i < NumGolfers(); ++i) WaitForBall(i);
    round_->EndGame();
    ended_ = true;
    for (GameGolfer& g : golfers_) g.player->SetEndOfRound(true);
    return true;
}

bool EngineGame::SetHoleNumber(int hole) {
    if (!round_) return false;
    const int h = CourseHole(hole, static_cast<int>(round_->Course().holes.size()));
    if (h < round_->Settings().firstHole || h > round_->Settings().lastHole) return false;
    LeavePracticeHole();  // practice goes to another hole at any time
    if (round_->IsHolePlaying() || round_->IsEndOfRound()) return false;
    if (started_ && !round_->SetHoleNumber(h)) return false;
    holeNumber_ = h;
    return true;
}

int EngineGame::HoleNumber() const { return round_ && started_ ? round_->HoleNumber() : holeNumber_; }

bool EngineGame::IsViewed() const { return settings_ && settings_->WatchGroup() == pairing_; }

int EngineGame::CurrentPlayer() const {
    const int mid = MidTurn(-1);
    if (mid >= 0) return mid;
    return round_ ? round_->NextToPlay() : -1;
}

int EngineGame::ViewedPlayer() const {
    if (!IsViewed()) return -1;
    if (viewedPlayer_ >= 0 && viewedPlayer_ < NumGolfers()) return viewedPlayer_;
    // The golfer in the middle of a turn stays on screen until it ends.
    const int current = CurrentPlayer();
    return current >= 0 ? current : 0;
}

void EngineGame::SetViewedPlayer(int i) {
    viewedPlayer_ = i >= 0 && i < NumGolfers() ? i : -1;
    for (int j = 0; j < NumGolfers(); ++j)
        golfers_[static_cast<size_t>(j)].player->SetViewedCount(j == viewedPlayer_ ? 1 : 0);
}

void EngineGame::GetWind(float* direction, float* speed) const {
    *speed = static_cast<float>(std::hypot(windMph_.x, windMph_.z));
    *direction = *speed > 0 ? static_cast<float>(std::atan2(windMph_.x, windMph_.z)) : 0.0f;
}

void EngineGame::SetWind(float direction, float speed) {
    if (!std::isfinite(direction) || !std::isfinite(speed) || speed < 0) return;
    windMph_ = Vec3{speed * std::sin(direction), 0, speed * std::cos(direction)};
    if (round_) round_->SetWind(windMph_);
}

Vec3 EngineGame::ShownBall(int i) {
    GameGolfer& g = golfers_[static_cast<size_t>(i)];
    if (g.phase == TurnPhase::InFlight && !g.trail.empty()) {
        const DWORD elapsed = platform::Now() - g.flightStart;
        const size_t k = std::min<size_t>(elapsed / kTrailStepMs, g.trail.size() - 1);
        return g.trail[k];
    }
    const play::Golfer* rg = round_->GetGolfer(i);
    return rg ? rg->ball : Vec3{};
}

void EngineGame::SyncPlayer(int i) {
    GameGolfer* g = Golfer(i);
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    if (!g || !rg) return;
    CPlayer* p = g->player;
    const bool flying = g->phase == TurnPhase::InFlight;
    const Vec3 b = ShownBall(i);
    Position ball(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z));
    ball.SetAttribute(flying ? 0u : rg->lie);
    p->UpdateBallPosition(&ball);
    // Until its turn is over the golfer stays where it played from (the
    // shot's length is measured from there); then it goes to its ball.
    SyncBody(i);
    SyncBall(i);
    p->hole = rg->current.hole;
    p->SetStrokesThisHole(rg->current.strokes);
    p->SetPuttsThisHole(rg->current.putts);
    p->SetLastSwingOutOfBounds(rg->lastShot.outcome == ShotOutcome::OutOfBounds);
}

namespace {

// An idle motion the scripts ask for waits this long after the last one.
constexpr DWORD kIdleRestMs = 2500;

float Seconds(DWORD from) { return static_cast<float>(platform::Now() - from) / 1000.0f; }

// A shot the golfer is pleased with: holed, or at rest on the short grass.
bool GoodShot(const ShotRecord& shot) {
    switch (shot.outcome) {
        case ShotOutcome::Holed: return true;
        case ShotOutcome::Water:
        case ShotOutcome::OutOfBounds:
        case ShotOutcome::Missed: return false;
        case ShotOutcome::Rest: break;
    }
    if (shot.penalty > 0 || Clubs::IsPutter(shot.club)) return shot.gimme;
    if (shot.toLie & (LIE_BUNKER | LIE_TREES | LIE_HAZARD | LIE_UNPLAYABLE | LIE_LOST)) return false;
    return (shot.toLie & (LIE_FAIRWAY | LIE_GREEN | LIE_FRINGE)) != 0;
}

// The corners of the box holding a figure (its joints and club), a body's
// width around them.
void FigureExtent(const view::Golfer& figure, D3DXVECTOR3* low, D3DXVECTOR3* high) {
    constexpr float kFlesh = 8.0f;
    const view::GolferJoints j = view::PoseGolfer(figure);
    const view::Vec3 points[] = {j.leftFoot, j.rightFoot, j.leftKnee, j.rightKnee, j.hips, j.neck, j.head,
                                 j.leftShoulder, j.rightShoulder, j.hands, j.clubHead};
    view::Vec3 lo = points[0], hi = points[0];
    for (const view::Vec3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    *low = D3DXVECTOR3(lo.x - kFlesh, lo.y, lo.z - kFlesh);
    *high = D3DXVECTOR3(hi.x + kFlesh, hi.y + kFlesh, hi.z + kFlesh);
}

// Golfers who wait where another golfer stands (all of them on the tee)
// stand across from it, a few yards ahead and off the line of play on
// either side, facing it: in sight of the camera behind the ball, not
// beside it.
void StandAside(view::Scene& scene, const CCameraManager& cameras) {
    constexpr float kNear = 2.0f * 36.0f;    // closer than this: in the way
    constexpr float kAhead = 5.0f * 36.0f;   // towards the pin
    constexpr float kSide = 4.5f * 36.0f;    // off the line, and between golfers waiting on one side
    int moved = 0;
    for (size_t i = 0; i < scene.golfers.size(); ++i) {
        view::Golfer& g = scene.golfers[i];
        if (g.pose != view::GolferPose::Standing) continue;
        bool crowded = false;
        for (size_t j = 0; j < scene.golfers.size() && !crowded; ++j) {
            const view::Vec3& o = scene.golfers[j].at;
            crowded = j != i && std::hypot(o.x - g.at.x, o.z - g.at.z) < kNear;
        }
        if (!crowded) continue;
        float dx = scene.pin.x - g.at.x, dz = scene.pin.z - g.at.z;
        const float len = std::hypot(dx, dz);
        if (!(len > 1.0f)) continue;
        dx /= len;
        dz /= len;
        ++moved;
        const float side = kSide * static_cast<float>(moved) * (moved % 2 ? 1.0f : -1.0f);
        const view::Vec3 from = g.at;
        g.at.x += dx * kAhead + dz * side;
        g.at.z += dz * kAhead - dx * side;
        g.at.y = cameras.TerrainHeight(g.at.x, g.at.z);
        g.facing = std::atan2(from.x - g.at.x, from.z - g.at.z);
    }
}

// Golfers who wait on the green while another's ball runs on it (a putt,
// from the green or its fringe, a chip or any shot that lands or rolls
// there) stand off it, to one side of the shot's line (either side in turn,
// fanned out), facing the player: not by the flagstick nor in the ball's
// line. The player is the golfer whose stroke is under way (`striking`, its
// ball flying, rolling or at rest before its turn ends: the next to play is
// already another then) when `strikeRolls` (its ball runs on the green) or
// the stroke was played from the green or fringe or within a chip or pitch
// of the pin (the golfers who stood aside for it stay there until its ball
// is at rest, even when it stops short); else the next to play when its
// ball lies on the green or fringe, or within a chip or pitch of the pin.
void StandOffTheGreen(view::Scene& scene, const std::vector<std::pair<size_t, int>>& shown, const Round& round,
                      const CCameraManager& cameras, int striking, bool strikeRolls) {
    constexpr double kStep = 36.0;           // a yard at a time outwards
    constexpr double kBeyondEdge = 3 * 36.0;  // past the green's edge (and its fringe)
    constexpr double kFarthest = 80 * 36.0;
    constexpr double kShortGame = 40 * 36.0;  // a chip or pitch from this near the pin
    auto shortGame = [&](const Vec3& at, uint32_t lie) {
        const Vec3 pin = round.Pin();
        return (lie & (LIE_GREEN | LIE_FRINGE)) || std::hypot(at.x - pin.x, at.z - pin.z) <= kShortGame;
    };
    int putter = -1;
    Vec3 ball;
    if (const Golfer* rg = round.GetGolfer(striking)) {
        if (strikeRolls || shortGame(rg->lastShot.from, rg->lastShot.fromLie))
            putter = striking, ball = rg->lastShot.from;
    } else {
        for (const auto& [k, i] : shown) {
            const Golfer* g = round.GetGolfer(i);
            if (!round.IsNextToPlay(i) || !g || g->Finished()) continue;
            if (shortGame(g->ball, g->lie)) putter = i, ball = g->ball;
        }
    }
    if (putter < 0) return;
    const Vec3 pin = round.Pin();
    double lx = pin.x - ball.x, lz = pin.z - ball.z;
    const double len = std::hypot(lx, lz);
    if (len > 1.0) {
        lx /= len, lz /= len;
    } else {
        lx = 0.0, lz = 1.0;
    }
    int moved = 0;
    for (const auto& [k, i] : shown) {
        if (i == putter) continue;
        view::Golfer& g = scene.golfers[k];
        if (g.pose != view::GolferPose::Standing) continue;
        if (!(round.LieAt(Vec3{g.at.x, g.at.y, g.at.z}) & (LIE_GREEN | LIE_FRINGE))) continue;
        // Square to the line, then fanned back towards the putter's side by
        // 25 degrees for every pair of golfers already placed.
        const double sideSign = moved % 2 == 0 ? 1.0 : -1.0;
        const double fan = 0.436 * static_cast<double>(moved / 2);
        ++moved;
        const double px = lz * sideSign, pz = -lx * sideSign;
        const double dx = px * std::cos(fan) - lx * std::sin(fan);
        const double dz = pz * std::cos(fan) - lz * std::sin(fan);
        double r = kStep;
        while (r < kFarthest && (round.LieAt(Vec3{pin.x + dx * r, pin.y, pin.z + dz * r}) & (LIE_GREEN | LIE_FRINGE)))
            r += kStep;
        r += kBeyondEdge;
        // Never in the water or off the course: further out, else where it stood.
        while (r < kFarthest &&
               (round.LieAt(Vec3{pin.x + dx * r, pin.y, pin.z + dz * r}) & (LIE_WATER | LIE_OUT_OF_BOUNDS)))
            r += kStep;
        if (r >= kFarthest) continue;
        g.at.x = static_cast<float>(pin.x + dx * r);
        g.at.z = static_cast<float>(pin.z + dz * r);
        g.at.y = cameras.TerrainHeight(g.at.x, g.at.z);
        g.facing = static_cast<float>(std::atan2(ball.x - g.at.x, ball.z - g.at.z));
    }
}

}  // namespace

void EngineGame::UpdateScene() {
    // Between holes only a replay is shown (of the hole just finished).
    const bool between = round_ && !round_->IsHolePlaying();
    if (!IsViewed() || !round_ || (between && ReplayGolfer() < 0)) return;
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCameraManager* cameras = kernel ? kernel->CameraManager() : nullptr;
    if (!cameras) return;
    auto f = [](const Vec3& v) { return view::Vec3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; };
    view::Scene scene;
    scene.hole = between ? playback_.Shot().hole : round_->HoleNumber();
    scene.hasPin = true;
    scene.pin = f(round_->Pin());
    scene.time = static_cast<float>(platform::Now()) / 1000.0f;
    // The cameras follow a golfer's ball even when it is not drawn (holed,
    // lifted or marked).
    for (int i = 0; i < NumGolfers(); ++i) {
        const bool replay = ReplayGolfer() == i;
        scene.viewBalls.push_back(f(replay ? playback_.BallAt(platform::Now()) : ShownBall(i)));
        scene.flying.push_back(replay ? playback_.Flying(platform::Now())
                                      : golfers_[static_cast<size_t>(i)].phase == TurnPhase::InFlight);
    }
    std::vector<std::pair<size_t, float>> moving;  // figures in a practice swing, and how far
    std::vector<std::pair<size_t, int>> shown;     // figures of the golfers, by golfer
    std::vector<Vec3> pocketed;                    // balls of golfers still to tee off
    std::vector<Vec3> teed;                        // the ball of the golfer to tee off now
    for (int i = 0; i < NumGolfers(); ++i)
        if (::Golfer* body = golfers_[static_cast<size_t>(i)].player->GetBody()) body->ClearExtent();
    for (int i = 0; i < NumGolfers(); ++i) {
        GameGolfer& g = golfers_[static_cast<size_t>(i)];
        const play::Golfer* rg = round_->GetGolfer(i);
        // A replay shows the golfer's kept shot in place of the golfer as it stands.
        const bool replay = ReplayGolfer() == i;
        if (between && !replay) continue;
        if (!rg || (rg->Finished() && g.phase != TurnPhase::InFlight && !replay)) continue;
        if (replay) {
            scene.balls.push_back(f(playback_.BallAt(platform::Now())));
        } else {
            // A ball lifted or marked is not drawn (a team's other balls), nor
            // the ball of a golfer still to tee off while another plays.
            const bool inPocket = rg->current.strokes == 0 && g.phase != TurnPhase::InFlight && !round_->IsNextToPlay(i);
            if (rg->current.strokes == 0 && round_->IsNextToPlay(i)) teed.push_back(rg->ball);
            if (inPocket) pocketed.push_back(rg->ball);
            else if (!g.ball || g.ball->BallShown()) scene.balls.push_back(f(ShownBall(i)));
            if (g.ball && g.ball->BallInPlay() && g.ball->IsMarked()) scene.markers.push_back(f(rg->ball));
        }
        if (golfersHidden_) continue;  // balls only
        if (const ::Golfer* body = g.player->GetBody(); body && body->IsHidden()) continue;
        const Vec3 feet = Feet(i, BodyNow(i));
        view::Golfer figure;
        figure.at = f(feet);
        // Dressed as the editor set the golfer.
        if (const tagGolferBody* record = g.player->GetBodyTable())
            view::DressFromRecord(*record, &figure);
        else
            figure.shirt = 0xFF000000u | static_cast<uint32_t>(g.player->GetBallMarkColor() & 0xFFFFFFu);
        // Facing the aim; at the ball on its turn, swinging with the meter,
        // held in the finish while its ball flies, upright otherwise.
        figure.facing = g.player->AimAngle();
        figure.leftHanded = g.player->IsLefty();
        // The golfer's build from its body style (the editor's model scale).
        figure.scale = MixMatchGolfer::Instance().FigureScale(g.player->GetModelScale(), figure.female);
        if (replay) {
            const KeptShot& shot = playback_.Shot();
            const double side = figure.leftHanded ? -view::kAddressStance : view::kAddressStance;
            const Vec3 at{shot.from.x - side * std::cos(shot.aim), shot.from.y,
                          shot.from.z + side * std::sin(shot.aim)};
            figure.at = f(at);
            figure.at.y = cameras->TerrainHeight(figure.at.x, figure.at.z);
            figure.facing = shot.aim;
            figure.pose = view::GolferPose::Swing;
            figure.swing = view::kSwingFinish;
            scene.golfers.push_back(figure);
            const size_t n = playback_.PointsShown(platform::Now());
            for (size_t k = 0; k < n; ++k) scene.trail.push_back(f(shot.trail[k]));
            continue;
        }
        // Walking, it faces the way it goes (a figure faces a quarter turn
        // right of its aim line).
        if (g.body.walking)
            figure.facing = static_cast<float>(std::atan2(g.body.to.x - g.body.at.x, g.body.to.z - g.body.at.z) -
                                               std::numbers::pi / 2);
        const view::FigureChoice choice = FigureNow(i);
        figure.pose = choice.pose;
        figure.swing = choice.swing;
        figure.motion = choice.motion;
        figure.motionTime = choice.motionTime;
        // A body the detail budget holds still keeps its pose: no idle
        // motions, waggles or reactions (its swing and its walk still show).
        const ::Golfer* budgeted = g.player->GetBody();
        const bool still = budgeted && !budgeted->CanMoveNow();
        if (still && figure.motion != view::GolferMotion::Walk) {
            figure.motion = view::GolferMotion::None;
            figure.motionTime = 0.0f;
        }
        // A motion (DoMotion) the figure has no motion for plays as a
        // practice swing where the golfer stands.
        if (!still && choice.pose == view::GolferPose::Standing && choice.motion == view::GolferMotion::None &&
            IsMotionPlaying(i) && view::MotionOfNumber(static_cast<int>(g.motion)) == view::GolferMotion::None)
            moving.emplace_back(scene.golfers.size(),
                                static_cast<float>(platform::Now() - g.motionStart) / static_cast<float>(kMotionMs));
        if (::Golfer* body = g.player->GetBody()) {
            bool done = true;
            const int state = view::BodyStateOf(choice, &done);
            body->SetState(state, done);
        }
        shown.emplace_back(scene.golfers.size(), i);
        scene.golfers.push_back(figure);
        if (g.phase == TurnPhase::InFlight && !g.trail.empty()) {
            const DWORD elapsed = platform::Now() - g.flightStart;
            const size_t n = std::min<size_t>(elapsed / kTrailStepMs + 1, g.trail.size());
            for (size_t k = 0; k < n; ++k) scene.trail.push_back(f(g.trail[k]));
        }
    }
    // The tracer keeps the viewed golfer's last flight drawn once it is over.
    if (Tracer() && scene.trail.empty()) {
        const int v = ViewedPlayer();
        const play::Golfer* rg = v >= 0 ? round_->GetGolfer(v) : nullptr;
        if (rg && golfers_[static_cast<size_t>(v)].phase != TurnPhase::InFlight && rg->lastShot.trail.size() > 1 &&
            rg->lastShot.outcome != ShotOutcome::Missed)
            for (const Vec3& p : rg->lastShot.trail) scene.trail.push_back(f(p));
    }
    for (const DebrisManager* debris : {static_cast<DebrisManager*>(tees_.get()), static_cast<DebrisManager*>(divots_.get())}) {
        if (!debris) continue;
        std::vector<view::Vec3>& out = debris == tees_.get() ? scene.tees : scene.divots;
        for (const DebrisManager::Piece& piece : debris->Pieces()) {
            // A tee waiting for a golfer who has not teed off stays in the bag
            // until the ball to play is teed there.
            auto near = [&](const Vec3& b) { return std::hypot(b.x - piece.at.x, b.z - piece.at.z) < 1.0; };
            if (debris == tees_.get() && std::any_of(pocketed.begin(), pocketed.end(), near) &&
                std::none_of(teed.begin(), teed.end(), near))
                continue;
            out.push_back(view::Vec3{piece.at.x, piece.at.y, piece.at.z});
        }
    }
    StandAside(scene, *cameras);
    int striking = -1;
    for (int i = 0; i < NumGolfers(); ++i) {
        const TurnPhase phase = golfers_[static_cast<size_t>(i)].phase;
        if (phase == TurnPhase::InFlight || phase == TurnPhase::Postshot) striking = i;
    }
    StandOffTheGreen(scene, shown, *round_, *cameras, striking,
                     striking >= 0 && golfers_[static_cast<size_t>(striking)].rollsOnGreen);
    // A motion (DoMotion) plays as a practice swing where the golfer stands.
    for (const auto& [k, progress] : moving) {
        scene.golfers[k].pose = view::GolferPose::Swing;
        scene.golfers[k].swing = progress;
    }
    // Each body knows where its figure stands (its dirty rectangle).
    for (const auto& [k, i] : shown) {
        ::Golfer* body = golfers_[static_cast<size_t>(i)].player->GetBody();
        if (!body) continue;
        D3DXVECTOR3 low, high;
        FigureExtent(scene.golfers[k], &low, &high);
        body->SetExtent(low, high);
    }
    cameras->SetScene(scene);
}

view::FigureChoice EngineGame::FigureNow(int i) {
    GameGolfer& g = golfers_[static_cast<size_t>(i)];
    const play::Golfer* rg = round_ ? round_->GetGolfer(i) : nullptr;
    const DWORD now = platform::Now();
    view::FigureState s;
    s.walking = g.body.walking;
    s.walkSeconds = Seconds(g.body.walkStart);
    s.meterRunning = g.meterSwing >= 0.0f;
    s.meterSwing = g.meterSwing;
    s.inFlight = g.phase == TurnPhase::InFlight;
    s.sinceLaunch = Seconds(g.flightStart);
    s.atRest = g.phase == TurnPhase::Postshot;
    s.sinceRest = Seconds(g.restAt);
    s.goodShot = rg ? GoodShot(rg->lastShot) : true;
    const bool addressing = g.phase == TurnPhase::Preshot && round_ && round_->IsNextToPlay(i) && !g.body.walking;
    if (addressing && !g.addressing) g.addressAt = now;
    g.addressing = addressing;
    s.addressing = addressing;
    s.sinceAddress = Seconds(g.addressAt);
    // The idle, waiting and address motions the golfer's script asks for;
    // one asked while another plays, or too soon after it, is let go.
    const char* name = g.player->GetName();
    const int asked = name ? GolferMotionCount(name) : 0;
    if (asked != g.scriptMotions) {
        g.scriptMotions = asked;
        const view::GolferMotion m = view::MotionNamed(LastGolferMotion(name));
        const bool idle = m == view::GolferMotion::IdleLook || m == view::GolferMotion::IdleShift ||
                          m == view::GolferMotion::IdleStretch || m == view::GolferMotion::Waggle;
        const bool rested = static_cast<int32_t>(now - (g.askedEnds + (addressing ? 0 : kIdleRestMs))) >= 0;
        if (idle && rested) {
            g.asked = static_cast<uint8_t>(m);
            g.askedAt = now;
            g.askedEnds = now + static_cast<DWORD>(view::MotionSeconds(m) * 1000.0f);
        }
    }
    // A motion asked of the figure by number (DoMotion).
    if (IsMotionPlaying(i)) {
        const view::GolferMotion m = view::MotionOfNumber(static_cast<int>(g.motion));
        if (m != view::GolferMotion::None && g.motionStart != g.askedAt) {
            g.asked = static_cast<uint8_t>(m);
            g.askedAt = g.motionStart;
            g.askedEnds = g.motionStart + static_cast<DWORD>(view::MotionSeconds(m) * 1000.0f);
        }
    }
    s.asked = static_cast<view::GolferMotion>(g.asked);
    s.sinceAsked = Seconds(g.askedAt);
    return view::ChooseFigure(s);
}

}  // namespace golfsim::play

CGameManager::CGameManager() = default;
CGameManager::~CGameManager() = default;

CGameManager* CGameManager::OfKernel() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    return kernel ? kernel->GameManager() : nullptr;
}

golfsim::play::EngineGame* CGameManager::GameById(int id) {
    CGameManager* games = OfKernel();
    return games ? games->Get(id) : nullptr;
}

int CGameManager::Create(int pairing, std::string* error) {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourse* course = golfsim::play::LoadedCourse();
    // No course loaded yet: the game's settings name the course to play.
    if (!course && kernel && kernel->CourseManager() && kernel->GameSettings()) {
        const GUID wanted = kernel->GameSettings()->CourseGuid();
        if (kernel->CourseManager()->FindCourse(wanted))
            course = kernel->CourseManager()->LoadCourse(wanted, kernel->GameSettings(), error);
    }
    CourseManager* loaded = course ? static_cast<CourseManager*>(*course) : nullptr;
    if (!kernel || !loaded || !loaded->GetDef()) {
        if (error) *error = "no course is loaded";
        return -1;
    }
    // The game keeps its own copy: the course may be unloaded under it.
    auto def = std::make_shared<const coursestore::CourseDef>(*loaded->GetDef());
    auto game = std::make_unique<golfsim::play::EngineGame>(pairing, kernel->GameSettings(), std::move(def));
    if (!game->Build(error)) return -1;
    games.push_back(std::move(game));
    return static_cast<int>(games.size()) - 1;
}

golfsim::play::EngineGame* CGameManager::Get(int id) const {
    return id >= 0 && id < NumGames() ? games[static_cast<size_t>(id)].get() : nullptr;
}

bool CGameManager::IsRunning(int id) const {
    const golfsim::play::EngineGame* game = Get(id);
    return game && !game->IsEnded();
}

void CGameManager::Clear() { games.clear(); }

golfsim::play::EngineGame* CGameManager::FindGolfer(const CPlayer* player, int* index) const {
    for (const auto& g : games) {
        int i = g ? g->IndexOf(player) : -1;
        if (i >= 0) {
            if (index) *index = i;
            return g.get();
        }
    }
    return nullptr;
}

bool AIGolfer::FindSwing() {
    CGameManager* games = CGameManager::OfKernel();
    int i = -1;
    golfsim::play::EngineGame* game = games ? games->FindGolfer(this, &i) : nullptr;
    if (!game || game->IsViewed()) return true;
    if (game->IsGone(i)) game->PlayUnseenTurn(i);
    return true;
}
