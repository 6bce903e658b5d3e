// Replays of kept shots and the practice retakes, through the player
// commands as the program calls them, on the demo course; and the kept
// shot's record in replay files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/CameraCommand.h"
#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/BackgroundFrame.h"
#include "engine/CameraPath.h"
#include "engine/CourseEffects.h"
#include "engine/GameCommand.h"
#include "engine/GameManager.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "engine/PlayerReference.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/Replay.h"
#include "libs/golfsim/play/Round.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/platform.h"
#include "tests/support/ClickScript.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

using golfsim::play::KeptShot;
using golfsim::play::ReplayPlayback;
using golfsim::play::ReplayStore;
using golfsim::play::Vec3;

namespace {

// Builds a made-up shot whose trail runs straight down z, one point every step units, while the
// height cycles 0, 10 ... 60 and starts over. Shot(1, 50) therefore ends at z = 49 * 36 = 1764.
// With points = 0 the trail is empty, which the tests below use as the shot with nothing to
// replay.
KeptShot Shot(int hole, int points, double step = 36.0) {
    KeptShot s;
    s.hole = hole;
    s.club = 1;
    s.aim = 0.25f;
    s.from = Vec3{0, 0, 0};
    for (int i = 0; i < points; ++i) s.trail.push_back(Vec3{0, 10.0 * (i % 7), step * i});
    // back() on an empty vector is undefined, so a shot without points ends where it began.
    s.to = s.trail.empty() ? s.from : s.trail.back();
    s.toLie = LIE_FAIRWAY;
    return s;
}

TEST(ReplayStore, KeepsEachGolfersLatestShotsWithinItsBound) {
    ReplayStore store;
    EXPECT_EQ(store.Last(0), nullptr);
    EXPECT_FALSE(store.Keep(0, Shot(1, 0))) << "a missed ball has no flight to keep";
    EXPECT_FALSE(store.Keep(-1, Shot(1, 5)));
    // Five shots more than the bound are kept, each with its own hole number, so the oldest five
    // must give way. Last then has to report hole kPerGolfer + 5, while Count stays at kPerGolfer.
    for (int n = 1; n <= static_cast<int>(ReplayStore::kPerGolfer) + 5; ++n) ASSERT_TRUE(store.Keep(2, Shot(n, 3)));
    EXPECT_EQ(store.Count(2), static_cast<int>(ReplayStore::kPerGolfer));
    ASSERT_NE(store.Last(2), nullptr);
    EXPECT_EQ(store.Last(2)->hole, static_cast<int>(ReplayStore::kPerGolfer) + 5) << "the latest is kept";
    EXPECT_EQ(store.Last(0), nullptr) << "another golfer's shots are its own";
    // A golfer for whom nothing was ever kept counts as zero shots; asking is not an error.
    EXPECT_EQ(store.Count(7), 0);
}

TEST(ReplayPlayback, TheBallFollowsTheTrailOverTheClockThenRests) {
    const KeptShot shot = Shot(1, 50);
    ReplayPlayback play;
    EXPECT_FALSE(play.Start(Shot(1, 0), 1000)) << "nothing to play";
    EXPECT_FALSE(play.Active());
    ASSERT_TRUE(play.Start(shot, 1000));
    struct Case {
        DWORD at;
        size_t point;
        bool flying;
    };
    // The trail is played at one point per 10 ms from the start time, rounded down: 255 ms after
    // the start is point 25. Fifty points last 500 ms. At exactly 500 the index would be 50, one
    // past the end, so the ball is held on point 49 and no longer counts as flying.
    const Case cases[] = {
        {1000, 0, true},
        {1000 + 9, 0, true},
        {1000 + 10, 1, true},
        {1000 + 255, 25, true},
        {1000 + 499, 49, true},
        {1000 + 500, 49, false},
        {1000 + 90000, 49, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // PointsShown is a count that includes the point the ball is on, hence one more than the
        // index.
        EXPECT_EQ(play.PointsShown(c.at), c.point + 1);
        EXPECT_DOUBLE_EQ(play.BallAt(c.at).z, shot.trail[c.point].z);
        EXPECT_EQ(play.Flying(c.at), c.flying);
    }
    play.Finish();
    EXPECT_FALSE(play.Active());
    // The table above has the ball flying at 1000, so this false can come only from Finish, not
    // from the clock.
    EXPECT_FALSE(play.Flying(1000)) << "a finished replay flies no more";
}

TEST(ReplayFile, AKeptShotReadsBackAsWritten) {
    // The last point lies at 299 * 12.5 = 3737.5, which a float holds exactly. The coordinates are
    // doubles in memory and are compared as floats, the precision the record keeps.
    const KeptShot shot = Shot(7, 300, 12.5);
    const std::vector<uint8_t> bytes = golfsim::play::replayfile::Encode(3, shot);
    int player = -1;
    KeptShot back;
    ASSERT_TRUE(golfsim::play::replayfile::Decode(bytes.data(), bytes.size(), &player, &back));
    EXPECT_EQ(player, 3);
    EXPECT_EQ(back.hole, 7);
    EXPECT_EQ(back.club, shot.club);
    EXPECT_FLOAT_EQ(back.aim, shot.aim);
    EXPECT_EQ(back.toLie, shot.toLie);
    ASSERT_EQ(back.trail.size(), shot.trail.size());
    for (size_t i = 0; i < shot.trail.size(); ++i) EXPECT_FLOAT_EQ(back.trail[i].z, shot.trail[i].z) << i;
    EXPECT_FLOAT_EQ(back.to.z, shot.to.z);
}

// Every damaged record is refused whole; nothing is read past its end.
TEST(ReplayFile, DamagedRecordsAreRefused) {
    // The undamaged record has four trail points; the cases below each spoil one thing in a copy
    // of it.
    const std::vector<uint8_t> good = golfsim::play::replayfile::Encode(1, Shot(2, 4));
    // Takes the bytes by value, so the good record is never altered and each case carries a single
    // fault. The value goes in low byte first, as the record stores it: 64 becomes 40 00 00 00 in
    // hex.
    auto put32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    auto put8 = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    // The bit pattern of a quiet NaN in a 32-bit float.
    const uint32_t nan = 0x7FC00000u;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // The offsets patched here follow the record's layout: version at 0, golfer at 2, hole at 6,
    // club at 10, aim at 14, start at 18 and the number of trail points at 46. A change to the
    // layout in Encode must be carried over here, or a case would damage another field than the
    // one it names. The start value 0x7F000000 is a finite float of about 1.7e38, so it takes a
    // range check, not just a check for NaN or infinity, to refuse it.
    const Case cases[] = {
        {"empty", {}},
        {"cut in the fixed part", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in the trail", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"a byte too many", longer},
        {"another version", put8(good, 0, 2)},
        {"a golfer out of range", put32(good, 2, 64)},
        {"hole 0", put32(good, 6, 0)},
        {"a club past the bag", put32(good, 10, 45)},
        {"an aim that is not a number", put32(good, 14, nan)},
        {"a start out of reach", put32(good, 18, 0x7F000000u)},
        {"no trail points", put32(good, 46, 0)},
        {"more points than the bound", put32(good, 46, golfsim::play::replayfile::kMaxTrailPoints + 1)},
        {"more points than the bytes", put32(good, 46, 5)},
    };
    for (const Case& c : cases) {
        // Marker values that differ from what the record holds (golfer 1, hole 2). A refused
        // record must leave both outputs untouched, so that a caller never sees a half-read shot.
        int player = 9;
        KeptShot back = Shot(5, 1);
        EXPECT_FALSE(golfsim::play::replayfile::Decode(c.bytes.data(), c.bytes.size(), &player, &back)) << c.what;
        EXPECT_EQ(player, 9) << c.what;
        EXPECT_EQ(back.hole, 5) << c.what;
    }
}

constexpr DWORD kReplayFrameMs = 10;

// Boots an engine with the demo course for each test and offers the steps the tests share: add a
// golfer, start the game, play one shot to rest. The usual order is AddHuman, then any changes to
// the settings, then Start, then PlayShot. The settings pointer comes from BootEngine and is not
// deleted here.
class ReplayWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, kReplayFrameMs, 1, 2);
        ASSERT_NE(settings, nullptr);
        // No ball is given by default; the tests that need a given ball raise the distance
        // themselves.
        settings->GimmieDistance(0);
        testsupport::LoadDemoCourse(kernel, settings);
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        // The fixed step and the event queue belong to the platform, not to this fixture, so they
        // are put back for the tests that run afterwards.
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    // Must come before Start, which selects golfer 0 of the new game: with a single golfer added,
    // that is this one.
    CPlayer* AddHuman() {
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Tester");
        settings->GetSelectedPlayers()->Add(ref);
        return ref->GetPlayer();
    }

    // Pairing 0's game started on its first hole, the human's turn begun.
    int Start(CGameCommand& game, PlayerCommand& pc) {
        // The calls build on each other: Create gives the id that Select needs, and a turn can
        // begin only once the hole is started and the golfer selected. The checks are EXPECT
        // because gtest's ASSERT macros return without a value and so cannot be used in a function
        // that returns an int.
        const int id = game.Create(0);
        EXPECT_GE(id, 0);
        EXPECT_EQ(game.StartGame(nullptr), 1);
        EXPECT_EQ(game.StartHole(), 1);
        EXPECT_TRUE(pc.Select(id, 0));
        pc.StartTurn();
        return id;
    }

    // A full meter swing, flown to rest; the turn stays open (post-shot).
    void PlayShot(CGameCommand& game, PlayerCommand& pc) {
        // Three scripted clicks work the swing meter. A failed ASSERT in here leaves only this
        // helper, not the test that called it, so callers check HasFatalFailure right after.
        testsupport::ClickScript script;
        SwingCallback cb;
        script.Arm({100, 1090, 2080});
        ASSERT_TRUE(pc.Swing(&cb));
        // Both calls are needed on each frame: AdvanceFrame moves the platform on and PlayHole
        // lets the game act on it. The bound of 3000 frames keeps a ball that never comes to rest
        // from hanging the test.
        for (int i = 0; i < 3000 && pc.IsBallInFlight(); ++i) {
            platform::AdvanceFrame();
            game.PlayHole();
        }
        ASSERT_EQ(pc.EndTurn(), 1);
        ASSERT_EQ(pc.SetPostshot(), 1);
    }

    // The golfer's own ball as the game holds it. During a replay this is not the ball in Scene(),
    // which is the one being drawn; several tests compare the two.
    APosition Ball(PlayerCommand& pc) {
        APosition at;
        EXPECT_EQ(pc.GetBallPosition(at), 1);
        return at;
    }

    // Returns a reference to the camera manager's scene, so tests call it afresh after each frame
    // rather than keep a copy.
    const golfsim::view::Scene& Scene() { return kernel.CameraManager()->GetScene(); }

    // Swing wants an object to report to; the tests poll IsBallInFlight instead, so nothing is
    // done with the messages.
    struct SwingCallback : SwingMessageCallBackC {
        void OnSwingMessage() override {}
    };

    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
};

// Distance over the ground, leaving out the height y, so a ball in the air is measured by the spot
// below it. Distances are in inches: 36.0 in the checks is one yard, 12.0 a foot.
double GroundApart(const APosition& a, const APosition& b) { return std::hypot(a.x - b.x, a.z - b.z); }
double GroundApart(const golfsim::view::Vec3& a, const APosition& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A golfer on screen walks to its ball at the start of its turn.
bool WalkToBall(PlayerCommand& pc, CGameCommand& game) {
    // Gives up after 1000 frames and then returns false, so callers must check the result.
    for (int frame = 0; frame < 1000 && !pc.AtBallPosition(); ++frame) {
        platform::AdvanceFrame();
        game.PlayHole();
    }
    return pc.AtBallPosition();
}

// The last shot is played again in the course view: the ball flies along
// the kept flight from where it was struck while the swing counts as in
// progress, then the view shows the game as it stands and play goes on.
TEST_F(ReplayWorld, TheLastShotIsPlayedAgainAndPlayGoesOn) {
    ASSERT_NE(AddHuman(), nullptr);
    settings->SetReplayCamera(28222);
    CGameCommand game;
    PlayerCommand pc;
    const int id = Start(game, pc);
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    camera.SelectGame(id);
    // SetupReplayShot tells whether there is something to replay: null without a kept shot, the
    // golfer once there is one.
    EXPECT_EQ(pc.SetupReplayShot(), nullptr) << "no shot kept yet";
    pc.ReplayShot();
    EXPECT_FALSE(pc.IsSwingInProgress()) << "nothing to replay";

    const APosition tee = Ball(pc);
    PlayShot(game, pc);
    ASSERT_FALSE(HasFatalFailure());
    const APosition rest = Ball(pc);
    // The shot must go well over 100 yards, so that the checks against tee and rest, with margins
    // of a yard or less, cannot mistake one for the other.
    ASSERT_GT(GroundApart(tee, rest), 100 * 36.0);
    EXPECT_EQ(pc.SetupReplayShot(), pc.GetPlayer());

    pc.ReplayShot();
    EXPECT_TRUE(pc.IsSwingInProgress());
    EXPECT_FALSE(pc.IsGone()) << "nobody plays while a replay is shown";
    ASSERT_EQ(Scene().balls.size(), 1u);
    EXPECT_LT(GroundApart(Scene().balls[0], tee), 36.0) << "the replay starts where the shot was struck";
    double farthest = 0;
    int frames = 0;
    for (; frames < 3000 && pc.IsSwingInProgress(); ++frames) {
        platform::AdvanceFrame();
        game.PlayHole();
        // The largest distance is gathered frame by frame, which shows that the drawn ball really
        // travelled and did not just sit at the tee until the time ran out.
        farthest = std::max(farthest, GroundApart(Scene().balls[0], tee));
        EXPECT_LT(GroundApart(Ball(pc), rest), 1.0) << "the golfer's own ball stays at rest";
    }
    EXPECT_GT(frames, 100) << "the flight takes its time";
    EXPECT_GT(farthest, 0.9 * GroundApart(rest, tee));
    EXPECT_FALSE(Scene().trail.empty()) << "the flight's trail is drawn";
    ASSERT_NE(camera.GetCamera(), nullptr);
    EXPECT_GT(camera.GetCamera()->letterBox, 0.0f) << "a replay is framed";

    // The replay's end is a separate step: the swing may have stopped counting as in progress, but
    // it is ReplayFinish that puts the ball at rest back into the scene and lets play go on.
    pc.ReplayFinish();
    EXPECT_FALSE(pc.IsSwingInProgress());
    EXPECT_TRUE(pc.IsTurnFinished()) << "the replay closed the post-shot phase";
    EXPECT_TRUE(pc.IsGone()) << "play goes on";
    ASSERT_EQ(Scene().balls.size(), 1u);
    EXPECT_LT(GroundApart(Scene().balls[0], rest), 1.0);
    EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), 1) << "a replay changes no score";
    // The turn of the replayed shot is closed before the next one starts; the golfer then has to
    // walk from the tee to the ball, which takes frames.
    pc.FinishTurn();
    pc.StartTurn();
    EXPECT_TRUE(WalkToBall(pc, game)) << "the next shot is played from where the ball lies";
    EXPECT_LT(GroundApart(Ball(pc), rest), 1.0);
}

// The hole-end pause offers the Replay menu: the last shot of the hole just
// finished flies again on that hole, the scene kept up by the replay itself
// (no hole is being played), and the next hole starts as usual.
TEST_F(ReplayWorld, TheHoleJustFinishedIsReplayedBetweenHoles) {
    AddHuman();
    settings->GameType(PLAYGOLF_PRACTICE);
    // Replaces the 0 from SetUp, so that TakeGimmie accepts the ball placed a yard from the pin
    // below.
    settings->GimmieDistance(200);
    CGameCommand game;
    PlayerCommand pc;
    const int id = Start(game, pc);
    CCameraCommand camera;
    ASSERT_TRUE(camera.Create(new BackgroundFrame));
    camera.SelectGame(id);
    const APosition tee = Ball(pc);
    PlayShot(game, pc);
    ASSERT_FALSE(HasFatalFailure());
    const APosition rest = Ball(pc);
    // The ball put beside the pin (practice), where it is given.
    const Vec3 pin = CGameManager::GameById(id)->GetRound()->Pin();
    Position near(static_cast<float>(pin.x), static_cast<float>(pin.y), static_cast<float>(pin.z - 36.0));
    pc.FollowLastShot(near);
    ASSERT_TRUE(pc.TakeGimmie());
    pc.FinishTurn();
    EXPECT_EQ(game.PlayHole(), 1) << "practice: a holed ball waits for the person to go on";
    // The hole finished as a round's hole is.
    ASSERT_EQ(game.FinishHole(), 1);
    ASSERT_EQ(game.GetHoleNumber(), 2);

    pc.ReplayShot();
    ASSERT_TRUE(pc.IsSwingInProgress());
    EXPECT_EQ(Scene().hole, 1) << "the finished hole is shown";
    ASSERT_EQ(Scene().balls.size(), 1u);
    double farthest = 0;
    for (int i = 0; i < 3000 && pc.IsSwingInProgress(); ++i) {
        platform::AdvanceFrame();  // no PlayHole between holes
        farthest = std::max(farthest, GroundApart(Scene().balls[0], tee));
    }
    // The ball was since moved beside the pin and given, but neither is a flight. The last shot
    // kept is still the drive, so the farthest point matches its length to within a yard.
    EXPECT_NEAR(farthest, GroundApart(rest, tee), 36.0) << "the drive flew again";
    pc.ReplayFinish();
    EXPECT_EQ(game.StartHole(), 1);
    EXPECT_EQ(Scene().hole, 2) << "then the next hole";
}

// Practice goes to any hole of the course, whatever the settings' holes
// (the practice toolbar offers all 18): it starts on the settings' first
// hole, and a holed ball keeps the hole in play until the person goes on.
TEST_F(ReplayWorld, PracticeStartsOnTheFirstHoleAndGoesToAnyHole) {
    AddHuman();
    settings->GameType(PLAYGOLF_PRACTICE);
    // First and last are the same hole, so each hole visited in the loop below lies outside the
    // range of the settings.
    settings->FirstHoleNumber(3);
    settings->LastHoleNumber(3);
    settings->GimmieDistance(200);
    CGameCommand game;
    PlayerCommand pc;
    const int id = Start(game, pc);
    EXPECT_EQ(game.GetHoleNumber(), 3);
    const Vec3 pin = CGameManager::GameById(id)->GetRound()->Pin();
    Position near(static_cast<float>(pin.x), static_cast<float>(pin.y), static_cast<float>(pin.z - 36.0));
    pc.FollowLastShot(near);
    ASSERT_TRUE(pc.TakeGimmie());
    pc.FinishTurn();
    EXPECT_EQ(game.PlayHole(), 1) << "the holed ball waits";
    EXPECT_FALSE(game.IsEndOfRound());
    for (int hole : {4, 1, 18}) {
        // SetHoleNumber counts from 0 and GetHoleNumber from 1: for hole 4 the argument is 3. The
        // number changes at once, and StartHole then brings the ground and the scene along.
        game.SetHoleNumber(hole - 1, true);
        EXPECT_EQ(game.GetHoleNumber(), hole);
        EXPECT_EQ(game.StartHole(), 1) << hole;
        EXPECT_EQ(Scene().hole, hole);
    }
}

// A practice game set to a practice area starts there: the ball on the
// area's spot with the ground's own lie (teed up only on the range's tee
// box), the flag at its pin; from there it goes to the course's holes as
// before. Another kind of game keeps to the course's 18 holes.
TEST_F(ReplayWorld, PracticeStartsOnTheChosenPracticeArea) {
    CCourse* course = kernel.CourseManager()->GetCourse();
    ASSERT_NE(course, nullptr);
    struct Case {
        int area;
        uint32_t lie;
        bool onTee;
    };
    // The practice areas are numbered on from the course's 18 holes. Only 19 expects the ball teed
    // up.
    const Case cases[] = {{19, LIE_TEE_BOX, true}, {20, LIE_FAIRWAY, false}, {21, LIE_GREEN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("area " + std::to_string(c.area));
        // The rounds of this loop share one kernel and one settings object, so the previous game
        // and its golfer are removed before the next are made.
        kernel.GameManager()->Clear();
        settings->FlushSelectedPlayers();
        AddHuman();
        settings->GameType(PLAYGOLF_PRACTICE);
        settings->PracticeHole(c.area);
        CGameCommand game;
        PlayerCommand pc;
        const int id = Start(game, pc);
        EXPECT_EQ(game.GetHoleNumber(), c.area);
        EXPECT_EQ(Scene().hole, c.area);
        ASSERT_NE(course->CurrentHole(), nullptr);
        EXPECT_EQ(course->CurrentHole()->GetHoleNumber(), c.area) << "the ground of the area";
        const coursestore::HoleDef* def = course->Hole(c.area)->Def();
        ASSERT_NE(def, nullptr);
        // An area's spot is its first tee and its flag the first pin, whereas on a real hole,
        // further down, the tee is the one chosen in the round's settings.
        EXPECT_LT(GroundApart(Ball(pc), def->tees[0]), 36.0) << "the ball on the area's spot";
        const golfsim::play::Round* round = CGameManager::GameById(id)->GetRound();
        // The lie is a set of bits, so it is tested with a mask: on area 19 the ball has both
        // LIE_TEE_BOX and LIE_ON_TEE.
        EXPECT_TRUE(round->GetGolfer(0)->lie & c.lie);
        EXPECT_EQ((round->GetGolfer(0)->lie & LIE_ON_TEE) != 0, c.onTee);
        EXPECT_EQ(pc.GetPlayer()->GetBallPosition()->IsThis(c.lie), true);
        EXPECT_LT(std::hypot(round->Pin().x - def->pins[0].x, round->Pin().z - def->pins[0].z), 1.0);

        game.SetHoleNumber(1 - 1, true);
        ASSERT_EQ(game.StartHole(), 1);
        EXPECT_EQ(game.GetHoleNumber(), 1);
        EXPECT_EQ(course->CurrentHole()->GetHoleNumber(), 1);
        pc.StartTurn();
        EXPECT_LT(GroundApart(Ball(pc), course->Hole(1)->Def()->tees[round->Settings().tee]), 36.0);
        EXPECT_TRUE(round->GetGolfer(0)->lie & LIE_ON_TEE);
    }

    kernel.GameManager()->Clear();
    settings->FlushSelectedPlayers();
    AddHuman();
    settings->GameType(PLAYGOLF_STANDARD);
    // The same setting as in the first case above, but in a standard game, where it must have no
    // effect.
    settings->PracticeHole(19);
    CGameCommand game;
    PlayerCommand pc;
    const int id = Start(game, pc);
    EXPECT_EQ(game.GetHoleNumber(), 1);
    EXPECT_EQ(CGameManager::GameById(id)->GetRound()->Course().holes.size(), 18u);
    // Index 18 would be the first area; the request is ignored and the game stays on hole 1.
    game.SetHoleNumber(19 - 1, true);
    EXPECT_EQ(game.GetHoleNumber(), 1) << "no practice area in a round";
}

// Practice: "take another" puts the ball back where it was struck without
// counting the shot or a mulligan, once per shot; a standard game has no
// such retake.
TEST_F(ReplayWorld, TakeAnotherShotPutsTheBallBackUncounted) {
    CPlayer* human = AddHuman();
    settings->GameType(PLAYGOLF_PRACTICE);
    CGameCommand game;
    PlayerCommand pc;
    Start(game, pc);
    EXPECT_FALSE(pc.TakeAnotherShot()) << "no shot played yet";
    const APosition tee = Ball(pc);
    PlayShot(game, pc);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(GroundApart(tee, Ball(pc)), 100 * 36.0);

    // The shot is taken back in full: ball to the tee, stroke count to 0, no mulligan used. With
    // nothing left to undo, both a second call and TakeMulligan return false and the ball stays
    // put.
    ASSERT_TRUE(pc.TakeAnotherShot());
    EXPECT_LT(GroundApart(Ball(pc), tee), 1.0);
    EXPECT_EQ(human->GetStrokesThisHole(), 0);
    EXPECT_EQ(human->GetMulligansUsed(), 0) << "practice retakes are free";
    EXPECT_FALSE(pc.TakeAnotherShot()) << "one shot is taken back once";
    EXPECT_FALSE(pc.TakeMulligan()) << "the timed mulligan that follows takes nothing more back";
    EXPECT_LT(GroundApart(Ball(pc), tee), 1.0);
    EXPECT_TRUE(pc.IsGone()) << "the golfer plays it again";
    pc.StartTurn();
    // No frames are run before this check: after a retake the golfer is already at the ball and
    // does not have to walk.
    EXPECT_TRUE(pc.AtBallPosition());
    // Taking a shot back undoes its score and the ball's place but does not remove it from the
    // kept shots.
    EXPECT_NE(pc.SetupReplayShot(), nullptr) << "the retaken shot can still be replayed";
}

TEST_F(ReplayWorld, TakeAnotherShotIsPracticeOnly) {
    AddHuman();
    CGameCommand game;
    PlayerCommand pc;
    Start(game, pc);
    PlayShot(game, pc);
    ASSERT_FALSE(HasFatalFailure());
    const APosition rest = Ball(pc);
    EXPECT_FALSE(pc.TakeAnotherShot());
    // Ten yards off along z, far enough for the check below to notice if the ball were moved.
    Position elsewhere(rest.x, rest.y, rest.z + 360);
    pc.FollowLastShot(elsewhere);
    EXPECT_LT(GroundApart(Ball(pc), rest), 1.0) << "a standard game's ball is not moved";
    EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), 1);
}

// Practice: playing on from the rest spot keeps the shot and the next shot
// starts there, though the golfer set up there may still take the last shot
// again; spots off the course are refused.
TEST_F(ReplayWorld, FollowLastShotPlaysOnFromTheSpot) {
    CPlayer* human = AddHuman();
    settings->GameType(PLAYGOLF_PRACTICE);
    CGameCommand game;
    PlayerCommand pc;
    Start(game, pc);
    const APosition tee = Ball(pc);
    PlayShot(game, pc);
    ASSERT_FALSE(HasFatalFailure());
    const APosition rest = Ball(pc);

    // A million inches is nearly 28,000 yards, far beyond the ground of the course.
    Position offCourse(rest.x + 1.0e6f, rest.y, rest.z);
    pc.FollowLastShot(offCourse);
    EXPECT_LT(GroundApart(Ball(pc), rest), 1.0) << "a spot off the course is refused";
    // Comparisons with NaN are false, so a test for being below the minimum or above the maximum
    // would let it through; it has to be refused in its own right.
    Position notANumber(std::nanf(""), rest.y, rest.z);
    pc.FollowLastShot(notANumber);
    EXPECT_LT(GroundApart(Ball(pc), rest), 1.0);

    Position spot(rest.x, rest.y, rest.z);
    // Playing on from the very spot where the ball lies moves nothing, but it does end the turn
    // and lets the next one start.
    pc.FollowLastShot(spot);
    EXPECT_EQ(human->GetStrokesThisHole(), 1) << "the shot stands";
    EXPECT_TRUE(pc.IsTurnFinished()) << "the shot at rest is done with";
    pc.StartTurn();
    ASSERT_TRUE(WalkToBall(pc, game));
    EXPECT_LT(GroundApart(Ball(pc), rest), 1.0);

    // A spot moved to before the shot (the overhead map in practice).
    Position ahead(rest.x, rest.y, rest.z + 20 * 36.0f);
    pc.FollowLastShot(ahead);
    const APosition now = Ball(pc);
    // The spot 20 yards on may itself be refused, and then the ball stays where it was. If it
    // moved, it must have gone to the spot asked for; the golfer's place is checked in either
    // case.
    if (GroundApart(now, rest) > 1.0) EXPECT_NEAR(now.z, rest.z + 20 * 36.0, 1.0);
    APosition body;
    ASSERT_EQ(pc.GetBodyPosition(body), 1);
    EXPECT_LT(GroundApart(body, now), 3 * 36.0) << "the golfer stands at its ball";

    // Set up at the new spot, the golfer still takes the last shot again.
    ASSERT_TRUE(pc.TakeAnotherShot());
    EXPECT_LT(GroundApart(Ball(pc), tee), 1.0);
    EXPECT_EQ(human->GetStrokesThisHole(), 0);
    EXPECT_TRUE(pc.AtBallPosition()) << "ready at the returned ball";
    ASSERT_EQ(pc.GetBodyPosition(body), 1);
    EXPECT_LT(GroundApart(body, tee), 3 * 36.0);
    EXPECT_FALSE(pc.TakeAnotherShot()) << "once per shot";
}

// A replay file keeps the replay golfer's last shot. Read back into the
// engine's settings it is a loaded replay: the new game starts the shot's
// hole with the ball where it was struck, nobody plays, and the Replay menu
// plays the shot again. A saved game without a shot is no replay.
TEST_F(ReplayWorld, AReplayFileKeepsTheShotAndPlaysItBackInANewGame) {
    AddHuman();
    CGameCommand game;
    PlayerCommand pc;
    Start(game, pc);
    const APosition tee = Ball(pc);
    PlayShot(game, pc);
    ASSERT_FALSE(HasFatalFailure());
    const APosition rest = Ball(pc);
    // Chooses whose last shot SaveReplayFile writes.
    settings->SetReplayPlayerID(0);
    testing_support::TempDir dir;
    const std::string replay = dir.File("Best Shot.rpl"), saved = dir.File("Morning.kvs");
    ASSERT_TRUE(settings->SaveReplayFile(replay.c_str()));
    // Saved from the same game, with the shot still kept: what makes a file a replay is the way it
    // was saved, not what has been played.
    ASSERT_TRUE(settings->SaveToFile(saved.c_str(), false));

    // Both files are first read into separate settings, leaving the engine's own as they are until
    // the new game is made.
    CGameSettings plain;
    ASSERT_TRUE(plain.LoadFromFile(saved.c_str(), false));
    EXPECT_FALSE(plain.IsLoadedReplay());
    CGameSettings scratch;
    ASSERT_TRUE(scratch.LoadFromFile(replay.c_str(), false));
    EXPECT_TRUE(scratch.IsLoadedReplay());
    EXPECT_EQ(scratch.GetReplayPlayerID(), 0);

    // The file read into the engine's settings, a new game made.
    kernel.GameManager()->Clear();
    // Cleared so that the replay golfer has to come from the file, not from the value set above.
    settings->SetReplayPlayerID(-1);
    ASSERT_TRUE(settings->LoadFromFile(replay.c_str(), false));
    ASSERT_TRUE(settings->IsLoadedReplay());
    // Start is not used here: a loaded replay needs neither StartHole nor StartTurn, as StartGame
    // already leaves the ball at the kept shot's start.
    const int id = game.Create(0);
    ASSERT_GE(id, 0);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    PlayerCommand again;
    ASSERT_TRUE(again.Select(id, 0));
    ASSERT_EQ(again.SetupReplayShot(), again.GetPlayer());
    EXPECT_LT(GroundApart(Ball(again), tee), 1.0) << "the ball where the shot was struck";
    EXPECT_FALSE(again.IsGone()) << "a loaded replay is watched, not played";
    again.ReplayShot();
    EXPECT_TRUE(again.IsSwingInProgress());
    double farthest = 0;
    for (int i = 0; i < 3000 && again.IsSwingInProgress(); ++i) {
        platform::AdvanceFrame();
        game.PlayHole();
        farthest = std::max(farthest, GroundApart(Scene().balls[0], tee));
    }
    EXPECT_NEAR(farthest, GroundApart(rest, tee), 36.0) << "the kept flight was played";
    again.ReplayFinish();
    // The ball goes back to the tee, not to the end of the flight: in this game the shot was only
    // watched, never played. For the same reason there is no turn to finish.
    EXPECT_LT(GroundApart(Ball(again), tee), 1.0);
    EXPECT_FALSE(again.IsTurnFinished());

    // A damaged shot section leaves a plain game.
    std::vector<uint8_t> bytes;
    {
        FILE* f = std::fopen(replay.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // An int, because EOF has to remain distinct from the byte 0xFF.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    bytes[bytes.size() - 5] = 0xFF;  // a trail point no longer a finite number
    // The record stores floats low byte first, so the last two bytes of the file are the upper
    // half of its last number. FF 7F there sets all the exponent bits, which makes it NaN whatever
    // the lower two bytes are.
    bytes[bytes.size() - 2] = 0xFF;
    bytes[bytes.size() - 1] = 0x7F;
    ASSERT_TRUE(testing_support::WriteFile(dir.File("Damaged.rpl"), std::string(bytes.begin(), bytes.end())));
    CGameSettings damaged;
    ASSERT_TRUE(damaged.LoadFromFile(dir.File("Damaged.rpl").c_str(), false)) << "the settings still read";
    EXPECT_FALSE(damaged.IsLoadedReplay());
    // The engine's own settings still count as a loaded replay at this point; the mark is taken
    // off before the fixture tears down.
    settings->SetIsLoadedReplay(false);
}

// Practice goes to another hole mid-hole (the hole menu), the hole left
// unscored; a standard game only moves between holes.
TEST_F(ReplayWorld, PracticeGoesToAnotherHoleMidHole) {
    struct Case {
        int type;
        bool moves;
    };
    for (const Case c : {Case{PLAYGOLF_PRACTICE, true}, Case{PLAYGOLF_STANDARD, false}}) {
        SCOPED_TRACE(c.type);
        kernel.GameManager()->Clear();
        settings->FlushSelectedPlayers();
        CPlayer* human = AddHuman();
        settings->GameType(c.type);
        CGameCommand game;
        PlayerCommand pc;
        Start(game, pc);
        PlayShot(game, pc);
        ASSERT_FALSE(HasFatalFailure());
        game.SetHoleNumber(2 - 1, true);
        // In a standard game with the shot played and the hole open, StartHole returns 0 and both
        // the hole number and the stroke stay as they were.
        EXPECT_EQ(game.StartHole(), c.moves ? 1 : 0);
        EXPECT_EQ(game.GetHoleNumber(), c.moves ? 2 : 1);
        EXPECT_EQ(human->GetStrokesThisHole(), c.moves ? 0 : 1);
        if (!c.moves) continue;
        EXPECT_TRUE(pc.IsGone()) << "the golfer plays the new hole";
        pc.StartTurn();
        EXPECT_TRUE(pc.AtBallPosition());
        EXPECT_FALSE(pc.TakeAnotherShot()) << "nothing of the left hole to take back";
        // No shot has been played on hole 2, so this shows that leaving a hole does not depend on
        // one.
        game.SetHoleNumber(1 - 1, true);
        EXPECT_EQ(game.StartHole(), 1) << "and back, even before a shot";
        EXPECT_EQ(game.GetHoleNumber(), 1);
    }
}

TEST(AutoReplay, MemorableShotsAreTheHoledOnesFromAfarOrOffTheGreen) {
    using golfsim::play::ShotOutcome;
    struct Case {
        const char* what;
        ShotOutcome outcome;
        uint32_t fromLie;
        double fromPin;
        int penalty;
        bool memorable;
    };
    // Distances are in inches and the bound for putts includes 30 feet: 360 counts, 348 does not.
    // The bound applies only on the green, as the chip-in from 20 feet counts too. The 60-foot
    // putt shows that distance alone is not enough; the ball must be holed.
    const Case cases[] = {
        {"a chip-in", ShotOutcome::Holed, LIE_FRINGE, 20 * 12.0, 0, true},
        {"a hole in one", ShotOutcome::Holed, LIE_TEE_BOX | LIE_FAIRWAY, 160 * 36.0, 0, true},
        {"a putt holed from 30 feet", ShotOutcome::Holed, LIE_GREEN, 30 * 12.0, 0, true},
        {"a putt holed from 29 feet", ShotOutcome::Holed, LIE_GREEN, 29 * 12.0, 0, false},
        {"a long putt that stays out", ShotOutcome::Rest, LIE_GREEN, 60 * 12.0, 0, false},
        {"a drive at rest", ShotOutcome::Rest, LIE_TEE_BOX, 400 * 36.0, 0, false},
        {"into the water", ShotOutcome::Water, LIE_FAIRWAY, 150 * 36.0, 1, false},
        {"a whiff", ShotOutcome::Missed, LIE_ROUGH, 50 * 36.0, 0, false},
    };
    for (const Case& c : cases) {
        golfsim::play::ShotRecord shot;
        shot.outcome = c.outcome;
        shot.fromLie = c.fromLie;
        shot.fromPin = c.fromPin;
        shot.penalty = c.penalty;
        EXPECT_EQ(golfsim::play::IsMemorableShot(shot), c.memorable) << c.what;
    }
}

TEST(AutoReplay, AllowedOnlyForGamesPlayedHere) {
    struct Case {
        const char* what;
        std::function<void(CGameSettings&)> set;
        bool allowed;
    };
    // Each case changes one thing in a standard game, so a wrong answer points at that one
    // setting.
    const Case cases[] = {
        {"a standard game", [](CGameSettings&) {}, true},
        {"practice", [](CGameSettings& s) { s.GameType(PLAYGOLF_PRACTICE); }, true},
        {"a network game", [](CGameSettings& s) { s.GameType(PLAYGOLF_LAN); }, false},
        {"a loaded replay", [](CGameSettings& s) { s.SetIsLoadedReplay(true); }, false},
        {"a replay running", [](CGameSettings& s) { s.SetReplayRunning(true); }, false},
        {"a lesson", [](CGameSettings& s) { s.GameType(PLAYGOLF_LESSONS); }, false},
        {"Play Now", [](CGameSettings& s) { s.GameType(PLAYGOLF_PLAYNOW); }, false},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so that a mark set by one, such as a running replay,
        // cannot carry over to the next.
        CGameSettings s;
        s.GameType(PLAYGOLF_STANDARD);
        c.set(s);
        EXPECT_EQ(s.IsAutoReplayAllowed(), c.allowed) << c.what;
    }
}

}  // namespace
