// A person plays hole 1 through the HUD only, in the built program: the
// shot-type keys, a shot type and a club picked with the mouse on their
// panels, the aim keys, the space bar and three clicks of the meter for
// every shot until the ball is holed and the card shows. The same hole
// on the accelerated display (dynamic cameras) and on the software renderer
// (static cameras), at 1024 x 768 and 800 x 600, with a picture at each step
// (kept in VO_KEEP_SCREENSHOTS when set).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

constexpr int kMaxShots = 12;
constexpr int kShotTypeForward = 219;   // '['
constexpr int kShotTypeBackward = 221;  // ']'

struct Screen {
    const char* name;
    bool software;
    ScreenModeE mode;
    int width, height;
};

// Scales a point of the 1024 x 768 layout to the screen, truncated.
int X(const Screen& s, int x) { return x * s.width / 1024; }
int Y(const Screen& s, int y) { return y * s.height / 768; }

void WriteRoundSettings(const ts::TempDir& dir) { ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1); }

// Where the clicks on the club and shot setup panels go, in screen pixels.
// The panels sit at their default points of the 1024 x 768 layout; their
// insides scale by the width. The rack is not scaled: it stands at x 80 and
// slides up 339 pixels from the bottom edge.
struct HudPoints {
    RECT club;          // the closed club panel
    RECT shotName;      // the shot-type name of the shot setup panel
    RECT bar;           // the shot-type bar, open above the panel
    POINT powerTee;     // its first button (Power Tee)
    RECT rack;          // the open rack
    POINT threeWood;    // the 3 wood's icon on the back shelf
};

HudPoints PointsFor(const Screen& s) {
    HudPoints p;
    const int clubX = X(s, 45), clubY = Y(s, 729);
    // 729 + 40 runs one row past a 768-high screen.
    p.club = RECT{clubX, clubY, clubX + X(s, 95), std::min(s.height, clubY + X(s, 40))};
    const int setupX = X(s, 135), setupY = Y(s, 729);
    p.shotName = RECT{setupX + X(s, 6), setupY + X(s, 5), setupX + X(s, 6) + X(s, 121), setupY + X(s, 5) + X(s, 24)};
    // A golfer of the standard bag may play all seven shot types; the bar's
    // buttons stack upward from the panel's top edge, the first on top.
    constexpr int kButtons = 7;
    const int buttonW = X(s, 130), buttonH = X(s, 26);
    const int barLeft = p.shotName.left - 2, barBottom = setupY - 2;
    p.bar = RECT{barLeft, barBottom - kButtons * buttonH, barLeft + buttonW, barBottom};
    p.powerTee = POINT{barLeft + buttonW / 2, p.bar.top + buttonH / 2};
    p.rack = RECT{80, s.height - 339, 80 + 307, s.height};
    // The standard bag, highest club first: putter, LW .. 3 iron, 5 wood,
    // 3 wood, driver; the 3 wood is the back shelf's third icon (slot
    // (112, 15)). Left of x 119 the driver's icon takes the click.
    p.threeWood = POINT{80 + 135, s.height - 339 + 60};
    return p;
}

// The card's Continue button: the card is laid out on 800 x 600 and scaled
// by the width. It asks for another demo round in the program's own box
// (380 x 180, centred, No on the right); No leads to the exit screen.
POINT Continue(const Screen& s) { return POINT{700 * s.width / 800, 540 * s.width / 800}; }
POINT AnswerNo(const Screen& s) { return POINT{(s.width - 380) / 2 + 335, (s.height - 180) / 2 + 163}; }

std::string At(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
std::string Centre(const RECT& r) { return At(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}); }

// On the tee, with the mouse only: a click on the shot-type name opens the
// bar, a click on its first button picks Power Tee; a click on the closed
// club panel opens the rack, a click on the 3 wood's icon picks it. Each
// step has its picture. Times count from the first shot's ready mark.
std::string PickClubAndShotType(const ts::TempDir& dir, const Screen& s, int at) {
    const HudPoints p = PointsFor(s);
    std::string script;
    script += ts::Line(at, "screenshot " + dir.File("setup.png"));
    script += ts::Line(at + 100, "click " + Centre(p.shotName));
    script += ts::Line(at + 400, "screenshot " + dir.File("shotbar.png"));
    script += ts::Line(at + 500, "click " + At(p.powerTee));
    script += ts::Line(at + 800, "screenshot " + dir.File("shotpicked.png"));
    script += ts::Line(at + 900, "click " + Centre(p.club));
    script += ts::Line(at + 1300, "screenshot " + dir.File("rack.png"));
    script += ts::Line(at + 1400, "click " + At(p.threeWood));
    script += ts::Line(at + 1800, "screenshot " + dir.File("club.png"));
    return script;
}

// The whole script: shot 1 changes the shot type by keys and back, aims left
// and back right, picks a shot type and a club with the mouse, then every
// shot is the space bar and three meter clicks.
std::string HoleScript(const ts::TempDir& dir, const Screen& s) {
    const std::string meter = std::to_string(X(s, 320)) + " " + std::to_string(Y(s, 100));
    std::string script;
    for (int n = 1; n <= kMaxShots; ++n) {
        const std::string shot = std::to_string(n);
        script += "0 wait ready Alex " + shot + " | state 132\n"
                  "0 skipif state 132\n";
        script += ts::Line(1500, "screenshot " + dir.File("address" + shot + ".png"));
        int at = 1600;
        if (n == 1) {
            script += ts::Line(2000, "key " + std::to_string(kShotTypeForward));
            script += ts::Line(2400, "screenshot " + dir.File("shottype.png"));
            script += ts::Line(2500, "key " + std::to_string(kShotTypeBackward));
            for (int i = 0; i < 6; ++i) script += ts::Line(2700 + 40 * i, "key LEFT");
            script += ts::Line(3200, "screenshot " + dir.File("aimleft.png"));
            for (int i = 0; i < 6; ++i) script += ts::Line(3300 + 40 * i, "key RIGHT");
            script += ts::Line(3800, "screenshot " + dir.File("aimback.png"));
            script += PickClubAndShotType(dir, s, 3900);
            at = 6000;
        }
        script += ts::Line(at, "key SPACE");
        script += ts::Line(at + 300, "click " + meter);   // the swing starts
        script += ts::Line(at + 1290, "click " + meter);  // power at 99 %
        script += ts::Line(at + 2280, "click " + meter);  // accuracy at the bottom
        script += ts::Line(at + 3000, "screenshot " + dir.File("flight" + shot + ".png"));
    }
    script += "0 wait state 132\n"
              "0 wait screen Scorecard\n" +
              ts::Line(500, "screenshot " + dir.File("card.png")) + ts::Line(1000, "click " + At(Continue(s))) +
              ts::Line(1600, "click " + At(AnswerNo(s))) + "2000 wait state 179\n" + ts::Line(2500, "quit");
    return script;
}

class HudHole : public ::testing::TestWithParam<Screen> {};

TEST_P(HudHole, PersonPlaysHoleOneThroughTheHud) {
    const Screen s = GetParam();
    ts::TempDir dir;
    WriteRoundSettings(dir);
    ts::StoreDisplay(dir, s.mode, s.software);
    ts::WriteFile(dir.File("script.txt"), HoleScript(dir, s));
    auto env = ts::ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    env["VO_DEBUG_CATEGORIES"] = "Render";
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/QUICKSTART", "/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    const std::string log = ts::ReadFile(dir.File("out.log"));
    ASSERT_TRUE(r.has_value() && r->exited) << log;
    EXPECT_EQ(0, r->code) << log;

    // The round ran on the display asked for.
    const std::string debugLog = ts::ReadFile(dir.File("debug.log"));
    const std::string mode = "Display mode " + std::to_string(s.width) + "x" + std::to_string(s.height);
    const size_t at = debugLog.rfind(mode);
    ASSERT_NE(at, std::string::npos) << debugLog;
    const std::string line = debugLog.substr(at, debugLog.find('\n', at) - at);
    EXPECT_NE(line.find(s.software ? "software" : "hardware"), std::string::npos) << line;

    int shots = 0;
    while (shots < kMaxShots && ts::FileExists(dir.File("flight" + std::to_string(shots + 1) + ".png"))) ++shots;
    EXPECT_GE(shots, 2) << "a par 4 takes more than one shot";
    EXPECT_LT(shots, kMaxShots) << "the hole ended before the script ran out";
    ASSERT_TRUE(ts::FileExists(dir.File("card.png"))) << "the ball was holed and the card showed";

    std::vector<std::string> pictures = {"address1", "shottype", "aimleft", "aimback", "setup",
                                         "shotbar",  "shotpicked", "rack",  "club"};
    for (int n = 1; n <= shots; ++n) pictures.push_back("flight" + std::to_string(n));
    for (int n = 2; n <= shots; ++n) pictures.push_back("address" + std::to_string(n));
    for (const std::string& p : pictures) {
        SCOPED_TRACE(p);
        ts::Image img;
        ASSERT_TRUE(ts::ReadPng(dir.File(p + ".png"), &img));
        EXPECT_EQ(img.width, s.width);
        EXPECT_EQ(img.height, s.height);
        ts::Keep(dir.File(p + ".png"), std::string("hud-hole-") + s.name + "-" + p + ".png");
    }
    ts::Keep(dir.File("card.png"), std::string("hud-hole-") + s.name + "-card.png");

    ts::Image address, shotType, aimLeft, aimBack, flight;
    ASSERT_TRUE(ts::ReadPng(dir.File("address1.png"), &address));
    ASSERT_TRUE(ts::ReadPng(dir.File("shottype.png"), &shotType));
    ASSERT_TRUE(ts::ReadPng(dir.File("aimleft.png"), &aimLeft));
    ASSERT_TRUE(ts::ReadPng(dir.File("aimback.png"), &aimBack));
    ASSERT_TRUE(ts::ReadPng(dir.File("flight1.png"), &flight));
    // The HUD at the tee: the name panel's text at the top right and the
    // bottom row of panels.
    EXPECT_GT(ts::CountColours(address, X(s, 677), Y(s, 3), X(s, 1020), Y(s, 60)), 8) << "name panel";
    EXPECT_GT(ts::CountColours(address, X(s, 574), Y(s, 729), X(s, 1020), s.height), 8) << "distance, wind, lie";

    // The mouse on the shot setup and club panels: each click showed or
    // changed what it should, so a click that misses fails here.
    ts::Image setup, shotBar, shotPicked, rack, club;
    ASSERT_TRUE(ts::ReadPng(dir.File("setup.png"), &setup));
    ASSERT_TRUE(ts::ReadPng(dir.File("shotbar.png"), &shotBar));
    ASSERT_TRUE(ts::ReadPng(dir.File("shotpicked.png"), &shotPicked));
    ASSERT_TRUE(ts::ReadPng(dir.File("rack.png"), &rack));
    ASSERT_TRUE(ts::ReadPng(dir.File("club.png"), &club));
    const HudPoints p = PointsFor(s);
    const auto area = [](const RECT& r) { return (r.right - r.left) * (r.bottom - r.top); };
    auto changed = [](const ts::Image& a, const ts::Image& b, const RECT& r) {
        return ts::CountDifferent(a, b, r.left, r.top, r.right, r.bottom);
    };
    EXPECT_GT(changed(setup, shotBar, p.bar), area(p.bar) / 2) << "the click on the name opened the bar";
    EXPECT_GT(changed(setup, shotPicked, p.shotName), 30) << "the name shows the picked shot type";
    EXPECT_LT(changed(setup, shotPicked, p.bar), area(p.bar) / 2) << "the bar closed on the pick";
    EXPECT_EQ(0, changed(setup, shotPicked, p.club)) << "the shot type kept the club";
    EXPECT_GT(changed(shotPicked, rack, p.rack), area(p.rack) / 4) << "the click on the club panel opened the rack";
    EXPECT_GT(changed(shotPicked, club, p.club), 30) << "the panel shows the picked club";
    EXPECT_EQ(0, changed(shotPicked, club, p.shotName)) << "the club kept the shot type";
    EXPECT_LT(changed(shotPicked, club, p.rack), area(p.rack) / 4) << "the rack slid away on the pick";

    // Aiming turned the golfer (and the aim arrow) away and back.
    EXPECT_GT(ts::CountDifferent(address, aimLeft, 0, 0, s.width, s.height), 200) << "aimed left";
    EXPECT_GT(ts::CountDifferent(aimLeft, aimBack, 0, 0, s.width, s.height), 200) << "aimed back";
    EXPECT_GT(ts::CountDifferent(address, flight, 0, 0, s.width, s.height), 1000) << "the tee shot is on its way";
}

INSTANTIATE_TEST_SUITE_P(BothPaths, HudHole,
                         ::testing::Values(Screen{"hardware-1024", false, SCREENMODE_1024x768, 1024, 768},
                                           Screen{"software-800", true, SCREENMODE_800x600, 800, 600}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
