// The rules pages and the side-games page on a stand-in owner screen: the
// page contract (Activate, Deactivate, the controls on the screen), choices
// that reach the settings at once, the purses and skins that wait for
// Commit, and the side-game rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/Buttons.h"
#include "controls/ComboBox.h"
#include "controls/TextControls.h"
#include "engine/AnimatedText.h"
#include "engine/GameSettings.h"
#include "engine/TextRes.h"
#include "setup/AdvancedTabs.h"
#include "setup/SideGamesTab.h"
#include "setup_fixture.h"

namespace {

using setup_test::SetupFixture;

std::string Shown(CEditTextShell* field) {
    CString t;
    field->GetText(t);
    // The returned string copies the characters while t still exists, so callers compare by
    // content and hold no pointer into the CString.
    return static_cast<const char*>(t);
}

// Same copy as Shown, for the animated text lines, which are not edit fields.
std::string Line(AnimatedText* line) {
    CString t;
    line->GetText(t);
    return static_cast<const char*>(t);
}

// Types into a field and ends the edit with Enter (the field notifies its code).
void TypeInto(CEditTextShell* field, const char* text) {
    // Edit mode comes before the keys, and the old text is cleared first. Otherwise the typed
    // digits would meet the amount already shown, such as the purse the page filled in.
    field->SetEditMode(true);
    field->SetText("");
    for (const char* p = text; *p; ++p) {
        // The cast through unsigned char keeps a character above 127 from being sign-extended into
        // a huge 32-bit key code.
        KeyInput k{WM_CHAR, 0, static_cast<uint32_t>(static_cast<unsigned char>(*p))};
        field->OnKey(&k);
    }
    // Enter goes in as a key-down message, unlike the characters before it. Tests that check
    // result lines right after TypeInto depend on this last key, because the page recalculates
    // when the edit ends.
    KeyInput enter{WM_KEYDOWN, 0, VK_RETURN};
    field->OnKey(&enter);
}

class RulesTest : public SetupFixture {
protected:
    template <class Page>
    Page* AddPage() {
        // The owner screen is opened once per test and then reused, so tests that loop over cases
        // must remove each page before adding the next one.
        if (!owner) OpenOwner();
        // The page works on the fixture's own settings object, so a test can change it before
        // Activate and read it back after a click or Commit. The mouse positions in the tests
        // count on this 800 by 600 rectangle at the origin.
        auto* page = new Page(owner, &settings, RECT{0, 0, 800, 600});
        owner->AddChildAndStart(page);
        return page;
    }
    CGameSettings settings;
};

TEST(Money, PrintsAndReadsBack) {
    struct Case {
        unsigned amount;
        const char* text;
    };
    // The amounts cover no comma, one comma and two commas. Each printed text is also read back,
    // so the dollar sign and the commas must not stop ConvertMoneyToInt.
    for (Case c : {Case{0, "$0"}, Case{95, "$95"}, Case{1000, "$1,000"}, Case{1234567, "$1,234,567"}}) {
        CString t;
        PrintAmericanMoney(t, c.amount);
        EXPECT_STREQ(t, c.text);
        EXPECT_EQ(ConvertMoneyToInt(t), static_cast<int>(c.amount));
    }
    EXPECT_EQ(ConvertMoneyToInt("12abc"), 12) << "reading stops at the first other character";
    EXPECT_EQ(ConvertMoneyToInt(""), 0);
    // Eleven digits do not fit an int, so the result stays at the largest 32-bit value instead of
    // wrapping around.
    EXPECT_EQ(ConvertMoneyToInt("99999999999"), 2147483647) << "saturates";
}

TEST_F(RulesTest, PageContractActivateShowsDeactivateHides) {
    auto* page = AddPage<CSkinsAdvancedTab>();
    CheckBoxShell* box = page->GetHandicapBox();
    ASSERT_NE(box, nullptr);
    // The control already exists after construction, since the getter returns it, but it is not
    // started until the page is activated.
    EXPECT_FALSE(box->IsStarted()) << "controls wait for Activate";
    ASSERT_TRUE(page->Activate());
    // The return value tells whether the state changed: a second Activate, like a second
    // Deactivate below, returns false.
    EXPECT_FALSE(page->Activate()) << "already active";
    EXPECT_TRUE(box->IsShown());
    EXPECT_TRUE(page->GetPurseField()->IsShown());
    EXPECT_EQ(box->GetNotifyTarget(), page) << "the page hears its controls";
    ASSERT_TRUE(page->Deactivate());
    EXPECT_FALSE(page->Deactivate());
    EXPECT_FALSE(box->IsShown());
    EXPECT_FALSE(page->GetSplitList()->IsShown());
    // A page can be shown again after Deactivate, and its controls must come back with it.
    ASSERT_TRUE(page->Activate());
    EXPECT_TRUE(page->GetSplitList()->IsShown());
    // Deleting the page takes its controls off the screen first.
    owner->RemoveChild(page);
    // One more frame runs the owner with the page gone.
    Frames(1);
}

TEST_F(RulesTest, HandicapBoxFollowsTheSettingOnActivate) {
    struct Case {
        int gameType;
        bool flag;
        ButtonState shown;
    };
    // In practice the box stays up even with the flag set, so its state depends on the game type
    // as well as on the flag.
    for (Case c : {Case{PLAYGOLF_STANDARD, true, BUTTONSTATE_DOWN}, Case{PLAYGOLF_STANDARD, false, BUTTONSTATE_UP},
                   Case{PLAYGOLF_PRACTICE, true, BUTTONSTATE_UP}}) {
        // Both inputs go into one trace number: the last digit is the flag and the digits before
        // it are the game type.
        SCOPED_TRACE(c.gameType * 10 + c.flag);
        // The settings are filled before the page is activated, because Activate is what brings
        // the box in line with them.
        settings.GameType(c.gameType);
        settings.GameFlags().SetFlag(CGameSettings::kUseHandicap, c.flag);
        auto* page = AddPage<CStandardAdvancedTab>();
        page->Activate();
        EXPECT_EQ(page->GetHandicapBox()->GetButtonState(), c.shown);
        owner->RemoveChild(page);
    }
}

TEST_F(RulesTest, ClicksWriteHandicapAndPinPlacementAtOnce) {
    settings.GameType(PLAYGOLF_STANDARD);
    // The start value differs from both 0 and the value picked later, so neither a default
    // selection nor a lost write can pass.
    settings.SetPinPlacementDifficulty(1);
    auto* page = AddPage<CStandardAdvancedTab>();
    page->Activate();
    ComboBoxShell* pins = page->GetPinPlacementList();
    EXPECT_EQ(pins->GetSelection(0), 1) << "the list starts at the settings' difficulty";
    Click(owner, 470, 349);
    EXPECT_TRUE(settings.UseHandicap()) << "one click on the box";
    Click(owner, 470, 349);
    EXPECT_FALSE(settings.UseHandicap());
    // Open the list, then pick its last line (15 pixels a line from y 374).
    Click(owner, 560, 383);
    ASSERT_TRUE(pins->IsExpanded());
    // The lines count from 0, so 3 is the fourth one, and the 7 aims at the middle of a 15 pixel
    // line: 374 + 45 + 7 = 426.
    Click(owner, 560, 374 + 15 * 3 + 7);
    EXPECT_FALSE(pins->IsExpanded());
    EXPECT_EQ(settings.GetPinPlacementDifficulty(), 3);

    page->EnablePinPlacement(false);
    // The qualified name calls the CAnimatedControlShell version directly, whatever the list class
    // itself declares under that name.
    EXPECT_TRUE(pins->CAnimatedControlShell::IsDisabled());
    Click(owner, 560, 383);
    EXPECT_FALSE(pins->IsExpanded()) << "a disabled list does not open";
    page->EnablePinPlacement(true);
    EXPECT_FALSE(pins->CAnimatedControlShell::IsDisabled());
    Shot(owner, "rules_standard");
}

// One purse and split with the expected value of a hole in each block: h1 for holes 1 to 6, h7 for
// 7 to 12, h13 for 13 to 17 and h18 for the last hole.
struct SplitCase {
    int purse;
    int split;
    int h1, h7, h13, h18;
    const char* line1;
};

TEST_F(RulesTest, SkinsSplitsAndCommit) {
    // Hole values are whole dollars, so a split may pay out less than the purse. With 1000, split
    // 0 gives 150 + 300 + 350 + 200 = 1000, while split 1 gives 18 * 55 = 990.
    const SplitCase cases[] = {
        {1000, 0, 25, 50, 70, 200, "Holes 1-6: $25 a hole"},
        {1000, 1, 55, 55, 55, 55, "Every hole: $55"},
        {600, 2, 16, 33, 50, 50, "Holes 1-6: $16 a hole"},
        {0, 0, 0, 0, 0, 0, "Holes 1-6: $0 a hole"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.purse) + " split " + std::to_string(c.split));
        // This purse matches none of the cases, so an amount written before Commit would show up
        // at once.
        settings.SetTotalSkinPurse(12345);
        auto* page = AddPage<CSkinsAdvancedTab>();
        page->Activate();
        // The split is chosen before the purse is typed, so the recalculation at Enter already
        // uses it.
        page->GetSplitList()->SetSelection(c.split, false);
        TypeInto(page->GetPurseField(), std::to_string(c.purse).c_str());
        EXPECT_EQ(settings.GetTotalSkinPurse(), 12345) << "typed amounts wait for Commit";
        CString money;
        PrintAmericanMoney(money, static_cast<unsigned>(c.purse));
        EXPECT_EQ(Shown(page->GetPurseField()), static_cast<const char*>(money)) << "shown again as money";
        // The result line follows the typed purse while the settings still hold 12345, so it
        // cannot be calculated from the settings here.
        EXPECT_EQ(Line(page->GetResultLine(0)), c.line1);
        page->Commit();
        EXPECT_EQ(settings.GetTotalSkinPurse(), c.purse);
        int total = 0;
        for (int h = 1; h <= 18; ++h) total += settings.SkinValue(h);
        EXPECT_EQ(settings.SkinValue(1), c.h1);
        EXPECT_EQ(settings.SkinValue(7), c.h7);
        EXPECT_EQ(settings.SkinValue(13), c.h13);
        EXPECT_EQ(settings.SkinValue(18), c.h18);
        // The sum over 18 holes ties the four sampled holes to their block sizes. For 600 with
        // split 2 it is 96 + 198 + 250 + 50 = 594.
        EXPECT_EQ(total, c.h1 * 6 + c.h7 * 6 + c.h13 * 5 + c.h18);
        owner->RemoveChild(page);
    }
}

TEST_F(RulesTest, SkinsFirstUpdateFillsTheLinesFromTheSettingsPurse) {
    settings.SetTotalSkinPurse(1000);
    auto* page = AddPage<CSkinsAdvancedTab>();
    page->Activate();
    // Activate alone leaves the result lines empty; they are filled in the frames that follow.
    EXPECT_EQ(Line(page->GetResultLine(3)), "");
    Frames(2);
    EXPECT_EQ(Shown(page->GetPurseField()), "$1,000");
    EXPECT_EQ(Line(page->GetResultLine(3)), "Hole 18: $200");
    // The split list by mouse: open it and pick "Even".
    Click(owner, 560, 415);
    ASSERT_TRUE(page->GetSplitList()->IsExpanded());
    // The second line of the open list: 406 + 15 + 7 = 428.
    Click(owner, 560, 406 + 15 + 7);
    EXPECT_EQ(Line(page->GetResultLine(0)), "Every hole: $55");
    // An even split needs only the first line, so the text left from the previous split must be
    // emptied.
    EXPECT_EQ(Line(page->GetResultLine(1)), "");
    Shot(owner, "rules_skins");
}

TEST_F(RulesTest, SkillsPrizeLinesAndCommit) {
    settings.SetTotalSkillsPurse(95);
    auto* page = AddPage<CSkillsAdvancedTab>();
    page->Activate();
    EXPECT_EQ(page->GetHandicapBox(), nullptr) << "no handicap on the skills page";
    Frames(2);
    // The amount is cut to whole dollars: a tenth of 95 shows as $9, and a tenth of 5000 below as
    // $500.
    EXPECT_EQ(Line(page->GetResultLine(0)), "Best in each skill: $9");
    EXPECT_EQ(Line(page->GetResultLine(1)), "Second best in each skill: $9");
    TypeInto(page->GetPurseField(), "5000");
    EXPECT_EQ(Line(page->GetResultLine(0)), "Best in each skill: $500");
    EXPECT_EQ(settings.GetTotalSkillsPurse(), 95);
    page->Commit();
    EXPECT_EQ(settings.GetTotalSkillsPurse(), 5000);
    Shot(owner, "rules_skills");
}

TEST_F(RulesTest, ResultLineFormatsAreChecked) {
    // A text whose specifiers do not match one string is not used as a format.
    textres::OverrideString(30082, "%d %s %n");
    settings.SetTotalSkillsPurse(100);
    auto* page = AddPage<CSkillsAdvancedTab>();
    page->Activate();
    Frames(2);
    // The text appears unchanged with the amount put after it, so the %n in it is never acted on.
    // The $10 is a tenth of the purse of 100.
    EXPECT_EQ(Line(page->GetResultLine(0)), "%d %s %n$10");
    // The override is not tied to the page, so it is undone here. The check above is an EXPECT,
    // which lets the test reach this line even when it fails.
    textres::RestoreStrings();
}

// The empty class gives the side-game tests a suite name of their own while they share AddPage and
// the settings.
class SideGamesTest : public RulesTest {};

TEST_F(SideGamesTest, StartShowsFlagsAndAmountsAndCommitWritesThemBack) {
    settings.UseBack9(true);
    settings.BetAmount(static_cast<BET_TYPES>(1), 25);
    settings.BetAmount(static_cast<BET_TYPES>(4), 7);
    auto* page = AddPage<CSideGamesTab>();
    int back9 = CSideGamesTab::SlotOf(30014);
    ASSERT_EQ(back9, 10) << "row 12 is the first of the second block";
    EXPECT_EQ(page->GetBox(back9)->GetButtonState(), BUTTONSTATE_DOWN);
    EXPECT_EQ(Shown(page->GetAmountField(back9)), "25");
    EXPECT_EQ(page->GetBox(0)->GetButtonState(), BUTTONSTATE_UP);
    page->Commit();
    EXPECT_TRUE(settings.UseBack9());
    // 0x800 is 2048, the flag of name 30014. No other bit may be set by writing the page back.
    EXPECT_EQ(settings.SideGameFlags().GetMask(0xFFFFFFFFul), 0x800u);
    EXPECT_EQ(settings.ActualBetAmount(static_cast<BET_TYPES>(1)), 25u);
    // The amount of kind 4 survives although its flag is not set: Commit writes amounts whether or
    // not the box is down.
    EXPECT_EQ(settings.ActualBetAmount(static_cast<BET_TYPES>(4)), 7u);
}

TEST_F(SideGamesTest, EveryRowReachesItsFlagAndKind) {
    struct Row {
        int name;
        unsigned long flag;
        int kind;
    };
    // Each row pairs a name with its flag bit and its bet kind. The three orders differ, for
    // example 30014 has bit 2048 but kind 1, so neither flag nor kind can be derived from the
    // name.
    const Row rows[] = {{30005, 1, 4},    {30009, 2, 8},    {30004, 4, 3},      {30006, 8, 5},     {30008, 16, 7},
                        {30010, 32, 9},   {30007, 64, 6},   {30011, 128, 10},   {30012, 256, 11},  {30013, 512, 12},
                        {30015, 1024, 0}, {30014, 2048, 1}, {30016, 4096, 2}};
    auto* page = AddPage<CSideGamesTab>();
    page->Activate();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int slot = CSideGamesTab::SlotOf(r.name);
        ASSERT_GE(slot, 0);
        // A click on the box (mouse), an amount typed into the field.
        RECT* box = page->GetBox(slot)->GetRect();
        // The click goes to the middle of the box's own rectangle, so the test does not depend on
        // the page layout.
        Click(owner, (box->left + box->right) / 2, (box->top + box->bottom) / 2);
        // The amounts run from 100 to 112, all different, so two rows with swapped kinds would be
        // noticed. They also fit the three digits a field takes.
        TypeInto(page->GetAmountField(slot), std::to_string(r.kind + 100).c_str());
    }
    EXPECT_EQ(settings.SideGameFlags().GetMask(0xFFFFFFFFul), 0u) << "nothing before Commit";
    Shot(owner, "side_games");
    page->Commit();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(settings.SideGameFlags().GetFlag(r.flag));
        EXPECT_EQ(settings.ActualBetAmount(static_cast<BET_TYPES>(r.kind)), static_cast<unsigned>(r.kind + 100));
    }
    // Every box up clears every flag; an emptied field stores 0.
    for (int i = 0; i < CSideGamesTab::kRows; ++i) page->GetBox(i)->SetState(BUTTONSTATE_UP);
    // The text is emptied without an Enter, so Commit must read the field itself and not rely on a
    // finished edit. Slot 0 holds kind 4, which is checked below.
    page->GetAmountField(0)->SetText("");
    page->Commit();
    EXPECT_EQ(settings.SideGameFlags().GetMask(0xFFFFFFFFul), 0u);
    EXPECT_EQ(settings.ActualBetAmount(static_cast<BET_TYPES>(4)), 0u);
}

TEST_F(SideGamesTest, FieldsTakeThreeDigitsOnly) {
    auto* page = AddPage<CSideGamesTab>();
    page->Activate();
    TypeInto(page->GetAmountField(0), "12a3456");
    // The letter is dropped without ending the input, and the digits after the third are ignored.
    EXPECT_EQ(Shown(page->GetAmountField(0)), "123");
    EXPECT_FALSE(page->Activate());
    EXPECT_TRUE(page->Deactivate());
    EXPECT_FALSE(page->GetAmountField(0)->IsShown());
    EXPECT_FALSE(page->GetBox(12)->IsShown());
}

}  // namespace
