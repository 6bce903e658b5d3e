// A present of only the changed areas: the window's picture (what a
// screenshot reads) is the source's, as a whole present would leave it,
// and a present that cannot build on the last frame copies it all.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/child_window.h"
#include "platform/framebuffer.h"
#include "platform/mfc_app.h"
#include "platform/platform.h"
#include "tests/support/Png.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kW = 8, kH = 6;

class PresentTest : public ::testing::Test {
public:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        ASSERT_TRUE(wnd.CreatePlatformWindow("test", kW, kH, false));
    }
    void TearDown() override {
        wnd.DestroyWindow();
        platform::ResetQueue();
    }
    // The window's picture, 0x00RRGGBB.
    std::vector<uint32_t> Shown() {
        const std::string path = dir.File("shot" + std::to_string(shots++) + ".png");
        testing_support::Image image;
        if (!platform::SaveScreenshot(path) || !testing_support::ReadPng(path, &image)) return {};
        return image.pixels;
    }
    static std::vector<uint32_t> Opaque(const std::vector<uint32_t>& pixels) {
        std::vector<uint32_t> out;
        for (uint32_t p : pixels) out.push_back(p & 0xFFFFFFu);
        return out;
    }
    CWnd wnd;
    testing_support::TempDir dir;
    int shots = 0;
};

TEST_F(PresentTest, OnlyTheChangedAreasAreCopiedOverTheSameSource) {
    std::vector<uint32_t> source(kW * kH, 0xFF102030u);
    platform::PresentFrame(wnd.m_hWnd, source.data(), kW, kH, kW);
    // Two areas change; the rest of the source is as presented.
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 5; ++x) source[static_cast<size_t>(y) * kW + x] = 0xFFFF0000u;
    source[5 * kW + 7] = 0xFF00FF00u;
    const RECT changed[2] = {{2, 1, 5, 3}, {7, 5, 8, 6}};
    platform::PresentFrame(wnd.m_hWnd, source.data(), kW, kH, kW, changed, 2);
    EXPECT_EQ(Opaque(source), Shown());
    // Areas reaching past the frame are cut to it.
    source[0] = 0xFF0000FFu;
    const RECT beyond{-50, -50, 1, 1};
    platform::PresentFrame(wnd.m_hWnd, source.data(), kW, kH, kW, &beyond, 1);
    EXPECT_EQ(Opaque(source), Shown());
}

// Each present to the main window is one frame presented, whether it sends
// the display anything or not; the pixels counted are those it sent.
TEST_F(PresentTest, EachPresentCountsOneFrameAndThePixelsItSent) {
    struct Step {
        int changedPixel;  // -1: the same picture again
        long long sent;
    };
    const Step steps[] = {{-1, kW * kH}, {-1, 0}, {-1, 0}, {9, 1}, {-1, 0}, {0, 1}, {-1, 0}};
    std::vector<uint32_t> source(kW * kH, 0xFF102030u);
    const long frames = platform::FramesPresented();
    for (size_t i = 0; i < std::size(steps); ++i) {
        const long long pixels = platform::PresentedPixels();
        if (steps[i].changedPixel >= 0) source[static_cast<size_t>(steps[i].changedPixel)] ^= 0x00FFFFFFu;
        platform::PresentFrame(wnd.m_hWnd, source.data(), kW, kH, kW);
        EXPECT_EQ(platform::FramesPresented() - frames, static_cast<long>(i + 1)) << i;
        EXPECT_EQ(platform::PresentedPixels() - pixels, steps[i].sent) << i;
    }
}

TEST_F(PresentTest, APresentThatCannotBuildOnTheLastFrameCopiesItWhole) {
    std::vector<uint32_t> first(kW * kH, 0xFF102030u);
    platform::PresentFrame(wnd.m_hWnd, first.data(), kW, kH, kW);
    const RECT corner{0, 0, 1, 1};
    // Another source, then another size: the last frame was not theirs.
    std::vector<uint32_t> other(kW * kH, 0xFF405060u);
    platform::PresentFrame(wnd.m_hWnd, other.data(), kW, kH, kW, &corner, 1);
    EXPECT_EQ(Opaque(other), Shown()) << "another source";
    std::vector<uint32_t> small((kW - 2) * kH, 0xFF708090u);
    platform::PresentFrame(wnd.m_hWnd, small.data(), kW - 2, kH, kW - 2, &corner, 1);
    EXPECT_EQ(Opaque(small), Shown()) << "another size";
}

// A child over the window paints into the last frame: once it is gone, the
// next present of a small area still shows the frame without it.
class Solid : public platform::ChildWindowClient {
public:
    void Paint(platform::FrameBuffer& buffer) override { buffer.Fill(nullptr, 0xFFFFFFFFu); }
    bool OnInput(UINT, WPARAM, LPARAM) override { return false; }
};

TEST_F(PresentTest, AChildPaintedOverTheLastFrameLeavesNoTraceOnceClosed) {
    std::vector<uint32_t> source(kW * kH, 0xFF102030u);
    Solid solid;
    const int child = platform::CreateChildWindow(wnd.m_hWnd, RECT{4, 2, 8, 6}, &solid);
    ASSERT_GT(child, 0);
    platform::PresentFrame(wnd.m_hWnd, source.data(), kW, kH, kW);
    std::vector<uint32_t> shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(0xFFFFFFu, shown[3 * kW + 5]) << "the child shows";
    platform::DestroyChildWindow(child);
    const RECT corner{0, 0, 1, 1};
    source[0] = 0xFF0000FFu;
    platform::PresentFrame(wnd.m_hWnd, source.data(), kW, kH, kW, &corner, 1);
    EXPECT_EQ(Opaque(source), Shown());
}

}  // namespace
