// The HUD toolbar: geometry of its columns, levels added and cleared, the
// collapse and pin rules, clicks reaching the command target, and buttons
// that never outlive the toolbar's group slots.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Animator.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "platform/platform.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/DisplayableShell.h"
#include "shell/GolfToolBar.h"
#include "shell/ShellManager.h"

namespace {

// Takes the place of the game screen that owns a toolbar. GotoState stores each code it is given
// and reports success, so a test can read from codes which commands arrived and in what order.
class TargetScreen : public CAnimatedDisplayShell {
public:
    explicit TargetScreen(const RECT& r) : CAnimatedDisplayShell(r, 0) {}
    bool GotoState(int state) override {
        codes.push_back(state);
        return true;
    }
    std::vector<int> codes;
};

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override { Open(SCREENMODE_1024x768); }
    // Builds the whole scene for one screen mode. SetUp calls it for 1024 x 768; a test that wants
    // another mode calls TearDown first, then Open again.
    void Open(ScreenModeE mode) {
        CShellManager::ResetAll();
        ToolBarPinned = false;
        // The display in use is saved before the fixture's own one replaces it. Two Open calls
        // without a TearDown between them would save the fixture's display here, and the global
        // pointer would outlive it.
        previousDisplay = GetDisplay();
        SetDisplay(&display);
        ASSERT_EQ(display.SetMode(mode, BITDEPTH_32, true, true), S_OK);
        CRect all = display.FullScreenRect();
        app.SetRect(&all);
        // Play is repeated until the animator no longer reports a pause, so a pause that needs
        // more than one call to undo does not leak into the test.
        Animator* animator = CAnimationCommand().GetAnimator();
        while (animator->IsPaused()) animator->Play();
        // The owner is as wide as the screen but 600 high in every mode, which is why the expected
        // rows are counted from 600 and not from the screen height.
        RECT r{0, 0, all.Width(), 600};
        owner = new TargetScreen(r);
        app.AddChildAndStart(owner);
    }
    // Toolbars are locals of the test bodies, so they are gone before this runs and removes the
    // owner. The children leave while the fixture's display is still the current one.
    void TearDown() override {
        app.RemoveAllChildren();
        CShellManager::ResetAll();
        SetDisplay(previousDisplay);
        ToolBarPinned = false;
    }
    static int Top(ToolBarButton* b) { return b->GetRect()->top; }
    static int Left(ToolBarButton* b) { return b->GetRect()->left; }
    // The command ids of one level in index order, which is also top to bottom on the screen.
    static std::vector<int> Ids(const GolfToolBar& bar, int level) {
        std::vector<int> ids;
        for (int i = 0; i < bar.GetButtonCount(level); ++i) ids.push_back(bar.GetButton(level, i)->GetCommandId());
        return ids;
    }
    int ChildCount() {
        int n = 0;
        // GetNext moves p on and leaves it null after the last child, which ends the loop.
        for (POSITION p = owner->GetChildren()->GetHeadPosition(); p;) {
            owner->GetChildren()->GetNext(p);
            ++n;
        }
        return n;
    }

    // Members are destroyed in reverse order of declaration: app goes before display and kernel,
    // so keep those two above it.
    CGolfKernel kernel;
    CDisplay display;
    CDisplay* previousDisplay = nullptr;
    CAppShell app{nullptr};
    TargetScreen* owner = nullptr;
    CShellManager services;
};

// The lowest button ends 2 px above the bottom line: 600 - 2 - 26 = 572. Each button before it in
// the level stands one height of 26 further up, giving 546 and 520.
TEST_F(ToolBarTest, ColumnsGrowUpwardFromTheBottomLine) {
    GolfToolBar bar(owner, owner);
    EXPECT_EQ(bar.GetBottom(), 600) << "the owner's height";
    EXPECT_EQ(bar.GetButtonWidth(), 130);
    EXPECT_EQ(bar.GetButtonHeight(), 26);
    // Index -1 appends at the lower end, so each add pushes the earlier buttons up by one row.
    for (int id : {1, 2, 3}) ASSERT_TRUE(bar.AddButton(id, 0, -1));
    EXPECT_EQ(Top(bar.FindButton(1)), 520);
    EXPECT_EQ(Top(bar.FindButton(2)), 546);
    EXPECT_EQ(Top(bar.FindButton(3)), 572);
    EXPECT_EQ(*bar.FindButton(3)->GetRect(), (RECT{0, 572, 130, 598}));

    // An insert at the top moves nothing else.
    ASSERT_TRUE(bar.AddButton(4, 0, 0));
    EXPECT_EQ(Ids(bar, 0), (std::vector<int>{4, 1, 2, 3}));
    // Index 0 takes the free row above the column: 520 - 26 = 494.
    EXPECT_EQ(Top(bar.FindButton(4)), 494);
    EXPECT_EQ(Top(bar.FindButton(1)), 520);
    EXPECT_EQ(Top(bar.FindButton(3)), 572);

    // Later columns stand right of the first.
    ASSERT_TRUE(bar.AddButton(10, 1, -1));
    ASSERT_TRUE(bar.AddButton(20, 2, -1));
    // Columns are 135 apart, the button width of 130 plus a gap of 5, so the third starts at 270.
    EXPECT_EQ(Left(bar.FindButton(10)), 135);
    EXPECT_EQ(Left(bar.FindButton(20)), 270);
    EXPECT_EQ(Top(bar.FindButton(20)), 572);

    // Moving the origin shifts buttons that already exist. The lowest row becomes 500 - 28 = 472,
    // and the top of the column of four is 472 - 3 x 26 = 394. The columns start at 40, 40 + 135
    // and 40 + 270.
    bar.SetOrigin(40, 500);
    EXPECT_EQ(Left(bar.FindButton(4)), 40);
    EXPECT_EQ(Top(bar.FindButton(4)), 394);
    EXPECT_EQ(Left(bar.FindButton(10)), 175);
    EXPECT_EQ(Left(bar.FindButton(20)), 310);
    EXPECT_EQ(Top(bar.FindButton(20)), 472);
}

// One screen mode with the button size and label height expected for it. The values scale from
// 130, 26 and 10 at a width of 1024 and drop the fraction: at 1280 they are 162.5, 32.5 and 12.5,
// so 162, 32 and 12.
struct ScaleCase {
    ScreenModeE mode;
    int width, height, font;
};

TEST_F(ToolBarTest, SizesFollowTheScreenWidth) {
    // The labels are never smaller than 8 px (7.8 at 800 x 600, 6.25 at 640 x 480).
    for (const ScaleCase& c : {ScaleCase{SCREENMODE_1280x1024, 162, 32, 12}, ScaleCase{SCREENMODE_800x600, 101, 20, 8},
                               ScaleCase{SCREENMODE_1024x768, 130, 26, 10}}) {
        // SetUp or the previous round left a scene open, and it must be closed before the next
        // mode is set. The bars of the previous round are already destroyed, as they live inside
        // the loop body.
        TearDown();
        Open(c.mode);
        GolfToolBar bar(owner, owner);
        ShotSetupButtonBar shots(owner, owner);
        EXPECT_EQ(bar.GetButtonWidth(), c.width) << c.mode;
        EXPECT_EQ(bar.GetButtonHeight(), c.height) << c.mode;
        EXPECT_EQ(bar.GetFontSize(), c.font) << c.mode;
        EXPECT_EQ(shots.GetButtonWidth(), c.width) << c.mode;
        EXPECT_EQ(shots.GetButtonHeight(), c.height) << c.mode;
        ASSERT_TRUE(bar.AddButton(28201, 0, -1));
        EXPECT_EQ(bar.FindButton(28201)->GetLabel()->GetFont().height, c.font) << c.mode;
        // The picture fills the button once: its label is centred on it.
        EXPECT_EQ(bar.FindButton(28201)->GetFrame()->rect.Width(), c.width) << c.mode;
        EXPECT_EQ(bar.FindButton(28201)->GetFrame()->rect.Height(), c.height) << c.mode;
    }
}

TEST_F(ToolBarTest, ButtonsOfARebuiltBarSurviveTheOwnersUpdate) {
    // Every add and remove detaches and reattaches the earlier buttons.
    GolfToolBar bar(owner, owner);
    for (int id = 1; id <= 4; ++id) ASSERT_TRUE(bar.AddButton(id, 0, -1));
    // The second argument is a command id, not an index: this takes out button 2 and leaves 1, 3
    // and 4.
    bar.RemoveButtons(0, 2);
    ASSERT_TRUE(bar.AddButton(5, 0, -1));
    owner->Update();
    owner->Update();
    EXPECT_EQ(bar.GetButtonCount(0), 4);
    EXPECT_EQ(ChildCount(), 4);
    for (int id : {1, 3, 4, 5}) EXPECT_NE(bar.FindButton(id), nullptr) << id;
}

TEST_F(ToolBarTest, AddRefusesDuplicatesAndBadIndexes) {
    GolfToolBar bar(owner, owner);
    ASSERT_TRUE(bar.AddButton(7, 0, -1));
    ASSERT_TRUE(bar.AddButton(8, 1, -1));
    // The toolbar is opened first because a successful add collapses it; if a refused add did the
    // same, the check on level 0 below would fail.
    bar.Expand();
    EXPECT_FALSE(bar.AddButton(7, 2, -1)) << "an id on another level";
    EXPECT_FALSE(bar.AddButton(8, 1, -1));
    EXPECT_TRUE(bar.IsLevelOpen(0)) << "a refused add leaves the toolbar as it was, not even collapsed";
    EXPECT_FALSE(bar.AddButton(9, 3, -1));
    EXPECT_FALSE(bar.AddButton(9, -1, -1));
    // Level 0 holds one button, so index 1 is the last valid place and means append, as the
    // accepted add further down shows. Index 2 would leave a hole.
    EXPECT_FALSE(bar.AddButton(9, 0, 2)) << "past the end";
    EXPECT_EQ(bar.GetButtonCount(0), 1);
    EXPECT_EQ(bar.GetButtonCount(2), 0);
    // A level that does not exist counts as empty.
    EXPECT_EQ(bar.GetButtonCount(5), 0);
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_TRUE(bar.AddButton(9, 0, 1));
    EXPECT_FALSE(bar.IsExpanded()) << "a successful add collapses";
}

TEST_F(ToolBarTest, RemoveButtonsClearsTheLevelsToTheRight) {
    GolfToolBar bar(owner, owner);
    for (int id : {1, 2, 3}) bar.AddButton(id, 0, -1);
    for (int id : {11, 12}) bar.AddButton(id, 1, -1);
    bar.AddButton(21, 2, -1);
    // The mode serves as a marker: it goes back to 0 when level 0 is emptied and stays when only
    // later levels are cleared or level 0 keeps some buttons.
    bar.SetMenuMode(3);

    bar.RemoveButtons(1, -1);
    EXPECT_EQ(Ids(bar, 0), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bar.GetButtonCount(1), 0);
    EXPECT_EQ(bar.GetButtonCount(2), 0);
    EXPECT_EQ(bar.GetMenuMode(), 3) << "level 0 untouched";
    EXPECT_EQ(ChildCount(), 3) << "the removed buttons left the owner";

    // One id: the buttons above it move down, later levels are cleared.
    bar.AddButton(11, 1, -1);
    bar.RemoveButtons(0, 3);
    EXPECT_EQ(Ids(bar, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(Top(bar.FindButton(1)), 546);
    EXPECT_EQ(Top(bar.FindButton(2)), 572);
    EXPECT_EQ(bar.GetButtonCount(1), 0);
    EXPECT_EQ(bar.GetMenuMode(), 3);

    // An id the level lacks clears the level too.
    bar.RemoveButtons(0, 99);
    EXPECT_EQ(bar.GetButtonCount(0), 0);
    EXPECT_EQ(bar.GetMenuMode(), 0);
    EXPECT_EQ(ChildCount(), 0);

    bar.AddButton(5, 0, -1);
    bar.SetMenuMode(5);
    bar.RemoveButtons(0, -1);
    EXPECT_EQ(bar.GetButtonCount(0), 0);
    EXPECT_EQ(bar.GetMenuMode(), 0);
    // GetLevelSelection gives the address of the level's slot, hence the extra dereference. The
    // slot itself is null once the level is empty.
    EXPECT_EQ(*bar.GetLevelSelection(0), nullptr);
    bar.RemoveButtons(3, -1);  // no such level: nothing
}

TEST_F(ToolBarTest, ExpandCollapsePinAndHitTest) {
    GolfToolBar bar(owner, owner);
    bar.AddButton(1, 0, -1);
    bar.AddButton(2, 1, -1);
    // Inside the single button of level 0, which covers x 0 to 130 and y 572 to 598.
    POINT onButton{10, 590};
    EXPECT_FALSE(bar.IsExpanded());
    EXPECT_FALSE(bar.HitTest(&onButton)) << "a collapsed toolbar is never hit";
    EXPECT_TRUE(bar.FindButton(1)->IsHidden());
    EXPECT_TRUE(bar.FindButton(1)->IsDisabled());

    bar.Expand();
    EXPECT_TRUE(bar.IsLevelOpen(0));
    EXPECT_TRUE(bar.IsLevelOpen(1));
    EXPECT_FALSE(bar.IsLevelOpen(2)) << "an empty level stays closed";
    EXPECT_TRUE(bar.HitTest(&onButton));
    POINT away{500, 100};
    EXPECT_FALSE(bar.HitTest(&away));
    EXPECT_FALSE(bar.FindButton(1)->IsHidden());
    EXPECT_FALSE(bar.FindButton(1)->IsDisabled());

    // With the pin set, Collapse has no effect and the levels stay open.
    ToolBarPinned = true;
    bar.Collapse();
    EXPECT_TRUE(bar.IsExpanded());
    bar.AddButton(3, 2, -1);
    EXPECT_TRUE(bar.IsLevelOpen(0)) << "pinned: an add leaves the open flags";
    EXPECT_FALSE(bar.IsLevelOpen(2));
    EXPECT_TRUE(bar.FindButton(3)->IsHidden()) << "pinned: a closed level's new button does not show";
    EXPECT_TRUE(bar.FindButton(3)->IsDisabled());
    EXPECT_FALSE(bar.FindButton(1)->IsHidden()) << "the open level's buttons still show";
    // A level emptied and filled again under the pin (a new golfer's shot
    // types) stays closed and unseen until it is opened.
    bar.RemoveButtons(0, -1);
    bar.AddButton(4, 0, -1);
    // Clearing level 0 also cleared levels 1 and 2, so no level is open any more even though the
    // pin is still set.
    EXPECT_FALSE(bar.IsExpanded());
    EXPECT_TRUE(bar.FindButton(4)->IsHidden());
    bar.Expand();
    EXPECT_FALSE(bar.FindButton(4)->IsHidden());
    EXPECT_FALSE(bar.FindButton(4)->IsDisabled());
    // The pin has to go first, or this Collapse would be ignored like the earlier one.
    ToolBarPinned = false;
    bar.Collapse();
    EXPECT_FALSE(bar.IsExpanded());
}

TEST_F(ToolBarTest, MenuModeAndCommandTarget) {
    GolfToolBar bar(owner, owner);
    EXPECT_EQ(bar.GetMenuMode(), 0);
    EXPECT_EQ(bar.SetMenuMode(3), 3) << "the stored (new) mode";
    // Mode 6 is a query: it returns the stored 3 and changes nothing.
    EXPECT_EQ(bar.SetMenuMode(6), 3) << "6 only reads";
    EXPECT_EQ(bar.SetMenuMode(1), 1);

    TargetScreen other(RECT{0, 0, 10, 10});
    // The call returns the target it replaces, here the owner given to the constructor.
    EXPECT_EQ(bar.SetCommandTarget(&other), owner);
    bar.AddButton(28205, 0, -1);
    bar.Expand();
    ToolBarButton* b = bar.FindButton(28205);
    RECT* r = b->GetRect();
    // The press lands on the middle of the button, (65, 585), and is sent to the owner, so the way
    // from the owner to its child is tested too. The button-down message alone runs the command.
    MouseInput press{WM_LBUTTONDOWN, MK_LBUTTON, 0, PackedPoint{(r->left + r->right) / 2, (r->top + r->bottom) / 2}};
    EXPECT_TRUE(owner->OnMouse(&press));
    EXPECT_EQ(other.codes, (std::vector<int>{28205})) << "the click runs the id on the target";
    EXPECT_TRUE(owner->codes.empty());
    CString tip;
    POINT pt = press.point;
    EXPECT_FALSE(b->GetToolTip(&pt, tip));
}

// A button keeps the distance from its top edge to the owner's bottom, 600 - 572 = 28. When the
// owner grows to 700 the top follows to 672, while the left edge stays.
TEST_F(ToolBarTest, ButtonsKeepTheirDistanceFromTheOwnersBottom) {
    GolfToolBar bar(owner, owner);
    bar.AddButton(1, 0, -1);
    bar.AddButton(2, 1, -1);
    POINT at{0, 0};
    SIZE size{1024, 700};
    owner->Move(&at, &size);
    EXPECT_EQ(Top(bar.FindButton(1)), 672);
    EXPECT_EQ(Top(bar.FindButton(2)), 672);
    EXPECT_EQ(Left(bar.FindButton(2)), 135);
    EXPECT_EQ(bar.FindButton(1)->GetDistanceFromBottom(), 28);
}

// Two kinds of bar share one owner and each gives its button its own pair of pictures. In both
// pairs the pressed picture's number is one above the released one's.
TEST_F(ToolBarTest, ShotSetupBarUsesItsOwnPictures) {
    ShotSetupButtonBar shots(owner, owner);
    GolfToolBar menu(owner, owner);
    ASSERT_TRUE(shots.AddButton(25000, 0, -1));
    ASSERT_TRUE(menu.AddButton(28201, 0, -1));
    EXPECT_EQ(shots.FindButton(25000)->buttonInfo->downBitmap, 12025);
    EXPECT_EQ(shots.FindButton(25000)->buttonInfo->upBitmap, 12024);
    EXPECT_EQ(menu.FindButton(28201)->buttonInfo->downBitmap, 12027);
    EXPECT_EQ(menu.FindButton(28201)->buttonInfo->upBitmap, 12026);
}

TEST_F(ToolBarTest, ButtonsGoWithTheToolBarAndCurrentIsCleared) {
    {
        // Created on the heap so that the test can destroy the toolbar while the owner is still
        // alive.
        auto* bar = new GolfToolBar(owner, owner);
        CurrentToolBar = bar;
        bar->AddButton(1, 0, -1);
        bar->AddButton(2, 0, -1);
        bar->Expand();
        // Pressing a button enters it in its level's selection slot. That slot is part of the
        // toolbar, so the buttons must leave the owner when the toolbar is deleted.
        bar->FindButton(2)->SetState(BUTTONSTATE_DOWN);
        EXPECT_EQ(*bar->GetLevelSelection(0), bar->FindButton(2));
        delete bar;
        EXPECT_EQ(CurrentToolBar, nullptr);
        EXPECT_EQ(ChildCount(), 0) << "no button holds the freed group slot";
    }
    {
        // The owner deleting its children first: the toolbar forgets them.
        GolfToolBar bar(owner, owner);
        bar.AddButton(1, 0, -1);
        bar.AddButton(2, 1, -1);
        // The opposite order: the buttons go while the toolbar lives. It must drop its pointers to
        // them, or its own destructor at the end of the block would reach freed buttons.
        owner->RemoveAllChildren();
        EXPECT_EQ(bar.GetButtonCount(0), 0);
        EXPECT_EQ(bar.FindButton(2), nullptr);
    }
}

}  // namespace
