// Two copies of the built program play a network game together on
// loopback: sign-in, the lobby (each sees the other, chat both ways), the
// host creates a game and sets it up, the other joins and is accepted, each
// puts one person in the game and both play hole 1 to its end, each swinging
// for its own golfer with scripted meter clicks while the other's golfer is
// remote. Once over the LAN, once by direct IP. The programs wait for each
// other through script marks (lobby lists, chat lines, boxes, golfers,
// turns), so neither runs ahead on its fixed-step clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/net/Socket.h"
#include "tests/support/NetForger.h"
#include "tests/support/Png.h"
#include "tests/support/ProgramGroup.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextCheck.h"

namespace ts = testing_support;

namespace {

// The install's default settings with one person selected (the host plays
// with its own settings; a client's are replaced by the host's), and rounds
// at the front end's 800x600, where the scripts click the boxes in a round.
void WriteOneGolfer(const ts::TempDir& dir, const char* name) {
    ts::StoreDisplay(dir, SCREENMODE_800x600);
    CGameSettings settings;
    ASSERT_TRUE(settings.LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false));
    settings.FirstHoleNumber(1);
    settings.LastHoleNumber(1);
    auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
    ref->GetPlayer()->SetName(name);
    settings.GetSelectedPlayers()->Add(ref);
    ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
    bool saved = settings.SaveToFile(dir.File("Save/Settings.def").c_str(), false);
    settings.FlushSelectedPlayers();
    ASSERT_TRUE(saved);
}

enum class Road { kLAN, kDirectIP };

struct Side {
    const ts::TempDir* dir;
    std::string name;   // signs in with this name and plays a golfer of that name
    std::string other;  // the other program's name
    bool host;
    std::string player;  // this program's golfer
    std::string golfer;  // the other program's golfer
    std::string hosting;  // direct IP: the host's picture once it listens
    std::string otherAfter;  // the other's picture after hole 1: both quit after both took theirs
};

std::string SideShot(const Side& s, int ms, const std::string& file) {
    return std::to_string(ms) + " screenshot " + s.dir->File(file) + "\n";
}

// Main menu → sign-in (LAN, or direct IP hosting or joining 127.0.0.1) → lobby;
// both see each other and say hello.
std::string SignInAndChat(const Side& s, Road road) {
    std::string out = "0 wait state 102\n"
                      "1600 click 265 415\n"  // Sign in
                      "0 wait state 196\n";
    if (road == Road::kDirectIP) {
        out += "1000 click 500 270\n";  // Direct IP
        out += s.host ? "1300 click 520 364\n"  // Host
                      : "1300 click 468 402\n1500 type 127.0.0.1\n1700 key RETURN\n";
    }
    out += "2000 click 468 331\n"  // the name
           "2200 type " + s.name + "\n" +
           "2500 key RETURN\n" + SideShot(s, 2800, "signin.png");
    // By direct IP the joiner connects only once the host listens (else its
    // connection fails, as it would for a person).
    if (road == Road::kDirectIP && !s.host) out += "0 wait file " + s.hosting + "\n500 click 736 582\n";
    else out += "3200 click 736 582\n";  // Next
    if (road == Road::kDirectIP && s.host) out += "5000 screenshot " + s.hosting + "\n";
    out += "0 wait lobby player " + s.other + "\n" + SideShot(s, 1000, "lobby.png") +
           "1500 click 230 517\n"
           "1700 type hello from " + s.name + "\n" +
           "2000 key RETURN\n"
           // Both hellos on the list, the own one back from the lobby too (the
           // other's may have come before this program's picture of the lobby).
           "0 wait lobby chat " + s.name + ":  hello from " + s.name + "\n"
           "0 wait lobby chat " + s.other + ":  hello from " + s.other + "\n" + SideShot(s, 500, "chat.png");
    return out;
}

// The host: create-game form, game setup (stroke play), the course, back in
// the lobby it accepts the other's join request and starts the game.
std::string HostGame(const Side& s) {
    return "1000 click 691 158\n"  // Create Game
           "0 wait state 175\n"
           "1400 type Links\n" + SideShot(s, 2000, "create-game.png") +
           "2500 click 736 582\n"
           "0 wait state 156\n" + SideShot(s, 1000, "game-setup.png") +
           "2000 click 736 582\n"
           "0 wait state 155\n"
           "1200 click 200 228\n" + SideShot(s, 1800, "course.png") +  // the course
           "2200 click 730 582\n"
           "0 wait lobby game Links\n"
           "0 wait box Join Request\n" + SideShot(s, 500, "join-request.png") +
           "1000 click 462 373\n"  // Yes
           "0 wait lobby game Links player " + s.other + "\n" + SideShot(s, 1000, "game-joined.png") +
           "1500 click 691 484\n";  // Start Game
}

// The other: joins the host's game from the tree once it shows.
std::string JoinGame(const Side& s) {
    return "0 wait lobby game Links\n"
           "1000 click 380 126\n"  // the game's row
           "1500 click 691 130\n"  // Join Game
           "0 wait lobby game Links player " + s.name + "\n" + SideShot(s, 1000, "joined.png");
}

// Who's playing (the selected person stays); the host goes on once the other's
// golfer has arrived. Then hole 1, shot by shot, until the hole is over.
std::string PlayHoleOne(const Side& s, bool wholeHole) {
    std::string out = "0 wait state 106\n" + SideShot(s, 1500, "golfers.png");
    if (s.host) {
        // Its own person is selected already; it goes on once the other's golfer is there.
        out += "0 wait golfer " + s.golfer + "\n";
    } else {
        // The host's settings came in place of its own: it puts Morgan (fifth
        // of the install's golfers) in the game.
        out += "2000 click 160 285\n"
               "2400 click 402 226\n";
    }
    out += SideShot(s, 3000, "golfers-all.png") +
           "3500 click 736 582\n"
           "0 wait hole 1\n" + SideShot(s, 3000, "hole1.png");
    // Short of the whole hole only the host tees off.
    const int kMaxShots = wholeHole ? 12 : s.host ? 1 : 0;
    for (int n = 1; n <= kMaxShots; ++n) {
        const std::string shot = std::to_string(n);
        out += "0 wait ready " + s.player + " " + shot + " | hole 2 | state 132\n"
               "0 skipif hole 2 | state 132\n" + SideShot(s, 1500, "address" + shot + ".png") +
               "1600 key SPACE\n"
               "1900 click 320 100\n"   // the swing starts
               "2890 click 320 100\n"   // power
               "3880 click 320 100\n";  // accuracy
    }
    if (wholeHole)
        out += "0 wait hole 2 | state 132\n" + SideShot(s, 2500, "after-hole1.png") + "0 wait file " + s.otherAfter +
               "\n1000 quit\n";
    else {
        // Both take their picture once the host's tee shot is on its way (the
        // program's mark, not a time) and quit once both took theirs, so
        // neither leaves the game while the other still plays.
        const std::string otherFlight = s.otherAfter.substr(0, s.otherAfter.rfind('/') + 1) + "flight1.png";
        out += "0 wait flight " + std::string(s.host ? s.player : s.golfer) + " 1\n" + SideShot(s, 700, "flight1.png") +
               "0 wait file " + otherFlight + "\n1000 quit\n";
    }
    return out;
}

struct Outcome {
    std::string log, debugLog;
    int shots = 0;
};

void RunRound(Road road, const std::string& prefix, bool wholeHole) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::ProgramGroup group(base);
    const int hostIndex = group.Add(), guestIndex = group.Add();
    const std::string hosting = group.Dir(hostIndex).File("hosting.png");
    Side host{&group.Dir(hostIndex), "Alex", "Blair", true, "Alex", "Morgan", hosting,
              group.Dir(guestIndex).File("after-hole1.png")};
    Side guest{&group.Dir(guestIndex), "Blair", "Alex", false, "Morgan", "Alex", hosting,
               group.Dir(hostIndex).File("after-hole1.png")};
    WriteOneGolfer(*host.dir, host.name.c_str());
    WriteOneGolfer(*guest.dir, guest.name.c_str());
    const std::map<std::string, std::string> env{{"VO_DEBUG_CATEGORIES", "Network"}};
    // The joiner's saved settings, which the host's replace for the game only.
    const std::string guestDefaults = ts::ReadFile(guest.dir->File("Save/Settings.def"));
    group.Start(hostIndex, {"/NOINTRO"}, SignInAndChat(host, road) + HostGame(host) + PlayHoleOne(host, wholeHole), env);
    group.Start(guestIndex, {"/NOINTRO"}, SignInAndChat(guest, road) + JoinGame(guest) + PlayHoleOne(guest, wholeHole), env);
    const bool ended = group.WaitAll(ts::kHungRunMs);

    Outcome out[2];
    const Side* sides[2] = {&host, &guest};
    for (int i = 0; i < 2; ++i) {
        const Side& s = *sides[i];
        out[i].log = ts::ReadFile(s.dir->File("out.log"));
        out[i].debugLog = ts::ReadFile(s.dir->File("debug.log"));
        struct stat st;
        while (out[i].shots < 12 && stat(s.dir->File("address" + std::to_string(out[i].shots + 1) + ".png").c_str(), &st) == 0)
            ++out[i].shots;
        // Every step's picture, from both programs, for a look.
        for (const char* f : {"signin.png", "lobby.png", "chat.png", "create-game.png", "game-setup.png", "course.png",
                              "join-request.png", "game-joined.png", "joined.png", "golfers.png", "golfers-all.png",
                              "hole1.png", "address1.png", "flight1.png", "address2.png", "after-hole1.png"})
            if (stat(s.dir->File(f).c_str(), &st) == 0) ts::Keep(s.dir->File(f), prefix + "-" + s.name + "-" + f);
    }
    ASSERT_TRUE(ended) << "host:\n" << out[0].log << out[0].debugLog << "\nguest:\n" << out[1].log << out[1].debugLog;
    EXPECT_EQ(guestDefaults, ts::ReadFile(guest.dir->File("Save/Settings.def")))
        << "the joiner's saved settings stay its own after the game";
    for (int i = 0; i < 2; ++i) {
        const Side& s = *sides[i];
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(group.Result(i)->exited);
        EXPECT_EQ(0, group.Result(i)->code) << out[i].log << out[i].debugLog;
        ts::Image lobby, chat, hole, after;
        ASSERT_TRUE(ts::ReadPng(s.dir->File("lobby.png"), &lobby)) << "the lobby listed the other program";
        ASSERT_TRUE(ts::ReadPng(s.dir->File("chat.png"), &chat)) << "the other's chat line arrived";
        ASSERT_TRUE(ts::ReadPng(s.dir->File("hole1.png"), &hole)) << "the game started";
        EXPECT_GT(ts::CountColours(hole, 0, 0, hole.width, hole.height), 200) << "the course view";
        EXPECT_NE(out[i].debugLog.find("InputHandlePlayerList():  " + s.golfer), std::string::npos) << out[i].debugLog;
        // Healthy programs, however slow, never take each other for silent.
        EXPECT_EQ(out[i].debugLog.find("silent for"), std::string::npos) << out[i].debugLog;
        ts::Image address, flight;
        if (!wholeHole && !s.host) continue;
        ASSERT_TRUE(ts::ReadPng(s.dir->File("address1.png"), &address)) << "its golfer's turn came";
        if (!wholeHole) {
            ASSERT_TRUE(ts::ReadPng(s.dir->File("flight1.png"), &flight));
            EXPECT_GT(ts::CountDifferent(address, flight, 0, 0, address.width, address.height), 1000)
                << "the tee shot is on its way";
            continue;
        }
        ASSERT_TRUE(ts::ReadPng(s.dir->File("after-hole1.png"), &after)) << "hole 1 was played to its end";
        // The chat list holds lines now (both hellos).
        EXPECT_GT(ts::CountDifferent(lobby, chat, 36, 352, 582, 400), 100);
        EXPECT_GE(out[i].shots, 2) << "a par 4 takes this golfer more than one shot";
        EXPECT_LT(out[i].shots, 12) << "the hole ended before the script ran out";
        EXPECT_EQ(out[i].debugLog.find("Refused report"), std::string::npos) << out[i].debugLog;
    }
    if (wholeHole) {
        // Both scorecards show the same strokes for both golfers.
        ts::Image hostCard, guestCard;
        ASSERT_TRUE(ts::ReadPng(host.dir->File("after-hole1.png"), &hostCard));
        ASSERT_TRUE(ts::ReadPng(guest.dir->File("after-hole1.png"), &guestCard));
        EXPECT_GT(ts::CountColours(hostCard, 30, 320, 770, 365), 2) << "the scorecard's golfer rows";
        EXPECT_LT(ts::CountDifferent(hostCard, guestCard, 30, 320, 770, 365), 20);
    }
}

// Who's playing and the start of hole 1, as in PlayHoleOne.
std::string ToHoleOne(const Side& s) {
    std::string out = "0 wait state 106\n";
    out += s.host ? "0 wait golfer " + s.golfer + "\n" : "2000 click 160 285\n2400 click 402 226\n";
    return out + "3500 click 736 582\n0 wait hole 1\n" + SideShot(s, 3000, "hole1.png");
}

// One program leaves in the middle of hole 1 (its script quits while its
// golfer's turn is up). A client leaving: the host's round goes on without
// the client's golfer (a notice when the link broke). The host leaving: the
// client's game ends with the host-lost box and it goes back to the menus.
void RunLeaving(bool hostLeaves, const std::string& prefix) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::ProgramGroup group(base);
    const int hostIndex = group.Add(), guestIndex = group.Add();
    Side host{&group.Dir(hostIndex), "Alex", "Blair", true, "Alex", "Morgan", "", ""};
    Side guest{&group.Dir(guestIndex), "Blair", "Alex", false, "Morgan", "Alex", "", ""};
    WriteOneGolfer(*host.dir, host.name.c_str());
    WriteOneGolfer(*guest.dir, guest.name.c_str());
    std::string hostScript = SignInAndChat(host, Road::kLAN) + HostGame(host) + ToHoleOne(host);
    std::string guestScript = SignInAndChat(guest, Road::kLAN) + JoinGame(guest) + ToHoleOne(guest);
    if (hostLeaves) {
        hostScript += "0 wait ready Alex 1\n1000 quit\n";
        guestScript += "0 wait box Host Lost\n" + SideShot(guest, 1000, "hostlost.png") +
                       "1500 click 545 373\n0 wait state 103\n" + SideShot(guest, 2000, "after.png") + "2500 quit\n";
    } else {
        // The host tees off; the client quits when its golfer's turn comes.
        hostScript += "0 wait ready Alex 1\n1600 key SPACE\n1900 click 320 100\n2890 click 320 100\n"
                      "3880 click 320 100\n"
                      "0 wait ready Alex 2 | box Network Game\n"
                      "0 skipif ready Alex 2\n" + SideShot(host, 500, "left.png") + "1000 click 545 373\n" +
                      "0 wait ready Alex 2\n" + SideShot(host, 1500, "address2.png") + "2500 quit\n";
        guestScript += "0 wait ready Morgan 1\n" + SideShot(guest, 500, "its-turn.png") + "1000 quit\n";
    }
    const std::map<std::string, std::string> env{{"VO_DEBUG_CATEGORIES", "Network"}};
    group.Start(hostIndex, {"/NOINTRO"}, hostScript, env);
    group.Start(guestIndex, {"/NOINTRO"}, guestScript, env);
    // Bounded; generous for the sanitizer build.
    const bool ended = group.WaitAll(ts::kHungRunMs);
    const Side* sides[2] = {&host, &guest};
    std::string logs;
    for (const Side* s : sides) {
        logs += s->name + ":\n" + ts::ReadFile(s->dir->File("out.log")) + ts::ReadFile(s->dir->File("debug.log"));
        struct stat st;
        for (const char* f : {"hole1.png", "left.png", "address2.png", "its-turn.png", "hostlost.png", "after.png"})
            if (stat(s->dir->File(f).c_str(), &st) == 0) ts::Keep(s->dir->File(f), prefix + "-" + s->name + "-" + f);
    }
    ASSERT_TRUE(ended) << logs;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(group.Result(i)->exited) << logs;
        EXPECT_EQ(0, group.Result(i)->code) << logs;
    }
    const std::string hostLog = ts::ReadFile(host.dir->File("debug.log"));
    ts::Image img;
    if (hostLeaves) {
        EXPECT_TRUE(ts::ReadPng(guest.dir->File("hostlost.png"), &img)) << "the host-lost box in the round\n" << logs;
        EXPECT_TRUE(ts::ReadPng(guest.dir->File("after.png"), &img)) << "back in the menus\n" << logs;
    } else {
        EXPECT_TRUE(ts::ReadPng(guest.dir->File("its-turn.png"), &img)) << logs;
        EXPECT_NE(hostLog.find("player="), std::string::npos) << "the host heard of the leaver\n" << logs;
        EXPECT_TRUE(ts::ReadPng(host.dir->File("address2.png"), &img))
            << "the host plays on: its golfer's second shot came\n" << logs;
    }
}

// In a round the client opens the chat line (Enter) and says something; the
// host's screen shows the line, legible, at the top left clear of the HUD's
// texts, and it is gone once its time is up.
TEST(NetRoundEndToEnd, AChatLineSentInARoundShowsOnTheOtherProgram) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::ProgramGroup group(base);
    const int hostIndex = group.Add(), guestIndex = group.Add();
    Side host{&group.Dir(hostIndex), "Alex", "Blair", true, "Alex", "Morgan", "", ""};
    Side guest{&group.Dir(guestIndex), "Blair", "Alex", false, "Morgan", "Alex", "", ""};
    WriteOneGolfer(*host.dir, host.name.c_str());
    WriteOneGolfer(*guest.dir, guest.name.c_str());
    const std::string line = "Blair:  nice drive";
    const std::string hostScript = SignInAndChat(host, Road::kLAN) + HostGame(host) + ToHoleOne(host) +
                                   "0 wait message " + line + "\n" + SideShot(host, 300, "round-chat.png") +
                                   SideShot(host, 10000, "round-chat-later.png") + "0 wait file " +
                                   guest.dir->File("sent.png") + "\n1000 quit\n";
    const std::string guestScript = SignInAndChat(guest, Road::kLAN) + JoinGame(guest) + ToHoleOne(guest) +
                                    "1000 key RETURN\n"
                                    "1500 type nice drive\n"
                                    "2000 key RETURN\n" + SideShot(guest, 2500, "sent.png") + "0 wait file " +
                                    host.dir->File("round-chat-later.png") + "\n1000 quit\n";
    const std::string check = host.dir->File("text-check.txt");
    group.Start(hostIndex, {"/NOINTRO"}, hostScript, {{"VO_DEBUG_CATEGORIES", "Network"}, {"VO_TEXT_CHECK", check}});
    group.Start(guestIndex, {"/NOINTRO"}, guestScript, {{"VO_DEBUG_CATEGORIES", "Network"}});
    const bool ended = group.WaitAll(ts::kHungRunMs);
    std::string logs;
    const Side* sides[2] = {&host, &guest};
    for (const Side* s : sides) {
        logs += s->name + ":\n" + ts::ReadFile(s->dir->File("out.log")) + ts::ReadFile(s->dir->File("debug.log"));
        struct stat st;
        for (const char* f : {"round-chat.png", "round-chat-later.png", "sent.png"})
            if (stat(s->dir->File(f).c_str(), &st) == 0) ts::Keep(s->dir->File(f), "net-chat-" + s->name + "-" + f);
    }
    ASSERT_TRUE(ended) << logs;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(group.Result(i)->exited) << logs;
        EXPECT_EQ(0, group.Result(i)->code) << logs;
    }
    ts::Image img;
    ASSERT_TRUE(ts::ReadPng(host.dir->File("round-chat.png"), &img)) << logs;
    const auto texts = ts::TextsOfScreenshot(check, host.dir->File("round-chat.png"));
    const ts::DrawnText* said = ts::FindDrawnText(texts, line);
    ASSERT_NE(said, nullptr) << "the line is on the host's screen";
    EXPECT_FALSE(said->clipped);
    EXPECT_GE(said->contrast, 4.5) << "legible over the course";
    EXPECT_LT(said->ink.left, img.width / 4) << "at the top left";
    EXPECT_LT(said->ink.bottom, img.height / 3);
    for (const ts::DrawnText& t : texts) {
        if (&t == said) continue;
        const bool apart = t.ink.right <= said->ink.left || t.ink.left >= said->ink.right ||
                           t.ink.bottom <= said->ink.top || t.ink.top >= said->ink.bottom;
        EXPECT_TRUE(apart) << "over \"" << t.text << "\"";
    }
    const auto later = ts::TextsOfScreenshot(check, host.dir->File("round-chat-later.png"));
    EXPECT_FALSE(later.empty());
    EXPECT_EQ(ts::FindDrawnText(later, line), nullptr) << "gone once its time is up";
}

// The host's program dies (kill -9) or freezes (SIGSTOP) mid-hole, as a
// crash or a pulled cable would leave it: the client's game ends with the
// host-lost box and it goes back to the menus, the same over the LAN and by
// direct IP. A killed host's link breaks at once; a frozen one's goes silent
// and the silence time-out finds it. The time from the host's end to the box
// is measured and shown (whole-program runs measure, they do not time).
void RunHostLost(Road road, bool freeze, const std::string& prefix) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::ProgramGroup group(base);
    const int hostIndex = group.Add(), guestIndex = group.Add();
    const std::string hosting = group.Dir(hostIndex).File("hosting.png");
    Side host{&group.Dir(hostIndex), "Alex", "Blair", true, "Alex", "Morgan", hosting, ""};
    Side guest{&group.Dir(guestIndex), "Blair", "Alex", false, "Morgan", "Alex", hosting, ""};
    WriteOneGolfer(*host.dir, host.name.c_str());
    WriteOneGolfer(*guest.dir, guest.name.c_str());
    const std::string hostScript = SignInAndChat(host, road) + HostGame(host) + ToHoleOne(host) +
                                   "0 wait ready Alex 1\n" + SideShot(host, 500, "ready.png");
    const std::string guestScript = SignInAndChat(guest, road) + JoinGame(guest) + ToHoleOne(guest) +
                                    "0 wait box Host Lost\n" + SideShot(guest, 100, "hostlost.png") +
                                    "1000 click 545 373\n0 wait state 103\n" + SideShot(guest, 2000, "after.png") +
                                    "2500 quit\n";
    const std::map<std::string, std::string> env{{"VO_DEBUG_CATEGORIES", "Network"}};
    group.Start(hostIndex, {"/NOINTRO"}, hostScript, env);
    group.Start(guestIndex, {"/NOINTRO"}, guestScript, env);
    auto logs = [&] {
        std::string out;
        for (const Side* s : {&host, &guest})
            out += s->name + ":\n" + ts::ReadFile(s->dir->File("out.log")) + ts::ReadFile(s->dir->File("debug.log"));
        return out;
    };
    ts::Image img;
    ASSERT_TRUE(ts::PollUntil([&] { return ts::ReadPng(host.dir->File("ready.png"), &img); }, group.Pid(hostIndex)))
        << "the host's golfer is on the tee\n" << logs();
    const auto ended = std::chrono::steady_clock::now();
    kill(group.Pid(hostIndex), freeze ? SIGSTOP : SIGKILL);
    const bool told =
        ts::PollUntil([&] { return ts::ReadPng(guest.dir->File("hostlost.png"), &img); }, group.Pid(guestIndex));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ended).count();
    if (freeze) kill(group.Pid(hostIndex), SIGKILL);
    std::cout << "[ MEASURED ] " << prefix << ": host-lost box " << ms << " ms after the host "
              << (freeze ? "froze" : "was killed") << std::endl;
    ::testing::Test::RecordProperty("hostLostMs", static_cast<int>(ms));
    const bool allEnded = group.WaitAll(ts::kHungRunMs);
    struct stat st;
    for (const Side* s : {&host, &guest})
        for (const char* f : {"hole1.png", "ready.png", "hostlost.png", "after.png"})
            if (stat(s->dir->File(f).c_str(), &st) == 0) ts::Keep(s->dir->File(f), prefix + "-" + s->name + "-" + f);
    ASSERT_TRUE(told) << "the host-lost box in the round\n" << logs();
    ASSERT_TRUE(allEnded) << logs();
    ASSERT_TRUE(group.Result(guestIndex)->exited) << logs();
    EXPECT_EQ(0, group.Result(guestIndex)->code) << logs();
    EXPECT_TRUE(ts::ReadPng(guest.dir->File("after.png"), &img)) << "back in the menus\n" << logs();
    // How the loss was found: a frozen host by the silence time-out, a killed one by its broken link.
    const std::string guestLog = ts::ReadFile(guest.dir->File("debug.log"));
    EXPECT_EQ(freeze, guestLog.find("the hub is silent for") != std::string::npos) << guestLog;
}

// Pixels of the connecting panel (its light face, its black words) around
// the 380 x 180 box that stands centred at (210, 210): to its right and
// below it, where the panel (230, 210)-(628, 470) is wider and taller.
struct PanelPixels {
    int face = 0;
    int ink = 0;
};
PanelPixels PanelAroundTheBox(const ts::Image& img) {
    PanelPixels n;
    auto count = [&](int l, int t, int r, int b) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) {
                const uint32_t p = img.At(x, y);
                const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
                const int hi = std::max({red, green, blue}), lo = std::min({red, green, blue});
                if (lo > 140) ++n.face;
                else if (hi < 90 && hi - lo < 12) ++n.ink;  // black and its grey edges; no screen green
            }
    };
    count(592, 205, 640, 476);  // right of the box
    count(225, 392, 592, 476);  // below it
    return n;
}

// Direct IP where the sign-in cannot happen: nobody listens at the address,
// a host takes the connection and never answers, one takes it and closes it
// at the hello, or one turns the joiner away (full) and closes it. The
// program says so in one box over the connecting screen, whose panel is gone
// (no word of it shows round the smaller box), then goes back to the menus.
TEST(NetRoundEndToEnd, DirectIPThatCannotSignInSaysSoInABoxAlone) {
    enum class Listener { kNone, kSilent, kClosesAtHello, kFullAtHello };
    const struct Case {
        const char* name;
        Listener listener;
        const char* caption;  // the box's
        const char* words;    // some of its text
        const char* logLine;  // the debug log says which failure it was
        // The welcome's wait is counted on the transport's real clock: the
        // program runs on it too, so that the never-welcomes box is the one
        // that comes (not the sign-in's own time-out, later on its clock).
        bool realClock;
    } cases[] = {
        {"nobody listens", Listener::kNone, "Network Game", "Nobody answered at 127.0.0.1", "Connect(): no connection",
         false},
        {"a host that never welcomes", Listener::kSilent, "Network", "took the connection but did not",
         "no welcome from the lobby", true},
        {"a host that closes the connection at the hello", Listener::kClosesAtHello, "Connection Lost",
         "connection to the network game was lost", "the lobby closed the connection", false},
        {"a host whose lobby is full", Listener::kFullAtHello, "Network", "The network lobby is full",
         "the hub turned this program away", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t base = ts::FreeNetPortBase();
        ASSERT_NE(base, 0);
        int listener = -1;
        if (c.listener != Listener::kNone) {
            uint16_t port = 0;
            listener = net::ListenTcp(static_cast<uint16_t>(base + 1), &port);
            ASSERT_GE(listener, 0);
        }
        // Takes the connection, reads the sign-in's hello and closes (when
        // full, after saying so).
        std::thread closer;
        bool helloRead = false;
        const bool closes = c.listener == Listener::kClosesAtHello || c.listener == Listener::kFullAtHello;
        if (closes)
            closer = std::thread([listener, &helloRead, full = c.listener == Listener::kFullAtHello] {
                ts::NetForger hub;
                if (hub.Accept(listener)) helloRead = hub.ReadType(net::kHello, ts::kHungRunMs).has_value();
                if (helloRead && full) hub.SendRecord(net::kRefused, static_cast<int32_t>(net::kRefusedLobbyFull));
            });
        ts::ProgramGroup group(base);
        const int index = group.Add();
        const ts::TempDir& dir = group.Dir(index);
        const std::string check = dir.File("texts.txt");
        std::map<std::string, std::string> env{{"VO_DEBUG_CATEGORIES", "Network"}, {"VO_TEXT_CHECK", check}};
        if (c.realClock) env["VO_FIXED_STEP_MS"] = "0";
        // A silent host keeps the connecting panel up for a while: it is seen there.
        const bool panelShot = c.listener == Listener::kSilent;
        group.Start(index, {"/NOINTRO"},
                    "0 wait state 102\n1600 click 265 415\n0 wait state 196\n"
                    "1000 click 500 270\n1300 click 468 402\n1500 type 127.0.0.1\n1700 key RETURN\n"
                    "2000 click 468 331\n2200 type Blair\n2500 key RETURN\n3200 click 736 582\n" +
                        std::string(panelShot ? "0 wait state 185\n300 screenshot " + dir.File("panel.png") + "\n"
                                              : "") +
                        "0 wait box Network Game | box Network | box Connection Lost\n500 screenshot " +
                        dir.File("box.png") +
                        "\n1000 click 545 373\n"
                        "0 wait state 103\n1500 screenshot " + dir.File("menu.png") + "\n2000 quit\n",
                    env);
        const bool ended = group.WaitAll(ts::kHungRunMs);
        if (closer.joinable()) closer.join();
        if (listener >= 0) net::CloseSocket(listener);
        const std::string prefix = c.listener == Listener::kNone           ? "net-nobody-"
                                   : c.listener == Listener::kSilent       ? "net-unwelcomed-"
                                   : c.listener == Listener::kClosesAtHello ? "net-closed-at-hello-"
                                                                           : "net-full-at-hello-";
        struct stat st;
        for (const char* f : {"panel.png", "box.png", "menu.png"})
            if (stat(dir.File(f).c_str(), &st) == 0) ts::Keep(dir.File(f), prefix + f);
        const std::string logs = ts::ReadFile(dir.File("out.log")) + ts::ReadFile(dir.File("debug.log"));
        ASSERT_TRUE(ended) << logs;
        ASSERT_TRUE(group.Result(index)->exited) << logs;
        EXPECT_EQ(0, group.Result(index)->code) << logs;
        EXPECT_NE(logs.find(c.logLine), std::string::npos) << logs;
        if (closes) {
            EXPECT_TRUE(helloRead) << "the sign-in began";
        }
        ts::Image box, menu;
        ASSERT_TRUE(ts::ReadPng(dir.File("box.png"), &box)) << "the box said why\n" << logs;
        ASSERT_TRUE(ts::ReadPng(dir.File("menu.png"), &menu)) << "back in the menus\n" << logs;
        EXPECT_GT(ts::CountDifferent(box, menu, 210, 210, 590, 390), 1000) << "the box is gone";
        // The box's own caption and words; none of the panel's.
        bool caption = false, words = false, panelWords = false;
        for (const ts::DrawnText& t : ts::TextsOfScreenshot(check, dir.File("box.png"))) {
            caption = caption || (t.text == c.caption && t.ink.top >= 210 && t.ink.bottom <= 240);
            words = words || t.text.find(c.words) != std::string::npos;
            panelWords = panelWords || t.text == "Connecting" || t.text.find("Signing in") != std::string::npos;
        }
        EXPECT_TRUE(caption) << ts::ReadFile(check);
        EXPECT_TRUE(words) << ts::ReadFile(check);
        EXPECT_FALSE(panelWords) << ts::ReadFile(check);
        // One box: none is left over the menus.
        for (const ts::DrawnText& t : ts::TextsOfScreenshot(check, dir.File("menu.png")))
            EXPECT_NE("OK", t.text) << ts::ReadFile(check);
        const PanelPixels around = PanelAroundTheBox(box);
        EXPECT_EQ(0, around.face) << "the connecting panel shows round the box";
        EXPECT_EQ(0, around.ink) << "a word of the connecting panel shows round the box";
        if (panelShot) {
            // The same places held the panel and a word of its text while it waited.
            ts::Image panel;
            ASSERT_TRUE(ts::ReadPng(dir.File("panel.png"), &panel)) << logs;
            const PanelPixels waiting = PanelAroundTheBox(panel);
            EXPECT_GT(waiting.face, 10000);
            EXPECT_GT(waiting.ink, 30);
        }
    }
}

TEST(NetRoundEndToEnd, AClientLeavingMidRoundLeavesTheHostPlaying) { RunLeaving(false, "net-leave-client"); }

TEST(NetRoundEndToEnd, TheHostLeavingMidRoundEndsTheClientsGame) { RunLeaving(true, "net-leave-host"); }

TEST(NetRoundEndToEnd, TheHostKilledMidHoleEndsTheClientsGameOnTheLAN) {
    RunHostLost(Road::kLAN, false, "net-killed-lan");
}

TEST(NetRoundEndToEnd, TheHostKilledMidHoleEndsTheClientsGameByDirectIP) {
    RunHostLost(Road::kDirectIP, false, "net-killed-directip");
}

TEST(NetRoundEndToEnd, AFrozenHostIsFoundSilentAndEndsTheClientsGame) {
    RunHostLost(Road::kDirectIP, true, "net-frozen-directip");
}

TEST(NetRoundEndToEnd, TwoProgramsMeetOnTheLANAndTheHostTeesOff) { RunRound(Road::kLAN, "net-lan", false); }

TEST(NetRoundEndToEnd, TwoProgramsMeetByDirectIPAndPlayHoleOneToItsEnd) {
    RunRound(Road::kDirectIP, "net-directip", true);
}

// The turn passes between the programs shot by shot: each replays the
// other's swing to the same spot, so both agree who plays next.
TEST(NetRoundEndToEnd, TwoProgramsPlayHoleOneToItsEnd) { RunRound(Road::kLAN, "net-lan-hole", true); }

}  // namespace
