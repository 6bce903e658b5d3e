#include "round/ComputerPlayerControl.h"

#include <cmath>
#include <string>

#include "engine/GolferBody.h"
#include "engine/AIAbility.h"
#include "engine/BaseUtil.h"
#include "engine/Course.h"
#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "round/PeerPackets.h"
#include "shell/ShellMessages.h"

bool WithinGimme(double distance, unsigned gimmeDistance) {
    if (distance == 0.0) return false;
    return std::floor(distance + 0.5) <= static_cast<double>(gimmeDistance);
}

bool ComputerPlayerControl::AcceleratedPlay() { return AIValues::AcceleratePlay(); }

bool ComputerPlayerControl::OnMessage(const MessageInput* input) {
    if (input->message == SHELLMSG_CAMERA_READY) return OnViewReady();
    return PlayerControlShell::OnMessage(input);
}

bool ComputerPlayerControl::OnViewReady() {
    atBallPermission = game.PlayerHasHonors(playerIndex);
    return false;
}

bool ComputerPlayerControl::FindSwing() {
    CPlayer* p = Golfer();
    return p ? p->FindSwing() : true;
}

double ComputerPlayerControl::DistanceFromHole() {
    CPlayer* p = Golfer();
    CHole* hole = game.GetHole(game.GetHoleNumber());
    const APosition* pin = hole ? hole->PinPosition() : nullptr;
    if (!p || !pin) return 0.0;
    const APosition* ball = p->GetBallPosition();
    return std::hypot(static_cast<double>(ball->x) - pin->x, static_cast<double>(ball->z) - pin->z);
}

void ComputerPlayerControl::MoveToFairwayRelief() {
    CPlayer* p = Golfer();
    auto* ai = p && p->IsAIGolfer() ? static_cast<AIGolfer*>(p) : nullptr;
    if (!ai || !ai->MustDropNextSwing()) {
        PlayerControlShell::MoveToFairwayRelief();
        return;
    }
    ai->MustDropNextSwing(false);
    CHole* hole = game.GetHole(game.GetHoleNumber());
    Position at = *p->GetBallPosition();
    if (hole) at = hole->MovePositionToFairway(at);
    at.SetElevation();
    p->UpdateBallPosition(&at);
    p->UpdatePosition(&at);
    p->UpdateBodyPosition(&at, false, true, true);
    p->UpdateWaitPosition(&at);
    reliefCount = 0;
}

void ComputerPlayerControl::SendTurnCommand() {
    if (player.IsHumanTeam())
        LocalControlShell::SendTurnCommand();
    else
        PlayerControlShell::SendTurnCommand();
}

void ComputerPlayerControl::StartTurn() {
    auto* log = TypedDebugStrings::GetInstance();
    log->Log(DEBUG_AI, "%s\n", std::string(66, '-').c_str());
    const char* name = player.GetName();
    log->Log(DEBUG_AI, "ComputerPlayerControl::PlayerNewTurn(): %s\n", name ? name : "");
    CPlayer* p = Golfer();
    if (p && p->IsAIGolfer() && static_cast<AIGolfer*>(p)->MustDropNextSwing()) {
        BeginDrop();
    } else if (IsViewed()) {
        LocalControlShell::StartTurn();
    } else {
        ExchangeTurnStart();
    }
}

void ComputerPlayerControl::StartPreshot() {
    if (!IsViewed()) {
        ExchangeTurnStart();
        return;
    }
    if (clock.NumStamps(10) == 0) clock.Stamp(10);
    if (clock.LastStamp(10) > kComputerWalkWait) {
        atBallPermission = true;
        APosition ball;
        player.GetBallPosition(ball);
        Position at(&ball);
        player.MoveBody(&at, true);
    }
    if (!(atBallPermission && AtBallPosition())) {
        PostState(PLAYERCTRL_PRESHOT);
        return;
    }
    clock.ClearStamps(10);
    if (clock.NumStamps(8) == 0) clock.Stamp(8);
    if (clock.LastStamp(8) < kComputerAtBallPause) {
        PostState(PLAYERCTRL_PRESHOT);
        return;
    }
    PlayerControlShell::StartPreshot();
    if (FindSwing()) {
        RemoveQueued(PLAYERCTRL_PRESHOT);
        AtBallPosition();
        PostState(PLAYERCTRL_SWING);
        clock.ClearStamps(8);
        return;
    }
    CGameSettings* s = Settings();
    if (s && !s->IsRemoteGame()) {
        CPlayer* p = Golfer();
        if (WithinGimme(DistanceFromHole(), static_cast<unsigned>(s->GimmieDistance()))) {
            if (p && p->IsAIGolfer()) static_cast<AIGolfer*>(p)->ForceHoleOut(false);
            GrantGimmie();
        }
    }
}

void ComputerPlayerControl::Swing() {
    if (!IsViewed()) {
        ExchangeTurnStart();
        return;
    }
    const char* name = player.GetName();
    TypedDebugStrings::GetInstance()->Log(DEBUG_AI, "ComputerPlayerControl::PlayerSwing(): %s\n", name ? name : "");
    RemoveQueued(PLAYERCTRL_IDLE_MOTION);
    CPlayer* p = Golfer();
    if (p && p->GetBallPosition()->IsThis(LIE_IN_HOLE)) {
        PlayerControlShell::Swing();
    } else {
        GolferAddressBall();
        for (int i = 0; i < kFrameWaitCap && player.IsBodyMoving(); ++i) CAnimationCommand().UpdateAnimations();
        AtBallPosition();
        if (player.Swing(this)) {
            clock.ClearStamps(4);
            PlayerControlShell::Swing();
        } else {
            // A swing that missed the ball is a stroke: the golfer addresses
            // it again (without this the engine waits for a ball in flight).
            player.MissedBall();
            PushState(PLAYERCTRL_PRESHOT);
        }
    }
    atBallPermission = false;
}

void ComputerPlayerControl::FollowBallFlight() {
    if (IsViewed())
        PlayerControlShell::FollowBallFlight();
    else
        ExchangeTurnStart();
}

void ComputerPlayerControl::Postshot() {
    if (CGameSettings* s = Settings()) s->SetGameJustLoaded(false);
    PlayerControlShell::Postshot();
    if (clock.NumStamps(4) == 0) clock.Stamp(4);
    if ((!player.IsBodyMoving() && clock.LastStamp(4) > kComputerFinishPause) || AcceleratedPlay())
        peer::SendToSession(peer::MakeCommand(peer::kCmdFinishTurn, gameIndex, playerIndex));
}

void ComputerPlayerControl::ExchangeTurnStart() {
    if (!IsViewed()) {
        // The engine plays a hidden golfer's turn inside its swing search;
        // bounded so a search that never settles cannot hold the frame.
        for (int i = 0; i < kFindSwingCap && !FindSwing(); ++i) {
        }
    }
    ClearStates();
    if (CPlayer* p = Golfer()) {
        p->SetFinishedTurn(true);
        p->SetPostshot();
    }
    if (CPlayer* p = Golfer())
        if (CTeam* team = p->GetTeam()) team->SetTurnOver(true);
    LocalControlShell::ExchangeTurnStart();
}

void ComputerPlayerControl::WaitForSwing() {
    MoveToFairwayRelief();
    PushState(PLAYERCTRL_DROP_BALL);
}

void ComputerPlayerControl::PlayIdleMotion() {
    if (IsQueued(PLAYERCTRL_PRESHOT) && random(100) <= 69) return;
    PlayerControlShell::PlayIdleMotion();
}

void ComputerPlayerControl::GolferAddressBall() {
    if (!AcceleratedPlay()) {
        PlayerControlShell::GolferAddressBall();
        return;
    }
    if (addressed) return;
    FlushGolferAnimations();
    RemoveQueued(PLAYERCTRL_UNADDRESS_BALL);
    clock.Stamp(2);
    clock.Stamp(3);
    addressed = true;
}

void ComputerPlayerControl::GolferUnaddressBall() {
    if (!AcceleratedPlay()) {
        PlayerControlShell::GolferUnaddressBall();
        return;
    }
    if (!addressed) return;
    FlushGolferAnimations();
    RemoveQueued(PLAYERCTRL_ADDRESS_BALL);
    addressed = false;
}

void VantrelPlayerControl::Swing() {
    RemoveQueued(PLAYERCTRL_IDLE_MOTION);
    if (!IsViewed()) {
        ExchangeTurnStart();
        return;
    }
    CPlayer* p = Golfer();
    if (!(p && p->GetBallPosition()->IsThis(LIE_IN_HOLE))) {
        GolferAddressBall();
        WaitForBody();
        if (!player.VantrelSwing(this)) {
            PushState(PLAYERCTRL_PRESHOT);
            return;
        }
    }
    PlayerControlShell::Swing();
}
