// The game command: the engine game of a pairing (CGameManager), selected
// by its game id. Operations of other kinds of play (skills, matches, bets,
// teams) answer through the game's format rules.
#include "engine/GameCommand.h"

#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/DebugLog.h"
#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "engine/Player.h"
#include "libs/golfsim/script/Facts.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/Formats.h"

#include <algorithm>
#include <cmath>
#include <vector>

using golfsim::play::EngineGame;

namespace {

EngineGame* GameOf(int id) { return CGameManager::GameById(id); }
CGameManager* Games() { return CGameManager::OfKernel(); }

}  // namespace

CGameCommand::CGameCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

CGameCommand::CGameCommand(int game) : CGolfCommand(CGolfKernel::GetKernel()), gameId(game) {}

bool CGameCommand::Select(int game) {
    if (!GameOf(game)) return false;
    gameId = game;
    return true;
}

// The game id of the new game (selected), or -1 when it cannot be made: no
// course loaded, no golfer in the pairing.
int CGameCommand::Create(unsigned long pairing) {
    CGameManager* games = Games();
    std::string error;
    const int id = games && pairing <= 0x7FFFFFFFul ? games->Create(static_cast<int>(pairing), &error) : -1;
    if (id >= 0) gameId = id;
    else TypedDebugStrings::GetInstance()->Log(DEBUG_GAME, "The game was not made: %s\n", error.c_str());
    return id;
}

int CGameCommand::StartGame(LoadStatus* status) {
    EngineGame* g = GameOf(gameId);
    return g && g->StartGame(status) ? 1 : 0;
}

int CGameCommand::StartHole() {
    EngineGame* g = GameOf(gameId);
    return g && g->StartHole() ? 1 : 0;
}

int CGameCommand::PlayHole() {
    EngineGame* g = GameOf(gameId);
    return g && g->PlayHole() ? 1 : 0;
}

// A loaded game goes on with the hole as it was saved: each ball where it
// lay and the strokes so far (an older file: from the tee).
int CGameCommand::ResumeHole() {
    EngineGame* g = GameOf(gameId);
    return g && g->ResumeHole() ? 1 : 0;
}
int CGameCommand::FinishHole() {
    EngineGame* g = GameOf(gameId);
    return g && g->FinishHole() ? 1 : 0;
}
int CGameCommand::EndGame() {
    EngineGame* g = GameOf(gameId);
    return g && g->EndGame() ? 1 : 0;
}
// The golfers go where the play has put them (each to its ball, the
// waiting ones aside) and the view shows it; the golfer whose go it is, or
// -1 when nobody is to play.
int CGameCommand::PlayerMovement() {
    EngineGame* g = GameOf(gameId);
    if (!g || !g->GetRound() || !g->GetRound()->IsHolePlaying()) return -1;
    for (int i = 0; i < g->NumGolfers(); ++i) g->SyncPlayer(i);
    g->UpdateScene();
    return g->CurrentPlayer();
}
// The shootout's tied golfers each chip once from a spot off the green.
int CGameCommand::SetupChipOff() {
    EngineGame* g = GameOf(gameId);
    return g && g->SetupChipOff() ? 1 : 0;
}
// Skins carried past the last hole: one more hole, when the course has it.
int CGameCommand::SetGameExtended(bool extended) {
    EngineGame* g = GameOf(gameId);
    return g && g->SetExtended(extended) ? 1 : 0;
}
// With restart the hole given is the one just played: the next start plays
// the hole after it.
void CGameCommand::SetHoleNumber(int hole, bool restart) {
    if (EngineGame* g = GameOf(gameId)) g->SetHoleNumber(restart ? hole + 1 : hole);
}
// The camera's choice of golfer is dropped: the view follows the golfer
// whose go it is.
void CGameCommand::ClearNextToPlay() {
    if (EngineGame* g = GameOf(gameId)) g->SetViewedPlayer(-1);
}
// The golfers' figures leave the view (their balls stay) or come back.
void CGameCommand::HidePlayers(bool hide, bool) {
    if (EngineGame* g = GameOf(gameId)) g->HideGolfers(hide);
}
// No gallery stands on this engine's courses, and the waiting golfers
// already stand back from the line of play: nobody is moved (0).
unsigned long CGameCommand::ClearOutGallery(int player) {
    EngineGame* g = GameOf(gameId);
    if (g && g->Golfer(player)) g->UpdateScene();
    return 0;
}

// No game: the position is not a valid place to move to.
void CGameCommand::ValidMovePosition(int, Position&, bool& valid, bool& changed) {
    valid = false;
    changed = false;
}

// Every golfer still playing the hole has its ball at rest on the green.
bool CGameCommand::AllPlayersOnGreen() {
    EngineGame* g = GameOf(gameId);
    golfsim::play::Round* r = g ? g->GetRound() : nullptr;
    if (!r || !r->IsHolePlaying()) return false;
    for (int i = 0; i < r->NumGolfers(); ++i) {
        const golfsim::play::Golfer* rg = r->GetGolfer(i);
        if (!rg->Finished() && (!(rg->lie & LIE_GREEN) || g->IsBallInFlight(i))) return false;
    }
    return true;
}
// Every golfer of the game left it.
bool CGameCommand::IsCanceled() {
    EngineGame* g = GameOf(gameId);
    return g && g->IsCanceled();
}
bool CGameCommand::IsChipOffRequired() {
    EngineGame* g = GameOf(gameId);
    return g && g->IsChipOffRequired();
}
bool CGameCommand::IsEndOfRound() {
    EngineGame* g = GameOf(gameId);
    return g && g->GetRound() && g->GetRound()->IsEndOfRound();
}
bool CGameCommand::IsGameExtended() {
    EngineGame* g = GameOf(gameId);
    return g && g->IsExtended();
}
bool CGameCommand::IsGroupOnTee() {
    EngineGame* g = GameOf(gameId);
    return g && g->IsGroupOnTee();
}
bool CGameCommand::IsLastHole() {
    EngineGame* g = GameOf(gameId);
    return g && g->GetRound() && g->GetRound()->IsLastHole();
}
bool CGameCommand::IsLastHoleSkinsCarry() {
    EngineGame* g = GameOf(gameId);
    return g && g->IsLastHoleSkinsCarry();
}
// The golfer's team waits for its ball to be chosen, and a golfer of the
// team plays on this machine: the choice is made here.
bool CGameCommand::IsShotSelection(int player) {
    EngineGame* g = GameOf(gameId);
    return g && g->IsTeamChoiceOpen(player) && g->HasHumanMember(g->TeamOf(player), true);
}
bool CGameCommand::IsViewed() {
    EngineGame* g = GameOf(gameId);
    return g && g->IsViewed();
}
// The choice is made on another machine.
bool CGameCommand::IsWaitShotSelection(int player) {
    EngineGame* g = GameOf(gameId);
    return g && g->IsTeamChoiceOpen(player) && !g->HasHumanMember(g->TeamOf(player), true) &&
           g->HasHumanMember(g->TeamOf(player), false);
}
// The golfer whose go it is: the honour on the tee, the farthest from the
// hole after; it keeps it through its own turn and hands it on only once
// the turn is over.
bool CGameCommand::PlayerHasHonors(int player) {
    EngineGame* g = GameOf(gameId);
    golfsim::play::Round* r = g ? g->GetRound() : nullptr;
    return r && r->IsHolePlaying() && player >= 0 && g->CurrentPlayer() == player;
}
int CGameCommand::GetHoleNumber() {
    EngineGame* g = GameOf(gameId);
    return g ? g->HoleNumber() : 0;
}
int CGameCommand::GetNumLocalHumans() {
    EngineGame* g = GameOf(gameId);
    int n = 0;
    for (int i = 0; g && i < g->NumGolfers(); ++i) {
        CPlayer* p = g->Golfer(i)->player;
        if (p->IsLocalHuman() && !p->IsRemote()) ++n;
    }
    return n;
}
// Men of the game: the golfers' gender as the editor sets it.
int CGameCommand::GetNumMalePlayers() {
    EngineGame* g = GameOf(gameId);
    int n = 0;
    for (int i = 0; g && i < g->NumGolfers(); ++i)
        if (golfsim::script::IsMaleGolfer(g->Golfer(i)->player)) ++n;
    return n;
}
int CGameCommand::GetNumPlayers() {
    EngineGame* g = GameOf(gameId);
    return g ? g->NumGolfers() : 0;
}
int CGameCommand::GetNumTotalGames() {
    CGameManager* games = Games();
    return games ? games->NumGames() : 0;
}
// Golfers per side: the largest team of the game, 1 without teams.
int CGameCommand::GetTeamSize() {
    EngineGame* g = GameOf(gameId);
    if (!g) return 0;
    size_t size = 1;
    for (int i = 0; i < g->NumGolfers(); ++i)
        if (g->TeamOf(i) >= 0) size = std::max(size, g->GetRound()->TeamMembers(g->TeamOf(i)).size());
    return static_cast<int>(size);
}
CGameSettings const* CGameCommand::GetSettings() {
    EngineGame* g = GameOf(gameId);
    return g ? g->Settings() : nullptr;
}

// The loaded course's hole by number (null outside or without a course).
CHole* CGameCommand::GetHole(int hole) {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourseManager* courses = kernel ? kernel->CourseManager() : nullptr;
    CCourse* course = courses ? courses->GetCourse() : nullptr;
    return course ? course->Hole(hole) : nullptr;
}
CPlayer* CGameCommand::GetPlayer(int player) {
    EngineGame* g = GameOf(gameId);
    golfsim::play::GameGolfer* golfer = g ? g->Golfer(player) : nullptr;
    return golfer ? golfer->player : nullptr;
}
// The golfer next to play (null when none is).
CPlayer* CGameCommand::GetPlayer() {
    EngineGame* g = GameOf(gameId);
    return g && g->GetRound() ? GetPlayer(g->GetRound()->NextToPlay()) : nullptr;
}
CPlayer* CGameCommand::GetShootoutWinner() {
    EngineGame* g = GameOf(gameId);
    return g ? GetPlayer(g->ShootoutWinner()) : nullptr;
}
// The team whose ball is to be chosen, else the team of the golfer whose
// go it is.
CTeam* CGameCommand::GetTeamWithHonors() {
    EngineGame* g = GameOf(gameId);
    if (!g) return nullptr;
    for (int i = 0; i < g->NumGolfers(); ++i)
        if (g->IsTeamChoiceOpen(i)) return g->Golfer(i)->player->GetTeam();
    CPlayer* p = GetPlayer(g->CurrentPlayer());
    return p ? p->GetTeam() : nullptr;
}
int CGameCommand::GetPlayerId() {
    EngineGame* g = GameOf(gameId);
    return g ? g->CurrentPlayer() : -1;
}
int CGameCommand::GetPlayerId(CPlayer* player) {
    EngineGame* g = GameOf(gameId);
    return g ? g->IndexOf(player) : -1;
}

// Match formats: the leading side over the holes finished so far.
std::string CGameCommand::GetMatchWinnerName() const {
    const EngineGame* g = GameOf(gameId);
    return g ? g->MatchWinnerName() : std::string();
}
int CGameCommand::GetMatchWinnerScore() {
    const EngineGame* g = GameOf(gameId);
    return g ? g->MatchWinnerScore() : 0;
}
int CGameCommand::GetSkinsWon(int player) {
    const EngineGame* g = GameOf(gameId);
    return g ? g->SkinsWon(player) : 0;
}
int CGameCommand::GetBingoBangoBongoPoints(int player) {
    const EngineGame* g = GameOf(gameId);
    return g ? g->BingoBangoBongoPoints(player) : 0;
}
int CGameCommand::GetWolfPoints(int player) {
    const EngineGame* g = GameOf(gameId);
    return g ? g->WolfPoints(player) : 0;
}
int CGameCommand::GetWolfOfHole() {
    const EngineGame* g = GameOf(gameId);
    return g ? g->WolfOfHole() : -1;
}
int CGameCommand::GetWolfPartner() {
    const EngineGame* g = GameOf(gameId);
    return g ? g->WolfPartner() : -1;
}
int CGameCommand::GetSkinsCarried() {
    const EngineGame* g = GameOf(gameId);
    return g ? g->SkinsCarried() : 0;
}
bool CGameCommand::IsMatchWinnerTeamHuman() {
    const EngineGame* g = GameOf(gameId);
    return g && g->IsMatchWinnerHuman();
}
const char* CGameCommand::GetEliminatedPlayerName() {
    EngineGame* g = GameOf(gameId);
    return g ? g->EliminatedName().c_str() : "";
}
int CGameCommand::PlayerWinBetAmount(int player, BET_TYPES bet) {
    CPlayer* p = GetPlayer(player);
    return p ? p->GetBetWinnings(static_cast<int>(bet)) : 0;
}

// Skills: the hole's skill, each golfer's measure (inches) per skill.
SKILLTYPE CGameCommand::GetSkillType() {
    EngineGame* g = GameOf(gameId);
    return SKILLTYPE(g ? g->Skill() : 0);
}
// Order 1..9: the skill played in that place.
SKILLTYPE CGameCommand::GetSkillPlayedOrder(int order) {
    EngineGame* g = GameOf(gameId);
    return SKILLTYPE(g && order >= 1 ? g->SkillOfHole(order - 1) : 0);
}
void CGameCommand::SetOneSkillType(SKILLTYPE skill) {
    EngineGame* g = GameOf(gameId);
    if (g && g->Settings() && skill >= 0 && skill < golfsim::play::kSkillCount) g->Settings()->SingleSkillType(skill);
}
bool CGameCommand::PlayOneSkillOnly() {
    EngineGame* g = GameOf(gameId);
    return g && g->OneSkillOnly();
}
bool CGameCommand::IsSkillFinished(SKILLTYPE skill) {
    EngineGame* g = GameOf(gameId);
    return g && g->IsSkillFinished(skill);
}
// Longest drive measures from the tee, the other skills from the pin.
float CGameCommand::DistFromSkillsMeasurePos(APosition position) {
    EngineGame* g = GameOf(gameId);
    golfsim::play::Round* r = g ? g->GetRound() : nullptr;
    if (!r || !r->IsHolePlaying()) return 0.0f;
    golfsim::play::Vec3 from = r->Pin();
    if (g->Skill() == 0) {
        const auto& tee = r->Hole().tees[r->Settings().tee];
        from = golfsim::play::Vec3{tee.x, tee.y, tee.z};
    }
    return static_cast<float>(std::hypot(position.x - from.x, position.z - from.z));
}
// The best measure of the team's golfers in the hole's skill (-1: none).
float CGameCommand::GetBestSkillsShotDistance(CTeam* team) {
    EngineGame* g = GameOf(gameId);
    if (!g || !team) return -1.0f;
    std::vector<double> m;
    std::vector<int> who;
    for (int i = 0; i < g->NumGolfers(); ++i)
        if (g->Golfer(i)->player->GetTeam() == team) m.push_back(g->SkillMeasure(g->Skill(), i)), who.push_back(i);
    int best = -1;
    for (size_t k = 0; k < m.size(); ++k)
        if (m[k] >= 0 && (best < 0 || (g->Skill() == 0 ? m[k] > m[static_cast<size_t>(best)] : m[k] < m[static_cast<size_t>(best)])))
            best = static_cast<int>(k);
    return best >= 0 ? static_cast<float>(m[static_cast<size_t>(best)]) : -1.0f;
}
float CGameCommand::GetSkillStatPlayerDist(SKILLTYPE skill, int player) {
    EngineGame* g = GameOf(gameId);
    return g ? static_cast<float>(g->SkillMeasure(skill, player)) : -1.0f;
}
CString CGameCommand::GetSkillStatPlayerName(SKILLTYPE, int player) {
    CPlayer* p = GetPlayer(player);
    return p ? CString(p->GetName()) : CString();
}
int CGameCommand::GetskillStatPlayerMoney(SKILLTYPE skill, int player) {
    EngineGame* g = GameOf(gameId);
    return g ? g->SkillMoney(skill, player) : 0;
}
const char* CGameCommand::GetSingleSkillWinnerName() {
    EngineGame* g = GameOf(gameId);
    CPlayer* p = g ? GetPlayer(g->SkillWinner(g->Skill())) : nullptr;
    return p ? p->GetName() : "";
}
int CGameCommand::GetSkillWinner(SKILLTYPE skill) {
    EngineGame* g = GameOf(gameId);
    return g ? g->SkillWinner(static_cast<int>(skill)) : -1;
}
bool CGameCommand::IsSingleSkillWinnerHuman() {
    EngineGame* g = GameOf(gameId);
    CPlayer* p = g ? GetPlayer(g->SkillWinner(g->Skill())) : nullptr;
    return p && !p->IsAIGolfer() && !p->IsRemoteAIGolfer();
}
bool CGameCommand::IsOverallSkillsWinnerHuman() {
    EngineGame* g = GameOf(gameId);
    CPlayer* p = g ? GetPlayer(g->OverallSkillsWinner()) : nullptr;
    return p && !p->IsAIGolfer() && !p->IsRemoteAIGolfer();
}
bool CGameCommand::OverallSkillsWinnerExists() {
    EngineGame* g = GameOf(gameId);
    return g && g->OverallSkillsWinner() >= 0;
}

// Direction in radians from the hole line (+z) towards +x, speed in mph;
// no game: no wind.
void CGameCommand::GetWind(float& direction, float& speed) {
    direction = 0.0f;
    speed = 0.0f;
    if (EngineGame* g = GameOf(gameId)) g->GetWind(&direction, &speed);
}

void CGameCommand::GetWindSpeed(float& speed) {
    float direction = 0.0f;
    GetWind(direction, speed);
}

// Gusts are not modelled: the steady speed blows.
void CGameCommand::SetWind(float direction, float speed, float) {
    if (EngineGame* g = GameOf(gameId)) g->SetWind(direction, speed);
}
