// First-time hints: what each kind hands back, when leaving asks first, and
// the walkthrough state.
#include <gtest/gtest.h>

#include "frontend/NewbieShell.h"
#include "tests/frontend/screen_fixture.h"

namespace frontend_test {
namespace {

// Drives the hint screen through its buttons and checks three things: the code it queues on the
// app, whether it asks before leaving, and what becomes of the walkthrough state. Mode, player
// name and hint kind are static on NewbieShell and outlive a single hint, so SetUp sets mode and
// name afresh and TearDown turns the mode off. The tests go through Press, which opens a hint,
// posts a button state and runs the frame that acts on it.
class HintsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        NewbieShell::SetNewbieMode(true);
        NewbieShell::SetNewbiePlayerName("Rookie");
    }
    void TearDown() override {
        NewbieShell::SetNewbieMode(false);
        ScreenTest::TearDown();
    }
    // Opens a hint of a kind and presses one of its buttons; the next frame acts on it.
    NewbieShell* Press(int kind, int button) {
        auto* hint = new NewbieShell(app.get(), kind);
        app->AddChildAndStart(hint);
        hint->PostState(button);
        // Only the app's queue is emptied; the button waits in the hint's own. What the app holds
        // after the frame therefore comes from that frame.
        app->ClearStates();
        Frame();
        return Open<NewbieShell>();
    }
};

struct HintCase {
    int kind;
    int followResult;  // queued on the app after the first button (0: nothing)
    bool asks;
};

TEST_F(HintsTest, FirstButtonHandsBackTheKindsCode) {
    const HintCase cases[] = {{0, 31450, true}, {1, 0, true},    {2, 31601, true}, {3, 1226, true},
                              {4, 31601, true}, {5, 1224, false}, {7, 0, false},   {-2, 0, false}};
    for (const HintCase& c : cases) {
        EXPECT_EQ(nullptr, Press(c.kind, NewbieShell::kFollow)) << c.kind;
        // A kind without a follow-up still queues one entry, so kind 1 expects {0} and not an
        // empty queue.
        EXPECT_EQ(c.followResult ? std::vector<int>{c.followResult} : std::vector<int>{0}, Queue(*app)) << c.kind;
        EXPECT_TRUE(NewbieShell::IsNewbieMode()) << c.kind;
        EXPECT_EQ(c.kind, NewbieShell::GetHintKind());
    }
}

TEST_F(HintsTest, LeavingAsksForKindsZeroToFourAndNoKeepsTheHintOpen) {
    const HintCase cases[] = {{0, 0, true}, {3, 0, true}, {4, 0, true}, {5, 0, false}, {6, 0, false}, {9, 0, false}};
    for (const HintCase& c : cases) {
        // A confirmed leave turns the mode off and blanks the name, so both are set again for each
        // case.
        NewbieShell::SetNewbieMode(true);
        NewbieShell::SetNewbiePlayerName("Rookie");
        boxes.clear();
        boxAnswer = IDNO;
        NewbieShell* open = Press(c.kind, NewbieShell::kLeave);
        EXPECT_EQ(c.asks ? 1u : 0u, boxes.size()) << c.kind;
        if (c.asks) {
            ASSERT_NE(nullptr, open) << "No keeps kind " << c.kind << " open";
            EXPECT_TRUE(NewbieShell::IsNewbieMode());
            EXPECT_STREQ("Rookie", NewbieShell::GetNewbiePlayerName());
            boxAnswer = IDYES;
            // The same hint gets a second Leave, which shows that a No does not use up the button.
            open->PostState(NewbieShell::kLeave);
            Frame();
            EXPECT_EQ(nullptr, Open<NewbieShell>()) << c.kind;
        } else {
            EXPECT_EQ(nullptr, open) << c.kind;
        }
        EXPECT_FALSE(NewbieShell::IsNewbieMode()) << c.kind;
        EXPECT_STREQ("", NewbieShell::GetNewbiePlayerName()) << c.kind;
    }
}

TEST_F(HintsTest, TheLastHintEndsTheWalkthrough) {
    EXPECT_EQ(nullptr, Press(6, NewbieShell::kFollow));
    EXPECT_EQ(-1, NewbieShell::GetHintKind());
    EXPECT_FALSE(NewbieShell::IsNewbieMode());
    EXPECT_STREQ("", NewbieShell::GetNewbiePlayerName());
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace frontend_test
