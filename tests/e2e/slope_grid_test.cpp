// The slope grid in a round at 800 x 600: a golfer on the putting green
// presses G and the green is laid with see-through cells coloured by slope
// around the pin; G again takes them away, and the toolbar's grid button
// brings them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// Pixels of the green in front of the golfer (left of the HUD's panels,
// below the pin's cloth) whose colour moved clearly between the pictures:
// the see-through cells tint the grass; the swaying figure and the cloth
// change little there.
int Tinted(const ts::Image& a, const ts::Image& b) {
    int n = 0;
    for (int y = 380; y < 565; ++y)
        for (int x = 0; x < 560; ++x) {
            const uint32_t p = a.At(x, y), q = b.At(x, y);
            int most = 0;
            for (int shift : {16, 8, 0})
                most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
            n += most > 24;
        }
    return n;
}

TEST(SlopeGridRun, GAndTheToolbarLayTheGridOnTheGreenAndTakeItAway) {
    constexpr const char* kGridButton = "54 496";  // the practice toolbar's column 1 at 800 x 600
    ts::TempDir dir;
    ts::CopyInstall(dir);
    ts::StoreDisplay(dir, SCREENMODE_800x600);
    // Practice on the putting green: the golfer starts on it, 20 ft from the
    // pin. The install's grid option is "Off", so the turn starts without it.
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [](CGameSettings& s) {
        s.GameType(PLAYGOLF_PRACTICE);
        s.PracticeHole(21);
    });
    std::string script = "0 wait ready Alex 1\n";
    script += ts::Shot(dir, 1500, "before.png");
    script += "1600 key G\n";
    script += ts::Shot(dir, 2200, "grid.png");
    script += "2300 key G\n";
    script += ts::Shot(dir, 2900, "hidden.png");
    script += "3000 key F10\n";
    script += std::string("3800 click ") + kGridButton + "\n";
    script += ts::Shot(dir, 4500, "button.png");
    script += "4600 quit\n";
    const ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    ts::Image before, grid, hidden, button;
    ASSERT_TRUE(ts::ReadPng(dir.File("before.png"), &before)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("grid.png"), &grid)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("hidden.png"), &hidden)) << run.log;
    ASSERT_TRUE(ts::ReadPng(dir.File("button.png"), &button)) << run.log;
    ts::Keep(dir.File("before.png"), "slope-grid-before.png");
    ts::Keep(dir.File("grid.png"), "slope-grid-shown.png");
    ts::Keep(dir.File("hidden.png"), "slope-grid-hidden.png");
    ts::Keep(dir.File("button.png"), "slope-grid-button.png");
    ASSERT_EQ(grid.width, 800);
    const int laid = Tinted(before, grid);
    EXPECT_GT(laid, 30000) << "G lays the grid over the green in front of the golfer";
    EXPECT_LT(Tinted(before, hidden), laid / 10) << "G again takes it away";
    EXPECT_GT(Tinted(before, button), 30000) << "the toolbar's grid button lays it again";
}

}  // namespace
