// A computer golfer's tee shot as the engine plays it: the swing and the
// impact in the instant the ball leaves, the landing when the flight meets
// the ground; a pairing nobody watches is not heard.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/PlayerCommand.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "tests/support/EngineWorld.h"

namespace {

constexpr DWORD kSoundFrameMs = 10;

class ShotSounds : public ::testing::Test {
protected:
    void SetUp() override {
        AIL_shutdown();
        settings = testsupport::BootEngine(kernel, messages, kSoundFrameMs, 1, 1);
        ASSERT_NE(settings, nullptr);
        testsupport::LoadDemoCourse(kernel, settings);
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Moreau", 0), nullptr);
        ASSERT_NE(testsupport::SelectDemoGolfer(settings, "Hartley", 0), nullptr);
    }
    void TearDown() override {
        settings->FlushSelectedPlayers();
        AIL_shutdown();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }
    // The golfer's tee shot, flown out; true when it was struck.
    bool TeeShot(int game, int golfer) {
        PlayerCommand pc;
        if (!pc.Select(game, golfer)) return false;
        pc.StartTurn();
        shotAt = platform::Now();
        if (!pc.Swing(nullptr)) return false;
        for (int i = 0; i < 2000 && pc.IsBallInFlight(); ++i) platform::AdvanceFrame();
        pc.EndTurn();
        pc.FinishTurn();
        return true;
    }
    long Began(const std::string& prefix) const {
        for (const auto& p : platform::SoundsPlayed())
            if (p.name.rfind(prefix, 0) == 0) return static_cast<long>(p.at - shotAt);
        return -1;
    }

    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
    DWORD shotAt = 0;
};

TEST_F(ShotSounds, TheWatchedTeeShotIsHeardFromImpactToLanding) {
    CGameCommand game;
    const int id = game.Create(0);
    ASSERT_GE(id, 0);
    ASSERT_EQ(game.StartGame(nullptr), 1);
    ASSERT_EQ(game.StartHole(), 1);
    settings->WatchGroup(0);
    platform::ClearSoundsPlayed();
    ASSERT_TRUE(TeeShot(id, 0));
    EXPECT_EQ(Began("swing"), 0);
    EXPECT_EQ(Began("impact_wood_"), 0) << "a tee shot of a par 4 or 5 is a wood's";
    EXPECT_GT(Began("land_"), 1000) << "a drive lands after more than a second in the air";

    // The same game unwatched: its shots play on, unheard.
    settings->WatchGroup(1);
    platform::ClearSoundsPlayed();
    ASSERT_TRUE(TeeShot(id, 1));
    EXPECT_TRUE(platform::SoundsPlayed().empty());
}

}  // namespace
