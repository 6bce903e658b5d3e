// The shot setup panel: the adjustment table, the lesson's shot type, the
// slider and the shot-type bar with the mouse, and the bar's choice reaching
// the engine's golfer.
#include <gtest/gtest.h>

#include "engine/Caddy.h"
#include "hud/ShotSetupIndicatorShell.h"
#include "shell/GolfToolBar.h"
#include "tests/hud/HudFixture.h"

namespace {

class ShotSetup : public ::testing::Test, public hudtest::HudGame {
protected:
    void SetUp() override { Boot(SCREENMODE_1024x768); }
    void TearDown() override { Shut(); }
    ShotSetupIndicatorShell* Panel() { return hud->GetShotSetup(); }
};

TEST_F(ShotSetup, AdjustmentTable) {
    struct Row {
        int type;
        float adjustment;
        float kind0, kind5, kind4;
    };
    const Row rows[] = {
        {2, 0.0f, -0.21f, 0.90f, 0.0f}, {2, 1.0f, 0.21f, 1.06f, 0.0f}, {4, 0.5f, -0.368628f, 0.98f, 0.0f},
        {6, 0.0f, 0.0f, 1.0f, 0.0f},   {6, 1.0f, 0.0f, 1.0f, 0.0f},   {7, 1.0f, 0.0f, 0.98f, 1.0f},
        {1, 7.0f, 0.21f, 0.98f, 0.0f} /* clamped */,
    };
    for (const Row& r : rows) {
        ShotSetupIndicatorShell* p = Panel();
        ASSERT_EQ(p->SetShotType(r.type), r.type);
        p->SetAdjustment(r.adjustment);
        EXPECT_NEAR(p->GetShotSetup().Get(0), r.kind0, 1e-5) << r.type << " " << r.adjustment;
        EXPECT_NEAR(p->GetShotSetup().Get(5), r.kind5, 1e-5) << r.type << " " << r.adjustment;
        EXPECT_NEAR(p->GetShotSetup().Get(4), r.kind4, 1e-5) << r.type << " " << r.adjustment;
        EXPECT_EQ(p->IsSliderShown(), r.type != 6);
    }
    Panel()->SetAdjustment(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Panel()->GetAdjustment(), 0.5f);
}

TEST_F(ShotSetup, LessonGameTakesTheLessonsType) {
    settings->GameType(PLAYGOLF_LESSONS);
    settings->CareerLessonType(3);
    EXPECT_EQ(Panel()->SetShotType(1), 6);
    settings->CareerLessonType(0);
    EXPECT_EQ(Panel()->SetShotType(4), 4);
}

// A click on the track's first pixel gives 0; dragging the knob past the
// track's start gives 0.0001; the name opens the bar (not for type 7), and
// a button of the bar sets the engine golfer's shot type.
TEST_F(ShotSetup, SliderAndBarWithTheMouse) {
    ShotSetupIndicatorShell* p = Panel();
    p->SetShotType(1);
    const RECT track = p->GetTrackRect();
    MouseInput down = Mouse(WM_LBUTTONDOWN, track.left, track.top + 2);
    ASSERT_TRUE(p->OnMouse(&down));
    EXPECT_FLOAT_EQ(p->GetAdjustment(), 0.0f);
    MouseInput up = Mouse(WM_LBUTTONUP, track.left, track.top + 2);
    p->OnMouse(&up);
    p->SetAdjustment(0.5f);
    const RECT knob = p->GetKnobRect();
    MouseInput grab = Mouse(WM_LBUTTONDOWN, (knob.left + knob.right) / 2, knob.top + 2);
    p->OnMouse(&grab);
    ASSERT_TRUE(p->IsDragging());
    MouseInput drag = Mouse(WM_MOUSEMOVE, track.left - 40, track.top + 2, MK_LBUTTON);
    p->OnMouse(&drag);
    EXPECT_FLOAT_EQ(p->GetAdjustment(), 0.0001f);
    p->OnMouse(&up);
    EXPECT_FALSE(p->IsDragging());

    const RECT name = p->GetNameRect();
    MouseInput click = Mouse(WM_LBUTTONDOWN, name.left + 5, name.top + 5);
    hud->OnMouse(&click);
    ASSERT_TRUE(p->GetBar()->IsExpanded());
    EXPECT_EQ(p->GetBar()->GetButtonCount(0), 7);
    for (int code = 25000; code <= 25006; ++code) {
        ToolBarButton* b = p->GetBar()->FindButton(code);
        ASSERT_NE(b, nullptr) << code;
        EXPECT_NE(b->GetParent(), nullptr) << code;
    }
    Picture("shotsetup_bar_1024x768");
    // What the bar's punch button notifies the HUD with.
    hud->GotoState(25004);
    EXPECT_EQ(p->GetShotType(), 4);
    EXPECT_EQ(Golfer(0)->GetShotType(), SHOT_PUNCH);
    EXPECT_EQ(p->GetNameText(), "Punch");
    EXPECT_FALSE(p->GetBar()->IsExpanded());

    p->SetShotType(7);
    p->OnMouse(&click);
    EXPECT_FALSE(p->GetBar()->IsExpanded()) << "the sand shot has no bar";
}

class ShotSetupSmall : public ::testing::Test, public hudtest::HudGame {
protected:
    void SetUp() override { Boot(SCREENMODE_800x600); }
    void TearDown() override { Shut(); }
};

TEST_F(ShotSetupSmall, PanelAt800x600) {
    ShotSetupIndicatorShell* p = hud->GetShotSetup();
    EXPECT_EQ(p->GetRect()->left, 105);
    EXPECT_EQ(p->GetRect()->right - p->GetRect()->left, 105 + 278 + 53 - (105 + 4)) << "name left to right label right";
    Picture("shotsetup_800x600");
}

}  // namespace
