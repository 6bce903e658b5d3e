// A person sets a shot up on the HUD's shot setup panel and swings, in the
// built program: the tee shot of hole 1 played plain, with the slider at
// its fade end, and by a left-handed golfer with the same fade. The ball
// curves the way set: the fade to the right of the plain shot, the
// left-hander's fade to its left. Where each ball ended is read from the
// ball-flight log; each run keeps pictures of the set-up and the flight.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/RenderSettings.h"
#include "platform/registry.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The shot setup panel at its default point (135, 729) of 1024 x 768: the
// slider's track at (245, 10) in it, 107 x 16; its right end is the fade.
constexpr int kFadeX = 135 + 245 + 105;
constexpr int kFadeY = 729 + 10 + 8;
constexpr int kMeterX = 320, kMeterY = 100;

struct Run {
    bool leftHanded;
    bool fade;
    const char* name;
};

// An install of its own with hole 1 for the human golfer Alex, made
// left-handed in its player file as the golfer editor leaves it.
void WriteSettings(const ts::TempDir& dir, bool leftHanded) {
    ts::LinkInstall(dir);
    const std::string file = dir.File("Players/Alex.plr");
    PlayerReference alex;
    ASSERT_TRUE(alex.LoadFile(file.c_str()));
    alex.GetPlayer()->SetLefty(leftHanded);
    ASSERT_TRUE(golfsim::WritePlayerFile(file.c_str(), *alex.GetPlayer()));
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
}

std::string SetupScript(const ts::TempDir& dir, const Run& run) {
    const std::string meter = std::to_string(kMeterX) + " " + std::to_string(kMeterY);
    std::string s = "0 wait ready Alex 1\n";
    s += ts::Line(1500, "screenshot " + dir.File("address.png"));
    int at = 1600;
    if (run.fade) {
        s += ts::Line(at, "click " + std::to_string(kFadeX) + " " + std::to_string(kFadeY));
        s += ts::Line(at + 400, "screenshot " + dir.File("setup.png"));
        at += 500;
    }
    s += ts::Line(at, "key SPACE");
    s += ts::Line(at + 300, "click " + meter);   // the swing starts
    s += ts::Line(at + 1290, "click " + meter);  // power at 99 %
    s += ts::Line(at + 2280, "click " + meter);  // accuracy at the bottom: straight
    s += ts::Line(at + 3000, "screenshot " + dir.File("flight.png"));
    s += "0 wait flight Alex 1\n";
    s += ts::Line(1000, "screenshot " + dir.File("rest.png"));
    s += ts::Line(1200, "quit");
    return s;
}

struct SetupShot {
    bool found = false;
    char hand[16] = {};
    double face = 0, aim = 0, fromX = 0, fromZ = 0, restX = 0, restZ = 0;
    int club = 0, type = 0;
    // Across the aim line, inches: + right.
    double Side() const { return (restX - fromX) * std::cos(aim) - (restZ - fromZ) * std::sin(aim); }
};

SetupShot FirstShot(const std::string& log) {
    SetupShot s;
    const size_t at = log.find("Shot Alex: ");
    if (at == std::string::npos) return s;
    s.found = std::sscanf(log.c_str() + at,
                          "Shot Alex: club %d, type %d, face %lf, %15[a-z-], aim %lf, from %lf %lf, rest %lf %lf",
                          &s.club, &s.type, &s.face, s.hand, &s.aim, &s.fromX, &s.fromZ, &s.restX, &s.restZ) == 9;
    return s;
}

SetupShot PlaySetup(const Run& run) {
    ts::TempDir dir;
    WriteSettings(dir, run.leftHanded);
    ts::StoreDisplay(dir, SCREENMODE_1024x768);
    ts::WriteFile(dir.File("script.txt"), SetupScript(dir, run));
    auto env = ts::ProgramEnv(dir.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = dir.File("script.txt");
    env["VO_DEBUG_CATEGORIES"] = "BallFlight";
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/QUICKSTART", "/NOINTRO"}, env, dir.path(), dir.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    const std::string out = ts::ReadFile(dir.File("out.log"));
    EXPECT_TRUE(r.has_value() && r->exited) << run.name << "\n" << out;
    if (r && r->exited) EXPECT_EQ(0, r->code) << run.name << "\n" << out;
    std::vector<std::string> pictures = {"address", "flight", "rest"};
    if (run.fade) pictures.push_back("setup");
    for (const std::string& p : pictures) {
        ts::Image img;
        EXPECT_TRUE(ts::ReadPng(dir.File(p + ".png"), &img)) << run.name << " " << p;
        EXPECT_EQ(img.width, 1024);
        EXPECT_EQ(img.height, 768);
        ts::Keep(dir.File(p + ".png"), std::string("shot-setup-") + run.name + "-" + p + ".png");
    }
    if (run.fade) {
        // The slider's knob moved to the fade end.
        ts::Image address, setup;
        if (ts::ReadPng(dir.File("address.png"), &address) && ts::ReadPng(dir.File("setup.png"), &setup) &&
            address.width == 1024 && address.height == 768 && setup.width == 1024 && setup.height == 768)
            EXPECT_GT(ts::CountDifferent(address, setup, 135 + 240, 729, 135 + 360, 768), 20) << run.name;
    }
    const SetupShot shot = FirstShot(ts::ReadFile(dir.File("debug.log")));
    EXPECT_TRUE(shot.found) << run.name << ": no shot in the ball-flight log";
    return shot;
}

}  // namespace

TEST(ShotSetup, AFadeAndALeftHandersFadeCurveTheTeeShotTheWaySet) {
    const SetupShot plain = PlaySetup({false, false, "plain"});
    const SetupShot fade = PlaySetup({false, true, "fade"});
    const SetupShot lefty = PlaySetup({true, true, "left-handed-fade"});
    ASSERT_TRUE(plain.found && fade.found && lefty.found);

    EXPECT_STREQ(plain.hand, "right-handed");
    EXPECT_STREQ(lefty.hand, "left-handed");
    EXPECT_NEAR(plain.face, 0.0, 1e-3) << "the slider in the middle";
    EXPECT_GT(fade.face, 0.19) << "the slider at its fade end";
    EXPECT_GT(lefty.face, 0.19);
    EXPECT_EQ(fade.club, plain.club);
    EXPECT_EQ(lefty.club, plain.club);

    // Same club, same clicks: only the setup differs.
    EXPECT_GT(fade.Side() - plain.Side(), 5 * 36.0) << "the fade ends right of the plain shot";
    EXPECT_LT(lefty.Side() - plain.Side(), -5 * 36.0) << "the left-hander's fade ends left of it";
}
