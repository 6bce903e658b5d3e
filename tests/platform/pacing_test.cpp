// Frame pacing: on the real clock, with pacing on, a present to the main
// window waits for the next refresh as a display flip does, and the frame
// loop's wait ends at the next frame or as soon as a message is there. The
// fixed-step clock and a program that did not turn pacing on never wait.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/mfc_app.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

class PacingTest : public ::testing::Test {
public:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        ASSERT_TRUE(wnd.CreatePlatformWindow("test", 8, 6, false));
    }
    void TearDown() override {
        wnd.DestroyWindow();
        platform::ResetQueue();
        platform::SetFramePacing(0);
        platform::SetFixedStep(0);
    }
    void Present() { platform::PresentFrame(wnd.m_hWnd, pixels.data(), 8, 6, 8); }
    CWnd wnd;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(8 * 6, 0xFF102030u);
};

TEST_F(PacingTest, APresentWaitsForTheRefreshOnlyOnTheRealClockWithPacingOn) {
    struct Case {
        const char* name;
        int perSecond;
        DWORD fixedStep;
        long waits;  // of three presents in a row
    };
    const Case cases[] = {
        {"pacing off", 0, 0, 0},
        {"fixed-step clock", 20, 10, 0},
        {"real clock, 20 a second", 20, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetFixedStep(c.fixedStep);
        platform::SetFramePacing(c.perSecond);
        const long before = platform::PresentWaits();
        const auto start = Clock::now();
        for (int i = 0; i < 3; ++i) Present();
        EXPECT_EQ(platform::PresentWaits() - before, c.waits);
        // Each wait lasts until a refresh (50 ms) after the present before.
        if (c.waits) EXPECT_GE(MsSince(start), 50 * c.waits - 2);
        platform::SetFixedStep(0);
    }
    // A present a refresh after the last one does not wait.
    platform::SetFramePacing(20);
    Present();
    const long before = platform::PresentWaits();
    Sleep(60);
    Present();
    EXPECT_EQ(platform::PresentWaits(), before);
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

    // On: the first frame is due at once, the next a refresh (50 ms) later.
    platform::SetFramePacing(20);
    auto start = Clock::now();
    ASSERT_TRUE(platform::WaitForNextFrame());
    while (!platform::WaitForNextFrame()) {
    }
    EXPECT_GE(MsSince(start), 48);

    // A message ends the wait before the frame: it is taken first.
    start = Clock::now();
    PostMessageA(wnd.m_hWnd, WM_USER, 0, 0);
    EXPECT_FALSE(platform::WaitForNextFrame());
    EXPECT_LT(MsSince(start), 45);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // So does a timer that comes due.
    while (!platform::WaitForNextFrame()) {
    }
    SetTimer(wnd.m_hWnd, 7, 5, nullptr);
    bool timer = false;
    while (!platform::WaitForNextFrame())
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) timer = timer || msg.message == WM_TIMER;
    EXPECT_TRUE(timer);
    KillTimer(wnd.m_hWnd, 7);
}

}  // namespace
