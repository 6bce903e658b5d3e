// Programs leaving: the hub, a game's host, a player; the lobby goes on.
#include "tests/net/net_support.h"

using namespace nettest;

namespace {

// Runs three programs in one process over the LAN service, takes some away and checks what the
// rest see: player and game counts, numbered messages, and who is the hub. Sign-in order sets
// seniority, so Alice starts as hub, Bob is next in line and Carol after him. Resetting a
// program's pointer is how it drops out, while Disconnect and LeaveGame are the orderly ways. News
// takes time to cross the connections, so most results are awaited with Eventually or WaitFor.
class Trio : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        const char* names[3] = {"Alice", "Bob", "Carol"};
        for (auto& p : programs) p = std::make_unique<Program>(net::kServiceLAN);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(programs[i]->SignIn(names[i]));
        // Every program must know all three players before a test starts, or a later count of two
        // could be a roster still filling up.
        ASSERT_TRUE(Eventually([&] {
            for (auto& p : programs)
                if (p->cmd.GetNumberOfPlayers() != 3) return false;
            return true;
        }));
        ASSERT_TRUE(a().Conn()->IsHub());
    }
    // These dereference the slot, so none may be called once its program is reset; the tests read
    // the ids they need beforehand.
    Program& a() { return *programs[0]; }
    Program& b() { return *programs[1]; }
    Program& c() { return *programs[2]; }
    // host creates "Links" and guest joins it.
    void HostWithGuest(Program& host, Program& guest) {
        ASSERT_TRUE(host.cmd.CreateGame("Links", "", 0));
        ASSERT_TRUE(guest.cmd.JoinGame("Links", "", false));
        // Joining needs the host's consent: 1069 brings the request, its word1 is what JoinAccept
        // takes, and 1070 tells the guest it is in.
        auto request = host.WaitFor(1069);
        ASSERT_TRUE(request);
        ASSERT_TRUE(host.cmd.JoinAccept(request->word1));
        ASSERT_TRUE(guest.WaitFor(1070));
    }
    std::unique_ptr<Program> programs[3];
};
}  // namespace

TEST_F(Trio, HubLeavingHandsTheLobbyToTheOldestMember) {
    const int bob = b().Id(), carol = c().Id();
    programs[0].reset();
    ASSERT_TRUE(Eventually([&] { return b().cmd.GetNumberOfPlayers() == 2 && c().cmd.GetNumberOfPlayers() == 2; }));
    EXPECT_TRUE(b().Conn()->IsHub());
    EXPECT_FALSE(c().Conn()->IsHub());
    EXPECT_EQ(b().Id(), bob) << "ids are kept across the move";
    EXPECT_EQ(c().Id(), carol);
    EXPECT_FALSE(c().Has(1124)) << "the lobby was not lost";
    char hi[] = "still here";
    ASSERT_TRUE(c().cmd.SendChat(-1, hi));
    EXPECT_TRUE(b().WaitFor(1065, [](const Msg& m) { return m.text == "Carol:  still here"; }));
    // A newcomer finds the new hub.
    Program dave(net::kServiceLAN);
    ASSERT_TRUE(dave.SignIn("Dave"));
    EXPECT_TRUE(Eventually([&] { return c().cmd.GetNumberOfPlayers() == 3; }));
    // The new hub must go on numbering above the ids already given out, not start again.
    EXPECT_GT(dave.Id(), carol);
}

// Bob hosts the game but is not the hub, so the lobby stays with Alice and only the game ends.
TEST_F(Trio, GameHostLeavingTellsItsPlayersTheHostIsLost) {
    HostWithGuest(b(), c());
    const int bob = b().Id();
    programs[1].reset();
    auto lost = c().WaitFor(52);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->word0, bob);
    EXPECT_TRUE(Eventually([&] { return c().cmd.GetNumberOfGames() == 0; }));
    EXPECT_FALSE(c().cmd.IsPlayerInGame("Carol", nullptr));
}

// Alice is hub and game host at once, so her leaving means a handover and a lost game together;
// Carol, outside the game, must see both.
TEST_F(Trio, HubThatHostsTheGameLeaving) {
    HostWithGuest(a(), b());
    const int alice = a().Id();
    programs[0].reset();
    auto lost = b().WaitFor(52);
    ASSERT_TRUE(lost) << "the new hub tells its own player";
    EXPECT_EQ(lost->word0, alice);
    EXPECT_TRUE(Eventually([&] { return c().cmd.GetNumberOfPlayers() == 2 && c().cmd.GetNumberOfGames() == 0; }));
}

TEST_F(Trio, PlayerLeavingOrLostTellsTheOthers) {
    HostWithGuest(a(), b());
    ASSERT_TRUE(c().cmd.JoinGame("Links", "", false));
    auto request = a().WaitFor(1069);
    ASSERT_TRUE(request);
    ASSERT_TRUE(a().cmd.JoinAccept(request->word1));
    ASSERT_TRUE(c().WaitFor(1070));
    const int bob = b().Id(), carol = c().Id();

    // Bob leaves only the game. Message 53 carries his id in word0 and reaches the host and the
    // other guest alike.
    ASSERT_TRUE(b().cmd.LeaveGame());
    auto left = a().WaitFor(53);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->word0, bob);
    EXPECT_TRUE(c().WaitFor(53));

    programs[2].reset();
    auto gone = a().WaitFor(1039);
    ASSERT_TRUE(gone) << "a dropped connection is a player leaving";
    EXPECT_EQ(gone->word0, carol);
    // Alice alone is left: three in the game, less Bob who left and Carol who dropped.
    EXPECT_EQ(a().cmd.GetNumberOfPlayersInGame("Links"), 1);
}

// No member takes over on the direct IP service: unlike in the LAN tests, the joiner gets 1124, is
// signed out and has an empty roster.
TEST_F(NetTest, DirectIpJoinerLosesTheLobbyWithItsHost) {
    auto host = std::make_unique<Program>(net::kServiceDirectIP);
    ASSERT_TRUE(host->cmd.SetServerAddress(""));
    ASSERT_TRUE(host->SignIn("Host"));
    Program joiner(net::kServiceDirectIP);
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(joiner.SignIn("Guest"));
    host.reset();
    EXPECT_TRUE(joiner.WaitFor(1124));
    EXPECT_FALSE(joiner.cmd.IsAuthenticated());
    EXPECT_EQ(joiner.cmd.GetNumberOfPlayers(), 0);
}

// The session's reconnect: disconnect, a new connection, in again with a new id.
TEST_F(Trio, ReconnectAfterDisconnect) {
    const int old = b().Id();
    ASSERT_TRUE(b().cmd.Disconnect());
    EXPECT_FALSE(b().cmd.IsAuthenticated());
    EXPECT_EQ(b().cmd.GetNumberOfPlayers(), 0);
    // Waits until Alice has dropped the old Bob; otherwise the count of three below could still
    // include him.
    ASSERT_TRUE(Eventually([&] { return a().cmd.GetNumberOfPlayers() == 2; }));
    ASSERT_NE(b().cmd.CreateConnection(NETSERVICE(net::kServiceLAN)), 0);
    ASSERT_TRUE(b().SignIn("Bob"));
    EXPECT_NE(b().Id(), old);
    EXPECT_TRUE(Eventually([&] { return a().cmd.GetNumberOfPlayers() == 3; }));
    // The name must lead to the new id, not to the one held before.
    EXPECT_EQ(a().cmd.GetClientId("Bob"), b().Id());
}

// The hub and the next oldest leave together: the one after them serves.
TEST_F(Trio, HubAndNextOldestLeavingTogether) {
    Program dave(net::kServiceLAN);
    ASSERT_TRUE(dave.SignIn("Dave"));
    ASSERT_TRUE(Eventually([&] { return c().cmd.GetNumberOfPlayers() == 4; }));
    const int carol = c().Id(), daveId = dave.Id();
    // No wait between the two resets, so Carol cannot count on Bob finishing his own takeover
    // first.
    programs[0].reset();
    programs[1].reset();
    ASSERT_TRUE(Eventually([&] { return c().cmd.GetNumberOfPlayers() == 2 && dave.cmd.GetNumberOfPlayers() == 2; },
                           8000));
    EXPECT_TRUE(c().Conn()->IsHub());
    EXPECT_EQ(c().Id(), carol);
    EXPECT_EQ(dave.Id(), daveId);
    EXPECT_FALSE(dave.Has(1124));
}
