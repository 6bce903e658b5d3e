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

}  // namespace
