// Enter on the screens and cards that have a default button, in the built
// program with the player's keys: it presses that button, as a click would.
// A step whose screen does not follow its Enter leaves a picture of where
// the program stood and ends the run at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "tests/support/Png.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// One screen or card: the Enter pressed on it and the mark of what its
// default button leads to.
struct Press {
    const char* screen;
    std::string next;
};

struct Case {
    const char* what;
    std::vector<std::string> args;
    std::function<void(const ts::TempDir&)> install;
    std::string reach;  // script lines to the first screen
    int reachMs;        // the time of its last line
    std::vector<Press> presses;
    std::string after;  // script lines once the last press led on
};

// Enter on the screen; one and a half seconds later (program time, 75
// frames) the next mark has come, or the run stops with a picture.
// Times count from the last wait, after `from` ms of lines of their own.
std::string EnterOn(const ts::TempDir& dir, int index, const Press& p, int from) {
    const std::string n = std::to_string(index);
    auto at = [from](int ms) { return std::to_string(from + ms); };
    return ts::Shot(dir, from + 600, "on-" + n + ".png") + at(700) + " key RETURN\n" + at(2200) + " skipif " +
           p.next + "\n" + ts::Shot(dir, from + 2200, "stuck-" + n + ".png") + at(2300) + " quit\n0 wait " +
           p.next + "\n";
}

void OneComputer(const ts::TempDir& dir, int typeOfPlay) {
    ts::WriteRoundSettings(dir, {{"Hartley", PLAYERTYPE_COMPUTER}}, 1, 1, [&](CGameSettings& s) {
        s.TypeOfPlay(typeOfPlay);
        s.ShotClockTime(0);
        s.Tournament(false);
        s.SuddenDeath(false);
    });
}

TEST(EnterKey, PressesTheDefaultButtonOfEachScreenAndCard) {
    const Case cases[] = {
        {"Play Now by Enter alone: Game Setup's and Who's Playing's Next, the scenario page's OK",
         {"/NOINTRO"},
         [](const ts::TempDir& dir) {
             ts::LinkInstall(dir);
             ts::StoreDisplay(dir, SCREENMODE_800x600);
         },
         "0 wait state 102\n1600 click 219 233\n0 wait state 156\n1000 click 200 237\n",  // Play Now's row
         1000,
         {{"Game Setup", "state 171"}, {"Who's Playing", "state 172"}, {"the scenario page", "state 107"}},
         "500 quit\n"},
        {"the end-of-round card of a stroke-play round: Continue asks for another round",
         {"/QUICKSTART", "/NOINTRO"},
         [](const ts::TempDir& dir) { OneComputer(dir, 1); },
         "0 wait state 132\n0 wait screen Scorecard\n",
         0,
         {{"the card", "box text Would you like to play another demo round?"}},
         "500 key ESCAPE\n0 wait state 179\n500 quit\n"},  // No: the demo's exit screen
        {"the skills results that end a skills game: OK",
         {"/QUICKSTART", "/NOINTRO"},
         [](const ts::TempDir& dir) { OneComputer(dir, 14); },
         "0 wait state 132\n0 wait screen Skills Results\n",
         0,
         {{"the skills results", "state 103"}},
         "500 quit\n"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string keep = "enter-" + std::to_string(index++) + "-";
        ts::TempDir dir;
        c.install(dir);
        std::string script = c.reach;
        for (size_t i = 0; i < c.presses.size(); ++i) 
            script += EnterOn(dir, static_cast<int>(i), c.presses[i], i == 0 ? c.reachMs : 0);
        script += c.after;
        ts::ProgramRun run = ts::RunAndRead(dir, c.args, script, ts::kHungRunMs);
        ASSERT_TRUE(run.ended) << run.log;
        EXPECT_EQ(run.code, 0) << run.log;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const std::string n = std::to_string(i);
            EXPECT_TRUE(ts::FileExists(dir.File("on-" + n + ".png"))) << c.presses[i].screen << " was reached";
            EXPECT_FALSE(ts::FileExists(dir.File("stuck-" + n + ".png")))
                << "Enter on " << c.presses[i].screen << " did not lead to " << c.presses[i].next;
            for (const char* shot : {"on-", "stuck-"})
                if (ts::FileExists(dir.File(shot + n + ".png")))
                    ts::Keep(dir.File(shot + n + ".png"), keep + shot + n + ".png");
        }
    }
}

}  // namespace
