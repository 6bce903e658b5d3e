// Play Now scenario 1 (the par-three third hole over the pond): a tee shot
// into the water is offered the drop and the re-hit, the penalty is told on
// the screen, and the ball is dropped through the HUD. Pictures of the
// water, the drop menu and the ball dropped at 800x600 (kept in
// VO_KEEP_SCREENSHOTS when set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/Display.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextCheck.h"

namespace ts = testing_support;

namespace {

// Main menu, game setup, its Play Now row, who's playing, the scenario's OK;
// then a tee shot short into the pond and the drop.
std::string WaterScript(const ts::TempDir& dir, int powerMs) {
    std::string s = "0 wait state 102\n" + ts::Line(1600, "click 219 233") + "0 wait state 156\n" +
                    ts::Line(1000, "click 200 237") + ts::Line(2000, "click 736 582") + "0 wait state 171\n" +
                    ts::Line(1500, "click 736 582") + "0 wait state 172\n" + ts::Line(2000, "click 730 582") +
                    "0 wait state 107\n0 wait ready Alex 1\n";
    s += ts::Line(1500, "key SPACE") + ts::Line(1800, "click 320 100") + ts::Line(1800 + powerMs, "click 320 100") +
         ts::Line(1800 + 2 * powerMs, "click 320 100");
    s += ts::Shot(dir, 1800 + 2 * powerMs + 3500, "water.png");
    s += "0 wait relief Alex 2\n" + ts::Shot(dir, 1500, "relief.png") + ts::Line(1700, "key RETURN");
    s += "0 wait ready Alex 2\n" + ts::Shot(dir, 1500, "dropped.png") + ts::Line(2000, "quit");
    return s;
}

TEST(PlayNowWater, TheDropIsOfferedAndThePenaltyTold) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    ts::StoreDisplay(dir, SCREENMODE_800x600);
    // A tee shot of some 70 yards, into the pond (VO_WATER_POWER_MS tries others).
    const char* power = std::getenv("VO_WATER_POWER_MS");
    const ts::ProgramRun run =
        ts::RunAndRead(dir, {"/NOINTRO"}, WaterScript(dir, power ? std::atoi(power) : 660), ts::kHungRunMs,
                       {{"VO_DEBUG_CATEGORIES", "Game"}, {"VO_TEXT_CHECK", dir.File("texts.txt")}});
    ASSERT_TRUE(run.ended) << run.log;
    const std::string& log = run.debugLog;
    const size_t relief = log.find("Rules: Alex takes relief, 2 strokes on hole 3");
    EXPECT_NE(relief, std::string::npos) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    EXPECT_NE(log.find("Rules: Alex in play after relief, 2 strokes on hole 3"), std::string::npos);
    for (const char* name : {"water.png", "relief.png", "dropped.png"}) {
        ts::Image png;
        ASSERT_TRUE(ts::ReadPng(dir.File(name), &png)) << name;
        EXPECT_EQ(png.width, 800) << name;
        ts::Keep(dir.File(name), std::string("playnow_water_") + name);
    }
    // The drop menu offers the drop and the re-hit; the message line tells the penalty.
    const auto texts = ts::TextsOfScreenshot(dir.File("texts.txt"), dir.File("relief.png"));
    for (const char* want : {"Drop Ball", "Re-hit", "Alex is in the water: one penalty stroke. Drop the ball or re-hit."}) {
        const ts::DrawnText* t = ts::FindDrawnText(texts, want);
        ASSERT_NE(nullptr, t) << want << "\n" << ts::ReadFile(dir.File("texts.txt"));
        EXPECT_FALSE(t->clipped) << want;
    }
}

}  // namespace
