#include "round/PlayerControlShell.h"

#include "round/CaddieShells.h"

#include <string>

#include "engine/BaseUtil.h"
#include "engine/CameraCommand.h"
#include "engine/Course.h"
#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/GolfCommand.h"
#include "engine/GolferBody.h"
#include "engine/MachineSettings.h"
#include "engine/RemoteMessage.h"
#include "engine/RenderSettings.h"
#include "engine/ScriptManager.h"
#include "engine/TextRes.h"
#include "hud/HudCodes.h"
#include "hud/InterfaceControlShell.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "round/GameLevelShell.h"
#include "round/PeerPackets.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "engine/ShellInput.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {
// One default view per program run after loading a game or a replay.
bool defaultViewPending = true;

constexpr int kShotTypes[] = {0, 1, 2, 3, 4, 6, 7};

// What may wait at once in each of a golfer's queues (a peer fills them),
// by PlayerControlShell::QueueKind: far more than a turn brings.
constexpr size_t kQueueCaps[] = {16, 16, 16, 64, 256, 256};
constexpr const char* kQueueNames[] = {"swing", "drop", "turn start", "synchronisation", "aim", "body motion"};
constexpr unsigned kTextPenaltyDrop = 24276;  // the water's penalty and the choices
constexpr unsigned kTextOutOfBounds = 24275;  // stroke and distance
}  // namespace

int CommandToControlState(int command) {
    switch (command) {
        case 28201: return PLAYERCTRL_BEGIN_DROP;
        case 28205:
        case 28206:
        case 28218: return PLAYERCTRL_FINISH_TURN;
        case 28207: return PLAYERCTRL_TAKE_MULLIGAN;
        case 28208: return PLAYERCTRL_TAKE_GIMMIE;
        case 28211: return PLAYERCTRL_DROP_BALL;
        case 28212: return PLAYERCTRL_CAMERA_FORWARD;
        case 28213: return PLAYERCTRL_CAMERA_BACKWARD;
        case 28216: return PLAYERCTRL_GRANT_GIMMIE;
        case 28219: return PLAYERCTRL_ALLOW_MOVE_TO_BALL;
        case 28245: return PLAYERCTRL_CANCEL_DROP;
        case 28246: return PLAYERCTRL_SUGGEST_SWING;
        case 28247: return PLAYERCTRL_REMOVE_BACKUP;
        case 28261: return PLAYERCTRL_REHIT;
        case 28262: return PLAYERCTRL_BODY_POSITION;
        default: break;
    }
    if (command >= 28221 && command <= 28225) return PLAYERCTRL_REPLAY_SHOT;
    if (command >= 28235 && command <= 28241) return PLAYERCTRL_SHOT_TYPE_FIRST + (command - 28235);
    return 0;
}

PlayerControlShell::PlayerControlShell(int gameIndex, int playerIndex)
    : playerIndex(playerIndex), gameIndex(gameIndex) {
    caddie = new CaddieShell(gameIndex, playerIndex);
}

PlayerControlShell::~PlayerControlShell() {
    // A control that never started still owns its caddie.
    if (!caddieAdded) delete caddie;
}

CGameSettings* PlayerControlShell::Settings() { return CSystemCommand().GetGameSettings(); }

GameLevelShell* PlayerControlShell::Level() {
    CAppShell* app = CShellManager().GetAppShell();
    SessionShell* session = app ? app->GetSession() : nullptr;
    return session ? session->GetLevelShell() : nullptr;
}

void PlayerControlShell::Start() {
    PushState(0);
    game.Select(gameIndex);
    player.Select(gameIndex, playerIndex);
    if (game.IsViewed()) {
        if (replayScript.LoadFromFile("Replay")) {
            replayScript.SelectGame(gameIndex);
            replayScript.SelectPlayer(playerIndex);
        }
        motionScript.LoadMotionScript(gameIndex, playerIndex);
        player.ViewPlayer(1);
    }
    if (caddie && !caddieAdded) {
        caddieAdded = true;
        AddChildAndStart(caddie);
    }
    CGolfShell::Start();
    clock.Stamp(0);
    clock.Stamp(5);
}

bool PlayerControlShell::Update() {
    clock.Stamp(0);
    // The owner pops this frame's state before the update (UpdateChild).
    RunState(GetState());
    return CGolfShell::Update();
}

void PlayerControlShell::RunState(int state) {
    switch (state) {
        case PLAYERCTRL_SWING: Swing(); break;
        case PLAYERCTRL_IDLE_MOTION: PlayIdleMotion(); break;
        case PLAYERCTRL_PRESHOT: StartPreshot(); break;
        case PLAYERCTRL_POSTSHOT: Postshot(); break;
        case PLAYERCTRL_START_TURN: StartTurn(); break;
        case PLAYERCTRL_FINISH_TURN: FinishTurn(); break;
        case PLAYERCTRL_TAKE_GIMMIE: TakeGimmie(); break;
        case PLAYERCTRL_TAKE_MULLIGAN: TakeMulligan(); break;
        case PLAYERCTRL_READY: WaitForSwing(); break;
        case PLAYERCTRL_CAMERA_FORWARD: MoveCameraForward(); break;
        case PLAYERCTRL_CAMERA_BACKWARD: MoveCameraBackward(); break;
        case PLAYERCTRL_FINISH_DROP: FinishDrop(); break;
        case PLAYERCTRL_CHECK_NEXT_TO_PLAY: CheckNextToPlay(); break;
        case PLAYERCTRL_BALL_IN_FLIGHT: FollowBallFlight(); break;
        case PLAYERCTRL_BEGIN_DROP: BeginDrop(); break;
        case PLAYERCTRL_REPLAY_SHOT: ReplayShot(); break;
        case PLAYERCTRL_WAIT_SWING_END: WaitSwingEnd(); break;
        case PLAYERCTRL_DROP_BALL: DropBallAtBody(); break;
        case PLAYERCTRL_FREE_RELIEF: TakeFreeRelief(); break;
        case PLAYERCTRL_BALL_AT_REST: BallAtRest(); break;
        case PLAYERCTRL_TEAM_SHOT: WaitTeamShot(); break;
        case PLAYERCTRL_PREPARE_TURN: PrepareTurn(); break;
        case PLAYERCTRL_HOLD: HoldTurn(); break;
        case PLAYERCTRL_ADDRESS_BALL: GolferAddressBall(); break;
        case PLAYERCTRL_UNADDRESS_BALL: GolferUnaddressBall(); break;
        case PLAYERCTRL_ALLOW_MOVE_TO_BALL: AllowMoveToBall(); break;
        case PLAYERCTRL_AIM: ApplyAim(); break;
        case PLAYERCTRL_MOVE_TO_POSITION: MoveToPosition(); break;
        case PLAYERCTRL_MOVE_IN_TEE_ZONE: MoveInTeeZone(); break;
        case PLAYERCTRL_TURN_START: ExchangeTurnStart(); break;
        case PLAYERCTRL_APPLY_QUEUED_INFO: ApplyQueuedInformation(); break;
        case PLAYERCTRL_MISSED_BALL: MissedBall(); break;
        case PLAYERCTRL_CANCEL_DROP: CancelDrop(); break;
        case PLAYERCTRL_SUGGEST_SWING: SuggestSwing(); break;
        case PLAYERCTRL_REPLAY_FINISH: ReplayFinish(); break;
        case PLAYERCTRL_REMOVE_BACKUP: RemoveBackup(); break;
        case PLAYERCTRL_CHECK_PROGRESS: CheckTurnProgress(); break;
        case PLAYERCTRL_IDLE: OnIdleState(); break;
        case PLAYERCTRL_REHIT: ReHit(); break;
        case PLAYERCTRL_BODY_POSITION: StoreBodyPosition(); break;
        case PLAYERCTRL_RESET_SWING: ResetSwingQueue(); break;
        case PLAYERCTRL_GRANT_GIMMIE: GrantGimmie(); break;
        case PLAYERCTRL_TO_BALL_AT_REST: RequestBallAtRest(); break;
        case PLAYERCTRL_SEND_COMMAND: SendTurnCommand(); break;
        case PLAYERCTRL_SYNC_WAIT: BeginTurnAfterSync(); break;
        default:
            if (state >= PLAYERCTRL_SHOT_TYPE_FIRST && state <= PLAYERCTRL_SHOT_TYPE_LAST) SetShotType(state);
            break;
    }
}

void PlayerControlShell::RemoveQueued(int state) {
    while (FindState(state, true) >= 0) {
    }
}

bool PlayerControlShell::IsViewed() { return player.IsViewed(); }

bool PlayerControlShell::IsViewedBodyMoving() {
    return IsViewed() && (IsQueued(PLAYERCTRL_IDLE_MOTION) || player.IsBodyMoving());
}

void PlayerControlShell::WaitForBody() {
    for (int i = 0; i < kFrameWaitCap && player.IsBodyMoving(); ++i) CAnimationCommand().UpdateAnimations();
}

void PlayerControlShell::WaitForBall() {
    for (int i = 0; i < kFrameWaitCap && player.IsBallInFlight(); ++i) player.WaitForBall();
}

// Events of kind 2 on again on every loaded script, from the last down.
void PlayerControlShell::EnableScriptEvents() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CScriptManager* scripts = kernel ? kernel->ScriptManager() : nullptr;
    ScriptCommand script;
    for (int i = scripts ? scripts->GetNumScripts() - 1 : -1; i >= 0; --i) {
        script.Select(i);
        script.EnableEvents(2);
    }
}

std::string PlayerControlShell::ShowNameMessage(unsigned textId) {
    std::string text = static_cast<const char*>(GetString(textId));
    const char* name = player.GetName();
    // The golfer's name goes in as text, never as a format.
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name ? name : "");
    new RemoteMessage(text.c_str(), 0);
    return text;
}

void PlayerControlShell::TakeOffDropChoice() {
    if (dropChoiceText.empty()) return;
    RemoteMessage::TakeOff(dropChoiceText.c_str());
    dropChoiceText.clear();
}

// ---- messages and packets ----

bool PlayerControlShell::OnMessage(const MessageInput* input) {
    switch (input->message) {
        case static_cast<int>(peer::kPlayerInput):
        case static_cast<int>(peer::kSynchronize):
            HandlePacket(input);
            break;
        case SHELLMSG_RESELECT_PLAYER:
            OnStanceChange();
            break;
        case SHELLMSG_AIM_CHANGED:
            addressed = true;
            flags.SetFlag(kCtrlAddressing, true);
            break;
        default:
            break;
    }
    return CGolfShell::OnMessage(input);
}

bool PlayerControlShell::HandlePacket(const MessageInput* input) {
    auto* packet = reinterpret_cast<NetworkPacket*>(input->lParam);
    if (!packet || !packet->GetHeader()) return false;
    const ComBuf* h = packet->GetHeader();
    if (h->GetGameID() != static_cast<unsigned long>(gameIndex) ||
        h->GetPlayerID() != static_cast<unsigned long>(playerIndex))
        return false;
    if (!peer::HasRecordSize(packet)) {
        TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK, "Refused packet type %lu subtype %lu: %lu data bytes\n",
                                              h->GetType(), h->GetSubType(), h->GetDataSize());
        return false;
    }
    const unsigned long sub = h->GetSubType();
    unsigned char* data = packet->GetData();
    // Positions and records move the golfer: only its own client may send them.
    const bool moves = sub == peer::kSubMoveBody || sub == peer::kSubMoveBall || sub == peer::kSubSynchronize ||
                       sub == peer::kSubDrop;
    if (moves && !peer::SenderOwnsGolfer(packet, Golfer())) {
        TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK,
                                              "Refused packet subtype %lu from client %d: not its golfer\n", sub,
                                              h->GetSender());
        return false;
    }
    switch (sub) {
        case peer::kSubAim:
        case peer::kSubAimAlt: {
            float angle;
            std::memcpy(&angle, data, sizeof angle);
            QueueAim(angle);
            return true;
        }
        case peer::kSubRotateToFlag:
            player.RotateToFlag();
            return true;
        case peer::kSubBodyMotion: {
            uint32_t motion;
            std::memcpy(&motion, data, sizeof motion);
            QueueMotion(motion, 0);
            return true;
        }
        case peer::kSubMoveBody: {
            Position p;
            std::memcpy(static_cast<void*>(&p), data, sizeof p);
            player.MoveBody(&p, true);
            return true;
        }
        case peer::kSubMoveBall: {
            Position p;
            std::memcpy(static_cast<void*>(&p), data, sizeof p);
            player.MoveBall(&p);
            return true;
        }
        case peer::kSubSynchronize: {
            PlayerInformation info;
            std::memcpy(static_cast<void*>(&info), data, sizeof info);
            ReceiveSynchronize(&info);
            return true;
        }
        case peer::kSubDrop: {
            Position p;
            std::memcpy(static_cast<void*>(&p), data, sizeof p);
            player.MoveBody(&p, true);
            player.DropBall();
            return true;
        }
        case peer::kSubChangeClub: {
            int32_t club;
            std::memcpy(&club, data, sizeof club);
            player.ChangeClub(static_cast<unsigned long>(club));
            motionScript.GolferStanceChange();
            return true;
        }
        default:
            return false;
    }
}

bool PlayerControlShell::OnStanceChange() {
    if (GetState() == PLAYERCTRL_START_TURN || IsQueued(PLAYERCTRL_PRESHOT)) {
        motionScript.GolferStanceChange();
        return true;
    }
    return false;
}

bool PlayerControlShell::RoomInQueue(QueueKind kind, size_t queued) {
    const unsigned bit = 1u << kind;
    if (queued < kQueueCaps[kind]) {
        overflowLogged &= ~bit;
        return true;
    }
    // One line for a run of refusals.
    if (!(overflowLogged & bit)) {
        overflowLogged |= bit;
        const char* name = player.GetName();
        TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK, "Refused %s for %s: %zu already waiting\n",
                                              kQueueNames[kind], name ? name : "", queued);
    }
    return false;
}

void PlayerControlShell::QueueMotion(uint32_t motion, int repeat) {
    bool queued = false;
    for (int i = 0; i <= repeat && RoomInQueue(kMotionQueue, motionQueue.size()); ++i) {
        motionQueue.push_back(motion);
        queued = true;
    }
    if (queued) PushState(PLAYERCTRL_IDLE_MOTION);
}

void PlayerControlShell::QueueAim(float angle) {
    if (!RoomInQueue(kAimQueue, aimQueue.size())) return;
    aimQueue.push_back(angle);
    PostState(PLAYERCTRL_AIM);
}

void PlayerControlShell::ReceiveSwing(const SWINGINFO_MSG* swing) {
    if (!swing || !RoomInQueue(kSwingQueue, swingQueue.size())) return;
    swingQueue.push_back(std::make_unique<SWINGINFO_MSG>(*swing));
    PostState(PLAYERCTRL_SWING);
    clock.Stamp(8);
}

void PlayerControlShell::ReceiveDrop(const Position* position) {
    if (!position || !RoomInQueue(kDropQueue, dropQueue.size())) return;
    dropQueue.push_back(std::make_unique<Position>(*position));
    PostState(PLAYERCTRL_DROP_BALL);
}

void PlayerControlShell::ReceiveTurnStart(const PlayerInformation* info) {
    if (!info || !RoomInQueue(kTurnStartQueue, turnStartQueue.size())) return;
    turnStartQueue.push_back(std::make_unique<PlayerInformation>(*info));
    if (!IsViewed()) PushState(PLAYERCTRL_TURN_START);
}

void PlayerControlShell::FlushQueues() {
    motionQueue.clear();
    ClearStates();
}

void PlayerControlShell::MoveToClickedPosition(const Position& where, bool teeZone, bool toBall) {
    if (teeZone) {
        PushState(PLAYERCTRL_MOVE_IN_TEE_ZONE);
        moveTarget = where;
    } else {
        PushState(PLAYERCTRL_MOVE_TO_POSITION);
        player.AllowMoveToPosition(toBall);
        if (toBall) {
            APosition ball;
            player.GetBallPosition(ball);
            moveTarget = Position(&ball);
        } else {
            moveTarget = where;
        }
    }
    player.CalculateIdealPosition(&moveTarget);
}

void PlayerControlShell::MoveToFairwayRelief() {
    // Fairway relief is asked for only above a relief count the control never reaches.
    if (reliefCount > 2) {
        APosition ball;
        player.GetBallPosition(ball);
        const float dx = ball.x - dropPosition.x, dz = ball.z - dropPosition.z;
        if (dx * dx + dz * dz < 180.0f * 180.0f) {
            player.MoveToFairwayRelief();
            reliefCount = 0;
        }
    }
}

// ---- the turn states ----

void PlayerControlShell::Swing() {
    if (player.IsHuman())
        if (CGameSettings* s = Settings()) s->SetReplayPlayerID(playerIndex);
    addressed = false;
    postshotStarted = false;
    RemoveQueued(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    RemoveQueued(PLAYERCTRL_PRESHOT);
    RemoveQueued(PLAYERCTRL_IDLE_MOTION);
    peer::SendDownTree(SHELLMSG_PLAYER_CONTROL_EVENT, 0);
    PushState(PLAYERCTRL_BALL_IN_FLIGHT);
    // The ball is on its way: a script can wait for it ("flight NAME STROKES").
    if (const CPlayer* p = Golfer())
        platform::ReportScriptMark("flight " + std::string(p->GetName()) + " " + std::to_string(p->GetStrokesThisHole()));
}

void PlayerControlShell::PlayIdleMotion() {
    if (!IsViewed()) return;
    if (!player.IsBodyMoving() && !motionQueue.empty()) {
        player.DoMotion(motionQueue.front());
        motionQueue.pop_front();
    }
    CPlayer* p = Golfer();
    if (p && p->GetBody() && clock.LastStamp(3) > kIdleMotionGap && !player.IsBodyMoving()) {
        if (!IsQueued(PLAYERCTRL_CHECK_NEXT_TO_PLAY) && !IsQueued(PLAYERCTRL_HOLD)) {
            if (!(p->GetShotType() == 6 && !IsQueued(PLAYERCTRL_PRESHOT))) motionScript.GolferAmbientMotion(addressed);
        } else if (!(p->GetBody()->GetState() == GOLFERBODY_STATE_MOTION && p->GetBody()->GetMotionDone() == 0)) {
            // Waiting for the turn, unless a motion is still playing.
            motionScript.GolferWaitTurnMotion();
        }
    }
}

void PlayerControlShell::StartPreshot() {
    CGameSettings* s = Settings();
    if (s && (s->IsGameJustLoaded() || s->IsLoadedReplay()) && defaultViewPending) {
        CCameraCommand camera;
        if (camera.Select(0)) {
            camera.SelectPlayer(playerIndex);
            camera.DefaultView(1);
        }
        defaultViewPending = false;
    }
    RemoveQueued(PLAYERCTRL_POSTSHOT);
    player.SetPreshot();
    PostState(PLAYERCTRL_PRESHOT);
}

void PlayerControlShell::Postshot() {
    RemoveQueued(PLAYERCTRL_IDLE_MOTION);
    // The engine may already count the golfer as past the shot when the
    // ball comes to rest: the first post-shot frame of a stroke starts the wait.
    if (!player.IsPostshot() || !postshotStarted) {
        player.SetPostshot();
        reliefCount = 0;
        clock.Stamp(7);
        postshotStarted = true;
    }
    CGameSettings* s = Settings();
    if (!(s && s->IsLoadedReplay())) {
        if (s) s->SetGameJustLoaded(false);
        if (clock.LastStamp(7) > kPostshotWait) {
            RemoveQueued(PLAYERCTRL_FINISH_TURN);
            PostState(PLAYERCTRL_FINISH_TURN);
        }
    }
    PostState(PLAYERCTRL_POSTSHOT);
}

void PlayerControlShell::StartTurn() {
    player.StartTurn();
    postshotStarted = false;
    addressed = true;
    if (player.IsDropRequired())
        PushState(PLAYERCTRL_FREE_RELIEF);
    else
        StartPreshot();
    if (caddie) caddie->PostState(CADDIE_PLACE_AT_START);
}

void PlayerControlShell::FinishTurn() {
    RemoveQueued(PLAYERCTRL_POSTSHOT);
    RemoveQueued(PLAYERCTRL_IDLE_MOTION);
    RemoveQueued(PLAYERCTRL_UNADDRESS_BALL);
    if (replayId != -1) {
        CMachineSettings* machine = CSystemCommand().GetMachineSettings();
        CRenderSettings* render = CSystemCommand().GetRenderSettings();
        if ((machine && machine->ShowAutoReplay()) || (render && render->SoftwareMode())) {
            NetworkPacket* replay = peer::MakeReplay(replayId, gameIndex, playerIndex);
            replayId = -1;
            peer::SendDownTree(SHELLMSG_PLAYER_PACKET, reinterpret_cast<intptr_t>(replay));
            delete replay;
            PushState(PLAYERCTRL_FINISH_TURN);
            PushState(PLAYERCTRL_REPLAY_SHOT);
            return;
        }
        replayId = -1;
    }
    player.FinishTurn();
    if (!player.IsShotSelected()) {
        PushState(PLAYERCTRL_TEAM_SHOT);
    } else if (player.IsBallInCup()) {
        ExchangeTurnStart();
    } else {
        PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
        clock.Stamp(7);
    }
    peer::SendToSession(peer::MakeFinishTurn(gameIndex, playerIndex));
}

void PlayerControlShell::TakeGimmie() {
    // No gimme (nor pickup) to take, as with the key off the green: the turn goes on.
    if (!player.IsGimmieAvailable() && !player.IsPickupSuggested()) return;
    Postshot();
    player.TakeGimmie();
    ShowNameMessage(24279);
    PushState(PLAYERCTRL_FINISH_TURN);
}

void PlayerControlShell::GrantGimmie() {
    Postshot();
    player.TakeGimmie();
    ShowNameMessage(24278);
    PushState(PLAYERCTRL_FINISH_TURN);
}

void PlayerControlShell::TakeMulligan() {
    player.TakeMulligan();
    PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
}

void PlayerControlShell::WaitForSwing() {
    if (IsViewed()) player.PickupBall();
    PostState(PLAYERCTRL_READY);
}

void PlayerControlShell::MoveCameraForward() {
    CCameraCommand camera;
    if (camera.Select(0)) camera.MoveForward(384.0f, 0.0f);
    PushState(PLAYERCTRL_READY);
}

void PlayerControlShell::MoveCameraBackward() {
    CCameraCommand camera;
    if (camera.Select(0)) camera.MoveBackward(384.0f, 0.0f);
    PushState(PLAYERCTRL_READY);
}

void PlayerControlShell::FinishDrop() {
    if (IsViewed()) {
        if (player.IsBodyMoving() || player.IsBallInFlight()) {
            PushState(PLAYERCTRL_FINISH_DROP);
            return;
        }
        player.FinishDrop();
        WaitForBody();
        WaitForBall();
        if (player.IsBallUnplayable()) {
            if (reliefCount < 1) {
                player.Redrop(&dropPosition);
                ++reliefCount;
                PushState(PLAYERCTRL_FREE_RELIEF);
                return;
            }
            player.PlaceDrop();
            reliefCount = 0;
        }
        if (CPlayer* p = Golfer())
            if (CTeam* team = p->GetTeam()) team->SetBallPosition(*p->GetBallPosition());
    }
    EnableScriptEvents();
    if (CPlayer* p = Golfer()) p->SetFinishedTurn(true);
    player.SetShotZone();
    PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
}

void PlayerControlShell::CheckNextToPlay() {
    RemoveQueued(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    if (player.IsBallInCup()) {
        PushState(PLAYERCTRL_HOLD);
    } else if (IsViewed() && game.PlayerHasHonors(playerIndex)) {
        PushState(PLAYERCTRL_SYNC_WAIT);
        clock.Stamp(6);
    } else {
        const bool next = player.IsNextToPlay();
        if (!next) clock.Stamp(7);
        if ((IsViewed() && next && clock.LastStamp(7) > kNextToPlayWait) || player.IsGone()) {
            PushState(PLAYERCTRL_SYNC_WAIT);
        } else {
            if (!IsQueued(PLAYERCTRL_REPLAY_SHOT)) PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
            PlayIdleMotion();
        }
    }
}

void PlayerControlShell::FollowBallFlight() {
    if (!IsViewed()) {
        PushState(PLAYERCTRL_POSTSHOT);
        return;
    }
    motionScript.BallInFlight();
    CGameSettings* s = Settings();
    CPlayer* p = Golfer();
    if (s && s->IsAutoReplayAllowed() && p && p->MMIsTriggered()) replayId = 1;
    if (player.IsBodyMoving() || player.IsBallInFlight()) {
        PushState(PLAYERCTRL_BALL_IN_FLIGHT);
        return;
    }
    player.WaitForBall();
    player.EndTurn();
    RemoveQueued(PLAYERCTRL_BALL_IN_FLIGHT);
    PushState(PLAYERCTRL_TO_BALL_AT_REST);
    clock.Stamp(9);
}

// The viewed golfer's ball is lifted; a first relief drops where it lay.
void PlayerControlShell::LiftBallForDrop() {
    if (!IsViewed()) return;
    if (reliefCount < 1) {
        APosition ball;
        player.GetBallPosition(ball);
        dropPosition = Position(&ball);
    }
    player.PickupBall();
}

void PlayerControlShell::BeginDrop() {
    GolferUnaddressBall();
    player.BeginDrop();
    RemoveQueued(PLAYERCTRL_PRESHOT);
    RemoveQueued(PLAYERCTRL_UNADDRESS_BALL);
    LiftBallForDrop();
    PushState(PLAYERCTRL_READY);
}

void PlayerControlShell::ReplayShot() {
    peer::SendDownTree(SHELLMSG_INTERFACE_HIDDEN, 600);
    player.ReplayShot();
    RemoveQueued(PLAYERCTRL_POSTSHOT);
    PushState(PLAYERCTRL_WAIT_SWING_END);
    if (CGameSettings* s = Settings()) s->SetReplayStarted(true);
}

void PlayerControlShell::WaitSwingEnd() {
    CGameSettings* s = Settings();
    if (s && s->IsReplayRunning() && player.IsSwingInProgress()) {
        PushState(PLAYERCTRL_WAIT_SWING_END);
        return;
    }
    WaitForBody();
    WaitForBall();
    RemoveQueued(PLAYERCTRL_UNADDRESS_BALL);
    RemoveQueued(PLAYERCTRL_ADDRESS_BALL);
    PushState(PLAYERCTRL_REPLAY_FINISH);
}

void PlayerControlShell::DropBallAtBody() {
    RemoveQueued(PLAYERCTRL_READY);
    motionScript.DisableAll(2);
    player.MoveBodyDirect(&dropPosition);
    player.DropBall();
    TakeOffDropChoice();
    PushState(PLAYERCTRL_FINISH_DROP);
}

void PlayerControlShell::TakeFreeRelief() {
    if (player.IsFreeRelief() && player.IsHuman()) {
        ShowNameMessage(24277);
    } else if (player.IsHuman() && reliefCount < 1 && player.IsDropRequired()) {
        // A ball in the water: the penalty stroke and the choices, told once.
        dropChoiceText = ShowNameMessage(kTextPenaltyDrop);
    }
    LiftBallForDrop();
    PushState(PLAYERCTRL_READY);
    // The golfer waits to be placed for a drop: a script can wait for it ("relief NAME STROKES").
    if (const CPlayer* p = Golfer())
        platform::ReportScriptMark("relief " + std::string(p->GetName()) + " " + std::to_string(p->GetStrokesThisHole()));
}

void PlayerControlShell::BallAtRest() {
    // Out of bounds: the penalty stroke and the replay from the same spot, told once.
    if (player.IsHuman())
        if (const CPlayer* p = Golfer(); p && p->LastSwingOutOfBounds()) ShowNameMessage(kTextOutOfBounds);
    motionScript.BallAtRest();
    RemoveQueued(PLAYERCTRL_IDLE_MOTION);
    RemoveQueued(PLAYERCTRL_UNADDRESS_BALL);
    RemoveQueued(PLAYERCTRL_ADDRESS_BALL);
    Postshot();
}

void PlayerControlShell::WaitTeamShot() {
    CPlayer* p = Golfer();
    CTeam* team = p ? p->GetTeam() : nullptr;
    if (p && p->FinishedTurn() && team && team->IsShotChoiceOpen()) {
        PostState(PLAYERCTRL_TEAM_SHOT);
        return;
    }
    PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
}

void PlayerControlShell::PrepareTurn() {
    flags.SetFlag(kCtrlPickupOffered, true);
    RemoveQueued(PLAYERCTRL_HOLD);
    player.CaddyConsultation();
    motionScript.GolferStanceChange();
    if (player.WaitTurn()) SendSynchronize();
    PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    if (caddie) caddie->PostState(CADDIE_PLACE_FOR_TURN);
}

void PlayerControlShell::HoldTurn() {
    RemoveQueued(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    RemoveQueued(PLAYERCTRL_FREE_RELIEF);
    RemoveQueued(PLAYERCTRL_BEGIN_DROP);
    if (!IsQueued(PLAYERCTRL_SWING))
        PostState(PLAYERCTRL_HOLD);
    else
        PushState(PLAYERCTRL_HOLD);
    PlayIdleMotion();
}

void PlayerControlShell::GolferAddressBall() {
    if (IsQueued(PLAYERCTRL_AIM)) return;
    flags.SetFlag(kCtrlAddressing, true);
    RemoveQueued(PLAYERCTRL_UNADDRESS_BALL);
    if (player.IsBodyMoving()) {
        PostState(PLAYERCTRL_ADDRESS_BALL);
        return;
    }
    clock.Stamp(2);
    clock.Stamp(3);
    if (!addressed) {
        motionScript.GolferAddressBall();
        clock.Stamp(3);
        addressed = true;
    }
}

void PlayerControlShell::GolferUnaddressBall() {
    if (!addressed || IsQueued(PLAYERCTRL_AIM)) return;
    if (player.IsBodyMoving() || clock.LastStamp(2) < kAddressHold) {
        PostState(PLAYERCTRL_UNADDRESS_BALL);
        return;
    }
    flags.SetFlag(kCtrlAddressing, false);
    RemoveQueued(PLAYERCTRL_ADDRESS_BALL);
    motionScript.GolferUnaddressBall();
    addressed = false;
}

void PlayerControlShell::AllowMoveToBall() { player.AllowMoveToBall(); }

void PlayerControlShell::ApplyAim() {
    if (aimQueue.empty()) return;
    const float angle = aimQueue.front();
    aimQueue.pop_front();
    if (CPlayer* p = Golfer()) p->AimAngle(angle, 0);
    AimChangedOnHud();
}

void PlayerControlShell::AimChangedOnHud() {
    GameLevelShell* level = Level();
    if (InterfaceControlShell* hud = level ? level->GetInterface() : nullptr) hud->GotoState(HUDCODE_AIM_CHANGED);
}

void PlayerControlShell::MoveToPosition() { player.MoveToPosition(&moveTarget); }

void PlayerControlShell::MoveInTeeZone() {
    if (player.MoveInTeeZone(moveTarget.x, moveTarget.z)) moveTarget.SetAttribute(LIE_ON_TEE);
    // Teed elsewhere: the aiming arrow goes with the ball.
    if (player.MoveBallPosition(&moveTarget)) AimChangedOnHud();
    MoveToPosition();
}

void PlayerControlShell::ExchangeTurnStart() { PushState(PLAYERCTRL_HOLD); }

void PlayerControlShell::ApplyQueuedInformation() {
    flags.SetFlag(kCtrlPickupOffered, true);
    while (!syncQueue.empty()) {
        player.SetInformation(syncQueue.front().get(), 95);
        player.SetShotZone();
        syncQueue.pop_front();
    }
    if ((game.PlayerHasHonors(playerIndex) || player.IsBallInCup()) && player.IsPostshot() &&
        !player.IsTurnFinished())
        PushState(PLAYERCTRL_BALL_AT_REST);
    else
        PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
}

void PlayerControlShell::MissedBall() {
    player.MissedBall();
    PushState(PLAYERCTRL_PRESHOT);
}

void PlayerControlShell::CancelDrop() {
    RemoveQueued(PLAYERCTRL_READY);
    RemoveQueued(PLAYERCTRL_FINISH_DROP);
    player.CancelDrop();
    PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
}

void PlayerControlShell::SetShotType(int state) {
    player.SetShotType(static_cast<ShotType>(kShotTypes[state - PLAYERCTRL_SHOT_TYPE_FIRST]));
}

void PlayerControlShell::ReplayFinish() {
    player.ReplayFinish();
    CGameSettings* s = Settings();
    if (!(s && s->IsLoadedReplay()) && !IsQueued(PLAYERCTRL_FINISH_TURN)) PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    if (s) {
        s->SetReplayStarted(false);
        s->SetReplayRunning(false);
    }
    CCameraCommand camera;
    if (camera.Select(0)) camera.LetterBox(0.0f, 0.0f, TransitionStartType{});
    peer::SendDownTree(SHELLMSG_INTERFACE_SHOWN, 600);
    ShowCursor(TRUE);
}

void PlayerControlShell::RemoveBackup() {
    if (CAppShell* app = CShellManager().GetAppShell()) app->PostState(APPSHELL_CLOSE_LOADED_GAME);
    if (CGameSettings* s = Settings()) s->RemoveBackup();
}

void PlayerControlShell::CheckTurnProgress() {
    if (!postshotPending) postshotPending = player.IsPostshot() && !player.IsTurnFinished();
    if (game.PlayerHasHonors(playerIndex)) player.SetPreshot();
    if (player.IsGone()) {
        PushState(PLAYERCTRL_CHECK_PROGRESS);
    } else if (!postshotPending) {
        PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    } else {
        PushState(PLAYERCTRL_POSTSHOT);
        postshotPending = false;
    }
}

void PlayerControlShell::ReHit() {
    RemoveQueued(PLAYERCTRL_READY);
    RemoveQueued(PLAYERCTRL_FINISH_DROP);
    if (CPlayer* p = Golfer()) p->UseReHit();
    TakeOffDropChoice();
    EnableScriptEvents();
    player.SetShotZone();
    PushState(PLAYERCTRL_SYNC_WAIT);
}

void PlayerControlShell::StoreBodyPosition() {
    APosition body;
    player.GetBodyPosition(body);
    dropPosition = Position(&body);
    PostState(PLAYERCTRL_DROP_BALL);
}

void PlayerControlShell::ResetSwingQueue() {
    syncQueue.clear();
    PostState(PLAYERCTRL_WAIT_SWING_END);
    PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
}

void PlayerControlShell::RequestBallAtRest() { PushState(PLAYERCTRL_BALL_AT_REST); }
void PlayerControlShell::SendTurnCommand() {
    peer::SendToSession(peer::MakeCommand(peer::kCmdGrantGimme, gameIndex, playerIndex));
}
void PlayerControlShell::BeginTurnAfterSync() { PushState(PLAYERCTRL_START_TURN); }
