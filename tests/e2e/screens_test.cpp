// The built program's screens, driven by scripted input: the main menu and
// its Quit, and a real window under Xvfb.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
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
        "VO_HEADLESS=0 VO_FIXED_STEP_MS=20 VO_INPUT_SCRIPT='" + dir.File("script.txt") + "' '" VO_GAME_EXE "' & "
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
    pid_t pid = ts::StartProcess("/usr/bin/xvfb-run",
                                 {"-a", "-s", "-screen 0 1024x768x24", "/bin/sh", dir.File("run.sh")}, env,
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

}  // namespace
