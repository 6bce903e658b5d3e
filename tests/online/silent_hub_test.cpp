// The screens that create or join against a hub (played by the test) that
// takes the request and answers late or never: their frames go on while the
// answer is awaited, a late answer is taken, and a missing one brings the
// same boxes as a refusal, after the wait on the program's clock.
#include <gtest/gtest.h>

#include <functional>

#include "controls/ListBox.h"
#include "controls/TextControls.h"
#include "dialogs_fixture.h"
#include "online/CreateRoomShell.h"
#include "online/FindLANGameShell.h"
#include "online/LobbyScreens.h"
#include "controls/Buttons.h"
#include "controls/TreeList.h"
#include "shell/ShellMessages.h"
#include "online/OnlineParts.h"
#include "platform/platform.h"
#include "tests/net/net_support.h"
#include "tests/support/NetForger.h"
#include "tests/support/RegistryKeys.h"

namespace {

using online_test::DialogFixture;
using testing_support::ForgedRequest;
using testing_support::ForgeReply;
using testing_support::ForgeWelcome;
using testing_support::NetForger;

constexpr DWORD kStepMs = 20;
constexpr int kWaitFrames = static_cast<int>(net::Connection::kAnswerWaitMs / kStepMs);
using testing_support::kInterfaceKey;

// The hub's lobby: one game of the hub's, "Links", with Morgan (5) in it or not.
net::LobbyState HubLobby(bool morganJoined) {
    net::LobbyState lobby;
    lobby.hubId = 1;
    lobby.members.push_back(net::Member{1, "Hub", "", "Links", net::kLoopback, 0, false});
    lobby.members.push_back(net::Member{5, "Morgan", "", morganJoined ? "Links" : "", net::kLoopback, 0, false});
    net::Game game;
    game.name = "Links";
    game.host = 1;
    game.players = morganJoined ? std::vector<int>{1, 5} : std::vector<int>{1};
    lobby.games.push_back(game);
    return lobby;
}

class SilentHubScreens : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        const uint16_t base = testing_support::FreeNetPortBase();
        ASSERT_NE(base, 0);
        ports = std::make_unique<testing_support::ScopedEnv>("VO_NET_PORT_BASE", std::to_string(base));
        uint16_t port = 0;
        listenFd = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
        ASSERT_GE(listenFd, 0);
        ASSERT_NE(cmd.CreateConnection(NETSERVICE(net::kServiceDirectIP)), 0);
        ASSERT_TRUE(cmd.SetServerAddress("127.0.0.1"));
        int step = cmd.StartConnect(nullptr, 0);
        ASSERT_TRUE(
            nettest::Eventually([&] { return (step = cmd.ConnectProgress()) != NetworkCommand::kConnecting; }));
        ASSERT_EQ(step, 1);
        ASSERT_EQ(cmd.StartLogin("Morgan"), NetworkCommand::kConnecting);
        ASSERT_TRUE(ForgeWelcome(hub, listenFd, 5, "Morgan"));
        // The lobby lists one game of the hub's, to be joined.
        const net::LobbyState lobby = HubLobby(false);
        ASSERT_TRUE(hub.SendFrame(net::kState, net::EncodeState(lobby)));
        ASSERT_TRUE(nettest::Eventually([&] { return cmd.IsAuthenticated() && cmd.GetNumberOfGames() == 1; }));
        platform::SetFixedStep(kStepMs);
    }
    void TearDown() override {
        platform::SetFixedStep(0);
        app.RemoveAllChildren();
        cmd.DestroyConnection();
        net::CloseSocket(listenFd);
        DialogFixture::TearDown();
    }

    NetworkCommand cmd;
    NetForger hub;
    int listenFd = -1;
    std::unique_ptr<testing_support::ScopedEnv> ports;
};

}  // namespace

TEST_F(SilentHubScreens, FramesGoOnWhileTheAnswerIsAwaitedAndTheSameBoxesCome) {
    const struct Case {
        const char* name;
        // Opens the screen and asks; the screen whose frames run.
        std::function<CShell*()> ask;
        int answerAt;  // the frame the hub answers yes before, 0: never
        std::vector<UINT> boxes;
        std::function<bool()> done;  // what a yes leaves
    } cases[] = {
        {"LAN game created, no answer",
         [this]() -> CShell* {
             auto* s = new CFindLANGameShell(&app);
             app.AddChildAndStart(s);
             s->GetNameField()->SetText("Club Night");
             EXPECT_FALSE(s->CreateGame(true));
             return s;
         },
         0, {27434}, nullptr},
        {"LAN game joined, no answer",
         [this]() -> CShell* {
             auto* s = new CFindLANGameShell(&app);
             app.AddChildAndStart(s);
             s->GetGamesList()->SetSelection(0, true);
             EXPECT_FALSE(s->OnOK());
             return s;
         },
         0, {27459, 29329}, nullptr},
        {"room created, no answer",
         [this]() -> CShell* {
             OpenLobby();
             auto* s = new CCreateRoomShell(lobby);
             lobby->AddChildAndStart(s);
             s->GetNameField()->SetText("Friday Club");
             EXPECT_FALSE(s->OnOK());
             return s;
         },
         0, {2806}, nullptr},
        {"LAN game created, a late yes",
         [this]() -> CShell* {
             auto* s = new CFindLANGameShell(&app);
             app.AddChildAndStart(s);
             s->GetNameField()->SetText("Club Night");
             EXPECT_FALSE(s->CreateGame(true));
             return s;
         },
         40, {}, [this] { return !Bytes(HKEY_CURRENT_USER, kInterfaceKey, "PreviousLANGame").empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        boxes.captions.clear();
        // The earlier cases' frames moved the transport's clock on: the hub
        // is heard from (a reply nobody awaits), so its link is not taken
        // for a silent one.
        ASSERT_TRUE(ForgeReply(hub, 0x7FFF0000u, 0));
        CShell* screen = c.ask();
        auto request = ForgedRequest(hub);
        ASSERT_TRUE(request);
        EXPECT_TRUE(boxes.texts.empty()) << "nothing is said before the answer is due";
        int frames = 0;
        while (boxes.texts.empty() && frames < 2 * kWaitFrames && !(c.done && c.done())) {
            if (c.answerAt && frames == c.answerAt) ASSERT_TRUE(ForgeReply(hub, request->requestId, 1));
            platform::AdvanceFrame();
            net::AdvanceClockForTests(kStepMs);
            poll(nullptr, 0, 1);
            screen->Update();
            ++frames;
        }
        if (c.answerAt) {
            EXPECT_TRUE(c.done());
            EXPECT_LE(frames, c.answerAt + 5) << "the answer is taken when it comes";
            EXPECT_GT(frames, c.answerAt);
        } else {
            // The wait is on the transport's clock, which the frames step on and
            // real time adds to: every frame of it, or fewer on a slow machine,
            // but never one frame that blocks.
            EXPECT_LE(frames, kWaitFrames);
            EXPECT_GE(frames, 10) << "the frames went on through the wait";
        }
        ASSERT_EQ(boxes.texts.size(), c.boxes.size()) << (boxes.texts.empty() ? std::string() : boxes.texts[0]);
        for (size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(boxes.texts[i], std::string(GetString(c.boxes[i])));
        app.RemoveAllChildren();
        lobby = nullptr;
    }
}

// The direct-IP lobby's own Join, with the lobby served by a hub on another
// machine (played by the test): a game joined, a join refused, a join the hub
// never answers, and a room the player is sent to that the hub refuses. The
// lobby's frames go on while the answer is awaited; a yes leaves the player
// in the game (its name kept, Join off), a no or no answer brings the box.
TEST_F(SilentHubScreens, TheLobbysJoinWaitsForTheHubAndTakesItsAnswer) {
    enum class Ask { kGame, kRoom };
    const struct Case {
        const char* name;
        Ask ask;
        int answer;  // -1: never
        std::vector<UINT> boxes;
        bool joined;
    } cases[] = {
        {"a game joined", Ask::kGame, 1, {}, true},
        {"a game join refused", Ask::kGame, 0, {27446}, false},
        {"a game join never answered", Ask::kGame, -1, {27446}, false},
        {"a room join refused", Ask::kRoom, 0, {2917}, false},
        {"a room join never answered", Ask::kRoom, -1, {2917}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        boxes.captions.clear();
        ASSERT_TRUE(ForgeReply(hub, 0x7FFF0000u, 0));
        auto* lobbyScreen =
            new DirectIPLobbyShell(&app, std::make_unique<NetworkLobbyTransport>(cmd.GetConnectionId()));
        app.AddChildAndStart(lobbyScreen);
        // One frame of the session: the transport's reports to the lobby, then its update.
        auto frame = [&] {
            platform::AdvanceFrame();
            net::AdvanceClockForTests(kStepMs);
            poll(nullptr, 0, 1);
            net::PumpAll();
            MessageInput m{};
            while (cmd.HasMsg() && cmd.GetMsg(&m)) lobbyScreen->OnMessage(&m);
            app.Update();
        };
        for (int i = 0; i < 200 && lobbyScreen->GetGameTree()->GetLineNodeCount() < 1; ++i) frame();
        ASSERT_GE(lobbyScreen->GetGameTree()->GetLineNodeCount(), 1) << "the hub's game is listed";
        uint32_t op = 0;
        if (c.ask == Ask::kGame) {
            lobbyScreen->GetGameTree()->SetSelection(0, false);
            lobbyScreen->GotoState(CLobbyShell::kTreeCode);
            ASSERT_TRUE(lobbyScreen->IsButtonEnabled(CLobbyShell::LOBBYCMD_JOIN));
            lobbyScreen->GotoState(CLobbyShell::LOBBYCMD_JOIN);
            op = net::kOpJoinGame;
        } else {
            // A buddy search's answer sends the player to the buddy's room.
            unsigned char record[106] = {};
            std::memcpy(record + 30, "Friday Club", 11);
            MessageInput search{0, SHELLMSG_SEARCH_REQUEST, 0, reinterpret_cast<LPARAM>(record)};
            lobbyScreen->OnMessage(&search);
            op = net::kOpJoinRoom;
        }
        std::optional<net::RequestRecord> request;
        while ((request = ForgedRequest(hub)) && request->op != op) {
        }
        ASSERT_TRUE(request) << "the join reached the hub";
        EXPECT_TRUE(boxes.texts.empty()) << "nothing is said before the answer";
        if (c.answer >= 0) {
            for (int i = 0; i < 5; ++i) frame();
            EXPECT_TRUE(boxes.texts.empty()) << "nothing is said before the answer";
            if (c.answer == 1) {
                // The hub lists the player in the game as it says yes.
                const net::LobbyState lobby = HubLobby(true);
                ASSERT_TRUE(hub.SendFrame(net::kState, net::EncodeState(lobby)));
            }
            ASSERT_TRUE(ForgeReply(hub, request->requestId, c.answer));
        }
        int frames = 0;
        const int bound = c.answer >= 0 ? 100 : 2 * kWaitFrames;
        while (boxes.texts.empty() && frames < bound &&
               !(c.joined && lobbyScreen->GetCurrentGame() == "Links")) {
            frame();
            ++frames;
        }
        if (c.answer < 0) {
            EXPECT_LE(frames, kWaitFrames);
            EXPECT_GE(frames, 10) << "the frames went on through the wait";
        }
        EXPECT_EQ(boxes.texts.size(), c.boxes.size()) << (boxes.texts.empty() ? std::string() : boxes.texts[0]);
        for (size_t i = 0; i < c.boxes.size() && i < boxes.texts.size(); ++i)
            EXPECT_EQ(boxes.texts[i], std::string(GetString(c.boxes[i])));
        EXPECT_EQ(c.joined ? "Links" : "", lobbyScreen->GetCurrentGame());
        if (c.joined) {
            CPushButtonShell* start = lobbyScreen->GetCommandButton(CLobbyShell::LOBBYCMD_START);
            EXPECT_TRUE(start && start->IsShown());
            EXPECT_FALSE(lobbyScreen->IsButtonEnabled(CLobbyShell::LOBBYCMD_START)) << "the player is not the host";
            EXPECT_FALSE(lobbyScreen->IsButtonEnabled(CLobbyShell::LOBBYCMD_JOIN)) << "in the game, Join is off";
        }
        if (c.joined) {
            // Back out of the game for the next case.
            cmd.LeaveGame();
            const net::LobbyState lobby = HubLobby(false);
            ASSERT_TRUE(hub.SendFrame(net::kState, net::EncodeState(lobby)));
            ASSERT_TRUE(nettest::Eventually([&] {
                std::string name;
                cmd.GetCurrentGameName(name);
                return name.empty();
            }));
        }
        app.RemoveAllChildren();
    }
}

// A hub on another machine that welcomes the player and sends no list of
// players and games: once the silence time-out has passed on the
// transport's clock (stepped with the frames) the lobby says that the list
// did not come, once; a list that comes in time leaves nothing to say.
TEST_F(SilentHubScreens, TheLobbySaysWhenTheHubsListNeverCame) {
    // The fixture's connection was listed; these sign in afresh and are not.
    const struct {
        const char* name;
        int listAt;  // the frame the hub lists the lobby, -1: never
        std::vector<UINT> boxes;
    } cases[] = {
        {"no list", -1, {32242}},
        {"a list in time", 100, {}},
    };
    const int silenceFrames = static_cast<int>(net::kSilenceTimeoutMs / kStepMs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        NetworkCommand player;
        NetForger listless;
        ASSERT_NE(player.CreateConnection(NETSERVICE(net::kServiceDirectIP)), 0);
        ASSERT_TRUE(player.SetServerAddress("127.0.0.1"));
        int step = player.StartConnect(nullptr, 0);
        ASSERT_TRUE(
            nettest::Eventually([&] { return (step = player.ConnectProgress()) != NetworkCommand::kConnecting; }));
        ASSERT_EQ(step, 1);
        ASSERT_EQ(player.StartLogin("Robin"), NetworkCommand::kConnecting);
        ASSERT_TRUE(listless.Accept(listenFd));
        ASSERT_TRUE(listless.ReadType(net::kHello, testing_support::kHungRunMs));
        std::vector<uint8_t> welcome(4);
        const int32_t id = 6;
        std::memcpy(welcome.data(), &id, 4);
        ASSERT_TRUE(listless.SendFrame(net::kWelcome, welcome));
        ASSERT_TRUE(nettest::Eventually([&] { return player.IsAuthenticated(); }));
        auto* lobbyScreen =
            new DirectIPLobbyShell(&app, std::make_unique<NetworkLobbyTransport>(player.GetConnectionId()));
        app.AddChildAndStart(lobbyScreen);
        int frames = 0;
        while (frames < 2 * silenceFrames && boxes.texts.empty()) {
            // The hub is heard from (a reply nobody awaits): its link is not a silent one.
            if (frames % 25 == 0) ASSERT_TRUE(ForgeReply(listless, 0x7FFF0000u, 0));
            if (frames == c.listAt) {
                net::LobbyState lobby;
                lobby.hubId = 1;
                lobby.members.push_back(net::Member{1, "Hub", "", "", net::kLoopback, 0, false});
                lobby.members.push_back(net::Member{6, "Robin", "", "", net::kLoopback, 0, false});
                ASSERT_TRUE(listless.SendFrame(net::kState, net::EncodeState(lobby)));
            }
            platform::AdvanceFrame();
            net::AdvanceClockForTests(kStepMs);
            poll(nullptr, 0, 1);
            net::PumpAll();
            MessageInput m{};
            while (player.HasMsg() && player.GetMsg(&m)) lobbyScreen->OnMessage(&m);
            app.Update();
            ++frames;
        }
        if (!c.boxes.empty()) {
            EXPECT_LE(frames, silenceFrames + 2) << "said once the silence time-out passed";
            EXPECT_GE(frames, 10) << "the frames went on through the wait";
            // Said once: more frames bring no second box.
            for (int i = 0; i < 60; ++i) {
                if (i % 25 == 0) ASSERT_TRUE(ForgeReply(listless, 0x7FFF0000u, 0));
                platform::AdvanceFrame();
                net::AdvanceClockForTests(kStepMs);
                poll(nullptr, 0, 1);
                app.Update();
            }
        }
        EXPECT_EQ(boxes.texts.size(), c.boxes.size()) << (boxes.texts.empty() ? std::string() : boxes.texts[0]);
        for (size_t i = 0; i < c.boxes.size() && i < boxes.texts.size(); ++i)
            EXPECT_EQ(boxes.texts[i], std::string(GetString(c.boxes[i])));
        app.RemoveAllChildren();
        player.DestroyConnection();
    }
}
