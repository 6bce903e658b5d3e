// The list widget: an AnimatedText whose record is a ListBoxInfo; lines,
// selection and scrolling are passed to the record, and the widget redraws.
#pragma once

#include "engine/AnimatedText.h"
#include "engine/ListBoxInfo.h"

class AnimatedList : public AnimatedText {
public:
    // The record is not owned.
    explicit AnimatedList(ListBoxInfo* info);
    AnimatedList(const AnimatedList& o) = default;
    AnimatedList& operator=(const AnimatedList& o) = default;
    ~AnimatedList() override;

    // Appends a line.
    void AddString(UINT textId) override;
    void AddString(const char* text) override;
    // The index-th selected line, or -1.
    virtual int GetSelection(unsigned index);

    ListBoxInfo* GetListInfo() const { return static_cast<ListBoxInfo*>(textInfo); }

    // Selects only the line (-1 clears), scrolling it into view when show is
    // set; true when the selection changed.
    bool SetSelection(int line, bool show);
    // Selects the line at screen height y (MK_CONTROL / MK_SHIFT in keyFlags
    // for multi-select lists); true when the selection changed.
    bool Select(int y, unsigned keyFlags);
    const char* GetSelectedText(CString& out, unsigned index);
    int TotalSelected() const;
    // Scrolls by lines (negative: up); true when it moved.
    bool Scroll(int lines);
    // 0 (top) to 1 (bottom); -1 when every line is shown.
    float ScrollPos();
    void SetScrollPos(float position);
    // Scroll so the line is first / last shown; both return the top line.
    int TopLine(int line);
    int LastLine(int line);
    int GetTopLine() const;
    // One past the last line shown.
    int GetLastLine() const;
    // Pixel height of a line.
    int GetLineOffSet() const;
    // Lights a line (-1: none).
    void Highlight(int line);
};
