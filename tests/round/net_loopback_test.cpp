// Two LAN sessions in this process over loopback: both sign in, open their
// lobbies and see each other.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <filesystem>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/NetworkPacket.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/TextRes.h"
#include "online/LobbyScreens.h"
#include "platform/registry.h"
#include "round/NetworkSessionShell.h"
#include "setup/NetworkWaitShells.h"
#include "tests/net/net_support.h"
#include "tests/support/NetForger.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/ShellQuery.h"
#include "tests/support/TestSupport.h"
#include "shell/ShellMessages.h"

namespace {

template <class Kind>
class SessionOf : public Kind {
public:
    // One frame as the application shell runs it; the connection state run noted.
    void Frame() {
        const auto start = std::chrono::steady_clock::now();
        this->PopState();
        const int state = this->GetState();
        if (state >= NETSESSION_CONNECT && state <= NETSESSION_FAILED) ran.push_back(state);
        this->Update();
        if (state == NETSESSION_CONNECT)
            longestConnectFrame = std::max(longestConnectFrame, std::chrono::steady_clock::now() - start);
    }
    bool Ran(int state) const { return std::find(ran.begin(), ran.end(), state) != ran.end(); }
    // The states run, a state run on several frames in a row counted once.
    std::vector<int> Steps() const {
        std::vector<int> out;
        for (int state : ran)
            if (out.empty() || out.back() != state) out.push_back(state);
        return out;
    }
    // Frames that ran the connect (it opens over frames, never waiting).
    long ConnectFrames() const { return std::count(ran.begin(), ran.end(), NETSESSION_CONNECT); }
    // The transport's reports go to the session itself, as the application
    // shell hands them down in the program (there is none here).
    void Deliver(const MessageInput& message) override {
        if (reportsToSelf)
            this->OnMessage(&message);
        else
            Kind::Deliver(message);
    }
    bool reportsToSelf = false;
    std::vector<int> ran;
    std::chrono::steady_clock::duration longestConnectFrame{};
};
using Session = SessionOf<LANSessionShell>;

// A connect gives up by its own deadline (a second to open, the LAN search's
// waits before it); a hanging connection left to the system ends only after
// minutes. The bound lies far from both.
constexpr int kConnectGivesUpMs = 30000;

class NetLoopback : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        settings = testsupport::BootEngine(kernel, messages, 10, 1, 18);
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        if (aimed) platform::RegWriteString(HKEY_LOCAL_MACHINE, kNetworkKey, "HostIPAddress", "");
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
        nettest::NetTest::TearDown();
    }
    // The boxes shown, text and caption, until the test ends.
    void RecordBoxes() {
        platform::SetMessageBoxHandler([this](const char* text, const char* caption, UINT) {
            boxes.emplace_back(text, caption ? caption : "");
            return IDOK;
        });
    }
    // A direct-IP joiner calls this machine, until the test ends.
    void AimAtThisMachine() {
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kNetworkKey, "HostIPAddress", "127.0.0.1"));
        aimed = true;
    }
    static constexpr const char* kNetworkKey = "Software\\Quorline\\Brakmoor Demo\\Network";
    std::vector<std::pair<std::string, std::string>> boxes;
    bool aimed = false;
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
    const std::vector<int> steps = host.Steps();
    EXPECT_EQ((std::vector<int>{NETSESSION_CONNECT, NETSESSION_LOGIN, NETSESSION_WAIT_AUTH, NETSESSION_OPEN_LOBBY}),
              std::vector<int>(steps.begin(), steps.begin() + std::min<size_t>(4, steps.size())));
    EXPECT_GT(host.ConnectFrames(), 1) << "the LAN search waits over frames";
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

// A player who signs in with a name another player of the lobby already
// has (letter case aside) is told the name the others see; the first keeps
// its name and is told nothing.
TEST_F(NetLoopback, APlayerWhoseNameIsTakenIsToldTheNameTheLobbyGave) {
    struct Case {
        const char* first;
        const char* second;
        const char* given;  // null: the second keeps its name
    } cases[] = {{"Alex", "Alex", "Alex2"}, {"Alex", "alex", "alex2"}, {"north", "south", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        std::vector<std::string> boxes;
        platform::SetMessageBoxHandler([&](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        Session first, second;
        ASSERT_TRUE(SignIn(first, c.first));
        EXPECT_TRUE(boxes.empty());
        ASSERT_TRUE(SignIn(second, c.second));
        EXPECT_FALSE(second.Ran(NETSESSION_FAILED));
        char alias[28] = {};
        ASSERT_TRUE(second.Network().GetPlayerAlias(alias, -1));
        EXPECT_EQ(std::string(c.given ? c.given : c.second), alias);
        if (c.given) {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(std::string(FormatString(32232, {c.second, c.given})), boxes[0]);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        platform::SetMessageBoxHandler(nullptr);
        first.End();
        second.End();
    }
}

// The host's settings a joiner's session takes are the round's: the
// joiner's stored defaults stay its own, whatever screen saves them later.
TEST_F(NetLoopback, TheHostsSettingsAreNotStoredAsTheJoinersDefaults) {
    testing_support::TempDir dir;
    ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
    struct InFolder {
        explicit InFolder(const std::string& path) : old(std::filesystem::current_path()) {
            std::filesystem::current_path(path);
        }
        ~InFolder() { std::filesystem::current_path(old); }
        std::filesystem::path old;
    } inDir(dir.path());
    settings->TourName("Own Tour");
    settings->WindSpeed(1);
    ASSERT_TRUE(settings->SaveDefaultSettings());
    const std::string own = testing_support::ReadFile(dir.File("Save/Settings.def"));

    CGameSettings host;
    host.GameType(PLAYGOLF_LAN);
    host.TourName("Host Tour");
    host.WindSpeed(5);
    NetworkPacket packet(NETMSG_GAME_SETTINGS, 0, sizeof(CBaseGameSettings),
                         reinterpret_cast<unsigned char*>(static_cast<CBaseGameSettings*>(&host)));
    MessageInput received{0, NETMSG_GAME_SETTINGS, 0, reinterpret_cast<intptr_t>(&packet)};
    Session joiner;  // no connection: not the game's host
    ASSERT_FALSE(joiner.IsHost());
    joiner.OnGameSettings(&received);
    EXPECT_STREQ(settings->TourName(), "Host Tour");
    EXPECT_EQ(5, settings->WindSpeed());
    EXPECT_TRUE(settings->SaveDefaultSettings());
    EXPECT_EQ(own, testing_support::ReadFile(dir.File("Save/Settings.def")));

    // Back in the menus the joiner's own settings are read again, and stored.
    ASSERT_TRUE(settings->LoadDefaultSettings());
    EXPECT_STREQ(settings->TourName(), "Own Tour");
    settings->WindSpeed(3);
    ASSERT_TRUE(settings->SaveDefaultSettings());
    EXPECT_NE(own, testing_support::ReadFile(dir.File("Save/Settings.def")));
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
// the session fails as before; a host whose port another program holds is
// told that too.
TEST_F(NetLoopback, DirectIpToAnAddressWhereNobodyListensSaysSo) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([&](const char* text, const char*, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    const char* key = "Software\\Quorline\\Brakmoor Demo\\Network";
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, key, "HostIPAddress", "127.0.0.1"));
    // Nobody listens at the host's port, or its connection hangs: the screen
    // goes on being drawn while the join waits.
    for (const bool hangs : {false, true}) {
        SCOPED_TRACE(hangs ? "a port whose connection hangs" : "a port nobody listens on");
        std::unique_ptr<nettest::HangingPort> port;
        if (hangs) {
            port = std::make_unique<nettest::HangingPort>(static_cast<uint16_t>(base + 1));
            ASSERT_TRUE(port->Open()) << "this machine answers a full accept queue";
        }
        boxes.clear();
        SessionOf<DirectIPSessionShell> joiner;
        settings->Login("south");
        joiner.Start();
        // The connect gives up by its own deadline (a second), not by the
        // system's (minutes for a hanging connection): bounded far below that.
        ASSERT_TRUE(nettest::Eventually(
            [&] {
                joiner.Frame();
                return joiner.Ran(NETSESSION_DISCONNECT);
            },
            kConnectGivesUpMs))
            << "the connect outlived its own deadline";
        EXPECT_FALSE(joiner.Ran(NETSESSION_LOGIN));
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(std::string(FormatString(32220, {"127.0.0.1"})), boxes[0]);
        EXPECT_NE(boxes[0].find("Nobody answered at 127.0.0.1."), std::string::npos) << boxes[0];
        if (hangs) {
            EXPECT_GT(joiner.ConnectFrames(), 10) << "frames went on while the connection hung";
            std::cout << "longest frame while joining a hanging port: "
                      << std::chrono::duration<double, std::milli>(joiner.longestConnectFrame).count() << " ms\n";
        }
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
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(std::string(FormatString(32231, {("TCP " + std::to_string(base + 1)).c_str()})), boxes[0]);
        host.End();
    }
    net::CloseSocket(taken);
    platform::SetMessageBoxHandler(nullptr);
}

// A host whose port takes the connection and never welcomes the joiner: the
// frames go on while the sign-in waits for the welcome, and after its bound
// the player is told the sign-in failed.
TEST_F(NetLoopback, AHostThatNeverWelcomesLeavesTheFramesRunning) {
    RecordBoxes();
    AimAtThisMachine();
    // The kernel completes the connections; nobody reads or answers them.
    uint16_t port = 0;
    int silent = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
    ASSERT_GE(silent, 0);
    SessionOf<DirectIPSessionShell> joiner;
    settings->Login("south");
    joiner.Start();
    // The transport's clock steps 50 ms a frame (the real one runs beside
    // it), so the welcome's 3 s bound passes within some 60 frames. A frame
    // that waited for the welcome would leave a handful of frames at most.
    long loginFrames = 0;
    const uint64_t started = net::NowMs();
    uint64_t failedAt = 0;
    ASSERT_TRUE(nettest::Eventually(
        [&] {
            joiner.Frame();
            const int state = joiner.ran.empty() ? 0 : joiner.ran.back();
            if (state == NETSESSION_LOGIN || state == NETSESSION_WAIT_AUTH) ++loginFrames;
            if (joiner.Ran(NETSESSION_FAILED) || joiner.Ran(NETSESSION_DISCONNECT)) {
                failedAt = net::NowMs();
                return true;
            }
            net::AdvanceClockForTests(50);
            return false;
        },
        20000));
    EXPECT_TRUE(joiner.Ran(NETSESSION_LOGIN));
    EXPECT_GT(loginFrames, 20) << "frames went on while the welcome was awaited";
    EXPECT_GE(failedAt - started, 3000u) << "the welcome had its time on the transport's clock";
    std::cout << loginFrames << " frames while the welcome was awaited\n";
    // The box names the host's address and that it did not answer, as the other connect failures do.
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(std::string(FormatString(32233, {"127.0.0.1"})), boxes[0].first);
    EXPECT_NE(boxes[0].first.find("The host at 127.0.0.1 took the connection but did not answer."), std::string::npos)
        << boxes[0].first;
    EXPECT_EQ(std::string(GetString(27458)), boxes[0].second);
    joiner.End();
    net::CloseSocket(silent);
}

// A host whose port takes the connection and closes it before it welcomes
// the joiner (at once, or when the hello came): the joiner is told the
// connection was lost, by the loss itself (not after the welcome's bound),
// once, and the session fails and disconnects.
TEST_F(NetLoopback, AHostThatClosesTheSignInIsToldAsALostConnection) {
    RecordBoxes();
    AimAtThisMachine();
    for (const bool atHello : {false, true}) {
        SCOPED_TRACE(atHello ? "closed when the hello came" : "closed at once");
        boxes.clear();
        uint16_t port = 0;
        int listener = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
        ASSERT_GE(listener, 0);
        SessionOf<DirectIPSessionShell> joiner;
        joiner.reportsToSelf = true;
        settings->Login("south");
        joiner.Start();
        int taken = -1;
        size_t heard = 0;
        bool closed = false;
        uint64_t closedAt = 0;
        ASSERT_TRUE(nettest::Eventually(
            [&] {
                joiner.Frame();
                if (!closed && taken < 0) taken = net::AcceptTcp(listener, nullptr);
                if (!closed && taken >= 0 && atHello) {
                    uint8_t buf[256];
                    const ssize_t n = recv(taken, buf, sizeof buf, 0);
                    if (n > 0) heard += static_cast<size_t>(n);
                }
                if (!closed && taken >= 0 && (!atHello || heard >= sizeof(net::FrameHeader))) {
                    net::CloseSocket(taken);
                    closed = true;
                    closedAt = net::NowMs();
                }
                if (joiner.Ran(NETSESSION_DISCONNECT)) return true;
                net::AdvanceClockForTests(50);
                return false;
            },
            20000))
            << "the session did not end: " << ::testing::PrintToString(joiner.Steps()) << " boxes " << boxes.size();
        ASSERT_TRUE(closed);
        EXPECT_LT(net::NowMs() - closedAt, 3000u) << "told by the loss, not by the welcome's bound";
        EXPECT_TRUE(joiner.Ran(NETSESSION_FAILED));
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(std::string(GetString(27519)), boxes[0].first);
        EXPECT_EQ(std::string(GetString(27353)), boxes[0].second);
        joiner.End();
        net::CloseSocket(listener);
    }
}

// A LAN search answered by a lobby that then takes no connection (its port
// refuses, or nothing answers and the discovery port is held by another
// program): the sign-in fails with a box that says why, and the debug log
// has a line for it. Never a silent return to the menu. A holder of the
// discovery port that answers late (a busy program's frames are slow) is
// still found.
TEST_F(NetLoopback, ALanSignInThatCannotConnectSaysWhy) {
    struct Case {
        const char* name;
        bool answers;  // the program on the discovery port answers the search
        bool hangs;    // with a port whose connection hangs
        bool late;     // only once the asker's clock passed two of the search's short waits and more
        unsigned text;
    } cases[] = {
        {"a lobby that refuses its connection", true, false, false, 32230},
        {"a lobby whose connection hangs", true, true, false, 32230},
        {"a discovery port held by a silent program", false, false, false, 32231},
        {"a lobby that answers late and then refuses", true, false, true, 32230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> boxes;
        platform::SetMessageBoxHandler([&](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        // A TCP port nobody listens on: the "lobby" names it.
        uint16_t deadPort = 0;
        int probe = net::ListenTcp(0, &deadPort);
        ASSERT_GE(probe, 0);
        net::CloseSocket(probe);
        nettest::HangingPort hanging;
        if (c.hangs) {
            ASSERT_TRUE(hanging.Open()) << "this machine answers a full accept queue";
            deadPort = hanging.port;
        }
        int udp = net::BindUdp(base, false);
        ASSERT_GE(udp, 0);
        std::atomic<bool> stop{false}, answerNow{!c.late};
        std::atomic<int> answered{0};
        std::thread fake([&] {
            while (!stop) {
                pollfd p{udp, POLLIN, 0};
                if (poll(&p, 1, 10) != 1) continue;
                uint8_t buf[64];
                sockaddr_in from{};
                socklen_t len = sizeof from;
                const ssize_t n = recvfrom(udp, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n <= 0 || !net::IsDiscoveryQuery(buf, static_cast<size_t>(n)) || !c.answers || !answerNow) continue;
                net::DiscoveryAnswer a{net::kAnswerMagic, 1, deadPort};
                sendto(udp, &a, sizeof a, 0, reinterpret_cast<sockaddr*>(&from), len);
                ++answered;
            }
        });
        testing_support::TempDir dir;
        long connectFrames = 0;
        std::chrono::steady_clock::duration longest{};
        {
            testing_support::ScopedEnv log("VO_DEBUG_LOG", dir.File("debug.log"));
            testing_support::ScopedEnv categories("VO_DEBUG_CATEGORIES", "Network");
            TypedDebugStrings::GetInstance()->Init();
            Session joiner;
            settings->Login("south");
            const uint64_t lateAt = net::NowMs() + 1500;
            joiner.Start();
            // Given up by the connect's own deadline, not the system's. Where
            // nothing answers yet the transport's clock runs ahead of the real one.
            EXPECT_TRUE(nettest::Eventually(
                [&] {
                    joiner.Frame();
                    if (!c.answers || !answerNow) {
                        net::AdvanceClockForTests(50);
                        if (net::NowMs() >= lateAt) answerNow = true;
                    }
                    return joiner.Ran(NETSESSION_DISCONNECT);
                },
                kConnectGivesUpMs))
                << "the connect outlived its own deadline";
            connectFrames = joiner.ConnectFrames();
            longest = joiner.longestConnectFrame;
            joiner.End();
        }
        TypedDebugStrings::GetInstance()->Init();
        stop = true;
        fake.join();
        net::CloseSocket(udp);
        platform::SetMessageBoxHandler(nullptr);
        EXPECT_EQ(c.answers, answered > 0);
        ASSERT_EQ(1u, boxes.size());
        const std::string where = c.answers ? "127.0.0.1:" + std::to_string(deadPort) : "UDP " + std::to_string(base);
        EXPECT_EQ(std::string(FormatString(c.text, {where.c_str()})), boxes[0]);
        const std::string debug = testing_support::ReadFile(dir.File("debug.log"));
        EXPECT_NE(debug.find("could not connect"), std::string::npos) << debug;
        EXPECT_NE(debug.find("Connect(): no connection (service 1"), std::string::npos) << debug;
        // Nothing served a lobby here, and the log says so.
        EXPECT_EQ(debug.find("serves the lobby"), std::string::npos) << debug;
        if (!c.answers)
            EXPECT_NE(debug.find("could not serve the lobby: UDP " + std::to_string(base) + " is held by another program"),
                      std::string::npos)
                << debug;
        // A hanging connection, and a search nobody answers, wait over frames.
        if (c.hangs || !c.answers) EXPECT_GT(connectFrames, 10) << "frames went on while connecting";
        if (c.hangs)
            std::cout << "longest frame while connecting to a hanging lobby port: "
                      << std::chrono::duration<double, std::milli>(longest).count() << " ms\n";
    }
}

}  // namespace

// The game set up, a direct-IP player's session asks a hub on another
// machine (played by the test) to open it. While the answer is awaited the
// session shows a waiting panel, not a black screen: the panel goes when
// the answer comes (yes: the lobby; none: the box, then the lobby), and Back
// (or Esc) on it gives up the game and brings the lobby back at once.
TEST_F(NetLoopback, TheGamesCreationIsAwaitedOnAPanelWithBack) {
    std::vector<std::string> boxes;
    platform::SetMessageBoxHandler([&](const char* text, const char*, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    constexpr DWORD kStepMs = 20;
    const int waitFrames = static_cast<int>(net::Connection::kAnswerWaitMs / kStepMs);
    const char* network = "Software\\Quorline\\Brakmoor Demo\\Network";
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, network, "HostIPAddress", "127.0.0.1"));
    std::vector<uint8_t> record(33, 0);
    std::memcpy(record.data(), "Friday", 6);
    ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, "Software\\Quorline\\Brakmoor Demo\\Users", "DEFAULTGAME",
                                         record));
    enum class Then { kYes, kNothing, kBack, kEsc };
    const struct {
        const char* name;
        Then then;
        std::vector<unsigned> boxes;
    } cases[] = {
        {"the hub says yes", Then::kYes, {}},
        {"the hub never answers", Then::kNothing, {2807}},
        {"the player presses Back", Then::kBack, {}},
        {"the player cancels (Esc)", Then::kEsc, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        uint16_t port = 0;
        int listenFd = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
        ASSERT_GE(listenFd, 0);
        testing_support::NetForger hub;
        SessionOf<DirectIPSessionShell> player;
        settings->Login("south");
        player.Start();
        bool welcomed = false;
        ASSERT_TRUE(nettest::Eventually([&] {
            player.Frame();
            if (!welcomed && player.Ran(NETSESSION_LOGIN)) {
                welcomed = true;
                EXPECT_TRUE(testing_support::ForgeWelcome(hub, listenFd, 5, "south"));
            }
            return player.Ran(NETSESSION_OPEN_LOBBY) || player.Ran(NETSESSION_FAILED);
        }));
        ASSERT_TRUE(player.Ran(NETSESSION_OPEN_LOBBY)) << (boxes.empty() ? "" : boxes[0]);
        // The lobby's New Game and the setup screens took the lobby away.
        player.RemoveAllChildren();
        player.ran.clear();
        platform::SetFixedStep(kStepMs);
        MessageInput chosen{0, SHELLMSG_COURSE_CHOSEN, 0, 0};
        player.OnMessage(&chosen);
        auto request = testing_support::ForgedRequest(hub);
        ASSERT_TRUE(request);
        EXPECT_EQ(static_cast<uint32_t>(net::kOpCreateGame), request->op);
        int frames = 0;
        bool shownThroughout = true;
        auto frame = [&] {
            platform::AdvanceFrame();
            net::AdvanceClockForTests(kStepMs);
            poll(nullptr, 0, 1);
            player.Frame();
            ++frames;
        };
        for (int i = 0; i < 10; ++i) {
            frame();
            CShell* panel = player.CreateWaitPanel();
            const auto shown = testing_support::ChildrenOf<WaitForGameCreatedShell>(player);
            shownThroughout = shownThroughout && panel && shown.size() == 1 && shown[0] == panel &&
                              panel->GetState() != -1;
        }
        EXPECT_TRUE(shownThroughout) << "the waiting panel stands while the answer is awaited";
        EXPECT_FALSE(player.Ran(NETSESSION_OPEN_LOBBY)) << "no lobby before the answer";
        if (c.then == Then::kYes) ASSERT_TRUE(testing_support::ForgeReply(hub, request->requestId, 1));
        if (c.then == Then::kBack || c.then == Then::kEsc) {
            auto* panel = dynamic_cast<WaitForGameCreatedShell*>(player.CreateWaitPanel());
            ASSERT_NE(panel, nullptr);
            if (c.then == Then::kBack)
                panel->OnBack();
            else
                panel->OnCancel();
        }
        while (!player.Ran(NETSESSION_OPEN_LOBBY) && frames < 2 * waitFrames) frame();
        frame();
        EXPECT_TRUE(player.Ran(NETSESSION_OPEN_LOBBY)) << "the lobby comes back";
        EXPECT_EQ(nullptr, player.CreateWaitPanel());
        EXPECT_TRUE(testing_support::ChildrenOf<WaitForGameCreatedShell>(player).empty()) << "the panel went";
        ASSERT_EQ(c.boxes.size(), boxes.size()) << (boxes.empty() ? "" : boxes[0]);
        for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(std::string(GetString(c.boxes[i])), boxes[i]);
        if (c.then == Then::kBack || c.then == Then::kEsc) {
            EXPECT_FALSE(player.Ran(NETSESSION_DISCONNECT)) << "the session goes on";
            auto leave = testing_support::ForgedRequest(hub);
            ASSERT_TRUE(leave);
            EXPECT_EQ(static_cast<uint32_t>(net::kOpLeaveGame), leave->op) << "the given-up game is left";
        }
        platform::SetFixedStep(0);
        player.End();
        net::CloseSocket(listenFd);
    }
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, network, "HostIPAddress", ""));
}
