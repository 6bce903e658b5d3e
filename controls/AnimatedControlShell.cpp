#include "controls/AnimatedControlShell.h"

#include <cstring>

#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/mfc_app.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellMessages.h"

CAnimatedControlShell::CAnimatedControlShell(CAnimatedDisplayShell* o) : owner(o), notifyTarget(o) {}

CAnimatedControlShell::~CAnimatedControlShell() = default;

void CAnimatedControlShell::Start() {
    // A control detached without being destroyed is ended; attaching it again
    // starts it anew, so its parent must not take it for a finished shell.
    if (!started && currentState == -1) currentState = 0;
    started = true;
    CShell::Start();
}

int CAnimatedControlShell::End() {
    started = false;
    return CShell::End();
}

bool CAnimatedControlShell::OnSetCursor(const MouseInput* input) {
    if (!shown) return false;
    SetCursor(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_CLICKABLE)));
    return true;
}

bool CAnimatedControlShell::OnMouse(const MouseInput* input) {
    if (disabled) return false;
    if (statusTextId != -1 && input->message == WM_MOUSEMOVE) {
        POINT pt = input->point;
        bool inside = HitTest(&pt);
        if (inside != hovering) {
            MessageInput msg = inside ? MakeMessageInput(SHELLMSG_STATUS_TEXT, statusTextId)
                                      : MakeMessageInput(SHELLMSG_STATUS_CLEAR, 0);
            hovering = inside;
            if (CAppShell* app = CShellManager().GetAppShell()) app->OnMessage(&msg);
        }
    }
    return CShell::OnMouse(input);
}

void CAnimatedControlShell::Notify(int code) {
    PlayClickSound();
    // The target's step may delete this control (a screen that ends or
    // drops its controls): nothing of this object is read after it.
    CShell* target = notifyTarget;
    if (code == 0 || !target) return;
    if (!target->GotoState(code)) target->PostState(-1);
}

void CAnimatedControlShell::PlaySound(InterfaceSounds id) {
    if (id == 0) return;
    CSoundCommand sound;
    sound.Play(id);
}

void CAnimatedControlShell::CopyToClipboard(const CString& text) {
    size_t length = static_cast<size_t>(text.GetLength());
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length + 1);
    if (!mem) return;
    std::memcpy(GlobalLock(mem), static_cast<const char*>(text), length + 1);
    GlobalUnlock(mem);
    CWnd* mainWnd = AfxGetMainWnd();
    bool handedOver = false;
    if (OpenClipboard(mainWnd ? mainWnd->m_hWnd : nullptr)) {
        handedOver = SetClipboardData(CF_TEXT, mem) != nullptr;
        CloseClipboard();
    }
    // Memory the clipboard did not take stays ours.
    if (!handedOver) GlobalFree(mem);
}

void CAnimatedControlShell::PasteFromClipboard(CString& out) {
    if (!OpenClipboard(nullptr)) return;
    if (IsClipboardFormatAvailable(CF_TEXT)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char* text = static_cast<const char*>(GlobalLock(data))) out = text;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
}
