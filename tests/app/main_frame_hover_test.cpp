/*
 * Checks when a resting mouse brings up a tooltip, whose text is asked for and who receives it. A
 * test moves the mouse through the queue, lets 100 ms ticks pass on the fixed clock and reads the
 * shells' logs. The window first asks a shell for the text, which lands in tipQueries, and then
 * sends the application shell a tooltip message, which lands in tips. Comparing the two lists
 * separates a rest that was never examined from one that was examined and gave no tip.
 */
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/main_frame_fixture.h"

namespace {

class MainFrameHoverTest : public MainFrameTest {
protected:
    // Runs timer ticks and returns the tick (1-based) at which the number of
    // tips the application shell got first went up, or 0.
    int TicksUntilTip(int ticks) {
        size_t before = shell.log.tips.size();
        for (int i = 1; i <= ticks; ++i) {
            Tick();
            // Stops at the first new tip and leaves the remaining ticks unused, so the clock has
            // moved by i periods, not by the full number.
            if (shell.log.tips.size() > before) return i;
        }
        return 0;
    }
};

TEST_F(MainFrameHoverTest, OneTipPerRestOnTheFirstTickAfterHalfASecond) {
    shell.log.tipText = "Putt";
    MoveMouse(200, 150);
    EXPECT_EQ(1, shell.log.CountMessages(SHELLMSG_MOUSE_MOVED));

    // Ticks at 100..500 ms are not past 500 ms; the one at 600 ms is.
    EXPECT_EQ(6, TicksUntilTip(20));
    ASSERT_EQ(1u, shell.log.tips.size());
    EXPECT_STREQ("Putt", shell.log.tips[0].text);
    EXPECT_EQ(200, shell.log.tips[0].x);
    EXPECT_EQ(150, shell.log.tips[0].y);
    ASSERT_EQ(1u, shell.log.tipQueries.size());
    EXPECT_EQ((POINT{200, 150}), shell.log.tipQueries[0]);

    // Resting on: no second tip, not even after a click on the same spot.
    platform::PostInput(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    Pump();
    EXPECT_EQ(0, TicksUntilTip(20));
    EXPECT_EQ(1u, shell.log.tipQueries.size());

    // A move starts a new rest.
    MoveMouse(210, 150);
    EXPECT_EQ(6, TicksUntilTip(20));
    EXPECT_EQ(2u, shell.log.tips.size());
    EXPECT_EQ(210, shell.log.tips[1].x);
}

TEST_F(MainFrameHoverTest, TipTextIsCutTo255Characters) {
    shell.log.tipText = CString('x', 300);
    MoveMouse(20, 30);
    ASSERT_NE(0, TicksUntilTip(10));
    EXPECT_EQ(255u, std::strlen(shell.log.tips[0].text));
    EXPECT_EQ(std::string(255, 'x'), shell.log.tips[0].text);
    EXPECT_EQ(20, shell.log.tips[0].x);
    EXPECT_EQ(30, shell.log.tips[0].y);
}

TEST_F(MainFrameHoverTest, NoTipOrEmptyTipEndsTheRestWithoutAMessage) {
    shell.log.tipText = "";
    MoveMouse(40, 40);
    EXPECT_EQ(0, TicksUntilTip(10));
    EXPECT_EQ(1u, shell.log.tipQueries.size());

    // Asked once per rest: a text that turns up later waits for the next move.
    shell.log.tipText = "Later";
    EXPECT_EQ(0, TicksUntilTip(10));
    EXPECT_EQ(1u, shell.log.tipQueries.size());

    // The text is still "Later", so the false answer alone has to hold back the message.
    shell.log.tipAnswer = false;
    // One pixel is enough to start a new rest, hence the second query.
    MoveMouse(41, 40);
    EXPECT_EQ(0, TicksUntilTip(10));
    EXPECT_EQ(2u, shell.log.tipQueries.size());
    EXPECT_EQ(0, shell.log.CountMessages(SHELLMSG_TOOLTIP_TEXT));
}

TEST_F(MainFrameHoverTest, TooltipsOffStillReportsEveryMove) {
    frame.GetDeskPos().tooltipsOn = false;
    shell.log.tipText = "Hidden";
    MoveMouse(10, 10);
    MoveMouse(20, 20);
    EXPECT_EQ(2, shell.log.CountMessages(SHELLMSG_MOUSE_MOVED));
    EXPECT_EQ(0, TicksUntilTip(10));
    EXPECT_TRUE(shell.log.tipQueries.empty());
}

TEST_F(MainFrameHoverTest, UnderAModalTheModalIsAskedAndTheWholeTreeGetsTheTip) {
    OpenModal();
    modal.log.tipText = "Modal tip";
    MoveMouse(400, 300);
    EXPECT_EQ(1, shell.log.CountMessages(SHELLMSG_MOUSE_MOVED));
    EXPECT_EQ(6, TicksUntilTip(10));
    ASSERT_EQ(1u, modal.log.tipQueries.size());
    // The query is relative to the modal's parent at (50, 60): 400 - 50 = 350 and 300 - 60 = 240.
    // The tip message below keeps the screen point.
    EXPECT_EQ((POINT{350, 240}), modal.log.tipQueries[0]);
    EXPECT_TRUE(shell.log.tipQueries.empty());
    ASSERT_EQ(1u, shell.log.tips.size());
    EXPECT_STREQ("Modal tip", shell.log.tips[0].text);
    EXPECT_EQ(400, shell.log.tips[0].x);
    EXPECT_EQ(300, shell.log.tips[0].y);
    EXPECT_TRUE(modal.log.tips.empty());
}

TEST_F(MainFrameHoverTest, NoTipWhileTheWindowIsInactive) {
    shell.log.tipText = "Later";
    MoveMouse(70, 80);
    platform::SetWindowActive(hwnd, false);
    Pump();
    EXPECT_EQ(0, TicksUntilTip(10));
    EXPECT_TRUE(shell.log.tipQueries.empty());
    platform::SetWindowActive(hwnd, true);
    Pump();
    // The rest began with the move and went on counting while the window was inactive, so the
    // first tick after activation is already past 500 ms.
    EXPECT_EQ(1, TicksUntilTip(1));
}

TEST_F(MainFrameHoverTest, TicksDriveTheShellTimersAndStopWithoutAnAppShell) {
    RecordingShell timed(RECT{0, 0, 10, 10});
    CShellManager().AddTimer(&timed, 7, 150);
    for (int i = 0; i < 10; ++i) Tick();
    // A 150 ms period seen through 100 ms ticks can come due as seldom as every second tick, which
    // makes 5 calls in 10 ticks.
    EXPECT_GE(timed.timerCalls.size(), 5u);
    EXPECT_EQ(std::vector<int>(timed.timerCalls.size(), 7), timed.timerCalls);

    // Without an application shell the timer that fired is killed.
    size_t calls = timed.timerCalls.size();
    frame.SetAppShell(nullptr);
    Tick();
    frame.SetAppShell(&shell);
    for (int i = 0; i < 5; ++i) Tick();
    // Putting the shell back does not restart the killed window timer, so the shell timer gets no
    // further calls.
    EXPECT_EQ(calls, timed.timerCalls.size());
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    // timed is a local, so its timer has to go before it does.
    CShellManager().RemoveTimers(&timed);
}

}  // namespace
