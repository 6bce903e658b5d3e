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

struct PlayingGolfer {
    const char* name;
    unsigned char kind;
};

void WriteFormatSettings(const ts::TempDir& dir, const std::vector<PlayingGolfer>& golfers, int first, int last, int typeOfPlay) {
    CGameSettings settings;
    ASSERT_TRUE(settings.LoadFromFile((std::string(VO_INSTALL_ROOT) + "/Save/Settings.def").c_str(), false));
    settings.FirstHoleNumber(first);
    settings.LastHoleNumber(last);
    settings.TypeOfPlay(typeOfPlay);
    for (const PlayingGolfer& g : golfers) {
        auto* ref = new PlayerReference(g.kind);
        ref->GetPlayer()->SetName(g.name);
        settings.GetSelectedPlayers()->Add(ref);
    }
    ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
    bool saved = settings.SaveToFile(dir.File("Save/Settings.def").c_str(), false);
    settings.FlushSelectedPlayers();
    ASSERT_TRUE(saved);
}

struct DebugRun {
    bool ended = false;
    int code = -1;
    std::string log;
    std::string debugLog;
};

DebugRun RunWithDebugLog(const ts::TempDir& dir, const std::string& script) {
    auto r = ts::RunScripted(dir, {"/QUICKSTART", "/NOINTRO"}, script, ts::kHungRunMs, {{"VO_DEBUG_CATEGORIES", "Game"}});
    DebugRun run;
    run.ended = r.has_value() && r->exited;
    run.code = r ? r->code : -1;
    run.log = ts::ReadFile(dir.File("out.log"));
    run.debugLog = ts::ReadFile(dir.File("debug.log"));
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

// The first hole from 1 on where the two computer golfers of this shootout
// tie (their play is fixed: the same hole gives the same scores), or 0.
int TiedHole(const std::vector<PlayingGolfer>& golfers) {
    for (int hole = 1; hole <= 18; ++hole) {
        ts::TempDir dir;
        WriteFormatSettings(dir, golfers, hole, hole, 13);
        const std::string script = "0 wait hole " + std::to_string(hole) + "\n" +
                                   "3100 wait box text A tie: a chip-off decides who is eliminated. | box text " +
                                   golfers[0].name + " has been eliminated. | box text " + golfers[1].name +
                                   " has been eliminated.\n500 quit\n";
        const DebugRun run = RunWithDebugLog(dir, script);
        if (!run.ended) return 0;
        if (run.debugLog.find("Shootout: chip-off on hole " + std::to_string(hole)) != std::string::npos) return hole;
    }
    return 0;
}

// Two computer golfers tie the hole they play (one found where they do):
// the chip-off message comes, both chip again, and the farther one is
// knocked out, which ends the shootout.
TEST(RoundFormats2, ShootoutTieGoesToAChipOff) {
    const std::vector<PlayingGolfer> golfers = {{"Hartley", PLAYERTYPE_COMPUTER}, {"Okafor", PLAYERTYPE_COMPUTER}};
    const int hole = TiedHole(golfers);
    ASSERT_GT(hole, 0) << "no hole the two golfers tie";
    const std::string h = std::to_string(hole);
    ts::TempDir dir;
    WriteFormatSettings(dir, golfers, hole, hole, 13);
    std::string script = "0 wait hole " + h + "\n" +
                         "3000 screenshot " + dir.File("hole.png") + "\n" +
                         "3100 wait box text A tie: a chip-off decides who is eliminated.\n"
                         "500 screenshot " + dir.File("tie.png") + "\n" +
                         "1000 click 465 313\n"  // OK
                         "4000 screenshot " + dir.File("chipoff.png") + "\n" +
                         "4100 wait box text Hartley has been eliminated. | box text Okafor has been eliminated.\n"
                         "500 screenshot " + dir.File("eliminated.png") + "\n" +
                         "1000 click 465 313\n"  // OK
                         "1100 wait state 132\n"
                         "1000 screenshot " + dir.File("end.png") + "\n" +
                         "1500 quit\n";
    DebugRun run = RunWithDebugLog(dir, script);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    const std::string& log = run.debugLog;
    const size_t chipOff = log.find("Shootout: chip-off on hole " + h + " among Hartley, Okafor");
    ASSERT_NE(chipOff, std::string::npos) << log;
    // Both chip; the one farther from the pin goes.
    double inches[2] = {-1, -1};
    const char* names[2] = {"Hartley", "Okafor"};
    for (int i = 0; i < 2; ++i) {
        const size_t at = log.find(std::string("Shootout: ") + names[i] + " chipped to ", chipOff);
        ASSERT_NE(at, std::string::npos) << names[i] << log;
        inches[i] = std::stod(log.substr(log.find(" to ", at) + 4));
    }
    const size_t out = log.find(" is eliminated after hole " + h, chipOff);
    ASSERT_NE(out, std::string::npos) << log;
    const size_t line = log.rfind("Shootout: ", out);
    const std::string name = log.substr(line + 10, out - line - 10);
    EXPECT_EQ(name, inches[0] >= inches[1] ? "Hartley" : "Okafor") << inches[0] << " " << inches[1];
    KeepShots(dir, "shootout-", {"hole.png", "tie.png", "chipoff.png", "eliminated.png", "end.png"});
}

// A scramble of one side, a person and a computer golfer: both drive, the
// team's shot screen lists both balls, the person previews the partner's
// ball and chooses it, and the side plays on from there.
TEST(RoundFormats2, ScrambleSideChoosesItsBallOnTheTeamShotScreen) {
    ts::TempDir dir;
    WriteFormatSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}, {"Okafor", PLAYERTYPE_COMPUTER}}, 1, 1, 11);
    // The 640 x 480 screen: the panel's lines and buttons at 0.625 of their
    // 1024-wide places.
    std::string script = "0 wait ready Alex 1\n"
                         "1500 screenshot " + dir.File("address.png") + "\n" +
                         "1600 key SPACE\n"
                         "1900 click 320 100\n"   // the swing starts
                         "2890 click 320 100\n"   // power
                         "3880 click 320 100\n"   // accuracy
                         "4700 wait screen Team Shot\n"
                         "1000 screenshot " + dir.File("choice.png") + "\n" +
                         "1200 click 235 70\n"    // the second line: Okafor's ball
                         "1500 click 331 116\n"   // Preview
                         "2500 screenshot " + dir.File("preview.png") + "\n" +
                         "3000 click 414 116\n"   // Choose Shot
                         "3100 wait ready Alex 2\n"
                         "1500 screenshot " + dir.File("next.png") + "\n" +
                         "2000 quit\n";
    DebugRun run = RunWithDebugLog(dir, script);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_EQ(0, run.code);
    EXPECT_NE(run.debugLog.find("Team 0 plays on from Okafor's ball"), std::string::npos) << run.debugLog;
    EXPECT_EQ(run.debugLog.find("Team 0 plays on from Alex's ball"), std::string::npos) << run.debugLog;
    KeepShots(dir, "scramble-", {"address.png", "choice.png", "preview.png", "next.png"});
}

}  // namespace
