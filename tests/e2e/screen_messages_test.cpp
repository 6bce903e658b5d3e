// The engine's message lines on the game screen at 1024 x 768: a person's
// putt stops within the gimme distance, the gimme is taken and its line shows
// at the top left over the course; once its time is up it is gone, and
// Ctrl+M shows it again. Pictures kept in VO_KEEP_SCREENSHOTS when set.
#include <gtest/gtest.h>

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
const char* const kMeter = "320 100";
const std::string kGimme = "Alex takes the gimme.";

std::string Line(int at, const std::string& what) { return std::to_string(at) + " " + what + "\n"; }

// Space, then the meter's three clicks: the start, the power (ms after the
// start) and the accuracy at the bottom.
std::string Swing(int at, int powerMs) {
    return Line(at, "key SPACE") + Line(at + 300, std::string("click ") + kMeter) +
           Line(at + 300 + powerMs, std::string("click ") + kMeter) +
           Line(at + 300 + 2 * powerMs, std::string("click ") + kMeter);
}

TEST(ScreenMessages, TheGimmeLineShowsExpiresAndCtrlMShowsItAgain) {
    ts::TempDir dir;
    // The short third, with the longest gimme the settings hold (255 inches);
    // the person has the honour, three computer golfers follow (enough of
    // them to play on after the person's gimme for longer than its line
    // lasts, now that their tee shots hold the green).
    ts::WriteRoundSettings(
        dir,
        {{"Alex", PLAYERTYPE_HUMAN},
         {"Hartley", PLAYERTYPE_COMPUTER},
         {"Okafor", PLAYERTYPE_COMPUTER},
         {"Lindqvist", PLAYERTYPE_COMPUTER}},
        3, 3,
        [](CGameSettings& s) { s.GimmieDistance(255); });
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    const std::string gimme = "message " + kGimme;
    // The tee shot stops on the green within the gimme (from 840 to 920 ms
    // of power); should it not, the putts go on until one does.
    std::string s = "0 wait ready Alex 1\n" + Swing(1500, 880);
    for (int n = 2; n <= kMaxShots; ++n) {
        s += "0 wait ready Alex " + std::to_string(n) + " | " + gimme + " | state 132\n0 skipif " + gimme +
             " | state 132\n" + Swing(1500, 900);
    }
    // Times after a wait count from it. The computer golfers play the hole
    // on after the person's gimme, with the HUD up, for longer than the line
    // lasts.
    const int gone = static_cast<int>(RemoteMessage::kShowTime) + 500;
    s += "0 wait " + gimme + " | state 132\n" + ts::Shot(dir, 300, "gimme.png") + ts::Shot(dir, gone, "expired.png") +
         Line(gone + 300, "keydown CTRL") + Line(gone + 400, "key M") + Line(gone + 500, "keyup CTRL") +
         ts::Shot(dir, gone + 800, "again.png") + Line(gone + 1100, "quit");
    const ts::ProgramRun run =
        ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, s, ts::kHungRunMs, {{"VO_TEXT_CHECK", dir.File("texts.txt")}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;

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
