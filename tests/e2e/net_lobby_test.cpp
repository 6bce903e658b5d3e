// Two programs in a LAN lobby, as players meet it: the first visits the news
// and help tab and comes back; the second, a member of the first's lobby,
// creates a game and is back in its lobby as the game's host. The first
// still sees the game and may create one of its own; the host's lobby offers
// Leave Game; a game's name is clear of its expand box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "tests/support/Png.h"
#include "tests/support/ProgramGroup.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextCheck.h"

namespace ts = testing_support;

namespace {

constexpr const char* kGame = "Links";
// Places on the lobby screen.
const RECT kTree{322, 118, 582, 326};
constexpr const char* kNewsTab = "276 62";
constexpr const char* kCasualTab = "110 62";
constexpr const char* kCreateGame = "692 158";

std::string SignIn(const std::string& name) {
    return "0 wait state 102\n"
           "500 click 265 415\n"
           "0 wait state 196\n"
           "1000 type " + name + "\n"
           "1500 click 736 582\n";
}

TEST(NetLobbyEndToEnd, AfterTheNewsTabGamesAreSeenAndCreatableAndTheHostMayLeaveItsGame) {
    const uint16_t base = ts::FreeNetPortBase();
    ASSERT_NE(base, 0);
    ts::ProgramGroup group(base);
    const int first = group.Add(), host = group.Add();
    const ts::TempDir& a = group.Dir(first);
    const ts::TempDir& b = group.Dir(host);
    auto shot = [](const ts::TempDir& d, int ms, const std::string& file) {
        return std::to_string(ms) + " screenshot " + d.File(file) + "\n";
    };

    // The first program serves the lobby; the other signs in once it is there.
    const std::string firstScript = SignIn("Alex") + shot(a, 3000, "in-lobby.png") +
                                    "0 wait lobby player Blair\n"
                                    "500 click " + kNewsTab + "\n" + shot(a, 1000, "news.png") +
                                    "1500 click " + kCasualTab + "\n"
                                    // (or, when it never shows here, once the host has it)
                                    "0 wait lobby game " + kGame + " | file " + b.File("ready.png") + "\n" +
                                    shot(a, 2000, "games.png") +
                                    "2500 click " + kCreateGame + "\n"
                                    "0 wait state 175\n" + shot(a, 1000, "create.png") +
                                    "0 wait file " + b.File("ready.png") + "\n1000 quit\n";
    // The game is created once the first came back from the news tab.
    const std::string hostScript = "0 wait file " + a.File("in-lobby.png") + "\n" + SignIn("Blair") +
                                   "0 wait lobby player Alex\n"
                                   "0 wait file " + a.File("news.png") + "\n"
                                   "1000 click " + kCreateGame + "\n"
                                   "0 wait state 175\n"
                                   "1000 type " + kGame + "\n"
                                   "1500 click 736 582\n"
                                   "0 wait state 156\n"
                                   "2000 click 736 582\n"
                                   "4000 click 165 228\n"
                                   "4500 click 736 582\n"
                                   "0 wait lobby game " + kGame + "\n" + shot(b, 2000, "ready.png") +
                                   "0 wait file " + a.File("create.png") + "\n1000 quit\n";
    const std::map<std::string, std::string> envA{{"VO_TEXT_CHECK", a.File("text-check.txt")},
                                                  {"VO_DEBUG_CATEGORIES", "Network"}};
    const std::map<std::string, std::string> envB{{"VO_TEXT_CHECK", b.File("text-check.txt")},
                                                  {"VO_DEBUG_CATEGORIES", "Network"}};
    group.Start(first, {"/NOINTRO"}, firstScript, envA);
    group.Start(host, {"/NOINTRO"}, hostScript, envB);
    const bool ended = group.WaitAll(ts::kHungRunMs);
    const std::string logs = "first:\n" + ts::ReadFile(a.File("out.log")) + ts::ReadFile(a.File("debug.log")) +
                             "\nhost:\n" + ts::ReadFile(b.File("out.log")) + ts::ReadFile(b.File("debug.log"));
    auto keep = [](const ts::TempDir& d, const char* file, const std::string& as) {
        struct stat st;
        if (stat(d.File(file).c_str(), &st) == 0) ts::Keep(d.File(file), as);
    };
    for (const char* f : {"news.png", "games.png", "create.png"}) keep(a, f, std::string("net-lobby-first-") + f);
    keep(b, "ready.png", "net-lobby-host-ready.png");
    ASSERT_TRUE(ended) << logs;
    for (int i : {first, host}) {
        ASSERT_TRUE(group.Result(i)->exited) << logs;
        EXPECT_EQ(0, group.Result(i)->code) << logs;
    }

    // After the news tab the first still lists the game, clear of its box,
    // and Create Game opened the create-game form.
    ts::Image img;
    ASSERT_TRUE(ts::ReadPng(a.File("games.png"), &img)) << logs;
    const auto games = ts::TextsOfScreenshot(a.File("text-check.txt"), a.File("games.png"));
    const ts::DrawnText* listed = ts::FindDrawnText(games, kGame);
    ASSERT_NE(listed, nullptr) << "the game is listed after the news tab";
    EXPECT_GE(listed->ink.left, kTree.left + 16 + 1) << "right of its 16-pixel expand box";
    EXPECT_LT(listed->ink.left, kTree.left + 40);
    EXPECT_GE(listed->ink.top, kTree.top);
    EXPECT_LE(listed->ink.bottom, kTree.bottom);
    EXPECT_NE(ts::FindDrawnText(games, "Create Game"), nullptr);
    EXPECT_TRUE(ts::ReadPng(a.File("create.png"), &img)) << "Create Game opened its form\n" << logs;

    // The host, back in its lobby: Leave Game where Create Game was, and Start.
    ASSERT_TRUE(ts::ReadPng(b.File("ready.png"), &img)) << logs;
    const auto ready = ts::TextsOfScreenshot(b.File("text-check.txt"), b.File("ready.png"));
    EXPECT_NE(ts::FindDrawnText(ready, "Leave Game"), nullptr);
    EXPECT_EQ(ts::FindDrawnText(ready, "Create Game"), nullptr);
    EXPECT_NE(ts::FindDrawnText(ready, "Start Game"), nullptr);
}

}  // namespace
