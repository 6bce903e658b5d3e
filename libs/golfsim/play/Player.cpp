// Golfers: traits, turn state, statistics and caddies.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Caddy.h"
#include "engine/Course.h"
#include "engine/Player.h"
#include "engine/GameManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/GolferBody.h"
#include "engine/Stats.h"
#include "engine/Position.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/Formats.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "libs/golfsim/play/Round.h"

using golfsim::play::Clubs;

struct PlayerParts {
    explicit PlayerParts(CPlayer* p) : stats(p), round(p), holes(kNumHoles, HoleStats(p)), caddie(new ClubCaddie(p)) {}
    PlayerStats stats;
    HoleStats round;
    std::vector<HoleStats> holes;
    std::unique_ptr<ClubCaddie> caddie;
    // Caddies replaced while copies of the golfer may still point at them.
    std::vector<std::unique_ptr<ClubCaddie>> replaced;
    SWINGINFO_MSG swing;
    SWINGINFO_MSG lastSwing;
    // The golfer's body in a round (shot setup, handedness), made by the
    // engine game; shared with the golfer's copies like the rest.
    std::unique_ptr<Golfer> body;
};

namespace {

void CopyName(char* field, size_t size, const char* text) {
    std::memset(field, 0, size);
    if (text) std::strncpy(field, text, size - 1);
}

}  // namespace

// ---- PlayerTraitsInterp ----

PlayerTraitsInterp& PlayerTraitsInterp::operator=(const PlayerTraitsInterp& o) {
    if (traits && o.traits && traits != o.traits) *traits = *o.traits;
    engineA = o.engineA;
    engineB = o.engineB;
    return *this;
}

void PlayerTraitsInterp::SetName(const char* name) { CopyName(traits->name, sizeof traits->name, name); }
void PlayerTraitsInterp::SetModelName(const char* name) {
    CopyName(traits->modelName, sizeof traits->modelName, name);
}
void PlayerTraitsInterp::SetMugShot(const char* name) { CopyName(traits->mugShot, sizeof traits->mugShot, name); }

bool PlayerTraitsInterp::ClubExists(int club) const {
    if (club < 0 || club >= Clubs::kCount) return false;
    return (traits->clubs >> club) & 1u;
}

void PlayerTraitsInterp::MarkClubExists(int club, bool on) {
    if (club < 0 || club >= Clubs::kCount) return;
    if (on)
        traits->clubs |= 1u << club;
    else
        traits->clubs &= ~(1u << club);
}

int PlayerTraitsInterp::NumClubs() const { return std::popcount(traits->clubs & ((1u << Clubs::kCount) - 1)); }

tagGolferBody* PlayerTraitsInterp::GetBodyTable() {
    static_assert(sizeof(tagGolferBody) == sizeof(PlayerTraits::bodyTable));
    return reinterpret_cast<tagGolferBody*>(traits->bodyTable);
}
void PlayerTraitsInterp::SuggestClubs() { traits->clubs = Clubs::StandardBag(); }

int PlayerTraitsInterp::GetCalHandicap() const {
    static const int kHandicaps[] = {20, 12, 6, 2, 0};
    int level = std::clamp(traits->abilityLevel, 0, 4);
    return kHandicaps[level];
}

// ---- CPlayer ----

CPlayer::CPlayer() {
    traits = this;
    parts = std::make_shared<PlayerParts>(this);
    stats = &parts->stats;
    roundStats = &parts->round;
    for (int i = 0; i < kNumHoles; ++i) holeStats[i] = &parts->holes[static_cast<size_t>(i)];
    caddie = parts->caddie.get();
    swing = &parts->swing;
    lastSwing = &parts->lastSwing;
    traits->clubs = Clubs::StandardBag();
}

CPlayer::CPlayer(const CPlayer& o) : PlayerTraitsInterp(o), BasePlayer(o), CPlayerState(o) { traits = this; }

CPlayer& CPlayer::operator=(const CPlayer& o) {
    if (this == &o) return *this;
    PlayerTraitsInterp::operator=(o);
    BasePlayer::operator=(o);
    CPlayerState::operator=(o);
    traits = this;
    return *this;
}

CPlayer::~CPlayer() = default;

void CPlayer::ResetMMState() {
    mmFound = false;
    mmPower = 0.0f;
    mmAngle = 0.0f;
    mmTriggered = false;
    primedOverride = 0;
}

void CPlayer::Initialize() {
    ResetStrokes();
    ResetMMState();
    playerFlags.Set(0);
    shotType = lastShotType = nextShotType = SHOT_NORMAL;
}

void CPlayer::EndTurn() {
    lastShotType = shotType;
    SetFinishedTurn(true);
}

void CPlayer::ClearStats() {
    if (!parts) return;
    parts->stats = PlayerStats(this);
    parts->round = HoleStats(this);
    for (HoleStats& h : parts->holes) h = HoleStats(this);
}

float CPlayer::GetAverageDistance() { return caddie ? static_cast<float>(caddie->GetMaxClubDistance(0)) : 0.0f; }

void CPlayer::AfterStrokeStats() {
    bool putt = ballPosition.OnGreen();
    if (HoleStats* h = GetHoleStats(hole)) h->AfterStrokeStats(putt);
    if (roundStats) roundStats->AfterStrokeStats(putt);
}

void CPlayer::InHoleStats() {
    if (HoleStats* h = GetHoleStats(hole)) h->InHoleStats(true);
    if (roundStats) roundStats->InHoleStats(true);
}

void CPlayer::CreateCaddie() {
    if (!parts) return;
    if (parts->caddie) parts->replaced.push_back(std::move(parts->caddie));
    parts->caddie = std::make_unique<ClubCaddie>(this);
    caddie = parts->caddie.get();
}

void CPlayer::MakeFileName(CString& name) {
    if (!golfsim::IsSafeFileName(GetName())) {
        name = "";
        return;
    }
    name = CString("Players\\") + GetName() + ".plr";
}

bool CPlayer::IsShippedPlayer() const {
    auto* ai = dynamic_cast<const AIGolfer*>(this);
    return ai && !ai->IsAIGroup() && ai->GetGroup()[0] != '\0';
}

bool CPlayer::IsTourChallengePlayer() const { return IsShippedPlayer(); }

void CPlayer::SetAlias(const char* alias) { CopyName(traits->alias, sizeof traits->alias, alias); }

int CPlayer::RunningScore() {
    int score = totalScore;
    // A hole enters the total when the game finishes it (its stroke entry is
    // written then); a holed ball counts at once.
    if (ballPosition.InTheHole() && strokesThisHole > 0 && hole >= 1 && GetStrokesEntry(hole - 1) == 0) {
        CGolfKernel* kernel = CGolfKernel::GetKernel();
        const int top = kernel && kernel->GameSettings() ? kernel->GameSettings()->TypeOfPlay() : 0;
        if (CHole* h = GetCurrentHole()) score += golfsim::play::HoleScoreValue(top, strokesThisHole, static_cast<int>(h->Par()));
    }
    return score;
}

void CPlayer::AddStroke() {
    // In an engine game the hole's count is the round's: the stroke goes there.
    int i = -1;
    CGameManager* games = CGameManager::OfKernel();
    if (golfsim::play::EngineGame* game = games ? games->FindGolfer(this, &i) : nullptr) {
        golfsim::play::Round* round = game->GetRound();
        if (round && round->AddPenaltyStroke(i)) game->SyncPlayer(i);
        return;
    }
    strokesThisHole = static_cast<int16_t>(strokesThisHole + 1);
    ++totalScore;
    if (hole >= 1 && hole <= kNumHoles) strokeEntries[hole - 1] = static_cast<uint16_t>(strokeEntries[hole - 1] + 1);
}

namespace {
// Strokes against par of nine holes from first (1..72) on.
int NineAgainstPar(const CPlayer& p, CCourse* course, int first) {
    int score = 0;
    for (int h = first; h < first + 9; ++h) {
        const int strokes = static_cast<int>(p.GetStrokesEntry(h - 1));
        if (strokes == 0) continue;
        CHole* hole = course ? course->Hole((h - 1) % 18 + 1) : nullptr;
        score += strokes - (hole ? static_cast<int>(hole->Par()) : 0);
    }
    return score;
}
int RoundStart(int hole) { return hole >= 1 ? (hole - 1) / 18 * 18 + 1 : 1; }
}  // namespace

int CPlayer::OutScore() const { return NineAgainstPar(*this, course, RoundStart(hole)); }
int CPlayer::InScore() const { return NineAgainstPar(*this, course, RoundStart(hole) + 9); }

unsigned CPlayer::GetStrokesEntry(int i) const {
    if (i < 0 || i >= kNumStrokeEntries) return 0;
    return strokeEntries[i];
}

void CPlayer::SetStrokesEntry(int i, unsigned strokes) {
    if (i < 0 || i >= kNumStrokeEntries) return;
    strokeEntries[i] = static_cast<uint16_t>(strokes);
}

HoleStats* CPlayer::GetHoleStats(int h) const {
    if (!parts) return nullptr;
    if (h == 0) return &parts->round;
    if (h < 1 || h > kNumHoles) return nullptr;
    return holeStats[h - 1];
}

void CPlayer::SetCurrentInformation(PlayerInformation* info, unsigned short) {
    if (!info) return;
    playerFlags.Set(info->playerFlags);
    turnState = info->state;
    hole = info->hole;
    strokesThisHole = info->strokes;
    golferPosition = info->golferPosition;
    ballPosition = info->ballPosition;
    waitPosition = info->waitPosition;
    fourthPosition = info->fourthPosition;
}

void CPlayer::GetCurrentInformation(PlayerInformation* info) const {
    if (!info) return;
    info->state = turnState;
    info->playerFlags = static_cast<uint32_t>(playerFlags.GetMask(0xFFFFFFFFu));
    info->hole = static_cast<int16_t>(hole);
    info->strokes = strokesThisHole;
    info->golferPosition = golferPosition;
    info->ballPosition = ballPosition;
    info->waitPosition = waitPosition;
    info->fourthPosition = fourthPosition;
}

int CPlayer::Pairing(int p) {
    if (p >= 0) pairing = p;
    return pairing;
}

CCourse* CPlayer::CurrentCourse(CCourse* c) {
    if (c) course = c;
    return course;
}

// ---- kinds ----

void CareerPlayer::MakeFileName(CString& name) {
    if (!golfsim::IsSafeFileName(GetName())) {
        name = "";
        return;
    }
    name = CString("Data\\Career\\") + GetName() + ".plr";
}

void CareerPlayer::GetCareerFilePath(CString& path) {
    if (!golfsim::IsSafeFileName(GetName())) {
        path = "";
        return;
    }
    static const char* const kLevels[] = {"Amateur", "Professional", "Tour", "Champion", "Master"};
    const int level = static_cast<int>(GetAbilityLevel(true));
    path = CString("Data\\Career\\") + GetName() + "\\" + kLevels[level >= 0 && level <= 4 ? level : 0] + ".gcf";
}

void CareerPlayer::AdvanceLevel() {
    const int level = static_cast<int>(GetAbilityLevel(true));
    if (level >= ABILITY_MASTER) {
        // Completing the last level is the last step up.
        completedCareer = true;
        career.justAdvanced = 1;
        return;
    }
    SetAbilityLevel(static_cast<AbilityLevel>(level + 1));
    career.level = level + 1;
    career.justAdvanced = 1;
}

void CareerPlayer::DeclareBankruptcy() {
    static const int kEntryMoney[] = {100, 1000, 5000, 50000, 500000};
    int level = static_cast<int>(GetAbilityLevel(true));
    if (level > ABILITY_AMATEUR && level <= ABILITY_MASTER) --level;
    if (level < 0 || level > ABILITY_MASTER) level = ABILITY_AMATEUR;
    SetAbilityLevel(static_cast<AbilityLevel>(level));
    career.level = level;
    career.purse = kEntryMoney[level];
}

bool CareerPlayer::JustAdvancedLevel() {
    bool advanced = career.justAdvanced != 0;
    career.justAdvanced = 0;
    return advanced;
}

// A negative amount takes back a prize paid before (a place lost in a
// playoff): from the purse and from the career's winnings.
void CareerPlayer::AddToWinnings(int amount) {
    career.purse += amount;
    if (amount > 0) {
        career.totalWinnings += static_cast<uint32_t>(amount);
    } else {
        const uint32_t back = static_cast<uint32_t>(-static_cast<int64_t>(amount));
        career.totalWinnings = back < career.totalWinnings ? career.totalWinnings - back : 0;
    }
}

void AIGolfer::SetGroup(const char* name) { CopyName(group, sizeof group, name); }

void AIGolfer::CreateCaddie() {
    if (!parts) return;
    if (parts->caddie) parts->replaced.push_back(std::move(parts->caddie));
    parts->caddie = std::make_unique<ProCaddie>(this);
    caddie = parts->caddie.get();
}

void AICalcAbility::InitNewRound() {
    std::memset(shot, 0, sizeof shot);
    std::memset(lie, 0, sizeof lie);
    std::memset(round, 0, sizeof round);
    aim[0] = aim[1] = target = landing[0] = landing[1] = last = Position();
}

// ---- caddies ----

namespace {

constexpr double kInchesPerYard = 36.0;
constexpr int kSevenIron = 14;
constexpr int kSandWedge = 18;
constexpr int kLobWedge = 19;

// Full-swing carries (inches) of each club of the table by the golfer, on
// flat ground in calm air; 0 for the putter.
std::array<double, Clubs::kCount> CarriesOf(const golfsim::play::GolferProfile& golfer) {
    std::array<double, Clubs::kCount> out{};
    golfsim::flight::PlaneGround flat(LIE_FAIRWAY);
    golfsim::play::LieSetting fairway;
    fairway.lie = LIE_FAIRWAY;
    for (int c = 0; c < Clubs::kCount; ++c) {
        golfsim::flight::Launch l;
        if (Clubs::IsPutter(c) || !Clubs::LaunchFor(c, 1.0, 0.0, golfer, fairway, &l)) continue;
        golfsim::flight::FlightResult r = golfsim::flight::Simulate(l, {}, {}, flat);
        if (r.ok) out[static_cast<size_t>(c)] = r.carry;
    }
    return out;
}

// A tour player's, computed once.
const std::array<double, Clubs::kCount>& TourCarries() {
    static const std::array<double, Clubs::kCount> carries = CarriesOf(golfsim::play::GolferProfile{});
    return carries;
}

}  // namespace

void Caddy::SetGolfer(const CaddyGolfer& g) {
    if (g == golferValues) return;
    golferValues = g;
    carriesKnown = false;
}

double Caddy::CarryFor(int c) {
    static_assert(std::tuple_size<decltype(carries)>::value == Clubs::kCount);
    if (c < 0 || c >= Clubs::kCount) return 0.0;
    if (golferValues == CaddyGolfer{}) return TourCarries()[static_cast<size_t>(c)];
    if (!carriesKnown) {
        golfsim::play::GolferProfile g;
        g.power = std::isfinite(golferValues.power) ? std::clamp(golferValues.power, Clubs::kMinPowerAttr,
                                                                 Clubs::kMaxPowerAttr)
                                                    : 1.0;
        g.equipment = golferValues.ownEquipment;
        g.shaft = golferValues.shaft;
        g.head = golferValues.head;
        g.ball = golferValues.ball;
        carries = CarriesOf(g);
        carriesKnown = true;
    }
    return carries[static_cast<size_t>(c)];
}

float Caddy::GetMaxClubPower(int c) {
    const double driver = CarryFor(0);
    return driver > 0.0 ? static_cast<float>(CarryFor(c) / driver) : 0.0f;
}

int Caddy::GetMaxClubDistance(int c) { return static_cast<int>(std::lround(CarryFor(c) / kInchesPerYard)); }

// A tour player's whoever the golfer is.
float Caddy::GetMaxProDistance() { return static_cast<float>(TourCarries()[0] / kInchesPerYard); }

void Caddy::ChangeClub(int c) {
    if (c >= 0 && c < Clubs::kCount) club = c;
}

int Caddy::ChooseShotClub(ShotTypeE type) {
    switch (type) {
        case SHOT_PUTT: return Clubs::kPutter;
        case SHOT_SAND:
        case SHOT_SAND_ALT: return kSandWedge;
        case SHOT_FLOP: return kLobWedge;
        case SHOT_POWER_TEE: return 0;
        case SHOT_BUMP_AND_RUN: return kSevenIron;
        default: return club;
    }
}

ShotTypeE Caddy::ChooseShotType(int c) { return Clubs::IsPutter(c) ? SHOT_PUTT : SHOT_NORMAL; }

float ProCaddie::GetMaxClubPower(int c) { return Caddy::GetMaxClubPower(c); }

int ProCaddie::GetMaxClubDistance(int c) { return Caddy::GetMaxClubDistance(c); }

float ProCaddie::GetMaxProDistance() { return Caddy::GetMaxProDistance(); }

// ---- the golfer's body in a round ----

Golfer* CPlayer::MakeBody() {
    if (!parts) return nullptr;
    if (!parts->body) parts->body = std::make_unique<Golfer>();
    parts->body->GetSkeleton()->SetLefty(IsLefty());
    SetBody(parts->body.get());
    return GetBody();
}

// ---- relief ----

bool CPlayer::UseReHit() {
    int index = -1;
    golfsim::play::EngineGame* game = golfsim::play::EngineGame::OfPlayer(this, &index);
    return game && game->ReHit(index);
}
