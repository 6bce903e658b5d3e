// Esc on Game Setup with a drop-down list open, in the built program: the
// first Esc closes the list and nothing else (the screen stays, the
// selection too); the next one leaves the screen as its Back button does.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

using ts::Shot;

TEST(DropDownEscape, EscClosesTheOpenListFirstAndOnlyThat) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    const std::string script = "0 wait state 102\n" + Shot(dir, 1500, "menu.png") +
                               "1600 click 219 233\n"  // Game Setup
                               "0 wait state 156\n" +
                               Shot(dir, 1000, "setup.png") +
                               "1200 click 580 324\n" +  // the number of holes
                               Shot(dir, 1600, "open.png") +
                               "1700 key ESCAPE\n" +
                               Shot(dir, 2100, "closed.png") +
                               "2200 key ESCAPE\n" +
                               Shot(dir, 3000, "left.png") + "3100 quit\n";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;
    const char* names[] = {"menu.png", "setup.png", "open.png", "closed.png", "left.png"};
    ts::Image shots[5];
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(ts::ReadPng(dir.File(names[i]), &shots[i])) << names[i];
        ts::Keep(dir.File(names[i]), std::string("dropdown-escape-") + names[i]);
    }
    const ts::Image &menu = shots[0], &setup = shots[1], &open = shots[2], &closed = shots[3], &left = shots[4];
    // The open list covers the boxes under it (Mulligans, Gimmes).
    const int list[4] = {479, 340, 686, 400};
    ASSERT_GT(ts::CountDifferent(setup, open, list[0], list[1], list[2], list[3]), 500) << "the list opened";
    // The first Esc: the list closed, Game Setup still there as it was (its
    // game list, its page, its Back and Next).
    EXPECT_EQ(ts::CountDifferent(setup, closed, list[0], list[1], list[2], list[3]), 0) << "the list closed";
    EXPECT_EQ(ts::CountDifferent(setup, closed, 90, 140, 710, 300), 0) << "still Game Setup";
    EXPECT_EQ(ts::CountDifferent(setup, closed, 18, 563, 98, 600), 0) << "Back still there";
    EXPECT_EQ(ts::CountDifferent(setup, closed, 700, 563, 775, 600), 0) << "Next still there";
    // The second Esc leaves as Back does: the main menu again.
    EXPECT_GT(ts::CountDifferent(closed, left, 0, 0, 800, 600), 100000) << "Game Setup left";
    EXPECT_EQ(ts::CountDifferent(menu, left, 250, 70, 550, 120), 0) << "the main menu's title";
}

}  // namespace
