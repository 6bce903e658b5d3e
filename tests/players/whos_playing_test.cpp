// Who's playing over the demo golfers: choosing two people and two computer
// golfers, the results forward and back, the Play Now check, and the counts
// of ValidateSelectedPlayers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "controls/CycleText.h"
#include "controls/ListBox.h"
#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/TextRes.h"
#include "platform/framebuffer.h"
#include "platform/registry.h"
#include "players/PlayerEditSlot.h"
#include "players/PlayerTypeText.h"
#include "players/SelectedPlayers.h"
#include "players/WhosPlayingShell.h"
#include "results/RecordBookShell.h"
#include "shell/AppStates.h"
#include "tests/players/GolferScreenFixture.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Drives the golfer selection screen through its states by hand and checks the chosen golfers, the
// panel, the message boxes and the result that names the next screen. Open starts a shell in the
// app, Add takes a golfer from the available list into the game, and the tests then read the
// selection from settings, which outlives the screen. A test that needs a second screen removes
// the first with app.RemoveAllChildren and uses the pointer from the new Open. The mouse tests
// send real button messages instead and run Update afterwards. The two plain tests at the end
// check label texts without a screen.
class WhosPlayingTest : public GolferScreenFixture {
protected:
    WhosPlayingTest() : GolferScreenFixture(PLAYGOLF_STANDARD, 1) {}


    // The app holds the shell once it is added; the tests drop it with app.RemoveAllChildren and
    // do not delete it themselves.
    CWhosPlayingShell* Open() {
        auto* s = new CWhosPlayingShell(&app);
        app.AddChildAndStart(s);
        return s;
    }
    // Gives the index of the first golfer with this name, or -1. Callers use the index as a list
    // box line too, so the array and the list must keep the same order. Look it up again after the
    // lists change instead of keeping an old value.
    int AvailableLine(CWhosPlayingShell* s, const char* name) {
        PlayerReference::Array* a = s->GetAvailablePlayers();
        for (int i = 0; i < a->GetSize(); ++i)
            if (std::string(a->GetAt(i)->GetPlayer()->GetName()) == name) return i;
        return -1;
    }
    // Selects the golfer in the available list as a click would, then adds it.
    void Add(CWhosPlayingShell* s, const char* name) {
        int line = AvailableLine(s, name);
        // A failed ASSERT returns from this helper only; the calling test runs on without the
        // golfer.
        ASSERT_GE(line, 0) << name;
        // The selection alone does not bring the golfer to the panel: the two states after it are
        // entered by hand, because no Update runs here. kAdd then works on the golfer shown.
        s->GetAvailableList()->SetSelection(line, true);
        s->GotoState(CPlayerSelectShell::kAvailableList);
        s->GotoState(CPlayerSelectShell::kShowSelection);  // posted by the selection
        // Compared before kAdd, while line still indexes the array it was looked up in.
        EXPECT_EQ(s->GetShownGolfer(), s->GetAvailablePlayers()->GetAt(line));
        s->GotoState(CPlayerSelectShell::kAdd);
    }
    // Saves the screen as a PNG in the test's folder, or in the folder named by
    // VO_KEEP_SCREENSHOTS when that is set. The animations are updated first so that the picture
    // shows the present state.
    void Shot(const char* name) {
        Animator* animator = CAnimationCommand().GetAnimator();
        animator->UpdateAnimations();
        std::string path = dir.File(name);
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name;
        ASSERT_TRUE(Picture().SavePng(path));
    }
};

TEST_F(WhosPlayingTest, TwoPeopleAndTwoComputerGolfersGoOnToTheCourseSettings) {
    CWhosPlayingShell* s = Open();
    EXPECT_FALSE(s->IsPanelShown()) << "nothing chosen yet";
    Shot("whos_playing_empty.png");
    for (const char* name : {"Alex", "Morgan", "Hartley", "Okafor"}) Add(s, name);
    ASSERT_EQ(settings->GetSelectedPlayers()->GetSize(), 4);
    EXPECT_EQ(s->GetGameList()->GetLineCount(), 4);
    EXPECT_EQ(s->GetGameList()->GetLineMark(0), 1) << "human icon";
    EXPECT_EQ(s->GetGameList()->GetLineMark(3), 0) << "computer icon";
    EXPECT_TRUE(s->IsPanelShown());
    EXPECT_TRUE(s->IsRemoveEnabled());
    EXPECT_FALSE(s->IsAddEnabled());
    Shot("whos_playing.png");

    // OnOK reports acceptance by its return value; the screen to go to next is read from
    // GetResult.
    EXPECT_TRUE(s->OnOK());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(s->GetResult(), APPSHELL_COURSE_SETTINGS);
}

// A format played against the others is refused for a golfer alone, with
// the number of golfers to add; one a golfer plays alone is not.
TEST_F(WhosPlayingTest, AFormatAgainstOthersNeedsItsSmallestGroup) {
    // accepted is the expected return value of OnOK for this format and these golfers.
    struct Case {
        const char* what;
        int typeOfPlay;
        std::vector<const char*> golfers;
        bool accepted;
    };
    // The same formats appear with one golfer and with two, so a refusal is shown to come from the
    // number of golfers and not from the format itself.
    const Case cases[] = {
        {"stroke play alone", TOP_DEFAULT, {"Alex"}, true},
        {"stableford alone", TOP_FORMAT_3, {"Alex"}, true},
        {"skins alone", TOP_SKINS, {"Alex"}, false},
        {"match play alone", TOP_FORMAT_2, {"Alex"}, false},
        {"Nassau alone", TOP_FORMAT_9, {"Alex"}, false},
        {"skins of two", TOP_SKINS, {"Alex", "Hartley"}, true},
        {"match play of two", TOP_FORMAT_2, {"Alex", "Morgan"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->TypeOfPlay(c.typeOfPlay);
        // The selection lives in settings and outlasts the screen of the case before. It is
        // emptied before and after the available golfers are loaded, so that each case starts with
        // nobody chosen.
        settings->FlushSelectedPlayers();
        settings->LoadAvailablePlayers();
        settings->FlushSelectedPlayers();
        CWhosPlayingShell* s = Open();
        for (const char* name : c.golfers) Add(s, name);
        // Cleared after the golfers are added, so that only boxes raised by OnOK are compared.
        boxes.clear();
        EXPECT_EQ(s->OnOK(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(s->GetResult(), APPSHELL_COURSE_SETTINGS);
        } else {
            // The 1 is the number of golfers still to add: the refused cases have one golfer, and
            // the same formats accept two, so 2 - 1 = 1.
            EXPECT_EQ(boxes, std::vector<std::string>{std::string(FormatString(29242, {1}))});
        }
        app.RemoveAllChildren();
    }
}

TEST_F(WhosPlayingTest, BackLeadsToGameSetupAndCancelToTheMainMenu) {
    CWhosPlayingShell* s = Open();
    EXPECT_TRUE(s->OnBack());
    EXPECT_EQ(s->GetResult(), APPSHELL_GAME_SETUP);
    app.RemoveAllChildren();
    // Cancel gets a fresh screen, so the result read below cannot be left over from Back.
    s = Open();
    EXPECT_TRUE(s->OnCancel());
    EXPECT_EQ(s->GetResult(), APPSHELL_MAIN_MENU);
}

TEST_F(WhosPlayingTest, KindIconTogglesTheGolferAndRewritesItsFile) {
    CWhosPlayingShell* s = Open();
    Add(s, "Sam");
    // The kind cycle acts on the golfer shown, so Sam has to be the game's current line before it
    // is turned.
    ASSERT_EQ(s->GetGameIndex(), 0);
    // NextText only moves the control; entering kKindCycle is what applies the new kind to the
    // golfer.
    s->GetKindCycle()->NextText();
    s->GotoState(CPlayerSelectShell::kKindCycle);
    CPlayer* p = settings->GetSelectedPlayers()->GetAt(0)->GetPlayer();
    EXPECT_TRUE(p->IsAIGolfer());
    EXPECT_EQ(s->GetGameList()->GetLineMark(0), 0);
    // Loaded into a separate reference, so the kind checked comes from the file on disk and not
    // from the golfer in memory.
    PlayerReference stored;
    ASSERT_TRUE(stored.LoadFile("Players\\Sam.plr"));
    EXPECT_EQ(stored.GetPlayer()->GetPlayerType(), PLAYERTYPE_COMPUTER);
}

// The mouse on the game list's H/C icon: a click switches the golfer
// between person and computer; a double click there leaves it in the game.
TEST_F(WhosPlayingTest, TheKindIconAnswersTheMouse) {
    CWhosPlayingShell* s = Open();
    Add(s, "Sam");
    ASSERT_EQ(s->GetGameIndex(), 0);
    const POINT icon = s->GetGameList()->GetIconOrigin();
    // Sends one mouse message 8 pixels right of and below the icon's origin, then runs four
    // updates so that what the click sets off is finished before anything is checked.
    auto mouse = [&](uint32_t message, uint32_t flags) {
        MouseInput m{message, flags, 0, PackedPoint{static_cast<int>(icon.x) + 8, static_cast<int>(icon.y) + 8}};
        s->OnMouse(&m);
        for (int i = 0; i < 4; ++i) s->Update();
    };
    // Looks the golfer up on each use, so no CPlayer pointer is kept across a change of kind.
    auto sam = [&] { return settings->GetSelectedPlayers()->GetAt(0)->GetPlayer(); };
    mouse(WM_LBUTTONDOWN, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 0);
    ASSERT_EQ(settings->GetSelectedPlayers()->GetSize(), 1);
    EXPECT_TRUE(sam()->IsAIGolfer()) << "a click on the icon makes the person a computer golfer";
    EXPECT_EQ(s->GetGameList()->GetLineMark(0), 0) << "computer icon";
    // Windows delivers a double click as down, up, double click, up. Sam is a computer golfer
    // here: the first down and up make him a person, and the double click message must neither
    // switch him back nor take him out of the game. He ends as a person with mark 1.
    mouse(WM_LBUTTONDOWN, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 0);
    mouse(WM_LBUTTONDBLCLK, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 0);
    ASSERT_EQ(settings->GetSelectedPlayers()->GetSize(), 1) << "a double click on the icon keeps the golfer";
    EXPECT_FALSE(sam()->IsAIGolfer()) << "its first click switched it back";
    EXPECT_EQ(s->GetGameList()->GetLineMark(0), 1) << "human icon";
}

// Four golfers: clicks and double clicks on the icons of one line after
// another. After each, the clicked line's icon (the mark and the picture
// drawn) and the panel's kind agree with the golfer's kind.
TEST_F(WhosPlayingTest, EachIconFollowsItsGolfersKind) {
    CWhosPlayingShell* s = Open();
    for (const char* name : {"Alex", "Morgan", "Hartley", "Okafor"}) Add(s, name);
    ASSERT_EQ(s->GetGameList()->GetLineCount(), 4);
    const POINT icon = s->GetGameList()->GetIconOrigin();
    auto mouse = [&](int line, uint32_t message, uint32_t flags) {
        MouseInput m{message, flags, 0,
                     PackedPoint{static_cast<int>(icon.x) + 8, static_cast<int>(icon.y) + 8 + 19 * line}};
        s->OnMouse(&m);
        for (int i = 0; i < 4; ++i) s->Update();
    };
    auto click = [&](int line) {
        mouse(line, WM_LBUTTONDOWN, MK_LBUTTON);
        mouse(line, WM_LBUTTONUP, 0);
    };
    // A double click contains a whole single click, so the line also receives that click's effect.
    auto doubleClick = [&](int line) {
        click(line);
        mouse(line, WM_LBUTTONDBLCLK, MK_LBUTTON);
        mouse(line, WM_LBUTTONUP, 0);
    };
    struct Step {
        const char* what;
        int line;
        bool twice;
    };
    // The steps hit one line twice in a row, move between lines and mix single with double clicks,
    // so an icon drawn for the wrong line or left from an earlier step would show up.
    const Step steps[] = {{"click Hartley", 2, false},        {"click Okafor", 3, false},
                          {"click Okafor again", 3, false},   {"click Alex", 0, false},
                          {"double click Hartley", 2, true},  {"double click Morgan", 1, true},
                          {"click Hartley", 2, false}};
    for (const Step& step : steps) {
        step.twice ? doubleClick(step.line) : click(step.line);
        ASSERT_EQ(settings->GetSelectedPlayers()->GetSize(), 4) << step.what;
        // All four lines are checked after each step, since a click on one line must leave the
        // icons of the others in agreement with their golfers too.
        for (int line = 0; line < 4; ++line) {
            CPlayer* p = settings->GetSelectedPlayers()->GetAt(line)->GetPlayer();
            // Taken from the golfer as he is now. The test asks for agreement between golfer and
            // icons; it does not fix which kind a step must lead to.
            const int human = p->IsAIGolfer() ? 0 : 1;
            EXPECT_EQ(s->GetGameList()->GetLineMark(line), human) << step.what << ": " << p->GetName() << "'s mark";
            // The slot state runs opposite to the mark: a person has mark 1 and slot state 0, a
            // computer golfer mark 0 and slot state 1.
            EXPECT_EQ(s->GetGameList()->GetSlotState(line), human ? 0 : 1)
                << step.what << ": " << p->GetName() << "'s icon";
        }
        // A click on an icon also makes its line the current one, so the panel must now show that
        // golfer.
        EXPECT_EQ(s->GetGameIndex(), step.line) << step.what;
        CPlayer* shown = s->GetShownGolfer()->GetPlayer();
        // The kind cycle counts like the slot state: 0 for a person, 1 for a computer golfer.
        EXPECT_EQ(s->GetKindCycle()->GetIndex(), shown->IsAIGolfer() ? 1 : 0) << step.what << ": Kind";
    }
}

// Back from a pro's video, the screen shows that pro again, not the first
// golfer of the game.
TEST_F(WhosPlayingTest, AfterTheProVideoThePlayersGolferIsShownAgain) {
    CWhosPlayingShell* s = Open();
    Add(s, "Alex");
    const int line = AvailableLine(s, "Hartley");
    ASSERT_GE(line, 0);
    // Hartley is shown but not added. The game holds only Alex, which lets the test tell the
    // remembered golfer from the first golfer of the game.
    s->GetAvailableList()->SetSelection(line, true);
    s->GotoState(CPlayerSelectShell::kAvailableList);
    s->GotoState(CPlayerSelectShell::kShowSelection);
    s->GotoState(CPlayerSelectShell::kProVideo);
    ASSERT_EQ(s->GetResult(), APPSHELL_PRO_VIDEO);
    // The file name is read through the class and not through this screen, so it can be asked for
    // after the screen has gone.
    EXPECT_EQ(std::string(CPlayerSelectShell::GetProVideoFile()), "data\\Videos\\Hartley.mpg");
    app.RemoveAllChildren();
    s = Open();
    // The new screen picks its golfer while it is updated, so it gets a few rounds before the
    // checks.
    for (int i = 0; i < 4; ++i) app.Update();
    ASSERT_NE(s->GetShownGolfer(), nullptr);
    EXPECT_STREQ(s->GetShownGolfer()->GetPlayer()->GetName(), "Hartley");
    // -1 means no line of the game list is current, since Hartley comes from the available list.
    EXPECT_EQ(s->GetGameIndex(), -1);
    EXPECT_EQ(s->GetAvailableList()->GetSelection(0), AvailableLine(s, "Hartley")) << "its line chosen";
    EXPECT_TRUE(s->IsAddEnabled());
    // Only once: the screen after that opens as usual.
    app.RemoveAllChildren();
    // Alex is still in the settings' selection, so with nothing left to return to, the screen
    // falls back to the first golfer of the game.
    s = Open();
    for (int i = 0; i < 4; ++i) app.Update();
    ASSERT_NE(s->GetShownGolfer(), nullptr);
    EXPECT_STREQ(s->GetShownGolfer()->GetPlayer()->GetName(), "Alex");
}

// A change on the panel that cannot be written names the golfer's file.
TEST_F(WhosPlayingTest, AGolferThatCannotBeWrittenIsNamed) {
    CWhosPlayingShell* s = Open();
    Add(s, "Sam");
    // Kept to show that a failed write leaves the old file whole, neither emptied nor cut short.
    const std::string before = testing_support::ReadFile(root + "/Players/Sam.plr");
    boxes.clear();
    {
        // Writing fails only while this object lives, so the block holds nothing but the call
        // under test.
        testing_support::ScopedDiskFull full;
        s->ApplyInfoChanges();
    }
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(FormatString(24811, {"Players/Sam.plr"}))});
    EXPECT_EQ(testing_support::ReadFile(root + "/Players/Sam.plr"), before);
}

TEST_F(WhosPlayingTest, RemoteGolferIsNeverWrittenToALocalFile) {
    CWhosPlayingShell* s = Open();
    Add(s, "Alex");
    CPlayer* p = settings->GetSelectedPlayers()->GetAt(0)->GetPlayer();
    std::string before = testing_support::ReadFile(root + "/Players/Alex.plr");
    p->SetRemote(true);
    // The level is changed so that the file would differ from the copy in before if anything wrote
    // it.
    p->SetAbilityLevel(ABILITY_MASTER);
    // Saving is tried both directly and through the screen's own ApplyInfoChanges; neither may
    // touch the file.
    EXPECT_FALSE(PlayerReference::SavePlayer(settings->GetSelectedPlayers()->GetAt(0)));
    s->ApplyInfoChanges();
    EXPECT_EQ(testing_support::ReadFile(root + "/Players/Alex.plr"), before);
    p->SetRemote(false);
}

// A golfer's record (a peer's, in a network game) names its picture: only a
// bare name of the players folder is looked at, anything else shows the
// generic picture.
TEST_F(WhosPlayingTest, TheMugShotIsABareNameOfThePlayersFolder) {
    CWhosPlayingShell* s = Open();
    const int line = AvailableLine(s, "Alex");
    ASSERT_GE(line, 0);
    CPlayer* alex = s->GetAvailablePlayers()->GetAt(line)->GetPlayer();
    // A file of the install folder, outside its players folder.
    const std::string name = "outside-" + std::to_string(getpid()) + ".dds";
    const std::string file = std::string(GetInstallDir()) + name;
    std::filesystem::create_directories(std::string(GetInstallDir()) + "data/players");
    ASSERT_TRUE(testing_support::WriteFile(file, "x"));
    // Counted from data\players, two steps up lead to the install folder, so the name points at
    // the file just written there.
    const std::string outside = "..\\..\\" + name;
    alex->SetMugShot(outside.c_str());
    s->GetAvailableList()->SetSelection(line, true);
    s->GotoState(CPlayerSelectShell::kAvailableList);
    s->GotoState(CPlayerSelectShell::kShowSelection);
    // Copied into a string at once, so the check does not depend on the screen's buffer.
    const std::string shown = s->GetShownMugShot();
    std::remove(file.c_str());
    EXPECT_EQ(shown.find(name), std::string::npos) << shown;
}

// The golfer's picture: its own file when it is a readable picture, else
// (missing or damaged) the generic picture of the players folder.
TEST_F(WhosPlayingTest, AMissingOrDamagedPictureShowsTheGenericOne) {
    const std::string folder = std::string(GetInstallDir()) + "data/players/";
    std::filesystem::create_directories(folder);
    const std::string tag = std::to_string(getpid());
    const std::string generic = folder + "generic_quor_pic.dds", own = folder + "own-" + tag + ".dds",
                      damaged = folder + "damaged-" + tag + ".dds";
    // A generic picture that is already installed is neither overwritten nor removed at the end.
    const bool hadGeneric = std::filesystem::exists(generic);
    // PNG data under a .dds name: the first case expects it to be shown, so a picture counts as
    // readable by its content and not by its extension.
    ASSERT_TRUE(platform::FrameBuffer(8, 8, 0xFF336699u).SavePng(own));
    if (!hadGeneric) ASSERT_TRUE(platform::FrameBuffer(8, 8, 0xFF999999u).SavePng(generic));
    ASSERT_TRUE(testing_support::WriteFile(damaged, "not a picture"));
    CWhosPlayingShell* s = Open();
    const int line = AvailableLine(s, "Alex");
    ASSERT_GE(line, 0);
    CPlayer* alex = s->GetAvailablePlayers()->GetAt(line)->GetPlayer();
    // The good picture comes before each bad one, so the generic picture has to replace a real one
    // and cannot just be left over from the case before.
    const struct {
        std::string mugShot;
        std::string shown;
    } cases[] = {
        {"own-" + tag + ".dds", "data\\players\\own-" + tag + ".dds"},
        {"damaged-" + tag + ".dds", CPlayerSelectShell::kGenericPicture},
        {"own-" + tag + ".dds", "data\\players\\own-" + tag + ".dds"},
        {"missing-" + tag + ".dds", CPlayerSelectShell::kGenericPicture},
    };
    for (const auto& c : cases) {
        alex->SetMugShot(c.mugShot.c_str());
        // Choosing the same line again makes the panel read the changed picture name.
        s->GetAvailableList()->SetSelection(line, true);
        s->GotoState(CPlayerSelectShell::kAvailableList);
        s->GotoState(CPlayerSelectShell::kShowSelection);
        EXPECT_EQ(std::string(s->GetShownMugShot()), c.shown) << c.mugShot;
    }
    std::remove(own.c_str());
    std::remove(damaged.c_str());
    if (!hadGeneric) std::remove(generic.c_str());
}

TEST_F(WhosPlayingTest, PlayNowWithoutAShownGolferIsRefused) {
    // Set before Open, so that the screen starts in single golfer mode.
    settings->GameType(PLAYGOLF_PLAYNOW);
    CWhosPlayingShell* s = Open();
    EXPECT_TRUE(s->IsSingleGolferMode());
    Add(s, "Alex");
    ASSERT_NE(s->GetShownGolfer(), nullptr);
    // Adding a second person sends the first back.
    Add(s, "Morgan");
    ASSERT_EQ(settings->GetSelectedPlayers()->GetSize(), 1);
    EXPECT_STREQ(settings->GetSelectedPlayers()->GetAt(0)->GetPlayer()->GetName(), "Morgan");
    // A computer golfer may not join.
    Add(s, "Hartley");
    ASSERT_FALSE(boxes.empty());
    // Only the last box is compared here. The same text answers OnOK when no golfer is shown,
    // further down.
    EXPECT_EQ(boxes.back(), std::string(GetString(27496)));
    EXPECT_EQ(settings->GetSelectedPlayers()->GetSize(), 1);

    // Deleting the golfer shown from the available list clears the panel
    // while Morgan stays in the game.
    // Its ability files go with it; another golfer's stay.
    std::filesystem::create_directories(root + "/Data/Ability");
    // Two kinds of ability file for Alex and one for Morgan: deleting Alex must remove both of his
    // and go by the golfer's name, not by the extension.
    for (const char* file : {"Alex.aia", "Alex.hal", "Morgan.hal"}) testing_support::WriteFile(root + "/Data/Ability/" + file, "x");
    // Alex is in the available list again because adding Morgan sent him back.
    int line = AvailableLine(s, "Alex");
    s->GetAvailableList()->SetSelection(line, true);
    s->GotoState(CPlayerSelectShell::kAvailableList);
    s->GotoState(CPlayerSelectShell::kShowSelection);
    // 6 is IDYES, which confirms the deletion; afterwards the answer goes back to 1, IDOK.
    answer = 6;
    s->GotoState(CPlayerSelectShell::kDelete);
    answer = 1;
    EXPECT_FALSE(std::filesystem::exists(root + "/Players/Alex.plr"));
    EXPECT_FALSE(std::filesystem::exists(root + "/Data/Ability/Alex.aia"));
    EXPECT_FALSE(std::filesystem::exists(root + "/Data/Ability/Alex.hal"));
    EXPECT_TRUE(std::filesystem::exists(root + "/Data/Ability/Morgan.hal"));
    EXPECT_EQ(s->GetShownGolfer(), nullptr);
    EXPECT_FALSE(s->IsPanelShown());
    ASSERT_EQ(settings->GetSelectedPlayers()->GetSize(), 1);
    boxes.clear();
    // Refused although Morgan is still in the game: Play Now asks for a golfer on the panel, not
    // just for one in the selection.
    EXPECT_FALSE(s->OnOK());
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(GetString(27496))});
    ASSERT_EQ(boxes.size(), 1u);
}

TEST_F(WhosPlayingTest, RecordBookTakesTheShownGolfersName) {
    CWhosPlayingShell* s = Open();
    Add(s, "Morgan");
    s->GotoState(CPlayerSelectShell::kRecordBook);
    EXPECT_EQ(std::string(g_strRecordBookPlayer), "Morgan");
    EXPECT_EQ(s->GetResult(), APPSHELL_RECORD_BOOK_TAB2);
    // The name is a global, so it is emptied here to keep it out of later tests.
    g_strRecordBookPlayer.Empty();
}

TEST_F(WhosPlayingTest, CreateOpensSlotZeroReturningHere) {
    CWhosPlayingShell* s = Open();
    s->GotoState(CPlayerSelectShell::kCreate);
    EXPECT_EQ(s->GetResult(), APPSHELL_PLAYER_SETTINGS);
    // The screen opens slot 0 before it leaves. The edit slot bound to it below holds a new
    // golfer, and its Cancel returns the screen to go back to.
    ASSERT_TRUE(PlayerEditSlot::IsSlotOpen(0));
    PlayerEditSlot slot;
    EXPECT_TRUE(slot.SetSlot(0).IsNew());
    EXPECT_EQ(slot.Cancel(), APPSHELL_WHOS_PLAYING);
}

// Two handicaps: the ability's (Who's Playing, the game's handicap) and the
// one from the golfer's scores (Record Book, trophy case). Each label names
// its own, and the two names differ.
TEST(HandicapLabels, EachFigureIsNamedForWhatItIs) {
    // Drops one trailing colon, so that a label with a colon and the same label without one count
    // as the same name.
    auto word = [](unsigned id) {
        std::string text(GetString(id));
        if (!text.empty() && text.back() == ':') text.pop_back();
        return text;
    };
    const std::string ability = word(29266);  // Who's Playing
    for (unsigned scores : {26466u, 31576u}) {  // Record Book's Overall, trophy case
        SCOPED_TRACE(scores);
        EXPECT_NE(word(scores), ability);
        // The bare word would not tell which of the two figures is meant, so no label may use it
        // alone.
        EXPECT_NE(word(scores), "Handicap");
    }
    EXPECT_NE(ability, "Handicap");
}

TEST(PlayerTypeText, KindsAndTheirTexts) {
    // 10 to 12 give a kind's text alone, and 20 to 22 put text 29231 in front of the same three:
    // 21 is 29231 followed by 29232. Other values, such as 13 next to the range and 0 and 255 at
    // the ends of the byte, give a dash.
    const std::pair<unsigned char, std::string> cases[] = {
        {10, std::string(GetString(29233))},
        {11, std::string(GetString(29232))},
        {12, std::string(GetString(29234))},
        {13, "-"},
        {20, std::string(GetString(29231)) + std::string(GetString(29233))},
        {21, std::string(GetString(29231)) + std::string(GetString(29232))},
        {22, std::string(GetString(29231)) + std::string(GetString(29234))},
        {0, "-"},
        {255, "-"},
    };
    for (const auto& [kind, text] : cases) {
        // Starts with old text to show that the function replaces the string and does not append
        // to it.
        CString out("stale");
        GetPlayerTypeText(kind, out);
        // Printed as int because an unsigned char would come out as a character.
        EXPECT_EQ(std::string(out), text) << int(kind);
    }
}

}  // namespace
