#include "controls/ComboBox.h"

#include <algorithm>

#include "engine/Animate.h"
#include "engine/AnimFrame.h"
#include "engine/ImageRes.h"
#include "platform/win_messages.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellManager.h"

ComboBoxInfo* ComboBoxShell::ShrinkExpandedRect(ComboBoxInfo* info) {
    if (!info) return info;
    CRect r = info->GetExpandedRect();
    r.right -= 10;
    info->SetExpandedRect(&r);
    return info;
}

ComboBoxShell::ComboBoxShell(CAnimatedDisplayShell* o, ComboBoxInfo* info, int code, unsigned short dropDown,
                             unsigned short dropUp, unsigned short frameBitmap, CListBoxShell** g, float s)
    : CListBoxShell(o, ShrinkExpandedRect(info), code, 0, g, s), combo(info), scale(s) {
    CRect r = info ? CRect(info->rect) : CRect(0, 0, 0, 0);
    HINSTANCE module = GetBmpInstance();
    dropRecord = std::make_unique<ButtonInfo>(module, CTRL_COMBO_DROP, r.TopLeft(), CRect(0, 0, r.Width(), r.Height()),
                                              dropDown, dropUp, 0, BUTTONSTATE_UP);
    dropButton = new AnimatedButton(dropRecord.get(), nullptr, true, s);
    dropButton->AutoDelete(false);
    const CRect area = FrameArea();
    frameRecord = std::make_unique<ButtonInfo>(module, 0, area.TopLeft(), CRect(0, 0, area.Width(), area.Height()),
                                               frameBitmap, frameBitmap, 0, BUTTONSTATE_UP);
    frame = new AnimatedButton(frameRecord.get(), nullptr, true, s);
    frame->AutoDelete(false);
    frame->Hide();  // shown only while open
    // The bar sits against the open list's right edge.
    scrollBar->SetGap(0);
    scrollBar->Layout(&r);
}

// The frame stands behind the open list and its bar, a few pixels round
// them, and ends under the last line when the lines leave rows empty.
CRect ComboBoxShell::FrameArea() const {
    if (!combo) return CRect(0, 0, 0, 0);
    const CRect closed = combo->Expanded() ? combo->GetCollapsedRect() : CRect(combo->rect);
    const CRect open = combo->GetExpandedRect();
    const int margin = std::max(2, static_cast<int>(3 * scale));
    // A list that opens below its field keeps clear of the field; one that
    // opens over it is framed whole.
    const int top =
        open.top >= closed.bottom ? std::max(open.top - margin, static_cast<int>(closed.bottom)) : open.top - margin;
    const int row = std::max(1, combo->LineHeight());
    const int rows = std::max(1, combo->LineCount());
    const int bottom = rows < open.Height() / row ? open.top + rows * row : static_cast<int>(open.bottom);
    return CRect(open.left - margin, top, open.right + static_cast<int>(14 * scale) + margin, bottom + margin);
}

void ComboBoxShell::FitFrame() {
    const CRect area = FrameArea();
    if (!frame || CRect(frameRecord->ScreenRect()) == area) return;
    const SortOrder order = frame->GetSortOrder();
    delete frame;  // leaves the animator with it
    frameRecord->position = area.TopLeft();
    frameRecord->rect = CRect(0, 0, area.Width(), area.Height());
    frame = new AnimatedButton(frameRecord.get(), nullptr, true, scale);
    frame->AutoDelete(false);
    frame->SetSortOrder(order);
    frame->Hide();
}

ComboBoxShell::~ComboBoxShell() {
    // An open box must not stay on the modal stack.
    CShellManager().RemoveModal(this);
    delete dropButton;
    delete frame;
}

int ComboBoxShell::End() {
    Expand(false);
    return CListBoxShell::End();
}

void ComboBoxShell::Expand(bool open) {
    if (!combo || open == combo->Expanded()) return;
    if (open) {
        PlayClickSound();
        FitFrame();
        closedOrder = GetSortOrder();
        if (closedOrder < kOpenOrder) SetSortOrder(kOpenOrder);
        if (owner) {
            owner->RestartAnimation(frame, 0);
            frame->Show();
            // To the front: never under pictures drawn at the list's own order.
            if (frame->GetSortOrder() < GetSortOrder()) frame->SetSortOrder(GetSortOrder());
            owner->SortAnimation(frame);
            owner->SortAnimation(this);
            // The bar over the frame too: once made, it would stay under it.
            scrollBar->SetSortOrder(GetSortOrder());
        } else {
            frame->Show();
        }
        CShellManager().PushModal(this);
    } else {
        frame->Hide();
        CShellManager().RemoveModal(this);
        if (closedOrder >= 0 && closedOrder != GetSortOrder()) SetSortOrder(closedOrder);
        closedOrder = -1;
    }
    combo->Expand(open);
    UpdateScrollBar();
    CRect r(combo->rect);
    POINT at{r.left, r.top};
    SIZE size{r.Width(), r.Height()};
    Move(&at, &size);
}

bool ComboBoxShell::Update() {
    int state = GetState();
    if (!CAnimatedControlShell::disabled && (state == CTRL_COMBO_EXPAND || state == CTRL_COMBO_DROP)) Expand(true);
    return CListBoxShell::Update();
}

// Esc closes an open list and goes no further; closed, the box passes it on.
bool ComboBoxShell::OnKey(const KeyInput* input) {
    if (input && input->message == WM_KEYDOWN && input->key == VK_ESCAPE && IsExpanded()) {
        Expand(false);
        return true;
    }
    return CListBoxShell::OnKey(input);
}

void ComboBoxShell::OnFocus(bool gained) {
    if (!CAnimatedControlShell::disabled && !gained) Expand(false);
    CListBoxShell::OnFocus(gained);
}

void ComboBoxShell::Disable() {
    if (shown) AnimatedText::Disable(true);
    CListBoxShell::Disable();
}

void ComboBoxShell::Enable() {
    if (shown) AnimatedText::Disable(false);
    CListBoxShell::Enable();
}

void ComboBoxShell::SetSortOrder(int order) {
    // The field's picture and the frame first: the text goes in after them,
    // over them.
    for (Animate* part : {static_cast<Animate*>(dropButton), static_cast<Animate*>(frame)}) {
        part->SetSortOrder(order);
        if (owner) owner->SortAnimation(part);
    }
    CListBoxShell::SetSortOrder(order);
}

void ComboBoxShell::SelectAt(const POINT* pt, unsigned keyFlags) {
    bool open = IsExpanded();
    if (open && HitTest(pt)) CListBoxShell::SelectAt(pt, keyFlags);
    Expand(!open);
}

bool ComboBoxShell::SetMouseOver(bool over) {
    if (!CAnimatedControlShell::disabled) {
        ButtonState want = over ? BUTTONSTATE_DOWN : BUTTONSTATE_UP;
        if (dropButton->GetButtonState() != want) dropButton->SetButtonState(want);
    }
    return CListBoxShell::SetMouseOver(over);
}

void ComboBoxShell::Show() {
    MarkShown();
    if (owner) owner->RestartAnimation(dropButton, 0);
    dropButton->Show();
    CListBoxShell::Show();
}

void ComboBoxShell::Hide() {
    // A hidden box cannot stay open: it would keep every input.
    Expand(false);
    MarkHidden();
    dropButton->Hide();
    frame->Hide();
    CListBoxShell::Hide();
}
