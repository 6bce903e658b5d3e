// The engine's on-screen message lines: queued, shown, timed out, flushed.
#include <string>

#include "engine/AnimatedText.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/RemoteMessage.h"
#include "tests/libs/widgets_fixture.h"

namespace {

class Messages : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        platform::SetFixedStep(10);
        ASSERT_TRUE(kernel.BootStrap(&messages));
        RemoteMessage::Flush(0);
    }
    void TearDown() override {
        RemoteMessage::Flush(0);
        DisplayFixture::TearDown();
    }
    Animator* EngineAnimator() { return CAnimationCommand().GetAnimator(); }

    CMessageManager messages;
    CGolfKernel kernel;
};

std::string Text(RemoteMessage* m) {
    CString s;
    return m->GetMessageA()->GetText(s);
}

}  // namespace

TEST_F(Messages, QueueKeepsTheNewestAndFlushEmptiesIt) {
    EXPECT_FALSE(RemoteMessage::Flush(0)) << "nothing to drop";
    for (int i = 0; i < RemoteMessage::kMaxMessages + 3; ++i) new RemoteMessage(std::to_string(i).c_str(), 0);
    ASSERT_EQ(static_cast<int>(RemoteMessage::Messages().size()), RemoteMessage::kMaxMessages);
    EXPECT_EQ(Text(RemoteMessage::Messages().front()), "3") << "the oldest went";
    EXPECT_TRUE(RemoteMessage::Flush(0));
    EXPECT_TRUE(RemoteMessage::Messages().empty());
}

TEST_F(Messages, TextFromOutsideIsCutAndCleaned) {
    std::string longText(1000, 'x');
    auto* m = new RemoteMessage(longText.c_str(), 0);
    EXPECT_EQ(Text(m).size(), static_cast<size_t>(RemoteMessage::kMaxLength));
    auto* c = new RemoteMessage("a\nb\tc", 0);
    EXPECT_EQ(Text(c), "a b c");
    auto* n = new RemoteMessage(nullptr, 0);
    EXPECT_EQ(Text(n), "");
}

TEST_F(Messages, ShownInTheEngineAnimatorUntilTheirTimeIsUp) {
    auto* first = new RemoteMessage("Hello there", 0);
    platform::AdvanceClock(3000);
    auto* second = new RemoteMessage("Second line", 0);
    RemoteMessage::UpdateMessages(false);
    Animator* animator = EngineAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->Contains(first->GetMessageA()));
    EXPECT_EQ(first->line, 0u);
    EXPECT_EQ(second->line, 1u);
    EXPECT_LT(first->GetMessageA()->GetFrame()->rect.top, second->GetMessageA()->GetFrame()->rect.top);

    ASSERT_TRUE(animator->Draw());
    CRect lines(0, 0, 800, second->GetMessageA()->GetFrame()->rect.bottom);
    EXPECT_GT(widgets_test::CountLit(Picture(), lines), 50) << "the lines are drawn";

    // Each frame's call keeps the live lines shown: a line made hidden and
    // hidden at every frame would never be seen.
    RemoteMessage::UpdateMessages(false);
    EXPECT_FALSE(first->GetMessageA()->IsHidden());
    EXPECT_FALSE(second->GetMessageA()->IsHidden());
    // Stacked one under the other, left of the name panel, each on a dark band.
    const CRect a = first->GetMessageA()->GetFrame()->rect, b = second->GetMessageA()->GetFrame()->rect;
    EXPECT_EQ(b.top - a.top, a.Height());
    EXPECT_LE(a.right, 528);
    Picture().Fill(nullptr, 0xFFFFFFFFu);
    ASSERT_TRUE(animator->Draw());
    auto darkened = [&](int x, int y) { return (Picture().GetPixel(x, y) & 0xFF) < 0x80; };
    EXPECT_TRUE(darkened(a.left + 1, a.top + 1)) << "the band under the text, over a light ground";
    EXPECT_TRUE(darkened(a.left - 2, b.bottom - 2));
    EXPECT_FALSE(darkened(a.left + 200, a.top + 1)) << "as wide as the text";

    platform::AdvanceClock(RemoteMessage::kShowTime - 3000);
    RemoteMessage::UpdateMessages(false);
    EXPECT_TRUE(first->GetMessageA()->IsHidden()) << "the first timed out";
    EXPECT_FALSE(animator->Contains(first->GetMessageA()));
    EXPECT_FALSE(second->GetMessageA()->IsHidden());
    EXPECT_EQ(second->line, 0u) << "the live line moves up";
    EXPECT_EQ(second->GetMessageA()->GetFrame()->rect.top, a.top);
    EXPECT_EQ(animator->Count(), 2) << "the line and its band";
    ASSERT_EQ(RemoteMessage::Messages().size(), 2u) << "kept for the message command";
    RemoteMessage::Flush(0);
    EXPECT_EQ(animator->Count(), 0) << "flushed lines leave the animator";
}

// The message command (Ctrl+M) shows the kept lines again, oldest first, for
// their full time; the frame's call never brings back a line whose time is up.
TEST_F(Messages, TheMessageCommandShowsTimedOutLinesAgain) {
    auto* first = new RemoteMessage("Alex takes the gimme.", 0);
    auto* second = new RemoteMessage("Bea picks up the ball.", 0);
    RemoteMessage::UpdateMessages(false);
    platform::AdvanceClock(RemoteMessage::kShowTime);
    RemoteMessage::UpdateMessages(false);
    EXPECT_TRUE(first->GetMessageA()->IsHidden());
    EXPECT_TRUE(second->GetMessageA()->IsHidden());
    Animator* animator = EngineAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Count(), 0) << "nothing left on screen";

    RemoteMessage::UpdateMessages(true);
    EXPECT_FALSE(first->GetMessageA()->IsHidden());
    EXPECT_FALSE(second->GetMessageA()->IsHidden());
    EXPECT_EQ(first->line, 0u);
    EXPECT_EQ(second->line, 1u);
    ASSERT_TRUE(animator->Draw());
    CRect lines(0, 0, 800, second->GetMessageA()->GetFrame()->rect.bottom);
    EXPECT_GT(widgets_test::CountLit(Picture(), lines), 50) << "drawn again";

    // Shown again for the full time, then gone once more.
    platform::AdvanceClock(RemoteMessage::kShowTime - 10);
    RemoteMessage::UpdateMessages(false);
    EXPECT_FALSE(first->GetMessageA()->IsHidden());
    platform::AdvanceClock(10);
    RemoteMessage::UpdateMessages(false);
    EXPECT_TRUE(first->GetMessageA()->IsHidden());

    // Nothing kept, nothing shown; a flushed session has no lines to recall.
    RemoteMessage::Flush(0);
    RemoteMessage::UpdateMessages(true);
    EXPECT_EQ(animator->Count(), 0);
}

// A line taken off leaves the screen at once and is kept for the message
// command; only a line on screen with exactly that text goes.
TEST_F(Messages, TakeOffEndsOnlyTheLineWithThatText) {
    auto* choice = new RemoteMessage("Alex is in the water: one penalty stroke. Drop the ball or re-hit.", 0);
    auto* chat = new RemoteMessage("Bea: nice shot", 0);
    RemoteMessage::UpdateMessages(false);
    EXPECT_FALSE(RemoteMessage::TakeOff("Alex is in the water")) << "a part of a line is not the line";
    EXPECT_FALSE(RemoteMessage::TakeOff(nullptr));
    EXPECT_TRUE(RemoteMessage::TakeOff("Alex is in the water: one penalty stroke. Drop the ball or re-hit."));
    EXPECT_TRUE(choice->GetMessageA()->IsHidden());
    EXPECT_FALSE(chat->GetMessageA()->IsHidden());
    EXPECT_EQ(chat->line, 0u) << "the live line moves up";
    EXPECT_FALSE(RemoteMessage::TakeOff("Alex is in the water: one penalty stroke. Drop the ball or re-hit."))
        << "already off";
    ASSERT_EQ(RemoteMessage::Messages().size(), 2u) << "kept for the message command";
    RemoteMessage::UpdateMessages(true);
    EXPECT_FALSE(choice->GetMessageA()->IsHidden());
}

// Lines stack by the room each takes: a wrapped message takes two lines, and
// the message after it starts under its second line, never over it.
TEST_F(Messages, EachMessageStartsUnderTheLinesOfTheOneAbove) {
    const char* kWrapped = "Alex is in the water: one penalty stroke. Drop the ball where it last crossed the margin of "
                           "the hazard, or re-hit from where the last shot was played.";
    const char* kShort = "Bea: nice shot";
    const std::vector<std::vector<bool>> cases = {
        {false, true, false}, {true, true, false}, {true, false}, {false, false, true}, {true, false, true, false}};
    for (const std::vector<bool>& wrapped : cases) {
        std::string name;
        for (bool w : wrapped) name += w ? "wrapped " : "short ";
        SCOPED_TRACE(name);
        RemoteMessage::Flush(0);
        std::vector<RemoteMessage*> made;
        for (bool w : wrapped) made.push_back(new RemoteMessage(w ? kWrapped : kShort, 0));
        RemoteMessage::UpdateMessages(false);
        const int line = made[0]->GetMessageA()->GetFrame()->rect.Height() / (wrapped[0] ? 2 : 1);
        ASSERT_GT(line, 0);
        for (size_t i = 0; i < made.size(); ++i) {
            const CRect r = made[i]->GetMessageA()->GetFrame()->rect;
            EXPECT_EQ(r.Height(), line * (wrapped[i] ? 2 : 1)) << "message " << i;
            if (i == 0) continue;
            const CRect above = made[i - 1]->GetMessageA()->GetFrame()->rect;
            EXPECT_EQ(r.top, above.bottom) << "message " << i << " starts where the one above ends";
        }
    }
    // Drawn, the short line under a wrapped one keeps clear of its second line.
    RemoteMessage::Flush(0);
    auto* wrappedMessage = new RemoteMessage(kWrapped, 0);
    auto* after = new RemoteMessage(kShort, 0);
    RemoteMessage::UpdateMessages(false);
    ASSERT_EQ(wrappedMessage->lines, 2);
    Animator* animator = EngineAnimator();
    ASSERT_NE(animator, nullptr);
    Picture().Fill(nullptr, 0xFF000000u);
    ASSERT_TRUE(animator->Draw());
    const CRect w = wrappedMessage->GetMessageA()->GetFrame()->rect;
    const CRect secondLine(w.left, w.top + w.Height() / 2, w.right, w.bottom);
    EXPECT_GT(widgets_test::CountLit(Picture(), secondLine), 50) << "the wrapped message's second line is drawn";
    EXPECT_GE(after->GetMessageA()->GetFrame()->rect.top, w.bottom);
}
