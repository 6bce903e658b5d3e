// The built program's start road and main menu, driven by scripted input:
// start-up through the title screen and the demonstration round (over at
// once) to the main menu; each menu entry opens its screen and comes back to the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The centres of the menu's entries.
struct Entry {
    const char* name;
    int x, y;
};
const Entry kEntries[] = {{"career", 276, 184},  {"game-setup", 219, 233}, {"online-play", 279, 278},
                          {"record-book", 225, 325}, {"options", 189, 370}, {"sign-in", 265, 415},
                          {"promotions", 334, 460}};
constexpr int kQuitX = 41, kQuitY = 573;
constexpr int kYesX = 462, kYesY = 373;
// The title closes by itself after 4.5 s; the demonstration round ends by
// itself; then the menu is up.
constexpr int kMenuAt = 500;


TEST(StartRoadEndToEnd, TitleLeadsToTheMenuAndEveryEntryComesBack) {
    ts::TempDir dir;
    std::string script = "0 wait state 153\n"
                         "500 screenshot " + dir.File("title.png") + "\n" +
                         "0 wait state 102\n" + std::to_string(kMenuAt) + " screenshot " + dir.File("menu.png") + "\n";
    int t = kMenuAt + 500;
    for (const Entry& e : kEntries) {
        script += std::to_string(t) + " click " + std::to_string(e.x) + " " + std::to_string(e.y) + "\n";
        script += std::to_string(t + 500) + " screenshot " + dir.File(std::string(e.name) + ".png") + "\n";
        // Real screens are left by their Back button (the record book by its
        // Done button), the others by Enter; career's first-time hint is
        // skipped (Skip, Yes) before its Back; online play shows the
        // online module's form, left by its Quit.
        const std::string name = e.name;
        const bool real = name == "promotions" || name == "game-setup" || name == "sign-in";
        if (name == "career") {
            script += std::to_string(t + 600) + " click 528 441\n";
            script += std::to_string(t + 800) + " click " + std::to_string(kYesX) + " " + std::to_string(kYesY) + "\n";
            script += std::to_string(t + 1000) + " click 58 582\n";
        } else {
            const char* leave = name == "record-book"   ? " click 730 582\n"
                                : name == "online-play" ? " click 490 469\n"
                                : real                  ? " click 58 582\n"
                                                        : " key RETURN\n";
            script += std::to_string(t + 700) + leave;
        }
        script += std::to_string(t + 1400) + " screenshot " + dir.File(std::string(e.name) + "-back.png") + "\n";
        t += 1500;
    }
    // Quit closes at once; the demo's closing screen ends by itself.
    script += std::to_string(t) + " click " + std::to_string(kQuitX) + " " + std::to_string(kQuitY) + "\n";
    auto r = ts::RunScripted(dir, {}, script, ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << "the program did not end\n" << ts::ReadFile(dir.File("out.log"));
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code);

    ts::Image title, menu;
    ASSERT_TRUE(ts::ReadPng(dir.File("title.png"), &title)) << ts::ReadFile(dir.File("out.log"));
    ASSERT_TRUE(ts::ReadPng(dir.File("menu.png"), &menu));
    ts::Keep(dir.File("title.png"), "start-title.png");
    ts::Keep(dir.File("menu.png"), "main-menu.png");
    ASSERT_EQ(800, menu.width);
    ASSERT_EQ(600, menu.height);
    // The title picture with the version in the lower right corner.
    EXPECT_GT(ts::CountColours(title, 690, 560, 790, 580), 4) << "version text";
    EXPECT_GT(ts::CountColours(title, 200, 250, 600, 350), 4) << "title picture";
    EXPECT_GT(ts::CountDifferent(title, menu, 0, 0, 800, 600), 20000) << "the menu replaced the title";
    // Every entry and Quit has a labelled button.
    for (const Entry& e : kEntries) EXPECT_GT(ts::CountColours(menu, e.x - 40, e.y - 10, e.x + 40, e.y + 10), 8) << e.name;
    EXPECT_GT(ts::CountColours(menu, 14, kQuitY - 10, 68, kQuitY + 10), 8) << "quit";

    for (const Entry& e : kEntries) {
        ts::Image screen, back;
        ASSERT_TRUE(ts::ReadPng(dir.File(std::string(e.name) + ".png"), &screen)) << e.name;
        ASSERT_TRUE(ts::ReadPng(dir.File(std::string(e.name) + "-back.png"), &back)) << e.name;
        EXPECT_GT(ts::CountDifferent(menu, screen, 280, 170, 520, 550), 20000) << e.name << " opened no screen";
        EXPECT_GT(ts::CountColours(screen, 150, 180, 650, 240), 8) << e.name << ": the screen's name";
        // The menu again, beside the star golfer, who goes on with its stance.
        EXPECT_LT(ts::CountDifferent(menu, back, 0, 0, 505, 600) + ts::CountDifferent(menu, back, 610, 0, 800, 600), 500)
            << e.name << " did not come back to the menu";
    }
    ts::Keep(dir.File("game-setup.png"), "placeholder-game-setup.png");
}

}  // namespace
