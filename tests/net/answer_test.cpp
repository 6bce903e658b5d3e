// Creating and joining rooms and games against a hub played by the test: the
// member's frames go on while the answer is awaited, a late answer is taken,
// a hub that never answers gives 0 after the wait on the program's clock, and
// only the awaited request's own answer counts.
#include "tests/net/net_support.h"

#include "platform/platform.h"
#include "tests/support/NetForger.h"

using namespace nettest;
using testing_support::ForgedRequest;
using testing_support::ForgeReply;
using testing_support::ForgeWelcome;
using testing_support::NetForger;

namespace {

constexpr DWORD kStepMs = 20;
constexpr int kWaitFrames = static_cast<int>(net::Connection::kAnswerWaitMs / kStepMs);

class ForgedHubTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        uint16_t port = 0;
        listenFd = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
        ASSERT_GE(listenFd, 0);
        ASSERT_NE(cmd.CreateConnection(NETSERVICE(net::kServiceDirectIP)), 0);
        ASSERT_TRUE(cmd.SetServerAddress("127.0.0.1"));
        int step = cmd.StartConnect(nullptr, 0);
        ASSERT_TRUE(Eventually([&] { return (step = cmd.ConnectProgress()) != NetworkCommand::kConnecting; }));
        ASSERT_EQ(step, 1);
        ASSERT_EQ(cmd.StartLogin("Morgan"), NetworkCommand::kConnecting);
        ASSERT_TRUE(ForgeWelcome(hub, listenFd, 5, "Morgan"));
        ASSERT_TRUE(Eventually([&] { return cmd.IsAuthenticated(); }));
        platform::SetFixedStep(kStepMs);
    }
    void TearDown() override {
        platform::SetFixedStep(0);
        cmd.DestroyConnection();
        net::CloseSocket(listenFd);
        NetTest::TearDown();
    }
    // One frame: the clock steps and the screen looks at the answer.
    int Frame() {
        platform::AdvanceFrame();
        net::AdvanceClockForTests(kStepMs);
        poll(nullptr, 0, 1);
        return cmd.AnswerProgress();
    }
    NetworkCommand cmd;
    NetForger hub;
    int listenFd = -1;
};

}  // namespace

TEST_F(ForgedHubTest, TheAnswerIsAwaitedOverFramesAndOnlyItsOwnCounts) {
    enum class Hub { kSilent, kLate, kStaleThenSilent, kStaleThenLate };
    const struct Case {
        const char* name;
        std::function<unsigned long(NetworkCommand&)> ask;
        Hub hub;
        int32_t result;  // the answer the hub gives, late
        int expected;
        int frames;      // the frame the answer is there (a late one may take a few frames to arrive)
    } cases[] = {
        {"create game, silent hub", [](NetworkCommand& c) { return c.CreateGame("Links", "", 0); }, Hub::kSilent, 0, 0,
         kWaitFrames},
        {"join game, late yes", [](NetworkCommand& c) { return c.JoinGame("Links", "", false); }, Hub::kLate, 1, 1,
         41},
        {"create room, late no", [](NetworkCommand& c) { return c.CreateRoom("Club", "pw", 0); }, Hub::kLate, 0, 0,
         41},
        {"join room, stale yes only", [](NetworkCommand& c) { return c.JoinRoom("Club", "", true); },
         Hub::kStaleThenSilent, 1, 0, kWaitFrames},
        {"join game, stale yes then no", [](NetworkCommand& c) { return c.JoinGame("Links", "", false); },
         Hub::kStaleThenLate, 0, 0, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier cases' frames moved the transport's clock on: the hub
        // is heard from (a reply nobody awaits), so its link is not taken
        // for a silent one.
        ASSERT_TRUE(ForgeReply(hub, 0x7FFF0000u, 0));
        uint32_t stale = 0;
        if (c.hub == Hub::kStaleThenSilent || c.hub == Hub::kStaleThenLate) {
            // A request whose answer nobody waits for goes first.
            ASSERT_EQ(cmd.LeaveGame(), 1u);
            auto leave = ForgedRequest(hub);
            ASSERT_TRUE(leave);
            stale = leave->requestId;
        }
        ASSERT_EQ(c.ask(cmd), static_cast<unsigned long>(NetworkCommand::kConnecting));
        auto asked = ForgedRequest(hub);
        ASSERT_TRUE(asked);
        ASSERT_NE(asked->requestId, stale);
        if (stale) ASSERT_TRUE(ForgeReply(hub, stale, 1));
        int frames = 0;
        int step = NetworkCommand::kConnecting;
        while (step == NetworkCommand::kConnecting && frames < 4 * kWaitFrames) {
            if (frames == 40 && (c.hub == Hub::kLate || c.hub == Hub::kStaleThenLate))
                ASSERT_TRUE(ForgeReply(hub, asked->requestId, c.result));
            step = Frame();
            ++frames;
        }
        EXPECT_EQ(step, c.expected);
        const bool late = c.hub == Hub::kLate || c.hub == Hub::kStaleThenLate;
        EXPECT_LE(frames, c.frames + (late ? 5 : 0)) << "the answer is taken when it comes";
        // A wait that runs out is on the transport's clock, which the frames
        // step on and real time adds to: a slow machine takes fewer frames,
        // a call that blocks takes one.
        EXPECT_GE(frames, late ? c.frames : 10) << "the frames went on until then";
        // The answer is given once: the next look finds the same.
        EXPECT_EQ(cmd.AnswerProgress(), c.expected);
    }
}

// A reply for the awaited request that comes after its wait is over is not
// taken for the next request's answer.
TEST_F(ForgedHubTest, AnAnswerAfterTheWaitIsNotTakenForTheNextRequest) {
    ASSERT_EQ(cmd.CreateGame("Links", "", 0), static_cast<unsigned long>(NetworkCommand::kConnecting));
    auto first = ForgedRequest(hub);
    ASSERT_TRUE(first);
    int frames = 0;
    while (Frame() == NetworkCommand::kConnecting && frames < 4 * kWaitFrames) ++frames;
    EXPECT_EQ(cmd.AnswerProgress(), 0);
    ASSERT_EQ(cmd.JoinGame("Links", "", false), static_cast<unsigned long>(NetworkCommand::kConnecting));
    auto second = ForgedRequest(hub);
    ASSERT_TRUE(second);
    ASSERT_TRUE(ForgeReply(hub, first->requestId, 1));
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Frame(), NetworkCommand::kConnecting) << "frame " << i;
    ASSERT_TRUE(ForgeReply(hub, second->requestId, 0));
    int step = NetworkCommand::kConnecting;
    for (int i = 0; i < 2 && step == NetworkCommand::kConnecting; ++i) step = Frame();
    EXPECT_EQ(step, 0);
}
