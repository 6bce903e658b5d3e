#include "shell/LoadStatusShell.h"

#include <algorithm>

#include "shell/AppHost.h"
#include "engine/Animator.h"
#include "engine/BackgroundFrame.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/NetworkCommand.h"
#include "engine/Render3D.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "platform/cursor.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"

namespace {

// Drops pending key and mouse input, through the application object when there is one.
void FlushInput() {
    if (CAppHost* app = GetAppHost()) {
        app->FlushInputMessages();
        return;
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
    }
}

}  // namespace

LoadStatusShell::LoadStatusShell(const char* text, short background, bool clear)
    : CDisplayBox(RECT{0, 0, 1024, 768}), backgroundBitmap(background), clearScreen(clear) {
    barTexture.Load(7, kBarBitmap, 1);
    barRect = RECT{kBarLeft, kBarTop, kBarLeft + barTexture.Width(), kBarTop + barTexture.Height()};
    statusTextInfo = new TextInfo("", CRect(bounds), 12, 0, 0xFFFFFF, TextInfo::kNoColor);
    statusTextInfo->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (text) {
        statusText = text;
        statusTextInfo->AddString(text);
        statusTextInfo->AddString("...");
    }
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

LoadStatusShell::~LoadStatusShell() {
    // Only a box that was opened is closed: no close notice without an open one.
    if (opened) CloseModal();
    delete statusTextInfo;
    statusTextInfo = nullptr;
}

void LoadStatusShell::Open() {
    if (opened) return;
    OpenModal(kOpenBitmap);
    opened = true;
}

void LoadStatusShell::PumpAll() {
    // The network game's links stay alive while the load holds the frame loop.
    NetworkCommand::PumpWhileBusy();
    while (IsMessageWaiting()) {
        if (!PumpWaitingMessage()) {
            // A quit during the load: the load stops and the main loop gets the quit.
            CAppHost* app = GetAppHost();
            PostQuitMessage(app ? app->ExitCode() : 0);
            cancelled = true;
            break;
        }
    }
}

bool LoadStatusShell::ShowText(UINT textId) {
    Open();
    statusText = GetString(textId);
    PumpAll();
    return !cancelled;
}

void LoadStatusShell::SetText(const char* newText) { statusText = newText ? newText : ""; }

void LoadStatusShell::SetRange(float start, float end) {
    if (start == -1.0f) start = progress;
    rangeStart = start;
    rangeEnd = end;
}

bool LoadStatusShell::SetProgress(float fraction) {
    if (silent) return true;
    if (fraction < 0.0f) fraction = progress - fraction;
    float value = std::min((rangeEnd - rangeStart) * fraction + rangeStart, 1.0f);
    if (value > progress) {
        progress = value;
        statusTextInfo->SetText(statusText.c_str());
        statusTextInfo->AddString("...");
        Open();
        Redraw();
    }
    PumpAll();
    return !cancelled;
}

void LoadStatusShell::Redraw() {
    CAnimationCommand animation;
    Animator* animator = animation.GetAnimator();
    Render3D* renderer = GetGlobalRenderer();
    CDisplay* display = GetDisplay();
    if (!renderer || !display) return;
    if (renderer->BeginScene() < 0) return;
    if (clearScreen) renderer->Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);

    int fullHeight = display->FullScreenRect().Height();
    float scale = static_cast<float>(fullHeight) / 768.0f;
    if (backgroundFrame) {
        backgroundFrame->Swap(static_cast<unsigned short>(backgroundBitmap));
        backgroundFrame->SetScale(scale);
        CRect design(0, 0, 1024, 768);
        backgroundFrame->DrawBackground(animator, &design);
    }

    CRect bar(static_cast<int>(barRect.left * scale), static_cast<int>(barRect.top * scale),
              static_cast<int>(barRect.right * scale), static_cast<int>(barRect.bottom * scale));
    bar.right = bar.left + static_cast<int>(static_cast<float>(bar.right - bar.left) * std::max(progress, 0.0f) *
                                            kBarShare);
    renderer->Blt(bar, &barTexture, scale, fullHeight != 768, 1.0f);

    statusTextInfo->GetRect().SetRect(bar.left, bar.top, bar.left + static_cast<int>(303 * scale),
                                      bar.top + static_cast<int>(43 * scale));
    statusTextInfo->DrawTextA();

    renderer->EndScene();
    renderer->Present(nullptr, nullptr, nullptr, nullptr);
}

bool LoadStatusShell::OnMouse(const MouseInput* input) {
    POINT pt = input->point;
    if (input->message == WM_LBUTTONDOWN && PtInRect(&bounds, pt) && pt.x > bounds.right - kCornerSize &&
        pt.y < bounds.top + kCornerSize) {
        CSoundCommand().Play(ISOUND_BUTTON_CLICK);
        FlushInput();
        CGameSettings* settings = CSystemCommand().GetGameSettings();
        cancelled = CErrorCommand().ReallyQuit(false, false, settings && settings->IsRemoteGame());
        return true;
    }
    return CAnimatedDisplayShell::OnMouse(input);
}
