// Move mode on the tee through the level, its real HUD and the human's
// control: every arrow key tees the ball a foot further, and the ball, its
// tee and the aiming arrow go along; nothing is left where the ball was.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/CourseEffects.h"
#include "engine/EffectAnimations.h"
#include "engine/GameCommand.h"
#include "engine/GameManager.h"
#include "engine/GolfBall.h"
#include "engine/GolfKernel.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "hud/InterfaceControlShell.h"
#include "hud/RotateBtnShell.h"
#include "libs/golfsim/play/EngineGame.h"
#include "libs/golfsim/view/CourseView.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "round/GameLevelShell.h"
#include "round/GameShell.h"
#include "round/HumanPlayerControl.h"
#include "round/PlayerControlShell.h"
#include "tests/round/LevelTestWorld.h"

namespace {

class MoveModeWorld : public LevelTestWorld {
protected:
    MoveModeWorld() : LevelTestWorld(20) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LevelTestWorld::SetUp());
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName("Tester");
        ref->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(ref);
        // A second golfer waits for his turn: his ball is not on the tee yet.
        auto* waiting = new PlayerReference(PLAYERTYPE_COMPUTER);
        waiting->GetPlayer()->SetName("Waiter");
        waiting->GetPlayer()->Pairing(0);
        settings->GetSelectedPlayers()->Add(waiting);
        level = new GameLevelShell(session);
        session->AddChildAndStart(level);
        session->SetLevelShell(level);
        ASSERT_EQ(level->Load(nullptr, false), 0);
        pairing = level->GetGameShell(0);
        ASSERT_NE(pairing, nullptr);
        control = dynamic_cast<HumanPlayerControl*>(pairing->FindPlayerControl(0));
        ASSERT_NE(control, nullptr);
        // Until the person may swing from the tee.
        for (int frame = 0; frame < 3000 && !Waiting(); ++frame) Frame();
        ASSERT_TRUE(Waiting()) << "the turn reached the pre-shot phase";
        CGameCommand game;
        ASSERT_TRUE(game.Select(pairing->GetGameId()));
        golfer = game.GetPlayer(0);
        ASSERT_NE(golfer, nullptr);
    }
    bool Waiting() const {
        return control->GetState() == PLAYERCTRL_PRESHOT || control->IsQueued(PLAYERCTRL_PRESHOT);
    }
    void Frame() {
        platform::AdvanceFrame();
        level->Update();
    }

    GameLevelShell* level = nullptr;
    GameShell* pairing = nullptr;
    HumanPlayerControl* control = nullptr;
    CPlayer* golfer = nullptr;
};

double Apart(const APosition& a, float x, float z) { return std::hypot(a.x - x, a.z - z); }

TEST_F(MoveModeWorld, TheBallItsTeeAndTheAimingArrowGoAlongWithEveryStep) {
    const APosition first = *golfer->GetBallPosition();
    ASSERT_TRUE(control->SetMoveMode(true));
    for (int step = 0; step < 5; ++step) {
        ASSERT_TRUE(control->MoveModeKey(VK_RIGHT)) << step;
        for (int frame = 0; frame < 5; ++frame) Frame();
    }
    const APosition teed = *golfer->GetBallPosition();
    EXPECT_NEAR(Apart(first, teed.x, teed.z), 5 * HumanPlayerControl::kMoveModeStep, 1.0) << "a foot a step";

    // The course holds one ball and one tee, both at the teed spot.
    const golfsim::view::Scene& scene = kernel.CameraManager()->GetScene();
    ASSERT_EQ(scene.balls.size(), 1u);
    EXPECT_LT(Apart(teed, scene.balls[0].x, scene.balls[0].z), 0.5);
    golfsim::play::EngineGame* engine = CGameManager::GameById(pairing->GetGameId());
    ASSERT_NE(engine, nullptr);
    // The waiting golfer's tee is not drawn before his turn.
    EXPECT_EQ(scene.tees.size(), 1u);
    for (const auto& tee : scene.tees) EXPECT_LT(Apart(teed, tee.x, tee.z), 0.5) << "no tee left behind";
    ASSERT_NE(golfer->GetGolfBall(), nullptr);
    const APosition drawn = golfer->GetGolfBall()->DrawnPoint();
    EXPECT_LT(Apart(teed, drawn.x, drawn.z), 0.5) << "the ball drawn where it is teed";

    // The aiming arrow's base is at the ball, and it points along the aim.
    InterfaceControlShell* hud = level->GetInterface();
    ASSERT_NE(hud, nullptr);
    AimingArrow* arrow = hud->GetRotateButton()->GetArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_LT(Apart(teed, arrow->CPos().x, arrow->CPos().z), 0.5);
    EXPECT_NEAR(arrow->GetAimAngle(), golfer->AimAngle(), 1e-4);
}

}  // namespace
