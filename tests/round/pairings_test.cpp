// The pairings screen: group sizes, filters, shuffle and orders of the golfer
// lists, the pairings a round gets, the golfers readied for it, and the
// screen's end.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Course.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "players/SelectedPlayers.h"
#include "round/PairingShell.h"
#include "app/GolfAppShell.h"
#include "shell/AppStates.h"
#include "shell/ShellManager.h"
#include "tests/support/TestAppShell.h"

namespace {

using pairings::Players;

// A list entry that takes over a golfer made by the test.
struct Ref : PlayerReference {
    // Takes the pointer straight into the inherited player field, so golfers can be built with
    // "new" and handed over in one expression. The test keeps no second owner.
    explicit Ref(CPlayer* p) { player = p; }
};

// T decides what kind of golfer the list sees: human, computer golfer or group. The score is added
// to a newly made golfer, so a test that passes 5 and -2 gets golfers seven strokes apart.
template <class T>
T* Golfer(const char* name, int score = 0) {
    auto* p = new T();
    p->SetName(name);
    p->AddToTotalScore(score);
    return p;
}

PlayerReference* Human(const char* name) { return new Ref(Golfer<HumanPlayer>(name)); }
PlayerReference* Computer(const char* name, int score = 0) { return new Ref(Golfer<AIGolfer>(name, score)); }

// A group entry with computer members named base1, base2 ...
PlayerReference* Group(const char* name, const std::vector<std::string>& members) {
    // Each member gets its name exactly as given and in the given order. Members are wrapped in
    // entries of their own, so a group holds the same kind of list as the one it stands in.
    auto* g = Golfer<AIGroup>(name);
    for (const std::string& m : members) g->GetMembers()->Add(Computer(m.c_str()));
    return new Ref(g);
}

// Reads the golfer of each entry without a null check, so it must not be used on a list holding
// empty entries.
std::vector<std::string> Names(const Players& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i) names.push_back(list.GetAt(i)->GetPlayer()->GetName());
    return names;
}

// Pairing is setter and getter in one: a value from 0 up is stored, while -1 leaves the stored
// pairing alone and returns it. RunningHoleNumber(-1) is used the same way further down.
std::vector<int> PairingsOf(const Players& list) {
    std::vector<int> p;
    for (int i = 0; i < list.GetSize(); ++i) p.push_back(list.GetAt(i)->GetPlayer()->Pairing(-1));
    return p;
}

// Owns the entries of a list the test builds.
struct OwnedList {
    // Deletes what is in the list when the test ends, not what was put in. An entry that a tested
    // step moves to another list therefore belongs to that other list from then on.
    ~OwnedList() {
        for (int i = 0; i < list.GetSize(); ++i) delete list.GetAt(i);
    }
    Players list;
};

// ---- group sizes ------------------------------------------------------------

struct SizeCase {
    const char* what;
    // Golfers, team size, humans, smallest and largest group size, in the order ComputeGroupSizes
    // takes them.
    int n, team, humans, min, max;
    int expected;
};

// A size qualifies in these examples when the golfers left over are none or at least the minimum.
// With 10 golfers and minimum 2, size 3 leaves 1 and fails, while size 4 leaves 2 and passes. With
// 12 golfers and minimum 5, size 5 leaves 2 and size 8 leaves 4, so 6 (rest 0) and 7 (rest 5)
// remain and the smaller wins, as neither is 4 or less.
TEST(ComputeGroupSizes, WorkedExamples) {
    const SizeCase cases[] = {
        {"10 golfers: 2 and 4 qualify, 3 leaves 1", 10, 1, 1, 2, 4, 4},
        {"20 golfers: the cap of 8 bounds, largest up to 4", 20, 1, 1, 2, 10, 4},
        {"5 golfers: only 3 qualifies", 5, 1, 1, 2, 4, 3},
        {"12 golfers: 6 and 7 qualify, none up to 4, the smallest", 12, 1, 0, 5, 8, 6},
        {"1 golfer with minimum 2: the upper bound", 1, 1, 1, 2, 4, 1},
        {"teams of 2: only multiples of 2", 8, 2, 1, 2, 4, 4},
        {"teams of 2, 3 humans round up to 4", 6, 2, 3, 2, 8, 4},
        {"more humans than golfers raise the bound", 2, 1, 6, 2, 8, 6},
        {"no golfers at all", 0, 1, 0, 2, 4, 1},
        {"team size and minimum below 1 are taken as 1", 7, 0, 0, 0, 4, 4},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(pairings::ComputeGroupSizes(c.n, c.team, c.humans, c.min, c.max), c.expected) << c.what;
    }
}

// ---- list steps ---------------------------------------------------------------

TEST(PairingSteps, ShuffleDrawsOneValuePerBlockFromTheEndAndOrdersByIt) {
    // Block 1 draws for single golfers, 2 and 3 for golfers who must stay together. None but 1
    // divides 5 evenly, so the short block is covered too.
    for (int block : {1, 2, 3}) {
        SCOPED_TRACE(block);
        OwnedList golfers;
        for (const char* n : {"A", "B", "C", "D", "E"}) golfers.list.Add(Computer(n));
        // A fixed seed makes the draws the same on each run, so a failure can be repeated.
        std::mt19937 rng(2024);
        std::vector<int> bounds;
        std::map<std::string, int> drawn;
        std::vector<int> values;
        // The callback records both the bound it was asked for and the value it returned, so the
        // number of draws and their effect can be checked separately.
        pairings::ShufflePairings(&golfers.list, block, [&](int bound) {
            bounds.push_back(bound);
            values.push_back(static_cast<int>(rng() % static_cast<unsigned>(bound)));
            return values.back();
        });
        // Blocks counted from the end: with 5 golfers the first block is the short one.
        int blocks = (5 + block - 1) / block;
        // Rounded up: 5, 3 and 2 draws for blocks of 1, 2 and 3, each asked with the same bound.
        EXPECT_EQ(bounds, std::vector<int>(static_cast<size_t>(blocks), pairings::kShuffleBound));
        ASSERT_EQ(golfers.list.GetSize(), 5);
        std::vector<int> p = PairingsOf(golfers.list);
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end())) << "ordered by the drawn pairing";
        // The list has been reordered by now, so the pairings are looked up by name to match them
        // with the golfers' original places.
        for (int i = 0; i < 5; ++i) drawn[Names(golfers.list)[static_cast<size_t>(i)]] = p[static_cast<size_t>(i)];
        const char* order = "ABCDE";
        // Walks the original order backwards, as the draws were made. With blocks of 2, E and D
        // must hold the first value, C and B the second, and A alone the third.
        for (int i = 4, b = 0; i >= 0; --i) {
            int blockIndex = (4 - i) / block;
            b = blockIndex;
            EXPECT_EQ(drawn[std::string(1, order[i])], values[static_cast<size_t>(b)]) << order[i];
        }
    }
}

// Blocks of one golfer give eight independent draws. The random source is passed in, so the order
// depends on the seed and the starting list alone.
TEST(PairingSteps, TheSameSeedGivesTheSameOrder) {
    auto run = [](unsigned seed) {
        OwnedList golfers;
        for (const char* n : {"A", "B", "C", "D", "E", "F", "G", "H"}) golfers.list.Add(Computer(n));
        std::mt19937 rng(seed);
        pairings::ShufflePairings(&golfers.list, 1, [&](int bound) { return static_cast<int>(rng() % bound); });
        return Names(golfers.list);
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8)) << "another seed, another order";
}

// Sorting must come before the cut, because AssignPairings goes by position in the list and not by
// score. Seven golfers in threes give places 0-2 pairing 0, places 3-5 pairing 1, and the last
// golfer a pairing alone.
TEST(PairingSteps, ScoreOrderThenAssignCutsPairingsOfTheGroupSize) {
    OwnedList golfers;
    const std::pair<const char*, int> field[] = {{"A", 5}, {"B", -2}, {"C", 0}, {"D", -2}, {"E", 9}, {"F", 1}, {"G", 3}};
    for (auto [n, s] : field) golfers.list.Add(Computer(n, s));
    PlayerReference::SortByScores(&golfers.list);
    EXPECT_EQ(Names(golfers.list), (std::vector<std::string>{"B", "D", "C", "F", "G", "A", "E"}))
        << "lowest first, equal scores keep their order";
    // The pairing is the place divided by the group size, rounded down: place 5 gives 1, place 6
    // gives 2.
    pairings::AssignPairings(&golfers.list, 3);
    EXPECT_EQ(PairingsOf(golfers.list), (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
}

TEST(PairingSteps, TeamScoresOrderWholeTeams) {
    OwnedList golfers;
    CTeam first(1), second(2);
    const std::pair<const char*, int> field[] = {{"A", 1}, {"B", 4}, {"C", 3}, {"D", 0}};
    for (auto [n, s] : field) golfers.list.Add(Computer(n, s));
    golfers.list.GetAt(0)->GetPlayer()->SetTeam(&first);   // A + C = 4
    golfers.list.GetAt(2)->GetPlayer()->SetTeam(&first);
    golfers.list.GetAt(1)->GetPlayer()->SetTeam(&second);  // B + D = 4... plus one below
    golfers.list.GetAt(3)->GetPlayer()->SetTeam(&second);
    golfers.list.GetAt(3)->GetPlayer()->AddToTotalScore(-1);  // B + D = 3
    // The team total decides, not the golfer's own score: B has 4 strokes, the worst of the field,
    // yet comes first because the team total of 3 beats 4. Inside a team the list order stays, so
    // B remains before D although D has -1.
    PlayerReference::SortByTeamScores(&golfers.list);
    EXPECT_EQ(Names(golfers.list), (std::vector<std::string>{"B", "D", "A", "C"}));
}

TEST(PairingSteps, HandicapOrdersGolfersAndWholeTeams) {
    // Takes the list by reference, since a copy would delete the same entries twice. The handicap
    // is set on the last entry, the one just added.
    auto withHandicaps = [](OwnedList& golfers, std::initializer_list<std::pair<const char*, int>> field) {
        for (auto [n, h] : field) {
            golfers.list.Add(Computer(n));
            golfers.list.GetAt(golfers.list.GetSize() - 1)->GetPlayer()->SetHandicap(h);
        }
    };
    {
        OwnedList golfers;
        withHandicaps(golfers, {{"A", 12}, {"B", -1}, {"C", 5}, {"D", -1}});
        golfers.list.Add(new PlayerReference);  // an empty entry
        // One empty entry at the front and one at the back: the front one shows that the sort
        // really moves empty entries to the end.
        golfers.list.InsertAt(0, new PlayerReference);
        PlayerReference::SortByHandicap(&golfers.list);
        std::vector<std::string> names;
        for (int i = 0; i < golfers.list.GetSize(); ++i) {
            // Names() would read through the null golfer here, so empty entries are turned into
            // empty names by hand.
            const CPlayer* p = golfers.list.GetAt(i)->GetPlayer();
            names.push_back(p ? p->GetName() : "");
        }
        EXPECT_EQ(names, (std::vector<std::string>{"B", "D", "C", "A", "", ""}))
            << "lowest first, equal handicaps keep their order, empty entries last";
    }
    {
        OwnedList golfers;
        CTeam first(1), second(2);
        withHandicaps(golfers, {{"A", 2}, {"B", 9}, {"C", 8}, {"D", 0}, {"E", 7}});
        golfers.list.GetAt(0)->GetPlayer()->SetTeam(&first);  // A + C = 10
        golfers.list.GetAt(2)->GetPlayer()->SetTeam(&first);
        golfers.list.GetAt(1)->GetPlayer()->SetTeam(&second);  // B + D = 9
        golfers.list.GetAt(3)->GetPlayer()->SetTeam(&second);
        // A golfer without a team counts as a team of one, so E's 7 goes ahead of the totals 9 and
        // 10.
        PlayerReference::SortByTeamHandicap(&golfers.list);  // E alone: 7
        EXPECT_EQ(Names(golfers.list), (std::vector<std::string>{"E", "B", "D", "A", "C"}));
    }
    // A null list must be accepted without effect. Returning from both calls is the whole check.
    PlayerReference::SortByHandicap(nullptr);
    PlayerReference::SortByTeamHandicap(nullptr);
}

// The answer has to be exactly 4, so 3 and 5 both remove the golfer. Removal happens while the
// list is being walked, which makes skipping the next entry the mistake to guard against.
TEST(PairingSteps, IneligibleGolfersAreRemoved) {
    struct Case {
        const char* what;
        std::map<std::string, int> answers;  // missing names answer 0
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"all eligible", {{"A", 4}, {"B", 4}, {"C", 4}}, {"A", "B", "C"}},
        {"only 4 counts as eligible", {{"A", 4}, {"B", 3}, {"C", 5}}, {"A"}},
        {"nobody answers", {}, {}},
    };
    for (const Case& c : cases) {
        OwnedList golfers;
        for (const char* n : {"A", "B", "C"}) golfers.list.Add(Computer(n));
        std::vector<std::string> asked;
        pairings::RemoveIneligible(&golfers.list, [&](const char* name) {
            asked.push_back(name);
            auto it = c.answers.find(name);
            return it == c.answers.end() ? 0 : it->second;
        });
        EXPECT_EQ(Names(golfers.list), c.kept) << c.what;
        // Three questions in each case, even when B is removed: C moves up into B's place and must
        // still be asked.
        EXPECT_EQ(asked.size(), 3u) << c.what;
    }
}

// Names are compared without regard to case, so "bob" in the group matches "BOB" in the list. The
// member goes and the individually chosen entry stays, which keeps the golfer from playing twice.
TEST(PairingSteps, GroupMembersAlsoChosenByNameLeaveTheGroup) {
    OwnedList golfers;
    golfers.list.Add(Group("Club", {"Ann", "bob", "Cy"}));
    golfers.list.Add(Human("BOB"));
    pairings::RemoveDuplicateGroupMembers(&golfers.list);
    auto* group = static_cast<AIGroup*>(golfers.list.GetAt(0)->GetPlayer());
    EXPECT_EQ(Names(*group->GetMembers()), (std::vector<std::string>{"Ann", "Cy"}));
    EXPECT_EQ(Names(golfers.list), (std::vector<std::string>{"Club", "BOB"}));
}

// The return value is the pairing the side players were given, which is the one to watch, or -1
// when there are none. For pairings 0, 2, 1 the highest is 2, so the side player gets 3, even
// though the last golfer in the list has 1.
TEST(PairingSteps, SidePlayersTakeThePairingAfterTheHighest) {
    struct Case {
        const char* what;
        std::vector<int> listPairings;  // the list's golfers
        int sidePlayers;
        int watched;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"no side players", {0, 1}, 0, -1, {0, 1}},
        {"an empty list: everybody in pairing 0", {}, 2, 0, {0, 0}},
        {"after the highest, not the last", {0, 2, 1}, 1, 3, {0, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        OwnedList golfers;
        OwnedList side;
        for (int p : c.listPairings) {
            golfers.list.Add(Computer("Cpu"));
            golfers.list.GetAt(golfers.list.GetSize() - 1)->GetPlayer()->Pairing(p);
        }
        for (int i = 0; i < c.sidePlayers; ++i) side.list.Add(Human("Me"));
        EXPECT_EQ(pairings::AppendSidePlayers(&golfers.list, &side.list), c.watched) << c.what;
        EXPECT_EQ(PairingsOf(golfers.list), c.after) << c.what;
        // The entries are moved, not shared. Both lists delete their contents at the end, so an
        // entry left in both would be deleted twice.
        EXPECT_EQ(side.list.GetSize(), 0) << c.what;
        if (c.sidePlayers) {
            EXPECT_EQ(Names(golfers.list).back(), "Me") << c.what;
        }
    }
}

// ---- the screen in the program ----------------------------------------------

using testing_support::TestAppShell;

// Runs the real screen inside a headless program. Display, kernel and settings are set up first,
// then a test shell is started on top of them, and each test fills the selected players before
// running the pairings state.
class PairingScreen : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);
        CShellManager::ResetAll();
        previousDisplay = GetDisplay();
        // The current display is global, so the earlier one is remembered and put back in TearDown
        // before this fixture's own display is destroyed.
        SetDisplay(&display);
        ASSERT_EQ(display.SetMode(SCREENMODE_800x600, BITDEPTH_32, true, true), S_OK);
        ASSERT_TRUE(kernel.BootStrap(&messages));
        // Fetched after the kernel has started, and used by each helper below.
        gs = CSystemCommand().GetGameSettings();
        ASSERT_NE(gs, nullptr);
        Reset();
        app = std::make_unique<TestAppShell>();
        RECT all{0, 0, 800, 600};
        app->SetRect(&all);
        app->Start();
    }
    // A new local stroke-play game over 18 holes, nobody selected.
    void Reset() {
        // SetUp calls this before the shell exists, hence the check. Later calls must empty the
        // state queue, since a START_ROUND left from the previous case would spoil the next
        // comparison.
        if (app) app->ClearStates();
        gs->FlushSelectedPlayers();
        gs->GameType(PLAYGOLF_STANDARD);
        gs->TypeOfPlay(TOP_DEFAULT);
        gs->NewGame(true);
        gs->FourRounds(false);
        gs->FirstHoleNumber(1);
        gs->LastHoleNumber(18);
        gs->MulligansAllowed(2);
        gs->AllowSideBets(false);
        gs->SideGameFlags().Set(0);
        // A marker that none of the tested pairings produces, so a test can tell a watched group
        // that was written from one that was left alone.
        gs->WatchGroup(7);
    }
    void TearDown() override {
        // The shell goes first, while the settings, the services and the display it runs on are
        // still in place.
        app.reset();
        gs->FlushSelectedPlayers();
        CShellManager::ResetAll();
        SetDisplay(previousDisplay);
    }

    Players* Selected() { return gs->GetSelectedPlayers(); }
    CPlayer* Find(const char* name) {
        for (int i = 0; i < Selected()->GetSize(); ++i)
            if (std::string(Selected()->GetAt(i)->GetPlayer()->GetName()) == name) return Selected()->GetAt(i)->GetPlayer();
        return nullptr;
    }
    // GetNext moves the position on as it returns a child, so the loop ends when the position
    // becomes null.
    bool HasPairingScreen() {
        CLockingShellList* list = app->GetChildren();
        for (POSITION p = list->GetHeadPosition(); p;)
            if (dynamic_cast<CPairingShell*>(list->GetNext(p))) return true;
        return false;
    }
    // Runs the application state 107 for one frame; answers the queue after it.
    std::vector<int> RunPairings() {
        // One tick is enough for the screen to open, do its work and end. What then waits in the
        // queue is the state it asked for next.
        app->PostState(APPSHELL_PAIRINGS);
        EXPECT_TRUE(app->Tick());
        std::vector<int> q;
        for (int i = 0; i < app->GetQueueLength(); ++i) q.push_back(app->GetQueuedAt(i));
        return q;
    }

    CGolfKernel kernel;
    CMessageManager messages;
    CDisplay display;
    CDisplay* previousDisplay = nullptr;
    CShellManager services;
    CGameSettings* gs = nullptr;
    std::unique_ptr<TestAppShell> app;
};

// With no group there is nothing to cut or shuffle: the selection order stays, everybody shares
// pairing 0, and that pairing is watched.
TEST_F(PairingScreen, ALocalGameWithoutGroupsPlaysInPairingZero) {
    Selected()->Add(Computer("Moreau"));
    Selected()->Add(Human("Me"));
    Selected()->Add(Computer("Hartley"));
    EXPECT_EQ(RunPairings(), std::vector<int>{APPSHELL_START_ROUND});
    EXPECT_FALSE(HasPairingScreen()) << "the screen ended in its first frame";
    EXPECT_EQ(Names(*Selected()), (std::vector<std::string>{"Moreau", "Me", "Hartley"})) << "order kept";
    EXPECT_EQ(PairingsOf(*Selected()), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(gs->WatchGroup(), 0);
}

TEST_F(PairingScreen, GroupsOnlyAreCutIntoPairingsAndNobodyIsWatched) {
    std::vector<std::string> members;
    for (int i = 0; i < 10; ++i) members.push_back("Pro" + std::to_string(i));
    Selected()->Add(Group("Tour", members));
    RunPairings();
    ASSERT_EQ(Selected()->GetSize(), 10) << "the group's golfers stand in its place";
    for (int i = 0; i < Selected()->GetSize(); ++i) EXPECT_FALSE(Selected()->GetAt(i)->GetPlayer()->IsAIGroup());
    // 10 golfers, no human, minimum 2, maximum 4: pairings of 4, 4 and 2.
    EXPECT_EQ(PairingsOf(*Selected()), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2}));
    // Nobody was chosen individually, which matches the -1 that AppendSidePlayers gives for an
    // empty side list.
    EXPECT_EQ(gs->WatchGroup(), -1);
}

TEST_F(PairingScreen, IndividualsPlayOnceInThePairingAfterTheGroups) {
    Selected()->Add(Human("Me"));
    Selected()->Add(Group("Tour", {"Ann", "ME", "Bo", "Cy", "Di", "Ed"}));
    Selected()->Add(Computer("Friend"));
    RunPairings();
    // The group's "ME" left it: 5 golfers, one human: r = 1, sizes 2 (rest 1) no,
    // 3 (rest 2) yes, 4 (rest 1) no, so pairings of 3 and 2, then the individuals.
    std::vector<std::string> names = Names(*Selected());
    ASSERT_EQ(names.size(), 7u);
    // The individuals go behind the group's golfers although "Me" was selected first, and they
    // keep their order among themselves. The names in front are not compared here, just their
    // pairings.
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"Me", "Friend"}));
    EXPECT_EQ(PairingsOf(*Selected()), (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(gs->WatchGroup(), 2);
    int me = 0;
    // Compared without case, so a leftover "ME" from the group would be counted as well.
    for (const std::string& n : names) me += strcasecmp(n.c_str(), "me") == 0;
    EXPECT_EQ(me, 1) << "chosen by name and in the group: plays once";
}

// Pairings 2 and 1 are neither in order nor starting at 0, so both sorting and renumbering would
// show. A new game with the same two golfers would put both in pairing 0.
TEST_F(PairingScreen, AContinuedGameKeepsItsPairings) {
    Selected()->Add(Computer("A"));
    Selected()->Add(Computer("B"));
    Selected()->GetAt(0)->GetPlayer()->Pairing(2);
    Selected()->GetAt(1)->GetPlayer()->Pairing(1);
    gs->NewGame(false);
    EXPECT_EQ(RunPairings(), std::vector<int>{APPSHELL_START_ROUND});
    EXPECT_EQ(PairingsOf(*Selected()), (std::vector<int>{2, 1}));
    EXPECT_EQ(gs->WatchGroup(), 7) << "left as it was";
    EXPECT_EQ(Selected()->GetAt(0)->GetPlayer()->GetWinnings(), -1) << "the golfers are still readied";
}

TEST_F(PairingScreen, GolfersAreReadiedForTheRound) {
    struct Case {
        const char* what;
        std::function<void(CGameSettings*)> setup;
        // The running hole counts from 0, so a start on hole 10 gives 9. Winnings begin at 0 when
        // money is played for and at -1 when it is not.
        int runningHole, mulligans, winnings;  // runningHole -99: left alone
    };
    const Case cases[] = {
        {"stroke play", [](CGameSettings*) {}, 0, 2, -1},
        {"back nine", [](CGameSettings* g) { g->FirstHoleNumber(10); }, 9, 2, -1},
        {"skins play for money", [](CGameSettings* g) { g->TypeOfPlay(TOP_SKINS); }, 0, 2, 0},
        {"skills play for money", [](CGameSettings* g) { g->TypeOfPlay(TOP_SKILLS); }, 0, 2, 0},
        {"side bets play for money",
         [](CGameSettings* g) {
             // Both settings are needed for money: side bets allowed and at least one side game
             // chosen. The next case allows side bets without a game and stays at -1.
             g->AllowSideBets(true);
             g->UseBirdies(true);
         },
         0, 2, 0},
        {"side-bet tab with no side game: no money", [](CGameSettings* g) { g->AllowSideBets(true); }, 0, 2, -1},
        {"practice: no mulligan count", [](CGameSettings* g) { g->GameType(PLAYGOLF_PRACTICE); }, 0, 255, -1},
        {"first round of four", [](CGameSettings* g) { g->FourRounds(true); }, 0, 2, -1},
        {"second round of four: left alone",
         [](CGameSettings* g) {
             g->FourRounds(true);
             // Hole 19 is the first after 18, so this is a later round. Scores and counts carry
             // over from the earlier one, and readying the golfers again would wipe them.
             g->FirstHoleNumber(19);
         },
         -99, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share one settings object, so each starts from the defaults. Without this the
        // birdies game, for one, would carry over into the case that expects no side game.
        Reset();
        c.setup(gs);
        PlayerReference* human = Human("Me");
        PlayerReference* computer = Computer("Cpu");
        for (PlayerReference* r : {human, computer}) {
            // Marker values that differ from what readying writes in these cases, so both a missed
            // reset and an unwanted one are visible.
            r->GetPlayer()->RunningHoleNumber(42);
            r->GetPlayer()->SetMulligansLeft(7);
            r->GetPlayer()->SetWinnings(5);
        }
        auto* ai = static_cast<AIGolfer*>(computer->GetPlayer());
        ai->GetAIAbility()->shot[0] = 3;
        Selected()->Add(human);
        Selected()->Add(computer);
        EXPECT_EQ(RunPairings(), std::vector<int>{APPSHELL_START_ROUND});
        // Reads through the entries made above, so the screen has to ready these same golfers in
        // place and not exchange them for new ones.
        for (PlayerReference* r : {human, computer}) {
            CPlayer* p = r->GetPlayer();
            EXPECT_EQ(p->RunningHoleNumber(-1), c.runningHole == -99 ? 42 : c.runningHole) << p->GetName();
            EXPECT_EQ(p->GetMulligansLeft(), c.mulligans) << p->GetName();
            EXPECT_EQ(p->GetWinnings(), c.winnings) << p->GetName();
        }
        EXPECT_EQ(ai->GetAIAbility()->shot[0], c.runningHole == -99 ? 3 : 0) << "the computer's round state";
    }
}

TEST_F(PairingScreen, ItShowsNothingAndAnswersItsHelpTopic) {
    platform::FrameBuffer& fb = display.GetFrameBuffer();
    RECT all{0, 0, 800, 600};
    // A plain colour other than black, so that clearing the screen would show up as well as
    // drawing on it.
    fb.Fill(&all, 0xFF204060);
    Animator* animator = CAnimationCommand().GetAnimator();
    ASSERT_NE(animator, nullptr);
    // Pending animation work is done before the first sample, so it cannot be mistaken for
    // something the pairings screen drew.
    animator->UpdateAnimations();
    std::vector<uint32_t> before;
    // Every seventh pixel both ways gives 115 by 86 samples, 9890 in all, enough to notice a panel
    // or text without reading the whole frame.
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) before.push_back(fb.GetPixel(x, y));

    // Built after the first sample, so anything drawn during construction counts too. The result
    // is already set before the screen has run.
    CPairingShell screen(app.get());
    POINT centre{400, 300};
    EXPECT_EQ(screen.GetHelpId(&centre, 1), CPairingShell::kHelpTopic);
    EXPECT_EQ(screen.GetResult(), APPSHELL_START_ROUND) << "preset at construction";

    Selected()->Add(Human("Me"));
    RunPairings();
    animator->UpdateAnimations();
    std::vector<uint32_t> after;
    for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7) after.push_back(fb.GetPixel(x, y));
    // Written before the comparison, so the picture is there to look at when the test fails.
    fb.SavePng(::testing::TempDir() + "pairings_screen.png");
    EXPECT_EQ(before, after) << "the screen draws nothing over what was shown";
}

// ---- the golfer count rule as the pairings screen calls it ------------------

TEST_F(PairingScreen, CountRuleDropsIneligibleOpponentsOnly) {
    // Three golfers may not play: Bo inside the group, Grouped who belongs to "Tour" but stands
    // alone in the list, and Loner who has no group.
    OwnedList golfers;
    golfers.list.Add(Human("Me"));
    golfers.list.Add(Group("Tour", {"Ann", "Bo", "Cy"}));
    PlayerReference* grouped = Computer("Grouped");
    static_cast<AIGolfer*>(grouped->GetPlayer())->SetGroup("Tour");
    grouped->GetPlayer()->SetNotEligible(true);
    golfers.list.Add(grouped);
    PlayerReference* loner = Computer("Loner");
    loner->GetPlayer()->SetNotEligible(true);
    golfers.list.Add(loner);
    auto* group = static_cast<AIGroup*>(golfers.list.GetAt(1)->GetPlayer());
    group->GetMembers()->GetAt(1)->GetPlayer()->SetNotEligible(true);

    // The counting call comes first because the later one changes the list. A group counts as its
    // eligible members and not as one golfer: Me 1, Tour 2, Grouped 0, Loner 1.
    EXPECT_EQ(ValidateSelectedPlayers(&golfers.list, false, true), 4) << "Me, Loner, Ann, Cy";
    EXPECT_EQ(golfers.list.GetSize(), 4) << "counting only";
    EXPECT_EQ(group->GetMembers()->GetSize(), 3) << "counting only";

    // With the second argument true the golfers that were left out of the count are also taken out
    // of the list and out of the group. The count itself stays the same.
    EXPECT_EQ(ValidateSelectedPlayers(&golfers.list, true, false), 4) << "Me, Loner, Ann, Cy";
    EXPECT_EQ(Names(golfers.list), (std::vector<std::string>{"Me", "Tour", "Loner"}))
        << "a grouped computer golfer who may not play is dropped; one without a group stays";
    EXPECT_EQ(Names(*group->GetMembers()), (std::vector<std::string>{"Ann", "Cy"}));
}

// A count of 0 means the selection cannot be played. One human passes, but adding a computer
// golfer drops the answer to 0, not 2, and a computer golfer alone gets 0 as well.
TEST_F(PairingScreen, CountRuleInPracticeTakesOneLocalHuman) {
    gs->GameType(PLAYGOLF_PRACTICE);
    OwnedList one;
    one.list.Add(Human("Me"));
    EXPECT_EQ(ValidateSelectedPlayers(&one.list, true, false), 1);
    one.list.Add(Computer("Cpu"));
    EXPECT_EQ(ValidateSelectedPlayers(&one.list, true, false), 0);
    OwnedList cpu;
    cpu.list.Add(Computer("Cpu"));
    EXPECT_EQ(ValidateSelectedPlayers(&cpu.list, true, false), 0);
}

}  // namespace
