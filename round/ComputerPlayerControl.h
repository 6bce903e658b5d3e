// The control of a golfer the computer plays: the engine's AI finds and plays
// the swing; the control paces the walk, the pause at the ball, the address
// and the end of the turn, and holes out short putts by the gimme rule.
#pragma once

#include "round/LocalControlShell.h"

// Waits of the computer's turn, in milliseconds.
constexpr unsigned long kComputerWalkWait = 20000;
constexpr unsigned long kComputerAtBallPause = 1500;
constexpr unsigned long kComputerFinishPause = 1000;
// Bound of the engine's swing search within one frame.
constexpr int kFindSwingCap = 1000;

// The gimme rule: a ball this many inches from the hole (not 0) is holed
// out when the distance, rounded to the nearest inch, is within the gimme.
bool WithinGimme(double distance, unsigned gimmeDistance);

class ComputerPlayerControl : public LocalControlShell {
public:
    using LocalControlShell::LocalControlShell;

    int GetControlKind() override { return 1; }
    bool OnMessage(const MessageInput* input) override;
    virtual bool OnViewReady();

    void MoveToClickedPosition(const Position&, bool, bool) override {}
    void MoveToFairwayRelief() override;
    void SendTurnCommand() override;
    void ExchangeTurnStart() override;
    void StartTurn() override;
    void StartPreshot() override;
    void Postshot() override;
    void Swing() override;
    void FollowBallFlight() override;
    void WaitForSwing() override;
    void PlayIdleMotion() override;
    void GolferAddressBall() override;
    void GolferUnaddressBall() override;

    bool HasAtBallPermission() const { return atBallPermission; }

protected:
    // The player's swing search (true for a golfer that is not an AI golfer).
    bool FindSwing();
    // Distance of the ball from the hole, inches across the ground.
    double DistanceFromHole();
    static bool AcceleratedPlay();

    bool atBallPermission = false;
};

// A computer control whose swing is a tracked tournament shot played again.
// Nothing creates it yet.
class VantrelPlayerControl : public ComputerPlayerControl {
public:
    using ComputerPlayerControl::ComputerPlayerControl;
    int GetControlKind() override { return 2; }
    void Swing() override;
};
