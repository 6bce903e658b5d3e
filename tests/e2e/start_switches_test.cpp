// The built program started with a switch as its whole command line:
// "-startnet" is refused with its box and the main menu follows; "-speedtest"
// runs the speed test and goes on to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The main menu as drawn: its entries' column carries text, unlike a black screen.
void ExpectMenu(const ts::TempDir& dir, const std::string& name, const std::string& log) {
    ts::Image menu;
    ASSERT_TRUE(ts::ReadPng(dir.File(name), &menu)) << name << " was reached\n" << log;
    EXPECT_EQ(800, menu.width);
    EXPECT_EQ(600, menu.height);
    EXPECT_GT(ts::CountColours(menu, 150, 160, 400, 480), 20) << "the menu's entries";
}

TEST(StartSwitchesEndToEnd, StartnetIsRefusedAndTheMainMenuFollows) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    const std::string script = "0 wait box Brakmoor Demo\n" + ts::Shot(dir, 500, "refused.png") +
                               "1000 move 540 370\n"
                               "1200 click 545 373\n"  // the box's OK
                               "0 wait state 102\n" +
                               ts::Shot(dir, 1500, "menu.png") + "2000 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"-startnet"}, script, ts::kHungRunMs, {{"VO_DEBUG_CATEGORIES", "Text"}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    EXPECT_EQ(std::string::npos, run.debugLog.find("missing text")) << run.debugLog;
    ts::Image refused;
    ASSERT_TRUE(ts::ReadPng(dir.File("refused.png"), &refused)) << run.log;
    EXPECT_GT(ts::CountColours(refused, 220, 230, 580, 370), 4) << "the box's text";
    ExpectMenu(dir, "menu.png", run.log);
    ts::Keep(dir.File("refused.png"), "startnet-refused.png");
    ts::Keep(dir.File("menu.png"), "startnet-menu.png");
}

TEST(StartSwitchesEndToEnd, SpeedtestRunsTheTestAndGoesOnToTheMainMenu) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    // The test probes five steps of 23 frames on the fixed clock: its load
    // screen is up at 1.2 s.
    const std::string script =
        ts::Shot(dir, 1200, "testing.png") + "0 wait state 102\n" + ts::Shot(dir, 1500, "menu.png") + "2000 quit\n";
    ts::ProgramRun run =
        ts::RunAndRead(dir, {"-speedtest"}, script, ts::kHungRunMs, {{"VO_DEBUG_CATEGORIES", "SpeedTest,Text"}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    EXPECT_NE(std::string::npos, run.debugLog.find("Chosen step:")) << run.debugLog;
    EXPECT_NE(std::string::npos, run.debugLog.find("** HARDWARE TEST COMPLETE **")) << run.debugLog;
    EXPECT_EQ(std::string::npos, run.debugLog.find("missing text")) << run.debugLog;
    ts::Image testing;
    ASSERT_TRUE(ts::ReadPng(dir.File("testing.png"), &testing)) << run.log;
    EXPECT_GT(ts::CountColours(testing, 0, 0, 800, 600), 20) << "the load screen, not a black one";
    ExpectMenu(dir, "menu.png", run.log);
    ts::Keep(dir.File("testing.png"), "speedtest-testing.png");
    ts::Keep(dir.File("menu.png"), "speedtest-menu.png");
}

}  // namespace
