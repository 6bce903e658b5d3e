#include "hud/SwingToggleIndicator.h"

#include "engine/AnimatedText.h"
#include "engine/Player.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"

namespace {
constexpr unsigned long kMethods[3] = {512, 256, 1024};
}  // namespace

SwingToggleIndicator::SwingToggleIndicator(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_SWING_TOGGLE) {
    const float ws = GetWidthScale();
    SetPanelSize(ScaleX(109), ScaleY(32));
    AddBitmapPart(12970, 0, 0, ws);
    label = AddTextPart("", static_cast<int>(3 * ws), static_cast<int>(2 * ws), static_cast<int>(100 * ws),
                        static_cast<int>(30 * ws), static_cast<int>(10 * ws), true, 0, 37);
    label->SetText(textId);
    Open();
    LoadPosition();
    Move(&position, nullptr);
}

unsigned long SwingToggleIndicator::MethodOfState(int s) { return s >= 0 && s < 3 ? kMethods[s] : 0; }

bool SwingToggleIndicator::Open() {
    if (!IndicatorShell::Open()) return false;
    ShowParts();
    return true;
}

bool SwingToggleIndicator::Close() {
    if (!IndicatorShell::Close()) return false;
    HideParts();
    return true;
}

void SwingToggleIndicator::LoadPosition() {
    position = POINT{screenWidth / 2 - 55, static_cast<int>(690.0 * screenWidth / 1024.0)};
}

void SwingToggleIndicator::ShowState(int newState) {
    state = newState;
    textId = 24363u + static_cast<unsigned>(newState);
    label->SetText(textId);
}

void SwingToggleIndicator::SetPlayer(int player) {
    IndicatorShell::SetPlayer(player);
    CPlayer* p = GetSelectedPlayer();
    if (!p) return;
    const unsigned long method = p->GetControlMethod();
    for (int s = 0; s < 3; ++s)
        if (kMethods[s] == method) ShowState(s);
}

bool SwingToggleIndicator::OnMouse(const MouseInput* input) {
    if (!disabled && input->message == WM_LBUTTONDOWN) {
        // 512 -> 1024 -> 256 -> 512 ...
        static constexpr int kNext[3] = {2, 0, 1};
        if (state >= 0 && state < 3) {
            ShowState(kNext[state]);
            if (CPlayer* p = GetSelectedPlayer()) p->SetControlMethod(kMethods[state]);
        }
    }
    return IndicatorShell::OnMouse(input);
}
