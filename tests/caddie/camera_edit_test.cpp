// The camera view editor over a real round: a fresh machine gets view 1's
// default at once, the pads move camera 0 within the pitch limit, and a
// saved view is what the next camera asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/CameraCommand.h"
#include "engine/ComboBoxInfo.h"
#include "engine/Player.h"
#include "hud/CameraEditShell.h"
#include "hud/StoredViews.h"
#include "controls/ScrollBar.h"
#include "platform/framebuffer.h"
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "tests/hud/HudFixture.h"

namespace {

class CameraEdit : public ::testing::Test, public hudtest::HudGame {
protected:
    void SetUp() override {
        Boot(SCREENMODE_1024x768);
        CShellManager().SetAppShell(&app);
    }
    void TearDown() override {
        if (editor) app.RemoveChild(editor);
        CShellManager().SetAppShell(nullptr);
        Shut();
    }
    void Open() {
        editor = new CameraEditShell(&app);
        app.AddChildAndStart(editor);
    }
    void Step(int state = 0) {
        platform::AdvanceFrame();
        if (state) editor->PostState(state);
        editor->PopState();
        editor->Update();
    }
    MouseInput At(uint32_t message, int pad) {
        CRect r = editor->GetPadRect(pad);
        return Mouse(message, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    std::optional<std::vector<uint8_t>> Stored(int view) {
        return platform::RegReadBinary(HKEY_CURRENT_USER, editor->IsHardwareKey() ? kCameraViewKey : kSoftwareCameraViewKey,
                                       std::to_string(view));
    }
    float CameraPitch() {
        CCameraCommand c;
        c.Select(0);
        ObjectType t{}, a{};
        APosition p, q;
        float pan = 0, pitch = 0;
        c.GetLastCameraData(t, a, p, q, pan, pitch);
        return pitch;
    }

    CameraEditShell* editor = nullptr;
};

TEST_F(CameraEdit, FreshMachineGetsViewOnesDefaultAtOnce) {
    EXPECT_FALSE(platform::RegReadBinary(HKEY_CURRENT_USER, kCameraViewKey, "1"));
    Open();
    auto raw = Stored(1);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->size(), 58u);
    ViewSettings def;
    CCameraCommand().GetDefaultViewSettings(1, &def);
    EXPECT_EQ(std::memcmp(raw->data(), &def, 58), 0);
    // The tenth list entry is view 0.
    editor->GetListInfo(0)->SetSelection(9, true);
    Step(CameraEditShell::kViewListChanged);
    EXPECT_EQ(editor->GetViewNumber(), 0);
    EXPECT_TRUE(Stored(0));
    Picture("camera_editor");
}

// The speed bar shows its track over the panel, not only its thumb.
TEST_F(CameraEdit, TheSpeedBarShowsItsTrack) {
    Open();
    Picture("camera_editor_speed");
    CScrollBarShell* bar = editor->GetSpeedBar();
    ASSERT_NE(bar, nullptr);
    const RECT r = *bar->GetRect();
    const platform::FrameBuffer& fb = display.GetFrameBuffer();
    const int y = static_cast<int>(r.top) + 8;
    int track = 0;
    for (int part : {1, 5, 9}) {
        const uint32_t c = fb.GetPixel(static_cast<int>(r.left + (r.right - r.left) * part / 10), y);
        // The track's amber, not the dark panel.
        if (((c >> 16) & 0xFF) > 0xB0 && (c & 0xFF) < 0x80) ++track;
    }
    EXPECT_GE(track, 2) << "the track under the thumb";
}

TEST_F(CameraEdit, KeysPickViewsOneToNineOnly) {
    Open();
    KeyInput three{WM_KEYDOWN, 0, '3'};
    editor->OnKey(&three);
    EXPECT_EQ(editor->GetViewNumber(), 3);
    KeyInput zero{WM_KEYDOWN, 0, '0'};
    editor->OnKey(&zero);
    EXPECT_EQ(editor->GetViewNumber(), 3) << "view 0 has no key";
}

TEST_F(CameraEdit, HeldPitchPadStopsShortOf81Degrees) {
    // Frames 10 ms apart on the program's clock, whatever the machine does.
    platform::SetFixedStep(10);
    Open();
    const float before = CameraPitch();
    MouseInput down = At(WM_LBUTTONDOWN, 1);
    ASSERT_TRUE(editor->OnMouse(&down));
    EXPECT_TRUE(editor->IsHeld());
    EXPECT_EQ(editor->GetPressedPad(), 1);
    // The press makes one step; held over 20 frames, the pad steps at most
    // once per kHeldStepMs, not once a frame.
    const float start = CameraPitch();
    const float step = start - before;
    ASSERT_GT(step, 0.0f);
    const DWORD t0 = platform::Now();
    for (int i = 0; i < 20; ++i) Step();
    const float elapsed = static_cast<float>(platform::Now() - t0);
    ASSERT_EQ(elapsed, 200.0f) << "frames faster than the steps";
    const float steps = (CameraPitch() - start) / step;
    EXPECT_GT(steps, 0.5f) << "the held pad turns the view";
    EXPECT_LE(steps, elapsed / CameraEditShell::kHeldStepMs + 0.5f) << "at a usable rate";
    for (int i = 0; i < 400; ++i) {
        platform::AdvanceClock(CameraEditShell::kHeldStepMs);
        Step();
    }
    const float pitch = CameraPitch();
    EXPECT_LT(pitch, CameraEditShell::kPitchLimit);
    EXPECT_GT(pitch, CameraEditShell::kPitchLimit - 12.0f * 3.14159f / 180.0f);
    EXPECT_FLOAT_EQ(editor->GetRecord().cameraParam1, pitch);
    MouseInput up = At(WM_LBUTTONUP, 1);
    EXPECT_TRUE(editor->OnMouse(&up));
    EXPECT_FALSE(editor->IsHeld());
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(editor->GetPressedPad(), -1) << "the pressed arrow goes after 100 ms";
}

TEST_F(CameraEdit, SavedViewIsWhatTheNextCameraUses) {
    Open();
    auto before = Stored(1);
    ASSERT_TRUE(before);
    MouseInput down = At(WM_LBUTTONDOWN, 3);  // pitch down
    editor->OnMouse(&down);
    for (int i = 0; i < 3; ++i) {
        platform::AdvanceClock(CameraEditShell::kHeldStepMs);
        Step();
    }
    MouseInput up = At(WM_LBUTTONUP, 3);
    editor->OnMouse(&up);
    editor->GetListInfo(2)->SetSelection(0, true);  // move at once
    Step(CameraEditShell::kSave);
    auto after = Stored(1);
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), 58u);
    ViewSettings saved;
    std::memcpy(&saved, after->data(), 58);
    EXPECT_EQ(std::memcmp(after->data() + 12, before->data() + 12, 8), 0) << "engine bytes kept";
    EXPECT_EQ(std::memcmp(after->data() + 22, before->data() + 22, 2), 0);
    EXPECT_EQ(saved.secondPosition.x, 0.0f);
    EXPECT_EQ(saved.secondListSelection, 0);
    const float savedPitch = saved.cameraParam1;
    ViewSettings def;
    CCameraCommand().GetDefaultViewSettings(1, &def);
    EXPECT_LT(savedPitch, def.cameraParam1 - 0.05f) << "three steps of the pitch-down pad";

    // Away from the view, then the game asks for view 1.
    Step(CameraEditShell::kClose);
    CCameraCommand other;
    other.Select(0);
    other.DefaultView(2);
    CCameraCommand next;
    next.Select(0);
    ASSERT_NE(next.DefaultView(1), 0);
    EXPECT_NEAR(CameraPitch(), savedPitch, 1e-4f);
}

// The editor opens on view 1, the view the round comes back to after the
// flag and shot-target views; closed, the camera stays there (nothing puts
// it back), so view 1 shows the viewed golfer at its ball, above the HUD's
// bottom row.
TEST_F(CameraEdit, ClosedOnViewOneTheGolferAndItsBallAreInSight) {
    Open();
    for (int i = 0; i < 100; ++i) Step();  // the flight to the view
    Step(CameraEditShell::kClose);
    Step();
    CCameraCommand c;
    ASSERT_TRUE(c.Select(0));
    const RECT screen = Screen();
    const LONG above = screen.bottom * 700 / 768;  // the HUD's bottom row
    float x = 0, y = 0;
    const APosition ball = *Golfer(0)->GetBallPosition();
    ASSERT_TRUE(c.ProjectPoint(ball, screen.right, screen.bottom, x, y)) << "the ball is ahead of the camera";
    EXPECT_TRUE(x > 0 && x < screen.right && y > 0 && y < above) << "ball at " << x << ", " << y;
    const APosition feet = *Golfer(0)->GetBodyPosition();
    RECT body{};
    ASSERT_TRUE(c.ProjectBox(APosition(feet.x - 12, feet.y, feet.z - 12), APosition(feet.x + 12, feet.y + 70, feet.z + 12),
                             screen.right, screen.bottom, &body));
    EXPECT_TRUE(body.left >= 0 && body.right <= screen.right && body.top >= 0 && body.bottom <= above)
        << "golfer at " << body.left << "," << body.top << "-" << body.right << "," << body.bottom;
}

// Changing the lists and closing without saving leaves the stored view.
TEST_F(CameraEdit, CloseWithoutSaveKeepsTheView) {
    Open();
    auto before = Stored(1);
    editor->GetListInfo(2)->SetSelection(3, true);
    Step(CameraEditShell::kFlightListChanged);
    Step(CameraEditShell::kClose);
    EXPECT_EQ(Stored(1), before);
}

}  // namespace
