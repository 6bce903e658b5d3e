// Two LAN sessions in this process over loopback: both sign in, open their
// lobbies and see each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/TextRes.h"
#include "online/LobbyScreens.h"
#include "platform/registry.h"
#include "round/NetworkSessionShell.h"
#include "tests/net/net_support.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/ShellQuery.h"
#include "shell/ShellMessages.h"

namespace {

template <class Kind>
class SessionOf : public Kind {
public:
    // One frame as the application shell runs it; the connection state run noted.
    void Frame() {
        this->PopState();
        const int state = this->GetState();
        if (state >= NETSESSION_CONNECT && state <= NETSESSION_FAILED) ran.push_back(state);
        this->Update();
    }
    bool Ran(int state) const { return std::find(ran.begin(), ran.end(), state) != ran.end(); }
    std::vector<int> ran;
};
using Session = SessionOf<LANSessionShell>;

class NetLoopback : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        settings = testsupport::BootEngine(kernel, messages, 10, 1, 18);
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
        nettest::NetTest::TearDown();
    }
    // Runs the session's frames until its lobby is open (bounded).
    bool SignIn(Session& s, const char* name) {
        settings->Login(name);
        s.Start();
        return nettest::Eventually([&] {
            s.Frame();
            return s.Ran(NETSESSION_OPEN_LOBBY) || s.Ran(NETSESSION_FAILED);
        });
    }

    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
};

TEST_F(NetLoopback, TwoSessionsSignInAndMeetInTheLobby) {
    Session host, guest;
    ASSERT_TRUE(SignIn(host, "north"));
    ASSERT_TRUE(SignIn(guest, "south"));
    EXPECT_EQ((std::vector<int>{NETSESSION_CONNECT, NETSESSION_LOGIN, NETSESSION_WAIT_AUTH, NETSESSION_OPEN_LOBBY}),
              std::vector<int>(host.ran.begin(), host.ran.begin() + std::min<size_t>(4, host.ran.size())));
    EXPECT_FALSE(guest.Ran(NETSESSION_FAILED));
    EXPECT_EQ(1u, testing_support::ChildrenOf<LANLobbyShell>(host).size());
    EXPECT_EQ(1u, testing_support::ChildrenOf<LANLobbyShell>(guest).size());
    EXPECT_TRUE(nettest::Eventually([&] {
        host.Frame();
        guest.Frame();
        return host.Network().GetNumberOfPlayers() == 2 && guest.Network().GetNumberOfPlayers() == 2;
    }));
    host.End();
    guest.End();
}

// The course chosen, the session creates the game under the name the
// create-game form stored (a 33-byte binary record); an unterminated record
// names no game.
TEST_F(NetLoopback, CourseChosenCreatesTheGameTheFormNamed) {
    Session host;
    ASSERT_TRUE(SignIn(host, "north"));
    const char* key = "Software\\Quorline\\Brakmoor Demo\\Users";
    std::vector<uint8_t> record(33, 'x');
    platform::RegWriteBinary(HKEY_CURRENT_USER, key, "DEFAULTGAME", record);
    MessageInput chosen{0, SHELLMSG_COURSE_CHOSEN, 0, 0};
    host.OnMessage(&chosen);
    EXPECT_EQ(0, host.Network().GetNumberOfGames());

    record.assign(33, 0);
    std::memcpy(record.data(), "Friday", 6);
    platform::RegWriteBinary(HKEY_CURRENT_USER, key, "DEFAULTGAME", record);
    host.ClearStates();
    host.OnMessage(&chosen);
    ASSERT_EQ(1, host.Network().GetNumberOfGames());
    std::string name;
    host.Network().GetCurrentGameName(name);
    EXPECT_EQ("Friday", name);
    host.End();
}

// A direct-IP joiner whose host's address answers nothing is told so, then
// the session fails as before; a host that cannot listen says nothing new.
TEST_F(NetLoopback, DirectIpToAnAddressWhereNobodyListensSaysSo) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([&](const char* text, const char*, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    const char* key = "Software\\Quorline\\Brakmoor Demo\\Network";
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, key, "HostIPAddress", "127.0.0.1"));
    {
        SessionOf<DirectIPSessionShell> joiner;
        settings->Login("south");
        joiner.Start();
        ASSERT_TRUE(nettest::Eventually([&] {
            joiner.Frame();
            return joiner.Ran(NETSESSION_DISCONNECT);
        }));
        EXPECT_FALSE(joiner.Ran(NETSESSION_LOGIN));
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(std::string(FormatString(32220, {"127.0.0.1"})), boxes[0]);
        EXPECT_NE(boxes[0].find("Nobody answered at 127.0.0.1."), std::string::npos) << boxes[0];
        joiner.End();
    }
    boxes.clear();
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, key, "HostIPAddress", ""));
    uint16_t port = 0;
    int taken = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
    ASSERT_GE(taken, 0);
    {
        SessionOf<DirectIPSessionShell> host;
        host.Start();
        ASSERT_TRUE(nettest::Eventually([&] {
            host.Frame();
            return host.Ran(NETSESSION_DISCONNECT);
        }));
        EXPECT_TRUE(boxes.empty());
        host.End();
    }
    net::CloseSocket(taken);
    platform::SetMessageBoxHandler(nullptr);
}

}  // namespace
