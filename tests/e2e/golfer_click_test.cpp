// A click on the golfer starts the swing in the built program, headless on
// the fixed step: on his chest, his hips or his feet as the course view
// draws him at address on the first tee, or by his ball; a click on the
// grass beside him or above his head starts nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameSettings.h"
#include "engine/PlayerReference.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The course's grass: green well above red and blue.
bool Grass(uint32_t c) {
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return g > r + 25 && g > b + 25;
}

enum class Under { Figure, Grass, Ball };  // what the address picture shows at the point

struct ClickCase {
    const char* name;
    int x, y;  // on the 640 x 480 quick-start round's first tee
    Under under;  // the click starts the swing unless it is on the grass
};

class GolferClick : public ::testing::TestWithParam<ClickCase> {};

// The golfer stands left of his ball, the course camera behind it; the
// points on him are his as drawn (the address picture shows no grass there),
// the points off him are grass.
TEST_P(GolferClick, AClickOnTheGolferAsDrawnStartsTheSwing) {
    const ClickCase& c = GetParam();
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    ts::StoreDisplay(dir, SCREENMODE_640x480);
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    std::string script = "0 wait ready Alex 1\n";
    script += ts::Line(1500, "screenshot " + dir.File("address.png"));
    script += ts::Line(1600, "move " + at);
    script += ts::Line(1800, "click " + at);
    // The click swing's meter: start, power, accuracy (clicks off the golfer).
    script += ts::Line(2100, "click 320 100");
    script += ts::Line(3090, "click 320 100");
    script += ts::Line(4080, "click 320 100");
    script += ts::Line(6000, "screenshot " + dir.File("after.png"));
    script += ts::Line(6100, "quit");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs,
                                        {{"VO_DEBUG_CATEGORIES", "Game"}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    ts::Keep(dir.File("address.png"), std::string("golfer-click-") + c.name + "-address.png");
    ts::Keep(dir.File("after.png"), std::string("golfer-click-") + c.name + "-after.png");
    ts::Image address;
    ASSERT_TRUE(ts::ReadPng(dir.File("address.png"), &address));
    ASSERT_EQ(address.width, 640);
    if (c.under != Under::Ball) {
        EXPECT_EQ(Grass(address.At(c.x, c.y)), c.under == Under::Grass) << "the point is not where the golfer stands";
    }
    const bool swings = c.under != Under::Grass;
    EXPECT_EQ(run.debugLog.find("Shot: Alex plays from") != std::string::npos, swings)
        << (swings ? "the click on the golfer started no swing" : "a click off the golfer started the swing");
}

INSTANTIATE_TEST_SUITE_P(Points, GolferClick,
                         ::testing::Values(ClickCase{"Chest", 272, 318, Under::Figure},
                                           ClickCase{"Hips", 258, 340, Under::Figure},
                                           ClickCase{"Feet", 264, 396, Under::Figure},
                                           ClickCase{"ByTheBall", 318, 394, Under::Ball},
                                           ClickCase{"GrassBeside", 200, 340, Under::Grass},
                                           ClickCase{"AboveHisHead", 285, 262, Under::Grass}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
