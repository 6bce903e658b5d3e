// The detail control over a real game (booted kernel, the demo course, four
// golfers with bodies): an overlay hides the bodies, balls, flag and slope
// grid and brings back only what showed; the visible-golfer budget hides the
// lowest scores beyond the limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Course.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/GolfBall.h"
#include "engine/GolferBody.h"
#include "engine/Player.h"
#include "engine/Render3D.h"
#include "engine/RenderSettings.h"
#include "frontend/RenderSettingsShell.h"
#include "shell/ShellMessages.h"
#include "tests/hud/HudFixture.h"

namespace {

class DetailGame : public ::testing::Test, public hudtest::HudWorld {
protected:
    void SetUp() override {
        BootCourse(SCREENMODE_1024x768);
        for (const char* name : {"One", "Two", "Three", "Four"}) AddHuman(name);
        StartRound();
        for (int i = 0; i < 4; ++i) ASSERT_NE(Golfer(i)->GetBody(), nullptr) << i;
        shell = new RenderSettingsShell(false);
        app.AddChildAndStart(shell);
        shell->GotoState(0);
        int32_t ids[2] = {0, 0};
        Send(SHELLMSG_VIEWED_PLAYER, reinterpret_cast<intptr_t>(ids));
        ASSERT_EQ(shell->GetViewedGame(), 0);
        rs = CSystemCommand().GetRenderSettings();
        ASSERT_NE(rs, nullptr);
        rs->DynamicCameras(false);  // the budget alone
        rs->WorkingNumVisibleGolfers(4);
        rs->NumberMovingGolfers(4);
    }
    void TearDown() override {
        ColoredGrid::SetVisible(false);
        app.RemoveAllChildren();
        HudWorld::Shut();
    }
    void Send(int message, intptr_t param = 0) {
        MessageInput m{0, message, 0, param};
        shell->OnMessage(&m);
    }
    void Frame() {
        shell->PopState();
        shell->Update();
    }
    std::vector<bool> Hidden() {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) out.push_back(Golfer(i)->GetBody()->IsHidden());
        return out;
    }
    std::vector<bool> BallsShown() {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) out.push_back(Golfer(i)->GetGolfBall()->BallShown());
        return out;
    }
    WavingFlag2* Flag() { return CGolfKernel::GetKernel()->CourseManager()->GetCourse()->GetWavingFlag(); }

    CAppShell app{nullptr};
    RenderSettingsShell* shell = nullptr;
    CRenderSettings* rs = nullptr;
};

// Open: every body, ball, the flag and the grid go, and stay gone frame
// after frame; a ball put back in play under the overlay stays hidden too.
// Close: what showed comes back; a holed ball, a marked ball and a grid
// that was off stay as they were.
TEST_F(DetailGame, AnOverlayHidesTheCourseObjectsAndBringsBackWhatShowed) {
    for (int i = 0; i < 4; ++i) Golfer(i)->GetGolfBall()->PlaceBall();
    Golfer(1)->GetGolfBall()->MarkBall(true);
    Golfer(2)->GetGolfBall()->PickupBall();  // holed
    ASSERT_NE(Flag(), nullptr);
    struct Case {
        const char* what;
        bool gridBefore;
    };
    for (const Case c : {Case{"grid up", true}, Case{"grid off", false}}) {
        SCOPED_TRACE(c.what);
        ColoredGrid::SetVisible(c.gridBefore);
        Frame();
        ASSERT_EQ(Hidden(), std::vector<bool>(4, false));
        ASSERT_EQ(BallsShown(), (std::vector<bool>{true, false, false, true}));

        Send(SHELLMSG_OVERLAY_OPENED);
        EXPECT_TRUE(shell->IsOverlayOpen());
        EXPECT_EQ(Hidden(), std::vector<bool>(4, true));
        EXPECT_EQ(BallsShown(), std::vector<bool>(4, false));
        EXPECT_TRUE(Flag()->IsFlagHidden());
        EXPECT_FALSE(ColoredGrid::IsVisible());
        Frame();
        Frame();
        EXPECT_EQ(Hidden(), std::vector<bool>(4, true)) << "the budget keeps them hidden";
        // Player 4 holes out and player 3's lifted ball comes back at its
        // turn, both under the overlay.
        Golfer(3)->GetGolfBall()->PickupBall();
        Golfer(2)->GetGolfBall()->PlaceBall();
        Frame();
        EXPECT_EQ(BallsShown(), std::vector<bool>(4, false)) << "nothing shows through the overlay";

        Send(SHELLMSG_OVERLAY_CLOSED);
        Frame();
        EXPECT_FALSE(shell->IsOverlayOpen());
        EXPECT_EQ(Hidden(), std::vector<bool>(4, false));
        EXPECT_EQ(BallsShown(), (std::vector<bool>{true, false, true, false}));
        EXPECT_TRUE(Golfer(1)->GetGolfBall()->IsMarked()) << "still marked, still in play";
        EXPECT_TRUE(Golfer(1)->GetGolfBall()->BallInPlay());
        EXPECT_FALSE(Flag()->IsFlagHidden());
        EXPECT_EQ(ColoredGrid::IsVisible(), c.gridBefore);
        // Back as the first case found them.
        Golfer(3)->GetGolfBall()->PlaceBall();
        Golfer(2)->GetGolfBall()->PickupBall();
    }
    // A second close changes nothing; in the front end the messages are let be.
    ColoredGrid::SetVisible(false);
    Send(SHELLMSG_OVERLAY_CLOSED);
    EXPECT_FALSE(ColoredGrid::IsVisible());
    app.ResetFrontEndFlags();
    Send(SHELLMSG_OVERLAY_OPENED);
    EXPECT_FALSE(shell->IsOverlayOpen());
    EXPECT_EQ(Hidden(), std::vector<bool>(4, false));
}

// With the eye at the origin looking along +z: bodies in view score 20000
// plus nearness, the current player 20000 more. Beyond the limit the lowest
// scores are hidden, whatever the player order; only the first few move.
TEST_F(DetailGame, TheVisibleGolferLimitHidesTheLowestScores) {
    const CPlayer* current = CGameCommand().Select(0) ? game.GetPlayer() : nullptr;
    ASSERT_EQ(current, Golfer(0));
    GetGlobalRenderer()->SetViewer(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, -0.2f, 1), 0.8f);
    // The current player farthest of those in view, player 2 behind the eye.
    const float z[4] = {9000.0f, -500.0f, 3000.0f, 1000.0f};
    auto place = [&] {
        for (int i = 0; i < 4; ++i) {
            Position p;
            p.x = 0.0f;
            p.y = 0.0f;
            p.z = z[i];
            Golfer(i)->UpdatePosition(&p);
        }
    };
    struct Case {
        unsigned visible, moving;
        std::vector<bool> hidden;
        std::vector<bool> moves;
    };
    const Case cases[] = {
        {4, 4, {false, false, false, false}, {true, true, true, true}},
        {3, 2, {false, true, false, false}, {true, false, false, true}},
        {2, 1, {false, true, true, false}, {true, false, false, false}},
        {1, 1, {false, true, true, true}, {true, false, false, false}},
        {0, 0, {false, true, true, true}, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible);
        place();
        rs->WorkingNumVisibleGolfers(c.visible);
        rs->NumberMovingGolfers(static_cast<unsigned char>(c.moving));
        Frame();
        EXPECT_EQ(Hidden(), c.hidden);
        std::vector<bool> moves;
        for (int i = 0; i < 4; ++i) moves.push_back(Golfer(i)->GetBody()->CanMoveNow());
        EXPECT_EQ(moves, c.moves);
    }
    // A quitter is hidden even when every golfer may show.
    rs->WorkingNumVisibleGolfers(4);
    Golfer(3)->MarkQuitter(true);
    Frame();
    EXPECT_EQ(Hidden(), (std::vector<bool>{false, false, false, true}));
}

}  // namespace
