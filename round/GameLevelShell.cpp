#include "round/GameLevelShell.h"

#include <algorithm>
#include <cstring>

#include "engine/BaseUtil.h"
#include "engine/CameraCommand.h"
#include "engine/CameraPath.h"
#include "engine/DebugLog.h"
#include "engine/DeviceResource.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/MachineSettings.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RemoteMessage.h"
#include "engine/RenderSettings.h"
#include "engine/ScriptCommand.h"
#include "engine/TextRes.h"
#include "hud/CameraShell.h"
#include "hud/InterfaceControlShell.h"
#include "platform/cursor.h"
#include "platform/win_api.h"
#include "round/GameShell.h"
#include "round/PeerPackets.h"
#include "round/PlayerControlShell.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/LoadStatusShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {

CGameSettings* Settings() { return CSystemCommand().GetGameSettings(); }

void SendToTree(int id, intptr_t param) {
    if (CAppShell* app = CShellManager().GetAppShell()) {
        MessageInput m{0, id, 0, param};
        app->OnMessage(&m);
    }
}

// The golfers of the selected list, first to last.
std::vector<CPlayer*> SelectedGolfers() {
    std::vector<CPlayer*> out;
    CGameSettings* s = Settings();
    CGameSettings::PlayerArray* selected = s ? s->GetSelectedPlayers() : nullptr;
    for (int i = 0; selected && i < selected->GetSize(); ++i) {
        PlayerReference* ref = selected->GetAt(i);
        if (CPlayer* p = ref ? ref->GetPlayer() : nullptr) out.push_back(p);
    }
    return out;
}

constexpr int kLoadTextTournament = 25289;
constexpr int kLoadTextRound = 24230;
constexpr unsigned kBestShotName = 26544;
constexpr unsigned kBestPuttName = 26545;

}  // namespace

GameLevelShell::GameLevelShell(SessionShell* owner) : session(owner), directMouse(new GlobalDirectMouseC()) {
    if (session) bounds = *session->GetRect();
    CGameSettings* s = Settings();
    if (CRenderSettings* render = CSystemCommand().GetRenderSettings()) render->Gallery(s && s->TournamentAmbience());
}

GameLevelShell::~GameLevelShell() {
    for (CShell* shell : ownedShells) delete shell;
    ownedShells.clear();
    for (GameShell* shell : gameShells) delete shell;
    gameShells.clear();
    delete directMouse;
}

int GameLevelShell::End() {
    for (CShell* shell : ownedShells) RemoveChild(shell);
    ownedShells.clear();
    ClearPairings();
    hud = nullptr;
    ambientSound = nullptr;
    return CGolfShell::End();
}

void GameLevelShell::ClearPairings() {
    for (GameShell* shell : gameShells) RemoveChild(shell);
    gameShells.clear();
}

CameraShell* GameLevelShell::GetCamera() const {
    return ownedShells.empty() ? nullptr : static_cast<CameraShell*>(ownedShells.front());
}

bool GameLevelShell::UpdateChild(CShell* child) {
    if (CGolfShell::UpdateChild(child)) return true;
    // Removed and deleted: it leaves the level's lists too.
    gameShells.erase(std::remove(gameShells.begin(), gameShells.end(), static_cast<GameShell*>(child)),
                     gameShells.end());
    ownedShells.remove(child);
    if (child == static_cast<CShell*>(hud)) hud = nullptr;
    if (child == ambientSound) ambientSound = nullptr;
    return false;
}

// ---- loading ----

void GameLevelShell::LoadScripts() {
    ScriptCommand scripts(0);
    scripts.LoadFromFile("basic", nullptr);
    scripts.LoadFromFile("animation", nullptr);
}

int GameLevelShell::Load(LoadStatus* status, bool resume) {
    CGameSettings* s = Settings();
    const std::vector<CPlayer*> golfers = SelectedGolfers();
    int pairings = 1;
    for (CPlayer* p : golfers) pairings = std::max(pairings, p->Pairing(-1) + 1);
    // PLACEHOLDER: the engine's team numbering (CTeam::ResetTeamNumbers) is
    // not in the engine interface.
    LoadScripts();
    if (status) status->SetProgress(-0.05f);

    for (int i = 0; i < pairings; ++i) {
        GameShell* shell = MakeGameShell(i);
        AddChildAndStart(shell);
        const int result = shell->Load(status, resume);
        if (result != 0) {
            gameShells.push_back(shell);
            ClearPairings();
            RemoveAllChildren();
            return result;
        }
        gameShells.push_back(shell);
    }
    if (status) status->SetProgress(-0.1f);

    const UINT text = s && s->Tournament() ? kLoadTextTournament : kLoadTextRound;
    auto* box = dynamic_cast<LoadStatusShell*>(status);
    if ((box && !box->ShowText(text)) || (status && status->IsCancelled())) {
        ClearPairings();
        RemoveAllChildren();
        return APPSHELL_AFTER_GAME;
    }
    if (!s || s->WatchGroup() < 0) return 150;

    CDisplay* display = GetDisplay();
    CameraShell* camera = display && display->IsHardware() ? static_cast<CameraShell*>(new DynamicSwingCameraShell(bounds))
                                                            : new StaticSwingCameraShell(bounds);
    ownedShells.push_front(camera);
    s->SetEndHoleDelay(false);

    int game = s->WatchGroup();
    int player = 0;
    for (auto it = golfers.rbegin(); it != golfers.rend(); ++it) {
        if (!(*it)->IsLocalHuman()) continue;
        game = (*it)->Pairing(-1);
        CGameCommand gc;
        GameShell* shell = GetGameShell(game);
        player = shell && gc.Select(shell->GetGameId()) ? gc.GetPlayerId(*it) : 0;
        if (player < 0) player = 0;
    }
    camera->SetGameAndPlayer(game, player);
    int viewed[2] = {game, player};
    SendToTree(SHELLMSG_VIEWED_PLAYER, reinterpret_cast<intptr_t>(viewed));
    AddChildAndStart(camera);
    hud = new InterfaceControlShell(camera);
    hud->SelectGame(game);
    hud->SelectPlayer(player);
    AddChildAndStart(hud);
    UpdateCameras();
    // PLACEHOLDER: the ambient sound shell is not built; the level has none.

    if (!s->IsLoadedReplay() && !s->IsGameJustLoaded()) {
        s->SetBestShotVal(0.0f);
        s->SetBestPuttVal(0.0f);
        CGameSettings scratch;
        for (unsigned id : {kBestShotName, kBestPuttName}) {
            CString path;
            path.Format("Save\\%s.rpl", static_cast<const char*>(GetString(id)));
            const bool loaded = scratch.LoadFromFile(path, true);
            const bool shot = id == kBestShotName;
            const float candidate = loaded ? (shot ? scratch.GetBestShotVal() : scratch.GetBestPuttVal()) : 0.0f;
            if (shot && candidate > s->GetBestShotVal()) s->SetBestShotVal(candidate);
            if (!shot && candidate > s->GetBestPuttVal()) s->SetBestPuttVal(candidate);
        }
    }
    if (status) status->SetProgress(-0.1f);
    return 0;
}

GameShell* GameLevelShell::MakeGameShell(int pairing) {
    // PLACEHOLDER: the shootout and skills pairing shells are not built;
    // every type of play gets the plain pairing shell.
    return new GameShell(pairing);
}

// ---- the viewed game ----

int GameLevelShell::GetViewedGame() const {
    if (hud && !ownedShells.empty()) return hud->GetGame();
    if (viewedBeforeCamera >= 0) return viewedBeforeCamera;
    const std::vector<CPlayer*> golfers = SelectedGolfers();
    for (auto it = golfers.rbegin(); it != golfers.rend(); ++it)
        if ((*it)->IsLocalHuman()) return (*it)->Pairing(-1);
    CGameSettings* s = Settings();
    if (s && s->WatchGroup() >= 0) return s->WatchGroup();
    return golfers.empty() ? -1 : golfers.back()->Pairing(-1);
}

void GameLevelShell::SetViewedGame(int game) {
    if (hud)
        hud->SelectGame(game);
    else
        viewedBeforeCamera = game;
}

GameShell* GameLevelShell::GetGameShell(int pairing) {
    for (GameShell* shell : gameShells)
        if (shell->GetPairingIndex() == pairing) return shell;
    return nullptr;
}

int GameLevelShell::IndexOfShell(GameShell* shell) const {
    for (size_t i = 0; i < gameShells.size(); ++i)
        if (gameShells[i] == shell) return static_cast<int>(i);
    return -1;
}

PlayerControlShell* GameLevelShell::ControlOf(int game, int player) {
    GameShell* shell = GetGameShell(game);
    return shell ? shell->FindPlayerControl(player) : nullptr;
}

void GameLevelShell::RecheckNextToPlay(int player) {
    CGameSettings* s = Settings();
    if (!s || player != s->GetReplayPlayerID()) {
        if (PlayerControlShell* c = hud ? ControlOf(hud->GetGame(), player) : nullptr) {
            while (c->FindState(PLAYERCTRL_PRESHOT, true) >= 0) {
            }
            c->PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
        }
    }
    ViewPlayer();
    UpdateControlState();
    UpdateCameras();
}

// ---- the frame ----

bool GameLevelShell::Update() {
    if (hud) RemoteMessage::UpdateMessages(false);
    if (GetCamera()) {
        CCameraCommand camera;
        camera.Select(0);
        Camera* engineCamera = camera.GetCamera();
        if (engineCamera && engineCamera->GetLetterBoxAmount() > 0.0f) SendToTree(SHELLMSG_INTERFACE_HIDDEN, 0);
    }
    clock.Stamp(0);
    if (!UpdatePairings()) {
        PostState(-1);
        return CShell::Update();
    }
    ViewPlayer();
    UpdateControlState();
    UpdateCameras();
    if (ambientSound) UpdateChild(ambientSound);
    return true;
}

bool GameLevelShell::UpdatePairings() {
    clock.Stamp(5);
    if (gameShells.empty()) return false;
    GameShell* viewed = GetGameShell(GetViewedGame());
    if (!viewed || gameShells.front()->FindState(-1, false) >= 0) return false;
    CGameSettings* s = Settings();
    const int hole = viewed->HoleNumber();
    const int first = s ? s->FirstHoleNumber() : 1;
    if (hole < first)
        CatchUpLeadingPairings();
    else if (hole != first && viewed->GetState() == GAMESHELL_START_HOLE)
        AdvanceOtherPairings();
    // The pacing above may have ended a pairing: look the viewed one up again.
    const int v = IndexOfShell(GetGameShell(GetViewedGame()));
    if (v < 0) return true;
    UpdatePairing(static_cast<size_t>(v), false, false);
    for (int i = v - 1; i >= 0 && i < static_cast<int>(gameShells.size()); --i)
        UpdatePairing(static_cast<size_t>(i), false, !gameShells[static_cast<size_t>(i)]->HasHumanPlayer());
    for (size_t i = static_cast<size_t>(v) + 1; i < gameShells.size(); ++i)
        UpdatePairing(i, !gameShells[i]->HasHumanPlayer(), false);
    return true;
}

void GameLevelShell::UpdatePairing(size_t index, bool waitForPrevious, bool waitForNext) {
    if (index >= gameShells.size()) return;
    GameShell* shell = gameShells[index];
    if (shell->GetState() == GAMESHELL_ROUND_OVER) return;
    const int hole = shell->HoleNumber();
    if (waitForPrevious) {
        GameShell* before = index > 0 ? gameShells[index - 1] : nullptr;
        const int ahead =
            before && before->GetState() != GAMESHELL_ROUND_OVER ? before->HoleNumber() : hole + 1;
        if (ahead - hole < 2) return;
    }
    if (waitForNext) {
        GameShell* after = index + 1 < gameShells.size() ? gameShells[index + 1] : nullptr;
        const int behind = after ? after->HoleNumber() : hole - 1;
        if (hole - behind >= 1) return;
    }
    UpdateChild(shell);
}

void GameLevelShell::CatchUpLeadingPairings() {
    CGameSettings* s = Settings();
    if (!s) return;
    const int holes = s->LastHoleNumber() - s->FirstHoleNumber() + 1;
    const int v = IndexOfShell(GetGameShell(GetViewedGame()));
    for (int k = v - 1, i = 1; k >= 0; --k, ++i) {
        GameShell* shell = gameShells[static_cast<size_t>(k)];
        if (!shell->AllComputer()) continue;
        for (int n = 0; n < std::min(holes, i); ++n) {
            shell->GotoState(GAMESHELL_START_HOLE);
            const auto& controls = shell->Controls();
            for (auto it = controls.rbegin(); it != controls.rend(); ++it) (*it)->GotoState(PLAYERCTRL_TURN_START);
            shell->GotoState(GAMESHELL_FINISH_HOLE);
        }
    }
    for (int k = v - 1; k >= 0; --k) {
        GameShell* shell = gameShells[static_cast<size_t>(k)];
        while (shell->FindState(GAMESHELL_PLAY_HOLE, true) >= 0) {
        }
        if (shell->FindState(GAMESHELL_ROUND_OVER, false) < 0) {
            shell->ClearStates();
            shell->GotoState(GAMESHELL_START_HOLE);
        }
    }
}

void GameLevelShell::AdvanceOtherPairings() {
    for (GameShell* shell : gameShells) {
        CGameCommand& game = shell->Game();
        if (game.IsViewed() || game.IsEndOfRound()) continue;
        for (PlayerControlShell* c : shell->Controls()) c->GotoState(PLAYERCTRL_TURN_START);
        shell->GotoState(GAMESHELL_FINISH_HOLE);
        shell->ClearStates();
        if (game.IsLastHole())
            shell->PushState(GAMESHELL_ROUND_OVER);
        else
            shell->GotoState(GAMESHELL_START_HOLE);
    }
}

int GameLevelShell::EndRound() {
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    CGameSettings* s = Settings();
    const int first = s ? s->FirstHoleNumber() : 1;
    const int last = s ? s->LastHoleNumber() : 18;
    for (GameShell* shell : std::vector<GameShell*>(gameShells)) {
        if (!shell->AllComputer()) continue;
        CGameCommand& game = shell->Game();
        if (game.GetHoleNumber() < first) shell->GotoState(GAMESHELL_START_HOLE);
        // Bounded by the holes left: a cancelled game never reaches the last
        // hole, and the round-over state is only queued, never current here.
        const int bound = std::max(0, last - std::max(game.GetHoleNumber(), first)) + 1;
        for (int n = 0; n < bound && shell->GetState() != GAMESHELL_ROUND_OVER &&
                        shell->FindState(GAMESHELL_ROUND_OVER, false) < 0;
             ++n) {
            const auto& controls = shell->Controls();
            for (auto it = controls.rbegin(); it != controls.rend(); ++it) (*it)->GotoState(PLAYERCTRL_TURN_START);
            shell->GotoState(GAMESHELL_FINISH_HOLE);
            if (game.GetHoleNumber() >= last || game.IsEndOfRound() || n + 1 == bound) {
                shell->ClearStates();
                shell->PushState(GAMESHELL_ROUND_OVER);
            } else {
                shell->GotoState(GAMESHELL_START_HOLE);
            }
        }
    }
    return 0;
}

void GameLevelShell::ViewPlayer() {
    CameraShell* camera = GetCamera();
    if (!hud || !camera) return;
    const int game = hud->GetGame();
    GameShell* shell = GetGameShell(game);
    if (!shell) return;
    if (PlayerControlShell* c = shell->FindPlayerControl(hud->GetPlayer())) {
        RECT empty{0, 0, 0, 0};
        c->SetRect(&empty);
    }
    CGameCommand gc;
    if (!gc.Select(shell->GetGameId())) return;
    const int player = gc.GetPlayerId();
    if (player < 0) return;
    hud->SelectPlayer(player);
    camera->SetGameAndPlayer(game, player);
}

bool GameLevelShell::UpdateCameras() {
    CGameSettings* s = Settings();
    if (!s || s->WatchGroup() == -1) return true;
    CameraShell* camera = GetCamera();
    if (!camera) return false;
    if (s->InEndHoleDelay()) return true;
    if (s->IsReplayStarted()) clock.ClearStamps(13);

    GameShell* r = GetGameShell(GetViewedGame());
    PlayerControlShell* c = hud ? ControlOf(hud->GetGame(), hud->GetPlayer()) : nullptr;
    const int cState = c ? c->GetState() : 0;
    const int cNext = c ? c->PeekState() : 0;
    if (r && r->FindState(GAMESHELL_START_HOLE, false) >= 0) {
        camera->PostState(CAMEVENT_STOP_ANIMATIONS);
    } else if (r && r->GetState() == GAMESHELL_START_HOLE) {
        clock.ClearStamps(13);
        camera->PostState(CAMEVENT_VIEW_TEE);
        camera->PostState(CAMEVENT_START_ANIMATIONS);
    } else if (r && r->GetState() == GAMESHELL_FINISH_HOLE) {
        camera->PostState(CAMEVENT_VIEW_END_OF_HOLE);
    } else if (c && (cState == PLAYERCTRL_FREE_RELIEF || cState == PLAYERCTRL_BEGIN_DROP)) {
        clock.ClearStamps(13);
        camera->PostState(CAMEVENT_DEFAULT_VIEW);
    } else if (c && (cState == PLAYERCTRL_START_TURN || cState == PLAYERCTRL_APPLY_QUEUED_INFO)) {
        if (clock.NumStamps(13) == 0 || c->GetControlKind() != 3) {
            clock.Stamp(13);
            TypedDebugStrings::GetInstance()->Log(2, "UpdateCameras(): Adding view swing state\n");
            camera->PostState(0);
            camera->PostState(CAMEVENT_VIEW_SWING);
        }
    } else if (c && cState == PLAYERCTRL_BALL_AT_REST) {
        clock.ClearStamps(13);
        camera->PostState(CAMEVENT_VIEW_POSTSHOT);
    } else if (c && (cNext == PLAYERCTRL_CHECK_NEXT_TO_PLAY || cNext == PLAYERCTRL_HOLD)) {
        if (clock.NumStamps(16) == 0) clock.Stamp(16);
        if (clock.LastStamp(16) > kFirstDefaultViewWait) {
            clock.ClearStamps(16);
            CGameCommand gc;
            if (r && gc.Select(r->GetGameId()) && gc.GetPlayerId() != hud->GetPlayer())
                camera->PostState(CAMEVENT_FIRST_DEFAULT_VIEW);
        }
    } else if (c && cState == PLAYERCTRL_BALL_IN_FLIGHT) {
        camera->PostState(CAMEVENT_VIEW_LANDING);
    } else if (c && cNext == PLAYERCTRL_TAKE_MULLIGAN) {
        clock.ClearStamps(13);
    }

    if (clock.LastStamp(6) > kIdleMotionPeriod && hud) {
        clock.Stamp(6);
        GameShell* shown = GetGameShell(hud->GetGame());
        CGameCommand gc;
        const int players = shown && gc.Select(shown->GetGameId()) ? gc.GetNumPlayers() : 0;
        CMachineSettings* machine = CSystemCommand().GetMachineSettings();
        idleMotionLimit = players;
        for (int n = 0; n <= players; ++n)
            if (machine && machine->GolferAreaTable(0, n)) {
                idleMotionLimit = n;
                break;
            }
        int moving = 0;
        for (int i = 0; shown && i < players; ++i)
            if (PlayerControlShell* pc = shown->FindPlayerControl(i); pc && pc->IsViewedBodyMoving()) ++moving;
        for (int picks = 0; shown && players > 0 && moving < idleMotionLimit && picks < players + 1; ++picks) {
            PlayerControlShell* pc = shown->FindPlayerControl(random(players));
            if (pc && pc->FindState(PLAYERCTRL_IDLE_MOTION, false) < 0 && pc->IsViewedBodyVisible()) {
                pc->PostState(PLAYERCTRL_IDLE_MOTION);
                ++moving;
            }
        }
    }
    UpdateChild(camera);
    return true;
}

// ---- input ----

bool GameLevelShell::OnMouse(const MouseInput* input) {
    GameShell* viewed = GetGameShell(GetViewedGame());
    if (!viewed) return false;
    viewed->OnMouse(input);
    return CGolfShell::OnMouse(input);
}

bool GameLevelShell::OnSetCursor(const MouseInput* input) {
    GameShell* viewed = GetGameShell(GetViewedGame());
    if (!viewed) return false;
    if (viewed->OnSetCursor(input)) return true;
    return CGolfShell::OnSetCursor(input);
}

void GameLevelShell::OnParentMove(const POINT*, const SIZE* size) {
    POINT origin{0, 0};
    Move(&origin, size);
    CShell::OnParentMove(&origin, size);
}

bool GameLevelShell::OnKey(const KeyInput* input) {
    // PLACEHOLDER: the level's keys come with its commands.
    return CGolfShell::OnKey(input);
}

bool GameLevelShell::OnMessage(const MessageInput* input) {
    if (input && input->message == SHELLMSG_PACKET) HandlePacket(input);
    // PLACEHOLDER: the other level messages come with its commands.
    return CGolfShell::OnMessage(input);
}

bool GameLevelShell::HandlePacket(const MessageInput* input) {
    auto* packet = reinterpret_cast<NetworkPacket*>(input->lParam);
    if (!packet || !packet->GetHeader()) return false;
    // PLACEHOLDER: only commands are routed until the level's packet
    // handling is built.
    if (packet->GetHeader()->GetType() == peer::kCommand) HandleCommand(packet);
    return false;
}

void GameLevelShell::HandleCommand(NetworkPacket* packet) {
    // PLACEHOLDER: the player-control step of the command handling only: the
    // hole-end pause is held, and a command with a control state queues it
    // in the control of the header's game and player.
    if (!packet || !peer::HasRecordSize(packet)) return;
    const ComBuf* h = packet->GetHeader();
    int32_t id = 0;
    std::memcpy(&id, packet->GetData(), sizeof id);
    CGameSettings* s = Settings();
    if (s && s->InEndHoleDelay()) {
        if (!s->IsEndHoleStopped()) {
            s->SetEndHoleStopped(true);
            BuildToolbar();
        }
        for (GameShell* shell : gameShells)
            if (shell->Game().IsViewed()) shell->HoldHoleEndPause();
        clock.Stamp(14);
    }
    const int state = CommandToControlState(id);
    PlayerControlShell* c = ControlOf(static_cast<int>(h->GetGameID()), static_cast<int>(h->GetPlayerID()));
    // The game id of a packet is the engine game's; pairing shells number
    // their games in pairing order.
    if (!c)
        for (GameShell* shell : gameShells)
            if (shell->GetGameId() == static_cast<int>(h->GetGameID()))
                c = shell->FindPlayerControl(static_cast<int>(h->GetPlayerID()));
    if (!c || !IsPlayerCommand(id)) return;
    // A mulligan is refused once the shot is under way.
    if (state == PLAYERCTRL_TAKE_MULLIGAN)
        for (int busy : {PLAYERCTRL_BALL_IN_FLIGHT, PLAYERCTRL_FREE_RELIEF, PLAYERCTRL_BALL_AT_REST, PLAYERCTRL_POSTSHOT})
            if (c->FindState(busy, false) >= 0) return;
    if (state != 0 && c->FindState(state, false) < 0)
        c->PostState(state);
    else
        QueueControlCommand(c, id);
}

bool GameLevelShell::IsPlayerCommand(int id) { return CommandToControlState(id) != 0 || (id >= 28229 && id <= 28234); }

void GameLevelShell::QueueControlCommand(PlayerControlShell* control, int id) {
    if (!control) return;
    const int state = CommandToControlState(id);
    if (id == 28205 || id == 28218) {
        // A second finish only after a swing queued behind the first.
        if (control->FindLastState(PLAYERCTRL_FINISH_TURN, false) < control->FindLastState(PLAYERCTRL_SWING, false))
            control->PostState(state);
        return;
    }
    control->PostState(state);
}

// PLACEHOLDER: the bodies below come with the level's commands, packets,
// overlay screens and toolbar pages; until then they do nothing.
void GameLevelShell::HandlePlayerInput(NetworkPacket*) {}
void GameLevelShell::OnSwingPacket(NetworkPacket*) {}
void GameLevelShell::BuildToolbar() {}
void GameLevelShell::OnModalOpened(const MessageInput*) {}
void GameLevelShell::OnModalClosed(const MessageInput*) {}
void GameLevelShell::UpdatePlayerMovement(const MessageInput*) {}
bool GameLevelShell::OnHoleFinished(const MessageInput*) { return false; }
void GameLevelShell::UpdateControlState() {}
void GameLevelShell::GoToHole(int, GameShell*) {}
void GameLevelShell::RefreshForControl(PlayerControlShell*) {}
void GameLevelShell::ShowDropMenu(bool) {}
void GameLevelShell::ResetToolbar() {}
void GameLevelShell::ShowSubMenuA() {}
void GameLevelShell::ShowSubMenuB() {}
void GameLevelShell::ShowSubMenuC() {}
void GameLevelShell::ShowSubMenuD() {}
void GameLevelShell::ShowReplayMenu() {}
void GameLevelShell::ShowSubMenuE() {}
void GameLevelShell::ShowSubMenuF() {}
void GameLevelShell::ShowGameMenu() {}
void GameLevelShell::ShowControlMethodMenu() {}
void GameLevelShell::StartReplay(MessageInput*) {}
