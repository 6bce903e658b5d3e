// A person plays hole 1 through the HUD only, in the built program: the
// shot-type keys, the aim keys, the space bar and three clicks of the meter
// for every shot until the ball is holed and the card shows. The same hole
// on the accelerated display (dynamic cameras) and on the software renderer
// (static cameras), at 1024 x 768 and 800 x 600, with a picture at each step
// (kept in VO_KEEP_SCREENSHOTS when set).
#include <gtest/gtest.h>
#include <sys/stat.h>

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

void WriteRoundSettings(const ts::TempDir& dir) {
    CGameSettings settings;
    ASSERT_TRUE(settings.LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false));
    settings.FirstHoleNumber(1);
    settings.LastHoleNumber(1);
    auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
    ref->GetPlayer()->SetName("Alex");
    settings.GetSelectedPlayers()->Add(ref);
    ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
    bool saved = settings.SaveToFile(dir.File("Save/Settings.def").c_str(), false);
    settings.FlushSelectedPlayers();
    ASSERT_TRUE(saved);
}

// The display path and size the program takes for the round.
void StoreRenderSettings(const ts::TempDir& dir, const Screen& s) {
    ts::ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
    platform::ReloadRegistry();
    CRenderSettings settings;
    settings.SetSoftware(s.software);
    settings.SetVideoMode(s.mode);
    EXPECT_TRUE(settings.SaveToRegistry());
    platform::ReloadRegistry();
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void Keep(const std::string& from, const std::string& name) {
    if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) {
        std::string cmd = "cp '" + from + "' '" + keep + "/" + name + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not keep " << name;
    }
}

std::string Line(int at, const std::string& what) { return std::to_string(at) + " " + what + "\n"; }

// Picking a club on the club indicator, on the tee: the indicator's clicks
// go here once it takes them (its picture is taken already).
std::string PickClub(const ts::TempDir& dir, const Screen& s) {
    (void)s;
    return Line(1600, "screenshot " + dir.File("club.png"));
}

// The whole script: shot 1 changes the shot type and back, aims left and
// back right, then every shot is the space bar and three meter clicks.
std::string HoleScript(const ts::TempDir& dir, const Screen& s) {
    const std::string meter = std::to_string(X(s, 320)) + " " + std::to_string(Y(s, 100));
    std::string script;
    for (int n = 1; n <= kMaxShots; ++n) {
        const std::string shot = std::to_string(n);
        script += "0 wait ready Alex " + shot + " | state 132\n"
                  "0 skipif state 132\n";
        script += Line(1500, "screenshot " + dir.File("address" + shot + ".png"));
        int at = 1600;
        if (n == 1) {
            script += PickClub(dir, s);
            script += Line(2000, "key " + std::to_string(kShotTypeForward));
            script += Line(2400, "screenshot " + dir.File("shottype.png"));
            script += Line(2500, "key " + std::to_string(kShotTypeBackward));
            for (int i = 0; i < 6; ++i) script += Line(2700 + 40 * i, "key LEFT");
            script += Line(3200, "screenshot " + dir.File("aimleft.png"));
            for (int i = 0; i < 6; ++i) script += Line(3300 + 40 * i, "key RIGHT");
            script += Line(3800, "screenshot " + dir.File("aimback.png"));
            at = 3900;
        }
        script += Line(at, "key SPACE");
        script += Line(at + 300, "click " + meter);   // the swing starts
        script += Line(at + 1290, "click " + meter);  // power at 99 %
        script += Line(at + 2280, "click " + meter);  // accuracy at the bottom
        script += Line(at + 3000, "screenshot " + dir.File("flight" + shot + ".png"));
    }
    script += "0 wait state 132\n"
              "0 wait screen Scorecard\n" +
              Line(500, "screenshot " + dir.File("card.png")) +
              // The card's Continue button (800 x 600 layout, scaled by the width), then No to another
              // round in the question box (a fixed 380 x 180 box in the middle of the screen).
              Line(1000, "click " + std::to_string(700 * s.width / 800) + " " + std::to_string(540 * s.width / 800)) +
              Line(1800, "click " + std::to_string((s.width - 380) / 2 + 335) + " " +
                             std::to_string((s.height - 180) / 2 + 163)) +
              "2400 wait state 179\n" + Line(2500, "quit");
    return script;
}

class HudHole : public ::testing::TestWithParam<Screen> {};

TEST_P(HudHole, PersonPlaysHoleOneThroughTheHud) {
    const Screen s = GetParam();
    ts::TempDir dir;
    WriteRoundSettings(dir);
    StoreRenderSettings(dir, s);
    ts::WriteFile(dir.File("script.txt"), HoleScript(dir, s));
    auto env = ts::ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    env["VO_DEBUG_CATEGORIES"] = "Render";
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/QUICKSTART", "/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, 600000);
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
    while (shots < kMaxShots && FileExists(dir.File("flight" + std::to_string(shots + 1) + ".png"))) ++shots;
    EXPECT_GE(shots, 2) << "a par 4 takes more than one shot";
    EXPECT_LT(shots, kMaxShots) << "the hole ended before the script ran out";
    ASSERT_TRUE(FileExists(dir.File("card.png"))) << "the ball was holed and the card showed";

    std::vector<std::string> pictures = {"address1", "club", "shottype", "aimleft", "aimback"};
    for (int n = 1; n <= shots; ++n) pictures.push_back("flight" + std::to_string(n));
    for (int n = 2; n <= shots; ++n) pictures.push_back("address" + std::to_string(n));
    for (const std::string& p : pictures) {
        SCOPED_TRACE(p);
        ts::Image img;
        ASSERT_TRUE(ts::ReadPng(dir.File(p + ".png"), &img));
        EXPECT_EQ(img.width, s.width);
        EXPECT_EQ(img.height, s.height);
        Keep(dir.File(p + ".png"), std::string("hud-hole-") + s.name + "-" + p + ".png");
    }
    Keep(dir.File("card.png"), std::string("hud-hole-") + s.name + "-card.png");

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
