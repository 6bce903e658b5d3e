// A joiner the lobby has no seat for: its session shows why at once (not the
// sign-in's time-out) and fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/TextRes.h"
#include "platform/registry.h"
#include "round/NetworkSessionShell.h"
#include "tests/net/net_support.h"
#include "tests/support/EngineWorld.h"

namespace {

// Runs a LAN session frame by frame and keeps the connection states it went through, so a test can
// ask with Ran whether a state was ever reached, even one that lasted a single frame. The fixture
// boots the engine around it, and the test fills the hub's seats with raw peers before starting
// the joiner.
class Joiner : public LANSessionShell {
public:
    void Frame() {
        // Popping first makes GetState name the state that Update is about to run; it is noted
        // before Update can change the queue.
        PopState();
        const int state = GetState();
        if (state >= NETSESSION_CONNECT && state <= NETSESSION_FAILED) ran.push_back(state);
        Update();
    }
    bool Ran(int state) const { return std::find(ran.begin(), ran.end(), state) != ran.end(); }
    std::vector<int> ran;
};

class NetRefusal : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        settings = testsupport::BootEngine(kernel, messages, 10, 1, 18);
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
        nettest::NetTest::TearDown();
    }
    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
};

}  // namespace

TEST_F(NetRefusal, AJoinerTurnedAwayIsToldWhyAtOnce) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([&](const char* text, const char*, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    nettest::Program hub(net::kServiceLAN);
    ASSERT_TRUE(hub.SignIn("Hub"));
    // This machine's address already holds all the seats it may.
    std::vector<std::unique_ptr<nettest::RawPeer>> fillers;
    // The raw peers stay in the vector until the test ends, so their seats remain taken while the
    // joiner tries.
    for (size_t i = 0; i < net::kMaxSeatsPerAddress; ++i) {
        fillers.push_back(std::make_unique<nettest::RawPeer>(hub.Conn()->ListenPort()));
        ASSERT_GT(fillers.back()->Hello(("Filler" + std::to_string(i)).c_str(), 3000), 0);
    }
    Joiner joiner;
    settings->Login("south");
    joiner.Start();
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(nettest::Eventually(
        [&] {
            joiner.Frame();
            // Stops on either outcome, so a joiner let in by mistake is caught by the check below
            // rather than by ten seconds of waiting.
            return joiner.Ran(NETSESSION_FAILED) || joiner.Ran(NETSESSION_OPEN_LOBBY);
        },
        10000));
    // The sign-in's own wait is 30 s, so failing within 5 s shows that the refusal itself ended
    // it.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5)) << "not at the sign-in's time-out";
    EXPECT_FALSE(joiner.Ran(NETSESSION_OPEN_LOBBY));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(std::string(static_cast<const char*>(GetString(32241))), boxes[0]);
    joiner.End();
}
