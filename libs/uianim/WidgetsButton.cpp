// The button record and the button widget.
#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/AnimatedButton.h"
#include "engine/Animator.h"
#include "engine/ImageRes.h"
#include "platform/framebuffer.h"

namespace {

constexpr SortOrder kWidgetOrder = 12;
constexpr uint32_t kDimVeil = 0x90202020u;  // laid over a disabled button's picture

// A button's picture at the button's size (the bitmap's own size when the
// button has none), dimmed for disabled states, with the label drawn over it.
class ButtonPicture : public ButtonFrame {
public:
    ButtonPicture(unsigned short bitmapId, const CPoint& point, float sc, HINSTANCE m, CSize size, TextInfo* label,
                  CSize part = CSize())
        : ButtonFrame(bitmapId, point, sc, m, nullptr), size(size), label(label), part(part) {
        if (size.cx > 0 && size.cy > 0 && bitmapId && LoadFrame(bitmapId)) currentFrame = bitmapId;
    }

    CRect& Draw(Animator* animator) override {
        CRect& drawn = ButtonFrame::Draw(animator);
        platform::FrameBuffer* target = animator ? animator->GetTarget() : nullptr;
        if (target && dimmed && fade > 0.0f) {
            unsigned alpha = static_cast<unsigned>(std::lround((kDimVeil >> 24) * fade));
            // A box beside its label: only the box is veiled; the label
            // greys itself, on whatever the screen shows under it.
            CRect veiled = drawn;
            if (InPart()) {
                veiled.right = std::min(veiled.right, veiled.left + part.cx);
                veiled.top += (size.cy - part.cy) / 2;
                veiled.bottom = std::min(veiled.bottom, veiled.top + part.cy);
            }
            target->FillBlend(veiled, (alpha << 24) | (kDimVeil & 0x00FFFFFFu));
        }
        if (label && target) label->DrawTextA();
        wasDrawn = true;
        return drawn;
    }

    // A picture made to its record's rectangle is already in screen pixels:
    // a screen scale asked of it later keeps that size.
    bool Scale(float s) override {
        if (size.cx > 0 && size.cy > 0) return std::isfinite(s) && s > 0.0f;
        return ButtonFrame::Scale(s);
    }

    bool DrawKey(uint64_t* key) override {
        if (label && typeid(*label) != typeid(TextInfo)) return false;
        uint64_t k = MixDrawKey(SurfaceKey(), static_cast<uint64_t>(dimmed));
        if (label) k = MixDrawKey(k, label->DrawKey());
        *key = k;
        return true;
    }

    CSize size;
    TextInfo* label;
    CSize part;
    bool dimmed = false;

protected:
    bool InPart() const {
        return size.cx > 0 && size.cy > 0 && part.cx > 0 && part.cy > 0 && part.cx <= size.cx && part.cy <= size.cy;
    }

    bool LoadFrame(unsigned short id) override {
        if (size.cx <= 0 || size.cy <= 0) return SurfaceFrame::LoadFrame(id);
        const bool inPart = InPart();
        const CSize drawn = inPart ? part : size;
        platform::FrameBuffer picture;
        if (!imageres::LoadBitmap(module, id, &picture, drawn.cx, drawn.cy)) return false;
        if (!ownTexture->Create(size.cx, size.cy)) return false;
        if (inPart) ownTexture->Image()->Fill(nullptr, 0x00000000u);
        ownTexture->Image()->Blit(0, inPart ? (size.cy - part.cy) / 2 : 0, picture);
        return ShowOwnTexture();
    }
};

}  // namespace

// ---- ButtonInfo ---------------------------------------------------------------------------

ButtonInfo::ButtonInfo(HINSTANCE module, int buttonId, CPoint pos, CRect r, uint16_t down, uint16_t up,
                       uint16_t disabled, ButtonState initial)
    : id(static_cast<uint32_t>(buttonId)), instance(module) {
    state = initial;
    downBitmap = down;
    upBitmap = up;
    disabledBitmap = disabled;
    rect = r;
    position = pos;
}

// ---- AnimatedButton ------------------------------------------------------------------------

AnimatedButton::AnimatedButton(ButtonInfo* info, TextInfo* label, bool f, float sc)
    : Animate(nullptr, kWidgetOrder, 1, 0),
      buttonInfo(info),
      textInfo(label),
      scale(std::isfinite(sc) && sc > 0.0f ? sc : 1.0f),
      flag(f),
      state(info ? info->state : BUTTONSTATE_UP),
      dimmed(false) {
    if (!info) return;
    unsigned short first = GetFrameIndex(state, info, 0.0f);
    CRect screen = info->ScreenRect();
    CSize size = info->rect.IsRectEmpty() ? CSize() : info->rect.Size();
    // A rectangle given by the record is already in screen pixels.
    float frameScale = size.cx > 0 ? 1.0f : scale;
    SetFirstFrame(new ButtonPicture(first, screen.TopLeft(), frameScale, info->instance, size, label, info->pictureSize),
                  first);
    ShowState(0.0f);
}

AnimatedButton::AnimatedButton(const AnimatedButton& o)
    : Animate(o),
      buttonInfo(o.buttonInfo),
      textInfo(o.textInfo),
      scale(o.scale),
      flag(o.flag),
      state(o.state),
      dimmed(o.dimmed) {}

AnimatedButton& AnimatedButton::operator=(const AnimatedButton& o) {
    Animate::operator=(o);
    buttonInfo = o.buttonInfo;
    textInfo = o.textInfo;
    scale = o.scale;
    flag = o.flag;
    state = o.state;
    dimmed = o.dimmed;
    return *this;
}

AnimatedButton::~AnimatedButton() = default;

unsigned short AnimatedButton::GetFrameIndex(ButtonState s, ButtonInfo* info, float) {
    if (!info) return 0;
    switch (s) {
        case BUTTONSTATE_DOWN:
            return info->downBitmap;
        case BUTTONSTATE_DISABLED_UP:
            return info->disabledBitmap ? info->disabledBitmap : info->upBitmap;
        case BUTTONSTATE_DISABLED_DOWN:
            return info->disabledBitmap ? info->disabledBitmap : info->downBitmap;
        case BUTTONSTATE_UP:
        default:
            return info->upBitmap;
    }
}

bool AnimatedButton::ShowState(float fraction) {
    bool changed = false;
    bool disabledState = state == BUTTONSTATE_DISABLED_UP || state == BUTTONSTATE_DISABLED_DOWN;
    bool dim = disabledState && !(buttonInfo && buttonInfo->disabledBitmap);
    if (dim != dimmed) {
        dimmed = dim;
        changed = true;
    }
    auto* picture = dynamic_cast<ButtonPicture*>(frame);
    if (picture && picture->dimmed != dimmed) {
        picture->dimmed = dimmed;
        picture->changed = true;
    }
    unsigned short id = GetFrameIndex(state, buttonInfo, fraction);
    if (frame && id && id != frame->CFrame()) changed = frame->Swap(id) || changed;
    return changed;
}

void AnimatedButton::SetButtonState(ButtonState newState) {
    state = newState;
    ShowState(1.0f);
    Touch(true);
}

bool AnimatedButton::NextFrame(float fraction) { return ShowState(fraction); }
