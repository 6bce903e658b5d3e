// Scroll bar placements and repeat, list selection, double clicks, keys and
// groups, and the graphic list's marks.
#include <memory>
#include <string>
#include <vector>

#include "controls/ListBox.h"
#include "controls/ScrollBar.h"
#include "controls_fixture.h"
#include "engine/ListBoxInfo.h"
#include "platform/win_api.h"

namespace {

using controls_test::ControlsFixture;
using controls_test::Mouse;

// Puts the mouse buttons into the state GetAsyncKeyState reports.
void HoldLeftButton(bool down) {
    platform::PostInput(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

class ScrollListTest : public ControlsFixture {
protected:
    void TearDown() override {
        HoldLeftButton(false);
        ControlsFixture::TearDown();
    }
    ListBoxInfo* ListRecord(int lines, CRect r = CRect(100, 100, 300, 200), int lineOffset = 20) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
        lists.push_back(std::make_unique<ListBoxInfo>(text.c_str(), r, 14, 0, 0xFFFFFF, TextInfo::kNoColor));
        lists.back()->SetLineOffset(lineOffset);
        return lists.back().get();
    }
    template <class L>
    L* Attach(L* list) {
        screen->AttachControl(list, true);
        return list;
    }
    std::vector<std::unique_ptr<ListBoxInfo>> lists;
};

// ---- scroll bar ----------------------------------------------------------------------------

struct PlacementCase {
    int placement;
    RECT bounds;
    int trackLength;
    float thumbAt;
    RECT thumb;
};

TEST_F(ScrollListTest, PlacementsSizeTheBarAndPlaceTheThumb) {
    const CRect served(100, 100, 300, 300);
    const PlacementCase cases[] = {
        // vertical: length = 200 - 2 x 12 - 12 - 9; offset = trunc(155 p + 0.5) + 12
        {0, {100, 100, 112, 300}, 155, 0.5f, {102, 195, 112, 207}},
        {0, {100, 100, 112, 300}, 155, 0.0f, {102, 117, 112, 129}},
        {0, {100, 100, 112, 300}, 155, 1.0f, {102, 272, 112, 284}},
        {2, {320, 100, 332, 300}, 155, 0.5f, {322, 195, 332, 207}},
        // horizontal: length = width; offset = trunc(200 p + 0.5) - 5, kept on the bar
        {1, {100, 100, 300, 120}, 200, 0.5f, {195, 96, 203, 114}},
        {1, {100, 100, 300, 120}, 200, 0.0f, {100, 96, 108, 114}},
        {1, {100, 100, 300, 120}, 200, 1.0f, {292, 96, 300, 114}},
        {3, {100, 288, 300, 308}, 200, 0.5f, {195, 284, 203, 302}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.placement << " at " << c.thumbAt);
        CScrollBarShell bar(screen, screen, &served, c.placement, 0, nullptr, 0, 1.0f);
        EXPECT_EQ(*bar.GetRect(), c.bounds);
        EXPECT_EQ(bar.GetTrackLength(), c.trackLength);
        EXPECT_EQ(bar.IsVertical(), c.placement == 0 || c.placement == 2);
        EXPECT_EQ(bar.GetPosition(), -1.0f) << "a new bar is hidden";
        bar.PlaceThumb(c.thumbAt);
        EXPECT_EQ(bar.GetThumbRect(), c.thumb);
        EXPECT_EQ(bar.GetPosition(), c.thumbAt);
        // The grab point of the thumb maps back to its position.
        if (c.thumbAt == 0.5f) {
            float back = bar.PosFromPoint(c.thumb.left, c.thumb.top);
            EXPECT_NEAR(back, c.placement == 0 || c.placement == 2 ? 78.0f / 155.0f : 0.5f, 1e-6);
        }
    }
}

TEST_F(ScrollListTest, ScaleAndClampedPositions) {
    const CRect served(0, 0, 100, 300);
    CScrollBarShell bar(screen, screen, &served, 0, 0, nullptr, 0, 1.5f);
    EXPECT_EQ(*bar.GetRect(), (RECT{0, 0, 18, 300}));
    EXPECT_EQ(bar.GetTrackLength(), 300 - 36 - 18 - 9);
    EXPECT_EQ(bar.ClampedPosFromPoint(5, -50), 0.0f);
    EXPECT_EQ(bar.ClampedPosFromPoint(5, 900), 1.0f);
    EXPECT_LT(bar.PosFromPoint(5, -50), 0.0f);
    bar.PlaceThumb(-3.0f);
    EXPECT_EQ(bar.GetPosition(), -1.0f);
    EXPECT_EQ(bar.GetThumbRect(), (RECT{0, 0, 0, 0}));
}

TEST_F(ScrollListTest, ShowHideThroughTheOwnerAndDragWithinTheEnds) {
    const CRect served(100, 100, 300, 300);
    auto* bar = new CScrollBarShell(screen, screen, &served, 0, 0, nullptr, 0, 1.0f);
    bar->SetThumbPos(0.5f);
    EXPECT_TRUE(bar->IsStarted()) << "showing attaches the bar to its owner";
    EXPECT_TRUE(bar->IsShown());
    EXPECT_FALSE(bar->GetThumb()->IsHidden());
    bar->SetThumbPos(-1.0f);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(bar->GetThumb()->IsHidden());
    bar->SetThumbPos(0.5f);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(bar->GetThumbRect(), (RECT{102, 195, 112, 207}));

    // Grab the thumb, drag past the bottom: the position stops at 1.
    MouseInput press = Mouse(WM_LBUTTONDOWN, 105, 200, MK_LBUTTON);
    EXPECT_TRUE(bar->OnMouse(&press));
    EXPECT_TRUE(bar->IsDragging());
    screen->codes.clear();
    MouseInput drag = Mouse(WM_MOUSEMOVE, 105, 299, MK_LBUTTON);
    EXPECT_TRUE(bar->OnMouse(&drag));
    EXPECT_EQ(bar->GetPosition(), 1.0f);
    drag = Mouse(WM_MOUSEMOVE, 105, 101, MK_LBUTTON);
    EXPECT_TRUE(bar->OnMouse(&drag));
    EXPECT_EQ(bar->GetPosition(), 0.0f);
    MouseInput released = Mouse(WM_MOUSEMOVE, 105, 150, 0);
    EXPECT_TRUE(bar->OnMouse(&released));
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(screen->codes, (std::vector<int>{CTRL_SCROLL_TRACK, CTRL_SCROLL_TRACK, CTRL_SCROLL_RELEASE}));
    EXPECT_TRUE(Sounds().empty()) << "drag codes go without sound";
}

TEST_F(ScrollListTest, AHeldClickRepeatsFromUpdateWithoutBlocking) {
    platform::SetFixedStep(10);
    const CRect served(100, 100, 300, 300);
    auto* bar = new CScrollBarShell(screen, screen, &served, 0, 0, nullptr, 0, 1.0f);
    bar->SetThumbPos(0.0f);
    screen->codes.clear();

    // The up arrow lies before position 0: still a step up.
    MouseInput up = Mouse(WM_LBUTTONDOWN, 105, 107, MK_LBUTTON);
    EXPECT_TRUE(bar->OnMouse(&up));
    EXPECT_EQ(screen->codes, (std::vector<int>{CTRL_SCROLL_UP}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"interface 1"}));

    // A click on the track below the thumb, held: one step at once, nothing
    // for 500 ms, then one every 100 ms; the input call returns at once.
    screen->codes.clear();
    HoldLeftButton(true);
    MouseInput track = Mouse(WM_LBUTTONDOWN, 105, 250, MK_LBUTTON);
    EXPECT_TRUE(bar->OnMouse(&track));
    EXPECT_TRUE(bar->IsRepeating());
    EXPECT_EQ(screen->codes, (std::vector<int>{CTRL_SCROLL_DOWN}));
    platform::AdvanceClock(490);
    bar->Update();
    EXPECT_EQ(screen->codes.size(), 1u);
    platform::AdvanceClock(10);
    bar->Update();
    EXPECT_EQ(screen->codes.size(), 2u);
    bar->Update();
    EXPECT_EQ(screen->codes.size(), 2u) << "at most one step per 100 ms";
    platform::AdvanceClock(100);
    bar->Update();
    EXPECT_EQ(screen->codes, (std::vector<int>{CTRL_SCROLL_DOWN, CTRL_SCROLL_DOWN, CTRL_SCROLL_DOWN}));
    EXPECT_EQ(Sounds().size(), 2u) << "repeated steps are silent";

    HoldLeftButton(false);
    platform::AdvanceClock(1000);
    bar->Update();
    EXPECT_FALSE(bar->IsRepeating());
    EXPECT_EQ(screen->codes.size(), 3u);
}

TEST_F(ScrollListTest, HorizontalSliderGroupHoverAndStepCodes) {
    CScrollBarShell* group[2] = {};
    const CRect line1(100, 100, 300, 120), line2(100, 200, 300, 220);
    group[0] = new CScrollBarShell(screen, screen, &line1, 1, 0, group, 2, 1.0f);
    group[1] = new CScrollBarShell(screen, screen, &line2, 1, 0, group, 2, 1.0f);
    group[0]->SetThumbPos(0.5f);
    group[1]->SetThumbPos(0.5f);
    EXPECT_EQ(group[0]->GetUpArrow(), nullptr);
    // Hovering the second slider's thumb lights it and puts the first one's up.
    group[0]->GetThumb()->SetButtonState(BUTTONSTATE_DOWN);
    MouseInput hover = Mouse(WM_MOUSEMOVE, 198, 205);
    group[1]->OnMouse(&hover);
    EXPECT_EQ(group[1]->GetThumb()->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_EQ(group[0]->GetThumb()->GetButtonState(), BUTTONSTATE_UP);

    screen->codes.clear();
    MouseInput left = Mouse(WM_LBUTTONDOWN, 120, 110, MK_LBUTTON);
    MouseInput right = Mouse(WM_LBUTTONDOWN, 280, 110, MK_LBUTTON);
    group[0]->OnMouse(&left);
    group[0]->OnMouse(&right);
    EXPECT_EQ(screen->codes, (std::vector<int>{CTRL_SCROLL_LEFT, CTRL_SCROLL_RIGHT}));
}

// ---- list boxes --------------------------------------------------------------------------

struct ListClickCase {
    const char* what;
    uint32_t message;
    int line;             // line clicked
    int doubleClickCode;  // the screen's choice
    std::vector<int> codes;
    int selectionAfter;
};

TEST_F(ScrollListTest, ClicksSelectAndNotify) {
    const ListClickCase cases[] = {
        {"click selects", WM_LBUTTONDOWN, 2, 0, {700}, 2},
        {"double click without a code selects", WM_LBUTTONDBLCLK, 3, 0, {700}, 3},
        {"double click with a code only notifies", WM_LBUTTONDBLCLK, 3, 701, {701}, 1},
        {"click on the selected line is quiet", WM_LBUTTONDOWN, 1, 0, {}, 1},
        {"wheel does nothing", WM_MOUSEWHEEL, 2, 0, {}, 1},
    };
    for (const ListClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* list = Attach(new CListBoxShell(screen, ListRecord(4), 700, 0, nullptr, 1.0f));
        list->SetSelection(1, false);
        list->doubleClickCode = c.doubleClickCode;
        screen->codes.clear();
        MouseInput m = Mouse(c.message, 150, 100 + 20 * c.line + 5, c.message == WM_MOUSEWHEEL ? 0 : MK_LBUTTON);
        EXPECT_EQ(list->OnMouse(&m), c.message != WM_MOUSEWHEEL);
        EXPECT_EQ(screen->codes, c.codes);
        EXPECT_EQ(list->GetSelection(0), c.selectionAfter);
        screen->DetachControl(list, true);
    }
}

TEST_F(ScrollListTest, SelectDisabledOrListDisabledSelectsNothing) {
    auto* list = Attach(new CListBoxShell(screen, ListRecord(4), 700, 0, nullptr, 1.0f));
    list->EnableSelect(false);
    MouseInput m = Mouse(WM_LBUTTONDOWN, 150, 145, MK_LBUTTON);
    EXPECT_TRUE(list->OnMouse(&m));
    EXPECT_EQ(list->GetSelection(0), -1);
    list->EnableSelect(true);
    list->Disable();
    EXPECT_FALSE(list->OnMouse(&m));
    EXPECT_TRUE(screen->codes.empty());
}

TEST_F(ScrollListTest, TheBarFollowsTheListAndScrollsIt) {
    auto* list = Attach(new CListBoxShell(screen, ListRecord(12), 700, 0, nullptr, 1.0f));
    CScrollBarShell* bar = list->GetScrollBar();
    EXPECT_EQ(*bar->GetRect(), (RECT{320, 100, 332, 200})) << "right of the list, 20 pixels away";
    EXPECT_EQ(bar->GetPosition(), 0.0f) << "12 lines in 5 rows: the bar shows";
    EXPECT_TRUE(bar->IsShown());

    EXPECT_TRUE(screen->GotoState(0));
    list->GotoState(CTRL_SCROLL_DOWN);
    EXPECT_EQ(list->GetTopLine(), 1);
    EXPECT_NEAR(bar->GetPosition(), 1.0f / 7.0f, 1e-6);
    bar->PlaceThumb(1.0f);
    list->GotoState(CTRL_SCROLL_RELEASE);
    EXPECT_EQ(list->GetTopLine(), 7);

    list->EnableScrollBar(false);
    list->UpdateScrollBar();
    EXPECT_FALSE(bar->IsShown());
    list->EnableScrollBar(true);
    list->SetText("one\ntwo");
    list->UpdateScrollBar();
    EXPECT_FALSE(bar->IsShown()) << "nothing to scroll: hidden";

    // Hiding the list hides the bar and keeps the bar's saved disabled flag.
    list->SetText("a\nb\nc\nd\ne\nf\ng");
    list->UpdateScrollBar();
    bar->SetSavedDisabled(true);
    screen->HideControl(list);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(bar->GetSavedDisabled());
}

struct KeyCase {
    const char* what;
    bool mouseOver;
    uint32_t message;
    uint32_t key;
    bool taken;
    int topLine;
};

TEST_F(ScrollListTest, ArrowKeysScrollOnlyUnderTheMouse) {
    const KeyCase cases[] = {
        {"down under the mouse", true, WM_KEYDOWN, VK_DOWN, true, 3},
        {"up under the mouse", true, WM_KEYDOWN, VK_UP, true, 1},
        {"down elsewhere", false, WM_KEYDOWN, VK_DOWN, false, 2},
        {"key up", true, WM_KEYUP, VK_DOWN, false, 2},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* list = Attach(new CListBoxShell(screen, ListRecord(12), 700, 0, nullptr, 1.0f));
        list->TopLine(2);
        MouseInput move = Mouse(WM_MOUSEMOVE, c.mouseOver ? 150 : 600, 150);
        EXPECT_EQ(list->OnMouse(&move), c.mouseOver);
        KeyInput key{c.message, 0, c.key};
        EXPECT_EQ(list->OnKey(&key), c.taken);
        EXPECT_EQ(list->GetTopLine(), c.topLine);
        screen->DetachControl(list, true);
    }
}

TEST_F(ScrollListTest, CtrlCCopiesTheSelectedLine) {
    auto* list = Attach(new CListBoxShell(screen, ListRecord(4), 700, 0, nullptr, 1.0f));
    list->SetSelection(2, false);
    list->SetMouseOver(true);
    KeyInput copy{WM_CHAR, 0, 3};
    list->OnKey(&copy);
    CString pasted;
    CAnimatedControlShell::PasteFromClipboard(pasted);
    EXPECT_STREQ(static_cast<const char*>(pasted), "line 2");
}

TEST_F(ScrollListTest, AGroupKeepsOneSelection) {
    CListBoxShell* current = nullptr;
    auto* a = Attach(new CListBoxShell(screen, ListRecord(4), 700, 0, &current, 1.0f));
    auto* b = Attach(new CListBoxShell(screen, ListRecord(4, CRect(400, 100, 600, 200)), 710, 0, &current, 1.0f));
    a->OnFocus(true);
    a->SetSelection(1, false);
    EXPECT_EQ(current, a);

    // A click on b focuses it first (as the screen does), then selects.
    MouseInput click = Mouse(WM_LBUTTONDOWN, 450, 125, MK_LBUTTON);
    screen->SetFocus(b);
    b->OnMouse(&click);
    EXPECT_EQ(current, b);
    EXPECT_EQ(a->GetSelection(0), -1) << "the other list's selection is cleared";
    EXPECT_EQ(b->GetSelection(0), 1);

    b->Disable();
    a->OnFocus(true);
    EXPECT_EQ(current, a);
    b->Enable();
    screen->DetachControl(a, true);
    EXPECT_EQ(current, nullptr) << "a deleted list leaves the group";
}

// ---- graphic list ----------------------------------------------------------------------------

TEST_F(ScrollListTest, MarksPastAHundredLines) {
    auto* list = Attach(new CGraphicListBoxShell(screen, ListRecord(0), 720, 2769, 2770, 16, 20, 0, 0, nullptr,
                                                 1.0f));
    EXPECT_EQ(list->GetVisibleSlots(), 5);
    EXPECT_EQ(list->GetMarkCapacity(), 100);
    for (int i = 0; i < 150; ++i) list->AddString(("entry " + std::to_string(i)).c_str());
    EXPECT_EQ(list->GetLineCount(), 150);
    EXPECT_EQ(list->GetMarkCapacity(), 200);

    struct MarkCase {
        int line;
        int mark;
    };
    const MarkCase reads[] = {{0, 1}, {99, 1}, {100, 1}, {149, 1}, {155, 1}, {199, 1}, {200, -1}, {-1, -1}};
    for (const MarkCase& c : reads) EXPECT_EQ(list->GetLineMark(c.line), c.mark) << "line " << c.line;

    EXPECT_TRUE(list->UnmarkLine(120));
    EXPECT_EQ(list->GetLineMark(120), 0);
    EXPECT_TRUE(list->MarkLine(120));
    EXPECT_EQ(list->GetLineMark(120), 1);
    EXPECT_FALSE(list->UnmarkLine(150)) << "not a line yet";
    EXPECT_FALSE(list->MarkLine(-1));
    list->ToggleLineMark(130);
    list->ToggleLineMark(150);
    EXPECT_EQ(list->GetLineMark(130), 0);
    EXPECT_EQ(list->GetLineMark(150), 1);

    // Scrolled down to line 128, the slots show the marks of the lines shown.
    list->TopLine(128);
    list->RefreshLineIcons();
    EXPECT_EQ(list->GetSlotState(0), 0);
    EXPECT_EQ(list->GetSlotState(2), 1) << "line 130 is unmarked";

    list->Clear("x");
    EXPECT_EQ(list->GetLineCount(), 150) << "only \"\" clears";
    list->Clear("");
    EXPECT_EQ(list->GetLineCount(), 0);
    EXPECT_EQ(list->GetLineMark(130), 0) << "the marks stay";
    EXPECT_EQ(list->GetSlotState(0), -1);
}

TEST_F(ScrollListTest, AClickOnARightIconSelectsTogglesAndNotifies) {
    auto* list = Attach(new CGraphicListBoxShell(screen, ListRecord(0), 720, 2769, 2770, 16, 20, 1, 0, nullptr,
                                                 1.0f));
    for (int i = 0; i < 3; ++i) list->AddString(("entry " + std::to_string(i)).c_str());
    list->RefreshLineIcons();
    EXPECT_EQ(list->GetIconOrigin().x, 284);
    EXPECT_EQ(list->GetSlotState(1), 0);

    MouseInput onIcon = Mouse(WM_LBUTTONDOWN, 290, 125, MK_LBUTTON);
    EXPECT_TRUE(list->OnMouse(&onIcon));
    EXPECT_FALSE(list->TakeMarkClicked()) << "mark clicks are off by default";
    EXPECT_EQ(list->GetLineMark(1), 1);

    list->EnableMarkClick(true);
    list->SetSelection(-1, false);
    screen->codes.clear();
    EXPECT_TRUE(list->OnMouse(&onIcon));
    EXPECT_EQ(list->GetSelection(0), 1);
    EXPECT_EQ(list->GetLineMark(1), 0);
    EXPECT_EQ(list->GetSlotState(1), 1) << "the unmarked icon shows";
    EXPECT_EQ(screen->codes, (std::vector<int>{720, 720})) << "select code, then mark code";
    EXPECT_TRUE(list->TakeMarkClicked());
    EXPECT_FALSE(list->TakeMarkClicked());

    // A double click on the icon column reaches neither the selection nor the marks.
    screen->codes.clear();
    MouseInput dbl = Mouse(WM_LBUTTONDBLCLK, 290, 145, MK_LBUTTON);
    list->OnMouse(&dbl);
    EXPECT_EQ(list->GetSelection(0), 1);
    EXPECT_TRUE(screen->codes.empty());

    screen->HideControl(list);
    EXPECT_EQ(list->GetSlotState(0), -1);
}

}  // namespace
