// Forward and back screens (strip scrolling, buttons, closing results) and
// tab pages (activation, controls that notify the page).
#include <gtest/gtest.h>

#include "box_fixture.h"
#include "controls/Buttons.h"
#include "controls/TextControls.h"
#include "engine/TextInfo.h"
#include "engine/Animate.h"
#include "engine/Display.h"
#include "engine/ButtonInfo.h"
#include "engine/ImageRes.h"
#include "engine/SituationCommand.h"
#include "shell/FwdBkScreen.h"
#include "shell/TabShell.h"
#include "shell/ShellMessages.h"

namespace {

class TestFwdBk : public CFwdBkScreenAnim {
public:
    explicit TestFwdBk(CGolfShell* owner) : CFwdBkScreenAnim(owner, 1079, 1084, 1066, 29004, RECT{0, 0, 800, 600}) {}
    void Start() override { ShowStandard(1060); }
    bool OnOK() override {
        ++oks;
        return CFwdBkScreenAnim::OnOK();
    }
    bool OnBack() override {
        ++backs;
        return CFwdBkScreenAnim::OnBack();
    }
    int oks = 0, backs = 0;
};

class FwdBkTest : public BoxFixture {
protected:
    void SetUp() override {
        BoxFixture::SetUp();
        golfsim::ResetSituations();
        platform::SetFixedStep(1);
    }
    void TearDown() override {
        app.RemoveAllChildren();
        golfsim::ResetSituations();
        BoxFixture::TearDown();
    }
    TestFwdBk* Open() {
        auto* s = new TestFwdBk(&app);
        app.AddChildAndStart(s);
        return s;
    }
};

TEST_F(FwdBkTest, ShowStandardIsModalWithBackgroundAndHighlightedForwardButton) {
    TestFwdBk* s = Open();
    EXPECT_TRUE(s->IsModal());
    EXPECT_FALSE(golfsim::AreEventsEnabled(14));
    ASSERT_EQ(s->GetButtonCount(), 2);
    CButtonShell* forward = s->GetButton(0);
    CButtonShell* back = s->GetButton(1);
    EXPECT_EQ(static_cast<int>(forward->GetId()), DLGCMD_OK);
    EXPECT_EQ(forward->GetRect()->left, 700);
    EXPECT_EQ(static_cast<int>(back->GetId()), DLGCMD_BACK);
    EXPECT_EQ(back->GetRect()->left, 19);
    EXPECT_EQ(s->GetHighlighted(), forward);
    EXPECT_EQ(forward->GetButtonState(), BUTTONSTATE_DOWN);
    // The first Tab moves away from the forward button.
    KeyInput tab{WM_KEYDOWN, 0, VK_TAB};
    EXPECT_TRUE(s->OnKey(&tab));
    EXPECT_EQ(s->GetHighlighted(), back);
    for (int i = 0; i < CFwdBkScreenAnim::kStrips; ++i) {
        EXPECT_DOUBLE_EQ(s->GetForwardPosition(i), 256.0 * i);
        EXPECT_DOUBLE_EQ(s->GetBackPosition(i), 256.0 * i);
    }
    EXPECT_NE(s->GetTitleText(), nullptr);
    for (int i = 0; i < CFwdBkScreenAnim::kTiles; ++i) EXPECT_NE(s->GetTile(i), nullptr);
}

TEST_F(FwdBkTest, StripsDriftAndWrapAtMostOncePer10ms) {
    TestFwdBk* s = Open();
    // A forward strip just under 1024 passes it, then re-enters at -256;
    // a back strip half a pixel above -256 reaches it, then jumps to 1024.
    s->SetStripPositions(1023.9, -255.5);
    platform::AdvanceClock(10);
    ASSERT_TRUE(s->StepStrips());
    EXPECT_DOUBLE_EQ(s->GetForwardPosition(0), 1024.15);
    EXPECT_DOUBLE_EQ(s->GetBackPosition(0), -256.0);
    platform::AdvanceClock(5);
    EXPECT_FALSE(s->StepStrips()) << "5 ms after a step";
    platform::AdvanceClock(5);
    ASSERT_TRUE(s->StepStrips());
    EXPECT_DOUBLE_EQ(s->GetForwardPosition(0), -256.0);
    EXPECT_DOUBLE_EQ(s->GetBackPosition(0), 1024.0);
}

TEST_F(FwdBkTest, OnlyAHardwareDisplayMovesTheStrips) {
    for (bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "hardware");
        ASSERT_EQ(GetDisplay()->SetMode(SCREENMODE_800x600, BITDEPTH_16, software, true), S_OK);
        TestFwdBk* s = Open();
        platform::AdvanceClock(50);
        s->Update();
        EXPECT_DOUBLE_EQ(s->GetForwardPosition(1), software ? 256.0 : 256.25);
        app.RemoveChild(s);
    }
}

TEST_F(FwdBkTest, ClosingResults) {
    struct Case {
        int command;
        int result;
    };
    for (Case c : {Case{DLGCMD_OK, 55}, Case{DLGCMD_BACK, 55}, Case{DLGCMD_CANCEL, 102}}) {
        SCOPED_TRACE(c.command);
        TestFwdBk* s = Open();
        s->SetResult(55);
        s->GotoState(c.command);
        EXPECT_NE(s->FindState(-1, false), -1);
        EXPECT_EQ(s->GetResult(), c.result);
        app.RemoveChild(s);
    }
    EXPECT_TRUE(golfsim::AreEventsEnabled(14));
}

// Enter presses the lit button: the forward button as the screen opens,
// the one Tab lit after it; an Enter that ends typing in a field only ends
// it; a held Enter presses once; nothing for a dark or disabled light.
TEST_F(FwdBkTest, EnterPressesTheLitButton) {
    enum Before { kNothing, kTab, kField, kDisabled, kNoLight };
    const struct {
        const char* what;
        Before before;
        uint32_t flags;
        uint32_t message;
        bool taken;
        int oks, backs;
    } cases[] = {
        {"the forward button, lit as the screen opens", kNothing, 0, WM_KEYDOWN, true, 1, 0},
        {"Tab lit the back button", kTab, 0, WM_KEYDOWN, true, 0, 1},
        {"a field taking text: the Enter ends the typing", kField, 0, WM_KEYDOWN, false, 0, 0},
        {"the lit button disabled", kDisabled, 0, WM_KEYDOWN, false, 0, 0},
        {"no button lit", kNoLight, 0, WM_KEYDOWN, false, 0, 0},
        {"Enter held: its repeats", kNothing, 0x4000, WM_KEYDOWN, false, 0, 0},
        {"Enter let go", kNothing, 0xC000, WM_KEYUP, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestFwdBk* s = Open();
        TextInfo fieldText("name", CRect(300, 300, 500, 320), 14, 0, 0xFFFFFF, TextInfo::kNoColor);
        CEditTextShell* field = nullptr;
        if (c.before == kTab) {
            KeyInput tab{WM_KEYDOWN, 0, VK_TAB};
            ASSERT_TRUE(s->OnKey(&tab));
        } else if (c.before == kField) {
            field = new CEditTextShell(s, &fieldText, 0);
            s->AddControl(field);
            ASSERT_TRUE(field->SetEditMode(true));
        } else if (c.before == kDisabled) {
            s->GetHighlighted()->Disable();
        } else if (c.before == kNoLight) {
            s->GetHighlighted()->SetState(BUTTONSTATE_UP);
        }
        KeyInput enter{c.message, c.flags, VK_RETURN};
        EXPECT_EQ(s->OnKey(&enter), c.taken);
        s->Update();
        EXPECT_EQ(s->oks, c.oks);
        EXPECT_EQ(s->backs, c.backs);
        EXPECT_EQ(s->FindState(-1, false) != -1, c.oks + c.backs > 0) << "the screen closes";
        if (field) {
            EXPECT_FALSE(field->IsEditing());
            KeyInput again{WM_KEYDOWN, 0, VK_RETURN};
            EXPECT_TRUE(s->OnKey(&again)) << "the next Enter presses the button";
            s->Update();
            EXPECT_EQ(s->oks, 1);
        }
        app.RemoveChild(s);
    }
}

class Page : public TabShell {
public:
    using TabShell::TabShell;
    bool GotoState(int state) override {
        codes.push_back(state);
        return true;
    }
    std::vector<int> codes;
};

TEST_F(FwdBkTest, TabPageActivationAndControlsThatNotifyThePage) {
    TestFwdBk* s = Open();
    auto* page = new Page(s, RECT{0, 150, 800, 550});
    s->AddChildAndStart(page);
    POINT inside{400, 300};
    EXPECT_FALSE(page->HitTest(&inside));
    EXPECT_FALSE(page->Deactivate());
    EXPECT_TRUE(page->Activate());
    EXPECT_FALSE(page->Activate());
    EXPECT_TRUE(page->IsActive());
    EXPECT_EQ(s->GetFocus(), page);
    EXPECT_TRUE(page->HitTest(&inside));
    EXPECT_TRUE(page->Deactivate());
    EXPECT_FALSE(page->HitTest(&inside));

    ButtonInfo info(GetBmpInstance(), 4321, CPoint(100, 200), CRect(0, 0, 80, 30), 2112, 2111, 0, BUTTONSTATE_UP);
    auto* button = new CHighlightBtnShell(s, &info, nullptr, nullptr, 1.0f);
    page->AddControl(button);
    EXPECT_EQ(button->GetParent(), s);
    EXPECT_EQ(button->GetNotifyTarget(), page);
    button->Click();
    ASSERT_EQ(page->codes.size(), 1u);
    EXPECT_EQ(page->codes[0], 4321);
    EXPECT_EQ(s->FindState(4321, false), -1);

    page->RemoveControl(button);
    EXPECT_EQ(button->GetParent(), nullptr);
    EXPECT_EQ(s->GetChildren()->Find(button), nullptr);
    delete button;  // still ours
}

}  // namespace

namespace {

int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// The status line is drawn only once a status text came.
TEST_F(FwdBkTest, StatusLineIsDrawnOnceAStatusTextArrives) {
    TestFwdBk* s = Open();
    s->PlayAnimations();
    auto strip = [&] {
        std::vector<uint32_t> px;
        for (int y = 582; y < 598; ++y)
            for (int x = 300; x < 500; ++x) px.push_back(Picture().GetPixel(x, y));
        return px;
    };
    MessageInput clear = MakeMessageInput(SHELLMSG_STATUS_CLEAR);
    s->OnMessage(&clear);
    CAnimationCommand().UpdateAnimations();
    std::vector<uint32_t> before = strip();
    MessageInput text = MakeMessageInput(SHELLMSG_STATUS_TEXT, 29004);
    s->OnMessage(&text);
    CAnimationCommand().UpdateAnimations();
    EXPECT_GT(Changed(before, strip()), 10);
}

}  // namespace
