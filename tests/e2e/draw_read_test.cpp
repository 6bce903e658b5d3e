// Headless on the fixed-step clock the program paints only the frames a
// screenshot reads. One short road (a human golfer's tee shot on hole 1 with
// scripted meter clicks, to where the ball lies) runs twice, painting every
// frame and painting only the read ones: the screenshots are the same, and
// the second run really left frames unpainted.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/Player.h"
#include "tests/support/Png.h"
#include "tests/support/Process.h"
#include "tests/support/RoundSettings.h"
#include "tests/support/ScriptedRun.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

// The address, the meter running after the first click, the ball in the air
// and where it lies.
const char* const kShots[] = {"address.png", "meter.png", "flight.png", "landed.png"};

struct Road {
    ts::TempDir dir;
    ts::ProgramRun run;
    long presented = -1;
    long skipped = -1;
};

// "Frames: N presented, M stepped but not painted" from the debug log.
void ReadFrameCounts(Road* road) {
    const std::string& log = road->run.debugLog;
    size_t at = log.rfind("Frames: ");
    if (at == std::string::npos) return;
    std::sscanf(log.c_str() + at, "Frames: %ld presented, %ld stepped", &road->presented, &road->skipped);
}

void RunRoad(Road* road, const std::string& drawMode) {
    const ts::TempDir& dir = road->dir;
    ts::WriteRoundSettings(dir, {{"Alex", PLAYERTYPE_HUMAN}}, 1, 1);
    std::string script = "0 wait ready Alex 1\n" + ts::Shot(dir, 1500, kShots[0]) +
                         "1600 key SPACE\n"
                         "1900 click 320 100\n" + ts::Shot(dir, 2400, kShots[1]) +
                         "2890 click 320 100\n"
                         "3880 click 320 100\n" +
                         ts::Shot(dir, 4600, kShots[2]) + "0 wait ready Alex 2 | state 132\n" +
                         ts::Shot(dir, 1000, kShots[3]) + "1500 quit\n";
    road->run = ts::RunAndRead(dir, {"/QUICKSTART", "/NOINTRO"}, script, 300000,
                               {{"VO_DRAW", drawMode}, {"VO_DEBUG_CATEGORIES", "Animator"}});
    ReadFrameCounts(road);
}

class DrawReadEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        every = new Road;
        RunRoad(every, "all");
        readOnly = new Road;
        RunRoad(readOnly, "");  // the default, headless on the fixed-step clock
    }
    static void TearDownTestSuite() {
        delete every;
        delete readOnly;
        every = readOnly = nullptr;
    }
    static Road* every;
    static Road* readOnly;
};

Road* DrawReadEndToEnd::every = nullptr;
Road* DrawReadEndToEnd::readOnly = nullptr;

TEST_F(DrawReadEndToEnd, ScreenshotsAreThoseOfEveryFramePainted) {
    ASSERT_TRUE(every->run.ended) << every->run.log;
    ASSERT_TRUE(readOnly->run.ended) << readOnly->run.log;
    EXPECT_EQ(0, every->run.code);
    EXPECT_EQ(0, readOnly->run.code);
    for (const char* name : kShots) {
        ts::Image a, b;
        ASSERT_TRUE(ts::ReadPng(every->dir.File(name), &a)) << name << "\n" << every->run.log;
        ASSERT_TRUE(ts::ReadPng(readOnly->dir.File(name), &b)) << name << "\n" << readOnly->run.log;
        ts::Keep(every->dir.File(name), std::string("draw-all-") + name);
        ts::Keep(readOnly->dir.File(name), std::string("draw-read-") + name);
        ASSERT_EQ(a.width, b.width) << name;
        ASSERT_EQ(a.height, b.height) << name;
        EXPECT_EQ(0, ts::CountDifferent(a, b, 0, 0, a.width, a.height)) << name;
        // A real picture, not a blank one: the course view has many shades.
        EXPECT_GT(ts::CountColours(b, 0, 0, b.width, b.height), 100) << name;
    }
}

// While the meter runs the frames go on: the picture is not the one from
// before the swing.
TEST_F(DrawReadEndToEnd, TheMeterIsOnScreenWhileItRuns) {
    ASSERT_TRUE(every->run.ended) << every->run.log;
    ts::Image address, meter;
    ASSERT_TRUE(ts::ReadPng(every->dir.File("address.png"), &address));
    ASSERT_TRUE(ts::ReadPng(every->dir.File("meter.png"), &meter));
    ASSERT_EQ(address.width, meter.width);
    EXPECT_GT(ts::CountDifferent(address, meter, 0, 0, meter.width, meter.height), 500);
}

TEST_F(DrawReadEndToEnd, FramesNobodyReadsAreNotPainted) {
    ASSERT_TRUE(every->run.ended) << every->run.log;
    ASSERT_TRUE(readOnly->run.ended) << readOnly->run.log;
    ASSERT_GE(every->presented, 0) << "no frame count in the debug log\n" << every->run.debugLog;
    ASSERT_GE(readOnly->presented, 0) << "no frame count in the debug log\n" << readOnly->run.debugLog;
    std::printf("frames presented: %ld painting every frame; %ld (and %ld not painted) painting the read ones\n",
                every->presented, readOnly->presented, readOnly->skipped);
    EXPECT_EQ(0, every->skipped) << "VO_DRAW=all paints every frame";
    // The same road steps as many frames either way; most go unpainted.
    EXPECT_GT(readOnly->skipped, 4 * readOnly->presented);
    EXPECT_GT(readOnly->presented, 0);
}

}  // namespace
