// The built program on either display path: the render settings' software
// mode, stored in the registry before the start, decides the path, and both
// reach the main menu and quit through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// Places on the 800 x 600 main menu and the quit box over it.
constexpr int kQuitX = 41, kQuitY = 573;
constexpr int kYesX = 462, kYesY = 373;

// Writes render settings with the given software mode into the registry file
// the program will read.
void StoreRenderSettings(const std::string& machineFile, bool software) {
    ts::ScopedEnv machine("VO_REGISTRY_MACHINE", machineFile);
    platform::ReloadRegistry();
    CRenderSettings settings;
    settings.SetSoftware(software);
    EXPECT_TRUE(settings.SaveToRegistry());
    platform::ReloadRegistry();
}

struct RunResult {
    bool stopped = false;
    int code = -1;
    ts::Image menu;
    bool haveMenu = false;
    std::string log;
    std::string debugLog;
};

// quickStart: straight into a round with "/QUICKSTART" and back to the menu.
RunResult RunToTheMenuAndQuit(bool software, bool quickStart = false) {
    ts::TempDir dir;
    StoreRenderSettings(dir.File("machine-registry.txt"), software);
    // The menu is up by 6 s (Enter there would choose its lit button).
    std::string script = "0 wait state 102\n"
                         "500 screenshot " + dir.File("menu.png") + "\n" +
                         "1000 click " + std::to_string(kQuitX) + " " + std::to_string(kQuitY) + "\n" +
                         "2000 click " + std::to_string(kYesX) + " " + std::to_string(kYesY) + "\n";
    ts::WriteFile(dir.File("script.txt"), script);
    auto env = ts::ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    env["VO_DEBUG_CATEGORIES"] = "Render";
    std::vector<std::string> args;
    if (quickStart) args = {"/QUICKSTART", "/NOINTRO"};
    pid_t pid = ts::StartProcess(VO_GAME_EXE, args, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    RunResult out;
    out.stopped = r.has_value() && r->exited;
    out.code = r ? r->code : -1;
    out.haveMenu = ts::ReadPng(dir.File("menu.png"), &out.menu);
    out.log = ts::ReadFile(dir.File("out.log"));
    out.debugLog = ts::ReadFile(dir.File("debug.log"));
    return out;
}

TEST(DisplayPathEndToEnd, BothPathsReachTheMainMenuAndQuit) {
    for (bool software : {false, true}) {
        SCOPED_TRACE(software ? "software mode" : "hardware mode");
        RunResult run = RunToTheMenuAndQuit(software);
        ASSERT_TRUE(run.stopped) << "Yes in the quit box did not end the program\n" << run.log;
        EXPECT_EQ(0, run.code) << run.log;
        ASSERT_TRUE(run.haveMenu) << run.log;
        ASSERT_EQ(800, run.menu.width);
        ASSERT_EQ(600, run.menu.height);
        EXPECT_GT(ts::CountColours(run.menu, 220, 95, 580, 145), 8) << "title text";
        EXPECT_GT(ts::CountColours(run.menu, 14, kQuitY - 10, 68, kQuitY + 10), 8) << "Quit label";
        // The front end's mode was set on the path the settings name, and only on it.
        const char* used = software ? "800x600, 16 bits, software" : "800x600, 16 bits, hardware";
        const char* other = software ? ", hardware" : ", software";
        EXPECT_NE(std::string::npos, run.debugLog.find(used)) << run.debugLog;
        EXPECT_EQ(std::string::npos, run.debugLog.find(other)) << run.debugLog;
    }
}

// Back from a round the menu is laid out over the front end's screen, not
// the game's mode it was made in: Promotions ends at x 481 and Quit sits
// in the bottom left corner.
TEST(DisplayPathEndToEnd, MenuAfterAQuickStartRoundIsLaidOutOnTheFrontEndScreen) {
    RunResult run = RunToTheMenuAndQuit(false, true);
    ASSERT_TRUE(run.stopped) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    ASSERT_TRUE(run.haveMenu) << run.log;
    ASSERT_EQ(800, run.menu.width);
    auto blue = [&](int x, int y) {
        uint32_t c = run.menu.At(x, y);
        return (c & 0xFF) > ((c >> 8) & 0xFF);
    };
    EXPECT_TRUE(blue(192, 445)) << "left end of Promotions";
    EXPECT_TRUE(blue(477, 445)) << "right end of Promotions";
    EXPECT_FALSE(blue(185, 445)) << "left of Promotions";
    EXPECT_FALSE(blue(486, 445)) << "right of Promotions";
    EXPECT_TRUE(blue(16, kQuitY)) << "Quit";
}

}  // namespace
