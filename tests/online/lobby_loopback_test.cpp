// Two lobbies over the real transport on loopback, each on its own
// connection: they list each other, chat both ways (a private line arrives
// red) and one joins the other's game through the join request.
#include <algorithm>
#include <chrono>

#include "controls/ComboBox.h"
#include "controls/TextControls.h"
#include "controls/TreeList.h"
#include "lobby_fixture.h"
#include "online/LobbyScreens.h"
#include "platform/win_messages.h"
#include "tests/net/net_support.h"
#include "tests/support/Process.h"

namespace {

using namespace lobby_test;

class LobbyLoopback : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        uint16_t base = testing_support::FreeNetPortBase();
        ASSERT_NE(base, 0);
        ports = std::make_unique<testing_support::ScopedEnv>("VO_NET_PORT_BASE", std::to_string(base));
        alice = std::make_unique<nettest::Program>(net::kServiceLAN);
        ASSERT_TRUE(alice->SignIn("Alice"));
        bob = std::make_unique<nettest::Program>(net::kServiceLAN);
        ASSERT_TRUE(bob->SignIn("Bob"));
        ASSERT_TRUE(nettest::Eventually([&] { return alice->cmd.GetNumberOfPlayers() == 2; }));
        aliceLobby = OpenOn(*alice);
        bobLobby = OpenOn(*bob);
    }
    void TearDown() override {
        app.RemoveAllChildren();
        alice.reset();
        bob.reset();
        net::DestroyAllConnections();
        LobbyFixture::TearDown();
        ports.reset();
    }
    LANLobbyShell* OpenOn(nettest::Program& p) {
        auto* lobby = new LANLobbyShell(session,
                                        std::make_unique<NetworkLobbyTransport>(p.cmd.GetConnectionId()));
        session->AddChildAndStart(lobby);
        return lobby;
    }
    // What the session does each frame: every report to the lobby of its connection.
    void Pump() {
        net::PumpAll();
        for (auto [program, lobby] : {std::pair{alice.get(), aliceLobby}, std::pair{bob.get(), bobLobby}}) {
            MessageInput m{};
            while (program->cmd.HasMsg() && program->cmd.GetMsg(&m)) lobby->OnMessage(&m);
        }
        Frame();
    }
    // Pumps until `done`; the bound only stops a hung run (the loopback is
    // quick, but a busy machine must not decide the result).
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::kHungRunMs);
        while (std::chrono::steady_clock::now() < end) {
            Pump();
            if (done()) return true;
            usleep(10000);
        }
        return false;
    }
    static bool ChatHas(CLobbyShell* lobby, const std::string& line, int* privateFlag = nullptr) {
        ChatTextInfo* info = lobby->GetChatList()->GetChatInfo();
        for (int i = 0; i < info->LineCount(); ++i)
            if (info->Line(i) == CString(line.c_str())) {
                if (privateFlag) *privateFlag = info->privateFlags[static_cast<size_t>(i)];
                return true;
            }
        return false;
    }
    void Say(CLobbyShell* lobby, const char* text) {
        lobby->GetChatEdit()->SetText(text);
        KeyInput up{WM_KEYUP, 0, VK_RETURN};
        lobby->OnKey(&up);
    }

    std::unique_ptr<testing_support::ScopedEnv> ports;
    std::unique_ptr<nettest::Program> alice, bob;
    LANLobbyShell* aliceLobby = nullptr;
    LANLobbyShell* bobLobby = nullptr;
};

TEST_F(LobbyLoopback, TwoLobbiesSeeEachOtherChatAndJoinAGame) {
    ASSERT_TRUE(Until([&] {
        return Lines(aliceLobby->GetPlayerInfo()) == std::vector<std::string>{"Alice", "Bob"} &&
               Lines(bobLobby->GetPlayerInfo()) == std::vector<std::string>{"Alice", "Bob"};
    }));

    Say(aliceLobby, "hello Bob");
    ASSERT_TRUE(Until([&] { return ChatHas(bobLobby, "Alice:  hello Bob") && ChatHas(aliceLobby, "Alice:  hello Bob"); }));

    // Bob picks Alice and talks to her alone.
    bobLobby->GetPlayerInfo()->SetSelection(0, false);
    bobLobby->GotoState(CLobbyShell::kPlayerListCode);
    bobLobby->GetRecipientList()->SetSelection(1, false);
    bobLobby->GotoState(CLobbyShell::kRecipientCode);
    Say(bobLobby, "just you");
    int privateFlag = 0;
    ASSERT_TRUE(Until([&] { return ChatHas(aliceLobby, "Bob:  just you", &privateFlag); }));
    EXPECT_EQ(privateFlag, 1);

    // Alice opens a game; Bob sees it, joins, Alice accepts.
    ASSERT_TRUE(alice->cmd.CreateGame("Links", "", 0));
    ASSERT_TRUE(Until([&] { return bobLobby->GetGameTree()->GetLineNodeCount() >= 1; }));
    bobLobby->GetGameTree()->SetSelection(0, false);
    bobLobby->GotoState(CLobbyShell::kTreeCode);
    ASSERT_TRUE(bobLobby->IsButtonEnabled(CLobbyShell::LOBBYCMD_JOIN));
    answers = {IDYES};
    bobLobby->GotoState(CLobbyShell::LOBBYCMD_JOIN);
    ASSERT_TRUE(Until([&] { return bobLobby->GetCurrentGame() == "Links"; }));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, Text(2890)) << "Alice was asked";
    EXPECT_TRUE(bobLobby->GetCommandButton(CLobbyShell::LOBBYCMD_START)->IsShown());
    EXPECT_FALSE(bobLobby->IsButtonEnabled(CLobbyShell::LOBBYCMD_START)) << "Bob is not the host";
}

}  // namespace
