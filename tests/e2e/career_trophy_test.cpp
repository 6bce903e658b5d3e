// The trophy case in the built program: a career golfer with two trophies
// (written with the engine's own writer) opens the trophy case and a
// trophy's detail, closes it, goes back to the career menu and on to career
// practice, where shots are played (each ball comes back for another try)
// until a computer golfer's challenge is offered; it is accepted and its
// round begins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/career/CareerTrophies.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "tests/support/CareerGolfer.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RoundSettings.h"

namespace ts = testing_support;
namespace fs = std::filesystem;

namespace {

constexpr int kFirstBirdie = 8;
constexpr int kFirstWin = 11;
constexpr int kPurse = 5000;

// Cara: Alex's looks, a career golfer with the first birdie and the first
// win, and her career folder with the five level files.
void WriteCara(const ts::TempDir& dir) {
    ts::WriteCareerCopyOfAlex(dir, "Cara", [](CareerPlayer& cara) {
        cara.SetTrophy(kFirstBirdie, true);
        cara.SetTrophy(kFirstWin, true);
        cara.SetCurrentPurse(kPurse);
        cara.SetControlMethod(1024);  // the click meter, for the scripted clicks
    });
}

using ts::Shot;

// Main menu, career mode, Cara loaded: the career menu.
std::string ToCareerMenu(const ts::TempDir& dir) {
    return "0 wait state 102\n"
           "1600 click 276 184\n"
           "0 wait state 188\n" +
           Shot(dir, 1500, "mode.png") +
           "1800 click 736 582\n"  // Next: load
           "0 wait state 191\n" +
           Shot(dir, 1500, "menu.png");
}

// The trophy case, the first birdie's detail, closed, and back.
std::string TrophyCase(const ts::TempDir& dir) {
    return "1800 click 290 399\n"  // Trophy Case
           "0 wait state 194\n" +
           Shot(dir, 1500, "case.png") +
           "1800 click 370 364\n" +  // the first birdie
           Shot(dir, 2600, "detail.png") +
           "2800 click 528 441\n" +  // Close
           Shot(dir, 3400, "case-after.png") +
           "3600 click 58 582\n"  // Back
           "0 wait state 191\n";
}

// Career practice from the menu: the course, then the round with Cara ready.
// Shots with three meter clicks each, the ball coming back after each, until
// the challenge is offered (after 30 to 90 s of practice); Accept, and the
// challenge round is loaded.
std::string Practice(const ts::TempDir& dir) {
    std::string s = "1500 click 250 354\n"  // Practice
                    "0 wait state 155\n" +
                    Shot(dir, 1500, "course.png") +
                    "2000 click 730 582\n"  // OK
                    "0 wait state 107\n"
                    "0 wait ready Cara 1\n" +
                    Shot(dir, 2000, "practice.png");
    for (int n = 1; n <= 14; ++n) {
        const std::string ready = "ready Cara " + std::to_string(n);
        s += "0 wait " + ready + " | state 187\n"
             "0 skipif state 187\n"
             "1600 key SPACE\n"
             "1900 click 320 100\n"
             "2890 click 320 100\n"
             "3880 click 320 100\n";
        if (n <= 2) s += Shot(dir, 8000, "practice-shot" + std::to_string(n) + ".png");
    }
    s += "0 wait state 187\n" + Shot(dir, 2500, "challenge.png") +
         "3000 move 525 385\n"
         "3200 click 529 387\n"  // Accept
         "0 wait state 189\n" +
         Shot(dir, 15000, "challenge-round.png");
    return s;
}

void KeepTrophyShot(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "trophy-" + name); }

}  // namespace

TEST(CareerTrophyEndToEnd, TrophyCaseAndDetailThenPracticeUntilAChallengeIsAccepted) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    // The practice round's clicks are made for the front end's 800x600.
    ts::StoreDisplay(dir, SCREENMODE_800x600);
    WriteCara(dir);
    const std::string script =
        ToCareerMenu(dir) + TrophyCase(dir) + Practice(dir) + "17500 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs, {});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0);
    for (const char* name : {"mode.png", "menu.png", "case.png", "detail.png", "case-after.png", "course.png",
                             "practice.png", "practice-shot1.png", "practice-shot2.png", "challenge.png",
                             "challenge-round.png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(name), &image)) << name << " was reached\n" << run.log;
        KeepTrophyShot(dir, name);
    }

    // The golfer's file still holds her trophies.
    PlayerReference ref;
    ASSERT_TRUE(ref.LoadFile(dir.File("Data/Career/Cara.plr").c_str()));
    auto* cara = dynamic_cast<CareerPlayer*>(ref.GetPlayer());
    ASSERT_NE(cara, nullptr);
    // The accepted challenge's wager (up to $2,000) was taken from it.
    EXPECT_LT(cara->GetCurrentPurse(), static_cast<unsigned>(kPurse));
    EXPECT_GE(cara->GetCurrentPurse(), static_cast<unsigned>(kPurse - 2000));
    EXPECT_EQ(cara->EarnedFirstBirdie(), golfsim::career::TrophyPrize(kFirstBirdie));
    EXPECT_EQ(cara->EarnedFirstWin(), golfsim::career::TrophyPrize(kFirstWin));
    EXPECT_EQ(cara->EarnedFirstPar(), 0);

    // The case showed the trophy at its place; the detail popup covered it.
    ts::Image before, detail;
    ASSERT_TRUE(ts::ReadPng(dir.File("case.png"), &before));
    ASSERT_TRUE(ts::ReadPng(dir.File("detail.png"), &detail));
    EXPECT_GT(ts::CountDifferent(before, detail, 236, 213, 566, 460), 1000) << "the detail popup was drawn";
}
