// A career golfer buys power in the built program and drives farther: Cara,
// a starting career golfer, drives hole 1 with a full meter; then in career
// mode she opens her golfer's attributes page from the career menu and buys
// 25 power points; the same full drive then goes farther. Each drive's start,
// rest, swing, the golfer's power and the ball speed are read from the
// ball-flight log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Position.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/GolferProfile.h"
#include "libs/golfsim/play/ShotShape.h"
#include "tests/support/CareerGolfer.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

constexpr int kMeterX = 320, kMeterY = 100;

// The boxes an event's first hole can open before Cara's first go.
const std::string kBoxes = "box All Square | box Match Result";

// Cara's first shot of the event with the driver, the meter
// clicked as the career's own test clicks it (power at 99 %, accuracy on its
// mark); a box up first gets its OK.
std::string Drive(const ts::TempDir& dir, const std::string& name) {
    const std::string meter = "click " + std::to_string(kMeterX) + " " + std::to_string(kMeterY);
    std::string s;
    for (int box = 0; box < 2; ++box)
        s += std::string(box ? "2700" : "0") + " wait ready Cara 1 | " + kBoxes +
             "\n0 skipif ready Cara 1\n1000 move 540 370\n1200 click 545 373\n";
    s += "2700 wait ready Cara 1\n";
    // The driver, chosen on the club indicator ('.' takes the next longer
    // club): swung fully, to its own length.
    for (int i = 0; i < 16; ++i) s += ts::Line(500 + 50 * i, "key 190");
    s += ts::Line(1600, "key SPACE") + ts::Line(1900, meter) + ts::Line(2890, meter) +
         ts::Line(3880, meter) + "0 wait flight Cara 1\n" + ts::Shot(dir, 1000, name) + ts::Line(1200, "quit");
    return s;
}

// The first shot of Cara's in the ball-flight log: club, start and rest.
struct DriveRecord {
    bool found = false;
    int club = -1;
    int type = 0;
    double yards = 0;
    double swing = 0;        // the meter's power as played
    double golferPower = 0;  // the round's golfer's power
    double ballSpeedMph = 0;
    std::string log;
};

DriveRecord FirstShot(const std::string& log) {
    DriveRecord s;
    const size_t at = log.find("Shot Cara: ");
    if (at == std::string::npos) return s;
    char hand[16] = {};
    double face = 0, aim = 0, fx = 0, fz = 0, rx = 0, rz = 0;
    s.found = std::sscanf(log.c_str() + at,
                          "Shot Cara: club %d, type %d, face %lf, %15[a-z-], aim %lf, from %lf %lf, rest %lf %lf, "
                          "swing %lf, golfer power %lf, ball speed %lf mph",
                          &s.club, &s.type, &face, hand, &aim, &fx, &fz, &rx, &rz, &s.swing, &s.golferPower,
                          &s.ballSpeedMph) == 12;
    s.yards = std::hypot(rx - fx, rz - fz) / 36.0;
    return s;
}

// From the main menu into career mode with Cara loaded: the career menu.
const std::string kToCareerMenu = "0 wait state 102\n"
                                  "1600 click 276 184\n"  // Career
                                  "0 wait state 188\n"
                                  "1800 click 736 582\n"  // Next: load Cara
                                  "0 wait state 191\n";

// From the career menu: the calendar, the first event (day 10), Enter
// Event, and Cara's drive on its first hole.
std::string EventDrive(const ts::TempDir& dir, const std::string& name) {
    return ts::Shot(dir, 1500, name + "-menu.png") +
           "1800 click 285 219\n"  // Calendar
           "0 wait state 190\n"
           "2000 click 300 285\n" +  // the first event
           ts::Shot(dir, 3500, name + "-event.png") +
           "3800 move 510 460\n"
           "4000 click 515 462\n" +  // Enter Event
           Drive(dir, name + ".png");
}

DriveRecord RunDrive(const ts::TempDir& dir, const std::string& name, const std::string& script) {
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs,
                                        {{"VO_DEBUG_CATEGORIES", "BallFlight,Game"}, {"VO_SCRIPT_WAIT_MS", "90000"}});
    EXPECT_TRUE(run.ended) << name << "\n" << run.log;
    EXPECT_EQ(run.code, 0) << name;
    for (const std::string picture : {name + "-menu.png", name + "-event.png", name + ".png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(picture), &image)) << picture << " was reached\n" << run.log;
        ts::Keep(dir.File(picture), "career-power-" + picture);
    }
    DriveRecord shot = FirstShot(run.debugLog);
    shot.log = run.debugLog;
    EXPECT_TRUE(shot.found) << name << ": no shot in the ball-flight log\n" << run.log;
    return shot;
}

// An install of its own with Cara, a starting career golfer with money.
void MakeCareerInstall(const ts::TempDir& dir) {
    ts::CopyInstall(dir);
    ts::StoreDisplay(dir, SCREENMODE_800x600);
    ts::WriteCareerCopyOfAlex(dir, "Cara", [](CareerPlayer& c) { c.SetCurrentPurse(5000); });
}

// From the career menu: Edit Golfer, the attributes page, 25 clicks on
// power's plus and OK back to the career menu.
std::string BuyPower(const ts::TempDir& dir) {
    std::string buy = "1500 click 219 309\n"  // Edit Golfer
                      "0 wait state 108\n"
                      "1500 click 400 202\n";  // the attributes tab
    int t = 2000;
    for (int i = 0; i < 25; ++i, t += 150) buy += ts::Line(t, "click 493 252");  // power's plus
    buy += ts::Shot(dir, t += 500, "attributes.png");
    buy += ts::Line(t += 500, "click 630 585");  // OK
    buy += "0 wait state 191\n" + ts::Shot(dir, 1500, "bought.png");
    return buy;
}

}  // namespace

// The ball speed a drive of this swing gets from the tee for a starting
// career golfer with `power` points.
double TeeSpeed(const DriveRecord& shot, int power) {
    namespace play = golfsim::play;
    const int32_t attributes[5] = {power, 0, 0, 0, 0};
    play::LieSetting tee;
    tee.lie = LIE_TEE_BOX | LIE_ON_TEE;
    golfsim::flight::Launch launch;
    if (!play::Clubs::LaunchFor(shot.club, shot.swing, 0.0, play::CareerProfile(attributes, 1, 0, 0, 0), tee, &launch))
        return 0;
    play::ShapeLaunch(play::DefaultSetup(shot.type), shot.club, &launch);
    return launch.ballSpeedMph;
}

// As a player does it: the points bought, then straight on to the event in
// the same session. The round's golfer swings with the bought power (the
// hole drawn may differ from a fresh start's, so the drive is judged by its
// ball speed for the swing played).
TEST(CareerPower, PowerBoughtOnTheAttributesPagePlaysInTheSameSession) {
    namespace play = golfsim::play;
    ts::TempDir dir;
    MakeCareerInstall(dir);
    const DriveRecord drive = RunDrive(dir, "same-run", kToCareerMenu + BuyPower(dir) + EventDrive(dir, "same-run"));
    ts::Keep(dir.File("attributes.png"), "career-power-same-run-attributes.png");
    // The page draws power's red bar over the panel, filled to 25 of 125
    // (x 125 to about 235), and leaves the rest of its row to the panel.
    ts::Image page;
    ASSERT_TRUE(ts::ReadPng(dir.File("attributes.png"), &page));
    const auto red = [](uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); };
    const auto green = [](uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); };
    for (int x : {140, 180, 220}) {
        const uint32_t c = page.At(x, 277);
        EXPECT_GT(red(c), green(c) + 60) << "power's bar at x " << x << ": " << std::hex << c;
    }
    for (int x : {260, 400, 600}) {
        const uint32_t c = page.At(x, 277);
        EXPECT_LT(red(c), green(c)) << "panel past the bar at x " << x << ": " << std::hex << c;
    }
    ASSERT_TRUE(drive.found);
    EXPECT_EQ(drive.club, 0) << "the driver off the tee";
    EXPECT_NEAR(drive.golferPower, static_cast<float>(play::PowerOfAttribute(25)), 1e-6)
        << "the round's golfer has the 25 points bought\n" << drive.log;
    // Within a percent: the tee's slope, if any, moves it a little.
    EXPECT_NEAR(drive.ballSpeedMph, TeeSpeed(drive, 25), 0.01 * TeeSpeed(drive, 25)) << "launched with the bought power";
    EXPECT_GT(drive.ballSpeedMph, TeeSpeed(drive, 0) * 1.05) << "faster than the same swing before buying";
}

TEST(CareerPower, BuyingPowerPointsOnTheAttributesPageMakesTheDriveGoFarther) {
    // As she starts: straight into her first event.
    ts::TempDir first;
    MakeCareerInstall(first);
    const DriveRecord before = RunDrive(first, "drive-before", kToCareerMenu + EventDrive(first, "drive-before"));

    // The same install, but first Edit Golfer, the attributes page, 25 clicks
    // on power's plus and OK back to the career menu; then the same event.
    ts::TempDir second;
    MakeCareerInstall(second);
    const std::string buy = kToCareerMenu + BuyPower(second) + ts::Line(2000, "quit");
    ts::ProgramRun bought = ts::RunAndRead(second, {"/NOINTRO"}, buy, ts::kHungRunMs, {{"VO_SCRIPT_WAIT_MS", "90000"}});
    ASSERT_TRUE(bought.ended) << bought.log;
    const DriveRecord after = RunDrive(second, "drive-after", kToCareerMenu + EventDrive(second, "drive-after"));
    ts::Image attributes;
    EXPECT_TRUE(ts::ReadPng(second.File("attributes.png"), &attributes)) << "the attributes page was reached";
    ts::Keep(second.File("attributes.png"), "career-power-attributes.png");
    {
        PlayerReference ref;
        ASSERT_TRUE(ref.LoadFile(second.File("Data/Career/Cara.plr").c_str()));
        auto* cara = dynamic_cast<CareerPlayer*>(ref.GetPlayer());
        ASSERT_NE(cara, nullptr);
        EXPECT_EQ(cara->GetPowerAttr(), 25) << "25 points bought, the amateur's ceiling";
    }

    ASSERT_TRUE(before.found && after.found);
    EXPECT_EQ(before.club, 0) << "the driver off the tee";
    EXPECT_EQ(after.club, 0) << "the driver off the tee";
    // A starting golfer's drive runs out about 220 yards on flat ground; 25
    // points are worth some 20 more.
    EXPECT_GT(before.yards, 150.0);
    EXPECT_GT(after.yards, before.yards + 12.0) << "before " << before.yards << " yd, after " << after.yards << " yd";
}

