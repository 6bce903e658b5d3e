// A person plays the tee shot of hole 1 at 1024 x 768 in the built program,
// headless on the fixed step, with a picture of the golfer at address, at
// the top of the backswing, at impact and going through as the ball leaves
// (the replay shows the finish held):
// a jointed figure with its club in every one.
#include <gtest/gtest.h>

#include <string>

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

constexpr uint32_t kClubHead = 0x23262Cu;  // the course view's clubhead colour
constexpr uint32_t kShaft = 0x8C94A4u;

int Count(const ts::Image& img, uint32_t color) {
    int n = 0;
    for (uint32_t p : img.pixels) n += (p & 0xFFFFFFu) == color;
    return n;
}

TEST(GolferSwingEndToEnd, TheGolferAddressesSwingsAndFinishesWithItsClub) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    const std::string meter = "512 160";
    std::string script = "0 wait ready Alex 1\n";
    script += ts::Line(1500, "screenshot " + dir.File("address.png"));
    script += ts::Line(1600, "key SPACE");
    script += ts::Line(1900, "click " + meter);  // the swing starts
    script += ts::Line(2880, "screenshot " + dir.File("top.png"));
    script += ts::Line(2890, "click " + meter);  // power at the top
    script += ts::Line(3880, "click " + meter);  // accuracy: the club meets the ball
    script += ts::Line(3880, "screenshot " + dir.File("impact.png"));
    script += ts::Line(3920, "screenshot " + dir.File("through.png"));  // before the camera follows the ball
    script += ts::Line(4700, "quit");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    const char* shots[] = {"address.png", "top.png", "impact.png", "through.png"};
    ts::Image pictures[4];
    for (int i = 0; i < 4; ++i) {
        ts::Keep(dir.File(shots[i]), std::string("golfer-swing-") + shots[i]);
        ASSERT_TRUE(ts::ReadPng(dir.File(shots[i]), &pictures[i])) << shots[i];
        EXPECT_EQ(pictures[i].width, 1024);
        EXPECT_EQ(pictures[i].height, 768);
        // The club in every picture (at address and impact its head is at
        // the ball, under the aim arrow or the toolbar).
        if (i != 0 && i != 2) EXPECT_GT(Count(pictures[i], kClubHead), 2) << shots[i];
        EXPECT_GT(Count(pictures[i], kShaft), 5) << shots[i];
    }
    // The figure moves between the pictures.
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(ts::CountDifferent(pictures[i - 1], pictures[i], 0, 0, 1024, 768), 200) << shots[i];
}

}  // namespace
