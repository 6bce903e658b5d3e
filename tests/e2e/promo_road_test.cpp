// The promotional road of the built program: menu, hub, advert screen (its
// movie skipped by a key and the screen comes back), credits (skipped by a
// key), back to the menu and Quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {


TEST(PromoRoadEndToEnd, HubAdvertAndCreditsComeBack) {
    ts::TempDir dir;
    const std::string shots[] = {"menu", "hub", "advert", "advert-again", "credits", "credits-page2", "hub-again"};
    std::string script =
        "0 wait state 102\n"
        "500 screenshot " + dir.File("menu.png") + "\n" +
        "600 click 334 460\n"
        "1100 screenshot " + dir.File("hub.png") + "\n" +
        "1200 click 240 300\n"
        "1700 screenshot " + dir.File("advert.png") + "\n" +
        "1900 click 240 300\n"
        "0 wait state 202\n"
        "300 key SPACE\n"
        "0 wait state 203\n"
        "600 screenshot " + dir.File("advert-again.png") + "\n" +
        "700 click 58 582\n"
        "1200 click 560 300\n"
        "1800 screenshot " + dir.File("credits.png") + "\n" +
        "7600 screenshot " + dir.File("credits-page2.png") + "\n" +
        "7800 key SPACE\n"
        "8400 screenshot " + dir.File("hub-again.png") + "\n" +
        "8600 click 58 582\n"
        "9200 click 41 573\n"
        "10000 click 462 373\n";
    auto r = ts::RunScripted(dir, {}, script, ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << "the program did not end\n" << ts::ReadFile(dir.File("out.log"));
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code);

    ts::Image img[7];
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(ts::ReadPng(dir.File(shots[i] + ".png"), &img[i])) << shots[i] << "\n"
                                                                        << ts::ReadFile(dir.File("out.log"));
        ts::Keep(dir.File(shots[i] + ".png"), "promo-" + shots[i] + ".png");
    }
    const ts::Image &menu = img[0], &hub = img[1], &advert = img[2], &again = img[3], &credits = img[4],
                    &page2 = img[5], &hubAgain = img[6];
    EXPECT_GT(ts::CountDifferent(menu, hub, 0, 0, 800, 600), 20000) << "the hub opened";
    EXPECT_GT(ts::CountDifferent(hub, advert, 130, 220, 670, 380), 2000) << "the advert screen's own buttons";
    EXPECT_LT(ts::CountDifferent(advert, again, 0, 150, 800, 560), 500) << "after the movie the advert screen is back";
    EXPECT_GT(ts::CountColours(credits, 103, 207, 723, 549), 4) << "credit lines";
    EXPECT_GT(ts::CountDifferent(credits, page2, 103, 207, 723, 549), 500) << "the next page";
    EXPECT_LT(ts::CountDifferent(hub, hubAgain, 0, 150, 800, 560), 500) << "a key ended the credits at the hub";
}

}  // namespace
