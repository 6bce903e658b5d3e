// The Play Now level over a real game on the demo course: the holes a
// one-par scenario keeps, the skip before a hole starts, the end of the
// round when no kept hole is left, the match-play start deficit and the
// scenario goal with its reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/PlayNowGameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Stats.h"
#include "platform/platform.h"
#include "round/GameShell.h"
#include "round/LevelShells.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/ShellMessages.h"
#include "tests/support/EngineWorld.h"

namespace {

// Each test runs on its own booted kernel, demo course, local session and Play Now scenario. A
// test adds its golfers, calls Level() to build and load the level, changes scenario fields, and
// then either steps the level with Update or hands it a message directly.
class PlayNowWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, 50, 1, 18);
        ASSERT_NE(settings, nullptr);
        settings->UserMode(USERMODE_NORMAL);
        settings->GameType(PLAYGOLF_PLAYNOW);
        settings->TypeOfPlay(TOP_DEFAULT);
        testsupport::LoadDemoCourse(kernel, settings);
        session = testsupport::StartLocalSession(app);
        scenario = kernel.PlayNowSettings();
        ASSERT_NE(scenario, nullptr);
        ASSERT_TRUE(scenario->LoadDefaultScenario(1));
    }
    // The session ends before the selected golfers are flushed. The fixed step and the platform
    // queue are set through free functions, so they would outlive the fixture and reach the next
    // test if they were not reset here.
    void TearDown() override {
        testsupport::EndLocalSession(app, session);
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }
    CPlayer* Add(const char* name) { return testsupport::SelectDemoGolfer(settings, name, 0); }
    // A loaded level for a scenario that keeps the holes of skip type.
    PlayNowLevelShell* Level(int skip) {
        // Written before the level is built, so that Load already sees which holes the scenario
        // keeps.
        scenario->m_skipAllExceptType = static_cast<uint8_t>(skip);
        level = new PlayNowLevelShell(session);
        // The level joins the session as a child and becomes its level shell before Load runs. No
        // test deletes it: a test that needs several levels detaches it and then removes the
        // session's children.
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        EXPECT_EQ(level->Load(nullptr, false), 0);
        return level;
    }
    // Needs Level() first, because level is null until then. The command works on the first
    // pairing's game.
    CGameCommand Game() {
        CGameCommand game;
        EXPECT_TRUE(game.Select(level->GetGameShell(0)->GetGameId()));
        return game;
    }
    // The engine's next hole to play (a hole finished counts on to it).
    void NextHoleIs(int hole) { Game().SetHoleNumber(hole, false); }

    // Members are destroyed in reverse order, so app goes before the kernel and the message
    // manager that BootEngine was given.
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CAppShell app{nullptr};
    LocalSessionShell* session = nullptr;
    CPlayNowGameSettings* scenario = nullptr;
    PlayNowLevelShell* level = nullptr;
};

// Demo course pars: 4 4 3 5 4 4 3 4 5 | 4 3 4 5 4 4 3 4 5.
TEST_F(PlayNowWorld, NextAllowedHoleKeepsOnlyTheScenariosPar) {
    struct Case {
        int skip, keptPar, nextHole, allowed;
    };
    // Skip 1 keeps the par threes: from hole 4 the search passes pars 5, 4 and 4 and stops at 7.
    // From 17 no par three is left, so the answer is 19, one past the course. The start hole
    // itself counts, so skip 3 from 18 gives 18. Skips 0 and 9 keep no particular par and return
    // the hole unchanged.
    const Case cases[] = {
        {0, 0, 5, 5},  {1, 3, 1, 3},  {1, 3, 4, 7},   {1, 3, 17, 19}, {2, 4, 3, 5},
        {3, 5, 1, 4},  {3, 5, 10, 13}, {3, 5, 18, 18}, {9, 0, 6, 6},
    };
    Add("Alex");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skip " << c.skip << ", hole " << c.nextHole);
        Level(c.skip);
        EXPECT_EQ(level->GetKeptPar(), c.keptPar);
        NextHoleIs(c.nextHole);
        EXPECT_EQ(level->NextAllowedHole(), c.allowed);
        // The session lets go of the level before its children are removed, so that the next case
        // starts with a new one.
        session->SetLevelShell(nullptr);
        session->RemoveAllChildren();
    }
}

TEST_F(PlayNowWorld, ParThreeScenarioStartsOnTheFirstParThree) {
    Add("Alex");
    Level(1);
    // A planted value: the -1 expected below then proves that the skip cleared it.
    settings->SetReplayPlayerID(0);
    for (int i = 0; i < 40; ++i) {
        platform::AdvanceFrame();
        level->Update();
    }
    EXPECT_EQ(Game().GetHoleNumber(), 3) << "holes 1 and 2 are par fours";
    EXPECT_EQ(settings->GetReplayPlayerID(), -1) << "no replay of a skipped hole";
}

TEST_F(PlayNowWorld, NoKeptHoleLeftEndsTheRound) {
    Add("Alex");
    Level(1);
    GameShell* viewed = level->GetGameShell(0);
    NextHoleIs(17);  // hole 16, the last par three, was just played
    // Posted twice, so the check below shows that every queued copy is dropped and not just the
    // first.
    app.PostState(APPSHELL_SHOWSCORE_BETWEENHOLES);
    app.PostState(APPSHELL_SHOWSCORE_BETWEENHOLES);
    viewed->PostState(GAMESHELL_START_HOLE);
    // The last field, lParam, tells the pairing: 0 is the watched one.
    MessageInput finished{0, SHELLMSG_HOLE_FINISHED, 0, 0};
    EXPECT_TRUE(level->OnHoleFinished(&finished));
    EXPECT_EQ(app.FindState(APPSHELL_SHOWSCORE_BETWEENHOLES, false), -1) << "no score screen between holes";
    EXPECT_EQ(viewed->PeekState(), GAMESHELL_ROUND_OVER);
    viewed->ClearStates();

    // A kept hole ahead: nothing changes.
    NextHoleIs(5);
    app.PostState(APPSHELL_SHOWSCORE_BETWEENHOLES);
    viewed->PostState(GAMESHELL_START_HOLE);
    EXPECT_TRUE(level->OnHoleFinished(&finished));
    EXPECT_NE(app.FindState(APPSHELL_SHOWSCORE_BETWEENHOLES, false), -1);
    EXPECT_EQ(viewed->PeekState(), GAMESHELL_START_HOLE);
}

TEST_F(PlayNowWorld, MatchPlayStartsWithTheDeficitUnlessInSuddenDeath) {
    for (bool suddenDeath : {false, true}) {
        SCOPED_TRACE(suddenDeath);
        // Without the flush the second pass would play with four golfers.
        settings->FlushSelectedPlayers();
        CPlayer* alex = Add("Alex");
        CPlayer* hartley = Add("Hartley");
        settings->TypeOfPlay(TOP_FORMAT_2);
        settings->InSuddenDeath(suddenDeath);
        // The deficit and the sudden-death flag are set before Level(), because the scores are
        // checked straight after the load. A deficit of 2 puts the first golfer at -2 and his
        // opponent at 2.
        scenario->m_startDeficit = 2;
        Level(0);
        EXPECT_EQ(alex->TotalScore(), suddenDeath ? 0 : -2);
        EXPECT_EQ(hartley->TotalScore(), suddenDeath ? 0 : 2);
        session->SetLevelShell(nullptr);
        session->RemoveAllChildren();
    }
    settings->InSuddenDeath(false);
}

TEST_F(PlayNowWorld, ScenarioGoalByTypeOfPlay) {
    struct Case {
        const char* name;
        int typeOfPlay, opponentType, goalType, goalScore;
        int alex, hartley, okafor;  // totals (winnings for skins)
        bool met;
    };
    // With the default type of play a goal type of 0 is judged against the others only when the
    // opponent type is 4; with type 1 even -9 against 5 does not win. The score goal includes its
    // limit: a total of 1 meets a goal of 1 and misses a goal of 0.
    const Case cases[] = {
        {"field: the lowest score", TOP_DEFAULT, 4, 0, 0, -2, 0, 1, true},
        {"field: a tie for the lead fails", TOP_DEFAULT, 4, 0, 0, -2, -2, 1, false},
        {"stroke play without the field: never", TOP_DEFAULT, 1, 0, 0, -9, 5, 5, false},
        {"format 3: the highest total", TOP_FORMAT_3, 1, 0, 0, 10, 5, 6, true},
        {"format 3: a tie fails", TOP_FORMAT_3, 1, 0, 0, 10, 10, 6, false},
        {"skins: the most winnings", TOP_SKINS, 3, 0, 0, 300, 200, 100, true},
        {"skins: a tie fails", TOP_SKINS, 3, 0, 0, 300, 300, 100, false},
        {"score goal met", TOP_DEFAULT, 0, 1, 1, 1, 1, 1, true},
        {"score goal missed", TOP_DEFAULT, 0, 1, 0, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->FlushSelectedPlayers();
        CPlayer* golfers[3] = {Add("Alex"), Add("Hartley"), Add("Okafor")};
        Level(0);
        // These fields are set after the load, which is enough because the goal is judged when the
        // round ends.
        settings->TypeOfPlay(c.typeOfPlay);
        scenario->m_opponentType = static_cast<uint8_t>(c.opponentType);
        scenario->m_goalType = static_cast<uint8_t>(c.goalType);
        scenario->m_goalLowerThanScore = c.goalScore;
        scenario->m_sidePointsPossible = 25;
        const int values[3] = {c.alex, c.hartley, c.okafor};
        for (int i = 0; i < 3; ++i) {
            // AddToTotalScore adds, so the difference to the wanted total is passed: from 0 to -2
            // it adds -2.
            golfers[i]->AddToTotalScore(values[i] - golfers[i]->TotalScore());
            golfers[i]->SetWinnings(c.typeOfPlay == TOP_SKINS ? values[i] : 0);
        }
        PlayerStats* stats = golfers[0]->GetStats();
        stats->SetCurrentPlayNowLevel(4);
        const int winningsBefore = stats->Winnings();
        // Preset to the opposite of the expected result, so a flag that nobody touched cannot
        // pass.
        scenario->BeatScenario(!c.met);

        MessageInput other{0, SHELLMSG_ROUND_FINISHED, 0, 1};
        level->OnMessage(&other);
        EXPECT_EQ(scenario->BeatScenario(), !c.met) << "another pairing's round end is not judged";
        MessageInput watched{0, SHELLMSG_ROUND_FINISHED, 0, 0};
        level->OnMessage(&watched);
        EXPECT_EQ(scenario->BeatScenario(), c.met);
        // A beaten scenario moves the golfer from level 4 to 5 and pays the 25 side points into
        // his statistics; a missed one changes neither.
        EXPECT_EQ(stats->CurrentPlayNowLevel(), c.met ? 5 : 4);
        EXPECT_EQ(stats->Winnings() - winningsBefore, c.met ? 25 : 0);
        session->SetLevelShell(nullptr);
        session->RemoveAllChildren();
    }
}

TEST_F(PlayNowWorld, MasterKeepsHisLevelButGetsTheSidePoints) {
    CPlayer* alex = Add("Alex");
    Level(0);
    scenario->m_goalType = 1;
    scenario->m_goalLowerThanScore = 5;
    scenario->m_sidePointsPossible = 40;
    PlayerStats* stats = alex->GetStats();
    // Level 16 already makes him a master, as the next line confirms, so winning has no level to
    // add but still pays.
    stats->SetCurrentPlayNowLevel(16);
    ASSERT_TRUE(stats->IsMasterPlayer());
    const int before = stats->Winnings();
    // Called directly: the judgement needs no round-finished message.
    level->CheckScenarioGoal();
    EXPECT_TRUE(scenario->BeatScenario());
    EXPECT_EQ(stats->CurrentPlayNowLevel(), 16);
    EXPECT_EQ(stats->Winnings() - before, 40);
}

}  // namespace
