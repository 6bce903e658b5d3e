// The caddie book over a real round: its pages, the notes kept per hole, the
// save question at close, the tips, and the overlay's messages.
#include <gtest/gtest.h>

#include <string>

#include "controls/Buttons.h"
#include "controls/TextControls.h"
#include "engine/BaseUtil.h"
#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/CourseData.h"
#include "engine/GolfCommand.h"
#include "engine/TextRes.h"
#include "hud/CaddieBookShell.h"
#include "hud/CourseNotes.h"
#include "hud/CourseNotesShell.h"
#include "hud/NotesOverheadView.h"
#include "hud/TipsTab.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "round/GameLevelShell.h"
#include "shell/AppStates.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the caddie book inside a started round with one human and one computer player. SetUp starts
// the round, builds a scratch install folder for the notes file and replaces the message box with
// a handler that records each text in asked and returns answer. A test may call WriteShipped
// first, then Open, and from there drives the pages with Post and Type. Results are read from the
// pages, from asked and from the notes file on disk. Open has to come before any use of book or
// notes.
class CaddieBook : public ::testing::Test, public hudtest::HudGame {
protected:
    // SetUp calls this rather than a constructor, so an override in a derived fixture takes
    // effect.
    virtual int FirstHole() const { return 1; }
    void SetUp() override {
        BootCourse(SCREENMODE_1024x768);
        settings->FirstHoleNumber(FirstHole());
        settings->CourseGuid(kernel.CourseManager()->GetCourseInfo(0)->GetGuid());
        AddHuman("Robin Tester");
        AddComputer();
        StartRound();
        AttachHud();
        hud->GotoState(HUDCODE_TURN_START);
        CShellManager().SetAppShell(&app);
        // The notes are written into a scratch install folder.
        install = dir.path() + "/game";
        ASSERT_TRUE(CreateDirectoryA(install.c_str(), nullptr));
        // Parents come before children in this list, because CreateDirectoryA makes only the last
        // folder of a path.
        for (const char* sub : {"/Data", "/Data/CaddieBook", "/Data/CaddieBook/Course Notes"})
            ASSERT_TRUE(CreateDirectoryA((install + sub).c_str(), nullptr));
        // The value is written before SetInstallDir, which is given no path of its own.
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", install));
        ASSERT_TRUE(SetInstallDir());
        // The handler captures this, so a test can change answer between two questions. TearDown
        // has to take the handler out again before the fixture is gone.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            asked.push_back(text);
            return answer;
        });
        CSoundCommand().TurnOn();
        // Drops the sounds logged while the round was starting, so a test counts only what it
        // plays itself.
        golfsim::ClearSoundLog();
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        if (book) app.RemoveChild(book);
        CShellManager().SetAppShell(nullptr);
        Shut();
    }
    std::string NotesFile() const { return install + "/Data/CaddieBook/Course Notes/Heathfield.crs"; }
    // Fills in the 18 descriptions and sets no notes, so any note found later was typed by the
    // test.
    void WriteShipped() {
        coursenotes::NotesBook shipped;
        for (int i = 0; i < 18; ++i) shipped.descriptions[i] = "Description of hole " + std::to_string(i + 1);
        ASSERT_TRUE(coursenotes::Save(NotesFile().c_str(), shipped));
    }
    void Open() {
        book = new CaddieBookShell(&app);
        // The game is set before the book is added and started, so the book has it when it opens.
        book->SetGame(0);
        app.AddChildAndStart(book);
        // This pointer belongs to the book and must not be used once the book is removed from app.
        notes = book->GetNotesPage();
        ASSERT_NE(notes, nullptr);
    }
    // One frame of the book: its state, then its pages.
    void Step(int state = 0) {
        if (state) book->PostState(state);
        book->PopState();
        book->Update();
    }
    // Calls GotoState directly, so the page handles the code at once and no Step is needed.
    void Post(TabShell* page, int code) { page->GotoState(code); }
    // Sets the text and then sends the edited code by hand, in that order, so the page finds the
    // new text when it handles the code.
    void Type(const char* text) { notes->GetEditor()->SetText(text); Post(notes, CADDIECMD_NOTES_EDITED); }
    // Minus one counts both as the waiting state and as the current one, since a close may have
    // been posted but not yet popped.
    bool Closed() { return book->PeekState() == -1 || book->GetState() == -1; }

    std::string install;
    std::vector<std::string> asked;
    int answer = IDYES;
    CaddieBookShell* book = nullptr;
    CourseNotesShell* notes = nullptr;
    // The folder comes from a base class, which is built before this member, so dir can be used
    // here.
    testing_support::ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
};

class CaddieBookOnHole7 : public CaddieBook {
protected:
    int FirstHole() const override { return 7; }
};

TEST_F(CaddieBookOnHole7, OpensOnThePairingsHoleWithMapAndCard) {
    WriteShipped();
    Open();
    EXPECT_EQ(notes->GetShownHole(), 7);
    // The shown hole and the game's hole are separate values: they agree on opening, and only the
    // shown one moves with the arrows.
    EXPECT_EQ(notes->GetGameHole(), 7);
    EXPECT_EQ(notes->GetDescriptionText(), "Description of hole 7");
    EXPECT_TRUE(notes->GetOverhead()->IsShown());
    EXPECT_EQ(notes->GetCardLine(1), "Hole 7");
    EXPECT_EQ(notes->GetCardLine(2), "Par 3");
    EXPECT_EQ(book->GetCurrentPage(), notes);
    Picture("caddie_book_notes");
    Post(notes, CADDIECMD_NEXT);
    EXPECT_EQ(notes->GetShownHole(), 8);
    EXPECT_FALSE(notes->GetOverhead()->IsShown()) << "the map shows only the pairing's hole";
    Post(notes, CADDIECMD_PREVIOUS);
    EXPECT_TRUE(notes->GetOverhead()->IsShown());
}

TEST_F(CaddieBook, ArrowsWrapToTipsAndBack) {
    Open();
    notes->ShowHole(1);
    Post(notes, CADDIECMD_PREVIOUS);
    EXPECT_EQ(notes->GetShownHole(), 18) << "before hole 1 is hole 18";
    Post(notes, CADDIECMD_NEXT);
    EXPECT_EQ(book->GetCurrentPage(), book->GetTipsPage()) << "after hole 18 come the tips";
    EXPECT_FALSE(notes->IsActive());
    Picture("caddie_book_tips");
    // Tip 3 plays its own recording, twice when clicked twice.
    Post(book->GetTipsPage(), TipsShell::kFirstTip + 3);
    Post(book->GetTipsPage(), TipsShell::kFirstTip + 3);
    int played = 0;
    // Each log entry that contains the file name adds one, so two clicks must leave two entries.
    for (const std::string& s : golfsim::SoundLog()) played += s.find("Tips\\HVN06.mp3") != std::string::npos;
    EXPECT_EQ(played, 2);
    // Puts the notes page on hole 4 first. Landing on 18 then proves that the way back from the
    // tips picks the hole, and does not just return to the one left behind.
    notes->ShowHole(4);
    Post(book->GetTipsPage(), CADDIECMD_PREVIOUS);
    EXPECT_EQ(book->GetCurrentPage(), notes);
    EXPECT_EQ(notes->GetShownHole(), 18) << "back from the tips lands on the last hole";
}

TEST_F(CaddieBook, NotesSurviveHoleChangesSaveAndReload) {
    WriteShipped();
    Open();
    notes->ShowHole(2);
    Type("Aim at the left bunker.");
    // Going to hole 3 and back makes the editor show the text kept for hole 2, not merely what was
    // typed into it.
    Post(notes, CADDIECMD_NEXT);
    Post(notes, CADDIECMD_PREVIOUS);
    CString text;
    notes->GetEditor()->GetText(text);
    EXPECT_STREQ(static_cast<const char*>(text), "Aim at the left bunker.");
    EXPECT_TRUE(notes->IsNotesChanged());
    Post(notes, CADDIECMD_SAVE);
    EXPECT_FALSE(notes->IsNotesChanged());

    coursenotes::NotesBook onDisk;
    ASSERT_EQ(coursenotes::Load(NotesFile().c_str(), &onDisk), coursenotes::LoadResult::Loaded);
    // The arrays count from 0, so hole 2 is notes[1] and hole 6 is descriptions[5].
    EXPECT_EQ(onDisk.notes[1], "Aim at the left bunker.");
    EXPECT_EQ(onDisk.descriptions[5], "Description of hole 6") << "descriptions are written back as read";

    Post(notes, CADDIECMD_CLOSE);
    EXPECT_TRUE(asked.empty()) << "nothing changed since the save: no question";
    EXPECT_TRUE(Closed());
}

TEST_F(CaddieBook, CloseAsksOnceAndNoWritesNothing) {
    WriteShipped();
    const std::string before = testing_support::ReadFile(NotesFile());
    Open();
    Type("Never saved");
    answer = IDNO;
    Post(notes, CADDIECMD_CLOSE);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(Closed());
    // Compares the whole file byte for byte, so even a rewrite with other contents would fail.
    EXPECT_EQ(testing_support::ReadFile(NotesFile()), before);
}

// A notes file that is there but damaged is named and set aside as ".bad";
// the notes start empty and the player's notes are saved. When it cannot be
// set aside it is never written over: the save fails, the book says so and
// stays open.
TEST_F(CaddieBook, DamagedFileIsSetAsideOrKeptAndTheBookStaysOpen) {
    // The length is given because the text holds zero bytes: 1 + 3 + 7 = 11. Without it the string
    // would end after the first byte.
    const std::string damaged("\x05\0\0\0garbage", 11);
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "cannot be set aside" : "set aside");
        CErrorCommand::ResetDamagedFiles();
        // Both passes share one fixture, so the list is emptied to let the counts below start from
        // zero.
        asked.clear();
        ASSERT_TRUE(testing_support::WriteFile(NotesFile(), damaged));
        const std::string aside = NotesFile() + ".bad";
        if (blocked) {
            // The first pass leaves a ".bad" file behind. It is replaced by a folder with a file
            // in it, which a rename can't overwrite, so the damaged file has to stay where it is.
            std::remove(aside.c_str());
            ASSERT_TRUE(CreateDirectoryA(aside.c_str(), nullptr));
            ASSERT_TRUE(testing_support::WriteFile(aside + "/x", "x"));
        }
        Open();
        // Opening the book is enough to report the damage; nothing has been typed or saved yet.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("Heathfield.crs\" is damaged (it ends early)"), std::string::npos)
            << asked[0];
        EXPECT_EQ(notes->IsLoadFailed(), blocked);
        Type("Important");
        answer = IDYES;
        if (blocked) {
            EXPECT_FALSE(book->CloseBook());
            ASSERT_EQ(asked.size(), 3u) << "the damage, the question, then the failure";
            EXPECT_FALSE(Closed());
            EXPECT_TRUE(notes->IsNotesChanged());
            EXPECT_EQ(testing_support::ReadFile(NotesFile()), damaged);
        } else {
            EXPECT_EQ(testing_support::ReadFile(aside), damaged);
            EXPECT_TRUE(book->CloseBook());
            coursenotes::NotesBook onDisk;
            ASSERT_EQ(coursenotes::Load(NotesFile().c_str(), &onDisk), coursenotes::LoadResult::Loaded);
            EXPECT_EQ(onDisk.notes[0], "Important");
        }
        app.RemoveChild(book);
        // Cleared so that TearDown does not remove the same book a second time if the next pass
        // stops before Open.
        book = nullptr;
    }
}

// The Save button on a disk that takes nothing: the box says so and the
// notes stay in the book, changed, for the next try.
TEST_F(CaddieBook, AFailedSaveIsToldAndTheNotesKept) {
    WriteShipped();
    const std::string before = testing_support::ReadFile(NotesFile());
    Open();
    Type("Keep left");
    asked.clear();
    {
        // Saves to this path fail only while this object lives. The inner block ends it, so the
        // second save below can succeed.
        testing_support::FailingSaves failing(testing_support::Absolute(NotesFile()));
        Post(notes, CADDIECMD_SAVE);
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], GetString(CaddieBookShell::kSaveFailed).str());
    EXPECT_TRUE(notes->IsNotesChanged());
    EXPECT_FALSE(Closed());
    EXPECT_EQ(testing_support::ReadFile(NotesFile()), before);
    Post(notes, CADDIECMD_SAVE);
    // Still one message, the one from the failed try: a save that works shows no box.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(notes->IsNotesChanged());
}

TEST_F(CaddieBook, NoFileStartsEmptyAndTheFirstSaveWritesAll36) {
    Open();
    EXPECT_FALSE(notes->IsLoadFailed());
    EXPECT_EQ(notes->GetDescriptionText(), "");
    Post(notes, CADDIECMD_SAVE);
    // This is 180 bytes in all, five for each of the 36 empty texts: 18 notes and 18 descriptions.
    EXPECT_EQ(testing_support::ReadFile(NotesFile()).size(), 144u + 36u);
}

TEST_F(CaddieBook, PointInfoFromTheMap) {
    Open();
    CGameCommand g;
    CHole* hole = g.GetHole(g.GetHoleNumber());
    ASSERT_NE(hole, nullptr);
    APosition pin = *hole->PinPosition();
    // Before the pointer reaches the map the cells describe the ball itself:
    // no way from it, its way to the pin, its lie.
    const std::string ballToPin = notes->GetCellText(4);
    EXPECT_FALSE(notes->GetCellText(3).empty());
    EXPECT_FALSE(ballToPin.empty());
    EXPECT_NE(ballToPin, "---");
    EXPECT_FALSE(notes->GetCellText(9).empty());
    // A yard is 36 units, so this point lies 360 units, or 10 yards, from the pin, which the cell
    // gives as 30 ft.
    notes->ShowPointInfo(APosition(pin.x + 36 * 10, pin.y, pin.z));
    EXPECT_EQ(notes->GetCellText(4), "30 ft");
    EXPECT_NE(notes->GetCellText(3), "---");
    EXPECT_FALSE(notes->GetCellText(9).empty());
    // Past 1000 yards (36000 units) a distance is not worth showing.
    notes->ShowPointInfo(APosition(pin.x, pin.y, pin.z + 36 * 1100));
    // The point is 1100 yards, or 39600 units, from the pin. The distance from the ball is over
    // the limit as well, so both cells show dashes.
    EXPECT_EQ(notes->GetCellText(3), "---");
    EXPECT_EQ(notes->GetCellText(4), "---");
    // Off the map the ball's own place is back.
    notes->ClearPointInfo();
    EXPECT_EQ(notes->GetCellText(4), ballToPin);
    EXPECT_EQ(notes->GetCellText(0), "Ball") << "headers stay";
    // Another hole has no ball on it: empty cells.
    ASSERT_GT(notes->GetLastHole(), 1);
    // Steps to the next hole and wraps at the end: with 18 holes, 1 becomes 2 and 18 becomes 1.
    // The check above rules out a single hole, where this would stay put.
    notes->ShowHole(notes->GetShownHole() % notes->GetLastHole() + 1);
    EXPECT_EQ(notes->GetCellText(4), "");
    EXPECT_EQ(notes->GetCellText(9), "");
}

TEST_F(CaddieBook, DoubleRequestQueuesOneBook) {
    GameLevelShell level;
    // Puts another state in the queue first, so the repeated requests are tried on a queue that is
    // not empty.
    app.PostState(APPSHELL_SAVE_GAME);
    level.ShowCaddieBook();
    level.ShowCaddieBook();
    level.ShowSaveReplay();
    level.ShowSaveReplay();
    int books = 0, replays = 0;
    // Looks through the whole queue, so a duplicate is found wherever it stands.
    for (int i = 0; i < app.GetQueueLength(); ++i) {
        books += app.GetQueuedAt(i) == APPSHELL_CADDIE_BOOK;
        replays += app.GetQueuedAt(i) == APPSHELL_SAVE_REPLAY;
    }
    EXPECT_EQ(books, 1);
    EXPECT_EQ(replays, 1);
}

}  // namespace
