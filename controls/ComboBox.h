// The drop-down list: closed it shows the selected line under a drop button;
// a click opens it (a frame behind the open list) and a click on a line
// selects it and closes it again. While open it is the top of the modal
// stack, so a click anywhere closes it.
#pragma once

#include <memory>

#include "controls/ListBox.h"
#include "engine/AnimatedButton.h"
#include "engine/ComboBoxInfo.h"

class ShowAnimate;

class ComboBoxShell : public CListBoxShell {
public:
    // The record and the group cell (may be null) are the caller's.
    ComboBoxShell(CAnimatedDisplayShell* owner, ComboBoxInfo* info, int selectCode, unsigned short dropDownBitmap,
                  unsigned short dropUpBitmap, unsigned short frameBitmap, CListBoxShell** group, float scale);
    ~ComboBoxShell() override;

    int End() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    void OnFocus(bool gained) override;
    void Disable() override;
    void Enable() override;
    void SetSortOrder(int order) override;
    void SelectAt(const POINT* pt, unsigned keyFlags) override;
    bool SetMouseOver(bool over) override;
    void Show() override;
    void Hide() override;

    // Opens or closes the list; opening an open box (or closing a closed one) does nothing.
    void Expand(bool open);
    bool IsExpanded() const { return combo && combo->Expanded(); }
    // The expanded rectangle loses 10 pixels at its right edge.
    static ComboBoxInfo* ShrinkExpandedRect(ComboBoxInfo* info);

    AnimatedButton* GetDropButton() const { return dropButton; }
    Animate* GetFrame() const { return frame; }

protected:
    ComboBoxInfo* combo;
    AnimatedButton* dropButton = nullptr;
    // The open list's frame, drawn round the list and its scroll bar down to
    // the last line (the whole open area when the lines fill it).
    std::unique_ptr<ButtonInfo> frameRecord;
    // The list's order while closed; open, it stands in front of the
    // screen's other controls (kOpenOrder or more).
    int closedOrder = -1;
    static constexpr int kOpenOrder = 40;
    AnimatedButton* frame = nullptr;

private:
    // The frame's place for the lines the list holds now.
    CRect FrameArea() const;
    // Remakes the frame when the lines call for another size.
    void FitFrame();

    std::unique_ptr<ButtonInfo> dropRecord;
    float scale;
};
