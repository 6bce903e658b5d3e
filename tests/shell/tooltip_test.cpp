// Tooltip shell: sizes scaled by the screen width, the tip placed above the
// hover point from a tooltip message, fading in and out, and its picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/ToolTipRecord.h"
#include "engine/AnimatedText.h"
#include "engine/Animate.h"
#include "engine/Animator.h"
#include "engine/TextInfo.h"
#include "shell/ShellMessages.h"
#include "shell/ToolTipShell.h"
#include "tests/shell/box_fixture.h"

namespace {

class ToolTipTest : public BoxFixture {
protected:
    void SetUp() override {
        BoxFixture::SetUp();
        // A fixed step keeps the fades off real time, so their values after Pass() can be compared
        // with plain numbers.
        platform::SetFixedStep(10);
    }

    // A tooltip under the application shell, as the application shell adds it.
    ToolTipShell* AddTip() {
        // The 10 by 10 size does not last: once started, the tip has a size taken from the screen
        // width.
        auto* tip = new ToolTipShell(RECT{0, 0, 10, 10});
        app.AddChildAndStart(tip);
        return tip;
    }

    // The message carries the record's address as an integer, and the record lives only until this
    // call returns, so the tip has to copy what it needs. Sending through the application shell
    // also tests that the message reaches the child.
    bool SendTip(const char* text, int x, int y) {
        ToolTipRecord record;
        FillToolTipRecord(&record, text, POINT{x, y});
        MessageInput m = MakeMessageInput(SHELLMSG_TOOLTIP_TEXT, reinterpret_cast<intptr_t>(&record));
        return app.OnMessage(&m);
    }

    bool SendMoved() {
        MessageInput m = MakeMessageInput(SHELLMSG_MOUSE_MOVED);
        return app.OnMessage(&m);
    }

    // Time passes on the animation clock and the animations step.
    void Pass(DWORD ms) {
        // The clock must move first, since a step taken before it would still see the old time.
        platform::AdvanceClock(ms);
        CAnimationCommand().GetAnimator()->Step();
    }
};

}  // namespace

TEST_F(ToolTipTest, SizeAndFontFollowTheScreenWidth) {
    struct Row {
        ScreenModeE mode;
        int width, height, font;
    };
    // The rows follow the width alone, cut down to whole numbers. For 1280 the factor is 1.25: 123
    // becomes 153, 40 becomes 50 and 12 becomes 15. Scaling by height would make the 50 a 53.
    const Row rows[] = {
        {SCREENMODE_1024x768, 123, 40, 12},
        {SCREENMODE_1280x1024, 153, 50, 15},
        {SCREENMODE_800x600, 96, 31, 9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.width);
        // The mode is set before the tip is added, because the tip takes its size from the screen
        // at that time.
        ASSERT_EQ(frame.GetDisplayObject().SetMode(r.mode, BITDEPTH_32, true, true), S_OK);
        ToolTipShell* tip = AddTip();
        EXPECT_EQ(tip->GetWidth(), r.width);
        EXPECT_EQ(tip->GetHeight(), r.height);
        EXPECT_EQ(tip->GetTextInfo()->GetFont().height, r.font);
        EXPECT_EQ(tip->GetTextInfo()->format, 37u);
        // Built hidden, above its own top-left corner.
        EXPECT_FALSE(tip->IsShown());
        // The rectangle's top is 0, so a tip 40 high starts at -40.
        EXPECT_EQ(tip->GetY(), -r.height);
        EXPECT_EQ(tip->GetFrameAnimation()->GetFadeState(), FADE_GONE);
        EXPECT_EQ(tip->GetTextAnimation()->GetFadeState(), FADE_GONE);
        // Removed in each round, so the next mode is tested with a fresh tip alone.
        app.RemoveChild(tip);
    }
}

TEST_F(ToolTipTest, StartedAgainTheBoxKeepsItsSizeAsTheFontDoes) {
    ASSERT_EQ(frame.GetDisplayObject().SetMode(SCREENMODE_800x600, BITDEPTH_32, true, true), S_OK);
    ToolTipShell* tip = AddTip();
    // AddTip() has already started it once. Scaling the scaled size again would shrink 96 to 75
    // and 31 to 24.
    tip->Start();
    EXPECT_EQ(tip->GetWidth(), 96);
    EXPECT_EQ(tip->GetHeight(), 31);
    EXPECT_EQ(tip->GetTextInfo()->GetFont().height, 9);
    app.RemoveChild(tip);
}

TEST_F(ToolTipTest, TipMessageShowsTheTextAboveTheHoverPointAndFadesIn) {
    ASSERT_EQ(frame.GetDisplayObject().SetMode(SCREENMODE_1024x768, BITDEPTH_32, true, true), S_OK);
    ToolTipShell* tip = AddTip();
    EXPECT_TRUE(SendTip("Next hole", 500, 300));
    EXPECT_STREQ(tip->GetText(), "Next hole");
    EXPECT_EQ(tip->GetX(), 500);
    // The bottom edge sits on the hover point: 300 less the height 40 is 260.
    EXPECT_EQ(tip->GetY(), 260);
    EXPECT_EQ(tip->GetFrameAnimation()->GetFrame()->rect.TopLeft(), CPoint(500, 260));
    // The frame and the text hold places of their own, which must move with the shell. The right
    // edge is 500 + 123 and the bottom is back at 300.
    EXPECT_EQ(tip->GetTextInfo()->GetRect(), CRect(500, 260, 623, 300));
    CString shown;
    tip->GetTextInfo()->GetText(shown);
    EXPECT_STREQ(shown.c_str(), "Next hole");
    EXPECT_TRUE(tip->IsShown());

    // 200 ms from invisible to fully shown.
    EXPECT_EQ(tip->GetFrameAnimation()->GetFadeState(), FADE_IN);
    Pass(100);
    // Half of the 200 ms has passed. One 10 ms step is worth 0.05, so the tolerance allows for
    // being one step off.
    EXPECT_NEAR(tip->GetFrameAnimation()->GetFadeValue(), 0.5f, 0.06f);
    EXPECT_NEAR(tip->GetTextAnimation()->GetFadeValue(), 0.5f, 0.06f);
    Pass(100);
    EXPECT_FLOAT_EQ(tip->GetFrameAnimation()->GetFadeValue(), 1.0f);
    EXPECT_FLOAT_EQ(tip->GetTextAnimation()->GetFadeValue(), 1.0f);
    app.RemoveChild(tip);
}

TEST_F(ToolTipTest, MouseMoveFadesAShownTipOutAndIsAlwaysTaken) {
    ToolTipShell* tip = AddTip();
    // Nothing shown: the move changes nothing, yet the message stops here.
    EXPECT_TRUE(SendMoved());
    EXPECT_FALSE(tip->IsShown());
    EXPECT_EQ(tip->GetFrameAnimation()->GetFadeState(), FADE_GONE);

    SendTip("Swing", 100, 200);
    // Lets the fade-in finish, so the move meets a fully shown tip.
    Pass(200);
    EXPECT_TRUE(SendMoved());
    // The shell counts as hidden at once, while its picture still needs 200 ms to fade out.
    EXPECT_FALSE(tip->IsShown());
    EXPECT_EQ(tip->GetFrameAnimation()->GetFadeState(), FADE_OUT);
    Pass(200);
    EXPECT_EQ(tip->GetFrameAnimation()->GetFadeState(), FADE_GONE);
    EXPECT_EQ(tip->GetTextAnimation()->GetFadeState(), FADE_GONE);

    // A new tip replaces text and place and fades in again.
    SendTip("Aim", 300, 400);
    EXPECT_STREQ(tip->GetText(), "Aim");
    // No mode is set in this test, so the height is asked of the tip instead of being written as a
    // number.
    EXPECT_EQ(tip->GetY(), 400 - tip->GetHeight());
    EXPECT_EQ(tip->GetFrameAnimation()->GetFadeState(), FADE_IN);
    app.RemoveChild(tip);
}

TEST_F(ToolTipTest, OtherMessagesGoToTheChildrenAndAnUnterminatedTextIsCut) {
    ToolTipShell* tip = AddTip();
    MessageInput other = MakeMessageInput(SHELLMSG_STATUS_TEXT, 5);
    // The tip does not take this message itself and has no children here to take it, so the answer
    // is false.
    EXPECT_FALSE(tip->OnMessage(&other));

    ToolTipRecord record;
    // The array is filled directly, so that reading the text as a plain C string would run past
    // its end.
    std::memset(record.text, 'x', sizeof record.text);  // no terminator at all
    record.x = 10;
    record.y = 100;
    MessageInput m = MakeMessageInput(SHELLMSG_TOOLTIP_TEXT, reinterpret_cast<intptr_t>(&record));
    EXPECT_TRUE(tip->OnMessage(&m));
    // The kept text is cut to 255 characters and its terminating zero.
    EXPECT_EQ(std::strlen(tip->GetText()), 255u);

    // A zero parameter means there is no record to read, but the message still counts as taken.
    MessageInput empty = MakeMessageInput(SHELLMSG_TOOLTIP_TEXT, 0);
    EXPECT_TRUE(tip->OnMessage(&empty));
    app.RemoveChild(tip);
}

TEST_F(ToolTipTest, TipIsDrawnWhileShownAndGoneAfterFadingOut) {
    ToolTipShell* tip = AddTip();
    Animator* animator = CAnimationCommand().GetAnimator();
    // Drawn with the tip added but hidden, as the picture the later two are compared with.
    ASSERT_TRUE(animator->Draw());
    platform::FrameBuffer before = Picture();

    SendTip("Next hole", 400, 300);
    Pass(200);
    ASSERT_TRUE(animator->Draw());
    platform::FrameBuffer shown = Picture();
    // Tip from (400, 269) to (496, 300) on an 800-wide screen.
    int changed = 0;
    for (int y = 269; y < 300; ++y)
        for (int x = 400; x < 496; ++x) changed += before.GetPixel(x, y) != shown.GetPixel(x, y);
    // The tip covers 96 by 31, or 2976 pixels, and more than half of them, 1488, must differ.
    EXPECT_GT(changed, 96 * 31 / 2);
    // Two pixels left of the tip and just below it nothing may change, so the drawing stays within
    // its rectangle.
    EXPECT_EQ(before.GetPixel(398, 285), shown.GetPixel(398, 285));
    EXPECT_EQ(before.GetPixel(450, 302), shown.GetPixel(450, 302));

    SendMoved();
    Pass(200);
    ASSERT_TRUE(animator->Draw());
    platform::FrameBuffer hidden = Picture();
    int left = 0;
    for (int y = 269; y < 300; ++y)
        for (int x = 400; x < 496; ++x) left += before.GetPixel(x, y) != hidden.GetPixel(x, y);
    // Not one pixel may differ, so the background has to be drawn again where the tip was.
    EXPECT_EQ(left, 0);
    app.RemoveChild(tip);
}
