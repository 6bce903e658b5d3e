// Base of every control a screen places: a shell without children that lives
// under its owner screen, reports to it by notification and posts its status
// text while the mouse is over it.
#pragma once

#include "engine/GolfCommand.h"
#include "platform/mfc_string.h"
#include "shell/Shell.h"

class CAnimatedDisplayShell;

// Codes that controls send to their targets (and accept as their own states).
enum ControlCode : int {
    CTRL_SCROLL_UP = 1034,
    CTRL_SCROLL_DOWN = 1036,
    CTRL_SCROLL_LEFT = 1038,
    CTRL_SCROLL_RIGHT = 1040,
    CTRL_SCROLL_TRACK = 1042,
    CTRL_SCROLL_RELEASE = 1043,
    CTRL_COMBO_EXPAND = 1044,
    CTRL_COMBO_DROP = 1045,
};

// The program's cursor over clickable things.
constexpr int IDC_CLICKABLE = 11007;

class CAnimatedControlShell : public CShell {
public:
    explicit CAnimatedControlShell(CAnimatedDisplayShell* owner);
    ~CAnimatedControlShell() override;

    void Start() override;
    int End() override;
    bool Update() override { return CShell::Update(); }
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMessage(const MessageInput* input) override { return CShell::OnMessage(input); }
    bool OnKey(const KeyInput* input) override { return CShell::OnKey(input); }
    bool OnMouse(const MouseInput* input) override;
    bool CanFocus() override { return !disabled && shown; }
    void Move(const POINT* topLeft, const SIZE* size) override { CShell::Move(topLeft, size); }
    unsigned GetLayer() override { return layer; }
    bool GetToolTip(const POINT* pt, CString& text) override { return false; }

    virtual void OnAttach() {}
    virtual void ShowControl(int) {}
    virtual void HideControl(int) {}
    virtual void SetNotifyTarget(CShell* target) { notifyTarget = target; }
    virtual void Disable() { disabled = true; }
    virtual void Enable() { disabled = false; }
    virtual void MarkHidden() { shown = false; }
    virtual void MarkShown() { shown = true; }
    virtual bool QueryFlag() { return false; }
    virtual void Click() {}
    // Plays the click sound and runs the code as the target's state.
    virtual void Notify(int code);
    virtual void PlayClickSound() { PlaySound(clickSound); }
    virtual void PlaySound(InterfaceSounds id);

    void SetStatusTextId(int id) { statusTextId = id; }
    int GetStatusTextId() const { return statusTextId; }
    void SetExtraTextId(int id) { extraTextId = id; }
    int GetExtraTextId() const { return extraTextId; }
    void SetClickSound(InterfaceSounds sound) { clickSound = sound; }
    InterfaceSounds GetClickSound() const { return clickSound; }
    void SetLayer(unsigned value) { layer = value; }

    // Text on the clipboard: out is left alone when there is none.
    static void PasteFromClipboard(CString& out);
    static void CopyToClipboard(const CString& text);

    CAnimatedDisplayShell* GetOwner() const { return owner; }
    CShell* GetNotifyTarget() const { return notifyTarget; }
    bool IsStarted() const { return started; }
    bool IsShown() const { return shown; }
    bool IsDisabled() const { return disabled; }
    bool IsHovering() const { return hovering; }
    bool GetSavedDisabled() const { return savedDisabled; }
    void SetSavedDisabled(bool value) { savedDisabled = value; }

protected:
    CAnimatedDisplayShell* owner;
    CShell* notifyTarget;
    InterfaceSounds clickSound = static_cast<InterfaceSounds>(0);
    unsigned layer = 5;
    int32_t extraTextId = 0;
    bool disabled = false;
    bool savedDisabled = false;
    bool hovering = false;
    int32_t statusTextId = -1;
    bool shown = false;
    bool started = false;
};
