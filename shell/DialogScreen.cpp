#include "shell/DialogScreen.h"

#include <cstring>

#include "controls/Buttons.h"
#include "controls/TextControls.h"
#include "engine/AnimatedText.h"
#include "engine/BackgroundFrame.h"
#include "engine/ButtonInfo.h"
#include "engine/ImageRes.h"
#include "engine/SituationCommand.h"
#include "engine/TextInfo.h"
#include "platform/cursor.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/ShellMessages.h"

namespace {

// The key message's repeat bit (a key held down).
constexpr uint32_t kKeyRepeatFlag = 0x4000;

void SendToAppShell(CShellManager& services, int message) {
    if (CAppShell* app = services.GetAppShell()) {
        MessageInput input = MakeMessageInput(message);
        app->OnMessage(&input);
    }
}

}  // namespace

// ---- CDialogScreen --------------------------------------------------------------------------

CDialogScreen::CDialogScreen(CGolfShell* ownerShell, const RECT& r) : CAnimatedDisplayShell(r, 0), owner(ownerShell) {
    SetParent(ownerShell);
}

CDialogScreen::~CDialogScreen() {
    delete statusText;
    statusText = nullptr;
    delete statusInfo;
    statusInfo = nullptr;
    if (animationCommand.GetAnimator()) ReleaseBackground(false);
    buttons.RemoveAll();
    highlightGroup = nullptr;
    // The standard buttons go before the records they draw.
    RemoveAllChildren();
    for (ButtonInfo* info : standardInfos) delete info;
    standardInfos.clear();
}

CButtonShell* CDialogScreen::GetButton(int index) const {
    POSITION pos = buttons.GetHeadPosition();
    for (int i = 0; pos; ++i) {
        CButtonShell* button = buttons.GetNext(pos);
        if (i == index) return button;
    }
    return nullptr;
}

bool CDialogScreen::StandardButton(int kind, RECT* rect, int* command) {
    static const struct {
        RECT rect;
        int command;
    } kinds[7] = {
        {{700, 564, 773, 600}, DLGCMD_OK},     {{19, 564, 97, 600}, DLGCMD_BACK},
        {{677, 564, 784, 600}, DLGCMD_OK},     {{609, 567, 652, 603}, DLGCMD_OK},
        {{671, 567, 779, 603}, DLGCMD_CANCEL}, {{690, 564, 773, 600}, DLGCMD_OK},
        {{600, 564, 775, 600}, DLGCMD_OK},
    };
    if (kind < 1 || kind > 7) return false;
    if (rect) *rect = kinds[kind - 1].rect;
    if (command) *command = kinds[kind - 1].command;
    return true;
}

CHighlightBtnShell* CDialogScreen::CreateStandardButton(int kind, unsigned short bitmapId, int clickSound) {
    RECT r;
    int command = 0;
    if (!StandardButton(kind, &r, &command)) return nullptr;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    auto* info = new ButtonInfo(GetBmpInstance(), command, CPoint(r.left, r.top), CRect(0, 0, width, height),
                                static_cast<unsigned short>(bitmapId + 1), bitmapId, 0, BUTTONSTATE_UP);
    standardInfos.push_back(info);
    auto* button = new CHighlightBtnShell(this, info, nullptr, nullptr, 1.0f);
    button->SetClickSound(static_cast<InterfaceSounds>(clickSound));
    AddButton(button);
    return button;
}

void CDialogScreen::AddButton(CButtonShell* button) {
    if (!button) return;
    buttons.AddTail(button);
    button->SetGroup(&highlightGroup);
    AddControl(button);
}

void CDialogScreen::Show(int bitmapId, bool isModal) {
    modal = isModal;
    if (owner) {
        const RECT* o = owner->GetRect();
        POINT topLeft{o->left, o->top};
        SIZE size{o->right - o->left, o->bottom - o->top};
        OnParentMove(&topLeft, &size);
    }
    if (modal) {
        services.PushModal(this);
        if (!eventsPaused) SituationCommand(0).DisableEvents(kModalEventGroup);
        eventsPaused = true;
        while (ShowCursor(TRUE) < 0) {
        }
        SendToAppShell(services, SHELLMSG_MODAL_OPENED);
    }
    if (!statusText) {
        statusInfo = new TextInfo(kStatusPlaceholder, CRect(0, 580, 800, 600), 10, DT_CENTER | DT_VCENTER, 0xFFFFFF,
                                  TextInfo::kNoColor);
        statusInfo->SetTextColorOn(0, TextInfo::kNoColor);
        statusInfo->SetFont(12, "Arial", false, true, -1);
        statusText = new AnimatedText(statusInfo);
        statusText->AutoDelete(false);
        statusText->SetSortOrder(12);
    }
    CAnimatedDisplayShell::Start();
    // A screen without a picture of its own over a round lets the course
    // view show through, never a stand-in sky.
    if (bitmapId == 0)
        if (CAppShell* app = services.GetAppShell(); app && !app->IsFrontEndActive())
            SetBackgroundFlags(GetBackgroundFlags() | BackgroundFrame::kFlagInGame);
    SetBackground(static_cast<unsigned short>(bitmapId), GetBackgroundFlags(), nullptr);
}

void CDialogScreen::SetStatusRect(const RECT& rect) {
    if (statusInfo) statusInfo->GetRect() = CRect(rect);
}

int CDialogScreen::End() {
    int result = CAnimatedDisplayShell::End();
    // Only a modal screen disabled the group, so only it enables it again
    // (once): a plain screen ending under an open modal one leaves the
    // group paused.
    if (eventsPaused) {
        eventsPaused = false;
        SituationCommand(0).EnableEvents(kModalEventGroup);
        SendToAppShell(services, SHELLMSG_MODAL_CLOSED);
    }
    return result;
}

bool CDialogScreen::Update() {
    const int state = GetState();
    switch (state) {
        case DLGCMD_BACK:
        case DLGCMD_CANCEL:
        case DLGCMD_HELP:
        case DLGCMD_OK:
            while (FindState(state, true) != -1) {
            }
            if (state == DLGCMD_BACK) OnBack();
            else if (state == DLGCMD_CANCEL) OnCancel();
            else if (state == DLGCMD_HELP) OnHelp();
            else OnOK();
            break;
        default:
            break;
    }
    return CGolfShell::Update();
}

bool CDialogScreen::OnOK() {
    PostState(-1);
    return true;
}

bool CDialogScreen::OnBack() { return true; }

bool CDialogScreen::OnHelp() {
    CAppShell* app = services.GetAppShell();
    return app ? app->PostSessionMessage(kHelpMessage, 0, false) : false;
}

bool CDialogScreen::OnCancel() {
    PostState(-1);
    return true;
}

bool CDialogScreen::OnSetCursor(const MouseInput*) {
    SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kCursorId)));
    return true;
}

bool CDialogScreen::OnMessage(const MessageInput* input) {
    if (input && statusText) {
        if (input->message == SHELLMSG_STATUS_TEXT) {
            statusText->SetText(static_cast<UINT>(input->lParam));
            StartAnimation(statusText);
        } else if (input->message == SHELLMSG_STATUS_CLEAR) {
            statusText->SetText("");
        }
    }
    return CGolfShell::OnMessage(input);
}

void DropKeyCharacter(uint32_t key) {
    MSG pending;
    if (PeekMessageA(&pending, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE) && pending.wParam == key)
        PeekMessageA(&pending, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE);
}

bool CDialogScreen::OnKey(const KeyInput* input) {
    // An Enter that ends typing in a field only ends it; the next one goes
    // to the button.
    const bool editing = input && input->key == VK_RETURN && FieldEditing();
    if (CAnimatedDisplayShell::OnKey(input)) return true;
    if (!modal || !input || input->message != WM_KEYDOWN) return false;
    switch (input->key) {
        case VK_RETURN: {
            // Enter presses the default button, once however long it is held.
            CButtonShell* button = editing || (input->flags & kKeyRepeatFlag) ? nullptr : DefaultButton();
            if (!button) return false;
            DropKeyCharacter(VK_RETURN);
            button->Click();
            return true;
        }
        case VK_TAB:
            return (GetAsyncKeyState(VK_SHIFT) & 0x8000) ? FocusPrevious() : FocusNext();
        case VK_LEFT:
        case VK_UP:
            return FocusPrevious();
        case VK_RIGHT:
        case VK_DOWN:
            return FocusNext();
        case VK_ESCAPE: {
            // Escape leaves as the screen's Cancel or Back button does.
            const int command = EscapeCommand();
            if (!command) return false;
            PostState(command);
            return true;
        }
        default:
            return false;
    }
}

bool CDialogScreen::IsCloseKey(const KeyInput* input, char ctrlLetter) {
    if (!input || input->message != WM_KEYDOWN) return false;
    if (input->key == VK_ESCAPE) return true;
    return ctrlLetter && input->key == static_cast<uint32_t>(ctrlLetter) && GetAsyncKeyState(VK_CONTROL) < 0;
}

int CDialogScreen::EscapeCommand() {
    for (int command : {static_cast<int>(DLGCMD_CANCEL), static_cast<int>(DLGCMD_BACK)}) {
        for (POSITION pos = buttons.GetHeadPosition(); pos;) {
            CButtonShell* b = buttons.GetNext(pos);
            if (b && static_cast<int>(b->GetId()) == command && !b->IsDisabled() && !b->IsHidden()) return command;
        }
    }
    return 0;
}

CButtonShell* CDialogScreen::DefaultButton() {
    auto* lit = dynamic_cast<CHighlightBtnShell*>(highlightGroup);
    if (!lit || lit->GetButtonState() != BUTTONSTATE_DOWN || lit->IsDisabled() || !lit->IsShown()) return nullptr;
    return buttons.Find(lit) ? lit : nullptr;
}

bool CDialogScreen::FieldEditing() {
    for (POSITION pos = GetChildren()->GetHeadPosition(); pos;) {
        auto* field = dynamic_cast<CEditTextShell*>(GetChildren()->GetNext(pos));
        if (field && field->IsEditing()) return true;
    }
    return false;
}

bool CDialogScreen::FocusNext() {
    if (highlightGroup) {
        POSITION pos = buttons.Find(highlightGroup);
        if (pos) {
            buttons.GetNext(pos);
            if (pos) return SetFocus(buttons.GetAt(pos)) != nullptr;
        }
    }
    if (buttons.IsEmpty()) return false;
    return SetFocus(buttons.GetHead()) != nullptr;
}

bool CDialogScreen::FocusPrevious() {
    if (highlightGroup) {
        POSITION pos = buttons.Find(highlightGroup);
        if (pos) {
            buttons.GetPrev(pos);
            if (pos) return SetFocus(buttons.GetAt(pos)) != nullptr;
        }
    }
    if (buttons.IsEmpty()) return false;
    return SetFocus(buttons.GetTail()) != nullptr;
}

void CDialogScreen::OnParentMove(const POINT* topLeft, const SIZE* size) {
    Move(topLeft, size);
    CShell::OnParentMove(topLeft, size);
}

bool CDialogScreen::ReadInterfaceValue(const char* name, void* buffer, unsigned long size) {
    if (!name || (!buffer && size != 0)) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kInterfaceKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0;
    DWORD stored = 0;
    bool ok = RegQueryValueExA(key, name, nullptr, &type, nullptr, &stored) == ERROR_SUCCESS;
    // A value of another size or type is not this screen's record: the
    // caller keeps its defaults.
    ok = ok && type == REG_BINARY && stored == size && stored != 0;
    if (ok) {
        std::vector<BYTE> data(stored);
        DWORD got = stored;
        ok = RegQueryValueExA(key, name, nullptr, &type, data.data(), &got) == ERROR_SUCCESS && got == size;
        if (ok) std::memcpy(buffer, data.data(), size);
    }
    RegCloseKey(key);
    return ok;
}

bool CDialogScreen::WriteInterfaceValue(const char* name, const void* data, unsigned long size) {
    if (!name || (!data && size != 0)) return false;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kInterfaceKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition) !=
        ERROR_SUCCESS)
        return false;
    bool ok = RegSetValueExA(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

// ---- CGameScreen ----------------------------------------------------------------------------

CGameScreen::CGameScreen(CGolfShell* ownerShell, const RECT& r) : CDialogScreen(ownerShell, r) {
    if (CAppShell* app = services.GetAppShell()) frontEnd = app->IsFrontEndActive();
}

void CGameScreen::ShowStandard(bool isModal, int bitmapId) {
    if (bitmapId == -1) bitmapId = frontEnd ? kFrontEndBitmap : kGameBitmap;
    Show(bitmapId, isModal);
    if (!frontEnd) SetBackgroundFlags(4);
}
