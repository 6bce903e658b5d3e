// Two copies of the built program, each from a fresh copy of the generated
// install (no registry value beyond the install folder), meet through online
// play on loopback: each opens online play from the main menu and fills the
// module's front end (one hosts, the other joins the host's address and
// port), presses Play and waits in the connection status screen; the host is
// asked about the join and says Yes. Both play hole 1 to its end, each
// swinging for its own golfer with scripted meter clicks while waiting for
// the other's turns through script marks. A stranger that reaches the host's
// port during the round asks to join and is refused while the game goes on;
// then the host's program is killed and the other gets the host-lost box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "libs/golfsim/net/Wire.h"
#include "tests/support/NetForger.h"
#include "tests/support/NetProgram.h"
#include "tests/support/Png.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

constexpr const char* kOnlineGame = "Online Game";
// A killed host's broken link is seen at once; a guest that missed it would
// hear of the loss only at the silence time-out, which load does not reach.
constexpr int kHostLostWithinMs = static_cast<int>(net::kSilenceTimeoutMs);

// A fresh install as a new user gets it: golfers, course data, the default
// settings (Alex and Hartley chosen) and the version file.
void FreshInstall(const ts::TempDir& dir) {
    ts::LinkInstall(dir);
    const std::string root = VO_INSTALL_ROOT;
    ASSERT_EQ(0, std::system(("mkdir -p '" + dir.File("Bin") + "' && cp '" + root + "/Bin/VO2003.ini' '" +
                              dir.File("Bin") + "/'").c_str()));
}

struct OnlineSide {
    ts::NetProgram* program;
    std::string golfer;
    bool host;
};

std::string OnlineShot(const OnlineSide& s, int ms, const std::string& file) {
    return std::to_string(ms) + " screenshot " + s.program->Path(file) + "\n";
}

// The module's form is 440x400, centred in the 800x600 window.
std::string OnForm(int x, int y) { return std::to_string(180 + x) + " " + std::to_string(100 + y); }

std::string Script(const OnlineSide& s, const std::string& port, const std::string& hostStatus, const std::string& otherAfter) {
    std::string out = "0 wait state 102\n"
                      "1600 click 279 278\n"  // Online Play
                      "0 wait state 157\n" + OnlineShot(s, 1500, "frontend.png") +
                      "1800 click " + OnForm(200, 66) + "\n"  // the player's name
                      "2000 type " + s.golfer + "\n";
    if (s.host) {
        out += "2300 click " + OnForm(200, 232) + "\n";  // holes: the front nine
    } else {
        out += "2300 click " + OnForm(300, 100) + "\n";  // Join: the address stays 127.0.0.1
    }
    out += "2500 click " + OnForm(380, 136) + "\n"  // the port
           "2600 key BACK\n2650 key BACK\n2700 key BACK\n2750 key BACK\n2800 key BACK\n"
           "2900 type " + port + "\n" + OnlineShot(s, 3300, "filled.png");
    if (!s.host) out += "0 wait file " + hostStatus + "\n";
    out += "3600 click " + OnForm(100, 360) + "\n"  // Play
           "0 wait state 185\n" + OnlineShot(s, 600, "status.png");
    // The host is asked about the joiner and lets it in.
    if (s.host) out += "0 wait box Join Request\n" + OnlineShot(s, 500, "join-request.png") + "1000 click 462 373\n";
    // Hole 1, or back to the online screen when the game could not start.
    out += "0 wait hole 1 | state 103\n"
           "0 skipif state 103\n" + OnlineShot(s, 3000, "hole1.png");
    // Hole 1 shot by shot: each swings when its own golfer is ready and
    // waits through the other's turns.
    for (int n = 1; n <= 12; ++n) {
        const std::string shot = std::to_string(n);
        out += "0 wait ready " + s.golfer + " " + shot + " | hole 2 | state 132 | state 103\n"
               "0 skipif hole 2 | state 132 | state 103\n" + OnlineShot(s, 1500, "address" + shot + ".png") +
               "1600 key SPACE\n"
               "1900 click 320 100\n"   // the swing starts
               "2890 click 320 100\n"   // power
               "3880 click 320 100\n";  // accuracy
    }
    // The score panel once hole 2's first turn has brought the HUD back.
    out += "0 wait turn Alex hole 2 | turn Morgan hole 2 | state 132 | state 103\n" + OnlineShot(s, 1500, "after-hole1.png") +
           "0 wait file " + otherAfter + "\n";
    if (s.host) {
        // Killed here by the test.
        out += "0 wait file " + s.program->Path("never") + "\n";
    } else {
        out += "0 wait box Host Lost\n" + OnlineShot(s, 300, "hostlost.png") +
               "1500 click 545 373\n"
               "0 wait state 157 | state 102\n" + OnlineShot(s, 2000, "after.png") + "3000 quit\n";
    }
    return out;
}

// The golfers a program's session took from a player list (its debug log).
std::set<std::string> ListedGolfers(const ts::NetProgram& p) {
    std::set<std::string> names;
    const std::string tag = "InputHandlePlayerList():  ";
    for (const std::string& line : p.LogLines()) {
        const size_t at = line.find(tag);
        if (at == std::string::npos) continue;
        const size_t from = at + tag.size();
        const size_t end = line.find(" pairing", from);
        if (end != std::string::npos) names.insert(line.substr(from, end - from));
    }
    return names;
}

TEST(OnlinePlayEndToEnd, FreshInstallsMeetPlayHoleOneRefuseAStrangerAndHearOfTheHostsEnd) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    const uint16_t gamePort = static_cast<uint16_t>(base + 1);
    const std::string port = std::to_string(gamePort);
    ts::NetProgram host, guest;
    FreshInstall(host.dir);
    FreshInstall(guest.dir);
    OnlineSide hostSide{&host, "Alex", true}, guestSide{&guest, "Morgan", false};
    // The real clock: the connection status screen's 40 s must not run out
    // while the other program is still being filled in.
    const std::map<std::string, std::string> env{{"VO_DEBUG_CATEGORIES", std::getenv("VO_PRINT_LOGS") ? "All" : "Network"},
                                                 {"VO_FIXED_STEP_MS", "0"}};
    host.Start(base, Script(hostSide, port, host.Path("status.png"), guest.Path("after-hole1.png")), {"/NOINTRO"}, env);
    guest.Start(base, Script(guestSide, port, host.Path("status.png"), host.Path("after-hole1.png")), {"/NOINTRO"}, env);
    auto logs = [&] {
        return "host:\n" + host.Output() + host.Log() + "\nguest:\n" + guest.Output() + guest.Log();
    };
    auto keep = [&] {
        struct stat st;
        for (const OnlineSide* s : {&hostSide, &guestSide})
            for (const char* f : {"frontend.png", "filled.png", "status.png", "join-request.png", "hole1.png",
                                  "address1.png", "after-hole1.png", "hostlost.png", "after.png"})
                if (stat(s->program->Path(f).c_str(), &st) == 0)
                    ts::Keep(s->program->Path(f), "online-" + s->golfer + "-" + f);
    };

    // Online play is reachable: the module's form, no browser box.
    ASSERT_TRUE(host.WaitForFile("frontend.png", ts::kHungRunMs)) << logs();
    ASSERT_TRUE(guest.WaitForFile("frontend.png", ts::kHungRunMs)) << logs();
    ASSERT_TRUE(host.WaitForFile("join-request.png", ts::kHungRunMs)) << "the host is asked\n" << logs();

    // In the round, a stranger at the host's port asks to join: refused, unasked.
    ASSERT_TRUE(host.WaitForFile("hole1.png", ts::kHungRunMs)) << logs();
    {
        ts::NetForger stranger;
        ASSERT_TRUE(stranger.Connect(gamePort));
        ASSERT_GT(stranger.Hello("Stranger"), 0);
        EXPECT_EQ(std::optional<int>(0), stranger.Request(net::kOpCreateGame, "Mine")) << "no game of its own there";
        ASSERT_EQ(std::optional<int>(1), stranger.Request(net::kOpJoinGame, kOnlineGame)) << "the request is taken";
        std::optional<int32_t> answer;
        const auto answerBound = std::chrono::steady_clock::now() + std::chrono::milliseconds(ts::kHungRunMs);
        while (!answer) {
            ASSERT_LT(std::chrono::steady_clock::now(), answerBound) << "no answer among the events" << logs();
            auto event = stranger.ReadType(net::kEvent, ts::kHungRunMs);
            ASSERT_TRUE(event) << logs();
            net::EventRecord e{};
            if (event->body.size() != sizeof e) continue;
            std::memcpy(&e, event->body.data(), sizeof e);
            if (e.code == 1070 || e.code == 1071) answer = e.code;
        }
        EXPECT_EQ(1071, *answer) << "the stranger is refused";
    }

    // Hole 1 to its end on both, then the host is killed mid-round.
    ASSERT_TRUE(host.WaitForFile("after-hole1.png", ts::kHungRunMs)) << logs();
    ASSERT_TRUE(guest.WaitForFile("after-hole1.png", ts::kHungRunMs)) << logs();
    const auto killed = std::chrono::steady_clock::now();
    host.KillNow();
    const bool told = guest.WaitForFile("hostlost.png", 3 * kHostLostWithinMs);
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed).count();
    ::testing::Test::RecordProperty("host_lost_box_ms", static_cast<int>(tookMs));
    const auto ended = guest.Finish(ts::kHungRunMs);
    keep();
    if (std::getenv("VO_PRINT_LOGS")) std::fprintf(stderr, "%s\n", logs().c_str());
    EXPECT_TRUE(told) << "the host-lost box\n" << logs();
    EXPECT_LT(tookMs, kHostLostWithinMs) << "the host-lost box came after " << tookMs << " ms";
    ASSERT_TRUE(ended) << logs();
    EXPECT_TRUE(ended->exited);
    EXPECT_EQ(0, ended->code);

    for (const OnlineSide* s : {&hostSide, &guestSide}) {
        SCOPED_TRACE(s->golfer);
        ts::Image frontEnd, filled, status, hole;
        ASSERT_TRUE(ts::ReadPng(s->program->Path("frontend.png"), &frontEnd)) << "the module's front end showed";
        ASSERT_TRUE(ts::ReadPng(s->program->Path("filled.png"), &filled));
        EXPECT_GT(ts::CountDifferent(frontEnd, filled, 180, 100, 620, 500), 100) << "the typed name and port show";
        ASSERT_TRUE(ts::ReadPng(s->program->Path("status.png"), &status)) << "Play led to the connection status screen";
        ASSERT_TRUE(ts::ReadPng(s->program->Path("hole1.png"), &hole)) << logs();
        EXPECT_GT(ts::CountColours(hole, 0, 0, hole.width, hole.height), 200) << "the course view of hole 1";
        int shots = 0;
        struct stat st;
        while (shots < 12 && stat(s->program->Path("address" + std::to_string(shots + 1) + ".png").c_str(), &st) == 0)
            ++shots;
        EXPECT_GE(shots, 2) << "a par 4 takes this golfer more than one shot\n" << logs();
        EXPECT_LT(shots, 12) << "the hole ended before the script ran out";
        const std::string log = s->program->Log();
        EXPECT_EQ(log.find("Refused report"), std::string::npos) << log;
        EXPECT_EQ(log.find("the oldest are dropped"), std::string::npos) << log;
    }
    EXPECT_NE(host.Log().find("join request of client"), std::string::npos) << "the host refused the stranger";
    // Each brought the golfer its form named, and only that one: the saved
    // selection (Alex and Hartley) stayed at home.
    EXPECT_EQ((std::set<std::string>{"Alex", "Morgan"}), ListedGolfers(guest)) << logs();
    EXPECT_EQ((std::set<std::string>{"Morgan"}), ListedGolfers(host)) << logs();
    // Both score panels list the same golfers with the same scores.
    ts::Image hostCard, guestCard, lost;
    ASSERT_TRUE(ts::ReadPng(host.Path("after-hole1.png"), &hostCard));
    ASSERT_TRUE(ts::ReadPng(guest.Path("after-hole1.png"), &guestCard));
    // Fresh installs play their rounds at 640 x 480: the mini score's rows.
    ASSERT_EQ(hostCard.width, 640) << "the round's screen mode";
    EXPECT_GT(ts::CountColours(hostCard, 440, 86, 616, 110), 2) << "the score panel's golfer rows";
    EXPECT_LT(ts::CountDifferent(hostCard, guestCard, 440, 86, 616, 110), 20);
    EXPECT_TRUE(ts::ReadPng(guest.Path("after.png"), &lost)) << "back at the online screen\n" << logs();
}

}  // namespace
