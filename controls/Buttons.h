// The button family: controls whose widget is an AnimatedButton. A click
// notifies the record's id; buttons may share a radio group in which at most
// one member is down.
#pragma once

#include "controls/AnimatedControlShell.h"
#include "engine/AnimatedButton.h"

class ShowAnimate;

class CButtonShell : public CAnimatedControlShell, public AnimatedButton {
public:
    // Neither record is owned; the group cell (may be null) is the caller's.
    CButtonShell(CAnimatedDisplayShell* owner, ButtonInfo* info, CButtonShell** group, TextInfo* label,
                 bool widgetFlag, float scale);
    ~CButtonShell() override;

    bool OnMessage(const MessageInput* input) override { return CShell::OnMessage(input); }
    bool OnKey(const KeyInput* input) override { return CShell::OnKey(input); }
    bool OnMouse(const MouseInput* input) override;
    // The picture and label follow the control.
    void Move(const POINT* topLeft, const SIZE* size) override;
    void OnAttach() override { Show(); }
    void ShowControl(int) override { Show(); }
    void HideControl(int) override { Hide(); }
    void Disable() override { DisableWithState(state); }
    void Enable() override { EnableWithState(state); }
    void Click() override { Notify(static_cast<int>(GetId())); }
    // Shows a state (mapped to the disabled pictures while disabled); a
    // down button becomes its group's current member and takes the focus.
    virtual void SetState(ButtonState newState);

    // The widget as a control's widget: shown through the owner's
    // animations, never deleted by the animator.
    void Show() override;
    void Hide() override;
    bool AutoDelete(bool) override { return false; }

    void SetGroup(CButtonShell** newGroup);
    CButtonShell** GetGroup() const { return group; }
    void SetDoubleClickCode(int code) { doubleClickCode = code; }
    void SetToggle(bool on) { toggle = on; }
    void SetIgnoreRepeatClick(bool on) { ignoreRepeat = on; }
    void SetAlwaysPress(bool on) { alwaysPress = on; }
    void MoveTo(int x, int y);
    void SetLabelText(const char* text);
    TextInfo* GetLabel() const { return textInfo; }
    void DisableWithState(ButtonState s);
    void EnableWithState(ButtonState s);
    ButtonState GetButtonState() const { return state; }

protected:
    bool alwaysPress = false;
    CButtonShell** group = nullptr;
    bool toggle = false;
    bool ignoreRepeat = false;
    int32_t doubleClickCode = 0;
};

// A member of a radio group: a press on an up member pushes it down.
class CRadioButtonShell : public CButtonShell {
public:
    CRadioButtonShell(CAnimatedDisplayShell* owner, ButtonInfo* info, CButtonShell** group, TextInfo* label,
                      float scale);
    // Down or disabled down.
    bool IsChecked() const { return state == BUTTONSTATE_DOWN || state == BUTTONSTATE_DISABLED_DOWN; }

protected:
    // Puts the label right of the picture and the picture down by its offset.
    void PlaceBesideLabel(const POINT* topLeft, int pictureWidth, int pictureOffset);
};

// A box with a label right of it; without a group every press flips it.
class CheckBoxShell : public CRadioButtonShell {
public:
    CheckBoxShell(CAnimatedDisplayShell* owner, int id, CRect* rect, ButtonState initial, CButtonShell** group,
                  TextInfo* label, unsigned short downBitmap, unsigned short upBitmap, float scale);
    ~CheckBoxShell() override;
    void Move(const POINT* topLeft, const SIZE* size) override;

protected:
    TextInfo* label;
    int boxWidth = 17;
    int boxOffset;
};

// An icon with a label right of it; every press flips it, even in a group.
class LeftIconBtnShell : public CRadioButtonShell {
public:
    LeftIconBtnShell(CAnimatedDisplayShell* owner, int id, CRect* rect, unsigned short iconBitmap, int iconWidth,
                     int iconHeight, ButtonState initial, TextInfo* label, CButtonShell** group, float scale);
    ~LeftIconBtnShell() override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    // The icon is the same picture up and down: the chosen button's label
    // is shown highlighted.
    void SetState(ButtonState newState) override;

protected:
    TextInfo* label;
    int iconWidth;
    int iconOffset;
};

// Lit (down) while the mouse is over it; the dialogs' standard buttons.
class CHighlightBtnShell : public CButtonShell {
public:
    CHighlightBtnShell(CAnimatedDisplayShell* owner, ButtonInfo* info, CButtonShell** group, TextInfo* label,
                       float scale);
    void OnFocus(bool gained) override;
    bool OnMouse(const MouseInput* input) override;
};

// A day of the season calendar with its event, unavailable and completed icons.
class CCalendarButtonShell : public CHighlightBtnShell {
public:
    CCalendarButtonShell(CAnimatedDisplayShell* owner, ButtonInfo* info, CButtonShell** group, TextInfo* dayLabel,
                         int eventIcon, int eventIndex, int iconDx, int iconDy, float scale);
    ~CCalendarButtonShell() override;

    void Show() override;
    void Hide() override;

    virtual int GetEventIndex() { return eventIndex; }
    // Stores the event and shows its icon (bitmap 0: none).
    virtual void SetEvent(int index, int bitmap);
    // A day with one of these marks cannot be clicked.
    virtual void SetUnavailableIcon(int bitmap);
    virtual void SetCompletedIcon(int bitmap);

    ShowAnimate* GetEventIcon() const { return eventIcon; }
    ShowAnimate* GetUnavailableIcon() const { return unavailableIcon; }
    ShowAnimate* GetCompletedIcon() const { return completedIcon; }

protected:
    // Replaces an icon: the old one is deleted, the new one shown with the button.
    void ReplaceIcon(ShowAnimate*& icon, int bitmap);

    int eventIndex;
    ShowAnimate* eventIcon = nullptr;
    ShowAnimate* unavailableIcon = nullptr;
    ShowAnimate* completedIcon = nullptr;
    int iconDx;
    int iconDy;
    CPoint position;
    float iconScale;
};

// A highlight button without a label that slides from its record's position
// to an end position after a start delay.
class CSlideHighlightBtnShell : public CHighlightBtnShell {
public:
    CSlideHighlightBtnShell(CAnimatedDisplayShell* owner, CPoint* end, ButtonInfo* info, unsigned long startDelay,
                            CButtonShell** group, float scale);
    bool Done(bool markDone = false) override { return false; }
    bool IsSliding() const { return sliding; }

protected:
    bool NextFrame(float fraction) override;

    CPoint start;
    CPoint end;
    bool sliding = true;
    uint32_t restartValue;
};

// A classic push button: down while pressed, notifies on release over it.
class CPushButtonShell : public CButtonShell {
public:
    CPushButtonShell(CAnimatedDisplayShell* owner, ButtonInfo* info, CButtonShell** group, TextInfo* label,
                     bool widgetFlag, float scale);
    bool OnMouse(const MouseInput* input) override;
};
