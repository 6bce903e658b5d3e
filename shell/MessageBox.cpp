#include "shell/MessageBox.h"

#include "shell/AppHost.h"
#include "shell/DialogScreen.h"
#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/Animate.h"
#include "engine/Animator.h"
#include "engine/BaseUtil.h"
#include "engine/ButtonInfo.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/ImageRes.h"
#include "engine/NetworkCommand.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "platform/cursor.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/ShellMessages.h"

namespace {

CMessageBox* currentBox = nullptr;

bool IsSoftwareDisplay() {
    CDisplay* display = GetDisplay();
    return display && !display->IsHardware();
}

}  // namespace

// ---- CDisplayBox ----------------------------------------------------------------------------

CDisplayBox::CDisplayBox(const RECT& r) : CAnimatedDisplayShell(r, 0), centreX(0), centreY(0) {
    if (CAppShell* app = services.GetAppShell()) {
        const RECT* a = app->GetRect();
        centreX = ((a->right - a->left) - (r.right - r.left)) / 2;
        centreY = ((a->bottom - a->top) - (r.bottom - r.top)) / 2;
    }
}

CDisplayBox::~CDisplayBox() = default;

bool CDisplayBox::OnSetCursor(const MouseInput*) {
    SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kCursorId)));
    return true;
}

void CDisplayBox::OpenModal(unsigned short bitmapId) {
    services.PushModal(this);
    CAppShell* app = services.GetAppShell();
    if (app) {
        MessageInput opened = MakeMessageInput(SHELLMSG_MODAL_OPENED);
        app->OnMessage(&opened);
        app->AddChildAndStart(this);
    }
    if (bitmapId != 0) {
        texture.Load(7, bitmapId, 1);
        CDisplayableShell::SetBackground(bitmapId, 8, nullptr);
    }
}

int CDisplayBox::CloseModal() {
    services.RemoveModal(this);
    CAppShell* app = services.GetAppShell();
    if (!app) return GetResult();
    MessageInput closed = MakeMessageInput(SHELLMSG_MODAL_CLOSED);
    app->OnMessage(&closed);
    // A box already taken out of the tree still knows its result.
    bool child = app->GetChildren()->Find(this) != nullptr;
    int result = app->UnlinkChild(this);
    return child ? result : GetResult();
}

bool CDisplayBox::IsMessageWaiting() {
    if (CAppHost* app = GetAppHost()) return app->IsMessagePending();
    MSG msg;
    return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

bool CDisplayBox::PumpWaitingMessage() {
    if (CAppHost* app = GetAppHost()) return app->PumpMessage() != FALSE;
    // No application object (tool or test): the framework's own pump.
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

// ---- CMessageBox ----------------------------------------------------------------------------

CMessageBox::CMessageBox() : CDisplayBox(RECT{0, 0, kWidth, kHeight}) {
    previous = currentBox;
    currentBox = this;
}

CMessageBox::~CMessageBox() {
    DeleteParts();
    DeleteRecords();
    if (currentBox == this) currentBox = previous;
}

CMessageBox* CMessageBox::GetCurrent() { return currentBox; }

void CMessageBox::ButtonsForType(unsigned long type, int ids[3]) {
    ids[kLeft] = ids[kMiddle] = ids[kRight] = 0;
    switch (type & MB_TYPEMASK) {
        case 0:  // OK
            ids[kRight] = IDOK;
            break;
        case 1:  // OK, Cancel
            ids[kMiddle] = IDOK;
            ids[kRight] = IDCANCEL;
            break;
        case 3:  // Yes, No, Cancel
            ids[kLeft] = IDYES;
            ids[kMiddle] = IDNO;
            ids[kRight] = IDCANCEL;
            break;
        case 4:  // Yes, No
            ids[kMiddle] = IDYES;
            ids[kRight] = IDNO;
            break;
        case 5:  // Retry, Cancel
            ids[kMiddle] = IDRETRY;
            ids[kRight] = IDCANCEL;
            break;
        case 6:  // Cancel only
            ids[kRight] = IDCANCEL;
            break;
        case 9:  // Yes, Retry, Cancel
            ids[kLeft] = IDYES;
            ids[kMiddle] = IDRETRY;
            ids[kRight] = IDCANCEL;
            break;
        default:  // no buttons
            break;
    }
}

UINT CMessageBox::LabelForResult(int result) {
    switch (result) {
        case IDOK:
            return kLabelOk;
        case IDCANCEL:
            return kLabelCancel;
        case IDYES:
            return kLabelYes;
        case IDNO:
            return kLabelNo;
        case IDRETRY:
            return kLabelRetry;
        default:
            return 0;
    }
}

CRect CMessageBox::PlaceRect(int place) {
    switch (place) {
        case kLeft:
            return CRect(132, 154, 207, 173);
        case kMiddle:
            return CRect(215, 154, 290, 173);
        default:
            return CRect(298, 154, 373, 173);
    }
}

bool CMessageBox::HasNoButtons() const { return !buttons[kLeft] && !buttons[kMiddle] && !buttons[kRight]; }

int CMessageBox::Show(unsigned long textId, unsigned long captionId, unsigned long type) {
    CString t = GetString(static_cast<UINT>(textId));
    CString c = GetString(static_cast<UINT>(captionId));
    return Show(t.c_str(), c.c_str(), type);
}

int CMessageBox::Show(unsigned long textId, const char* captionText, unsigned long type) {
    CString t = GetString(static_cast<UINT>(textId));
    return Show(t.c_str(), captionText, type);
}

int CMessageBox::Show(const char* textText, unsigned long captionId, unsigned long type) {
    CString c = GetString(static_cast<UINT>(captionId));
    return Show(textText, c.c_str(), type);
}

void CMessageBox::BuildButton(int place, int result) {
    CRect r = PlaceRect(place);
    r.OffsetRect(centreX, centreY);
    auto* label = new TextInfo(LabelForResult(result), r, 14, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF,
                               TextInfo::kNoColor);
    label->SetTextColorOn(0x69D2, TextInfo::kNoColor);
    label->SetTextColorOff(0x973300, TextInfo::kNoColor);
    // Bold: the lit orange reads 3.6:1 at most on the light face, and a thin
    // label's strokes (partly covered pixels) only about 2.5:1.
    label->SetFont(14, "Arial", false, true, 0);
    auto* info = new ButtonInfo(GetBmpInstance(), result, r.TopLeft(), CRect(0, 0, r.Width(), r.Height()),
                                kButtonDownBitmap, kButtonUpBitmap, 0, BUTTONSTATE_UP);
    auto* button = new CPushButtonShell(this, info, nullptr, label, false, 1.0f);
    button->SetSortOrder(kSortOrder);
    labelInfos[place] = label;
    buttonInfos[place] = info;
    buttons[place] = button;
    AttachControl(button, true);
}

int CMessageBox::ShowPlatformBox(const char* textText, const char* captionText, unsigned long type) {
    // The platform box has no Cancel-only or Yes/Retry/Cancel type: Cancel
    // only is shown with a single button, Yes/Retry/Cancel as Yes/No/Cancel
    // with No standing for Retry; a type without buttons shows OK.
    int ids[3];
    ButtonsForType(type, ids);
    UINT buttons = static_cast<UINT>(type & MB_TYPEMASK);
    if (buttons == 6 || (!ids[kLeft] && !ids[kMiddle] && !ids[kRight])) buttons = MB_OK;
    else if (buttons == 9) buttons = MB_YESNOCANCEL;
    int answer = MB(textText, captionText, (static_cast<UINT>(type) & ~MB_TYPEMASK) | buttons);
    if ((type & MB_TYPEMASK) == 9 && answer == IDNO) answer = IDRETRY;
    // The answer is always one of the box's own buttons, else its right-hand one.
    for (int id : ids)
        if (id != 0 && id == answer) return answer;
    return ids[kRight] ? ids[kRight] : IDOK;
}

int CMessageBox::Show(const char* textText, const char* captionText, unsigned long type) {
    if (!textText) textText = "";
    if (!captionText) captionText = "";
    // Without an application shell there is nothing to float over: the text
    // library's own box answers.
    if (!services.GetAppShell()) return ShowPlatformBox(textText, captionText, type);

    // 1. Picture, caption and text.
    auto* picture = new SurfaceFrame(kPictureBitmap, CPoint(centreX, centreY), 1.0f, GetBmpInstance(), nullptr);
    frame = new ShowAnimate(picture, kSortOrder, 1, 0);
    frame->AutoDelete(false);
    RestartAnimation(frame, 0);

    CRect captionRect(7, 0, 372, 23);
    captionRect.OffsetRect(centreX, centreY);
    captionInfo = new TextInfo(captionText, captionRect, 18, DT_VCENTER, 0, TextInfo::kNoColor);
    caption = new AnimatedText(captionInfo);
    caption->SetSortOrder(kSortOrder);
    RestartAnimation(caption, 0);

    CRect textRect(7, 32, 372, 158);
    textRect.OffsetRect(centreX, centreY);
    // A path too long for a line loses its middle, so that its file name shows.
    textInfo = new TextInfo(textText, textRect, 12, DT_VCENTER | DT_WORDBREAK | DT_PATH_ELLIPSIS, 0,
                            TextInfo::kNoColor);
    text = new AnimatedText(textInfo);
    text->SetSortOrder(kSortOrder);
    RestartAnimation(text, 0);

    // 2. Buttons of the type.
    int ids[3];
    ButtonsForType(type, ids);
    for (int place = kLeft; place <= kRight; ++place)
        if (ids[place] != 0) BuildButton(place, ids[place]);

    // 3-5. Open, show the pointer, wait.
    OpenModal(kBackgroundBitmap);
    while (ShowCursor(TRUE) < 0) {
    }
    platform::ReportScriptMark(std::string("box ") + captionText);
    platform::ReportScriptMark(std::string("box text ") + textText);
    RunModal();

    // 6-8. The parts go, the box closes; a software display repaints at once
    // so that nothing of the box stays on the screen.
    DeleteParts();
    int result = CloseModal();
    DeleteRecords();
    // The box's background leaves the animator too (a box is shown once).
    ReleaseBackground(false);
    if (IsSoftwareDisplay()) {
        CAnimationCommand animation;
        if (Animator* animator = animation.GetAnimator()) {
            CRect all = GetDisplay()->FullScreenRect();
            animator->EraseBackground(all);
            animator->RefreshRect(&all);
            animation.UpdateAnimations();
        }
    }
    return result;
}

void CMessageBox::DeleteParts() {
    delete caption;
    caption = nullptr;
    delete text;
    text = nullptr;
    delete frame;
    frame = nullptr;
}

void CMessageBox::DeleteRecords() {
    // The buttons that draw the records go first (they are the box's children).
    RemoveAllChildren();
    for (int place = kLeft; place <= kRight; ++place) {
        buttons[place] = nullptr;
        delete buttonInfos[place];
        buttonInfos[place] = nullptr;
        delete labelInfos[place];
        labelInfos[place] = nullptr;
    }
    delete captionInfo;
    captionInfo = nullptr;
    delete textInfo;
    textInfo = nullptr;
}

bool CMessageBox::Update() {
    int state = GetState();
    if (frame && IsSoftwareDisplay()) {
        ++touchCount;
        if (touchCount < 5) frame->TouchAnim();
    }
    switch (state) {
        case IDOK:
        case IDCANCEL:
        case IDRETRY:
        case IDYES:
        case IDNO:
            SetResult(state);
            break;
        default:
            break;
    }
    return CGolfShell::Update();
}

void CMessageBox::Redraw() { CAnimatedDisplayShell::Redraw(); }

bool CMessageBox::OnMouse(const MouseInput* input) {
    // A box without buttons closes on a click.
    if (HasNoButtons() && input->message == WM_LBUTTONDOWN) {
        SetResult(IDCANCEL);
        return true;
    }
    return CAnimatedDisplayShell::OnMouse(input);
}

int CMessageBox::KeyAnswer(unsigned long key) const {
    int ids[3];
    for (int place = kLeft; place <= kRight; ++place) ids[place] = buttons[place] ? static_cast<int>(buttons[place]->GetId()) : 0;
    if (!ids[kLeft] && !ids[kMiddle] && !ids[kRight]) {
        // A box without buttons would never close otherwise.
        return key == VK_RETURN || key == VK_ESCAPE ? IDCANCEL : 0;
    }
    if (key == VK_RETURN) {
        // The default button is the first one, as a system box has it.
        for (int id : ids)
            if (id) return id;
    }
    if (key == VK_ESCAPE) {
        for (int wanted : {IDCANCEL, IDNO})
            for (int id : ids)
                if (id == wanted) return id;
        // A box with one button takes Escape as that button.
        int count = 0, only = 0;
        for (int id : ids)
            if (id) ++count, only = id;
        if (count == 1) return only;
    }
    return 0;
}

bool CMessageBox::OnKey(const KeyInput* input) {
    // Enter answers with the default button, Escape with Cancel or No.
    if (input->message != WM_KEYDOWN) return false;
    const int answer = KeyAnswer(input->key);
    if (!answer) return false;
    SetResult(answer);
    // The key's character is the box's too: it must not reach the screen under it.
    DropKeyCharacter(input->key);
    return true;
}

void CMessageBox::OnQuitWhileWaiting() {
    CAppHost* app = GetAppHost();
    PostQuitMessage(app ? app->ExitCode() : 0);
    SetResult(IDCANCEL);
}

void CMessageBox::RunModal() {
    CAnimationCommand().Play();
    DWORD lastUpdate = 0;
    while (GetResult() == 0) {
        NetworkCommand::PumpWhileBusy();
        if (IsMessageWaiting()) {
            if (!PumpWaitingMessage()) OnQuitWhileWaiting();
        } else if (GetAccurateTickCount() - lastUpdate <= 50) {
            // Time moves on as in the frame loop (a fixed-step clock too); on
            // the real clock the wait rests until the next refresh or a message.
            UpdateGlobalClock();
            platform::WaitForNextFrame();
        } else {
            // The children of the application shell run; its state machine does not.
            if (CAppShell* app = services.GetAppShell()) app->CGolfShell::Update();
            lastUpdate = GetAccurateTickCount();
        }
    }
}

// ---- BlockingMessageBox ---------------------------------------------------------------------

void BlockingMessageBox::RunModal() {
    while (GetResult() == 0) {
        // Nothing of the shell tree runs, but a network game's links stay alive.
        NetworkCommand::PumpWhileBusy();
        UpdateGlobalClock();
        CAnimationCommand().UpdateAnimations();
        if (IsMessageWaiting()) {
            if (!PumpWaitingMessage()) OnQuitWhileWaiting();
        } else {
            platform::WaitForNextFrame();
        }
    }
}
