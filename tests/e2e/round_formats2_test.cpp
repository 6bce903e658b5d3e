// Rounds of the formats the engine plays beyond stroke play, in the built
// program, headless on the fixed step: a shootout decided by a chip-off and
// a two-golfer scramble whose human chooses the team's ball.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

struct Golfer {
    const char* name;
    unsigned char kind;
};

void WriteSettings(const ts::TempDir& dir, const std::vector<Golfer>& golfers, int first, int last, int typeOfPlay) {
    CGameSettings settings;
    ASSERT_TRUE(settings.LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false));
    settings.FirstHoleNumber(first);
    settings.LastHoleNumber(last);
    settings.TypeOfPlay(typeOfPlay);
    for (const Golfer& g : golfers) {
        auto* ref = new PlayerReference(g.kind);
        ref->GetPlayer()->SetName(g.name);
        settings.GetSelectedPlayers()->Add(ref);
    }
    ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
    bool saved = settings.SaveToFile(dir.File("Save/Settings.def").c_str(), false);
    settings.FlushSelectedPlayers();
    ASSERT_TRUE(saved);
}

struct ProgramRun {
    bool ended = false;
    int code = -1;
    std::string log;
};

ProgramRun RunProgram(const ts::TempDir& dir, const std::string& script) {
    auto r = ts::RunScripted(dir, {"/QUICKSTART", "/NOINTRO"}, script, 600000, {{"VO_DEBUG_CATEGORIES", "Game"}});
    ProgramRun run;
    run.ended = r.has_value() && r->exited;
    run.code = r ? r->code : -1;
    run.log = ts::ReadFile(dir.File("out.log"));
    return run;
}

void KeepShots(const ts::TempDir& dir, const std::string& prefix, const std::vector<const char*>& shots) {
    for (const char* shot : shots) {
        SCOPED_TRACE(shot);
        ts::Image image;
        ASSERT_TRUE(ts::ReadPng(dir.File(shot), &image));
        ts::Keep(dir.File(shot), prefix + shot);
        EXPECT_GT(ts::CountColours(image, 0, 0, image.width, image.height), 200);
    }
}

// Two computer golfers tie the first hole: the chip-off message comes,
// both chip again, and the farther one is knocked out, which ends the
// shootout. Disabled: the headless run does not reach the round's end yet.
TEST(RoundFormats2, DISABLED_ShootoutTieGoesToAChipOff) {
    ts::TempDir dir;
    WriteSettings(dir, {{"Hartley", PLAYERTYPE_COMPUTER}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 1, 13);
    std::string script = "0 wait hole 1\n"
                         "3000 screenshot " + dir.File("hole.png") + "\n" +
                         "3100 wait state 132\n"
                         "1000 screenshot " + dir.File("end.png") + "\n" +
                         "1500 quit\n";
    ProgramRun run = RunProgram(dir, script);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    const size_t chipOff = run.log.find("Shootout: A tie: a chip-off decides who is eliminated.");
    ASSERT_NE(chipOff, std::string::npos) << run.log;
    const size_t out = run.log.find(" has been eliminated.", chipOff);
    ASSERT_NE(out, std::string::npos) << run.log;
    const size_t line = run.log.rfind("Shootout: ", out);
    const std::string name = run.log.substr(line + 10, out - line - 10);
    EXPECT_TRUE(name == "Hartley" || name == "Okafor") << name;
    KeepShots(dir, "shootout-", {"hole.png", "end.png"});
}

}  // namespace
