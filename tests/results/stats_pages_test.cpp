// The record book's statistics: the rows of the overall, course and season
// pages from the engine's records, season rankings with gaps, season files,
// and the overall page's golfer list over a headless application shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "controls/ComboBox.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/ListBoxInfo.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/SeasonCommand.h"
#include "engine/TBFile.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "results/RecordBookShell.h"
#include "results/StatsPages.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"
#include "tests/support/BoxLog.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TestSupport.h"

namespace {

// Copies the texts into std::string, so that a failed comparison prints what the rows say and
// whole lists can be compared at once.
std::vector<std::string> Strings(const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (const CString& s : v) out.emplace_back(s.str());
    return out;
}

// Sets just the score and the putts. Drive, sand and green keep the values a new HoleResult has,
// so a test switches on what it needs.
HoleResult TwoPuttHole(int par, int strokes) {
    HoleResult h;
    h.par = par;
    h.strokes = strokes;
    h.putts = 2;
    return h;
}

// ---- overall and course rows ------------------------------------------------------

TEST(StatsRows, OverallRatesArePercentsAndCountsAreTheEngines) {
    PlayerReference ref(PLAYERTYPE_HUMAN);
    PlayerStats* s = ref->GetStats();
    ASSERT_NE(nullptr, s);
    // Eight holes from sand, three saved; two birdies of eight: par breakers 0.25.
    for (int i = 0; i < 8; ++i) {
        // Holes 0 and 1 take 3 strokes, hole 2 takes 4 and holes 3 to 7 take 5: two birdies, one
        // par and five bogeys, 6 + 4 + 25 = 35 strokes.
        HoleResult h = TwoPuttHole(4, i < 2 ? 3 : (i < 3 ? 4 : 5));
        // A hole result says only that the ball was in sand. Whether it was saved follows from the
        // score: holes 0 to 2 are par or better, and 3 of 8 makes 37.5%.
        h.fromSand = true;
        h.drive = true;
        // The even holes hit the fairway, 4 of the 8 drives.
        h.fairwayHit = i % 2 == 0;
        h.driveDistance = 7200;
        s->AddHole(h);
    }
    // Two different sums, so that the one row showing $200 proves that both are added.
    s->SaveSkinsWinnings(150);
    s->SaveSkillsWinnings(50);
    auto v = Strings(statspages::OverallValues(*ref.GetPlayer()));
    // Has to stop the test when it fails, because the rows below are picked by index, up to 22.
    // The indexes start at 0.
    ASSERT_EQ(24u, v.size());
    struct Case {
        size_t row;
        const char* text;
    } cases[] = {
        {3, "50.0%"},    // drive accuracy 0.5
        {6, "37.5%"},    // sand saves 3 of 8
        {9, "$200"},     // skills + skins
        {11, "8"},       // holes
        {12, "0.25"},    // par breakers, not scaled
        {16, "2"},       // birdies
        {17, "1"},       // pars
        {18, "5"},       // bogeys
        {5, "2.00"},     // putts per hole
        {22, "4.38"},    // par 4 average 35/8
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, v[c.row]) << "row " << c.row;
}

// A round shorter than 18 holes gives an average per 18 holes, and a golfer
// with no drive counted (par 3s only) shows no drive in inches.
TEST(StatsRows, OverallAverageAfterAShortRoundAndNoDrive) {
    struct Case {
        const char* name;
        std::vector<HoleResult> holes;
        const char* score;
        const char* drive;
    };
    // The drive is stored in inches and shown in yards, hence the factor 36. This is the one hole
    // of the table that counts as a drive.
    HoleResult drive = TwoPuttHole(4, 5);
    drive.drive = true;
    drive.driveDistance = 250 * 36;
    const Case cases[] = {
        {"nothing played", {}, "0.0", "0 yds"},
        {"one par 3 in four", {TwoPuttHole(3, 4)}, "72.0", "0 yds"},
        {"a par 4 and a par 3", {drive, TwoPuttHole(3, 3)}, "72.0", "250 yds"},
    };
    for (const Case& c : cases) {
        // A new golfer for each case, as statistics add up and would carry the holes of the case
        // before.
        PlayerReference ref(PLAYERTYPE_HUMAN);
        for (const HoleResult& h : c.holes) ref->GetStats()->AddHole(h);
        auto v = Strings(statspages::OverallValues(*ref.GetPlayer()));
        // Strokes per hole times 18: one hole in 4 gives 4 * 18 = 72, and two holes in 5 + 3 = 8
        // give 8 / 2 * 18 = 72 as well.
        EXPECT_EQ(c.score, v[1]) << c.name;
        // The average is over the drives counted, not the holes. In the last case one drive in two
        // holes shows 250 yds; divided by the holes it would be 125.
        EXPECT_EQ(c.drive, v[2]) << c.name;
    }
}

TEST(StatsRows, CareerGolferShowsCareerWinnings) {
    PlayerReference ref(PLAYERTYPE_CAREER);
    ASSERT_TRUE(ref->IsCareerPlayer());
    // A decoy: the row would read $999 if a career golfer were shown the same sum as the others.
    ref->GetStats()->SaveSkinsWinnings(999);
    auto v = Strings(statspages::OverallValues(*ref.GetPlayer()));
    EXPECT_EQ("$0", v[9]) << "the career total, not the side-bet winnings";
}

// Counts per round are the round's own (a round of ten holes is not
// projected to eighteen).
TEST(StatsRows, CourseRowsScaleRatesAndCountPerRound) {
    CourseStatsData d{};
    // Yards and par are written straight into the data; recording holes does not supply them.
    d.yards = 6500;
    d.par = 72;
    CourseStats stats(&d);
    // Ten holes: one birdie, five pars, two bogeys, two doubles; five greens.
    const int strokes[10] = {3, 4, 4, 4, 4, 4, 5, 5, 6, 6};
    for (int i = 0; i < 10; ++i) {
        HoleResult h = TwoPuttHole(4, strokes[i]);
        // The first five holes hit the green, which makes the 50.0% row.
        h.greenInRegulation = i < 5;
        stats.RecordHole(h);
    }
    // The sum of the strokes above: 3 + 5 * 4 + 2 * 5 + 2 * 6 = 45. This call also supplies the
    // one round that the counts are divided by.
    stats.RecordRound(45);
    auto v = Strings(statspages::CourseValues(stats));
    ASSERT_EQ(13u, v.size());
    // Birdies, pars and bogeys read 1.0, 5.0 and 2.0 for the one round. Projected from ten holes
    // to eighteen they would be 1.8, 9.0 and 3.6.
    const char* expect[13] = {"6500", "72", "0", "0.0%", "2.0", "50.0%", "45.0", "1.0", "5.0", "2.0", "1", "45", "2.0"};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(expect[i], v[static_cast<size_t>(i)]) << "row " << i + 1;

    // Cleared statistics print zeros and dashes, never garbage.
    stats.Clear();
    // Clear empties the caller's data as well, so the 6500 yards set by hand are gone and the
    // first row turns into a dash.
    v = Strings(statspages::CourseValues(stats));
    EXPECT_EQ("-", v[0]);
    EXPECT_EQ("0.0%", v[3]);
}

TEST(StatsRows, CourseStatisticsFileRoundTrip) {
    testing_support::TempDir dir;
    CourseStatsData d{};
    CourseStats stats(&d);
    stats.RecordHole(TwoPuttHole(3, 1));
    stats.RecordRound(1);
    // Set after the object was made and the round recorded, yet still saved: the object points at
    // this data, and Save writes what it holds at that moment.
    d.yards = 180;
    const std::string path = dir.File("c.sta");
    ASSERT_TRUE(stats.Save(path.c_str()));
    CourseStatsData back{};
    CourseStats loaded(&back);
    ASSERT_TRUE(loaded.Load(path.c_str()));
    // One stroke makes it a hole in one, whatever the putts say; the helper still puts two putts
    // on this hole.
    EXPECT_EQ(1, loaded.TotalNumHolesInOne());
    EXPECT_EQ(1, loaded.BestRound());
    EXPECT_EQ(180, loaded.TotalYards());
}

// ---- seasons --------------------------------------------------------------------------

SeasonRecord::Golfer Golfer(const char* name, int money, float wins, float scoring) {
    // The money is stored twice, as a whole number and as a float in the statistics, and the two
    // must agree. The 3 events are the third column of the ranking rows expected below.
    SeasonRecord::Golfer g;
    g.name = name;
    g.money = money;
    g.stats[7] = static_cast<float>(money);
    g.stats[6] = wins;
    g.stats[5] = scoring;
    g.stats[1] = 250.0f;
    g.events = 3;
    return g;
}

SeasonCommand SeasonOf(std::vector<SeasonRecord::Golfer> golfers) {
    SeasonCommand season;
    // The record is shared, so a copy of the command would refer to the same season and see its
    // changes.
    season.record = std::make_shared<SeasonRecord>();
    season.record->name = "Test";
    season.record->golfers = std::move(golfers);
    return season;
}

TEST(SeasonRankings, OrderGapsAndPlaces) {
    struct Case {
        // View 1 ranks by money, 2 by wins and 3 by scoring average; the expected rows are place,
        // name, events and value, with tabs between them.
        int view;
        std::vector<std::string> rows;
    } cases[] = {
        // Money: Bo and Cy share rank 1 (season order kept), Al is 3rd; Di earned
        // nothing and gets no row, so Ed's loss keeps place 5 (a gap).
        {1, {"1\tBo\t3\t$200", "2\tCy\t3\t$200", "3\tAl\t3\t$100", "5\tEd\t3\t-$50"}},
        // Wins: Di's 0.9 wins print as 0 and get no row, nor do Ed's none.
        {2, {"1\tCy\t3\t2", "2\tAl\t3\t1", "3\tBo\t3\t1"}},
        // Scoring: lower is better; everyone has a row.
        {3, {"1\tDi\t3\t70.0", "2\tAl\t3\t71.5", "3\tBo\t3\t72.0", "4\tCy\t3\t73.0", "5\tEd\t3\t75.0"}},
    };
    for (const Case& c : cases) {
        // Built anew for each view, so that an order made for one ranking cannot decide ties in
        // the next. The golfers stand in alphabetical order, which is the season order that ties
        // fall back on.
        SeasonCommand season = SeasonOf({Golfer("Al", 100, 1.0f, 71.5f), Golfer("Bo", 200, 1.0f, 72.0f),
                                         Golfer("Cy", 200, 2.0f, 73.0f), Golfer("Di", 0, 0.9f, 70.0f),
                                         Golfer("Ed", -50, 0.0f, 75.0f)});
        EXPECT_EQ(c.rows, Strings(statspages::SeasonRankingRows(season, c.view))) << "view " << c.view;
    }
}

TEST(SeasonRankings, GolferRowsAndResults) {
    SeasonCommand season = SeasonOf({Golfer("Al", 1234567, 1.0f, 71.5f), Golfer("Bo", 10, 0.0f, 74.0f)});
    // 100 percent is shown as "All" and the 99.9 below as a number, so the value is not rounded
    // before the two are told apart.
    season.record->golfers[0].stats[11] = 100.0f;
    season.record->golfers[1].stats[11] = 99.9f;
    SeasonRecord::Tournament open;
    open.name = "Open";
    // Results are matched to golfers by position, so each tournament needs one entry per golfer: 0
    // is Al, 1 is Bo. An entry left as it starts means that he did not play.
    open.results.resize(2);
    // The fields are place, tie flag, six rounds, score to par and money. The flag turns 5 into
    // "T5", and rounds of 0 come out as empty cells.
    open.results[0] = {5, 1, {70, 71, 72, 0, 0, 0}, -3, 5000};
    SeasonRecord::Tournament cup;
    cup.name = "Cup";
    cup.results.resize(2);
    // Al's entry stays unset here, which is why his list has three rows for four tournaments.
    cup.results[1] = {2, 0, {75, 0, 0, 0, 0, 0}, 3, 10};
    // A tenth place is a top ten; an eleventh is not.
    SeasonRecord::Tournament tenth, eleventh;
    tenth.name = "Tenth";
    tenth.results.resize(2);
    tenth.results[0] = {10, 0, {72, 0, 0, 0, 0, 0}, 0, 900};
    eleventh.name = "Eleventh";
    eleventh.results.resize(2);
    eleventh.results[0] = {11, 0, {73, 0, 0, 0, 0, 0}, 1, 800};
    season.record->tournaments = {open, cup, tenth, eleventh};

    season.SelectPlayer(0);
    auto rows = Strings(statspages::SeasonStatRows(season));
    ASSERT_EQ(7u, rows.size());
    // Fifth in the Open and tenth count, eleventh does not, so the row says 2.
    EXPECT_EQ("Scoring Average\t71.5\tTop Ten Finishes\t2", rows[0]);
    // Large earnings are rounded to thousands: 1234567 becomes 1,235K. The smaller prizes in the
    // result rows are written out in full.
    EXPECT_EQ("Greens in Regulation\t0.0\tEarnings\t$1,235K", rows[1]);
    EXPECT_EQ("Cuts Made\tAll\t\t", rows[6]);
    auto results = Strings(statspages::SeasonResultRows(season));
    ASSERT_EQ(3u, results.size()) << "no row for the Cup he did not play";
    EXPECT_EQ("Open\tT5\t70\t71\t72\t\t\t\t-3\t$5,000", results[0]);
    // Level par is shown as "E"; scores above par carry a plus sign, as in the next row.
    EXPECT_EQ("Tenth\t10\t72\t\t\t\t\t\tE\t$900", results[1]);
    EXPECT_EQ("Eleventh\t11\t73\t\t\t\t\t\t+1\t$800", results[2]);

    season.SelectPlayer(1);
    EXPECT_EQ("Cuts Made\t99.9\t\t", Strings(statspages::SeasonStatRows(season))[6]);
    EXPECT_EQ((std::vector<std::string>{"Cup\t2\t75\t\t\t\t\t\t+3\t$10"}), Strings(statspages::SeasonResultRows(season)));
}

TEST(SeasonFiles, RoundTripAndMalformedFilesAreRefused) {
    testing_support::TempDir dir;
    SeasonRecord r;
    r.name = "Spring";
    r.golfers = {Golfer("Al", 100, 1.0f, 71.5f)};
    SeasonRecord::Tournament t;
    t.name = "Open";
    t.results = {{1, 0, {70, 0, 0, 0, 0, 0}, -2, 900}};
    r.tournaments = {t};
    const std::string path = dir.File("s.gsf");
    ASSERT_TRUE(r.Write(path.c_str()));
    SeasonRecord back;
    ASSERT_TRUE(back.Read(path.c_str()));
    ASSERT_EQ(1u, back.golfers.size());
    EXPECT_EQ("Al", back.golfers[0].name);
    EXPECT_EQ(900, back.tournaments[0].results[0].money);

    std::ifstream in(path, std::ios::binary);
    // The extra brackets round the first iterator are needed: without them the line would declare
    // a function instead of a string.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Bad {
        const char* why;
        std::string bytes;
    } bad[] = {
        {"truncated", bytes.substr(0, bytes.size() - 3)},
        {"trailing bytes", bytes + "x"},
        {"bad magic", "XXXX" + bytes.substr(4)},
        {"huge golfer count", bytes.substr(0, 18) + std::string("\xff\xff\xff\x7f", 4) + bytes.substr(22)},
        {"empty", ""},
    };
    for (const Bad& b : bad) {
        // The stream is a temporary and is closed at the end of this statement, so the bytes are
        // on disk before Read opens the file.
        std::ofstream(dir.File("bad.gsf"), std::ios::binary) << b.bytes;
        // Reads into a copy that already holds a golfer, so that a reader which cleared or half
        // filled the record before failing would be noticed.
        SeasonRecord keep = back;
        EXPECT_FALSE(keep.Read(dir.File("bad.gsf").c_str())) << b.why;
        EXPECT_EQ(1u, keep.golfers.size()) << b.why << ": the record is untouched";
    }
}

TEST(SeasonFiles, NamesCannotLeaveTheSeasonFolder) {
    SeasonCommand season;
    for (const char* name : {"../x", "a\\b", "a/b", "C:x", ""}) EXPECT_EQ(0, season.LoadFromFile(name)) << name;
}

// ---- pages over a headless application shell -----------------------------------------

using testing_support::QuietBoxes;

// Runs the pages inside a temporary folder that is made the current one, with a window that needs
// no screen. The golfers' lists belong to the settings, so tests fill them before opening the book
// and TearDown empties them.
class StatsPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, mkdir(dir.File("Data").c_str(), 0755));
        ASSERT_EQ(0, mkdir(dir.File("Data/Career").c_str(), 0755));
        ASSERT_EQ(0, mkdir(dir.File("Data/Seasons").c_str(), 0755));
        // The old folder is remembered before the change, so that TearDown can leave the temporary
        // one before it is deleted.
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        ASSERT_TRUE(testing_support::OpenHeadlessWindow(frame, app, 1));
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        settings->FlushSelectedPlayers();
    }
    void TearDown() override {
        // The window goes first, while the golfers its pages may show still exist.
        testing_support::CloseHeadlessWindow(app);
        settings->FlushSelectedPlayers();
        // The references in the available list are deleted one by one here, and the list is
        // cleared afterwards so that no dead pointer stays in it.
        for (int i = 0; i < settings->GetAvailablePlayers()->GetSize(); ++i) delete settings->GetAvailablePlayers()->GetAt(i);
        settings->GetAvailablePlayers()->RemoveAll();
        EXPECT_EQ(0, chdir(oldDir));
    }
    // Returns a new reference that the caller must put in one of the two lists, as nothing else
    // frees it. Inside these tests the name hides the free function Golfer used for seasons.
    PlayerReference* Golfer(unsigned char kind, const char* name, const char* alias = "") {
        auto* ref = new PlayerReference(kind);
        ref->GetPlayer()->SetName(name);
        if (*alias) ref->GetPlayer()->SetAlias(alias);
        return ref;
    }
    // File name and golfer name are separate, so that the length of a file name can be tested
    // without changing the name shown.
    void CareerFile(const char* file, const char* name) {
        PlayerReference ref(PLAYERTYPE_CAREER);
        ref->SetName(name);
        TBFile f(dir.File(std::string("Data/Career/") + file).c_str(), "wb");
        ASSERT_TRUE(ref.Save(f));
        f.Close();
    }
    std::vector<std::string> Rows(CListBoxShell* list) {
        std::vector<std::string> out;
        ListBoxInfo* info = list->GetListInfo();
        for (int i = 0; i < info->LineCount(); ++i) out.emplace_back(info->Line(i).str());
        return out;
    }
    // The shell takes over the book once it is added; the pointer returned is for looking at its
    // pages and is dead after RemoveChild.
    CRecordBookShell* OpenBook(int first) {
        auto* book = new CRecordBookShell(&app, first);
        app.AddChildAndStart(book);
        return book;
    }

    testing_support::TempDir dir;
    char oldDir[4096] = {};
    QuietBoxes boxes;
    CGolfKernel kernel;
    CMainFrame frame;
    // Must follow the frame, whose address it is given, and is therefore destroyed before it.
    CAppShell app{&frame};
    CGameSettings* settings = nullptr;
};

TEST_F(StatsPages, GolferListHasEachGolferOnceSortedByAlias) {
    app.ResetFrontEndFlags();
    settings->GetSelectedPlayers()->Add(Golfer(PLAYERTYPE_HUMAN, "Zed", "Ace"));
    auto* quitter = Golfer(PLAYERTYPE_HUMAN, "Quin");
    // A golfer who quit is left out although he is selected: Quin has no row below.
    quitter->GetPlayer()->MarkQuitter(true);
    settings->GetSelectedPlayers()->Add(quitter);
    // Available golfers repeat a selected one (another object, same name).
    settings->GetAvailablePlayers()->Add(Golfer(PLAYERTYPE_HUMAN, "Zed", "Ace"));
    settings->GetAvailablePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, "Bea"));
    CareerFile("Carla.plr", "Carla");
    CareerFile("Zed.plr", "Zed");                      // plays in the game: left out
    CareerFile("ABCDEFGHIJKLMNOPQ.plr", "Seventeen");  // 17 characters: listed
    CareerFile("ABCDEFGHIJKLMNOPQR.plr", "Eighteen");  // 18: not listed
    // Written in lower case on purpose: the row it has to find reads "Ace / Zed".
    g_strRecordBookPlayer = "ace / zed";
    CRecordBookShell* book = OpenBook(2);
    auto* overall = dynamic_cast<OverallTab*>(book->GetPage(2));
    ASSERT_NE(nullptr, overall);
    // Ace heads the list through his alias; sorted by name, Zed would come last. He appears once
    // although he is selected, available and in a career file.
    EXPECT_EQ((std::vector<std::string>{"Ace / Zed", "Bea", "Carla", "Seventeen"}), Rows(overall->GetPlayerList()));
    EXPECT_EQ(0, overall->GetInitialRow());
    // Ownership is recorded, not guessed: only the career files' golfers are the page's.
    EXPECT_FALSE(overall->OwnsGolfer(overall->GetGolfer(0)));
    // Bea comes from the available list, so the page only borrows her. TearDown deletes her, and a
    // page that freed her too would do it twice.
    EXPECT_FALSE(overall->OwnsGolfer(overall->GetGolfer(1)));
    EXPECT_TRUE(overall->OwnsGolfer(overall->GetGolfer(2)));
    EXPECT_TRUE(overall->OwnsGolfer(overall->GetGolfer(3)));
    // The shown values are the selected golfer's.
    EXPECT_EQ(12, overall->GetValueList(0)->GetListInfo()->LineCount());
    app.RemoveChild(book);  // the page frees its own golfers only (ASan checks)
}

TEST_F(StatsPages, SeasonWithoutGolfersSelectsNobody) {
    SeasonRecord empty;
    empty.name = "Empty";
    ASSERT_TRUE(empty.Write(dir.File("Data/Seasons/Empty.gsf").c_str()));
    CRecordBookShell* book = OpenBook(4);
    auto* season = dynamic_cast<SeasonTab*>(book->GetPage(4));
    ASSERT_NE(nullptr, season);
    EXPECT_EQ((std::vector<std::string>{"Empty"}), Rows(season->GetSeasonList()));
    EXPECT_EQ(0, season->GetPlayerList()->GetListInfo()->LineCount());
    // With no golfers there must be no selected row either, as later code could take its index for
    // a golfer.
    EXPECT_EQ(0, season->GetPlayerList()->GetListInfo()->TotalSelected());
    EXPECT_EQ(0, season->GetStatsList()->GetListInfo()->LineCount());
    // Views switch; the same view again changes nothing.
    for (int v : {3, 3, 0, 5}) {
        // A view is asked for by posting its code, the first view code plus the number. PopState
        // and Update then carry it out, so GetView is read after both.
        season->PostState(SeasonTab::kFirstViewCode + v);
        platform::AdvanceFrame();
        season->PopState();
        season->Update();
        EXPECT_EQ(v, season->GetView());
    }
    // The loop ends on view 5, so this is the panel's picture with that view shown.
    EXPECT_EQ(12179, season->GetPanelBitmap(0));
}

}  // namespace
