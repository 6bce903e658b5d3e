// Seasons in the built program: the season row of game setup lists the demo
// season; a new season gets two events through the schedule and event
// editors and is saved; a second run finds it, edits an event and starts
// the season's first round against the event's computer golfers; the first
// two rounds of the demo season are played to their leaderboards.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/SeasonCommand.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/RoundSettings.h"

namespace ts = testing_support;

namespace {

// An install of its own: golfers and settings copied, the data folders
// linked but the season folder copied (the run writes it).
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
}

using ts::ProgramRun;
using ts::Shot;

// Alex and the demo group of computer golfers.
const std::vector<std::string> kField = {"Alex", "Hartley", "Lindqvist", "Moreau", "Okafor"};

std::vector<std::string> Names(const SeasonRecord& season) {
    std::vector<std::string> names;
    for (const SeasonRecord::Golfer& g : season.golfers) names.push_back(g.name);
    std::sort(names.begin(), names.end());
    return names;
}

// A run that did not end by itself leaves its folder in the keep folder,
// when screenshots are kept.
ProgramRun RunProgram(const ts::TempDir& dir, const std::string& script, int timeoutMs,
                      std::map<std::string, std::string> env = {}) {
    env["LC_ALL"] = "C";
    ProgramRun run = ts::RunAndRead(dir, {"/NOINTRO"}, script, timeoutMs, env);
    const char* keep = std::getenv("VO_KEEP_SCREENSHOTS");
    if (!run.ended && keep) {
        const std::string cmd = "cp -r '" + dir.path() + "' '" + keep + "/season-failed-run'";
        if (std::system(cmd.c_str()) != 0) run.log += "\n(could not keep the run's folder)";
    }
    return run;
}

void Keep(const ts::TempDir& dir, const std::string& name) { ts::Keep(dir.File(name), "season-" + name); }

// Places on the 800 x 600 screens.
const char* const kGameSetup = "1600 click 219 233\n";   // main menu entry
const char* const kSeasonRow = "1000 click 200 251\n";   // game setup list, row 1
const char* const kNewSeason = "click 409 389\n";
const char* const kEditSeason = "click 495 389\n";
const char* const kAddEvent = "click 190 482\n";
const char* const kEventName = "click 400 210\n";
const char* const kEventDate = "click 400 240\n";
const char* const kOk = "click 630 585\n";  // OK of the schedule and event editors

std::string At(int ms, const char* action) { return std::to_string(ms) + " " + action; }

// A new season "TwoEvents": an Open in April, then a Major in June.
std::string CreateScript(const ts::TempDir& dir) {
    return std::string("0 wait state 102\n") + kGameSetup + "0 wait state 156\n" + kSeasonRow +
           Shot(dir, 2000, "tab.png") + At(2500, kNewSeason) + "0 wait state 140\n" +
           "1500 type TwoEvents\n" + "1700 key RETURN\n" + Shot(dir, 2200, "schedule-new.png") + At(2500, kAddEvent) +
           "0 wait state 145\n" + At(1500, kEventName) + "1700 type Opener\n" + "1900 key RETURN\n" +
           At(2100, kEventDate) + "2300 key BACK\n2350 key BACK\n2400 key BACK\n2450 key BACK\n2500 key BACK\n"
           "2550 key BACK\n2600 key BACK\n2650 key BACK\n" + "2700 type 4/10/03\n" + "2900 key RETURN\n" +
           Shot(dir, 3500, "event1.png") + At(4000, kOk) + "0 wait state 143\n" + At(1500, kAddEvent) +
           "0 wait state 145\n" + "1500 click 680 262\n" + At(2000, kEventName) + "2200 type Major\n" +
           "2400 key RETURN\n" + At(2600, kEventDate) +
           "2800 key BACK\n2850 key BACK\n2900 key BACK\n2950 key BACK\n3000 key BACK\n3050 key BACK\n3100 key BACK\n"
           "3150 key BACK\n" + "3200 type 6/20/03\n" + "3400 key RETURN\n" + Shot(dir, 4000, "event2.png") +
           At(4500, kOk) + "0 wait state 143\n" + Shot(dir, 1500, "schedule-two.png") + At(2000, kOk) +
           "0 wait state 156\n" + Shot(dir, 2500, "tab-after.png") + "3000 quit\n";
}

// The saved season, edited again: its first event becomes a Match Event.
std::string EditScript(const ts::TempDir& dir) {
    return std::string("0 wait state 102\n") + kGameSetup + "0 wait state 156\n" + kSeasonRow +
           Shot(dir, 2000, "tab2.png") + "2200 click 450 262\n" + At(2800, kEditSeason) + "0 wait state 141\n" +
           Shot(dir, 1500, "schedule-edit.png") + "2000 dblclick 300 267\n" + "0 wait state 145\n" +
           "1500 click 680 285\n" + Shot(dir, 2500, "event-edit.png") + At(3000, kOk) + "0 wait state 144\n" +
           Shot(dir, 1500, "schedule-edited.png") + At(2000, kOk) + "0 wait state 156\n" +
           // Into the game: the season's first event, Alex against the
           // event's group of computer golfers, on to hole 1; quitting
           // there leaves the round under way.
           Shot(dir, 2000, "tab-edited.png") + "2500 click 736 582\n" + "0 wait state 106\n" +
           "1500 click 505 236\n" + "2000 click 400 257\n" + Shot(dir, 2500, "whos-playing.png") +
           "3000 click 736 582\n" + "0 wait hole 1\n" + Shot(dir, 3000, "hole1.png") + "3500 quit\n";
}

TEST(SeasonEndToEnd, ASeasonOfTwoEventsIsCreatedSavedAndEditedAgain) {
    ts::TempDir dir;
    MakeInstall(dir);
    ProgramRun first = RunProgram(dir, CreateScript(dir), ts::kHungRunMs);
    ASSERT_TRUE(first.ended) << first.log;
    EXPECT_EQ(0, first.code);
    for (const char* shot : {"tab.png", "schedule-new.png", "event1.png", "event2.png", "schedule-two.png", "tab-after.png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(shot), &image)) << shot << " was reached";
        Keep(dir, shot);
    }
    SeasonRecord saved;
    ASSERT_TRUE(saved.Read(dir.File("Data/Seasons/TwoEvents.gsf").c_str())) << first.log;
    ASSERT_EQ(2u, saved.tournaments.size());
    EXPECT_EQ("Opener", saved.tournaments[0].name);
    EXPECT_EQ(4, saved.tournaments[0].month);
    EXPECT_EQ(10, saved.tournaments[0].day);
    EXPECT_EQ(0, saved.tournaments[0].eventType);
    EXPECT_EQ(6u, saved.tournaments[0].rounds.size());
    EXPECT_EQ("Major", saved.tournaments[1].name);
    EXPECT_EQ(6, saved.tournaments[1].month);
    EXPECT_EQ(2, saved.tournaments[1].eventType);
    EXPECT_EQ(4u, saved.tournaments[1].rounds.size());
    EXPECT_EQ("Heathfield", saved.rounds[static_cast<size_t>(saved.tournaments[1].rounds[0])].course);
    for (const SeasonRecord::Tournament& t : saved.tournaments)
        EXPECT_EQ("Touring Pros", t.opponents) << t.name << ": the demo group is a new event's opponents";

    // Only the new season is listed for the second run.
    ASSERT_EQ(0, unlink(dir.File("Data/Seasons/Demo Season.gsf").c_str()));
    ProgramRun second = RunProgram(dir, EditScript(dir), ts::kHungRunMs);
    ASSERT_TRUE(second.ended) << second.log;
    EXPECT_EQ(0, second.code);
    for (const char* shot : {"tab2.png", "schedule-edit.png", "event-edit.png", "schedule-edited.png", "tab-edited.png",
                             "whos-playing.png", "hole1.png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(shot), &image)) << shot << " was reached";
        Keep(dir, shot);
    }
    SeasonRecord edited;
    ASSERT_TRUE(edited.Read(dir.File("Data/Seasons/TwoEvents.gsf").c_str()));
    ASSERT_EQ(2u, edited.tournaments.size());
    EXPECT_EQ("Opener", edited.tournaments[0].name) << "the same event, edited in place";
    EXPECT_EQ(3, edited.tournaments[0].eventType);
    EXPECT_EQ(4u, edited.tournaments[0].rounds.size());
    EXPECT_EQ(edited.tournaments[1].name, saved.tournaments[1].name);
    // The round began: the event is under way and its golfers, Alex and the
    // four of the group, are in the season.
    EXPECT_EQ(SeasonRecord::kInProgress, edited.tournaments[0].state);
    EXPECT_EQ(SeasonRecord::kNotStarted, edited.tournaments[1].state);
    EXPECT_EQ(kField, Names(edited));
}

// A row of the board as the debug log gives it: position, name, thru, the
// round's score and the total, both to par ("E", "+3", "-2").
struct BoardRow {
    std::string position, name, thru;
    int round = 0, total = 0;
};

int ToPar(const std::string& text) { return text == "E" ? 0 : std::atoi(text.c_str()); }

// The rows of the last board the log shows (its last `count` lines).
std::vector<BoardRow> LastBoard(const std::string& log, size_t count) {
    std::vector<BoardRow> rows;
    std::istringstream in(log);
    const std::string mark = "Leaderboard: ";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        std::vector<std::string> cells;
        std::istringstream row(line.substr(at + mark.size()));
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        if (cells.size() != 5) continue;
        rows.push_back({cells[0], cells[1], cells[2], ToPar(cells[3]), ToPar(cells[4])});
    }
    if (rows.size() > count) rows.erase(rows.begin(), rows.end() - static_cast<long>(count));
    return rows;
}

// The demo season's first event, played by Alex (switched to computer play
// on who's playing) against the event's group of computer golfers: the
// group plays in its own pairing beside Alex's, the round runs to its
// leaderboard, and the season file holds every golfer's strokes and place
// with the event moved on to its second round. The program, started again,
// goes on with the season's second round (Alex stays a computer golfer):
// its board gives each golfer's round and the event's total (the two
// rounds' scores together), ordered by that total.
TEST(SeasonEndToEnd, TheFirstTwoRoundsOfTheFirstEventArePlayedToTheirLeaderboards) {
    ts::TempDir dir;
    MakeInstall(dir);
    const std::string script =
        std::string("0 wait state 102\n") + kGameSetup + "0 wait state 156\n" + kSeasonRow +
        Shot(dir, 2000, "round-tab.png") + "2500 click 736 582\n" + "0 wait state 106\n" +
        "1500 click 505 236\n" + "2000 click 400 257\n" + "2500 click 505 217\n" + "3000 click 430 444\n" +
        Shot(dir, 3500, "round-whos-playing.png") + "4000 click 736 582\n" + "0 wait hole 1\n" +
        Shot(dir, 3000, "round-hole1.png") + "0 wait hole 18\n" + Shot(dir, 1000, "round-hole18.png") +
        "0 wait state 132\n" + "0 wait screen Leaderboard\n" + Shot(dir, 1500, "round-leaderboard.png") +
        "2000 quit\n";
    ProgramRun run = RunProgram(dir, script, ts::kHungRunMs);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    for (const char* shot : {"round-tab.png", "round-whos-playing.png", "round-hole1.png", "round-hole18.png",
                             "round-leaderboard.png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(shot), &image)) << shot << " was reached";
        Keep(dir, shot);
    }
    SeasonRecord season;
    ASSERT_TRUE(season.Read(dir.File("Data/Seasons/Demo Season.gsf").c_str()));
    ASSERT_FALSE(season.tournaments.empty());
    const SeasonRecord::Tournament& first = season.tournaments[0];
    EXPECT_EQ(SeasonRecord::kInProgress, first.state);
    EXPECT_EQ(2, first.currentRound);
    EXPECT_EQ(SeasonRecord::kCompleted, season.rounds[static_cast<size_t>(first.rounds[0])].state);
    EXPECT_EQ(SeasonRecord::kNotStarted, season.rounds[static_cast<size_t>(first.rounds[1])].state);
    EXPECT_EQ(kField, Names(season));
    ASSERT_EQ(season.golfers.size(), first.results.size());
    for (size_t i = 0; i < first.results.size(); ++i) {
        const std::string& who = season.golfers[i].name;
        EXPECT_GE(first.results[i].strokes[0], 54) << who << ": eighteen holes";
        EXPECT_LE(first.results[i].strokes[0], 180) << who;
        EXPECT_EQ(0, first.results[i].strokes[1]) << who;
        EXPECT_GE(first.results[i].position, 1) << who << " is placed";
        EXPECT_EQ(0, first.results[i].missedCut) << who << ": the cut comes after round 2";
    }
    // Each golfer's first round to par, by name.
    std::map<std::string, int> roundOne;
    for (size_t i = 0; i < first.results.size(); ++i) roundOne[season.golfers[i].name] = first.results[i].score;

    const std::string second =
        std::string("0 wait state 102\n") + kGameSetup + "0 wait state 156\n" + kSeasonRow +
        Shot(dir, 2000, "round2-tab.png") + "2500 click 736 582\n" + "0 wait state 106\n" +
        Shot(dir, 1000, "round2-whos-playing.png") + "1500 click 736 582\n" + "0 wait hole 1\n" +
        "0 wait hole 18\n" + "0 wait state 132\n" + "0 wait screen Leaderboard\n" +
        Shot(dir, 1500, "round2-leaderboard.png") + "2000 quit\n";
    ProgramRun next = RunProgram(dir, second, ts::kHungRunMs,
                                 {{"VO_DEBUG_LOG", dir.File("debug.log")}, {"VO_DEBUG_CATEGORIES", "Scorecard"}});
    ASSERT_TRUE(next.ended) << next.log;
    EXPECT_EQ(0, next.code);
    for (const char* shot : {"round2-tab.png", "round2-whos-playing.png", "round2-leaderboard.png"}) {
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(dir.File(shot), &image)) << shot << " was reached";
        Keep(dir, shot);
    }
    SeasonRecord after;
    ASSERT_TRUE(after.Read(dir.File("Data/Seasons/Demo Season.gsf").c_str()));
    ASSERT_FALSE(after.tournaments.empty());
    const SeasonRecord::Tournament& event = after.tournaments[0];
    EXPECT_EQ(3, event.currentRound);
    EXPECT_EQ(SeasonRecord::kCompleted, after.rounds[static_cast<size_t>(event.rounds[1])].state);
    ASSERT_EQ(kField, Names(after));
    ASSERT_EQ(after.golfers.size(), event.results.size());
    std::map<std::string, int> eventTotal;
    for (size_t i = 0; i < event.results.size(); ++i) {
        EXPECT_GE(event.results[i].strokes[1], 54) << after.golfers[i].name << ": eighteen holes in round 2";
        eventTotal[after.golfers[i].name] = event.results[i].score;
    }

    const std::vector<BoardRow> board = LastBoard(next.debugLog, kField.size());
    ASSERT_EQ(kField.size(), board.size()) << next.debugLog;
    std::vector<std::string> listed;
    for (size_t i = 0; i < board.size(); ++i) {
        const BoardRow& row = board[i];
        SCOPED_TRACE(row.name);
        listed.push_back(row.name);
        ASSERT_EQ(1u, roundOne.count(row.name));
        EXPECT_EQ("F", row.thru);
        EXPECT_EQ(eventTotal[row.name] - roundOne[row.name], row.round) << "the round's own score";
        EXPECT_EQ(roundOne[row.name] + row.round, row.total) << "round 1 and round 2 together";
        EXPECT_EQ(eventTotal[row.name], row.total) << "the event's total, as the season file keeps it";
        if (i > 0) {
            EXPECT_LE(board[i - 1].total, row.total) << "ordered by the total";
        }
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(kField, listed) << "every golfer once";
}

}  // namespace
