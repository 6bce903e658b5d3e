// The mode level shells over a real game (booted kernel, the demo course)
// on the fixed-step clock: the practice level's challenge waits, its hole
// list and going on after a shot; the tournament and season loads.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/support/EngineWorld.h"
#include "engine/BaseUtil.h"
#include "engine/CourseManager.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "hud/InterfaceControlShell.h"
#include "platform/platform.h"
#include "round/GameShell.h"
#include "round/LevelShells.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/GolfToolBar.h"

namespace {

// Clock step handed to BootEngine, in milliseconds. It also serves as the tolerance when a test
// checks that a wait has started again.
constexpr DWORD kModesFrameMs = 50;

// Scripted draws in place of the library's generator.
std::deque<int> draws;
// The bound of each draw, in call order, so a test can tell both how many draws were made and what
// range each asked for.
std::vector<int> ranges;
// Hands out the scripted values front to back and logs the bound. A value is not checked against
// the range, so a script has to stay below it itself; once the script runs out every draw is 0,
// the low end.
int ScriptedRandom(int range) {
    ranges.push_back(range);
    const int v = draws.empty() ? 0 : draws.front();
    if (!draws.empty()) draws.pop_front();
    return v;
}

// The practice level with its after-shot flags set by the test and the
// holes it goes to noted.
class PracticeProbe : public PracticeLevelShell {
public:
    using PracticeLevelShell::PracticeLevelShell;
    // Notes the hole first, then forwards to the real level, so the hole change still takes place.
    void GoToHole(int hole, GameShell* shell) override {
        holes.push_back(hole);
        PracticeLevelShell::GoToHole(hole, shell);
    }
    // Puts the inherited flags straight into the state a finished shot would leave, so no shot has
    // to be played before ContinuePractice.
    void SetAfterShot(bool next, bool holed) {
        nextOffered = next;
        holedOut = holed;
    }
    std::vector<int> holes;
};

class ModesWorld : public ::testing::Test {
protected:
    // The engine is booted before the course is loaded and the session started, since both work on
    // its settings. The draw log is cleared last, so each test begins with no draws recorded.
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, kModesFrameMs, 1, 2);
        ASSERT_NE(settings, nullptr);
        settings->UserMode(USERMODE_NORMAL);
        settings->SetIsLoadedReplay(false);
        settings->SetGameJustLoaded(false);
        testsupport::LoadDemoCourse(kernel, settings);
        session = testsupport::StartLocalSession(app);
        PracticeLevelShell::Random = &ScriptedRandom;
        draws.clear();
        ranges.clear();
    }
    void TearDown() override {
        // Random is static and outlives the fixture, so the scripted function must not stay
        // installed for later tests. The cast picks the int(int) form of random.
        PracticeLevelShell::Random = static_cast<int (*)(int)>(&::random);
        testsupport::EndLocalSession(app, session);
        settings->FlushSelectedPlayers();
        settings->UserMode(USERMODE_NORMAL);
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }
    void AddGolfer(const char* name, int pairing) {
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, name, pairing), nullptr);
    }
    // Starts the level as a child of the session before making it the session's level shell, and
    // returns it under its own type so tests can reach members of the derived class.
    template <class Level>
    Level* Attach(Level* made) {
        session->AddChildAndStart(made);
        session->SetLevelShell(made);
        return made;
    }
    // A practice level made while a career golfer is selected first, then
    // loaded with two demo golfers.
    PracticeProbe* CareerPractice() {
        // The career reference is there only while the level is made and attached. It is flushed
        // before the demo golfers join, so a challenge offered later rests on what the level noted
        // at that time.
        settings->GetSelectedPlayers()->Add(new PlayerReference(PLAYERTYPE_CAREER));
        auto* level = Attach(new PracticeProbe(session));
        settings->FlushSelectedPlayers();
        AddGolfer("Moreau", 0);
        AddGolfer("Hartley", 0);
        return level;
    }
    // Moves the hole through the game's own command, using the id of the level's first game shell,
    // so the level must be loaded before this is called.
    void SetHole(GameLevelShell* level, int hole) {
        CGameCommand game;
        ASSERT_TRUE(game.Select(level->GetGameShell(0)->GetGameId()));
        game.SetHoleNumber(hole, false);
    }

    // Members are destroyed in reverse order, so the app shell goes before the kernel, and the
    // kernel before the message manager.
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CAppShell app{nullptr};
    LocalSessionShell* session = nullptr;
};

TEST_F(ModesWorld, CareerPracticeOffersChallengesAtTheDrawnWaits) {
    struct Case {
        int first, second;
        unsigned long firstWait, secondWait;
    };
    // The first wait is 30000 plus a draw below 60000, the second 180000 plus a draw below 120000.
    // The rows take the lowest draws, the highest (30000 + 59999 = 89999) and a middle pair
    // (180000 + 6789 = 186789).
    const Case cases[] = {
        {0, 0, 30000, 180000},
        {59999, 119999, 89999, 299999},
        {12345, 6789, 42345, 186789},
    };
    settings->UserMode(USERMODE_CAREER_PRACTICE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // The script must be in place before the level is made, because the first draw is already
        // spent when Load returns.
        draws = {c.first, c.second};
        ranges.clear();
        // Drops the challenge state left by the previous case, which would otherwise make the "no
        // offer yet" check fail.
        app.ClearStates();
        PracticeProbe* level = CareerPractice();
        ASSERT_EQ(level->Load(nullptr, false), 0);
        EXPECT_EQ(level->AiChallengeInterval(), c.firstWait);
        EXPECT_EQ(ranges, std::vector<int>{60000});

        // Exactly the wait: no offer yet.
        level->PracticeClock().SetTime(0, c.firstWait);
        level->BuildToolbar();
        EXPECT_LT(app.FindState(APPSHELL_AI_CHALLENGE, false), 0);
        EXPECT_EQ(level->AiChallengeInterval(), c.firstWait);

        // The comparison is strict: with a wait of 30000 the toolbar build at 30000 offers nothing
        // and the one at 30001 does. That same build draws the next wait and restarts the clock.
        level->PracticeClock().SetTime(0, c.firstWait + 1);
        level->BuildToolbar();
        EXPECT_GE(app.FindState(APPSHELL_AI_CHALLENGE, false), 0);
        EXPECT_EQ(level->AiChallengeInterval(), c.secondWait);
        EXPECT_EQ(ranges, (std::vector<int>{60000, 120000}));
        EXPECT_LE(level->PracticeClock().LastStamp(0), kModesFrameMs) << "the wait starts again";
        // The session lets go of the level before its children are removed, and the golfers are
        // flushed so the next case does not add to them.
        session->SetLevelShell(nullptr);
        session->RemoveAllChildren();
        settings->FlushSelectedPlayers();
    }
}

TEST_F(ModesWorld, PracticeOffersNoChallengeOutsideCareerOrWithoutACareerGolfer) {
    AddGolfer("Moreau", 0);
    auto* level = Attach(new PracticeProbe(session));
    EXPECT_TRUE(ranges.empty()) << "no draw without a career golfer first";
    ASSERT_EQ(level->Load(nullptr, false), 0);
    settings->UserMode(USERMODE_NORMAL);
    // Far past the longest possible wait of 299999, so a missing offer cannot be put down to too
    // little time.
    level->PracticeClock().SetTime(0, 10000000);
    level->BuildToolbar();
    EXPECT_LT(app.FindState(APPSHELL_AI_CHALLENGE, false), 0);
}

TEST_F(ModesWorld, PracticeToolbarAndHoleListOpenAndClose) {
    AddGolfer("Moreau", 0);
    auto* level = Attach(new PracticeProbe(session));
    ASSERT_EQ(level->Load(nullptr, false), 0);
    GolfToolBar* bar = level->GetInterface()->GetToolBar();
    ASSERT_NE(bar, nullptr);
    level->BuildToolbar();
    EXPECT_EQ(bar->GetMenuMode(), 1);
    std::vector<int> column;
    // Column 0 is the main column; the hole list opens in column 1 and runs down from 18 to 1.
    for (int i = 0; i < bar->GetButtonCount(0); ++i) column.push_back(bar->GetButton(0, i)->GetCommandId());
    EXPECT_EQ(column, (std::vector<int>{TOOLBAR_PRACTICE_HOLE_21, TOOLBAR_PRACTICE_HOLE_20, TOOLBAR_PRACTICE_HOLE_19,
                                        TOOLBAR_PRACTICE_HOLES, TOOLBAR_VIEW_FLAG, TOOLBAR_GRID, TOOLBAR_OPTIONS,
                                        TOOLBAR_QUIT, TOOLBAR_EXIT}));

    level->ShowHoleMenu();
    ASSERT_EQ(bar->GetButtonCount(1), 18);
    EXPECT_EQ(bar->GetButton(1, 0)->GetCommandId(), TOOLBAR_PRACTICE_HOLE_18);
    EXPECT_EQ(bar->GetButton(1, 17)->GetCommandId(), TOOLBAR_PRACTICE_HOLE_1);
    level->ShowHoleMenu();
    EXPECT_EQ(bar->GetButtonCount(1), 0) << "a second choice closes the list";
}

TEST_F(ModesWorld, GoingOnAfterHolingOutTakesTheNextHole) {
    struct Case {
        int hole;
        bool offered;
        std::vector<int> goesTo;
    };
    // Hole 5 leads to 6, and 18 wraps to 1 because the last hole is set to 18. Without an offer no
    // hole is taken and the holed-out flag stays set.
    const Case cases[] = {
        {5, true, {6}}, {18, true, {1}}, {5, false, {}},
    };
    settings->LastHoleNumber(18);
    AddGolfer("Moreau", 0);
    auto* level = Attach(new PracticeProbe(session));
    ASSERT_EQ(level->Load(nullptr, false), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hole);
        SetHole(level, c.hole);
        // One level serves all the cases, so the holes noted by the previous one are cleared.
        level->holes.clear();
        level->SetAfterShot(c.offered, true);
        level->ContinuePractice();
        EXPECT_EQ(level->holes, c.goesTo);
        EXPECT_FALSE(level->NextOffered());
        EXPECT_EQ(level->HoledOut(), !c.offered) << "only a taken offer clears it";
    }
}

TEST_F(ModesWorld, UnwatchedTournamentComputesTheRoundWithoutCommentary) {
    AddGolfer("Moreau", 0);
    // With -1 no group is watched, and Load answers 150 where a watched load answers 0.
    settings->WatchGroup(-1);
    settings->TournamentRound(3);
    auto* level = Attach(new TournamentLevelShell(session));
    EXPECT_EQ(level->Load(nullptr, false), 150);
    EXPECT_EQ(level->GetCommentary(), nullptr);
    EXPECT_EQ(settings->TournamentRound(), 3) << "only a watched load resets the round";
    EXPECT_TRUE(level->UpdateCameras());
}

TEST_F(ModesWorld, WatchedTournamentLoadsAndPlaysFrames) {
    AddGolfer("Moreau", 0);
    // A round other than 0 is set so that the reset made by the watched load can be seen.
    settings->TournamentRound(3);
    auto* level = Attach(new TournamentLevelShell(session));
    ASSERT_EQ(level->Load(nullptr, false), 0);
    EXPECT_EQ(settings->TournamentRound(), 0);
    for (int i = 0; i < 20; ++i) {
        // The clock moves before each update, so 20 passes cover 20 steps of 50 ms, one second of
        // game time.
        platform::AdvanceFrame();
        level->Update();
    }
    EXPECT_NE(level->GetGameShell(0), nullptr);
}

TEST_F(ModesWorld, SeasonWithoutAReadableFileDoesNotStart) {
    AddGolfer("Moreau", 0);
    settings->TourName("Spring Tour");
    auto* level = Attach(new SeasonLevelShell(session));
    // The failed load answers with an app state to go to instead of 0.
    EXPECT_EQ(level->Load(nullptr, false), APPSHELL_AFTER_GAME);
    EXPECT_TRUE(level->GameShells().empty()) << "no round shells are made";
    // TearDown does not touch the tour name, so the test clears it itself.
    settings->TourName("");
}

}  // namespace
