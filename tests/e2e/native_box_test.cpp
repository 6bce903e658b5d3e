// The platform's box on a real display (Xvfb, no window manager), as the
// damaged registry store brings it up before the game's window: it stays on
// the screen, and SIGTERM ends the program sitting at it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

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
    env["VO_REGISTRY_USER"] = store;
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    Reaper programReaper{pid};
    // The box comes up before the game's window (which has the same title):
    // it lies within the screen, and its text is drawn.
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
        << list;
    EXPECT_GE(x, 0) << list;
    EXPECT_LE(x + w, kScreenW) << list;
    EXPECT_GE(y, 0) << list;
    EXPECT_LE(y + h, kScreenH) << list;
    EXPECT_GT(h, 100) << "the text is wrapped onto lines";
    // A few tries cover a box not yet drawn when its window is there.
    ts::Image screen;
    int colours = 0;
    for (int tries = 0; tries < 50 && colours <= 2; ++tries) {
        if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (std::system((shell + "import -window root '" + dir.File("screen.png") + "'").c_str()) == 0 &&
            ts::ReadPng(dir.File("screen.png"), &screen))
            colours = ts::CountColours(screen, std::max(0, x), std::max(0, y), std::min(kScreenW, x + w),
                                       std::min(kScreenH, y + h));
    }
    EXPECT_GT(colours, 2) << "text on the box's face";
    ts::Keep(dir.File("screen.png"), "native-box-damaged-registry.png");

    // SIGTERM ends the program at the box, as it does anywhere else (the
    // bound only keeps a program that sits on from holding the run).
    ASSERT_EQ(0, kill(pid, SIGTERM));
    auto r = ts::WaitProcess(pid, 120000);
    if (r) programReaper.pid = -1;
    ASSERT_TRUE(r.has_value()) << "the program sat on at the box\n" << ts::ReadFile(dir.File("out.log"));
    EXPECT_TRUE(r->exited) << ts::ReadFile(dir.File("out.log"));
    EXPECT_EQ(0, r->code) << ts::ReadFile(dir.File("out.log"));
}

}  // namespace
