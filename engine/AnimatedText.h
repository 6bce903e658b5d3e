// The text widget: an animation drawing one text record (through a
// TextFrame), with the editing operations of edit fields.
#pragma once

#include <cstdint>

#include "engine/Animate.h"
#include "engine/TextInfo.h"

class AnimatedText : public Animate {
public:
    // The record is not owned.
    explicit AnimatedText(TextInfo* info);
    AnimatedText(const AnimatedText& o);
    AnimatedText& operator=(const AnimatedText& o);
    ~AnimatedText() override;

    // The record's fade, then the frame's.
    void Fade(float value) override {
        if (textInfo) textInfo->SetFade(value);
        if (frame) frame->Fade(value);
    }
    // Append to the text (a string id of the text library, or a text).
    virtual void AddString(UINT textId);
    virtual void AddString(const char* text);

    TextInfo* GetTextInfo() const { return textInfo; }

    void SetText(UINT textId);
    void SetText(const char* text);
    const char* GetText(CString& out) const;
    void SetFormat(UINT format);
    // Dims the text (true) or restores it; returns the earlier setting.
    bool Disable(bool on);
    // Appends a character the record's input limits allow; true when added.
    bool AddChar(char c);
    // Removes the last character; true when there was one.
    bool RemoveChar();
    // Puts the edit marker after the text (true) or takes it away.
    void SetEditMarker(bool on);
    // Shows or hides the edit marker (blinking); it is drawn only while set.
    void DrawEditMarker(bool show);
    bool DrawEditMarker() const { return markerShown != 0; }
    bool HasEditMarker() const { return editMarker != 0; }
    bool IsDisabled() const { return disabled != 0; }

    uint32_t editMarker;   // the marker follows the text's end
    uint32_t markerShown;  // the marker is drawn
    uint32_t disabled;
    TextInfo* textInfo;

protected:
    // True when the record's look changed since the last step.
    bool NextFrame(float fraction) override;
    void Changed();

private:
    void ShowMarker();
};
