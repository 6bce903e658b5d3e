// A person moves the golfer on the first tee in the built program, headless
// on the fixed step: M turns move mode on, the arrow keys tee the ball a
// foot at a time elsewhere in the tee box, a drag of the golfer takes it
// further, and the tee shot is played from where the golfer was moved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

struct Point {
    double x = NAN, z = NAN;
};

// Every "(x, z)" after the prefix in the debug log, in order.
std::vector<Point> Points(const std::string& log, const std::string& prefix) {
    std::vector<Point> out;
    for (size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1)) {
        Point p;
        if (std::sscanf(log.c_str() + at + prefix.size(), " (%lf, %lf)", &p.x, &p.z) == 2) out.push_back(p);
    }
    return out;
}

double Apart(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Pixels of the aiming arrow's yellow in a box.
int Yellow(const ts::Image& im, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t c = im.At(x, y);
            n += ((c >> 16) & 0xFF) > 190 && ((c >> 8) & 0xFF) > 190 && (c & 0xFF) < 90;
        }
    return n;
}

// The quick-start round runs at the 640 x 480 stored. After the three steps left the
// golfer's figure covers this point (its box is logged when move mode goes
// on, a yard further right; the test checks the point lies in both).
constexpr int kGolferX = 170, kGolferY = 360;
constexpr int kCentreX = 320, kCentreY = 240;

TEST(MoveGolfer, ThePersonTeesElsewhereByKeysAndDragAndPlaysFromThere) {
    ts::TempDir dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    ts::StoreDisplay(dir, SCREENMODE_640x480);
    const std::string meter = "320 100";
    std::string script = "0 wait ready Alex 1\n";
    script += ts::Line(1500, "screenshot " + dir.File("address.png"));
    script += ts::Line(1600, "key M");
    script += "0 wait move mode on\n";
    for (int i = 0; i < 3; ++i) script += ts::Line(200 + 300 * i, "key LEFT");
    script += ts::Line(2500, "screenshot " + dir.File("keys.png"));
    // The drag: down on the golfer, two steps of 40 pixels to the right.
    script += ts::Line(2600, "down " + std::to_string(kGolferX) + " " + std::to_string(kGolferY));
    const std::string step = std::to_string(kCentreX + 40) + " " + std::to_string(kCentreY);
    script += ts::Line(2700, "move " + step);
    script += ts::Line(2800, "move " + step);
    // Released where the cursor was put back: no further step.
    script += ts::Line(2900, "up " + std::to_string(kCentreX) + " " + std::to_string(kCentreY));
    script += ts::Line(3400, "screenshot " + dir.File("dragged.png"));
    script += ts::Line(3500, "key M");
    script += "0 wait move mode off\n";
    script += ts::Line(300, "key SPACE");
    script += ts::Line(600, "click " + meter);
    script += ts::Line(1590, "click " + meter);
    script += ts::Line(2580, "click " + meter);
    script += ts::Line(3300, "screenshot " + dir.File("flight.png"));
    script += ts::Line(3400, "quit");
    ts::ProgramRun run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs,
                                        {{"VO_DEBUG_CATEGORIES", "Game"}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code) << run.log;
    for (const char* shot : {"address.png", "keys.png", "dragged.png", "flight.png"})
        ts::Keep(dir.File(shot), std::string("move-golfer-") + shot);

    const size_t box = run.debugLog.find("Move mode: Alex on screen at");
    ASSERT_NE(box, std::string::npos) << "move mode went on" << run.debugLog;
    long l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(std::sscanf(run.debugLog.c_str() + box, "Move mode: Alex on screen at (%ld, %ld)-(%ld, %ld)", &l, &t,
                          &r, &b),
              4);
    // Three feet further left the figure's box still holds the point.
    EXPECT_TRUE(kGolferX >= l - 120 && kGolferX < r - 100 && kGolferY >= t && kGolferY < b)
        << "the drag starts on the golfer: " << l << "," << t << "-" << r << "," << b;

    // Three steps left by key, then two steps right by the drag.
    const std::vector<Point> tees = Points(run.debugLog, "Tee: Alex tees the ball at");
    ASSERT_EQ(tees.size(), 5u) << run.debugLog;
    const std::vector<Point> shots = Points(run.debugLog, "Shot: Alex plays from");
    ASSERT_FALSE(shots.empty()) << "the tee shot was played";
    for (size_t i = 1; i < 3; ++i) EXPECT_NEAR(Apart(tees[i], tees[i - 1]), 12.0, 0.2) << "a foot per key";
    EXPECT_NEAR(Apart(tees[3], tees[2]), 18.0, 0.2) << "40 pixels of drag";
    EXPECT_NEAR(Apart(tees[4], tees[3]), 18.0, 0.2);
    EXPECT_LT(Apart(shots[0], tees[4]), 0.5) << "played from where the golfer was moved";
    // The golfer stood at its ball for the shot.
    const size_t standing = run.debugLog.find("standing at", run.debugLog.find("Shot: Alex plays from"));
    Point feet;
    ASSERT_EQ(std::sscanf(run.debugLog.c_str() + standing, "standing at (%lf, %lf)", &feet.x, &feet.z), 2);
    EXPECT_LT(Apart(feet, tees[4]), 0.5);

    ts::Image address, keys, dragged, flight;
    ASSERT_TRUE(ts::ReadPng(dir.File("address.png"), &address));
    ASSERT_TRUE(ts::ReadPng(dir.File("keys.png"), &keys));
    ASSERT_TRUE(ts::ReadPng(dir.File("dragged.png"), &dragged));
    ASSERT_TRUE(ts::ReadPng(dir.File("flight.png"), &flight));
    EXPECT_GT(ts::CountDifferent(address, keys, 0, 0, address.width, address.height), 200) << "moved by keys";
    EXPECT_GT(ts::CountDifferent(keys, dragged, 0, 0, keys.width, keys.height), 200) << "moved by the drag";
    // The aiming arrow goes with the ball: away from where it was teed first
    // after the keys, back there after the drag (three feet each way).
    const int arrowL = 300, arrowT = 360, arrowR = 340, arrowB = 400;
    EXPECT_GT(Yellow(address, arrowL, arrowT, arrowR, arrowB), 100) << "the arrow at the ball";
    EXPECT_LT(Yellow(keys, arrowL, arrowT, arrowR, arrowB), 10) << "the arrow went with the ball";
    EXPECT_GT(Yellow(dragged, arrowL, arrowT, arrowR, arrowB), 100) << "and came back with the drag";
}

}  // namespace
