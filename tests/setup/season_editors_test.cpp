// The season schedule editor and the event editor over a headless
// application shell: OK and Cancel rules, and the rounds an event gets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/ComboBox.h"
#include "controls/ListBox.h"
#include "controls/TextControls.h"
#include "engine/BaseUtil.h"
#include "engine/SeasonCommand.h"
#include "libs/golfsim/season/SeasonStore.h"
#include "setup/EventEditor.h"
#include "setup/SeasonScheduleShell.h"
#include "setup/SeasonSelectionMemory.h"
#include "shell/AppStates.h"
#include "tests/setup/gamesetup_fixture.h"
#include "tests/support/TestSupport.h"

namespace {

using gamesetup_test::GameSetupFixture;

class SeasonEditors : public GameSetupFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because the folder and the application shell used below
        // come from it.
        GameSetupFixture::SetUp();
        // The selection memory is shared by its instances and outlives a test, so it is reset here
        // and again in TearDown.
        SeasonSelectionMemory::ResetForTest();
        ASSERT_EQ(0, mkdir(dir.File("Data").c_str(), 0755));
        ASSERT_EQ(0, mkdir(dir.File("Data/Seasons").c_str(), 0755));
        // A temporary SeasonCommand is enough, as its instances work on one shared current season.
        // This starts the test with none loaded.
        SeasonCommand().RemoveAll();
        // The random source is replaced by a constant 0, so the rounds drawn for an event are the
        // same on every run.
        CEventRoundShell::drawRandom = [](int) { return 0; };
    }
    void TearDown() override {
        // The screens go first, while the season they were opened on is still in memory.
        app.RemoveAllChildren();
        SeasonCommand().RemoveAll();
        SeasonSelectionMemory::ResetForTest();
        // The pointer is static and would stay replaced for later tests if it were not put back.
        CEventRoundShell::drawRandom = ::random;
        GameSetupFixture::TearDown();
    }
    std::string SeasonFile(const char* name) { return dir.File(std::string("Data/Seasons/") + name + ".gsf"); }

    // A saved season with one tournament per month given, of two rounds and
    // the given number of eligibility entries each.
    void MakeSeason(const char* name, std::initializer_list<int> months, int entries = 1) {
        // The season stays the current one after saving, so a test can open the schedule right
        // after this call without loading the file.
        SeasonCommand s;
        s.Create();
        s.Name(name);
        for (int m : months) {
            s.TournamentAdd();
            // The name carries the month, so tests can tell which tournament stands in a row:
            // month 5 gives "Event 5".
            s.TournamentName(("Event " + std::to_string(m)).c_str());
            s.TournamentDateMonth(m);
            for (int r = 0; r < 2; ++r) s.TournamentAddRoundReference(s.RoundAdd());
            // TournamentReplace returns the row to go on with, and the eligibility entries are
            // added to whichever tournament is selected.
            s.SelectTournament(s.TournamentReplace());
            // The entries get different values from 20 upwards, so none of them is a duplicate of
            // another.
            for (int e = 0; e < entries; ++e) s.TournamentAddEligibility(ENROLLTYPE(6), 20 + e, -1, EVENTTYPE(0));
        }
        // A failed ASSERT leaves only this helper; the calling test goes on after it.
        ASSERT_EQ(1, s.SaveToFile());
    }
    // Opens the schedule on the current season as the season page leaves it.
    CSeasonScheduleShell* OpenSchedule(int mode, bool select = true) {
        SeasonSelectionMemory sel;
        // With select false the memory is left exactly as the event editor or an earlier screen
        // set it, which is what coming back to the schedule needs.
        if (select && mode == SeasonSelectionMemory::SCHEDULE_EDIT_SEASON) sel.SelectSeason(0);
        // The mode is set before the screen is built, and it reaches the screen through the shared
        // memory, although sel itself is local to this helper.
        sel.SetScheduleMode(mode);
        auto* s = new CSeasonScheduleShell(&app);
        app.AddChildAndStart(s);
        return s;
    }
    template <typename Screen>
    void Step(Screen* s, int code) {
        // GotoState only hands over the code; PopState and Update act on it in the frames below.
        // Results are therefore checked after Step returns.
        s->GotoState(code);
        for (int i = 0; i < 2; ++i) {
            platform::AdvanceFrame();
            s->PopState();
            s->Update();
        }
    }
    // Sets the text directly, without key events. The editors read their fields on OK or on an
    // Apply call, so no finished edit is needed.
    static void Type(CEditTextShell* field, const char* text) { field->SetText(text); }
    static std::string Text(CEditTextShell* field) {
        CString t;
        field->GetText(t);
        return static_cast<const char*>(t);
    }
    // The event editor takes its tournament and mode from the selection memory, so a test fills
    // that memory before calling this.
    CEventRoundShell* OpenEvent() {
        auto* e = new CEventRoundShell(&app);
        app.AddChildAndStart(e);
        return e;
    }
};

TEST_F(SeasonEditors, OkRefusesAnEmptyNameAndAClashAndSavesOtherwise) {
    MakeSeason("Other", {3});
    // "Other" now exists only as a file, and a new season takes its place in memory. The clash
    // below is therefore found on disk.
    SeasonCommand().Create();
    CSeasonScheduleShell* s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_NEW_SEASON);
    Type(s->GetNameField(), "");
    EXPECT_FALSE(s->OnOK());
    // The boxes record the text number of each message shown, so the last entry tells why OK was
    // refused.
    EXPECT_EQ(29980, boxes.texts.back());
    Type(s->GetNameField(), "other");
    EXPECT_FALSE(s->OnOK()) << "names are compared without regard to case";
    EXPECT_EQ(29979, boxes.texts.back());
    Type(s->GetNameField(), "Summer");
    EXPECT_TRUE(s->OnOK());
    EXPECT_EQ(APPSHELL_GAME_SETUP, s->GetResult());
    EXPECT_TRUE(testing_support::FileExists(SeasonFile("Summer")));
    EXPECT_TRUE(testing_support::FileExists(SeasonFile("Other"))) << "the other season is kept";
    // A successful OK also clears the schedule mode, so the next visit does not start from an old
    // one.
    EXPECT_EQ(0, SeasonSelectionMemory().GetScheduleMode());
}

TEST_F(SeasonEditors, RenamingMovesTheFileAndTheSameNameSavesInPlace) {
    MakeSeason("Spring", {3});
    CSeasonScheduleShell* s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
    EXPECT_EQ("Spring", Text(s->GetNameField()));
    // The season's own file must not count as a clash when the name is unchanged.
    EXPECT_TRUE(s->OnOK());
    EXPECT_TRUE(testing_support::FileExists(SeasonFile("Spring")));
    app.RemoveAllChildren();
    // The season is loaded again before the second visit, which needs it as the current season.
    ASSERT_EQ(1, SeasonCommand().LoadFromFile("Spring"));
    s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
    Type(s->GetNameField(), "Autumn");
    EXPECT_TRUE(s->OnOK());
    EXPECT_FALSE(testing_support::FileExists(SeasonFile("Spring")));
    EXPECT_TRUE(testing_support::FileExists(SeasonFile("Autumn")));
}

// The season folder's file names as they stand on disk, sorted.
std::vector<std::string> SeasonFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted to make the comparison
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SeasonEditors, ARenamedSeasonIsWrittenBeforeItsOldFilesGo) {
    // Each case lists the whole folder expected after OK. A round file stays with its season when
    // the name is the same or differs only in case, and is gone after a real rename.
    const struct {
        const char* typed;
        std::vector<std::string> after;  // the season folder afterwards
    } cases[] = {
        {"Spring", {"Spring.gsf", "Spring.sav"}},
        {"SPRING", {"SPRING.gsf", "SPRING.sav"}},  // the same files, in the new case
        {"Autumn", {"Autumn.gsf"}},                // the old name's round left halfway goes with it
        {"Round 1..2", {"Round 1..2.gsf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The folder is made anew for each case, since files left by the previous one would spoil
        // the exact comparison.
        std::filesystem::remove_all(dir.File("Data/Seasons"));
        ASSERT_TRUE(std::filesystem::create_directory(dir.File("Data/Seasons")));
        MakeSeason("Spring", {3, 5});
        // The last four characters, ".gsf", are cut off and ".sav" put in their place. The
        // temporary stream closes at the end of the statement, so the file is complete before OK
        // runs.
        std::ofstream(SeasonFile("Spring").substr(0, SeasonFile("Spring").size() - 4) + ".sav") << "round";
        ASSERT_EQ(1, SeasonCommand().LoadFromFile("Spring"));
        CSeasonScheduleShell* s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
        Type(s->GetNameField(), c.typed);
        boxes.texts.clear();
        EXPECT_TRUE(s->OnOK());
        EXPECT_TRUE(boxes.texts.empty());
        // The full list is compared, so a leftover temporary file fails the test just like a
        // missing season.
        EXPECT_EQ(c.after, SeasonFolder(dir.File("Data/Seasons")));
        SeasonCommand check;
        ASSERT_EQ(1, check.LoadFromFile(c.typed));
        // The name stored inside the file must change too, not only the file's name.
        EXPECT_STREQ(c.typed, check.Name());
        EXPECT_EQ(2, check.NumTournaments());
        app.RemoveAllChildren();
    }
}

TEST_F(SeasonEditors, ARenameThatCannotBeWrittenKeepsTheSeasonUnderItsOldName) {
    MakeSeason("Spring", {3, 5});
    ASSERT_EQ(1, SeasonCommand().LoadFromFile("Spring"));
    CSeasonScheduleShell* s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
    Type(s->GetNameField(), "Autumn");
    {
        // The full disk lasts only for this block, so the checks and the load after it work on a
        // normal disk.
        testing_support::ScopedDiskFull full;
        EXPECT_TRUE(s->OnOK()) << "the screen still goes back to the game setup";
    }
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(29984, boxes.texts[0]);
    // The failed write must leave nothing behind under the new name.
    EXPECT_FALSE(testing_support::FileExists(SeasonFile("Autumn")));
    SeasonCommand check;
    ASSERT_EQ(1, check.LoadFromFile("Spring")) << "the season is still there under its old name";
    EXPECT_EQ(2, check.NumTournaments());
}

TEST_F(SeasonEditors, NamesWithDotsAreSeasonsAndNamesThatLeaveTheFolderAreRefusedWithTheReason) {
    SeasonCommand().Create();
    CSeasonScheduleShell* s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_NEW_SEASON);
    const struct {
        const char* typed;
        int box;  // 0: saved
    } cases[] = {{"..", 32150}, {".", 32150}, {"a/b", 32150}, {"a\\b", 32150}, {"C:x", 32150}, {"", 29980}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The list is cleared for each case, so the comparison also proves that exactly one box
        // appeared.
        boxes.texts.clear();
        Type(s->GetNameField(), c.typed);
        EXPECT_FALSE(s->OnOK());
        EXPECT_EQ(std::vector<int>{c.box}, boxes.texts);
    }
    // The same screen accepts a good name after six refusals. Dots inside a name are allowed; only
    // names made of one or two dots alone are refused here.
    Type(s->GetNameField(), "Tour ..2");
    EXPECT_TRUE(s->OnOK());
    EXPECT_TRUE(testing_support::FileExists(SeasonFile("Tour ..2")));
}

TEST_F(SeasonEditors, CancelAsksOnlyAfterAChange) {
    MakeSeason("Spring", {3, 5});
    CSeasonScheduleShell* s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
    const size_t before = boxes.texts.size();
    EXPECT_TRUE(s->OnCancel());
    EXPECT_EQ(before, boxes.texts.size()) << "no question without a change";
    EXPECT_EQ(APPSHELL_GAME_SETUP, s->GetResult());
    // Cancel drops the season from memory, which is why it is loaded again below for the second
    // half.
    EXPECT_FALSE(SeasonCommand().IsValidSeason()) << "the season leaves memory";
    EXPECT_TRUE(testing_support::FileExists(SeasonFile("Spring"))) << "and keeps its file";
    app.RemoveAllChildren();

    ASSERT_EQ(1, SeasonCommand().LoadFromFile("Spring"));
    s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
    // Remove the first tournament: the next one loses its eligibility entries.
    boxes.answerYes = true;
    s->GetList()->SetSelection(0, true);
    Step(s, CSeasonScheduleShell::kSelect);
    EXPECT_TRUE(s->EditButtonsShown());
    Step(s, CSeasonScheduleShell::kRemove);
    // The removed row was the selected one, so nothing is left to edit until another row is
    // selected.
    EXPECT_FALSE(s->EditButtonsShown());
    SeasonCommand check;
    ASSERT_EQ(1, check.NumTournaments());
    check.SelectTournament(0);
    EXPECT_STREQ("Event 5", check.TournamentName());
    // The removal serves as a probe: it returns 0 when there is no entry at that position.
    EXPECT_EQ(0, check.TournamentRemoveEligibility(0)) << "none left";
    boxes.answerYes = false;
    EXPECT_FALSE(s->OnCancel()) << "No keeps the screen";
    EXPECT_EQ(29993, boxes.texts.back());
    boxes.answerYes = true;
    EXPECT_TRUE(s->OnCancel());
}

// Removing the first tournament empties the eligibility list of the one that
// moves up, however long it is; removing another touches no other list.
TEST_F(SeasonEditors, RemovingTheFirstTournamentClearsAllEntriesOfTheNext) {
    // Each case starts with three tournaments. Removing row 0 with 3 entries each leaves {0, 3}:
    // the second lost its entries and the third kept them. Removing row 1 leaves {3, 3}.
    const struct {
        int row, entries;
        std::vector<size_t> left;  // entries of the remaining tournaments, in order
    } cases[] = {{0, 1, {0, 1}}, {0, 3, {0, 3}}, {0, 4, {0, 4}}, {1, 3, {3, 3}}, {2, 2, {2, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", " << c.entries << " entries");
        SeasonCommand().RemoveAll();
        MakeSeason("Spring", {3, 5, 7}, c.entries);
        CSeasonScheduleShell* s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
        boxes.answerYes = true;
        s->GetList()->SetSelection(c.row, true);
        Step(s, CSeasonScheduleShell::kSelect);
        Step(s, CSeasonScheduleShell::kRemove);
        // The record is read directly, so the entries can be counted without selecting or changing
        // a tournament.
        const SeasonRecord* r = season::Current().get();
        ASSERT_NE(nullptr, r);
        // The sizes must match before the loop, which uses the same index for both lists.
        ASSERT_EQ(c.left.size(), r->tournaments.size());
        for (size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(c.left[i], r->tournaments[i].eligibilities.size()) << "tournament " << i;
        EXPECT_EQ(2, s->GetList()->GetListInfo()->LineCount());
        app.RemoveAllChildren();
    }
}

TEST_F(SeasonEditors, AddAndEditHandOverToTheEventEditorWithTheTypedName) {
    MakeSeason("Spring", {3});
    {
        SeasonCommand s;
        s.SelectTournament(0);
        // The tournament is marked as begun in the shared season before the screen opens, so the
        // selection below meets one in progress.
        s.TournamentBegin();
    }
    CSeasonScheduleShell* s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
    s->GetList()->SetSelection(0, true);
    Step(s, CSeasonScheduleShell::kSelect);
    EXPECT_FALSE(s->EditButtonsShown()) << "a tournament in progress cannot be edited";
    Type(s->GetNameField(), "Renamed");
    Step(s, CSeasonScheduleShell::kAdd);
    EXPECT_EQ(APPSHELL_EVENT_ROUND_EDITOR, s->GetResult());
    SeasonSelectionMemory sel;
    // The typed name is not saved at this point. It travels through the selection memory, together
    // with the modified mark that makes a later Cancel ask.
    EXPECT_STREQ("Renamed", sel.GetName());
    EXPECT_TRUE(sel.IsModified());
    EXPECT_EQ(SeasonSelectionMemory::kNewTournament, sel.GetTournamentMode());
    // The season had one tournament, in row 0, so the new one is row 1. The -1 below means that
    // there is no original to replace.
    EXPECT_EQ(1, sel.GetTournament());
    EXPECT_EQ(-1, sel.GetOriginalTournament());
    app.RemoveAllChildren();
    // Back from the event editor the typed name shows again.
    s = OpenSchedule(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON, false);
    EXPECT_EQ("Renamed", Text(s->GetNameField()));
}

TEST_F(SeasonEditors, ANewEventOfEachTypeGetsItsRounds) {
    const struct {
        int type;
        int rounds;
        int typeOfPlay;
        int cutPlayers;  // of round 2
        int eligibility;
    } cases[] = {{0, 6, 1, 0, 0}, {1, 4, 1, 70, 2}, {2, 4, 1, 44, 2}, {3, 4, 3, 70, 2}};
    for (const auto& c : cases) {
        SeasonCommand().RemoveAll();
        SeasonCommand season;
        season.Create();
        SeasonSelectionMemory sel;
        sel.SelectSeason(0);
        sel.SetScheduleMode(SeasonSelectionMemory::SCHEDULE_NEW_SEASON);
        sel.SetTournamentMode(SeasonSelectionMemory::kNewTournament);
        // TournamentAdd returns the row of the new tournament, and the event editor finds it
        // through the memory.
        sel.SetTournament(season.TournamentAdd());
        sel.SetOriginalTournament(-1);
        CEventRoundShell* e = OpenEvent();
        e->GetEventTypeList()->SetSelection(c.type, true);
        // The selection alone is not enough; this step makes the editor act on the new type before
        // OK.
        Step(e, CEventRoundShell::kEventType);
        Type(e->GetSettingsPage()->GetNameField(), "");
        // February 2003 has 28 days, so day 30 is lowered to 28 instead of being refused. The year
        // is kept as two digits, 2003 becoming 3.
        Type(e->GetSettingsPage()->GetDateField(), "2-30-2003");
        ASSERT_TRUE(e->OnOK()) << c.type;
        // The result depends on the schedule mode: a new season returns here, an existing one in
        // the copy test below.
        EXPECT_EQ(APPSHELL_SEASON_NEW_FROM_EVENT, e->GetResult());
        SeasonCommand check;
        check.SelectTournament(0);
        EXPECT_STREQ("tournament", check.TournamentName()) << "empty name: the word in lower case";
        EXPECT_EQ(c.type, check.TournamentEventType());
        EXPECT_EQ(c.rounds, check.TournamentNumRounds()) << c.type;
        EXPECT_EQ(28, check.TournamentDateDay());
        EXPECT_EQ(2, check.TournamentDateMonth());
        EXPECT_EQ(3, check.TournamentDateYear());
        // Rounds of a tournament are counted from 1, and the reference leads to the round's place
        // in the season's list.
        for (int n = 1; n <= c.rounds; ++n) {
            check.SelectRound(check.TournamentRoundReference(n));
            EXPECT_EQ(c.typeOfPlay, check.RoundRulesTypeOfPlay()) << c.type;
            EXPECT_EQ(8398ul, check.RoundRulesOfPlay());
            EXPECT_EQ(c.eligibility, check.RoundUIEligibilitySelection());
        }
        // The cut belongs to round 2 alone.
        const SeasonRecord& r = *season::Current();
        for (int n = 1; n <= c.rounds; ++n)
            EXPECT_EQ(n == 2 ? c.cutPlayers : 0, r.rounds[static_cast<size_t>(check.TournamentRoundReference(n))].cutPlayers)
                << c.type << " round " << n;
        app.RemoveAllChildren();
    }
}

TEST_F(SeasonEditors, EditingACopyReplacesTheOriginalAndCancelKeepsIt) {
    MakeSeason("Spring", {3, 5});
    // Edit the March event: a working copy, made six rounds (type 0), moved to July.
    auto edit = [&](int row) {
        SeasonCommand s;
        SeasonSelectionMemory sel;
        sel.SelectSeason(0);
        sel.SetScheduleMode(SeasonSelectionMemory::SCHEDULE_EDIT_SEASON);
        sel.SetTournamentMode(SeasonSelectionMemory::kEditCopy);
        // The original has to be selected before TournamentCopy, which copies the selected
        // tournament. Its row is remembered so that OK can replace it.
        s.SelectTournament(row);
        sel.SetOriginalTournament(row);
        sel.SetTournament(s.TournamentCopy());
        sel.SetRound(s.TournamentRoundReference(1));
    };
    edit(0);
    CEventRoundShell* e = OpenEvent();
    EXPECT_EQ("Event 3", std::string(static_cast<const char*>(e->GetSettingsPage()->GetTournamentNameText())));
    EXPECT_TRUE(e->OnCancel());
    EXPECT_EQ(APPSHELL_SEASON_EXISTING_FROM_EVENT, e->GetResult());
    app.RemoveAllChildren();
    // Without the cleanup in Cancel there would be three: the two originals and the working copy.
    EXPECT_EQ(2, SeasonCommand().NumTournaments()) << "Cancel removes only the copy";

    // A new copy is needed, because Cancel took the first one away.
    edit(0);
    e = OpenEvent();
    e->GetEventTypeList()->SetSelection(0, true);
    Step(e, CEventRoundShell::kEventType);
    Type(e->GetSettingsPage()->GetNameField(), "July Open");
    // Moving the event from March to July puts it after the May event, so its row changes as well
    // as its date.
    Type(e->GetSettingsPage()->GetDateField(), "7/4/03");
    ASSERT_TRUE(e->OnOK());
    SeasonSelectionMemory sel;
    EXPECT_EQ(1, sel.GetTournament()) << "after the original went, the edited one is second";
    EXPECT_EQ(0, sel.GetTournamentMode());
    SeasonCommand check;
    // OK must leave one event for the original and its copy together, so the count is still two.
    ASSERT_EQ(2, check.NumTournaments());
    check.SelectTournament(0);
    EXPECT_STREQ("Event 5", check.TournamentName());
    check.SelectTournament(1);
    EXPECT_STREQ("July Open", check.TournamentName());
    EXPECT_EQ(6, check.TournamentNumRounds());
    EXPECT_EQ(4, check.TournamentDateDay());
    EXPECT_EQ(7, check.TournamentDateMonth());
}

TEST_F(SeasonEditors, SettingsPageDateAndPurseFields) {
    SeasonCommand season;
    season.Create();
    SeasonSelectionMemory sel;
    sel.SelectSeason(0);
    sel.SetScheduleMode(SeasonSelectionMemory::SCHEDULE_NEW_SEASON);
    sel.SetTournamentMode(SeasonSelectionMemory::kNewTournament);
    sel.SetTournament(season.TournamentAdd());
    CEventRoundShell* e = OpenEvent();
    SettingsTab* page = e->GetSettingsPage();
    e->GetEventTypeList()->SetSelection(2, true);
    Step(e, CEventRoundShell::kEventType);
    // Choosing the event type fills in a default purse on the page.
    EXPECT_EQ("$6,000,000", Text(page->GetPurseField()));
    EXPECT_EQ(0, SeasonCommand().TournamentPrizesPurse()) << "the tournament changes only on edit or OK";
    EXPECT_EQ(2, e->GetAdvancedPage()->GetCutChoice());
    Type(page->GetPurseField(), "1234567890");
    EXPECT_FALSE(page->ApplyPurse()) << "ten digits";
    // A refused purse does not keep the typed text; the field falls back to $0.
    EXPECT_EQ("$0", Text(page->GetPurseField()));
    // Nine digits is the longest amount accepted here, and its largest value still fits an int.
    Type(page->GetPurseField(), "999999999");
    EXPECT_TRUE(page->ApplyPurse());
    SeasonCommand check;
    check.SelectTournament(0);
    EXPECT_EQ(999999999, check.TournamentPrizesPurse());
    // Two numbers do not make a date, so there is nothing to correct and the edit is refused.
    Type(page->GetDateField(), "12/03");
    const size_t boxesBefore = boxes.texts.size();
    EXPECT_FALSE(page->ApplyDate());
    EXPECT_EQ(boxesBefore, boxes.texts.size()) << "refused without a message";
    // The locale is fixed for the rest of the test, because the checks below expect month, day and
    // year in that order.
    testing_support::ScopedEnv cLocale("LC_ALL", "C");
    // Values out of range are pulled back to the nearest valid one: month 13 becomes 12 and day 45
    // becomes 31. Spaces serve as separators too, and the field is then rewritten with slashes.
    Type(page->GetDateField(), "13 45 99");
    EXPECT_TRUE(page->ApplyDate());
    EXPECT_EQ(31, check.TournamentDateDay());
    EXPECT_EQ(12, check.TournamentDateMonth());
    EXPECT_EQ(99, check.TournamentDateYear());
    EXPECT_EQ("12/31/99", Text(page->GetDateField()));
    // Changing the type again must replace the choices made by type 2, whose cut choice was 2.
    e->GetEventTypeList()->SetSelection(0, true);
    Step(e, CEventRoundShell::kEventType);
    AdvancedTab* adv = e->GetAdvancedPage();
    EXPECT_EQ(0, adv->GetCutChoice());
    EXPECT_EQ(0, adv->GetEligibilityChoice());
    EXPECT_EQ(2, adv->GetConditionsChoice());
    EXPECT_EQ(0, adv->GetPinsChoice());
    Step(e, CEventRoundShell::kAdvancedPage);
    EXPECT_EQ(1, e->GetShownPage());
    // For event type 0 the first two lists are locked, while the third can still be changed.
    EXPECT_TRUE(adv->GetList(0)->CAnimatedControlShell::IsDisabled());
    EXPECT_TRUE(adv->GetList(1)->CAnimatedControlShell::IsDisabled());
    EXPECT_FALSE(adv->GetList(2)->CAnimatedControlShell::IsDisabled());
    // Just one of the two pages is active after the switch, so the settings page must have been
    // deactivated.
    EXPECT_TRUE(adv->IsActive());
    EXPECT_FALSE(page->IsActive());
}

}  // namespace
