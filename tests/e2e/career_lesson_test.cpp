// A career lesson in the built program: a career golfer is created; after
// a restart the lessons screen is opened from the career menu and the
// bump-and-run lesson bought; the lesson's text is closed and the shot is
// played with scripted meter clicks, retaken from its spot each time, until
// the ball stops on the green; the
// lesson is complete, the game left, and the learned shot and the price
// are kept in the golfer's file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/BaseUtil.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RoundSettings.h"

namespace ts = testing_support;

namespace {

using ts::Shot;

// Main menu, career mode; the first hint's Follow creates a golfer: Cara.
std::string CreateCara(const ts::TempDir& dir) {
    std::string s = "0 wait state 102\n"
                    "1600 click 276 184\n"
                    "0 wait state 188\n"
                    "1800 click 438 441\n"  // Follow: create a golfer
                    "0 wait state 108\n"
                    "1500 click 438 441\n"  // the editor's own hint: Show Me
                    "2500 click 300 242\n";
    int t = 2600;
    for (int i = 0; i < 12; ++i, t += 50) s += std::to_string(t) + " key BACK\n";
    s += std::to_string(t += 100) + " type Cara\n";
    s += std::to_string(t += 200) + " key RETURN\n";
    s += std::to_string(t += 400) + " click 630 585\n";  // OK
    s += "0 wait state 188\n" + Shot(dir, 1500, "mode.png");
    return s;
}

// A restart: career mode, Next loads Cara, the career menu (no
// walkthrough in a new run), the lessons screen; the first lesson on offer
// (bump and run, $50) is bought.
std::string BuyLesson(const ts::TempDir& dir) {
    return "0 wait state 102\n"
           "1600 click 276 184\n"
           "0 wait state 188\n"
           "1800 click 736 582\n"  // Next: load Cara
           "0 wait state 191\n" +
           Shot(dir, 1500, "menu.png") +
           "1800 click 232 264\n"  // Lessons
           "0 wait state 193\n" +
           Shot(dir, 1500, "lessons.png") +
           "1800 click 687 582\n"  // Take Lesson
           "0 wait state 107\n";
}

// The lesson's text, then shots until the lesson-complete box; OK there
// and Yes to leaving the game.
std::string PlayLesson(const ts::TempDir& dir) {
    std::string s = "0 wait screen Lesson\n" + Shot(dir, 1500, "lesson-text.png") +
                    "1800 click 482 388\n";  // OK on the panel (800 x 600)
    // Each try is retaken from the same spot: the power differs from try to
    // try (ms from the start click to the power click, straight accuracy at
    // twice that) so that one of them stops on the green.
    const int powers[] = {990, 800, 650, 900, 720, 560, 850, 450, 950, 680, 600, 760};
    int n = 0;
    for (int power : powers) {
        const std::string shot = std::to_string(++n);
        s += "0 wait ready Cara " + shot + " | box Lessons\n"
             "0 skipif box Lessons\n"
             "1600 key SPACE\n"
             "1900 click 320 100\n" +
             std::to_string(1900 + power) + " click 320 100\n" + std::to_string(1900 + 2 * power) +
             " click 320 100\n" + Shot(dir, 9000, "shot" + shot + ".png");
    }
    // OK leaves the lesson for the career menu, with no further question
    // (were one asked, the run would hold on it and never reach the menu).
    s += "0 wait box Lessons\n" + Shot(dir, 800, "complete.png") +
         "1200 click 462 373\n"  // OK: leave the lesson
         "0 wait state 103\n" +  // after the game (the career menu's 191 was seen before)
         Shot(dir, 3000, "after.png") + "3500 quit\n";
    return s;
}

}  // namespace

TEST(CareerLessonEndToEnd, BoughtLessonIsPlayedToItsGoalAndKept) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    // The lesson's clicks are made for the front end's 800x600.
    ts::StoreDisplay(dir, SCREENMODE_800x600);
    const char* limit = std::getenv("VO_LESSON_RUN_MS");
    const int timeoutMs = limit ? std::atoi(limit) : ts::kHungRunMs;
    auto keepFailedRun = [&](ts::ProgramRun& run) {
        if (run.ended) return;
        // The run's folder is kept for a look at its screenshots.
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) {
            const std::string cmd = "cp -r '" + dir.path() + "' '" + keep + "/failed-lesson-run'";
            if (std::system(cmd.c_str()) != 0) run.log += "\n(could not keep the run's folder)";
        }
    };
    ts::ProgramRun first = ts::RunAndRead(dir, {"/NOINTRO"}, CreateCara(dir) + "2000 quit\n", timeoutMs, {});
    keepFailedRun(first);
    ASSERT_TRUE(first.ended) << first.log;
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, BuyLesson(dir) + PlayLesson(dir), timeoutMs, {});
    keepFailedRun(run);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0);
    for (const char* name : {"mode.png", "menu.png", "lessons.png", "lesson-text.png", "complete.png", "after.png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(name), &image)) << name << " was reached\n" << run.log;
        ts::Keep(dir.File(name), std::string("career-lesson-") + name);
    }
    // The lesson left, the career menu is back (its buttons as before the lesson).
    ts::Image menu, after;
    ASSERT_TRUE(ts::ReadPng(dir.File("menu.png"), &menu));
    ASSERT_TRUE(ts::ReadPng(dir.File("after.png"), &after));
    EXPECT_LT(ts::CountDifferent(menu, after, 110, 195, 380, 425), 500) << "back on the career menu";

    PlayerReference ref;
    ASSERT_TRUE(ref.LoadFile(dir.File("Data/Career/Cara.plr").c_str()));
    auto* cara = dynamic_cast<CareerPlayer*>(ref.GetPlayer());
    ASSERT_NE(cara, nullptr);
    EXPECT_TRUE(cara->HasBumpAndRunShot()) << "the learned shot is kept";
    EXPECT_FALSE(cara->HasPunchShot());
    EXPECT_EQ(cara->GetCurrentPurse(), 450u) << "the $50 lesson was paid";
}
