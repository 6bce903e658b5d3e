// The game setup screen: the game-type rows and what they enable, the row
// chosen from the settings, Forward and Back with their results and effects,
// network refusals, the standard page's lists and opponents, the practice
// page, clicks, and pictures of each page.
#include <set>

#include "engine/BaseUtil.h"
#include "engine/TextRes.h"
#include "gamesetup_fixture.h"
#include "setup/SeasonSettingsTab.h"
#include "setup/SideGamesTab.h"
#include "shell/AppStates.h"

namespace {

using gamesetup_test::GroupRef;
using gamesetup_test::GameSetupFixture;
using List = CStandardSettingsTab;

class GameSetupTest : public GameSetupFixture {};

// Expected effects of choosing a row outside a network game, after row 4
// (type of play 2) was applied.
struct RowCase {
    int row;
    int gameType;
    int typeOfPlay;
    int page;  // 0 none, 1 season, 2 practice, 3 standard
    bool rules, sideGames, opponents, holes, mulligans, gimmes;
};

TEST_F(GameSetupTest, EachRowSetsTheGameAndEnablesItsTabsAndRows) {
    const RowCase cases[] = {
        {0, 3, 1, 0, false, false, false, false, false, false},
        {1, 7, 2, 1, true, false, false, false, false, false},
        {2, 2, 2, 2, false, false, false, false, false, false},
        {3, 1, 1, 3, true, true, true, true, true, true},
        {4, 1, 2, 3, true, true, false, true, true, true},
        {5, 1, 7, 3, true, false, false, true, true, true},
        {6, 1, 14, 3, true, false, false, false, false, false},
        {7, 1, 13, 3, true, true, false, false, false, true},
        {8, 1, 3, 3, true, true, true, true, true, true},
        {9, 1, 10, 3, true, true, false, true, false, false},
        {10, 1, 11, 3, true, true, false, true, false, false},
        {11, 1, 12, 3, true, true, false, true, false, false},
        {12, 1, 8, 3, true, true, true, true, false, false},
        {13, 1, 9, 3, true, true, true, true, false, false},
        {14, 1, 4, 3, true, true, true, true, true, true},
        {15, 1, 5, 3, true, true, false, true, true, true},
        {16, 1, 6, 3, true, true, true, true, true, true},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.row);
        GameSetupShell* s = Open();
        Choose(s, 4);
        Choose(s, c.row);
        EXPECT_EQ(s->GetSelectedRow(), c.row);
        EXPECT_EQ(settings->GameType(), c.gameType);
        EXPECT_EQ(settings->TypeOfPlay(), c.typeOfPlay);
        TabShell* pages[] = {s->GetNoSettingsPage(), s->GetSeasonPage(), s->GetPracticePage(), s->GetStandardPage()};
        EXPECT_EQ(s->GetCurrentPage(), pages[c.page]);
        EXPECT_TRUE(s->GetCurrentPage()->IsActive());
        EXPECT_TRUE(Enabled(s->GetTabButton(GameSetupShell::kSettingsTab)));
        EXPECT_TRUE(s->GetTabButton(GameSetupShell::kSettingsTab)->IsChecked());
        EXPECT_EQ(Enabled(s->GetTabButton(GameSetupShell::kRulesTab)), c.rules);
        EXPECT_EQ(Enabled(s->GetTabButton(GameSetupShell::kSideGamesTab)), c.sideGames);
        if (c.page == 3) {
            CStandardSettingsTab* p = s->GetStandardPage();
            EXPECT_EQ(!p->GetList(List::kOpponentsList)->CAnimatedControlShell::IsDisabled(), c.opponents);
            EXPECT_EQ(!p->GetList(List::kHolesList)->CAnimatedControlShell::IsDisabled(), c.holes);
            EXPECT_EQ(!p->GetList(List::kMulligansList)->CAnimatedControlShell::IsDisabled(), c.mulligans);
            EXPECT_EQ(!p->GetList(List::kGimmesList)->CAnimatedControlShell::IsDisabled(), c.gimmes);
            CString shown;
            p->GetDescription()->GetText(shown);
            EXPECT_EQ(std::string(shown), std::string(GetString(GameSetupShell::kRowTable[c.row].description)));
        }
        if (c.row >= 1) {
            // A hidden list keeps the state it shows with when its page opens.
            auto* pins = s->GetStandardRulesPage()->GetPinPlacementList();
            const bool off = pins->IsShown() ? pins->CAnimatedControlShell::IsDisabled() : pins->GetSavedDisabled();
            EXPECT_EQ(!off, c.row != 1);
        }
        EXPECT_EQ(settings->GameFlags().GetFlag(CGameSettings::kSuddenDeath), c.typeOfPlay != 13 && c.typeOfPlay != 14);
        if (c.row == 6) {
            EXPECT_EQ(settings->SingleSkillType(), -2);
            EXPECT_EQ(settings->NumSkillAttempts(), 3);
        }
        app.RemoveChild(s);
    }
}

struct StartCase {
    int gameType;
    int typeOfPlay;
    int row;
};

// The standard page's controls keep apart on the page, the ambience label
// fits beside its box, and an open list is drawn over the rows below it.
TEST_F(GameSetupTest, StandardPageControlsKeepApartAndAnOpenListCoversTheRowsBelow) {
    GameSetupShell* s = Open();
    Choose(s, 3);
    CStandardSettingsTab* p = s->GetStandardPage();
    ASSERT_EQ(s->GetCurrentPage(), p);
    const CRect page(356, 225, 700, 540);
    const struct {
        const char* name;
        CShell* control;
    } controls[] = {{"ambience", p->GetAmbienceBox()},
                    {"opponents", p->GetList(List::kOpponentsList)},
                    {"holes", p->GetList(List::kHolesList)},
                    {"mulligans", p->GetList(List::kMulligansList)},
                    {"gimmes", p->GetList(List::kGimmesList)}};
    for (size_t i = 0; i < std::size(controls); ++i) {
        const CRect a(*controls[i].control->GetRect());
        CRect on;
        on.IntersectRect(&a, &page);
        EXPECT_EQ(on, a) << controls[i].name << " lies on the page";
        for (size_t j = i + 1; j < std::size(controls); ++j) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&a, controls[j].control->GetRect()))
                << controls[i].name << " and " << controls[j].name;
        }
    }
    // "Tournament ambience" inside its control, whole.
    TextInfo* label = p->GetAmbienceBox()->GetLabel();
    ASSERT_NE(label, nullptr);
    const CRect box(*p->GetAmbienceBox()->GetRect());
    CRect inside;
    inside.IntersectRect(&label->GetRect(), &box);
    EXPECT_EQ(inside, label->GetRect()) << "the label stays in its control";
    CString words;
    label->GetText(words);
    int w = 0, h = 0;
    ASSERT_TRUE(platform::MeasureText(words, -1, label->GetFont(), &w, &h));
    EXPECT_LE(w, label->GetRect().Width()) << static_cast<const char*>(words);

    // Open, the holes list's frame covers the mulligans box below it.
    ComboBoxShell* holes = p->GetList(List::kHolesList);
    Draw();
    platform::FrameBuffer& fb = frame.GetDisplayObject().GetFrameBuffer();
    const uint32_t closed = fb.GetPixel(573, 366);
    holes->Expand(true);
    Draw();
    EXPECT_NE(fb.GetPixel(573, 366), closed) << "the open list's frame is over the mulligans box";
    holes->Expand(false);
}

TEST_F(GameSetupTest, TheStartingRowFollowsTheSettings) {
    const StartCase cases[] = {
        {2, 5, 2},  {3, 5, 0},  {7, 5, 1},  {1, 1, 3},  {1, 2, 4},   {1, 3, 8},   {1, 4, 14},  {1, 5, 15},
        {1, 6, 16}, {1, 7, 5},  {1, 8, 12}, {1, 9, 13}, {1, 10, 9},  {1, 11, 10}, {1, 12, 11}, {1, 13, 7},
        {1, 14, 6}, {10, 2, 4}, {1, 0, -1}, {1, 15, -1},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameType << "/" << c.typeOfPlay);
        std::remove(DefaultsFile().c_str());
        settings->GameType(c.gameType);
        settings->TypeOfPlay(c.typeOfPlay);
        GameSetupShell* s = Open();
        EXPECT_EQ(s->GetSelectedRow(), c.row);
        EXPECT_EQ(settings->UserMode(), USERMODE_NORMAL);
        if (c.row == -1) {
            // No row: the standard page with every row on, the game unchanged.
            EXPECT_EQ(s->GetCurrentPage(), s->GetStandardPage());
            EXPECT_EQ(settings->GameType(), c.gameType);
            EXPECT_EQ(settings->TypeOfPlay(), c.typeOfPlay);
            CStandardSettingsTab* p = s->GetStandardPage();
            for (auto which : {List::kOpponentsList, List::kHolesList, List::kMulligansList, List::kGimmesList})
                EXPECT_FALSE(p->GetList(which)->CAnimatedControlShell::IsDisabled()) << which;
            EXPECT_TRUE(settings->GameFlags().GetFlag(CGameSettings::kSuddenDeath));
            EXPECT_TRUE(settings->Regulation());
        }
        app.RemoveChild(s);
    }
}

TEST_F(GameSetupTest, BackSavesTheDefaultsAndLeadsToTheMenuOrTheNetworkGame) {
    for (int gameType : {1, 2, 3, 9, 10, 14}) {
        SCOPED_TRACE(gameType);
        std::remove(DefaultsFile().c_str());
        settings->GameType(gameType);
        GameSetupShell* s = Open();
        s->GotoState(DLGCMD_BACK);
        bool network = gameType == 9 || gameType == 10 || gameType == 14;
        EXPECT_EQ(s->GetResult(), network ? APPSHELL_CREATE_GAME : APPSHELL_MAIN_MENU);
        EXPECT_EQ(s->GetState(), -1) << "closed";
        EXPECT_FALSE(s->IsAccepted());
        EXPECT_FALSE(testing_support::ReadFile(DefaultsFile()).empty());
        app.RemoveChild(s);
    }
}

TEST_F(GameSetupTest, ForwardResultsAndSettingsPerGameKind) {
    struct Case {
        const char* what;
        int gameType;
        int row;
        int result;
        bool accepted;
    };
    const Case cases[] = {
        {"play now", 1, 0, APPSHELL_PLAYNOW_WHOS_PLAYING, false},
        {"stroke play", 1, 3, APPSHELL_WHOS_PLAYING, true},
        {"practice", 1, 2, APPSHELL_WHOS_PLAYING, true},
        {"lan match play", 10, 4, APPSHELL_COURSE_SETTINGS, true},
        {"internet skins", 9, 5, APPSHELL_COURSE_SETTINGS, true},
        {"direct ip stroke play", 14, 3, APPSHELL_COURSE_SETTINGS, true},
        {"season without a season", 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->GameType(c.gameType);
        GameSetupShell* s = Open();
        Choose(s, c.row);
        settings->UseHandicap(true);
        settings->AllowSideBets(false);
        settings->GimmieDistance(9);
        boxes.texts.clear();
        s->SetResult(0);
        s->GotoState(DLGCMD_OK);
        EXPECT_EQ(s->GetResult(), c.result);
        EXPECT_EQ(s->IsAccepted(), c.accepted);
        EXPECT_EQ(s->GetState() == -1, c.result != 0) << "closed";
        if (c.row == 0) {
            EXPECT_FALSE(settings->UseHandicap());
            EXPECT_FALSE(settings->AllowSideBets()) << "Play Now leaves before the side bets are set";
        }
        if (c.row == 1) {
            EXPECT_EQ(boxes.texts, std::vector<int>{29871});
            EXPECT_EQ(boxes.captions.back(), 29868);
        }
        if (c.row == 2) {
            EXPECT_EQ(settings->GimmieDistance(), 0);
            EXPECT_EQ(settings->TypeOfPlay(), 1);
        }
        if (c.row == 3) {
            EXPECT_TRUE(settings->AllowSideBets());
            EXPECT_TRUE(settings->UseHandicap());
        }
        app.RemoveChild(s);
    }
}

TEST_F(GameSetupTest, ForwardSetsPickupRegulationAndTheSkillsHandicap) {
    // Rows and the type of play they give; pickup for 2, 5, 7, 10, 11, 12, 13.
    const std::pair<int, bool> rows[] = {{3, false}, {4, true},  {5, true},   {6, false}, {7, true},  {8, false},
                                         {9, true},  {10, true}, {11, true},  {12, false}, {13, false}, {14, false},
                                         {15, true}, {16, false}};
    for (auto [row, pickup] : rows) {
        SCOPED_TRACE(row);
        GameSetupShell* s = Open();
        Choose(s, row);
        settings->UseHandicap(true);
        s->GotoState(DLGCMD_OK);
        int top = settings->TypeOfPlay();
        EXPECT_EQ(settings->AllowPickup(), pickup);
        EXPECT_EQ(settings->Regulation(), !pickup && top != 13 && top != 14);
        EXPECT_EQ(settings->UseHandicap(), top != 14);
        app.RemoveChild(s);
    }
}

TEST_F(GameSetupTest, AShootoutPlaysNineHolesFromARandomFirstHole) {
    std::set<int> firsts;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        GameSetupShell* s = Open();
        Choose(s, 7);
        SeedRandom(seed);
        s->GotoState(DLGCMD_OK);
        int first = settings->FirstHoleNumber();
        ASSERT_GE(first, 1);
        ASSERT_LE(first, 10);
        ASSERT_EQ(settings->LastHoleNumber(), first + 8);
        firsts.insert(first);
        app.RemoveChild(s);
        // The same draw gives the same holes.
        SeedRandom(seed);
        EXPECT_EQ(random(10) + 1, first);
    }
    EXPECT_EQ(firsts.size(), 10u) << "every first hole from 1 to 10 is drawn";
}

// The keyboard: Up and Down choose game-type rows as clicks do, Left and
// Right move to the next enabled tab.
TEST_F(GameSetupTest, ArrowKeysChooseRowsAndTabs) {
    GameSetupShell* s = Open();
    Choose(s, 3);  // stroke play: every tab enabled
    auto press = [&](int key) {
        KeyInput k{WM_KEYDOWN, 0, static_cast<uint32_t>(key)};
        EXPECT_TRUE(s->OnKey(&k)) << key;
        Frames(s, 2);
    };
    press(VK_DOWN);
    EXPECT_EQ(s->GetSelectedRow(), 4);
    EXPECT_EQ(settings->TypeOfPlay(), 2) << "the row is applied";
    press(VK_UP);
    press(VK_UP);
    EXPECT_EQ(s->GetSelectedRow(), 2);
    press(VK_DOWN);
    EXPECT_EQ(s->GetSelectedRow(), 3);
    EXPECT_EQ(settings->TypeOfPlay(), 1);

    press(VK_RIGHT);
    EXPECT_TRUE(s->GetTabButton(GameSetupShell::kRulesTab)->IsChecked());
    EXPECT_EQ(s->GetCurrentPage(), s->GetStandardRulesPage());
    press(VK_RIGHT);
    EXPECT_EQ(s->GetCurrentPage(), s->GetSideGamesPage());
    press(VK_RIGHT);
    EXPECT_EQ(s->GetCurrentPage(), s->GetSideGamesPage()) << "no tab further right";
    press(VK_LEFT);
    press(VK_LEFT);
    EXPECT_EQ(s->GetCurrentPage(), s->GetStandardPage());

    // Skills: the side-games tab is disabled and skipped.
    Choose(s, 6);
    press(VK_RIGHT);
    press(VK_RIGHT);
    EXPECT_EQ(s->GetCurrentPage(), s->GetSkillsRulesPage());
}

// The greyed Holes box agrees with the shootout's description (nine holes);
// another game type gets the five rows back with its own choice.
TEST_F(GameSetupTest, AShootoutsGreyedHolesBoxSaysNine) {
    GameSetupShell* s = Open();
    auto* p = s->GetStandardPage();
    ComboBoxShell* holes = p->GetList(List::kHolesList);
    Choose(s, 3);
    holes->SetSelection(1, true);  // front nine
    Choose(s, 7);
    EXPECT_TRUE(holes->CAnimatedControlShell::IsDisabled());
    ASSERT_EQ(holes->GetListInfo()->LineCount(), 6);
    EXPECT_EQ(holes->GetSelection(0), 5);
    EXPECT_EQ(std::string(holes->GetListInfo()->Line(5)), std::string(GetString(29185)));
    Choose(s, 6);  // skills: greyed, no holes of its own
    EXPECT_EQ(holes->GetListInfo()->LineCount(), 5);
    Choose(s, 7);
    Choose(s, 3);
    EXPECT_FALSE(holes->CAnimatedControlShell::IsDisabled());
    EXPECT_EQ(holes->GetListInfo()->LineCount(), 5);
    EXPECT_EQ(holes->GetSelection(0), 1) << "the earlier choice is back";
}

// A network game lists every type; Play Now, a season and practice are
// refused with their box and the list goes back to stroke play, whether
// chosen with a click or with the arrow keys.
TEST_F(GameSetupTest, ANetworkGameRefusesPlayNowSeasonAndPractice) {
    const struct {
        int row, box;
    } refusals[] = {{0, 30093}, {1, 30091}, {2, 30090}};
    for (int network : {9, 10, 14}) {
        SCOPED_TRACE(network);
        settings->GameType(network);
        GameSetupShell* s = Open();
        ListBoxInfo* lines = s->GetList()->GetListInfo();
        ASSERT_EQ(lines->LineCount(), GameSetupShell::kRows);
        EXPECT_EQ(std::string(lines->Line(0)), std::string(GetString(30039)));
        Choose(s, 8);
        EXPECT_EQ(settings->TypeOfPlay(), 3) << "stableford";
        for (const auto& c : refusals) {
            SCOPED_TRACE(c.row);
            boxes.texts.clear();
            boxes.captions.clear();
            Choose(s, 8);
            Choose(s, c.row);
            EXPECT_EQ(boxes.texts, std::vector<int>{c.box});
            EXPECT_EQ(boxes.captions, std::vector<int>{30092});
            EXPECT_EQ(s->GetSelectedRow(), 3) << "back to stroke play";
            EXPECT_EQ(s->GetList()->GetSelection(0), 3);
            EXPECT_EQ(settings->GameType(), network);
            EXPECT_EQ(settings->TypeOfPlay(), 1);
            EXPECT_EQ(s->GetCurrentPage(), s->GetStandardPage());
            EXPECT_TRUE(s->GetStandardPage()->GetList(List::kOpponentsList)->CAnimatedControlShell::IsDisabled())
                << "no opponents in a network game";
        }
        if (network == PLAYGOLF_LAN) Shot("setup-network-refused.png");
        // Up from stroke play reaches practice, which is refused in turn.
        boxes.texts.clear();
        KeyInput up{WM_KEYDOWN, 0, VK_UP};
        EXPECT_TRUE(s->OnKey(&up));
        Frames(s, 3);
        EXPECT_EQ(boxes.texts, std::vector<int>{30090});
        EXPECT_EQ(s->GetSelectedRow(), 3);
        EXPECT_EQ(settings->GameType(), network);
        app.RemoveChild(s);
    }
    // Outside a network game the same rows are taken without a box.
    settings->GameType(PLAYGOLF_STANDARD);
    GameSetupShell* s = Open();
    boxes.texts.clear();
    for (const auto& c : refusals) {
        Choose(s, c.row);
        EXPECT_EQ(s->GetSelectedRow(), c.row);
    }
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(settings->GameType(), PLAYGOLF_PRACTICE);
}

TEST_F(GameSetupTest, ASecondScreenFindsTheChoicesOfTheFirst) {
    GameSetupShell* s = Open();
    Choose(s, 8);
    CStandardSettingsTab* p = s->GetStandardPage();
    p->GetList(List::kMulligansList)->SetSelection(3, true);
    p->GotoState(List::kMulligans);
    p->GetList(List::kHolesList)->SetSelection(2, true);
    p->GotoState(List::kHoles);
    s->GotoState(DLGCMD_BACK);
    app.RemoveChild(s);
    ASSERT_EQ(settings->MulligansAllowed(), 4);

    // Another game was set up in between, without saving.
    settings->TypeOfPlay(1);
    settings->MulligansAllowed(0);
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(18);
    s = Open();
    EXPECT_EQ(s->GetSelectedRow(), 8);
    EXPECT_EQ(settings->TypeOfPlay(), 3);
    p = s->GetStandardPage();
    EXPECT_EQ(p->GetList(List::kMulligansList)->GetSelection(0), 3);
    EXPECT_EQ(p->GetList(List::kHolesList)->GetSelection(0), 2);
    EXPECT_EQ(settings->FirstHoleNumber(), 10);
}

TEST_F(GameSetupTest, StoredValuesOutsideTheListsAreReplaced) {
    for (int v : {0, 1, 2, 4, 9, 18}) EXPECT_EQ(List::ConvertSetting(List::ConvertSetting(List::kMulligans, v, false) >= 0 ? List::kMulligans : 0, List::ConvertSetting(List::kMulligans, v, false), true), v);
    EXPECT_EQ(List::ConvertSetting(List::kMulligans, 6, true), -1);
    EXPECT_EQ(List::ConvertSetting(List::kGimmes, 3, false), -1);
    settings->MulligansAllowed(7);
    settings->GimmieDistance(5);
    settings->FirstHoleNumber(2);
    settings->LastHoleNumber(5);
    settings->FourRounds(true);
    GameSetupShell* s = Open();
    CStandardSettingsTab* p = s->GetStandardPage();
    EXPECT_EQ(settings->MulligansAllowed(), 255);
    EXPECT_EQ(p->GetList(List::kMulligansList)->GetSelection(0), 6);
    EXPECT_EQ(settings->GimmieDistance(), 6);
    EXPECT_EQ(p->GetList(List::kGimmesList)->GetSelection(0), 1);
    EXPECT_EQ(settings->FirstHoleNumber(), 1);
    EXPECT_EQ(settings->LastHoleNumber(), 18);
    EXPECT_FALSE(settings->FourRounds());
    // Unlimited mulligans: row 6 stores 255.
    settings->MulligansAllowed(0);
    p->GetList(List::kMulligansList)->SetSelection(6, true);
    p->GotoState(List::kMulligans);
    EXPECT_EQ(settings->MulligansAllowed(), 255);
}

TEST_F(GameSetupTest, RandomHolesStayOnTheCourse) {
    GameSetupShell* s = Open();
    CStandardSettingsTab* p = s->GetStandardPage();
    std::set<int> one, three;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SeedRandom(seed);
        p->GetList(List::kHolesList)->SetSelection(3, true);
        p->GotoState(List::kHoles);
        ASSERT_EQ(settings->FirstHoleNumber(), settings->LastHoleNumber());
        one.insert(settings->FirstHoleNumber());
        p->GetList(List::kHolesList)->SetSelection(4, true);
        p->GotoState(List::kHoles);
        ASSERT_EQ(settings->LastHoleNumber(), settings->FirstHoleNumber() + 2);
        three.insert(settings->FirstHoleNumber());
    }
    EXPECT_EQ(*one.begin(), 1);
    EXPECT_EQ(*one.rbegin(), 18);
    EXPECT_EQ(*three.begin(), 1);
    EXPECT_EQ(*three.rbegin(), 16);
}

// A random holes row draws its holes every time it is chosen, also when the
// page opens on one kept from an earlier game; a short range set any other
// way (by a test, a saved game, a career or season round) stays as it was set.
TEST_F(GameSetupTest, RandomRowsDrawAfreshAndASetRangeStays) {
    struct Case {
        const char* what;
        int first, last;
        bool drawn;
        int row;
    } cases[] = {{"three drawn", 5, 7, true, 4},
                 {"one drawn", 9, 9, true, 3},
                 {"three set", 5, 7, false, 4},
                 {"one set", 9, 9, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int> firsts;
        for (unsigned seed = 1; seed <= 12; ++seed) {
            settings->FirstHoleNumber(c.first);
            settings->LastHoleNumber(c.last);
            settings->HolesDrawn(c.drawn);
            SeedRandom(seed);
            GameSetupShell* s = Open();
            Choose(s, 3);
            CStandardSettingsTab* p = s->GetStandardPage();
            ASSERT_NE(nullptr, p);
            EXPECT_EQ(p->GetList(List::kHolesList)->GetSelection(0), c.row);
            const int first = settings->FirstHoleNumber();
            EXPECT_GE(first, 1);
            EXPECT_LE(settings->LastHoleNumber(), 18);
            EXPECT_EQ(settings->LastHoleNumber() - first, c.last - c.first);
            EXPECT_EQ(settings->HolesDrawn(), c.drawn);
            firsts.insert(first);
            app.RemoveChild(s);
        }
        if (c.drawn) {
            EXPECT_GT(firsts.size(), 3u) << "drawn anew";
        } else {
            EXPECT_EQ(firsts, std::set<int>{c.first}) << "kept";
        }
    }

    // Choosing the row again draws again; a fixed row clears the mark.
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(18);
    GameSetupShell* s = Open();
    Choose(s, 3);
    CStandardSettingsTab* p = s->GetStandardPage();
    std::set<int> firsts;
    for (int i = 0; i < 12; ++i) {
        p->GetList(List::kHolesList)->SetSelection(4, true);
        p->GotoState(List::kHoles);
        EXPECT_TRUE(settings->HolesDrawn());
        EXPECT_EQ(settings->LastHoleNumber(), settings->FirstHoleNumber() + 2);
        firsts.insert(settings->FirstHoleNumber());
    }
    EXPECT_GT(firsts.size(), 3u);
    p->GetList(List::kHolesList)->SetSelection(1, true);
    p->GotoState(List::kHoles);
    EXPECT_FALSE(settings->HolesDrawn());
    EXPECT_EQ(settings->LastHoleNumber(), 9);
}

class OpponentsTest : public GameSetupFixture {
protected:
    void SetUp() override {
        GameSetupFixture::SetUp();
        auto* human = new PlayerReference(PLAYERTYPE_HUMAN);
        human->GetPlayer()->SetName("Ann");
        settings->GetSelectedPlayers()->Add(human);
        settings->GetSelectedPlayers()->Add(new GroupRef("Tour Pros"));
        settings->GetSelectedPlayers()->Add(new GroupRef("Club Pros"));
        settings->GetAvailablePlayers()->Add(new GroupRef("Zed Crew"));
        settings->GetAvailablePlayers()->Add(new GroupRef("Amateurs"));
    }
    std::vector<std::string> Names(CGameSettings::PlayerArray* a) {
        std::vector<std::string> out;
        for (int i = 0; i < a->GetSize(); ++i) out.push_back(a->GetAt(i)->GetPlayer()->GetName());
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(OpponentsTest, TheFirstSelectedGroupIsShownAndForwardCommitsTheChoice) {
    GameSetupShell* s = Open();
    CStandardSettingsTab* p = s->GetStandardPage();
    ComboBoxShell* list = p->GetList(List::kOpponentsList);
    // Row 0, the first selected group, then the available groups by name.
    ASSERT_EQ(list->GetListInfo()->LineCount(), 4);
    EXPECT_EQ(std::string(list->GetListInfo()->Line(1)), "Tour Pros");
    EXPECT_EQ(std::string(list->GetListInfo()->Line(2)), "Amateurs");
    EXPECT_EQ(std::string(list->GetListInfo()->Line(3)), "Zed Crew");
    EXPECT_EQ(list->GetSelection(0), 1);
    EXPECT_EQ(Names(settings->GetSelectedPlayers()), (V{"Ann", "Club Pros"})) << "the second group stays";
    EXPECT_TRUE(Names(settings->GetAvailablePlayers()).empty());
    EXPECT_TRUE(settings->Tournament());
    EXPECT_FALSE(Enabled(s->GetTabButton(GameSetupShell::kSideGamesTab)));

    list->SetSelection(3, true);
    p->GotoState(List::kOpponents);
    s->GotoState(DLGCMD_OK);
    EXPECT_EQ(Names(settings->GetSelectedPlayers()), (V{"Ann", "Club Pros", "Zed Crew"}));
    EXPECT_EQ(Names(settings->GetAvailablePlayers()), (V{"Tour Pros", "Amateurs"}));
    EXPECT_FALSE(settings->AllowSideBets()) << "no side games against a group";
    EXPECT_TRUE(p->GetGroups().empty());
}

TEST_F(OpponentsTest, BackPutsTheStartingGroupBack) {
    GameSetupShell* s = Open();
    CStandardSettingsTab* p = s->GetStandardPage();
    p->GetList(List::kOpponentsList)->SetSelection(2, true);
    p->GotoState(List::kOpponents);
    s->GotoState(DLGCMD_BACK);
    EXPECT_EQ(Names(settings->GetSelectedPlayers()), (V{"Ann", "Club Pros", "Tour Pros"}));
    EXPECT_EQ(Names(settings->GetAvailablePlayers()), (V{"Amateurs", "Zed Crew"}));
}

TEST_F(OpponentsTest, AScreenClosedWithoutForwardOrBackLosesNoGroup) {
    GameSetupShell* s = Open();
    s->GotoState(DLGCMD_CANCEL);
    app.RemoveChild(s);
    EXPECT_EQ(Names(settings->GetSelectedPlayers()), (V{"Ann", "Club Pros", "Tour Pros"}));
    EXPECT_EQ(Names(settings->GetAvailablePlayers()), (V{"Amateurs", "Zed Crew"}));
}

TEST_F(OpponentsTest, ARowWithoutOpponentsHidesTheGroupUntilARowWithThem) {
    GameSetupShell* s = Open();
    ASSERT_EQ(s->GetSelectedRow(), 3);
    ComboBoxShell* list = s->GetStandardPage()->GetList(List::kOpponentsList);
    Choose(s, 4);
    EXPECT_EQ(list->GetSelection(0), 0);
    EXPECT_FALSE(settings->Tournament());
    EXPECT_TRUE(Enabled(s->GetTabButton(GameSetupShell::kSideGamesTab)));
    Choose(s, 8);
    EXPECT_EQ(list->GetSelection(0), 1);
    EXPECT_TRUE(settings->Tournament());
    EXPECT_FALSE(Enabled(s->GetTabButton(GameSetupShell::kSideGamesTab)));
}

TEST_F(GameSetupTest, PracticeChoicesWriteTheHoleAndShowTheirDescription) {
    settings->GameType(PLAYGOLF_PRACTICE);
    settings->PracticeHole(20);
    GameSetupShell* s = Open();
    CPracticeSettingsTab* p = s->GetPracticePage();
    ASSERT_EQ(s->GetCurrentPage(), p);
    EXPECT_TRUE(p->GetButton(1)->IsChecked());
    const int holes[] = {19, 20, 21, 1};
    for (int i = 0; i < CPracticeSettingsTab::kButtons; ++i) {
        SCOPED_TRACE(i);
        p->GetButton(i)->Click();
        EXPECT_EQ(settings->PracticeHole(), holes[i]);
        CString shown;
        p->GetDescription()->GetText(shown);
        EXPECT_EQ(std::string(shown), std::string(GetString(static_cast<UINT>(29634 + i))));
    }
    app.RemoveChild(s);

    std::remove(DefaultsFile().c_str());
    settings->PracticeHole(7);
    s = Open();
    p = s->GetPracticePage();
    for (int i = 0; i < CPracticeSettingsTab::kButtons; ++i) EXPECT_FALSE(p->GetButton(i)->IsChecked()) << i;
    CString shown;
    p->GetDescription()->GetText(shown);
    EXPECT_TRUE(shown.IsEmpty());
}

TEST_F(GameSetupTest, ClicksChooseRowsAndTabs) {
    GameSetupShell* s = Open();
    // A click on the fifth row of the list (14-point lines from y 229).
    CListBoxShell* list = s->GetList();
    int line = list->GetListInfo()->LineHeight();
    MouseInput down{WM_LBUTTONDOWN, MK_LBUTTON, 0, PackedPoint{150, 229 + line * 5 + line / 2}};
    MouseInput up{WM_LBUTTONUP, 0, 0, PackedPoint{150, 229 + line * 5 + line / 2}};
    s->OnMouse(&down);
    s->OnMouse(&up);
    Frames(s, 2);
    EXPECT_EQ(s->GetSelectedRow(), 5);
    EXPECT_EQ(settings->TypeOfPlay(), 7);
    // The rules tab: the skins rules page and its strip.
    MouseInput tab{WM_LBUTTONDOWN, MK_LBUTTON, 0, PackedPoint{530, 204}};
    MouseInput tabUp{WM_LBUTTONUP, 0, 0, PackedPoint{530, 204}};
    s->OnMouse(&tab);
    s->OnMouse(&tabUp);
    Frames(s, 2);
    EXPECT_EQ(s->GetCurrentPage(), s->GetSkinsRulesPage());
    EXPECT_EQ(s->GetTabStripBitmap(), 1486);
    EXPECT_FALSE(s->GetStandardPage()->IsActive());
}

TEST_F(GameSetupTest, PicturesOfTheSettingsRulesAndSideGamesPages) {
    GameSetupShell* s = Open();
    Choose(s, 3);
    Shot("gamesetup_settings.png");
    platform::FrameBuffer& fb = frame.GetDisplayObject().GetFrameBuffer();
    EXPECT_NE(fb.GetPixel(400, 350), fb.GetPixel(10, 350)) << "the page frame is drawn over the background";
    s->GotoState(GameSetupShell::kRulesTab);
    Shot("gamesetup_rules.png");
    s->GotoState(GameSetupShell::kSideGamesTab);
    EXPECT_EQ(s->GetCurrentPage(), s->GetSideGamesPage());
    Shot("gamesetup_sidegames.png");
    Choose(s, 2);
    Shot("gamesetup_practice.png");
}

}  // namespace
