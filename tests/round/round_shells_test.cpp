// The round's extra shells: the shootout and skills hole loops, the
// commentary's pruning and steps, the ambient noise cycle, the shot clock's
// digits, violations and replay pause, and the team shot choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/ScriptCommand.h"
#include "engine/SituationCommand.h"
#include "engine/TextRes.h"
#include "hud/InterfaceControlShell.h"
#include "libs/golfsim/play/EngineGame.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "results/ResultsScreens.h"
#include "round/CaddieShells.h"
#include "round/CommentaryShell.h"
#include "round/GameShell.h"
#include "round/LevelShells.h"
#include "round/PeerPackets.h"
#include "round/PlayerControlShell.h"
#include "round/SessionShell.h"
#include "round/ShootoutShells.h"
#include "round/ShotClockShell.h"
#include "round/TeamShotShells.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "tests/support/EngineWorld.h"

namespace {

// Handed to BootEngine as the frame length for the tests that step a level frame by frame.
constexpr DWORD kShellsFrameMs = 50;

// ---- tables without the engine ----

TEST(ShotClockDigits, StylesAndClamp) {
    struct Case {
        int seconds;
        unsigned short separator, tens, ones;
    };
    // From ten up a digit's bitmap is 12501 plus the digit: 30 gives 12504 and 12501. Below ten
    // another set starts at 12514, with its own separator, and the tens place shows its zero: 9
    // gives 12514 and 12523. Negative seconds count as 0.
    const Case cases[] = {
        {30, 12513, 12504, 12501}, {10, 12513, 12502, 12501}, {9, 12524, 12514, 12523},
        {0, 12524, 12514, 12514},  {69, 12513, 12507, 12510}, {99, 12513, 12507, 12510},  // clamped to 69
        {-4, 12524, 12514, 12514},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const shotclock::Digits d = shotclock::DigitBitmaps(c.seconds);
        EXPECT_EQ(d.separator, c.separator);
        EXPECT_EQ(d.tens, c.tens);
        EXPECT_EQ(d.ones, c.ones);
    }
}

TEST(ShotClockViolations, TextsAndStrokes) {
    struct Case {
        int violations;
        unsigned text;
        bool stroke;
    };
    // Two warnings come first; from the third violation on, the text stays the same and each one
    // costs a stroke.
    const Case cases[] = {{1, 24492, false}, {2, 24493, false}, {3, 24494, true}, {4, 24494, true}, {5, 24494, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.violations);
        EXPECT_EQ(shotclock::ViolationText(c.violations), c.text);
        EXPECT_EQ(shotclock::ViolationCostsStroke(c.violations), c.stroke);
    }
    // The argument here is the golfer's stroke number after the penalty, not a count of
    // violations, as the skills test further down uses it. Seven gives 24500 and not 24504, so the
    // text does not run on with the number.
    EXPECT_EQ(shotclock::SkillsViolationText(1), 24498u);
    EXPECT_EQ(shotclock::SkillsViolationText(7), 24500u);
    EXPECT_EQ(shotclock::MarkerBitmap(1), 12511);
    EXPECT_EQ(shotclock::MarkerBitmap(2), 12512);
}

TEST(SkillWinnerLine, NameOrNobody) {
    EXPECT_EQ(std::string(shootout::SkillWinnerLine("Moreau")), "Moreau wins this skill.");
    // An empty and a null name both get the fixed text 25140, which the skills tests below also
    // expect when the engine names no winner.
    EXPECT_EQ(std::string(shootout::SkillWinnerLine("")), std::string(GetString(25140)));
    EXPECT_EQ(std::string(shootout::SkillWinnerLine(nullptr)), std::string(GetString(25140)));
    // A name is an argument, never a format.
    EXPECT_EQ(std::string(shootout::SkillWinnerLine("%s%n")), "%s%n wins this skill.");
}

TEST(TeamShot, TitlesByTypeOfPlay) {
    // The first argument is false for the team that chooses and true for the one that waits; the
    // second is the type of play.
    EXPECT_EQ(teamshot::TitleText(false, 12), 24225u);
    EXPECT_EQ(teamshot::TitleText(true, 12), 24227u);
    EXPECT_EQ(teamshot::TitleText(false, 9), 24224u);
    EXPECT_EQ(teamshot::TitleText(true, 9), 24228u);
}

TEST(TeamShot, LineToGolfer) {
    // Golfers 0..3; the team with the honour holds 1 and 3.
    const std::vector<bool> team{false, true, false, true};
    struct Case {
        int line, golfer;
    };
    const Case cases[] = {{0, 1}, {1, 3}, {-5, 1}, {2, -1}, {99, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(teamshot::GolferForLine(c.line, team), c.golfer);
    }
    EXPECT_EQ(teamshot::GolferForLine(0, {true}), 0) << "a team of one still chooses";
    // With nobody on the team even the first line has no golfer to give.
    EXPECT_EQ(teamshot::GolferForLine(0, {}), -1);
}

// ---- the engine world ----

class ShellsWorld : public ::testing::Test {
protected:
    // The round covers holes 1 to 3. The replay and loaded-game flags are cleared because
    // commentary and shot clock both behave differently under them. The recorded script calls, the
    // speaking voices and the busy-frame count are static or global, so leftovers of an earlier
    // test are cleared too.
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, kShellsFrameMs, 1, 3);
        ASSERT_NE(settings, nullptr);
        settings->SetIsLoadedReplay(false);
        settings->SetGameJustLoaded(false);
        settings->SetReplayRunning(false);
        settings->GameType(1);
        settings->TypeOfPlay(1);
        testsupport::LoadDemoCourse(kernel, settings);
        session = testsupport::StartLocalSession(app);
        golfsim::ClearScriptCalls();
        golfsim::SetVoicesSpeaking(false);
        CommentaryShell::ResetBusyFrames();
        // Message boxes are answered with 1 at once and their texts collected, so a test can run
        // on and count them. The handler holds this, so TearDown has to remove it before the
        // fixture goes.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text ? text : "");
            return 1;
        });
    }
    // The voices are silenced before the session ends, since a commentary shell that ends while
    // they speak waits for them. The ambience flag and the type of play go back to plain values
    // for the next test.
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        golfsim::SetVoicesSpeaking(false);
        testsupport::EndLocalSession(app, session);
        settings->FlushSelectedPlayers();
        settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, false);
        settings->TypeOfPlay(1);
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }
    // Starts the level under the session and installs it as level shell before loading, and
    // returns it with its own type, so that a test can use the members of that kind of level.
    template <class Level>
    Level* Load(Level* level) {
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        EXPECT_EQ(level->Load(nullptr, false), 0);
        return level;
    }
    // The recorded calls of the commentary voices, without the loads.
    static std::vector<std::string> Spoken() {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start of the text, so this is a prefix test.
        for (const std::string& c : golfsim::ScriptCalls())
            if ((c.rfind("announcer.", 0) == 0 || c.rfind("analyst.", 0) == 0) &&
                c.find("LoadFromFile") == std::string::npos)
                out.push_back(c);
        return out;
    }

    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CAppShell app{nullptr};
    LocalSessionShell* session = nullptr;
    std::vector<std::string> boxes;
};

// A commentary shell outside a level, stepped as its owner steps it.
class Commentary : public CommentaryShell {
public:
    // PopState takes the next request from the queue and Update acts on it, so one call is one
    // frame and the order matters.
    void Frame() {
        PopState();
        Update();
    }
    // Empties the queue and posts what it found again in the same order. Reading stops at the
    // first 0, which means an empty queue or an idle frame.
    std::vector<int> Queue() {
        std::vector<int> q;
        std::vector<int> popped;
        while (PeekState() != 0) {
            popped.push_back(PeekState());
            PopState();
        }
        for (int s : popped) PostState(s);
        return popped;
    }
};

TEST_F(ShellsWorld, CommentaryPruningAndSteps) {
    // Without this flag requests are consumed unspoken, and every case that expects speech would
    // fail.
    settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, true);
    struct Case {
        const char* name;
        std::vector<int> posted;
        int frames;
        std::vector<std::string> spoken;
        std::vector<int> left;
    };
    // The number of frames leaves room after the last remark, except for the ball in flight: {102}
    // speaks one line per frame and its third frame must add nothing. Order in the queue counts.
    // {102, 105, 105} speaks the beginning and loses both ends, while {105, 102} says nothing at
    // all. In {103, 108} neither of the pair is spoken.
    const Case cases[] = {
        {"a hole begins in two steps", {102}, 3, {"announcer.BeginHole", "analyst.BeginHole"}, {}},
        {"a shot begun and ended before it is spoken says nothing", {103, 106}, 3, {}, {}},
        {"the end of a hole drops its beginning", {105, 102}, 3, {}, {}},
        {"the beginning of a hole removes queued ends", {102, 105, 105}, 3,
         {"announcer.BeginHole", "analyst.BeginHole"}, {}},
        {"a swing before the shot comment drops it", {103, 108}, 3, {}, {}},
        {"duplicates of a one-step kind are discarded", {109, 109, 109}, 2, {"announcer.OnClubSelectionComment"}, {}},
        {"an end of shot is spoken once", {106}, 2, {"analyst.EndShot"}, {}},
        {"the ball in flight is spoken at once", {107}, 1,
         {"announcer.GetLastResponse", "announcer.CommentatorBallInFlight"}, {}},
        {"a change of aim says nothing", {111}, 2, {}, {}},
        {"an end of hole while the introduction waits drops the introduction", {101, 105}, 3,
         {"announcer.EndHole"}, {}},
        {"the end of a round says nothing", {104}, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new shell for each case, because the step and the mark that the introduction is done
        // live in the shell.
        Commentary shell;
        shell.Start();
        golfsim::ClearScriptCalls();
        for (int kind : c.posted) shell.PostState(kind);
        for (int i = 0; i < c.frames; ++i) shell.Frame();
        EXPECT_EQ(Spoken(), c.spoken);
        EXPECT_EQ(shell.Queue(), c.left);
        // Back at step 0, the next request starts with its first remark and not in the middle of a
        // sequence.
        EXPECT_EQ(shell.GetCommentStep(), 0);
    }
}

TEST_F(ShellsWorld, CommentaryIntroductionRunsOnceInEightSteps) {
    settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, true);
    Commentary shell;
    shell.Start();
    golfsim::ClearScriptCalls();
    // Asked for twice, yet the introduction must be spoken a single time. Ten frames leave two to
    // spare after its eight steps.
    shell.PostState(COMMENT_BEGIN_TOURNAMENT);
    shell.PostState(COMMENT_BEGIN_TOURNAMENT);
    for (int i = 0; i < 10; ++i) shell.Frame();
    const std::vector<std::string> spoken = Spoken();
    ASSERT_EQ(spoken.size(), 4u);
    // The opening remark may be one of three, so all of them are accepted; the analyst's three
    // remarks that follow have a fixed order.
    EXPECT_TRUE(spoken[0] == "announcer.BeginTournament" || spoken[0] == "announcer.WeatherComment" ||
                spoken[0] == "announcer.RoundFormatComment")
        << spoken[0];
    EXPECT_EQ(std::vector<std::string>(spoken.begin() + 1, spoken.end()),
              (std::vector<std::string>{"analyst.WindComment", "analyst.GreensComment", "analyst.RoughComment"}));
    EXPECT_TRUE(shell.IsIntroDone());
    EXPECT_TRUE(shell.Queue().empty());

    // A later request on the same shell is taken from the queue and stays silent.
    golfsim::ClearScriptCalls();
    shell.PostState(COMMENT_BEGIN_TOURNAMENT);
    for (int i = 0; i < 3; ++i) shell.Frame();
    EXPECT_TRUE(Spoken().empty()) << "the introduction runs once per shell";
}

TEST_F(ShellsWorld, CommentaryWaitsForTheVoicesAndCutsOneThatNeverEnds) {
    settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, true);
    Commentary shell;
    shell.Start();
    golfsim::ClearScriptCalls();
    golfsim::SetVoicesSpeaking(true);
    shell.PostState(COMMENT_SWING);
    // While a voice speaks, the request may wait for exactly this many frames. Frame pops it each
    // time, so finding it in the queue afterwards means that the shell put it back.
    for (int i = 0; i < CommentaryShell::kBusyFrameLimit; ++i) shell.Frame();
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(shell.Queue(), std::vector<int>{COMMENT_SWING}) << "the request waits";
    // One frame over the limit: both voices get their last response set to -1 and the busy count
    // starts again at 0. This frame does not speak the waiting request itself.
    shell.Frame();
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"announcer.SetLastResponse(-1)", "analyst.SetLastResponse(-1)"}));
    EXPECT_EQ(CommentaryShell::BusyFrames(), 0);
    golfsim::SetVoicesSpeaking(false);
    // With the voices quiet, the swing that waited through the cut is spoken at last, so a cut
    // does not lose it.
    shell.Frame();
    EXPECT_EQ(Spoken().back(), "analyst.Swing");
}

TEST_F(ShellsWorld, CommentaryConsumesRequestsUnspokenWhenOff) {
    struct Case {
        const char* name;
        bool flag;
        int gameType;
        bool loadedReplay;
    };
    // Each case has a single reason for silence, with the other two conditions as they should be:
    // the flag, then the game type, then the loaded replay.
    const Case cases[] = {{"flag off", false, 1, false}, {"practice", true, 2, false}, {"replay", true, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, c.flag);
        settings->GameType(c.gameType);
        settings->SetIsLoadedReplay(c.loadedReplay);
        Commentary shell;
        shell.Start();
        golfsim::ClearScriptCalls();
        shell.PostState(COMMENT_BEGIN_HOLE);
        shell.PostState(COMMENT_SWING);
        // One frame for each request. The queue must be empty afterwards, or old remarks would
        // still be waiting when the commentary is switched on.
        shell.Frame();
        shell.Frame();
        EXPECT_TRUE(Spoken().empty());
        EXPECT_TRUE(shell.Queue().empty());
    }
    // TearDown resets the ambience flag but not these two.
    settings->GameType(1);
    settings->SetIsLoadedReplay(false);
}

TEST_F(ShellsWorld, CommentaryEndWaitIsBoundedAndStopsOnQuit) {
    settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, true);
    auto* shell = new Commentary;
    shell->Start();
    // The voices speak through the whole test, so End can only return by its time limit or by the
    // quit message. The extra second allowed above kEndWait is slack for the last step of the
    // wait.
    golfsim::SetVoicesSpeaking(true);
    const DWORD before = platform::Now();
    shell->End();
    const DWORD waited = platform::Now() - before;
    EXPECT_GE(waited, CommentaryShell::kEndWait);
    EXPECT_LT(waited, CommentaryShell::kEndWait + 1000);
    delete shell;

    shell = new Commentary;
    shell->Start();
    // The voices still speak here, so a wait below 100 ms can come only from the quit message.
    // TearDown resets the queue, which keeps that message away from the next test.
    PostQuitMessage(0);
    const DWORD quitAt = platform::Now();
    shell->End();
    EXPECT_LT(platform::Now() - quitAt, 100u) << "a stop signal ends the wait";
    delete shell;
}

TEST_F(ShellsWorld, TournamentLevelFeedsItsCommentary) {
    settings->GameFlags().SetFlag(CGameSettings::kTournamentAmbience, true);
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
    auto* level = Load(new TournamentLevelShell(session));
    ASSERT_NE(level->GetCommentary(), nullptr);
    // Nothing is posted by hand: within these frames the level has to start its hole and ask its
    // own commentary shell for the remark.
    for (int i = 0; i < 40; ++i) {
        platform::AdvanceFrame();
        level->Update();
    }
    const std::vector<std::string> spoken = Spoken();
    // Searched for and not compared as a whole, because other remarks may stand around it.
    EXPECT_NE(std::find(spoken.begin(), spoken.end(), "announcer.BeginHole"), spoken.end());
    EXPECT_EQ(level->GetCommentary()->GetViewedGame(), 0);
}

TEST_F(ShellsWorld, AmbientNoiseCyclesOnceASecond) {
    golfsim::ResetSituations();
    AmbientSoundShell shell(2);
    shell.Start();
    // One millisecond over the second, so that the first call is already due.
    platform::AdvanceClock(1001);
    std::vector<int> handed;
    int before = shell.GetNoiseStep();
    // 153 values are the numbers 0 to 151 and one more to show the return to 0. The limit of 400
    // frames ends the loop if the steps stop coming.
    for (int i = 0; i < 400 && handed.size() < 153; ++i) {
        shell.PopState();
        shell.Update();
        // Not every frame hands a noise over, so a changed step marks the frames that did.
        if (shell.GetNoiseStep() != before) {
            handed.push_back(golfsim::GetBackgroundNoise());
            before = shell.GetNoiseStep();
        }
        platform::AdvanceClock(1001);
    }
    ASSERT_EQ(handed.size(), 153u);
    EXPECT_EQ(golfsim::GetSituationGame(), 2);
    EXPECT_EQ(handed[0], 0);
    EXPECT_EQ(handed[151], 151);
    EXPECT_EQ(handed[152], 0) << "after 151 the level starts again";

    // Within a second of a call nothing more is handed over.
    while (shell.PeekState() != 1) {
        shell.PopState();
        shell.Update();
        platform::AdvanceClock(1001);
    }
    shell.PopState();
    shell.Update();
    const int step = shell.GetNoiseStep();
    // Two halves make 1000 ms, and even then the step must stand still.
    for (int i = 0; i < 2; ++i) {
        platform::AdvanceClock(500);
        shell.PopState();
        shell.Update();
    }
    EXPECT_EQ(shell.GetNoiseStep(), step);
}
// A shot clock on a loaded round's HUD with the round's one human golfer.
class ShotClockWorld : public ShellsWorld {
protected:
    // The golfer is added as a human player directly, because violations are kept on HumanPlayer.
    // The one used by the tests is then taken from the loaded game. The dynamic_cast check is what
    // makes the static_cast in Violations() valid. Boxes shown while loading are dropped, since
    // the tests count them.
    void SetUp() override {
        ShellsWorld::SetUp();
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Tester");
        ref->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(ref);
        level = Load(new RecreationalLevelShell(session));
        CGameCommand game;
        ASSERT_TRUE(game.Select(level->GetGameShell(0)->GetGameId()));
        golfer = game.GetPlayer(0);
        ASSERT_NE(dynamic_cast<HumanPlayer*>(golfer), nullptr);
        // A penalty stroke counts on the hole in play.
        ASSERT_EQ(game.StartHole(), 1);
        clock = std::make_unique<CShotClockShell>(level->GetInterface(), 30, level->GetInterface()->GetName());
        boxes.clear();
    }
    // The clock was built on the interface of the level, so it goes first; the base class then
    // ends the session that holds the level.
    void TearDown() override {
        clock.reset();
        ShellsWorld::TearDown();
    }
    // The clock reads elapsed time and does not count updates, so one jump and one Update stand
    // for the whole span.
    void Run(unsigned long ms) {
        platform::AdvanceClock(ms);
        clock->Update();
    }
    int Violations() { return static_cast<HumanPlayer*>(golfer)->GetViolations(); }

    RecreationalLevelShell* level = nullptr;
    CPlayer* golfer = nullptr;
    std::unique_ptr<CShotClockShell> clock;
};

TEST_F(ShotClockWorld, CountsDownSwitchesStyleAndExpires) {
    clock->StartTurn(golfer);
    EXPECT_TRUE(clock->IsRunning());
    EXPECT_TRUE(settings->IsShotClockRunning());
    EXPECT_EQ(clock->GetRemaining(), 30);
    EXPECT_EQ(clock->ShownDigits().tens, 12504);
    // 21 of the 30 seconds are used, which leaves 9 and crosses into the one-digit style.
    Run(21000);
    EXPECT_EQ(clock->GetRemaining(), 9);
    EXPECT_EQ(clock->ShownDigits().separator, 12524) << "below ten the short style";
    // Now 30999 ms have passed. That is 30 whole seconds, so the display shows 0 while the clock
    // still runs. It expires only after the following step, at 32000 ms, and the tests below use
    // 31001 ms for the same reason.
    Run(9999);
    EXPECT_EQ(clock->GetRemaining(), 0);
    EXPECT_TRUE(clock->IsRunning()) << "30 whole seconds: not yet expired";
    EXPECT_TRUE(boxes.empty());
    Run(1001);
    EXPECT_FALSE(clock->IsRunning());
    EXPECT_TRUE(clock->IsTimeUp());
    EXPECT_EQ(Violations(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(GetString(24492)));
    // Expired: the digits blink every 800 ms.
    EXPECT_TRUE(clock->IsBlinkOn());
    Run(801);
    EXPECT_FALSE(clock->IsBlinkOn());
    Run(801);
    EXPECT_TRUE(clock->IsBlinkOn());
    // More updates after the expiry blink the digits but add no violation.
    EXPECT_EQ(Violations(), 1);
}

TEST_F(ShotClockWorld, ViolationsWarnTwiceThenCostAStrokeAndStopAtFive) {
    struct Case {
        int violations;
        unsigned text;
        int strokesAdded;
    };
    // The last two rows are the fifth and sixth expiry: the count stops at 5, but the stroke is
    // still charged.
    const Case cases[] = {{1, 24492, 0}, {2, 24493, 0}, {3, 24494, 1}, {4, 24494, 1}, {5, 24494, 1}, {5, 24494, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.violations);
        boxes.clear();
        // After an expiry without a replay, a new turn starts again with the full 30 seconds, so
        // each row needs one run.
        clock->StartTurn(golfer);
        const int strokes = golfer->GetStrokesThisHole();
        Run(31001);
        EXPECT_EQ(Violations(), c.violations);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], std::string(GetString(c.text)));
        EXPECT_EQ(golfer->GetStrokesThisHole() - strokes, c.strokesAdded);
    }
}

TEST_F(ShotClockWorld, SkillsViolationAlwaysCostsAStroke) {
    // Changed after the level was loaded; the clock goes by the type of play in force during the
    // turn. No warnings come first here: the first expiry already costs the stroke.
    settings->TypeOfPlay(14);
    clock->StartTurn(golfer);
    const int strokes = golfer->GetStrokesThisHole();
    Run(31001);
    EXPECT_EQ(golfer->GetStrokesThisHole(), strokes + 1);
    EXPECT_TRUE(golfer->GetBaseFlags() & 32);
    EXPECT_FALSE(golfer->GetBaseFlags() & 512);
    ASSERT_EQ(boxes.size(), 1u);
    // The text is picked by the stroke number that includes the penalty.
    EXPECT_EQ(boxes[0], std::string(GetString(shotclock::SkillsViolationText(strokes + 1))));
}

TEST_F(ShotClockWorld, AReplayPausesAndTheNextTurnResumesWhereItStopped) {
    clock->StartTurn(golfer);
    Run(10000);
    settings->SetReplayRunning(true);
    // The clock notices the replay in its own Update, so one short run is needed before it counts
    // as paused.
    Run(50);
    EXPECT_TRUE(clock->IsPaused());
    EXPECT_FALSE(clock->IsVisible());
    // Twice the length of the clock: if the pause did not hold, this would expire it.
    Run(60000);
    settings->SetReplayRunning(false);
    clock->StartTurn(golfer);
    EXPECT_TRUE(clock->IsRunning());
    Run(50);
    // About 10 seconds were used before the replay and the minute inside it is left out, so 30 -
    // 10 = 20. A fresh start would show 30.
    EXPECT_EQ(clock->GetRemaining(), 20) << "the time already used still counts";
    EXPECT_EQ(Violations(), 0);
}

TEST_F(ShotClockWorld, AClockExpiredBeforeAReplayDoesNotExpireAgain) {
    clock->StartTurn(golfer);
    Run(31001);
    ASSERT_EQ(Violations(), 1);
    settings->SetReplayRunning(true);
    Run(50);
    settings->SetReplayRunning(false);
    // Unlike a plain new turn, the first turn after a replay takes up the old state. The clock had
    // expired, so it stays stopped, and the two runs below must add neither a violation nor a box.
    clock->StartTurn(golfer);
    EXPECT_FALSE(clock->IsRunning());
    Run(50);
    Run(50);
    EXPECT_EQ(Violations(), 1);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ShotClockWorld, LoadedGameNotRunningShowsZeroWithoutCounting) {
    // The two settings together describe a loaded game whose clock was not running. The turn then
    // shows the clock at 0, and a full minute must not turn that into a violation.
    settings->SetGameJustLoaded(true);
    settings->SetShotClockRunning(false);
    clock->StartTurn(golfer);
    EXPECT_FALSE(clock->IsRunning());
    EXPECT_TRUE(clock->IsVisible());
    EXPECT_EQ(clock->GetRemaining(), 0);
    Run(60000);
    EXPECT_EQ(Violations(), 0);
    settings->SetGameJustLoaded(false);
}

TEST_F(ShotClockWorld, AnotherKindOfGolferHidesTheClockAndLengthIsClamped) {
    clock->StartTurn(golfer);
    Run(31001);
    ASSERT_TRUE(clock->IsVisible());
    // No golfer at all stands for one the clock does not time. The display was visible after the
    // expiry, so this shows that it is really taken away.
    clock->StartTurn(nullptr);
    EXPECT_FALSE(clock->IsVisible());
    EXPECT_FALSE(clock->IsRunning());

    // 69 is also the highest value the digit bitmaps can show, so the constructor and SetLength
    // both stop there.
    CShotClockShell longClock(level->GetInterface(), 120, nullptr);
    EXPECT_EQ(longClock.GetLength(), 69);
    longClock.SetLength(500);
    EXPECT_EQ(longClock.GetLength(), 69);
    // A length of 0 means playing without a clock: a turn of a human golfer starts nothing and
    // shows nothing.
    CShotClockShell off(level->GetInterface(), 0, nullptr);
    off.StartTurn(golfer);
    EXPECT_FALSE(off.IsVisible());
}

TEST_F(ShellsWorld, TypeOfPlayChoosesThePairingShell) {
    struct Case {
        int typeOfPlay;
        bool shootout, skills;
    };
    // 13 gives the shootout shell and 14 the skills shell. The other two types must give neither,
    // which is why both casts are checked in every row.
    const Case cases[] = {{13, true, false}, {14, false, true}, {7, false, false}, {1, false, false}};
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeOfPlay);
        settings->TypeOfPlay(c.typeOfPlay);
        auto* level = Load(new RecreationalLevelShell(session));
        GameShell* shell = level->GetGameShell(0);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(dynamic_cast<ShootoutShell*>(shell) != nullptr, c.shootout);
        EXPECT_EQ(dynamic_cast<SkillsCompetitionShell*>(shell) != nullptr, c.skills);
        // The session drops its pointer to the level before the child is removed, and the next
        // case loads a new level under its own type of play.
        session->SetLevelShell(nullptr);
        session->RemoveChild(level);
    }
}

// A skills pairing stepped by hand: the detail screen before play, the
// finish without idle frames, the winner line to the results screen.
TEST_F(ShellsWorld, SkillsHoleShowsDetailThenHandsOverTheWinnerLine) {
    settings->TypeOfPlay(14);
    // Hole 1 of 3 is played, so the round goes on after this skill.
    settings->LastHoleNumber(3);
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
    auto* level = Load(new RecreationalLevelShell(session));
    auto* shell = dynamic_cast<SkillsCompetitionShell*>(level->GetGameShell(0));
    ASSERT_NE(shell, nullptr);
    // Loading has left its own requests. Both queues are emptied so that the states seen below
    // come from StartHole.
    shell->ClearStates();
    app.ClearStates();
    shell->StartHole();
    EXPECT_EQ(shell->PeekState(), GAMESHELL_SKILL_DETAIL) << "the detail comes before the first frame of play";
    // A planted replay golfer, which the detail step has to clear to -1.
    settings->SetReplayPlayerID(2);
    shell->PopState();
    shell->Update();
    EXPECT_EQ(settings->GetReplayPlayerID(), -1);
    EXPECT_GE(app.FindState(APPSHELL_SKILLS_DETAIL, false), 0);
    EXPECT_EQ(shell->PeekState(), GAMESHELL_PLAY_HOLE);

    shell->ClearStates();
    // A second finish request is waiting when FinishHole runs. It must be gone afterwards, or the
    // same hole would be finished twice.
    shell->PostState(GAMESHELL_FINISH_HOLE);
    shell->FinishHole();
    EXPECT_EQ(shell->PeekState(), GAMESHELL_SKILL_FINISH);
    EXPECT_LT(shell->FindState(GAMESHELL_FINISH_HOLE, false), 0);
    EXPECT_LT(shell->FindState(0, false), 0) << "no idle frames";

    // These are static members shared by all skills screens. They get values unlike the expected
    // ones, so the checks below show that the finish step wrote them.
    CSkillsDisplayShell::SetCompetitionOver(false);
    CSkillsDisplayShell::SetTitleText("Skills Competition");
    shell->PopState();
    shell->Update();
    EXPECT_TRUE(CSkillsDisplayShell::IsCompetitionOver());
    EXPECT_EQ(std::string(CSkillsDisplayShell::GetTitleText()), std::string(GetString(25140)))
        << "the engine names no winner";
    EXPECT_GE(shell->FindState(GAMESHELL_BETWEEN_HOLES, false), 0);
    EXPECT_GE(app.FindState(APPSHELL_SHOWSCORE_BETWEENHOLES, false), 0) << "the card that clears the flag";
}

// The last skill of the round: its winner line still goes to the results
// screen (the final card's headline), without the competition-over flag.
TEST_F(ShellsWorld, LastSkillHandsOverItsWinnerLineToo) {
    settings->TypeOfPlay(14);
    settings->FirstHoleNumber(1);
    // First and last hole are the same, so finishing this one ends the round.
    settings->LastHoleNumber(1);
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
    auto* level = Load(new RecreationalLevelShell(session));
    auto* shell = dynamic_cast<SkillsCompetitionShell*>(level->GetGameShell(0));
    ASSERT_NE(shell, nullptr);
    shell->ClearStates();
    shell->StartHole();
    // The golfer picks up, which completes the hole for the engine; the round can then count as
    // over.
    ASSERT_TRUE(CGameManager::GameById(shell->Game().GetGameID())->GetRound()->PickUp(0));
    shell->ClearStates();
    shell->PostState(GAMESHELL_FINISH_HOLE);
    shell->FinishHole();
    ASSERT_EQ(shell->PeekState(), GAMESHELL_SKILL_FINISH);
    CSkillsDisplayShell::SetCompetitionOver(false);
    CSkillsDisplayShell::SetTitleText("A skill before");
    shell->PopState();
    shell->Update();
    // With no further hole the shell goes to the round's end, and the flag set in the test above
    // must stay false.
    EXPECT_FALSE(CSkillsDisplayShell::IsCompetitionOver());
    EXPECT_EQ(std::string(CSkillsDisplayShell::GetTitleText()), std::string(GetString(25140)));
    EXPECT_GE(shell->FindState(GAMESHELL_ROUND_OVER, false), 0);
    // The title is static and would carry over into later tests, so a text from the table replaces
    // it.
    CSkillsDisplayShell::SetTitleText(GetString(30045));
}

// The card between holes: the watched pairing's finished hole queues it
// when the round goes on, in every format whose pairings use the plain
// finish; the other pairing's hole and the round's last hole queue none.
TEST_F(ShellsWorld, TheWatchedPairingsFinishedHoleQueuesTheCardBetweenHoles) {
    const struct Case {
        const char* name;
        int typeOfPlay;
        int lastHole;
        bool card;
    } cases[] = {
        {"stroke play, hole 1 of 3", 1, 3, true},
        {"match play, hole 1 of 3", 2, 3, true},
        {"skins, hole 1 of 3", 7, 3, true},
        {"stroke play, the last hole", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four golfers are chosen for each row, and those of the row before would otherwise stay
        // selected.
        settings->FlushSelectedPlayers();
        settings->TypeOfPlay(c.typeOfPlay);
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(c.lastHole);
        // The last argument is the pairing: two golfers in the watched one and two in the other.
        for (const char* name : {"Moreau", "Okafor"}) ASSERT_NE(testsupport::SelectDemoGolfer(settings, name, 0), nullptr);
        for (const char* name : {"Hartley", "Alex"}) ASSERT_NE(testsupport::SelectDemoGolfer(settings, name, 1), nullptr);
        auto* level = Load(new RecreationalLevelShell(session));
        GameShell* viewed = level->GetGameShell(0);
        GameShell* other = level->GetGameShell(1);
        ASSERT_NE(viewed, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(viewed->Game().IsViewed());
        ASSERT_FALSE(other->Game().IsViewed());
        // Both pairings complete the hole, so the only difference left between them is which one
        // is watched.
        for (GameShell* shell : {viewed, other}) {
            shell->ClearStates();
            shell->StartHole();
            golfsim::play::Round* round = CGameManager::GameById(shell->Game().GetGameID())->GetRound();
            // A hole won outright: no extra hole is asked for after the last.
            ASSERT_TRUE(round->PickUp(1));
            ASSERT_TRUE(round->PickUp(0));
        }
        app.ClearStates();
        // The unwatched pairing finishes first. A card in the queue after the next call can then
        // come only from the watched one.
        other->FinishHole();
        EXPECT_LT(app.FindState(APPSHELL_SHOWSCORE_BETWEENHOLES, false), 0) << "a pairing nobody watches";
        viewed->FinishHole();
        // Compared as equal, so the last-hole row also proves that no card and no state between
        // holes is queued.
        EXPECT_EQ(c.card, app.FindState(APPSHELL_SHOWSCORE_BETWEENHOLES, false) >= 0);
        EXPECT_EQ(c.card, viewed->FindState(GAMESHELL_BETWEEN_HOLES, false) >= 0);
        session->SetLevelShell(nullptr);
        session->RemoveChild(level);
        app.ClearStates();
    }
}

// A match all square after its last hole: the box announces the extra hole
// when the course has one, and the match goes on; on the course's last hole
// the match is halved and the box says so.
class AllSquareMatch : public ShellsWorld {
protected:
    // Plays one hole as a whole match. Both golfers pick up, so neither wins the hole and the
    // match is all square when FinishHole runs. Boxes from loading are cleared before that, so the
    // one counted is the announcement, and ends tells whether the round must be over.
    void PlayHalvedHole(int hole, unsigned text, bool ends) {
        settings->TypeOfPlay(2);
        settings->FirstHoleNumber(hole);
        settings->LastHoleNumber(hole);
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Okafor", 0), nullptr);
        auto* level = Load(new RecreationalLevelShell(session));
        GameShell* shell = level->GetGameShell(0);
        ASSERT_NE(shell, nullptr);
        shell->ClearStates();
        shell->StartHole();
        golfsim::play::Round* round = CGameManager::GameById(shell->Game().GetGameID())->GetRound();
        ASSERT_TRUE(round->PickUp(0));
        ASSERT_TRUE(round->PickUp(1));
        boxes.clear();
        shell->FinishHole();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], std::string(GetString(text)));
        EXPECT_EQ(shell->Game().IsEndOfRound(), ends);
    }
};

// The match is set to end on hole 1, but the course goes on to hole 2, so there is room for an
// extra hole. On hole 18 there is none.
TEST_F(AllSquareMatch, AnExtraHoleIsAnnouncedAndPlayed) { PlayHalvedHole(1, 24266, false); }
TEST_F(AllSquareMatch, OnTheCoursesLastHoleTheMatchIsHalved) { PlayHalvedHole(18, 24252, true); }

TEST_F(ShellsWorld, ShootoutEliminationMessageOnlyForTheViewedPairing) {
    settings->TypeOfPlay(13);
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Hartley", 1), nullptr);
    auto* level = Load(new RecreationalLevelShell(session));
    auto* viewed = dynamic_cast<ShootoutShell*>(level->GetGameShell(0));
    auto* other = dynamic_cast<ShootoutShell*>(level->GetGameShell(1));
    ASSERT_NE(viewed, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(viewed->Game().IsViewed());
    ASSERT_FALSE(other->Game().IsViewed());
    boxes.clear();
    // Emptied before the finish, so that the idle frames counted at the end are those that
    // FinishHole adds.
    viewed->ClearStates();
    other->FinishHole();
    EXPECT_TRUE(boxes.empty());
    viewed->FinishHole();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string(FormatString(24259, {viewed->Game().GetEliminatedPlayerName()})));
    // Then the plain finish: ten idle frames before the next state.
    int idle = 0;
    // An empty queue also reads as 0, so the limit of 20 ends the loop when no state follows the
    // idle ones.
    while (viewed->PeekState() == 0 && idle < 20) {
        viewed->PopState();
        ++idle;
    }
    EXPECT_EQ(idle, kHoleEndIdleFrames);
}

TEST_F(ShellsWorld, EveryControlHasACaddieAndNoFigureIsMade) {
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Hartley", 0), nullptr);
    auto* level = Load(new RecreationalLevelShell(session));
    for (PlayerControlShell* c : level->GetGameShell(0)->Controls()) {
        bool caddie = false;
        // The caddie is searched for by its type among all children, so its place in the list does
        // not matter.
        for (int i = 0; i < c->GetChildCount(); ++i) caddie |= dynamic_cast<CaddieShell*>(c->GetChildAt(i)) != nullptr;
        EXPECT_TRUE(caddie);
    }
    // The figure could also be created later during play, so the level runs for 100 frames before
    // the check.
    for (int i = 0; i < 100; ++i) {
        platform::AdvanceFrame();
        level->Update();
    }
    EXPECT_EQ(CaddieShell::CaddieModel(), nullptr);
    EXPECT_FALSE(CaddieShell::IsFigureOn());
}

// A double press of an overlay opens one screen, whatever else is queued.
TEST_F(ShellsWorld, OverlayRequestsGuardAgainstTheirOwnCodes) {
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
    auto* level = Load(new RecreationalLevelShell(session));
    struct Case {
        const char* name;
        // A pointer to the level's own method, so both overlays go through the same steps.
        void (GameLevelShell::*show)();
        int code;
    };
    const Case cases[] = {{"save replay", &GameLevelShell::ShowSaveReplay, APPSHELL_SAVE_REPLAY},
                          {"caddie book", &GameLevelShell::ShowCaddieBook, APPSHELL_CADDIE_BOOK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.ClearStates();
        (level->*c.show)();
        (level->*c.show)();
        // With true, FindState also takes the entry it finds out of the queue. That is how the
        // loop counts the copies and why it ends.
        int queued = 0;
        while (app.FindState(c.code, true) >= 0) ++queued;
        EXPECT_EQ(queued, 1);
        // Another screen's request is queued first. The guard has to look for the overlay's own
        // code and not for just anything waiting.
        app.PostState(APPSHELL_SAVE_GAME);
        (level->*c.show)();
        EXPECT_GE(app.FindState(c.code, false), 0) << "a queued save-game does not block it";
    }
    app.ClearStates();
}

// The screens of the team's shot choice over a loaded round.
TEST_F(ShellsWorld, TeamShotScreensTitlesAndTheWaitScreensCloseDelay) {
    ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
    auto* level = Load(new RecreationalLevelShell(session));
    const int game = level->GetGameShell(0)->GetGameId();
    struct Case {
        int typeOfPlay;
        unsigned chooser, waiter;
    };
    // The chooser and the waiter look at the same game; the title depends on which screen it is
    // and on the type of play.
    const Case cases[] = {{12, 24225, 24227}, {9, 24224, 24228}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeOfPlay);
        settings->TypeOfPlay(c.typeOfPlay);
        auto* chooser = new ShotShell(game);
        app.AddChildAndStart(chooser);
        EXPECT_EQ(chooser->GetTitleId(), c.chooser);
        app.RemoveChild(chooser);
        auto* waiter = new ShotWaitShell(game);
        app.AddChildAndStart(waiter);
        EXPECT_EQ(waiter->GetTitleId(), c.waiter);
        app.RemoveChild(waiter);
    }

    auto* waiter = new ShotWaitShell(game);
    app.AddChildAndStart(waiter);
    const int32_t index = 0;
    // Same packet type and the same index, but with subtype 7000. The waiting screen must look at
    // the subtype before it takes the index as a choice.
    NetworkPacket* other = peer::Make(peer::kPlayerInput, peer::kFlagsNone, sizeof index, &index, 7000, game, 0);
    MessageInput m{0, static_cast<int32_t>(peer::kPlayerInput), 0, reinterpret_cast<intptr_t>(other)};
    waiter->OnMessage(&m);
    EXPECT_NE(waiter->PeekState(), teamshot::kChoose) << "another subtype is not the choice";
    NetworkPacket* choice =
        peer::Make(peer::kPlayerInput, peer::kFlagsNone, sizeof index, &index, peer::kSubTeamShot, game, 0);
    // The message carries a pointer to the packet in lParam. The test keeps both packets until the
    // screen is removed and deletes them itself.
    m.lParam = reinterpret_cast<intptr_t>(choice);
    waiter->OnMessage(&m);
    // Update returns false when the screen wants to close, so the result of a frame shows whether
    // it stays.
    auto frame = [&] {
        waiter->PopState();
        return waiter->Update();
    };
    // The clock moves before the first frame runs, so the 2000 ms are measured from the arrival of
    // the choice and not from the frame that handles it.
    platform::AdvanceClock(1999);
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame()) << "1999 ms after the choice it stays";
    platform::AdvanceClock(1);
    // The result of this frame is not checked; the screen has to be closing by the frame after it.
    frame();
    EXPECT_FALSE(frame()) << "from 2000 ms it closes";
    EXPECT_FALSE(waiter->OnOK());
    EXPECT_FALSE(waiter->OnCancel());
    app.RemoveChild(waiter);
    delete other;
    delete choice;
}

}  // namespace
