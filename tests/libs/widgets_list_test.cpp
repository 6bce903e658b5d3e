// List and drop-down widgets: lines, selection, scrolling and their rows on screen.
#include <string>
#include <vector>

#include "engine/AnimatedList.h"
#include "engine/ComboBoxInfo.h"
#include "engine/ListBoxInfo.h"
#include "platform/win_messages.h"
#include "widgets_fixture.h"

namespace {

using widgets_test::CountDiffering;
using widgets_test::CountLit;
using widgets_test::CountLitOutside;

constexpr int kRow = 20;

// A list of n lines "Line 0" .. in a rectangle of rows lines of 20 pixels.
struct ListSetup {
    ListSetup(int n, int rows)
        : info("", CRect(100, 100, 400, 100 + rows * kRow), 14, DT_SINGLELINE, 0xFFFFFF, TextInfo::kNoColor),
          list(&info) {
        info.SetLineOffset(kRow);
        for (int i = 0; i < n; ++i) list.AddString(("Line " + std::to_string(i)).c_str());
    }
    RECT Row(int r) const { return RECT{100, 100 + r * kRow, 400, 100 + (r + 1) * kRow}; }
    ListBoxInfo info;
    AnimatedList list;
};

TEST(WidgetLists, LinesAndTheirText) {
    ListBoxInfo info("Alpha\nBravo\r\nCharlie", CRect(0, 0, 200, 100), 12, 0, 0xFFFFFF, TextInfo::kNoColor);
    ASSERT_EQ(info.LineCount(), 3);
    EXPECT_STREQ(info.Line(1), "Bravo");
    EXPECT_STREQ(info.Line(2), "Charlie");
    AnimatedList list(&info);
    list.AddString("Delta");
    EXPECT_EQ(info.LineCount(), 4);
    CString all;
    EXPECT_STREQ(list.GetText(all), "Alpha\nBravo\r\nCharlie\nDelta");
    list.SetText("");
    EXPECT_EQ(info.LineCount(), 0);
    EXPECT_EQ(list.GetSelection(0), -1);
    EXPECT_EQ(info.GetLineOffset(), 0);
    EXPECT_GT(list.GetLineOffSet(), 0) << "without an offset, the font's line height";
    info.SetLineOffset(14);
    EXPECT_EQ(info.GetLineOffset(), 14);
    EXPECT_EQ(list.GetLineOffSet(), 14);
}

TEST(WidgetLists, ScrollingKeepsTheTopLineInRange) {
    ListSetup s(10, 4);
    EXPECT_EQ(s.list.GetTopLine(), 0);
    EXPECT_EQ(s.list.GetLastLine(), 4) << "one past the last line shown";
    EXPECT_FLOAT_EQ(s.list.ScrollPos(), 0.0f);

    EXPECT_TRUE(s.list.Scroll(3));
    EXPECT_EQ(s.list.GetTopLine(), 3);
    EXPECT_EQ(s.list.GetLastLine(), 7);
    EXPECT_FLOAT_EQ(s.list.ScrollPos(), 0.5f);

    EXPECT_TRUE(s.list.Scroll(100));
    EXPECT_EQ(s.list.GetTopLine(), 6) << "the last page ends at the last line";
    EXPECT_FLOAT_EQ(s.list.ScrollPos(), 1.0f);
    EXPECT_FALSE(s.list.Scroll(1));
    EXPECT_TRUE(s.list.Scroll(-100));
    EXPECT_EQ(s.list.GetTopLine(), 0);

    s.list.SetScrollPos(0.5f);
    EXPECT_EQ(s.list.GetTopLine(), 3);
    s.list.SetScrollPos(7.0f);
    EXPECT_EQ(s.list.GetTopLine(), 6);
    EXPECT_EQ(s.list.TopLine(-5), 0);
    EXPECT_EQ(s.list.TopLine(20), 6);
    EXPECT_EQ(s.list.LastLine(5), 2) << "line 5 becomes the last shown";
    EXPECT_EQ(s.list.LastLine(0), 0);
}

TEST(WidgetLists, ScrollPositionIsNegativeWhileEveryLineShows) {
    ListSetup s(3, 4);
    EXPECT_LT(s.list.ScrollPos(), 0.0f);
    EXPECT_FALSE(s.list.Scroll(1));
    s.list.AddString("Line 3");
    EXPECT_LT(s.list.ScrollPos(), 0.0f) << "exactly full";
    s.list.AddString("Line 4");
    EXPECT_FLOAT_EQ(s.list.ScrollPos(), 0.0f);
}

TEST(WidgetLists, SelectPicksTheLineUnderThePoint) {
    ListSetup s(10, 4);
    s.list.Scroll(2);
    EXPECT_TRUE(s.list.Select(100 + kRow + 5, 0)) << "second row shows line 3";
    EXPECT_EQ(s.list.GetSelection(0), 3);
    EXPECT_EQ(s.list.TotalSelected(), 1);
    CString text;
    EXPECT_STREQ(s.list.GetSelectedText(text, 0), "Line 3");
    EXPECT_FALSE(s.list.Select(100 + kRow + 5, 0)) << "the selected line again changes nothing";
    EXPECT_FALSE(s.list.Select(99, 0)) << "above the list";
    EXPECT_FALSE(s.list.Select(100 + 4 * kRow, 0)) << "below the list";
    EXPECT_EQ(s.list.GetSelection(0), 3);
    EXPECT_TRUE(s.list.Select(100, 0));
    EXPECT_EQ(s.list.GetSelection(0), 2);
    EXPECT_EQ(s.list.GetSelection(1), -1);
    EXPECT_STREQ(s.list.GetSelectedText(text, 1), "");

    EXPECT_TRUE(s.list.SetSelection(-1, true));
    EXPECT_EQ(s.list.TotalSelected(), 0);
    EXPECT_FALSE(s.list.SetSelection(-1, true)) << "nothing left to clear";

    ListSetup shortList(2, 4);
    EXPECT_FALSE(shortList.list.Select(100 + 3 * kRow, 0)) << "a row without a line";
    shortList.list.Disable(true);
    EXPECT_FALSE(shortList.list.Select(100, 0)) << "a disabled list selects nothing";
}

TEST(WidgetLists, SetSelectionCanScrollTheLineIntoView) {
    ListSetup s(10, 4);
    EXPECT_TRUE(s.list.SetSelection(8, false));
    EXPECT_EQ(s.list.GetTopLine(), 0);
    EXPECT_FALSE(s.list.SetSelection(8, true));
    EXPECT_EQ(s.list.GetTopLine(), 5);
    EXPECT_EQ(s.list.GetLastLine(), 9);
    EXPECT_TRUE(s.list.SetSelection(1, true));
    EXPECT_EQ(s.list.GetTopLine(), 1);
    EXPECT_TRUE(s.list.SetSelection(42, true)) << "no such line: the selection is cleared";
    EXPECT_EQ(s.list.GetSelection(0), -1);
    EXPECT_EQ(s.list.GetTopLine(), 1);
}

TEST(WidgetLists, MultiSelectTogglesAndExtends) {
    ListSetup s(10, 10);
    s.info.MultiSelect(true);
    auto y = [](int line) { return 100 + line * kRow + 1; };
    EXPECT_TRUE(s.list.Select(y(2), 0));
    EXPECT_TRUE(s.list.Select(y(5), MK_CONTROL));
    EXPECT_TRUE(s.list.Select(y(4), MK_CONTROL));
    ASSERT_EQ(s.list.TotalSelected(), 3);
    EXPECT_EQ(s.list.GetSelection(0), 2);
    EXPECT_EQ(s.list.GetSelection(1), 4);
    EXPECT_EQ(s.list.GetSelection(2), 5);
    EXPECT_TRUE(s.list.Select(y(5), MK_CONTROL)) << "Ctrl on a selected line unselects it";
    EXPECT_EQ(s.list.TotalSelected(), 2);
    EXPECT_TRUE(s.list.Select(y(7), MK_SHIFT)) << "Shift selects from the last line clicked";
    EXPECT_EQ(s.list.TotalSelected(), 3);
    EXPECT_EQ(s.list.GetSelection(0), 5);
    EXPECT_EQ(s.list.GetSelection(2), 7);

    s.info.MultiSelect(false);
    EXPECT_EQ(s.list.TotalSelected(), 1);
    EXPECT_TRUE(s.list.Select(y(1), MK_CONTROL));
    EXPECT_EQ(s.list.TotalSelected(), 1) << "a single-select list ignores Ctrl";
}

class WidgetListsDraw : public DisplayFixture {};

TEST_F(WidgetListsDraw, RowsAreDrawnInsideTheListOnly) {
    ListSetup s(3, 5);
    Animator animator;
    animator.AddAnimation(&s.list);
    EXPECT_FALSE(s.info.HasDrawn());
    ASSERT_TRUE(animator.UpdateAnimations());
    EXPECT_TRUE(s.info.HasDrawn());
    for (int r = 0; r < 3; ++r) EXPECT_GT(CountLit(Picture(), s.Row(r)), 10) << "row " << r;
    for (int r = 3; r < 5; ++r) EXPECT_EQ(CountLit(Picture(), s.Row(r)), 0) << "row " << r;
    EXPECT_EQ(CountLitOutside(Picture(), s.info.GetRect()), 0);
}

TEST_F(WidgetListsDraw, ScrollingAndSelectionChangeTheRows) {
    ListSetup s(10, 4);
    Animator animator;
    animator.AddAnimation(&s.list);
    animator.UpdateAnimations();
    platform::FrameBuffer top = Picture();

    s.list.Scroll(1);
    animator.UpdateAnimations();
    platform::FrameBuffer scrolled = Picture();
    EXPECT_GT(CountDiffering(top, scrolled, s.Row(0)), 0) << "row 0 now shows line 1";
    EXPECT_EQ(CountLit(scrolled, s.Row(4)), 0) << "only four rows are shown";
    EXPECT_EQ(CountLitOutside(scrolled, s.info.GetRect()), 0);

    s.list.Select(100 + kRow + 2, 0);  // line 2
    animator.UpdateAnimations();
    EXPECT_GT(CountDiffering(scrolled, Picture(), s.Row(1)), 100) << "the selected row is lit";
    EXPECT_EQ(CountDiffering(scrolled, Picture(), s.Row(0)), 0);
    EXPECT_EQ(CountDiffering(scrolled, Picture(), s.Row(2)), 0);
}

TEST_F(WidgetListsDraw, SelectedLinesUseTheLitColours) {
    ListSetup s(2, 2);
    s.info.SetTextColorOn(0x0000FF, TextInfo::kNoColor);   // red
    s.info.SetTextColorOff(0x00FF00, TextInfo::kNoColor);  // green
    s.list.SetSelection(1, false);
    Animator animator;
    animator.AddAnimation(&s.list);
    animator.UpdateAnimations();
    auto hasChannel = [&](const RECT& area, int shift) {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (((Picture().GetPixel(x, y) >> shift) & 0xFF) > 200) return true;
        return false;
    };
    EXPECT_TRUE(hasChannel(s.Row(0), 8)) << "normal line in green";
    EXPECT_FALSE(hasChannel(s.Row(0), 16));
    EXPECT_TRUE(hasChannel(s.Row(1), 16)) << "selected line in red";
    EXPECT_FALSE(hasChannel(s.Row(1), 8));
}

TEST_F(WidgetListsDraw, TabStopsPlaceColumns) {
    ListSetup s(0, 2);
    s.list.AddString("\tRight");
    s.info.AddTabStop(150);
    Animator animator;
    animator.AddAnimation(&s.list);
    animator.UpdateAnimations();
    EXPECT_EQ(CountLit(Picture(), RECT{100, 100, 249, 120}), 0) << "nothing before the stop";
    EXPECT_GT(CountLit(Picture(), RECT{250, 100, 400, 120}), 10);
}

// A record of the program's kind: overrides DrawLine and reads drawLine.
class RecordingList : public ListBoxInfo {
public:
    using ListBoxInfo::ListBoxInfo;
    std::vector<int> drawn;
    std::vector<DWORD> colours;
    std::vector<int> tops;

protected:
    void DrawLine(char* line, CRect where) override {
        drawn.push_back(drawLine);
        colours.push_back(color);
        tops.push_back(where.top);
        SetupDC(dc);
        textColor = color;
        DrawTextA(line, -1, &where, format);
    }
};

TEST_F(WidgetListsDraw, DerivedRecordsDrawEachVisibleLineThroughDrawLine) {
    RecordingList info("a\nb\nc\nd\ne", CRect(0, 0, 200, 60), 12, 0, 0xFFFFFF, TextInfo::kNoColor);
    info.SetLineOffset(20);
    info.SetTextColorOn(0x0000FF, TextInfo::kNoColor);
    info.SetTextColorOff(0xFFFFFF, TextInfo::kNoColor);
    AnimatedList list(&info);
    list.Scroll(1);
    list.SetSelection(2, false);
    Animator animator;
    animator.AddAnimation(&list);
    animator.UpdateAnimations();
    EXPECT_EQ(info.drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(info.tops, (std::vector<int>{0, 20, 40}));
    EXPECT_EQ(info.colours, (std::vector<DWORD>{0xFFFFFF, 0x0000FF, 0xFFFFFF}));
    EXPECT_EQ(info.drawLine, -1) << "only set while drawing";
    EXPECT_GT(CountLit(Picture(), RECT{0, 0, 200, 60}), 0);
}

TEST_F(WidgetListsDraw, ComboBoxShowsTheSelectionClosedAndTheListOpen) {
    CRect closed(100, 100, 300, 120), open(100, 120, 300, 220);
    ComboBoxInfo info("Easy\nMedium\nHard\nPro\nTour\nLegend", closed, open, 14, DT_SINGLELINE, 0xFFFFFF,
                      0xA2522B);
    info.SetLineOffset(kRow);
    AnimatedList combo(&info);
    Animator animator;
    animator.AddAnimation(&combo);

    EXPECT_FALSE(info.Expanded());
    EXPECT_LT(combo.ScrollPos(), 0.0f) << "a closed box has nothing to scroll";
    animator.UpdateAnimations();
    EXPECT_EQ(CountLit(Picture(), Picture().Bounds()), 0) << "no selection: the closed box is empty";

    combo.SetSelection(4, false);
    animator.UpdateAnimations();
    platform::FrameBuffer closedPicture = Picture();
    EXPECT_GT(CountLit(closedPicture, closed), 10);
    EXPECT_EQ(CountLitOutside(closedPicture, RECT{100, 100, 302, 122}), 0) << "text and its shadow only";

    info.Expand(true);
    EXPECT_TRUE(info.Expanded());
    EXPECT_EQ(info.GetRect(), open);
    EXPECT_GE(combo.ScrollPos(), 0.0f) << "six lines in five rows";
    EXPECT_LE(combo.GetTopLine(), 4);
    EXPECT_GT(combo.GetLastLine(), 4) << "the selection is in view";
    animator.UpdateAnimations();
    EXPECT_GT(CountLit(Picture(), open), 100);
    EXPECT_EQ(CountLit(Picture(), closed), CountLit(closedPicture, closed)) << "open: the box still shows the selection";

    EXPECT_TRUE(combo.Select(120 + 2, 0));
    info.Expand(false);
    EXPECT_EQ(info.GetRect(), closed);
    EXPECT_EQ(info.GetExpandedRect(), open);
    animator.UpdateAnimations();
    EXPECT_GT(CountDiffering(closedPicture, Picture(), closed), 0) << "the new selection shows";

    CRect narrower = open;
    narrower.right -= 10;
    info.SetExpandedRect(&narrower);
    EXPECT_EQ(info.GetExpandedRect(), narrower);
    EXPECT_EQ(info.GetRect(), closed);
}

}  // namespace
