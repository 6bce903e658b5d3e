// Each golfer's ball and figure in an engine game: the ball object follows
// the round (teed, in flight, lifted, marked), the golfer walks to its ball
// between shots on screen and is put there at once off screen, the person
// tees elsewhere in the tee box and moves the golfer by hand, a team's other
// balls are lifted when its ball is chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/CameraCommand.h"
#include "engine/Course.h"
#include "engine/CourseEffects.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfBall.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "engine/PlayerReference.h"
#include "engine/SkinnedMesh.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/platform.h"
#include "tests/support/EngineWorld.h"

namespace {

using golfsim::play::EngineGame;
using golfsim::play::Vec3;

// Milliseconds per frame, handed to the engine at boot and used again to turn counted frames into
// time, so 50 frames are one second. Both uses must keep the same value or the walk's time limit
// is measured wrongly.
constexpr DWORD kMoveFrameMs = 20;

// Distance over the ground in inches: height is left out, so a ball and a golfer at different
// heights on the same spot are 0 apart. A difference of 3 in x and 4 in z gives 5. A NaN
// coordinate gives NaN, which fails the less-than checks it is used in.
double Apart(const APosition& a, const APosition& b) { return std::hypot(a.x - b.x, a.z - b.z); }
// The point of a record's position (records are packed: read field by field).
APosition PointOf(const Position* p) { return APosition(p->x, p->y, p->z); }

// Boots an engine with no golfers and lets each test build its game on top. Golfers must be added
// before Start, which creates the game from the selected players. The tests count on the order of
// adding: the first golfer added has index 0 in the game, the same as in the golfers list.
class GolferWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, kMoveFrameMs, 1, 2);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null settings pointer.
        ASSERT_NE(settings, nullptr);
        settings->GimmieDistance(0);
    }
    void TearDown() override {
        // The teams of the scramble test are locals of its body and are gone by the time this
        // runs, so each player is taken off its team before the selected players are flushed.
        for (CPlayer* p : golfers) p->SetTeam(nullptr);
        settings->FlushSelectedPlayers();
        // The clock step and the message queue belong to the platform layer and not to the
        // fixture, so they are reset here to keep one test's frames and messages out of the next.
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }
    CPlayer* AddHuman(const char* name) {
        // The reference goes into the selected list and is not deleted here. The list of golfers
        // holds plain pointers to the players inside, so it has to be emptied whenever the
        // selected list is flushed and filled anew.
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName(name);
        settings->GetSelectedPlayers()->Add(ref);
        golfers.push_back(ref->GetPlayer());
        return ref->GetPlayer();
    }
    CPlayer* AddComputer(const char* name) {
        golfers.push_back(testsupport::SelectDemoGolfer(settings, name, 0));
        return golfers.back();
    }
    // Loads the course, makes and starts the game and its first hole.
    void Start(bool viewed) {
        // Chosen before the game exists: 0 watches the first group, and with -1 a golfer is put at
        // its ball without a walk. The walking test runs both.
        settings->WatchGroup(viewed ? 0 : -1);
        testsupport::LoadDemoCourse(kernel, settings);
        // Kept in the fixture because Game() and Select() look the game up by it. The assertions
        // here return from this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        id = game.Create(0);
        ASSERT_GE(id, 0);
        ASSERT_EQ(game.StartGame(nullptr), 1);
        ASSERT_EQ(game.StartHole(), 1);
    }
    // Looked up afresh on each call, so the fixture holds no game pointer that could outlive the
    // manager being cleared.
    EngineGame* Game() { return CGameManager::GameById(id); }
    // Gives a command bound to one golfer of the current game. The check is EXPECT because
    // googletest's fatal assertions cannot be used in a function that returns a value; the same
    // goes for Body and Ball.
    PlayerCommand Select(int i) {
        PlayerCommand pc;
        EXPECT_TRUE(pc.Select(id, i));
        return pc;
    }
    APosition Body(PlayerCommand& pc) {
        APosition p;
        EXPECT_EQ(pc.GetBodyPosition(p), 1);
        return p;
    }
    APosition Ball(PlayerCommand& pc) {
        APosition p;
        EXPECT_EQ(pc.GetBallPosition(p), 1);
        return p;
    }
    // The round plays the golfer's shot: a full drive straight at the aim.
    void Drive(int i, double power = 1.0) {
        // The swing goes straight into the round and skips the engine's own turn, so a caller that
        // looks at the ball object or the scene afterwards has to sync the golfer itself, as the
        // team test does.
        golfsim::play::SwingResult swing;
        swing.plan.club = 0;
        // The planned and the struck power are equal, so the swing comes off as planned.
        swing.plan.power = swing.power = power;
        // The golfer's aim is in radians and the plan wants degrees: an aim of 1.5708 becomes 90.
        swing.plan.aimDeg = Game()->Golfer(i)->player->AimAngle() * 180.0 / 3.14159265358979;
        ASSERT_TRUE(Game()->GetRound()->PlayShot(i, swing));
    }
    // A computer golfer's whole turn through the engine: start, swing, the
    // ball's flight, rest, finish.
    void PlayTurn(int i) { ASSERT_TRUE(Game()->PlayUnseenTurn(i)); }
    // Frames on the clock until the golfer stops walking; the frames taken.
    int WalkFrames(PlayerCommand& pc, int cap = 1000) {
        // The clock moves first and PlayHole then acts on the new time. A golfer already standing
        // still gives 0. The cap of 1000 frames, 20 seconds of game time, ends the loop if a walk
        // does not finish, and the caller's next position check then fails instead of the test
        // hanging.
        int frames = 0;
        while (pc.IsBodyMoving() && frames < cap) {
            platform::AdvanceFrame();
            game.PlayHole();
            ++frames;
        }
        return frames;
    }

    // Members are destroyed in reverse order, so the game command and the kernel go before the
    // message manager the kernel was booted with.
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CGameCommand game;
    std::vector<CPlayer*> golfers;
    int id = -1;
};

// ---- the ball object ----

TEST(GolfBallObject, LiftMarkPlaceAndTee) {
    // Made without a player, so the states below are the ball's own and need no game or course.
    CGolfBall ball(nullptr, false);
    EXPECT_FALSE(ball.BallInPlay()) << "a new ball is off the course";
    EXPECT_FALSE(ball.BallShown());
    struct Step {
        const char* what;
        void (*act)(CGolfBall&);
        bool inPlay, shown, marked, teed;
    };
    // The rows run in order on one ball, each starting from what the row before left. That shows
    // which flags persist: marking hides the ball but leaves it teed, placing it again clears the
    // mark and not the tee, and the impact is what takes it off the tee. Moving a row changes what
    // the later ones expect.
    const Step steps[] = {
        {"placed", [](CGolfBall& b) { b.PlaceBall(); }, true, true, false, false},
        {"teed", [](CGolfBall& b) { b.SetOnTee(true); }, true, true, false, true},
        {"marked: in play, not drawn", [](CGolfBall& b) { b.MarkBall(true); }, true, false, true, true},
        {"placed again: unmarked", [](CGolfBall& b) { b.PlaceBall(); }, true, true, false, true},
        {"struck: off the tee", [](CGolfBall& b) { b.BallAtImpact(1); }, true, true, false, false},
        {"at rest", [](CGolfBall& b) { b.BallAtImpact(0); }, true, true, false, false},
        {"lifted", [](CGolfBall& b) { b.PickupBall(); }, false, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(ball);
        EXPECT_EQ(ball.BallInPlay(), s.inPlay);
        EXPECT_EQ(ball.BallShown(), s.shown);
        EXPECT_EQ(ball.IsMarked(), s.marked);
        EXPECT_EQ(ball.BallIsOnTee(), s.teed);
    }
    ball.SetLogoTexture("");
    EXPECT_TRUE(ball.GetLogoTexture().IsEmpty());
    ball.SetLogoTexture("logo_02");
    EXPECT_STREQ(static_cast<const char*>(ball.GetLogoTexture()), "logo_02");
}

TEST(GolfBallObject, ClubDistanceTestCarriesByClub) {
    CGolfBall ball(nullptr, false);
    // Carries are in inches, so the bounds below multiply yards by 36: 230 yards are 8280 and 120
    // yards are 4320. The putter and club numbers outside the set give exactly 0 and not an error.
    const float driver = ball.ClubDistanceTest(0, 100);
    const float sevenIron = ball.ClubDistanceTest(9, 100);
    EXPECT_TRUE(ball.IsDistanceTest());
    EXPECT_GT(driver, 230 * 36.0f);
    EXPECT_GT(sevenIron, 120 * 36.0f);
    EXPECT_LT(sevenIron, driver);
    EXPECT_LT(ball.ClubDistanceTest(0, 60), driver) << "a weaker golfer carries less";
    EXPECT_EQ(ball.ClubDistanceTest(golfsim::play::Clubs::kPutter, 100), 0.0f);
    EXPECT_EQ(ball.ClubDistanceTest(99, 100), 0.0f);
    EXPECT_EQ(ball.ClubDistanceTest(-1, 100), 0.0f);
}

TEST_F(GolferWorld, EachGolferHasABallThatFollowsTheRound) {
    AddComputer("Hartley");
    AddComputer("Moreau");
    ASSERT_NO_FATAL_FAILURE(Start(true));
    for (int i = 0; i < 2; ++i) {
        PlayerCommand pc = Select(i);
        CGolfBall* ball = pc.GetPlayer()->GetGolfBall();
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->GetPlayer(), pc.GetPlayer());
        EXPECT_TRUE(ball->BallShown());
        EXPECT_TRUE(pc.GetPlayer()->IsBallOnTee()) << "teed up on the tee box";
        // Taken as a copy and turned into a point field by field, because the record is packed.
        // The ball object and the golfer's command must name the same spot.
        const Position at = ball->GetPosition();
        EXPECT_LT(Apart(PointOf(&at), Ball(pc)), 1e-3);
    }
    ASSERT_EQ(Game()->Tees()->Pieces().size(), 2u) << "a tee under each ball";
    // Asked of the round and not assumed, since the order of play is the round's to decide. A
    // negative answer means nobody is to play.
    const int first = Game()->GetRound()->NextToPlay();
    ASSERT_GE(first, 0);
    PlayerCommand played = Select(first);
    ASSERT_NO_FATAL_FAILURE(PlayTurn(first));
    CGolfBall* ball = played.GetPlayer()->GetGolfBall();
    EXPECT_FALSE(played.GetPlayer()->IsBallOnTee()) << "played off the tee";
    EXPECT_FALSE(ball->BallInFlight());
    const Position rest = ball->GetPosition();
    EXPECT_LT(Apart(PointOf(&rest), Ball(played)), 1e-3);
    EXPECT_GT(played.GetPlayer()->GetDistanceFromHole(false), 0.0f);
    // Lifted during a turn (a drop), the ball stays off the course until the
    // golfer's next turn puts it back.
    const int next = Game()->GetRound()->NextToPlay();
    ASSERT_GE(next, 0);
    PlayerCommand mover = Select(next);
    mover.StartTurn();
    CGolfBall* nextBall = mover.GetPlayer()->GetGolfBall();
    nextBall->PickupBall();
    // The sync and the frame after it are the two steps that could put the ball back from the
    // round's state, so both run before the ball is checked.
    Game()->SyncPlayer(next);
    platform::AdvanceFrame();
    game.PlayHole();
    EXPECT_FALSE(nextBall->BallInPlay());
    // The game gone, the golfer's ball is still there to ask; a new game
    // gives the golfer a new ball.
    CGolfBall* old = golfers[0]->GetGolfBall();
    CGameManager::OfKernel()->Clear();
    ASSERT_EQ(golfers[0]->GetGolfBall(), old);
    EXPECT_FALSE(old->BallInFlight());
    // Creating the game is enough to hand out new balls; it is not started. The fixture's id still
    // names the cleared game, so the new one is looked up by its own number.
    const int again = game.Create(0);
    ASSERT_GE(again, 0);
    EngineGame* made = CGameManager::GameById(again);
    EXPECT_EQ(golfers[0]->GetGolfBall(), made->BallOf(made->IndexOf(golfers[0])));
}

// ---- tees, divots and mesh objects ----

TEST(Debris, AStruckPieceFliesAndComesToRest) {
    Tee1Manager tees;
    EXPECT_TRUE(tees.Done()) << "nothing flies";
    EXPECT_FALSE(tees.Move(APosition(NAN, 0.0f, 0.0f)));
    ASSERT_TRUE(tees.Move(APosition(10.0f, 5.0f, 20.0f)));
    // About 686 inches from the piece at (10, 20), against 1.4 for the strike that follows. A
    // strike moves only what lies near it.
    tees.Strike(APosition(500.0f, 0.0f, 500.0f), 0.0f, 120.0f);
    EXPECT_TRUE(tees.Done()) << "struck too far away: untouched";
    // An aim of 0 points along positive z, which is why the piece is expected beyond z 20 once it
    // has landed.
    tees.Strike(APosition(11.0f, 5.0f, 21.0f), 0.0f, 120.0f);
    EXPECT_FALSE(tees.Done()) << "knocked away";
    tees.Advance(0.1f);
    EXPECT_GT(tees.Pieces()[0].at.y, 5.0f) << "in the air";
    tees.Advance(5.0f);
    EXPECT_TRUE(tees.Done());
    EXPECT_FLOAT_EQ(tees.Pieces()[0].at.y, 5.0f) << "back on the ground";
    EXPECT_GT(tees.Pieces()[0].at.z, 20.0f) << "ahead along the aim";
    // A tee moved along with its ball leaves nothing behind; far from any
    // resting piece it is a new one.
    tees.Clear();
    ASSERT_TRUE(tees.Move(APosition(10.0f, 5.0f, 20.0f)));
    // The starting point is about 2.2 inches from the resting piece, near enough to count as that
    // piece, so it is moved and the count stays at 1. The next shift starts 78 inches from the
    // piece now at x 22, finds nothing there and adds a second.
    EXPECT_TRUE(tees.Shift(APosition(12.0f, 5.0f, 21.0f), APosition(22.0f, 5.0f, 20.0f)));
    ASSERT_EQ(tees.Pieces().size(), 1u);
    EXPECT_FLOAT_EQ(tees.Pieces()[0].at.x, 22.0f);
    EXPECT_TRUE(tees.Shift(APosition(100.0f, 5.0f, 20.0f), APosition(110.0f, 5.0f, 20.0f)));
    EXPECT_EQ(tees.Pieces().size(), 2u) << "none lay there: a new one";
    // The bad target is refused before anything is changed: no piece is added or dropped.
    EXPECT_FALSE(tees.Shift(APosition(22.0f, 5.0f, 20.0f), APosition(NAN, 0.0f, 0.0f)));
    EXPECT_EQ(tees.Pieces().size(), 2u);
    // Two pieces already lie there, so this asks for seven more than the limit and the list must
    // still end exactly at it.
    for (size_t i = 0; i < DebrisManager::kMaxPieces + 5; ++i) tees.Move(APosition(0.0f, 0.0f, static_cast<float>(i)));
    EXPECT_EQ(tees.Pieces().size(), DebrisManager::kMaxPieces) << "the oldest go";
}

TEST_F(GolferWorld, AnIronFromTheFairwayCutsADivot) {
    AddComputer("Moreau");
    ASSERT_NO_FATAL_FAILURE(Start(true));
    ASSERT_NO_FATAL_FAILURE(PlayTurn(0));  // the tee shot: its tee is knocked away
    EXPECT_FALSE(Game()->Tees()->Done() && Game()->Tees()->Pieces().empty());
    EXPECT_TRUE(Game()->Divots()->Pieces().empty()) << "a wood from a tee cuts none";
    PlayerCommand pc = Select(0);
    WalkFrames(pc);
    pc.StartTurn();
    // Points at the round's live record, which the shot changes. The ball's place and its lie are
    // therefore copied before the shot; read afterwards they would tell where the ball went, not
    // where the turf was cut.
    const golfsim::play::Golfer* rg = Game()->GetRound()->GetGolfer(0);
    golfsim::play::SwingResult swing;
    swing.plan.club = 10;  // an iron
    swing.plan.power = swing.power = 0.5;
    swing.plan.aimDeg = pc.GetPlayer()->AimAngle() * 180.0 / 3.14159265358979;
    const Vec3 from = rg->ball;
    // Where the drive ends is up to the simulation, so the lie decides what to expect: one divot
    // from fairway or rough, none from anything else.
    const bool turf = (rg->lie & (LIE_FAIRWAY | LIE_ROUGH)) != 0;
    ASSERT_TRUE(Game()->GetRound()->PlayShot(0, swing));
    // The shot was played directly in the round, so the step that leaves debris behind is called
    // by hand.
    Game()->LeaveDebris(0);
    ASSERT_EQ(Game()->Divots()->Pieces().size(), turf ? 1u : 0u);
    if (turf) EXPECT_LT(std::hypot(Game()->Divots()->Pieces()[0].at.x - from.x, Game()->Divots()->Pieces()[0].at.z - from.z), 48.0);
}

TEST(MeshFileObject, NameIsCutToFitAndRecordsKeepTheirValues) {
    auto o = std::make_unique<CD3DFileObject>();
    o->SetName("Frame_Root");
    EXPECT_STREQ(o->GetName(), "Frame_Root");
    const std::string longName(200, 'x');
    o->SetName(longName.c_str());
    // The name is a fixed array, so 200 characters are cut to its size less one, which leaves room
    // for the closing zero.
    EXPECT_EQ(std::strlen(o->GetName()), sizeof o->name - 1);
    o->SetName(nullptr);
    EXPECT_STREQ(o->GetName(), "");
    D3DXMATRIX m = D3DXMATRIX::Identity();
    // One value off the identity, so the byte comparison would notice a matrix that was reset or
    // not stored at all.
    m.m[3][0] = 12.5f;
    o->SetMatrix(m);
    EXPECT_EQ(std::memcmp(o->GetMatrix(), &m, sizeof m), 0);
    EXPECT_EQ(o->GetMaterialList(), &o->materials[0]);
}

// ---- walking ----

TEST_F(GolferWorld, BetweenShotsTheGolferWalksToItsBallOnScreenAndIsPutThereOffScreen) {
    struct Case {
        bool viewed;
        bool walks;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.viewed ? "on screen" : "off screen");
        // Both cases share one fixture, so the second must start clean: the pointers are dropped
        // first, then the players they point at are flushed, then the old game is cleared. Start
        // then sets a new id.
        golfers.clear();
        settings->FlushSelectedPlayers();
        CGameManager::OfKernel()->Clear();
        AddComputer("Moreau");
        ASSERT_NO_FATAL_FAILURE(Start(c.viewed));
        PlayerCommand pc = Select(0);
        const APosition tee = Body(pc);
        ASSERT_NO_FATAL_FAILURE(PlayTurn(0));
        const APosition ball = Ball(pc);
        // 100 yards, or 3600 inches. The drive has to be longer than the stretch that is walked,
        // or the golfer would not start at the full stretch from its ball.
        ASSERT_GT(Apart(tee, ball), 100 * 36.0) << "the drive went somewhere";
        EXPECT_EQ(pc.IsBodyMoving(), c.walks);
        if (!c.walks) {
            EXPECT_LT(Apart(Body(pc), ball), 1.0) << "put at its ball at once";
            continue;
        }
        // The walk shown is its last stretch, at walking pace.
        const APosition first = Body(pc);
        // Pace times the longest walking time, with milliseconds turned into seconds. However long
        // the drive, the golfer starts this far from the ball and so arrives within the time
        // limit.
        const double stretch = EngineGame::kWalkInchesPerSecond * EngineGame::kMaxWalkMs / 1000.0;
        EXPECT_NEAR(Apart(first, ball), stretch, 1.0);
        // One jump of a whole second with a single PlayHole: the walk follows the time that has
        // passed, not the number of frames.
        platform::AdvanceClock(1000);
        game.PlayHole();
        EXPECT_NEAR(Apart(Body(pc), first), EngineGame::kWalkInchesPerSecond, 2.0) << "a second's walk";
        // Starting the turn must not cut the walk short or jump the golfer to the ball.
        pc.StartTurn();
        EXPECT_FALSE(pc.AtBallPosition()) << "still on its way";
        const int frames = WalkFrames(pc);
        EXPECT_LE(frames * kMoveFrameMs, EngineGame::kMaxWalkMs);
        EXPECT_LT(Apart(Body(pc), ball), 1.0) << "arrived";
        EXPECT_TRUE(pc.AtBallPosition());
        // Copied into floats first, because the fields of a packed record cannot be bound to the
        // references EXPECT_EQ takes. The comparison is exact: on arrival the golfer stands at the
        // ball's own coordinate, not merely near it.
        const float bodyX = pc.GetPlayer()->GetBodyPosition()->x, ballX = pc.GetPlayer()->GetBallPosition()->x;
        EXPECT_EQ(bodyX, ballX);
    }
}

// ---- the person's moves ----

TEST_F(GolferWorld, TheBallIsTeedElsewhereOnlyInsideTheTeeBox) {
    AddHuman("Tester");
    ASSERT_NO_FATAL_FAILURE(Start(true));
    PlayerCommand pc = Select(0);
    pc.StartTurn();
    const APosition tee = Ball(pc);
    const Vec3 pin = Game()->GetRound()->Pin();
    const double len = std::hypot(pin.x - tee.x, pin.z - tee.z);
    // Unit vector from the tee towards the pin. It ties the cases to the direction of the hole, so
    // they hold wherever the course lies on the map.
    const double ux = (pin.x - tee.x) / len, uz = (pin.z - tee.z) / len;
    // Forward runs along the unit vector and side along its right-hand perpendicular (uz, -ux).
    // With the pin straight along z the unit vector is (0, 1), so a side of 36 adds 36 to x.
    // Offsets count from the first tee spot, not from where the last case left the ball.
    auto along = [&](double forward, double side) {
        return APosition(static_cast<float>(tee.x + ux * forward + uz * side), tee.y,
                         static_cast<float>(tee.z + uz * forward - ux * side));
    };
    struct Case {
        const char* where;
        double forward, side;
        bool inBox;
    };
    const Case cases[] = {
        {"a yard to the side", 0, 36, true},
        {"two yards back", -72, 0, true},
        {"forty yards down the fairway", 40 * 36, 0, false},
        {"thirty yards to the side", 0, 30 * 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        APosition at = along(c.forward, c.side);
        EXPECT_EQ(pc.MoveInTeeZone(at.x, at.z), c.inBox);
        // Read anew for each case, because an accepted move leaves the ball at its new spot. A
        // refused one is measured against that spot, not the first.
        const APosition before = Ball(pc);
        EXPECT_EQ(pc.MoveBallPosition(&at), c.inBox ? 1 : 0);
        if (!c.inBox) EXPECT_LT(Apart(Ball(pc), before), 1e-3) << "refused: the ball stays";
    }
    // Dragged on the tee the golfer takes its ball along, inside the box only.
    {
        const APosition before = Ball(pc);
        ASSERT_TRUE(pc.MoveBodyRight(18.0f, pc.GetPlayer()->AimAngle()));
        EXPECT_NEAR(Apart(Ball(pc), before), 18.0, 0.05);
        EXPECT_LT(Apart(Body(pc), Ball(pc)), 1e-3) << "still at its ball";
        EXPECT_FALSE(pc.MoveBodyRight(30 * 36.0f, pc.GetPlayer()->AimAngle())) << "out of the tee box";
        // The refused drag of 30 yards must not move the ball even part of the way; it is still
        // within the 18 inches of the accepted one.
        EXPECT_LT(Apart(Ball(pc), before), 18.1);
    }
    // Teed a yard to the left: the golfer walks there and plays from there.
    APosition spot = along(0, -36);
    // The ball is teed first and the golfer sent after it. The second call starts a walk and does
    // not place the golfer, hence the frames run before its position is checked.
    ASSERT_EQ(pc.MoveBallPosition(&spot), 1);
    ASSERT_EQ(pc.MoveToPosition(&spot), 1);
    EXPECT_TRUE(pc.IsBodyMoving());
    WalkFrames(pc);
    EXPECT_LT(Apart(Body(pc), spot), 1.0);
    EXPECT_TRUE(pc.GetPlayer()->IsBallOnTee());
    ASSERT_NO_FATAL_FAILURE(Drive(0));
    const golfsim::play::Golfer* rg = Game()->GetRound()->GetGolfer(0);
    EXPECT_LT(std::hypot(rg->lastShot.from.x - spot.x, rg->lastShot.from.z - spot.z), 1e-3);
    // Once played from the tee nothing is teed again.
    APosition back = tee;
    EXPECT_FALSE(pc.MoveInTeeZone(back.x, back.z));
    EXPECT_EQ(pc.MoveBallPosition(&back), 0);
    // Bad points are refused.
    APosition bad(NAN, 0.0f, 0.0f);
    EXPECT_FALSE(pc.MoveInTeeZone(NAN, 0.0f));
    EXPECT_EQ(pc.MoveBallPosition(&bad), 0);
    EXPECT_EQ(pc.MoveToPosition(&bad), 0);
    EXPECT_EQ(pc.MoveBallPosition(nullptr), 0);
}

TEST_F(GolferWorld, DragStepsMoveTheGolferByHandWithinReach) {
    AddComputer("Moreau");
    ASSERT_NO_FATAL_FAILURE(Start(true));
    PlayerCommand pc = Select(0);
    // Off the tee: the golfer is moved without its ball.
    ASSERT_NO_FATAL_FAILURE(PlayTurn(0));
    // The walk has to end first, or it would go on moving the golfer while the steps are measured.
    WalkFrames(pc);
    pc.StartTurn();
    const APosition ball = Ball(pc);
    const float aim = pc.GetPlayer()->AimAngle();
    struct Step {
        bool (PlayerCommand::*move)(float, float);
        float forward, right;  // the expected move along and across the aim
    };
    // Opposite pairs of equal length, so the four steps bring the golfer back to where it began
    // and the reach checks below start from its ball.
    const Step steps[] = {
        {&PlayerCommand::MoveBodyForward, 10, 0},
        {&PlayerCommand::MoveBodyRight, 0, 10},
        {&PlayerCommand::MoveBodyBackward, -10, 0},
        {&PlayerCommand::MoveBodyLeft, 0, -10},
    };
    for (const Step& s : steps) {
        const APosition before = Body(pc);
        ASSERT_TRUE((pc.*s.move)(10.0f, aim));
        const APosition after = Body(pc);
        const double dx = after.x - before.x, dz = after.z - before.z;
        // Projects the move on the aim: forward is (sin, cos) and right is (cos, -sin) in x and z.
        // With an aim of 0, a forward step of 10 changes z by 10 and gives 10 here and 0 below.
        EXPECT_NEAR(dx * std::sin(aim) + dz * std::cos(aim), s.forward, 1e-2);
        EXPECT_NEAR(dx * std::cos(aim) - dz * std::sin(aim), s.right, 1e-2);
    }
    EXPECT_FALSE(pc.MoveBodyForward(0.0f, aim)) << "no step";
    EXPECT_FALSE(pc.MoveBodyForward(-5.0f, aim));
    EXPECT_FALSE(pc.MoveBodyForward(NAN, aim));
    EXPECT_FALSE(pc.MoveBodyRight(static_cast<float>(EngineGame::kHandReach) + 100.0f, aim)) << "out of reach";
    // Moved by hand, the golfer stays put through the frames.
    ASSERT_TRUE(pc.MoveBodyRight(50.0f, aim));
    const APosition placed = Body(pc);
    // Each frame could pull the golfer back to its ball; five of them must leave it where the hand
    // put it.
    for (int i = 0; i < 5; ++i) {
        platform::AdvanceFrame();
        game.PlayHole();
    }
    EXPECT_LT(Apart(Body(pc), placed), 1e-3);
    EXPECT_GT(Apart(Body(pc), ball), 40.0);
    // Sent back to the ball (a point beside it), it addresses the ball again.
    Position near(ball.x + 10.0f, ball.y, ball.z);
    pc.MoveBodyDirect(&near);
    EXPECT_LT(Apart(Body(pc), ball), 1e-3);
    EXPECT_EQ(pc.AllowMoveToBall(), 1);
    // Put aside by hand, the golfer steps back to its ball to swing.
    ASSERT_TRUE(pc.MoveBodyRight(50.0f, aim));
    ASSERT_TRUE(pc.Swing(nullptr));
    EXPECT_LT(Apart(Body(pc), ball), 1e-3);
}

TEST_F(GolferWorld, RemoteSwingWaitsWhileTheGolferIsOnItsWayThere) {
    AddComputer("Moreau");
    ASSERT_NO_FATAL_FAILURE(Start(true));
    PlayerCommand pc = Select(0);
    ASSERT_NO_FATAL_FAILURE(PlayTurn(0));
    Position ball(Ball(pc).x, Ball(pc).y, Ball(pc).z);
    // The next check has meaning only during the walk. The same point answers yes on the way and
    // no after arrival, so it is the walk's target that is asked about, not where the golfer
    // stands.
    ASSERT_TRUE(pc.IsBodyMoving());
    EXPECT_TRUE(pc.IsPlayerLocation(&ball)) << "on its way to that ball";
    Position elsewhere(ball.x + 500.0f, ball.y, ball.z);
    EXPECT_FALSE(pc.IsPlayerLocation(&elsewhere));
    WalkFrames(pc);
    EXPECT_FALSE(pc.IsPlayerLocation(&ball)) << "arrived";
    EXPECT_FALSE(pc.IsPlayerLocation(nullptr));
}

TEST_F(GolferWorld, IdealPositionLiesOnTheGroundAndRefusesWater) {
    AddHuman("Tester");
    ASSERT_NO_FATAL_FAILURE(Start(true));
    PlayerCommand pc = Select(0);
    APosition at = Ball(pc);
    // Lifted well off the ground, so the check on height passes only if the call writes the
    // ground's height back into the point.
    at.y += 500.0f;
    EXPECT_EQ(pc.CalculateIdealPosition(&at), 1);
    EXPECT_NEAR(at.y, Ball(pc).y, 2.0f);
    APosition far(1.0e7f, 0.0f, 1.0e7f);
    EXPECT_EQ(pc.CalculateIdealPosition(&far), 0) << "off the hole";
    EXPECT_EQ(pc.CalculateIdealPosition(nullptr), 0);
}

TEST_F(GolferWorld, UpdateBodyPositionMovesOnlyTheGolfer) {
    AddHuman("Tester");
    ASSERT_NO_FATAL_FAILURE(Start(true));
    PlayerCommand pc = Select(0);
    CPlayer* golfer = pc.GetPlayer();
    const APosition ball = Ball(pc);
    // A relief sets the ball in the record first; the golfer goes there.
    Position relief(ball.x + 300.0f, ball.y, ball.z + 900.0f);
    // The order matters: this changes the ball in the player's record, and the body update after
    // it must leave that alone. The ball in the game's round stays where it was, which the later
    // check beside it relies on.
    golfer->UpdateBallPosition(&relief);
    golfer->UpdateBodyPosition(&relief, false, true, true);
    const APosition there = PointOf(&relief);
    EXPECT_LT(Apart(PointOf(golfer->GetBodyPosition()), there), 1e-3);
    EXPECT_LT(Apart(PointOf(golfer->GetBallPosition()), there), 1e-3) << "the record's ball is left as set";
    EXPECT_LT(Apart(PointOf(&golfer->waitPosition), there), 1e-3);
    // A point beside the golfer's ball in its game: it addresses the ball.
    Position beside(ball.x + 20.0f, ball.y, ball.z);
    // The golfer ends at the ball of its game, not at the relief spot set in the record above and
    // not at the point given 20 inches off.
    golfer->UpdateBodyPosition(&beside, false, false, true);
    EXPECT_LT(Apart(PointOf(golfer->GetBodyPosition()), ball), 1e-3);
    Position bad(NAN, 0.0f, 0.0f);
    golfer->UpdateBodyPosition(&bad, false, false, true);
    golfer->UpdateBodyPosition(nullptr, false, false, true);
    EXPECT_LT(Apart(PointOf(golfer->GetBodyPosition()), ball), 1e-3) << "refused";
}

// ---- a team's balls ----

TEST_F(GolferWorld, TheTeamsChoiceLiftsItsOtherBallsAndMarksTheChosenOne) {
    settings->TypeOfPlay(11);  // scramble
    // Locals of the test, so they outlive the whole game played here but not the fixture. The
    // person is added first and becomes golfer 0, its teammate golfer 1, which the indices below
    // rely on.
    CTeam blue(1), red(2);
    AddHuman("Tester")->SetTeam(&blue);
    AddComputer("Moreau")->SetTeam(&blue);
    AddComputer("Hartley")->SetTeam(&red);
    AddComputer("Lindqvist")->SetTeam(&red);
    ASSERT_NO_FATAL_FAILURE(Start(true));
    EngineGame* g = Game();
    // Both blue members drive, the second a shorter one.
    for (int stroke = 0; stroke < 8 && !g->IsTeamChoiceOpen(0); ++stroke) {
        const int next = g->GetRound()->NextToPlay();
        ASSERT_GE(next, 0);
        // The blue golfers are driven by hand with different power, so their balls come to rest
        // apart. Otherwise the last check, that both balls lie on one spot, would prove nothing.
        if (g->TeamOf(next) == 0)
            ASSERT_NO_FATAL_FAILURE(Drive(next, next == 0 ? 1.0 : 0.7));
        else
            ASSERT_TRUE(g->PlayUnseenTurn(next));
        // A drive played by hand changes the round alone; this brings the golfer's ball object and
        // figure in line with it.
        g->SyncPlayer(next);
    }
    ASSERT_TRUE(g->IsTeamChoiceOpen(0)) << "the team with a person waits for its choice";
    CGolfBall* mine = golfers[0]->GetGolfBall();
    CGolfBall* mate = golfers[1]->GetGolfBall();
    // The choice screen marks every listed ball.
    mine->MarkBall(true);
    mate->MarkBall(true);
    g->UpdateScene();
    const size_t markers = kernel.CameraManager()->GetScene().markers.size();
    EXPECT_GE(markers, 2u) << "marked balls show their markers";
    PlayerCommand pc = Select(0);
    EXPECT_FALSE(pc.IsShotSelected());
    pc.SelectShot(1);  // the packet names the teammate's ball
    EXPECT_FALSE(g->IsTeamChoiceOpen(0));
    EXPECT_TRUE(mate->BallShown()) << "the chosen ball is played";
    EXPECT_FALSE(mate->IsMarked());
    EXPECT_FALSE(mine->BallInPlay()) << "the other ball is lifted";
    // The choice is made through golfer 0's command but is recorded for the owner of the chosen
    // ball, so it is golfer 1 who has the selected shot.
    PlayerCommand chosen = Select(1);
    EXPECT_TRUE(chosen.IsShotSelected());
    EXPECT_FALSE(pc.IsShotSelected());
    // The lifted ball comes back when its golfer plays from the chosen spot.
    const int next = g->GetRound()->NextToPlay();
    // Which golfer plays next from the chosen spot is up to the round, so the lifted ball's return
    // is checked only when its owner is due.
    if (next == 0) {
        pc.StartTurn();
        EXPECT_TRUE(mine->BallShown());
        const Position a = mine->GetPosition(), b = mate->GetPosition();
        EXPECT_LT(Apart(PointOf(&a), PointOf(&b)), 1e-3);
    }
}

}  // namespace
