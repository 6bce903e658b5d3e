// The control base: notification, the status text on hover, the cursor,
// focus and the disabled state.
#include <string>
#include <vector>

#include "controls/AnimatedControlShell.h"
#include "controls_fixture.h"
#include "platform/cursor.h"
#include "shell/ShellMessages.h"

namespace {

using controls_test::ControlsFixture;
using controls_test::Mouse;

// A control that shows and hides itself as a widget control does.
class PlainControl : public CAnimatedControlShell {
public:
    PlainControl(CAnimatedDisplayShell* owner, const RECT& r) : CAnimatedControlShell(owner) { SetRect(&r); }
    void ShowControl(int) override { MarkShown(); }
    void HideControl(int) override { MarkHidden(); }
};

// A target whose Update reports whether it goes on.
class Target : public CShell {
public:
    bool Update() override { return keepRunning; }
    bool keepRunning = true;
};

class ControlBaseTest : public ControlsFixture {
protected:
    PlainControl* Attach(const RECT& r, bool visible = true) {
        auto* c = new PlainControl(screen, r);
        screen->AttachControl(c, visible);
        return c;
    }
    // The status messages the application shell passed down, as {id, param}.
    std::vector<std::pair<int, intptr_t>> StatusMessages() const {
        std::vector<std::pair<int, intptr_t>> out;
        for (const MessageInput& m : probe->messages) {
            // The record is packed: read its fields by value.
            int id = m.message;
            intptr_t param = m.lParam;
            if (id == SHELLMSG_STATUS_TEXT || id == SHELLMSG_STATUS_CLEAR) out.emplace_back(id, param);
        }
        return out;
    }
};

TEST_F(ControlBaseTest, DefaultsOfANewControl) {
    PlainControl* c = Attach(RECT{10, 10, 60, 40}, false);
    EXPECT_EQ(c->GetOwner(), screen);
    EXPECT_EQ(c->GetNotifyTarget(), screen);
    EXPECT_EQ(c->GetLayer(), 5u);
    EXPECT_EQ(c->GetClickSound(), 0);
    EXPECT_EQ(c->GetStatusTextId(), -1);
    EXPECT_EQ(c->GetExtraTextId(), 0);
    EXPECT_TRUE(c->IsStarted());
    EXPECT_FALSE(c->IsShown());
    CString tip;
    POINT pt{20, 20};
    EXPECT_FALSE(c->GetToolTip(&pt, tip));
    EXPECT_FALSE(c->QueryFlag());
}

TEST_F(ControlBaseTest, NotifyPlaysTheClickSoundAndRunsTheCodeOnTheTarget) {
    PlainControl* c = Attach(RECT{10, 10, 60, 40});
    c->SetClickSound(ISOUND_BUTTON_CLICK);
    c->Notify(29005);
    EXPECT_EQ(screen->codes, (std::vector<int>{29005}));
    EXPECT_EQ(screen->GetState(), 29005);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"interface 5"}));

    // Code 0: the sound only.
    c->Notify(0);
    EXPECT_EQ(screen->codes.size(), 1u);
    EXPECT_EQ(Sounds().size(), 2u);

    // Sound 0 plays nothing.
    c->SetClickSound(static_cast<InterfaceSounds>(0));
    c->Notify(7);
    EXPECT_EQ(Sounds().size(), 2u);
    EXPECT_EQ(screen->codes.back(), 7);
}

TEST_F(ControlBaseTest, ATargetThatFinishesGetsEndState) {
    PlainControl* c = Attach(RECT{10, 10, 60, 40});
    Target target;
    c->SetNotifyTarget(&target);
    c->Notify(1045);
    EXPECT_EQ(target.GetState(), 1045);
    EXPECT_EQ(target.GetQueueLength(), 0);
    EXPECT_TRUE(screen->codes.empty()) << "the owner is no longer the target";

    target.keepRunning = false;
    c->Notify(1045);
    ASSERT_EQ(target.GetQueueLength(), 1);
    EXPECT_EQ(target.GetQueuedAt(0), -1);
}

TEST_F(ControlBaseTest, StatusTextIsPostedOncePerVisit) {
    PlainControl* c = Attach(RECT{100, 100, 200, 150});
    MouseInput inside = Mouse(WM_MOUSEMOVE, 120, 120);
    MouseInput inside2 = Mouse(WM_MOUSEMOVE, 150, 130);
    MouseInput outside = Mouse(WM_MOUSEMOVE, 300, 300);

    // Without a status text nothing is posted.
    c->OnMouse(&inside);
    c->OnMouse(&outside);
    EXPECT_TRUE(StatusMessages().empty());

    c->SetStatusTextId(24000);
    EXPECT_FALSE(c->OnMouse(&inside)) << "moves are never taken";
    c->OnMouse(&inside2);
    EXPECT_TRUE(c->IsHovering());
    c->OnMouse(&outside);
    c->OnMouse(&outside);
    c->OnMouse(&inside);
    using P = std::pair<int, intptr_t>;
    EXPECT_EQ(StatusMessages(), (std::vector<P>{{SHELLMSG_STATUS_TEXT, 24000}, {SHELLMSG_STATUS_CLEAR, 0},
                                                {SHELLMSG_STATUS_TEXT, 24000}}));

    // Only mouse moves count.
    c->OnMouse(&outside);
    MouseInput press = Mouse(WM_LBUTTONDOWN, 120, 120);
    c->OnMouse(&press);
    EXPECT_EQ(StatusMessages().size(), 4u);
}

TEST_F(ControlBaseTest, TheScreenDeliversMovesToTheControl) {
    PlainControl* c = Attach(RECT{100, 100, 200, 150});
    c->SetStatusTextId(24000);
    MouseInput move = Mouse(WM_MOUSEMOVE, 110, 110);
    app.OnMouse(&move);
    ASSERT_EQ(StatusMessages().size(), 1u);
    EXPECT_EQ(StatusMessages()[0].second, 24000);
}

TEST_F(ControlBaseTest, ADisabledControlIgnoresTheMouseAndRefusesFocus) {
    PlainControl* c = Attach(RECT{100, 100, 200, 150});
    c->SetStatusTextId(24000);
    EXPECT_TRUE(c->CanFocus());
    c->Disable();
    EXPECT_FALSE(c->CanFocus());
    MouseInput inside = Mouse(WM_MOUSEMOVE, 120, 120);
    EXPECT_FALSE(c->OnMouse(&inside));
    EXPECT_TRUE(StatusMessages().empty());
    c->Enable();
    screen->HideControl(c);
    EXPECT_FALSE(c->CanFocus()) << "hidden";
}

TEST_F(ControlBaseTest, ShownControlsSetTheClickableCursor) {
    PlainControl* c = Attach(RECT{100, 100, 200, 150});
    SetCursor(nullptr);
    MouseInput at = Mouse(WM_SETCURSOR, 120, 120);
    EXPECT_TRUE(c->OnSetCursor(&at));
    EXPECT_EQ(platform::CursorId(GetCursor()), 11007);
    EXPECT_FALSE(platform::IsSystemCursor(GetCursor()));

    screen->HideControl(c);
    SetCursor(nullptr);
    EXPECT_FALSE(c->OnSetCursor(&at));
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(ControlBaseTest, EndClearsStarted) {
    PlainControl* c = Attach(RECT{100, 100, 200, 150});
    screen->DetachControl(c, false);
    EXPECT_FALSE(c->IsStarted());
    delete c;
}

}  // namespace

// A screen whose step for one code deletes the control that notified it,
// by dropping the control or by ending itself.
class DroppingScreen : public CAnimatedDisplayShell {
public:
    static constexpr int kDrop = 4001;
    DroppingScreen(const RECT& r, bool endItself) : CAnimatedDisplayShell(r, 0), endItself(endItself) {}
    bool Update() override {
        if (GetState() == kDrop && control) {
            CAnimatedControlShell* gone = control;
            control = nullptr;
            if (endItself) {
                End();
            } else {
                DetachControl(gone, true);
            }
        }
        return CAnimatedDisplayShell::Update();
    }
    CAnimatedControlShell* control = nullptr;
    bool endItself;
};

TEST_F(ControlBaseTest, ANotifyThatDeletesTheControlReadsNothingOfItAfterwards) {
    for (bool endItself : {false, true}) {
        SCOPED_TRACE(endItself ? "screen ends" : "screen drops the control");
        auto* owner = new DroppingScreen(RECT{0, 0, 400, 300}, endItself);
        app.AddChildAndStart(owner);
        auto* c = new PlainControl(owner, RECT{10, 10, 60, 40});
        owner->AttachControl(c, true);
        owner->control = c;
        ASSERT_EQ(owner->GetChildCount(), 1);

        c->Notify(DroppingScreen::kDrop);  // c is gone once this returns

        EXPECT_EQ(owner->GetChildCount(), 0);
        if (endItself) {
            // An ended screen finishes: its next step is the end state.
            EXPECT_EQ(owner->GetState(), -1);
        } else {
            EXPECT_EQ(owner->GetState(), DroppingScreen::kDrop);
        }
        app.RemoveChild(owner);
    }
}
