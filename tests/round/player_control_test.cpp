// Player controls stepped frame by frame on the fixed-step clock over a real
// game (booted kernel, the demo course, golfers in pairing 0), with a session
// that records every packet handed to it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ClickScript.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"
#include "engine/AnimatedText.h"
#include "engine/RemoteMessage.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/CourseManager.h"
#include "engine/DebugLog.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/Clubs.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/play/MeterSwing.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "engine/AIAbility.h"
#include "round/ComputerPlayerControl.h"
#include "round/GameLevelShell.h"
#include "round/HumanPlayerControl.h"
#include "round/PeerPackets.h"
#include "engine/Course.h"
#include "round/RemotePlayerControl.h"
#include "round/SessionShell.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "engine/ShellInput.h"
#include "shell/ShellMessages.h"

namespace {

constexpr DWORD kStep = 10;

struct Sent {
    ComBuf header;
    std::vector<unsigned char> data;
    DWORD at;
    int32_t Value() const {
        int32_t v = 0;
        if (data.size() >= 4) std::memcpy(&v, data.data(), 4);
        return v;
    }
};

// A session that keeps a copy of every packet it is handed.
class RecordingSession : public LocalSessionShell {
public:
    bool OnMessage(const MessageInput* input) override {
        if (input->message == SHELLMSG_PACKET && input->lParam) {
            auto* p = reinterpret_cast<NetworkPacket*>(input->lParam);
            Sent s{*p->GetHeader(), {}, platform::Now()};
            if (p->GetData()) s.data.assign(p->GetData(), p->GetData() + p->GetDataCapacity());
            sent.push_back(s);
            return true;
        }
        return false;
    }
    std::vector<Sent> Of(unsigned long type) const {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.header.GetType() == type) out.push_back(s);
        return out;
    }
    std::vector<Sent> sent;
};

// The engine answers "not on screen" and "not at the ball" until the course
// view is built; these doubles stand for a golfer the camera shows.
class ShownComputer : public ComputerPlayerControl {
public:
    using ComputerPlayerControl::ComputerPlayerControl;
    bool IsViewed() override { return true; }
    bool AtBallPosition() override { return true; }
    int ranStates[256] = {};
    void RunState(int state) override {
        if (state > 0 && state < 256) ++ranStates[state];
        ComputerPlayerControl::RunState(state);
    }
};

class ShownHuman : public HumanPlayerControl {
public:
    using HumanPlayerControl::HumanPlayerControl;
    bool IsViewed() override { return true; }
    bool pickupAnswer = false;
    int asked = 0;

protected:
    bool AskPickup() override {
        ++asked;
        return pickupAnswer;
    }
};

using testsupport::ClickScript;

class PlayerControlWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, kStep, 1, 18);
        ASSERT_NE(settings, nullptr);
        settings->GimmieDistance(0);
        settings->SetBestShotVal(0.0f);
        settings->SetBestPuttVal(0.0f);
        testsupport::LoadDemoCourse(kernel, settings);
        session = new RecordingSession();
        session->SetLevelShell(&level);
        app.SetSession(session);
    }
    void TearDown() override {
        owner.RemoveAllChildren();
        app.SetSession(nullptr);
        delete session;
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }

    CPlayer* AddGolfer(const char* name) { return testsupport::SelectDemoGolfer(settings, name, 0); }
    CPlayer* AddHuman(const char* name) {
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName(name);
        settings->GetSelectedPlayers()->Add(ref);
        return ref->GetPlayer();
    }
    // Create, StartGame and StartHole; the game id.
    int StartRound() {
        gameId = game.Create(0);
        EXPECT_GE(gameId, 0);
        EXPECT_EQ(game.StartGame(nullptr), 1);
        EXPECT_EQ(game.StartHole(), 1);
        return gameId;
    }
    template <class T>
    T* AddControl(int player) {
        auto* c = new T(gameId, player);
        owner.AddChildAndStart(c);
        return c;
    }
    // "Visitor" alone in a started round, played on the machine of id 4: its
    // golfer and its remote control.
    RemotePlayerControl* RemoteVisitor(CPlayer** golfer) {
        CPlayer* visitor = AddHuman("Visitor");
        StartRound();
        visitor->SetRemote(true);
        visitor->remoteId = 4;
        *golfer = visitor;
        return AddControl<RemotePlayerControl>(0);
    }
    // A packet from the machine of id 4 handed to a control; whether it took it.
    static bool FromVisitorsMachine(PlayerControlShell* control, NetworkPacket* packet) {
        std::unique_ptr<NetworkPacket> p(packet);
        p->GetHeader()->SetSender(4);
        MessageInput in{0, static_cast<int32_t>(p->GetHeader()->GetType()), 4, reinterpret_cast<intptr_t>(p.get())};
        return control->OnMessage(&in);
    }
    // One frame: the clock, the hole, then the controls (each pops its state).
    void Frame() {
        platform::AdvanceFrame();
        game.PlayHole();
        owner.Update();
    }

    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* settings = nullptr;
    CAppShell app{nullptr};
    RecordingSession* session = nullptr;
    GameLevelShell level;
    CGolfShell owner;
    CGameCommand game;
    int gameId = -1;
};

// ---- the packet catalogue and its checks ----

TEST(PeerPacketCatalogue, BuildersWriteTypeFlagsSizeSubtypeAndIds) {
    PlayerInformation info;
    SWINGINFO_MSG swing;
    Position body;
    struct Row {
        const char* name;
        NetworkPacket* packet;
        unsigned long type, flags, size, subType;
    };
    const Row rows[] = {
        {"command", peer::MakeCommand(28216, 2, 3), 6, 65, 4, 0},
        {"swing", peer::MakeSwing(&swing, 2, 3), 10, 65, 538, 0},
        {"synchronize", peer::MakeSynchronize(&info, 2, 3), 37, 65, 702, 7224},
        {"turn start", peer::MakeTurnStart(&info, 2, 3), 7, 65, 702, 7227},
        {"drop", peer::MakeDrop(&body, 2, 3), 44, 65, 171, 7225},
        {"cancel drop", peer::MakeCancelDrop(2, 3), 44, 65, 0, 7232},
        {"finish turn", peer::MakeFinishTurn(2, 3), 24, 32, 0, 0},
        {"turn preparation marker", peer::MakeMarker(22, 2, 3), 22, 65, 0, 0},
        {"turn-start marker", peer::MakeMarker(23, 2, 3), 23, 65, 0, 0},
        {"replay", peer::MakeReplay(1, 2, 3), 37, 0, 0, 1},
    };
    for (const Row& r : rows) {
        std::unique_ptr<NetworkPacket> p(r.packet);
        const ComBuf* h = p->GetHeader();
        EXPECT_EQ(h->GetType(), r.type) << r.name;
        EXPECT_EQ(h->GetFlags(), r.flags) << r.name;
        EXPECT_EQ(h->GetDataSize(), r.size) << r.name;
        EXPECT_EQ(h->GetSubType(), r.subType) << r.name;
        EXPECT_EQ(h->GetGameID(), 2u) << r.name;
        EXPECT_EQ(h->GetPlayerID(), 3u) << r.name;
        EXPECT_EQ(h->GetPacketSize(), 45u + r.size) << r.name;
        EXPECT_TRUE(peer::HasRecordSize(p.get())) << r.name << ": a built packet passes its own check";
    }
    std::unique_ptr<NetworkPacket> cmd(peer::MakeCommand(28205, 0, 0));
    int32_t id = 0;
    std::memcpy(&id, cmd->GetData(), 4);
    EXPECT_EQ(id, 28205);
}

TEST(PeerPacketCatalogue, ShortAndUnknownPacketsAreRefused) {
    struct Row {
        const char* name;
        unsigned long type, subType, size;
        bool ok;
    };
    const Row rows[] = {
        {"command of 3 bytes", 6, 0, 3, false},
        {"command of 4", 6, 0, 4, true},
        {"aim of 2", 8, 28, 2, false},
        {"club of 0", 8, 28347, 0, false},
        {"move body of 170", 8, 7222, 170, false},
        {"drop input of 171", 8, 7225, 171, true},
        {"shot type without data", 8, 331, 0, true},
        {"rotate with data", 8, 432, 4, false},
        {"synchronize of 701", 37, 7224, 701, false},
        {"synchronize of 703", 37, 7224, 703, false},
        {"turn start of 538", 7, 7227, 538, false},
        {"go-to-hole of 4", 7, 7200, 4, true},
        {"swing of 537", 10, 0, 537, false},
        {"drop of 170", 44, 7225, 170, false},
        {"cancel drop with data", 44, 7232, 4, false},
        {"wind of 4", 11, 0, 4, false},
        {"voice of 122", 4, 7229, 122, false},
        {"type outside the catalogue", 99, 0, 0, false},
        {"input subtype outside the catalogue", 8, 5, 4, false},
    };
    for (const Row& r : rows) {
        std::unique_ptr<NetworkPacket> p(peer::Make(r.type, 0, r.size, nullptr, r.subType, 0, 0));
        EXPECT_EQ(peer::HasRecordSize(p.get()), r.ok) << r.name;
    }
    // A header that claims more than the packet holds.
    std::unique_ptr<NetworkPacket> lying(peer::Make(37, 65, 4, nullptr, 7224, 0, 0));
    lying->GetHeader()->SetDataSize(702);
    EXPECT_FALSE(peer::HasRecordSize(lying.get()));
}

TEST(PeerPacketCatalogue, CommandIdsBecomeControlStates) {
    const std::pair<int, int> rows[] = {
        {28201, 119}, {28205, 110}, {28206, 110}, {28218, 110}, {28207, 112}, {28208, 111},
        {28211, 124}, {28212, 114}, {28213, 115}, {28216, 166}, {28219, 136}, {28221, 122},
        {28225, 122}, {28235, 149}, {28241, 155}, {28245, 148}, {28246, 156}, {28247, 158},
        {28261, 162}, {28262, 163}, {28220, 0},   {28242, 0},   {28200, 0},
    };
    for (auto [command, state] : rows) EXPECT_EQ(CommandToControlState(command), state) << command;
}

// ---- synchronisation rules ----

PlayerInformation Record(int state, int hole, int strokes) {
    PlayerInformation info;
    peer::SetInfoState(info, state);
    int16_t h = static_cast<int16_t>(hole), s = static_cast<int16_t>(strokes);
    std::memcpy(reinterpret_cast<unsigned char*>(&info) + 12, &h, 2);
    std::memcpy(reinterpret_cast<unsigned char*>(&info) + 14, &s, 2);
    return info;
}

TEST(Synchronisation, RecordsAreDroppedKeptOrApplied) {
    using A = peer::SyncAction;
    struct Row {
        const char* name;
        int state, hole, strokes;
        peer::SyncView golfer;
        A expected;
    };
    const Row rows[] = {
        {"earlier hole", 117, 2, 5, {false, 3, 0, true, 117}, A::Drop},
        {"fewer strokes", 117, 3, 1, {false, 3, 2, true, 117}, A::Drop},
        {"suspended golfer", 117, 3, 2, {true, 3, 2, false, 117}, A::Drop},
        {"later hole waits", 117, 4, 0, {false, 3, 2, true, 117}, A::Wait},
        {"same state and strokes", 117, 3, 2, {false, 3, 2, true, 117}, A::Apply},
        {"state 0 applies on screen", 0, 3, 2, {false, 3, 2, true, 107}, A::Apply},
        {"other state waits on screen", 108, 3, 2, {false, 3, 2, true, 117}, A::Wait},
        {"other state applies off screen", 108, 3, 2, {false, 3, 2, false, 117}, A::Apply},
        {"169 never applies off screen by that rule", 169, 3, 2, {false, 3, 2, false, 117}, A::Wait},
        {"169 applies when the control is in 169", 169, 3, 2, {false, 3, 2, false, 169}, A::Apply},
        {"more strokes on screen waits", 117, 3, 3, {false, 3, 2, true, 117}, A::Wait},
    };
    for (const Row& r : rows)
        EXPECT_EQ(peer::DecideSync(Record(r.state, r.hole, r.strokes), r.golfer), r.expected) << r.name;
}

// ---- the gimme rule ----

TEST(GimmeRule, RoundsToTheNearestInch) {
    struct Row {
        double distance;
        unsigned gimme;
        bool holed;
    };
    const Row rows[] = {{0.0, 3, false}, {3.49, 3, true}, {3.5, 3, false}, {2.5, 3, true},
                        {0.4, 0, true},  {0.5, 0, false}, {3.0, 3, true}, {255.4, 255, true}};
    for (const Row& r : rows) EXPECT_EQ(WithinGimme(r.distance, r.gimme), r.holed) << r.distance << " / " << r.gimme;
}

// ---- controls over a real game ----

TEST_F(PlayerControlWorld, ComputerPlaysItsTurnToTheEnd) {
    AddGolfer("Moreau");
    StartRound();
    auto* c = AddControl<ShownComputer>(0);
    EXPECT_EQ(c->GetControlKind(), 1);
    c->PushState(PLAYERCTRL_PREPARE_TURN);
    DWORD turnStart = 0, swingAt = 0, restAt = 0, finishCmdAt = 0;
    for (int frame = 0; frame < 6000 && session->Of(24).empty(); ++frame) {
        Frame();
        if (!turnStart && c->ranStates[PLAYERCTRL_START_TURN]) turnStart = platform::Now();
        if (!swingAt && !session->Of(10).empty()) swingAt = session->Of(10)[0].at;
        for (const Sent& s : session->Of(37))
            if (!restAt && peer::InfoState(*reinterpret_cast<const PlayerInformation*>(s.data.data())) == 167)
                restAt = s.at;
        for (const Sent& s : session->Of(6))
            if (s.Value() == peer::kCmdFinishTurn && !finishCmdAt) {
                finishCmdAt = s.at;
                c->PostState(CommandToControlState(s.Value()));  // the level's part
            }
    }
    ASSERT_EQ(session->Of(24).size(), 1u) << "the turn finishes once";
    ASSERT_EQ(session->Of(10).size(), 1u) << "one swing packet";
    EXPECT_EQ(session->Of(10)[0].data.size(), 538u);
    // The walk is capped at 20000 ms (strictly more), then 1500 ms at the ball.
    EXPECT_GT(swingAt - turnStart, 20000u + 1500u);
    EXPECT_LE(swingAt - turnStart, 20000u + 1500u + 4 * kStep);
    // The turn ends 1000 ms (strictly more) after the ball is at rest.
    EXPECT_GT(finishCmdAt - restAt, 1000u);
    EXPECT_LE(finishCmdAt - restAt, 1000u + 3 * kStep);
    // Synchronisation at the turn start carries 169.
    bool sent169 = false;
    for (const Sent& s : session->Of(37))
        sent169 |= peer::InfoState(*reinterpret_cast<const PlayerInformation*>(s.data.data())) == 169;
    EXPECT_TRUE(sent169);
    EXPECT_FALSE(c->HasAtBallPermission()) << "cleared at the end of the swing";
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    EXPECT_TRUE(pc.IsTurnFinished());
    EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), 1);
}

// The golfer's own decisions, of which the first misses the ball.
class MissesFirst : public golfsim::play::Decider {
public:
    explicit MissesFirst(std::unique_ptr<golfsim::play::Decider> own) : own_(std::move(own)) {}
    golfsim::play::SwingResult Decide(const golfsim::play::ShotContext& c, golfsim::play::Rng& rng) override {
        golfsim::play::SwingResult r = own_->Decide(c, rng);
        if (decided_++ == 0) {
            r.missed = true;
            r.power = 0;
            r.errorDeg = 0;
        }
        return r;
    }

private:
    std::unique_ptr<golfsim::play::Decider> own_;
    int decided_ = 0;
};

// A computer golfer's swing that misses the ball is a stroke, and the golfer
// addresses the ball again and plays it: its turn goes on to its end.
TEST_F(PlayerControlWorld, AComputerSwingThatMissesTheBallIsAStrokeAndTheTurnGoesOn) {
    CPlayer* golfer = AddGolfer("Moreau");
    ASSERT_TRUE(golfer && golfer->IsAIGolfer());
    StartRound();
    int index = -1;
    golfsim::play::EngineGame* engine = golfsim::play::EngineGame::OfPlayer(golfer, &index);
    ASSERT_NE(engine, nullptr);
    std::unique_ptr<golfsim::play::Decider>& decider = engine->Golfer(index)->decider;
    ASSERT_NE(decider, nullptr);
    decider = std::make_unique<MissesFirst>(std::move(decider));
    auto* c = AddControl<ShownComputer>(0);
    c->PushState(PLAYERCTRL_PREPARE_TURN);
    for (int frame = 0; frame < 12000 && session->Of(24).empty(); ++frame) {
        Frame();
        for (const Sent& s : session->Of(6))
            if (s.Value() == peer::kCmdFinishTurn && session->Of(24).empty()) {
                c->PostState(CommandToControlState(s.Value()));  // the level's part
                break;
            }
    }
    ASSERT_EQ(session->Of(24).size(), 1u) << "the turn ends";
    EXPECT_EQ(session->Of(10).size(), 2u) << "the miss and the shot, each told to the peers";
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), 2);
    EXPECT_GT(pc.GetDistanceHit(), 100 * 36.0f) << "the second swing struck the ball";
}

// A computer golfer whose ball went into the pond drops by itself before its
// next swing: the start of its turn takes the drop (no swing), the drop goes
// to the peers, and the turn after it is played from the dropped ball.
TEST_F(PlayerControlWorld, ComputerInWaterDropsBeforeItsNextSwing) {
    settings->FirstHoleNumber(3);
    settings->LastHoleNumber(3);
    CPlayer* p = AddGolfer("Moreau");
    ASSERT_TRUE(p && p->IsAIGolfer());
    StartRound();
    auto* engine = CGameManager::GameById(gameId);
    golfsim::play::Round* round = engine->GetRound();
    // Hole 3's pond lies 133 to 153 yards out: a ball rolled in from short of it.
    ASSERT_TRUE(round->PlaceBall(0, {0, 0, 128 * 36.0}));
    golfsim::play::SwingResult roll;
    roll.plan.club = golfsim::play::Clubs::kPutter;
    roll.puttSpeedMps = roll.plan.puttSpeedMps = 12;
    ASSERT_TRUE(round->PlayShot(0, roll));
    ASSERT_EQ(round->GetGolfer(0)->lastShot.outcome, golfsim::play::ShotOutcome::Water);
    ASSERT_TRUE(round->IsDropPending(0));
    engine->Golfer(0)->phase = golfsim::play::TurnPhase::Finished;
    auto* ai = static_cast<AIGolfer*>(p);
    ai->MustDropNextSwing(true);
    engine->SyncPlayer(0);

    auto* c = AddControl<ShownComputer>(0);
    c->PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    for (int frame = 0; frame < 6000 && session->Of(10).empty(); ++frame) Frame();
    EXPECT_GE(c->ranStates[PLAYERCTRL_DROP_BALL], 1) << "the start of the turn began the drop";
    EXPECT_EQ(session->Of(44).size(), 1u + c->ranStates[PLAYERCTRL_FREE_RELIEF]) << "each drop to the peers";
    EXPECT_FALSE(ai->MustDropNextSwing());
    ASSERT_EQ(session->Of(10).size(), 1u) << "then it swings";
    const auto& shot = round->GetGolfer(0)->lastShot;
    EXPECT_EQ(round->LieAt(shot.from) & LIE_WATER, 0u) << "from the dropped ball";
    EXPECT_EQ(p->GetStrokesThisHole(), 3) << "the roll, its penalty and the swing";
}

// Accelerated computer play: the address plays no motion and the turn's end
// goes out on the first post-shot frame instead of a second later.
TEST_F(PlayerControlWorld, AcceleratedComputerPlayDropsTheAddressAndThePause) {
    struct Accelerated {
        Accelerated() { AIValues::AcceleratePlay(true); }
        ~Accelerated() { AIValues::AcceleratePlay(false); }
    } accelerated;
    AddGolfer("Moreau");
    StartRound();
    auto* c = AddControl<ShownComputer>(0);
    c->PushState(PLAYERCTRL_PREPARE_TURN);
    DWORD restAt = 0, finishCmdAt = 0;
    for (int frame = 0; frame < 6000 && session->Of(24).empty(); ++frame) {
        Frame();
        for (const Sent& s : session->Of(37))
            if (!restAt && peer::InfoState(*reinterpret_cast<const PlayerInformation*>(s.data.data())) == 167)
                restAt = s.at;
        for (const Sent& s : session->Of(6))
            if (s.Value() == peer::kCmdFinishTurn && !finishCmdAt) {
                finishCmdAt = s.at;
                c->PostState(CommandToControlState(s.Value()));
            }
    }
    ASSERT_EQ(session->Of(24).size(), 1u) << "the turn finishes once";
    ASSERT_NE(restAt, 0u);
    EXPECT_LE(finishCmdAt - restAt, 2 * kStep) << "no pause after the shot";
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), 1);
    // Addressed without a motion: the body stays still; unaddressing clears it.
    c->ClearStates();
    c->GolferUnaddressBall();
    c->GolferAddressBall();
    EXPECT_FALSE(pc.IsBodyMoving());
    c->PushState(PLAYERCTRL_ADDRESS_BALL);
    c->PushState(PLAYERCTRL_UNADDRESS_BALL);
    c->GolferUnaddressBall();
    EXPECT_FALSE(c->IsQueued(PLAYERCTRL_ADDRESS_BALL)) << "queued addresses are dropped";
}

TEST_F(PlayerControlWorld, HumanSwingSendsOneSwingPacket) {
    AddHuman("Tester");
    StartRound();
    auto* h = AddControl<ShownHuman>(0);
    EXPECT_EQ(h->GetControlKind(), 0);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    pc.StartTurn();
    pc.SetPreshot();
    ClickScript script;
    script.Arm({100, -1, 2100});
    h->PushState(PLAYERCTRL_SWING);
    Frame();
    const auto swings = session->Of(10);
    ASSERT_EQ(swings.size(), 1u);
    EXPECT_EQ(swings[0].header.GetFlags(), 65u);
    EXPECT_EQ(swings[0].header.GetDataSize(), 538u);
    EXPECT_EQ(swings[0].header.GetGameID(), static_cast<unsigned long>(gameId));
    EXPECT_EQ(swings[0].header.GetPlayerID(), 0u);
    EXPECT_EQ(std::memcmp(swings[0].data.data(), pc.GetPlayer()->GetSwing(), 538), 0) << "the golfer's swing record";
    EXPECT_EQ(settings->GetReplayPlayerID(), 0) << "a human swing marks the replay golfer";
    EXPECT_EQ(h->PeekState(), PLAYERCTRL_BALL_IN_FLIGHT);
    // A second swing call in the same turn misses: no further packet.
    h->ClearStates();
    h->PushState(PLAYERCTRL_SWING);
    Frame();
    EXPECT_EQ(session->Of(10).size(), 1u);
    EXPECT_EQ(h->PeekState(), PLAYERCTRL_MISSED_BALL);
}

TEST_F(PlayerControlWorld, TimeOutsEndOnlyWhenStrictlyExceeded) {
    AddHuman("Tester");
    StartRound();
    auto* h = AddControl<ShownHuman>(0);
    struct Row {
        const char* name;
        int state;
        short stamp;
        unsigned long elapsed;
        int expectedQueued;  // a state that must be queued after the frame, or 0
        int notQueued;       // a state that must not be queued, or 0
    };
    const Row rows[] = {
        {"post-shot at 30000 waits", PLAYERCTRL_POSTSHOT, 7, 30000 - kStep, 0, PLAYERCTRL_FINISH_TURN},
        {"post-shot above 30000 finishes", PLAYERCTRL_POSTSHOT, 7, 30000, PLAYERCTRL_FINISH_TURN, 0},
        {"unaddress before 2000 retries", PLAYERCTRL_UNADDRESS_BALL, 2, 1999 - kStep, PLAYERCTRL_UNADDRESS_BALL, 0},
        {"unaddress at 2000 runs", PLAYERCTRL_UNADDRESS_BALL, 2, 2000 - kStep, 0, PLAYERCTRL_UNADDRESS_BALL},
    };
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    pc.StartTurn();
    pc.SetPreshot();
    for (const Row& r : rows) {
        h->ClearStates();
        if (r.state == PLAYERCTRL_POSTSHOT) {
            h->PushState(PLAYERCTRL_POSTSHOT);  // the first post-shot frame starts the wait
            Frame();
        }
        if (r.state == PLAYERCTRL_UNADDRESS_BALL) {
            h->ClearStates();
            h->PushState(PLAYERCTRL_ADDRESS_BALL);
            Frame();
            ASSERT_TRUE(h->IsAddressed()) << r.name;
        }
        h->Clock().SetTime(r.stamp, r.elapsed);
        h->ClearStates();
        h->PushState(r.state);
        Frame();  // the clock steps once more before the state runs
        if (r.expectedQueued) {
            EXPECT_TRUE(h->IsQueued(r.expectedQueued)) << r.name;
        }
        if (r.notQueued) {
            EXPECT_FALSE(h->IsQueued(r.notQueued)) << r.name;
        }
    }
}

TEST_F(PlayerControlWorld, AGolferNotNextToPlayKeepsWaiting) {
    AddHuman("First");
    AddHuman("Second");
    StartRound();
    auto* a = AddControl<ShownHuman>(0);
    auto* b = AddControl<ShownHuman>(1);
    PlayerCommand second;
    ASSERT_TRUE(second.Select(gameId, 1));
    // The second golfer neither has the honour nor the go on the first tee.
    ASSERT_FALSE(second.IsGone());
    b->PushState(PLAYERCTRL_CHECK_NEXT_TO_PLAY);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(b->IsQueued(PLAYERCTRL_CHECK_NEXT_TO_PLAY)) << "waits while not next";
    EXPECT_FALSE(b->IsQueued(PLAYERCTRL_SYNC_WAIT));
    (void)a;
}

TEST_F(PlayerControlWorld, PacketsForAnotherClientsGolferOrTooShortAreRefused) {
    AddHuman("Tester");
    StartRound();
    auto* h = AddControl<ShownHuman>(0);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    const float aimBefore = pc.GetPlayer()->AimAngle();
    const Position bodyBefore = *pc.GetPlayer()->GetBodyPosition();
    PlayerInformation info;
    pc.GetCurrentInformation(&info);
    Position far(1000.0f, 0.0f, 1000.0f);
    struct Row {
        const char* name;
        NetworkPacket* packet;
    };
    float aim = 1.0f;
    const Row rows[] = {
        {"synchronisation from a peer for a local golfer", peer::MakeSynchronize(&info, gameId, 0)},
        {"drop from a peer for a local golfer", peer::Make(8, 0, 171, &far, peer::kSubDrop, gameId, 0)},
        {"body move from a peer for a local golfer", peer::Make(8, 0, 171, &far, peer::kSubMoveBody, gameId, 0)},
        {"short aim", peer::Make(8, 0, 3, &aim, peer::kSubAim, gameId, 0)},
        {"short synchronisation", peer::Make(37, 65, 700, &info, peer::kSubSynchronize, gameId, 0)},
        {"aim for another golfer", peer::Make(8, 0, 4, &aim, peer::kSubAim, gameId, 1)},
    };
    for (const Row& r : rows) {
        std::unique_ptr<NetworkPacket> p(r.packet);
        p->GetHeader()->SetSender(7);
        MessageInput in{0, static_cast<int32_t>(p->GetHeader()->GetType()), 0, reinterpret_cast<intptr_t>(p.get())};
        EXPECT_FALSE(h->HandlePacket(&in)) << r.name;
    }
    EXPECT_EQ(h->QueuedAims(), 0u);
    EXPECT_EQ(pc.GetPlayer()->AimAngle(), aimBefore);
    EXPECT_EQ(std::memcmp(pc.GetPlayer()->GetBodyPosition(), &bodyBefore, sizeof(Position)), 0);
    // A whole aim for this golfer is taken.
    std::unique_ptr<NetworkPacket> ok(peer::Make(8, 0, 4, &aim, peer::kSubAim, gameId, 0));
    MessageInput in{0, 8, 0, reinterpret_cast<intptr_t>(ok.get())};
    EXPECT_TRUE(h->HandlePacket(&in));
    EXPECT_EQ(h->QueuedAims(), 1u);
}

TEST_F(PlayerControlWorld, ARemoteGolfersRecordsComeOnlyFromItsOwnClient) {
    CPlayer* p = AddHuman("Visitor");
    StartRound();
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    CPlayer* golfer = pc.GetPlayer();
    golfer->SetRemote(true);
    golfer->remoteId = 4;
    PlayerInformation info;
    std::unique_ptr<NetworkPacket> sync(peer::MakeSynchronize(&info, gameId, 0));
    sync->GetHeader()->SetSender(4);
    EXPECT_TRUE(peer::SenderOwnsGolfer(sync.get(), golfer));
    sync->GetHeader()->SetSender(5);
    EXPECT_FALSE(peer::SenderOwnsGolfer(sync.get(), golfer));
    golfer->SetRemote(false);
    sync->GetHeader()->SetSender(4);
    EXPECT_FALSE(peer::SenderOwnsGolfer(sync.get(), golfer)) << "a golfer played here belongs to no peer";
    (void)p;
}

// The remote control takes a swing, drop or turn start only for its own
// golfer, whole, from the client that owns it. The session checks the same
// owner first, finding the game by its pairing; the control names it by the
// engine's game id, so its own check is the last word for what it replays.
TEST_F(PlayerControlWorld, ARemoteControlReplaysOnlyItsOwnersPackets) {
    AddHuman("Visitor");
    AddHuman("Guest");
    StartRound();
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    pc.GetPlayer()->SetRemote(true);
    pc.GetPlayer()->remoteId = 4;
    struct Counting : RemotePlayerControl {
        using RemotePlayerControl::RemotePlayerControl;
        int swings = 0, drops = 0, turnStarts = 0;
        void ReceiveSwing(const SWINGINFO_MSG*) override { ++swings; }
        void ReceiveDrop(const Position*) override { ++drops; }
        void ReceiveTurnStart(const PlayerInformation*) override { ++turnStarts; }
    };
    SWINGINFO_MSG swing;
    Position at(1.0f, 0.0f, 1.0f);
    PlayerInformation info;
    struct Row {
        const char* name;
        NetworkPacket* packet;
        int sender;
        bool taken;
    };
    const Row rows[] = {
        {"swing from its owner", peer::MakeSwing(&swing, gameId, 0), 4, true},
        {"swing from another client", peer::MakeSwing(&swing, gameId, 0), 5, false},
        {"swing from the transport", peer::MakeSwing(&swing, gameId, 0), 0, false},
        {"swing for another golfer", peer::MakeSwing(&swing, gameId, 1), 4, false},
        {"swing for another game", peer::MakeSwing(&swing, gameId + 1, 0), 4, false},
        {"short swing", peer::Make(peer::kSwing, 65, 537, &swing, 0, gameId, 0), 4, false},
        {"drop from its owner", peer::MakeDrop(&at, gameId, 0), 4, true},
        {"drop from another client", peer::MakeDrop(&at, gameId, 0), 5, false},
        {"turn start from its owner", peer::MakeTurnStart(&info, gameId, 0), 4, true},
        {"turn start from another client", peer::MakeTurnStart(&info, gameId, 0), 5, false},
    };
    auto* control = AddControl<Counting>(0);
    int swings = 0, drops = 0, turnStarts = 0;
    for (const Row& r : rows) {
        std::unique_ptr<NetworkPacket> p(r.packet);
        p->GetHeader()->SetSender(r.sender);
        MessageInput in{0, static_cast<int32_t>(p->GetHeader()->GetType()), static_cast<uintptr_t>(r.sender),
                        reinterpret_cast<intptr_t>(p.get())};
        EXPECT_EQ(control->OnMessage(&in), r.taken) << r.name;
        const unsigned long type = p->GetHeader()->GetType();
        if (r.taken) (type == peer::kSwing ? swings : type == peer::kDrop ? drops : turnStarts) += 1;
        EXPECT_EQ(control->swings, swings) << r.name;
        EXPECT_EQ(control->drops, drops) << r.name;
        EXPECT_EQ(control->turnStarts, turnStarts) << r.name;
    }
}

// A golfer waiting for its turn sends its record every frame; a machine
// still following an earlier shot keeps them waiting. Each takes the place
// of the last one waiting when state, hole and strokes are the same, so the
// queue keeps the newest and never fills; a record of another state queues
// behind it.
TEST_F(PlayerControlWorld, ARemoteGolfersRepeatedRecordsTakeTheLastOnesPlace) {
    CPlayer* visitor = nullptr;
    RemotePlayerControl* control = RemoteVisitor(&visitor);
    PlayerInformation info;
    visitor->GetCurrentInformation(&info);
    constexpr size_t kNumberAt = 189;  // where the golfer's position is
    auto send = [&](int32_t state, float number) {
        PlayerInformation record = info;
        peer::SetInfoState(record, state);
        std::memcpy(reinterpret_cast<char*>(&record) + kNumberAt, &number, sizeof number);
        FromVisitorsMachine(control, peer::MakeSynchronize(&record, gameId, 0));
    };
    send(PLAYERCTRL_TO_BALL_AT_REST, 0.0f);
    for (int i = 1; i <= 1000; ++i) send(PLAYERCTRL_CHECK_NEXT_TO_PLAY, static_cast<float>(i));
    ASSERT_EQ(control->QueuedSyncs(), 2u) << "the ball-at-rest record is kept, the repeats are one";
    EXPECT_EQ(peer::InfoState(*control->QueuedSync(0)), PLAYERCTRL_TO_BALL_AT_REST);
    EXPECT_EQ(peer::InfoFloat(*control->QueuedSync(1), kNumberAt), 1000.0f) << "the newest repeat";
    send(PLAYERCTRL_HOLD, 1001.0f);
    ASSERT_EQ(control->QueuedSyncs(), 3u);
    EXPECT_EQ(peer::InfoState(*control->QueuedSync(2)), PLAYERCTRL_HOLD);

    // The same state of another stroke or another hole is no repeat: it
    // queues behind the one waiting, which keeps its own.
    const struct {
        const char* what;
        size_t at;  // the 16-bit field that differs: 12 the hole, 14 the strokes
    } others[] = {{"one more stroke", 14}, {"the next hole", 12}};
    size_t queued = control->QueuedSyncs();
    for (const auto& o : others) {
        SCOPED_TRACE(o.what);
        PlayerInformation record = *control->QueuedSync(queued - 1);
        int16_t value = 0;
        std::memcpy(&value, reinterpret_cast<char*>(&record) + o.at, sizeof value);
        ++value;
        std::memcpy(reinterpret_cast<char*>(&record) + o.at, &value, sizeof value);
        const int strokes = peer::InfoStrokes(*control->QueuedSync(queued - 1));
        const int hole = peer::InfoHole(*control->QueuedSync(queued - 1));
        FromVisitorsMachine(control, peer::MakeSynchronize(&record, gameId, 0));
        ASSERT_EQ(control->QueuedSyncs(), ++queued);
        EXPECT_EQ(peer::InfoStrokes(*control->QueuedSync(queued - 2)), strokes) << "the one waiting is kept";
        EXPECT_EQ(peer::InfoHole(*control->QueuedSync(queued - 2)), hole);
        EXPECT_EQ(peer::InfoStrokes(*control->QueuedSync(queued - 1)), peer::InfoStrokes(record));
        EXPECT_EQ(peer::InfoHole(*control->QueuedSync(queued - 1)), peer::InfoHole(record));
    }
}

// A peer flooding its golfer's swings, drops, turn starts, records or aims
// fills each queue to its bound and no further; the excess is refused with
// one log line per queue, and the control takes packets again once there is
// room.
TEST_F(PlayerControlWorld, ARemoteGolfersQueuesAreBoundedAndTheExcessRefusedWithOneLine) {
    CPlayer* visitor = nullptr;
    RemotePlayerControl* control = RemoteVisitor(&visitor);
    testing_support::TempDir dir;
    {
        testing_support::ScopedEnv log("VO_DEBUG_LOG", dir.File("debug.log"));
        testing_support::ScopedEnv categories("VO_DEBUG_CATEGORIES", "Network");
        TypedDebugStrings::GetInstance()->Init();
        SWINGINFO_MSG swing{};
        Position at(1.0f, 0.0f, 1.0f);
        PlayerInformation info;
        visitor->GetCurrentInformation(&info);
        // Records of ever new states (a waiting golfer's repeats would take
        // each other's place).
        int32_t state = 0;
        auto another = [&] {
            PlayerInformation record = info;
            peer::SetInfoState(record, ++state);
            return peer::MakeSynchronize(&record, gameId, 0);
        };
        float aim = 0.5f;
        struct Row {
            const char* name;
            std::function<NetworkPacket*()> make;
            std::function<size_t()> queued;
            size_t bound;
        };
        const Row rows[] = {
            {"swing", [&] { return peer::MakeSwing(&swing, gameId, 0); }, [&] { return control->QueuedSwings(); }, 16},
            {"drop", [&] { return peer::MakeDrop(&at, gameId, 0); }, [&] { return control->QueuedDrops(); }, 16},
            {"turn start", [&] { return peer::MakeTurnStart(&info, gameId, 0); },
             [&] { return control->QueuedTurnStarts(); }, 16},
            {"synchronisation", another, [&] { return control->QueuedSyncs(); }, 64},
            {"aim", [&] { return peer::Make(8, 0, 4, &aim, peer::kSubAim, gameId, 0); },
             [&] { return control->QueuedAims(); }, 256},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.name);
            for (int i = 0; i < 1000; ++i) FromVisitorsMachine(control, r.make());
            EXPECT_EQ(r.queued(), r.bound);
        }
        TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK, "end\n");
    }
    TypedDebugStrings::GetInstance()->Init();
    const std::string log = testing_support::ReadFile(dir.File("debug.log"));
    for (const char* line : {"Refused swing for Visitor", "Refused drop for Visitor", "Refused turn start for Visitor",
                             "Refused synchronisation for Visitor", "Refused aim for Visitor"}) {
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << line << "\n" << log.substr(0, 2000);
    }
    // Room again once the queue is emptied: the next swing is taken.
    control->FlushQueues();
    SWINGINFO_MSG swing{};
    EXPECT_TRUE(FromVisitorsMachine(control, peer::MakeSwing(&swing, gameId, 0)));
    EXPECT_EQ(control->QueuedSwings(), 1u);
}

TEST_F(PlayerControlWorld, BestShotAndPuttAreKeptOnlyWhenStrictlyGreater) {
    AddHuman("Tester");
    StartRound();
    auto* h = AddControl<ShownHuman>(0);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    pc.StartTurn();
    pc.SetPreshot();
    ClickScript script;
    script.Arm({100, -1, 2100});
    ASSERT_TRUE(pc.Swing(h));
    for (int i = 0; i < 3000 && pc.IsBallInFlight(); ++i) {
        platform::AdvanceFrame();
        game.PlayHole();
    }
    pc.EndTurn();
    const int afterSwing = static_cast<int>(app.FindState(APPSHELL_SAVE_BEST_SHOT, false));
    EXPECT_EQ(afterSwing, -1);
    h->PushState(PLAYERCTRL_BALL_AT_REST);
    Frame();
    const float best = settings->GetBestShotVal();
    EXPECT_GT(best, 0.0f);
    EXPECT_GE(app.FindState(APPSHELL_SAVE_BEST_SHOT, true), 0);
    // The same shot again equals the stored value: nothing is posted.
    h->ClearStates();
    h->PushState(PLAYERCTRL_BALL_AT_REST);
    Frame();
    EXPECT_EQ(settings->GetBestShotVal(), best);
    EXPECT_EQ(app.FindState(APPSHELL_SAVE_BEST_SHOT, true), -1);
    // A lower stored value is beaten again.
    settings->SetBestShotVal(best - 0.001f);
    h->ClearStates();
    h->PushState(PLAYERCTRL_BALL_AT_REST);
    Frame();
    EXPECT_GE(app.FindState(APPSHELL_SAVE_BEST_SHOT, true), 0);
    EXPECT_EQ(app.FindState(APPSHELL_SAVE_BEST_PUTT, false), -1) << "not a putt";
}

TEST_F(PlayerControlWorld, PickupQuestionIsAskedOncePerTurn) {
    AddHuman("Tester");
    StartRound();
    auto* h = AddControl<ShownHuman>(0);
    h->PushState(PLAYERCTRL_PREPARE_TURN);
    Frame();
    ASSERT_TRUE(h->HasFlag(kCtrlPickupOffered));
    const size_t before = session->Of(6).size();
    h->ClearStates();
    h->PushState(PLAYERCTRL_SEND_COMMAND);
    Frame();
    h->PushState(PLAYERCTRL_SEND_COMMAND);
    Frame();
    EXPECT_EQ(h->asked, 1) << "after a No the question is not asked again";
    EXPECT_EQ(session->Of(6).size(), before) << "a refused pickup sends nothing";
    h->pickupAnswer = true;
    h->PushState(PLAYERCTRL_PREPARE_TURN);
    Frame();
    h->ClearStates();
    h->PushState(PLAYERCTRL_SEND_COMMAND);
    Frame();
    ASSERT_EQ(session->Of(6).size(), before + 1);
    EXPECT_EQ(session->Of(6).back().Value(), 28216);
    EXPECT_EQ(session->Of(22).size(), 2u) << "a type-22 marker per prepared turn";
}

TEST_F(PlayerControlWorld, ADragBegunAtTheScreenEdgeKeepsTheCursorCountBalanced) {
    AddHuman("Tester");
    StartRound();
    auto* h = AddControl<ShownHuman>(0);
    RECT r{0, 0, 800, 600};
    h->SetRect(&r);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    pc.GetPlayer()->SetViewedCount(1);
    auto count = [] {
        const int c = ShowCursor(TRUE);
        ShowCursor(FALSE);
        return c - 1;
    };
    // The display count is the process's: modal screens of earlier cases
    // raised it. The case starts from a shown cursor at count 0.
    for (int c = count(); c != 0; c = count()) ShowCursor(c > 0 ? FALSE : TRUE);
    for (POINT start : {POINT{0, 0}, POINT{300, 200}}) {
        const int before = count();
        SetCursorPos(start.x, start.y);
        h->ClearStates();
        h->PushState(PLAYERCTRL_READY);
        Frame();
        ASSERT_TRUE(h->IsQueued(PLAYERCTRL_READY));
        // The golfer's box reaches the screen centre (no body rectangle yet).
        MouseInput down{513, 0, 0, {0, 0}};
        // Find a point on the golfer.
        bool found = false;
        for (int x = 0; x < 800 && !found; x += 5)
            for (int y = -300; y < 600 && !found; y += 5)
                if (h->IsPointOnGolfer(POINT{x, y})) {
                    down.point = POINT{x, y};
                    found = true;
                }
        ASSERT_TRUE(found);
        EXPECT_TRUE(h->OnLButtonDown(&down));
        EXPECT_TRUE(h->HasFlag(kCtrlDragging));
        EXPECT_LT(count(), 0) << "hidden during the drag";
        MouseInput up{514, 0, 0, {0, 0}};
        EXPECT_TRUE(h->OnLButtonUp(&up));
        EXPECT_FALSE(h->HasFlag(kCtrlDragging));
        EXPECT_EQ(count(), before) << "shown again after a drag from (" << start.x << "," << start.y << ")";
    }
    // Off the golfer: taken, nothing else.
    MouseInput off{513, 0, 0, {799, 599}};
    h->ClearStates();
    h->PushState(PLAYERCTRL_READY);
    Frame();
    EXPECT_TRUE(h->OnLButtonDown(&off));
    EXPECT_FALSE(h->HasFlag(kCtrlDragging));
}

}  // namespace

// A retake posted while the ball is at rest (as the practice and lesson
// levels do) puts the ball back where it was struck and starts the golfer's
// turn again from there.
TEST_F(PlayerControlWorld, MulliganAtRestStartsTheTurnAgainFromTheStrikingSpot) {
    class CountingHuman : public ShownHuman {
    public:
        using ShownHuman::ShownHuman;
        int ran[256] = {};
        void RunState(int state) override {
            if (state > 0 && state < 256) ++ran[state];
            ShownHuman::RunState(state);
        }
    };
    AddHuman("Tester");
    StartRound();
    auto* h = AddControl<CountingHuman>(0);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    pc.GetPlayer()->SetMulligansLeft(3);  // the game allows three
    pc.StartTurn();
    pc.SetPreshot();
    APosition tee;
    ASSERT_EQ(pc.GetBallPosition(tee), 1);
    ClickScript script;
    // Three tries of the same shot: each is played, comes to rest, is retaken.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const int restsBefore = h->ran[PLAYERCTRL_BALL_AT_REST];
        script.Arm({100, -1, 2100});
        h->PushState(PLAYERCTRL_SWING);
        for (int i = 0; i < 3000 && h->ran[PLAYERCTRL_BALL_AT_REST] == restsBefore; ++i) Frame();
        ASSERT_GT(h->ran[PLAYERCTRL_BALL_AT_REST], restsBefore) << "the ball came to rest";
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), 1);
        APosition rest;
        ASSERT_EQ(pc.GetBallPosition(rest), 1);
        EXPECT_GT(std::hypot(rest.x - tee.x, rest.z - tee.z), 100 * 36.0) << "the shot was played";
        const int startsBefore = h->ran[PLAYERCTRL_START_TURN];

        h->PostState(PLAYERCTRL_TAKE_MULLIGAN);
        for (int i = 0; i < 1500 && h->ran[PLAYERCTRL_START_TURN] == startsBefore; ++i) Frame();
        EXPECT_EQ(h->ran[PLAYERCTRL_TAKE_MULLIGAN], attempt);
        ASSERT_GT(h->ran[PLAYERCTRL_START_TURN], startsBefore) << "the next turn starts";
        for (int i = 0; i < 5; ++i) Frame();
        APosition at;
        ASSERT_EQ(pc.GetBallPosition(at), 1);
        EXPECT_NEAR(at.x, tee.x, 1e-3);
        EXPECT_NEAR(at.z, tee.z, 1e-3);
        EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), 0);
        EXPECT_TRUE(pc.AtBallPosition()) << "the golfer addresses the ball again";
        h->ClearStates();
    }
}

// A gimme asked for (by its key) where there is none to take leaves the turn
// as it was: no end of the turn, no stroke, no message line.
TEST_F(PlayerControlWorld, AGimmeWithNoneDueLeavesTheTurnAlone) {
    class CountingHuman : public ShownHuman {
    public:
        using ShownHuman::ShownHuman;
        int ran[256] = {};
        void RunState(int state) override {
            if (state > 0 && state < 256) ++ran[state];
            ShownHuman::RunState(state);
        }
    };
    settings->GimmieDistance(36);
    AddHuman("Tester");
    StartRound();
    auto* h = AddControl<CountingHuman>(0);
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(gameId, 0));
    pc.StartTurn();
    pc.SetPreshot();
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_FALSE(pc.IsGimmieAvailable()) << "on the tee";
    const int finishes = h->ran[PLAYERCTRL_FINISH_TURN];
    const size_t messages = RemoteMessage::Messages().size();
    h->PostState(PLAYERCTRL_TAKE_GIMMIE);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(h->ran[PLAYERCTRL_TAKE_GIMMIE], 1);
    EXPECT_EQ(h->ran[PLAYERCTRL_FINISH_TURN], finishes) << "the turn goes on";
    EXPECT_EQ(pc.GetPlayer()->GetStrokesThisHole(), 0);
    EXPECT_FALSE(pc.GetPlayer()->FinishedTurn());
    EXPECT_EQ(RemoteMessage::Messages().size(), messages) << "no gimme line";
}

struct OutOfBoundsCase {
    const char* name;
    bool human;
    double aimDeg;  // off the line of the hole, to the right
    double power;   // the straight drive stays short of the first hole's far boundary
    golfsim::play::ShotOutcome outcome;
    bool told;
};

// Each case in a world of its own: the engine's game keeps its golfers.
class OutOfBoundsWorld : public PlayerControlWorld, public ::testing::WithParamInterface<OutOfBoundsCase> {};

TEST_P(OutOfBoundsWorld, OutOfBoundsIsToldAtTheBallsRest) {
    const OutOfBoundsCase& c = GetParam();
    RemoteMessage::Flush(0);
    if (c.human)
        AddHuman("Tester");
    else
        ASSERT_NE(AddGolfer("Moreau"), nullptr);
    StartRound();
    auto* engine = CGameManager::GameById(gameId);
    golfsim::play::Round* round = engine->GetRound();
    golfsim::play::SwingResult drive;
    drive.plan.club = 0;
    drive.plan.aimDeg = c.aimDeg;
    drive.plan.power = drive.power = c.power;
    ASSERT_TRUE(round->PlayShot(0, drive));
    ASSERT_EQ(round->GetGolfer(0)->lastShot.outcome, c.outcome);
    engine->Golfer(0)->phase = golfsim::play::TurnPhase::Finished;
    engine->SyncPlayer(0);
    PlayerControlShell* control = c.human ? static_cast<PlayerControlShell*>(AddControl<ShownHuman>(0))
                                          : static_cast<PlayerControlShell*>(AddControl<ShownComputer>(0));
    control->PushState(PLAYERCTRL_BALL_AT_REST);
    for (int i = 0; i < 5; ++i) Frame();
    int told = 0;
    for (RemoteMessage* m : RemoteMessage::Messages()) {
        CString text;
        if (std::string(m->GetMessageA()->GetText(text)).find("out of bounds") != std::string::npos) {
            ++told;
            EXPECT_STREQ(static_cast<const char*>(text),
                         "Tester is out of bounds: one penalty stroke. Play again from the same spot.");
        }
    }
    EXPECT_EQ(told, c.told ? 1 : 0);
    owner.RemoveAllChildren();
    RemoteMessage::Flush(0);
}

// The message line at a ball's rest: a person whose shot went out of bounds
// is told the penalty and the replay from the same spot, once; a shot at rest
// in play, or a computer golfer's out of bounds, says nothing.
INSTANTIATE_TEST_SUITE_P(
    Rest, OutOfBoundsWorld,
    ::testing::Values(OutOfBoundsCase{"PersonsSliceOut", true, 90, 1.0, golfsim::play::ShotOutcome::OutOfBounds, true},
                      OutOfBoundsCase{"PersonsDriveInPlay", true, 0, 0.9, golfsim::play::ShotOutcome::Rest, false},
                      OutOfBoundsCase{"ComputersSliceOut", false, 90, 1.0, golfsim::play::ShotOutcome::OutOfBounds, false}),
    [](const ::testing::TestParamInfo<OutOfBoundsCase>& i) { return std::string(i.param.name); });

// A remote golfer's turn-start record of its hole is applied and turns its
// side over, as the computer control does for its own golfer; a record of
// another hole is thrown away without touching the side.
TEST_F(PlayerControlWorld, ARemoteTurnStartTurnsTheSideOver) {
    CTeam side(1);
    CPlayer* visitor = AddHuman("Visitor");
    visitor->SetTeam(&side);
    StartRound();
    visitor->SetRemote(true);
    visitor->remoteId = 4;
    auto* control = AddControl<RemotePlayerControl>(0);
    PlayerInformation info;
    visitor->GetCurrentInformation(&info);
    struct Row {
        int hole;
        bool turnedOver;
    };
    for (const Row r : {Row{visitor->RunningHoleNumber(-1) + 1, false}, Row{visitor->RunningHoleNumber(-1), true}}) {
        SCOPED_TRACE(r.hole);
        side.SetTurnOver(false);
        PlayerInformation record = info;
        const int16_t hole = static_cast<int16_t>(r.hole);
        std::memcpy(reinterpret_cast<unsigned char*>(&record) + 12, &hole, sizeof hole);
        control->ReceiveTurnStart(&record);
        control->ClearStates();
        control->ExchangeTurnStart();
        EXPECT_EQ(side.IsTurnOver(), r.turnedOver);
    }
    visitor->SetTeam(nullptr);
}
