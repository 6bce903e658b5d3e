// A person drives into the pond short of the third green, takes the drop
// through the HUD (the drop menu, Enter drops the ball; the message line
// drops the choices with it), plays on until the ball is holed, and the card
// counts the penalty stroke. Pictures of
// the water shot, the drop menu, the ball dropped and the card (kept in
// VO_KEEP_SCREENSHOTS when set).
#include <gtest/gtest.h>

#include <string>

#include "engine/Display.h"
#include "engine/Player.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextCheck.h"

namespace ts = testing_support;

namespace {

constexpr int kDropMaxShots = 10;

std::string Script(const ts::TempDir& dir, int waterPowerMs) {
    std::string s;
    s += "0 wait ready Alex 1\n" + ts::Shot(dir, 1500, "tee.png");
    s += ts::MeterSwing(1600, waterPowerMs);
    s += ts::Shot(dir, 1600 + 300 + 2 * waterPowerMs + 4000, "water.png");
    // The next turn starts with the drop: the drop menu is up.
    s += "0 wait relief Alex 2\n" + ts::Shot(dir, 1000, "relief.png") + ts::Line(1200, "key RETURN");
    for (int n = 2; n <= kDropMaxShots; ++n) {
        const std::string shot = std::to_string(n);
        s += "0 wait ready Alex " + shot + " | state 132\n0 skipif state 132\n";
        if (n == 2) s += ts::Shot(dir, 1500, "dropped.png");
        s += ts::MeterSwing(1600, 990);
    }
    s += "0 wait state 132\n0 wait screen Scorecard\n" + ts::Shot(dir, 500, "card.png") + ts::Line(1000, "click 896 691") +
         ts::Line(1600, "click 657 457") + "2000 wait state 179\n" + ts::Line(2500, "quit");
    return s;
}

TEST(RulesDrop, WaterDropThroughTheHudAndThePenaltyOnTheCard) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 3, 3);
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    const int powerMs = std::getenv("VO_WATER_POWER_MS") ? std::atoi(std::getenv("VO_WATER_POWER_MS")) : 660;
    const ts::ProgramRun run =
        ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, Script(dir, powerMs), ts::kHungRunMs,
                       {{"VO_DEBUG_CATEGORIES", "Game"}, {"VO_TEXT_CHECK", dir.File("texts.txt")}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    const std::string& log = run.debugLog;

    // The drive counted its stroke and the water's penalty at once; after
    // the drop the ball was in play with the two strokes on the card.
    const size_t relief = log.find("Rules: Alex takes relief, 2 strokes on hole 3");
    ASSERT_NE(relief, std::string::npos) << log;
    const size_t dropped = log.find("Rules: Alex in play after relief, 2 strokes on hole 3");
    ASSERT_NE(dropped, std::string::npos) << log;
    EXPECT_GT(dropped, relief);
    EXPECT_EQ(log.find("takes relief", dropped), std::string::npos) << "one drop";

    // The choices are on the message line until the ball is dropped, then off it.
    const char* const choices = "Alex is in the water: one penalty stroke. Drop the ball or re-hit.";
    EXPECT_NE(ts::FindDrawnText(ts::TextsOfScreenshot(dir.File("texts.txt"), dir.File("relief.png")), choices), nullptr);
    EXPECT_EQ(ts::FindDrawnText(ts::TextsOfScreenshot(dir.File("texts.txt"), dir.File("dropped.png")), choices), nullptr)
        << ts::ReadFile(dir.File("texts.txt"));

    for (const char* name : {"tee.png", "water.png", "relief.png", "dropped.png", "card.png"}) {
        ts::Image png;
        EXPECT_TRUE(ts::ReadPng(dir.File(name), &png)) << name;
        ts::Keep(dir.File(name), std::string("rules_") + name);
    }
}

}  // namespace
