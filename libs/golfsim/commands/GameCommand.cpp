// The game command: the engine game of a pairing (CGameManager), selected
// by its game id. Operations of other kinds of play (skills, matches, bets,
// teams) answer "not available" (false, 0, null or empty).
#include "engine/GameCommand.h"

#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "engine/Player.h"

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
    const int id = games && pairing <= 0x7FFFFFFFul ? games->Create(static_cast<int>(pairing)) : -1;
    if (id >= 0) gameId = id;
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

int CGameCommand::ResumeHole() { return 0; }
int CGameCommand::FinishHole() {
    EngineGame* g = GameOf(gameId);
    return g && g->FinishHole() ? 1 : 0;
}
int CGameCommand::EndGame() {
    EngineGame* g = GameOf(gameId);
    return g && g->EndGame() ? 1 : 0;
}
int CGameCommand::PlayerMovement() { return 0; }
// PLACEHOLDER: the engine plays no shootout yet: no golfer is eliminated,
// no chip-off is ever needed or set up.
int CGameCommand::SetupChipOff() { return 0; }
int CGameCommand::SetGameExtended(bool) { return 0; }
// With restart the hole given is the one just played: the next start plays
// the hole after it.
void CGameCommand::SetHoleNumber(int hole, bool restart) {
    if (EngineGame* g = GameOf(gameId)) g->SetHoleNumber(restart ? hole + 1 : hole);
}
void CGameCommand::ClearNextToPlay() {}
void CGameCommand::HidePlayers(bool, bool) {}
unsigned long CGameCommand::ClearOutGallery(int) { return 0; }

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
bool CGameCommand::IsCanceled() { return false; }
bool CGameCommand::IsChipOffRequired() { return false; }
bool CGameCommand::IsEndOfRound() {
    EngineGame* g = GameOf(gameId);
    return g && g->GetRound() && g->GetRound()->IsEndOfRound();
}
bool CGameCommand::IsGameExtended() { return false; }
bool CGameCommand::IsGroupOnTee() { return false; }
bool CGameCommand::IsLastHole() {
    EngineGame* g = GameOf(gameId);
    return g && g->GetRound() && g->GetRound()->IsLastHole();
}
bool CGameCommand::IsLastHoleSkinsCarry() { return false; }
// PLACEHOLDER: the engine plays no team format yet: no team shot is ever
// chosen or waited for.
bool CGameCommand::IsShotSelection(int) { return false; }
bool CGameCommand::IsViewed() {
    EngineGame* g = GameOf(gameId);
    return g && g->IsViewed();
}
bool CGameCommand::IsWaitShotSelection(int) { return false; }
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
int CGameCommand::GetNumMalePlayers() { return 0; }
int CGameCommand::GetNumPlayers() {
    EngineGame* g = GameOf(gameId);
    return g ? g->NumGolfers() : 0;
}
int CGameCommand::GetNumTotalGames() {
    CGameManager* games = Games();
    return games ? games->NumGames() : 0;
}
int CGameCommand::GetTeamSize() { return 0; }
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
CPlayer* CGameCommand::GetShootoutWinner() { return nullptr; }
CTeam* CGameCommand::GetTeamWithHonors() { return nullptr; }
int CGameCommand::GetPlayerId() {
    EngineGame* g = GameOf(gameId);
    return g ? g->CurrentPlayer() : -1;
}
int CGameCommand::GetPlayerId(CPlayer* player) {
    EngineGame* g = GameOf(gameId);
    return g ? g->IndexOf(player) : -1;
}

std::string CGameCommand::GetMatchWinnerName() const { return {}; }
int CGameCommand::GetMatchWinnerScore() { return 0; }
bool CGameCommand::IsMatchWinnerTeamHuman() { return false; }
const char* CGameCommand::GetEliminatedPlayerName() { return ""; }
int CGameCommand::PlayerWinBetAmount(int player, BET_TYPES bet) {
    CPlayer* p = GetPlayer(player);
    return p ? p->GetBetWinnings(static_cast<int>(bet)) : 0;
}

// PLACEHOLDER: no skills game is played yet; skill 0 stands in for it.
SKILLTYPE CGameCommand::GetSkillType() { return SKILLTYPE(0); }
SKILLTYPE CGameCommand::GetSkillPlayedOrder(int) { return SKILLTYPE(0); }
void CGameCommand::SetOneSkillType(SKILLTYPE) {}
bool CGameCommand::PlayOneSkillOnly() { return false; }
bool CGameCommand::IsSkillFinished(SKILLTYPE) { return false; }
float CGameCommand::DistFromSkillsMeasurePos(APosition) { return 0.0f; }
float CGameCommand::GetBestSkillsShotDistance(CTeam*) { return 0.0f; }
float CGameCommand::GetSkillStatPlayerDist(SKILLTYPE, int) { return 0.0f; }
CString CGameCommand::GetSkillStatPlayerName(SKILLTYPE, int) { return CString(); }
int CGameCommand::GetskillStatPlayerMoney(SKILLTYPE, int) { return 0; }
const char* CGameCommand::GetSingleSkillWinnerName() { return ""; }
bool CGameCommand::IsSingleSkillWinnerHuman() { return false; }
bool CGameCommand::IsOverallSkillsWinnerHuman() { return false; }
bool CGameCommand::OverallSkillsWinnerExists() { return false; }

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
