// The built program's screens, driven by scripted input: the main menu and
// its Quit, and a real window under Xvfb.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Display.h"
#include "engine/Player.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// Places on the 800 x 600 main menu.
constexpr int kQuitX = 41, kQuitY = 573;

TEST(ScreensEndToEnd, QuitClosesTheMenuAtOnce) {
    ts::TempDir dir;
    // The menu is up once the title screen closed by itself (4.5 s) and the
    // demonstration round ended by itself. Quit asks nothing and the program
    // ends; were the question asked, its picture is kept and Yes answers it.
    std::string script =
        "0 wait state 102\n"
        "500 screenshot " + dir.File("menu.png") + "\n" +
        "1000 click " + std::to_string(kQuitX) + " " + std::to_string(kQuitY) + "\n" +
        "0 wait box text Do you really want to quit?\n"
        "0 screenshot " + dir.File("box.png") + "\n" +
        "100 click 462 373\n";
    ts::WriteFile(dir.File("script.txt"), script);
    auto env = ts::ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {}, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    ASSERT_TRUE(r.has_value()) << "Quit did not end the program\n" << ts::ReadFile(dir.File("out.log"));
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code);

    ts::Image menu, box;
    ASSERT_TRUE(ts::ReadPng(dir.File("menu.png"), &menu)) << ts::ReadFile(dir.File("out.log"));
    EXPECT_FALSE(ts::ReadPng(dir.File("box.png"), &box)) << "Quit asked a question";
    ASSERT_EQ(800, menu.width);
    ASSERT_EQ(600, menu.height);

    // The menu shows its title and labelled buttons.
    EXPECT_GT(ts::CountColours(menu, 220, 95, 580, 145), 8) << "title text";
    EXPECT_GT(ts::CountColours(menu, 14, kQuitY - 10, 68, kQuitY + 10), 8) << "Quit label";
}

TEST(ScreensEndToEnd, OpensARealWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run or import is not installed";
    }
    ts::TempDir dir;
    // The title, once the hardware check is over; the second picture says
    // the title has been on the window for 50 frames.
    ts::WriteFile(dir.File("script.txt"), "0 wait state 153\n500 screenshot " + dir.File("frame.png") +
                                              "\n1500 screenshot " + dir.File("shown.png") + "\n");
    // The program runs under its own X server; once it drew, the test takes a
    // picture of the screen and the window list, then stops the program.
    std::string inner =
        "VO_HEADLESS=0 VO_FIXED_STEP_MS=20 VO_INPUT_SCRIPT='" + dir.File("script.txt") + "' '" + std::string(VO_GAME_EXE) + "' & "
        "pid=$!; while [ ! -f '" + dir.File("shown.png") + "' ] && kill -0 $pid 2>/dev/null; do sleep 0.01; done; "
        "xwininfo -root -tree > '" + dir.File("windows.txt") + "'; "
        // The X server shows the frame a moment after the program presents it:
        // take pictures until one holds the title (a bound stops a blank window).
        "n=0; while :; do import -window root '" + dir.File("screen.png") + "'; "
        "[ \"$(identify -format %k '" + dir.File("screen.png") + "' 2>/dev/null)\" -gt 50 ] 2>/dev/null && break; "
        "n=$((n+1)); [ $n -ge 1000 ] && break; sleep 0.02; done; "
        "kill -TERM $pid; wait $pid; echo $? > '" + dir.File("rc.txt") + "'";
    ts::WriteFile(dir.File("run.sh"), inner);
    auto env = ts::ProgramEnv(dir.path());
    env.erase("VO_HEADLESS");
    // A server that never resets, as StartXvfb's.
    pid_t pid = ts::StartProcess("/usr/bin/xvfb-run",
                                 {"-a", "-s", "-noreset -screen 0 1024x768x24", "/bin/sh", dir.File("run.sh")}, env,
                                 dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    ASSERT_TRUE(r.has_value()) << ts::ReadFile(dir.File("out.log"));
    EXPECT_EQ("0\n", ts::ReadFile(dir.File("rc.txt"))) << ts::ReadFile(dir.File("out.log"));
    EXPECT_NE(std::string::npos, ts::ReadFile(dir.File("windows.txt")).find("Brakmoor Demo"))
        << "the window is on the X screen\n" << ts::ReadFile(dir.File("windows.txt"));
    ts::Image screen;
    ASSERT_TRUE(ts::ReadPng(dir.File("screen.png"), &screen)) << ts::ReadFile(dir.File("out.log"));
    EXPECT_GT(ts::CountColours(screen, 0, 0, screen.width, screen.height), 50) << "the window shows the title";
    // Keep the picture for people to look at.
    if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) {
        std::string cmd = std::string("cp '") + dir.File("screen.png") + "' '" + keep + "/xvfb-window.png'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not keep the screenshot";
    }
}

// The program full screen on an X server with no window manager (1280 x 1024):
// the screen shows the whole frame the program drew, scaled by one factor and
// centred between black bars, and the window's title is the program's name.
// The render log names what the frames went through: Xvfb's GL draws on the
// processor, so without a renderer named the window's own picture is drawn.
struct WindowCase {
    const char* name;
    ScreenModeE mode;  // of the game; the menus stay 800 x 600
    int width, height;
    bool round;            // the frame of a hole at its first stroke, else the main menu
    const char* driver;    // SDL_RENDER_DRIVER, "" for none
    const char* renderer;  // the render log's line
};

class RealWindow : public ::testing::TestWithParam<WindowCase> {};

// Ends a child still running when the test leaves, however it leaves.
struct Reaper {
    pid_t pid;
    ~Reaper() {
        if (pid > 0) ts::KillProcess(pid);
    }
};

constexpr int kScreenW = 1280, kScreenH = 1024;

// Where the capture strays from the frame scaled onto the screen: a point of
// the picture lies within the colours of the frame's pixels around the point
// it shows (whatever the filter), and the bars are black. Empty when it holds.
std::string CompareWithScreen(const ts::Image& frame, const ts::Image& screen) {
    if (screen.width != kScreenW || screen.height != kScreenH) return "the capture is not the whole screen";
    const double scale = std::min(double(kScreenW) / frame.width, double(kScreenH) / frame.height);
    const int w = int(std::lround(frame.width * scale)), h = int(std::lround(frame.height * scale));
    const int left = (kScreenW - w) / 2, top = (kScreenH - h) / 2;
    int wrong = 0, checked = 0;
    std::string first;
    auto note = [&](int x, int y, const char* what) {
        if (wrong++ == 0) first = std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y);
    };
    for (int y = 0; y < kScreenH; y += 3) {
        for (int x = 0; x < kScreenW; x += 3) {
            const bool inside = x >= left && x < left + w && y >= top && y < top + h;
            // The edge rows of the picture may blend with the bar.
            const bool edge = x >= left - 1 && x <= left + w && y >= top - 1 && y <= top + h;
            const uint32_t got = screen.At(x, y);
            ++checked;
            if (!inside) {
                if (!edge && got != 0) note(x, y, "a bar is not black");
                continue;
            }
            const double fx = (x - left + 0.5) / scale - 0.5, fy = (y - top + 0.5) / scale - 0.5;
            const int x0 = std::max(0, int(std::floor(fx)) - 1), x1 = std::min(frame.width - 1, int(std::ceil(fx)) + 1);
            const int y0 = std::max(0, int(std::floor(fy)) - 1),
                      y1 = std::min(frame.height - 1, int(std::ceil(fy)) + 1);
            bool ok = true;
            for (int shift = 0; shift <= 16; shift += 8) {
                int lo = 255, hi = 0;
                for (int v = y0; v <= y1; ++v) {
                    for (int u = x0; u <= x1; ++u) {
                        const int c = int(frame.At(u, v) >> shift) & 0xFF;
                        lo = std::min(lo, c);
                        hi = std::max(hi, c);
                    }
                }
                const int c = int(got >> shift) & 0xFF;
                if (c < lo - 6 || c > hi + 6) ok = false;
            }
            if (!ok) note(x, y, "the picture differs from the frame");
        }
    }
    // A frame scaled otherwise or cut at an edge strays by far more.
    if (wrong * 1000 > checked)
        return std::to_string(wrong) + " of " + std::to_string(checked) + " points; first " + first;
    return "";
}

TEST_P(RealWindow, ShowsTheWholeFrameScaledAndCentredWithoutAWindowManager) {
    const WindowCase& c = GetParam();
    if (access("/usr/bin/Xvfb", X_OK) != 0 || std::system("command -v import >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "/usr/bin/Xvfb or ImageMagick's import is not installed: the real window is not tried";
    }
    ts::TempDir dir;
    std::string display;
    pid_t xvfb = ts::StartXvfb(1280, 1024, dir.path(), dir.File("xvfb.log"), &display);
    Reaper xvfbReaper{xvfb};
    ASSERT_FALSE(display.empty()) << "Xvfb did not start\n" << ts::ReadFile(dir.File("xvfb.log"));

    if (c.round) ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    if (c.mode != SCREENMODE_800x600) ts::StoreDisplay(dir, c.mode);
    // After the screenshot the program paints nothing more, so the screen
    // holds that frame until the capture is taken.
    const std::string mark = c.round ? "ready Alex 1" : "state 102";
    ts::WriteFile(dir.File("script.txt"), "0 wait " + mark + "\n0 draw read\n500 screenshot " + dir.File("frame.png") +
                                              "\n0 wait file " + dir.File("captured") + "\n0 quit\n");
    auto env = ts::ProgramEnv(dir.path());
    env["VO_HEADLESS"] = "0";
    env["DISPLAY"] = display;
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    env["VO_DEBUG_CATEGORIES"] = "Render";
    if (*c.driver) env["SDL_RENDER_DRIVER"] = c.driver;
    pid_t pid = ts::StartProcess(
        VO_GAME_EXE,
        c.round ? std::vector<std::string>{"/QUICKSTART", "/NOINTRO"} : std::vector<std::string>{"/NOINTRO"}, env,
        dir.path(), dir.File("out.log"));
    Reaper programReaper{pid};
    ts::Image frame;
    ASSERT_TRUE(ts::PollUntil([&] { return ts::ReadPng(dir.File("frame.png"), &frame); }, pid))
        << ts::ReadFile(dir.File("out.log"));
    ASSERT_EQ(c.width, frame.width);
    ASSERT_EQ(c.height, frame.height);

    // The frame was presented before its screenshot was written; a few tries
    // cover an X server slow to show it.
    const std::string shell = "DISPLAY=" + display + " ";
    std::string stray = "no capture";
    ts::Image screen;
    for (int tries = 0; tries < 20 && !stray.empty(); ++tries) {
        if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string cmd = shell + "import -window root '" + dir.File("screen.png") + "'";
        if (std::system(cmd.c_str()) != 0 || !ts::ReadPng(dir.File("screen.png"), &screen)) continue;
        stray = CompareWithScreen(frame, screen);
    }
    const std::string windows = dir.File("windows.txt");
    const bool listed = std::system((shell + "xwininfo -root -tree > '" + windows + "' 2>&1").c_str()) == 0;
    ts::WriteFile(dir.File("captured"), "");
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (r) programReaper.pid = -1;
    EXPECT_TRUE(r && r->exited && r->code == 0) << ts::ReadFile(dir.File("out.log"));
    EXPECT_EQ("", stray) << "the screen shows the " << c.name << " frame whole, scaled and centred";
    // Named once.
    const std::string log = ts::ReadFile(dir.File("debug.log"));
    std::vector<std::string> named;
    for (size_t at = log.find("Window renderer:"); at != std::string::npos; at = log.find("Window renderer:", at + 1))
        named.push_back(log.substr(at, log.find('\n', at) - at));
    EXPECT_EQ(std::vector<std::string>{c.renderer}, named) << log;
    if (listed) {
        // One window, over the whole screen, named once.
        const std::string list = ts::ReadFile(windows);
        EXPECT_NE(std::string::npos, list.find("\"Brakmoor Demo\": (\"VO2003\" \"VO2003\")  1280x1024+0+0")) << list;
    }
    ts::Keep(dir.File("frame.png"), std::string("window-") + c.name + "-frame.png");
    ts::Keep(dir.File("screen.png"), std::string("window-") + c.name + "-screen.png");
}

INSTANTIATE_TEST_SUITE_P(Modes, RealWindow,
                         ::testing::Values(WindowCase{"menu800x600", SCREENMODE_800x600, 800, 600, false, "",
                                                      "Window renderer: surface, no vsync"},
                                           WindowCase{"round1024x768", SCREENMODE_1024x768, 1024, 768, true, "",
                                                      "Window renderer: surface, no vsync"},
                                           WindowCase{"round1024x768SdlSoftware", SCREENMODE_1024x768, 1024, 768,
                                                      true, "software", "Window renderer: software, no vsync"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
