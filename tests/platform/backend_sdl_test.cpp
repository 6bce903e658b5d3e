// SDL events become window messages (run on SDL's dummy display).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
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

}  // namespace
