// The player editor's equipment, purchase, computer-ability and attributes
// pages hosted in a test editor screen: their controls' effects on the
// golfer, purchases and their money checks, the ability fields' units, the
// attribute prices and limits, and the closing flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "controls/ComboBox.h"
#include "controls/TextControls.h"
#include "engine/AIAbility.h"
#include "engine/AnimatedText.h"
#include "engine/Animator.h"
#include "engine/GameSettings.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "players/AttributesTab.h"
#include "players/ComputerAbilityTab.h"
#include "players/EquipmentTab.h"
#include "players/PlayerEditSlot.h"
#include "players/PlayerSettingsShell.h"
#include "players/PurchasePopup.h"
#include "tests/shell/box_fixture.h"

namespace {

// Reads a control's text into a std::string so the expectations compare by content. A null control
// gives an empty string, so a control that was never built shows up as a failed comparison and not
// as a crash.
std::string Text(AnimatedText* t) {
    CString s;
    if (t) t->GetText(s);
    return std::string(static_cast<const char*>(s));
}

// Fixture that hosts one editor screen with one or more pages on a golfer in an edit slot. The
// golfers, slot and creator belong to the fixture; the screen is handed to app and the pages to
// the screen, so the raw pointers here serve only to reach them and take them out again.
class TabsTest : public BoxFixture {
protected:
    // The base fixture comes first because the boot call works on its kernel. The edit slots are
    // static state shared by the tests, so they are reset here as well as in TearDown.
    void SetUp() override {
        BoxFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        PlayerEditSlot::ResetAll();
        // Message boxes go to this handler, which notes the text and answers 1 at once. It
        // captures this, so it has to be unset before the fixture goes.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return 1;
        });
    }
    // The order matters: the screen and pages go while the golfer and slot they point to still
    // exist, and the slots are reset before the golfers are freed. The metric switch is global and
    // would otherwise carry over into the next test.
    void TearDown() override {
        CloseScreen();
        platform::SetMessageBoxHandler(nullptr);
        PlayerEditSlot::ResetAll();
        golfers.clear();
        textres::SetMetric(false);
        BoxFixture::TearDown();
    }

    // A golfer of a kind in edit slot 0 and the test editor screen.
    CPlayer* OpenGolfer(unsigned char kind) {
        // Each golfer sits in its own allocation, so ref and the slot's pointer stay valid when
        // the vector grows in tests that open several golfers.
        golfers.push_back(std::make_unique<PlayerReference>(kind));
        ref = golfers.back().get();
        slot.Open(ref, 0, kind == PLAYERTYPE_CAREER);
        // This overwrites the screen pointer, so a test that opens a second golfer must call
        // CloseScreen first, or the old screen stays in app with nothing here to remove it.
        screen = new CPlayerSettingsShell(&app);
        app.AddChildAndStart(screen);
        return ref->GetPlayer();
    }
    // Opens a career golfer and sets its money and level before any page is built. The purse goes
    // through int, so a debt can be passed as static_cast<unsigned>(-5000) and arrives as -5000.
    // The downcast holds only because the golfer was made with PLAYERTYPE_CAREER.
    CareerPlayer* OpenCareer(unsigned purse, AbilityLevel level = ABILITY_AMATEUR) {
        auto* c = static_cast<CareerPlayer*>(OpenGolfer(PLAYERTYPE_CAREER));
        c->SetCurrentPurse(static_cast<int>(purse));
        c->SetAbilityLevel(level);
        return c;
    }
    // Starts a page on the screen and activates it, returning its own type so tests can call its
    // methods. Whatever the page reads when it starts, such as flags, attributes or the creator's
    // values, must be set before this call.
    template <class T>
    T* AddTab(T* tab) {
        tabs.push_back(tab);
        screen->AddChildAndStart(tab);
        tab->Activate();
        return tab;
    }
    // The code as a control of the page would notify it.
    void Notify(TabShell* tab, int code) {
        // Posting only queues the code; PopState makes it current and Update lets the page act on
        // it, so the effect can be checked as soon as Notify returns. The control itself is not
        // touched, so a test that needs a changed list line, text or box state sets that first.
        tab->PostState(code);
        tab->PopState();
        tab->Update();
    }
    // Two frames of the page: a closed popup goes and its result is handled.
    void Frame(TabShell* tab) {
        for (int i = 0; i < 2; ++i) {
            tab->PopState();
            tab->Update();
        }
    }
    // Does nothing without a screen, so a test may call it inside a loop and TearDown may call it
    // again. Clearing the list keeps a later call from removing pages that have already gone.
    void CloseScreen() {
        if (!screen) return;
        // Pages first: they take their controls back from the screen.
        for (TabShell* t : tabs) screen->RemoveChild(t);
        tabs.clear();
        app.RemoveChild(screen);
        screen = nullptr;
    }
    // Looks through every box since boxes was last cleared and wants the exact resource text.
    // Tests clear the list before the step they check, so an earlier box cannot satisfy them.
    bool Boxed(unsigned id) const {
        for (const std::string& b : boxes)
            if (b == std::string(GetString(id))) return true;
        return false;
    }
    // Saves a picture only when the environment variable names a folder; otherwise the pages are
    // still built and driven but nothing is written. The animations are updated first so that the
    // picture shows the latest state.
    void Shot(const char* name) {
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) {
            CAnimationCommand().GetAnimator()->UpdateAnimations();
            EXPECT_TRUE(Picture().SavePng(std::string(keep) + "/" + name));
        }
    }

    CMessageManager messages;
    // Texts of the message boxes in the order shown, until a test clears them.
    std::vector<std::string> boxes;
    // The golfer opened last; owned by the golfers list.
    PlayerReference* ref = nullptr;
    std::vector<std::unique_ptr<PlayerReference>> golfers;  // edited in place, ours
    PlayerEditSlot slot;
    CPlayerSettingsShell* screen = nullptr;
    // Pages still attached to the screen, in the order they were added.
    std::vector<TabShell*> tabs;
    // Shared by the equipment and ability pages, which get its address; tests set it up and read
    // the results from it directly.
    AIAbilityCreator creator;
};

// ---- equipment ---------------------------------------------------------------------------

TEST_F(TabsTest, ClubBoxesFollowTheBagRules) {
    CPlayer* g = OpenGolfer(PLAYERTYPE_HUMAN);
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    ASSERT_EQ(14, g->NumClubs()) << "the standard bag";
    ASSERT_TRUE(g->ClubExists(0));

    // One click on a club's box: the club, whether it is in the bag afterwards, and the text id of
    // the expected box, with 0 for none.
    struct Case {
        const char* what;
        int club;
        bool inAfter;
        unsigned box;
    };
    // The rows depend on each other, since each works on the bag the previous one left. The count
    // runs 14, 13, 13, 14, 14, 13, 14, 14. In the last row the bag is full again, so the box is
    // the one for a 15th club and not the one for clubs 0 and 1 together.
    const Case cases[] = {
        {"a 15th club is refused", 3, false, 29326},
        {"removing a club is allowed", 10, false, 0},
        {"club 1 beside club 0 is refused", 1, false, 29200},
        {"adding to 13 clubs is allowed", 3, true, 0},
        {"again full: refused", 5, false, 29326},
        {"removing the driver", 0, false, 0},
        {"club 1 once club 0 is out", 1, true, 0},
        {"club 0 beside club 1 is refused", 0, false, 29326},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        Notify(tab, CEquipmentEditorTab::kClubBoxCode + c.club);
        EXPECT_EQ(c.inAfter, g->ClubExists(c.club));
        if (c.box) {
            EXPECT_TRUE(Boxed(c.box));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_LE(g->NumClubs(), 14);
        // Notify sends the code without pressing the box, so the state seen here is what the page
        // itself derived from the bag, after refusals too.
        const ButtonState s = tab->GetClubBox(c.club)->GetButtonState();
        EXPECT_EQ(c.inAfter, s == BUTTONSTATE_DOWN) << "the box shows the bag";
        EXPECT_EQ(Text(tab->GetClubCountLine()), std::string(FormatString(29306, {g->NumClubs()})));
    }
    EXPECT_TRUE(g->ClubExists(20));
    EXPECT_EQ(BUTTONSTATE_DISABLED_DOWN, tab->GetClubBox(20)->GetButtonState()) << "the putter cannot be changed";
}

TEST_F(TabsTest, ChipClubMovesDownWhenItLeavesTheBag) {
    CPlayer* g = OpenGolfer(PLAYERTYPE_HUMAN);
    // Set before the page is built, because the page picks its starting line in the chip list from
    // it.
    g->SetChipClub(18);
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    EXPECT_EQ(18, g->GetChipClub());
    // Candidates: clubs 10 to 20 of the standard bag.
    ASSERT_EQ(11, tab->GetChipCandidates().GetSize());
    EXPECT_EQ(8, tab->GetChipList()->GetSelection(0));
    Notify(tab, CEquipmentEditorTab::kClubBoxCode + 18);
    EXPECT_EQ(17, g->GetChipClub()) << "the next lower club in the bag";
    // Going upwards, the chip club stays 17 until the last pass takes it out. Club 19 is still in
    // the bag then, but the search only goes down, so the result is the putter and not 19.
    for (int c = 10; c <= 17; ++c) Notify(tab, CEquipmentEditorTab::kClubBoxCode + c);
    EXPECT_EQ(20, g->GetChipClub()) << "no club from 8 up below it: the putter";
    // A chosen line sets the chip club; a line outside the candidates is ignored.
    tab->GetChipList()->SetSelection(0, false);
    Notify(tab, CEquipmentEditorTab::kChipListCode);
    EXPECT_EQ(static_cast<int>(tab->GetChipCandidates()[0]), g->GetChipClub());
    // Line -1 means nothing is selected. It must not be used as an index into the candidates, and
    // the chip club stays as it was.
    tab->GetChipList()->SetSelection(-1, false);
    Notify(tab, CEquipmentEditorTab::kChipListCode);
    EXPECT_EQ(static_cast<int>(tab->GetChipCandidates()[0]), g->GetChipClub());
}

TEST_F(TabsTest, SuggestFillsTheStandardBagAndPicksAChipClub) {
    CPlayer* g = OpenGolfer(PLAYERTYPE_HUMAN);
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    // A golfer outside a career gets the suggest button and no buy button; for a career golfer it
    // is the other way round.
    ASSERT_NE(tab->GetSuggestButton(), nullptr);
    EXPECT_EQ(tab->GetBuyButton(), nullptr);
    // All four are in the standard bag, so each code takes one out and 14 clubs become 10.
    for (int c : {0, 2, 4, 10}) Notify(tab, CEquipmentEditorTab::kClubBoxCode + c);
    ASSERT_EQ(10, g->NumClubs());
    Notify(tab, CEquipmentEditorTab::kSuggestCode);
    EXPECT_EQ(14, g->NumClubs());
    // The loop stops before club 20, whose box is disabled and so never reads as plain
    // BUTTONSTATE_DOWN.
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ(g->ClubExists(c), tab->GetClubBox(c)->GetButtonState() == BUTTONSTATE_DOWN) << c;
    const int line = tab->GetChipCandidates().GetSize() - 3;
    EXPECT_EQ(line, tab->GetChipList()->GetSelection(0));
    EXPECT_EQ(static_cast<int>(tab->GetChipCandidates()[line]), g->GetChipClub());
}

TEST_F(TabsTest, ListsOfferEveryGradeToAGolferOutsideACareer) {
    CPlayer* g = OpenGolfer(PLAYERTYPE_HUMAN);
    g->SetBallType(static_cast<BallType>(2));
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    // Without a career, ownership does not limit the lists: there is no entry for buying more, and
    // the count of owned items reads -1.
    for (int l = 0; l < 3; ++l) {
        EXPECT_FALSE(tab->HasMoreEntry(l));
        EXPECT_EQ(-1, tab->GetItemCount(l));
    }
    EXPECT_EQ(2, tab->GetSelection(CEquipmentEditorTab::kBall));
    EXPECT_EQ(Text(tab->GetDescription(CEquipmentEditorTab::kBall)), std::string(GetString(29386)));
    // Shaft line 1 is the senior shaft (value 0); it reaches the golfer on accept.
    tab->GetList(CEquipmentEditorTab::kShaft)->SetSelection(1, false);
    Notify(tab, CEquipmentEditorTab::kShaftListCode);
    EXPECT_EQ(0, tab->GetValue(CEquipmentEditorTab::kShaft));
    EXPECT_EQ(Text(tab->GetDescription(CEquipmentEditorTab::kShaft)), std::string(GetString(29382)));
    EXPECT_EQ(0, g->GetClubShaftType()) << "the default value is 0 too";
    tab->GetList(CEquipmentEditorTab::kShaft)->SetSelection(2, false);
    Notify(tab, CEquipmentEditorTab::kShaftListCode);
    EXPECT_EQ(0, g->GetClubShaftType()) << "not before accept";
    tab->WriteEquipment();
    EXPECT_EQ(2, g->GetClubShaftType());
    EXPECT_EQ(2, g->GetBallType());
}

TEST_F(TabsTest, ClosingScreenIgnoresTheEquipmentCodes) {
    CPlayer* g = OpenGolfer(PLAYERTYPE_HUMAN);
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    // Codes that arrive while the screen is closing are dropped, not kept for later. Had the first
    // one been kept, club 10 would be toggled twice below and end up back in the bag.
    screen->SetClosing(true);
    Notify(tab, CEquipmentEditorTab::kClubBoxCode + 10);
    Notify(tab, CEquipmentEditorTab::kSuggestCode);
    EXPECT_TRUE(g->ClubExists(10));
    screen->SetClosing(false);
    Notify(tab, CEquipmentEditorTab::kClubBoxCode + 10);
    EXPECT_FALSE(g->ClubExists(10));
}

TEST_F(TabsTest, NewComputerGolferSeedsTheCreatorFromItsLevel) {
    PlayerEditSlot fresh;
    // Opening a slot without a reference makes it create its own golfer. OpenGolfer always passes
    // one, so the screen is built by hand here.
    fresh.Open(nullptr, 1, false);
    CPlayer* g = fresh.GetPlayer()->GetPlayer();
    ASSERT_NE(g, nullptr);
    // The level has to be set before the page is added, since the page seeds the creator from it.
    g->SetAbilityLevel(ABILITY_TOUR);
    screen = new CPlayerSettingsShell(&app);
    app.AddChildAndStart(screen);
    AddTab(new CEquipmentEditorTab(screen, &fresh, &creator));
    // A second creator set straight to the tour level is the yardstick: no change against it means
    // the page loaded the same values.
    AIAbilityCreator tour;
    tour.SetAbility(ABILITY_TOUR);
    EXPECT_FALSE(creator.HasChanged(tour.GetAbility()));
}

// ---- career equipment and the purchase popup ---------------------------------------------

TEST_F(TabsTest, CareerListsShowOwnedGradesAndAMoreEntry) {
    CareerPlayer* c = OpenCareer(10000);
    // Flag 512 is the senior shaft, 8192 and 16384 are the two ball grades. Each list counts the
    // basic grade plus the owned ones, which gives 2 shafts, 1 clubhead and 3 balls below.
    c->SetFlag(512, true);
    c->SetFlag(8192, true);
    c->SetFlag(16384, true);
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    EXPECT_EQ(nullptr, tab->GetSuggestButton());
    ASSERT_NE(nullptr, tab->GetBuyButton());
    EXPECT_EQ(2, tab->GetItemCount(CEquipmentEditorTab::kShaft));
    EXPECT_TRUE(tab->HasMoreEntry(CEquipmentEditorTab::kShaft));
    EXPECT_EQ(1, tab->GetItemCount(CEquipmentEditorTab::kClubhead));
    EXPECT_TRUE(tab->HasMoreEntry(CEquipmentEditorTab::kClubhead));
    EXPECT_EQ(3, tab->GetItemCount(CEquipmentEditorTab::kBall));
    EXPECT_FALSE(tab->HasMoreEntry(CEquipmentEditorTab::kBall)) << "both grades owned";
    // Clubs not owned cannot be ticked; owned ones can.
    EXPECT_EQ(BUTTONSTATE_DISABLED_UP, tab->GetClubBox(1)->GetButtonState());
    // Setting a flag does not reach the boxes by itself; RefreshOwnedClubs reads the flags again.
    // The box becomes usable but stays unticked, as owning a club does not put it in the bag.
    c->SetFlag(1, true);
    tab->RefreshOwnedClubs();
    EXPECT_EQ(BUTTONSTATE_UP, tab->GetClubBox(1)->GetButtonState());
}

TEST_F(TabsTest, PopupOffersOnlyWhatIsNotOwnedAtItsPrices) {
    CareerPlayer* c = OpenCareer(100000);
    // Flag 1 stands for club 1, so its 400 offer is absent from the club rows below.
    for (unsigned long f : {1ul, 8ul, 256ul, 2048ul}) c->SetFlag(f, true);
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    struct Case {
        int kind;
        std::vector<std::pair<unsigned, int>> offers;
    };
    // Kind 0 offers clubs, 1 shafts, 2 clubheads and 3 balls. Offers are compared by position, so
    // their order counts as well as their texts and prices.
    const Case cases[] = {
        {0, {{29332, 250}, {29334, 250}, {29337, 250}, {29338, 150}, {29339, 150}, {29348, 150}}},
        {1, {{31440, 3500}, {31441, 4000}}},
        {2, {{31444, 6000}}},
        {3, {{31446, 2500}, {31447, 3000}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind);
        tab->OpenPopup(k.kind);
        CEquipmentEditorPopup* p = tab->GetPopup();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(static_cast<int>(k.offers.size()), p->GetOfferCount());
        for (int i = 0; i < p->GetOfferCount(); ++i) {
            EXPECT_EQ(k.offers[i].first, p->GetOfferText(i));
            EXPECT_EQ(k.offers[i].second, p->GetOfferPrice(i));
        }
        // Opening again while a popup is up must leave the first one in place.
        tab->OpenPopup(k.kind);
        EXPECT_EQ(p, tab->GetPopup()) << "one popup at a time";
        p->OnCancel();
        EXPECT_EQ(nullptr, tab->GetPopup());
        Frame(tab);  // the closed popup goes
    }
}

TEST_F(TabsTest, BuyingTakesThePriceAndSelectsTheGrade) {
    // The purse equals the price, the edge case in which buying must still succeed and leave 0.
    CareerPlayer* c = OpenCareer(3500);
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    tab->OpenPopup(1);
    CEquipmentEditorPopup* p = tab->GetPopup();
    ASSERT_NE(p, nullptr);
    p->BuySelectedItem();  // senior shaft, 3500: exactly the purse
    EXPECT_EQ(0u, c->GetCurrentPurse());
    EXPECT_TRUE(c->GetFlag(512));
    EXPECT_EQ(0, c->GetClubShaftType());
    EXPECT_EQ(1, tab->GetSelection(CEquipmentEditorTab::kShaft)) << "the bought grade is selected";
    EXPECT_EQ(0, tab->GetValue(CEquipmentEditorTab::kShaft));
    Frame(tab);
    EXPECT_EQ(nullptr, tab->GetPopup());
    EXPECT_EQ(0u, screen->GetShownPurse()) << "the purse line follows";
}

TEST_F(TabsTest, TooLittleMoneyBuysNothing) {
    // The first ball offer costs 2500, so both purses fall short. The negative one checks the
    // sign: GetCurrentPurse returns an unsigned number, and -100 read that way would look like
    // more than four billion and pay for anything.
    for (int purse : {149, -100}) {
        SCOPED_TRACE(purse);
        CareerPlayer* c = OpenCareer(0);
        c->SetCurrentPurse(purse);
        auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
        tab->OpenPopup(3);
        CEquipmentEditorPopup* p = tab->GetPopup();
        ASSERT_NE(p, nullptr);
        boxes.clear();
        p->BuySelectedItem();
        EXPECT_TRUE(Boxed(31678));
        EXPECT_EQ(purse, static_cast<int>(c->GetCurrentPurse()));
        EXPECT_FALSE(c->GetFlag(8192));
        EXPECT_EQ(0, tab->GetSelection(CEquipmentEditorTab::kBall)) << "the list is back on its line";
        // The next pass opens slot 0 again, so the screen and the slot have to be given up first.
        CloseScreen();
        PlayerEditSlot::ResetAll();
    }
}

TEST_F(TabsTest, BuyingAClubOnlyUnlocksItsBox) {
    CareerPlayer* c = OpenCareer(1000);
    auto* tab = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    tab->OpenPopup(0);
    CEquipmentEditorPopup* p = tab->GetPopup();
    ASSERT_NE(p, nullptr);
    // No offer has been picked, so the popup buys the first in its list.
    p->BuySelectedItem();  // club 1 for 400
    EXPECT_EQ(600u, c->GetCurrentPurse());
    EXPECT_TRUE(c->GetFlag(1));
    EXPECT_FALSE(c->ClubExists(1)) << "not put into the bag";
    Frame(tab);
    EXPECT_EQ(BUTTONSTATE_UP, tab->GetClubBox(1)->GetButtonState()) << "enabled, still unticked";
    // Cancelling the editor gives the flags back.
    tab->CancelPressed();
    EXPECT_FALSE(c->GetFlag(1));
}

// ---- computer ability --------------------------------------------------------------------

TEST_F(TabsTest, AbilityFieldsShowAndTakeTheirUnits) {
    CPlayer* g = OpenGolfer(PLAYERTYPE_COMPUTER);
    creator.SetAbility(ABILITY_AMATEUR);
    // Distances are kept in inches: 10799 / 36 is 299.97 yards, which shows as 299. Both values
    // must be in the creator before the page fills its fields.
    creator.GetAbility().drivingDistance = 10799.0f;
    creator.GetAbility().drivingAccuracy = 0.625f;
    auto* tab = AddTab(new CComputerAbilityTab(screen, &slot, &creator));
    EXPECT_EQ("299", std::string(tab->GetFieldText(CComputerAbilityTab::kDistance))) << "truncated, not rounded";
    EXPECT_EQ("62.50", std::string(tab->GetFieldText(CComputerAbilityTab::kAccuracy)));

    // One typed entry: the unit system, the field's code, the text and the value the creator
    // should then hold. The lambdas capture nothing and name float as their return type, so they
    // all fit the one function pointer.
    struct Case {
        bool metric;
        int code;
        const char* typed;
        float (*field)(const AIAbilityVal&);
        float stored;
    };
    // Typed yards are multiplied by 36, so 300 becomes 10800 inches; metres go through
    // centimetres, so 250 becomes about 9842.52. Percentages are stored as fractions, and putts as
    // typed.
    const Case cases[] = {
        {false, CComputerAbilityTab::kDistance, "300", [](const AIAbilityVal& a) -> float { return a.drivingDistance; }, 300.0f * 36.0f},
        {true, CComputerAbilityTab::kDistance, "250", [](const AIAbilityVal& a) -> float { return a.drivingDistance; }, 250.0f * 100.0f / 2.54f},
        {false, CComputerAbilityTab::kAccuracy, "62.5", [](const AIAbilityVal& a) -> float { return a.drivingAccuracy; }, 0.625f},
        {false, CComputerAbilityTab::kSandSaves, "40", [](const AIAbilityVal& a) -> float { return a.sandSaves; }, 0.40f},
        {false, CComputerAbilityTab::kScrambling, "55", [](const AIAbilityVal& a) -> float { return a.scrambling; }, 0.55f},
        {false, CComputerAbilityTab::kGreens, "70", [](const AIAbilityVal& a) -> float { return a.greensInReg; }, 0.70f},
        {false, CComputerAbilityTab::kPutts, "1.8", [](const AIAbilityVal& a) -> float { return a.puttsPerHole; }, 1.8f},
        // Out of bounds or empty: corrected and shown again.
        {false, CComputerAbilityTab::kAccuracy, "250", [](const AIAbilityVal& a) -> float { return a.drivingAccuracy; }, 1.0f},
        {false, CComputerAbilityTab::kPutts, "", [](const AIAbilityVal& a) -> float { return a.puttsPerHole; }, 1.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before the code is sent, because the page converts the typed number by the unit in
        // force at that moment.
        textres::SetMetric(c.metric);
        tab->GetField(c.code)->SetText(c.typed);
        Notify(tab, c.code);
        // Near 10800 neighbouring floats lie about 0.001 apart, so this tolerance allows roughly
        // one rounding step for the distances.
        EXPECT_NEAR(c.stored, c.field(creator.GetAbility()), 1e-3f);
    }
    EXPECT_EQ("100.00", std::string(tab->GetFieldText(CComputerAbilityTab::kAccuracy))) << "the bound is shown";
    EXPECT_EQ(creator.EstimateAbility(), static_cast<int>(g->GetAbilityLevel(true)));
}

TEST_F(TabsTest, BirdiesAndScoreAgreeAndTheLevelIsReestimated) {
    CPlayer* g = OpenGolfer(PLAYERTYPE_COMPUTER);
    creator.SetAbility(ABILITY_AMATEUR);
    auto* tab = AddTab(new CComputerAbilityTab(screen, &slot, &creator));
    tab->GetField(CComputerAbilityTab::kScore)->SetText("67.5");
    Notify(tab, CComputerAbilityTab::kScore);
    EXPECT_FLOAT_EQ(67.5f, float{creator.GetAbility().averageScore});
    // The score demands at least (80 - 67.5) / 4 = 3.125 birdies, and the page raises a lower
    // value to match.
    EXPECT_GE(float{creator.GetAbility().birdies}, (80.0f - 67.5f) / 4.0f) << "birdies pulled up to the score";
    EXPECT_EQ(ABILITY_MASTER, g->GetAbilityLevel(true));
    EXPECT_EQ(std::string(FormatText("%.2f", {static_cast<double>(creator.GetAbility().birdies)})),
              std::string(tab->GetFieldText(CComputerAbilityTab::kBirdies)));

    // Learning flips the creator's switch; the box shows it after a refresh.
    Notify(tab, CComputerAbilityTab::kLearningCode);
    EXPECT_TRUE(creator.ComputerLearning());
    tab->RefreshAbilityValues();
    EXPECT_EQ(BUTTONSTATE_DOWN, tab->GetLearningBox()->GetButtonState());

    Notify(tab, CComputerAbilityTab::kRandomizeCode);
    // The check runs on a copy, so it cannot alter the creator's values that the next lines
    // compare.
    EXPECT_TRUE(AIAbilityCreator(creator).CheckBounds()) << "random values lie within the bounds";
    EXPECT_EQ(creator.EstimateAbility(), static_cast<int>(g->GetAbilityLevel(true)));
    EXPECT_EQ(std::string(FormatText("%.2f", {static_cast<double>(creator.GetAbility().averageScore)})),
              std::string(tab->GetFieldText(CComputerAbilityTab::kScore)));
}

// ---- attributes --------------------------------------------------------------------------

TEST(AttributePrices, FollowTheCareerLevel) {
    // Indexed by career level. The ceiling rises by 25 a level, and the price grows five or ten
    // times with each step.
    const int prices[] = {100, 1000, 5000, 50000, 500000};
    const int ceilings[] = {25, 50, 75, 100, 125};
    for (int l = 0; l < 5; ++l) {
        EXPECT_EQ(prices[l], CAttributesTab::PriceOf(l));
        EXPECT_EQ(ceilings[l], CAttributesTab::CeilingOf(l));
    }
    // Levels outside 0 to 4 give 0 on either side and must not index the tables.
    EXPECT_EQ(0, CAttributesTab::PriceOf(5));
    EXPECT_EQ(0, CAttributesTab::CeilingOf(-1));
}

TEST_F(TabsTest, AnAmateurBuysAndSellsBackOnlyThisVisitsPoints) {
    CareerPlayer* c = OpenCareer(250);
    // Set before the page is built, because the page takes this as the starting value: the floor
    // for selling back and the length of the blue bar.
    c->SetPowerAttr(10);
    auto* tab = AddTab(new CAttributesTab(screen, &slot));
    EXPECT_EQ(Text(tab->GetPriceText()), std::string(FormatString(29401, {"$100"})));
    struct Step {
        int code;
        int power;
        unsigned purse;
        bool box;
    };
    // Code 125 buys a point of power and 126 sells one. At 100 a point, 250 pays for two points;
    // the third try finds only 50 and brings up the box. Both points can be sold back at full
    // price, but the last sale would go below the starting 10 and is ignored without a box.
    const Step steps[] = {{125, 11, 150, false}, {125, 12, 50, false}, {125, 12, 50, true},
                          {126, 11, 150, false}, {126, 10, 250, false}, {126, 10, 250, false}};
    for (const Step& s : steps) {
        boxes.clear();
        Notify(tab, s.code);
        EXPECT_EQ(s.power, c->GetPowerAttr());
        EXPECT_EQ(s.purse, c->GetCurrentPurse());
        EXPECT_EQ(s.box, Boxed(31679));
        EXPECT_EQ(std::to_string(s.power), Text(tab->GetValueText(0)));
        EXPECT_EQ(s.power, tab->GetBar(0, true)->GetValue());
        EXPECT_EQ(10, tab->GetBar(0, false)->GetValue()) << "the blue bar keeps the starting value";
        EXPECT_EQ(s.purse, screen->GetShownPurse());
    }
}

TEST_F(TabsTest, AttributeLimitsByLevel) {
    struct Case {
        const char* what;
        AbilityLevel level;
        int start;
        unsigned purse;
        int code;
        int after;
    };
    // Codes 127 and 128 buy and sell accuracy. The tour golfer's 5000 is exactly the price of one
    // point. For the bankrupt golfer the purse must be compared as signed, or the debt would pass
    // for a fortune.
    const Case cases[] = {
        {"below the professional floor: no buy", ABILITY_PROFESSIONAL, 20, 5000, 127, 20},
        {"below the professional floor: no sale", ABILITY_PROFESSIONAL, 20, 5000, 128, 20},
        {"at the amateur ceiling", ABILITY_AMATEUR, 25, 5000, 127, 25},
        {"a tour golfer buys", ABILITY_TOUR, 60, 5000, 127, 61},
        {"at the starting value no sale", ABILITY_TOUR, 60, 5000, 128, 60},
        {"a bankrupt golfer buys nothing", ABILITY_TOUR, 60, static_cast<unsigned>(-5000), 127, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CareerPlayer* c = OpenCareer(k.purse, k.level);
        c->SetAccuracyAttr(k.start);
        auto* tab = AddTab(new CAttributesTab(screen, &slot));
        Notify(tab, k.code);
        EXPECT_EQ(k.after, c->GetAccuracyAttr());
        // Only a tour row changes the value, so the level test can stand in for a price table: 61
        // - 60 costs 5000 and leaves 0, and a refused row takes off nothing. The debt row compares
        // equal because both sides are unsigned.
        EXPECT_EQ(k.purse - (k.after - k.start) * 5000u * (k.level == ABILITY_TOUR),
                  c->GetCurrentPurse());
        CloseScreen();
        PlayerEditSlot::ResetAll();
    }
}

TEST_F(TabsTest, MasterSeesTheMaximumMarkAndShotShapingFollowsItsBox) {
    CareerPlayer* c = OpenCareer(1000000, ABILITY_MASTER);
    // One point below the highest ceiling, so a single purchase reaches 125 and shows the mark;
    // the purse covers even the dearest price of 500000.
    c->SetPuttingAttr(124);
    auto* tab = AddTab(new CAttributesTab(screen, &slot));
    EXPECT_TRUE(tab->GetMaximumMark(4)->IsHidden());
    // The codes come in pairs from 125 on, buy before sell, so attribute 4 has 125 + 2 * 4 = 133
    // and 134.
    Notify(tab, 133);
    EXPECT_EQ(125, c->GetPuttingAttr());
    EXPECT_FALSE(tab->GetMaximumMark(4)->IsHidden());
    // The sale is allowed because the point was bought on this visit, and dropping below 125 hides
    // the mark again.
    Notify(tab, 134);
    EXPECT_EQ(124, c->GetPuttingAttr());
    EXPECT_TRUE(tab->GetMaximumMark(4)->IsHidden());
    EXPECT_EQ(Text(tab->GetLevelText()), std::string(FormatString(29410, {static_cast<const char*>(GetString(29279))})));

    EXPECT_FALSE(c->AllowShotShaping());
    // Pressed by hand because Notify sends only the code.
    tab->GetShotShapingBox()->SetState(BUTTONSTATE_DOWN);
    Notify(tab, CAttributesTab::kShotShapingCode);
    EXPECT_TRUE(c->AllowShotShaping());
}

TEST(AttributeBarPath, IsBuiltFromAnInstallFolderOfAnyLength) {
    // Far longer than the 260 characters of MAX_PATH, so a path cut off at that size would fail
    // the comparison.
    const std::string longDir(1000, 'd');
    EXPECT_EQ(longDir + "\\Data\\Images\\Intro\\PlayerSettings\\Attributes\\red_bar_1.dds",
              CAttributesTab::BarPath(longDir.c_str(), true));
    // A null folder counts as an empty one, leaving the path with its leading backslash.
    EXPECT_EQ("\\Data\\Images\\Intro\\PlayerSettings\\Attributes\\blue_bar_1.dds",
              CAttributesTab::BarPath(nullptr, false));
}

// ---- screenshots -------------------------------------------------------------------------

TEST_F(TabsTest, EachPageDrawsInsideTheEditorScreen) {
    CareerPlayer* c = OpenCareer(12345, ABILITY_PROFESSIONAL);
    // 30 lies between the professional floor and ceiling, so the purchase below goes through,
    // where 20 would be refused.
    c->SetPowerAttr(30);
    auto* eq = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    Shot("tabs-equipment-career.png");
    eq->OpenPopup(1);
    Shot("tabs-purchase-popup.png");
    eq->GetPopup()->OnCancel();
    Frame(eq);
    // The page stays on the screen until CloseScreen, so it is deactivated before another one
    // takes its place.
    eq->Deactivate();
    auto* at = AddTab(new CAttributesTab(screen, &slot));
    Notify(at, 125);
    Shot("tabs-attributes.png");
    EXPECT_EQ(31, c->GetPowerAttr());
    CloseScreen();
    PlayerEditSlot::ResetAll();

    OpenGolfer(PLAYERTYPE_COMPUTER);
    auto* eq2 = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    Shot("tabs-equipment.png");
    eq2->Deactivate();
    // Set once the equipment page is inactive and before the ability page is built, which fills
    // its fields from the creator.
    creator.SetAbility(ABILITY_TOUR);
    AddTab(new CComputerAbilityTab(screen, &slot, &creator));
    Shot("tabs-computer-ability.png");
}

}  // namespace

namespace {

// A click on a club's box and typing in an ability field reach the pages
// through the main window's input routing.
void Mouse(CMainFrame& frame, uint32_t message, int x, int y, uint32_t flags = 0) {
    MouseInput in{message, flags, 0, PackedPoint{x, y}};
    frame.RouteMouseInput(&in);
}
// The move comes first so the control under the pointer is known before the press. The release
// carries no MK_LBUTTON, as in Windows, where the button no longer counts as held by then.
void Click(CMainFrame& frame, int x, int y) {
    Mouse(frame, WM_MOUSEMOVE, x, y);
    Mouse(frame, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    Mouse(frame, WM_LBUTTONUP, x, y);
}
void Key(CMainFrame& frame, uint32_t message, uint32_t key) {
    KeyInput k{message, 0, key};
    frame.RouteKeyInput(&k);
}

TEST_F(TabsTest, MouseAndKeysReachThePages) {
    CPlayer* g = OpenGolfer(PLAYERTYPE_COMPUTER);
    auto* eq = AddTab(new CEquipmentEditorTab(screen, &slot, &creator));
    ASSERT_TRUE(g->ClubExists(10));
    Click(frame, 255, 325);  // club 10's box
    // The click only starts the chain; the box's code reaches the page through the normal updates,
    // so a few frames pass before the bag is checked.
    for (int i = 0; i < 3; ++i) app.Update();
    EXPECT_FALSE(g->ClubExists(10));
    EXPECT_EQ(13, g->NumClubs());
    eq->Deactivate();

    creator.SetAbility(ABILITY_AMATEUR);
    auto* ab = AddTab(new CComputerAbilityTab(screen, &slot, &creator));
    Click(frame, 300, 297);  // the distance field
    for (int i = 0; i < 2; ++i) app.Update();
    // Three backspaces empty the field of its three-digit distance; otherwise the new digits would
    // be added to the old ones.
    for (int i = 0; i < 3; ++i) {
        // Windows sends both a key-down and a character message for backspace and return, so the
        // test sends both too.
        Key(frame, WM_KEYDOWN, VK_BACK);
        Key(frame, WM_CHAR, VK_BACK);
    }
    for (char c : std::string("300")) Key(frame, WM_CHAR, static_cast<uint32_t>(c));
    // Return commits the typed text; the page then stores 300 yards as 10800 inches.
    Key(frame, WM_KEYDOWN, VK_RETURN);
    Key(frame, WM_CHAR, VK_RETURN);
    for (int i = 0; i < 3; ++i) app.Update();
    EXPECT_EQ("300", std::string(ab->GetFieldText(CComputerAbilityTab::kDistance)));
    EXPECT_FLOAT_EQ(300.0f * 36.0f, float{creator.GetAbility().drivingDistance});
}

}  // namespace
