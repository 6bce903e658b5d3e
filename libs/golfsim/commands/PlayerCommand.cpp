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

#include <cmath>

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

// True once per change of what the golfer's synchronise record carries
// while it waits, so the peers get one record per change.
bool PlayerCommand::WaitTurn() {
    SELECTED(false);
    return g->WaitChanged(player);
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



// Sets the golfer's shot type (both of its fields); the next swing plays it.
int PlayerCommand::SetShotType(ShotType type) {
    SELECTED(0);
    const int t = static_cast<int>(type);
    if (t < SHOT_POWER_TEE || t > SHOT_SAND) return 0;
    g->Golfer(player)->player->SetShotType(static_cast<ShotTypeE>(t));
    return 1;
}
// The shot is played from where the ball lies now: the ball's lie is taken
// again from the course there. 0 when the ball is off the course's holes.
int PlayerCommand::SetShotZone() {
    SELECTED(0);
    golfsim::play::Round* r = g->GetRound();
    CPlayer* p = g->Golfer(player)->player;
    if (!r || !r->IsHolePlaying()) return 0;
    const Position* at = p->GetBallPosition();
    if (!std::isfinite(at->x) || !std::isfinite(at->z)) return 0;
    Position ball(*at);
    ball.SetAttribute(r->LieAt(golfsim::play::Vec3{at->x, at->y, at->z}));
    p->UpdateBallPosition(&ball);
    return 1;
}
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
// The golfer's figure plays the motion (as a practice swing).
void PlayerCommand::DoMotion(unsigned long motion) {
    SELECTED();
    g->DoMotion(player, motion);
}
// The caddie takes the club for the lie and the shot type that suits it.
void PlayerCommand::CaddyConsultation() {
    SELECTED();
    g->CaddyConsultation(player);
}
// The golfer aims straight at the flag.
void PlayerCommand::RotateToFlag() {
    SELECTED();
    g->RotateToFlag(player);
}
// The flag stands in the cup of the hole being played (the view shows it).
void PlayerCommand::PlacePin() {
    SELECTED();
    g->UpdateScene();
}
// The camera follows this golfer in its game.
void PlayerCommand::ViewPlayer(unsigned long) {
    SELECTED();
    g->SetViewedPlayer(player);
    g->UpdateScene();
}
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
// The commentary passes over the shot type that changed with the club.
void PlayerCommand::SetIgnoreSetShotTypeForCommentary(bool ignore) {
    SELECTED();
    g->SetIgnoreShotTypeComment(player, ignore);
}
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
// The swing with the club, aim and strength the computer golfers' planner
// chooses, hit by the player through the meter.
bool PlayerCommand::SuggestSwing(SwingMessageCallBackC* callback) {
    SELECTED(false);
    return g->SuggestSwing(player, callback);
}
// No shot-tracking data ships: the planner's shot struck as planned.
bool PlayerCommand::VantrelSwing(SwingMessageCallBackC* callback) {
    SELECTED(false);
    return g->TrackedSwing(player, callback);
}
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
// The golfer's side has a human: its team has one, or it plays alone and is one.
bool PlayerCommand::IsHumanTeam() {
    SELECTED(false);
    const int team = g->TeamOf(player);
    if (team >= 0) return g->HasHumanMember(team, false);
    return IsHuman();
}
bool PlayerCommand::IsLeftHanded() {
    SELECTED(false);
    return g->Golfer(player)->player->IsLefty();
}
bool PlayerCommand::IsLocalHuman() {
    SELECTED(false);
    CPlayer* p = g->Golfer(player)->player;
    return p->IsLocalHuman() && !p->IsRemote();
}
bool PlayerCommand::IsNextToPlay() {
    SELECTED(false);
    return g->IsNextToPlay(player);
}
// No golfer of any game of the round stands better against par over the
// finished holes (ties lead together); golfers who left are not counted.
bool PlayerCommand::IsOverallLeader() {
    SELECTED(false);
    CGameManager* manager = CGameManager::OfKernel();
    const golfsim::play::Round* own = g->GetRound();
    if (!manager || !own || own->GetGolfer(player)->suspended) return false;
    const int mine = own->ScoreToPar(player);
    for (int id = 0; id < manager->NumGames(); ++id) {
        EngineGame* other = manager->Get(id);
        const golfsim::play::Round* r = other ? other->GetRound() : nullptr;
        for (int i = 0; r && i < r->NumGolfers(); ++i)
            if (!r->GetGolfer(i)->suspended && r->ScoreToPar(i) < mine) return false;
    }
    return true;
}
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
// The swing runs while the meter swings the figure, through the follow-through,
// and while the golfer's shot is being played back in a replay.
bool PlayerCommand::IsSwingInProgress() {
    SELECTED(false);
    return g->IsSwingInProgress(player) || g->ReplayFrame(player);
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
