// The turn controller of one golfer in one game (pairing): a queue of turn
// states run one per frame, asking the engine through a game and a player
// command and pacing the golfer's body through its motion script.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/GameCommand.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "engine/Position.h"
#include "engine/ScriptCommand.h"
#include "engine/StampClock.h"
#include "engine/FlagHandler.h"
#include "engine/SwingInfo.h"
#include "shell/GolfShell.h"

class CaddieShell;
class GameLevelShell;
class CGameSettings;

enum PlayerControlState : int {
    PLAYERCTRL_SWING = 103,
    PLAYERCTRL_IDLE_MOTION = 106,
    PLAYERCTRL_PRESHOT = 107,
    PLAYERCTRL_POSTSHOT = 108,
    PLAYERCTRL_START_TURN = 109,
    PLAYERCTRL_FINISH_TURN = 110,
    PLAYERCTRL_TAKE_GIMMIE = 111,
    PLAYERCTRL_TAKE_MULLIGAN = 112,
    PLAYERCTRL_READY = 113,
    PLAYERCTRL_CAMERA_FORWARD = 114,
    PLAYERCTRL_CAMERA_BACKWARD = 115,
    PLAYERCTRL_FINISH_DROP = 116,
    PLAYERCTRL_CHECK_NEXT_TO_PLAY = 117,
    PLAYERCTRL_BALL_IN_FLIGHT = 118,
    PLAYERCTRL_BEGIN_DROP = 119,
    PLAYERCTRL_REPLAY_SHOT = 122,
    PLAYERCTRL_WAIT_SWING_END = 123,
    PLAYERCTRL_DROP_BALL = 124,
    PLAYERCTRL_FREE_RELIEF = 125,
    PLAYERCTRL_BALL_AT_REST = 126,
    PLAYERCTRL_TEAM_SHOT = 128,
    PLAYERCTRL_PREPARE_TURN = 129,
    PLAYERCTRL_HOLD = 131,
    PLAYERCTRL_ADDRESS_BALL = 132,
    PLAYERCTRL_UNADDRESS_BALL = 133,
    PLAYERCTRL_ALLOW_MOVE_TO_BALL = 136,
    PLAYERCTRL_AIM = 142,
    PLAYERCTRL_MOVE_TO_POSITION = 143,
    PLAYERCTRL_MOVE_IN_TEE_ZONE = 144,
    PLAYERCTRL_TURN_START = 145,
    PLAYERCTRL_APPLY_QUEUED_INFO = 146,
    PLAYERCTRL_MISSED_BALL = 147,
    PLAYERCTRL_CANCEL_DROP = 148,
    PLAYERCTRL_SHOT_TYPE_FIRST = 149,
    PLAYERCTRL_SHOT_TYPE_LAST = 155,
    PLAYERCTRL_SUGGEST_SWING = 156,
    PLAYERCTRL_REPLAY_FINISH = 157,
    PLAYERCTRL_REMOVE_BACKUP = 158,
    PLAYERCTRL_CHECK_PROGRESS = 160,
    PLAYERCTRL_IDLE = 161,
    PLAYERCTRL_REHIT = 162,
    PLAYERCTRL_BODY_POSITION = 163,
    PLAYERCTRL_DRAG_END = 164,
    PLAYERCTRL_RESET_SWING = 165,
    PLAYERCTRL_GRANT_GIMMIE = 166,
    PLAYERCTRL_TO_BALL_AT_REST = 167,
    PLAYERCTRL_SEND_COMMAND = 168,
    PLAYERCTRL_SYNC_WAIT = 169,
};

// Control flags.
constexpr unsigned long kCtrlDragging = 1;
constexpr unsigned long kCtrlPickupOffered = 2;
constexpr unsigned long kCtrlAddressing = 8;

// Waits of the turn, in milliseconds; each ends when strictly exceeded.
constexpr unsigned long kNextToPlayWait = 10000;
constexpr unsigned long kPostshotWait = 30000;
constexpr unsigned long kAddressHold = 2000;
constexpr unsigned long kIdleMotionGap = 2000;
// Bound of a wait inside one frame (the body, the ball, the engine's answer).
constexpr int kFrameWaitCap = 2000;

// The state a level command id becomes in a control; 0 for none.
int CommandToControlState(int command);

class PlayerControlShell : public CGolfShell {
public:
    PlayerControlShell(int gameIndex, int playerIndex);
    ~PlayerControlShell() override;

    void Start() override;
    bool Update() override;
    bool OnSetCursor(const MouseInput*) override { return false; }
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override { return CGolfShell::OnKey(input); }
    bool OnMouse(const MouseInput* input) override { return CGolfShell::OnMouse(input); }
    void AddChildAndStart(CShell* child) override { CGolfShell::AddChildAndStart(child); }

    // 0 human, 1 computer, 2 tracked-shot replay, 3 remote.
    virtual int GetControlKind() = 0;
    virtual void MoveToFairwayRelief();
    virtual void SendSynchronize() {}
    virtual void ReceiveSynchronize(const PlayerInformation*) {}
    virtual void MoveToClickedPosition(const Position& where, bool teeZone, bool toBall);
    virtual void ReceiveSwing(const SWINGINFO_MSG* swing);
    virtual void ReceiveDrop(const Position* position);
    virtual void ReceiveCancelDrop() { PostState(PLAYERCTRL_CANCEL_DROP); }
    virtual void FlushQueues();
    virtual void ReceiveTurnStart(const PlayerInformation* info);

    // One handler per turn state.
    virtual void PrepareTurn();
    virtual void TakeGimmie();
    virtual void GrantGimmie();
    virtual void SendTurnCommand();
    virtual void HoldTurn();
    virtual void ExchangeTurnStart();
    virtual void TakeMulligan();
    virtual void BeginTurnAfterSync();
    virtual void StartTurn();
    virtual void FinishTurn();
    virtual void StartPreshot();
    virtual void Postshot();
    virtual void Swing();
    virtual void MissedBall();
    virtual void FollowBallFlight();
    virtual void RequestBallAtRest();
    virtual void BallAtRest();
    virtual void BeginDrop();
    virtual void CancelDrop();
    virtual void TakeFreeRelief();
    virtual void WaitForSwing();
    virtual void FinishDrop();
    virtual void DropBallAtBody();
    virtual void MoveCameraForward();
    virtual void MoveCameraBackward();
    virtual void ReHit();
    virtual void StoreBodyPosition();
    virtual void CheckNextToPlay();
    virtual void PlayIdleMotion();
    virtual void GolferAddressBall();
    virtual void GolferUnaddressBall();
    virtual void WaitTeamShot();
    virtual void ReplayShot();
    virtual void WaitSwingEnd();
    virtual void ReplayFinish();
    virtual void MoveToPosition();
    virtual void MoveInTeeZone();
    virtual void ApplyAim();
    // The HUD's aiming arrow follows the golfer's aim and ball.
    void AimChangedOnHud();
    virtual void ResetSwingQueue();
    virtual void ApplyQueuedInformation();
    virtual void SetShotType(int state);
    virtual void SuggestSwing() {}
    virtual void AllowMoveToBall();
    virtual void CheckTurnProgress();
    virtual void RemoveBackup();
    virtual void OnIdleState() {}
    virtual bool ProcessSynchronize() { return false; }
    virtual bool HandlePacket(const MessageInput* input);
    virtual bool OnStanceChange();

    void QueueMotion(uint32_t motion, int repeat);
    void QueueAim(float angle);

    // Queries of the level shell and the cameras.
    virtual bool IsViewed();
    bool IsViewedBodyVisible() { return IsViewed() && player.IsBodyVisible(); }
    bool IsAddressingBall() const { return flags.GetFlag(kCtrlAddressing); }
    bool IsViewedBodyMoving();

    int GetGameIndex() const { return gameIndex; }
    int GetPlayerIndex() const { return playerIndex; }
    bool IsAddressed() const { return addressed; }
    int GetReplayId() const { return replayId; }
    int GetReliefCount() const { return reliefCount; }
    bool HasFlag(unsigned long f) const { return flags.GetFlag(f); }
    size_t QueuedSwings() const { return swingQueue.size(); }
    size_t QueuedSyncs() const { return syncQueue.size(); }
    const PlayerInformation* QueuedSync(size_t i) const { return i < syncQueue.size() ? syncQueue[i].get() : nullptr; }
    size_t QueuedAims() const { return aimQueue.size(); }
    size_t QueuedDrops() const { return dropQueue.size(); }
    size_t QueuedTurnStarts() const { return turnStartQueue.size(); }
    size_t QueuedMotions() const { return motionQueue.size(); }
    StampClock& Clock() { return clock; }
    // True while the state is queued.
    bool IsQueued(int state) { return FindState(state, false) >= 0; }

protected:
    // Runs the handler of a state; states without one do nothing.
    virtual void RunState(int state);
    // Removes every queued copy of a state.
    void RemoveQueued(int state);
    // Whether one more fits in a queue holding that many; a full one refuses
    // (one log line for a run of refusals).
    enum QueueKind { kSwingQueue, kDropQueue, kTurnStartQueue, kSyncQueue, kAimQueue, kMotionQueue };
    bool RoomInQueue(QueueKind kind, size_t queued);
    // Drops and free relief: the viewed golfer's ball is lifted.
    void LiftBallForDrop();
    // The golfer the player command selects; null when there is none.
    CPlayer* Golfer() { return player.GetPlayer(); }
    // The golfer stands at its ball (engine's answer).
    virtual bool AtBallPosition() { return player.AtBallPosition(); }
    // Body and ball waits inside the frame, bounded.
    void WaitForBody();
    void WaitForBall();
    // Script events of kind 2 enabled again on every loaded script.
    void EnableScriptEvents();
    // An on-screen message from a text used with the golfer's name; the text shown.
    std::string ShowNameMessage(unsigned textId);
    // The water's choices are off the message line once one is taken.
    void TakeOffDropChoice();
    static CGameSettings* Settings();
    static GameLevelShell* Level();

    CGameCommand game;
    PlayerCommand player;
    // The golfer's caddie figure holder: a child once started, owned by the
    // children list from then on.
    CaddieShell* caddie = nullptr;
    bool caddieAdded = false;
    ScriptCommand motionScript;
    ScriptCommand replayScript;
    FlagHandler flags;
    int32_t playerIndex;
    int32_t gameIndex;
    bool addressed = false;
    int32_t reliefCount = 0;
    std::string dropChoiceText;  // the water's choices as shown, until one is taken
    std::deque<uint32_t> motionQueue;
    std::deque<std::unique_ptr<SWINGINFO_MSG>> swingQueue;
    std::deque<std::unique_ptr<PlayerInformation>> syncQueue;
    std::deque<std::unique_ptr<PlayerInformation>> turnStartQueue;
    std::deque<std::unique_ptr<Position>> dropQueue;
    Position moveTarget;
    Position dropPosition;
    std::deque<float> aimQueue;
    unsigned overflowLogged = 0;  // a bit per QueueKind
    bool postshotPending = false;
    bool postshotStarted = false;  // the post-shot wait of this stroke has begun
    int32_t replayId = -1;
    StampClock clock;
};
