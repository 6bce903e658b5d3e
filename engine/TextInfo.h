// The widget library's text record: a text in a rectangle with its font,
// colours (a lit and a normal pair), draw format, tab stops and input
// limits. It draws itself into the global renderer's picture.
#pragma once

#include <cstdint>

#include "engine/FlagHandler.h"
#include "platform/framebuffer.h"
#include "platform/mfc_collections.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"

class TextInfo {
public:
    // Colour word meaning "no colour" (no shadow).
    static constexpr DWORD kNoColor = 0xFFFFFFFFu;
    // Flag bits of flags.
    enum : unsigned long {
        kDrawn = 0x40,       // the record has been drawn
        kEditMarker = 0x80,  // the edit marker is drawn after the text
    };

    // textId: a string id of the text library; 0 for an empty text.
    TextInfo(UINT textId, CRect rect, int fontHeight, UINT format, DWORD color, DWORD shadowColor);
    TextInfo(const char* text, CRect rect, int fontHeight, UINT format, DWORD color, DWORD shadowColor);
    virtual ~TextInfo();

    virtual void SetText(const char* text);
    // Draws the record into the picture (shadow first, when it has one).
    virtual void DrawTextA();

    // ---- header members ----
    void SetTextColor(DWORD c) { textColor = c; }
    DWORD GetTextColor() const { return textColor; }
    CRect& GetRect() { return rect; }
    CRect& GetCursorRect() { return cursorRect; }
    void SetFormat(UINT f) { format = f; }
    void CenterText(int h, int v) { format = static_cast<UINT>(h | v | 32); }
    void AddTabStop(UINT width) { tabStops.Add(width); }

    // ---- library members ----
    // Face and height of the font; bold as asked (the other arguments are
    // italic and the character set).
    void SetFont(int height, const char* face, bool italic, bool bold, int charSet);
    // The lit (hovered) and normal colour pairs; the current pair takes effect at once.
    void SetTextColorOn(DWORD color, DWORD shadowColor);
    void SetTextColorOff(DWORD color, DWORD shadowColor);
    // Input limits applied by AnimatedText::AddChar. A length of 0 or less: no limit.
    void SetMaxLength(int length);
    void NumbersOnly(bool on);
    void AlphaNumericOnly(bool on);
    void FileNamesOnly(bool on);
    // Each returns the earlier setting. TurnOn chooses the lit pair (true,
    // the state after construction) or the normal pair; Highlight marks the
    // whole text as selected; Disable draws the text dimmed.
    bool TurnOn(bool on);
    bool Highlight(bool on);
    bool Disable(bool on);
    // Moves the rectangle's top-left corner; true when it moved.
    bool Move(int x, int y);
    // Appends to the text.
    void AddString(const char* more);
    const char* GetText(CString& out) const;
    // A one-line text wider than its rectangle shows its end.
    void ScrollText(bool on);
    // Cuts text to the characters that fit in width pixels in the record's
    // font; returns the new length.
    int ClampToPixWidth(char* text, int width);
    // Opacity from 0 to 1.
    void SetFade(float value);

    // ---- stand-in queries ----
    bool IsOn() const { return on; }
    bool IsHighlighted() const { return highlighted; }
    bool IsDisabled() const { return disabled; }
    float GetFade() const { return fade; }
    const platform::FontSpec& GetFont() const { return font; }
    int GetMaxLength() const { return maxLength; }
    // True when AddChar may append the character under the input limits.
    bool Accepts(char c) const;
    // Height of one line of text in pixels.
    int LineHeight() const;
    // Recomputes cursorRect: just after the shown text.
    void UpdateCursorRect();
    // A value that changes whenever what a draw of the record paints changes.
    uint64_t DrawKey() const;
    // The same for this kind of record, when it can tell (plain records,
    // lists and the kinds that say what else they draw from); false when not.
    virtual bool KnownDrawKey(uint64_t* key) const;

    CPoint shadowOffset;  // of the shadow copy from the text
    CRect rect;
    UINT format;  // DrawText flags
    DWORD color;
    DWORD shadowColor;  // kNoColor: no shadow
    DWORD textColor;    // colour of the next draw
    FlagHandler flags;
    CUIntArray tabStops;  // column widths in pixels
    CRect cursorRect;

protected:
    // Draws one line in the rectangle: the shadow pass, then the text.
    virtual void DrawLine(char* line, CRect where);
    // Makes dc the target of the following draws with the record's font.
    void SetupDC(HDC dc);
    // Draws text in textColor with the record's font, fade and tab stops;
    // returns the height drawn (0 when nothing could be drawn).
    int DrawTextA(const char* text, int length, RECT* where, UINT fmt);
    // The picture drawn into: the set-up context's, else the global renderer's.
    platform::FrameBuffer* Target() const;
    // The part of the text shown (its end when scrolling).
    CString VisibleText() const;
    float DrawOpacity() const { return disabled ? fade * 0.5f : fade; }

    CString text;
    platform::FontSpec font;
    HDC dc = nullptr;
    DWORD onColor;
    DWORD onShadow;
    DWORD offColor;
    DWORD offShadow;
    bool on = true;
    bool highlighted = false;
    bool disabled = false;
    bool scrolling = false;
    bool numbersOnly = false;
    bool alphaNumericOnly = false;
    bool fileNamesOnly = false;
    int maxLength = 0;
    float fade = 1.0f;

private:
    void ApplyPair();
};

// The drawing context of a frame buffer, and back.
inline HDC DCFromFrameBuffer(platform::FrameBuffer* fb) { return reinterpret_cast<HDC>(fb); }
inline platform::FrameBuffer* FrameBufferFromDC(HDC dc) { return reinterpret_cast<platform::FrameBuffer*>(dc); }
