#include "shell/ToolTipShell.h"

#include <cstring>

#include "shell/ToolTipRecord.h"
#include "engine/AnimatedText.h"
#include "engine/Animate.h"
#include "engine/Display.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "shell/ShellMessages.h"

ToolTipShell::ToolTipShell(const RECT& rect) : CAnimatedDisplayShell(rect, 0) {}

ToolTipShell::~ToolTipShell() {
    delete frameAnimation;
    delete textAnimation;
    delete textInfo;
}

void ToolTipShell::Start() {
    CAnimatedDisplayShell::Start();
    x = bounds.left;
    y = bounds.top;

    // Sizes follow the screen width (1024 being the design width).
    float scale = 1.0f;
    if (CDisplay* display = GetDisplay()) scale = static_cast<float>(display->FullScreenRect().Width()) / 1024.0f;
    // From the design size each time, as the font is: a second start does not shrink the box again.
    width = static_cast<int32_t>(static_cast<float>(kBaseWidth) * scale);
    height = static_cast<int32_t>(static_cast<float>(kBaseHeight) * scale);
    y -= height;

    // Started again: the earlier animations go.
    delete frameAnimation;
    delete textAnimation;
    delete textInfo;

    auto* frame = new SurfaceFrame(kFrameBitmap, CPoint(x, y), scale, GetBmpInstance(), nullptr);
    frameAnimation = new ShowAnimate(frame, 13, 1, 0);
    frameAnimation->AutoDelete(false);
    RestartAnimation(frameAnimation, 0);
    frameAnimation->FadeOut(0);

    int fontHeight = static_cast<int>(static_cast<float>(kBaseFontHeight) * scale);
    textInfo = new TextInfo(text, CRect(x, y, x + width, y + height), fontHeight, DT_SINGLELINE, 0xFFFFFF,
                            TextInfo::kNoColor);
    textInfo->SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    textInfo->SetTextColorOn(0x000000, TextInfo::kNoColor);
    textInfo->SetFont(fontHeight, "Arial", false, true, -1);
    textAnimation = new AnimatedText(textInfo);
    textAnimation->SetSortOrder(13);
    RestartAnimation(textAnimation, 0);
    textAnimation->FadeOut(0);
}

void ToolTipShell::SetTip(const char* newText, int tipX, int tipY) {
    // At most 255 characters, always terminated.
    size_t n = newText ? strnlen(newText, sizeof text - 1) : 0;
    std::memcpy(text, newText ? newText : "", n);
    text[n] = '\0';
    x = tipX;
    y = tipY - height;
    if (frameAnimation) frameAnimation->MoveAnim(x, y, 0);
    if (textAnimation) {
        textAnimation->SetText(text);
        textAnimation->MoveAnim(x, y, 0);
    }
}

void ToolTipShell::FadeIn() {
    if (frameAnimation) frameAnimation->FadeIn(kFadeMs);
    if (textAnimation) textAnimation->FadeIn(kFadeMs);
    shown = true;
}

void ToolTipShell::FadeOut() {
    if (frameAnimation) frameAnimation->FadeOut(kFadeMs);
    if (textAnimation) textAnimation->FadeOut(kFadeMs);
    shown = false;
}

bool ToolTipShell::OnMessage(const MessageInput* input) {
    switch (input->message) {
        case SHELLMSG_TOOLTIP_TEXT: {
            const auto* record = reinterpret_cast<const ToolTipRecord*>(input->lParam);
            if (!record) return true;
            SetTip(record->text, record->x, record->y);
            FadeIn();
            return true;
        }
        case SHELLMSG_MOUSE_MOVED:
            if (shown) FadeOut();
            return true;
        default:
            return CGolfShell::OnMessage(input);
    }
}
