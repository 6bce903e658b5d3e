// A career in the built program: a career golfer is created with the
// walkthrough on, the calendar opened, the first event entered and its round
// played with scripted meter clicks; the calendar shows the result and the
// money kept, and a restart finds the career as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/career/CareerFile.h"
#include "libs/golfsim/career/CareerTrophies.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RoundSettings.h"

namespace ts = testing_support;

namespace {

using ts::ProgramRun;
using ts::Shot;

ProgramRun RunProgram(const ts::TempDir& dir, const std::string& script, int timeoutMs) {
    return ts::RunAndRead(dir, {"/NOINTRO"}, script, timeoutMs, {});
}

void KeepCareerShot(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "career-" + name); }

// Main menu, career mode; the first hint's Follow creates a golfer: Cara.
std::string CreateCaraWithShots(const ts::TempDir& dir) {
    std::string s = "0 wait state 102\n"
                    "1600 click 276 184\n"
                    "0 wait state 188\n" +
                    Shot(dir, 1500, "hint.png") +
                    "1800 click 438 441\n"  // Follow: create a golfer
                    "0 wait state 108\n"
                    "1500 click 438 441\n"  // the editor's own hint: Show Me
                    "2500 click 300 242\n";
    int t = 2600;
    for (int i = 0; i < 12; ++i, t += 50) s += std::to_string(t) + " key BACK\n";
    s += std::to_string(t += 100) + " type Cara\n";
    s += std::to_string(t += 200) + " key RETURN\n";
    s += Shot(dir, t += 400, "editor.png");
    s += std::to_string(t += 400) + " click 630 585\n";  // OK
    s += "0 wait state 188\n" + Shot(dir, 1500, "mode.png");
    return s;
}

// From the career menu to the calendar.
std::string ToCalendar(const ts::TempDir& dir, const std::string& name) {
    return "0 wait state 191\n" + Shot(dir, 1500, "menu-" + name) +
           "1800 click 528 441\n"  // leave the walkthrough hint
           "2600 click 462 373\n" +  // Yes in the box
           Shot(dir, 3400, "menu2-" + name) +
           "3800 click 285 219\n"  // Calendar
           "0 wait state 190\n" +
           Shot(dir, 1500, name);
}

// The event is a one-hole match on hole 13; a halved hole is followed by an
// extra hole, and so on until the match is decided or the course ends.
constexpr int kEventHole = 13;

// The boxes a hole of the match can end with: on the first, all square (an
// extra hole follows) or the match's result; on any, the event's result.
const std::string kFirstHoleBoxes =
    "box All Square | box Match Result | box Well played, Cara! | box Better luck next time, Cara";
const std::string kLaterHoleBoxes = "box Match Result | box Well played, Cara! | box Better luck next time, Cara";

// OK on a box up now (the message box's button).
std::string BoxOk() { return "1000 move 540 370\n1200 click 545 373\n"; }

// The first event (day 10): its popup, Enter Event, then each hole of the
// match with three meter clicks a shot, the boxes the hole ends with (OK)
// and the leaderboard after it (Continue), until the event's scorecard;
// then back to the calendar. A tip opened as a shot starts is closed first.
// Every step waits for the program's marks: a
// shot for Cara's readiness for her next shot of that hole, a hole's end for its
// own leaderboard (they are counted), the end of the event for the card.
std::string PlayFirstEvent(const ts::TempDir& dir) {
    std::string s = "2000 click 300 285\n" + Shot(dir, 3500, "event.png") +
                    "3800 move 510 460\n"
                    "4000 click 515 462\n";  // Enter Event
    const std::string card = "screen Scorecard";
    for (int k = 1; kEventHole + k - 1 <= 18; ++k) {
        const int hole = kEventHole + k - 1;
        const std::string board = "screen Leaderboard " + std::to_string(k);
        const std::string boxes = k == 1 ? kFirstHoleBoxes : kLaterHoleBoxes;
        if (k > 1) s += "0 wait hole " + std::to_string(hole) + " | " + card + "\n";
        for (int shot = 1; shot <= 12; ++shot) {
            const std::string turn = "Cara hole " + std::to_string(hole) + " shot " + std::to_string(shot);
            const std::string ready = "ready " + turn + " | " + board + " | " + boxes + " | " + card;
            s += "2700 wait " + ready + "\n" +
                 "0 skipif " + board + " | " + boxes + " | " + card + "\n" +
                 // A tip (the first ball in a bunker) is closed by its OK.
                 "500 onlyif tip " + turn + "\n" +
                 "600 move 481 388\n"
                 "800 click 481 388\n"
                 "1000 wait " + ready + "\n" +
                 "0 skipif " + board + " | " + boxes + " | " + card + "\n"
                 "1600 key SPACE\n"
                 "1900 click 320 100\n"
                 "2890 click 320 100\n"
                 "3880 click 320 100\n";
        }
        for (int box = 0; box < 2; ++box)
            s += std::string(box ? "2700" : "0") + " wait " + board + " | " + boxes + " | " + card + "\n" +
                 "0 skipif " + board + " | " + card + "\n" + BoxOk();
        s += "0 wait " + board + " | " + card + "\n" +
             "0 skipif " + card + "\n" + Shot(dir, 1000, "board.png") +
             "1500 click 400 474\n";  // Continue
    }
    s += "0 wait " + card + "\n" + Shot(dir, 500, "card.png") +
         "1000 click 700 540\n"  // Continue
         "1100 wait state 103\n" +
         Shot(dir, 4000, "after.png");
    return s;
}

}  // namespace

TEST(CareerEndToEnd, FirstEventIsPlayedAndTheCareerIsKeptAfterARestart) {
    ts::TempDir dir;
    ts::CopyInstall(dir);
    // The event round's clicks are made for the front end's 800x600.
    ts::StoreDisplay(dir, SCREENMODE_800x600);
    const std::string script = CreateCaraWithShots(dir) + "1800 click 438 441\n"  // Follow: load Cara
                               + ToCalendar(dir, "calendar.png") + PlayFirstEvent(dir) + "4500 quit\n";
    ProgramRun first = RunProgram(dir, script, ts::kHungRunMs);
    ASSERT_TRUE(first.ended) << first.log;
    EXPECT_EQ(first.code, 0);
    for (const char* name : {"hint.png", "editor.png", "mode.png", "menu-calendar.png", "menu2-calendar.png", "calendar.png",
                             "event.png", "board.png", "card.png", "after.png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(name), &image)) << name << " was reached\n" << first.log;
        KeepCareerShot(dir, name);
    }

    // The golfer and its career folder; the first event played and paid for.
    PlayerReference ref;
    ASSERT_TRUE(ref.LoadFile(dir.File("Data/Career/Cara.plr").c_str()));
    auto* cara = dynamic_cast<CareerPlayer*>(ref.GetPlayer());
    ASSERT_NE(cara, nullptr);
    int year = 0, month = 0, day = 0;
    cara->GetCurrentDate(year, month, day);
    EXPECT_EQ(month, 1);
    EXPECT_EQ(day, 11) << "the day after the one-round event";
    golfsim::career::Career career;
    ASSERT_TRUE(career.Read(dir.File("Data/Career/Cara/Amateur.gcf").c_str()));
    ASSERT_FALSE(career.events.empty());
    const golfsim::career::Event& first_event = career.events[0];
    EXPECT_TRUE(first_event.completed);
    ASSERT_EQ(first_event.results.size(), 2u) << "Cara and one opponent";
    int caraMoney = -1;
    for (const auto& r : first_event.results)
        if (r.name == "Cara") caraMoney = r.money;
    ASSERT_GE(caraMoney, 0);
    // A trophy the hole's score won in play is paid with the event's money
    // and a shot trophy's replay is kept.
    int prizes = 0;
    for (int k = 0; k < CareerPlayer::kTrophies; ++k) {
        const int prize = cara->GetTrophyPrize(k);
        prizes += prize;
        if (prize > 0 && golfsim::career::TrophyHasReplay(k)) {
            std::string replay = golfsim::career::TrophyReplayPath("Cara", k);
            std::replace(replay.begin(), replay.end(), '\\', '/');
            EXPECT_TRUE(std::filesystem::exists(dir.path() + "/" + replay)) << replay;
        }
    }
    EXPECT_EQ(cara->GetCurrentPurse(), static_cast<unsigned>(500 - first_event.fee + caraMoney + prizes));
    EXPECT_EQ(cara->GetTotalCareerWinnings(), static_cast<unsigned>(caraMoney + prizes));

    // After a restart the golfer is listed and the calendar shows the same month.
    const std::string again = "0 wait state 102\n"
                              "1600 click 276 184\n"
                              "0 wait state 188\n" +
                              Shot(dir, 1500, "mode2.png") + "1800 click 736 582\n" +  // Next: load
                              ToCalendar(dir, "calendar2.png") + "2000 quit\n";
    ProgramRun second = RunProgram(dir, again, ts::kHungRunMs);
    ASSERT_TRUE(second.ended) << second.log;
    EXPECT_EQ(second.code, 0);
    ts::Image before, after;
    ASSERT_TRUE(ts::ReadPng(dir.File("after.png"), &before));
    ASSERT_TRUE(ts::ReadPng(dir.File("calendar2.png"), &after)) << second.log;
    KeepCareerShot(dir, "mode2.png");
    KeepCareerShot(dir, "calendar2.png");
    EXPECT_EQ(ts::CountDifferent(before, after, 30, 170, 580, 550), 0) << "the same month with the same marks";
}
