// Seasons on the setup screens: the event editor's rule tables, dates and
// purses, the selection state, and the season page of the game setup screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <unistd.h>
#include <string>

#include "engine/SeasonCommand.h"
#include "engine/TBFile.h"
#include "engine/TextRes.h"
#include "platform/locale.h"
#include "setup/SeasonEventRules.h"
#include "setup/SeasonSelectionMemory.h"
#include "setup/SeasonSettingsTab.h"
#include "shell/AppStates.h"
#include "tests/setup/gamesetup_fixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace seasonrules;

// One row for each event type from 0 to 3. The expected purse and advanced defaults come from
// separate functions that take the same type number, so a change to one event type has to keep
// EventTypeRule, DefaultPurse and AdvancedDefaultsFor in step. Streaming c.type into each check
// names the failing row.
TEST(SeasonRules, EventTypesBuildTheirRounds) {
    const struct {
        int type, rounds, typeOfPlay;
        bool cut;
        int purse;
        AdvancedDefaults defaults;
    } cases[] = {
        {0, 6, 1, false, 0, {0, 0, 2, 0}},
        {1, 4, 1, true, 4000000, {1, 2, 1, 0}},
        {2, 4, 1, true, 6000000, {2, 2, 0, 0}},
        {3, 4, 3, true, 2000000, {1, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        const EventType e = EventTypeRule(c.type);
        EXPECT_EQ(c.rounds, e.rounds) << c.type;
        EXPECT_EQ(c.typeOfPlay, e.typeOfPlay) << c.type;
        EXPECT_EQ(c.cut, e.cut) << c.type;
        EXPECT_EQ(c.purse, DefaultPurse(c.type)) << c.type;
        const AdvancedDefaults d = AdvancedDefaultsFor(c.type);
        EXPECT_EQ(c.defaults.cut, d.cut) << c.type;
        EXPECT_EQ(c.defaults.eligibility, d.eligibility) << c.type;
        EXPECT_EQ(c.defaults.conditions, d.conditions) << c.type;
        EXPECT_EQ(c.defaults.pins, d.pins) << c.type;
    }
    EXPECT_EQ(8398ul, kRulesOfPlay);
    // The same mask spelled out bit by bit: 2 + 4 + 8 + 64 + 128 + 8192 = 8398. The decimal check
    // above pins the total, and this one shows which flags make it up.
    EXPECT_EQ(2u | 4u | 8u | 0x40u | 0x80u | 0x2000u, kRulesOfPlay);
}

TEST(SeasonRules, ConditionsPinsAndCut) {
    // The index in this table is the choice number. The last factor is negative, so code that uses
    // it must accept values below zero as well as above.
    const Conditions conditions[] = {{3, 0.15f}, {2, 0.08f}, {2, 0.0f}, {1, -0.08f}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(conditions[c].roughLength, ConditionsRule(c).roughLength) << c;
        EXPECT_FLOAT_EQ(conditions[c].greenSpeedFactor, ConditionsRule(c).greenSpeedFactor) << c;
    }
    // Each row is a pin choice, with one value for rounds 1 and 2 and another for rounds 3 to 6.
    // The bool n >= 3 serves as the column index: choice 4 is {1, 3}, so round 2 expects 1 and
    // round 3 expects 3. The last four rows repeat one value, so those choices ignore the round.
    const int pins[10][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 3}, {2, 3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}};
    for (int c = 0; c < 10; ++c)
        for (int n = 1; n <= 6; ++n) EXPECT_EQ(pins[c][n >= 3], PinDifficulty(c, n)) << "pins " << c << " round " << n;
    // All three fields are compared for each choice, so a limit that belongs to one choice cannot
    // leak into another unnoticed. Choice 0 leaves all of them at zero.
    const Cut cuts[] = {{0, 0, 0}, {0, 70, 0}, {0, 44, 10}};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(cuts[c].percentage, CutRule(c).percentage) << c;
        EXPECT_EQ(cuts[c].players, CutRule(c).players) << c;
        EXPECT_EQ(cuts[c].strokes, CutRule(c).strokes) << c;
    }
}

// Choices 1 to 13 carry a rule; 0 and 14 sit just outside that range and must report that there is
// none.
TEST(SeasonRules, EligibilityRows) {
    EXPECT_FALSE(EligibilityRule(0).any);
    EXPECT_FALSE(EligibilityRule(14).any);
    // Row 0 is a filler that keeps the index equal to the choice number, and the loop below starts
    // at 1. The second column is 0 for choices 1 to 3, 1 for 4 to 8 and 2 for 9 to 13, so choice 6
    // expects first 20 with eventType 1 and choice 11 the same 20 with eventType 2.
    const int rows[14][2] = {{0, 0},  {20, 0}, {35, 0}, {50, 0}, {1, 1},  {10, 1}, {20, 1},
                             {30, 1}, {40, 1}, {1, 2},  {10, 2}, {20, 2}, {30, 2}, {40, 2}};
    for (int c = 1; c <= 13; ++c) {
        const Eligibility e = EligibilityRule(c);
        EXPECT_TRUE(e.any) << c;
        EXPECT_EQ(6, e.enroll) << c;
        EXPECT_EQ(rows[c][0], e.first) << c;
        EXPECT_EQ(-1, e.second) << c;
        EXPECT_EQ(rows[c][1], e.eventType) << c;
    }
}

// random(n) answers from a script.
struct DrawScript {
    std::deque<int> values;
    // Records the bound passed to each draw, in call order, so a test can check how many draws
    // were made and over what range.
    std::vector<int> asked;
    // The returned function holds a pointer to this script, not a copy, so the script must outlive
    // each call made through it. Draws are taken from the front of values, which ties a test to
    // the order in which the rules ask for them.
    seasonrules::Random Fn() {
        return [this](int n) {
            asked.push_back(n);
            // A script that has run out answers 0, because front() on an empty deque is undefined.
            const int v = values.empty() ? 0 : values.front();
            if (!values.empty()) values.pop_front();
            return v;
        };
    }
};

// Covers both halves of the weather choice: DrawWeatherPreset turns a preset into conditions, and
// WeatherPresetFor picks the preset for a round.
TEST(SeasonRules, WeatherPresetsAndMixedWeather) {
    const struct {
        int preset;
        // Two draws are scripted for each preset. In the expected values the first number depends
        // on the preset alone, 4, 3, 2 and 1 for presets 1 to 4, while the other two change with
        // the draws: preset 2 gives {3, 3, 1} for draws 2, 0 and {3, 1, 3} for draws 0, 1.
        std::deque<int> draws;
        Weather want;
    } presets[] = {
        {1, {1, 1}, {4, 1, 1}}, {1, {0, 0}, {4, 2, 3}}, {2, {2, 0}, {3, 3, 1}}, {2, {0, 1}, {3, 1, 3}},
        {3, {0, 1}, {2, 4, 3}}, {3, {1, 0}, {2, 5, 4}}, {4, {1, 1}, {1, 2, 5}}, {4, {0, 0}, {1, 3, 6}},
    };
    for (const auto& p : presets) {
        DrawScript s{p.draws, {}};
        const Weather w = DrawWeatherPreset(p.preset, s.Fn());
        EXPECT_EQ(p.want.greenSpeed, w.greenSpeed) << p.preset;
        EXPECT_EQ(p.want.wind, w.wind) << p.preset;
        EXPECT_EQ(p.want.sky, w.sky) << p.preset;
    }
    // Fixed choices ignore the round; mixed ones follow it (draw 1, then 0).
    const struct {
        int choice;
        int want[6][2];  // preset for rounds 1..6 with a draw of 1 and of 0
    } mixed[] = {
        {2, {{3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}}},
        {4, {{1, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 2}, {2, 2}}},
        {5, {{1, 1}, {2, 2}, {2, 3}, {3, 3}, {3, 3}, {3, 3}}},
        {6, {{3, 3}, {3, 3}, {3, 4}, {4, 4}, {4, 4}, {4, 4}}},
    };
    for (const auto& m : mixed)
        for (int n = 1; n <= 6; ++n)
            for (int draw = 1; draw >= 0; --draw) {
                // A fresh script for each combination, since a draw is used up when it is taken.
                // Column 1 - draw puts the result for a draw of 1 first: for choice 4 in round 3,
                // draw 1 expects preset 1 and draw 0 expects preset 2, while rounds 1 and 2 expect
                // preset 1 either way.
                DrawScript s{{draw}, {}};
                EXPECT_EQ(m.want[n - 1][1 - draw], WeatherPresetFor(m.choice, n, s.Fn()))
                    << "choice " << m.choice << " round " << n << " draw " << draw;
            }
    // Choice 7 takes any of the four presets at random: a draw d from 0 to 3 becomes preset d + 1.
    // Comparing asked with a single 4 proves that exactly one draw was made, with a bound of 4.
    for (int d = 0; d < 4; ++d) {
        DrawScript s{{d}, {}};
        EXPECT_EQ(d + 1, WeatherPresetFor(7, 2, s.Fn()));
        EXPECT_EQ(std::vector<int>{4}, s.asked);
    }
}

// Slash, dash, space and underscore all separate the parts. Numbers that are too high are clamped,
// the month to 12 and the day to the length of its month, so 2-30-2003 becomes 28 February and 13
// 45 99 becomes 31 December. A zero is refused instead of being raised to 1. Four-digit years are
// reduced to their last two digits, so 2099 gives 99.
TEST(SeasonDates, ParsingClampingAndDayMonthOrder) {
    const struct {
        const char* text;
        bool dayFirst;
        bool ok;
        int day, month, year;
    } cases[] = {
        {"7/4/03", false, true, 4, 7, 3},
        {"7/4/03", true, true, 7, 4, 3},
        {"2-30-2003", false, true, 28, 2, 3},
        {"13 45 99", false, true, 31, 12, 99},
        {"4_31_5", false, true, 30, 4, 5},
        {"31/12/2099", true, true, 31, 12, 99},
        {"0/12/03", false, false, 0, 0, 0},
        {"12/03", false, false, 0, 0, 0},
        {"12/3/0", false, false, 0, 0, 0},
        {"", false, false, 0, 0, 0},
        {"a/b/c", false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // No valid date contains -1, so a value still at -1 after a refusal shows that the parser
        // left the caller's variable alone.
        int day = -1, month = -1, year = -1;
        EXPECT_EQ(c.ok, ParseDate(c.text, c.dayFirst, day, month, year)) << c.text;
        if (!c.ok) {
            EXPECT_EQ(-1, day) << c.text << ": nothing is set";
            // A refused row has no date to compare; its zeros are placeholders.
            continue;
        }
        EXPECT_EQ(c.day, day) << c.text;
        EXPECT_EQ(c.month, month) << c.text;
        EXPECT_EQ(c.year, year) << c.text;
    }
}

TEST(SeasonDates, TheLocaleDecidesTheOrderAndTheCLocalePutsTheMonthFirst) {
    // LC_ALL takes precedence over the other locale variables, so the result does not depend on
    // the settings of the machine running the tests.
    testing_support::ScopedEnv all("LC_ALL", "C");
    char pattern[16] = {};
    ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, sizeof pattern), 0);
    EXPECT_EQ('M', pattern[0]) << pattern;
    EXPECT_FALSE(LocaleDayFirst());
    // A buffer of two characters cannot hold the pattern, and the call must return 0 to report
    // that. An unknown information type, checked next, fails in the same way.
    EXPECT_EQ(0, GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, pattern, 2)) << "too small a buffer";
    EXPECT_EQ(0, GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x1234, pattern, sizeof pattern));
}

// The limit counts significant digits, not characters: 000000000123 is twelve characters long and
// gives 123, while 1000000000 has ten digits and is refused even though it would fit in a 32-bit
// int. The twenty-digit row would overflow an int if it were accumulated without a check. A dollar
// sign and commas are skipped, but a letter or an empty text fails.
TEST(SeasonPurse, NineDigitsFitAndMoreAreRefused) {
    const struct {
        const char* text;
        bool ok;
        int amount;
    } cases[] = {
        {"$6,000,000", true, 6000000}, {"999999999", true, 999999999}, {"0", true, 0},
        {"000000000123", true, 123},   {"1000000000", false, 0},       {"99999999999999999999", false, 0},
        {"", false, 0},                {"12x", false, 0},
    };
    for (const auto& c : cases) {
        int amount = -1;
        EXPECT_EQ(c.ok, ParsePurse(c.text, amount)) << c.text;
        // The amount is compared on success alone, so this test makes no promise about what a
        // refused text leaves in it.
        if (c.ok) EXPECT_EQ(c.amount, amount) << c.text;
    }
}

// The selection outlives the accessor objects, so it is cleared on both sides of each test.
// Otherwise the first expectations of -1 would depend on which test ran before.
class SelectionState : public ::testing::Test {
protected:
    void SetUp() override { SeasonSelectionMemory::ResetForTest(); }
    void TearDown() override { SeasonSelectionMemory::ResetForTest(); }
};

TEST_F(SelectionState, SharedStartsEmptyAndSelectSeasonResetsAllButTheSeason) {
    SeasonSelectionMemory a;
    EXPECT_EQ(-1, a.GetSeason());
    EXPECT_EQ(-1, a.GetTournament());
    EXPECT_EQ(-1, a.GetRound());
    EXPECT_EQ(0, a.GetScheduleMode());
    EXPECT_EQ(0, a.GetTournamentMode());
    // Each value set here differs from its starting value, so the later checks can tell a real
    // reset from a field that was never touched.
    a.SetName("Spring");
    a.SetModified(true);
    a.SetTournament(2);
    a.SetOriginalTournament(1);
    a.SetScheduleMode(3);
    a.SetTournamentMode(4);
    {
        SeasonSelectionMemory b;
        EXPECT_STREQ("Spring", b.GetName()) << "one record for every accessor";
        EXPECT_TRUE(b.HasName());
        // Cleared through b and read back through a, which also shows that b's destruction leaves
        // the shared record intact.
        b.ClearModes();
    }
    EXPECT_EQ(0, a.GetScheduleMode());
    EXPECT_EQ(0, a.GetTournamentMode());
    EXPECT_TRUE(a.IsModified()) << "ClearModes keeps the flags";
    EXPECT_EQ(2, a.GetTournament());
    // Even selecting a valid season index drops the tournament, the name and the modified flag, so
    // callers must set those after SelectSeason, not before.
    a.SelectSeason(0);
    EXPECT_EQ(0, a.GetSeason());
    EXPECT_EQ(-1, a.GetTournament());
    EXPECT_EQ(-1, a.GetOriginalTournament());
    EXPECT_FALSE(a.IsModified());
    EXPECT_FALSE(a.HasName());
    EXPECT_STREQ("", a.GetName());
}

TEST_F(SelectionState, ALongNameIsCutAt35) {
    SeasonSelectionMemory a;
    const std::string longName(50, 'x');
    a.SetName(longName.c_str());
    // The comparison is by content and length, so it also proves that the shortened name is
    // terminated.
    EXPECT_EQ(std::string(35, 'x'), a.GetName());
}

// ---- the season page ----

using gamesetup_test::GameSetupFixture;

// Runs the season page inside the game setup screen against season files in the test's own
// directory. A test writes its files with MakeSeason, opens the page with OpenPage, then drives it
// with Send and reads it back through Line, Rows and Up.
class SeasonPage : public GameSetupFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below use the directory it provides;
        // TearDown runs in the reverse order.
        GameSetupFixture::SetUp();
        SeasonSelectionMemory::ResetForTest();
        // mkdir creates one level at a time, so Data has to exist before Data/Seasons.
        ASSERT_EQ(0, mkdir(dir.File("Data").c_str(), 0755));
        ASSERT_EQ(0, mkdir(dir.File("Data/Seasons").c_str(), 0755));
        // Season data is shared between SeasonCommand objects, which is why a temporary is enough
        // to clear it here.
        SeasonCommand().RemoveAll();
    }
    void TearDown() override {
        SeasonCommand().RemoveAll();
        SeasonSelectionMemory::ResetForTest();
        GameSetupFixture::TearDown();
    }
    // A season file with tournaments of the given round counts.
    void MakeSeason(const char* name, std::vector<int> rounds) {
        SeasonCommand s;
        s.Create();
        s.Name(name);
        // The month doubles as the number in the tournament's name, so rounds {4, 4} give "Event
        // 3" in month 3 and "Event 4" in month 4. Tests look for these names to tell which
        // tournament the page is showing.
        int month = 3;
        for (int n : rounds) {
            s.TournamentAdd();
            s.TournamentName(("Event " + std::to_string(month)).c_str());
            s.TournamentDateMonth(month++);
            s.TournamentEventType(EVENTTYPE(2));
            s.TournamentPrizesPurse(6000000);
            for (int r = 0; r < n; ++r) {
                // RoundAdd creates the round and its result is handed straight to the tournament
                // as the reference. The course and eligibility calls that follow take no index and
                // apply to the round just added.
                s.TournamentAddRoundReference(s.RoundAdd());
                s.RoundCourseName("Demo Links");
                s.RoundUIEligibilitySelection(EventEligibility(2));
            }
            s.TournamentReplace();
        }
        // A failed ASSERT returns from this helper but not from the test that called it, so the
        // test would carry on without its season.
        ASSERT_EQ(1, s.SaveToFile());
        // Drops the season from memory once it is saved, so what the page shows later has to come
        // from the file.
        s.RemoveAll();
    }
    // Stores the shell in screen, which Send and the result checks rely on, so this must run
    // before either of them.
    CSeasonSettingsTab* OpenPage() {
        screen = Open();
        Choose(screen, 1);
        return screen->GetSeasonPage();
    }
    void Send(CSeasonSettingsTab* page, int code) {
        page->GotoState(code);
        // The state change is followed by two frames so that the screen can act on it before the
        // test looks at the outcome.
        Frames(screen, 2);
    }
    static std::string Line(CSeasonSettingsTab* page, CSeasonSettingsTab::Line l) {
        CString text;
        page->GetLine(l)->GetText(text);
        // Copied into a std::string because the CString is destroyed on return.
        return static_cast<const char*>(text);
    }
    // The list gives out text for its selected row, so each row is selected in turn and read. The
    // selection that was there before is put back afterwards, since the page's buttons act on it.
    // A missing list info gives an empty result.
    static std::vector<std::string> Rows(CSeasonSettingsTab* page) {
        std::vector<std::string> rows;
        ListBoxInfo* info = page->GetList()->GetListInfo();
        const int keep = page->GetList()->GetSelection(0);
        for (int i = 0; info && i < info->LineCount(); ++i) {
            page->GetList()->SetSelection(i, false);
            CString text;
            page->GetList()->GetSelectedText(text, 0);
            rows.push_back(static_cast<const char*>(text));
        }
        // A value below zero means nothing was selected, so there is nothing to put back.
        if (keep >= 0) page->GetList()->SetSelection(keep, false);
        return rows;
    }
    static bool Up(CSeasonSettingsTab* page, CSeasonSettingsTab::Button b) { return Enabled(page->GetButton(b)); }
    GameSetupShell* screen = nullptr;
};

TEST_F(SeasonPage, WithoutSeasonsOnlyNewWorks) {
    CSeasonSettingsTab* page = OpenPage();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Rows(page).empty());
    EXPECT_TRUE(Up(page, CSeasonSettingsTab::kNewButton));
    for (auto b : {CSeasonSettingsTab::kEditButton, CSeasonSettingsTab::kDeleteButton, CSeasonSettingsTab::kResetButton,
                   CSeasonSettingsTab::kFinishButton})
        EXPECT_FALSE(Up(page, b)) << b;
    EXPECT_EQ("", Line(page, CSeasonSettingsTab::kTournamentLine));
    Send(page, CSeasonSettingsTab::kNew);
    EXPECT_EQ(APPSHELL_SEASON_NEW, screen->GetResult());
    // A new accessor sees what the page stored, because the selection is one shared record. The
    // new season has index 0 as it is the first in the list.
    SeasonSelectionMemory sel;
    EXPECT_EQ(0, sel.GetSeason());
    EXPECT_EQ(0, sel.GetScheduleMode());
    EXPECT_TRUE(SeasonCommand().IsValidSeason()) << "the new season is current";
    EXPECT_EQ(0, SeasonCommand().NumTournaments());
}

TEST_F(SeasonPage, DetailsAndEdit) {
    MakeSeason("Spring", {4, 4});
    CSeasonSettingsTab* page = OpenPage();
    EXPECT_EQ(std::vector<std::string>{"Spring"}, Rows(page));
    // The first tournament is the current one in a new season, so the details show "Event 3" and
    // round 1, not "Event 4".
    EXPECT_NE(std::string::npos, Line(page, CSeasonSettingsTab::kTournamentLine).find("Event 3"));
    EXPECT_NE(std::string::npos, Line(page, CSeasonSettingsTab::kRoundLine).find("1"));
    EXPECT_NE(std::string::npos, Line(page, CSeasonSettingsTab::kPurseLine).find("$6,000,000"));
    EXPECT_NE(std::string::npos, Line(page, CSeasonSettingsTab::kCourseLine).find("Demo Links"));
    EXPECT_TRUE(Up(page, CSeasonSettingsTab::kFinishButton));
    Send(page, CSeasonSettingsTab::kEdit);
    EXPECT_EQ(APPSHELL_SEASON_EXISTING, screen->GetResult());
    // Editing sets schedule mode 3, where creating a season leaves it at 0.
    EXPECT_EQ(3, SeasonSelectionMemory().GetScheduleMode());
    EXPECT_STREQ("Spring", SeasonCommand().Name());
}

TEST_F(SeasonPage, FinishCompletesTheTournamentOnceEvenOnItsLastRound) {
    MakeSeason("Spring", {2, 4});
    {
        SeasonCommand s;
        ASSERT_EQ(1, s.LoadFromFile("Spring"));
        // Moves the first tournament onto its last round, the case where finishing could advance
        // twice: once for the round and once for the tournament. "Event 4" appearing after a
        // single Finish shows that it moved on by one.
        s.RoundFinish();  // now on round 2 of 2
        ASSERT_EQ(2, s.TournamentCurrentRound());
    }
    CSeasonSettingsTab* page = OpenPage();
    // The answer must be set before Send, because the confirmation box opens while Send is
    // running.
    boxes.answerYes = false;
    Send(page, CSeasonSettingsTab::kFinish);
    EXPECT_NE(std::string::npos, Line(page, CSeasonSettingsTab::kTournamentLine).find("Event 3")) << "No keeps it";
    boxes.answerYes = true;
    Send(page, CSeasonSettingsTab::kFinish);
    EXPECT_NE(std::string::npos, Line(page, CSeasonSettingsTab::kTournamentLine).find("Event 4"));
    SeasonCommand check;
    // Reads the season from disk again, so the completion must have been saved and not just shown.
    ASSERT_EQ(1, check.LoadFromFile("Spring"));
    // By now the season has moved on to its second tournament, so the first has to be selected
    // before asking whether it is completed.
    check.SelectTournament(0);
    EXPECT_TRUE(check.IsTournamentCompleted());
    // The last one: the season is done and cannot be finished again.
    Send(page, CSeasonSettingsTab::kFinish);
    EXPECT_FALSE(Up(page, CSeasonSettingsTab::kFinishButton));
    // The expected text is built from the same string resources as the page's, one inserted into
    // the other, so the test does not fix the wording.
    EXPECT_EQ(FormatString(29623, {GetString(29628)}), CString(Line(page, CSeasonSettingsTab::kTournamentLine).c_str()));
}

TEST_F(SeasonPage, ResetAndDelete) {
    MakeSeason("Spring", {2});
    {
        SeasonCommand s;
        ASSERT_EQ(1, s.LoadFromFile("Spring"));
        // The season has a single tournament, so finishing it completes the whole season and
        // disables Finish.
        s.TournamentFinish();
    }
    CSeasonSettingsTab* page = OpenPage();
    EXPECT_FALSE(Up(page, CSeasonSettingsTab::kFinishButton)) << "completed";
    boxes.answerYes = true;
    Send(page, CSeasonSettingsTab::kReset);
    EXPECT_TRUE(Up(page, CSeasonSettingsTab::kFinishButton)) << "reset: playable again";
    SeasonCommand check;
    // Loads the file again to show that the reset reached the disk.
    ASSERT_EQ(1, check.LoadFromFile("Spring"));
    EXPECT_FALSE(check.IsTournamentCompleted());

    boxes.answerYes = false;
    // With the answer set to No, the file must survive; the same command with Yes removes both the
    // file and its row.
    Send(page, CSeasonSettingsTab::kDelete);
    EXPECT_TRUE(testing_support::FileExists(dir.File("Data/Seasons/Spring.gsf")));
    boxes.answerYes = true;
    Send(page, CSeasonSettingsTab::kDelete);
    EXPECT_FALSE(testing_support::FileExists(dir.File("Data/Seasons/Spring.gsf")));
    EXPECT_TRUE(Rows(page).empty());
    for (auto b : {CSeasonSettingsTab::kEditButton, CSeasonSettingsTab::kDeleteButton, CSeasonSettingsTab::kResetButton})
        EXPECT_FALSE(Up(page, b)) << b;
}

// Reset and Finish on a full disk: the save box names the season file, and
// the details show the season as the file still holds it.
TEST_F(SeasonPage, AFailedSaveIsReportedAndTheDetailsShowTheFile) {
    const struct {
        const char* what;
        // Reset needs a completed season and Finish an open one; otherwise the command would have
        // nothing to change, and a display that wrongly ran ahead of the file would go unnoticed.
        bool finishedBefore;
        int code;
    } cases[] = {
        {"reset of a completed season", true, CSeasonSettingsTab::kReset},
        {"finish of the first tournament", false, CSeasonSettingsTab::kFinish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeSeason("Spring", {2, 3});
        if (c.finishedBefore) {
            SeasonCommand s;
            ASSERT_EQ(1, s.LoadFromFile("Spring"));
            s.TournamentFinish();
            // The second tournament is selected explicitly so that both are completed before the
            // page opens.
            s.SelectTournament(1);
            s.TournamentFinish();
        }
        // The file's bytes, the tournament line and the button state are captured before the
        // command. After the failed save, all three must be the same.
        const std::string file = testing_support::ReadFile(dir.File("Data/Seasons/Spring.gsf"));
        CSeasonSettingsTab* page = OpenPage();
        const std::string tournament = Line(page, CSeasonSettingsTab::kTournamentLine);
        const bool finishUp = Up(page, CSeasonSettingsTab::kFinishButton);
        boxes.answerYes = true;
        // Emptied so that the count of one below covers just the boxes from this command.
        boxes.words.clear();
        {
            // The full disk lasts for this block alone. Send runs its frames inside it, so the
            // save fails there, while the file is read back under normal conditions.
            testing_support::ScopedDiskFull full;
            Send(page, c.code);
        }
        // Stops the test here if no box was recorded, since the next line reads element 0.
        ASSERT_EQ(boxes.words.size(), 1u);
        EXPECT_EQ(boxes.words[0], std::string(FormatString(24811, {"Spring.gsf"})));
        EXPECT_EQ(testing_support::ReadFile(dir.File("Data/Seasons/Spring.gsf")), file);
        EXPECT_EQ(Line(page, CSeasonSettingsTab::kTournamentLine), tournament);
        EXPECT_EQ(Up(page, CSeasonSettingsTab::kFinishButton), finishUp);
        // The page and the loaded season are removed by hand because SetUp and TearDown do not run
        // between the cases of a loop.
        app.RemoveAllChildren();
        SeasonCommand().RemoveAll();
    }
}

// A damaged season file is named once, set aside and not listed; the
// seasons that load are. One damaged after it was listed is named when it is
// chosen, and changes nothing.
TEST_F(SeasonPage, ADamagedSeasonIsNamedSetAsideAndNotListed) {
    // Clears the record of damaged files so that the box counts below do not depend on earlier
    // tests.
    CErrorCommand::ResetDamagedFiles();
    MakeSeason("Spring", {4});
    // The temporary stream closes at the end of the statement, so the contents are on disk before
    // the page opens.
    std::ofstream(dir.File("Data/Seasons/Broken.gsf"), std::ios::binary) << "not a season";
    CSeasonSettingsTab* page = OpenPage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(std::vector<std::string>{"Spring"}, Rows(page));
    EXPECT_NE(std::string::npos, Line(page, CSeasonSettingsTab::kTournamentLine).find("Event 3"));
    ASSERT_EQ(1u, boxes.words.size());
    EXPECT_NE(std::string::npos, boxes.words[0].find("Broken.gsf\" is damaged (it is not a season file)"))
        << boxes.words[0];
    EXPECT_NE(std::string::npos, boxes.words[0].find("Broken.gsf.bad")) << boxes.words[0];
    EXPECT_FALSE(testing_support::FileExists(dir.File("Data/Seasons/Broken.gsf")));
    EXPECT_EQ("not a season", testing_support::ReadFile(dir.File("Data/Seasons/Broken.gsf.bad")));
    Shot("season_page_damaged_file.png");

    // Spring is already in the list when its file is overwritten, so the damage can be found only
    // when the season is loaded for editing.
    std::ofstream(dir.File("Data/Seasons/Spring.gsf"), std::ios::binary | std::ios::trunc) << "damaged later";
    Send(page, CSeasonSettingsTab::kEdit);
    EXPECT_EQ(24419, boxes.texts.back());
    EXPECT_NE(APPSHELL_SEASON_EXISTING, screen->GetResult());
    // The list of boxes is not cleared in between, so the total of two means one report for each
    // damaged file, and index 1 is the later one.
    ASSERT_EQ(2u, boxes.words.size());
    EXPECT_NE(std::string::npos, boxes.words[1].find("Spring.gsf\" is damaged")) << boxes.words[1];
    // The damaged contents are kept under the new name byte for byte, so nothing is lost by
    // setting the file aside.
    EXPECT_EQ("damaged later", testing_support::ReadFile(dir.File("Data/Seasons/Spring.gsf.bad")));
}

}  // namespace
