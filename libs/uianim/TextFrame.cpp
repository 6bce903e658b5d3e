// The frame that draws a text record.
#include <algorithm>

#include "engine/AnimFrame.h"
#include "engine/TextInfo.h"

TextFrame::TextFrame(TextInfo* info) : textInfo(info) {
    if (textInfo) rect = textInfo->GetRect();
}

TextFrame::~TextFrame() = default;

bool TextFrame::Move(int x, int y, int) {
    if (!textInfo) return AnimFrame::Move(x, y, 0);
    if (!textInfo->Move(x, y)) return false;
    rect = textInfo->GetRect();
    changed = true;
    return true;
}

CRect& TextFrame::Draw(Animator*) {
    if (!textInfo) return rect;
    rect = textInfo->GetRect();
    if (fade > 0.0f) {
        textInfo->DrawTextA();
        wasDrawn = true;
    }
    changed = false;
    return rect;
}

void TextFrame::Fade(float value) {
    AnimFrame::Fade(value);
    if (textInfo) textInfo->SetFade(fade);
}

bool TextFrame::DrawKey(uint64_t* key) {
    uint64_t k = 0;
    if (!textInfo || !textInfo->KnownDrawKey(&k)) return false;
    *key = MixDrawKey(MixDrawKey(k, fade), rect);
    return true;
}
