// The list form of the text record: lines, a selection, a scroll position.
// Lines are drawn one per row of the rectangle, each through DrawLine;
// selected and highlighted lines in the lit colour pair, the others in the
// normal pair.
#pragma once

#include <vector>

#include "engine/TextInfo.h"

class ListBoxInfo : public TextInfo {
public:
    ListBoxInfo(const char* text, CRect rect, int fontHeight, UINT format, DWORD color, DWORD shadowColor);
    ~ListBoxInfo() override {}

    using TextInfo::Highlight;
    // The text's lines (separated by '\n') replace the list; "" empties it.
    void SetText(const char* text) override;
    void DrawTextA() override;
    // A plain list's key: its record's, the lines, scrolling and marks.
    bool KnownDrawKey(uint64_t* key) const override;

    // ---- header members ----
    bool HasDrawn() const { return flags.GetFlag(kDrawn); }
    int GetLineOffset() const { return lineOffset; }

    // ---- library members ----
    // Text of the index-th selected line ("" when there is none).
    virtual const char* GetSelectedText(CString& out, unsigned index);
    // Lights a line (-1: none).
    virtual void Highlight(int line);
    // Scrolls so that the line is the first shown; returns the top line.
    virtual int TopLine(int line);
    // Scrolls so that the line is the last shown; returns the top line.
    virtual int LastLine(int line);
    // Appends one line.
    virtual void AddString(const char* line);
    // Scroll position 0 (top) to 1 (bottom); -1 when every line is shown.
    virtual float ScrollPos();

    // Several lines may be selected (Ctrl toggles a line, Shift a range).
    void MultiSelect(bool on);
    // Pixel distance between lines; 0 or less: the font's line height.
    void SetLineOffset(int offset);
    // The index-th selected line (in line order), or -1.
    int GetSelectedLine(unsigned index) const;

    // ---- stand-in members used by the list widget ----
    int LineCount() const { return static_cast<int>(lines.size()); }
    const CString& Line(int i) const { return lines.at(static_cast<size_t>(i)); }
    // Rows that fit in the rectangle (at least 1).
    int VisibleLines() const;
    int LineHeight() const;
    int GetTopLine() const { return topLine; }
    // One past the last line shown.
    int GetLastLine() const;
    int GetHighlight() const { return highlightLine; }
    bool IsSelected(int line) const;
    int TotalSelected() const { return selected.GetSize(); }
    // Selects the line at screen height y under the mouse key flags; true
    // when the selection changed.
    bool Select(int y, unsigned keyFlags);
    // Selects only the line (-1: clears the selection), scrolling it into
    // view when show is set; true when the selection changed.
    bool SetSelection(int line, bool show);
    // Scrolls by lines; true when the top line moved.
    bool Scroll(int lines);
    void SetScrollPos(float position);

    int drawLine;    // line being drawn while DrawLine runs
    int lineOffset;  // pixel distance between lines (see SetLineOffset)
    CUIntArray selected;

protected:
    using TextInfo::DrawTextA;
    // Draws the lines from first to end (exclusive) in rows from top; marks:
    // selected and highlighted lines are lit.
    void DrawRows(int first, int end, int top, bool marks);
    int MaxTopLine() const;
    // What a plain list's draw paints: for the kinds that draw rows their own way to add to.
    uint64_t ListDrawKey() const;

    std::vector<CString> lines;
    int topLine = 0;
    int highlightLine = -1;
    int anchorLine = -1;
    bool multiSelect = false;
};
