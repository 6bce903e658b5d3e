// The program started from a folder other than its install folder: it finds
// its data, plays, and writes nothing but into the install folder and the
// user's configuration.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/PlayerReference.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

// Alex's shots of hole 1 (space bar, then the meter's three clicks) until the
// one-hole round ends, then Continue and No to another round.
std::string PlayHoleOne() {
    std::string script = "0 wait state 107\n";
    for (int n = 1; n <= 12; ++n) {
        const std::string shot = std::to_string(n);
        script += "0 wait ready Alex " + shot + " | state 132\n"
                  "0 skipif state 132\n"
                  "1600 key SPACE\n"
                  "1900 click 320 100\n"
                  "2890 click 320 100\n"
                  "3880 click 320 100\n";
    }
    script += "0 wait state 132\n"
              "0 wait screen Scorecard\n"
              "1000 click 560 432\n"  // Continue on the card
              "1800 click 465 313\n"  // No to another round
              "0 wait state 179\n"
              "500 quit\n";
    return script;
}

}  // namespace

// "/QUICKSTART" from another folder: the round has its golfers, the card and
// the course statistics are written into the install folder, and the folder
// it was started from stays empty. A saved game named on the command line
// relative to that folder is found too.
TEST(StartFolderEndToEnd, QuickStartFromAnotherFolderPlaysAndWritesOnlyIntoTheInstall) {
    ts::TempDir install, elsewhere, config;
    ts::CopyInstall(install);
    ASSERT_EQ(std::system(("rm -r '" + install.File("Save") + "'").c_str()), 0);
    ts::WriteRoundSettings(install, {{"Alex", PLAYERTYPE_HUMAN}, {"Hartley", PLAYERTYPE_COMPUTER}}, 1, 1);

    ts::WriteFile(install.File("script.txt"), PlayHoleOne());
    auto env = ts::ProgramEnv(install.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = install.File("script.txt");
    env["XDG_CONFIG_HOME"] = config.path();
    env["VO_DEBUG_CATEGORIES"] = "Game";
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"/QUICKSTART", "/NOINTRO"}, env, elsewhere.path(),
                                 install.File("out.log"));
    auto r = ts::WaitProcess(pid, ts::kHungRunMs);
    if (!r) ts::KillProcess(pid);
    const std::string log = ts::ReadFile(install.File("debug.log"));
    ASSERT_TRUE(r && r->exited && r->code == 0) << ts::ReadFile(install.File("out.log")) << log.substr(
        log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_EQ(log.find("did not load"), std::string::npos);
    EXPECT_NE(log.find("SendSynchronize(): Alex"), std::string::npos) << "the round has its golfers";
    EXPECT_TRUE(Entries(elsewhere.path()).empty()) << "written where it was started: " << Entries(elsewhere.path())[0];
    bool stats = false;
    for (const std::string& n : Entries(install.path())) stats = stats || n.find(".sta") != std::string::npos;
    EXPECT_TRUE(stats) << "the course statistics are kept in the install folder";
}

// A saved game named relative to the starting folder opens and plays on.
TEST(StartFolderEndToEnd, SavedGameNamedRelativeToTheStartingFolderOpens) {
    ts::TempDir install, elsewhere, config;
    ts::CopyInstall(install);
    {
        CGameSettings game;
        ASSERT_TRUE(game.LoadFromFile(install.File("Save/Settings.def").c_str(), false));
        game.FlushSelectedPlayers();
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Alex");
        game.GetSelectedPlayers()->Add(ref);
        game.SetHoleNumber(1);
        const bool saved = game.SaveToFile(elsewhere.File("Evening Round.kvs").c_str(), false);
        game.FlushSelectedPlayers();
        ASSERT_TRUE(saved);
    }
    ts::WriteFile(install.File("script.txt"), "0 wait ready Alex 1\n500 quit\n");
    auto env = ts::ProgramEnv(install.path());
    env["VO_FIXED_STEP_MS"] = "20";
    env["VO_INPUT_SCRIPT"] = install.File("script.txt");
    env["XDG_CONFIG_HOME"] = config.path();
    pid_t pid = ts::StartProcess(VO_GAME_EXE, {"Evening Round.kvs"}, env, elsewhere.path(), install.File("out.log"));
    auto r = ts::WaitProcess(pid, 120000);
    if (!r) ts::KillProcess(pid);
    const std::string log = ts::ReadFile(install.File("debug.log"));
    EXPECT_TRUE(r && r->exited && r->code == 0) << "the saved game's golfer came to the tee\n"
                                                 << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_TRUE(ts::FileExists(elsewhere.File("Evening Round.kvs")));
}
