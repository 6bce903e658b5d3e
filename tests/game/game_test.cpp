// Rounds played through the game and player commands as the program calls
// them: a booted kernel with the demo course and golfers from their player
// files, a simplified control loop per hole on a fixed-step clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ClickScript.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"
#include "engine/BackgroundFrame.h"
#include "engine/CameraCommand.h"
#include "engine/Course.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/GameCommand.h"
#include "libs/golfsim/play/EngineGame.h"
#include "engine/GameSettings.h"
#include "engine/GolferBody.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/Stats.h"
#include "engine/PlayerCommand.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/flight/CourseGround.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/MeterSwing.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "libs/golfsim/play/Round.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/platform.h"
#include "platform/win_api.h"

using golfsim::play::Clubs;

namespace {

constexpr DWORD kStep = 10;  // the meter scripts click to the 10 ms
// The most frames a ball flies (and rolls) before a test gives it up: far
// beyond any shot at the fixed step.
constexpr int kMaxFlightFrames = 20000;

class CountingCallback : public SwingMessageCallBackC {
public:
    void OnSwingMessage() override { ++calls; }
    int calls = 0;
};

using testsupport::ClickScript;

struct RoundLog {
    std::vector<std::vector<int>> strokes;  // per golfer, per hole
    std::vector<int> totals;
    int swings = 0;
    int callbacks = 0;
    int holes = 0;
    double lowestAboveGround = 1e9;  // inches, over every ball point seen
};

class GameWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, kStep, 1, 18);
        ASSERT_NE(settings, nullptr);
        settings->GimmieDistance(0);
        settings->AllTournTee(true);
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    void LoadCourse() { testsupport::LoadDemoCourse(kernel, settings); }

    // A demo golfer from its player file, into the pairing.
    CPlayer* AddGolfer(const char* name, int pairing) { return testsupport::SelectDemoGolfer(settings, name, pairing); }

    // A human golfer "Tester" alone in pairing 0.
    CPlayer* AddHuman() {
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        EXPECT_NE(ref->GetPlayer(), nullptr);
        ref->GetPlayer()->SetName("Tester");
        settings->GetSelectedPlayers()->Add(ref);
        return ref->GetPlayer();
    }

    // One swing of the selected golfer, its ball flown to rest; where it lies.
    static void PlayOut(PlayerCommand& pc, SwingMessageCallBackC* cb, APosition* rest) {
        pc.StartTurn();
        ASSERT_TRUE(pc.Swing(cb));
        for (int frame = 0; pc.IsBallInFlight(); ++frame) {
            ASSERT_LT(frame, kMaxFlightFrames) << "the ball never came to rest";
            platform::AdvanceFrame();
        }
        EXPECT_EQ(pc.EndTurn(), 1);
        pc.FinishTurn();
        ASSERT_EQ(pc.GetBallPosition(*rest), 1);
    }

    // Creates pairing 0's game, starts it and its first hole; the game id.
    int StartPairingZero(CGameCommand& game) {
        const int id = game.Create(0);
        EXPECT_GE(id, 0);
        EXPECT_EQ(game.StartGame(nullptr), 1);
        EXPECT_EQ(game.StartHole(), 1);
        return id;
    }

    // Four computer golfers: the demo's strongest and one made clearly weaker.
    void AddFourComputers() {
        AddGolfer("Moreau", 0);
        AddGolfer("Hartley", 0);
        AddGolfer("Lindqvist", 0);
        CPlayer* weak = AddGolfer("Okafor", 0);
        ASSERT_NE(weak, nullptr);
        ASSERT_TRUE(weak->IsAIGolfer());
        AIAbilityVal& v = static_cast<AIGolfer*>(weak)->GetAIAbility()->values.base.values;
        v.drivingDistance = 215 * 36.0f;
        v.drivingAccuracy = 0.3f;
    }

    double GroundAt(int hole, double x, double z) {
        const coursestore::HoleDef* def = kernel.CameraManager()->HoleOf(hole);
        golfsim::flight::CourseGround ground(kernel.CameraManager()->Course()->terrain, *def);
        golfsim::flight::GroundSample s;
        return ground.At(x, z, &s) ? s.height : -1e9;
    }

    void NoteBall(RoundLog& log, int hole, PlayerCommand& pc) {
        APosition at;
        ASSERT_EQ(pc.GetBallPosition(at), 1);
        const double above = at.y - GroundAt(hole, at.x, at.z);
        log.lowestAboveGround = std::min(log.lowestAboveGround, above);
    }

    // The next golfer whose go it is plays one shot; turn is called after
    // the turn started (a human's clicks are armed there).
    void PlayTurn(int id, RoundLog& log, CountingCallback& cb, const std::function<void(PlayerCommand&)>& turn = {}) {
        CGameCommand game(id);
        int next = -1;
        for (int i = 0; i < game.GetNumPlayers(); ++i) {
            PlayerCommand pc;
            ASSERT_TRUE(pc.Select(id, i));
            if (pc.IsGone()) {
                EXPECT_EQ(next, -1) << "one golfer's go at a time";
                next = i;
            }
        }
        ASSERT_GE(next, 0) << "the hole goes on, so somebody must be to play";
        PlayerCommand pc;
        ASSERT_TRUE(pc.Select(id, next));
        EXPECT_TRUE(pc.WaitTurn());
        pc.StartTurn();
        // A drop owed at the start of a turn is a ball gone into water or
        // one that has free relief; a computer golfer takes it as it swings.
        if (pc.IsDropRequired() && !pc.IsFreeRelief())
            EXPECT_EQ(CGameManager::GameById(id)->GetRound()->GetGolfer(next)->lastShot.outcome,
                      golfsim::play::ShotOutcome::Water);
        EXPECT_EQ(pc.SetPreshot(), 1);
        if (turn) turn(pc);
        const int before = cb.calls;
        pc.Swing(&cb);
        ++log.swings;
        EXPECT_EQ(cb.calls, before + 1) << "the callback comes once per swing";
        const int hole = game.GetHoleNumber();
        for (int frame = 0; pc.IsBallInFlight(); ++frame) {
            ASSERT_LT(frame, kMaxFlightFrames) << "the ball never came to rest";
            platform::AdvanceFrame();
            ASSERT_EQ(game.PlayHole(), 1) << "the hole goes on while a ball flies";
            NoteBall(log, hole, pc);
        }
        EXPECT_EQ(pc.EndTurn(), 1);
        EXPECT_EQ(pc.SetPostshot(), 1);
        EXPECT_TRUE(pc.IsPostshot());
        NoteBall(log, hole, pc);
        pc.FinishTurn();
        EXPECT_TRUE(pc.IsTurnFinished());
    }

    // Create, start, every hole until the end of the round, end.
    RoundLog PlayRound(const std::function<void(PlayerCommand&)>& turn = {}) {
        RoundLog log;
        CountingCallback cb;
        CGameCommand game;
        const int id = game.Create(0);
        EXPECT_GE(id, 0);
        if (id < 0) return log;
        EXPECT_EQ(game.StartGame(nullptr), 1);
        const int n = game.GetNumPlayers();
        log.strokes.resize(static_cast<size_t>(n));
        for (int holes = 0; !game.IsEndOfRound() && !::testing::Test::HasFatalFailure(); ++holes) {
            if (holes >= 36) {
                ADD_FAILURE() << "the round never ends";
                return log;
            }
            EXPECT_EQ(game.StartHole(), 1);
            const int hole = game.GetHoleNumber();
            for (int guard = 0; game.PlayHole(); ++guard) {
                if (guard > 400) {
                    ADD_FAILURE() << "hole " << hole << " never ends";
                    return log;
                }
                PlayTurn(id, log, cb, turn);
                if (::testing::Test::HasFatalFailure()) return log;
            }
            for (int i = 0; i < n; ++i) {
                PlayerCommand pc;
                pc.Select(id, i);
                EXPECT_TRUE(pc.IsBallInCup() || !pc.WaitTurn()) << "in or picked up";
            }
            const bool last = game.IsLastHole();
            EXPECT_EQ(game.FinishHole(), 1);
            EXPECT_EQ(game.IsEndOfRound(), last);
            ++log.holes;
            for (int i = 0; i < n; ++i)
                log.strokes[static_cast<size_t>(i)].push_back(static_cast<int>(game.GetPlayer(i)->GetStrokesEntry(hole - 1)));
        }
        EXPECT_EQ(game.EndGame(), 1);
        for (int i = 0; i < n; ++i) log.totals.push_back(game.GetPlayer(i)->TotalScore());
        log.callbacks = cb.calls;
        return log;
    }

    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
};

}  // namespace

TEST_F(GameWorld, FourComputersPlayEighteenHolesAndTheSeedReplaysThem) {
    LoadCourse();
    AddFourComputers();
    const RoundLog a = PlayRound();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(a.holes, 18);
    EXPECT_EQ(a.callbacks, a.swings);
    EXPECT_GE(a.lowestAboveGround, -0.5) << "no ball below the ground";
    int par = 0;
    for (int h = 1; h <= 18; ++h) par += static_cast<int>(kernel.CameraManager()->HoleOf(h)->par);
    ASSERT_EQ(a.totals.size(), 4u);
    int strokes[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        int sum = 0;
        for (int s : a.strokes[i]) {
            EXPECT_GE(s, 1);
            EXPECT_LE(s, 10) << "picked up at the maximum";
            sum += s;
        }
        EXPECT_EQ(a.totals[i], sum - par) << "the total is the round against par";
        strokes[i] = sum;
    }
    EXPECT_NEAR(strokes[0], par, 6) << "the strongest golfer plays near par";
    EXPECT_GT(a.totals[3], a.totals[0]) << "the weakened golfer scores worse";
    // The round's statistics: a drive on every par 4 and 5, none (and no
    // fairway hit) on a par 3; a green in regulation at most once a hole.
    for (int i = 0; i < 4; ++i) {
        const CPlayer* p = settings->GetSelectedPlayers()->GetAt(i)->GetPlayer();
        int drives = 0;
        for (int h = 1; h <= 18; ++h) {
            SCOPED_TRACE(::testing::Message() << p->GetName() << ", hole " << h);
            const bool drive = kernel.CameraManager()->HoleOf(h)->par >= 4;
            drives += drive ? 1 : 0;
            const HoleStats* hs = p->GetHoleStats(h);
            ASSERT_NE(hs, nullptr);
            EXPECT_EQ(hs->NumDrives(), drive ? 1 : 0);
            EXPECT_LE(hs->NumFairwayDrives(), hs->NumDrives());
            EXPECT_LE(hs->NumRegulationGreens(), 1);
        }
        ASSERT_NE(p->GetHoleStats(0), nullptr);
        EXPECT_EQ(p->GetHoleStats(0)->NumDrives(), drives) << p->GetName();
    }

    // The same game again (fresh golfers, same pairing): the same round.
    settings->FlushSelectedPlayers();
    AddFourComputers();
    const RoundLog b = PlayRound();
    EXPECT_EQ(b.strokes, a.strokes);
    EXPECT_EQ(b.swings, a.swings);
    CGameCommand any;
    EXPECT_EQ(any.GetNumTotalGames(), 2);
}

// A computer golfer scores what its ability record says: golfers edited to
// records from a tour winner's to a beginner's play the demo course from
// the tournament tees, twelve pairings of them (each pairing its own seed),
// and each record's average lands within a few strokes of its average score.
TEST_F(GameWorld, ComputerGolfersAverageTheirRecordsScores) {
    LoadCourse();
    const struct {
        const char* golfer;
        float yards, accuracy, putts, score, greens;
    } records[] = {
        {"Moreau", 300, 0.78f, 1.70f, 69.0f, 0.72f},
        {"Hartley", 270, 0.66f, 1.80f, 72.4f, 0.68f},
        {"Lindqvist", 240, 0.55f, 1.95f, 80.0f, 0.40f},
        {"Okafor", 200, 0.40f, 2.20f, 92.0f, 0.15f},
    };
    // A golfer's rounds spread 3 to 5 strokes: twelve of them measure the average.
    constexpr int kGolfers = 4, kPairings = 12;
    for (int pairing = 0; pairing < kPairings; ++pairing)
        for (const auto& r : records) {
            CPlayer* p = AddGolfer(r.golfer, pairing);
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(p->IsAIGolfer());
            AIAbilityVal& v = static_cast<AIGolfer*>(p)->GetAIAbility()->values.base.values;
            v.drivingDistance = r.yards * 36.0f;
            v.drivingAccuracy = r.accuracy;
            v.puttsPerHole = r.putts;
            v.averageScore = r.score;
            v.greensInReg = r.greens;
            v.sandSaves = 0.45f;
            v.scrambling = 0.5f;
        }
    int par = 0;
    for (int h = 1; h <= 18; ++h) par += static_cast<int>(kernel.CameraManager()->HoleOf(h)->par);
    double sum[kGolfers] = {};
    for (int pairing = 0; pairing < kPairings; ++pairing) {
        CGameCommand game;
        const int id = game.Create(pairing);
        ASSERT_GE(id, 0);
        ASSERT_EQ(game.StartGame(nullptr), 1);
        ASSERT_EQ(game.GetNumPlayers(), kGolfers);
        CountingCallback cb;
        RoundLog log;
        for (int holes = 0; !game.IsEndOfRound(); ++holes) {
            ASSERT_LT(holes, 18);
            ASSERT_EQ(game.StartHole(), 1);
            for (int guard = 0; game.PlayHole(); ++guard) {
                ASSERT_LT(guard, 400) << "hole " << game.GetHoleNumber() << " never ends";
                PlayTurn(id, log, cb);
                if (HasFatalFailure()) return;
            }
            ASSERT_EQ(game.FinishHole(), 1);
        }
        ASSERT_EQ(game.EndGame(), 1);
        for (int i = 0; i < kGolfers; ++i) sum[i] += game.GetPlayer(i)->TotalScore() + par;
    }
    for (int i = 0; i < kGolfers; ++i) {
        const double average = sum[i] / kPairings;
        std::printf("record %5.1f  average %5.1f\n", records[i].score, average);
        EXPECT_NEAR(average, records[i].score, 3.0) << records[i].golfer;
    }
}

// In a round each golfer's figure is dressed from its own record, as the
// editor left it: build, skin, hair and clothes.
TEST_F(GameWorld, FiguresWearTheirGolfersLooks) {
    LoadCourse();
    ASSERT_NE(AddGolfer("Moreau", 0), nullptr);
    CPlayer* hartley = AddGolfer("Hartley", 0);
    ASSERT_NE(hartley, nullptr);
    tagGolferBody* record = hartley->GetBodyTable();
    record->flags = (record->flags & ~GOLFERBODY_MALE) | GOLFERBODY_FEMALE;
    record->parts[0] = 4;  // a darker skin
    record->parts[3] = 2;  // fair hair
    record->shirt = 7;
    record->pants = 3;
    CGameCommand game;
    ASSERT_GE(game.Create(0), 0);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    ASSERT_EQ(game.StartHole(), 1);
    const auto& figures = kernel.CameraManager()->GetScene().golfers;
    ASSERT_EQ(figures.size(), 2u);
    const golfsim::view::Golfer& her = figures[1];
    EXPECT_TRUE(her.female);
    EXPECT_NE(her.skin, 0u);
    EXPECT_NE(her.hair, 0u);
    EXPECT_NE(her.trousers, 0u);
    EXPECT_NE(her.shirt, figures[0].shirt) << "Moreau wears his own shirt";
    EXPECT_FALSE(figures[0].female);
}

// The viewed game fills the course view's scene; the round's queries answer
// for the hole being played.
TEST_F(GameWorld, ViewedGameShowsItsHoleAndAnswersForIt) {
    LoadCourse();
    AddFourComputers();
    settings->FirstHoleNumber(4);  // a par 5, then a par 4
    settings->LastHoleNumber(5);
    CGameCommand game;
    const int id = game.Create(0);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(game.IsViewed());
    EXPECT_EQ(game.GetSettings(), settings);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    EXPECT_EQ(game.StartGame(nullptr), 0) << "started once";
    ASSERT_EQ(game.StartHole(), 1);
    EXPECT_EQ(game.GetHoleNumber(), 4);
    ASSERT_NE(game.GetHole(4), nullptr);
    EXPECT_EQ(game.GetHole(4)->GetHoleNumber(), 4);
    EXPECT_TRUE(game.PlayerHasHonors(0));
    EXPECT_FALSE(game.PlayerHasHonors(1));
    EXPECT_FALSE(game.IsLastHole());
    EXPECT_FALSE(game.AllPlayersOnGreen());
    EXPECT_EQ(game.GetNumLocalHumans(), 0);
    EXPECT_EQ(game.GetPlayerId(game.GetPlayer(2)), 2);
    EXPECT_EQ(game.GetPlayerId(), 0) << "honours: the first golfer plays first";

    CCameraManager* cameras = kernel.CameraManager();
    ASSERT_TRUE(cameras->HasScene());
    EXPECT_EQ(cameras->GetScene().hole, 4);
    EXPECT_TRUE(cameras->GetScene().hasPin);
    EXPECT_EQ(cameras->GetScene().balls.size(), 1u) << "only the golfer to play has teed his ball";
    EXPECT_EQ(cameras->GetScene().golfers.size(), 4u);

    // Each golfer waits at its tee with its ball on the ground.
    for (int i = 0; i < 4; ++i) {
        PlayerCommand pc;
        ASSERT_TRUE(pc.Select(id, i));
        APosition ball, body;
        ASSERT_EQ(pc.GetBallPosition(ball), 1);
        ASSERT_EQ(pc.GetBodyPosition(body), 1);
        EXPECT_NEAR(ball.y, GroundAt(4, ball.x, ball.z), 0.01);
        EXPECT_TRUE(pc.GetPlayer()->GetBallPosition()->IsThis(LIE_ON_TEE));
        EXPECT_EQ(pc.IsNextToPlay(), i == 0);
        EXPECT_FALSE(pc.IsHuman());
        EXPECT_STREQ(pc.GetName(), game.GetPlayer(i)->GetName());
    }

    // The first tee shot: flies for a while, then rests; the trail is shown
    // in flight.
    PlayerCommand first;
    ASSERT_TRUE(first.Select(id, 0));
    first.StartTurn();
    EXPECT_TRUE(first.IsUsingWood()) << "the tee shot of a long hole takes a wood";
    CountingCallback cb;
    EXPECT_TRUE(first.Swing(&cb));
    EXPECT_EQ(first.GetPlayer()->GetSwing()->club, first.GetPlayer()->GetLastClub());
    ASSERT_TRUE(first.IsBallInFlight());
    platform::AdvanceClock(1000);
    EXPECT_TRUE(first.IsBallInFlight()) << "a drive flies for more than a second";
    game.PlayHole();
    EXPECT_GT(cameras->GetScene().trail.size(), 50u);
    APosition mid;
    first.GetBallPosition(mid);
    EXPECT_GT(mid.y - GroundAt(4, mid.x, mid.z), 36.0) << "a drive is well up after a second";
    EXPECT_EQ(first.WaitForBall(), 1);
    EXPECT_FALSE(first.IsBallInFlight());
    EXPECT_GT(first.GetDistanceHit(), 150 * 36.0f);
    EXPECT_EQ(first.EndTurn(), 1);
    first.FinishTurn();
    EXPECT_EQ(game.GetPlayer(0)->GetStrokesThisHole(), 1);

    PlayerInformation info;
    first.GetCurrentInformation(&info);
    EXPECT_EQ(info.hole, 4);
    EXPECT_EQ(info.strokes, 1);
    APosition rest;
    first.GetBallPosition(rest);
    EXPECT_FLOAT_EQ(info.ballPosition.x, rest.x);
    EXPECT_FLOAT_EQ(info.ballPosition.z, rest.z);
}

// A human plays a hole with scripted clicks on the three-click meter; the
// first swing is a late accuracy click, the rest full and straight.
TEST_F(GameWorld, HumanPlaysAHoleWithScriptedClicks) {
    LoadCourse();
    CPlayer* human = AddHuman();
    ASSERT_NE(human, nullptr);
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(1);
    settings->GimmieDistance(18);
    ClickScript script;
    int swings = 0;
    RoundLog log = PlayRound([&](PlayerCommand& pc) {
        EXPECT_TRUE(pc.IsHuman());
        EXPECT_TRUE(pc.IsLocalHuman());
        if (swings++ == 0)
            script.Arm({100, 900, 1760});  // 80 %, 60 ms late: 3 degrees right
        else
            script.Arm({100, -1, 2100});  // full, straight
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(log.holes, 1);
    EXPECT_EQ(log.callbacks, log.swings);
    ASSERT_EQ(log.totals.size(), 1u);
    ASSERT_EQ(log.strokes.size(), 1u);
    ASSERT_EQ(log.strokes[0].size(), 1u);
    EXPECT_GE(log.strokes[0][0], 2);
    EXPECT_LE(log.strokes[0][0], 10);
    const int holePar = static_cast<int>(kernel.CameraManager()->HoleOf(settings->FirstHoleNumber())->par);
    EXPECT_EQ(log.totals[0], log.strokes[0][0] - holePar) << "the score against par";
    EXPECT_GE(log.lowestAboveGround, -0.5);
    const SWINGINFO_MSG* last = human->GetLastSwing();
    EXPECT_NEAR(last->power, 1.0f, 1e-4) << "the later swings are full";
    EXPECT_NEAR(last->accuracy, 0.0f, 1e-4);
}

// The first swing's record, checked while the human's ball is in flight.
TEST_F(GameWorld, HumanSwingRecordFollowsTheClicks) {
    LoadCourse();
    AddHuman();
    CGameCommand game;
    const int id = StartPairingZero(game);
    ASSERT_FALSE(HasFailure());
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, 0));
    EXPECT_EQ(game.GetNumLocalHumans(), 1);
    pc.StartTurn();
    pc.ChangeClub(14);  // the 7 iron
    EXPECT_TRUE(pc.IsUsingIronTypeClub());
    pc.ChangeClub(99);  // no such club: the 4 stays in hand
    EXPECT_TRUE(pc.IsUsingIronTypeClub());
    const float aim = pc.GetPlayer()->AimAngle();
    ClickScript script;
    script.Arm({100, 900, 1760});
    CountingCallback cb;
    EXPECT_TRUE(pc.Swing(&cb));
    EXPECT_EQ(cb.calls, 1);
    const SWINGINFO_MSG* rec = pc.GetPlayer()->GetSwing();
    EXPECT_EQ(rec->club, 14);
    EXPECT_NEAR(rec->power, 0.8f, 1e-4);
    EXPECT_NEAR(rec->accuracy, 3.0f, 1e-4);
    EXPECT_NEAR(rec->aimAngle, aim * 180.0f / 3.14159265f, 1e-3) << "the aim in degrees from the golfer's radians";
    EXPECT_TRUE(pc.IsBallInFlight());
    EXPECT_FALSE(pc.Swing(&cb)) << "one swing per turn";
    EXPECT_EQ(cb.calls, 1);
}

// A peer replays a golfer's swing from its record: the ball must come to rest
// exactly where the swinging machine's did, or the two disagree about who
// plays next when the balls lie close.
TEST_F(GameWorld, AReplayedSwingRecordLandsExactlyWhereTheSwingDid) {
    LoadCourse();
    AddHuman();
    auto* peerRef = new PlayerReference(PLAYERTYPE_HUMAN);
    ASSERT_NE(peerRef->GetPlayer(), nullptr);
    peerRef->GetPlayer()->SetName("Peer");
    peerRef->GetPlayer()->SetRemote(true);
    settings->GetSelectedPlayers()->Add(peerRef);
    CGameCommand game;
    const int id = StartPairingZero(game);
    ASSERT_FALSE(HasFailure());
    PlayerCommand local;
    ASSERT_TRUE(local.Select(id, 0));
    ClickScript script;
    script.Arm({100, 930, 1770});  // a swing off the meter's marks
    CountingCallback cb;
    APosition swung{}, replayed{};
    PlayOut(local, &cb, &swung);
    SWINGINFO_MSG record = *local.GetPlayer()->GetSwing();
    PlayerCommand peer;
    ASSERT_TRUE(peer.Select(id, 1));
    peer.GetPlayer()->SetSwing(&record);
    PlayOut(peer, nullptr, &replayed);
    EXPECT_EQ(swung.x, replayed.x);
    EXPECT_EQ(swung.z, replayed.z);
    // To the last bit the round keeps (the turn order compares these).
    const golfsim::play::Round* round = CGameManager::GameById(id)->GetRound();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->GetGolfer(0)->ball.x, round->GetGolfer(1)->ball.x);
    EXPECT_EQ(round->GetGolfer(0)->ball.z, round->GetGolfer(1)->ball.z);
}

// A computer golfer's swing replayed by a peer that has only the golfer's
// player record (its abilities stay on the owner's machine): the record
// carries the golfer's power, so the ball rests where the owner's did.
TEST_F(GameWorld, APeersComputerGolferLandsWhereItsOwnerSwungIt) {
    LoadCourse();
    CPlayer* own = AddGolfer("Hartley", 0);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->IsAIGolfer());
    // Built as the peers build it: the remote kind of a computer golfer.
    auto* peerRef = new PlayerReference(PLAYERTYPE_REMOTE_COMPUTER);
    ASSERT_NE(peerRef->GetPlayer(), nullptr);
    ASSERT_TRUE(peerRef->GetPlayer()->IsRemoteAIGolfer());
    peerRef->GetPlayer()->SetName("Hartley");
    settings->GetSelectedPlayers()->Add(peerRef);
    CGameCommand game;
    const int id = StartPairingZero(game);
    ASSERT_FALSE(HasFailure());
    auto playOut = [&](PlayerCommand& pc, APosition* rest) {
        pc.StartTurn();
        ASSERT_TRUE(pc.Swing(nullptr));
        for (int frame = 0; pc.IsBallInFlight(); ++frame) {
            ASSERT_LT(frame, kMaxFlightFrames) << "the ball never came to rest";
            platform::AdvanceFrame();
        }
        EXPECT_EQ(pc.EndTurn(), 1);
        pc.FinishTurn();
        ASSERT_EQ(pc.GetBallPosition(*rest), 1);
    };
    PlayerCommand owner, peer;
    ASSERT_TRUE(owner.Select(id, 0));
    ASSERT_TRUE(peer.Select(id, 1));
    APosition swung{}, replayed{};
    playOut(owner, &swung);
    SWINGINFO_MSG record = *owner.GetPlayer()->GetSwing();
    peer.GetPlayer()->SetSwing(&record);
    playOut(peer, &replayed);
    EXPECT_EQ(swung.x, replayed.x);
    EXPECT_EQ(swung.z, replayed.z);
    const golfsim::play::Round* round = CGameManager::GameById(id)->GetRound();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->GetGolfer(0)->ball.x, round->GetGolfer(1)->ball.x);
    EXPECT_EQ(round->GetGolfer(0)->ball.z, round->GetGolfer(1)->ball.z);
}

// A network player who left: its golfers are suspended and play no more
// turns; the others' turns go on without them.
TEST_F(GameWorld, ASuspendedRemoteGolferIsPassedOver) {
    LoadCourse();
    AddHuman();
    auto* peerRef = new PlayerReference(PLAYERTYPE_HUMAN);
    ASSERT_NE(peerRef->GetPlayer(), nullptr);
    peerRef->GetPlayer()->SetName("Peer");
    peerRef->GetPlayer()->SetRemote(true);
    peerRef->GetPlayer()->remoteId = 7;
    settings->GetSelectedPlayers()->Add(peerRef);
    CGameCommand game;
    const int id = StartPairingZero(game);
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(CSystemCommand().SuspendRemotePlayer(3)) << "no golfer of that client";
    PlayerCommand peer;
    EXPECT_FALSE(peer.SelectRemotePlayer(3));
    ASSERT_TRUE(peer.SelectRemotePlayer(7));
    EXPECT_STREQ("Peer", peer.GetPlayer()->GetName());
    EXPECT_FALSE(peer.IsSuspended());
    EXPECT_TRUE(CSystemCommand().SuspendRemotePlayer(7));
    EXPECT_TRUE(peer.IsSuspended());
    EXPECT_TRUE(peer.GetPlayer()->IsQuitter());
    // The local golfer tees off and, the peer passed over, plays again.
    PlayerCommand local;
    ASSERT_TRUE(local.Select(id, 0));
    local.StartTurn();
    ClickScript script;
    script.Arm({100, 930, 1770});
    CountingCallback cb;
    ASSERT_TRUE(local.Swing(&cb));
    for (int frame = 0; local.IsBallInFlight(); ++frame) {
        ASSERT_LT(frame, kMaxFlightFrames) << "the ball never came to rest";
        platform::AdvanceFrame();
    }
    EXPECT_EQ(local.EndTurn(), 1);
    local.FinishTurn();
    EXPECT_FALSE(peer.IsGone());
    EXPECT_TRUE(local.IsGone()) << "the local golfer's go again";
}

// The human's figure in the scene: at the ball facing its aim on its turn,
// swinging with the meter's marker, in the finish while the ball flies.
TEST_F(GameWorld, HumanFigureAddressesSwingsAndFollowsThrough) {
    LoadCourse();
    AddHuman();
    CGameCommand game;
    const int id = StartPairingZero(game);
    ASSERT_FALSE(HasFailure());
    CCameraManager* cameras = kernel.CameraManager();
    auto figure = [&]() -> golfsim::view::Golfer {
        EXPECT_EQ(cameras->GetScene().golfers.size(), 1u);
        return cameras->GetScene().golfers.empty() ? golfsim::view::Golfer{} : cameras->GetScene().golfers[0];
    };
    EXPECT_EQ(figure().pose, golfsim::view::GolferPose::Standing) << "before its turn";
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, 0));
    pc.StartTurn();
    golfsim::view::Golfer at = figure();
    EXPECT_EQ(at.pose, golfsim::view::GolferPose::Swing);
    EXPECT_EQ(at.swing, golfsim::view::kSwingAddress);
    EXPECT_FLOAT_EQ(at.facing, pc.GetPlayer()->AimAngle());
    // The clubhead rests at the ball.
    APosition ball;
    ASSERT_EQ(pc.GetBallPosition(ball), 1);
    const golfsim::view::GolferJoints j = golfsim::view::PoseGolfer(at);
    EXPECT_LT(std::hypot(j.clubHead.x - ball.x, j.clubHead.z - ball.z), 3.0);

    // Clicks at 100 (start), 1100 (full power) and 2100 ms (on the mark).
    std::vector<float> seen;
    const DWORD start = platform::Now();
    std::vector<int> clicks{100, 1100, 2100};
    golfsim::play::SetSwingFrameHook([&] {
        seen.push_back(figure().swing);
        for (int& t : clicks)
            if (t >= 0 && static_cast<DWORD>(t) <= platform::Now() - start) {
                platform::PostInput(WM_LBUTTONDOWN, 0, 0);
                t = -1;
            }
    });
    CountingCallback cb;
    EXPECT_TRUE(pc.Swing(&cb));
    golfsim::play::SetSwingFrameHook(nullptr);
    ASSERT_GT(seen.size(), 100u);
    EXPECT_EQ(seen.front(), golfsim::view::kSwingAddress);
    // Down to the ball, reached only as the ball leaves.
    EXPECT_NEAR(*std::max_element(seen.begin(), seen.end()), golfsim::view::kSwingImpact, 0.03f);
    EXPECT_LT(*std::max_element(seen.begin(), seen.end()), golfsim::view::kSwingImpact);
    for (size_t k = 1; k < seen.size(); ++k) ASSERT_GE(seen[k], seen[k - 1]) << k;
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return std::fabs(p - golfsim::view::kSwingTop) < 0.01f; }))
        << "a full swing reaches the top of the backswing";

    ASSERT_TRUE(pc.IsBallInFlight());
    EXPECT_EQ(figure().pose, golfsim::view::GolferPose::Swing);
    EXPECT_EQ(figure().swing, golfsim::view::kSwingImpact) << "the club at the ball as the ball leaves";
    golfsim::play::EngineGame* engineGame = CGameManager::GameById(id);
    ASSERT_NE(engineGame, nullptr);
    platform::AdvanceClock(static_cast<DWORD>(golfsim::view::kThroughSeconds * 1000));
    ASSERT_TRUE(pc.IsBallInFlight());
    engineGame->UpdateScene();
    EXPECT_EQ(figure().swing, golfsim::view::kSwingFinish) << "the finish held while the ball flies";
    pc.SetPostshot();
    EXPECT_EQ(figure().swing, golfsim::view::kSwingFinish) << "held a moment at rest";
    platform::AdvanceClock(static_cast<DWORD>(golfsim::view::kReactionDelaySeconds * 1000) + 100);
    engineGame->UpdateScene();
    EXPECT_EQ(figure().pose, golfsim::view::GolferPose::Standing) << "the ball at rest";
    EXPECT_TRUE(figure().motion == golfsim::view::GolferMotion::ReactGood ||
                figure().motion == golfsim::view::GolferMotion::ReactBad)
        << "a reaction to the shot";
    // A body the detail budget holds still shows no motion, and plays it
    // again once it may move.
    ::Golfer* body = pc.GetPlayer()->GetBody();
    ASSERT_NE(body, nullptr);
    body->CanMove(false);
    engineGame->UpdateScene();
    EXPECT_EQ(figure().motion, golfsim::view::GolferMotion::None);
    EXPECT_EQ(figure().pose, golfsim::view::GolferPose::Standing);
    body->CanMove(true);
    engineGame->UpdateScene();
    EXPECT_NE(figure().motion, golfsim::view::GolferMotion::None);
}

TEST_F(GameWorld, RefusalsAnswerNotAvailable) {
    // No course loaded: no game.
    AddGolfer("Moreau", 0);
    CGameCommand none;
    EXPECT_EQ(none.Create(0), -1);
    EXPECT_EQ(none.StartGame(nullptr), 0);
    EXPECT_EQ(none.GetNumTotalGames(), 0);

    LoadCourse();
    AddGolfer("Hartley", 0);
    EXPECT_EQ(none.Create(3), -1) << "pairing 3 has no golfers";
    CGameCommand game;
    const int id = game.Create(0);
    ASSERT_EQ(id, 0);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    ASSERT_EQ(game.StartHole(), 1);
    EXPECT_EQ(game.StartHole(), 0) << "the hole is already being played";
    EXPECT_EQ(game.FinishHole(), 0) << "nobody has holed out";

    struct Select {
        const char* name;
        int game, player;
        bool ok;
    };
    const Select selects[] = {
        {"the game and its first golfer", id, 0, true},
        {"its second golfer", id, 1, true},
        {"no third golfer", id, 2, false},
        {"negative golfer", id, -1, false},
        {"no such game", id + 1, 0, false},
        {"negative game", -1, 0, false},
    };
    for (const Select& s : selects) {
        SCOPED_TRACE(s.name);
        PlayerCommand pc;
        EXPECT_EQ(pc.Select(s.game, s.player), s.ok);
        CGameCommand gc;
        EXPECT_EQ(gc.Select(s.game), s.game == id);
    }
    // Out of turn: the second golfer swings while the first has the honour;
    // the first swings without starting its turn. No swing, no message.
    CountingCallback cb;
    PlayerCommand second, first;
    ASSERT_TRUE(second.Select(id, 1));
    ASSERT_TRUE(first.Select(id, 0));
    EXPECT_FALSE(second.IsGone());
    second.StartTurn();
    EXPECT_FALSE(second.Swing(&cb));
    EXPECT_FALSE(first.Swing(&cb)) << "the turn was not started";
    EXPECT_EQ(cb.calls, 0);
    EXPECT_EQ(game.GetPlayer(0)->GetStrokesThisHole(), 0);
    EXPECT_EQ(game.GetPlayer(1)->GetStrokesThisHole(), 0);
    EXPECT_FALSE(second.TakeGimmie()) << "no gimme from the tee";
    EXPECT_EQ(second.EndTurn(), 0) << "no shot to end";

    // No pickup is offered from the tee, and the ball is not lifted (no drops yet).
    EXPECT_FALSE(second.IsPickupSuggested());
    EXPECT_EQ(second.PickupBall(), 0);
    EXPECT_TRUE(second.WaitTurn());
}

// Whiffs count; one stroke from the hole's limit the engine offers a
// pickup, which the granted gimme takes.
TEST_F(GameWorld, PickupOfferedNearTheStrokeLimitAndTakenAsAGimme) {
    LoadCourse();
    AddHuman();
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(1);
    CGameCommand game;
    const int id = StartPairingZero(game);
    ASSERT_FALSE(HasFailure());
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, 0));
    pc.StartTurn();
    ClickScript script;
    CountingCallback cb;
    int whiffs = 0;
    while (!pc.IsPickupSuggested() && whiffs < 20) {
        script.Arm({100, 100, 300});  // the power click comes with the first: the club misses the ball
        EXPECT_FALSE(pc.Swing(&cb));
        pc.MissedBall();
        ++whiffs;
        EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), whiffs);
    }
    EXPECT_EQ(whiffs, 9) << "offered one stroke before the limit of 10";
    EXPECT_FALSE(pc.IsGimmieAvailable());
    EXPECT_TRUE(pc.TakeGimmie());
    EXPECT_FALSE(pc.IsPickupSuggested());
    EXPECT_EQ(game.PlayHole(), 0) << "the only golfer is out of the hole";
}

// Every golfer of the watched game is on screen; the camera follows one of
// them (its choice, else the golfer mid-turn, else the one whose go it is).
// The next golfer is next to play only once the current turn is over.
TEST_F(GameWorld, ViewedGolfersAndTheTurnHandOver) {
    LoadCourse();
    AddFourComputers();
    CGameCommand game;
    const int id = game.Create(0);
    ASSERT_GE(id, 0);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    ASSERT_EQ(game.StartHole(), 1);
    PlayerCommand p[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(p[i].Select(id, i));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(p[i].IsViewed()) << i;
        EXPECT_TRUE(p[i].IsBodyVisible()) << i;
    }
    EXPECT_TRUE(game.PlayerHasHonors(0));
    EXPECT_EQ(game.GetPlayerId(), 0);

    EXPECT_FALSE(p[0].AtBallPosition()) << "not yet at the ball";
    p[0].StartTurn();
    EXPECT_TRUE(p[0].AtBallPosition());
    // Everybody is on the tee, yet each figure stands apart from the others.
    {
        const auto& figures = kernel.CameraManager()->GetScene().golfers;
        ASSERT_EQ(figures.size(), 4u);
        for (size_t a = 0; a < figures.size(); ++a)
            for (size_t b = a + 1; b < figures.size(); ++b)
                EXPECT_GE(std::hypot(figures[a].at.x - figures[b].at.x, figures[a].at.z - figures[b].at.z), 2.0 * 36.0)
                    << a << " and " << b << " stand in one place";
        // Those waiting stand across from the player, nearer the pin than its
        // ball, not behind it where the camera is.
        const auto& scene = kernel.CameraManager()->GetScene();
        const Position* ball = game.GetPlayer(0)->GetBallPosition();
        const double ballToPin = std::hypot(scene.pin.x - ball->x, scene.pin.z - ball->z);
        int waiting = 0;
        for (const auto& f : figures) {
            if (f.pose != golfsim::view::GolferPose::Standing) continue;
            ++waiting;
            EXPECT_LT(std::hypot(scene.pin.x - f.at.x, scene.pin.z - f.at.z), ballToPin);
        }
        EXPECT_EQ(waiting, 3);
    }
    CountingCallback cb;
    ASSERT_TRUE(p[0].Swing(&cb));
    EXPECT_TRUE(game.PlayerHasHonors(0)) << "golfer 0 keeps its go through its turn";
    EXPECT_FALSE(game.PlayerHasHonors(1));
    EXPECT_EQ(game.GetPlayerId(), 0) << "still golfer 0's turn while its ball flies";
    EXPECT_FALSE(p[1].IsNextToPlay()) << "not before golfer 0's turn is over";
    p[0].WaitForBall();
    {
        // At rest, the golfer still stands where it played from: the HUD
        // measures the shot from there.
        const Position* from = game.GetPlayer(0)->GetPosition();
        const Position* ball = game.GetPlayer(0)->GetBallPosition();
        EXPECT_GT(std::hypot(ball->x - from->x, ball->z - from->z), 100.0 * 36.0);
    }
    p[0].EndTurn();
    EXPECT_FALSE(p[1].IsNextToPlay());
    p[0].FinishTurn();
    EXPECT_TRUE(p[1].IsNextToPlay());
    EXPECT_TRUE(game.PlayerHasHonors(1)) << "then the go passes on";
    EXPECT_FALSE(game.PlayerHasHonors(0));
    EXPECT_EQ(game.GetPlayerId(), 1);

    // A camera that follows golfer 2 makes it the game's followed golfer.
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    camera.SelectGame(id);
    camera.SelectPlayer(2);
    EXPECT_TRUE(game.GetPlayer(2)->IsViewed());
    EXPECT_FALSE(game.GetPlayer(1)->IsViewed());

    settings->WatchGroup(-1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(p[i].IsViewed()) << i;
        EXPECT_FALSE(p[i].IsBodyVisible()) << i;
    }
}

// Between holes a game can be moved on to a later hole of its round (the
// round is then played out from there); not while a hole is played, and
// not outside the round's holes.
TEST_F(GameWorld, SetHoleNumberMovesTheGameBetweenHoles) {
    LoadCourse();
    AddFourComputers();
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(6);
    CGameCommand game;
    const int id = game.Create(0);
    ASSERT_GE(id, 0);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    game.SetHoleNumber(9, false);
    EXPECT_EQ(game.GetHoleNumber(), 1) << "outside the round's holes";
    game.SetHoleNumber(6, false);
    EXPECT_EQ(game.GetHoleNumber(), 6);
    ASSERT_EQ(game.StartHole(), 1);
    EXPECT_EQ(game.GetHoleNumber(), 6);
    EXPECT_TRUE(game.IsLastHole());
    game.SetHoleNumber(3, false);
    EXPECT_EQ(game.GetHoleNumber(), 6) << "not while the hole is played";
    PlayerCommand pc;
    CountingCallback cb;
    int guard = 0;
    while (game.PlayHole() && ++guard < 200) {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(pc.Select(id, i));
            if (!pc.IsGone()) continue;
            pc.StartTurn();
            pc.Swing(&cb);
            pc.WaitForBall();
            pc.EndTurn();
            pc.FinishTurn();
        }
    }
    ASSERT_LT(guard, 200);
    ASSERT_EQ(game.FinishHole(), 1);
    EXPECT_TRUE(game.IsEndOfRound());
}

// With no course loaded the game loads the course its settings name; a
// course nobody installed cannot be played.
TEST_F(GameWorld, CreateLoadsTheCourseTheSettingsName) {
    testsupport::SelectDemoGolfer(settings, "Hartley", 0);
    CCourseManager* courses = kernel.CourseManager();
    ASSERT_EQ(courses->FindCourses((std::string(VO_INSTALL_ROOT) + "/Data/Courses").c_str()), 1);
    ASSERT_EQ(courses->GetCourse(), nullptr);
    CGameCommand game;
    const GUID unknown = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
    settings->CourseGuid(unknown);
    EXPECT_EQ(game.Create(0), -1);
    EXPECT_EQ(courses->GetCourse(), nullptr);
    settings->CourseGuid(courses->GetCourseInfo(0)->GetGuid());
    ASSERT_EQ(game.Create(0), 0);
    EXPECT_NE(courses->GetCourse(), nullptr);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    EXPECT_EQ(game.StartHole(), 1);
}

// The course settings' green condition and rough length are the round's:
// each value chosen on the screen is the one the ball plays on; a value the
// screens never write is held to the nearest that exists.
TEST_F(GameWorld, TheSettingsGreenConditionAndRoughLengthAreTheRounds) {
    LoadCourse();
    AddGolfer("Hartley", 0);
    struct Case {
        int green, rough;      // the settings' bytes (0 and too high: the normal ones)
        int wantGreen, wantRough;
    } cases[] = {{1, 1, 1, 1}, {3, 2, 3, 2}, {5, 3, 5, 3}, {9, 7, 3, 2}, {0, 0, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.green << ", " << c.rough);
        settings->GreenCond(c.green);
        settings->RoughLength(c.rough);
        CGameCommand game;
        const int id = game.Create(0);
        ASSERT_GE(id, 0);
        const golfsim::play::RoundSettings& rs = CGameManager::GameById(id)->GetRound()->Settings();
        EXPECT_EQ(rs.greenCondition, c.wantGreen);
        EXPECT_EQ(rs.roughLength, c.wantRough);
        game.EndGame();
    }
}

// A mulligan takes the last shot back: the ball returns to where it was
// struck, the stroke is no longer counted and the golfer plays again from
// there. Nothing to take back before a shot or twice for one shot.
TEST_F(GameWorld, MulliganPutsTheBallBackWhereItWasStruck) {
    LoadCourse();
    CPlayer* human = AddHuman();
    ASSERT_NE(human, nullptr);
    human->SetMulligansLeft(2);
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(1);
    CGameCommand game;
    const int id = StartPairingZero(game);
    ASSERT_FALSE(HasFailure());
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, 0));
    pc.StartTurn();
    EXPECT_FALSE(pc.TakeMulligan()) << "no shot to take back";

    APosition tee;
    ASSERT_EQ(pc.GetBallPosition(tee), 1);
    ClickScript script;
    CountingCallback cb;
    script.Arm({100, -1, 2100});
    ASSERT_TRUE(pc.Swing(&cb));
    for (int frame = 0; pc.IsBallInFlight(); ++frame) {
        ASSERT_LT(frame, kMaxFlightFrames) << "the ball never came to rest";
        platform::AdvanceFrame();
        game.PlayHole();
    }
    EXPECT_EQ(pc.EndTurn(), 1);
    EXPECT_EQ(pc.SetPostshot(), 1);
    pc.FinishTurn();
    APosition rest;
    ASSERT_EQ(pc.GetBallPosition(rest), 1);
    ASSERT_GT(std::hypot(rest.x - tee.x, rest.z - tee.z), 100 * 36.0) << "the drive went somewhere";
    EXPECT_EQ(human->GetStrokesThisHole(), 1);

    ASSERT_TRUE(pc.TakeMulligan());
    APosition back;
    ASSERT_EQ(pc.GetBallPosition(back), 1);
    EXPECT_NEAR(back.x, tee.x, 1e-3);
    EXPECT_NEAR(back.z, tee.z, 1e-3);
    EXPECT_EQ(human->GetStrokesThisHole(), 0) << "the retaken stroke is not counted";
    EXPECT_EQ(human->GetMulligansUsed(), 1);
    EXPECT_EQ(human->GetMulligansLeft(), 1);
    EXPECT_TRUE(human->UsedMulliganThisHole());
    EXPECT_FALSE(pc.TakeMulligan()) << "one shot is taken back once";
    EXPECT_EQ(pc.GetDistanceHit(), 0.0f);

    // The golfer's turn starts again at the tee.
    EXPECT_TRUE(pc.IsGone());
    EXPECT_FALSE(pc.IsTurnFinished());
    pc.StartTurn();
    EXPECT_TRUE(pc.AtBallPosition());
    script.Arm({100, -1, 2100});
    EXPECT_TRUE(pc.Swing(&cb));
    pc.WaitForBall();
    EXPECT_EQ(human->GetStrokesThisHole(), 1);
    EXPECT_EQ(game.PlayHole(), 1) << "the hole goes on";
}

// On the green, as on the tee, golfers waiting while another's ball runs on
// the green stand apart: off the green (not by the flagstick), out of the
// ball's line and its run past the hole, and apart from each other; still so
// while the ball flies and rolls and until the player's turn ends, when
// another is next to play. So for a putt on the green, a putt from the
// fringe and a chip from short of the green.
struct StandAsideCase {
    const char* name;
    uint32_t lie;          // where the player's ball lies (any of these)
    double yardsPastEdge;  // from the first point of that lie, going back from the pin
};

class StandAside : public GameWorld, public ::testing::WithParamInterface<StandAsideCase> {};

TEST_P(StandAside, WaitingGolfersStandOffTheGreenOutOfTheBallsLine) {
    const StandAsideCase& c = GetParam();
    LoadCourse();
    AddFourComputers();
    platform::SetFixedStep(kStep);
    CGameCommand game;
    const int id = game.Create(0);
    ASSERT_GE(id, 0);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    ASSERT_EQ(game.StartHole(), 1);
    golfsim::play::EngineGame* engine = CGameManager::GameById(id);
    golfsim::play::Round* round = engine->GetRound();
    const golfsim::play::Vec3 pin = round->Pin();
    const int putter = round->NextToPlay();
    ASSERT_GE(putter, 0);
    // The player's ball back from the hole towards the tee: in the case's
    // lie; the others a yard or two from the flagstick, one of them on the
    // ball's line just past the hole.
    const golfsim::play::Golfer* first = round->GetGolfer(putter);
    double bx = first->ball.x - pin.x, bz = first->ball.z - pin.z;
    const double toTee = std::hypot(bx, bz);
    bx /= toTee, bz /= toTee;
    double r = 6 * 36.0;
    while (r < toTee && !(round->LieAt({pin.x + bx * r, pin.y, pin.z + bz * r}) & c.lie)) r += 6.0;
    r += c.yardsPastEdge * 36.0;
    const golfsim::play::Vec3 spot{pin.x + bx * r, pin.y, pin.z + bz * r};
    ASSERT_TRUE(round->LieAt(spot) & c.lie) << "no such lie on the way back to the tee";
    ASSERT_LE(r, 40 * 36.0) << "within a chip of the pin";
    // Along the line, on the far side of the hole, and to either side.
    const double px = -bz, pz = bx;
    const double away[3][2] = {{-1, 0}, {-0.5, 1.5}, {1.5, -1}};  // yards past the hole, to the side
    ASSERT_TRUE(round->PlaceBall(putter, spot));
    for (int i = 0, other = 0; i < 4; ++i) {
        if (i == putter) continue;
        const double* d = away[other++];
        const golfsim::play::Vec3 at{pin.x + (bx * d[0] + px * d[1]) * 36.0, pin.y, pin.z + (bz * d[0] + pz * d[1]) * 36.0};
        ASSERT_TRUE(round->PlaceBall(i, at)) << i;
        ASSERT_TRUE(round->GetGolfer(i)->lie & LIE_GREEN) << i;
    }
    for (int i = 0; i < 4; ++i) engine->WalkToBall(i);
    platform::AdvanceClock(60000);
    const golfsim::play::Vec3 ball = round->GetGolfer(putter)->ball;
    const double lx = pin.x - ball.x, lz = pin.z - ball.z, len = std::hypot(lx, lz);
    // The waiting golfers' figures: the scene holds one per golfer still
    // playing (and the player's while its ball is in the air), in order.
    auto check = [&](const char* when, bool flying) {
        SCOPED_TRACE(when);
        engine->UpdateScene();
        const auto& figures = kernel.CameraManager()->GetScene().golfers;
        size_t k = 0;
        std::vector<size_t> waiting;
        for (int i = 0; i < 4; ++i) {
            if (round->GetGolfer(i)->Finished() && !(i == putter && flying)) continue;
            if (i != putter) waiting.push_back(k);
            ++k;
        }
        ASSERT_EQ(figures.size(), k);
        for (size_t a : waiting) {
            const auto& f = figures[a];
            const golfsim::play::Vec3 at{f.at.x, f.at.y, f.at.z};
            EXPECT_FALSE(round->LieAt(at) & (LIE_GREEN | LIE_FRINGE)) << a << " on the green";
            EXPECT_GT(std::hypot(at.x - pin.x, at.z - pin.z), 4.0 * 36.0) << a << " by the flagstick";
            // Along the line from the ball through the hole and three yards past it.
            const double along = ((at.x - ball.x) * lx + (at.z - ball.z) * lz) / len;
            const double across = std::fabs((at.x - ball.x) * lz - (at.z - ball.z) * lx) / len;
            if (along > -36.0 && along < len + 3 * 36.0) {
                EXPECT_GT(across, 2.0 * 36.0) << a << " in the ball's line";
            }
            for (size_t b : waiting) {
                if (b > a) {
                    EXPECT_GE(std::hypot(figures[b].at.x - f.at.x, figures[b].at.z - f.at.z), 2.0 * 36.0)
                        << a << " and " << b;
                }
            }
        }
    };
    check("before the stroke", false);

    // The computer plays: its ball comes to the green, past another's.
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, putter));
    pc.StartTurn();
    CountingCallback cb;
    ASSERT_TRUE(pc.Swing(&cb));
    ASSERT_TRUE(pc.IsBallInFlight());
    ASSERT_NE(round->NextToPlay(), putter) << "another is away once the ball is struck";
    const auto& shot = round->GetGolfer(putter)->lastShot;
    ASSERT_TRUE(shot.outcome == golfsim::play::ShotOutcome::Holed ||
                (round->LieAt(shot.to) & (LIE_GREEN | LIE_FRINGE)))
        << "the ball ends on the green";
    for (int frame = 0; pc.IsBallInFlight(); ++frame) {
        ASSERT_LT(frame, kMaxFlightFrames);
        if (frame % 25 == 0) check("the ball flies and rolls", true);
        platform::AdvanceFrame();
    }
    pc.WaitForBall();
    EXPECT_EQ(pc.EndTurn(), 1);
    EXPECT_EQ(pc.SetPostshot(), 1);
    check("the ball at rest", false);
}

INSTANTIATE_TEST_SUITE_P(Strokes, StandAside,
                         ::testing::Values(StandAsideCase{"putt", LIE_GREEN, 0},
                                           StandAsideCase{"fringe", LIE_FRINGE, 0},
                                           StandAsideCase{"chip", LIE_FAIRWAY | LIE_ROUGH, 4}),
                         [](const ::testing::TestParamInfo<StandAsideCase>& info) { return info.param.name; });

// A chip that stays short of the green: the golfers who stood aside on the
// green for it stay where they stood while its ball flies and rolls, and
// walk back only once it is at rest.
TEST_F(GameWorld, GolfersAsideForAShortChipStayAsideWhileItsBallMoves) {
    LoadCourse();
    AddHuman();
    AddGolfer("Hartley", 0);
    AddGolfer("Lindqvist", 0);
    platform::SetFixedStep(kStep);
    CGameCommand game;
    const int id = StartPairingZero(game);
    golfsim::play::EngineGame* engine = CGameManager::GameById(id);
    golfsim::play::Round* round = engine->GetRound();
    const golfsim::play::Vec3 pin = round->Pin();
    constexpr int chipper = 0;  // the person
    // The person's ball 26 yards back from the pin towards its tee ball, on
    // the fairway or in the rough; the others on the green by the flagstick.
    const golfsim::play::Golfer* first = round->GetGolfer(chipper);
    double bx = first->ball.x - pin.x, bz = first->ball.z - pin.z;
    const double toTee = std::hypot(bx, bz);
    bx /= toTee, bz /= toTee;
    const golfsim::play::Vec3 spot{pin.x + bx * 26 * 36.0, pin.y, pin.z + bz * 26 * 36.0};
    ASSERT_TRUE(round->LieAt(spot) & (LIE_FAIRWAY | LIE_ROUGH)) << "26 yards short of the pin";
    ASSERT_TRUE(round->PlaceBall(chipper, spot));
    const double side[2] = {1.0, -1.5};  // yards to either side of the hole
    for (int i = 1; i < 3; ++i) {
        const golfsim::play::Vec3 at{pin.x - bz * side[i - 1] * 36.0, pin.y, pin.z + bx * side[i - 1] * 36.0};
        ASSERT_TRUE(round->PlaceBall(i, at)) << i;
        ASSERT_TRUE(round->GetGolfer(i)->lie & LIE_GREEN) << i;
    }
    for (int i = 0; i < 3; ++i) engine->WalkToBall(i);
    platform::AdvanceClock(60000);
    ASSERT_EQ(round->NextToPlay(), chipper);
    // The waiting golfers' figures (the scene holds one per golfer, in order).
    auto waiting = [&] {
        engine->UpdateScene();
        const auto& figures = kernel.CameraManager()->GetScene().golfers;
        std::vector<golfsim::play::Vec3> out;
        if (figures.size() != 3) return out;
        for (size_t k = 1; k < 3; ++k) out.push_back({figures[k].at.x, figures[k].at.y, figures[k].at.z});
        return out;
    };
    const std::vector<golfsim::play::Vec3> aside = waiting();
    ASSERT_EQ(aside.size(), 2u);
    for (const golfsim::play::Vec3& at : aside)
        ASSERT_FALSE(round->LieAt(at) & (LIE_GREEN | LIE_FRINGE)) << "aside before the chip";

    // A chip at 10 % of its planned power: the ball rolls a few yards and
    // stops short of the green.
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, chipper));
    pc.StartTurn();
    ClickScript script;
    CountingCallback cb;
    script.Arm({100, 200, 300});
    ASSERT_TRUE(pc.Swing(&cb));
    ASSERT_TRUE(pc.IsBallInFlight());
    const auto& shot = round->GetGolfer(chipper)->lastShot;
    ASSERT_EQ(shot.outcome, golfsim::play::ShotOutcome::Rest);
    ASSERT_FALSE(round->LieAt(shot.to) & (LIE_GREEN | LIE_FRINGE))
        << "the chip stays short: it went " << std::hypot(shot.to.x - spot.x, shot.to.z - spot.z) / 36.0 << " yd";
    ASSERT_GT(std::hypot(shot.to.x - spot.x, shot.to.z - spot.z), 2 * 36.0) << "the ball travels";
    int frames = 0, movedAt = -1;
    for (; pc.IsBallInFlight(); ++frames) {
        ASSERT_LT(frames, kMaxFlightFrames);
        const std::vector<golfsim::play::Vec3> now = waiting();
        ASSERT_EQ(now.size(), 2u);
        for (size_t k = 0; k < 2 && movedAt < 0; ++k)
            if (std::hypot(now[k].x - aside[k].x, now[k].z - aside[k].z) > 1.0) movedAt = frames;
        platform::AdvanceFrame();
    }
    EXPECT_GT(frames * static_cast<int>(kStep), 1500) << "the ball moved for a while";
    EXPECT_EQ(movedAt, -1) << "a waiting golfer left its place " << movedAt * static_cast<int>(kStep)
                           << " ms after the swing, the ball moving for " << frames * static_cast<int>(kStep) << " ms";
}

// The drop flow through the player command, as the HUD drives it: a ball in
// the pond of hole 3 asks for a drop behind it; the ball is lifted and
// dropped where the golfer stands, brought onto the line from the hole; the
// golfer then starts its turn from it. A declared unplayable lie may be
// taken back before the drop, and costs a stroke once dropped.
TEST_F(GameWorld, DropFlowThroughThePlayerCommand) {
    LoadCourse();
    CPlayer* human = AddHuman();
    settings->FirstHoleNumber(3);
    settings->LastHoleNumber(3);
    CGameCommand game;
    const int id = StartPairingZero(game);
    golfsim::play::Round* round = CGameManager::GameById(id)->GetRound();
    ASSERT_TRUE(round->PlaceBall(0, {0, 0, 128 * 36.0}));
    golfsim::play::SwingResult roll;
    roll.plan.club = Clubs::kPutter;
    roll.puttSpeedMps = roll.plan.puttSpeedMps = 12;
    ASSERT_TRUE(round->PlayShot(0, roll));
    ASSERT_EQ(round->GetGolfer(0)->lastShot.outcome, golfsim::play::ShotOutcome::Water);
    const golfsim::play::Vec3 entry = round->GetGolfer(0)->lastShot.entry;
    const golfsim::play::Vec3 pin = round->Pin();

    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(id, 0));
    EXPECT_TRUE(pc.IsDropRequired());
    EXPECT_FALSE(pc.IsFreeRelief());
    EXPECT_FALSE(pc.IsBallUnplayable());
    // The drop zone lies from the hole back through where the ball went in.
    const double dir = std::atan2(entry.x - pin.x, entry.z - pin.z);
    EXPECT_NEAR(std::remainder(pc.GetDropZoneDir() - dir, 2 * M_PI), 0.0, 1e-3);
    EXPECT_TRUE(pc.AllowsBackDrop(36.0f));
    EXPECT_FALSE(pc.AllowsBackDrop(2000 * 36.0f)) << "past the course";
    EXPECT_EQ(pc.CancelDrop(), 0) << "the water's drop is not the golfer's to take back";

    pc.StartTurn();
    ASSERT_EQ(pc.BeginDrop(), 1);
    EXPECT_EQ(pc.PickupBall(), 1);
    APosition ball;
    ASSERT_EQ(pc.GetBallPosition(ball), 1);
    Position side(ball.x + 5 * 36.0f, ball.y, ball.z);
    human->UpdatePosition(&side);  // the golfer stands five yards off the line
    pc.DropBall();
    EXPECT_EQ(pc.FinishDrop(), 1);
    EXPECT_FALSE(pc.IsDropRequired());
    EXPECT_FALSE(pc.IsBallUnplayable());
    EXPECT_EQ(pc.PickupBall(), 0) << "nothing to lift";
    ASSERT_EQ(pc.GetBallPosition(ball), 1);
    EXPECT_GT(std::hypot(ball.x - pin.x, ball.z - pin.z), std::hypot(entry.x - pin.x, entry.z - pin.z));
    EXPECT_EQ(human->GetStrokesThisHole(), 2);
    EXPECT_TRUE(pc.IsGone()) << "the golfer plays on from the drop";
    pc.StartTurn();
    EXPECT_TRUE(pc.AtBallPosition());

    // An unplayable lie: declared, taken back, declared again and dropped.
    ASSERT_EQ(pc.BeginDrop(), 1);
    EXPECT_FALSE(pc.IsDropRequired()) << "declared, not required";
    ASSERT_EQ(pc.CancelDrop(), 1);
    EXPECT_EQ(human->GetStrokesThisHole(), 2);
    ASSERT_EQ(pc.BeginDrop(), 1);
    pc.DropBall();
    if (pc.IsBallUnplayable()) {
        ASSERT_EQ(pc.Redrop(&ball), 1);
        pc.DropBall();
        if (pc.IsBallUnplayable()) EXPECT_EQ(pc.PlaceDrop(), 1);
    }
    EXPECT_FALSE(pc.IsBallUnplayable());
    EXPECT_EQ(human->GetStrokesThisHole(), 3);
    EXPECT_EQ(pc.MoveToFairwayRelief(), 0) << "no relief due";
}

// Mulligans are held to what the game allows: none, one, or no limit (255).
TEST_F(GameWorld, MulligansAreHeldToTheAllowance) {
    LoadCourse();
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(1);
    const struct {
        int allowed;
        int taken;  // of three asked for, one after each shot
    } cases[] = {{0, 0}, {1, 1}, {255, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowed);
        settings->FlushSelectedPlayers();
        CGameManager::OfKernel()->Clear();
        CPlayer* human = AddHuman();
        ASSERT_NE(human, nullptr);
        human->SetMulligansLeft(c.allowed);
        CGameCommand game;
        const int id = StartPairingZero(game);
        PlayerCommand pc;
        ASSERT_TRUE(pc.Select(id, 0));
        ClickScript script;
        CountingCallback cb;
        int taken = 0;
        for (int ask = 0; ask < 3; ++ask) {
            pc.StartTurn();
            script.Arm({100, -1, 2100});
            ASSERT_TRUE(pc.Swing(&cb));
            pc.WaitForBall();
            pc.EndTurn();
            pc.SetPostshot();
            pc.FinishTurn();
            if (pc.TakeMulligan()) ++taken;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(human->GetMulligansUsed(), c.taken);
        // Each refused mulligan leaves its stroke on the card.
        EXPECT_EQ(human->GetStrokesThisHole(), 3 - c.taken);
    }
}

// A career golfer's hole earns the trophies of its score only in a career
// event: the prize is paid and the holing shot's replay is kept in the
// golfer's career folder. The same hole in a normal game or in career
// practice earns nothing.
TEST_F(GameWorld, CareerEventHoleEarnsTheTrophiesOfItsScore) {
    LoadCourse();
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/Data/Career/Cara");
    const std::string oldCwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir.path());
    const int holePar = static_cast<int>(kernel.CameraManager()->HoleOf(1)->par);
    const struct {
        int mode;
        bool earns;
    } cases[] = {{USERMODE_NORMAL, false}, {USERMODE_CAREER_PRACTICE, false}, {USERMODE_CAREER_EVENT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        settings->FlushSelectedPlayers();
        auto* ref = new PlayerReference(PLAYERTYPE_CAREER);
        auto* cara = static_cast<CareerPlayer*>(ref->GetPlayer());
        cara->SetName("Cara");
        // Full attributes: she swings as a tour player, as the straight
        // swings below expect.
        for (int k = 0; k < 5; ++k) cara->GetCareerDataPtr()->attributes[k] = 125;
        settings->GetSelectedPlayers()->Add(ref);
        settings->UserMode(c.mode);
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(1);
        settings->GimmieDistance(2400);  // on the green is in
        const unsigned purse = cara->GetCurrentPurse();
        ClickScript script;
        RoundLog log = PlayRound([&](PlayerCommand&) { script.Arm({100, -1, 2100}); });
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(log.strokes.size(), 1u);
        const int toPar = log.strokes[0][0] - holePar;
        EXPECT_EQ(toPar, 0) << "full straight swings and the gimme: a par";
        int prizes = 0;
        for (int k = 0; k < CareerPlayer::kTrophies; ++k) prizes += cara->GetTrophyPrize(k);
        const bool replay = std::filesystem::exists("Data/Career/Cara/First Par.rpl");
        if (c.earns) {
            EXPECT_EQ(cara->EarnedFirstPar(), 100);
            EXPECT_EQ(cara->GetCurrentPurse(), purse + static_cast<unsigned>(prizes));
            EXPECT_TRUE(replay);
        } else {
            EXPECT_EQ(prizes, 0);
            EXPECT_FALSE(replay);
        }
    }
    settings->UserMode(USERMODE_NORMAL);
    std::filesystem::current_path(oldCwd);
}

// A shot lesson's hole starts where its shot is needed: the drives on the
// tee, the short shots on the way back from the pin at their distance, the
// sand shots in a bunker by the green when the hole has one.
TEST_F(GameWorld, ShotLessonsStartWhereTheirShotIsNeeded) {
    LoadCourse();
    const struct {
        int lesson;
        double yards;  // from the pin; 0: the tee
    } cases[] = {{1, 0}, {10, 0}, {2, 60}, {3, 6}, {4, 30}, {5, 120}, {6, 90}, {7, 25}, {8, -1}, {9, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lesson);
        settings->FlushSelectedPlayers();
        AddHuman();
        settings->GameType(PLAYGOLF_LESSONS);
        settings->CareerLessonType(c.lesson);
        settings->FirstHoleNumber(1);
        settings->LastHoleNumber(1);
        CGameCommand game;
        const int id = StartPairingZero(game);
        ASSERT_FALSE(HasFailure());
        golfsim::play::EngineGame* engine = CGameManager::GameById(id);
        ASSERT_NE(engine, nullptr);
        const golfsim::play::Round* round = engine->GetRound();
        const golfsim::play::Golfer* g = round->GetGolfer(0);
        const auto& tee = round->Hole().tees[round->Settings().tee];
        const double fromTee = std::hypot(g->ball.x - tee.x, g->ball.z - tee.z) / 36.0;
        const double fromPin = std::hypot(g->ball.x - round->Pin().x, g->ball.z - round->Pin().z) / 36.0;
        if (c.yards == 0) {
            EXPECT_LT(fromTee, 1.0);
        } else if (c.yards > 0) {
            EXPECT_GE(fromPin, c.yards - 0.5);
            EXPECT_LE(fromPin, c.yards * 2 + 0.5) << "the first spot on the course";
            EXPECT_FALSE(g->lie & (LIE_WATER | LIE_OUT_OF_BOUNDS));
        } else {
            EXPECT_TRUE(g->lie & LIE_BUNKER) << "the demo's first hole has a greenside bunker";
            EXPECT_LE(fromPin, 40.5);
        }
        EXPECT_EQ(game.EndGame(), 1);
    }
    settings->GameType(PLAYGOLF_STANDARD);
    settings->CareerLessonType(0);
}

// A career golfer's power attribute counts in the round: Cara drives hole 1
// with a full meter, buys 25 power points (at the amateur's price, as the
// attributes page buys them: the setter and the purse), her player file is
// written and read back, and the same full drive goes farther.
TEST_F(GameWorld, ACareerGolferWhoBuysPowerDrivesFarther) {
    LoadCourse();
    testing_support::TempDir dir;
    const std::string file = dir.File("Cara.plr");
    {
        PlayerReference ref(PLAYERTYPE_CAREER);
        auto* cara = static_cast<CareerPlayer*>(ref.GetPlayer());
        cara->SetName("Cara");
        cara->SetCurrentPurse(2500);
        ASSERT_TRUE(golfsim::WritePlayerFile(file.c_str(), *cara));
    }
    settings->FirstHoleNumber(1);
    settings->LastHoleNumber(1);
    auto drive = [&]() -> double {
        settings->FlushSelectedPlayers();
        auto* ref = new PlayerReference();
        EXPECT_TRUE(ref->LoadFile(file.c_str()));
        EXPECT_NE(dynamic_cast<CareerPlayer*>(ref->GetPlayer()), nullptr);
        settings->GetSelectedPlayers()->Add(ref);
        CGameCommand game;
        const int id = StartPairingZero(game);
        PlayerCommand pc;
        EXPECT_TRUE(pc.Select(id, 0));
        pc.StartTurn();
        EXPECT_EQ(pc.SetPreshot(), 1);
        pc.ChangeClub(0);
        ClickScript script;
        script.Arm({100, -1, 2100});  // a full meter, the accuracy click at its mark
        CountingCallback cb;
        EXPECT_TRUE(pc.Swing(&cb));
        for (int frame = 0; pc.IsBallInFlight() && frame < kMaxFlightFrames; ++frame) platform::AdvanceFrame();
        const golfsim::play::ShotRecord& shot = CGameManager::GameById(id)->GetRound()->GetGolfer(0)->lastShot;
        EXPECT_EQ(shot.club, 0);
        const double yards = std::hypot(shot.to.x - shot.from.x, shot.to.z - shot.from.z) / 36.0;
        EXPECT_EQ(game.EndGame(), 1);
        return yards;
    };
    const double before = drive();
    ASSERT_FALSE(HasFailure());
    {
        PlayerReference ref;
        ASSERT_TRUE(ref.LoadFile(file.c_str()));
        auto* cara = static_cast<CareerPlayer*>(ref.GetPlayer());
        for (int i = 0; i < 25; ++i) {
            cara->SetPowerAttr(cara->GetPowerAttr() + 1);
            cara->WithdrawMoney(100);
        }
        EXPECT_EQ(cara->GetCurrentPurse(), 0u);
        ASSERT_TRUE(golfsim::WritePlayerFile(file.c_str(), *cara));
    }
    const double after = drive();
    // A starting golfer drives about 220 yards; 25 points are worth some 20.
    EXPECT_GT(before, 150.0);
    EXPECT_GT(after, before + 12.0) << "before " << before << " yd, after " << after << " yd";
    settings->FlushSelectedPlayers();
}

// A career golfer's swing replayed by a peer, which has only a golfer of
// the same name (the attributes and equipment stay on the owner's machine):
// the record carries his power, recovery and equipment, so the ball rests
// exactly where the owner's did.
TEST_F(GameWorld, APeersCareerGolferLandsWhereItsOwnerSwungIt) {
    LoadCourse();
    auto* ownRef = new PlayerReference(PLAYERTYPE_CAREER);
    auto* cara = static_cast<CareerPlayer*>(ownRef->GetPlayer());
    cara->SetName("Cara");
    cara->SetPowerAttr(10);
    cara->SetRecoveryAttr(5);
    cara->OwnsStiffShaft(true);
    cara->SetClubShaftType(static_cast<ClubShaftType>(2));
    cara->OwnsBalataBall(true);
    cara->SetBallType(static_cast<BallType>(2));
    settings->GetSelectedPlayers()->Add(ownRef);
    auto* peerRef = new PlayerReference(PLAYERTYPE_HUMAN);
    peerRef->GetPlayer()->SetName("Cara");
    peerRef->GetPlayer()->SetRemote(true);
    settings->GetSelectedPlayers()->Add(peerRef);
    CGameCommand game;
    const int id = StartPairingZero(game);
    ASSERT_FALSE(HasFailure());
    PlayerCommand local, peer;
    ASSERT_TRUE(local.Select(id, 0));
    ASSERT_TRUE(peer.Select(id, 1));
    ClickScript script;
    script.Arm({100, 930, 1770});
    CountingCallback cb;
    APosition swung{}, replayed{};
    PlayOut(local, &cb, &swung);
    SWINGINFO_MSG record = *local.GetPlayer()->GetSwing();
    peer.GetPlayer()->SetSwing(&record);
    PlayOut(peer, nullptr, &replayed);
    const golfsim::play::Round* round = CGameManager::GameById(id)->GetRound();
    ASSERT_NE(round, nullptr);
    EXPECT_LT(round->GetGolfer(0)->profile.power, 0.7) << "the owner plays her own power";
    EXPECT_EQ(round->GetGolfer(0)->ball.x, round->GetGolfer(1)->ball.x);
    EXPECT_EQ(round->GetGolfer(0)->ball.z, round->GetGolfer(1)->ball.z);
}
