// Commentary and the course rating in the built program: Play Now's first
// scenario (a tournament-style round with commentary) played with scripted
// meter clicks; the engine's voices speak lines of the demo's commentary
// scripts into the commentary log, the crowd reacts, and the card shows the
// rating of the hole played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RoundSettings.h"

namespace ts = testing_support;

namespace {

constexpr int kMaxShots = 12;

// Main menu: game setup; Play Now; who's playing; the scenario's OK; the
// hole played out; a picture of the card.
std::string PlayScenarioOne(const ts::TempDir& dir) {
    std::string script = "0 wait state 102\n"
                         "1600 click 219 233\n"
                         "0 wait state 156\n"
                         "1000 click 200 237\n"
                         "3500 click 736 582\n"
                         "0 wait state 171\n"
                         "1500 click 736 582\n"
                         "0 wait state 172\n"
                         "2000 click 730 582\n"
                         "0 wait state 107\n"
                         "0 wait hole 3\n" + ts::Shot(dir, 3000, "hole3.png");
    for (int n = 1; n <= kMaxShots; ++n) {
        script += "0 wait ready Alex " + std::to_string(n) + " | state 132\n"
                  "0 skipif state 132\n"
                  "1500 key SPACE\n"
                  "1800 click 320 100\n"
                  "2790 click 320 100\n"
                  "3780 click 320 100\n";
    }
    script += "0 wait state 132\n"
              "0 wait screen Scorecard\n" + ts::Shot(dir, 500, "card.png") +
              "1000 quit\n";
    return script;
}

TEST(CommentaryRatingEndToEnd, TheVoicesSpeakTheScriptsAndTheCardRatesTheHole) {
    ts::TempDir dir;
    ts::LinkInstall(dir);
    const ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, PlayScenarioOne(dir), ts::kHungRunMs,
                                              {{"VO_DEBUG_CATEGORIES", "VQX,Scorecard,Animator"}});
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(run.code, 0) << run.log;

    // Lines of the demo's voices, as the engine chose them, with the facts
    // filled in (no placeholder left).
    const std::regex spoken(R"(VQX\] \[(announcer|analyst)\] ([^\n]+))");
    int lines = 0;
    for (auto it = std::sregex_iterator(run.debugLog.begin(), run.debugLog.end(), spoken); it != std::sregex_iterator();
         ++it) {
        ++lines;
        EXPECT_EQ((*it)[2].str().find('{'), std::string::npos) << (*it)[0].str();
    }
    EXPECT_GE(lines, 2) << run.debugLog.substr(0, 4000);
    EXPECT_NE(run.debugLog.find("VQX] [announcer] "), std::string::npos);
    EXPECT_TRUE(run.debugLog.find("par 3") != std::string::npos || run.debugLog.find("hole 3") != std::string::npos ||
                run.debugLog.find("Alex") != std::string::npos)
        << "a line about the hole or its golfer";
    // The golfer's motions come from his motion script, once per moment
    // though the program repeats some triggers every frame.
    const std::regex motion(R"(Animator\] Motion (\w+) for Alex)");
    int motions = 0, flights = 0;
    for (auto it = std::sregex_iterator(run.debugLog.begin(), run.debugLog.end(), motion); it != std::sregex_iterator();
         ++it) {
        ++motions;
        if ((*it)[1].str() == "WatchFlight") ++flights;
    }
    EXPECT_GE(motions, 2);
    EXPECT_GE(flights, 1);
    EXPECT_LT(flights, 20) << "not one a frame";

    // The card: "Course rating R/+3" with R the hole's rating, not 0.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.debugLog, m, std::regex(R"(Card rating line: [^\n]* ([0-9]+\.[0-9]{2})/\+([0-9]+))")))
        << run.debugLog.substr(run.debugLog.size() > 4000 ? run.debugLog.size() - 4000 : 0);
    const double rating = std::atof(m[1].str().c_str());
    const int par = std::atoi(m[2].str().c_str());
    EXPECT_EQ(par, 3) << "the scenario plays the par-three third";
    EXPECT_GT(rating, 2.5);
    EXPECT_LT(rating, 4.0);

    for (const char* shot : {"hole3.png", "card.png"}) {
        ts::Image image;
        ASSERT_TRUE(ts::ReadPng(dir.File(shot), &image)) << shot;
        ts::Keep(dir.File(shot), std::string("commentary-") + shot);
    }
    ts::Image card;
    ASSERT_TRUE(ts::ReadPng(dir.File("card.png"), &card));
    EXPECT_GT(ts::CountColours(card, 150, 60, 750, 200), 8) << "the card's heading, rating and conditions";
}

}  // namespace
