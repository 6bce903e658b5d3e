// The record book's statistics pages in the built program: a computer golfer
// plays hole 1 ("/QUICKSTART"), which writes the course's statistics file;
// the next start opens the record book from the main menu and shows the
// overall, course and season pages, the course page with that hole's figures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/SeasonCommand.h"
#include "engine/Stats.h"
#include "platform/com.h"
#include "platform/registry.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// Tab buttons of the record book (centres) and its forward button.
constexpr int kTabY = 208;
constexpr int kOverallX = 401, kCoursesX = 519, kSeasonsX = 637;

void WriteSettings(const ts::TempDir& dir, GUID* course) {
    CGameSettings settings;
    ASSERT_TRUE(settings.LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false));
    settings.FirstHoleNumber(1);
    settings.LastHoleNumber(1);
    auto* ref = new PlayerReference(PLAYERTYPE_COMPUTER);
    ref->GetPlayer()->SetName("Hartley");
    settings.GetSelectedPlayers()->Add(ref);
    *course = settings.CourseGuid();
    ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
    bool saved = settings.SaveToFile(dir.File("Save/Settings.def").c_str(), false);
    settings.FlushSelectedPlayers();
    ASSERT_TRUE(saved);
}

// The run's folder becomes its install folder: the install's data linked in,
// its own golfers and season folder, and the machine registry naming it.
void MakeInstallFolder(const ts::TempDir& dir) {
    const std::string root = VO_INSTALL_ROOT;
    ASSERT_EQ(0, symlink((root + "/Bin").c_str(), dir.File("Bin").c_str()));
    // The golfers are copied: the finished round writes their statistics.
    ASSERT_EQ(0, std::system(("cp -r '" + root + "/Players' '" + dir.File("Players") + "'").c_str()));
    ASSERT_EQ(0, mkdir(dir.File("Data").c_str(), 0755));
    for (const char* sub : {"Ability", "CaddieBook", "Career", "Courses"})
        ASSERT_EQ(0, symlink((root + "/Data/" + sub).c_str(), dir.File(std::string("Data/") + sub).c_str())) << sub;
    ASSERT_EQ(0, mkdir(dir.File("Data/Seasons").c_str(), 0755));
    ts::ScopedEnv machine("VO_REGISTRY_MACHINE", dir.File("machine-registry.txt"));
    platform::ReloadRegistry();
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", dir.path()));
    platform::ReloadRegistry();
}

void WriteSeason(const ts::TempDir& dir) {
    SeasonRecord season;
    season.name = "Spring Tour";
    for (const char* name : {"Hartley", "Okafor"}) {
        SeasonRecord::Golfer g;
        g.name = name;
        g.events = 2;
        g.money = name[0] == 'H' ? 125000 : 40000;
        g.stats[7] = static_cast<float>(g.money);
        g.stats[5] = name[0] == 'H' ? 70.5f : 72.25f;
        g.stats[1] = 281.0f;
        season.golfers.push_back(g);
    }
    SeasonRecord::Tournament t;
    t.name = "Lakeside Open";
    t.results = {{1, 0, {69, 72, 0, 0, 0, 0}, -3, 125000}, {2, 0, {73, 72, 0, 0, 0, 0}, 1, 40000}};
    season.tournaments.push_back(t);
    ASSERT_TRUE(season.Write(dir.File("Data/Seasons/Spring Tour.gsf").c_str()));
}

TEST(StatsEndToEnd, RecordBookShowsTheStatisticsOfTheHoleJustPlayed) {
    ts::TempDir dir;
    GUID course{};
    MakeInstallFolder(dir);
    WriteSettings(dir, &course);
    WriteSeason(dir);
    // First start: the computer golfer plays hole 1; the card ends the run.
    std::string play = "3100 wait state 132\n"
                       "0 wait screen Scorecard\n"
                       "1000 quit\n";
    auto first = ts::RunScripted(dir, {"/QUICKSTART", "/NOINTRO"}, play, ts::kHungRunMs);
    ASSERT_TRUE(first.has_value() && first->exited) << ts::ReadFile(dir.File("out.log"));
    const std::string sta = dir.File(platform::GuidToString(course) + ".sta");
    CourseStatsData data{};
    CourseStats stats(&data);
    ASSERT_TRUE(stats.Load(sta.c_str())) << "the hole wrote the course statistics " << sta;
    EXPECT_EQ(1, stats.NumHoles());
    EXPECT_EQ(1, stats.TotalNumRounds());
    EXPECT_GT(stats.BestRound(), 0);

    // Second start: the record book from the main menu, each statistics page.
    std::string look = "0 wait state 102\n"
                       "1500 click 225 325\n"  // Record Book
                       "0 wait screen Record Book\n"
                       "1000 click " + std::to_string(kOverallX) + " " + std::to_string(kTabY) + "\n" +
                       "2000 screenshot " + dir.File("overall.png") + "\n" +
                       "2500 click " + std::to_string(kCoursesX) + " " + std::to_string(kTabY) + "\n" +
                       "3500 screenshot " + dir.File("courses.png") + "\n" +
                       "4000 click " + std::to_string(kSeasonsX) + " " + std::to_string(kTabY) + "\n" +
                       "5000 screenshot " + dir.File("seasons.png") + "\n" +
                       "5500 click 180 325\n"  // the money leaders view
                       "6500 screenshot " + dir.File("money.png") + "\n" +
                       "7000 quit\n";
    auto second = ts::RunScripted(dir, {"/NOINTRO"}, look, ts::kHungRunMs);
    ASSERT_TRUE(second.has_value() && second->exited) << ts::ReadFile(dir.File("out.log"));
    for (const char* shot : {"overall.png", "courses.png", "seasons.png", "money.png"})
        ts::Keep(dir.File(shot), std::string("stats-") + shot);
    ts::Image overall, courses, seasons, money;
    ASSERT_TRUE(ts::ReadPng(dir.File("overall.png"), &overall));
    ASSERT_TRUE(ts::ReadPng(dir.File("courses.png"), &courses));
    ASSERT_TRUE(ts::ReadPng(dir.File("seasons.png"), &seasons));
    ASSERT_TRUE(ts::ReadPng(dir.File("money.png"), &money));
    // Labels on every page; the course values column holds the hole's figures.
    EXPECT_GT(ts::CountColours(overall, 112, 290, 390, 520), 4) << "overall labels";
    EXPECT_GT(ts::CountColours(courses, 602, 262, 700, 520), 4) << "course values";
    EXPECT_GT(ts::CountColours(seasons, 272, 290, 712, 430), 4) << "season statistics";
    EXPECT_GT(ts::CountDifferent(seasons, money, 272, 290, 712, 430), 200) << "the money view replaced the rows";
}

}  // namespace
