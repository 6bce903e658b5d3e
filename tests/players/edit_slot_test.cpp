// Player edit slots: opening new and existing golfers, what commit and cancel
// leave on disk and in the golfer list, and names that cannot be file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "players/PlayerEditSlot.h"
#include "tests/players/InstallFolder.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TestSupport.h"


namespace {

// Gives each test a booted kernel on the install folder, an empty golfer list and closed edit
// slots, and collects the text of each message box in boxes. Which slots are open is kept per slot
// number outside any PlayerEditSlot object, so it is reset both before and after a test.
class EditSlotTest : public InstallFolder {
protected:
    void SetUp() override {
        InstallFolder::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the kernel would boot on a folder that was not set up.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(kernel.BootStrap(&messages));
        settings = kernel.GameSettings();
        ASSERT_NE(settings, nullptr);
        settings->FlushAvailablePlayers();
        PlayerEditSlot::ResetAll();
        // The handler answers at once, so no test waits on a box. It captures this, which is why
        // TearDown has to remove it before the fixture is destroyed.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        PlayerEditSlot::ResetAll();
        // TearDown also runs when SetUp stopped early, and settings is then still null.
        if (settings) settings->FlushAvailablePlayers();
    }

    // A folder has attributes too, so this is true for folders as well as files; the check for
    // "Players/Ca" relies on that.
    bool Exists(const std::string& rel) const {
        return GetFileAttributesA(Path(rel).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // A human golfer stored under its name.
    PlayerReference* Stored(const char* name, AbilityLevel level = ABILITY_AMATEUR) {
        // Goes into the list of available golfers below. The tests do not delete it, unlike the
        // career golfer, which is in no list.
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName(name);
        ref->GetPlayer()->SetAbilityLevel(level);
        // Saved before any edit, so a slot opened on the golfer has a file on disk to replace,
        // rename or leave alone. EXPECT is used because a fatal ASSERT cannot stand in a function
        // that returns a value.
        EXPECT_TRUE(ref->SaveFile());
        settings->GetAvailablePlayers()->Add(ref);
        return ref;
    }

    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(EditSlotTest, NewGolferWithoutTemplateIsAnUnnamedHumanWithARandomBallMark) {
    PlayerEditSlot slot;
    slot.Open(nullptr, 0, false);
    // Asked by number on the class, not on the slot object; opening slot 0 leaves slot 1 closed.
    EXPECT_TRUE(PlayerEditSlot::IsSlotOpen(0));
    EXPECT_FALSE(PlayerEditSlot::IsSlotOpen(1));
    EXPECT_TRUE(slot.IsNew());
    ASSERT_NE(slot.GetPlayer(), nullptr);
    CPlayer* p = slot.GetPlayer()->GetPlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlayerType(), PLAYERTYPE_HUMAN);
    EXPECT_STREQ(p->GetName(), "");
    // The colour is random, so only its range can be checked: the top byte must be clear, which
    // allows 0 to 0x00FFFFFF.
    EXPECT_EQ(p->GetBallMarkColor() & 0xFF000000u, 0u);
    // No return state was set, so Cancel hands back 0.
    EXPECT_EQ(slot.Cancel(), 0);
}

TEST_F(EditSlotTest, OpenMakesTheKindOfTheSlot) {
    // The career flag matters only in slot 0, where it turns PLAYERTYPE_HUMAN into
    // PLAYERTYPE_CAREER. Slot 1 gives PLAYERTYPE_12 and control method 0 with either flag.
    struct Case {
        int slot;
        bool career;
        unsigned char kind;
        unsigned long control;  // a person's new golfer can swing: the click meter
    } cases[] = {{0, false, PLAYERTYPE_HUMAN, 1024}, {0, true, PLAYERTYPE_CAREER, 1024}, {1, false, PLAYERTYPE_12, 0},
                 {1, true, PLAYERTYPE_12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " career " << c.career);
        PlayerEditSlot slot;
        slot.Open(nullptr, c.slot, c.career);
        EXPECT_TRUE(PlayerEditSlot::IsSlotOpen(c.slot));
        EXPECT_EQ(slot.GetPlayer()->GetPlayer()->GetPlayerType(), c.kind);
        EXPECT_EQ(slot.GetPlayer()->GetPlayer()->GetControlMethod(), c.control);
        // Closes the slot so that the next round can open the same number: rounds one and two both
        // use slot 0.
        slot.Cancel();
        EXPECT_FALSE(PlayerEditSlot::IsSlotOpen(c.slot));
    }
}

TEST_F(EditSlotTest, CommittedNewGolferIsListedWrittenAndBecomesTheTemplate) {
    PlayerEditSlot slot;
    slot.Open(nullptr, 0, false);
    // Returns the state held after the call, so passing 0 reads it without changing it. Commit and
    // Cancel return this same value to their caller.
    EXPECT_EQ(slot.SetReturnState(106), 106);
    EXPECT_EQ(slot.SetReturnState(0), 106) << "0 keeps the stored state";
    CPlayer* p = slot.GetPlayer()->GetPlayer();
    p->SetName("Avery");
    p->SetAbilityLevel(ABILITY_TOUR);
    p->SetTee(static_cast<TeeType>(3));
    EXPECT_EQ(slot.Commit(), 106);
    EXPECT_FALSE(PlayerEditSlot::IsSlotOpen(0));
    EXPECT_TRUE(Exists("Players/Avery.plr"));
    EXPECT_TRUE(Exists("Players/Defaults"));
    // Fatal on a wrong size, so GetAt(0) is not reached on an empty list.
    ASSERT_EQ(settings->GetAvailablePlayers()->GetSize(), 1);
    EXPECT_STREQ(settings->GetAvailablePlayers()->GetAt(0)->GetPlayer()->GetName(), "Avery");

    // The next new golfer starts as Avery did, without the name.
    PlayerEditSlot next;
    next.Open(nullptr, 0, false);
    CPlayer* q = next.GetPlayer()->GetPlayer();
    EXPECT_STREQ(q->GetName(), "");
    EXPECT_EQ(q->GetAbilityLevel(true), ABILITY_TOUR);
    EXPECT_EQ(static_cast<int>(q->GetTee(true)), 3);
    next.Cancel();
}

// The template is saved whole: a kill or a failure during its save keeps the old one.
TEST_F(EditSlotTest, TemplateSaveCutShortKeepsTheOldTemplate) {
    const std::string templateFile = Path("Players/Defaults");
    // Each call opens and commits slot 0 with its own local slot, so the same steps can run
    // normally, be killed partway or meet a failing save.
    auto commitNew = [this](const char* name) {
        PlayerEditSlot slot;
        slot.Open(nullptr, 0, false);
        slot.GetPlayer()->GetPlayer()->SetName(name);
        slot.Commit();
        return true;
    };
    // The template a first new golfer leaves.
    commitNew("First");
    const std::string old = testing_support::ReadFile(templateFile);
    // An empty baseline would let the later comparisons pass with no template on disk at all.
    ASSERT_FALSE(old.empty());

    // The commit runs in a child process that dies while saving the template. Its process id is
    // kept because the name of the scratch file it leaves is built from it.
    const pid_t child = testing_support::KilledDuringSave(templateFile, [&] { return commitNew("Killed"); });
    EXPECT_EQ(old, testing_support::ReadFile(templateFile));
    EXPECT_TRUE(Exists("Players/Killed.plr")) << "the golfer was saved before the template";
    // Exactly one scratch file is left, the template's; the golfer's own save had already
    // finished.
    EXPECT_EQ(1, platform::RemoveStaleSaveScratchFiles(GetInstallDir()));
    EXPECT_FALSE(Exists(testing_support::ScratchOf("Players/Defaults", child)));

    {
        // The fault lasts as long as this object, so the braces confine it to the one commit.
        testing_support::FailingSaves failing(templateFile);
        commitNew("Failed");
    }
    EXPECT_TRUE(Exists("Players/Failed.plr"));
    EXPECT_EQ(old, testing_support::ReadFile(templateFile));
    EXPECT_TRUE(boxes.empty()) << "the golfer was saved: nothing to tell";
}

// A damaged template is named and set aside; the new golfer starts from the
// built-in values.
TEST_F(EditSlotTest, DamagedTemplateIsNamedAndSetAside) {
    CErrorCommand::ResetDamagedFiles();
    // The length is given because the data ends in a NUL byte; built from the bare literal, the
    // string would stop after five bytes instead of six.
    ASSERT_TRUE(testing_support::WriteFile(Path("Players/Defaults"), std::string("VPLR\x02\0", 6)));
    PlayerEditSlot slot;
    slot.Open(nullptr, 0, false);
    CPlayer* p = slot.GetPlayer()->GetPlayer();
    EXPECT_EQ(p->GetPlayerType(), PLAYERTYPE_HUMAN);
    EXPECT_STREQ(p->GetName(), "");
    slot.Cancel();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("\"Players/Defaults\" is damaged (its golfer record is damaged)"), std::string::npos)
        << boxes[0];
    EXPECT_FALSE(Exists("Players/Defaults"));
    // The damaged bytes are kept unchanged under the new name, and the old name is free for a
    // fresh template.
    EXPECT_EQ(testing_support::ReadFile(Path("Players/Defaults.bad")), std::string("VPLR\x02\0", 6));
}

TEST_F(EditSlotTest, CancelledOrCareerNewGolfersLeaveNoListEntryOrTemplate) {
    PlayerEditSlot slot;
    slot.Open(nullptr, 0, false);
    slot.GetPlayer()->GetPlayer()->SetName("Ghost");
    slot.Cancel();
    EXPECT_FALSE(Exists("Players/Ghost.plr"));
    EXPECT_EQ(settings->GetAvailablePlayers()->GetSize(), 0);

    PlayerEditSlot career;
    career.Open(nullptr, 0, true);
    career.SetReturnState(188);
    // Fetched before the commit because the test needs the golfer afterwards, to delete it.
    PlayerReference* ref = career.GetPlayer();
    ref->GetPlayer()->SetName("Rookie");
    EXPECT_EQ(career.Commit(), 188);
    // A career golfer's file goes to Data/Career, not to Players, and it is not added to the
    // available golfers.
    EXPECT_TRUE(Exists("Data/Career/Rookie.plr"));
    EXPECT_FALSE(Exists("Players/Defaults")) << "a career golfer is no template";
    EXPECT_EQ(settings->GetAvailablePlayers()->GetSize(), 0);
    // The career golfer is in no list after the commit, so the test frees it itself.
    delete ref;
}

TEST_F(EditSlotTest, RenamedGolferLosesTheOldFileOnlyAfterTheNewOneIsWritten) {
    PlayerReference* ref = Stored("Blake");
    PlayerEditSlot slot;
    slot.Open(ref, 0, false);
    EXPECT_FALSE(slot.IsNew());
    // The slot edits the caller's own reference, not a copy, so changes made through ref are what
    // Commit writes.
    EXPECT_EQ(slot.GetPlayer(), ref);
    ref->GetPlayer()->SetName("Blair");
    slot.Commit();
    EXPECT_FALSE(Exists("Players/Blake.plr"));
    EXPECT_TRUE(Exists("Players/Blair.plr"));

    // Same name: the file is rewritten, not deleted.
    slot.Open(ref, 0, false);
    ref->GetPlayer()->SetAbilityLevel(ABILITY_MASTER);
    slot.Commit();
    ASSERT_TRUE(Exists("Players/Blair.plr"));
    // A fresh reference loaded from disk shows what the file holds, not what ref still has in
    // memory.
    PlayerReference check;
    ASSERT_TRUE(check.LoadFile("Players\\Blair.plr"));
    EXPECT_EQ(check.GetPlayer()->GetAbilityLevel(true), ABILITY_MASTER);
}

// A rename writes the golfer's new file and its ability file under the new
// name as one save: a kill or a failed save leaves the golfer whole under
// one name or the other, with its ability file beside it.
TEST_F(EditSlotTest, ARenameKilledOrFailingLeavesTheGolferWholeUnderOneName) {
    // The three points differ in whether the journal was written. Before that the rename never
    // happened; after it, the next start finishes the rename.
    enum class Fault { KilledBeforeTheGolfersFile, FailedGolfersFile, KilledAfterTheJournal };
    for (Fault fault : {Fault::KilledBeforeTheGolfersFile, Fault::FailedGolfersFile, Fault::KilledAfterTheJournal}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // All rounds share one install folder, so files of the previous round would otherwise
        // satisfy or spoil this round's checks.
        for (const char* f : {"Players/Blake.plr", "Players/Blair.plr", "Data/Ability/Blake.hal", "Data/Ability/Blair.hal"})
            std::remove(Path(f).c_str());
        settings->FlushAvailablePlayers();
        PlayerReference* ref = Stored("Blake");
        ASSERT_TRUE(testing_support::WriteFile(Path("Data/Ability/Blake.hal"), "Blake's swing"));
        boxes.clear();
        auto rename = [&] {
            PlayerEditSlot slot;
            slot.Open(ref, 0, false);
            ref->GetPlayer()->SetName("Blair");
            slot.Commit();
            return true;
        };
        if (fault == Fault::KilledBeforeTheGolfersFile) {
            // A killed rename runs in a child process, so neither the new name nor any message box
            // reaches this process.
            testing_support::KilledDuringSave(Path("Players/Blair.plr"), rename);
        } else if (fault == Fault::FailedGolfersFile) {
            testing_support::FailingSaves failing(Path("Players/Blair.plr"));
            rename();
            // The failing rename ran in this process and left the new name in memory, while the
            // file on disk is still Blake's.
            ref->GetPlayer()->SetName("Blake");
        } else {
            testing_support::KilledDuringGroupCommit(1, rename);
        }
        // The next start.
        platform::CompleteFileGroup(PlayerReference::RenameJournal(), root);
        platform::RemoveStaleSaveScratchFiles(GetInstallDir());
        const bool renamed = fault == Fault::KilledAfterTheJournal;
        EXPECT_EQ(renamed, Exists("Players/Blair.plr"));
        // An empty string here means the new ability file does not exist: it must not appear
        // without the golfer's file beside it.
        EXPECT_EQ(renamed ? "Blake's swing" : "", testing_support::ReadFile(Path("Data/Ability/Blair.hal")));
        // The old name is whole until the new one is: its files go after.
        EXPECT_TRUE(Exists("Players/Blake.plr"));
        EXPECT_EQ("Blake's swing", testing_support::ReadFile(Path("Data/Ability/Blake.hal")));
        // Only the failed save lives long enough to report itself; a killed process shows nothing.
        EXPECT_EQ(fault == Fault::FailedGolfersFile ? 1u : 0u, boxes.size());
        EXPECT_FALSE(Exists("GolferRename.jnl"));
    }
}

TEST_F(EditSlotTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    PlayerReference* ref = Stored("Casey");
    // Each name holds a path separator or a colon, or is empty. Joined to the folder unchecked,
    // "../Casey" would land outside Players and "Ca/sey" in a subfolder, which the two checks
    // after the loop look for.
    for (const char* bad : {"../Casey", "Ca/sey", "Ca\\sey", "C:sey", ""}) {
        SCOPED_TRACE(bad);
        boxes.clear();
        PlayerEditSlot slot;
        slot.Open(ref, 0, false);
        ref->GetPlayer()->SetName(bad);
        slot.Commit();
        EXPECT_TRUE(Exists("Players/Casey.plr")) << "the old file stays";
        EXPECT_EQ(boxes.size(), 1u) << "the failure is reported";
        // Puts back the name the file has, so the next round again opens a golfer that matches its
        // file.
        ref->GetPlayer()->SetName("Casey");
    }
    EXPECT_FALSE(Exists("Casey.plr"));
    EXPECT_FALSE(Exists("Players/Ca"));
}

TEST_F(EditSlotTest, CancelRestoresTheStoredGolferNameIncluded) {
    PlayerReference* ref = Stored("Dana", ABILITY_PROFESSIONAL);
    PlayerEditSlot slot;
    slot.Open(ref, 0, false);
    slot.SetReturnState(191);
    ref->GetPlayer()->SetName("Changed");
    ref->GetPlayer()->SetAbilityLevel(ABILITY_MASTER);
    // For an existing golfer, Cancel undoes the edits in the caller's own object, so ref stays
    // usable and shows the stored values again.
    EXPECT_EQ(slot.Cancel(), 191);
    EXPECT_STREQ(ref->GetPlayer()->GetName(), "Dana");
    EXPECT_EQ(ref->GetPlayer()->GetAbilityLevel(true), ABILITY_PROFESSIONAL);
    EXPECT_FALSE(Exists("Players/Changed.plr"));
}

TEST(GolferFileNames, OnlyOnePathComponentOfBoundedLengthBecomesAFileName) {
    struct Case {
        // Dots are refused only when they are the whole name as "." or "..", so "a..b" and "..."
        // pass. Separators, a colon, a control character such as the tab, and an empty name are
        // refused.
        std::string name;
        bool accepted;
    } cases[] = {
        {"Alex", true},           {"Mary Jo", true},          {std::string(31, 'a'), true},
        {"a..b", true},           {"...", true},
        {"", false},              {"..", false},              {".", false},
        {"a/b", false},           {"a\\b", false},            {"C:golfer", false},
        {"tab\there", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HumanPlayer p;
        p.SetName(c.name.c_str());
        CString file;
        p.MakeFileName(file);
        // MakeFileName signals a refused name by leaving the file name empty, so callers must test
        // for that before using it.
        EXPECT_EQ(!file.IsEmpty(), c.accepted);
        if (c.accepted) EXPECT_EQ(std::string(file), "Players\\" + c.name + ".plr");
    }
}

TEST(CheckedFormat, FillsMatchingArgumentsAndLeavesMismatchedFormatsUnfilled) {
    // A format is filled only if its specifiers match the arguments in number and kind; otherwise
    // the whole text comes back untouched. "[%5d|%-4s]" with 42 and "ab" pads to "[   42|ab  ]",
    // while "%d and %d" with one argument is not even half filled.
    struct Case {
        const char* format;
        std::vector<TextArg> args;
        const char* out;
    } cases[] = {
        {"Add %d more", {3}, "Add 3 more"},
        {"%s: %d%%", {"Alex", 5}, "Alex: 5%"},
        {"[%5d|%-4s]", {42, "ab"}, "[   42|ab  ]"},
        {"no specifiers", {}, "no specifiers"},
        {"%s needs text", {7}, "%s needs text"},
        {"%d needs a number", {"x"}, "%d needs a number"},
        {"%d and %d", {1}, "%d and %d"},
        {"%d", {1, 2}, "%d"},
        {"%n writes", {1}, "%n writes"},
        {"%ld long", {1}, "%ld long"},
        {"%99999d wide", {1}, "%99999d wide"},
        {"dangling %", {}, "dangling %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CString out;
        // The arguments are passed as a braced list, whose length is fixed where it is written, so
        // each count needs its own call. The default branch passes two; a case with three would
        // need a new branch.
        switch (c.args.size()) {
            case 0: out = FormatText(c.format, {}); break;
            case 1: out = FormatText(c.format, {c.args[0]}); break;
            default: out = FormatText(c.format, {c.args[0], c.args[1]}); break;
        }
        EXPECT_STREQ(out, c.out);
    }
    // The replacement wants text where the caller passes the number 2, so FormatString must return
    // it unfilled.
    textres::OverrideString(29242, "Add %s golfers");
    EXPECT_STREQ(FormatString(29242, {2}), "Add %s golfers") << "a text that does not match its use";
    // Restored before the last check, which shows that the same call fills in the 2 once the text
    // fits; the override would otherwise also reach later tests.
    textres::RestoreStrings();
    EXPECT_STREQ(FormatString(29242, {2}), "Please add 2 more golfer(s) to play this game.");
}

}  // namespace
