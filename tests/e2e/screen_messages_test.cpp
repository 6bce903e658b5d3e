// The engine's message lines on the game screen at 1024 x 768: a person's
// putt stops within the gimme distance, the gimme is taken and its line shows
// at the top left over the course; once its time is up it is gone, and
// Ctrl+M shows it again. Pictures kept in VO_KEEP_SCREENSHOTS when set.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/RemoteMessage.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextCheck.h"

namespace ts = testing_support;

namespace {

constexpr int kMaxShots = 8;
const std::string kGimme = "Alex takes the gimme.";

// One run of the hole: the person plays until a gimme is taken; the line is
// pictured, pictured again once its time is up, then Ctrl+M and a third
// picture. True when the hole was still being played at the third picture
// (the computer golfers played on after the gimme for longer than its line
// lasts), which is what the test needs to see Ctrl+M at work.
bool PlayForAGimme(const ts::TempDir& dir, int hole, int teePowerMs, ts::ProgramRun* run) {
    // The longest gimme the settings hold (255 inches); the person has the
    // honour, three computer golfers follow.
    ts::WriteRoundSettings(
        dir,
        {{"Alex", PLAYERTYPE_HUMAN},
         {"Hartley", PLAYERTYPE_COMPUTER},
         {"Okafor", PLAYERTYPE_COMPUTER},
         {"Lindqvist", PLAYERTYPE_COMPUTER}},
        hole, hole, [](CGameSettings& s) { s.GimmieDistance(255); });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    const std::string gimme = "message " + kGimme;
    // The later shots at the caddie's full meter, until one stops within the gimme.
    std::string s = "0 wait ready Alex 1\n" + ts::MeterSwing(1500, teePowerMs);
    for (int n = 2; n <= kMaxShots; ++n) {
        s += "0 wait ready Alex " + std::to_string(n) + " | " + gimme + " | state 132\n0 skipif " + gimme +
             " | state 132\n" + ts::MeterSwing(1500, 900);
    }
    // Times after a wait count from it.
    const int gone = static_cast<int>(RemoteMessage::kShowTime) + 500;
    s += "0 wait " + gimme + " | state 132\n" + ts::Shot(dir, 300, "gimme.png") + ts::Shot(dir, gone, "expired.png") +
         ts::Line(gone + 300, "keydown CTRL") + ts::Line(gone + 400, "key M") + ts::Line(gone + 500, "keyup CTRL") +
         ts::Shot(dir, gone + 800, "again.png") + ts::Line(gone + 1100, "quit");
    *run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, s, ts::kHungRunMs, {{"VO_TEXT_CHECK", dir.File("texts.txt")}});
    const auto texts = ts::TextsOfScreenshot(dir.File("texts.txt"), dir.File("again.png"));
    return run->ended && run->code == 0 && !texts.empty() && !ts::FindDrawnText(texts, "Scorecard");
}

TEST(ScreenMessages, TheGimmeLineShowsExpiresAndCtrlMShowsItAgain) {
    // Where the hole ends before the line's time is up (the computer golfers
    // hole out quickly), the next of these holes and tee shots is played: the
    // play is the same run after run, but follows every change to the flight.
    const struct {
        int hole, teePowerMs;
    } tries[] = {{1, 880}, {2, 700}, {3, 880}, {1, 700}, {2, 880}, {3, 700}, {5, 880}, {6, 880}};
    std::optional<ts::TempDir> kept;
    ts::ProgramRun run;
    bool inPlay = false;
    for (const auto& t : tries) {
        kept.emplace();
        if ((inPlay = PlayForAGimme(*kept, t.hole, t.teePowerMs, &run))) break;
        std::cout << "hole " << t.hole << ", tee shot " << t.teePowerMs << " ms: the hole ended before Ctrl+M\n";
    }
    const ts::TempDir& dir = *kept;
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    ASSERT_TRUE(inPlay) << "on none of the holes tried was the hole still played when Ctrl+M came";

    for (const char* name : {"gimme.png", "expired.png", "again.png"}) {
        ts::Image png;
        ASSERT_TRUE(ts::ReadPng(dir.File(name), &png)) << name << "\n" << run.log;
        EXPECT_EQ(png.width, 1024);
        ts::Keep(dir.File(name), std::string("messages_") + name);
    }
    auto line = [&](const char* name) {
        const auto texts = ts::TextsOfScreenshot(dir.File("texts.txt"), dir.File(name));
        const ts::DrawnText* t = ts::FindDrawnText(texts, kGimme);
        return t ? std::optional<ts::DrawnText>(*t) : std::nullopt;
    };
    const auto shown = line("gimme.png");
    ASSERT_TRUE(shown) << "the gimme line is on the screen\n" << ts::ReadFile(dir.File("texts.txt"));
    EXPECT_FALSE(shown->clipped);
    EXPECT_GT(shown->contrast, 3.0) << "legible over the course";
    EXPECT_LT(shown->ink.top, 200) << "at the top left";
    EXPECT_LT(shown->ink.left, 100);
    EXPECT_FALSE(line("expired.png")) << "gone when its time is up";
    const auto again = line("again.png");
    ASSERT_TRUE(again) << "Ctrl+M shows it again";
    // With the lines of the golfers who took a gimme before it, in order.
    EXPECT_EQ(again->ink.left, shown->ink.left);
    EXPECT_LT(again->ink.top, 200) << "at the top left";
}

}  // namespace
