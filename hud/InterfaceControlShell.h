// The HUD root of a round: creates, lays out and owns the rotate button and
// the indicator panels, turns the viewed player's turn events (HUD codes in
// its state queue) into panel refreshes, and keys, toolbar clicks and rotate
// drags into packets for the session.
#pragma once

#include "engine/GameCommand.h"
#include "shell/DisplayableShell.h"

class APosition;
class ButtonInfo;
class CareerPlayer;
class ClubIndicatorShell;
class CPlayer;
class DistanceIndicatorShell;
class GolfToolBar;
class IndicatorShell;
class LieIndicatorShell;
class MenuIndicatorShell;
class MiniScoreShell;
class MZSFeedbackShell;
class NameDisplayShell;
class OverheadViewShell;
class Position;
class RotateBtnShell;
class ShotSetupIndicatorShell;
class SwingToggleIndicator;
class WindIndicatorShell;

// Shot-type codes: 25000 + the HUD's shot type.
constexpr int HUDCODE_SHOT_TYPE_FIRST = 25000;
constexpr int HUDCODE_SHOT_TYPE_LAST = 25006;

class InterfaceControlShell : public CAnimatedDisplayShell {
public:
    // The owner (the level shell) gives the HUD its rectangle.
    explicit InterfaceControlShell(CShell* owner);
    ~InterfaceControlShell() override;

    void Start() override;
    bool Update() override;
    // A code arriving while the HUD is in its own update is queued, not run.
    bool GotoState(int state) override;
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void OnParentMove(const POINT* topLeft, const SIZE* size) override;
    int GetHelpId(const POINT* pt, int defaultId) override;
    unsigned GetLayer() override { return 10; }

    void SelectGame(int game);
    void SelectPlayer(int player);
    void SetViewedPlayer(int player);
    int GetGame() const { return game; }
    int GetPlayer() const { return player; }
    int GetViewedPlayer() const { return viewedPlayer; }
    bool GetCommandEnableFlag() const { return commandEnable; }
    GolfToolBar* GetToolBar() const;

    void FadeInIndicators(int ms);
    void FadeOutIndicators(int ms, bool gridOff);
    void ShowSwingToggle();
    void HideSwingToggle();
    static int GetShadeColor();
    static void SetShadeColor(int colour);

    // Shot types: the HUD's index 0..7 and the engine's value.
    static int ShotTypeToEngine(int type);
    static int EngineToShotType(int engineType);
    // The next shot-type code for '[' (forward) and ']'.
    static int NextShotType(CPlayer* player, bool forward, int code);
    // A default point of the layout (1024 x 768 units) on a screen.
    static POINT LayoutPoint(int x, int y, SIZE screen);
    // The career shot tip for a ball: its text and the shown flag it sets
    // (text 0: none applies).
    struct ShotTip {
        unsigned text;
        unsigned long shownFlag;
    };
    static ShotTip ChooseShotTip(CareerPlayer* golfer, const Position& ball, const APosition& pin);

    RotateBtnShell* GetRotateButton() const { return rotate; }
    MenuIndicatorShell* GetMenu() const { return menu; }
    NameDisplayShell* GetName() const { return name; }
    DistanceIndicatorShell* GetDistance() const { return distance; }
    LieIndicatorShell* GetLie() const { return lie; }
    WindIndicatorShell* GetWind() const { return wind; }
    ClubIndicatorShell* GetClub() const { return club; }
    ShotSetupIndicatorShell* GetShotSetup() const { return shotSetup; }
    OverheadViewShell* GetOverheadView() const { return overhead; }
    MZSFeedbackShell* GetSwingFeedback() const { return feedback; }
    MiniScoreShell* GetMiniScore() const { return miniScore; }
    SwingToggleIndicator* GetSwingToggle() const { return swingToggle; }

private:
    void RunCode(int code);
    void ShotTypeChanged();
    void ShotTypeCode(int code);
    void RotateDrag();
    void ShowShotTip();
    void ShowLessonInfo();
    // A ShotLessonInformShell with the caption and text, as a child.
    void OpenInformPanel(int caption, int text);

    void RefreshName();
    void RefreshSecondName();
    void RefreshDistance();
    void RefreshLie();
    void RefreshClubAndShotType();
    void SetDefaultAdjustment();
    void RefreshAim();
    void RefreshSet();
    void UpdateControlsEnabled();
    bool CanRotate();
    bool IsHudPlayerLocalHuman();
    CPlayer* HudPlayer();
    // The engine's id of the HUD game.
    int EngineGame();

    void SendPlayerInput(unsigned long subType, const void* data4);
    void SendCommand(int id);

    // Every created panel, in the order the HUD moves and fades them.
    template <typename F>
    void ForEachIndicator(F f);

    CShell* owner;
    RotateBtnShell* rotate = nullptr;
    ButtonInfo* rotateInfo = nullptr;
    MenuIndicatorShell* menu = nullptr;
    NameDisplayShell* name = nullptr;
    DistanceIndicatorShell* distance = nullptr;
    LieIndicatorShell* lie = nullptr;
    WindIndicatorShell* wind = nullptr;
    ClubIndicatorShell* club = nullptr;
    ShotSetupIndicatorShell* shotSetup = nullptr;
    OverheadViewShell* overhead = nullptr;
    MZSFeedbackShell* feedback = nullptr;
    MiniScoreShell* miniScore = nullptr;
    SwingToggleIndicator* swingToggle = nullptr;
    POINT distancePoint{}, liePoint{}, windPoint{}, shotSetupPoint{}, menuPoint{}, clubPoint{}, namePoint{},
        overheadPoint{}, feedbackPoint{}, miniScorePoint{};
    CGameCommand gameCommand;
    int game = 0;
    int player = -1;
    int viewedPlayer = -1;
    bool commandEnable = false;
    bool inUpdate = false;
    // Screens covering the game (caddie book, cards) still open, and whether
    // the indicators are faded in underneath them.
    int overlays = 0;
    bool indicatorsShown = true;
    bool started = false;
};
