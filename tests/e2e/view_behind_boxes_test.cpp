// The course view behind the round's boxes in the built program, headless at
// 1024 x 768: the leaderboard, the in-game options and the team-shot choice
// stand over the whole view (terrain, trees, flag, golfers), never over a
// stand-in sky and a flat plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

ts::Image Read(const ts::TempDir& dir, const std::string& name, const std::string& keepAs) {
    ts::Image img;
    EXPECT_TRUE(ts::ReadPng(dir.File(name), &img)) << name;
    ts::Keep(dir.File(name), keepAs);
    return img;
}

// Rows of the area whose pixels are not all one colour: the stand-in sky and
// plane are drawn row by row, each row one colour; the course's ground is
// shaded by lie and slope along every row.
int VaryingRows(const ts::Image& img, int left, int top, int right, int bottom) {
    int rows = 0;
    for (int y = top; y < bottom; ++y) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (int x = left; x < right; ++x) {
            const uint32_t c = img.At(x, y);
            for (int k = 0; k < 3; ++k) {
                const int v = static_cast<int>(c >> (8 * k) & 0xFF);
                lo[k] = std::min(lo[k], v);
                hi[k] = std::max(hi[k], v);
            }
        }
        rows += hi[0] - lo[0] > 6 || hi[1] - lo[1] > 6 || hi[2] - lo[2] > 6;
    }
    return rows;
}

// The share of the area's pixels that are the same in both pictures.
double SameShare(const ts::Image& a, const ts::Image& b, int left, int top, int right, int bottom) {
    const int area = (right - left) * (bottom - top);
    return 1.0 - static_cast<double>(ts::CountDifferent(a, b, left, top, right, bottom)) / area;
}

// A person on the first tee of a tournament round: the leaderboard (Ctrl+L)
// and the in-game options (F10, Options) each stand over the view the round
// showed, which goes on beside them unchanged and shaded.
TEST(ViewBehindBoxes, LeaderboardAndOptionsStandOverTheWholeView) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [](CGameSettings& s) {
        s.ShotClockTime(0);
        s.Tournament(true);
    });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    std::string script = "0 wait ready Alex 1\n"
                         "1500 screenshot " + dir.File("course.png") + "\n" +
                         "1600 keydown CTRL\n"
                         "1650 key L\n"
                         "1700 keyup CTRL\n"
                         "1800 wait screen Leaderboard\n"
                         "600 screenshot " + dir.File("board.png") + "\n" +
                         "800 key TAB\n"
                         "1500 key F10\n"
                         "2300 click 205 584\n"  // Options
                         "0 wait state 118\n"
                         "800 screenshot " + dir.File("options.png") + "\n" +
                         "1000 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    const ts::Image course = Read(dir, "course.png", "behind-course.png");
    const ts::Image board = Read(dir, "board.png", "behind-leaderboard.png");
    const ts::Image options = Read(dir, "options.png", "behind-options.png");
    ASSERT_EQ(1024, course.width);
    // Left of the board (from x 258) and of the options frame (from x 112),
    // above the bottom row of panels: the view as the round showed it.
    struct Case {
        const char* name;
        const ts::Image* shot;
        int right;
    };
    for (const Case& c : {Case{"leaderboard", &board, 250}, Case{"options", &options, 100}}) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(SameShare(course, *c.shot, 0, 0, c.right, 720), 0.95) << "the round's view goes on beside the box";
        // The ground below the horizon (y 380) is shaded along its rows.
        EXPECT_GT(VaryingRows(*c.shot, 0, 380, c.right, 720), 50) << "terrain, not a flat plane";
    }
}

// A scramble side's choice of its shot: the box stands over the course seen
// from above the balls, its ground shaded by lie and slope.
TEST(ViewBehindBoxes, TheTeamShotChoiceStandsOverTheWholeView) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 1,
                           [](CGameSettings& s) { s.TypeOfPlay(11); });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    std::string script = "0 wait ready Alex 1\n"
                         "1600 key SPACE\n"
                         "1900 click 512 160\n"  // the swing starts
                         "2890 click 512 160\n"  // power
                         "3880 click 512 160\n"  // accuracy
                         "4700 wait screen Team Shot\n"
                         "1000 screenshot " + dir.File("team.png") + "\n" +
                         "1200 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    const ts::Image team = Read(dir, "team.png", "behind-team-shot.png");
    ASSERT_EQ(1024, team.width);
    // Below the box (to y 205) and left of the HUD's map: every row of the
    // ground seen from above is shaded; a stand-in plane has none.
    EXPECT_GT(VaryingRows(team, 0, 210, 860, 720), 400) << "terrain, not a flat plane";
}

}  // namespace
