// The golfer's turn in an engine game (CGameManager), selected by game id
// and the golfer's index in it. Drops and relief, moving the golfer, and
// replays have files of their own (PlayerCommandDrop, -Move, -Replay).
#include "engine/PlayerCommand.h"
#include "libs/golfsim/commands/PlayerSelection.h"

#include "engine/Caddy.h"
#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "engine/Player.h"
#include "libs/golfsim/play/EngineGame.h"
#include "engine/GolfCommand.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/Round.h"

using golfsim::play::Clubs;
using golfsim::play::EngineGame;
using golfsim::play::GameGolfer;

namespace {

// The control method of the mouse swing (the swing toggle's "Mouse Swing").
constexpr unsigned long kMouseSwingMethod = 256;

void Fill(APosition& out, const Position* p) {
    out.x = p->x;
    out.y = p->y;
    out.z = p->z;
}

}  // namespace

PlayerCommand::PlayerCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

PlayerCommand::~PlayerCommand() = default;

bool PlayerCommand::Select(int gameId, int playerIndex) {
    EngineGame* g = golfsim::commands::GameOf(gameId);
    if (!g || !g->Golfer(playerIndex)) return false;
    game = gameId;
    player = playerIndex;
    return true;
}

// The first golfer the client owns in any game of the round.
bool PlayerCommand::SelectRemotePlayer(int client) {
    CGameManager* manager = CGameManager::OfKernel();
    if (!manager || client <= 0) return false;
    for (int id = 0; id < manager->NumGames(); ++id) {
        EngineGame* g = manager->Get(id);
        for (int i = 0; g && i < g->NumGolfers(); ++i) {
            const CPlayer* p = g->Golfer(i) ? g->Golfer(i)->player : nullptr;
            if (p && p->IsRemote() && p->remoteId == client) {
                game = id;
                player = i;
                return true;
            }
        }
    }
    return false;
}


CPlayer* PlayerCommand::GetPlayer() {
    SELECTED(nullptr);
    return g->Golfer(player)->player;
}

const char* PlayerCommand::GetName() {
    SELECTED("");
    return g->Golfer(player)->player->GetName();
}

// The golfer's own record of the turn: state, flags, hole, strokes and the
// golfer's, ball's and waiting positions as the engine has them now.
void PlayerCommand::GetCurrentInformation(PlayerInformation* info) {
    if (!info) return;
    SELECTED();
    g->SyncPlayer(player);
    CPlayer* p = g->Golfer(player)->player;
    p->turnState = static_cast<int32_t>(g->Golfer(player)->phase);
    p->GetCurrentInformation(info);
}

// A peer's record goes into the golfer (the round keeps its own ball).
int PlayerCommand::SetInformation(PlayerInformation* info, int flags) {
    if (!info) return 0;
    SELECTED(0);
    g->Golfer(player)->player->SetCurrentInformation(info, static_cast<unsigned short>(flags));
    return 1;
}

// The mouse-swing figures of the golfer's last full swing; null before one.
OrvaneInfo* PlayerCommand::GetOrvaneInfo() {
    SELECTED(nullptr);
    GameGolfer* golfer = g->Golfer(player);
    return golfer->hasOrvane ? &golfer->orvane : nullptr;
}

void PlayerCommand::StartTurn() {
    SELECTED();
    g->StartTurn(player);
}

bool PlayerCommand::WaitTurn() {
    SELECTED(false);
    return g->WaitTurn(player);
}

int PlayerCommand::EndTurn() {
    SELECTED(0);
    return g->EndTurn(player) ? 1 : 0;
}

void PlayerCommand::FinishTurn() {
    SELECTED();
    g->FinishTurn(player);
}

int PlayerCommand::SetPreshot() {
    SELECTED(0);
    return g->SetPreshot(player) ? 1 : 0;
}

int PlayerCommand::SetPostshot() {
    SELECTED(0);
    return g->SetPostshot(player) ? 1 : 0;
}



int PlayerCommand::SetShotType(ShotType) { return 0; }
int PlayerCommand::SetShotZone() { return 0; }
// The golfer's team goes on from this golfer's ball.
void PlayerCommand::SelectShot(int golfer) {
    SELECTED();
    g->ChooseTeamShot(golfer);
}
void PlayerCommand::ChangeClub(unsigned long club) {
    SELECTED();
    // Variants (21..44) are played with the club they stand for.
    if (club <= static_cast<unsigned long>(kLastVariantClub)) g->ChangeClub(player, static_cast<int>(club));
}
void PlayerCommand::DoMotion(unsigned long) {}
void PlayerCommand::CaddyConsultation() {}
void PlayerCommand::RotateToFlag() {}
void PlayerCommand::PlacePin() {}
void PlayerCommand::ViewPlayer(unsigned long) {}
// The golfer's player left the game: the golfers of its machine play no more.
void PlayerCommand::LeaveGame() {
    SELECTED();
    CPlayer* p = g->Golfer(player)->player;
    if (p && p->IsRemote() && p->remoteId > 0)
        CSystemCommand().SuspendRemotePlayer(p->remoteId);
    else
        g->Suspend(player);
}
void PlayerCommand::MissedBall() {
    SELECTED();
    g->MissedBall(player);
}
void PlayerCommand::SetIgnoreSetShotTypeForCommentary(bool) {}
int PlayerCommand::WaitForBall() {
    SELECTED(0);
    return g->WaitForBall(player) ? 1 : 0;
}
// Inches from where the last shot was played to where it came to rest.
float PlayerCommand::GetDistanceHit() {
    SELECTED(0.0f);
    return static_cast<float>(g->Golfer(player)->distanceHit);
}

bool PlayerCommand::Swing(SwingMessageCallBackC* callback) {
    SELECTED(false);
    return g->Swing(player, callback);
}
bool PlayerCommand::SuggestSwing(SwingMessageCallBackC*) { return false; }
bool PlayerCommand::VantrelSwing(SwingMessageCallBackC*) { return false; }
bool PlayerCommand::TakeGimmie() {
    SELECTED(false);
    return g->TakeGimmie(player);
}
bool PlayerCommand::TakeMulligan() {
    SELECTED(false);
    return g->TakeMulligan(player);
}



int PlayerCommand::GetBallPosition(APosition& position) {
    SELECTED(0);
    g->SyncPlayer(player);
    Fill(position, g->Golfer(player)->player->GetBallPosition());
    return 1;
}
int PlayerCommand::GetBodyPosition(APosition& position) {
    SELECTED(0);
    g->SyncPlayer(player);
    Fill(position, g->Golfer(player)->player->GetBodyPosition());
    return 1;
}

bool PlayerCommand::AtBallPosition() {
    SELECTED(false);
    return g->AtBallPosition(player);
}
bool PlayerCommand::IsBallInCup() {
    SELECTED(false);
    return g->IsBallInCup(player);
}
bool PlayerCommand::IsBallInFlight() {
    SELECTED(false);
    return g->IsBallInFlight(player);
}
// The golfer is drawn while its game is on screen.
bool PlayerCommand::IsBodyVisible() {
    SELECTED(false);
    return g->IsViewed();
}
bool PlayerCommand::IsGimmieAvailable() {
    SELECTED(false);
    return g->IsGimmieAvailable(player);
}
bool PlayerCommand::IsGone() {
    SELECTED(false);
    return g->IsGone(player);
}
bool PlayerCommand::IsHoledOut() { return IsBallInCup(); }
bool PlayerCommand::IsHuman() {
    SELECTED(false);
    const unsigned char kind = g->Golfer(player)->player->GetPlayerType();
    return kind == PLAYERTYPE_HUMAN || kind == PLAYERTYPE_CAREER || kind == PLAYERTYPE_REMOTE_HUMAN;
}
bool PlayerCommand::IsHumanTeam() { return false; }
bool PlayerCommand::IsLeftHanded() { return false; }
bool PlayerCommand::IsLocalHuman() {
    SELECTED(false);
    CPlayer* p = g->Golfer(player)->player;
    return p->IsLocalHuman() && !p->IsRemote();
}
bool PlayerCommand::IsNextToPlay() {
    SELECTED(false);
    return g->IsNextToPlay(player);
}
bool PlayerCommand::IsOverallLeader() { return false; }
bool PlayerCommand::IsPickupSuggested() {
    SELECTED(false);
    return g->IsPickupSuggested(player);
}
bool PlayerCommand::IsPostshot() {
    SELECTED(false);
    return g->IsPostshot(player);
}
bool PlayerCommand::IsSuspended() {
    SELECTED(false);
    const golfsim::play::Golfer* rg = g->GetRound() ? g->GetRound()->GetGolfer(player) : nullptr;
    return rg && rg->suspended;
}
// The swing runs while the meter swings the figure, and while the golfer's
// shot is being played back in a replay.
bool PlayerCommand::IsSwingInProgress() {
    SELECTED(false);
    return g->Golfer(player)->meterSwing >= 0 || g->ReplayFrame(player);
}
// A golfer of this machine whose control method is the mouse swing.
bool PlayerCommand::IsOrvanePlayer() {
    SELECTED(false);
    CPlayer* p = g->Golfer(player)->player;
    return p->IsLocalHuman() && !p->IsRemote() && p->GetControlMethod() == kMouseSwingMethod;
}
bool PlayerCommand::IsTurnFinished() {
    SELECTED(false);
    return g->IsTurnFinished(player);
}
bool PlayerCommand::IsUsingIronTypeClub() {
    SELECTED(false);
    return Clubs::IsIronType(g->Golfer(player)->club);
}
bool PlayerCommand::IsUsingPutter() {
    SELECTED(false);
    return Clubs::IsPutter(g->Golfer(player)->club);
}
bool PlayerCommand::IsUsingWood() {
    SELECTED(false);
    return Clubs::IsWood(g->Golfer(player)->club);
}
bool PlayerCommand::IsViewed() {
    SELECTED(false);
    // Every golfer of the game on screen is viewed.
    return g->IsViewed();
}
