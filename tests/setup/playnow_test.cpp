// Play Now: the engine's fifteen scenarios, the course choice, the opponents
// drawn from the tour pool, the random conditions by difficulty, the
// scenario screen over the demo course and the result screen's way out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/AnimatedText.h"
#include "engine/BaseUtil.h"
#include "engine/CourseManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/PlayNowGameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Stats.h"
#include "engine/TextRes.h"
#include "setup/PlayNowShell.h"
#include "setup_fixture.h"
#include "shell/AppStates.h"
#include "tests/support/BoxLog.h"
#include "tests/support/TestSupport.h"

namespace {

using setup_test::SetupFixture;
namespace ts = testing_support;

// Scripted draws: each call notes its range and takes the next answer.
std::vector<int> ranges;
std::deque<int> answers;
int Scripted(int n) {
    ranges.push_back(n);
    if (answers.empty()) return 0;
    int v = answers.front();
    answers.pop_front();
    return v;
}
void Script(std::deque<int> a) {
    answers = std::move(a);
    ranges.clear();
}

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- the engine's scenarios ----

TEST(PlayNowScenarios, FifteenScenariosLoadWithUsableValues) {
    CPlayNowGameSettings s;
    std::set<std::string> names;
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        s.BeatScenario(true);
        ASSERT_TRUE(s.LoadDefaultScenario(n));
        EXPECT_EQ(s.ScenarioNumber(), n);
        EXPECT_FALSE(s.BeatScenario()) << "a load clears the last result";
        const std::string name = s.ScenarioName();
        EXPECT_FALSE(name.empty());
        EXPECT_LT(name.size(), sizeof s.m_scenarioName);
        EXPECT_TRUE(names.insert(name).second) << "names differ";
        EXPECT_GT(std::strlen(s.ScenarioDescription()), 10u);
        EXPECT_LT(std::strlen(s.ScenarioDescription()), sizeof s.m_scenarioDescription);
        EXPECT_GE(static_cast<int>(s.ScenarioAbilityLevel()), 0);
        EXPECT_LE(static_cast<int>(s.ScenarioAbilityLevel()), 4);
        EXPECT_GE(static_cast<int>(s.ConditionDifficulty()), 1) << "random(0) is never asked for";
        EXPECT_LE(static_cast<int>(s.ConditionDifficulty()), 5);
        EXPECT_GE(s.StartHoleNum(), 1);
        EXPECT_LE(s.StartHoleNum(), s.EndHoleNum());
        EXPECT_LE(s.EndHoleNum(), 18);
        EXPECT_LE(static_cast<int>(s.CourseSelectionType()), 2);
        EXPECT_LE(static_cast<int>(s.OpponentType()), 5);
        EXPECT_LE(static_cast<int>(s.TeePositionType()), 4);
        EXPECT_LE(static_cast<int>(s.SkipAllExceptType()), 3);
        EXPECT_GT(s.SidePointsPossible(), 0);
        GUID first;
        ASSERT_TRUE(CPlayNowShell::BuiltInCourse(0, &first));
        EXPECT_TRUE(SameGuid(s.PossibleCourse1(), first)) << "the demo course";
    }
    // Difficulty rises along the ladder.
    ASSERT_TRUE(s.LoadDefaultScenario(1));
    EXPECT_EQ(static_cast<int>(s.ScenarioAbilityLevel()), 0);
    ASSERT_TRUE(s.LoadDefaultScenario(15));
    EXPECT_EQ(static_cast<int>(s.ScenarioAbilityLevel()), 4);

    ASSERT_TRUE(s.LoadDefaultScenario(4));
    for (int bad : {0, 16, -1, 1000}) EXPECT_FALSE(s.LoadDefaultScenario(bad)) << bad;
    EXPECT_EQ(s.ScenarioNumber(), 4) << "a refused number keeps the loaded scenario";
}

TEST(PlayNowScenarios, BuiltInCourseTableHoldsTwelveDistinctIds) {
    std::vector<GUID> ids;
    for (int i = 0; i < 12; ++i) {
        GUID g;
        ASSERT_TRUE(CPlayNowShell::BuiltInCourse(i, &g)) << i;
        for (const GUID& other : ids) EXPECT_FALSE(SameGuid(g, other)) << i;
        ids.push_back(g);
    }
    const GUID demo = {0x6A1D2E4B, 0x3C71, 0x4F0A, {0x9B, 0x52, 0x1E, 0x84, 0xC3, 0x07, 0xD9, 0x2F}};
    EXPECT_TRUE(SameGuid(ids[0], demo)) << "the text form reads in the registry's byte order";
    GUID g;
    EXPECT_FALSE(CPlayNowShell::BuiltInCourse(-1, &g));
    EXPECT_FALSE(CPlayNowShell::BuiltInCourse(12, &g));
}

// ---- course choice ----

TEST(PlayNowCourse, SelectionTypeDecidesTheCourse) {
    GUID a = {1, 2, 3, {4}}, b = {5, 6, 7, {8}}, held = {9, 9, 9, {9}}, builtIn5;
    ASSERT_TRUE(CPlayNowShell::BuiltInCourse(5, &builtIn5));
    struct Case {
        const char* name;
        int type;
        std::deque<int> draws;
        std::vector<int> ranges;
        GUID expected;
    };
    const Case cases[] = {
        {"type 0: the first course", 0, {}, {}, a},
        {"type 1, draw 0: the first", 1, {0}, {2}, a},
        {"type 1, draw 1: the second", 1, {1}, {2}, b},
        {"type 2: one of the twelve", 2, {5}, {12}, builtIn5},
        {"other type: unchanged", 3, {}, {}, held},
        {"other type: unchanged", 200, {}, {}, held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameSettings gs;
        gs.CourseGuid(held);
        CPlayNowGameSettings pn;
        pn.m_courseSelectionType = static_cast<uint8_t>(c.type);
        pn.m_possibleCourse1 = a;
        pn.m_possibleCourse2 = b;
        Script(c.draws);
        CPlayNowShell::ChooseCourse(&gs, &pn, Scripted);
        EXPECT_EQ(ranges, c.ranges);
        EXPECT_TRUE(SameGuid(gs.CourseGuid(), c.expected));
    }
}

TEST(PlayNowCourse, TypeOnePicksEachCourseAboutHalfTheTime) {
    GUID a = {1, 0, 0, {0}}, b = {2, 0, 0, {0}};
    CPlayNowGameSettings pn;
    pn.m_courseSelectionType = 1;
    pn.m_possibleCourse1 = a;
    pn.m_possibleCourse2 = b;
    SeedRandom(1234);
    int first = 0;
    for (int i = 0; i < 400; ++i) {
        CGameSettings gs;
        CPlayNowShell::ChooseCourse(&gs, &pn, random);
        first += SameGuid(gs.CourseGuid(), a);
    }
    EXPECT_GT(first, 150);
    EXPECT_LT(first, 250);
}

// ---- conditions ----

struct PlayNowConditions {
    int green, fairway, rough, wind;
    bool operator==(const PlayNowConditions&) const = default;
};
PlayNowConditions PlayNowConditionsOf(const CGameSettings& s) { return {s.GreenCond(), s.FairwayCond(), s.RoughLength(), s.WindSpeed()}; }

TEST(PlayNowConditions, EachDrawRowSetsItsValues) {
    // Draws per setting: r, then a second draw of 2 for an "x or y" entry.
    struct Case {
        int difficulty;
        std::deque<int> draws;
        std::vector<int> ranges;
        PlayNowConditions expected;  // from 7, 7, 7, 7 (unchanged shows as 7)
    };
    const Case cases[] = {
        {1, {0, 0, 0, 0}, {1, 1, 1, 1}, {3, 3, 1, 1}},
        {2, {1, 0, 1, 1, 1, 0, 1}, {2, 2, 2, 2, 2, 2, 2}, {2, 4, 1, 2}},
        {2, {1, 1, 1, 0, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2}, {4, 2, 2, 2}},
        {3, {2, 0, 2, 1, 2, 2}, {3, 2, 3, 2, 3, 3}, {1, 4, 2, 3}},
        {4, {3, 1, 3, 0, 3, 3}, {4, 2, 4, 2, 4, 4}, {5, 1, 3, 4}},
        {5, {4, 0, 4, 1, 4, 4, 1}, {5, 2, 5, 2, 5, 5, 2}, {1, 5, 3, 6}},
        {5, {4, 1, 4, 0, 0, 4, 0}, {5, 2, 5, 2, 5, 5, 2}, {5, 1, 1, 5}},
        {7, {5, 0, 6, 1, 5, 6}, {7, 2, 7, 2, 7, 7}, {1, 5, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", first draw " << c.draws.front());
        CGameSettings gs;
        gs.GreenCond(7);
        gs.FairwayCond(7);
        gs.RoughLength(7);
        gs.WindSpeed(7);
        const int sky = gs.SkyType();
        Script(c.draws);
        CPlayNowShell::RandomizeConditions(&gs, c.difficulty, Scripted);
        EXPECT_EQ(ranges, c.ranges);
        EXPECT_EQ(PlayNowConditionsOf(gs), c.expected);
        EXPECT_EQ(gs.SkyType(), sky) << "the sky is not touched";
    }
}

TEST(PlayNowConditions, FixedSeedStaysInsideEachDifficultysRows) {
    // The values difficulty D can give: rows 0 to D-1 of the table.
    const std::vector<std::set<int>> green = {{3}, {2, 3, 4}, {1, 2, 3, 4, 5}};
    const std::vector<std::set<int>> wind = {{1}, {1, 2}, {1, 2, 3}};
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        SeedRandom(42u + static_cast<unsigned>(d));
        std::set<int> greens, winds;
        for (int i = 0; i < 200; ++i) {
            CGameSettings gs;
            CPlayNowShell::RandomizeConditions(&gs, d, random);
            greens.insert(gs.GreenCond());
            winds.insert(gs.WindSpeed());
        }
        EXPECT_EQ(greens, green[static_cast<size_t>(d - 1)]);
        EXPECT_EQ(winds, wind[static_cast<size_t>(d - 1)]);
    }
}

// ---- opponents ----

// A golfer of a kind, named, in a group (computer golfers; "" for none).
PlayerReference* Golfer(unsigned char kind, const char* name, const char* group = "Touring Pros") {
    auto* ref = new PlayerReference(kind);
    ref->GetPlayer()->SetName(name);
    ref->GetPlayer()->SetAlias(name);
    if (auto* ai = dynamic_cast<AIGolfer*>(ref->GetPlayer())) ai->SetGroup(group);
    return ref;
}

struct GroupHolder : PlayerReference {
    explicit GroupHolder(const char* name) {
        player = new AIGroup;
        player->SetName(name);
        player->SetAlias(name);
    }
};
PlayerReference* Group(const char* name) {
    GroupHolder holder(name);
    auto* ref = new PlayerReference;
    ref->GetPlayer(holder);
    return ref;
}

std::vector<std::string> Names(CGameSettings::PlayerArray* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetSize(); ++i) out.push_back(list->GetAt(i)->GetPlayer()->GetName());
    return out;
}

class PlayNowOpponents : public ::testing::Test {
protected:
    void SetUp() override { gs.GetSelectedPlayers()->Add(Golfer(PLAYERTYPE_HUMAN, "Alex")); }
    void Pool(std::initializer_list<const char*> names) {
        for (const char* n : names) gs.GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, n));
    }
    CGameSettings gs;
};

TEST_F(PlayNowOpponents, RandomTourPlayersByCount) {
    struct Case {
        int k;
        std::deque<int> draws;
        bool added;
        std::vector<std::string> selected, pool;
    };
    const Case cases[] = {
        {1, {2}, true, {"Alex", "Okafor"}, {"Hartley", "Lindqvist"}},
        {2, {0, 1}, true, {"Alex", "Hartley", "Okafor"}, {"Lindqvist"}},
        {3, {1, 1, 0}, true, {"Alex", "Hartley", "Lindqvist", "Okafor"}, {}},
        {4, {}, false, {"Alex"}, {"Hartley", "Lindqvist", "Okafor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        gs.FlushTourChallengePlayers();
        gs.FlushSelectedPlayers();
        gs.GetSelectedPlayers()->Add(Golfer(PLAYERTYPE_HUMAN, "Alex"));
        Pool({"Hartley", "Lindqvist", "Okafor"});
        Script(c.draws);
        EXPECT_EQ(CPlayNowShell::AddRandomTourPlayers(&gs, c.k, Scripted), c.added);
        EXPECT_EQ(Names(gs.GetSelectedPlayers()), c.selected);
        EXPECT_EQ(Names(gs.GetTourChallengePlayers()), c.pool) << "the rest go back, sorted";
        if (c.added) {
            std::vector<int> expected;
            for (int n = 3; n > 3 - c.k; --n) expected.push_back(n);
            EXPECT_EQ(ranges, expected) << "each draw over the candidates left";
        } else {
            EXPECT_TRUE(ranges.empty());
        }
    }
}

TEST_F(PlayNowOpponents, StarGolferNamesakeAndNonTourPlayersAreNeverDrawn) {
    gs.GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, "BRASK ELLERY"));
    gs.GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, "alex"));
    gs.GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, "Loner", ""));
    gs.GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_HUMAN, "Morgan"));
    gs.GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, "Moreau"));
    Script({0});
    EXPECT_TRUE(CPlayNowShell::AddRandomTourPlayers(&gs, 1, Scripted));
    EXPECT_EQ(Names(gs.GetSelectedPlayers()), (std::vector<std::string>{"Alex", "Moreau"}));
    EXPECT_EQ(ranges, std::vector<int>{1}) << "one candidate only";

    Script({});
    EXPECT_FALSE(CPlayNowShell::AddRandomTourPlayers(&gs, 1, Scripted)) << "too few candidates adds none";
    EXPECT_EQ(Names(gs.GetSelectedPlayers()), (std::vector<std::string>{"Alex", "Moreau"}));
    EXPECT_EQ(gs.GetTourChallengePlayers()->GetSize(), 4);
}

TEST_F(PlayNowOpponents, OpponentTypesAndTheExtraTeamPlayer) {
    struct Case {
        const char* name;
        int type, teamPlayers;
        std::vector<std::string> selected;
        bool tournamentGroupThere, starThere;
    };
    const Case cases[] = {
        {"one tour player", 1, 0, {"Alex", "Hartley"}, true, true},
        {"two, then one more for the team", 2, 1, {"Alex", "Hartley", "Lindqvist", "Okafor"}, true, true},
        {"three wanted, three there", 3, 0, {"Alex", "Hartley", "Lindqvist", "Okafor"}, true, true},
        {"the named group", 4, 0, {"Alex", "Touring Pros"}, true, true},
        {"no named group: none", 4, 0, {"Alex"}, false, true},
        {"the star golfer", 5, 0, {"Alex", "Brask Ellery"}, true, true},
        {"no star golfer: none", 5, 0, {"Alex"}, true, false},
        {"star and one more", 5, 1, {"Alex", "Brask Ellery", "Hartley"}, true, true},
        {"no opponents", 0, 0, {"Alex"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGameSettings s;
        s.GetSelectedPlayers()->Add(Golfer(PLAYERTYPE_HUMAN, "Alex"));
        for (const char* n : {"Hartley", "Lindqvist", "Okafor"})
            s.GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, n));
        if (c.starThere) s.GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, "Brask Ellery"));
        s.GetAvailablePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, "Touring Pros"));  // not a group
        if (c.tournamentGroupThere) s.GetAvailablePlayers()->Add(Group("touring pros"));
        CPlayNowGameSettings pn;
        pn.m_opponentType = static_cast<uint8_t>(c.type);
        pn.m_numTeamPlayers = static_cast<uint8_t>(c.teamPlayers);
        Script({0, 0, 0, 0});
        CPlayNowShell::PickOpponents(&s, &pn, Scripted);
        std::vector<std::string> names = Names(s.GetSelectedPlayers());
        for (std::string& n : names)
            if (strcasecmp(n.c_str(), "touring pros") == 0) n = "Touring Pros";
        EXPECT_EQ(names, c.selected);
        if (c.type == 4 && c.tournamentGroupThere) {
            EXPECT_TRUE(s.GetSelectedPlayers()->GetAt(1)->GetPlayer()->IsAIGroup()) << "the group, not the namesake";
        }
    }
}

// ---- the scenario screen ----

using testing_support::BoxLog;

class PlayNowScreen : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        ASSERT_EQ(kernel.CourseManager()->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()), 1);
        demo = kernel.CourseManager()->GetCourseInfo(0)->GetGuid();
        settings->GameType(PLAYGOLF_PLAYNOW);
        settings->CourseGuid(GUID{7, 7, 7, {7}});
        golfer = Golfer(PLAYERTYPE_HUMAN, "Alex");
        settings->GetSelectedPlayers()->Add(golfer);
        for (const char* n : {"Hartley", "Lindqvist", "Okafor"})
            settings->GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, n));
    }
    void TearDown() override {
        app.RemoveAllChildren();
        settings->FlushSelectedPlayers();
        settings->FlushTourChallengePlayers();
        SetupFixture::TearDown();
    }
    CPlayNowShell* Open(int level) {
        golfer->GetPlayer()->GetStats()->SetCurrentPlayNowLevel(level);
        screen = new CPlayNowShell(&app);
        screen->SetRandomSource(Scripted);
        app.AddChildAndStart(screen);
        Frames(3);
        return screen;
    }
    std::string Value(int row) {
        CString text;
        screen->GetValue(row)->GetText(text);
        return static_cast<const char*>(text);
    }
    std::string Number() {
        CString text;
        screen->GetNumberText()->GetText(text);
        return static_cast<const char*>(text);
    }

    BoxLog boxes;
    CGameSettings* settings = nullptr;
    PlayerReference* golfer = nullptr;
    GUID demo{};
    CPlayNowShell* screen = nullptr;
};

TEST_F(PlayNowScreen, StartingScenarioByLevel) {
    struct Case {
        int level;
        int shown;
        bool master;
    };
    const Case cases[] = {{0, 1, false}, {1, 1, false}, {7, 7, false}, {15, 15, false}, {16, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level);
        EXPECT_EQ(screen->GetScenario(), c.shown);
        EXPECT_EQ(screen->IsMaster(), c.master);
        EXPECT_EQ(screen->GetPlayNow(), kernel.PlayNowSettings()) << "the engine's own scenario record";
        EXPECT_EQ(kernel.PlayNowSettings()->ScenarioNumber(), c.shown);
        EXPECT_EQ(screen->GetArrow(0) != nullptr, c.master) << "arrows for a master golfer only";
        EXPECT_EQ(Number(), "Scenario " + std::to_string(c.shown) + " of 15");
        EXPECT_EQ(Value(1), "Alex");
        app.RemoveAllChildren();
    }
}

TEST_F(PlayNowScreen, ScenarioOneShowsItsCourseAbilityAndDescription) {
    Open(0);
    EXPECT_EQ(Value(0), "Heathfield");
    EXPECT_EQ(Value(2), "Amateur");
    EXPECT_EQ(Value(3), kernel.PlayNowSettings()->ScenarioDescription());
    screen->ShowScenario(9);  // chosen at random between two courses
    EXPECT_EQ(Value(0), static_cast<const char*>(GetString(29789)));
    EXPECT_EQ(Value(2), "Tour");
    Shot(screen, "playnow_scenario");
}

TEST_F(PlayNowScreen, MasterArrowsWrapAround) {
    Open(20);
    ASSERT_TRUE(screen->IsMaster());
    screen->PostState(PLAYNOW_PREVIOUS);
    Frames(2);
    EXPECT_EQ(screen->GetScenario(), 15) << "previous from 1";
    EXPECT_EQ(Number(), "Scenario 15 of 15");
    screen->PostState(PLAYNOW_NEXT);
    Frames(2);
    EXPECT_EQ(screen->GetScenario(), 1) << "next from 15";
    screen->PostState(PLAYNOW_NEXT);
    Frames(2);
    EXPECT_EQ(screen->GetScenario(), 2);
    Shot(screen, "playnow_master");
}

TEST_F(PlayNowScreen, OkTurnsScenarioOneIntoTheGame) {
    Open(0);
    settings->AllowSideBets(true);
    settings->UseHandicap(true);
    settings->MulligansAllowed(2);
    settings->FourRounds(true);
    Script({});
    ASSERT_TRUE(screen->StartPlayNow());
    CPlayNowGameSettings* pn = kernel.PlayNowSettings();
    EXPECT_EQ(screen->GetResult(), APPSHELL_PAIRINGS);
    EXPECT_TRUE(SameGuid(settings->CourseGuid(), demo));
    EXPECT_EQ(settings->TypeOfPlay(), pn->TypeOfPlay());
    EXPECT_EQ(static_cast<int>(golfer->GetPlayer()->GetTee(false)), static_cast<int>(pn->TeePositionType()));
    EXPECT_EQ(golfer->GetPlayer()->GetStats()->CurrentPlayNowLevel(), 1) << "a first game sets level 1";
    EXPECT_EQ(settings->FirstHoleNumber(), pn->StartHoleNum());
    EXPECT_EQ(settings->LastHoleNumber(), pn->EndHoleNum());
    EXPECT_EQ(PlayNowConditionsOf(*settings), (PlayNowConditions{3, 3, 1, 1})) << "difficulty 1";
    EXPECT_FALSE(settings->AllowSideBets());
    EXPECT_FALSE(settings->UseHandicap());
    EXPECT_EQ(settings->MulligansAllowed(), 0);
    EXPECT_EQ(settings->GimmieDistance(), 0);
    EXPECT_FALSE(settings->FourRounds());
    EXPECT_FALSE(settings->AllowPickup());
    EXPECT_TRUE(settings->TournamentAmbience());
    EXPECT_FALSE(settings->Tournament());
    EXPECT_EQ(Names(settings->GetSelectedPlayers()), std::vector<std::string>{"Alex"}) << "no opponents";
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(PlayNowScreen, RulesFollowTheScenariosTypeOfPlayAndOpponents) {
    struct Case {
        int scenario;
        bool pickup, tournament;
        size_t golfers;
    };
    // 4: match with one tour player; 5: the named group (none in this list);
    // 7: skins with three; 10: best ball, two plus one for the team.
    const Case cases[] = {{4, true, false, 2}, {5, false, true, 1}, {7, true, false, 4}, {10, false, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        settings->FlushSelectedPlayers();
        settings->FlushTourChallengePlayers();
        golfer = Golfer(PLAYERTYPE_HUMAN, "Alex");
        settings->GetSelectedPlayers()->Add(golfer);
        for (const char* n : {"Hartley", "Lindqvist", "Okafor"})
            settings->GetTourChallengePlayers()->Add(Golfer(PLAYERTYPE_COMPUTER, n));
        Open(c.scenario);
        Script({});
        ASSERT_TRUE(screen->StartPlayNow());
        EXPECT_EQ(settings->AllowPickup(), c.pickup);
        EXPECT_EQ(settings->Tournament(), c.tournament);
        if (c.scenario != 7) EXPECT_TRUE(settings->SuddenDeath()) << "skins never has a playoff";
        EXPECT_EQ(static_cast<size_t>(settings->GetSelectedPlayers()->GetSize()), c.golfers);
        app.RemoveAllChildren();
    }
}

TEST_F(PlayNowScreen, MasterTeesFromTheBackAndKeepsHisLevel) {
    Open(16);
    screen->ShowScenario(2);
    ASSERT_TRUE(screen->StartPlayNow());
    EXPECT_EQ(static_cast<int>(golfer->GetPlayer()->GetTee(false)), 4);
    EXPECT_EQ(golfer->GetPlayer()->GetStats()->CurrentPlayNowLevel(), 16);
}

TEST_F(PlayNowScreen, MissingCourseKeepsTheScreenOpen) {
    Open(0);
    kernel.PlayNowSettings()->m_possibleCourse1 = GUID{1, 2, 3, {4, 5}};
    EXPECT_FALSE(screen->StartPlayNow());
    EXPECT_EQ(screen->GetResult(), 0);
    ASSERT_EQ(boxes.texts.size(), 1u) << "the engine's select-another-course box";
    EXPECT_EQ(golfer->GetPlayer()->GetStats()->CurrentPlayNowLevel(), 0) << "nothing set before the course check";
    EXPECT_EQ(Names(settings->GetSelectedPlayers()), std::vector<std::string>{"Alex"});
}

TEST_F(PlayNowScreen, BackGoesToWhosPlaying) {
    Open(0);
    screen->GotoState(DLGCMD_BACK);
    EXPECT_EQ(screen->GetResult(), APPSHELL_PLAYNOW_WHOS_PLAYING);
}

// ---- the result screen ----

TEST_F(PlayNowScreen, ResultScreenTextsAndWayOut) {
    struct Case {
        int scenario;
        bool beaten;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {15, true, APPSHELL_MOVIE_AFTER_GAME, "Scenario Beaten!"},
        {3, true, APPSHELL_AFTER_GAME, "Scenario Beaten!"},
        {15, false, APPSHELL_AFTER_GAME, "Scenario Not Beaten"},
        {1, false, APPSHELL_AFTER_GAME, "Scenario Not Beaten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scenario << (c.beaten ? " beaten" : " lost"));
        CPlayNowGameSettings* pn = kernel.PlayNowSettings();
        ASSERT_TRUE(pn->LoadDefaultScenario(c.scenario));
        pn->BeatScenario(c.beaten);
        auto* finish = new PlayNowFinishShell(&app);
        app.AddChildAndStart(finish);
        Frames(2);
        CString text;
        finish->GetText(0)->GetText(text);
        EXPECT_STREQ(static_cast<const char*>(text), pn->ScenarioName());
        finish->GetText(1)->GetText(text);
        EXPECT_STREQ(static_cast<const char*>(text), c.line);
        finish->GetText(2)->GetText(text);
        if (c.beaten) EXPECT_NE(std::string(text).find(std::to_string(c.scenario)), std::string::npos);
        if (c.scenario == 3) Shot(finish, "playnow_result");
        EXPECT_EQ(finish->GetResult(), 0);
        finish->GotoState(PLAYNOW_CONTINUE);
        EXPECT_EQ(finish->GetResult(), c.result);
        app.RemoveAllChildren();
    }
}

}  // namespace
