// The button widget: an animation drawing a button record's bitmap for its
// state (down, up, disabled up, disabled down) at the record's rectangle, and
// its optional label over it.
#pragma once

#include <cstdint>

#include "engine/Animate.h"
#include "engine/ButtonInfo.h"
#include "engine/TextInfo.h"

class AnimatedButton : public Animate {
public:
    // Neither record is owned. The picture fills the record's rectangle (at
    // the bitmap's own size times scale when the rectangle is empty).
    AnimatedButton(ButtonInfo* info, TextInfo* label, bool flag, float scale);
    AnimatedButton(const AnimatedButton& o);
    AnimatedButton& operator=(const AnimatedButton& o);
    ~AnimatedButton() override;

    // The label's fade when there is a label, then the frame's.
    void Fade(float value) override {
        if (textInfo) textInfo->SetFade(value);
        if (frame) frame->Fade(value);
    }

    UINT GetId() const { return buttonInfo ? buttonInfo->id : 0; }
    HINSTANCE GetInstance() const { return buttonInfo ? buttonInfo->instance : nullptr; }
    ButtonState GetButtonState() const { return state; }
    // Shows the picture of the state.
    void SetButtonState(ButtonState newState);
    bool GetFlag() const { return flag; }

    ButtonInfo* buttonInfo;
    TextInfo* textInfo;  // the label, or null
    float scale;
    bool flag;  // the constructor's flag, kept for the controls
    ButtonState state;
    bool dimmed;  // the picture is drawn dimmed (disabled without a bitmap of its own)

protected:
    bool NextFrame(float fraction) override;
    // The bitmap id shown for a state.
    virtual unsigned short GetFrameIndex(ButtonState s, ButtonInfo* info, float fraction);

private:
    bool ShowState(float fraction);
};
