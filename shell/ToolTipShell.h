// The hover tooltip: a small framed text that fades in above the cursor
// when the main window reports a tip, and fades out when the mouse moves.
#pragma once

#include "shell/DisplayableShell.h"

class ShowAnimate;
class AnimatedText;
class TextInfo;

class ToolTipShell : public CAnimatedDisplayShell {
public:
    static constexpr int kBaseWidth = 123;
    static constexpr int kBaseHeight = 40;
    static constexpr int kBaseFontHeight = 12;
    static constexpr unsigned short kFrameBitmap = 12960;
    static constexpr uint32_t kFadeMs = 200;

    explicit ToolTipShell(const RECT& rect);
    ~ToolTipShell() override;

    // Builds the frame and the text, both faded out.
    void Start() override;
    bool OnMessage(const MessageInput* input) override;

    // Takes the text and puts the tip's bottom-left corner at (x, y).
    void SetTip(const char* newText, int tipX, int tipY);
    void FadeIn();
    void FadeOut();
    bool IsShown() const { return shown; }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetX() const { return x; }
    int GetY() const { return y; }
    const char* GetText() const { return text; }
    ShowAnimate* GetFrameAnimation() const { return frameAnimation; }
    AnimatedText* GetTextAnimation() const { return textAnimation; }
    TextInfo* GetTextInfo() const { return textInfo; }

private:
    ShowAnimate* frameAnimation = nullptr;
    AnimatedText* textAnimation = nullptr;
    int32_t width = kBaseWidth;
    int32_t height = kBaseHeight;
    char text[256] = {};
    int32_t x = 0;
    int32_t y = 0;
    bool shown = false;
    // The record the text widget draws (the widget does not own it).
    TextInfo* textInfo = nullptr;
};
