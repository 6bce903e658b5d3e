// The button family: clicks, states, radio groups, check boxes, hover
// buttons, push buttons, calendar days, sliding buttons, and a screen of
// buttons drawn into the picture.
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "controls_fixture.h"
#include "engine/Animate.h"

namespace {

using controls_test::CountGreen;
using controls_test::ControlsFixture;
using controls_test::Mouse;

// The helpers build mouse messages from a control's current rectangle and hand them straight to
// its OnMouse. The tests then check the button state, the codes the screen was notified of and the
// sounds played. Codes and sounds pile up over a test, so a later expectation lists the earlier
// entries too, as in {500, 777}.
class ButtonsTest : public ControlsFixture {
protected:
    // Returns the pointer with its own type, so a test can create, attach and keep a button in one
    // expression and still call the methods of the derived class. Passing false for visible
    // attaches it hidden.
    template <class B>
    B* Attach(B* button, bool visible = true) {
        screen->AttachControl(button, visible);
        return button;
    }
    // A press in the middle of a control, delivered as the screen delivers it.
    bool Press(CShell* c, uint32_t message = WM_LBUTTONDOWN) {
        // The rectangle is read at each call, so the press follows a button that has moved. A
        // button at 300, 200, 400, 230 is hit at (350, 215). The same helper serves double clicks
        // and releases through the message argument.
        RECT* r = c->GetRect();
        MouseInput m = Mouse(message, (r->left + r->right) / 2, (r->top + r->bottom) / 2, MK_LBUTTON);
        return c->OnMouse(&m);
    }
    // Only this control is told of the move. A test that moves over one button and then another
    // sends the first no leaving message unless it calls MoveAway itself.
    bool MoveOver(CShell* c) {
        RECT* r = c->GetRect();
        MouseInput m = Mouse(WM_MOUSEMOVE, (r->left + r->right) / 2, (r->top + r->bottom) / 2);
        return c->OnMouse(&m);
    }
    bool MoveAway(CShell* c) {
        // The point must lie outside the rectangle of any button passed in. The nearest one in use
        // ends at 750, 580, so a new test should keep its buttons clear of (790, 590).
        MouseInput m = Mouse(WM_MOUSEMOVE, 790, 590);
        return c->OnMouse(&m);
    }
    int CountSound(const std::string& what) const {
        int n = 0;
        // The comparison adds 0 or 1 and matches the whole string, so "interface 4" does not count
        // "interface 5".
        for (const std::string& s : Sounds()) n += s == what;
        return n;
    }
};

TEST_F(ButtonsTest, APlainButtonTakesItsRecordsPlaceAndNotifiesItsId) {
    // The label is made at 0, 0 on purpose: the rectangle check below then shows that the
    // constructor moved it onto the button.
    TextInfo* label = Label("Play", 0, 0);
    auto* b = Attach(new CButtonShell(screen, Record(29005, 300, 200), nullptr, label, true, 1.0f));
    EXPECT_EQ(*b->GetRect(), (RECT{300, 200, 400, 230}));
    EXPECT_EQ(label->GetRect(), CRect(300, 200, 400, 230)) << "the label covers the button";
    EXPECT_EQ(b->GetClickSound(), ISOUND_BUTTON_CLICK);
    EXPECT_TRUE(b->IsShown());
    EXPECT_TRUE(animator->Contains(b)) << "the widget is drawn by the screen's animations";

    EXPECT_TRUE(Press(b));
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_EQ(screen->codes, (std::vector<int>{29005}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"interface 5"}));
    EXPECT_EQ(screen->GetFocus(), b) << "a button that goes down takes the focus";

    // It stays down; a further press notifies again.
    EXPECT_TRUE(Press(b));
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_EQ(screen->codes, (std::vector<int>{29005, 29005}));

    EXPECT_FALSE(b->AutoDelete(true)) << "the animator never deletes a control's widget";
}

TEST_F(ButtonsTest, DoubleClickCodeOrClick) {
    auto* b = Attach(new CButtonShell(screen, Record(500, 10, 10), nullptr, nullptr, true, 1.0f));
    EXPECT_TRUE(Press(b, WM_LBUTTONDBLCLK));
    EXPECT_EQ(screen->codes, (std::vector<int>{500})) << "without a code a double click is a click";
    b->SetDoubleClickCode(777);
    // The first double click was handled as a click and left the button down. It is put up again
    // so that the last check can tell that the code path leaves the state alone.
    b->SetState(BUTTONSTATE_UP);
    EXPECT_TRUE(Press(b, WM_LBUTTONDBLCLK));
    // The press sends 777 in place of 500, not in addition to it.
    EXPECT_EQ(screen->codes, (std::vector<int>{500, 777}));
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_UP) << "the double-click code changes no state";
}

TEST_F(ButtonsTest, ToggleAndIgnoreRepeat) {
    auto* t = Attach(new CButtonShell(screen, Record(600, 10, 10), nullptr, nullptr, true, 1.0f));
    t->SetToggle(true);
    // A toggle notifies on the way down and on the way up, so two presses give two codes although
    // the button ends where it began.
    Press(t);
    EXPECT_EQ(t->GetButtonState(), BUTTONSTATE_DOWN);
    Press(t);
    EXPECT_EQ(t->GetButtonState(), BUTTONSTATE_UP);
    EXPECT_EQ(screen->codes, (std::vector<int>{600, 600}));

    auto* r = Attach(new CButtonShell(screen, Record(601, 10, 50), nullptr, nullptr, true, 1.0f));
    // Unlike the plain button, which notifies again while down, this one lets only the first press
    // through. The second still returns true, so the caller sees the message as handled.
    r->SetIgnoreRepeatClick(true);
    Press(r);
    EXPECT_TRUE(Press(r)) << "taken, but nothing happens";
    EXPECT_EQ(screen->codes, (std::vector<int>{600, 600, 601}));
}

TEST_F(ButtonsTest, RadioGroupKeepsOneMemberDown) {
    // The members share this cell by address and write the down button into it, so reading it
    // tells which member is down. It starts null and is filled by the member that begins down.
    CButtonShell* group = nullptr;
    auto* a = Attach(new CRadioButtonShell(screen, Record(10, 10, 10, 100, 30, BUTTONSTATE_DOWN), &group, nullptr, 1.0f));
    auto* b = Attach(new CRadioButtonShell(screen, Record(11, 10, 50), &group, nullptr, 1.0f));
    auto* c = Attach(new CRadioButtonShell(screen, Record(12, 10, 90), &group, nullptr, 1.0f));
    EXPECT_EQ(group, a) << "the member whose record starts down";
    EXPECT_TRUE(a->IsChecked());

    Press(b);
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(a->IsChecked());
    EXPECT_EQ(group, b);
    // Only the pressed member notifies: releasing a adds no code 10.
    EXPECT_EQ(screen->codes, (std::vector<int>{11}));
    EXPECT_EQ(Sounds().size(), 1u);

    // Pressing the down member does nothing at all.
    Press(b);
    EXPECT_EQ(screen->codes, (std::vector<int>{11}));
    EXPECT_EQ(Sounds().size(), 1u);

    // The screen may set a member down itself.
    c->SetState(BUTTONSTATE_DOWN);
    // Setting the state from code goes through the same group handling as a press: the cell moves
    // to c and b is released.
    EXPECT_EQ(group, c);
    EXPECT_FALSE(b->IsChecked());
    int down = 0;
    // Each IsChecked adds 0 or 1, so the sum is the number of members down.
    for (auto* m : {a, b, c}) down += m->IsChecked();
    EXPECT_EQ(down, 1);

    // A member that goes away leaves the group cell empty, not dangling.
    screen->DetachControl(c, true);
    // The detached button was the one the cell pointed to, which is the case where a stale pointer
    // could remain.
    EXPECT_EQ(group, nullptr);
}

TEST_F(ButtonsTest, DisablingADownRadioButtonDrawsItDisabledDown) {
    CButtonShell* group = nullptr;
    TextInfo* label = Label("Stroke play", 10, 10);
    auto* a = Attach(new CRadioButtonShell(screen, Record(10, 10, 10, 100, 30, BUTTONSTATE_DOWN), &group, label, 1.0f));
    a->Disable();
    // Being down survives disabling as a state of its own, and IsChecked counts it as checked.
    // That is how Enable can return to down instead of up.
    EXPECT_EQ(a->GetButtonState(), BUTTONSTATE_DISABLED_DOWN);
    EXPECT_TRUE(a->IsChecked());
    EXPECT_TRUE(label->IsDisabled());
    // False means the press was not taken, unlike an ignored repeat click, which returns true.
    EXPECT_FALSE(Press(a)) << "a disabled button ignores clicks";
    EXPECT_TRUE(screen->codes.empty());
    a->Enable();
    EXPECT_EQ(a->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_FALSE(label->IsDisabled());
}

TEST_F(ButtonsTest, DisableWhileHiddenTakesEffectAtTheNextShow) {
    auto* b = Attach(new CButtonShell(screen, Record(20, 10, 10), nullptr, nullptr, true, 1.0f), false);
    EXPECT_FALSE(b->IsShown());
    b->Disable();
    EXPECT_FALSE(b->IsDisabled()) << "only the wish is stored";
    // IsDisabled reports the state in force and GetSavedDisabled the stored wish. Code that
    // disables a hidden button must not expect IsDisabled to change before the next show.
    EXPECT_TRUE(b->GetSavedDisabled());
    screen->ShowControl(b);
    EXPECT_TRUE(b->IsShown());
    EXPECT_TRUE(b->IsDisabled());
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DISABLED_UP);

    // Hiding keeps the state for the next show; enabling while hidden too.
    screen->HideControl(b);
    EXPECT_TRUE(b->IsHidden());
    b->Enable();
    // The same delay holds the other way: the button stays disabled until ShowControl applies the
    // stored wish.
    EXPECT_TRUE(b->IsDisabled());
    screen->ShowControl(b);
    EXPECT_FALSE(b->IsDisabled());
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_UP);
    EXPECT_FALSE(b->IsHidden());
}

TEST_F(ButtonsTest, CheckBoxFlipsOnEveryPressWithoutAGroup) {
    CRect rect(100, 100, 300, 121);
    TextInfo* label = Label("Gimmes", 0, 0, 200, 21);
    auto* box = Attach(new CheckBoxShell(screen, 0x12345, &rect, BUTTONSTATE_UP, nullptr, label, 11201, 11200, 1.0f));
    EXPECT_EQ(*box->GetRect(), (RECT{100, 100, 300, 121}));
    // 0x12345 loses its top digit and becomes 0x2345. The codes checked further down carry the
    // shortened id as well.
    EXPECT_EQ(box->GetId(), 0x2345u) << "the id is kept to 16 bits";
    EXPECT_EQ(label->format, 36u);
    // The label starts 18 to the right of the control, 100 + 18 = 118, and keeps the control's
    // right edge at 300. Its width therefore shrinks from 200 to 182.
    EXPECT_EQ(label->GetRect(), CRect(118, 100, 300, 121)) << "the label sits right of the box, inside the control";
    // The picture covers the control and holds the box alone at its left,
    // centred up and down: nothing of it under the label.
    EXPECT_EQ(box->GetFrame()->CPos().x, 100.0f);
    EXPECT_EQ(box->GetFrame()->CPos().y, 100.0f);

    for (int i = 1; i <= 4; ++i) {
        Press(box);
        // The box starts up, so odd presses leave it checked and even ones clear it.
        EXPECT_EQ(box->IsChecked(), i % 2 == 1) << "press " << i;
    }
    // The round brackets make four copies of 0x2345, one for each press. Braces would make a list
    // of the two values 4 and 0x2345.
    EXPECT_EQ(screen->codes, (std::vector<int>(4, 0x2345)));

    // Moving places the parts again.
    POINT at{200, 300};
    SIZE size{200, 21};
    box->Move(&at, &size);
    // The same 18 offset applies from the new corner: 200 + 18 = 218, with the right edge at 200 +
    // 200 = 400.
    EXPECT_EQ(label->GetRect(), CRect(218, 300, 400, 321));
    EXPECT_EQ(box->GetFrame()->CPos().x, 200.0f);
    EXPECT_EQ(box->GetFrame()->CPos().y, 300.0f);
}

TEST_F(ButtonsTest, CheckBoxesInAGroupBehaveAsRadioButtons) {
    CButtonShell* group = nullptr;
    CRect r1(10, 10, 100, 30), r2(10, 40, 100, 60);
    // Passing a group cell changes the press from flipping to choosing: here a second press on the
    // down box neither clears it nor notifies.
    auto* a = Attach(new CheckBoxShell(screen, 1, &r1, BUTTONSTATE_DOWN, &group, nullptr, 11201, 11200, 1.0f));
    auto* b = Attach(new CheckBoxShell(screen, 2, &r2, BUTTONSTATE_UP, &group, nullptr, 11201, 11200, 1.0f));
    Press(b);
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(a->IsChecked());
    Press(b);
    EXPECT_TRUE(b->IsChecked()) << "the down member stays down";
    EXPECT_EQ(screen->codes, (std::vector<int>{2}));
}

TEST_F(ButtonsTest, IconButtonFlipsEvenInAGroup) {
    CButtonShell* group = nullptr;
    CRect r1(10, 10, 200, 40), r2(10, 50, 200, 80);
    TextInfo* labelA = Label("Sunny", 0, 0, 190, 30);
    TextInfo* labelB = Label("Custom", 0, 0, 190, 30);
    auto* a = Attach(new LeftIconBtnShell(screen, 1, &r1, 12000, 24, 20, BUTTONSTATE_DOWN, labelA, &group, 1.0f));
    auto* b = Attach(new LeftIconBtnShell(screen, 2, &r2, 12000, 24, 20, BUTTONSTATE_UP, labelB, &group, 1.0f));
    // The icon is 20 high in a control 30 high, so it sits 5 below the top edge at 10, which gives
    // 15.
    EXPECT_EQ(a->GetFrame()->CPos().y, 15.0f) << "(30 - 20) / 2 below the top";
    // The icon is one picture up and down: the down button's label is highlighted.
    EXPECT_TRUE(labelA->IsHighlighted());
    EXPECT_FALSE(labelB->IsHighlighted());
    // Pressing the down member releases it and leaves the group with nobody down, which a radio
    // button or a grouped check box does not allow.
    Press(a);
    EXPECT_FALSE(a->IsChecked());
    EXPECT_FALSE(labelA->IsHighlighted());
    Press(a);
    EXPECT_TRUE(a->IsChecked());
    Press(b);
    EXPECT_TRUE(b->IsChecked());
    EXPECT_FALSE(a->IsChecked());
    EXPECT_TRUE(labelB->IsHighlighted());
    EXPECT_FALSE(labelA->IsHighlighted()) << "the released member loses its look";
    // Each of the three presses notifies once. The release of a caused by pressing b adds nothing.
    EXPECT_EQ(screen->codes, (std::vector<int>{1, 1, 2}));
}

TEST_F(ButtonsTest, HighlightButtonLightsOnHoverAndNotifiesOnPress) {
    auto* b = Attach(new CHighlightBtnShell(screen, Record(29001, 300, 500), nullptr, nullptr, 1.0f));
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_UP);
    MoveOver(b);
    // Being lit is the down state itself, so a hover changes what GetButtonState returns before
    // any press.
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"interface 4"}));
    MoveOver(b);
    EXPECT_EQ(CountSound("interface 4"), 1) << "once per lighting";
    MoveAway(b);
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_UP) << "no group: dark again";

    MoveOver(b);
    EXPECT_TRUE(Press(b));
    // The button was already down from the hover, and the press still notifies. Skipping presses
    // on a down button would make it deaf to a mouse that has just lit it.
    EXPECT_EQ(screen->codes, (std::vector<int>{29001}));
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DOWN) << "the press leaves it lit";
    EXPECT_TRUE(Press(b));
    EXPECT_EQ(screen->codes, (std::vector<int>{29001, 29001})) << "every press notifies";
}

TEST_F(ButtonsTest, InAGroupTheLightMovesAndStaysOnTheLastButton) {
    CButtonShell* group = nullptr;
    auto* ok = Attach(new CHighlightBtnShell(screen, Record(29005, 500, 550), &group, nullptr, 1.0f));
    auto* cancel = Attach(new CHighlightBtnShell(screen, Record(29001, 650, 550), &group, nullptr, 1.0f));
    MoveOver(ok);
    // No leaving message was sent to ok, so its going dark comes from the shared group and not
    // from the mouse.
    MoveOver(cancel);
    EXPECT_EQ(cancel->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_EQ(ok->GetButtonState(), BUTTONSTATE_UP);
    MoveAway(cancel);
    MoveAway(ok);
    EXPECT_EQ(cancel->GetButtonState(), BUTTONSTATE_DOWN) << "stays on the last one";
    EXPECT_EQ(screen->GetFocus(), cancel);
    // Hovering moves the light and the focus but notifies nothing; a code needs a press.
    EXPECT_TRUE(screen->codes.empty());
}

TEST_F(ButtonsTest, FocusLightsAnEnabledHighlightButton) {
    auto* b = Attach(new CHighlightBtnShell(screen, Record(29005, 300, 500), nullptr, nullptr, 1.0f));
    auto* other = Attach(new CHighlightBtnShell(screen, Record(29001, 450, 500), nullptr, nullptr, 1.0f));
    screen->SetFocus(b);
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DOWN);
    other->Disable();
    screen->SetFocus(other);
    EXPECT_NE(other->GetButtonState(), BUTTONSTATE_DOWN) << "disabled buttons take no focus and no light";
    // Lighting by focus plays the same sound as lighting by hover. The one count belongs to b, and
    // the refused focus on the disabled button adds none.
    EXPECT_EQ(CountSound("interface 4"), 1);
}

TEST_F(ButtonsTest, PushButtonNotifiesOnReleaseOverIt) {
    TextInfo* label = Label("Go", 100, 100);
    auto* b = Attach(new CPushButtonShell(screen, Record(40, 100, 100), nullptr, label, true, 1.0f));
    EXPECT_FALSE(label->IsOn()) << "the label starts unlit";
    MoveOver(b);
    // A hover lights the label here, while the down state is kept for a real press.
    EXPECT_TRUE(label->IsOn());

    EXPECT_TRUE(Press(b));
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_TRUE(screen->codes.empty()) << "nothing yet";
    EXPECT_TRUE(Press(b, WM_LBUTTONUP));
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_UP);
    EXPECT_EQ(screen->codes, (std::vector<int>{40}));
    // The release is taken, but with no press before it there is nothing to complete, so the count
    // of codes stays at 1.
    EXPECT_TRUE(Press(b, WM_LBUTTONUP)) << "a release on an up button";
    EXPECT_EQ(screen->codes.size(), 1u);

    // Pressed, then the mouse leaves and is released elsewhere: abandoned.
    Press(b);
    // Leaving puts the button back up and so cancels the press. The release that follows finds no
    // press to finish.
    MoveAway(b);
    EXPECT_FALSE(label->IsOn());
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_UP);
    MouseInput up = Mouse(WM_LBUTTONUP, 790, 590);
    // This release goes through the screen because it happens away from the button, where the
    // Press helper cannot aim.
    screen->OnMouse(&up);
    EXPECT_EQ(screen->codes.size(), 1u);
}

TEST_F(ButtonsTest, CalendarDayWithACompletedMarkIsDisabled) {
    TextInfo* day = Label("12", 200, 200, 60, 50);
    // The 4 and 5 place the event icon relative to the day: 200 + 4 = 204 and 200 + 5 = 205. The 3
    // is the event index and 12010 the icon's frame.
    auto* b = Attach(new CCalendarButtonShell(screen, Record(300, 200, 200, 60, 50), nullptr, day, 12010, 3, 4, 5, 1.0f));
    EXPECT_EQ(b->GetEventIndex(), 3);
    ASSERT_NE(b->GetEventIcon(), nullptr);
    EXPECT_TRUE(animator->Contains(b->GetEventIcon())) << "shown through the owner";
    EXPECT_EQ(b->GetEventIcon()->GetSortOrder(), 12);
    EXPECT_EQ(b->GetEventIcon()->GetFrame()->CPos().x, 204.0f);
    EXPECT_EQ(b->GetEventIcon()->GetFrame()->CPos().y, 205.0f);

    MoveOver(b);
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DOWN) << "lit as a highlight button";
    EXPECT_TRUE(Press(b));
    EXPECT_EQ(screen->codes, (std::vector<int>{300}));

    // Setting the completed mark on a shown day disables it at once, so the press below returns
    // false and sends no second code.
    b->SetCompletedIcon(12011);
    ASSERT_NE(b->GetCompletedIcon(), nullptr);
    EXPECT_TRUE(animator->Contains(b->GetCompletedIcon()));
    EXPECT_TRUE(b->IsDisabled());
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DISABLED_UP);
    EXPECT_FALSE(Press(b));
    EXPECT_EQ(screen->codes.size(), 1u);

    // Replacing and clearing the event icon.
    int listed = animator->Count();
    b->SetEvent(5, 12012);
    EXPECT_EQ(b->GetEventIndex(), 5);
    ASSERT_NE(b->GetEventIcon(), nullptr);
    EXPECT_EQ(b->GetEventIcon()->GetFrame()->CFrame(), 12012);
    // One icon leaves and one enters, so an equal count shows that the replaced icon was not left
    // behind in the animator.
    EXPECT_EQ(animator->Count(), listed) << "the old icon left the animator";
    // A frame of 0 means no icon: the old one is removed and the pointer becomes null, so callers
    // must check GetEventIcon before using it.
    b->SetEvent(6, 0);
    EXPECT_EQ(b->GetEventIcon(), nullptr);
    EXPECT_EQ(animator->Count(), listed - 1);

    // Hiding the day hides its icons.
    screen->HideControl(b);
    EXPECT_TRUE(b->GetCompletedIcon()->IsHidden());
}

TEST_F(ButtonsTest, SlidingButtonMovesToItsEndAfterTheDelay) {
    platform::SetFixedStep(100);
    CPoint end(500, 400);
    ButtonInfo* info = Record(900, 100, 200, 80, 30);
    auto* b = Attach(new CSlideHighlightBtnShell(screen, &end, info, 1000, nullptr, 1.0f));
    EXPECT_EQ(*b->GetRect(), (RECT{100, 200, 180, 230}));
    EXPECT_EQ(b->GetLabel(), nullptr);

    // 500 of the 1000 have passed, so the button is half way: x is 100 + 400 / 2 = 300 and y is
    // 200 + 200 / 2 = 300. The size stays 80 by 30.
    platform::AdvanceClock(500);
    animator->Step();
    EXPECT_TRUE(b->IsSliding());
    EXPECT_EQ(*b->GetRect(), (RECT{300, 300, 380, 330})) << "half way";
    EXPECT_EQ(b->GetFrame()->CPos().x, 300.0f) << "the picture goes along";

    // The total is now 1100, past the 1000 of the slide. The position stops at the end point;
    // carrying on at the same rate would give 540, 420.
    platform::AdvanceClock(600);
    animator->Step();
    EXPECT_FALSE(b->IsSliding());
    EXPECT_EQ(*b->GetRect(), (RECT{500, 400, 580, 430}));
    EXPECT_FALSE(b->Done()) << "it stays listed";

    platform::AdvanceClock(1000);
    animator->Step();
    EXPECT_EQ(*b->GetRect(), (RECT{500, 400, 580, 430}));
    // The helper reads the moved rectangle and aims at (540, 415), which shows that the mouse area
    // arrived together with the picture.
    MoveOver(b);
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_DOWN);
}

TEST_F(ButtonsTest, SetLabelTextChangesTheLabel) {
    TextInfo* label = Label("Old", 10, 10);
    auto* b = Attach(new CButtonShell(screen, Record(1, 10, 10), nullptr, label, true, 1.0f));
    b->SetLabelText("New");
    CString text;
    EXPECT_STREQ(label->GetText(text), "New");
    // The text is changed inside the same label object, so pointers to it that others hold stay
    // good.
    EXPECT_EQ(b->GetLabel(), label);
    b->MoveTo(40, 50);
    // MoveTo changes the corner only. The size of 100 by 30 is kept, and the label is carried
    // along with the button.
    EXPECT_EQ(*b->GetRect(), (RECT{40, 50, 140, 80}));
    EXPECT_EQ(label->GetRect(), CRect(40, 50, 140, 80));
}

// ---- drawing ------------------------------------------------------------------------------

// A check box draws its box at its left and its label beside it, both inside
// the control: no picture under the label, no text past the right edge.
TEST_F(ButtonsTest, ACheckBoxDrawsItsBoxBesideItsLabelInsideTheControl) {
    // Both states are drawn because each has its own picture, and neither may reach under the
    // label.
    for (ButtonState state : {BUTTONSTATE_UP, BUTTONSTATE_DOWN}) {
        CRect rect(100, 300, 220, 321);
        // The text is chosen longer than the control is wide, so that the check past the right
        // edge has something to catch.
        TextInfo* label = Label("Tournament ambience and more", 0, 0, 120, 21);
        // Both looks get the same green, so the pixel count does not depend on whether the label
        // is lit.
        label->SetTextColorOn(0x00FF00, TextInfo::kNoColor);
        label->SetTextColorOff(0x00FF00, TextInfo::kNoColor);
        auto* box = Attach(new CheckBoxShell(screen, 7, &rect, state, nullptr, label, 11201, 11200, 1.0f));
        // The drawing calls are asserted because pixel checks on a picture that was never drawn
        // would say nothing. They must run before the frame buffer is read.
        ASSERT_TRUE(screen->PlayAnimations());
        ASSERT_TRUE(animator->UpdateAnimations());
        platform::FrameBuffer& picture = display.GetFrameBuffer();
        EXPECT_GT(CountGreen(picture, RECT{119, 300, 220, 321}), 10) << "the label beside the box";
        EXPECT_EQ(CountGreen(picture, RECT{100, 300, 119, 321}), 0) << "no label over the box";
        // This area starts at the control's right edge and reaches 10 above and below it, so text
        // spilling out at a slant or on another row is caught too.
        EXPECT_EQ(CountGreen(picture, RECT{220, 290, 400, 331}), 0) << "no label past the control";
        // Right of the control, on the same rows, is the screen's own ground.
        EXPECT_NE(picture.GetPixel(108, 310), picture.GetPixel(230, 310)) << "the box is drawn";
        EXPECT_EQ(picture.GetPixel(215, 300), picture.GetPixel(230, 300)) << "no picture under the label";
        // Bottom edges are exclusive, so 320 is the control's last row as 300 is its first. Each
        // point inside is compared with one outside on the same row.
        EXPECT_EQ(picture.GetPixel(215, 320), picture.GetPixel(230, 320)) << "no picture under the label";
        // The next round puts another box at the same place. Hiding this one and drawing again
        // keeps its pixels out of that round's counts.
        screen->HideControl(box);
        ASSERT_TRUE(animator->UpdateAnimations());
    }
}

TEST_F(ButtonsTest, AScreenOfButtonsDrawsItsLabels) {
    const char* names[] = {"OK", "Cancel", "Back"};
    std::vector<CButtonShell*> buttons;
    CButtonShell* group = nullptr;
    for (int i = 0; i < 3; ++i) {
        // The buttons start at 100, 300 and 500 and are 160 wide, so a gap of 40 lies between
        // neighbours. The empty strip checked below, 262 to 298, falls in the gap between 260 and
        // 300.
        int x = 100 + i * 200;
        TextInfo* label = Label(names[i], 0, 0, 160, 40);
        label->SetTextColorOn(0x00FF00, TextInfo::kNoColor);
        label->SetTextColorOff(0x00FF00, TextInfo::kNoColor);
        buttons.push_back(Attach(new CHighlightBtnShell(screen, Record(29000 + i, x, 500, 160, 40), &group, label, 1.0f)));
    }
    ASSERT_TRUE(screen->PlayAnimations());
    ASSERT_TRUE(animator->UpdateAnimations());
    // This is a reference to the display's buffer and not a copy, so the counts after the second
    // update see the new drawing.
    platform::FrameBuffer& picture = display.GetFrameBuffer();
    for (CButtonShell* b : buttons) {
        RECT* r = b->GetRect();
        EXPECT_GT(CountGreen(picture, *r), 10) << "label of " << b->GetId();
    }
    // Between the buttons there is no label.
    EXPECT_EQ(CountGreen(picture, RECT{262, 500, 298, 540}), 0);

    // A hidden button's label disappears.
    screen->HideControl(buttons[1]);
    ASSERT_TRUE(animator->UpdateAnimations());
    // The picture is drawn again before counting. The first button is counted as well, to show
    // that only the hidden label went and not the whole screen.
    EXPECT_EQ(CountGreen(picture, *buttons[1]->GetRect()), 0);
    EXPECT_GT(CountGreen(picture, *buttons[0]->GetRect()), 10);
}

}  // namespace
