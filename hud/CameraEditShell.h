// The camera view editor: a modal panel over the round in which the player
// flies camera 0 with arrow pads and stores the result as one of the ten
// numbered views that the view keys and the scripted views call up.
#pragma once

#include <memory>
#include <vector>

#include "engine/CameraCommand.h"
#include "engine/StampClock.h"
#include "engine/ViewPos.h"
#include "platform/mfc_geometry.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class CAppShell;
class ButtonInfo;
class ComboBoxInfo;
class ComboBoxShell;
class CPushButtonShell;
class CScrollBarShell;
class ShowAnimate;
class TextInfo;

class CameraEditShell : public CGameScreen {
public:
    // States posted by the controls.
    static constexpr int kViewListChanged = 24156;
    static constexpr int kLensListChanged = 24158;
    static constexpr int kFlightListChanged = 24159;
    static constexpr int kSave = 24163;
    static constexpr int kClose = 24164;
    static constexpr int kReset = 24211;
    static constexpr int kTitle = 24150;
    static constexpr int kPads = 13;
    static constexpr int kNoPad = 13;
    // Pitch steps stop short of 81 degrees up or down.
    static constexpr float kPitchLimit = 1.4137167f;
    // A held pad steps again at most this often (ms), whatever the frame rate.
    static constexpr unsigned long kHeldStepMs = 50;

    // The owner is the application shell (the shell manager's when null).
    explicit CameraEditShell(CAppShell* owner = nullptr);
    ~CameraEditShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    unsigned GetLayer() override { return 49; }
    int GetHelpId(const POINT*, int) override { return 48; }
    bool OnOK() override { return OnCancel(); }
    bool OnBack() override { return true; }

    void BuildControls();
    void LoadView(int listIndex);
    void SaveView();
    void StepCamera();
    int GetViewNumber() const;
    void ShowControls();
    void HideControls();

    const ViewSettings& GetRecord() const { return record; }
    int GetPressedPad() const { return pressedPad; }
    bool IsHeld() const { return held; }
    float GetStepSpeed() const { return stepSpeed; }
    // The pad hot spot on screen (empty for the pads at rest).
    CRect GetPadRect(int pad) const { return pad >= 0 && pad < kPads ? padRects[pad] : CRect(); }
    ComboBoxInfo* GetListInfo(int list) const { return list >= 0 && list < 3 ? listInfos[list].get() : nullptr; }
    CScrollBarShell* GetSpeedBar() const { return speedBar; }
    // Display kind of the stored views this editor reads and writes.
    bool IsHardwareKey() const { return hardware; }

private:
    AnimatedText* MakeText(const char* text, int left, int top, int right, int bottom, unsigned format, int size,
                           unsigned long colour);
    CPushButtonShell* MakeButton(int code, int left, int top, int right, int bottom, unsigned short up,
                                 unsigned short down);
    CRect Place(int left, int top, int right, int bottom) const;
    float SpeedPosition() const;

    float scale;
    CPoint panel{400, 480};
    ShowAnimate* panelImage = nullptr;
    AnimatedText* title = nullptr;
    CPushButtonShell* buttons[3] = {};
    ViewSettings record;
    CRect padRects[kPads];
    int pressedPad = -1;
    ShowAnimate* padImages[kPads] = {};
    std::vector<AnimatedText*> texts;  // labels, note, then the view number (last)
    AnimatedText* viewNumber = nullptr;
    ComboBoxShell* lists[3] = {};
    CScrollBarShell* speedBar = nullptr;
    CCameraCommand camera;
    StampClock clock;
    bool held = false;
    float stepSpeed = 0.1f;
    int padAction = kNoPad;
    bool hardware = true;
    bool software = false;
    bool shownControls = false;

    std::vector<std::unique_ptr<TextInfo>> infos;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    std::unique_ptr<ComboBoxInfo> listInfos[3];
};
