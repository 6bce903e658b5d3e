#include "round/LocalControlShell.h"

#include "engine/Course.h"
#include "engine/DebugLog.h"
#include "round/PeerPackets.h"

void LocalControlShell::SendSynchronize() {
    auto* log = TypedDebugStrings::GetInstance();
    const char* name = player.GetName();
    log->Log(DEBUG_GAME, "SendSynchronize(): %s\n", name ? name : "");
    PlayerInformation info;
    player.GetCurrentInformation(&info);
    int state = GetState();
    if (state == PLAYERCTRL_TEAM_SHOT || state == PLAYERCTRL_MOVE_TO_POSITION || state == PLAYERCTRL_MOVE_IN_TEE_ZONE)
        state = 0;
    peer::SetInfoState(info, state);
    log->Log(DEBUG_GAME, "\tstate=%d\n", state);
    log->Log(DEBUG_GAME, "\tplayerPosition=(%.0f,%.0f)\n", peer::InfoFloat(info, 189), peer::InfoFloat(info, 197));
    log->Log(DEBUG_GAME, "\tbodyPosition=(%.0f,%.0f)\n", peer::InfoFloat(info, 360), peer::InfoFloat(info, 368));
    log->Log(DEBUG_GAME, "\twaitPosition=(%.0f,%.0f)\n", peer::InfoFloat(info, 360), peer::InfoFloat(info, 368));
    peer::SendToSession(peer::MakeSynchronize(&info, gameIndex, playerIndex));
    clock.Stamp(5);
}

void LocalControlShell::OnSwingMessage() {
    CPlayer* p = Golfer();
    peer::SendToSession(peer::MakeSwing(p ? p->GetSwing() : nullptr, gameIndex, playerIndex));
}

void LocalControlShell::PrepareTurn() {
    PlayerControlShell::PrepareTurn();
    motionQueue.clear();
}

bool LocalControlShell::AskPickup() {
    const char* name = player.GetName();
    return CErrorCommand().Show(23276ul, name ? name : "", 4ul) == 6;
}

void LocalControlShell::SendTurnCommand() {
    if (!flags.GetFlag(kCtrlPickupOffered)) return;
    if (AskPickup())
        PlayerControlShell::SendTurnCommand();
    else
        flags.SetFlag(kCtrlPickupOffered, false);
}

void LocalControlShell::ExchangeTurnStart() {
    PlayerControlShell::ExchangeTurnStart();
    peer::SendToSession(peer::MakeMarker(peer::kTurnStarting, gameIndex, playerIndex));
    PlayerInformation info;
    player.GetCurrentInformation(&info);
    peer::SendToSession(peer::MakeTurnStart(&info, gameIndex, playerIndex));
}

void LocalControlShell::CheckNextToPlay() {
    if (player.WaitTurn()) SendSynchronize();
    PlayerControlShell::CheckNextToPlay();
}

void LocalControlShell::HoldTurn() {
    if (player.WaitTurn()) SendSynchronize();
    PlayerControlShell::HoldTurn();
}

void LocalControlShell::BeginTurnAfterSync() {
    PushState(PLAYERCTRL_START_TURN);
    // The record carries the state being run: 169.
    SendSynchronize();
}

void LocalControlShell::StartTurn() {
    PlayerControlShell::StartTurn();
    if (player.IsPickupSuggested() && !player.IsDropRequired()) PushState(PLAYERCTRL_SEND_COMMAND);
}

void LocalControlShell::WaitTeamShot() {
    // Once the team's ball is chosen (or the golfer plays alone) the peers
    // hear where the golfer stands.
    CPlayer* p = Golfer();
    CTeam* team = p ? p->GetTeam() : nullptr;
    if ((!team || !team->IsShotChoiceOpen()) && player.WaitTurn()) SendSynchronize();
    PlayerControlShell::WaitTeamShot();
}

void LocalControlShell::DropBallAtBody() {
    PlayerControlShell::DropBallAtBody();
    CPlayer* p = Golfer();
    if (p) peer::SendToSession(peer::MakeDrop(p->GetBodyPosition(), gameIndex, playerIndex));
    WaitForBody();
    WaitForBall();
}

void LocalControlShell::CancelDrop() {
    PlayerControlShell::CancelDrop();
    peer::SendToSession(peer::MakeCancelDrop(gameIndex, playerIndex));
}

void LocalControlShell::BallAtRest() {
    if (player.IsGimmieAvailable())
        peer::SendToSession(peer::MakeCommand(peer::kCmdGimmeAvailable, gameIndex, playerIndex));
    PlayerControlShell::BallAtRest();
}

void LocalControlShell::RequestBallAtRest() {
    SendSynchronize();
    PushState(PLAYERCTRL_BALL_AT_REST);
}
