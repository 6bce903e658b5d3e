// SDL events become window messages, and frames reach the window's picture
// (run on SDL's dummy display).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <random>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc_app.h"
#include "platform/platform.h"
#include "platform/win_messages.h"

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
    static void Key(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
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

    // The key messages as the program's message loop takes them, with the
    // characters that TranslateMessage makes of them.
    struct KeySeen {
        UINT message;
        WPARAM wParam;
        bool operator==(const KeySeen&) const = default;
    };
    std::vector<KeySeen> KeyMessages() {
        std::vector<KeySeen> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            out.push_back({m.message, m.wParam});
            TranslateMessage(&m);
        }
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
        {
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
                      PresentCase{"RendererUnscaled", "software", 320, 200},
                      PresentCase{"RendererEnlarged", "software", 200, 150},
                      PresentCase{"RendererNarrowed", "software", 400, 150},
                      PresentCase{"RendererOddSizes", "software", 97, 61}),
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

struct KeyCase {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    UINT down;  // WM_KEYDOWN or WM_SYSKEYDOWN
    int vk;
    int ch;  // the character TranslateMessage makes of it; 0: none; -1: not checked
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class SdlKeys : public SdlTranslationTest, public ::testing::WithParamInterface<KeyCase> {};

// A press and a release of the key reach the window as its virtual key, and
// the press as its character.
TEST_P(SdlKeys, GiveTheirVirtualKeyAndCharacter) {
    const KeyCase& c = GetParam();
    Key(true, c.sym, c.scancode, c.mod);
    Key(false, c.sym, c.scancode, c.mod);
    const UINT up = c.down == WM_SYSKEYDOWN ? WM_SYSKEYUP : WM_KEYUP;
    const UINT chr = c.down == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    std::vector<KeySeen> want{{c.down, static_cast<WPARAM>(c.vk)}};
    if (c.ch > 0) want.push_back({chr, static_cast<WPARAM>(c.ch)});
    want.push_back({up, static_cast<WPARAM>(c.vk)});
    std::vector<KeySeen> got = KeyMessages();
    if (c.ch < 0) std::erase_if(got, [&](const KeySeen& k) { return k.message == chr; });
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].message, got[i].message) << i;
        EXPECT_EQ(want[i].wParam, got[i].wParam) << i;
    }
}

constexpr Uint16 kNum = KMOD_NUM;

// The keys of a round the README names.
INSTANTIATE_TEST_SUITE_P(
    ReadmeKeys, SdlKeys,
    ::testing::Values(
        KeyCase{"F10 menu", SDLK_F10, SDL_SCANCODE_F10, 0, WM_SYSKEYDOWN, VK_F10, 0},
        KeyCase{"Alt menu panel", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, WM_SYSKEYDOWN, VK_MENU, 0},
        KeyCase{"Alt+X", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, WM_SYSKEYDOWN, 'X', 'x'},
        KeyCase{"Alt+F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, WM_SYSKEYDOWN, VK_F4, 0},
        KeyCase{"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, WM_KEYDOWN, VK_ESCAPE, 0x1B},
        KeyCase{"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, WM_KEYDOWN, VK_RETURN, '\r'},
        KeyCase{"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, WM_KEYDOWN, VK_RETURN, '\r'},
        KeyCase{"Space swing", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, WM_KEYDOWN, VK_SPACE, ' '},
        KeyCase{"O overhead map", SDLK_o, SDL_SCANCODE_O, 0, WM_KEYDOWN, 'O', 'o'},
        KeyCase{"J mini score", SDLK_j, SDL_SCANCODE_J, 0, WM_KEYDOWN, 'J', 'j'},
        KeyCase{"G slope grid", SDLK_g, SDL_SCANCODE_G, 0, WM_KEYDOWN, 'G', 'g'},
        KeyCase{"T swing feedback", SDLK_t, SDL_SCANCODE_T, 0, WM_KEYDOWN, 'T', 't'},
        KeyCase{"E shot-target view", SDLK_e, SDL_SCANCODE_E, 0, WM_KEYDOWN, 'E', 'e'},
        KeyCase{"W fly forward", SDLK_w, SDL_SCANCODE_W, 0, WM_KEYDOWN, 'W', 'w'},
        KeyCase{"S fly back", SDLK_s, SDL_SCANCODE_S, 0, WM_KEYDOWN, 'S', 's'},
        KeyCase{"A fly left", SDLK_a, SDL_SCANCODE_A, 0, WM_KEYDOWN, 'A', 'a'},
        KeyCase{"D fly right", SDLK_d, SDL_SCANCODE_D, 0, WM_KEYDOWN, 'D', 'd'},
        KeyCase{"F fly up", SDLK_f, SDL_SCANCODE_F, 0, WM_KEYDOWN, 'F', 'f'},
        KeyCase{"V fly down", SDLK_v, SDL_SCANCODE_V, 0, WM_KEYDOWN, 'V', 'v'},
        KeyCase{"M move mode", SDLK_m, SDL_SCANCODE_M, 0, WM_KEYDOWN, 'M', 'm'},
        KeyCase{"camera 0", SDLK_0, SDL_SCANCODE_0, 0, WM_KEYDOWN, '0', '0'},
        KeyCase{"camera 1", SDLK_1, SDL_SCANCODE_1, 0, WM_KEYDOWN, '1', '1'},
        KeyCase{"camera 9", SDLK_9, SDL_SCANCODE_9, 0, WM_KEYDOWN, '9', '9'},
        KeyCase{"+ flying speed", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, WM_KEYDOWN, VK_OEM_PLUS, '='},
        KeyCase{"- flying speed", SDLK_MINUS, SDL_SCANCODE_MINUS, 0, WM_KEYDOWN, VK_OEM_MINUS, '-'},
        KeyCase{"[ shot type", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0, WM_KEYDOWN, VK_OEM_4, '['},
        KeyCase{"] shot type", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0, WM_KEYDOWN, VK_OEM_6, ']'},
        KeyCase{", next club", SDLK_COMMA, SDL_SCANCODE_COMMA, 0, WM_KEYDOWN, VK_OEM_COMMA, ','},
        KeyCase{". previous club", SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, WM_KEYDOWN, VK_OEM_PERIOD, '.'},
        KeyCase{"/ putter", SDLK_SLASH, SDL_SCANCODE_SLASH, 0, WM_KEYDOWN, VK_OEM_2, '/'},
        KeyCase{"Left aim", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, WM_KEYDOWN, VK_LEFT, 0},
        KeyCase{"Right aim", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, WM_KEYDOWN, VK_RIGHT, 0},
        KeyCase{"Up", SDLK_UP, SDL_SCANCODE_UP, 0, WM_KEYDOWN, VK_UP, 0},
        KeyCase{"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, WM_KEYDOWN, VK_DOWN, 0},
        KeyCase{"Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, WM_KEYDOWN, VK_SHIFT, 0},
        KeyCase{"Ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, WM_KEYDOWN, VK_CONTROL, 0},
        KeyCase{"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, WM_KEYDOWN, VK_TAB, '\t'},
        KeyCase{"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, WM_KEYDOWN, VK_BACK, '\b'},
        KeyCase{"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, WM_KEYDOWN, VK_DELETE, 0}),
    [](const auto& info) {
        std::string n;
        for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n + "_" + std::to_string(info.index);
    });

// Every other key a PC keyboard gives a virtual key for.
INSTANTIATE_TEST_SUITE_P(
    OtherKeys, SdlKeys,
    ::testing::Values(
        KeyCase{"backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0, WM_KEYDOWN, VK_OEM_5, '\\'},
        KeyCase{"backquote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, WM_KEYDOWN, VK_OEM_3, '`'},
        KeyCase{"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, WM_KEYDOWN, VK_OEM_1, ';'},
        KeyCase{"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, WM_KEYDOWN, VK_OEM_7, '\''},
        KeyCase{"equals", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, WM_KEYDOWN, VK_OEM_PLUS, '='},
        KeyCase{"key beside the left Shift", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 0, WM_KEYDOWN, VK_OEM_102, '\\'},
        KeyCase{"ISO # key", SDLK_HASH, SDL_SCANCODE_NONUSHASH, 0, WM_KEYDOWN, VK_OEM_5, '\\'},
        // Other layouts: the key, not its character (characters follow the US layout).
        KeyCase{"French ! key", SDLK_EXCLAIM, SDL_SCANCODE_SLASH, 0, WM_KEYDOWN, VK_OEM_8, -1},
        KeyCase{"AZERTY digit 1", SDLK_AMPERSAND, SDL_SCANCODE_1, 0, WM_KEYDOWN, '1', -1},
        KeyCase{"German u-umlaut at [", 0xFC, SDL_SCANCODE_LEFTBRACKET, 0, WM_KEYDOWN, VK_OEM_4, -1},
        KeyCase{"keypad 0 Num Lock", SDLK_KP_0, SDL_SCANCODE_KP_0, kNum, WM_KEYDOWN, VK_NUMPAD0, '0'},
        KeyCase{"keypad 5 Num Lock", SDLK_KP_5, SDL_SCANCODE_KP_5, kNum, WM_KEYDOWN, VK_NUMPAD5, '5'},
        KeyCase{"keypad 9 Num Lock", SDLK_KP_9, SDL_SCANCODE_KP_9, kNum, WM_KEYDOWN, VK_NUMPAD9, '9'},
        KeyCase{"keypad point Num Lock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, kNum, WM_KEYDOWN, VK_DECIMAL, '.'},
        KeyCase{"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 0, WM_KEYDOWN, VK_INSERT, 0},
        KeyCase{"keypad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, 0, WM_KEYDOWN, VK_END, 0},
        KeyCase{"keypad 2", SDLK_KP_2, SDL_SCANCODE_KP_2, 0, WM_KEYDOWN, VK_DOWN, 0},
        KeyCase{"keypad 3", SDLK_KP_3, SDL_SCANCODE_KP_3, 0, WM_KEYDOWN, VK_NEXT, 0},
        KeyCase{"keypad 4", SDLK_KP_4, SDL_SCANCODE_KP_4, 0, WM_KEYDOWN, VK_LEFT, 0},
        KeyCase{"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, 0, WM_KEYDOWN, VK_CLEAR, 0},
        KeyCase{"keypad 6", SDLK_KP_6, SDL_SCANCODE_KP_6, 0, WM_KEYDOWN, VK_RIGHT, 0},
        KeyCase{"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, WM_KEYDOWN, VK_HOME, 0},
        KeyCase{"keypad 8", SDLK_KP_8, SDL_SCANCODE_KP_8, 0, WM_KEYDOWN, VK_UP, 0},
        KeyCase{"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, 0, WM_KEYDOWN, VK_PRIOR, 0},
        KeyCase{"keypad point", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, WM_KEYDOWN, VK_DELETE, 0},
        KeyCase{"keypad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, WM_KEYDOWN, VK_MULTIPLY, '*'},
        KeyCase{"keypad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, WM_KEYDOWN, VK_ADD, '+'},
        KeyCase{"keypad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, WM_KEYDOWN, VK_SUBTRACT, '-'},
        KeyCase{"keypad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, WM_KEYDOWN, VK_DIVIDE, '/'},
        KeyCase{"Caps Lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0, WM_KEYDOWN, VK_CAPITAL, 0},
        KeyCase{"Num Lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0, WM_KEYDOWN, VK_NUMLOCK, 0},
        KeyCase{"Scroll Lock", SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, 0, WM_KEYDOWN, VK_SCROLL, 0},
        KeyCase{"F1", SDLK_F1, SDL_SCANCODE_F1, 0, WM_KEYDOWN, VK_F1, 0},
        KeyCase{"F12", SDLK_F12, SDL_SCANCODE_F12, 0, WM_KEYDOWN, VK_F12, 0},
        KeyCase{"F13", SDLK_F13, SDL_SCANCODE_F13, 0, WM_KEYDOWN, VK_F13, 0},
        KeyCase{"F24", SDLK_F24, SDL_SCANCODE_F24, 0, WM_KEYDOWN, VK_F24, 0},
        KeyCase{"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 0, WM_KEYDOWN, VK_INSERT, 0},
        KeyCase{"Home", SDLK_HOME, SDL_SCANCODE_HOME, 0, WM_KEYDOWN, VK_HOME, 0},
        KeyCase{"End", SDLK_END, SDL_SCANCODE_END, 0, WM_KEYDOWN, VK_END, 0},
        KeyCase{"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, WM_KEYDOWN, VK_PRIOR, 0},
        KeyCase{"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, WM_KEYDOWN, VK_NEXT, 0},
        KeyCase{"Pause", SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, WM_KEYDOWN, VK_PAUSE, 0},
        KeyCase{"Print Screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, WM_KEYDOWN, VK_SNAPSHOT, 0},
        KeyCase{"Menu key", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0, WM_KEYDOWN, VK_APPS, 0},
        KeyCase{"left Windows key", SDLK_LGUI, SDL_SCANCODE_LGUI, 0, WM_KEYDOWN, VK_LWIN, 0},
        KeyCase{"right Windows key", SDLK_RGUI, SDL_SCANCODE_RGUI, 0, WM_KEYDOWN, VK_RWIN, 0},
        KeyCase{"right Shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, WM_KEYDOWN, VK_SHIFT, 0},
        KeyCase{"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, WM_KEYDOWN, VK_CONTROL, 0},
        KeyCase{"right Alt", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, WM_SYSKEYDOWN, VK_MENU, 0}),
    [](const auto& info) {
        std::string n;
        for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n + "_" + std::to_string(info.index);
    });

// A French keyboard: the digits' row types & é " ' ( - è _ ç à and the
// punctuation keys other characters than a US one. Each key gives a key
// code of its own: the digits' row its digits, letters their letter, the
// other keys their US character's code, else their place's.
INSTANTIATE_TEST_SUITE_P(
    FrenchLayout, SdlKeys,
    ::testing::Values(
        KeyCase{"& 1", SDLK_AMPERSAND, SDL_SCANCODE_1, 0, WM_KEYDOWN, '1', -1},
        KeyCase{"e acute 2", 0xE9, SDL_SCANCODE_2, 0, WM_KEYDOWN, '2', -1},
        KeyCase{"quote 3", SDLK_QUOTEDBL, SDL_SCANCODE_3, 0, WM_KEYDOWN, '3', -1},
        KeyCase{"apostrophe 4", SDLK_QUOTE, SDL_SCANCODE_4, 0, WM_KEYDOWN, '4', -1},
        KeyCase{"( 5", SDLK_LEFTPAREN, SDL_SCANCODE_5, 0, WM_KEYDOWN, '5', -1},
        KeyCase{"- 6", SDLK_MINUS, SDL_SCANCODE_6, 0, WM_KEYDOWN, '6', -1},
        KeyCase{"e grave 7", 0xE8, SDL_SCANCODE_7, 0, WM_KEYDOWN, '7', -1},
        KeyCase{"_ 8", SDLK_UNDERSCORE, SDL_SCANCODE_8, 0, WM_KEYDOWN, '8', -1},
        KeyCase{"c cedilla 9", 0xE7, SDL_SCANCODE_9, 0, WM_KEYDOWN, '9', -1},
        KeyCase{"a grave 0", 0xE0, SDL_SCANCODE_0, 0, WM_KEYDOWN, '0', -1},
        KeyCase{"& 1 with Shift", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LSHIFT, WM_KEYDOWN, '1', -1},
        KeyCase{") at -", SDLK_RIGHTPAREN, SDL_SCANCODE_MINUS, 0, WM_KEYDOWN, VK_OEM_MINUS, -1},
        KeyCase{"= at =", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, WM_KEYDOWN, VK_OEM_PLUS, -1},
        KeyCase{"^ at [", SDLK_CARET, SDL_SCANCODE_LEFTBRACKET, 0, WM_KEYDOWN, VK_OEM_4, -1},
        KeyCase{"$ at ]", SDLK_DOLLAR, SDL_SCANCODE_RIGHTBRACKET, 0, WM_KEYDOWN, VK_OEM_6, -1},
        KeyCase{"u grave at '", 0xF9, SDL_SCANCODE_APOSTROPHE, 0, WM_KEYDOWN, VK_OEM_7, -1},
        KeyCase{"* at the ISO # key", SDLK_ASTERISK, SDL_SCANCODE_NONUSHASH, 0, WM_KEYDOWN, VK_OEM_5, -1},
        KeyCase{"superscript 2 at `", 0xB2, SDL_SCANCODE_GRAVE, 0, WM_KEYDOWN, VK_OEM_3, -1},
        KeyCase{"< beside the left Shift", SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 0, WM_KEYDOWN, VK_OEM_102, -1},
        KeyCase{"m at ;", SDLK_m, SDL_SCANCODE_SEMICOLON, 0, WM_KEYDOWN, 'M', -1},
        KeyCase{", at M", SDLK_COMMA, SDL_SCANCODE_M, 0, WM_KEYDOWN, VK_OEM_COMMA, -1},
        KeyCase{"; at ,", SDLK_SEMICOLON, SDL_SCANCODE_COMMA, 0, WM_KEYDOWN, VK_OEM_1, -1},
        KeyCase{": at .", SDLK_COLON, SDL_SCANCODE_PERIOD, 0, WM_KEYDOWN, VK_OEM_PERIOD, -1},
        KeyCase{"! at /", SDLK_EXCLAIM, SDL_SCANCODE_SLASH, 0, WM_KEYDOWN, VK_OEM_8, -1},
        KeyCase{"a at Q", SDLK_a, SDL_SCANCODE_Q, 0, WM_KEYDOWN, 'A', -1},
        KeyCase{"z at W", SDLK_z, SDL_SCANCODE_W, 0, WM_KEYDOWN, 'Z', -1}),
    [](const auto& info) {
        std::string n;
        for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n + "_" + std::to_string(info.index);
    });

// Every key of the French keyboard above reaches the game as a key code no
// other key of it gives.
TEST_F(SdlTranslationTest, EachKeyOfAFrenchKeyboardHasAKeyCodeOfItsOwn) {
    const struct {
        SDL_Keycode sym;
        SDL_Scancode scancode;
    } keys[] = {
        {SDLK_AMPERSAND, SDL_SCANCODE_1}, {0xE9, SDL_SCANCODE_2}, {SDLK_QUOTEDBL, SDL_SCANCODE_3},
        {SDLK_QUOTE, SDL_SCANCODE_4}, {SDLK_LEFTPAREN, SDL_SCANCODE_5}, {SDLK_MINUS, SDL_SCANCODE_6},
        {0xE8, SDL_SCANCODE_7}, {SDLK_UNDERSCORE, SDL_SCANCODE_8}, {0xE7, SDL_SCANCODE_9},
        {0xE0, SDL_SCANCODE_0}, {SDLK_RIGHTPAREN, SDL_SCANCODE_MINUS}, {SDLK_EQUALS, SDL_SCANCODE_EQUALS},
        {SDLK_CARET, SDL_SCANCODE_LEFTBRACKET}, {SDLK_DOLLAR, SDL_SCANCODE_RIGHTBRACKET},
        {0xF9, SDL_SCANCODE_APOSTROPHE}, {SDLK_ASTERISK, SDL_SCANCODE_NONUSHASH}, {0xB2, SDL_SCANCODE_GRAVE},
        {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH}, {SDLK_m, SDL_SCANCODE_SEMICOLON}, {SDLK_COMMA, SDL_SCANCODE_M},
        {SDLK_SEMICOLON, SDL_SCANCODE_COMMA}, {SDLK_COLON, SDL_SCANCODE_PERIOD}, {SDLK_EXCLAIM, SDL_SCANCODE_SLASH},
        {SDLK_a, SDL_SCANCODE_Q}, {SDLK_q, SDL_SCANCODE_A}, {SDLK_z, SDL_SCANCODE_W}, {SDLK_w, SDL_SCANCODE_Z},
    };
    std::vector<WPARAM> codes;
    for (const auto& k : keys) {
        Key(true, k.sym, k.scancode);
        Key(false, k.sym, k.scancode);
        std::vector<WPARAM> down;
        for (const KeySeen& seen : KeyMessages())
            if (seen.message == WM_KEYDOWN) down.push_back(seen.wParam);
        ASSERT_EQ(1u, down.size()) << "scancode " << k.scancode;
        for (WPARAM other : codes) EXPECT_NE(other, down[0]) << "scancode " << k.scancode;
        codes.push_back(down[0]);
    }
}

// Caps, Num and Scroll Lock changed while another window had the keyboard:
// the game's key state follows them when its window has it back.
TEST_F(SdlTranslationTest, LocksChangedElsewhereAreTakenOnComingBack) {
    struct LockCase {
        const char* what;
        Uint16 mod;
        bool caps, num, scroll;
    } cases[] = {
        {"all three turned on", KMOD_CAPS | KMOD_NUM | KMOD_SCROLL, true, true, true},
        {"Caps Lock alone", KMOD_CAPS, true, false, false},
        {"Num Lock alone", KMOD_NUM, false, true, false},
        {"Scroll Lock alone", KMOD_SCROLL, false, false, true},
        {"all three turned off", KMOD_NONE, false, false, false},
    };
    Uint32 id = 0;
    for (Uint32 i = 1; i < 64 && !id; ++i)
        if (SDL_GetWindowFromID(i) && std::string(SDL_GetWindowTitle(SDL_GetWindowFromID(i))) == "sdl") id = i;
    ASSERT_NE(0u, id) << "the test's window";
    auto focus = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = id;
        SDL_PushEvent(&e);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The game last saw each lock the other way.
        SDL_SetModState(static_cast<SDL_Keymod>(c.mod ^ (KMOD_CAPS | KMOD_NUM | KMOD_SCROLL)));
        focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        focus(SDL_WINDOWEVENT_FOCUS_LOST);
        SDL_SetModState(static_cast<SDL_Keymod>(c.mod));
        focus(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_EQ(c.caps, (GetKeyState(VK_CAPITAL) & 1) != 0);
        EXPECT_EQ(c.num, (GetKeyState(VK_NUMLOCK) & 1) != 0);
        EXPECT_EQ(c.scroll, (GetKeyState(VK_SCROLL) & 1) != 0);
    }
    SDL_SetModState(KMOD_NONE);
}

// Shift held on both sides stays held until both are let go; Caps Lock
// shifts the letters typed, not the other keys.
TEST_F(SdlTranslationTest, ShiftSidesAndCapsLockAsAKeyboardHasThem) {
    Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_SHIFT);
    Key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_RSHIFT);
    KeyMessages();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "the right Shift is still held";
    EXPECT_LT(GetKeyState(VK_RSHIFT), 0);
    EXPECT_GE(GetKeyState(VK_LSHIFT), 0);
    Key(false, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0);
    KeyMessages();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    Key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL);
    KeyMessages();
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_RCONTROL), 0);
    Key(false, SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0);
    KeyMessages();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);

    Key(true, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);
    Key(false, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);
    Key(true, SDLK_q, SDL_SCANCODE_Q, KMOD_CAPS);
    Key(true, SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_CAPS);
    Key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_CAPS | KMOD_LSHIFT);
    Key(true, SDLK_q, SDL_SCANCODE_Q, KMOD_CAPS | KMOD_LSHIFT);
    Key(true, SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_CAPS | KMOD_LSHIFT);
    std::string typed;
    for (const KeySeen& k : KeyMessages())
        if (k.message == WM_CHAR) typed += static_cast<char>(k.wParam);
    EXPECT_EQ("Q[q{", typed);
}

}  // namespace
