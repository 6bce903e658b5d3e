// Dialog screens: the base of every full screen and popup dialog (shown over
// an owner, optionally modal, with a status line, standard bottom buttons,
// focus cycling and interface values in the registry), and the game screen
// that picks its background by whether the front end is running.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc_collections.h"
#include "shell/DisplayableShell.h"

class AnimatedText;
class ButtonInfo;
class CButtonShell;
class CHighlightBtnShell;
class TextInfo;

// Dialog commands posted by the standard buttons.
enum DialogCommand {
    DLGCMD_BACK = 29000,
    DLGCMD_CANCEL = 29001,
    DLGCMD_HELP = 29002,
    DLGCMD_OK = 29005,
};

// Drops the character message a key down left queued (the key already
// did its work: its character must not reach the screen that follows).
void DropKeyCharacter(uint32_t key);

class CDialogScreen : public CAnimatedDisplayShell {
public:
    static constexpr int kCursorId = 11007;
    static constexpr unsigned kModalLayer = 49;
    static constexpr unsigned kScreenLayer = 100;
    // Event group of the engine paused while a modal dialog is up.
    static constexpr int kModalEventGroup = 14;
    static constexpr int kHelpMessage = 57669;
    static constexpr const char* kInterfaceKey = "Software\\Quorline\\Brakmoor Demo\\Interface";
    static constexpr const char* kStatusPlaceholder = "Text is uninitialized...this should never be seen.";

    CDialogScreen(CGolfShell* owner, const RECT& bounds);
    ~CDialogScreen() override;

    void Start() override { CAnimatedDisplayShell::Start(); }
    int End() override;
    bool Update() override;
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMessage(const MessageInput* input) override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override { return CAnimatedDisplayShell::OnMouse(input); }
    void OnParentMove(const POINT* topLeft, const SIZE* size) override;
    unsigned GetLayer() override { return modal ? kModalLayer : kScreenLayer; }
    bool InsertAfterEqualLayer() override { return true; }
    bool FocusNext() override;
    bool FocusPrevious() override;
    void SetBackground(unsigned short bitmapId, unsigned long flags, HINSTANCE module) override {
        CAnimatedDisplayShell::SetBackground(bitmapId, flags, module);
    }
    void CreateAnimatedBackground() override { CAnimatedDisplayShell::CreateAnimatedBackground(); }
    void ReleaseBackground(bool frameOnly) override { CAnimatedDisplayShell::ReleaseBackground(frameOnly); }

    // Covers the owner and starts; a modal screen takes all input.
    virtual void Show(int bitmapId, bool modal);
    // A binary value under the user's interface key. A stored value whose
    // size differs from the buffer's is refused and the buffer kept.
    virtual bool ReadInterfaceValue(const char* name, void* buffer, unsigned long size);
    virtual bool WriteInterfaceValue(const char* name, const void* data, unsigned long size);
    virtual bool OnOK();
    virtual bool OnBack();
    virtual bool OnHelp();
    virtual bool OnCancel();
    // The command Escape posts: the screen's Cancel button, else its Back
    // button (shown and enabled); 0 for none.
    virtual int EscapeCommand();
    // The button Enter presses: the lit highlight button (shown and
    // enabled); null for none. Cards of push buttons name their own.
    virtual CButtonShell* DefaultButton();
    // Escape, or Ctrl with the letter that opened the screen, pressed: the
    // keys that close a screen opened over the round.
    static bool IsCloseKey(const KeyInput* input, char ctrlLetter);

    // A standard bottom button of kind 1..7 (null for another kind).
    CHighlightBtnShell* CreateStandardButton(int kind, unsigned short bitmapId, int clickSound);
    void AddButton(CButtonShell* button);
    void AddControl(CAnimatedControlShell* control) { AttachControl(control, true); }
    void StartAnimation(Animate* anim) { RestartAnimation(anim, 0); }

    // The rectangle and command of a standard button kind; false for an unknown kind.
    static bool StandardButton(int kind, RECT* rect, int* command);

    bool IsModal() const { return modal; }
    CGolfShell* GetOwner() const { return owner; }
    CButtonShell* GetHighlighted() const { return highlightGroup; }
    AnimatedText* GetStatusText() const { return statusText; }
    int GetButtonCount() const { return buttons.GetCount(); }
    CButtonShell* GetButton(int index) const;

protected:
    // Moves the status line (after Show made it).
    void SetStatusRect(const RECT& rect);
    // A field of the screen is taking typed text.
    bool FieldEditing();

    CButtonShell* highlightGroup = nullptr;
    AnimatedText* statusText = nullptr;
    CGolfShell* owner;
    CTypedPtrList<CPtrList, CButtonShell*> buttons{10};
    bool modal = false;

private:
    // Records drawn by the status line and the standard buttons.
    TextInfo* statusInfo = nullptr;
    // This screen's disable of the modal event group is outstanding.
    bool eventsPaused = false;
    std::vector<ButtonInfo*> standardInfos;
};

class CGameScreen : public CDialogScreen {
public:
    static constexpr int kFrontEndBitmap = 1002;
    static constexpr int kGameBitmap = 11131;

    CGameScreen(CGolfShell* owner, const RECT& bounds);

    // Bitmap -1: the front end's or the game's default background.
    virtual void ShowStandard(bool modal, int bitmapId = -1);
    void CreateAnimatedBackground() override { CDialogScreen::CreateAnimatedBackground(); }

    bool WasFrontEnd() const { return frontEnd; }

protected:
    int32_t values[3] = {0, 0, 3};
    bool frontEnd = false;
};
