// The control of a golfer played on this machine: it keeps the peers in step
// (synchronisation, swing, turn start, drops, gimme and pickup commands).
#pragma once

#include "round/PlayerControlShell.h"

class LocalControlShell : public PlayerControlShell, public SwingMessageCallBackC {
public:
    using PlayerControlShell::PlayerControlShell;

    void SendSynchronize() override;
    void ReceiveSwing(const SWINGINFO_MSG*) override {}
    void OnSwingMessage() override;

    void PrepareTurn() override;
    void SendTurnCommand() override;
    void ExchangeTurnStart() override;
    void CheckNextToPlay() override;
    void HoldTurn() override;
    void BeginTurnAfterSync() override;
    void StartTurn() override;
    void WaitTeamShot() override;
    void DropBallAtBody() override;
    void CancelDrop() override;
    void BallAtRest() override;
    void RequestBallAtRest() override;

protected:
    // The pickup question; true on Yes. The engine's message box by default.
    virtual bool AskPickup();
};
