// SDL events become window messages, and frames reach the window's picture
// (run on SDL's dummy display).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc_app.h"
#include "platform/platform.h"

namespace {

class SdlTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* d = std::getenv("DISPLAY")) savedDisplay = d;
        hadDisplay = std::getenv("DISPLAY") != nullptr;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!hadDisplay) setenv("DISPLAY", ":dummy", 1);
        platform::ResetQueue();
        platform::ForceHeadless(false);
        ASSERT_TRUE(wnd.CreatePlatformWindow("sdl", 320, 200, false));
        if (platform::IsHeadless()) GTEST_SKIP() << "no SDL dummy display";
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        wnd.DestroyWindow();
        platform::ForceHeadless(true);
        platform::ResetQueue();
        if (hadDisplay) setenv("DISPLAY", savedDisplay.c_str(), 1); else unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }

    static void Motion(int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        SDL_PushEvent(&e);
    }
    static void Button(bool down, Uint8 button, Uint8 clicks, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void Wheel(int dx, int dy, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = dx;
        e.wheel.y = dy;
        e.wheel.direction = direction;
        SDL_PushEvent(&e);
    }

    struct Seen {
        UINT message;
        WPARAM wParam;
        int x, y;
    };
    std::vector<Seen> MouseMessages() {
        std::vector<Seen> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
            out.push_back({m.message, m.wParam, GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)});
        return out;
    }

    CWnd wnd;
    bool hadDisplay = false;
    std::string savedDisplay;
};

TEST_F(SdlTranslationTest, ButtonFlagsAreThoseOfEachEventNotOfTheLatestState) {
    // A drag and release that arrive in one batch: each message has the
    // buttons held at its own moment.
    Motion(10, 20, SDL_BUTTON_LMASK);
    Button(true, SDL_BUTTON_RIGHT, 1, 11, 21);
    Button(false, SDL_BUTTON_LEFT, 1, 12, 22);
    Motion(13, 23, SDL_BUTTON_RMASK);
    Button(false, SDL_BUTTON_RIGHT, 1, 13, 23);
    std::vector<Seen> got = MouseMessages();
    std::vector<Seen> want{{WM_MOUSEMOVE, MK_LBUTTON, 10, 20},
                           {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 11, 21},
                           {WM_LBUTTONUP, MK_RBUTTON, 12, 22},
                           {WM_MOUSEMOVE, MK_RBUTTON, 13, 23},
                           {WM_RBUTTONUP, 0, 13, 23}};
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].message, got[i].message) << i;
        EXPECT_EQ(want[i].wParam, got[i].wParam) << i;
        EXPECT_EQ(want[i].x, got[i].x) << i;
        EXPECT_EQ(want[i].y, got[i].y) << i;
    }
}

TEST_F(SdlTranslationTest, EverySecondClickOfASeriesIsADoubleClick) {
    for (Uint8 clicks = 1; clicks <= 4; ++clicks) {
        Button(true, SDL_BUTTON_LEFT, clicks, 5, 5);
        Button(false, SDL_BUTTON_LEFT, clicks, 5, 5);
    }
    std::vector<UINT> got;
    for (const Seen& s : MouseMessages()) got.push_back(s.message);
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                 WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}),
              got);
}

TEST_F(SdlTranslationTest, WheelComesAtThePointerWithItsDirection) {
    Motion(30, 40, 0);
    Wheel(0, 1, SDL_MOUSEWHEEL_NORMAL);
    Wheel(0, 2, SDL_MOUSEWHEEL_FLIPPED);
    Wheel(1, 0, SDL_MOUSEWHEEL_NORMAL);  // sideways: no message
    std::vector<Seen> got = MouseMessages();
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(WM_MOUSEWHEEL, got[1].message);
    EXPECT_EQ(WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(got[1].wParam));
    EXPECT_EQ(30, got[1].x);
    EXPECT_EQ(40, got[1].y);
    EXPECT_EQ(WM_MOUSEWHEEL, got[2].message);
    EXPECT_EQ(-2 * WHEEL_DELTA, GET_WHEEL_DELTA_WPARAM(got[2].wParam));
    EXPECT_EQ(30, got[2].x);
}

// Presents on the dummy display, through the window's own picture (the
// software path there) or through SDL's renderer named in SDL_RENDER_DRIVER.
struct PresentCase {
    const char* name;
    const char* driver;  // SDL_RENDER_DRIVER, "" for none
    int frameW, frameH;  // into a 320 x 200 window
};

class SdlPresentTest : public ::testing::TestWithParam<PresentCase> {
protected:
    static constexpr int kWinW = 320, kWinH = 200;

    void SetUp() override {
        hadDisplay = std::getenv("DISPLAY") != nullptr;
        if (hadDisplay) savedDisplay = std::getenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!hadDisplay) setenv("DISPLAY", ":dummy", 1);
        if (*GetParam().driver) setenv("SDL_RENDER_DRIVER", GetParam().driver, 1);
        platform::ResetQueue();
        platform::ForceHeadless(false);
        ASSERT_TRUE(wnd.CreatePlatformWindow("sdl", kWinW, kWinH, false));
        if (platform::IsHeadless()) GTEST_SKIP() << "no SDL dummy display";
        const std::string want = *GetParam().driver ? GetParam().driver : "surface";
        ASSERT_EQ(want, platform::WindowRendererName(wnd.m_hWnd));
        w = GetParam().frameW;
        h = GetParam().frameH;
        // A picture with detail everywhere: a scaled edge shows any seam.
        frame.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame[static_cast<size_t>(y) * w + x] = 0xFF000000u | (((x * 7) & 0xFF) << 16) |
                                                        (((y * 5) & 0xFF) << 8) | (((x ^ y) * 3) & 0xFF);
    }
    void TearDown() override {
        wnd.DestroyWindow();
        platform::ForceHeadless(true);
        platform::ResetQueue();
        if (hadDisplay) setenv("DISPLAY", savedDisplay.c_str(), 1); else unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
    }

    void Present(const RECT* changed = nullptr, size_t count = 0) {
        platform::PresentFrame(wnd.m_hWnd, frame.data(), w, h, w, changed, count);
    }
    void Paint(const RECT& r, uint32_t colour) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) frame[static_cast<size_t>(y) * w + x] = colour;
    }
    std::vector<uint32_t> Picture() {
        std::vector<uint32_t> pixels;
        int pw = 0, ph = 0;
        EXPECT_TRUE(platform::ReadWindowPicture(wnd.m_hWnd, &pixels, &pw, &ph));
        EXPECT_EQ(kWinW, pw);
        EXPECT_EQ(kWinH, ph);
        return pixels;
    }

    CWnd wnd;
    int w = 0, h = 0;
    std::vector<uint32_t> frame;
    bool hadDisplay = false;
    std::string savedDisplay;
};

// The frame changed bit by bit (areas given, and areas found by comparing
// with the last frame), then shown whole in a fresh window: one picture.
TEST_P(SdlPresentTest, APictureSentByPartsIsThePictureSentWhole) {
    Present();
    std::mt19937 rng(52);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const platform::DisplayCounts before = platform::GetDisplayCounts();
    for (int step = 0; step < 40; ++step) {
        std::vector<RECT> areas;
        for (int k = 0, n = 1 + pick(3); k < n; ++k) {
            // Small areas anywhere, the frame's edges and single pixels among them.
            const int x = step % 5 == 0 ? 0 : pick(w), y = step % 7 == 0 ? h - 1 : pick(h);
            RECT r{x, y, std::min(w, x + 1 + pick(step % 2 ? 1 : 40)), std::min(h, y + 1 + pick(30))};
            Paint(r, 0xFF000000u | rng());
            areas.push_back(r);
        }
        if (step % 3 == 0) Present();
        else Present(areas.data(), areas.size());
    }
    const platform::DisplayCounts after = platform::GetDisplayCounts();
    EXPECT_EQ(40, after.presents - before.presents);
    EXPECT_LT(after.framePixels - before.framePixels, 40LL * w * h / 4) << "only the changed areas were sent";
    const std::vector<uint32_t> byParts = Picture();

    wnd.DestroyWindow();
    ASSERT_TRUE(wnd.CreatePlatformWindow("sdl", kWinW, kWinH, false));
    Present();
    const std::vector<uint32_t> whole = Picture();
    ASSERT_EQ(whole.size(), byParts.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        if (whole[i] != byParts[i] && differ++ == 0) first = i;
    EXPECT_EQ(0u, differ) << "first at " << first % kWinW << "," << first / kWinW;
    // The frame shows, scaled and centred between black bars.
    size_t black = 0;
    for (uint32_t p : whole) black += p == 0;
    EXPECT_LT(black, whole.size() / 2);
    if (w * kWinH != h * kWinW) {
        EXPECT_GT(black, size_t{kWinW}) << "bars";
    }
}

TEST_P(SdlPresentTest, AStillFrameSendsNothingAndAChangeOnlyItsArea) {
    Present();
    const platform::DisplayCounts first = platform::GetDisplayCounts();
    EXPECT_EQ(static_cast<long long>(w) * h, first.framePixels) << "the first present sends it all";
    // The same frame again, whole and with areas that hold no change.
    const RECT all{0, 0, w, h};
    for (int i = 0; i < 3; ++i) {
        Present();
        Present(&all, 1);
    }
    platform::DisplayCounts still = platform::GetDisplayCounts();
    EXPECT_EQ(first.presents, still.presents);
    EXPECT_EQ(first.framePixels, still.framePixels);

    // A 10 x 4 block changes; the present is told the whole frame changed,
    // or nothing about it.
    for (const bool told : {true, false}) {
        const platform::DisplayCounts was = platform::GetDisplayCounts();
        Paint(RECT{40, 30, 50, 34}, told ? 0xFFFF0000u : 0xFF00FF00u);
        if (told) Present(&all, 1); else Present();
        const platform::DisplayCounts now = platform::GetDisplayCounts();
        EXPECT_EQ(was.presents + 1, now.presents) << told;
        EXPECT_EQ(was.framePixels + 40, now.framePixels) << told;
        if (!*GetParam().driver) {
            // The window's pixels pushed: the block scaled, and a pixel more
            // around it for the filter.
            const double scale = std::min(double(kWinW) / w, double(kWinH) / h);
            EXPECT_LE(now.windowPixels - was.windowPixels, (10 * scale + 4) * (4 * scale + 4)) << told;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, SdlPresentTest,
    ::testing::Values(PresentCase{"SurfaceUnscaled", "", 320, 200}, PresentCase{"SurfaceEnlarged", "", 200, 150},
                      PresentCase{"SurfaceNarrowed", "", 400, 150}, PresentCase{"SurfaceOddSizes", "", 97, 61},
                      PresentCase{"RendererEnlarged", "software", 200, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the frame is scaled into the window's own picture, the pointer is
// given in the frame's pixels, held at its edges over the bars.
TEST_F(SdlTranslationTest, ThePointerIsInTheScaledFramesPixels) {
    std::vector<uint32_t> frame(200 * 150, 0xFF336699u);
    platform::PresentFrame(wnd.m_hWnd, frame.data(), 200, 150, 200);
    // 200 x 150 in 320 x 200: 267 x 200 from x = 26.
    struct Point {
        int x, y, frameX, frameY;
    };
    const Point points[] = {{26 + 133, 100, 99, 75}, {5, 10, 0, 7}, {319, 199, 199, 149}, {26, 0, 0, 0}};
    for (const Point& p : points) Motion(p.x, p.y, 0);
    std::vector<Seen> got = MouseMessages();
    ASSERT_EQ(4u, got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(points[i].frameX, got[i].x) << i;
        EXPECT_EQ(points[i].frameY, got[i].y) << i;
    }
}

}  // namespace
