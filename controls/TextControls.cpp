#include "controls/TextControls.h"

#include <cstring>

#include "engine/GolfCommand.h"
#include "engine/TextCursor.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"

namespace {

// Room kept for a password so that typing never moves it in memory.
constexpr int kPasswordRoom = 256;

bool IsControlChar(char ch) {
    auto u = static_cast<unsigned char>(ch);
    return u < 32 || u == 127;
}

}  // namespace

// ---- CTextShell ---------------------------------------------------------------------------

CTextShell::CTextShell(CAnimatedDisplayShell* o, TextInfo* info) : CAnimatedControlShell(o), AnimatedText(info) {
    if (info) {
        CRect r = info->GetRect();
        POINT at{r.left, r.top};
        SIZE size{r.Width(), r.Height()};
        CShell::Move(&at, &size);
    }
}

CTextShell::~CTextShell() = default;

void CTextShell::Disable() {
    if (shown) {
        AnimatedText::Disable(true);
        CAnimatedControlShell::Disable();
    } else {
        savedDisabled = true;
    }
}

void CTextShell::Enable() {
    if (shown) {
        AnimatedText::Disable(false);
        CAnimatedControlShell::Enable();
    } else {
        savedDisabled = false;
    }
}

void CTextShell::Show() {
    MarkShown();
    if (owner) owner->RestartAnimation(this, 0);
    AnimatedText::Show();
}

void CTextShell::Hide() {
    MarkHidden();
    AnimatedText::Hide();
}

// ---- CEditTextShell -----------------------------------------------------------------------

CEditTextShell::CEditTextShell(CAnimatedDisplayShell* o, TextInfo* info, int code)
    : CTextShell(o, info), caret(nullptr), endEditCode(code) {
    if (info) info->TurnOn(false);
    caret = new TextCursor(info);
    CAnimationCommand animation;
    animation.AddAnimation(caret);
    caret->TurnOn(false);
}

CEditTextShell::~CEditTextShell() { delete caret; }

int CEditTextShell::End() {
    SetEditMode(false);
    return CTextShell::End();
}

void CEditTextShell::ShowPointer() {
    while (ShowCursor(TRUE) < 0) {
    }
}

void CEditTextShell::HidePointer() {
    while (ShowCursor(FALSE) >= 0) {
    }
}

bool CEditTextShell::SetEditMode(bool on) {
    if (on == editing) return false;
    if (on && !CAnimatedControlShell::disabled) {
        editing = true;
        caret->TurnOn(true);
        if (owner) owner->SetFocus(this);
        return true;
    }
    // Leaving, or asked to open while disabled: the field stays closed and
    // the screen hears that editing ended.
    editing = false;
    ShowPointer();
    caret->TurnOn(false);
    SetSelectAll(false);
    OnEditEnded();
    // The screen may drop this control: nothing of it is used after.
    Notify(endEditCode);
    return true;
}

void CEditTextShell::SetSelectAll(bool on) {
    if (on == allSelected) return;
    CString text;
    if (textInfo) textInfo->GetText(text);
    allSelected = on && !text.IsEmpty();
    if (textInfo) textInfo->Highlight(allSelected);
    if (editing) caret->TurnOn(true);
    TouchAnim();
}

bool CEditTextShell::OnMouse(const MouseInput* input) {
    if (CAnimatedControlShell::disabled) return false;
    switch (input->message) {
        case WM_MOUSEMOVE:
            ShowPointer();
            return CAnimatedControlShell::OnMouse(input);
        case WM_LBUTTONDOWN:
            SetEditMode(true);
            SetSelectAll(!allSelected);
            return true;
        case WM_LBUTTONDBLCLK:
            SetEditMode(true);
            SetSelectAll(true);
            return true;
        default:
            return CAnimatedControlShell::OnMouse(input);
    }
}

bool CEditTextShell::OnKey(const KeyInput* input) {
    if (CAnimatedControlShell::disabled) return false;
    if (!editing) return CShell::OnKey(input);
    switch (input->message) {
        case WM_KEYDOWN:
            if (input->key == VK_BACK || input->key == VK_DELETE) {
                HidePointer();
                if (allSelected) {
                    SetText("");
                    SetSelectAll(false);
                } else {
                    SetEditMarker(true);
                    RemoveChar();
                }
                return true;
            }
            if (input->key == VK_RETURN || input->key == VK_ESCAPE) {
                // The key goes on to the screen (default button, back).
                SetEditMode(false);
                return false;
            }
            return true;
        case WM_CHAR:
            HidePointer();
            SetEditMarker(true);
            OnChar(static_cast<char>(input->key));
            return true;
        case WM_KEYUP:
            return true;
        default:
            return CShell::OnKey(input);
    }
}

void CEditTextShell::OnChar(char ch) {
    CString text;
    switch (ch) {
        case 3:  // Ctrl+C
            if (allSelected) {
                GetText(text);
                CopyToClipboard(text);
            }
            return;
        case 24:  // Ctrl+X
            if (allSelected) {
                GetText(text);
                CopyToClipboard(text);
                SetText("");
            }
            return;
        case 22: {  // Ctrl+V
            if (allSelected) {
                SetText("");
                SetSelectAll(false);
            }
            CString pasted;
            PasteFromClipboard(pasted);
            for (int i = 0; i < pasted.GetLength(); ++i) AddChar(pasted[i]);
            return;
        }
        default:
            if (allSelected) {
                SetText("");
                SetSelectAll(false);
            }
            AddChar(ch);
            return;
    }
}

bool CEditTextShell::OnTimer(int) {
    if (!editing) return false;
    if (allSelected) DrawEditMarker(false);
    else DrawEditMarker(!DrawEditMarker());
    return true;
}

void CEditTextShell::OnFocus(bool gained) {
    if (!gained || CAnimatedControlShell::disabled) SetEditMode(false);
}

void CEditTextShell::Show() {
    CTextShell::Show();
    caret->Show();
}

void CEditTextShell::Hide() {
    caret->Hide();
    CTextShell::Hide();
}

// ---- CEditPasswordShell -------------------------------------------------------------------

CEditPasswordShell::CEditPasswordShell(CAnimatedDisplayShell* o, TextInfo* info, int code)
    : CEditTextShell(o, info, code) {
    password.GetBuffer(kPasswordRoom);
    password.ReleaseBuffer(0);
    // Whatever the record held is not a password: the field starts empty.
    SetText("");
}

CEditPasswordShell::~CEditPasswordShell() { Wipe(); }

void CEditPasswordShell::Wipe() {
    ForgetInReports();
    int length = password.GetLength();
    if (length > 0) std::memset(password.GetBuffer(length), 0, static_cast<size_t>(length));
    password.ReleaseBuffer(0);
}

namespace {
ReportSecretHooks secretHooks;
}  // namespace

void SetReportSecretHooks(const ReportSecretHooks& hooks) { secretHooks = hooks; }

// The crash report knows the text the field holds now, and nothing else.
void CEditPasswordShell::KeepOutOfReports() {
    if (!password.IsEmpty() && secretHooks.keep)
        secretHooks.keep(password.c_str(), static_cast<size_t>(password.GetLength()));
}

void CEditPasswordShell::ForgetInReports() {
    if (!password.IsEmpty() && secretHooks.forget)
        secretHooks.forget(password.c_str(), static_cast<size_t>(password.GetLength()));
}

void CEditPasswordShell::SetPassword(const char* text) {
    size_t length = text ? std::strlen(text) : 0;
    int limit = textInfo ? textInfo->GetMaxLength() : 0;
    if (limit > 0 && length > static_cast<size_t>(limit)) length = static_cast<size_t>(limit);
    Wipe();
    if (length > 0) {
        char* buffer = password.GetBuffer(static_cast<int>(length));
        std::memcpy(buffer, text, length);
        password.ReleaseBuffer(static_cast<int>(length));
    }
    KeepOutOfReports();
    SetText(std::string(static_cast<size_t>(password.GetLength()), '*').c_str());
}

bool CEditPasswordShell::OnKey(const KeyInput* input) {
    if (CAnimatedControlShell::disabled) return false;
    if (!editing) return CShell::OnKey(input);
    if (input->message == WM_KEYDOWN && (input->key == VK_BACK || input->key == VK_DELETE)) {
        HidePointer();
        if (allSelected) {
            SetPassword("");
            SetSelectAll(false);
        } else {
            SetEditMarker(true);
            RemoveChar();
            int length = password.GetLength();
            if (length > 0) {
                ForgetInReports();
                password.GetBuffer(length)[length - 1] = '\0';
                password.ReleaseBuffer(length - 1);
                KeepOutOfReports();
            }
        }
        return true;
    }
    if (input->message != WM_CHAR) return CEditTextShell::OnKey(input);

    char ch = static_cast<char>(input->key);
    if (allSelected) {
        SetPassword("");
        SetSelectAll(false);
    }
    HidePointer();
    SetEditMarker(true);
    // Control characters (the clipboard keys among them) are not stored;
    // a character counts only when the widget took its '*'.
    if (IsControlChar(ch)) return true;
    CString shown;
    int before = static_cast<int>(std::strlen(GetText(shown)));
    OnChar('*');
    int after = static_cast<int>(std::strlen(GetText(shown)));
    if (after > before) {
        ForgetInReports();
        int length = password.GetLength();
        char* buffer = password.GetBuffer(length + 1);
        buffer[length] = ch;
        password.ReleaseBuffer(length + 1);
        KeepOutOfReports();
    }
    return true;
}
