// Real programs leaving a LAN game: a player's program killed in the lobby,
// and the host's program killed while another program waits in its game —
// the one left gets the host-lost notice and serves the lobby as the new hub.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>

#include "libs/golfsim/net/Wire.h"
#include "tests/support/NetForger.h"
#include "tests/support/NetProgram.h"
#include "tests/support/Png.h"
#include "tests/support/ScriptedRun.h"

namespace ts = testing_support;

namespace {

// Each test writes input scripts for separate game programs, starts them on one shared port base
// and steers them from outside. A script stops at a "wait file" mark until the test releases that
// name, and a program reports back through the screenshots and log lines it writes. Three of the
// tests also send a Watcher into the lobby to see the members and games the hub announces. The
// order matters throughout: a state is first seen to hold, then a program is killed or released,
// then the change is awaited. The name below goes into the scripts and the lobby checks alike, so
// both mean the same game.
constexpr const char* kLeavingGameName = "Leavers";

// A watcher in the lobby: the latest lobby, read from the hub found on the
// discovery port (found again when the hub moves).
class Watcher {
public:
    explicit Watcher(uint16_t base) : base(base) {}
    // Stops at the first step that fails: no hub found, no connection, or no positive answer to
    // the hello. It looks the port up afresh on each call, so the same method serves the first
    // join and a later one to another hub.
    bool Join() {
        auto port = ts::DiscoverHub(base, ts::kHungRunMs);
        return port && forger.Connect(*port) && forger.Hello("Watcher") > 0;
    }
    // Waits (bounded) until the lobby holds; rejoins once when the link breaks.
    bool WaitFor(const std::function<bool(const net::LobbyState&)>& holds, int timeoutMs) {
        // A timeout of 0 returns false without looking at the lobby, since the loop tests the
        // deadline first.
        const uint64_t end = ts::ForgerNowMs() + static_cast<uint64_t>(timeoutMs);
        while (ts::ForgerNowMs() < end) {
            auto s = forger.LatestState(200);
            // A state in hand is judged before the link is looked at, so one that came just before
            // a break still counts.
            if (s && holds(*s)) return true;
            // Join's result is not needed here: if the link is still closed on the next pass, it
            // is tried again until the deadline.
            if (!forger.IsOpen()) Join();
        }
        return false;
    }
    ts::NetForger forger;

private:
    // Kept for rejoining: the port of the old hub is of no use once another program serves the
    // lobby.
    uint16_t base;
};

bool HasMember(const net::LobbyState& s, const std::string& name) { return s.FindMemberByName(name) != nullptr; }

// The game lists its players by id, so the name is first turned into a member and its id then
// sought. A missing game or member gives false, so a false result alone does not tell who or what
// is gone.
bool InGame(const net::LobbyState& s, const std::string& name) {
    const net::Game* g = s.FindGame(kLeavingGameName);
    const net::Member* m = s.FindMemberByName(name);
    return g && m && std::find(g->players.begin(), g->players.end(), m->id) != g->players.end();
}

// Prefix and file name make the kept name: "leave-player-host-" and "ready.png" give
// "leave-player-host-ready.png". An unreadable picture fails the test but does not stop the loop,
// so the others are still handled.
void KeepShots(const ts::NetProgram& p, const std::string& prefix, std::initializer_list<const char*> shots) {
    for (const char* shot : shots) {
        ts::Image img;
        EXPECT_TRUE(ts::ReadPng(p.Path(shot), &img)) << prefix << shot;
        ts::Keep(p.Path(shot), prefix + shot);
    }
}

TEST(NetLeavingEndToEnd, PlayersLeavingTheLobbyAreDroppedAndTheHostGoesOn) {
    const uint16_t base = ts::FreeNetPortBase();
    // A base of 0 means no ports were found. All programs of a test and its watcher must get the
    // same base, or they would not meet.
    ASSERT_NE(base, 0);
    ts::NetProgram host, guest, leaver;
    // The times in a script count from the last wait: after "release" appears the picture comes at
    // 500 and the quit at 1000.
    host.Start(base, ts::SignInLines("Hostess") + ts::CreateGameLines(host, kLeavingGameName) + "0 wait file " +
                         host.Path("release") + "\n500 screenshot " + host.Path("after.png") + "\n1000 quit\n");
    // The host's lobby and game must stand before the others start, so that they join its lobby.
    ASSERT_TRUE(host.WaitForFile("ready.png", ts::kHungRunMs)) << host.Output() << host.Log();
    // There is no quit line because this program is killed by the test.
    guest.Start(base, ts::SignInLines("Guest") + "4000 screenshot " + guest.Path("lobby.png") + "\n");
    // The leaver goes by the lobby's Leave button and comes back to the front end.
    leaver.Start(base, ts::SignInLines("Leaver") + "4000 screenshot " + leaver.Path("lobby.png") + "\n0 wait file " +
                           leaver.Path("leave") + "\n500 click 692 448\n0 wait state 103\n1500 screenshot " +
                           leaver.Path("after.png") + "\n0 wait file " + leaver.Path("release") + "\n500 quit\n");
    Watcher watcher(base);
    ASSERT_TRUE(watcher.Join());
    // Both must be seen as members first; otherwise the later checks that they are gone would hold
    // before they had even arrived.
    ASSERT_TRUE(watcher.WaitFor([](const net::LobbyState& s) { return HasMember(s, "Guest") && HasMember(s, "Leaver"); },
                                ts::kHungRunMs))
        << guest.Log() << leaver.Log();
    // The picture has to exist before the kill, as a killed program can take no more.
    ASSERT_TRUE(guest.WaitForFile("lobby.png", ts::kHungRunMs));
    ASSERT_TRUE(leaver.WaitForFile("lobby.png", ts::kHungRunMs));

    // Killed: the hub finds the link broken.
    const size_t logged = host.LogLines().size();
    guest.KillNow();
    EXPECT_TRUE(watcher.WaitFor([](const net::LobbyState& s) { return !HasMember(s, "Guest"); }, ts::kHungRunMs));
    // Only log lines after the count taken before the kill are meant, so an earlier " lost" does
    // not pass for this one.
    EXPECT_TRUE(host.WaitForLog(" lost", ts::kHungRunMs, logged)) << host.Log();

    // A clean leave.
    leaver.Release("leave");
    EXPECT_TRUE(watcher.WaitFor([](const net::LobbyState& s) { return !HasMember(s, "Leaver"); }, ts::kHungRunMs))
        << leaver.Log();
    EXPECT_TRUE(leaver.WaitForFile("after.png", ts::kHungRunMs)) << leaver.Output();
    // Asked after both departures, this shows that the host's game outlived them.
    EXPECT_TRUE(watcher.WaitFor([](const net::LobbyState& s) { return s.FindGame(kLeavingGameName) != nullptr; }, ts::kHungRunMs));
    EXPECT_TRUE(host.Running());

    // The guest is left out: it was killed and has no normal exit to check.
    for (ts::NetProgram* p : {&host, &leaver}) {
        p->Release("release");
        auto r = p->Finish(ts::kHungRunMs);
        // Without a result the program did not end in time, and r must not be read below.
        ASSERT_TRUE(r.has_value()) << p->Output();
        EXPECT_TRUE(r->exited);
        EXPECT_EQ(0, r->code) << p->Output();
    }
    KeepShots(host, "leave-player-host-", {"ready.png", "after.png"});
    KeepShots(guest, "leave-player-guest-", {"lobby.png"});
    KeepShots(leaver, "leave-player-leaver-", {"lobby.png", "after.png"});
}

TEST(NetLeavingEndToEnd, TheHostKilledInItsGameLeavesThePlayerInALobbyItNowServes) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::NetProgram host, guest;
    // The host says yes to the guest's join request once the test says so.
    host.Start(base, ts::SignInLines("Hostess") + ts::CreateGameLines(host, kLeavingGameName) + "0 wait file " +
                         host.Path("asked") + "\n1000 screenshot " + host.Path("join.png") +
                         "\n1200 click 462 373\n2500 screenshot " + host.Path("joined.png") + "\n");
    ASSERT_TRUE(host.WaitForFile("ready.png", ts::kHungRunMs)) << host.Output() << host.Log();
    // The guest picks the game in the lobby's game list and asks to join.
    guest.Start(base, ts::SignInLines("Guest") + "0 wait lobby game " + kLeavingGameName + "\n" +
                          "1000 screenshot " + guest.Path("lobby.png") + "\n" +
                          "1500 click 380 126\n2000 click 692 130\n3000 screenshot " + guest.Path("asked.png") +
                          "\n0 wait file " + guest.Path("gone") + "\n3000 screenshot " + guest.Path("hostlost.png") +
                          "\n3500 click 545 373\n0 wait state 103\n1500 screenshot " + guest.Path("after.png") + "\n0 wait file " +
                          guest.Path("release") + "\n500 quit\n");
    // This picture is taken 1000 after the click on Join, so the request has been made by the time
    // the host is told to answer.
    ASSERT_TRUE(guest.WaitForFile("asked.png", ts::kHungRunMs)) << guest.Output() << guest.Log();
    host.Release("asked");
    Watcher watcher(base);
    ASSERT_TRUE(watcher.Join());
    // The guest must be a player, not just a lobby member, before the host dies, or there would be
    // no game for it to lose.
    ASSERT_TRUE(watcher.WaitFor([](const net::LobbyState& s) { return InGame(s, "Guest"); }, ts::kHungRunMs))
        << "the guest did not get into the game\n" << guest.Log() << host.Log();
    ASSERT_TRUE(host.WaitForFile("joined.png", ts::kHungRunMs));

    host.KillNow();
    // The guest, the oldest member left, serves the lobby; the game is gone.
    EXPECT_TRUE(guest.WaitForLog("serves the lobby", ts::kHungRunMs)) << guest.Log();
    // The kill also breaks the watcher's own link, so this wait has to find the new hub and join
    // it before it can see the state.
    EXPECT_TRUE(watcher.WaitFor(
        [](const net::LobbyState& s) {
            // Guest's presence is asked for as well, so that a lobby with nobody in it does not
            // pass.
            return HasMember(s, "Guest") && !HasMember(s, "Hostess") && !s.FindGame(kLeavingGameName);
        },
        ts::kHungRunMs))
        << guest.Log();
    guest.Release("gone");
    ASSERT_TRUE(guest.WaitForFile("after.png", ts::kHungRunMs)) << guest.Output();
    // Still running, since its script is held at "release" and closing the box must not have ended
    // the program.
    EXPECT_TRUE(guest.Running());
    guest.Release("release");
    auto r = guest.Finish(ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << guest.Output();
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code) << guest.Output();
    KeepShots(host, "leave-host-host-", {"ready.png", "join.png", "joined.png"});
    KeepShots(guest, "leave-host-guest-", {"lobby.png", "asked.png", "hostlost.png", "after.png"});
}

// By direct IP the lobby goes with its host: a player in the host's game is
// told its host is lost, once (no second box for the lost lobby), and goes
// back to the menus.
TEST(NetLeavingEndToEnd, ByDirectIPTheHostKilledInItsGameIsToldOnceAsHostLost) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::NetProgram host, guest;
    // Host and guest share these steps and part at 1300, where one picks hosting and the other
    // types the address to join.
    const std::string signIn = "0 wait state 102\n1600 click 265 415\n0 wait state 196\n1000 click 500 270\n";
    // Here the host waits for the request box itself, so the test needs no "asked" mark.
    host.Start(base, signIn + "1300 click 520 364\n2000 click 468 331\n2200 type Hostess\n2500 key RETURN\n"
                              "3200 click 736 582\n" +
                         ts::CreateGameLines(host, kLeavingGameName) + "0 wait box Join Request\n1000 click 462 373\n");
    ASSERT_TRUE(host.WaitForFile("ready.png", ts::kHungRunMs)) << host.Output() << host.Log();
    // After the first box is closed the script waits for either the menus or a second box. If the
    // menus came, skipif passes over the lines up to the next wait, so second.png is written only
    // when a second box showed.
    guest.Start(base, signIn + "1300 click 468 402\n1500 type 127.0.0.1\n1700 key RETURN\n2000 click 468 331\n"
                               "2200 type Guest\n2500 key RETURN\n3200 click 736 582\n"
                               "0 wait lobby game " + std::string(kLeavingGameName) + "\n1000 click 380 126\n1500 click 691 130\n"
                               "0 wait lobby game " + kLeavingGameName + " player Guest\n1000 screenshot " + guest.Path("joined.png") +
                               "\n0 wait box Host Lost\n500 screenshot " + guest.Path("hostlost.png") +
                               "\n1000 click 545 373\n0 wait state 103 | box Connection Lost\n0 skipif state 103\n"
                               "100 screenshot " + guest.Path("second.png") + "\n500 click 545 373\n"
                               "0 wait state 103\n1500 screenshot " + guest.Path("after.png") + "\n0 wait file " +
                               guest.Path("release") + "\n500 quit\n");
    ASSERT_TRUE(guest.WaitForFile("joined.png", ts::kHungRunMs)) << guest.Output() << guest.Log() << host.Log();
    host.KillNow();
    ASSERT_TRUE(guest.WaitForFile("after.png", ts::kHungRunMs)) << guest.Output() << guest.Log();
    struct stat st;
    // A nonzero result means the file does not exist. This tells something only after after.png
    // has arrived, because second.png would have been written before it.
    EXPECT_NE(0, stat(guest.Path("second.png").c_str(), &st)) << "a second box for the same loss";
    guest.Release("release");
    auto r = guest.Finish(ts::kHungRunMs);
    ASSERT_TRUE(r.has_value()) << guest.Output();
    EXPECT_TRUE(r->exited);
    EXPECT_EQ(0, r->code) << guest.Output();
    KeepShots(guest, "leave-directip-guest-", {"joined.png", "hostlost.png", "after.png"});
}

TEST(NetLeavingEndToEnd, APlayerLeavingTheGameLeavesTheHostItsGame) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::NetProgram host, guest;
    // The host's last picture waits for "release", which the test gives after the guest is gone,
    // so it shows the lobby without the guest.
    host.Start(base, ts::SignInLines("Hostess") + ts::CreateGameLines(host, kLeavingGameName) + "0 wait file " +
                         host.Path("asked") + "\n1200 click 462 373\n0 wait file " + host.Path("release") +
                         "\n500 screenshot " + host.Path("after.png") + "\n1000 quit\n");
    ASSERT_TRUE(host.WaitForFile("ready.png", ts::kHungRunMs)) << host.Output() << host.Log();
    // The guest joins, then leaves by the lobby's Leave Game button: out of
    // the game and, on the LAN lobby screen, out of the lobby to the front end.
    guest.Start(base, ts::SignInLines("Guest") + "0 wait lobby game " + kLeavingGameName + "\n" +
                          "1500 click 380 126\n2000 click 692 130\n3000 screenshot " + guest.Path("asked.png") +
                          "\n0 wait file " + guest.Path("leave") + "\n500 click 692 158\n0 wait state 103\n1500 screenshot " +
                          guest.Path("left.png") + "\n0 wait file " + guest.Path("release") + "\n500 quit\n");
    ASSERT_TRUE(guest.WaitForFile("asked.png", ts::kHungRunMs)) << guest.Output() << guest.Log();
    host.Release("asked");
    Watcher watcher(base);
    ASSERT_TRUE(watcher.Join());
    ASSERT_TRUE(watcher.WaitFor([](const net::LobbyState& s) { return InGame(s, "Guest"); }, ts::kHungRunMs))
        << "the guest did not get into the game\n" << guest.Log() << host.Log();

    guest.Release("leave");
    EXPECT_TRUE(watcher.WaitFor(
        [](const net::LobbyState& s) {
            const net::Game* g = s.FindGame(kLeavingGameName);
            // One player and Hostess among them means she is the only one left; the count alone
            // could also fit a game holding just the guest.
            return !HasMember(s, "Guest") && g && g->players.size() == 1 && InGame(s, "Hostess");
        },
        ts::kHungRunMs))
        << guest.Log() << host.Log();
    ASSERT_TRUE(guest.WaitForFile("left.png", ts::kHungRunMs));
    for (ts::NetProgram* p : {&host, &guest}) {
        p->Release("release");
        auto r = p->Finish(ts::kHungRunMs);
        ASSERT_TRUE(r.has_value()) << p->Output();
        EXPECT_TRUE(r->exited);
        EXPECT_EQ(0, r->code) << p->Output();
    }
    // The host's after.png is written only after its release, so the pictures are gathered once
    // both programs have finished.
    KeepShots(host, "leave-game-host-", {"ready.png", "after.png"});
    KeepShots(guest, "leave-game-guest-", {"asked.png", "left.png"});
}

}  // namespace
