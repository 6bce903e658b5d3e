// Which frames are painted: every one in-process and when asked; headless on
// a fixed-step clock only those close before a screenshot of the script, and
// a screenshot of a stale picture paints the current state first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc_app.h"
#include "platform/platform.h"
#include "tests/support/TestSupport.h"

namespace {

class DrawModeTest : public ::testing::Test {
public:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        platform::SetFixedStep(20);
        ASSERT_TRUE(wnd.CreatePlatformWindow("test", 4, 2, false));
    }
    void TearDown() override {
        wnd.DestroyWindow();
        platform::ResetQueue();
        platform::SetFixedStep(0);
    }
    static std::string At(DWORD ms) { return std::to_string(platform::Now() + ms); }
    void Present(uint32_t colour) {
        std::vector<uint32_t> pixels(8, colour);
        platform::PresentFrame(wnd.m_hWnd, pixels.data(), 4, 2, 4);
    }
    CWnd wnd;
    testing_support::TempDir dir;
};

TEST_F(DrawModeTest, EveryFrameIsPaintedUnlessTheProgramAsksOtherwise) {
    // In-process (tests drawing and reading pixels) nothing is skipped.
    ASSERT_TRUE(platform::LoadInputScriptText(At(5000) + " screenshot " + dir.File("a.png") + "\n"));
    EXPECT_TRUE(platform::FrameWanted());
    platform::SetDrawMode(platform::DrawMode::Auto);
    EXPECT_FALSE(platform::FrameWanted()) << "headless on the fixed-step clock";
    platform::SetFixedStep(0);
    EXPECT_TRUE(platform::FrameWanted()) << "the real clock";
    platform::SetDrawMode(platform::DrawMode::Read);
    EXPECT_FALSE(platform::FrameWanted());
    platform::SetDrawMode(platform::DrawMode::All);
    EXPECT_TRUE(platform::FrameWanted());
}

TEST_F(DrawModeTest, FramesCloseBeforeAScreenshotArePainted) {
    platform::SetDrawMode(platform::DrawMode::Read);
    const std::string shot = " screenshot " + dir.File("a.png") + "\n";
    struct Case {
        const char* what;
        std::string script;
        bool seenMark;
        bool wanted;
    };
    const Case cases[] = {
        {"nothing to read", At(50) + " key TAB\n", false, false},
        {"a screenshot far off", At(1000) + shot, false, false},
        {"a screenshot close", At(80) + shot, false, true},
        {"behind a wait not reached", At(0) + " wait state 102\n0" + shot, false, false},
        {"behind a wait whose mark came", At(0) + " wait state 102\n60" + shot, true, true},
        {"in a block a skipif drops", At(0) + " skipif state 102\n" + At(10) + shot + At(20) + " wait ready\n", true,
         false},
        {"after the dropped block",
         At(0) + " skipif state 102\n" + At(10) + " key TAB\n" + At(20) + " wait state 102\n10" + shot, true, true},
    };
    for (const Case& c : cases) {
        platform::ResetQueue();
        platform::SetDrawMode(platform::DrawMode::Read);
        ASSERT_TRUE(platform::LoadInputScriptText(c.script)) << c.what;
        if (c.seenMark) platform::ReportScriptMark("state 102");
        EXPECT_EQ(c.wanted, platform::FrameWanted()) << c.what;
    }
}

TEST_F(DrawModeTest, AScreenshotOfAStalePicturePaintsTheStateFirst) {
    struct Painter {
        DrawModeTest* test;
        int calls = 0;
    } painter{this};
    auto drawNow = [](void* p) {
        auto* painter = static_cast<Painter*>(p);
        ++painter->calls;
        painter->test->Present(0xFF00FF00u);
    };
    Present(0xFFFF0000u);
    ASSERT_TRUE(platform::SaveScreenshot(dir.File("fresh.png")));
    EXPECT_EQ(0, painter.calls);

    platform::NoteFrameSkipped(drawNow, &painter);
    ASSERT_TRUE(platform::SaveScreenshot(dir.File("stale.png")));
    EXPECT_EQ(1, painter.calls);
    ASSERT_TRUE(platform::SaveScreenshot(dir.File("again.png")));
    EXPECT_EQ(1, painter.calls) << "the painted picture is current";
    EXPECT_EQ(testing_support::ReadFile(dir.File("stale.png")), testing_support::ReadFile(dir.File("again.png")));
    EXPECT_NE(testing_support::ReadFile(dir.File("fresh.png")), testing_support::ReadFile(dir.File("stale.png")));

    // A painter gone is not called.
    platform::NoteFrameSkipped(drawNow, &painter);
    platform::ForgetDrawNow(&painter);
    ASSERT_TRUE(platform::SaveScreenshot(dir.File("gone.png")));
    EXPECT_EQ(1, painter.calls);
    EXPECT_EQ(2, platform::FramesSkipped());
}

TEST_F(DrawModeTest, TheScriptSwitchesThePaintingAndRefusesOtherWords) {
    platform::SetDrawMode(platform::DrawMode::Read);
    ASSERT_TRUE(platform::LoadInputScriptText(At(0) + " draw all\n"));
    EXPECT_FALSE(platform::FrameWanted());
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(platform::FrameWanted());
    ASSERT_TRUE(platform::LoadInputScriptText(At(0) + " draw read\n"));
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_FALSE(platform::FrameWanted());
    std::string err;
    EXPECT_FALSE(platform::LoadInputScriptText("0 draw some\n", &err));
    EXPECT_NE(std::string::npos, err.find("line 1")) << err;
    EXPECT_FALSE(platform::LoadInputScriptText("0 draw\n", &err));
}

}  // namespace
