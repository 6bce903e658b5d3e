// Dialog screens: modal show and end, the situation event group, standard
// buttons, focus cycling, dialog command de-duplication, the status line and
// the interface values in the registry.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "box_fixture.h"
#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/BackgroundFrame.h"
#include "engine/ButtonInfo.h"
#include "engine/ImageRes.h"
#include "engine/SituationCommand.h"
#include "platform/registry.h"
#include "shell/DialogScreen.h"
#include "shell/ShellMessages.h"
#include "tests/support/TestSupport.h"

namespace {

class TestDialog : public CDialogScreen {
public:
    TestDialog(CGolfShell* owner, bool modalShow) : CDialogScreen(owner, RECT{0, 0, 800, 600}), showModal(modalShow) {}
    void Start() override { Show(1002, showModal); }
    bool OnOK() override {
        ++oks;
        return CDialogScreen::OnOK();
    }
    bool OnBack() override {
        ++backs;
        return CDialogScreen::OnBack();
    }
    bool OnCancel() override {
        ++cancels;
        return CDialogScreen::OnCancel();
    }
    bool showModal;
    int oks = 0, backs = 0, cancels = 0;
};

class DialogTest : public BoxFixture {
protected:
    void SetUp() override {
        BoxFixture::SetUp();
        golfsim::ResetSituations();
    }
    void TearDown() override {
        app.RemoveAllChildren();
        golfsim::ResetSituations();
        BoxFixture::TearDown();
    }
    TestDialog* Open(bool modal) {
        auto* d = new TestDialog(&app, modal);
        app.AddChildAndStart(d);
        return d;
    }
    static bool KeyDown(CShell* s, int key) {
        KeyInput in{WM_KEYDOWN, 0, static_cast<uint32_t>(key)};
        return s->OnKey(&in);
    }
};

TEST_F(DialogTest, ModalShowPausesEventGroup14AndEndResumesIt) {
    TestDialog* d = Open(true);
    EXPECT_TRUE(d->IsModal());
    EXPECT_EQ(d->GetLayer(), 49u);
    EXPECT_EQ(CShellManager().GetTopModal(), d);
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_OPENED), 1);
    EXPECT_FALSE(golfsim::AreEventsEnabled(14));
    EXPECT_TRUE(golfsim::AreEventsEnabled(13));
    EXPECT_EQ(d->GetRect()->right, 800);

    app.RemoveChild(d);
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_CLOSED), 1);
    EXPECT_TRUE(golfsim::AreEventsEnabled(14));
    EXPECT_EQ(CShellManager().GetModalCount(), 0);
}

TEST_F(DialogTest, NonModalScreenSendsNoModalMessagesAndSortsAsAScreen) {
    TestDialog* d = Open(false);
    EXPECT_EQ(d->GetLayer(), 100u);
    EXPECT_TRUE(golfsim::AreEventsEnabled(14));
    app.RemoveChild(d);
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_OPENED), 0);
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_CLOSED), 0);
    EXPECT_TRUE(golfsim::AreEventsEnabled(14));
}

// A plain screen ending under an open modal one must not resume the group.
TEST_F(DialogTest, ClosingAPlainScreenUnderAModalOneLeavesTheGroupPaused) {
    TestDialog* plain = Open(false);
    TestDialog* modal = Open(true);
    app.RemoveChild(plain);
    EXPECT_FALSE(golfsim::AreEventsEnabled(14));
    TestDialog* nested = Open(true);
    app.RemoveChild(nested);
    EXPECT_FALSE(golfsim::AreEventsEnabled(14)) << "the outer modal dialog is still up";
    app.RemoveChild(modal);
    EXPECT_TRUE(golfsim::AreEventsEnabled(14));
    // An enable with nothing disabled does not bank a later disable.
    SituationCommand(0).EnableEvents(14);
    SituationCommand(0).DisableEvents(14);
    EXPECT_FALSE(golfsim::AreEventsEnabled(14));
}

TEST_F(DialogTest, EndingTwiceResumesTheGroupOnce) {
    TestDialog* outer = Open(true);
    TestDialog* inner = Open(true);
    app.UnlinkChild(inner);
    inner->End();
    EXPECT_FALSE(golfsim::AreEventsEnabled(14));
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_CLOSED), 1);
    delete inner;
    app.RemoveChild(outer);
    EXPECT_TRUE(golfsim::AreEventsEnabled(14));
}

class TestGameScreen : public CGameScreen {
public:
    using CGameScreen::CGameScreen;
    void Start() override { ShowStandard(false); }
};

TEST_F(DialogTest, GameScreenOutsideTheFrontEndShowsTheGameBackgroundWithFlags4) {
    auto* s = new TestGameScreen(&app, RECT{0, 0, 800, 600});
    EXPECT_FALSE(s->WasFrontEnd());
    app.AddChildAndStart(s);
    EXPECT_EQ(s->GetBackgroundFlags(), 4u);
    EXPECT_FALSE(s->IsModal());
}

// A screen with no picture of its own over a round lets the course view
// show (the in-game flag); with a picture, or in the front end, it does not.
TEST_F(DialogTest, APicturelessScreenOverARoundLetsTheViewShow) {
    struct Case {
        bool frontEnd;
        int bitmap;
        bool inGame;
    };
    for (const Case& c : {Case{false, 0, true}, Case{false, 1002, false}, Case{true, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "front end " << c.frontEnd << ", bitmap " << c.bitmap);
        app.SetFrontEnd(c.frontEnd);
        class Screen : public CDialogScreen {
        public:
            Screen(CGolfShell* owner, int id) : CDialogScreen(owner, RECT{0, 0, 800, 600}), bitmap(id) {}
            void Start() override { Show(bitmap, true); }
            int bitmap;
        };
        auto* s = new Screen(&app, c.bitmap);
        app.AddChildAndStart(s);
        EXPECT_EQ((s->GetBackgroundFlags() & BackgroundFrame::kFlagInGame) != 0, c.inGame);
        app.RemoveChild(s);
    }
    app.SetFrontEnd(false);
}

TEST_F(DialogTest, StandardButtonKindsHaveTheirPlacesAndCommands) {
    struct Case {
        int kind;
        RECT rect;
        int command;
    };
    const Case cases[] = {
        {1, {700, 564, 773, 600}, DLGCMD_OK},     {2, {19, 564, 97, 600}, DLGCMD_BACK},
        {3, {677, 564, 784, 600}, DLGCMD_OK},     {4, {609, 567, 652, 603}, DLGCMD_OK},
        {5, {671, 567, 779, 603}, DLGCMD_CANCEL}, {6, {690, 564, 773, 600}, DLGCMD_OK},
        {7, {600, 564, 775, 600}, DLGCMD_OK},
    };
    TestDialog* d = Open(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CHighlightBtnShell* b = d->CreateStandardButton(c.kind, 2111, 7);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(static_cast<int>(b->GetId()), c.command);
        const RECT* r = b->GetRect();
        EXPECT_EQ(r->left, c.rect.left);
        EXPECT_EQ(r->top, c.rect.top);
        EXPECT_EQ(r->right - r->left, c.rect.right - c.rect.left);
        EXPECT_EQ(r->bottom - r->top, c.rect.bottom - c.rect.top);
        EXPECT_EQ(b->GetClickSound(), static_cast<InterfaceSounds>(7));
        EXPECT_NE(b->GetGroup(), nullptr);
        EXPECT_EQ(b->GetParent(), d);
    }
    EXPECT_EQ(d->GetButtonCount(), 7);
    for (int kind : {0, 8, -1}) EXPECT_EQ(d->CreateStandardButton(kind, 1046, 2), nullptr) << kind;
    EXPECT_EQ(d->GetButtonCount(), 7);
}

// Each kind's pictures, as the screens pass them, are drawn whole on the
// 800 x 600 screen from the kind's top-left corner (the options screen's OK
// and Cancel start at 567).
TEST_F(DialogTest, StandardButtonPicturesKeepOnTheScreen) {
    const struct {
        int kind;
        unsigned short bitmap;
    } cases[] = {{1, 1046}, {2, 1048}, {3, 1258}, {3, 12159}, {4, 2111}, {5, 2113}, {6, 2717}, {7, 1680}};
    for (const auto& c : cases) {
        RECT r{};
        ASSERT_TRUE(CDialogScreen::StandardButton(c.kind, &r, nullptr));
        for (unsigned short id : {c.bitmap, static_cast<unsigned short>(c.bitmap + 1)}) {
            imageres::BitmapLook look{};
            ASSERT_TRUE(imageres::FindBitmap(id, &look)) << id;
            EXPECT_LE(r.left + look.width, 800) << "kind " << c.kind << ", bitmap " << id;
            EXPECT_LE(r.top + look.height, 600) << "kind " << c.kind << ", bitmap " << id;
        }
    }
}

TEST_F(DialogTest, TabAndArrowsCycleTheButtonsOnlyOnAModalScreen) {
    TestDialog* d = Open(true);
    CHighlightBtnShell* a = d->CreateStandardButton(2, 1048, 3);
    CHighlightBtnShell* b = d->CreateStandardButton(6, 2717, 2);
    CHighlightBtnShell* c = d->CreateStandardButton(1, 1046, 2);
    // Nothing highlighted: the first.
    EXPECT_TRUE(KeyDown(d, VK_TAB));
    EXPECT_EQ(d->GetHighlighted(), a);
    EXPECT_TRUE(KeyDown(d, VK_RIGHT));
    EXPECT_EQ(d->GetHighlighted(), b);
    EXPECT_TRUE(KeyDown(d, VK_DOWN));
    EXPECT_EQ(d->GetHighlighted(), c);
    EXPECT_EQ(a->GetButtonState(), BUTTONSTATE_UP);
    EXPECT_EQ(b->GetButtonState(), BUTTONSTATE_UP);
    // Past the last: back to the first; before the first: the last.
    EXPECT_TRUE(KeyDown(d, VK_TAB));
    EXPECT_EQ(d->GetHighlighted(), a);
    EXPECT_TRUE(KeyDown(d, VK_UP));
    EXPECT_EQ(d->GetHighlighted(), c);
    EXPECT_TRUE(KeyDown(d, VK_LEFT));
    EXPECT_EQ(d->GetHighlighted(), b);

    // A disabled next button keeps the focus where it is.
    c->Disable();
    EXPECT_FALSE(KeyDown(d, VK_TAB));
    EXPECT_EQ(d->GetHighlighted(), b);
    // Key-up messages are not focus keys.
    KeyInput up{WM_KEYUP, 0, VK_TAB};
    EXPECT_FALSE(d->OnKey(&up));
}

TEST_F(DialogTest, ShiftTabOnTheFirstButtonHighlightsTheLast) {
    TestDialog* d = Open(true);
    CHighlightBtnShell* a = d->CreateStandardButton(2, 1048, 3);
    d->CreateStandardButton(6, 2717, 2);
    CHighlightBtnShell* c = d->CreateStandardButton(1, 1046, 2);
    ASSERT_TRUE(KeyDown(d, VK_TAB));
    ASSERT_EQ(d->GetHighlighted(), a);
    // Shift held, as the key state sees it once its key-down is taken.
    platform::PostInput(WM_KEYDOWN, VK_SHIFT, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(KeyDown(d, VK_TAB));
    EXPECT_EQ(d->GetHighlighted(), c);
    platform::PostInput(WM_KEYUP, VK_SHIFT, 0xC0000001);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(DialogTest, PlainScreenLeavesTabArrowsAndEnterUnhandled) {
    TestDialog* d = Open(false);
    d->CreateStandardButton(1, 1046, 2);
    d->GetButton(0)->SetState(BUTTONSTATE_DOWN);
    for (int key : {VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN}) EXPECT_FALSE(KeyDown(d, key)) << key;
    d->Update();
    EXPECT_EQ(d->oks, 0) << "Enter pressed nothing";
    EXPECT_EQ(d->GetHighlighted(), d->GetButton(0));
}

// Queued copies of the current command are dropped: the handler runs once.
TEST_F(DialogTest, EachDialogCommandRunsItsHandlerOnceForQueuedCopies) {
    struct Case {
        int command;
        int TestDialog::*counter;
        bool closes;
    };
    const Case cases[] = {
        {DLGCMD_OK, &TestDialog::oks, true},
        {DLGCMD_BACK, &TestDialog::backs, false},
        {DLGCMD_CANCEL, &TestDialog::cancels, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TestDialog* d = Open(true);
        d->PostState(c.command);
        d->PostState(c.command);
        d->GotoState(c.command);
        EXPECT_EQ(d->*c.counter, 1);
        EXPECT_EQ(d->FindState(c.command, false), -1);
        EXPECT_EQ(d->FindState(-1, false) != -1, c.closes);
        app.RemoveChild(d);
    }
}

TEST_F(DialogTest, HelpCommandHasNoVisibleEffect) {
    TestDialog* d = Open(true);
    EXPECT_FALSE(d->OnHelp());
    d->GotoState(DLGCMD_HELP);
    EXPECT_EQ(d->FindState(-1, false), -1);
}

TEST_F(DialogTest, StatusLineShowsOnlyAfterAStatusText) {
    TestDialog* d = Open(true);
    AnimatedText* status = d->GetStatusText();
    ASSERT_NE(status, nullptr);
    Animator* animator = d->GetAnimationCommand().GetAnimator();
    ASSERT_NE(animator, nullptr);
    MessageInput clear = MakeMessageInput(SHELLMSG_STATUS_CLEAR);
    d->OnMessage(&clear);
    EXPECT_FALSE(animator->Contains(status));
    MessageInput text = MakeMessageInput(SHELLMSG_STATUS_TEXT, 29004);
    d->OnMessage(&text);
    EXPECT_TRUE(animator->Contains(status));
}

class InterfaceValueTest : public DialogTest {
protected:
    void SetUp() override {
        user.emplace("VO_REGISTRY_USER", dir.File("user.txt"));
        platform::ReloadRegistry();
        DialogTest::SetUp();
    }
    void TearDown() override {
        DialogTest::TearDown();
        user.reset();
        platform::ReloadRegistry();
    }
    testing_support::TempDir dir;
    std::optional<testing_support::ScopedEnv> user;
};

TEST_F(InterfaceValueTest, WriteCreatesTheKeyAndReadGivesTheBytesBack) {
    TestDialog* d = Open(true);
    HKEY key = nullptr;
    ASSERT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, CDialogScreen::kInterfaceKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    const uint8_t record[6] = {1, 2, 3, 0, 0xFF, 9};
    ASSERT_TRUE(d->WriteInterfaceValue("Options", record, sizeof record));
    auto stored = platform::RegReadBinary(HKEY_CURRENT_USER, CDialogScreen::kInterfaceKey, "Options");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->size(), sizeof record);
    uint8_t back[6] = {};
    EXPECT_TRUE(d->ReadInterfaceValue("Options", back, sizeof back));
    EXPECT_EQ(std::memcmp(back, record, sizeof record), 0);
    EXPECT_FALSE(d->ReadInterfaceValue("Missing", back, sizeof back));
}

TEST_F(InterfaceValueTest, ValueOfAnotherSizeOrTypeIsRefusedAndTheDefaultsKept) {
    TestDialog* d = Open(true);
    const uint8_t small[3] = {7, 7, 7};
    ASSERT_TRUE(d->WriteInterfaceValue("Short", small, sizeof small));
    const uint8_t big[12] = {1};
    ASSERT_TRUE(d->WriteInterfaceValue("Long", big, sizeof big));
    ASSERT_TRUE(platform::RegWriteDword(HKEY_CURRENT_USER, CDialogScreen::kInterfaceKey, "Word", 5));
    for (const char* name : {"Short", "Long", "Word"}) {
        SCOPED_TRACE(name);
        uint8_t defaults[4] = {0xAA, 0xBB, 0xCC, 0xDD};
        EXPECT_FALSE(d->ReadInterfaceValue(name, defaults, sizeof defaults));
        EXPECT_EQ(defaults[0], 0xAA);
        EXPECT_EQ(defaults[3], 0xDD);
    }
}

}  // namespace
