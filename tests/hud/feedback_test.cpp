// The swing feedback panel: its judgement tables, the engine's figures made
// safe before any conversion, the layout at both screen sizes, and the panel
// over a real game: a three-click swing of a mouse-swing golfer fills it from
// the engine's record, it hides 7 s after, and F1 opens the help screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "controls/ListBox.h"
#include "engine/Animator.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GolfCommand.h"
#include "engine/ListBoxInfo.h"
#include "engine/MachineSettings.h"
#include "engine/Player.h"
#include "engine/PlayerCommand.h"
#include "engine/PlayerReference.h"
#include "engine/SwingInfo.h"
#include "engine/TextRes.h"
#include "hud/InterfaceControlShell.h"
#include "hud/MZSDetailShell.h"
#include "hud/MZSFeedbackShell.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellManager.h"
#include "tests/hud/HudFixture.h"
#include "tests/support/ClickScript.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/StringTable.h"
#include "tests/support/TestSupport.h"

namespace {

// ---- the tables ----

TEST(FeedbackJudgement, BackswingPathAndFaceClasses) {
    struct Row {
        int value;
        unsigned id;
    };
    for (Row r : {Row{180, 25249}, {-180, 25249}, {178, 25249}, {-178, 25249}, {177, 25250}, {-177, 25248},
                  {171, 25250}, {-171, 25248}, {170, 25251}, {-170, 25247}, {166, 25251}, {-166, 25247},
                  {165, 25253}, {-165, 25245}, {0, 25253}})
        EXPECT_EQ(MZSFeedbackShell::BackswingClass(r.value), r.id) << r.value;
    for (Row r : {Row{-50, 25260}, {-49, 25259}, {-25, 25259}, {-24, 25258}, {-7, 25258}, {-6, 25257}, {6, 25257},
                  {7, 25256}, {24, 25256}, {25, 25255}, {49, 25255}, {50, 25254}})
        EXPECT_EQ(MZSFeedbackShell::PathClass(r.value), r.id) << r.value;
    for (Row r : {Row{-90, 25261}, {-89, 25262}, {-45, 25262}, {-44, 25263}, {-5, 25263}, {-4, 25264}, {4, 25264},
                  {5, 25265}, {44, 25265}, {45, 25266}, {89, 25266}, {90, 25267}})
        EXPECT_EQ(MZSFeedbackShell::FaceClass(r.value), r.id) << r.value;
    // Truncation, not rounding.
    EXPECT_EQ(MZSFeedbackShell::PathClass(MZSFeedbackShell::Truncate(6.9)), 25257u);
    EXPECT_EQ(MZSFeedbackShell::PathClass(MZSFeedbackShell::Truncate(-7.0)), 25258u);
    EXPECT_EQ(MZSFeedbackShell::FaceClass(MZSFeedbackShell::Truncate(-0.045 * 100)), 25264u);
    int t = 0;
    MZSFeedbackShell::TempoValue(0.995f, &t);
    EXPECT_EQ(t, 99);
    MZSFeedbackShell::TempoValue(1.0f, &t);
    EXPECT_EQ(t, 100);
}

TEST(FeedbackJudgement, SummaryLines) {
    bool good = false;
    EXPECT_EQ(MZSFeedbackShell::Summary(25249, 25264, &good), testing_support::StringOf(25249));
    EXPECT_TRUE(good);
    EXPECT_EQ(MZSFeedbackShell::Summary(25249, 25266, &good), testing_support::StringOf(25233));
    EXPECT_FALSE(good);
    EXPECT_EQ(MZSFeedbackShell::Summary(25251, 25264, &good), testing_support::StringOf(25230));
    EXPECT_EQ(MZSFeedbackShell::Summary(25245, 25262, &good), testing_support::StringOf(25236) + " - " + testing_support::StringOf(25226));
    EXPECT_FALSE(good);
}

// Every figure from the engine is finite and in range before it becomes an
// integer: NaN and infinities read 0, huge values are held.
TEST(FeedbackJudgement, EngineFiguresAreMadeSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        float in;
        float strokeX, face, tempo, path;
    };
    for (Row r : {Row{nan, 0, 0, 0, 0}, {inf, 0, 0, 0, 0}, {-inf, 0, 0, 0, 0},
                  {3e38f, 4, 10, 100, 1000}, {-3e38f, -4, -10, 0, -1000}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}) {
        OrvaneInfo raw;
        raw.strokeX = raw.strokeY = raw.face = raw.speed = raw.tempo = raw.path = r.in;
        const OrvaneInfo s = MZSFeedbackShell::Sanitized(raw);
        EXPECT_FLOAT_EQ(s.strokeX, r.strokeX) << r.in;
        EXPECT_FLOAT_EQ(s.strokeY, r.strokeX) << r.in;
        EXPECT_FLOAT_EQ(s.face, r.face) << r.in;
        EXPECT_FLOAT_EQ(s.tempo, r.tempo) << r.in;
        EXPECT_FLOAT_EQ(s.path, r.path) << r.in;
        EXPECT_TRUE(std::isfinite(s.speed));
    }
    EXPECT_EQ(MZSFeedbackShell::Truncate(std::nan("")), 0);
    EXPECT_EQ(MZSFeedbackShell::Truncate(1e300), 1000000000);
    EXPECT_EQ(MZSFeedbackShell::Truncate(-2.9), -2);
    // A straight backswing (from its end back up to the start) reads 180
    // in magnitude.
    EXPECT_NEAR(std::fabs(MZSFeedbackShell::Angle180(0, 183, 0, 98)), 180.0, 1e-9);
    EXPECT_NEAR(MZSFeedbackShell::Angle180(0, 98, 0, 183), 0.0, 1e-9);
    EXPECT_NEAR(MZSFeedbackShell::Angle180(0, 0, 10, 0), 90.0, 1e-9);
}

// ---- the panel over a real game ----

class Feedback : public ::testing::Test, public hudtest::HudWorld {
protected:
    void Boot(ScreenModeE mode) {
        BootCourse(mode);
        AddHuman("Robin Tester")->SetControlMethod(256);  // the mouse swing
        AddComputer();
        StartRound();
        CSystemCommand().GetMachineSettings()->ShowSwingFeedback(true);
        RECT all = Screen();
        app.SetRect(&all);
        CShellManager().SetAppShell(&app);
        owner = new CAnimatedDisplayShell(all, 0);
        app.AddChildAndStart(owner);
        panel = new MZSFeedbackShell(owner, InterfaceControlShell::LayoutPoint(560, 560, SIZE{all.right, all.bottom}));
        panel->SetGame(0);
        panel->SetPlayer(0);
        owner->AddChildAndStart(panel);
    }
    void TearDown() override {
        app.RemoveAllChildren();
        CShellManager().SetAppShell(nullptr);
        Shut();
    }
    // The golfer's tee shot with three clicks (times from the swing's start).
    void Swing(std::vector<int> clicks) {
        PlayerCommand pc;
        ASSERT_TRUE(pc.Select(0, 0));
        pc.StartTurn();
        ASSERT_EQ(pc.SetPreshot(), 1);
        testsupport::ClickScript script;
        script.Arm(std::move(clicks));
        Callback cb;
        pc.Swing(&cb);
        ASSERT_EQ(cb.calls, 1);
    }
    void Frame() {
        platform::AdvanceFrame();
        panel->Update();
    }
    struct Callback : SwingMessageCallBackC {
        void OnSwingMessage() override { ++calls; }
        int calls = 0;
    };

    CAppShell app{nullptr};
    CAnimatedDisplayShell* owner = nullptr;
    MZSFeedbackShell* panel = nullptr;
};

// A perfect three-click swing: the panel fades in at take-off with every
// value good and green; it stays while the ball flies, is re-armed when it
// rests and fades out once 7 s have passed since it was filled.
TEST_F(Feedback, RealSwingFillsShowsAndHidesThePanel) {
    Boot(SCREENMODE_1024x768);
    EXPECT_FALSE(panel->IsShown()) << "starts invisible";
    EXPECT_EQ(panel->GetValueText(MZSFeedbackShell::kTempo), "Placeholder");
    Frame();
    EXPECT_FALSE(panel->IsShown()) << "no flight yet";

    Swing({100, 1100, 2100});
    PlayerCommand pc;
    ASSERT_TRUE(pc.Select(0, 0));
    ASSERT_TRUE(pc.IsBallInFlight());
    const OrvaneInfo* record = pc.GetOrvaneInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(record->tempo, 1.0f, 1e-4);
    EXPECT_NEAR(record->strokeY, 1.0f, 1e-4);
    EXPECT_GT(record->speed, 50.0f);

    Frame();
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->GetValueText(MZSFeedbackShell::kTempo), "100%");
    EXPECT_EQ(panel->GetValueText(MZSFeedbackShell::kBackswing), testing_support::StringOf(25249));
    EXPECT_EQ(panel->GetValueText(MZSFeedbackShell::kPath), testing_support::StringOf(25257));
    EXPECT_EQ(panel->GetValueText(MZSFeedbackShell::kFace), testing_support::StringOf(25264));
    EXPECT_EQ(panel->GetValueText(MZSFeedbackShell::kSummary), testing_support::StringOf(25249));
    for (int v = 0; v < MZSFeedbackShell::kValueCount; ++v)
        EXPECT_EQ(panel->GetValueColour(v), MZSFeedbackShell::kGreen) << v;
    EXPECT_GE(std::abs(panel->GetBackswingAngle()), 178);
    for (int i = 0; i < 40; ++i) Frame();  // faded in
    Picture("feedback_1024x768");

    // The ball flies on, then rests: re-armed, hidden once 7 s have passed
    // since the fill.
    const DWORD filled = platform::Now();
    for (int frame = 0; pc.IsBallInFlight(); ++frame) {
        ASSERT_LT(frame, 20000) << "the ball never came to rest";
        Frame();
    }
    Frame();
    EXPECT_TRUE(panel->IsRearmed());
    for (int i = 0; i < 400 && panel->IsShown(); ++i) Frame();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_GT(platform::Now() - filled, 7000u);

    // The setting off hides a shown panel at once.
    panel->ShowFeedback(0);
    CSystemCommand().GetMachineSettings()->ShowSwingFeedback(false);
    Frame();
    EXPECT_FALSE(panel->IsShown());
}

// A late accuracy click: the face, path and backswing are off and red, and
// the summary gives both advices.
TEST_F(Feedback, LateClickIsJudgedRed) {
    Boot(SCREENMODE_800x600);
    Swing({100, 1100, 2180});  // 8 % late: 4 degrees right
    Frame();
    ASSERT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->GetValueText(MZSFeedbackShell::kTempo), "100%");
    EXPECT_EQ(panel->GetValueColour(MZSFeedbackShell::kTempo), MZSFeedbackShell::kGreen);
    EXPECT_EQ(panel->GetValueColour(MZSFeedbackShell::kFace), MZSFeedbackShell::kRed);
    EXPECT_EQ(panel->GetValueColour(MZSFeedbackShell::kPath), MZSFeedbackShell::kRed);
    EXPECT_EQ(panel->GetValueColour(MZSFeedbackShell::kSummary), MZSFeedbackShell::kRed);
    EXPECT_NE(panel->GetValueText(MZSFeedbackShell::kSummary), testing_support::StringOf(25249));
    for (int i = 0; i < 40; ++i) Frame();
    Picture("feedback_800x600");
}

// Not a mouse-swing golfer, or a putt: the panel never shows.
TEST_F(Feedback, ClickSwingGolferGetsNoFeedback) {
    Boot(SCREENMODE_1024x768);
    game.GetPlayer(0)->SetControlMethod(1024);
    Swing({100, 1100, 2100});
    Frame();
    EXPECT_FALSE(panel->IsShown());
}

// F1 is acted on at its release, while shown, and posts the help screen
// once; the help screen lists its 34 lines, steps them with the arrows and
// closes with Tab.
TEST_F(Feedback, F1OpensTheHelpScreen) {
    Boot(SCREENMODE_1024x768);
    KeyInput up{WM_KEYUP, 0, 112};
    KeyInput down{WM_KEYDOWN, 0, 112};
    EXPECT_FALSE(panel->OnKey(&up));
    EXPECT_LT(app.FindState(APPSHELL_CHALLENGE_DETAIL, false), 0) << "hidden: nothing";
    panel->ShowFeedback(0);
    EXPECT_FALSE(panel->OnKey(&down));
    EXPECT_LT(app.FindState(APPSHELL_CHALLENGE_DETAIL, false), 0) << "pressed: not yet";
    EXPECT_FALSE(panel->OnKey(&up)) << "passed on";
    EXPECT_FALSE(panel->OnKey(&up));
    int queued = 0;
    for (int i = 0; i < app.GetQueueLength(); ++i) queued += app.GetQueuedAt(i) == APPSHELL_CHALLENGE_DETAIL;
    EXPECT_EQ(queued, 1);

    auto* help = new MZSDetailShell(&app);
    app.AddChildAndStart(help);
    ASSERT_NE(help->GetListInfo(), nullptr);
    EXPECT_EQ(help->GetListInfo()->LineCount(), MZSDetailShell::kLineCount);
    EXPECT_EQ(std::string(help->GetListInfo()->Line(0)), testing_support::StringOf(25400));
    EXPECT_EQ(std::string(help->GetListInfo()->Line(33)), testing_support::StringOf(25433));
    auto key = [&](unsigned k) {
        KeyInput in{WM_KEYDOWN, 0, k};
        return help->OnKey(&in);
    };
    EXPECT_EQ(help->GetSelectedLine(), -1);
    EXPECT_TRUE(key(VK_UP));
    EXPECT_EQ(help->GetSelectedLine(), 0) << "nothing selected: the first";
    EXPECT_TRUE(key(VK_DOWN));
    EXPECT_TRUE(key(VK_RIGHT));
    EXPECT_EQ(help->GetSelectedLine(), 2);
    EXPECT_TRUE(key(VK_LEFT));
    EXPECT_EQ(help->GetSelectedLine(), 1);
    Picture("feedback_help_1024x768");
    EXPECT_TRUE(key(VK_TAB));
    help->PopState();
    help->Update();
    EXPECT_EQ(help->PeekState(), -1) << "Tab closes the screen";
}

// The panel's size and stroke geometry use the width scale, truncated.
TEST(FeedbackLayout, SizesAtBothScreens) {
    struct Row {
        ScreenModeE mode;
        int width, height, pitchX;
    };
    for (Row r : {Row{SCREENMODE_1024x768, 458, 204, 0}, Row{SCREENMODE_800x600, 357, 159, 0}}) {
        hudtest::ScopedScreen screen(r.mode);
        ASSERT_TRUE(screen.ok);
        CAnimatedDisplayShell owner{RECT{0, 0, 1024, 768}, 0};
        {
            MZSFeedbackShell panel(&owner, POINT{10, 20});
            EXPECT_EQ(panel.GetPanelWidth(), r.width);
            EXPECT_EQ(panel.GetPanelHeight(), r.height);
            const float s = panel.GetWidthScale();
            EXPECT_EQ(panel.GetStrokeStart().x, static_cast<int>(343 * s));
            EXPECT_EQ(panel.GetStrokeStart().y, static_cast<int>(103 * s));
            EXPECT_EQ(panel.GetMarkerOffset().x, static_cast<int>(264 * s));
            EXPECT_EQ(panel.GetMarkerOffset().y, static_cast<int>(108 * s));
        }
    }
}

}  // namespace
