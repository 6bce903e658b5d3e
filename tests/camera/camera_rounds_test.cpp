// Rounds one after another in one program, each started and ended by the
// application's own round states: the camera manager holds only the camera
// of the round being played, and a frame of a round does as much camera work
// in the sixtieth round as in the first.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/CourseEffects.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/PlayerReference.h"
#include "frontend/MainMenuShell.h"
#include "platform/platform.h"
#include "round/GameShell.h"
#include "round/SessionShell.h"
#include "shell/AppStates.h"
#include "shell/ShellManager.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/ShellQuery.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestAppShell.h"
#include "tests/support/TestSupport.h"

namespace ts = testing_support;

namespace {

class CameraRounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
        ASSERT_NO_FATAL_FAILURE(ts::EnterTempInstall(dir, {"Save"}, oldCwd, installDir));
        platform::ForceHeadless(true);
        CShellManager::ResetAll();
        SetDisplay(nullptr);
        gs = testsupport::BootEngine(kernel, messages, 20, 1, 1);
        ASSERT_NE(nullptr, gs);
        platform::SetMessageBoxHandler([](const char*, const char*, UINT) { return IDOK; });
        gs->LoadDefaultSettings();
        gs->GameType(PLAYGOLF_STANDARD);
        gs->FirstHoleNumber(1);
        gs->LastHoleNumber(1);
        gs->WatchGroup(0);
        ASSERT_NO_FATAL_FAILURE(testsupport::LoadDemoCourse(kernel, gs));
        cameras = kernel.CameraManager();
        ASSERT_NE(nullptr, cameras);
        app = std::make_unique<ts::TestAppShell>();
        app->Start();
    }
    void TearDown() override {
        app.reset();
        platform::SetMessageBoxHandler(nullptr);
        if (gs) gs->FlushSelectedPlayers();
        CShellManager::ResetAll();
        platform::SetFixedStep(0);
        platform::ResetQueue();
        ts::LeaveTempInstall(oldCwd);
    }

    // The level of the round being played, or null.
    GameLevelShell* Level() const {
        SessionShell* s = app->GetSession();
        return s ? s->GetLevelShell() : nullptr;
    }

    // A round's level is in play (the last one's may stand a few frames
    // after the next round's start).
    bool Playing() const {
        GameLevelShell* level = Level();
        GameShell* viewed = level ? level->GetGameShell(level->GetViewedGame()) : nullptr;
        return viewed && viewed->GetState() != GAMESHELL_ROUND_OVER;
    }

    // A frame as the program's loop runs it: the clock moves a step, then
    // the screens update.
    bool Frame() {
        UpdateGlobalClock();
        return app->Tick();
    }

    // One round: the application's round start, the round's frames until
    // its viewed pairing is over; what a frame of it cost the cameras.
    struct Round {
        int camerasDuring = -1;
        long updatesPerFrame = -1;  // camera updates in one frame of play
        bool over = false;          // the viewed pairing finished the hole
        int frames = 0;             // of play
    };
    Round PlayRound() {
        Round r;
        app->PostState(APPSHELL_START_ROUND);
        for (int i = 0; i < 400 && !Playing(); ++i) EXPECT_TRUE(Frame());
        if (!Playing()) {
            ADD_FAILURE() << "no round was loaded";
            return r;
        }
        r.camerasDuring = cameras->GetNumCameras();
        // A frame of play with the scene changing: the computer golfer swings.
        // Half an hour of the clock is more than a hole takes.
        long most = 0;
        for (r.frames = 0; r.frames < 90000 && Level(); ++r.frames) {
            GameShell* viewed = Level()->GetGameShell(Level()->GetViewedGame());
            if (!viewed || viewed->GetState() == GAMESHELL_ROUND_OVER) {
                r.over = viewed != nullptr;
                break;
            }
            const long before = cameras->CameraUpdates();
            EXPECT_TRUE(Frame());
            most = std::max(most, cameras->CameraUpdates() - before);
        }
        r.updatesPerFrame = most;
        return r;
    }

    ts::TempDir dir;
    ts::ScopedEnv machine{"VO_REGISTRY_MACHINE", dir.File("machine.txt")};
    ts::ScopedEnv user{"VO_REGISTRY_USER", dir.File("user.txt")};
    std::string oldCwd, installDir;
    CMessageManager messages;
    CGolfKernel kernel;
    CGameSettings* gs = nullptr;
    CCameraManager* cameras = nullptr;
    std::unique_ptr<ts::TestAppShell> app;
};

TEST_F(CameraRounds, EachRoundLeavesNoCameraAndAFrameDoesTheSameCameraWork) {
    CPlayer* golfer = testsupport::SelectDemoGolfer(gs, "Hartley", 0);
    ASSERT_NE(nullptr, golfer);
    const Round first = PlayRound();
    ASSERT_EQ(1, first.camerasDuring) << "the round's own camera";
    ASSERT_GT(first.updatesPerFrame, 0) << "the round's frames update its camera";
    ASSERT_TRUE(first.over) << "the golfer played the hole out";
    ASSERT_GT(golfer->GetStrokesThisHole(), 0) << "the hole was played";
    constexpr int kRounds = 8;
    long most = first.updatesPerFrame;
    for (int round = 2; round <= kRounds; ++round) {
        const Round r = PlayRound();
        EXPECT_GT(golfer->GetStrokesThisHole(), 0) << "round " << round << ": the hole was played";
        ASSERT_EQ(1, r.camerasDuring) << "round " << round << ": only the round's own camera";
        ASSERT_TRUE(r.over) << "round " << round << ": the golfer played the hole out";
        most = std::max(most, r.updatesPerFrame);
        std::cout << "round " << round << ": " << r.frames << " frames, " << r.updatesPerFrame
                  << " camera updates in its busiest frame\n";
    }
    // A frame's busiest moment updates the one camera a few times; held
    // cameras of rounds gone would add one update each to every scene change.
    EXPECT_LE(most, 2 * first.updatesPerFrame) << "a frame's camera work holds over the rounds";
    // The next round's start ended the last one: its camera went with it.
    app->PostState(APPSHELL_START_ROUND);
    for (int i = 0; i < 400 && !Playing(); ++i) ASSERT_TRUE(Frame());
    ASSERT_TRUE(Playing());
    EXPECT_EQ(1, cameras->GetNumCameras());
    app.reset();
    EXPECT_EQ(0, cameras->GetNumCameras()) << "the program's screens gone, no camera is left";
}

}  // namespace
