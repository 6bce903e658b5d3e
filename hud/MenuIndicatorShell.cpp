#include "hud/MenuIndicatorShell.h"

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"
#include "shell/GolfToolBar.h"

MenuIndicatorShell::MenuIndicatorShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_MENU), toolBar(new GolfToolBar(owner, owner)) {
    CurrentToolBar = toolBar;
    AddBitmapPart(12002, 0, 0, GetWidthScale());
    SetPanelSize(ScaleX(48), ScaleY(36));
    Move(&position, nullptr);
    SetNotifyTarget(owner);
}

MenuIndicatorShell::~MenuIndicatorShell() { delete toolBar; }

bool MenuIndicatorShell::Open() {
    if (!IndicatorShell::Open()) return false;
    ShowParts();
    return true;
}

bool MenuIndicatorShell::Close() {
    if (!IndicatorShell::Close()) return false;
    HideParts();
    return true;
}

void MenuIndicatorShell::FadeIn(int ms) { IndicatorShell::FadeIn(ms); }

void MenuIndicatorShell::FadeOut(int ms) {
    IndicatorShell::FadeOut(ms);
    toolBar->Collapse();
}

void MenuIndicatorShell::Move(const POINT* topLeft, const SIZE* size) {
    if (!topLeft) return;
    IndicatorShell::Move(topLeft, nullptr);
    (void)size;
    toolBar->SetOrigin(topLeft->x, topLeft->y);
}

bool MenuIndicatorShell::IsOnToolBar(const POINT* pt) const { return toolBar->IsExpanded() && toolBar->HitTest(pt); }

void MenuIndicatorShell::CollapseToolBar() {
    if (toolBar->IsExpanded()) toolBar->Collapse();
}

bool MenuIndicatorShell::CanToggle() {
    CGameSettings* s = CSystemCommand().GetGameSettings();
    if (s && s->IsReplayRunning()) return false;
    PlayerCommand pc;
    if (GetPlayerIndex() < 0 || !pc.Select(GetGame(), GetPlayerIndex())) return true;
    CPlayer* p = pc.GetPlayer();
    if (!p || !p->GetGolfBall()) return true;
    return !pc.IsBallInFlight();
}

void MenuIndicatorShell::Toggle() {
    if (!CanToggle()) return;
    if (toolBar->IsExpanded()) {
        toolBar->Collapse();
    } else {
        toolBar->Expand();
    }
}

bool MenuIndicatorShell::OnKey(const KeyInput* input) {
    if (disabled) return false;
    if (input->message == WM_KEYDOWN && input->key == static_cast<uint32_t>(VK_MENU)) Toggle();
    return false;
}

bool MenuIndicatorShell::OnMouse(const MouseInput* input) {
    if (disabled) return false;
    if (input->message == WM_LBUTTONDOWN || input->message == WM_LBUTTONDBLCLK) {
        Toggle();
        return true;
    }
    return IndicatorShell::OnMouse(input);
}
