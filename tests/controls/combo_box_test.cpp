// The drop-down list: opening and closing, selecting, the modal stack, the
// drop button under the mouse.
#include <memory>
#include <vector>

#include "controls/ComboBox.h"
#include "controls_fixture.h"
#include "engine/ComboBoxInfo.h"
#include "shell/ShellManager.h"

namespace {

using controls_test::CountGreen;
using controls_test::ControlsFixture;
using controls_test::Mouse;

class ComboBoxTest : public ControlsFixture {
protected:
    // Closed: one 20-pixel line at (100, 100); open: 5 rows below it.
    ComboBoxShell* MakeCombo(const char* lines = "red\ngreen\nblue\ncyan") {
        record = std::make_unique<ComboBoxInfo>(lines, CRect(100, 100, 300, 120), CRect(100, 100, 300, 200), 14, 0,
                                                0xFFFFFF, TextInfo::kNoColor);
        record->SetLineOffset(20);
        auto* combo = new ComboBoxShell(screen, record.get(), 800, 2001, 2000, 2002, nullptr, 1.0f);
        screen->AttachControl(combo, true);
        return combo;
    }
    bool Click(ComboBoxShell* c, int x, int y) {
        MouseInput m = Mouse(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        return c->OnMouse(&m);
    }
    std::unique_ptr<ComboBoxInfo> record;
};

TEST_F(ComboBoxTest, ConstructionShrinksTheOpenRectangle) {
    ComboBoxShell* c = MakeCombo();
    EXPECT_EQ(record->GetExpandedRect(), CRect(100, 100, 290, 200));
    EXPECT_EQ(c->GetScrollBar()->GetGap(), 0);
    EXPECT_EQ(c->GetDropButton()->GetId(), static_cast<UINT>(CTRL_COMBO_DROP));
    EXPECT_FALSE(c->IsExpanded());
    EXPECT_FALSE(c->GetDropButton()->IsHidden());
}

struct ComboCase {
    const char* what;
    int selectedBefore;
    bool openFirst;
    int clickX, clickY;
    bool openAfter;
    int selectedAfter;
    std::vector<int> codes;
};

TEST_F(ComboBoxTest, ClicksOpenSelectAndClose) {
    const ComboCase cases[] = {
        {"a click on the closed box opens it", 0, false, 150, 110, true, 0, {}},
        {"a click on a line selects it and closes", 0, true, 150, 145, false, 2, {800}},
        {"the selected line closes quietly", 2, true, 150, 145, false, 2, {}},
        {"a click outside closes without selecting", 1, true, 600, 400, false, 1, {}},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.what);
        ComboBoxShell* combo = MakeCombo();
        combo->SetSelection(c.selectedBefore, false);
        if (c.openFirst) combo->Expand(true);
        screen->codes.clear();
        EXPECT_TRUE(Click(combo, c.clickX, c.clickY));
        EXPECT_EQ(combo->IsExpanded(), c.openAfter);
        EXPECT_EQ(combo->GetSelection(0), c.selectedAfter);
        EXPECT_EQ(screen->codes, c.codes);
        EXPECT_EQ(CShellManager().GetModalCount(), c.openAfter ? 1 : 0);
        EXPECT_EQ(CShellManager().GetTopModal(), c.openAfter ? static_cast<CShell*>(combo) : nullptr);
        EXPECT_EQ(CRect(record->rect), c.openAfter ? CRect(100, 100, 290, 200) : CRect(100, 100, 300, 120));
        screen->DetachControl(combo, true);
        EXPECT_EQ(CShellManager().GetModalCount(), 0) << "a deleted box leaves the modal stack";
    }
}

TEST_F(ComboBoxTest, OpenStateFrameAndTheModalStack) {
    ComboBoxShell* c = MakeCombo("a\nb\nc\nd\ne\nf\ng\nh");
    EXPECT_TRUE(c->GetFrame()->IsHidden());
    c->Expand(true);
    EXPECT_FALSE(c->GetFrame()->IsHidden());
    EXPECT_EQ(*c->GetRect(), (RECT{100, 100, 290, 200}));
    EXPECT_TRUE(c->GetScrollBar()->IsShown()) << "8 lines in 5 rows: the open list scrolls";
    EXPECT_EQ(c->GetScrollBar()->GetRect()->left, 290);
    c->Expand(true);
    EXPECT_EQ(CShellManager().GetModalCount(), 1) << "a second open does nothing";
    c->OnFocus(false);
    EXPECT_FALSE(c->IsExpanded()) << "losing the focus closes it";
    EXPECT_TRUE(c->GetFrame()->IsHidden());
    EXPECT_FALSE(c->GetScrollBar()->IsShown());
    c->Expand(false);
    EXPECT_EQ(CShellManager().GetModalCount(), 0);

    c->GotoState(CTRL_COMBO_EXPAND);
    EXPECT_TRUE(c->IsExpanded());
    screen->HideControl(c);
    EXPECT_FALSE(c->IsExpanded()) << "a hidden box does not keep the input";
    EXPECT_EQ(CShellManager().GetModalCount(), 0);
}

// The open list's frame ends a few pixels under its last line when the
// lines leave rows of the open rectangle empty, and frames the whole open
// rectangle when they fill it; lines added later are framed at the next open.
TEST_F(ComboBoxTest, TheOpenFrameEndsUnderTheLastLine) {
    const struct {
        const char* lines;
        int bottom;
    } cases[] = {
        {"", 100 + 20 + 3},
        {"a", 100 + 20 + 3},
        {"a\nb\nc\nd", 100 + 4 * 20 + 3},
        {"a\nb\nc\nd\ne", 200 + 3},
        {"a\nb\nc\nd\ne\nf\ng\nh", 200 + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        ComboBoxShell* combo = MakeCombo(c.lines);
        combo->Expand(true);
        const CRect frame = combo->GetFrame()->GetFrame()->GetRect();
        EXPECT_EQ(frame, CRect(97, 97, 290 + 14 + 3, c.bottom))
            << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom;
        EXPECT_FALSE(combo->GetFrame()->IsHidden());
        screen->DetachControl(combo, true);
    }
    ComboBoxShell* combo = MakeCombo("a\nb");
    combo->Expand(true);
    combo->Expand(false);
    combo->AddString("c");
    combo->Expand(true);
    EXPECT_EQ(combo->GetFrame()->GetFrame()->GetRect().bottom, 100 + 3 * 20 + 3);
    EXPECT_FALSE(combo->GetFrame()->IsHidden());
    combo->Expand(false);
    EXPECT_TRUE(combo->GetFrame()->IsHidden());
}

TEST_F(ComboBoxTest, ADisabledBoxIgnoresTheOpenCodes) {
    ComboBoxShell* c = MakeCombo();
    c->Disable();
    for (int code : {CTRL_COMBO_EXPAND, CTRL_COMBO_DROP}) {
        c->GotoState(code);
        EXPECT_FALSE(c->IsExpanded()) << code;
    }
    c->Enable();
    c->GotoState(CTRL_COMBO_DROP);
    EXPECT_TRUE(c->IsExpanded());
}

TEST_F(ComboBoxTest, TheDropButtonLightsUnderTheMouse) {
    ComboBoxShell* c = MakeCombo();
    MouseInput over = Mouse(WM_MOUSEMOVE, 150, 110);
    MouseInput away = Mouse(WM_MOUSEMOVE, 600, 400);
    EXPECT_TRUE(c->OnMouse(&over));
    EXPECT_EQ(c->GetDropButton()->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_FALSE(c->OnMouse(&away));
    EXPECT_EQ(c->GetDropButton()->GetButtonState(), BUTTONSTATE_UP);
}

}  // namespace

namespace {

TEST_F(ComboBoxTest, AListWithItsBarAndAnOpenBoxAreDrawn) {
    ListBoxInfo listRecord("one\ntwo\nthree\nfour\nfive\nsix\nseven\neight", CRect(100, 300, 300, 400), 14, 0,
                           0x00FF00, TextInfo::kNoColor);
    listRecord.SetLineOffset(20);
    listRecord.SetTextColorOn(0x00FF00, TextInfo::kNoColor);
    auto* list = new CListBoxShell(screen, &listRecord, 900, 0, nullptr, 1.0f);
    screen->AttachControl(list, true);
    ComboBoxShell* combo = MakeCombo();
    record->SetTextColorOff(0x00FF00, TextInfo::kNoColor);
    record->SetTextColorOn(0x00FF00, TextInfo::kNoColor);
    combo->SetSelection(1, false);
    ASSERT_TRUE(screen->PlayAnimations());
    ASSERT_TRUE(animator->UpdateAnimations());
    platform::FrameBuffer& picture = display.GetFrameBuffer();
    EXPECT_GT(CountGreen(picture, RECT{100, 300, 300, 400}), 50) << "the list's lines";
    EXPECT_GT(CountGreen(picture, RECT{100, 100, 300, 120}), 10) << "the closed box shows its selection";
    EXPECT_EQ(CountGreen(picture, RECT{100, 125, 300, 200}), 0) << "closed: no other line";
    // The bar's thumb (a raised blue picture) sits at the top of its track.
    RECT thumb = list->GetScrollBar()->GetThumbRect();
    uint32_t p = picture.GetPixel((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    EXPECT_GT(p & 0xFF, (p >> 16) & 0xFF) << "blue over red";

    combo->Expand(true);
    ASSERT_TRUE(animator->UpdateAnimations());
    EXPECT_GT(CountGreen(picture, RECT{100, 125, 290, 200}), 30) << "open: every line";
    platform::SavePng(::testing::TempDir() + "lists_and_combo.png", picture.Pixels(), picture.Width(),
                      picture.Height(), picture.Pitch());
}

}  // namespace

namespace {

// A list that opens below its box (the options' lists): the box keeps
// showing the chosen line while the list is open.
TEST_F(ComboBoxTest, AnOpenListBelowItsBoxLeavesTheSelectionInTheBox) {
    record = std::make_unique<ComboBoxInfo>("red\ngreen\nblue\ncyan", CRect(100, 100, 300, 120),
                                            CRect(100, 130, 300, 210), 14, 0, 0x00FF00, TextInfo::kNoColor);
    record->SetLineOffset(20);
    record->SetTextColorOff(0x00FF00, TextInfo::kNoColor);
    record->SetTextColorOn(0x00FF00, TextInfo::kNoColor);
    auto* combo = new ComboBoxShell(screen, record.get(), 800, 2001, 2000, 2002, nullptr, 1.0f);
    screen->AttachControl(combo, true);
    combo->SetSelection(2, false);
    ASSERT_TRUE(screen->PlayAnimations());
    ASSERT_TRUE(animator->UpdateAnimations());
    platform::FrameBuffer& picture = display.GetFrameBuffer();
    const int closed = CountGreen(picture, RECT{100, 100, 300, 120});
    ASSERT_GT(closed, 10) << "closed: the box shows its selection";
    combo->Expand(true);
    ASSERT_TRUE(animator->UpdateAnimations());
    EXPECT_GT(CountGreen(picture, RECT{100, 130, 290, 210}), 30) << "open: the lines";
    EXPECT_EQ(CountGreen(picture, RECT{100, 100, 300, 120}), closed) << "open: the box still shows the selection";
    combo->Expand(false);
    ASSERT_TRUE(animator->UpdateAnimations());
    EXPECT_EQ(CountGreen(picture, RECT{100, 100, 300, 120}), closed) << "closed again";
    EXPECT_EQ(CountGreen(picture, RECT{100, 125, 300, 210}), 0) << "closed: no open lines";
}

}  // namespace

namespace {

// The options' screen-mode list: four modes in three rows, its bar drawn
// over its frame every time it opens.
class ComboReopenTest : public ComboBoxTest {
protected:
    ComboBoxShell* MakeModes() {
        record = std::make_unique<ComboBoxInfo>("640 x 480\n800 x 600\n1024 x 768\n1280 x 1024",
                                                CRect(300, 255, 490, 279), CRect(305, 281, 495, 330), 12, 0,
                                                0x00FF00, TextInfo::kNoColor);
        record->SetLineOffset(15);
        auto* combo = new ComboBoxShell(screen, record.get(), 800, 2141, 2140, 2142, nullptr, 1.0f);
        combo->SetSortOrder(12);
        screen->AttachControl(combo, true);
        combo->SetSelection(0, false);
        return combo;
    }
    // The bar's picture: its arrows, track and thumb.
    std::vector<uint32_t> Bar(ComboBoxShell* c) {
        EXPECT_TRUE(animator->UpdateAnimations());
        const RECT r = *c->GetScrollBar()->GetRect();
        std::vector<uint32_t> px;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) px.push_back(display.GetFrameBuffer().GetPixel(x, y));
        return px;
    }
};

TEST_F(ComboReopenTest, TheBarIsDrawnOverTheFrameAtEveryOpening) {
    ComboBoxShell* c = MakeModes();
    ASSERT_TRUE(screen->PlayAnimations());
    std::vector<uint32_t> closed = Bar(c);
    ASSERT_TRUE(Click(c, 350, 267));
    ASSERT_TRUE(c->GetScrollBar()->IsShown());
    const std::vector<uint32_t> first = Bar(c);
    ASSERT_NE(first, closed) << "the bar shows on the first opening";
    for (int line : {1, 2, 0}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(Click(c, 350, 281 + 15 * line + 7));  // a choice closes the list
        ASSERT_FALSE(c->IsExpanded());
        EXPECT_EQ(c->GetSelection(0), line);
        ASSERT_TRUE(Click(c, 350, 267));
        ASSERT_TRUE(c->IsExpanded());
        c->SetScrollPos(0.0f);
        c->UpdateScrollBar();
        EXPECT_EQ(Bar(c), first) << "the bar, not the frame, on top";
    }
}

}  // namespace
