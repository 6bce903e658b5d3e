// The control of a golfer played on another machine: it decides nothing
// about the shot, it replays that machine's packets (swings, turn starts,
// drops) and holds its turn states until the other machine has reached the
// same point. Every wait for the other machine is bounded.
#pragma once

#include "round/PlayerControlShell.h"

// Waits for the other machine, in milliseconds; each ends when strictly exceeded.
constexpr unsigned long kRemoteTurnStartWait = 15000;
constexpr unsigned long kRemoteSwingWait = 15000;
constexpr unsigned long kRemoteBallAtRestWait = 20000;

class RemotePlayerControl : public PlayerControlShell {
public:
    RemotePlayerControl(int gameIndex, int playerIndex);

    int GetControlKind() override { return 3; }
    bool OnMessage(const MessageInput* input) override;

    virtual bool OnSwingPacket(const MessageInput* input);
    virtual bool OnTurnInfoPacket(const MessageInput* input);
    virtual bool OnDropPacket(const MessageInput* input);

    void ReceiveSynchronize(const PlayerInformation* info) override;
    bool ProcessSynchronize() override;
    void FlushQueues() override;
    void MoveToClickedPosition(const Position&, bool, bool) override {}

    void BeginTurnAfterSync() override;
    void CheckNextToPlay() override;
    void StartPreshot() override;
    void HoldTurn() override;
    void WaitTeamShot() override;
    void Swing() override;
    void MissedBall() override;
    void RequestBallAtRest() override;
    void TakeMulligan() override;
    void ExchangeTurnStart() override;
    void DropBallAtBody() override;
    void PlayIdleMotion() override;

    // The flag all remote controls share: the first sync wait goes on at once.
    static bool FirstSyncPending() { return firstSyncPending; }
    static void SetFirstSyncPending(bool on) { firstSyncPending = on; }

protected:
    // The wait since the clock stamp is over: only for a golfer on screen
    // and next to play.
    virtual bool TimedOut(short stamp, unsigned long limit);
    // The packet is for this control's golfer and comes from its owner.
    bool IsOwnPacket(const MessageInput* input);
    // Engine answers the states ask; separate so a test can stand in for them.
    virtual bool IsNextToPlay() { return player.IsNextToPlay(); }
    virtual bool IsAtSwingPosition(Position* p) { return player.IsPlayerLocation(p); }
    virtual bool ReplaySwing() { return player.Swing(nullptr); }

private:
    static inline bool firstSyncPending = true;
};
