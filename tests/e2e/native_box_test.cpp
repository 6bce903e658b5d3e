// The platform's box on a real display (Xvfb, no window manager), as the
// damaged registry store brings it up before the game's window: it stays on
// the screen, SIGTERM ends the program sitting at it, and a key answers it
// and the game goes on to its menu.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// Ends a child still running when the test leaves, however it leaves.
struct Reaper {
    pid_t pid;
    ~Reaper() {
        if (pid > 0) ts::KillProcess(pid);
    }
};

constexpr int kScreenW = 1280, kScreenH = 1024;

// The geometry of the window titled title in an `xwininfo -root -tree` list.
bool FindWindow(const std::string& list, const std::string& title, int* w, int* h, int* x, int* y) {
    std::istringstream in(list);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"" + title + "\"") == std::string::npos) continue;
        // ...: ("class" "class")  WxH+X+Y  +X+Y
        const size_t close = line.rfind(")");
        if (close == std::string::npos) continue;
        if (std::sscanf(line.c_str() + close + 1, " %dx%d+%d+%d", w, h, x, y) == 4) return true;
    }
    return false;
}

// The program could not open the display and went on without windows:
// nothing a wait for its box could see.
bool OffTheDisplay(const ts::TempDir& dir) {
    return ts::ReadFile(dir.File("out.log")).find("running headless") != std::string::npos;
}

// Waits until the program says its box is up; false when it ended or went
// on without the display first.
bool BoxUp(const ts::TempDir& dir, pid_t pid) {
    return ts::PollUntil(
        [&] { return ts::ReadFile(dir.File("out.log")).find("[message box up]") != std::string::npos; }, pid,
        [&] { return OffTheDisplay(dir); });
}

// The tests' X server keeps what one client left for the next: a client's
// leaving resets nothing, so a program that connects just as a test's
// xwininfo or import leaves is served.
TEST(NativeBoxEndToEnd, TheDisplayOutlivesEachClientThatLeaves) {
    if (access("/usr/bin/Xvfb", X_OK) != 0 || std::system("command -v xprop >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "/usr/bin/Xvfb or xprop is not installed";
    }
    ts::TempDir dir;
    std::string display;
    pid_t xvfb = ts::StartXvfb(320, 240, dir.path(), dir.File("xvfb.log"), &display);
    Reaper xvfbReaper{xvfb};
    ASSERT_FALSE(display.empty()) << "Xvfb did not start\n" << ts::ReadFile(dir.File("xvfb.log"));
    const std::string xprop = "xprop -display " + display + " -root ";
    ASSERT_EQ(0, std::system((xprop + "-f VO_LEFT_BY_ONE 8s -set VO_LEFT_BY_ONE kept").c_str()));
    ASSERT_EQ(0, std::system((xprop + "VO_LEFT_BY_ONE > '" + dir.File("prop.txt") + "' 2>&1").c_str()));
    EXPECT_NE(std::string::npos, ts::ReadFile(dir.File("prop.txt")).find("\"kept\""))
        << ts::ReadFile(dir.File("prop.txt"));
}

TEST(NativeBoxEndToEnd, DamagedRegistryBoxFitsTheScreenAndSigtermEndsTheProgram) {
    if (access("/usr/bin/Xvfb", X_OK) != 0 || std::system("command -v xwininfo import >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "/usr/bin/Xvfb, xwininfo or import is not installed: the real box is not tried";
    }
    ts::TempDir dir;
    std::string display;
    pid_t xvfb = ts::StartXvfb(kScreenW, kScreenH, dir.path(), dir.File("xvfb.log"), &display);
    Reaper xvfbReaper{xvfb};
    ASSERT_FALSE(display.empty()) << "Xvfb did not start\n" << ts::ReadFile(dir.File("xvfb.log"));

    // The user's store in a deep folder outside the install: the box names
    // its whole path, twice.
    ts::LinkInstall(dir);
    ts::TempDir config;
    std::string folder = config.path();
    while (folder.size() < 120) folder += "/settings-of-the-golf-demo";
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    const std::string store = folder + "/user-registry.txt";
    ASSERT_TRUE(ts::WriteFile(store, "not a registry line\n"));

    auto env = ts::ProgramEnv(dir.path());
    env["VO_HEADLESS"] = "0";
    env["DISPLAY"] = display;
    // The X display or nothing: no silent fall-back to a driver without windows.
    env["SDL_VIDEODRIVER"] = "x11";
    env["VO_REGISTRY_USER"] = store;
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    Reaper programReaper{pid};
    // The box comes up before the game's window (which has the same title):
    // once the program says so its window is on the screen; it lies within
    // the screen, and its text is drawn.
    ASSERT_TRUE(BoxUp(dir, pid)) << ts::ReadFile(dir.File("out.log"));
    const std::string shell = "DISPLAY=" + display + " ";
    int w = 0, h = 0, x = 0, y = 0;
    std::string list;
    ASSERT_TRUE(ts::PollUntil(
        [&] {
            if (std::system((shell + "xwininfo -root -tree > '" + dir.File("windows.txt") + "' 2>&1").c_str()) != 0)
                return false;
            list = ts::ReadFile(dir.File("windows.txt"));
            return FindWindow(list, "Brakmoor Demo", &w, &h, &x, &y) && w > 1;
        },
        pid))
        << list << ts::ReadFile(dir.File("out.log"));
    EXPECT_GE(x, 0) << list;
    EXPECT_LE(x + w, kScreenW) << list;
    EXPECT_GE(y, 0) << list;
    EXPECT_LE(y + h, kScreenH) << list;
    EXPECT_GT(h, 100) << "the text is wrapped onto lines";
    // The box is drawn just after it says it is up: pictures until its face
    // shows the text (or the program is gone).
    ts::Image screen;
    int colours = 0;
    ts::PollUntil(
        [&] {
            if (std::system((shell + "import -window root '" + dir.File("screen.png") + "'").c_str()) == 0 &&
                ts::ReadPng(dir.File("screen.png"), &screen))
                colours = ts::CountColours(screen, std::max(0, x), std::max(0, y), std::min(kScreenW, x + w),
                                           std::min(kScreenH, y + h));
            return colours > 2;
        },
        pid);
    EXPECT_GT(colours, 2) << "text on the box's face";
    ts::Keep(dir.File("screen.png"), "native-box-damaged-registry.png");

    // SIGTERM ends the program at the box, as it does anywhere else (the
    // bound only keeps a program that sits on from holding the run).
    ASSERT_EQ(0, kill(pid, SIGTERM));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (r) programReaper.pid = -1;
    ASSERT_TRUE(r.has_value()) << "the program sat on at the box\n" << ts::ReadFile(dir.File("out.log"));
    EXPECT_TRUE(r->exited) << ts::ReadFile(dir.File("out.log"));
    EXPECT_EQ(0, r->code) << ts::ReadFile(dir.File("out.log"));
}

// Key presses through the X server's test extension, as a keyboard makes
// them (the libraries are loaded when there: no build needs their headers).
class XKeyboard {
public:
    explicit XKeyboard(const std::string& display) {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11 || !xtst) return;
        open = reinterpret_cast<OpenFn>(dlsym(x11, "XOpenDisplay"));
        close = reinterpret_cast<CloseFn>(dlsym(x11, "XCloseDisplay"));
        keycode = reinterpret_cast<KeycodeFn>(dlsym(x11, "XKeysymToKeycode"));
        sync = reinterpret_cast<SyncFn>(dlsym(x11, "XSync"));
        focus = reinterpret_cast<FocusFn>(dlsym(x11, "XGetInputFocus"));
        fake = reinterpret_cast<FakeFn>(dlsym(xtst, "XTestFakeKeyEvent"));
        if (open && close && keycode && sync && focus && fake) dpy = open(display.c_str());
    }
    ~XKeyboard() {
        if (dpy) close(dpy);
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }
    bool Ready() const { return dpy != nullptr; }
    // A press and a release of the key with this X key symbol.
    bool Tap(unsigned long keysym) {
        const unsigned char code = keycode(dpy, keysym);
        if (!code || !fake(dpy, code, 1, 0) || !fake(dpy, code, 0, 0)) return false;
        sync(dpy, 0);
        return true;
    }
    // The window that has the keyboard: 0 none, 1 the pointer's.
    unsigned long Focus() {
        unsigned long w = 0;
        int revert = 0;
        focus(dpy, &w, &revert);
        return w;
    }

private:
    using OpenFn = void* (*)(const char*);
    using CloseFn = int (*)(void*);
    using KeycodeFn = unsigned char (*)(void*, unsigned long);
    using SyncFn = int (*)(void*, int);
    using FocusFn = int (*)(void*, unsigned long*, int*);
    using FakeFn = int (*)(void*, unsigned, int, unsigned long);
    void* x11 = nullptr;
    void* xtst = nullptr;
    void* dpy = nullptr;
    OpenFn open = nullptr;
    CloseFn close = nullptr;
    KeycodeFn keycode = nullptr;
    SyncFn sync = nullptr;
    FocusFn focus = nullptr;
    FakeFn fake = nullptr;
};

constexpr unsigned long kXReturn = 0xFF0D, kXEscape = 0xFF1B;

struct AnswerCase {
    const char* name;
    unsigned long key;
    bool binary;  // binary junk, else 3 KB of junk text in a deep folder
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class NativeBoxAnswered : public ::testing::TestWithParam<AnswerCase> {};

// With no window manager to hand the keyboard on, the box answered with a
// real key leaves the game's window active: the main menu comes.
TEST_P(NativeBoxAnswered, ByAKeyAndTheMainMenuComes) {
    const AnswerCase& c = GetParam();
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "/usr/bin/Xvfb is not installed";
    ts::TempDir dir;
    std::string display;
    pid_t xvfb = ts::StartXvfb(kScreenW, kScreenH, dir.path(), dir.File("xvfb.log"), &display);
    Reaper xvfbReaper{xvfb};
    ASSERT_FALSE(display.empty()) << "Xvfb did not start\n" << ts::ReadFile(dir.File("xvfb.log"));
    XKeyboard keyboard(display);
    if (!keyboard.Ready()) GTEST_SKIP() << "libX11 or libXtst is not installed: no real key can be sent";

    ts::LinkInstall(dir);
    ts::TempDir config;
    std::string store = config.File("user-registry.txt");
    std::string junk;
    if (c.binary) {
        for (int i = 0; i < 700; ++i) junk += static_cast<char>((i * 37 + 11) & 0xFF);
    } else {
        std::string folder = config.path();
        while (folder.size() < 160) folder += "/a-deep-folder-of-settings";
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        store = folder + "/user-registry.txt";
        while (junk.size() < 3072) junk += "[[[ not = a registry ] line\\x ";
    }
    ASSERT_TRUE(ts::WriteFile(store, junk));
    const std::string menu = dir.File("menu.png");
    ASSERT_TRUE(ts::WriteFile(dir.File("script.txt"), "0 wait state 102\n0 screenshot " + menu + "\n"));

    auto env = ts::ProgramEnv(dir.path());
    env["VO_HEADLESS"] = "0";
    env["DISPLAY"] = display;
    env["SDL_VIDEODRIVER"] = "x11";
    env["VO_REGISTRY_USER"] = store;
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    Reaper programReaper{pid};
    ASSERT_TRUE(BoxUp(dir, pid)) << ts::ReadFile(dir.File("out.log"));
    ASSERT_TRUE(keyboard.Tap(c.key));
    // Once the key is taken the box goes and the game's window comes.
    const bool reached = ts::PollUntil([&] { return access(menu.c_str(), F_OK) == 0; }, pid);
    EXPECT_TRUE(reached) << "the main menu did not come (the keyboard's window: " << keyboard.Focus() << ")\n"
                         << ts::ReadFile(dir.File("out.log"));
    ts::Image shot;
    if (reached) {
        ASSERT_TRUE(ts::PollUntil([&] { return ts::ReadPng(menu, &shot); }, pid));
        EXPECT_GT(ts::CountColours(shot, 0, 0, shot.width, shot.height), 50) << "the menu is drawn";
        EXPECT_NE(0u, keyboard.Focus()) << "the keyboard is left with no window";
        ts::Keep(menu, std::string("native-box-answered-") + c.name + ".png");
    }
    ASSERT_EQ(0, kill(pid, SIGTERM));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (r) programReaper.pid = -1;
    ASSERT_TRUE(r.has_value()) << ts::ReadFile(dir.File("out.log"));
    EXPECT_TRUE(r->exited && r->code == 0) << ts::ReadFile(dir.File("out.log"));
}

INSTANTIATE_TEST_SUITE_P(Keys, NativeBoxAnswered,
                         ::testing::Values(AnswerCase{"EnterOnBinaryJunk", kXReturn, true},
                                           AnswerCase{"EscapeOnTextJunkInADeepFolder", kXEscape, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
