// A mulligan by its key: with two mulligans allowed, Ctrl+U after Alex's
// drive has come to rest plays the drive again from the tee, and the
// mulligan is counted against the allowance. Picture of the tee after the
// mulligan (kept in VO_KEEP_SCREENSHOTS when set).
#include <gtest/gtest.h>

#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

std::string Script(const ts::TempDir& dir) {
    std::string s = "0 wait ready Alex 1\n" + ts::Line(1500, "key SPACE") + ts::Line(1800, "click 320 100") +
                    ts::Line(2790, "click 320 100") + ts::Line(3780, "click 320 100");
    // Ctrl+U every quarter second while the drive flies and rests: the turn
    // takes the first that the rules allow.
    s += ts::Line(4000, "keydown CTRL");
    for (int t = 4200; t <= 30000; t += 250) s += ts::Line(t, "key U");
    s += ts::Line(30100, "keyup CTRL");
    s += ts::Shot(dir, 32000, "again.png") + ts::Line(32500, "quit");
    return s;
}

TEST(MulliganKey, CtrlUPlaysTheShotAgainWithinTheAllowance) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1, [](CGameSettings& s) {
        s.MulligansAllowed(2);
        s.GimmieDistance(0);
    });
    ts::StoreDisplay(dir, SCREENMODE_800x600);
    const ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, Script(dir), ts::kHungRunMs,
                                              {{"VO_DEBUG_CATEGORIES", "Game"}});
    ASSERT_TRUE(run.ended) << run.log;
    const std::string& log = run.debugLog;
    const size_t first = log.find("Mulligan: Alex plays the shot again, 1 left");
    EXPECT_NE(first, std::string::npos) << log.substr(log.size() > 5000 ? log.size() - 5000 : 0);
    EXPECT_EQ(log.find("Mulligan:", first + 1), std::string::npos) << "one mulligan for one shot";
    ts::Image png;
    ASSERT_TRUE(ts::ReadPng(dir.File("again.png"), &png));
    ts::Keep(dir.File("again.png"), "mulligan_again.png");
}

}  // namespace
