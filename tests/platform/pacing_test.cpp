// Frame pacing: on the real clock, with pacing on, a present to the main
// window waits for the next refresh as a display flip does (unless the
// display waits for it itself), and the frame loop rests until the next
// frame or a message, taking no run of frames to catch up after a stall.
// The fixed-step clock and a program that did not turn pacing on never wait.
// Time here is a stand-in clock that moves only when pacing sleeps or rests.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/internal.h"
#include "platform/mfc_app.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Moves only by the sleeps and rests pacing asks for, and by Stall.
class StandInClock : public platform::PaceClock {
public:
    Clock::time_point Now() override { return now; }
    void SleepUntil(Clock::time_point until) override {
        ++sleeps;
        if (until > now) now = until;
    }
    bool WaitForMessage(int timeoutMs) override {
        ++rests;
        if (platform::detail::WaitForMessage(0)) return true;
        now += milliseconds(timeoutMs);
        return false;
    }
    void Stall(int ms) { now += milliseconds(ms); }
    long Ms() const { return static_cast<long>(std::chrono::duration_cast<milliseconds>(now - start).count()); }

    const Clock::time_point start = Clock::time_point() + std::chrono::hours(1);
    Clock::time_point now = start;
    int sleeps = 0;
    int rests = 0;
};

class PacingTest : public ::testing::Test {
public:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        ASSERT_TRUE(wnd.CreatePlatformWindow("test", 8, 6, false));
        platform::SetPaceClock(&clock);
    }
    void TearDown() override {
        platform::SetPaceClock(nullptr);
        wnd.DestroyWindow();
        platform::ResetQueue();
        platform::SetFramePacing(0);
        platform::SetFixedStep(0);
    }
    void Present() { platform::PresentFrame(wnd.m_hWnd, pixels.data(), 8, 6, 8); }
    // Calls the frame wait until a frame is due; the stand-in time then.
    long NextFrameAt() {
        while (!platform::WaitForNextFrame()) {
        }
        return clock.Ms();
    }
    CWnd wnd;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(8 * 6, 0xFF102030u);
    StandInClock clock;
};

TEST_F(PacingTest, APresentWaitsForTheRefreshOnlyWhenNothingElseDoes) {
    struct Case {
        const char* name;
        int perSecond;
        DWORD fixedStep;
        bool displayWaits;  // the display's own present waits for the refresh
        long waits;         // of three presents in a row
    };
    const Case cases[] = {
        {"pacing off", 0, 0, false, 0},
        {"fixed-step clock", 20, 10, false, 0},
        {"real clock, 20 a second", 20, 0, false, 2},
        {"a display that waits itself", 20, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetFixedStep(c.fixedStep);
        platform::SetFramePacing(c.perSecond);
        const long before = platform::PresentWaits(), due = platform::PresentsDue();
        const long start = clock.Ms();
        for (int i = 0; i < 3; ++i) platform::detail::PaceMainPresent(c.displayWaits);
        EXPECT_EQ(platform::PresentWaits() - before, c.waits);
        // Paced, each present waits or needs no wait.
        if (c.perSecond && !c.fixedStep) EXPECT_EQ(platform::PresentsDue() - due, 3 - c.waits);
        // Each wait lasts until a refresh (50 ms) after the present before.
        EXPECT_EQ(clock.Ms() - start, 50 * c.waits);
        platform::SetFixedStep(0);
    }
    // The present to the main window goes the same road; a present a
    // refresh after the last one does not wait.
    platform::SetFramePacing(20);
    Present();
    long before = platform::PresentWaits();
    Present();
    EXPECT_EQ(platform::PresentWaits(), before + 1);
    before = platform::PresentWaits();
    const long due = platform::PresentsDue();
    clock.Stall(60);
    Present();
    EXPECT_EQ(platform::PresentWaits(), before);
    EXPECT_EQ(platform::PresentsDue(), due + 1) << "due when it came";
}

// A frame that comes part way through a refresh is shown at the refresh's
// end, not a whole refresh after it came; a frame that comes after the
// refresh ended is shown at once, and the refresh after it counts from there.
TEST_F(PacingTest, AFramePartWayThroughARefreshWaitsOnlyForItsEnd) {
    struct Case {
        int afterMs;   // the frame comes this long after the present before
        long shownAt;  // and is shown then, at 20 a second
        long nextAt;   // the frame after it, coming 10 ms later
    };
    const Case cases[] = {
        {0, 50, 100}, {1, 50, 100}, {20, 50, 100}, {49, 50, 100}, {50, 50, 100}, {70, 70, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterMs);
        platform::SetFramePacing(20);
        clock.now = clock.start;
        Present();
        ASSERT_EQ(clock.Ms(), 0) << "the first present does not wait";
        clock.Stall(c.afterMs);
        const long waits = platform::PresentWaits();
        Present();
        EXPECT_EQ(clock.Ms(), c.shownAt);
        EXPECT_EQ(platform::PresentWaits() - waits, c.shownAt > c.afterMs ? 1 : 0);
        clock.Stall(10);
        Present();
        EXPECT_EQ(clock.Ms(), c.nextAt);
    }
}

TEST_F(PacingTest, TheFrameWaitEndsAtTheNextFrameOrAtAMessage) {
    // Off (or on the fixed-step clock): every frame is due at once.
    platform::SetFramePacing(0);
    EXPECT_TRUE(platform::WaitForNextFrame());
    EXPECT_TRUE(platform::WaitForNextFrame());
    platform::SetFramePacing(20);
    platform::SetFixedStep(10);
    EXPECT_TRUE(platform::WaitForNextFrame());
    EXPECT_TRUE(platform::WaitForNextFrame());
    platform::SetFixedStep(0);
    EXPECT_EQ(clock.rests, 0);

    // On: the first frame is due at once, the next a refresh (50 ms) later,
    // after a rest.
    platform::SetFramePacing(20);
    const long rests = platform::FrameRests(), frames = platform::PacedFrames();
    EXPECT_EQ(NextFrameAt(), 0);
    EXPECT_EQ(NextFrameAt(), 50);
    EXPECT_EQ(platform::PacedFrames() - frames, 2);
    EXPECT_GE(platform::FrameRests() - rests, 1);

    // A message ends the rest before the frame: it is taken first.
    clock.Stall(10);
    PostMessageA(wnd.m_hWnd, WM_USER, 0, 0);
    EXPECT_FALSE(platform::WaitForNextFrame());
    EXPECT_EQ(clock.Ms(), 60);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(NextFrameAt(), 100) << "the frame keeps its time";
}

TEST_F(PacingTest, ATimerThatComesDueEndsTheRest) {
    // The timer runs on the program's clock: the real one here.
    platform::SetPaceClock(nullptr);
    platform::SetFramePacing(20);
    while (!platform::WaitForNextFrame()) {
    }
    SetTimer(wnd.m_hWnd, 7, 5, nullptr);
    bool timer = false;
    MSG msg;
    while (!platform::WaitForNextFrame())
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) timer = timer || msg.message == WM_TIMER;
    EXPECT_TRUE(timer);
    KillTimer(wnd.m_hWnd, 7);
}

// A frame a little late keeps the cadence; one a refresh or more late (a
// stall) starts it again from now: the frames after it rest as before,
// never a burst that catches up the ones missed.
TEST_F(PacingTest, AfterALateFrameTheNextFramesRestAsBefore) {
    struct Case {
        const char* name;
        int lateMs;      // past the frame's time, at 20 frames a second
        long frameAt;    // when the late frame is taken
        long nextAt[2];  // and the two after it
    };
    const Case cases[] = {
        {"on time", 0, 50, {100, 150}},
        {"a little late", 20, 70, {100, 150}},
        {"a refresh late", 50, 100, {150, 200}},
        {"a long stall", 500, 550, {600, 650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetFramePacing(20);
        clock.now = clock.start;
        ASSERT_EQ(NextFrameAt(), 0);
        clock.Stall(50 + c.lateMs);
        const int restsBefore = clock.rests;
        long unrested = platform::UnrestedFrames();
        ASSERT_TRUE(platform::WaitForNextFrame()) << "the late frame is due at once";
        EXPECT_EQ(clock.rests, restsBefore);
        EXPECT_EQ(clock.Ms(), c.frameAt);
        EXPECT_EQ(platform::UnrestedFrames(), unrested + 1) << "counted as taken without a rest";
        for (long at : c.nextAt) {
            const int rests = clock.rests;
            unrested = platform::UnrestedFrames();
            EXPECT_EQ(NextFrameAt(), at);
            EXPECT_GT(clock.rests, rests) << "the loop rested before the frame";
            EXPECT_EQ(platform::UnrestedFrames(), unrested);
        }
    }
}

}  // namespace
