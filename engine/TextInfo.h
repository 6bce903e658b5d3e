// Placeholder of the widget library's text record, until the widget records
// are built: a text in a rectangle with font, colours, draw format and
// shadow, drawn into the global renderer's picture.
#pragma once

#include "engine/FlagHandler.h"
#include "platform/framebuffer.h"
#include "platform/mfc_collections.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"

class TextInfo {
public:
    // Placeholder: the text behind a string id of the text library.
    TextInfo(UINT textId, CRect rect, int fontHeight, UINT format, DWORD color, DWORD shadowColor);
    TextInfo(const char* text, CRect rect, int fontHeight, UINT format, DWORD color, DWORD shadowColor);
    virtual ~TextInfo();

    virtual void SetText(const char* text);
    // Draws the text (its shadow first when it has one).
    virtual void DrawTextA();

    void SetTextColor(DWORD c) { textColor = c; }
    DWORD GetTextColor() const { return textColor; }
    CRect& GetRect() { return rect; }
    CRect& GetCursorRect() { return cursorRect; }
    void SetFormat(UINT f) { format = f; }
    void CenterText(int h, int v) { format = static_cast<UINT>(h | v | 32); }
    void AddTabStop(UINT width) { tabStops.Add(width); }
    void SetFont(int height, const char* face, bool italic, bool bold, int charSet);
    void SetFade(float value);
    // Moves the rectangle's top-left corner; true when it moved.
    bool Move(int x, int y);
    void AddString(const char* more);
    const char* GetText(CString& out) const;

    CPoint shadowOffset;
    CRect rect;
    UINT format;
    DWORD color;
    DWORD shadowColor;
    DWORD textColor;
    FlagHandler flags;
    CUIntArray tabStops;
    CRect cursorRect;

protected:
    virtual void DrawLine(char* line, CRect where);
    int DrawTextA(const char* text, int length, RECT* where, UINT fmt);

    CString text;
    platform::FontSpec font;
    float fade = 1.0f;
};
