// Two programs, each from a fresh copy of the generated install (its saved
// golfers: Alex, a person, and Hartley, a computer golfer of a group), meet
// on loopback and play hole 1 with the golfers they start with: nobody adds,
// removes or makes a golfer. Both bring an "Alex", so the screens must tell
// the two apart by their players (the users signed in as Robin and Sasha).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/NetProgram.h"
#include "tests/support/Png.h"
#include "tests/support/ProgramGroup.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

enum class MeetingRoad { kLAN, kDirectIP };

struct InstallSide {
    const ts::TempDir* dir;
    std::string user;   // signs in with this name
    std::string other;  // the other program's user
    bool host;
    std::string hosting;  // direct IP: the host's picture once it listens
    std::string otherDone;  // the other's last picture: both quit once both took theirs
};

std::string InstallShot(const InstallSide& s, int ms, const std::string& file) {
    return std::to_string(ms) + " screenshot " + s.dir->File(file) + "\n";
}

// The whole generated install: its saved settings here, the golfers, data
// and version file when the program is started in the folder (its install).
void CopySavedSettings(const ts::TempDir& dir) {
    const std::string cmd = "cp -r '" + std::string(VO_INSTALL_ROOT) + "/Save' '" + dir.File("Save") + "'";
    ASSERT_EQ(0, std::system(cmd.c_str()));
}

// Main menu → sign-in (LAN, or direct IP hosting or joining 127.0.0.1) → the
// lobby, where each sees the other.
std::string SignInToLobby(const InstallSide& s, MeetingRoad road) {
    std::string out = "0 wait state 102\n"
                      "1600 click 265 415\n"  // Sign in
                      "0 wait state 196\n";
    if (road == MeetingRoad::kDirectIP) {
        out += "1000 click 500 270\n";  // Direct IP
        out += s.host ? "1300 click 520 364\n"  // Host
                      : "1300 click 468 402\n1500 type 127.0.0.1\n1700 key RETURN\n";
    }
    out += "2000 click 468 331\n"  // the name
           "2200 type " + s.user + "\n" +
           "2500 key RETURN\n";
    if (road == MeetingRoad::kDirectIP && !s.host) out += "0 wait file " + s.hosting + "\n500 click 736 582\n";
    else out += "3200 click 736 582\n";  // Next
    if (road == MeetingRoad::kDirectIP && s.host) out += "5000 screenshot " + s.hosting + "\n";
    return out + "0 wait lobby player " + s.other + "\n";
}

// The host: create-game form, game setup, the course; back in the lobby it
// accepts the other's join request and starts the game. The other joins the
// game from the lobby's tree.
std::string MeetInAGame(const InstallSide& s) {
    if (s.host)
        return "1000 click 691 158\n"  // Create Game
               "0 wait state 175\n"
               "1400 type Links\n"
               "2500 click 736 582\n"
               "0 wait state 156\n"
               "2000 click 736 582\n"
               "0 wait state 155\n"
               "1200 click 200 228\n"  // the course
               "2200 click 730 582\n"
               "0 wait lobby game Links\n"
               "0 wait box Join Request\n"
               "1000 click 462 373\n"  // Yes
               "0 wait lobby game Links player " + s.other + "\n" +
               "1500 click 691 484\n";  // Start Game
    return "0 wait lobby game Links\n"
           "1000 click 380 126\n"  // the game's row
           "1500 click 691 130\n"  // Join Game
           "0 wait lobby game Links player " + s.user + "\n";
}

// Who's playing as the install left it: Next at once on the joiner; the host
// goes on once the joiner's golfers have come. Then hole 1: this program's
// Alex swings whenever its turn comes (scripted meter clicks), the computer
// golfers play by themselves, until the hole is over.
std::string PlayHoleOneFromInstall(const InstallSide& s, int maxShots) {
    std::string out = "0 wait state 106\n" + InstallShot(s, 1500, "golfers.png");
    if (s.host) out += "0 wait golfer Hartley\n" + InstallShot(s, 1500, "golfers-all.png");
    out += "2500 click 736 582\n"
           "0 wait hole 1\n" + InstallShot(s, 3000, "hole1.png");
    for (int n = 1; n <= maxShots; ++n) {
        const std::string shot = std::to_string(n);
        out += "0 wait ready Alex " + shot + " | hole 2 | state 132\n"
               "0 skipif hole 2 | state 132\n" + InstallShot(s, 1500, "address" + shot + ".png") +
               "1600 key SPACE\n"
               "1900 click 320 100\n"   // the swing starts
               "2890 click 320 100\n"   // power
               "3880 click 320 100\n";  // accuracy
    }
    return out;
}

// The end: the scorecard after hole 1 (whole hole), or this program's tee
// shot on its way; both quit once both took their last picture.
std::string Finish(const InstallSide& s, bool wholeHole) {
    // After the hole the card (Ctrl+K), where the two Alexes have their rows.
    std::string out = wholeHole ? "0 wait hole 2 | state 132\n" + InstallShot(s, 2500, "after-hole1.png") +
                                      "3000 keydown CTRL\n3100 key K\n3200 keyup CTRL\n0 wait screen Scorecard\n" +
                                      InstallShot(s, 1500, "done.png")
                                : "0 wait flight Alex 1\n" + InstallShot(s, 1500, "done.png");
    return out + "0 wait file " + s.otherDone + "\n1000 quit\n";
}

void RunFreshGame(MeetingRoad road, const std::string& prefix, bool wholeHole) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::ProgramGroup group(base);
    const int hostIndex = group.Add(), guestIndex = group.Add();
    const std::string hosting = group.Dir(hostIndex).File("hosting.png");
    InstallSide host{&group.Dir(hostIndex), "Robin", "Sasha", true, hosting, group.Dir(guestIndex).File("done.png")};
    InstallSide guest{&group.Dir(guestIndex), "Sasha", "Robin", false, hosting, group.Dir(hostIndex).File("done.png")};
    ASSERT_NO_FATAL_FAILURE(CopySavedSettings(*host.dir));
    ASSERT_NO_FATAL_FAILURE(CopySavedSettings(*guest.dir));
    const int shots = wholeHole ? 12 : 1;
    const std::map<std::string, std::string> env{{"VO_DEBUG_CATEGORIES", "Network"}};
    group.Start(hostIndex, {"/NOINTRO"},
                SignInToLobby(host, road) + MeetInAGame(host) + PlayHoleOneFromInstall(host, shots) + Finish(host, wholeHole), env);
    group.Start(guestIndex, {"/NOINTRO"},
                SignInToLobby(guest, road) + MeetInAGame(guest) + PlayHoleOneFromInstall(guest, shots) +
                    Finish(guest, wholeHole),
                env);
    const bool ended = group.WaitAll(ts::kHungRunMs);

    const InstallSide* sides[2] = {&host, &guest};
    std::string logs;
    for (const InstallSide* s : sides) {
        logs += s->user + ":\n" + ts::ReadFile(s->dir->File("out.log")) + ts::ReadFile(s->dir->File("debug.log"));
        struct stat st;
        for (const char* f : {"golfers.png", "golfers-all.png", "hole1.png", "address1.png", "address2.png",
                              "after-hole1.png", "done.png"})
            if (stat(s->dir->File(f).c_str(), &st) == 0) ts::Keep(s->dir->File(f), prefix + "-" + s->user + "-" + f);
    }
    ASSERT_TRUE(ended) << logs;
    for (int i = 0; i < 2; ++i) {
        const InstallSide& s = *sides[i];
        SCOPED_TRACE(s.user);
        ASSERT_TRUE(group.Result(i)->exited) << logs;
        EXPECT_EQ(0, group.Result(i)->code) << logs;
        const std::string debugLog = ts::ReadFile(s.dir->File("debug.log"));
        // Each learnt the other's two golfers from its player list.
        EXPECT_NE(debugLog.find("InputHandlePlayerList():  Alex"), std::string::npos) << debugLog;
        EXPECT_NE(debugLog.find("InputHandlePlayerList():  Hartley"), std::string::npos) << debugLog;
        EXPECT_EQ(debugLog.find("Refused report"), std::string::npos) << debugLog;
        ts::Image hole, done;
        ASSERT_TRUE(ts::ReadPng(s.dir->File("hole1.png"), &hole)) << "the game started\n" << logs;
        EXPECT_GT(ts::CountColours(hole, 0, 0, hole.width, hole.height), 200) << "the course view";
        ASSERT_TRUE(ts::ReadPng(s.dir->File("done.png"), &done)) << logs;
        if (wholeHole) {
            ts::Image address;
            EXPECT_TRUE(ts::ReadPng(s.dir->File("address2.png"), &address)) << "its Alex played more than one shot";
        }
    }
}

// The joiner's program dies when its Alex's turn comes: the host is told
// who left though the transport has forgotten the player, both of the
// joiner's golfers are gone from its round (its Alex does not take on the
// host's Alex's strokes), and the host plays the hole out.
TEST(FreshInstallEndToEnd, AMachineThatIsLostTakesAllItsGolfersAndIsNamed) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::NetProgram host, guest;
    InstallSide hostSide{&host.dir, "Robin", "Sasha", true, "", ""};
    InstallSide guestSide{&guest.dir, "Sasha", "Robin", false, "", ""};
    ASSERT_NO_FATAL_FAILURE(CopySavedSettings(host.dir));
    ASSERT_NO_FATAL_FAILURE(CopySavedSettings(guest.dir));
    // The host's round at 800x600, where its script clicks the box.
    ts::StoreDisplay(host.dir, SCREENMODE_800x600);
    std::string hostScript = SignInToLobby(hostSide, MeetingRoad::kLAN) + MeetInAGame(hostSide) + PlayHoleOneFromInstall(hostSide, 1) +
                             "0 wait box Network Game\n" + InstallShot(hostSide, 500, "left.png") +
                             "1000 click 545 373\n" + InstallShot(hostSide, 2500, "after-left.png");
    for (int n = 2; n <= 12; ++n) {
        const std::string shot = std::to_string(n);
        hostScript += "0 wait ready Alex " + shot + " | hole 2 | state 132\n"
                      "0 skipif hole 2 | state 132\n"
                      "1600 key SPACE\n1900 click 320 100\n2890 click 320 100\n3880 click 320 100\n";
    }
    hostScript += "0 wait hole 2 | state 132\n" + InstallShot(hostSide, 2500, "done.png") + "3000 quit\n";
    // The joiner goes on with its golfers and waits for its Alex's turn.
    const std::string guestScript = SignInToLobby(guestSide, MeetingRoad::kLAN) + MeetInAGame(guestSide) + "0 wait state 106\n" +
                                    "2500 click 736 582\n0 wait ready Alex 1\n" + InstallShot(guestSide, 500, "its-turn.png");
    host.Start(base, hostScript);
    guest.Start(base, guestScript);
    const bool turnCame = guest.WaitForFile("its-turn.png", ts::kHungRunMs);
    guest.KillNow();
    const auto hostEnd = host.Finish(ts::kHungRunMs);
    const std::string logs = "host:\n" + host.Output() + host.Log() + "\nguest:\n" + guest.Output() + guest.Log();
    for (const char* f : {"left.png", "after-left.png", "done.png"})
        if (ts::FileExists(host.Path(f))) ts::Keep(host.Path(f), std::string("fresh-lost-Robin-") + f);
    if (ts::FileExists(guest.Path("its-turn.png"))) ts::Keep(guest.Path("its-turn.png"), "fresh-lost-Sasha-its-turn.png");
    ASSERT_TRUE(turnCame) << logs;
    ASSERT_TRUE(hostEnd.has_value()) << logs;
    EXPECT_TRUE(hostEnd->exited);
    EXPECT_EQ(0, hostEnd->code) << logs;
    EXPECT_NE(host.Log().find("InputHandlePlayerLeaving(): Sasha has left the game."), std::string::npos) << logs;
    ts::Image img;
    EXPECT_TRUE(ts::ReadPng(host.Path("done.png"), &img)) << "the host played the hole out\n" << logs;
}

// The joiner's program dies once its golfers are in the host's game list:
// the host is asked once, by the player's name, whether to go on without it;
// Yes takes both of the joiner's golfers out of the list.
TEST(FreshInstallEndToEnd, AJoinerLostAtWhosPlayingIsNamedAndItsGolfersGo) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::NetProgram host, guest;
    InstallSide hostSide{&host.dir, "Robin", "Sasha", true, "", ""};
    InstallSide guestSide{&guest.dir, "Sasha", "Robin", false, "", ""};
    ASSERT_NO_FATAL_FAILURE(CopySavedSettings(host.dir));
    ASSERT_NO_FATAL_FAILURE(CopySavedSettings(guest.dir));
    const std::string hostScript = SignInToLobby(hostSide, MeetingRoad::kLAN) + MeetInAGame(hostSide) + "0 wait state 106\n" +
                                   "0 wait golfer Hartley\n" + InstallShot(hostSide, 1500, "listed.png") +
                                   "0 wait box Network Game\n" + InstallShot(hostSide, 500, "asked.png") +
                                   "1000 click 462 373\n" +  // Yes
                                   InstallShot(hostSide, 2500, "after.png") + "3000 quit\n";
    const std::string guestScript = SignInToLobby(guestSide, MeetingRoad::kLAN) + MeetInAGame(guestSide) + "0 wait state 106\n" +
                                    "2500 click 736 582\n";
    host.Start(base, hostScript);
    guest.Start(base, guestScript);
    const bool listed = host.WaitForFile("listed.png", ts::kHungRunMs);
    guest.KillNow();
    const auto hostEnd = host.Finish(ts::kHungRunMs);
    const std::string logs = "host:\n" + host.Output() + host.Log() + "\nguest:\n" + guest.Output() + guest.Log();
    for (const char* f : {"listed.png", "asked.png", "after.png"})
        if (ts::FileExists(host.Path(f))) ts::Keep(host.Path(f), std::string("fresh-setup-lost-Robin-") + f);
    ASSERT_TRUE(listed) << logs;
    ASSERT_TRUE(hostEnd.has_value()) << logs;
    EXPECT_EQ(0, hostEnd->code) << logs;
    const std::string log = host.Log();
    EXPECT_NE(log.find("Golfer setup: Sasha has left the game."), std::string::npos) << logs;
    EXPECT_EQ(log.find("InputHandlePlayerLeaving(): Sasha"), std::string::npos) << "one question, no second box\n"
                                                                                 << logs;
    ts::Image listedShot, after;
    ASSERT_TRUE(ts::ReadPng(host.Path("listed.png"), &listedShot));
    ASSERT_TRUE(ts::ReadPng(host.Path("after.png"), &after)) << logs;
    // The game list (right) lost its two lower lines; the available list is as it was.
    EXPECT_GT(ts::CountDifferent(listedShot, after, 470, 245, 648, 285), 100);
    EXPECT_EQ(ts::CountDifferent(listedShot, after, 136, 209, 318, 300), 0);
}

TEST(FreshInstallEndToEnd, TwoInstallsMeetOnTheLANAndPlayHoleOneWithTheirGolfers) {
    RunFreshGame(MeetingRoad::kLAN, "fresh-lan", true);
}

TEST(FreshInstallEndToEnd, TwoInstallsMeetByDirectIPAndStartWithTheirGolfers) {
    RunFreshGame(MeetingRoad::kDirectIP, "fresh-directip", false);
}

}  // namespace
