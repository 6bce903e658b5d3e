// The course-level game shell of a loaded round: it owns one pairing shell
// per pairing, the camera and the HUD, drives them in a fixed order every
// frame and keeps the pairings the user does not watch in step with the one
// watched. Reached through the session's current level.
#pragma once

#include <list>
#include <vector>

#include "engine/PlayerCommand.h"
#include "engine/StampClock.h"
#include "shell/GolfShell.h"

class CameraShell;
class CShotClockShell;
class CPlayer;
class GameShell;
class GolfToolBar;
class GlobalDirectMouseC;
class InterfaceControlShell;
class LoadStatus;
class NetworkPacket;
class PlayerControlShell;
class SessionShell;
struct MessageInput;

// Milliseconds the viewed control may wait with a next-to-play check queued
// before the camera goes to the player whose go it is (strictly exceeded).
constexpr unsigned long kFirstDefaultViewWait = 3000;
// Period of the idle-motion pass (ms).
constexpr unsigned long kIdleMotionPeriod = 1000;
// A local human's turn ends by itself this long after the ball came to rest
// (strictly exceeded).
constexpr unsigned long kAutoTurnEndDelay = 300;
// Past this much more, a moving body or a camera in transition no longer
// holds the automatic end of turn back.
constexpr unsigned long kAutoTurnEndWaitCap = 10000;
// The HUD code that an input packet of subtype 230 posts.
constexpr int kHudCodeInput230 = 122;

// Set by the level for the exit command; the main window's timer clears it
// and runs its exit command.
extern bool MainWindowExitRequest;

class GameLevelShell : public CGolfShell {
public:
    explicit GameLevelShell(SessionShell* session = nullptr);
    ~GameLevelShell() override;

    int End() override;
    bool Update() override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void OnParentMove(const POINT* topLeft, const SIZE* size) override;

    virtual bool UpdateChild(CShell* child);
    // 0, a pairing shell's own load code, 103 (cancelled) or 150 (no
    // watched pairing).
    virtual int Load(LoadStatus* status, bool resume);
    // Plays out the all-computer pairings; 0.
    virtual int EndRound();
    virtual void HandlePlayerInput(NetworkPacket* packet);
    virtual void OnSwingPacket(NetworkPacket* packet);
    // The pairing shell of an index; null when none.
    virtual GameShell* GetGameShell(int pairing);
    virtual void HandleCommand(NetworkPacket* packet);
    virtual void BuildToolbar();
    virtual bool HandlePacket(const MessageInput* input);
    virtual void OnModalOpened(const MessageInput* input);
    virtual void OnModalClosed(const MessageInput* input);
    virtual void UpdatePlayerMovement(const MessageInput* input);
    virtual bool OnHoleFinished(const MessageInput* input);
    virtual void ViewPlayer();
    virtual bool UpdateCameras();
    virtual void UpdateControlState();
    virtual void GoToHole(int hole, GameShell* shell);
    virtual void LoadScripts();
    virtual void RefreshForControl(PlayerControlShell* control);
    virtual void OnPostshotQueued() {}
    virtual void ShowDropMenu(bool dropping);
    virtual void ResetToolbar();
    virtual void ShowSubMenuA();
    virtual void ShowSubMenuB();
    virtual void ShowSubMenuC();
    virtual void ShowSubMenuD();
    virtual void ShowReplayMenu();
    virtual void ShowSubMenuE();
    virtual void ShowSubMenuF();
    virtual void ShowGameMenu();
    virtual void ShowControlMethodMenu();
    virtual void StartReplay(MessageInput* input);

    // The pairing the camera and the HUD show.
    int GetViewedGame() const;
    // The HUD's game when there is a HUD, else the pairing viewed until the
    // level has its camera.
    void SetViewedGame(int game);
    // The HUD root; null until the round has one.
    InterfaceControlShell* GetInterface() const { return hud; }
    CameraShell* GetCamera() const;
    // The player of the viewed pairing checks again whether it is next.
    void RecheckNextToPlay(int player);

    // Ids with a control state, and the empty steps 28229 to 28234.
    static bool IsPlayerCommand(int id);
    // Queues the command's state once more in the control of (game, player):
    // a second finish only when a swing was queued after the last finish; any
    // other id always (also 0).
    void QueueControlCommand(int game, int player, int id);
    void QueueControlCommand(PlayerControlShell* control, int id);
    // The HUD shows (game, player) and that golfer's control is a human one.
    bool IsViewedLocalHuman(int game, int player);
    // Index 0 to 3: the HUD player's control method.
    void SetControlMethod(int index);
    void ToggleSwingView();
    void QuitGame();

    // Overlay screens the application shell is asked for.
    void ShowOptions();
    void ShowLeaderboard();
    void ShowScorecard();
    void ShowCameraEdit();
    void ShowSaveGame();
    void ShowSaveReplay();
    void ShowCaddieBook();
    // True when the chat was asked for (remote games of more than one).
    bool OpenChat();

    // Packets by type.
    void OnGameEventPacket(NetworkPacket* packet);
    void OnViewPlayerPacket(NetworkPacket* packet);
    void OnWindPacket(NetworkPacket* packet);
    void OnFinishTurnPacket(NetworkPacket* packet);
    void OnVoicePacket(NetworkPacket* packet);

    unsigned long GetAutoTurnEndDelay() const { return autoTurnEndDelay; }

    // The frame's pairing steps.
    bool UpdatePairings();
    void UpdatePairing(size_t index, bool waitForPrevious, bool waitForNext);
    void CatchUpLeadingPairings();
    void AdvanceOtherPairings();

    const std::vector<GameShell*>& GameShells() const { return gameShells; }
    StampClock& Clock() { return clock; }
    int IdleMotionLimit() const { return idleMotionLimit; }

protected:
    // The control of a player in a pairing; null when either is missing.
    // Packets name the engine's game, which is the pairing's as a rule; a
    // game id that is no pairing index is looked up among the engine games.
    PlayerControlShell* ControlOf(int game, int player);
    GameShell* ShellForGame(int game);
    // The player command on (game, player); false when there is no such golfer.
    bool SelectPlayer(PlayerCommand& command, int game, int player);
    GolfToolBar* ToolBar() const;
    // Closes the open toolbar and shot-type bar; true when one closed.
    bool CloseToolBars();
    // The client that sent the packet owns the golfer: a golfer of this
    // machine only takes packets made here, a remote one only its own
    // client's.
    static bool SenderMayAct(const NetworkPacket* packet, const CPlayer* golfer);
    // The team-shot choice: from a sender who owns a human of the chosen
    // golfer's team in the game.
    bool SenderMayChooseTeamShot(const NetworkPacket* packet, int game, const CPlayer* chosen);
    // A command from a key: to the session for the HUD's game and player.
    bool SendCommand(int id);
    void RunCommandAction(int id, int game, int player);
    int IndexOfShell(GameShell* shell) const;
    // The round shell of a pairing for the settings' type of play.
    virtual GameShell* MakeGameShell(int pairing);
    void ClearPairings();

    std::list<CShell*> ownedShells;  // the camera at the head
    unsigned long autoTurnEndDelay = 0;
    StampClock clock;
    CShell* ambientSound = nullptr;
    // The shot clock of a timed game (settings' shot clock time above 0),
    // drawn on the HUD; null otherwise.
    CShotClockShell* shotClock = nullptr;
    int shotClockTurn = 0;
    void UpdateShotClock();
    void DeleteShotClock();
    SessionShell* session = nullptr;
    std::vector<GameShell*> gameShells;  // pairing 0 first
    int idleMotionLimit = 0;
    InterfaceControlShell* hud = nullptr;
    GlobalDirectMouseC* directMouse = nullptr;
    int viewedBeforeCamera = -1;
};
