// The options' screen-mode list in the built program, by mouse: opened
// again after a choice it shows its scroll bar as at the first opening,
// and its arrow scrolls it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Png.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

TEST(VideoModeList, KeepsItsBarAfterAChoice) {
    ts::TempDir dir;
    // A fresh install: four modes (the 640 x 480 being played and three
    // more) in a list of three rows.
    const std::string box = " 395 267\n";
    const std::string script = "0 wait state 102\n500 click 189 370\n"  // the main menu's Options
                               "0 wait state 118\n800 click 301 177\n"   // the Video tab
                               "1200 click" + box + ts::Shot(dir, 1600, "first.png") +
                               "1800 click 395 321\n"  // the third mode
                               "2200 click" + box + ts::Shot(dir, 2600, "again.png") +
                               "2800 click 484 322\n" + ts::Shot(dir, 3200, "scrolled.png") +
                               "3400 click 484 289\n" + ts::Shot(dir, 3800, "back.png") + "4000 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    ts::Image first, again, scrolled, back;
    for (auto [name, image] : {std::pair{"first.png", &first}, std::pair{"again.png", &again},
                               std::pair{"scrolled.png", &scrolled}, std::pair{"back.png", &back}}) {
        ASSERT_TRUE(ts::ReadPng(dir.File(name), image)) << name;
        ts::Keep(dir.File(name), std::string("video-mode-list-") + name);
    }
    // The open list's rows (305..475) and its bar (476..492), under the box.
    const int rows[4] = {305, 283, 475, 330}, bar[4] = {476, 281, 492, 330};
    ASSERT_GT(ts::CountDifferent(first, again, rows[0], rows[1], rows[2], rows[3]), 0) << "another mode chosen";
    EXPECT_EQ(ts::CountDifferent(first, again, bar[0], bar[1], bar[2], bar[3]), 0)
        << "the bar with its arrows, as at the first opening";
    EXPECT_GT(ts::CountDifferent(again, scrolled, rows[0], rows[1], rows[2], rows[3]), 100) << "the down arrow scrolled";
    EXPECT_GT(ts::CountDifferent(again, scrolled, bar[0], bar[1], bar[2], bar[3]), 10) << "the thumb followed";
    EXPECT_EQ(ts::CountDifferent(again, back, rows[0], rows[1], rows[2], rows[3]), 0) << "and back up";
}

}  // namespace
