// Golfers' figures in motion in the built program, headless at 1024 x 768 on
// the fixed step: a golfer walks to its ball after the tee shot, and the
// career menu's golfer plays its intro motion. Pictures at clear marks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/Display.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "platform/registry.h"
#include "tests/support/CareerGolfer.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;
namespace fs = std::filesystem;

namespace {

void KeepMotionShot(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "motion-" + name); }

// Pixels that changed in the middle of the screen (the figure's part, away
// from the menus' drifting strips).
int MiddleChanged(const ts::Image& a, const ts::Image& b) {
    return ts::CountDifferent(a, b, a.width / 8, a.height / 4, a.width * 7 / 8, a.height * 7 / 8);
}

TEST(GolferMotion, GolferWalksToItsBallAfterTheTeeShot) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    const std::string meter = "click 512 160";
    std::string script = "0 wait ready Alex 1\n";
    script += ts::Shot(dir, 1500, "address.png");
    script += "1600 key SPACE\n";
    script += "1900 " + meter + "\n2890 " + meter + "\n3880 " + meter + "\n";
    script += "0 wait walk Alex\n";
    // The walk shown is its last 4 s: the camera has settled behind the ball
    // by its last second, the golfer walking in.
    script += ts::Shot(dir, 3000, "walk1.png");
    script += ts::Shot(dir, 3400, "walk2.png");
    script += "3600 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    ts::Image one, two;
    ASSERT_TRUE(ts::ReadPng(dir.File("walk1.png"), &one)) << "the walk was reached\n" << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("walk2.png"), &two));
    EXPECT_EQ(one.width, 1024);
    EXPECT_GT(MiddleChanged(one, two), 50) << "the golfer moved on between the two pictures";
    for (const char* name : {"address.png", "walk1.png", "walk2.png"}) KeepMotionShot(dir, name);
}

TEST(GolferMotion, CareerMenuGolferPlaysItsIntroMotion) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    // A model the golfer data holds: she has a figure.
    ts::WriteCareerCopyOfAlex(dir, "Cara", [](CareerPlayer& cara) { cara.SetModelName("GenericFemale"); });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    const std::string script = "0 wait state 102\n"
                               "1600 click 276 184\n"  // career mode
                               "0 wait state 188\n"
                               "1800 click 736 582\n"  // Next: Cara loaded
                               "0 wait state 191\n" +
                               ts::Shot(dir, 600, "career-intro1.png") + ts::Shot(dir, 900, "career-intro2.png") +
                               "1200 quit\n";
    ts::ProgramRun run =
        ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs, {{"VO_DEBUG_CATEGORIES", "Animator"}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    ts::Image one;
    ASSERT_TRUE(ts::ReadPng(dir.File("career-intro1.png"), &one)) << "the career menu was reached\n" << run.log;
    // The golfer script's intro motion, asked by its response number (the
    // main menu's stance is asked from the catalogue), plays on the menu's
    // figure, looping.
    const size_t intro = run.debugLog.find("Body motion ", run.debugLog.find("Body motion 1000") + 1);
    ASSERT_NE(intro, std::string::npos) << run.debugLog.substr(0, 4000);
    const std::string line = run.debugLog.substr(intro, run.debugLog.find('\n', intro) - intro);
    EXPECT_EQ(line.find("Body motion 10"), std::string::npos) << line << ": a script response";
    EXPECT_NE(line.find(", looping"), std::string::npos) << line;
    for (const char* name : {"career-intro1.png", "career-intro2.png"}) KeepMotionShot(dir, name);
}

}  // namespace
