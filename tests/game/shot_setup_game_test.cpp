// The shot setup and the turn's smaller operations through the player and
// game commands, as the program calls them: the setup on the golfer's
// skeleton shapes the swing, a left-hander mirrors it, the synchronise
// record goes once per change, the suggested swing plays the planner's club.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/Caddy.h"
#include "engine/CameraCommand.h"
#include "engine/CourseEffects.h"
#include "engine/GameCommand.h"
#include "engine/GolfShot.h"
#include "engine/GolferBody.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "libs/golfsim/play/AIPlanner.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/ShotShape.h"
#include "libs/golfsim/view/CourseView.h"
#include "tests/support/ClickScript.h"
#include "tests/support/EngineWorld.h"

namespace {

constexpr DWORD kSetupFrameMs = 10;
constexpr double kDegPerRad = 180.0 / std::numbers::pi;

// Counts the messages a swing sends. Only the suggested-swing test reads the count; the other
// tests just need an object to hand to Swing.
class Callback : public SwingMessageCallBackC {
public:
    void OnSwingMessage() override { ++calls; }
    int calls = 0;
};

// Boots the engine and loads the demo course afresh for each test. A test adds its golfers first
// and calls Start afterwards, because the golfers are then addressed by their index in the game:
// the first one added to a group is 0 in Select.
class ShotSetupWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, kSetupFrameMs, 1, 1);
        ASSERT_NE(settings, nullptr);
        settings->GimmieDistance(0);
        settings->AllTournTee(true);
        testsupport::LoadDemoCourse(kernel, settings);
    }
    // The games go before the selected players, the same order TeeShotSide uses between its shots.
    void TearDown() override {
        kernel.GameManager()->Clear();
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    // The reference is handed to the settings' selected players and the caller gets a borrowed
    // pointer to its player, so a test must not delete it or use it after FlushSelectedPlayers.
    // Call this before Start, so that the golfer is there when the game is created.
    CPlayer* AddHuman(const char* name) {
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName(name);
        settings->GetSelectedPlayers()->Add(ref);
        return ref->GetPlayer();
    }

    // Creates and opens game 0 and returns its id. The command object is local, yet the game stays
    // in the game manager, where the tests find it again by id. The checks are EXPECT because
    // gtest's ASSERT macros return without a value and so cannot be used in a function that
    // returns an int.
    int Start() {
        CGameCommand game;
        const int id = game.Create(0);
        EXPECT_GE(id, 0);
        EXPECT_EQ(game.StartGame(nullptr), 1);
        EXPECT_EQ(game.StartHole(), 1);
        return id;
    }

    // Where a human's full, straight tee shot comes to rest, across the
    // line of its aim (inches, + right).
    double TeeShotSide(bool leftHanded, const GolfShotC* setup) {
        // Every call builds its own golfer and game and removes both at the end, so one test can
        // call it repeatedly and the golfer is index 0 each time.
        CPlayer* p = AddHuman("Tester");
        p->SetLefty(leftHanded);
        const int id = Start();
        PlayerCommand pc;
        EXPECT_TRUE(pc.Select(id, 0));
        pc.StartTurn();
        pc.ChangeClub(14);  // the 7 iron
        // Set after the club change, so that GetLastClub names the iron just chosen. A null setup
        // leaves the skeleton as it is, which gives the plain swing.
        if (setup) p->GetBody()->GetSkeleton()->SetShot(*setup, p->GetLastClub());
        APosition from;
        pc.GetBallPosition(from);
        // The aim and the starting point are both read before the swing, so the result is measured
        // against the line the shot was played on.
        const double aim = p->AimAngle();
        testsupport::ClickScript script;
        // The clicks are the same in every call, so two results differ only through the hand and
        // the setup. The script has to be armed before Swing.
        script.Arm({100, -1, 2100});
        Callback cb;
        EXPECT_TRUE(pc.Swing(&cb));
        pc.WaitForBall();
        APosition rest;
        pc.GetBallPosition(rest);
        // The aim is in radians from +z towards +x, so the unit vector to the right of it is (cos,
        // -sin). With aim 0 a ball resting 36 further along x gives 36; with aim at 90 degrees,
        // looking along +x, a ball that lost 36 in z also gives 36.
        const double side = (rest.x - from.x) * std::cos(aim) - (rest.z - from.z) * std::sin(aim);
        kernel.GameManager()->Clear();
        settings->FlushSelectedPlayers();
        return side;
    }

    // Members are destroyed in reverse order, so the kernel goes before the message manager that
    // it was booted with.
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
};

// Builds a setup in which only the face varies; spin and power are the same for every caller. For
// a right-hander a positive face is the fade and a negative one the draw.
GolfShotC Face(float value) {
    GolfShotC shot;
    shot.Adjust(golfsim::play::kSetupFace, value, false);
    shot.Adjust(golfsim::play::kSetupSpin, 0.98f, false);
    shot.Adjust(golfsim::play::kSetupPower, 1.0f, false);
    return shot;
}

}  // namespace

TEST_F(ShotSetupWorld, TheSkeletonsSetupCurvesTheSwingAndALeftHanderMirrorsIt) {
    const double plain = TeeShotSide(false, nullptr);
    // The table below keeps pointers to these two, so they must stay alive until the loop is done.
    const GolfShotC fade = Face(0.21f), draw = Face(-0.21f);
    struct Case {
        const char* name;
        bool leftHanded;
        const GolfShotC* setup;
        int side;
    };
    const Case cases[] = {
        {"fade", false, &fade, +1},
        {"draw", false, &draw, -1},
        {"left-handed fade", true, &fade, -1},
        {"left-handed draw", true, &draw, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shift from the plain shot, times the expected sign, must exceed 180 inches, or five
        // yards. For the draw, a plain shot at 10 and a measured -200 give -1 * (-210) = 210,
        // which passes; a curve the wrong way gives a negative product and fails.
        EXPECT_GT(c.side * (TeeShotSide(c.leftHanded, c.setup) - plain), 5 * 36.0);
    }
    // This also justifies the loop above, which measures the left-handed shots against a
    // right-hander's plain one.
    EXPECT_NEAR(TeeShotSide(true, nullptr), plain, 1.0) << "a plain swing flies the same from either hand";
}

TEST_F(ShotSetupWorld, ALeftHandedFigureStandsAcrossTheLineMirrored) {
    CPlayer* p = AddHuman("Lefty");
    // Set before Start; the checks then follow the flag through the command, the golfer's skeleton
    // and the figure in the scene.
    p->SetLefty(true);
    const int id = Start();
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, 0));
    EXPECT_TRUE(pc.IsLeftHanded());
    ASSERT_NE(p->GetBody(), nullptr);
    EXPECT_TRUE(p->GetBody()->GetSkeleton()->IsLefty());
    pc.StartTurn();
    const auto& figures = kernel.CameraManager()->GetScene().golfers;
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_TRUE(figures[0].leftHanded);
    // The ball lies to the figure's left as it faces it: right of the aim line.
    APosition ball;
    pc.GetBallPosition(ball);
    const auto& feet = kernel.CameraManager()->GetScene().golfers[0].at;
    const double aim = p->AimAngle();
    // The same projection as in TeeShotSide, here from the feet to the ball. A value below -20
    // puts the ball more than 20 inches to the left of the feet when looking along the aim, so the
    // figure stands on the right of the ball.
    EXPECT_LT((ball.x - feet.x) * std::cos(aim) - (ball.z - feet.z) * std::sin(aim), -20.0);
}

TEST_F(ShotSetupWorld, WaitTurnAnswersOncePerChangeOfTheGolfersRecord) {
    AddHuman("One");
    AddHuman("Two");
    const int id = Start();
    PlayerCommand first, second;
    ASSERT_TRUE(first.Select(id, 0));
    ASSERT_TRUE(second.Select(id, 1));
    EXPECT_TRUE(second.WaitTurn()) << "the first record of the hole";
    for (int frame = 0; frame < 50; ++frame) EXPECT_FALSE(second.WaitTurn()) << "nothing changed, frame " << frame;

    // Takes up the first golfer's opening record, so that the next true answer can only come from
    // StartTurn.
    EXPECT_TRUE(first.WaitTurn());
    first.StartTurn();
    EXPECT_TRUE(first.WaitTurn()) << "at the ball now";
    EXPECT_FALSE(first.WaitTurn());
    testsupport::ClickScript script;
    script.Arm({100, -1, 2100});
    Callback cb;
    ASSERT_TRUE(first.Swing(&cb));
    first.WaitForBall();
    first.EndTurn();
    first.FinishTurn();
    EXPECT_TRUE(first.WaitTurn()) << "its ball moved";
    EXPECT_FALSE(first.WaitTurn());
    // The second golfer's record was already taken up before the loop, so a true answer here would
    // mean that the first golfer's shot had touched it.
    EXPECT_FALSE(second.WaitTurn()) << "another golfer's shot leaves this record as it was";
}

TEST_F(ShotSetupWorld, SuggestSwingPlaysThePlannersClubAndAim) {
    AddHuman("Pupil");
    const int id = Start();
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, 0));
    pc.StartTurn();
    golfsim::play::EngineGame* g = CGameManager::GameById(id);
    ASSERT_NE(g, nullptr);
    golfsim::play::AIDecider planner{AIAbilityVal{}};
    // Planned from the ball's position on the tee, before any swing, so that it starts from the
    // same situation as the suggested swing.
    const golfsim::play::ShotPlan plan = planner.Plan(g->GetRound()->ContextFor(0));
    pc.ChangeClub(19);  // the player's own choice is set aside
    testsupport::ClickScript script;
    script.Arm({100, -1, 2100});
    Callback cb;
    EXPECT_TRUE(pc.SuggestSwing(&cb));
    // Checked without waiting for the ball: the one message has arrived by the time SuggestSwing
    // returns.
    EXPECT_EQ(cb.calls, 1);
    const SWINGINFO_MSG* rec = pc.GetPlayer()->GetSwing();
    EXPECT_EQ(rec->club, plan.club);
    EXPECT_NEAR(rec->aimAngle, plan.aimDeg, 0.01);
    // The player keeps its aim in radians, while the plan and the swing record hold degrees; hence
    // the conversion here and none on the line above.
    EXPECT_NEAR(pc.GetPlayer()->AimAngle() * kDegPerRad, plan.aimDeg, 0.01);
    // The turn has not been ended, so a second request is refused.
    EXPECT_FALSE(pc.SuggestSwing(&cb)) << "one swing per turn";
}

TEST_F(ShotSetupWorld, TheTurnsSmallerOperationsAnswerWhatIsTrue) {
    CPlayer* human = AddHuman("Human");
    CPlayer* computer = testsupport::SelectDemoGolfer(settings, "Moreau", 0);
    ASSERT_NE(computer, nullptr);
    const int id = Start();
    // Attaches to the game that Start created instead of creating another.
    CGameCommand game(id);
    PlayerCommand pc, ai;
    ASSERT_TRUE(pc.Select(id, 0));
    ASSERT_TRUE(ai.Select(id, 1));

    // Shot types: any of the engine's, nothing else.
    EXPECT_EQ(pc.SetShotType(static_cast<ShotType>(SHOT_FLOP)), 1);
    EXPECT_EQ(human->GetShotType(), SHOT_FLOP);
    EXPECT_EQ(human->GetNextShotType(), SHOT_FLOP);
    // A refused type returns 0 and must leave the flop chosen above in place, which the next line
    // checks.
    EXPECT_EQ(pc.SetShotType(static_cast<ShotType>(42)), 0);
    EXPECT_EQ(human->GetShotType(), SHOT_FLOP);

    // The caddie on the tee: a full club and a normal shot; the setup goes.
    human->GetBody()->GetSkeleton()->SetShot(Face(0.2f), 0);
    pc.CaddyConsultation();
    EXPECT_EQ(human->GetShotType(), SHOT_NORMAL);
    EXPECT_FALSE(human->GetBody()->GetSkeleton()->HasShot());

    EXPECT_TRUE(pc.IsHumanTeam());
    EXPECT_FALSE(ai.IsHumanTeam());
    EXPECT_TRUE(pc.IsOverallLeader()) << "all square before a hole is finished";
    EXPECT_TRUE(ai.IsOverallLeader());
    EXPECT_TRUE(game.IsGroupOnTee());
    EXPECT_FALSE(game.IsCanceled());

    // Aiming away, then at the flag.
    pc.StartTurn();
    // Read right after StartTurn, when the golfer still has the aim the turn gave it. The test
    // relies on that being the line to the flag, then turns half a radian, about 29 degrees, away.
    const float atFlag = human->AimAngle();
    human->AimAngle(atFlag + 0.5f, 0);
    pc.RotateToFlag();
    EXPECT_NEAR(human->AimAngle(), atFlag, 1e-4);

    // A motion plays on the figure while the golfer waits.
    ai.DoMotion(7);
    EXPECT_EQ(kernel.CameraManager()->GetScene().golfers.size(), 2u);
    game.HidePlayers(true, false);
    EXPECT_TRUE(kernel.CameraManager()->GetScene().golfers.empty()) << "hidden";
    // There are two golfers but one ball in the scene, and hiding the figures must not take it
    // away.
    EXPECT_EQ(kernel.CameraManager()->GetScene().balls.size(), 1u) << "the teed ball stays";
    game.HidePlayers(false, false);
    EXPECT_EQ(kernel.CameraManager()->GetScene().golfers.size(), 2u);

    EXPECT_FALSE(pc.IsSwingInProgress());
    testsupport::ClickScript script;
    script.Arm({100, -1, 2100});
    Callback cb;
    ASSERT_TRUE(pc.Swing(&cb));
    // Swing returns while the ball is still in flight, so anything that depends on where it lands
    // has to come after WaitForBall.
    EXPECT_TRUE(pc.IsSwingInProgress()) << "the ball has just left the club";
    pc.WaitForBall();
    EXPECT_FALSE(game.IsGroupOnTee());

    // Everybody left the game: it is cancelled.
    pc.LeaveGame();
    ai.LeaveGame();
    EXPECT_TRUE(game.IsCanceled());
}

TEST_F(ShotSetupWorld, TheTracerKeepsTheLastFlightDrawnAndStopEndsTheMotions) {
    AddHuman("Tracer");
    const int id = Start();
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, 0));
    pc.StartTurn();
    testsupport::ClickScript script;
    script.Arm({100, -1, 2100});
    Callback cb;
    ASSERT_TRUE(pc.Swing(&cb));
    pc.WaitForBall();
    CGameCommand game(id);
    game.PlayHole();
    // A reference to the live scene, not a copy: the checks below read it again after each command
    // and expect to see the change.
    const auto& scene = kernel.CameraManager()->GetScene();
    EXPECT_TRUE(scene.trail.empty()) << "the tracer is off: no flight once the ball is down";
    CSystemCommand().SetTrancerOn(true);
    // No frame is asked for between the switch and this check, and the shot was played with the
    // tracer off. The flight is therefore kept even while it is not drawn.
    EXPECT_GT(scene.trail.size(), 10u) << "the tracer draws the whole last flight";
    game.PlayHole();
    EXPECT_GT(scene.trail.size(), 10u) << "and keeps it";
    CSystemCommand().SetTrancerOn(false);
    EXPECT_TRUE(scene.trail.empty());

    golfsim::play::EngineGame* g = CGameManager::GameById(id);
    pc.DoMotion(3);
    EXPECT_TRUE(g->IsMotionPlaying(0));
    EXPECT_TRUE(CAnimationCommand().Stop());
    EXPECT_FALSE(g->IsMotionPlaying(0));
    // A box opening over the round ends the motion at once.
    pc.DoMotion(3);
    ASSERT_TRUE(g->IsMotionPlaying(0));
    FlushGolferAnimations();
    EXPECT_FALSE(g->IsMotionPlaying(0));
    EXPECT_EQ(scene.golfers.at(0).motion, golfsim::view::GolferMotion::None);
}

// With a game chosen for the animations, Stop ends the motions of that
// game's golfers only; a choice of a game that is gone stops them all.
TEST_F(ShotSetupWorld, StopEndsTheMotionsOfTheChosenGame) {
    AddHuman("First");
    CPlayer* second = AddHuman("Second");
    // Moves the second golfer to group 1, which Create(1) below turns into a game of its own. Each
    // golfer is then index 0 in a separate game.
    second->Pairing(1);
    const int first = Start();
    CGameCommand other;
    const int otherId = other.Create(1);
    ASSERT_GE(otherId, 0);
    ASSERT_EQ(other.StartGame(nullptr), 1);
    ASSERT_EQ(other.StartHole(), 1);
    PlayerCommand a, b;
    ASSERT_TRUE(a.Select(first, 0));
    ASSERT_TRUE(b.Select(otherId, 0));
    golfsim::play::EngineGame* ga = CGameManager::GameById(first);
    golfsim::play::EngineGame* gb = CGameManager::GameById(otherId);
    // The two flags say whose motion should end. An id that belongs to neither game and -1, no
    // game chosen, both stop the two of them.
    struct Case {
        int chosen;
        bool firstStops, otherStops;
    } cases[] = {{first, true, false}, {otherId, false, true}, {otherId + 5, true, true}, {-1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Both motions are started again in each pass, because the previous Stop ended at least
        // one. The asserts make sure that a motion found still afterwards was ended by this Stop.
        a.DoMotion(3);
        b.DoMotion(3);
        ASSERT_TRUE(ga->IsMotionPlaying(0));
        ASSERT_TRUE(gb->IsMotionPlaying(0));
        CAnimationCommand animation;
        animation.SelectGame(c.chosen, 0);
        EXPECT_TRUE(animation.Stop());
        EXPECT_EQ(!c.firstStops, ga->IsMotionPlaying(0));
        EXPECT_EQ(!c.otherStops, gb->IsMotionPlaying(0));
    }
    // Puts the choice back to no game, so that it does not narrow a later Stop.
    CAnimationCommand().SelectGame(-1, -1);
}

// A peer replays a set-up swing from its record: a left-hander's punch
// with the face shut lands exactly where the swinging machine's did.
TEST_F(ShotSetupWorld, AReplayedSetUpSwingLandsWhereTheSwingDid) {
    CPlayer* local = AddHuman("Local");
    local->SetLefty(true);
    // The peer is not made left-handed and gets no setup of its own, so both can reach its swing
    // only through the record.
    auto* peerRef = new PlayerReference(PLAYERTYPE_HUMAN);
    peerRef->GetPlayer()->SetName("Peer");
    peerRef->GetPlayer()->SetRemote(true);
    settings->GetSelectedPlayers()->Add(peerRef);
    const int id = Start();
    // Plays one whole turn. It returns nothing, as the ASSERT macros require, so the resting place
    // comes back through the pointer. A failed ASSERT leaves only this lambda, and the test goes
    // on.
    auto playOut = [&](PlayerCommand& pc, bool setUp, SwingMessageCallBackC* cb, APosition* rest) {
        pc.StartTurn();
        if (setUp) {
            pc.SetShotType(static_cast<ShotType>(SHOT_PUNCH));
            GolfShotC punch = Face(-0.5f);
            pc.GetPlayer()->GetBody()->GetSkeleton()->SetShot(punch, pc.GetPlayer()->GetLastClub());
        }
        ASSERT_TRUE(pc.Swing(cb));
        pc.WaitForBall();
        EXPECT_EQ(pc.EndTurn(), 1);
        pc.FinishTurn();
        ASSERT_EQ(pc.GetBallPosition(*rest), 1);
    };
    PlayerCommand mine, peer;
    ASSERT_TRUE(mine.Select(id, 0));
    ASSERT_TRUE(peer.Select(id, 1));
    testsupport::ClickScript script;
    script.Arm({100, 930, 1770});
    Callback cb;
    APosition swung{}, replayed{};
    playOut(mine, true, &cb, &swung);
    // A copy of the local golfer's record, kept for the rest of the test, so the peer works from
    // its own data and not from the other player's storage.
    SWINGINFO_MSG record = *mine.GetPlayer()->GetSwing();
    golfsim::play::ShotSetup carried;
    ASSERT_TRUE(golfsim::play::ReadSetup(record, &carried));
    EXPECT_EQ(carried.shotType, SHOT_PUNCH);
    EXPECT_TRUE(carried.leftHanded);
    // The record must be in place before the peer's turn is played, as that turn passes neither a
    // setup nor a callback.
    peer.GetPlayer()->SetSwing(&record);
    playOut(peer, false, nullptr, &replayed);
    // Compared exactly, with no tolerance: the replay has to run the same calculation, and even a
    // small drift would leave the two machines with different ball positions.
    EXPECT_EQ(swung.x, replayed.x);
    EXPECT_EQ(swung.z, replayed.z);
}

// The overall leader over two games: the best against par of every golfer.
TEST_F(ShotSetupWorld, TheOverallLeaderIsTheBestAgainstParOfEveryGame) {
    settings->LastHoleNumber(5);  // enough holes for the seeded rounds to part the golfers
    // Leaves no group watched, which is what lets FinishHole play each hole out by itself.
    settings->WatchGroup(-1);
    const char* names[] = {"Moreau", "Hartley", "Lindqvist", "Okafor"};
    // i / 2 puts the first two names in group 0 and the last two in group 1, so golfer i of game k
    // is names[k * 2 + i], as the message below uses it.
    for (int i = 0; i < 4; ++i) ASSERT_NE(testsupport::SelectDemoGolfer(settings, names[i], i / 2), nullptr);
    CGameCommand games[2];
    int ids[2];
    for (int k = 0; k < 2; ++k) {
        ids[k] = games[k].Create(k);
        ASSERT_GE(ids[k], 0);
        ASSERT_EQ(games[k].StartGame(nullptr), 1);
    }
    // The games take turns hole by hole, and both have finished five holes before any scores are
    // compared.
    for (int hole = 0; hole < 5; ++hole)
        for (int k = 0; k < 2; ++k) {
            ASSERT_EQ(games[k].StartHole(), 1);
            ASSERT_EQ(games[k].FinishHole(), 1) << "an unwatched game plays its hole out";
        }
    // Lower is better against par, so the search starts from a score far above any expected here.
    int best = 1000;
    int toPar[2][2];
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 2; ++i) {
            toPar[k][i] = CGameManager::GameById(ids[k])->GetRound()->ScoreToPar(i);
            best = std::min(best, toPar[k][i]);
        }
    int leaders = 0;
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 2; ++i) {
            PlayerCommand pc;
            ASSERT_TRUE(pc.Select(ids[k], i));
            // Golfers who tie for the best all count as leaders. With -1 and 2 in one game and -1
            // and 0 in the other, the best is -1 and two golfers answer true.
            EXPECT_EQ(pc.IsOverallLeader(), toPar[k][i] == best) << names[k * 2 + i] << " " << toPar[k][i];
            leaders += pc.IsOverallLeader() ? 1 : 0;
        }
    EXPECT_GE(leaders, 1);
    // Fails if all four tie, since the comparison above would then never have seen a golfer who is
    // not leading.
    EXPECT_LT(leaders, 4) << "the seeded rounds part the golfers";
}

// A shot lesson plays its own shot type whatever the golfer's, as the HUD's
// panel shows it; outside a lesson the golfer's own type holds.
TEST_F(ShotSetupWorld, AShotLessonPlaysItsOwnShotType) {
    CPlayer* p = AddHuman("Pupil");
    // Lesson 0 keeps the golfer's own high spin. The last row repeats lesson 7 from the first
    // under the standard game, which shows that the lesson number counts only while the game type
    // is lessons.
    const struct {
        int gameType, lesson, type;
    } cases[] = {{PLAYGOLF_LESSONS, 7, SHOT_FLOP}, {PLAYGOLF_LESSONS, 5, SHOT_PUNCH}, {PLAYGOLF_LESSONS, 8, SHOT_SAND},
                 {PLAYGOLF_LESSONS, 10, SHOT_POWER_TEE}, {PLAYGOLF_LESSONS, 0, SHOT_HIGH_SPIN},
                 {PLAYGOLF_STANDARD, 7, SHOT_HIGH_SPIN}};
    const int id = Start();
    golfsim::play::EngineGame* g = CGameManager::GameById(id);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gameType << " " << c.lesson);
        // The settings change after the game has started, so SetupFor has to read them at each
        // call; a value fixed at Start would fail here.
        settings->GameType(c.gameType);
        settings->CareerLessonType(c.lesson);
        p->SetShotType(SHOT_HIGH_SPIN);
        EXPECT_EQ(g->SetupFor(0).shotType, c.type);
    }
}
