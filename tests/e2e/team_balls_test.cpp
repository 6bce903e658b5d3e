// A scramble side's balls in the built program, headless on the fixed step:
// the team-shot screen marks every listed ball, a preview lifts all but the
// previewed one, whose ball the camera shows from just behind, and the
// choice lifts the others until their golfers play from the chosen spot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

size_t Count(const std::string& log, const std::string& what) {
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
}

TEST(TeamBalls, TheChoiceMarksAndLiftsTheSidesOtherBalls) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 1,
                           [](CGameSettings& s) { s.TypeOfPlay(11); });
    ts::StoreDisplay(dir, SCREENMODE_640x480);
    // The 640 x 480 screen: the panel's lines and buttons at 0.625 of their
    // 1024-wide places.
    std::string script = "0 wait ready Alex 1\n"
                         "1600 key SPACE\n"
                         "1900 click 320 100\n"   // the swing starts
                         "2890 click 320 100\n"   // power
                         "3880 click 320 100\n"   // accuracy
                         "4700 wait screen Team Shot\n"
                         "1000 screenshot " + dir.File("marked.png") + "\n" +
                         "1200 click 178 70\n"    // the second line: Okafor's ball
                         "1500 click 274 116\n"   // Preview
                         // The partner walks up to its ball as the screen
                         // opens (at most 4 s); then it stands beside it.
                         "4800 screenshot " + dir.File("preview.png") + "\n" +
                         "5300 click 357 116\n"   // Choose Shot
                         "3100 wait ready Alex 2 | ready Alex 1\n"
                         "1500 screenshot " + dir.File("chosen.png") + "\n" +
                         "2000 quit\n";
    ts::ProgramRun run =
        ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs, {{"VO_DEBUG_CATEGORIES", "Game"}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    for (const char* shot : {"marked.png", "preview.png", "chosen.png"})
        ts::Keep(dir.File(shot), std::string("team-balls-") + shot);
    const std::string& log = run.debugLog;
    // Both balls listed and marked.
    EXPECT_GE(Count(log, "Team shot: Alex's ball marked"), 1u) << log;
    EXPECT_GE(Count(log, "Team shot: Okafor's ball marked"), 1u);
    // The preview of the partner's ball lifts the person's.
    EXPECT_NE(log.find("Team shot: Okafor's ball previewed"), std::string::npos);
    EXPECT_NE(log.find("Team shot: Alex's ball lifted"), std::string::npos);
    // The choice: the side plays on from the partner's ball, the other lifted.
    const size_t chosen = log.find("Team 0 plays on from Okafor's ball");
    ASSERT_NE(chosen, std::string::npos) << log;
    EXPECT_NE(log.find("Team 0: Alex's ball lifted", chosen), std::string::npos);
    EXPECT_EQ(log.find("Team 0: Okafor's ball lifted", chosen), std::string::npos) << "the chosen ball stays";

    ts::Image marked, preview, chosenShot;
    ASSERT_TRUE(ts::ReadPng(dir.File("marked.png"), &marked));
    ASSERT_TRUE(ts::ReadPng(dir.File("preview.png"), &preview));
    ASSERT_TRUE(ts::ReadPng(dir.File("chosen.png"), &chosenShot));
    EXPECT_GT(ts::CountDifferent(marked, preview, 0, 0, marked.width, marked.height), 200) << "the camera went to the ball";
    // The course shows through the screen: the list's marked balls lie on it
    // as coins, and the preview has its ball in the middle below the panel,
    // seen from just behind.
    auto count = [](const ts::Image& img, uint32_t colour, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += img.At(x, y) == colour;
        return n;
    };
    constexpr uint32_t kCoin = 0xE0C020, kBall = 0xFAFAFA;
    EXPECT_GE(count(marked, kCoin, 0, 130, 540, 450), 8) << "the marked balls";
    EXPECT_GE(count(preview, kBall, 260, 200, 380, 400), 4) << "the previewed ball";
}

// A preview asked for as soon as the screen opens, while the partner who
// played last is still on his way to his ball: the view shows the ball with
// the partner standing at it, as it does once his walk would be over, and
// never the partner walking through it.
TEST(TeamBalls, APreviewAsTheScreenOpensShowsThePartnerAtHisBall) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 1,
                           [](CGameSettings& s) { s.TypeOfPlay(11); });
    ts::StoreDisplay(dir, SCREENMODE_640x480);
    // Okafor walks up to his ball for up to 4 s after his shot; the screen
    // opens as his turn ends.
    const int shots[] = {300, 1200, 2100, 3000};
    std::string script = "0 wait ready Alex 1\n"
                         "1600 key SPACE\n"
                         "1900 click 320 100\n"
                         "2890 click 320 100\n"
                         "3880 click 320 100\n"
                         "4700 wait screen Team Shot\n"
                         "100 click 178 70\n"   // Okafor's line
                         "200 click 274 116\n";  // Preview
    for (int at : shots)
        script += std::to_string(at) + " screenshot " + dir.File("p" + std::to_string(at) + ".png") + "\n";
    script += "6000 screenshot " + dir.File("settled.png") + "\n6100 quit\n";
    ts::ProgramRun run =
        ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs, {{"VO_DEBUG_CATEGORIES", "Game"}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    ASSERT_NE(run.debugLog.find("Team shot: Okafor's ball previewed"), std::string::npos) << run.debugLog;
    ts::Image settled;
    ASSERT_TRUE(ts::ReadPng(dir.File("settled.png"), &settled));
    ts::Keep(dir.File("settled.png"), "team-preview-settled.png");
    // The partner stands left of his ball, on the grass below the horizon.
    int figure = 0;
    for (int y = 235; y < 320; ++y)
        for (int x = 235; x < 295; ++x) {
            const uint32_t c = settled.At(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            figure += g <= r || g <= b;
        }
    EXPECT_GT(figure, 500) << "the partner at his ball";
    // The course below the trees (they sway) and left of the hole map: the
    // ball and where the partner stands or walks. The far strip right of
    // the pin is left out: the flag waves there and the other golfer
    // settles by his ball.
    for (int at : shots) {
        const std::string name = "p" + std::to_string(at) + ".png";
        ts::Image early;
        ASSERT_TRUE(ts::ReadPng(dir.File(name), &early)) << name;
        ts::Keep(dir.File(name), "team-preview-" + name);
        const int changed = ts::CountDifferent(early, settled, 220, 235, 315, 450) +
                            ts::CountDifferent(early, settled, 315, 275, 540, 450);
        EXPECT_LT(changed, 200) << at << " ms after the preview: the view is not the settled one";
    }
}

}  // namespace
