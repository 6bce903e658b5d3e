// Two copies of the built program meet through online play on loopback:
// each opens online play from the main menu and fills the module's front end
// (one hosts, the other joins the host's address and port), presses Play,
// waits in the connection status screen, and both play hole 1 to its end,
// each swinging for its own golfer with scripted meter clicks while waiting
// for the other's turns through script marks; both scorecards then agree.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/Png.h"
#include "tests/support/ProgramGroup.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The browser version an install's registry holds.
void WriteBrowserVersion(const ts::TempDir& dir) {
    ASSERT_TRUE(ts::WriteFile(dir.File("machine-registry.txt"),
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\WebVendor\\Internet Browser]\n"
                              "\"Version\"=\"6.0.2800.1106\"\n"));
}

struct Side {
    const ts::TempDir* dir;
    std::string golfer;
    bool host;
    std::string otherAfter;  // the other's picture after hole 1: both quit after both took theirs
};

std::string Shot(const Side& s, int ms, const std::string& file) {
    return std::to_string(ms) + " screenshot " + s.dir->File(file) + "\n";
}

// The module's form is 440x400, centred in the 800x600 window.
std::string At(int x, int y) { return std::to_string(180 + x) + " " + std::to_string(100 + y); }

std::string Script(const Side& s, const std::string& port, const std::string& hostStatus) {
    std::string out = "0 wait state 102\n"
                      "1600 click 279 278\n"  // Online Play
                      "0 wait state 157\n" + Shot(s, 1500, "frontend.png") +
                      "1800 click " + At(200, 66) + "\n"  // the player's name
                      "2000 type " + s.golfer + "\n";
    if (s.host) {
        out += "2300 click " + At(200, 232) + "\n";  // holes: the front nine
    } else {
        out += "2300 click " + At(300, 100) + "\n";  // Join: the address stays 127.0.0.1
    }
    out += "2500 click " + At(380, 136) + "\n"  // the port
           "2600 key BACK\n2650 key BACK\n2700 key BACK\n2750 key BACK\n2800 key BACK\n"
           "2900 type " + port + "\n" + Shot(s, 3300, "filled.png");
    if (!s.host) out += "0 wait file " + hostStatus + "\n";
    out += "3600 click " + At(100, 360) + "\n"  // Play
           "0 wait state 185\n" + Shot(s, 600, "status.png") +
           // Hole 1, or back to the online screen when the game could not start.
           "0 wait hole 1 | state 103\n"
           "0 skipif state 103\n" + Shot(s, 3000, "hole1.png");
    // Hole 1 shot by shot, as in the network round test: each swings when its
    // own golfer is ready and waits through the other's turns.
    for (int n = 1; n <= 12; ++n) {
        const std::string shot = std::to_string(n);
        out += "0 wait ready " + s.golfer + " " + shot + " | hole 2 | state 132 | state 103\n"
               "0 skipif hole 2 | state 132 | state 103\n" + Shot(s, 1500, "address" + shot + ".png") +
               "1600 key SPACE\n"
               "1900 click 320 100\n"   // the swing starts
               "2890 click 320 100\n"   // power
               "3880 click 320 100\n";  // accuracy
    }
    // The score panel once hole 2's first turn has brought the HUD back (the
    // program's mark, not a time: the other program's turn start may come late).
    out += "0 wait turn Alex hole 2 | turn Morgan hole 2 | state 132 | state 103\n" + Shot(s, 1500, "after-hole1.png") +
           "0 wait file " + s.otherAfter + "\n"
           "1000 quit\n";
    return out;
}

TEST(OnlinePlayEndToEnd, TwoProgramsMeetThroughTheModuleAndPlayHoleOneToItsEnd) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    const std::string port = std::to_string(base + 1);
    ts::ProgramGroup group(base);
    const int hostIndex = group.Add(), guestIndex = group.Add();
    Side host{&group.Dir(hostIndex), "Alex", true, group.Dir(guestIndex).File("after-hole1.png")};
    Side guest{&group.Dir(guestIndex), "Morgan", false, group.Dir(hostIndex).File("after-hole1.png")};
    WriteBrowserVersion(*host.dir);
    WriteBrowserVersion(*guest.dir);
    // The real clock: the connection status screen's 40 s must not run out
    // while the other program is still being filled in.
    const std::map<std::string, std::string> env{{"VO_DEBUG_CATEGORIES", std::getenv("VO_PRINT_LOGS") ? "All" : "Network"},
                                                 {"VO_FIXED_STEP_MS", "0"}};
    const std::string hostStatus = host.dir->File("status.png");
    group.Start(hostIndex, {"/NOINTRO"}, Script(host, port, hostStatus), env);
    group.Start(guestIndex, {"/NOINTRO"}, Script(guest, port, hostStatus), env);
    const bool ended = group.WaitAll(ts::kHungRunMs);

    const Side* sides[2] = {&host, &guest};
    std::string logs;
    for (const Side* s : sides) {
        logs += s->golfer + ":\n" + ts::ReadFile(s->dir->File("out.log")) + ts::ReadFile(s->dir->File("debug.log"));
        struct stat st;
        for (const char* f : {"frontend.png", "filled.png", "status.png", "hole1.png", "address1.png", "address2.png",
                              "after-hole1.png"})
            if (stat(s->dir->File(f).c_str(), &st) == 0) ts::Keep(s->dir->File(f), "online-" + s->golfer + "-" + f);
    }
    if (std::getenv("VO_PRINT_LOGS")) std::fprintf(stderr, "%s\n", logs.c_str());
    ASSERT_TRUE(ended) << logs;
    for (int i = 0; i < 2; ++i) {
        const Side* s = sides[i];
        SCOPED_TRACE(s->golfer);
        ts::Image frontEnd, filled, status, hole;
        ASSERT_TRUE(ts::ReadPng(s->dir->File("frontend.png"), &frontEnd)) << "the module's front end showed";
        ASSERT_TRUE(ts::ReadPng(s->dir->File("filled.png"), &filled));
        EXPECT_GT(ts::CountDifferent(frontEnd, filled, 180, 100, 620, 500), 100) << "the typed name and port show";
        ASSERT_TRUE(ts::ReadPng(s->dir->File("status.png"), &status)) << "Play led to the connection status screen";
        ASSERT_TRUE(ts::ReadPng(s->dir->File("hole1.png"), &hole)) << logs;
        EXPECT_GT(ts::CountColours(hole, 0, 0, hole.width, hole.height), 200) << "the course view of hole 1";
        ASSERT_TRUE(group.Result(i)->exited);
        EXPECT_EQ(0, group.Result(i)->code);
        int shots = 0;
        struct stat st;
        while (shots < 12 && stat(s->dir->File("address" + std::to_string(shots + 1) + ".png").c_str(), &st) == 0)
            ++shots;
        EXPECT_GE(shots, 2) << "a par 4 takes this golfer more than one shot\n" << logs;
        EXPECT_LT(shots, 12) << "the hole ended before the script ran out";
        EXPECT_EQ(logs.find("Refused report"), std::string::npos) << logs;
        // The other program's packets that came before this one's round was loaded waited for it.
        EXPECT_EQ(logs.find("the oldest are dropped"), std::string::npos) << logs;
    }
    // The front nine goes on to hole 2: both score panels list both golfers
    // with the same scores.
    ts::Image hostCard, guestCard;
    ASSERT_TRUE(ts::ReadPng(host.dir->File("after-hole1.png"), &hostCard)) << "hole 1 was played to its end";
    ASSERT_TRUE(ts::ReadPng(guest.dir->File("after-hole1.png"), &guestCard)) << "hole 1 was played to its end";
    EXPECT_GT(ts::CountColours(hostCard, 550, 108, 770, 136), 2) << "the score panel's golfer rows";
    EXPECT_LT(ts::CountDifferent(hostCard, guestCard, 550, 108, 770, 136), 20);
}

}  // namespace
