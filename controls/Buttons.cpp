#include "controls/Buttons.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimFrame.h"
#include "engine/ImageRes.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"

namespace {

bool IsDown(ButtonState s) { return s == BUTTONSTATE_DOWN || s == BUTTONSTATE_DISABLED_DOWN; }

// The record of a check box or icon button: bitmaps of the bitmap library,
// placed at the rectangle's top-left corner.
ButtonInfo* MakeRecord(int id, const CRect* rect, unsigned short down, unsigned short up, ButtonState initial) {
    CRect r = rect ? *rect : CRect(0, 0, 0, 0);
    return new ButtonInfo(GetBmpInstance(), id & 0xFFFF, r.TopLeft(), CRect(0, 0, r.Width(), r.Height()), down, up,
                          0, initial);
}

// A check box's record: the picture is the box alone at the left, the label
// lies beside it, both inside the button.
ButtonInfo* MakeBoxRecord(int id, const CRect* rect, int side, unsigned short down, unsigned short up,
                          ButtonState initial) {
    ButtonInfo* info = MakeRecord(id, rect, down, up, initial);
    info->pictureSize = CSize(std::min(side, info->rect.Width()), std::min(side, info->rect.Height()));
    return info;
}

}  // namespace

// ---- CButtonShell -------------------------------------------------------------------------

CButtonShell::CButtonShell(CAnimatedDisplayShell* o, ButtonInfo* info, CButtonShell** g, TextInfo* label,
                           bool widgetFlag, float s)
    : CAnimatedControlShell(o), AnimatedButton(info, label, widgetFlag, s) {
    if (info) {
        POINT at{info->position.x, info->position.y};
        SIZE size{info->rect.Width(), info->rect.Height()};
        CShell::Move(&at, &size);
    }
    SetGroup(g);
    if (label && info) label->GetRect() = info->ScreenRect();
    clickSound = ISOUND_BUTTON_CLICK;
}

CButtonShell::~CButtonShell() {
    // A group must not keep pointing at a deleted member.
    if (group && *group == this) *group = nullptr;
}

void CButtonShell::SetGroup(CButtonShell** g) {
    group = g;
    if (group && buttonInfo && buttonInfo->state == BUTTONSTATE_DOWN) *group = this;
}

void CButtonShell::Show() {
    MarkShown();
    if (owner) owner->RestartAnimation(this, 0);
    AnimatedButton::Show();
}

void CButtonShell::Hide() {
    MarkHidden();
    AnimatedButton::Hide();
}

void CButtonShell::SetState(ButtonState s) {
    if (disabled) {
        if (s == BUTTONSTATE_UP) s = BUTTONSTATE_DISABLED_UP;
        if (s == BUTTONSTATE_DOWN) s = BUTTONSTATE_DISABLED_DOWN;
    } else {
        if (s == BUTTONSTATE_DISABLED_UP) s = BUTTONSTATE_UP;
        if (s == BUTTONSTATE_DISABLED_DOWN) s = BUTTONSTATE_DOWN;
    }
    SetButtonState(s);
    if (!IsDown(s)) return;
    if (group) {
        CButtonShell* previous = *group;
        *group = this;
        if (previous && previous != this) previous->SetState(BUTTONSTATE_UP);
    }
    if (owner) owner->SetFocus(this);
}

void CButtonShell::DisableWithState(ButtonState s) {
    if (shown) {
        CAnimatedControlShell::Disable();
        if (textInfo) textInfo->Disable(true);
        TouchAnim();
    } else {
        savedDisabled = true;
    }
    SetState(s);
}

void CButtonShell::EnableWithState(ButtonState s) {
    if (shown) {
        CAnimatedControlShell::Enable();
        if (textInfo) textInfo->Disable(false);
        TouchAnim();
    } else {
        savedDisabled = false;
    }
    SetState(s);
}

bool CButtonShell::OnMouse(const MouseInput* input) {
    if (disabled) return false;
    if (input->message == WM_LBUTTONDBLCLK && doubleClickCode != 0) {
        Notify(doubleClickCode);
        return true;
    }
    if (input->message == WM_LBUTTONDOWN || input->message == WM_LBUTTONDBLCLK) {
        ButtonState s = state;
        if (s == BUTTONSTATE_UP || (toggle && !group) || alwaysPress) {
            SetState(toggle && s == BUTTONSTATE_DOWN ? BUTTONSTATE_UP : BUTTONSTATE_DOWN);
            Click();
        } else if (!ignoreRepeat) {
            Click();
        }
        return true;
    }
    return CAnimatedControlShell::OnMouse(input);
}

void CButtonShell::Move(const POINT* topLeft, const SIZE* size) {
    int dx = topLeft->x - bounds.left;
    int dy = topLeft->y - bounds.top;
    CAnimatedControlShell::Move(topLeft, size);
    if (dx == 0 && dy == 0) return;
    // The picture and the label go with the control.
    if (frame) {
        APosition p = frame->CPos();
        MoveAnim(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy, 0);
    }
    if (textInfo) textInfo->Move(textInfo->rect.left + dx, textInfo->rect.top + dy);
    Touch(true);
}

void CButtonShell::MoveTo(int x, int y) {
    POINT at{x, y};
    SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
    Move(&at, &size);
}

void CButtonShell::SetLabelText(const char* text) {
    if (!textInfo) return;
    textInfo->SetText(text);
    Touch(true);
}

// ---- radio button, check box, icon button ---------------------------------------------------

CRadioButtonShell::CRadioButtonShell(CAnimatedDisplayShell* o, ButtonInfo* info, CButtonShell** g, TextInfo* label,
                                     float s)
    : CButtonShell(o, info, g, label, true, s) {
    ignoreRepeat = true;
}

void CRadioButtonShell::PlaceBesideLabel(const POINT* topLeft, int pictureWidth, int pictureOffset) {
    // The label fills the rest of the control, never past its right edge.
    if (textInfo) {
        textInfo->GetRect() = CRect(std::min(topLeft->x + pictureWidth + 1, static_cast<int>(bounds.right)),
                                    topLeft->y, bounds.right, bounds.bottom);
    }
    MoveAnim(topLeft->x, pictureOffset > 0 ? topLeft->y + pictureOffset : topLeft->y, 0);
    Touch(true);
}

CheckBoxShell::CheckBoxShell(CAnimatedDisplayShell* o, int id, CRect* rect, ButtonState initial, CButtonShell** g,
                             TextInfo* l, unsigned short downBitmap, unsigned short upBitmap, float s)
    : CRadioButtonShell(o, MakeBoxRecord(id, rect, 17, downBitmap, upBitmap, initial), g, l, s), label(l) {
    toggle = true;
    // The picture is centred up and down within the button's own frame.
    boxOffset = 0;
    if (label) label->SetFormat(36);
    POINT at{bounds.left, bounds.top};
    SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
    Move(&at, &size);
}

CheckBoxShell::~CheckBoxShell() {
    delete buttonInfo;
    buttonInfo = nullptr;
}

void CheckBoxShell::Move(const POINT* topLeft, const SIZE* size) {
    CAnimatedControlShell::Move(topLeft, size);
    PlaceBesideLabel(topLeft, boxWidth, boxOffset);
}

LeftIconBtnShell::LeftIconBtnShell(CAnimatedDisplayShell* o, int id, CRect* rect, unsigned short iconBitmap,
                                   int iconW, int iconH, ButtonState initial, TextInfo* l, CButtonShell** g, float s)
    : CRadioButtonShell(o, MakeRecord(id, rect, iconBitmap, iconBitmap, initial), g, l, s), label(l), iconWidth(iconW) {
    toggle = true;
    alwaysPress = true;
    iconOffset = (bounds.bottom - bounds.top - iconH) / 2;
    if (label) {
        label->SetFormat(36);
        label->Highlight(IsDown(initial));
    }
    POINT at{bounds.left, bounds.top};
    SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
    Move(&at, &size);
}

LeftIconBtnShell::~LeftIconBtnShell() {
    delete buttonInfo;
    buttonInfo = nullptr;
}

void LeftIconBtnShell::SetState(ButtonState s) {
    CRadioButtonShell::SetState(s);
    if (label) label->Highlight(IsDown(state));
}

void LeftIconBtnShell::Move(const POINT* topLeft, const SIZE* size) {
    CAnimatedControlShell::Move(topLeft, size);
    PlaceBesideLabel(topLeft, iconWidth, iconOffset);
}

// ---- highlight buttons ------------------------------------------------------------------------

CHighlightBtnShell::CHighlightBtnShell(CAnimatedDisplayShell* o, ButtonInfo* info, CButtonShell** g, TextInfo* label,
                                       float s)
    : CButtonShell(o, info, g, label, false, s) {
    ignoreRepeat = true;
}

void CHighlightBtnShell::OnFocus(bool gained) {
    if (!gained || disabled || state != BUTTONSTATE_UP) return;
    PlaySound(ISOUND_HIGHLIGHT);
    SetState(BUTTONSTATE_DOWN);
}

bool CHighlightBtnShell::OnMouse(const MouseInput* input) {
    if (disabled) return false;
    switch (input->message) {
        case WM_MOUSEMOVE: {
            POINT pt = input->point;
            if (HitTest(&pt)) {
                if (state != BUTTONSTATE_DOWN) OnFocus(true);
            } else if (!group) {
                SetState(BUTTONSTATE_UP);
            }
            return CButtonShell::OnMouse(input);
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            Click();
            return true;
        default:
            return CButtonShell::OnMouse(input);
    }
}

CCalendarButtonShell::CCalendarButtonShell(CAnimatedDisplayShell* o, ButtonInfo* info, CButtonShell** g,
                                           TextInfo* dayLabel, int eventBitmap, int index, int dx, int dy, float s)
    : CHighlightBtnShell(o, info, g, dayLabel, s),
      eventIndex(index),
      iconDx(dx),
      iconDy(dy),
      position(info ? info->position : CPoint()),
      iconScale(s) {
    ReplaceIcon(eventIcon, eventBitmap);
}

CCalendarButtonShell::~CCalendarButtonShell() {
    delete eventIcon;
    delete unavailableIcon;
    delete completedIcon;
}

void CCalendarButtonShell::ReplaceIcon(ShowAnimate*& icon, int bitmap) {
    delete icon;  // leaves the animator it was listed in
    icon = nullptr;
    if (bitmap <= 0 || bitmap > 0xFFFF) return;
    auto id = static_cast<unsigned short>(bitmap);
    CPoint at(position.x + iconDx, position.y + iconDy);
    icon = new ShowAnimate(new SurfaceFrame(id, at, iconScale, GetBmpInstance(), nullptr), 12, 1, id);
    icon->AutoDelete(false);
    if (shown) {
        if (owner) owner->RestartAnimation(icon, 0);
        icon->Show();
    }
}

void CCalendarButtonShell::Show() {
    CHighlightBtnShell::Show();
    for (ShowAnimate* icon : {eventIcon, unavailableIcon, completedIcon}) {
        if (!icon) continue;
        if (owner) owner->RestartAnimation(icon, 0);
        icon->Show();
    }
}

void CCalendarButtonShell::Hide() {
    CHighlightBtnShell::Hide();
    for (ShowAnimate* icon : {eventIcon, unavailableIcon, completedIcon})
        if (icon) icon->Hide();
}

void CCalendarButtonShell::SetEvent(int index, int bitmap) {
    eventIndex = index;
    ReplaceIcon(eventIcon, bitmap);
}

void CCalendarButtonShell::SetUnavailableIcon(int bitmap) {
    ReplaceIcon(unavailableIcon, bitmap);
    DisableWithState(BUTTONSTATE_UP);
}

void CCalendarButtonShell::SetCompletedIcon(int bitmap) {
    ReplaceIcon(completedIcon, bitmap);
    DisableWithState(BUTTONSTATE_UP);
}

CSlideHighlightBtnShell::CSlideHighlightBtnShell(CAnimatedDisplayShell* o, CPoint* endPoint, ButtonInfo* info,
                                                 unsigned long startDelay, CButtonShell** g, float s)
    : CHighlightBtnShell(o, info, g, nullptr, s),
      start(info ? info->position : CPoint()),
      end(endPoint ? *endPoint : start),
      restartValue(info ? info->disabledBitmap : 0) {
    Restart(static_cast<uint32_t>(startDelay));
}

bool CSlideHighlightBtnShell::NextFrame(float t) {
    if (!sliding) return CHighlightBtnShell::NextFrame(t);
    sliding = t < 1.0f;
    if (t >= 1.0f) {
        Restart(restartValue);
        t = 1.0f;
    }
    MoveTo(static_cast<int>(std::trunc(start.x - (start.x - end.x) * t)),
           static_cast<int>(std::trunc(start.y - (start.y - end.y) * t)));
    return true;
}

// ---- push button -------------------------------------------------------------------------------

CPushButtonShell::CPushButtonShell(CAnimatedDisplayShell* o, ButtonInfo* info, CButtonShell** g, TextInfo* label,
                                   bool widgetFlag, float s)
    : CButtonShell(o, info, g, label, widgetFlag, s) {
    if (label) label->TurnOn(false);
}

bool CPushButtonShell::OnMouse(const MouseInput* input) {
    if (disabled) return false;
    switch (input->message) {
        case WM_MOUSEMOVE: {
            POINT pt = input->point;
            bool over = HitTest(&pt);
            if (textInfo && textInfo->TurnOn(over) != over) Touch(true);
            if (!over) {
                if (state == BUTTONSTATE_DOWN) SetState(BUTTONSTATE_UP);
            }
            return CButtonShell::OnMouse(input);
        }
        case WM_LBUTTONDOWN:
            if (state != BUTTONSTATE_DOWN) SetState(BUTTONSTATE_DOWN);
            return true;
        case WM_LBUTTONUP:
            if (state != BUTTONSTATE_UP) {
                SetState(BUTTONSTATE_UP);
                Click();
            }
            return true;
        default:
            return CButtonShell::OnMouse(input);
    }
}
