// The session shell: the level class of each game mode, and the round
// states driven frame by frame up to the end of the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Animator.h"
#include "engine/BaseUtil.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "round/GameShell.h"
#include "round/LevelShells.h"
#include "round/SessionShell.h"
#include "app/GolfAppShell.h"
#include "shell/AppStates.h"
#include "shell/LoadStatusShell.h"
#include "engine/ShellInput.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"
#include "tests/support/TestAppShell.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

using testing_support::TestAppShell;

// A pairing whose round is over as soon as it starts.
class FinishedPairing : public GameShell {
public:
    // Marked explicit so that a bare pairing number is never turned into a shell silently.
    explicit FinishedPairing(int pairing) : GameShell(pairing) {}
    // The base Start runs first, then the state is posted rather than entered, so it waits in the
    // pairing's own queue until the pairing is next stepped.
    void Start() override {
        GameShell::Start();
        PostState(GAMESHELL_ROUND_OVER);
    }
};

// A level with pairing shells the test sets up, counting EndRound.
class ProbeLevel : public GameLevelShell {
public:
    // The session is only passed on to the base class. The probe adds no state of its own beyond
    // the counters and flags declared below.
    explicit ProbeLevel(SessionShell* s) : GameLevelShell(s) {}
    // A pairing that is over at once, or one that plays on until told.
    GameShell* AddPairing(int pairing, bool over = true) {
        // Shells are pushed in the order they are added, so the first call makes index 0 and the
        // second index 1. SetViewedGame takes that index, and the pairing argument plays no part
        // in it.
        GameShell* shell = over ? new FinishedPairing(pairing) : new GameShell(pairing);
        AddChildAndStart(shell);
        gameShells.push_back(shell);
        return shell;
    }
    // Records what the session had set up by the time it called, then answers. A preset loadResult
    // returns before any pairing is made. Otherwise the watch group decides: -1 gives
    // kLevelNotWatched, while 0 adds one finished pairing, makes it the viewed one and returns 0.
    int Load(LoadStatus* status, bool resume) override {
        auto* box = dynamic_cast<LoadStatusShell*>(status);
        loaded = true;
        // Both halves are needed: with no status passed and none registered, the two pointers
        // would be equal as nulls and wrongly count as hooked.
        hooked = status != nullptr && GetLoadStatus() == status;
        // A null status, or one of another type, leaves box null and counts as not opened.
        boxOpened = box && box->IsOpened();
        sawResume = resume;
        if (loadResult != 0) return loadResult;
        // Stands in for the real load: one pairing, over at once.
        CGameSettings* settings = CSystemCommand().GetGameSettings();
        if (!settings || settings->WatchGroup() < 0) return kLevelNotWatched;
        AddPairing(0);
        SetViewedGame(0);
        return 0;
    }
    int EndRound() override {
        ++endRounds;
        return 0;
    }
    // The frame is counted before endItself is looked at, so the frame in which the level ends
    // itself counts too. Returning false is how a shell tells its parent that it is finished.
    bool Update() override {
        ++frames;
        if (endItself) return false;
        return GameLevelShell::Update();
    }
    // Any value but 0 is handed back by Load as it stands; 0 lets Load work out its own answer.
    int loadResult = 0;
    bool loaded = false, hooked = false, boxOpened = false, sawResume = false;
    int endRounds = 0;
    int frames = 0;
    bool endItself = false;
};

// A local session that notes the messages it is handed.
class RecordingSession : public LocalSessionShell {
public:
    // Noted before the base class handles it, so the message is on record whatever the handler
    // does with it.
    bool OnMessage(const MessageInput* input) override {
        received.push_back(input->message);
        return LocalSessionShell::OnMessage(input);
    }
    // With probe off the session picks the mode's real level. With it on, the new level is also
    // kept in made, so a test can read its counters after the frame that created it. The pointer
    // does not own the level.
    GameLevelShell* NewLevelShell(CGameSettings* settings) override {
        if (!probe) return LocalSessionShell::NewLevelShell(settings);
        made = new ProbeLevel(this);
        made->loadResult = loadResult;
        return made;
    }
    std::vector<int> received;
    bool probe = false;
    int loadResult = 0;
    ProbeLevel* made = nullptr;
};

// Copies the waiting states without popping them, so a test can compare the whole queue and still
// run the next frame on it.
std::vector<int> Queue(CShell& shell) {
    std::vector<int> q;
    for (int i = 0; i < shell.GetQueueLength(); ++i) q.push_back(shell.GetQueuedAt(i));
    return q;
}

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Gives each test a started application shell with one recording session as its child. Only the
// session is stepped, through Frame; nothing here updates app, so whatever the session posts to it
// stays in its queue to be checked.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string installDir;
        // A fatal failure inside a helper only leaves the helper. This wrapper makes SetUp stop as
        // well, before anything is started outside the temporary directory.
        ASSERT_NO_FATAL_FAILURE(ts::EnterTempInstall(dir, {"Save"}, oldCwd, installDir));
        platform::ForceHeadless(true);
        CShellManager::ResetAll();
        SetDisplay(nullptr);
        // The settings are fetched only after the kernel has started, and gs is checked before its
        // first use.
        ASSERT_TRUE(kernel.BootStrap(&messages));
        gs = CSystemCommand().GetGameSettings();
        ASSERT_NE(nullptr, gs);
        gs->LoadDefaultSettings();
        gs->GameType(PLAYGOLF_STANDARD);
        // Group 0 counts as watched, so ProbeLevel's Load succeeds unless a test changes this or
        // presets a result.
        gs->WatchGroup(0);
        app = std::make_unique<TestAppShell>();
        app->Start();
        // Handed to app as a child, which is why the fixture keeps a plain pointer and never
        // deletes it.
        session = new RecordingSession;
        app->AddChildAndStart(session);
        app->SetSession(session);
    }
    // The shells go first, while the kernel, the settings and the temporary directory still exist,
    // and the working directory is restored last. GoogleTest also calls this after a failed SetUp,
    // when app may still be null; reset allows that.
    void TearDown() override {
        app.reset();
        EndLoadStatus();
        SetDisplay(nullptr);
        CShellManager::ResetAll();
        ts::LeaveTempInstall(oldCwd);
    }

    // One frame of the session, as its owner runs it.
    bool Frame() {
        // A state posted before the call is handled in this frame, while one posted during it is
        // still queued when Frame returns. That is why the tests read the next state from the
        // queue after each frame.
        session->PopState();
        return session->Update();
    }

    // Must stay above the two variables below, whose initialisers call dir.File; members are built
    // in declaration order. All three exist before SetUp starts the kernel.
    ts::TempDir dir;
    ts::ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    ts::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    std::string oldCwd;
    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* gs = nullptr;
    std::unique_ptr<TestAppShell> app;
    RecordingSession* session = nullptr;
};

// ---- the level class of the game mode ------------------------------------------

struct LevelCase {
    const char* name;
    int gameType;
    const char* tourName;
    bool tournament;
    bool ambience;
    // A type_index because std::type_info cannot be copied into a table row.
    std::type_index expected;
};

class LevelChoice : public SessionTest, public ::testing::WithParamInterface<LevelCase> {};

// The level is made directly and never loaded or added to the session, so the unique_ptr owns it.
// Dereferencing it in typeid gives the class actually created, not GameLevelShell.
TEST_P(LevelChoice, FirstMatchWins) {
    const LevelCase& c = GetParam();
    gs->GameType(c.gameType);
    gs->TourName(c.tourName);
    gs->Tournament(c.tournament);
    gs->TournamentAmbience(c.ambience);
    std::unique_ptr<GameLevelShell> level(SessionShell::CreateLevelShell(session, gs));
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(c.expected, std::type_index(typeid(*level)));
}

// Rows that set several things at once pin down the order of the choice. A season with a tour name
// stays SeasonLevelShell even with the tournament flag set; take the name away and the same flag
// gives TournamentLevelShell. The last argument names each case, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelChoice,
    ::testing::Values(
        LevelCase{"Plain", PLAYGOLF_STANDARD, "", false, false, typeid(RecreationalLevelShell)},
        LevelCase{"SeasonWithTour", PLAYGOLF_SEASON, "Spring Tour", false, false, typeid(SeasonLevelShell)},
        LevelCase{"SeasonTourBeatsTournament", PLAYGOLF_SEASON, "Spring Tour", true, false, typeid(SeasonLevelShell)},
        LevelCase{"SeasonWithoutTour", PLAYGOLF_SEASON, "", false, false, typeid(RecreationalLevelShell)},
        LevelCase{"SeasonWithoutTourInATournament", PLAYGOLF_SEASON, "", true, false, typeid(TournamentLevelShell)},
        LevelCase{"TourNameOutsideSeasons", PLAYGOLF_STANDARD, "Spring Tour", false, false, typeid(RecreationalLevelShell)},
        LevelCase{"PracticeIgnoresTournamentFlags", PLAYGOLF_PRACTICE, "", true, true, typeid(PracticeLevelShell)},
        LevelCase{"LessonIgnoresAmbience", PLAYGOLF_LESSONS, "", false, true, typeid(ShotLessonLevelShell)},
        LevelCase{"PlayNowBeatsTournament", PLAYGOLF_PLAYNOW, "", true, false, typeid(PlayNowLevelShell)},
        LevelCase{"TournamentFlag", PLAYGOLF_STANDARD, "", true, false, typeid(TournamentLevelShell)},
        LevelCase{"AmbienceFlag", PLAYGOLF_STANDARD, "", false, true, typeid(TournamentLevelShell)},
        LevelCase{"NetworkTournament", PLAYGOLF_LAN, "", true, false, typeid(TournamentLevelShell)}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// ---- the round states ---------------------------------------------------------------

TEST_F(SessionTest, AWatchedRoundLoadsPlaysAndEndsTheGame) {
    // Must be set before the first frame, because the level is created while SESSION_START_ROUND
    // is handled.
    session->probe = true;
    session->PostState(SESSION_START_ROUND);
    ASSERT_TRUE(Frame());
    // Loaded behind the open load box, which was hooked for the engine's loads.
    ProbeLevel* level = session->made;
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(level, session->GetLevelShell());
    EXPECT_TRUE(level->hooked);
    EXPECT_TRUE(level->boxOpened) << "a watched round shows its load box";
    EXPECT_FALSE(level->sawResume);
    EXPECT_EQ(nullptr, GetLoadStatus()) << "unhooked once loaded";
    EXPECT_EQ(2, level->frames) << "one frame at once after the load, then the children's step";
    EXPECT_EQ(std::vector<int>{SESSION_PLAYING}, Queue(*session));
    EXPECT_TRUE(Has(session->received, SHELLMSG_ROUND_LOADING));
    GameShell* viewed = level->GetGameShell(level->GetViewedGame());
    ASSERT_NE(nullptr, viewed);
    EXPECT_EQ(GAMESHELL_ROUND_OVER, viewed->GetState()) << "the stand-in pairing is over at once";
    EXPECT_FALSE(Has(Queue(*app), APPSHELL_GAME_OVER));

    // Playing: the viewed round is over, so the level's round ends and the session is done.
    ASSERT_TRUE(Frame());
    EXPECT_EQ(1, level->endRounds);
    EXPECT_EQ(std::vector<int>{SESSION_DONE}, Queue(*session));
    EXPECT_FALSE(Has(Queue(*app), APPSHELL_GAME_OVER));

    // SESSION_DONE is handled one frame after the round ended, and only now is the application
    // shell told.
    ASSERT_TRUE(Frame());
    EXPECT_TRUE(Has(Queue(*app), APPSHELL_GAME_OVER));
    EXPECT_EQ(level, session->GetLevelShell()) << "the session never ends its own round";
}

TEST_F(SessionTest, RestartingToResumeReloadsTheRound) {
    session->probe = true;
    // Goes through the application shell, which queues the reload on its session. The resume flag
    // then has to reach the level's Load, where a plain SESSION_START_ROUND passes false.
    app->RestartSession(true);
    EXPECT_EQ(std::vector<int>{SESSION_RELOAD_ROUND}, Queue(*session));
    ASSERT_TRUE(Frame());
    ASSERT_NE(nullptr, session->made);
    EXPECT_TRUE(session->made->sawResume);
    EXPECT_EQ(std::vector<int>{SESSION_PLAYING}, Queue(*session));
}

// The mode's real level: with no course loaded its pairings' games cannot
// be made, so the load gives 103 and the session hands that on.
TEST_F(SessionTest, AModesLevelThatCannotStartItsGamesEndsWith103) {
    // probe stays off here, so the real level is loaded.
    gs->Tournament(true);
    session->PostState(SESSION_START_ROUND);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    EXPECT_TRUE(Has(Queue(*app), APPSHELL_AFTER_GAME));
    EXPECT_FALSE(Has(Queue(*app), APPSHELL_GAME_OVER));
}

// One failed load and what must follow from it. endRounds is the number of EndRound calls expected
// on the level.
struct LoadFailCase {
    const char* name;
    int watch;
    int loadResult;  // the level's answer (0: the stand-in's own)
    int posted;      // to the application shell
    int endRounds;
};

class LoadFailure : public SessionTest, public ::testing::WithParamInterface<LoadFailCase> {};

// Two kinds of failure are told apart. kLevelNotWatched ends the round once and posts
// APPSHELL_GAME_OVER; another code is posted unchanged with no EndRound. In the first row the
// preset is 0, so Load itself finds watch group -1 and gives kLevelNotWatched; the second row
// presets that code with group 0, so the box is still opened.
TEST_P(LoadFailure, PostsTheLevelsCodeAndNeverPlays) {
    const LoadFailCase& c = GetParam();
    gs->WatchGroup(c.watch);
    session->probe = true;
    session->loadResult = c.loadResult;
    session->PostState(SESSION_START_ROUND);
    EXPECT_TRUE(Frame()) << "the plain shell step";
    ProbeLevel* level = session->made;
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(std::vector<int>{c.posted}, Queue(*app));
    EXPECT_EQ(c.endRounds, level->endRounds);
    EXPECT_EQ(0, level->frames) << "no level frame";
    EXPECT_TRUE(Queue(*session).empty()) << "never SESSION_PLAYING";
    EXPECT_EQ(c.watch != -1, level->boxOpened) << "an unwatched load draws nothing";
    EXPECT_EQ(nullptr, GetLoadStatus());
    EXPECT_EQ(level, session->GetLevelShell()) << "the level stays until the application shell restarts";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadFailure,
    ::testing::Values(LoadFailCase{"UnwatchedStandIn", -1, 0, APPSHELL_GAME_OVER, 1},
                      LoadFailCase{"NotWatched150", 0, kLevelNotWatched, APPSHELL_GAME_OVER, 1},
                      LoadFailCase{"Cancelled", 0, APPSHELL_AFTER_GAME, APPSHELL_AFTER_GAME, 0},
                      LoadFailCase{"OtherCode", 0, APPSHELL_MAIN_MENU, APPSHELL_MAIN_MENU, 0}),
    [](const ::testing::TestParamInfo<LoadFailCase>& info) { return std::string(info.param.name); });

// The level is attached by hand, so no load runs and the frame count starts from 0. Pairing 0 is
// already over while pairing 1, the viewed one, plays on.
TEST_F(SessionTest, OnlyTheViewedPairingEndsTheRound) {
    auto* level = new ProbeLevel(session);
    session->AddChildAndStart(level);
    session->SetLevelShell(level);
    GameShell* front = level->AddPairing(0, false);
    GameShell* viewed = level->AddPairing(1, false);
    level->SetViewedGame(1);
    front->GotoState(GAMESHELL_ROUND_OVER);
    session->PostState(SESSION_PLAYING);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Frame());
        EXPECT_EQ(std::vector<int>{SESSION_PLAYING}, Queue(*session)) << "re-posted every frame";
    }
    EXPECT_EQ(3, level->frames) << "the children run while the round is played";
    EXPECT_EQ(0, level->endRounds);

    // Entered at once rather than posted, so the session finds the round over at the start of the
    // next frame.
    viewed->GotoState(GAMESHELL_ROUND_OVER);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(1, level->endRounds);
    EXPECT_EQ(3, level->frames) << "no child frame once the round is over";
    EXPECT_EQ(std::vector<int>{SESSION_DONE}, Queue(*session));
    // Handling SESSION_DONE must not end the round a second time, so the count stays at 1.
    ASSERT_TRUE(Frame());
    EXPECT_EQ(1, level->endRounds);
    EXPECT_TRUE(Has(Queue(*app), APPSHELL_GAME_OVER));
}

TEST_F(SessionTest, ALevelThatEndsItselfIsNeverReachedAgain) {
    auto* level = new ProbeLevel(session);
    session->AddChildAndStart(level);
    session->SetLevelShell(level);
    level->AddPairing(0);
    // Makes the level's next Update return false, on which the session drops it. The test
    // therefore does not touch level after that frame.
    level->endItself = true;
    session->PostState(SESSION_PLAYING);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(nullptr, session->GetLevelShell());
    EXPECT_EQ(0, session->GetChildCount());
    // The following frames find nothing to watch and end the game.
    for (int i = 0; i < 4 && !Has(Queue(*app), APPSHELL_GAME_OVER); ++i) ASSERT_TRUE(Frame());
    EXPECT_TRUE(Has(Queue(*app), APPSHELL_GAME_OVER));
}

// Removing the children has to clear the session's level pointer too, or it would go on naming a
// child it no longer has. The queue is emptied so that no waiting state runs without its level.
TEST_F(SessionTest, RemovingTheChildrenForgetsTheLevelAndTheQueue) {
    session->PostState(SESSION_START_ROUND);
    ASSERT_TRUE(Frame());
    ASSERT_NE(nullptr, session->GetLevelShell());
    session->RemoveAllChildren();
    EXPECT_EQ(nullptr, session->GetLevelShell());
    EXPECT_TRUE(Queue(*session).empty());
    EXPECT_EQ(0, session->GetChildCount());
}

}  // namespace
