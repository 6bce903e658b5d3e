// The platform's box on a display: its text wrapped to the screen, the keys
// that answer each kind, and a stop signal while it is up.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/internal.h"
#include "platform/native_box.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"

namespace {

using platform::detail::LayOutNativeBox;
using platform::detail::NativeBoxLayout;
using platform::detail::RunNativeBox;

int Width(const std::string& line) {
    platform::FontSpec font;
    font.height = 15;
    int w = 0;
    EXPECT_TRUE(platform::MeasureText(line.data(), static_cast<int>(line.size()), font, &w, nullptr));
    return w;
}

// The damaged-registry box as a player meets it: the store's path twice on
// one line.
std::string RegistryBoxText(const std::string& folder) {
    const std::string store = folder + "/user-registry.txt";
    return "The file \"" + store + "\" is damaged (1 of its lines could not be read, the first at line 1). It was "
           "set aside as \"" + store + ".bak\".\n\nThe settings it held that could not be read start again from "
           "their defaults.";
}

void ExpectWithin(const NativeBoxLayout& box, int screenWidth, int screenHeight) {
    EXPECT_LE(box.width, screenWidth);
    EXPECT_LE(box.height, screenHeight);
    EXPECT_LE(box.textRect.right, box.width);
    for (const std::string& line : box.lines)
        EXPECT_LE(Width(line), box.textRect.right - box.textRect.left) << line;
    for (const auto& b : box.buttons) {
        EXPECT_GE(b.rect.left, 0);
        EXPECT_LE(b.rect.right, box.width);
        EXPECT_LE(b.rect.bottom, box.height);
        EXPECT_GE(b.rect.top, box.textRect.bottom);
    }
}

TEST(NativeBoxLayout, TextWrapsWithinTheScreen) {
    struct ScreenCase {
        int width, height;
    } screens[] = {{1280, 1024}, {800, 600}, {640, 480}};
    const std::string text = RegistryBoxText("/home/someone/.config/brakmoor-demo");
    for (const ScreenCase& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        NativeBoxLayout box = LayOutNativeBox(text.c_str(), MB_OK, s.width, s.height);
        ASSERT_GE(box.lines.size(), 4u) << "the text's first paragraph is wrapped";
        ExpectWithin(box, s.width, s.height);
        // Every word is there, in order.
        std::string joined;
        for (const std::string& l : box.lines) joined += l.empty() ? "\n\n" : (joined.empty() || joined.back() == '\n' ? l : " " + l);
        EXPECT_EQ(text, joined);
    }
}

TEST(NativeBoxLayout, APathWiderThanTheBoxIsCutAtItsSeparators) {
    std::string folder = "/srv";
    while (folder.size() < 400) folder += "/a-rather-long-folder-name";
    const std::string text = RegistryBoxText(folder);
    NativeBoxLayout box = LayOutNativeBox(text.c_str(), MB_YESNO, 800, 600);
    ExpectWithin(box, 800, 600);
    std::string all;
    for (const std::string& l : box.lines) all += l;
    EXPECT_NE(std::string::npos, all.find(folder + "/user-registry.txt")) << "the path, in pieces";
    bool cutAfterSeparator = false;
    for (const std::string& l : box.lines) cutAfterSeparator |= !l.empty() && l.back() == '/';
    EXPECT_TRUE(cutAfterSeparator);
}

TEST(NativeBoxLayout, ButtonsOfEachKindInARow) {
    struct KindCase {
        UINT type;
        std::vector<int> ids;
    } kinds[] = {{MB_OK, {IDOK}},
                 {MB_OKCANCEL, {IDOK, IDCANCEL}},
                 {MB_YESNO, {IDYES, IDNO}},
                 {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
                 {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
                 {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}}};
    for (const KindCase& k : kinds) {
        NativeBoxLayout box = LayOutNativeBox("Short.", k.type, 1280, 1024);
        std::vector<int> ids;
        for (const auto& b : box.buttons) ids.push_back(b.id);
        EXPECT_EQ(k.ids, ids) << k.type;
        ExpectWithin(box, 1280, 1024);
        for (size_t i = 1; i < box.buttons.size(); ++i)
            EXPECT_GE(box.buttons[i].rect.left, box.buttons[i - 1].rect.right) << k.type;
    }
}

// The box on SDL's dummy display, with keys pushed as the display sends them.
class NativeBoxRun : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);  // the message queue without a display of its own
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL dummy display: " << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        platform::detail::TakeStopRequest();
        platform::ResetQueue();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("SDL_VIDEODRIVER");
    }
    static void PushKey(SDL_Keycode sym, SDL_Scancode scancode) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        SDL_PushEvent(&e);
    }
};

// Enter is the first button; Escape is Cancel, else No, else the only
// button, and nothing in a box that has none of them.
TEST_F(NativeBoxRun, EnterAndEscapeAnswerEachKind) {
    struct KeyCase {
        const char* kind;
        UINT type;
        int enter;
        int escape;  // 0: Escape answers nothing
    } kinds[] = {
        {"OK", MB_OK, IDOK, IDOK},
        {"OK Cancel", MB_OKCANCEL, IDOK, IDCANCEL},
        {"Yes No", MB_YESNO, IDYES, IDNO},
        {"Yes No Cancel", MB_YESNOCANCEL, IDYES, IDCANCEL},
        {"Retry Cancel", MB_RETRYCANCEL, IDRETRY, IDCANCEL},
        {"Abort Retry Ignore", MB_ABORTRETRYIGNORE, IDABORT, 0},
    };
    for (const KeyCase& k : kinds) {
        SCOPED_TRACE(k.kind);
        // Escape, then Enter: a box that Escape does not answer takes Enter.
        PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
        EXPECT_EQ(k.escape ? k.escape : k.enter, RunNativeBox("Question?", "Caption", k.type, nullptr));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        PushKey(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
        EXPECT_EQ(k.enter, RunNativeBox("Question?", "Caption", k.type, nullptr));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// A key held down as the box comes up does not answer it: neither its
// repeats, nor the unflagged press that follows the display's reset of its
// key state when the keyboard moves to the box. Let go over the box and
// pressed again, it answers.
TEST_F(NativeBoxRun, AKeyHeldAsTheBoxComesUpDoesNotAnswerIt) {
    // The box's window is the next one made.
    SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 8, 8, SDL_WINDOW_HIDDEN);
    ASSERT_NE(probe, nullptr) << SDL_GetError();
    const Uint32 next = SDL_GetWindowID(probe) + 1;
    SDL_DestroyWindow(probe);
    enum Kind { Down, Repeat, UpElsewhere, UpOverBox };
    struct Event {
        Kind kind;
        SDL_Keycode sym;
        SDL_Scancode scancode;
    };
    const Event enter{Down, SDLK_RETURN, SDL_SCANCODE_RETURN}, escape{Down, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE};
    auto as = [](Event e, Kind k) {
        e.kind = k;
        return e;
    };
    struct HeldCase {
        const char* what;
        int held;  // VK_RETURN or VK_ESCAPE
        std::vector<Event> events;
        int answer;
    } cases[] = {
        {"Enter's repeats", VK_RETURN, {as(enter, Repeat), as(enter, Repeat), escape}, IDCANCEL},
        {"Enter pressed anew after the reset", VK_RETURN, {as(enter, UpElsewhere), enter, escape}, IDCANCEL},
        {"keypad Enter pressed anew after the reset", VK_RETURN,
         {{UpElsewhere, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER}, {Down, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER}, escape},
         IDCANCEL},
        {"Escape pressed anew after the reset", VK_ESCAPE, {as(escape, UpElsewhere), escape, enter}, IDOK},
        {"Enter let go over the box and pressed again", VK_RETURN, {as(enter, UpOverBox), enter, escape}, IDOK},
        {"Escape while Enter is held", VK_RETURN, {escape, enter}, IDCANCEL},
    };
    Uint32 box = next;
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ResetQueue();
        // The game took the key's press: it is down in the program's key state.
        PostMessageA(nullptr, WM_KEYDOWN, static_cast<WPARAM>(c.held), 1);
        MSG m;
        ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
        ASSERT_LT(GetKeyState(c.held), 0);
        for (const Event& e : c.events) {
            SDL_Event ev{};
            ev.type = e.kind == UpElsewhere || e.kind == UpOverBox ? SDL_KEYUP : SDL_KEYDOWN;
            ev.key.state = ev.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.key.repeat = e.kind == Repeat;
            ev.key.windowID = e.kind == UpOverBox ? box : 0;
            ev.key.keysym.sym = e.sym;
            ev.key.keysym.scancode = e.scancode;
            SDL_PushEvent(&ev);
        }
        EXPECT_EQ(c.answer, RunNativeBox("Question?", "Caption", MB_OKCANCEL, nullptr));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ++box;
    }
}

// SIGTERM while the box is up ends the box, and the program's loop then
// takes the quit message, as it does without a box.
TEST_F(NativeBoxRun, StopSignalEndsTheBoxAndQuits) {
    platform::InstallStopSignals();
    platform::ResetQueue();
    std::atomic<bool> done{false};
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        raise(SIGTERM);
        // A box that did not end: Enter (Abort) ends it, and the test fails.
        for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    });
    const int answer = RunNativeBox("Question?", "Caption", MB_ABORTRETRYIGNORE, nullptr);
    done = true;
    signaller.join();
    EXPECT_EQ(IDCANCEL, answer) << "the stop ended it, not Enter";
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "the stop is left for the message loop";
    EXPECT_EQ(WM_QUIT, m.message);

    // A box asked for after the stop does not wait either.
    raise(SIGTERM);
    EXPECT_EQ(IDNO, RunNativeBox("Question?", "Caption", MB_YESNO, nullptr));
}

}  // namespace
