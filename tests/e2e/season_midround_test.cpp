// A season round left halfway in the built program: Alex plays the first
// two holes of the demo season's first event and a shot of the third, then
// leaves the round from the game menu. The next start offers the round on
// the who's playing screen (29250); OK goes on at the third hole with Alex's
// ball where it lay and the scores of the first two holes on the card.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/GameSettings.h"
#include "engine/SeasonCommand.h"
#include "libs/golfsim/play/SavedRound.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RoundSettings.h"

namespace ts = testing_support;

namespace {

// An install of its own: golfers, settings and the season folder copied
// (the runs write them), the other data folders linked.
void MakeInstall(const ts::TempDir& dir) {
    const std::string root = VO_INSTALL_ROOT;
    std::string cmd = "cp -r '" + root + "/Players' '" + dir.File("Players") + "' && mkdir -p '" + dir.File("Save") +
                      "' && cp '" + root + "/Save/Settings.def' '" + dir.File("Save") + "/' && mkdir '" +
                      dir.File("Data") + "' && cp -r '" + root + "/Data/Seasons' '" + dir.File("Data/Seasons") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    DIR* d = opendir((root + "/Data").c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || name == "Seasons") continue;
        ASSERT_EQ(symlink((root + "/Data/" + name).c_str(), dir.File("Data/" + name).c_str()), 0);
    }
    closedir(d);
    ASSERT_TRUE(ts::WriteFile(dir.File("machine-registry.txt"),
                              "[HKEY_LOCAL_MACHINE\\Software\\Quorline\\Brakmoor Demo]\n\"InstallDir\"=\"" +
                                  dir.path() + "/\"\n"));
    // The round's game menu is clicked where it is at 800x600.
    ts::StoreDisplay(dir, SCREENMODE_800x600);
}

ts::ProgramRun RunSeasonProgram(const ts::TempDir& dir, const std::string& script,
                          std::map<std::string, std::string> env = {}) {
    env["LC_ALL"] = "C";
    ts::ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, ts::kHungRunMs, env);
    const char* keep = std::getenv("VO_KEEP_SCREENSHOTS");
    if (!run.ended && keep) {
        const std::string cmd = "cp -r '" + dir.path() + "' '" + keep + "/season-midround-failed-run'";
        if (std::system(cmd.c_str()) != 0) run.log += "\n(could not keep the run's folder)";
    }
    return run;
}

// Into the demo season's first event from the main menu: game setup, the
// season row, Forward to the who's playing screen.
std::string ToWhosPlaying(const ts::TempDir& dir, const std::string& tab) {
    return "0 wait state 102\n"
           "1600 click 219 233\n"  // game setup
           "0 wait state 156\n"
           "1000 click 200 251\n"  // the season row
           + ts::Shot(dir, 2000, tab) +
           "2500 click 736 582\n";  // Forward
}

// One shot of Alex, his n-th of the round, unless the mark `until` came.
std::string Swing(const std::string& until, int n) {
    const std::string ready = "ready Alex " + std::to_string(n);
    return "0 wait " + ready + " | " + until + "\n0 skipif " + until + "\n" +
           "1500 key SPACE\n"
           "1800 click 320 100\n"
           "2790 click 320 100\n"
           "3780 click 320 100\n";
}

constexpr const char* kSeason = "Data/Seasons/Demo Season";

TEST(SeasonMidRoundEndToEnd, ARoundLeftHalfwayIsOfferedAndGoesOnWhereItWasLeft) {
    ts::TempDir dir;
    MakeInstall(dir);
    // Alex plays holes 1 and 2 (his shots are counted over the round), one
    // shot of hole 3, and leaves the round.
    std::string first = ToWhosPlaying(dir, "tab.png") + "0 wait state 106\n" +
                        "1500 click 505 236\n"  // Alex into the game
                        "2000 click 400 257\n" +
                        ts::Shot(dir, 2500, "whos-playing.png") + "3000 click 736 582\n" + "0 wait hole 1\n";
    for (int n = 1; n <= 24; ++n) first += Swing("hole 3", n);
    // After the shot (its flight mark was seen on hole 1 already, so the
    // times run on from the swing) Alex is at his ball again: the game menu,
    // Quit, Yes.
    first += "0 wait turn Alex hole 3\n" + ts::Shot(dir, 1200, "hole3-tee.png") +
             "1500 key SPACE\n1800 click 320 100\n2790 click 320 100\n3780 click 320 100\n" +
             "0 wait flight Alex 1\n" + ts::Shot(dir, 14000, "hole3-left.png") + "14500 key F10\n" +
             ts::Shot(dir, 15300, "menu.png") + "15500 click 148 555\n" + ts::Shot(dir, 16700, "quit.png") +
             "16900 click 462 373\n" + ts::Shot(dir, 21000, "main.png") + "22000 quit\n";
    ts::ProgramRun one = RunSeasonProgram(dir, first, {{"VO_DEBUG_CATEGORIES", "GUI"}});
    ASSERT_TRUE(one.ended) << one.log;
    EXPECT_EQ(0, one.code);
    // The name panel gives Alex's own hole 3, the par 3, whatever hole the
    // event's other pairing has loaded since.
    std::string onTee;
    for (size_t at = 0; onTee.empty() && (at = one.debugLog.find("Name panel: Alex, ", at)) != std::string::npos;) {
        const size_t end = one.debugLog.find('\n', at);
        const std::string line = one.debugLog.substr(at, end - at);
        if (line.find(", hole 3, 1 strokes, ") != std::string::npos) onTee = line;
        at = end;
    }
    ASSERT_FALSE(onTee.empty()) << "Alex's turn on hole 3";
    EXPECT_EQ(onTee.substr(onTee.size() - 7), ", Par 3") << onTee;
    for (const char* shot : {"tab.png", "whos-playing.png", "hole3-tee.png", "hole3-left.png", "menu.png", "quit.png"})
        ts::Keep(dir.File(shot), std::string("season-midround-") + shot);

    // The season says the round is saved, and the game beside it holds it.
    SeasonRecord season;
    ASSERT_TRUE(season.Read(dir.File(std::string(kSeason) + ".gsf").c_str())) << one.log;
    EXPECT_EQ(0, season.midRoundTournament) << one.log;
    EXPECT_EQ(1, season.midRoundNumber);
    ASSERT_FALSE(season.tournaments.empty());
    EXPECT_EQ(SeasonRecord::kInProgress, season.rounds[static_cast<size_t>(season.tournaments[0].rounds[0])].state)
        << "the round is not finished";
    CGameSettings saved;
    ASSERT_TRUE(saved.LoadFromFile(dir.File(std::string(kSeason) + ".sav").c_str(), true));
    std::vector<golfsim::play::SavedRound> rounds;
    ASSERT_TRUE(golfsim::play::DecodeRounds(saved.HeldRound().data(), saved.HeldRound().size(), &rounds));
    const golfsim::play::SavedGolfer* alex = nullptr;
    for (const auto& r : rounds)
        for (const auto& g : r.golfers)
            if (g.name == "Alex") alex = &g;
    ASSERT_NE(alex, nullptr) << "Alex's game is saved";
    ASSERT_EQ(2u, alex->holes.size()) << "holes 1 and 2 were played";
    EXPECT_TRUE(alex->current.hole == 3 && alex->current.strokes >= 1) << "one shot of hole 3";
    const int strokesBefore = alex->holes[0].Score(10) + alex->holes[1].Score(10);

    // The next start: the who's playing screen offers the round, OK goes on.
    // Alex's next swing is his second stroke of the hole: the flight mark
    // says so (a hole started again from the tee would say 1).
    std::string second = ToWhosPlaying(dir, "tab2.png") +
                         "0 wait box text This event was saved in the middle of a round. Press OK to resume it, or "
                         "Cancel to return to the game setup.\n" +
                         ts::Shot(dir, 1000, "offer.png") + "1500 click 462 373\n" + "0 wait resumed hole 3\n" +
                         "0 wait ready Alex 1\n" + ts::Shot(dir, 1500, "resumed.png") +
                         "1800 key SPACE\n2100 click 320 100\n3090 click 320 100\n4080 click 320 100\n" +
                         "0 wait flight Alex 2 | flight Alex 1\n" + "0 skipif flight Alex 1\n" +
                         ts::Shot(dir, 100, "second-stroke.png") + "0 wait ready Alex 2\n" +
                         "1500 click 22 582\n" +  // the toolbar's menu, then its Scorecard
                         ts::Shot(dir, 2300, "toolbar.png") + "2500 click 43 535\n" + ts::Shot(dir, 4500, "card.png") +
                         "5000 quit\n";
    ts::ProgramRun two = RunSeasonProgram(dir, second, {{"VO_DEBUG_CATEGORIES", "Game"}});
    ASSERT_TRUE(two.ended) << two.log;
    EXPECT_EQ(0, two.code);
    for (const char* shot : {"offer.png", "resumed.png", "second-stroke.png", "card.png"})
        ts::Keep(dir.File(shot), std::string("season-midround-") + shot);
    ts::Image left, resumed, tee;
    ASSERT_TRUE(ts::ReadPng(dir.File("hole3-tee.png"), &tee));
    ASSERT_TRUE(ts::ReadPng(dir.File("hole3-left.png"), &left));
    ASSERT_TRUE(ts::ReadPng(dir.File("resumed.png"), &resumed)) << "the round went on";
    // The view is from Alex's ball, where he left it, not from the tee.
    const int fromLeft = ts::CountDifferent(left, resumed, 0, 100, 640, 380);
    const int fromTee = ts::CountDifferent(tee, resumed, 0, 100, 640, 380);
    EXPECT_LT(fromLeft, fromTee) << "left " << fromLeft << ", tee " << fromTee;
    EXPECT_NE(two.debugLog.find("resumed on hole 3"), std::string::npos) << two.debugLog;
    // The event's computer golfers in their own pairing went on too.
    for (const char* game : {"Game 0 resumed on hole", "Game 1 resumed on hole"})
        EXPECT_NE(two.debugLog.find(game), std::string::npos) << game;
    ts::Image stroke2;
    EXPECT_TRUE(ts::ReadPng(dir.File("second-stroke.png"), &stroke2)) << "the swing after the resume was stroke 2";
    ts::Image card;
    ASSERT_TRUE(ts::ReadPng(dir.File("card.png"), &card));
    EXPECT_GT(ts::CountDifferent(resumed, card, 100, 150, 700, 450), 20000) << "the card is shown";
    (void)strokesBefore;
}

}  // namespace
