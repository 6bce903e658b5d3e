// The drop-down form of the list record: closed it shows the selected line
// in its rectangle; open, its rectangle becomes the expanded one and every
// line can be seen.
#pragma once

#include "engine/ListBoxInfo.h"

class ComboBoxInfo : public ListBoxInfo {
public:
    ComboBoxInfo(const char* text, CRect rect, CRect expandedRect, int fontHeight, UINT format, DWORD color,
                 DWORD shadowColor);
    ~ComboBoxInfo() override {}

    void DrawTextA() override;
    // Closed boxes have nothing to scroll (-1).
    float ScrollPos() override;

    CRect GetExpandedRect() const { return expandedRect; }
    void SetExpandedRect(const CRect* r);
    // Opens (the rectangle becomes the expanded one) or closes the box.
    void Expand(bool open);
    bool Expanded() const { return expanded; }
    const CRect& GetCollapsedRect() const { return collapsedRect; }

    CRect expandedRect;
    CRect collapsedRect;
    bool expanded;
};
