// Season operations of the engine: the season file, tournaments and rounds,
// progress, standings and eligibility.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameCommand.h"
#include "engine/SeasonCommand.h"
#include "libs/golfsim/play/SavedRound.h"
#include "libs/golfsim/season/SeasonStore.h"
#include "platform/atomic_file.h"
#include "tests/players/InstallFolder.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

namespace {

class SeasonEngine : public InstallFolder {
protected:
    void SetUp() override {
        InstallFolder::SetUp();
        ASSERT_TRUE(CreateDirectoryA(Path("Data/Seasons").c_str(), nullptr));
        SeasonCommand().RemoveAll();
    }
    void TearDown() override { SeasonCommand().RemoveAll(); }

    std::string SeasonFile(const std::string& name) const { return Path("Data/Seasons/" + name + ".gsf"); }
    std::string Bytes(const std::string& name) const {
        std::ifstream in(SeasonFile(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // A tournament with rounds on a course and the given date.
    static int AddTournament(SeasonCommand& s, const char* name, int rounds, int day, int month) {
        const int t = s.TournamentAdd();
        s.TournamentName(name);
        s.TournamentDateDay(day);
        s.TournamentDateMonth(month);
        s.TournamentDateYear(3);
        s.TournamentPrizesPurse(1000000);
        for (int n = 0; n < rounds; ++n) {
            const int r = s.RoundAdd();
            s.TournamentAddRoundReference(r);
            s.RoundCourseName("Demo Links");
            s.RoundRulesTypeOfPlay(TOP_DEFAULT);
        }
        return s.TournamentReplace() >= 0 ? t : -1;
    }
};

TEST_F(SeasonEngine, ASeasonIsWrittenAndReadBackWithItsSchedule) {
    SeasonCommand s;
    EXPECT_EQ(0, s.Create());
    s.Name("Spring Tour");
    AddTournament(s, "Open", 4, 7, 4);
    s.SelectTournament(0);
    s.TournamentEventType(EVENTTYPE(3));
    s.TournamentOpponents("Tour Pros");
    ASSERT_GE(s.TournamentAddEligibility(ENROLLTYPE(6), 20, -1, EVENTTYPE(1)), 0);
    s.SelectRound(s.TournamentRoundReference(2));
    s.RoundCutNumPlayers(70);
    s.RoundConditionsGreenSpeedFactor(-0.08f);
    s.RoundConditionsPinDifficulty(3);
    s.RoundUIWeatherSelection(EventWeather(5));
    GUID guid{0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};
    s.RoundCourseGUID(&guid);
    ASSERT_EQ(1, s.SaveToFile());

    SeasonCommand().RemoveAll();
    SeasonCommand back;
    ASSERT_FALSE(back.IsValidSeason());
    ASSERT_EQ(1, back.LoadFromFile("spring tour")) << "names are found without regard to case";
    EXPECT_EQ(1, back.NumTournaments());
    EXPECT_STREQ("Open", back.TournamentName());
    EXPECT_EQ(3, back.TournamentEventType());
    EXPECT_STREQ("Tour Pros", back.TournamentOpponents());
    EXPECT_EQ(4, back.TournamentNumRounds());
    EXPECT_EQ(1, back.TournamentCurrentRound());
    EXPECT_EQ(7, back.TournamentDateDay());
    EXPECT_EQ(4, back.TournamentDateMonth());
    EXPECT_EQ(1000000, back.TournamentPrizesPurse());
    back.SelectRound(back.TournamentRoundReference(2));
    EXPECT_FLOAT_EQ(-0.08f, back.RoundConditionsGreenSpeedFactor());
    EXPECT_EQ(3, back.RoundConditionsPinDifficulty());
    EXPECT_EQ(5, back.RoundUIWeatherSelection());
    ASSERT_NE(nullptr, back.RoundCourseGUID());
    EXPECT_TRUE(*back.RoundCourseGUID() == guid);
    EXPECT_STREQ("Demo Links", back.RoundCourseName());
    EXPECT_EQ(-1, back.TournamentRoundReference(5));
}

TEST_F(SeasonEngine, MalformedFilesAreRefusedAndChangeNothing) {
    SeasonCommand s;
    s.Create();
    s.Name("Good");
    AddTournament(s, "Open", 2, 1, 5);
    s.SelectTournament(0);
    s.TournamentAddEligibility(ENROLLTYPE(6), 10, -1, EVENTTYPE(2));
    ASSERT_EQ(1, s.SaveToFile());
    const std::string good = Bytes("Good");
    // Offsets: magic 0, version 4, name 8 (4 + "Good"), golfers 16, tournaments 20,
    // the first tournament's name 24 (4 + "Open"), eight fields from 32, then
    // its count of eligibility entries at 64.
    auto patched = [&](size_t at, uint32_t v) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    struct Bad {
        const char* why;
        std::string bytes;
    } bad[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"bad magic", patched(0, 0x11111111)},
        {"older version", patched(4, 1)},
        {"newer version", patched(4, SeasonRecord::kVersion + 1)},
        {"name longer than the file", patched(8, 0xFFFFFFF0)},
        {"huge golfer count", patched(16, 0x7FFFFFFF)},
        {"huge tournament count", patched(20, 100000)},
        {"too many eligibility entries", patched(64, 17)},
        // The round saved halfway closes the file: tournament, then round.
        {"saved round of no tournament", patched(good.size() - 8, 1)},
        {"saved round number beyond the tournament's", [&] {
             std::string b = patched(good.size() - 8, 0);
             for (int i = 0; i < 4; ++i) b[good.size() - 4 + i] = static_cast<char>(i == 0 ? 3 : 0);
             return b;
         }()},
        {"no saved round but a round number", patched(good.size() - 4, 1)},
    };
    for (const Bad& b : bad) {
        std::ofstream(SeasonFile("Bad"), std::ios::binary) << b.bytes;
        SeasonCommand load;
        EXPECT_EQ(0, load.LoadFromFile("Bad")) << b.why;
        EXPECT_STREQ("Good", SeasonCommand().Name()) << b.why << ": the current season stays";
    }
}

TEST_F(SeasonEngine, SeasonNamesMustBeOneFileName) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"Spring", true},       {"", false},     {"..", false},     {"a/b", false},     {"a\\b", false},
        {"C:x", false},         {"a..b", true},  {"Round 1..2", true}, {".", false},   {"tab\tname", false},
        {"12345678901234567890123456789012345", true}, {"123456789012345678901234567890123456", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ok, season::IsFileName(c.name)) << c.name;
        SeasonCommand s;
        s.Create();
        season::Current()->name = c.name;
        EXPECT_EQ(c.ok ? 1 : 0, s.SaveToFile()) << c.name;
    }
}

TEST_F(SeasonEngine, AFailedSaveIsReportedAndKeepsTheOldFile) {
    SeasonCommand s;
    s.Create();
    s.Name("Kept");
    ASSERT_EQ(1, s.SaveToFile());
    const std::string before = Bytes("Kept");
    AddTournament(s, "Open", 2, 1, 5);
    // The scratch file cannot be made: its name is taken by a folder.
    ASSERT_TRUE(CreateDirectoryA(platform::ScratchFileName(SeasonFile("Kept")).c_str(), nullptr));
    EXPECT_EQ(0, s.SaveToFile());
    EXPECT_EQ(before, Bytes("Kept"));
}

// The schedule editor's moves: a working copy goes to its place by date and
// the original is removed; round references follow RoundRemove.
TEST_F(SeasonEngine, CopiesReplaceByDateAndRoundsAreRemovedWithTheirReferences) {
    SeasonCommand s;
    s.Create();
    AddTournament(s, "May", 2, 1, 5);
    AddTournament(s, "March", 2, 1, 3);
    AddTournament(s, "July", 2, 1, 7);
    ASSERT_EQ(3, s.NumTournaments());
    const char* order[] = {"March", "May", "July"};
    for (int t = 0; t < 3; ++t) {
        s.SelectTournament(t);
        EXPECT_STREQ(order[t], s.TournamentName());
    }
    // Edit "March" into August: the copy lands last, the original is removed.
    s.SelectTournament(0);
    const int copy = s.TournamentCopy();
    EXPECT_EQ(3, copy);
    EXPECT_EQ(2, s.TournamentNumRounds());
    s.TournamentDateMonth(8);
    s.TournamentName("August");
    while (s.TournamentRoundReference(1) >= 0) {
        s.SelectRound(s.TournamentRoundReference(1));
        ASSERT_EQ(1, s.RoundRemove());
    }
    EXPECT_EQ(0, s.TournamentNumRounds());
    const int placed = s.TournamentReplace();
    EXPECT_EQ(3, placed);
    s.SelectTournament(0);
    ASSERT_EQ(1, s.TournamentRemove());
    const char* after[] = {"May", "July", "August"};
    for (int t = 0; t < 3; ++t) {
        s.SelectTournament(t);
        EXPECT_STREQ(after[t], s.TournamentName());
    }
    s.SelectTournament(0);
    EXPECT_EQ(2, s.TournamentNumRounds()) << "the others keep their rounds";
    CString line;
    ASSERT_EQ(1, s.TournamentDescription(line));
    EXPECT_STREQ("5/1/03\tMay\tDemo Links", line);
}

TEST_F(SeasonEngine, FinishingRoundsAndTournamentsIsKeptInTheFile) {
    SeasonCommand s;
    s.Create();
    s.Name("Progress");
    AddTournament(s, "First", 2, 1, 3);
    AddTournament(s, "Second", 4, 1, 4);
    ASSERT_EQ(1, s.SaveToFile());

    SeasonCommand play;
    ASSERT_EQ(1, play.LoadFromFile("Progress"));
    EXPECT_EQ(0, play.tournamentId);
    EXPECT_FALSE(play.IsTournamentInProgress());
    ASSERT_EQ(1, play.TournamentBegin());
    EXPECT_TRUE(play.IsRoundInProgress());
    EXPECT_EQ(1, play.RoundFinish());
    EXPECT_EQ(2, play.TournamentCurrentRound());
    // As the season page finishes: every round left, then the tournament.
    for (int r = play.TournamentCurrentRound(); r <= play.TournamentNumRounds(); ++r) play.RoundFinish();
    EXPECT_EQ(1, play.TournamentFinish());

    SeasonCommand again;
    ASSERT_EQ(1, again.LoadFromFile("Progress"));
    EXPECT_EQ(1, again.tournamentId) << "the second is current now";
    EXPECT_STREQ("Second", again.TournamentName());
    again.SelectTournament(0);
    EXPECT_TRUE(again.IsTournamentCompleted());
    EXPECT_FALSE(again.IsCompleted());
    again.SelectTournament(1);
    again.TournamentFinish();
    EXPECT_TRUE(SeasonCommand().IsCompleted());
    ASSERT_EQ(1, again.Reset());
    EXPECT_FALSE(again.IsCompleted());
    EXPECT_EQ(0, again.tournamentId);
}

TEST_F(SeasonEngine, StandingsPlacesTiesAndPrizeMoney) {
    SeasonRecord r;
    for (const char* n : {"Al", "Bo", "Cy", "Di"}) season::EnsureGolfer(r, n);
    EXPECT_EQ(1, season::EnsureGolfer(r, "bo")) << "found without regard to case";
    SeasonRecord::Tournament t;
    t.purse = 1000000;
    t.results.resize(4);
    t.results[0].strokes[0] = 70;
    t.results[1].strokes[0] = 68;
    t.results[2].strokes[0] = 70;  // Di did not play
    r.tournaments.push_back(t);
    season::UpdateStandings(r, 0, true);
    const auto& res = r.tournaments[0].results;
    EXPECT_EQ(1, res[1].position);
    EXPECT_EQ(0, res[1].tie);
    EXPECT_EQ(180000, res[1].money);
    EXPECT_EQ(2, res[0].position);
    EXPECT_EQ(1, res[0].tie);
    EXPECT_EQ(2, res[2].position);
    EXPECT_EQ((108000 + 68000) / 2, res[0].money) << "a tie shares the places' prizes";
    EXPECT_EQ(0, res[3].position);
    EXPECT_EQ(180000, r.golfers[1].money);
    EXPECT_EQ(1, r.golfers[1].events);
    EXPECT_FLOAT_EQ(1.0f, r.golfers[1].stats[6]);
    EXPECT_FLOAT_EQ(70.0f, r.golfers[0].stats[5]);

    // A tie for first settled in a playoff: the winner alone first.
    r.tournaments[0].results[0].strokes[0] = 68;
    r.tournaments[0].playoffWinner = 0;
    season::UpdateStandings(r, 0, true);
    EXPECT_EQ(1, res[0].position);
    EXPECT_EQ(0, res[0].tie);
    EXPECT_EQ(2, res[1].position);
    EXPECT_EQ(0, res[1].tie);
    EXPECT_EQ(3, res[2].position);
}

// Ties in every count a season keeps, over its completed tournaments: a
// tie for first is no win for anyone (a playoff's winner wins alone) and a
// tie below the winner takes nothing from it; tied places share their
// prizes; every golfer of a tie has played the event and made its cut; and
// golfers level on wins, money or scoring average share their rank.
TEST_F(SeasonEngine, TiesInEveryCountTheSeasonKeeps) {
    const char* const names[] = {"Al", "Bo", "Cy", "Di"};
    struct Event {
        std::vector<int> strokes;  // per golfer; 0: not played
        int playoff;               // the playoff's winner, -1: none
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<int> wins, money, events_, winsRank, moneyRank, averageRank;
    } cases[] = {
        {"tie for first", {{{70, 70, 71, 0}, -1}},
         {0, 0, 0, 0}, {144000, 144000, 68000, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 3, 4}, {1, 1, 3, 4}},
        {"tie for first settled in a playoff", {{{70, 70, 71, 0}, 1}},
         {0, 1, 0, 0}, {108000, 180000, 68000, 0}, {1, 1, 1, 0}, {2, 1, 2, 2}, {2, 1, 3, 4}, {1, 1, 3, 4}},
        {"tie for second", {{{69, 70, 70, 71}, -1}},
         {1, 0, 0, 0}, {180000, 88000, 88000, 48000}, {1, 1, 1, 1}, {1, 2, 2, 2}, {1, 2, 2, 4}, {1, 2, 2, 4}},
        {"all tied", {{{70, 70, 70, 70}, -1}},
         {0, 0, 0, 0}, {101000, 101000, 101000, 101000}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"one won, then a tie for first", {{{69, 70, 71, 72}, -1}, {{70, 70, 72, 73}, -1}},
         {1, 0, 0, 0}, {324000, 252000, 136000, 96000}, {2, 2, 2, 2}, {1, 2, 2, 2}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"level on wins", {{{69, 70, 71, 72}, -1}, {{70, 69, 72, 71}, -1}},
         {1, 1, 0, 0}, {288000, 288000, 116000, 116000}, {2, 2, 2, 2}, {1, 1, 3, 3}, {1, 1, 3, 3}, {1, 1, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeasonCommand s;
        s.Create();
        for (size_t e = 0; e < c.events.size(); ++e) AddTournament(s, "Open", 1, 1, static_cast<int>(e) + 3);
        SeasonRecord* r = season::Current().get();
        for (const char* n : names) season::EnsureGolfer(*r, n);
        for (size_t e = 0; e < c.events.size(); ++e) {
            SeasonRecord::Tournament& t = r->tournaments[e];
            t.results.resize(std::size(names));
            for (size_t g = 0; g < std::size(names); ++g) t.results[g].strokes[0] = c.events[e].strokes[g];
            t.playoffWinner = c.events[e].playoff;
            t.state = SeasonRecord::kCompleted;
            season::UpdateStandings(*r, static_cast<int>(e), true);
        }
        for (size_t g = 0; g < std::size(names); ++g) {
            SCOPED_TRACE(names[g]);
            s.SelectPlayer(names[g]);
            EXPECT_FLOAT_EQ(static_cast<float>(c.wins[g]), s.PlayerStats(STATTYPE(6))) << "wins";
            EXPECT_EQ(c.money[g], s.PlayerStatsMoneyEarnings());
            EXPECT_EQ(c.events_[g], s.PlayerStatsEvents());
            EXPECT_FLOAT_EQ(c.events_[g] ? 100.0f : 0.0f, s.PlayerStats(STATTYPE(11))) << "cuts made";
            EXPECT_EQ(c.winsRank[g], s.PlayerStatsRanking(STATTYPE(6))) << "by wins";
            EXPECT_EQ(c.moneyRank[g], s.PlayerStatsRanking(STATTYPE(7))) << "by money";
            // A golfer with no round has no average: below every golfer with one.
            EXPECT_EQ(c.averageRank[g], s.PlayerStatsRanking(STATTYPE(5))) << "by scoring average";
        }
    }
}

TEST_F(SeasonEngine, EligibilityFollowsTheMoneyList) {
    SeasonCommand s;
    s.Create();
    AddTournament(s, "First", 1, 1, 3);
    AddTournament(s, "Top Two", 1, 1, 4);
    auto* r = season::Current().get();
    for (const char* n : {"Al", "Bo", "Cy"}) season::EnsureGolfer(*r, n);
    s.SelectTournament(1);
    ASSERT_EQ(0, s.TournamentAddEligibility(ENROLLTYPE(6), 2, -1, EVENTTYPE(1)));
    EXPECT_EQ(4, s.TournamentEligibility("Cy", true)) << "no money list before a tournament is done";
    r->tournaments[0].results[0].strokes[0] = 70;
    r->tournaments[0].results[1].strokes[0] = 71;
    r->tournaments[0].results[2].strokes[0] = 72;
    r->tournaments[0].state = SeasonRecord::kCompleted;
    season::UpdateStandings(*r, 0, true);
    r->tournaments[0].purse = 0;
    EXPECT_EQ(4, s.TournamentEligibility("Al", true));
    EXPECT_EQ(3, s.TournamentEligibility("Cy", true)) << "not among the leaders";
    EXPECT_EQ(0, s.TournamentEligibility("Zed", true)) << "not entered in the season";
    EXPECT_EQ(1, s.TournamentRemoveEligibility(0));
    EXPECT_EQ(0, s.TournamentRemoveEligibility(0));
    EXPECT_EQ(4, s.TournamentEligibility("Cy", true));
    EXPECT_LT(s.TournamentAddEligibility(ENROLLTYPE(6), 2, -1, EVENTTYPE(9)), 0) << "no such event type";
}

// The cut after round 2: places by total strokes (ties at the line make
// it), a share of the field rounded up, strokes behind the lead; any one
// that is set keeps a golfer in. A golfer without a round-2 score is out;
// one who never played is left alone.
TEST_F(SeasonEngine, TheCutAfterItsRoundKeepsTheLeadersOnly) {
    struct Case {
        const char* why;
        int players, percentage, strokes;
        std::vector<std::pair<int, int>> rounds;  // strokes of rounds 1 and 2 per golfer
        std::vector<int> missed;                  // 1 for a golfer out after the cut
    } cases[] = {
        {"no cut", 0, 0, 0, {{70, 70}, {80, 80}}, {0, 0}},
        {"three places, two tied at the line", 3, 0, 0, {{70, 70}, {70, 71}, {71, 71}, {72, 70}, {75, 75}},
         {0, 0, 0, 0, 1}},
        {"two places or ten strokes", 2, 0, 10, {{70, 70}, {70, 71}, {75, 74}, {75, 75}, {75, 76}}, {0, 0, 0, 0, 1}},
        {"half the field, rounded up", 0, 50, 0, {{70, 70}, {70, 71}, {71, 71}, {71, 72}, {72, 72}},
         {0, 0, 0, 1, 1}},
        {"no round-2 score", 70, 0, 0, {{70, 70}, {68, 0}}, {0, 1}},
        {"never played", 1, 0, 0, {{70, 70}, {0, 0}, {71, 71}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SeasonCommand s;
        s.Create();
        s.Name("Cut");
        AddTournament(s, "Open", 4, 1, 5);
        s.SelectTournament(0);
        s.SelectRound(s.TournamentRoundReference(2));
        s.RoundCutNumPlayers(c.players);
        s.RoundCutPercentage(c.percentage);
        s.RoundCutNumStrokes(c.strokes);
        SeasonRecord* r = season::Current().get();
        for (size_t i = 0; i < c.rounds.size(); ++i) {
            const int g = season::EnsureGolfer(*r, "G" + std::to_string(i));
            r->tournaments[0].results[static_cast<size_t>(g)].strokes[0] = c.rounds[i].first;
            r->tournaments[0].results[static_cast<size_t>(g)].strokes[1] = c.rounds[i].second;
        }
        int out = 0;
        for (int m : c.missed) out += m;
        EXPECT_EQ(out, season::ApplyCut(*r, 0, 2));
        std::vector<int> missed;
        for (const SeasonRecord::Result& res : r->tournaments[0].results) missed.push_back(res.missedCut);
        EXPECT_EQ(c.missed, missed);
        // Out of the later rounds, and so in the file.
        for (size_t i = 0; i < c.missed.size(); ++i)
            EXPECT_EQ(c.missed[i] ? 2 : 4, s.TournamentEligibility(("G" + std::to_string(i)).c_str(), true)) << i;
        ASSERT_EQ(1, s.SaveToFile());
        SeasonRecord back;
        ASSERT_TRUE(back.Read(SeasonFile("Cut").c_str()));
        for (size_t i = 0; i < c.missed.size(); ++i) EXPECT_EQ(c.missed[i], back.tournaments[0].results[i].missedCut);
        EXPECT_EQ(0, season::ApplyCut(*r, 0, 1)) << "round 1 has no cut";
    }
}

// Files of the version before the cut (no cut mark in the results) still load.
TEST_F(SeasonEngine, AFileWithoutTheCutMarkStillLoads) {
    SeasonCommand s;
    s.Create();
    s.Name("Older");
    AddTournament(s, "Open", 2, 1, 5);
    SeasonRecord* r = season::Current().get();
    season::EnsureGolfer(*r, "Al");
    r->tournaments[0].results[0].strokes[0] = 71;
    ASSERT_EQ(1, s.SaveToFile());
    std::string bytes = Bytes("Older");
    ASSERT_GT(bytes.size(), 8u);
    bytes.resize(bytes.size() - 8 - 4);  // no mid-round save, and the one result's cut mark
    bytes[4] = 2;
    std::ofstream(SeasonFile("Older"), std::ios::binary) << bytes;
    SeasonCommand load;
    ASSERT_EQ(1, load.LoadFromFile("Older"));
    EXPECT_EQ(71, season::Current()->tournaments[0].results[0].strokes[0]);
    EXPECT_EQ(0, season::Current()->tournaments[0].results[0].missedCut);
}

// A golfer who left the round (the quitter flag) has played it out without
// a score: the round completes once the others have a score on every hole.
TEST_F(SeasonEngine, AGolferWhoLeftTheRoundCompletesItWithoutAScore) {
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* gs = testsupport::BootEngine(kernel, messages, 20, 1, 2);
    ASSERT_NE(gs, nullptr);
    gs->GameType(PLAYGOLF_SEASON);
    CPlayer* left = testsupport::SelectDemoGolfer(gs, "Alex", 0);
    CPlayer* played = testsupport::SelectDemoGolfer(gs, "Hartley", 0);
    ASSERT_TRUE(left && played);
    SeasonCommand s;
    s.Create();
    s.Name("Left");
    AddTournament(s, "Open", 2, 1, 5);
    s.SelectTournament(0);
    ASSERT_EQ(1, s.TournamentSetPlayerScores());
    ASSERT_EQ(1, s.TournamentBegin());
    played->SetStrokesEntry(0, 4);
    EXPECT_FALSE(s.IsRoundCompleted()) << "hole 2 has no scores";
    played->SetStrokesEntry(1, 5);
    EXPECT_FALSE(s.IsRoundCompleted()) << "Alex has none";
    left->MarkQuitter(true);
    EXPECT_TRUE(s.IsRoundCompleted());
    ASSERT_EQ(1, s.RoundFinish());
    EXPECT_EQ(2, s.TournamentCurrentRound());
    s.SelectTournament(0);
    s.SelectPlayer("Hartley");
    EXPECT_EQ(9, s.PlayerResultsStrokes(0));
    s.SelectPlayer("Alex");
    EXPECT_EQ(0, s.PlayerResultsStrokes(0)) << "no score for the golfer who left";
    gs->FlushSelectedPlayers();
}

// A later round's running total is the tournament's: the finished rounds'
// score against par plus what the golfer has on its card now (nothing on a
// fresh card, the holes played on a resumed one). The leaderboard lists and
// orders by it.
TEST_F(SeasonEngine, ARoundAfterTheFirstCarriesTheEventTotal) {
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* gs = testsupport::BootEngine(kernel, messages, 20, 1, 2);
    ASSERT_NE(gs, nullptr);
    gs->GameType(PLAYGOLF_SEASON);
    CPlayer* lindqvist = testsupport::SelectDemoGolfer(gs, "Lindqvist", 0);
    CPlayer* hartley = testsupport::SelectDemoGolfer(gs, "Hartley", 0);
    ASSERT_TRUE(lindqvist && hartley);
    testsupport::LoadDemoCourse(kernel, gs);
    SeasonCommand s;
    s.Create();
    s.Name("Totals");
    AddTournament(s, "Open", 3, 1, 5);
    s.SelectTournament(0);
    // A round as the game plays it: each hole's strokes on the card and its
    // score against par added to the running total.
    auto play = [&](CPlayer* p, std::vector<unsigned> strokes) {
        for (size_t h = 0; h < strokes.size(); ++h) {
            const int before = p->OutScore() + p->InScore();
            p->SetStrokesEntry(static_cast<int>(h), strokes[h]);
            p->AddToTotalScore(p->OutScore() + p->InScore() - before);
        }
    };
    // Each round starts on golfers read afresh: empty cards, totals 0.
    auto freshCards = [&] {
        for (CPlayer* p : {lindqvist, hartley}) {
            p->SetStrokesEntry(0, 0);
            p->SetStrokesEntry(1, 0);
            p->AddToTotalScore(-p->TotalScore());
        }
    };
    ASSERT_EQ(1, s.TournamentSetPlayerScores());
    EXPECT_EQ(0, lindqvist->TotalScore()) << "nothing carried into the first round";
    ASSERT_EQ(1, s.TournamentBegin());
    play(lindqvist, {9, 8});
    play(hartley, {4, 4});
    const int lindqvist1 = lindqvist->TotalScore(), hartley1 = hartley->TotalScore();
    ASSERT_GT(lindqvist1, hartley1 + 4);
    ASSERT_EQ(1, s.RoundFinish());

    freshCards();
    ASSERT_EQ(1, s.TournamentSetPlayerScores());
    EXPECT_EQ(lindqvist1, lindqvist->TotalScore());
    EXPECT_EQ(hartley1, hartley->TotalScore());
    ASSERT_EQ(1, s.TournamentBegin());
    play(lindqvist, {3, 3});
    play(hartley, {6, 6});
    const int lindqvist2 = lindqvist->OutScore() + lindqvist->InScore();
    const int hartley2 = hartley->OutScore() + hartley->InScore();
    EXPECT_EQ(lindqvist1 + lindqvist2, lindqvist->TotalScore()) << "the round's score is not the total";
    EXPECT_EQ(hartley1 + hartley2, hartley->TotalScore());
    // Calling it again mid-round (a resumed round) keeps the card's holes.
    ASSERT_EQ(1, s.TournamentSetPlayerScores());
    EXPECT_EQ(lindqvist1 + lindqvist2, lindqvist->TotalScore());
    ASSERT_EQ(1, s.RoundFinish());

    freshCards();
    ASSERT_EQ(1, s.TournamentSetPlayerScores());
    EXPECT_EQ(lindqvist1 + lindqvist2, lindqvist->TotalScore()) << "two rounds carried";
    EXPECT_EQ(hartley1 + hartley2, hartley->TotalScore());
    gs->FlushSelectedPlayers();
}

// Files of the version before the round saved halfway still load, with no
// round saved.
TEST_F(SeasonEngine, AFileWithoutTheMidRoundSaveStillLoads) {
    SeasonCommand s;
    s.Create();
    s.Name("Three");
    AddTournament(s, "Open", 2, 1, 5);
    ASSERT_EQ(1, s.SaveToFile());
    std::string bytes = Bytes("Three");
    bytes.resize(bytes.size() - 8);
    bytes[4] = 3;
    std::ofstream(SeasonFile("Three"), std::ios::binary) << bytes;
    SeasonCommand load;
    ASSERT_EQ(1, load.LoadFromFile("Three"));
    EXPECT_EQ(-1, season::Current()->midRoundTournament);
    EXPECT_FALSE(load.IsSavedMidRound());
}

// The round saved halfway is written as it is, up to the last round the
// tournament records and the last tournament; one beyond them is none.
TEST_F(SeasonEngine, ARoundSavedHalfwayIsWrittenUpToTheLastRecordedRound) {
    SeasonCommand s;
    s.Create();
    s.Name("Marks");
    AddTournament(s, "Spring", 2, 1, 4);
    AddTournament(s, "Autumn", 3, 1, 9);
    SeasonRecord* r = season::Current().get();
    ASSERT_EQ(r->tournaments.size(), 2u);
    ASSERT_EQ(r->tournaments[0].rounds.size(), 2u);
    ASSERT_EQ(r->tournaments[1].rounds.size(), 3u);
    const struct {
        int32_t tournament, round;
        int32_t readTournament, readRound;
    } cases[] = {
        {0, 1, 0, 1},     // the first round of the first tournament
        {0, 2, 0, 2},     // its last recorded round
        {1, 3, 1, 3},     // the last round of the last tournament
        {1, 4, -1, 0},    // past its rounds
        {2, 1, -1, 0},    // past the tournaments
        {0, 0, -1, 0},    // round 0 is none
        {-1, 0, -1, 0},   // none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tournament << ", round " << c.round);
        r->midRoundTournament = c.tournament;
        r->midRoundNumber = c.round;
        ASSERT_EQ(1, s.SaveToFile());
        SeasonRecord file;
        ASSERT_TRUE(file.Read(SeasonFile("Marks").c_str()));
        EXPECT_EQ(file.midRoundTournament, c.readTournament);
        EXPECT_EQ(file.midRoundNumber, c.readRound);
    }
}

// A season round a person plays is kept when left halfway: the game goes
// to the mid-round file, the season file says so, and after a restart the
// round is offered and loaded with its golfers in their pairings; finishing
// the round drops the save.
class SeasonMidRound : public SeasonEngine {
protected:
    void SetUp() override {
        SeasonEngine::SetUp();
        gs = testsupport::BootEngine(kernel, messages, 20, 1, 18);
        ASSERT_NE(gs, nullptr);
        gs->GameType(PLAYGOLF_SEASON);
        gs->TourName("Halfway");
        ASSERT_NE(nullptr, alex = testsupport::SelectDemoGolfer(gs, "Alex", 0));
        ASSERT_NE(nullptr, hartley = testsupport::SelectDemoGolfer(gs, "Hartley", 1));
    }
    void TearDown() override {
        if (gs) {
            gs->FlushSelectedPlayers();
            gs->FlushAvailablePlayers();
        }
        SeasonEngine::TearDown();
    }
    std::string SaveFile() const { return Path("Data/Seasons/Halfway.sav"); }
    bool SaveExists() const { return GetFileAttributesA(SaveFile().c_str()) != INVALID_FILE_ATTRIBUTES; }
    // The season's first round begun with the golfers selected now.
    void Begin(SeasonCommand& s) {
        s.Create();
        s.Name("Halfway");
        AddTournament(s, "Open", 2, 1, 5);
        s.SelectTournament(0);
        ASSERT_EQ(1, s.TournamentSetPlayerScores());
        ASSERT_EQ(1, s.TournamentBegin());
    }

    // Both pairings' games on the demo course, each on its first hole.
    void StartGames() {
        testsupport::LoadDemoCourse(kernel, gs);
        for (int pairing : {0, 1}) {
            CGameCommand game;
            ASSERT_GE(game.Create(static_cast<unsigned long>(pairing)), 0);
            ASSERT_EQ(1, game.StartGame(nullptr));
            ASSERT_EQ(1, game.StartHole());
        }
    }

    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* gs = nullptr;
    CPlayer* alex = nullptr;
    CPlayer* hartley = nullptr;
};

TEST_F(SeasonMidRound, ARoundLeftHalfwayIsSavedOfferedAndLoaded) {
    SeasonCommand s;
    Begin(s);
    // Both pairings' games are under way when the round is left.
    StartGames();
    EXPECT_FALSE(SaveExists());
    EXPECT_TRUE(s.IsSavedMidRound()) << "a person plays it here: leaving it keeps it";
    EXPECT_EQ(0, s.LoadMidRound()) << "nothing to load while it is played";
    ASSERT_EQ(1, s.SaveMidRound());
    EXPECT_TRUE(SaveExists());
    SeasonRecord file;
    ASSERT_TRUE(file.Read(SeasonFile("Halfway").c_str()));
    EXPECT_EQ(0, file.midRoundTournament);
    EXPECT_EQ(1, file.midRoundNumber);

    // The next start: the season is read again, the golfers are offered.
    gs->FlushSelectedPlayers();
    gs->GameType(PLAYGOLF_STANDARD);
    for (const char* name : {"Hartley", "Alex", "Moreau"}) {
        auto* ref = new PlayerReference();
        ASSERT_TRUE(ref->LoadFile((std::string(VO_INSTALL_ROOT) + "/Players/" + name + ".plr").c_str()));
        gs->GetAvailablePlayers()->Add(ref);
    }
    SeasonCommand().RemoveAll();
    SeasonCommand again;
    ASSERT_EQ(1, again.LoadFromFile("Halfway"));
    EXPECT_TRUE(again.IsSavedMidRound());
    ASSERT_EQ(1, again.LoadMidRound());
    EXPECT_TRUE(gs->IsSeasonGame());
    ASSERT_EQ(2, gs->GetSelectedPlayers()->GetSize());
    // The golfers of the games as they were, each in its pairing.
    for (int i = 0; i < 2; ++i) {
        CPlayer* p = gs->GetSelectedPlayers()->GetAt(i)->GetPlayer();
        EXPECT_EQ(std::string(p->GetName()) == "Alex" ? 0 : 1, p->Pairing(-1)) << p->GetName();
    }
    EXPECT_TRUE(again.IsSavedMidRound()) << "kept until the round is finished";

    // Finishing the round drops the save.
    ASSERT_EQ(1, again.RoundFinish());
    EXPECT_FALSE(SaveExists());
    EXPECT_FALSE(again.IsSavedMidRound());
    ASSERT_TRUE(file.Read(SeasonFile("Halfway").c_str()));
    EXPECT_EQ(-1, file.midRoundTournament);
}

// The save goes only once the season file no longer names it: a finish
// that cannot be written keeps both, and the next one that can drops it.
TEST_F(SeasonMidRound, AFinishThatCannotBeWrittenKeepsTheSaveItNames) {
    SeasonCommand s;
    Begin(s);
    StartGames();
    ASSERT_EQ(1, s.SaveMidRound());
    {
        testing_support::ScopedDiskFull full;
        EXPECT_EQ(0, s.RoundFinish());
    }
    EXPECT_TRUE(SaveExists());
    SeasonRecord file;
    ASSERT_TRUE(file.Read(SeasonFile("Halfway").c_str()));
    EXPECT_EQ(0, file.midRoundTournament) << "the file still names the save";
    ASSERT_EQ(1, s.SaveToFile());
    EXPECT_FALSE(SaveExists());
    ASSERT_TRUE(file.Read(SeasonFile("Halfway").c_str()));
    EXPECT_EQ(-1, file.midRoundTournament);
}

TEST_F(SeasonMidRound, OnlyARoundAPersonPlaysHereIsKeptAndOnlyItsOwnGameLoads) {
    // Computer golfers only: a round left halfway is finished, not kept.
    gs->FlushSelectedPlayers();
    testsupport::SelectDemoGolfer(gs, "Hartley", 0);
    SeasonCommand s;
    Begin(s);
    EXPECT_FALSE(s.IsSavedMidRound());
    EXPECT_EQ(0, s.LoadMidRound());

    // A save whose game is another season's is not loaded.
    gs->FlushSelectedPlayers();
    testsupport::SelectDemoGolfer(gs, "Alex", 0);
    SeasonCommand t;
    Begin(t);
    ASSERT_EQ(1, t.SaveMidRound());
    gs->TourName("Another");
    ASSERT_TRUE(gs->SaveToFile(SaveFile().c_str(), true));
    SeasonCommand().RemoveAll();
    SeasonCommand load;
    ASSERT_EQ(1, load.LoadFromFile("Halfway"));
    ASSERT_TRUE(load.IsSavedMidRound());
    gs->TourName("Unchanged");
    EXPECT_EQ(0, load.LoadMidRound());
    EXPECT_STREQ("Unchanged", gs->TourName()) << "the engine's game stays as it was";
    // A missing file: nothing is offered.
    ASSERT_EQ(0, std::remove(SaveFile().c_str()));
    EXPECT_FALSE(load.IsSavedMidRound());
    // Resetting the season forgets the saved round.
    ASSERT_EQ(1, load.Reset());
    EXPECT_EQ(-1, season::Current()->midRoundTournament);
}

// The round saved halfway follows its tournament when the schedule is
// edited, and goes when its tournament is removed.
TEST_F(SeasonMidRound, TheSavedRoundFollowsItsTournamentThroughTheSchedule) {
    SeasonCommand s;
    Begin(s);  // "Open", 1 May
    ASSERT_EQ(1, s.SaveMidRound());
    ASSERT_EQ(1, AddTournament(s, "Earlier", 1, 1, 3));
    SeasonRecord* r = season::Current().get();
    ASSERT_STREQ("Earlier", r->tournaments[0].name.c_str()) << "placed by date";
    EXPECT_EQ(1, r->midRoundTournament) << "the Open moved down";
    s.SelectTournament(0);
    ASSERT_EQ(1, s.TournamentRemove());
    EXPECT_EQ(0, r->midRoundTournament) << "and back up";
    EXPECT_TRUE(SaveExists());
    s.SelectTournament(0);
    ASSERT_EQ(1, s.TournamentRemove());
    EXPECT_EQ(-1, r->midRoundTournament);
    EXPECT_TRUE(SaveExists()) << "kept while the season file names it";
    ASSERT_EQ(1, s.SaveToFile());
    EXPECT_FALSE(SaveExists()) << "the save went with its tournament";
}

TEST(SeasonDates, TheEngineAcceptsDaysOfTheMonthAndTwoDigitYears) {
    EXPECT_TRUE(season::IsValidDate(28, 2, 3));
    EXPECT_FALSE(season::IsValidDate(29, 2, 4));
    EXPECT_TRUE(season::IsValidDate(31, 12, 99));
    EXPECT_FALSE(season::IsValidDate(31, 4, 3));
    EXPECT_FALSE(season::IsValidDate(1, 13, 3));
    EXPECT_FALSE(season::IsValidDate(1, 1, 100));
    EXPECT_FALSE(season::IsValidDate(0, 1, 3));
}

}  // namespace
