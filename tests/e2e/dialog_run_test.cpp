// A dialog with an edit field, a list with a scroll bar, a combo box and two
// tab pages, opened modally in the running application and driven only by
// mouse and key messages through the main window; a screenshot per step
// (kept in the folder VO_KEEP_SHOTS names, when set).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GolfApp.h"
#include "app/MainFrame.h"
#include "controls/Buttons.h"
#include "controls/ComboBox.h"
#include "controls/ListBox.h"
#include "controls/ScrollBar.h"
#include "controls/TextControls.h"
#include "engine/ButtonInfo.h"
#include "engine/ComboBoxInfo.h"
#include "engine/ImageRes.h"
#include "engine/ListBoxInfo.h"
#include "engine/SituationCommand.h"
#include "engine/TextInfo.h"
#include "platform/platform.h"
#include "app/GolfAppShell.h"
#include "shell/AppStates.h"
#include "shell/DialogScreen.h"
#include "shell/ShellManager.h"
#include "shell/TabShell.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Png.h"

namespace ts = testing_support;

namespace {

// The tab codes reach RunDialog::GotoState, the edit and combo codes reach the page that holds the
// control. kResult is what OnOK sets and what Host must report back.
constexpr int kTabOne = 31001;
constexpr int kTabTwo = 31002;
constexpr int kEndEdit = 31003;
constexpr int kListPick = 31004;
constexpr int kComboPick = 31005;
constexpr int kResult = 4242;

// Pictures of this screen (up, then down picture of each button).
constexpr unsigned short kTabOneUp = 30101, kTabTwoUp = 30103, kOkUp = 30105;
constexpr unsigned short kComboUp = 30107, kComboDown = 30108, kComboFrame = 30109, kTrack = 30110;

// Button() takes the down picture as the up id plus one (30101 up, 30102 down), so a new button
// needs two consecutive ids here, which is why the button constants step by two.
void DefinePictures() {
    using imageres::Look;
    const struct {
        unsigned short id;
        imageres::BitmapLook look;
    } pictures[] = {
        {kTabOneUp, {160, 36, Look::ButtonUp, "Page one"}},  {kTabOneUp + 1, {160, 36, Look::ButtonDown, "Page one"}},
        {kTabTwoUp, {160, 36, Look::ButtonUp, "Page two"}},  {kTabTwoUp + 1, {160, 36, Look::ButtonDown, "Page two"}},
        {kOkUp, {73, 36, Look::ButtonUp, "OK"}},             {kOkUp + 1, {73, 36, Look::ButtonDown, "OK"}},
        {kComboUp, {220, 24, Look::ButtonUp, nullptr}},      {kComboDown, {220, 24, Look::ButtonUp, nullptr}},
        {kComboFrame, {210, 100, Look::ButtonUp, nullptr}},  {kTrack, {17, 200, Look::Panel, nullptr}},
    };
    for (const auto& p : pictures) imageres::DefineBitmap(p.id, p.look);
}

// A page that keeps the codes its controls notify.
class RunPage : public TabShell {
public:
    using TabShell::TabShell;
    // The code is noted before the base class handles it, so it is kept whatever the base returns.
    bool GotoState(int state) override {
        codes.push_back(state);
        return TabShell::GotoState(state);
    }
    std::vector<int> codes;
};

// The test screen: two tab buttons over two pages, the standard OK button.
class RunDialog : public CDialogScreen {
public:
    explicit RunDialog(CGolfShell* owner) : CDialogScreen(owner, RECT{0, 0, 800, 600}) {}

    // Members are destroyed before the base class destructor runs. If the children were left to
    // the base, the text, button, list and combo records would be freed while the controls made
    // from them still existed.
    ~RunDialog() override { RemoveAllChildren(); }

    // Builds the controls and leaves the screen in one consistent state: page one active with its
    // tab button down, page two inactive with its text hidden. GotoState relies on this start when
    // it swaps the pages.
    void Start() override {
        Show(1002, true);
        AddControl(new CTextShell(this, Text("Test dialog", CRect(40, 20, 760, 60), 28)));

        tabOne = new CHighlightBtnShell(this, Button(kTabOne, kTabOneUp, 40, 80, 160, 36), nullptr, nullptr, 1.0f);
        tabTwo = new CHighlightBtnShell(this, Button(kTabTwo, kTabTwoUp, 210, 80, 160, 36), nullptr, nullptr, 1.0f);
        AddButton(tabOne);
        AddButton(tabTwo);

        // Both pages take the same rectangle, so the controls of the page that is off must be
        // hidden or they would overlap the other's. Control coordinates are those of the 800 x 600
        // screen, not relative to the page.
        pageOne = new RunPage(this, RECT{40, 130, 760, 540});
        pageTwo = new RunPage(this, RECT{40, 130, 760, 540});
        AddChild(pageOne);
        AddChild(pageTwo);

        fieldLabel = new CTextShell(this, Text("Name:", CRect(60, 150, 160, 180), 16));
        field = new CEditTextShell(this, Text("Name", CRect(170, 150, 470, 180), 16), kEndEdit);
        std::string lines;
        // The line break goes before each entry except the first, so the text holds exactly twenty
        // lines and no empty one at the end.
        for (int i = 1; i <= 20; ++i) lines += (i > 1 ? "\n" : "") + std::string("Course ") + std::to_string(i);
        listRecord = std::make_unique<ListBoxInfo>(lines.c_str(), CRect(60, 210, 360, 410), 16, 0, 0xFFFFFF,
                                                   TextInfo::kNoColor);
        // At 20 pixels a line the box, 200 pixels high, has room for ten of the twenty lines,
        // which leaves something to scroll.
        listRecord->SetLineOffset(20);
        list = new CListBoxShell(this, listRecord.get(), kListPick, kTrack, nullptr, 1.0f);
        comboRecord = std::make_unique<ComboBoxInfo>("Easy\nMedium\nHard\nExpert", CRect(420, 210, 640, 234),
                                                     CRect(420, 210, 640, 334), 16, 0, 0xFFFFFF, TextInfo::kNoColor);
        // The test's click on the third line counts on this height of 24; change both together.
        comboRecord->SetLineOffset(24);
        combo = new ComboBoxShell(this, comboRecord.get(), kComboPick, kComboDown, kComboUp, kComboFrame, nullptr, 1.0f);
        // These controls are constructed with the dialog but added to the page, and it is the page
        // that receives their codes, as the test checks through RunPage::codes.
        for (CAnimatedControlShell* c : PageOne()) pageOne->AddControl(c);

        secondText = new CTextShell(this, Text("Second page: nothing to choose here.", CRect(60, 150, 700, 190), 20));
        pageTwo->AddControl(secondText);
        pageTwo->HideControl(secondText);
        pageOne->Activate();
        tabOne->SetState(BUTTONSTATE_DOWN);

        CreateStandardButton(1, kOkUp, 0);
    }

    // One list serves adding, hiding and showing, so a control added to it follows the page in all
    // three. The pointers are null until Start has made the controls.
    std::vector<CAnimatedControlShell*> PageOne() const { return {fieldLabel, field, list, combo}; }

    // Swaps the pages for a tab code and passes other codes to the base class. The old page goes
    // off before the new one comes on, and controls are hidden or shown only when Deactivate or
    // Activate returns true.
    bool GotoState(int state) override {
        if (state == kTabOne || state == kTabTwo) {
            TabShell* on = state == kTabOne ? pageOne : pageTwo;
            TabShell* off = state == kTabOne ? pageTwo : pageOne;
            if (off->Deactivate()) {
                if (off == pageOne) {
                    for (CAnimatedControlShell* c : PageOne()) off->HideControl(c);
                } else {
                    off->HideControl(secondText);
                }
            }
            if (on->Activate()) {
                if (on == pageOne) {
                    for (CAnimatedControlShell* c : PageOne()) on->ShowControl(c);
                } else {
                    on->ShowControl(secondText);
                }
            }
            return true;
        }
        return CDialogScreen::GotoState(state);
    }

    bool OnOK() override {
        // The result is set before the base class ends the dialog, so that Host finds it as its
        // state.
        SetResult(kResult);
        return CDialogScreen::OnOK();
    }

    RunPage* pageOne = nullptr;
    RunPage* pageTwo = nullptr;
    CEditTextShell* field = nullptr;
    CListBoxShell* list = nullptr;
    ComboBoxShell* combo = nullptr;
    CHighlightBtnShell* tabOne = nullptr;
    CHighlightBtnShell* tabTwo = nullptr;

private:
    // Returns a pointer the dialog keeps ownership of. The vector may grow and move its
    // unique_ptrs, but the records themselves stay where they are, so earlier pointers remain
    // valid.
    TextInfo* Text(const char* text, CRect r, int height) {
        texts.push_back(std::make_unique<TextInfo>(text, r, height, DT_LEFT | DT_VCENTER, 0xFFFFFF,
                                                   TextInfo::kNoColor));
        return texts.back().get();
    }
    // x and y place the button; the rectangle holds only its size and so starts at 0, 0.
    ButtonInfo* Button(int id, unsigned short up, int x, int y, int w, int h) {
        buttonRecords.push_back(std::make_unique<ButtonInfo>(GetBmpInstance(), id, CPoint(x, y), CRect(0, 0, w, h),
                                                             static_cast<unsigned short>(up + 1), up, 0,
                                                             BUTTONSTATE_UP));
        return buttonRecords.back().get();
    }

    // The records outlive the controls: those go in the destructor's body.
    std::vector<std::unique_ptr<TextInfo>> texts;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
    std::unique_ptr<ListBoxInfo> listRecord;
    std::unique_ptr<ComboBoxInfo> comboRecord;
    CTextShell* fieldLabel = nullptr;
    CTextShell* secondText = nullptr;
};

// Holds the dialog and keeps the result it ended with.
class Host : public CGolfShell {
public:
    Host() : CGolfShell(RECT{0, 0, 800, 600}) {}
    bool Update() override {
        // The state is read before the base class update runs; 0 and -1 are not taken as results.
        // The test expects exactly one entry, so a result seen in two updates would fail it.
        if (GetState() != 0 && GetState() != -1) results.push_back(GetState());
        CGolfShell::Update();
        return true;
    }
    std::vector<int> results;
};

class DialogRun : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Each AdvanceFrame now moves the program clock by 20 ms, which Script counts on when it
        // stamps its lines.
        platform::SetFixedStep(20);
        DefinePictures();
        // Straight to the menu, which is dropped: the dialog is the only screen.
        app.m_lpCmdLine = "/NOINTRO";
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(app.GetAppShell()->FindState(APPSHELL_MAIN_MENU, true), -1);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when the application may have no kernel to shut
        // down.
        if (app.GetKernel()) app.ExitInstance();
        platform::SetFixedStep(0);
        AppFixture::TearDown();
    }

    // Runs frames as the game loop does: messages first, then a tick.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            MSG msg;
            // The peek leaves the message in the queue: PumpMessage takes it out, and a WM_QUIT
            // stays there while the frames stop.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
                if (msg.message == WM_QUIT) return;
                ASSERT_TRUE(app.PumpMessage());
            }
            ASSERT_TRUE(app.GetAppShell()->Tick());
            platform::AdvanceFrame();
        }
    }
    // Script lines run from now on the program clock.
    void Script(const std::string& lines) {
        std::string text;
        size_t start = 0;
        while (start < lines.size()) {
            size_t end = lines.find('\n', start);
            if (end == std::string::npos) end = lines.size();
            // Lines are stamped one step ahead: with the clock at 600, "click 300 165" becomes
            // "620 click 300 165". Lines of one call share the same time, and the ten frames that
            // follow (200 ms) let them take effect.
            text += std::to_string(platform::Now() + 20) + " " + lines.substr(start, end - start) + "\n";
            start = end + 1;
        }
        std::string error;
        ASSERT_TRUE(platform::LoadInputScriptText(text, &error)) << error;
        Frames(10);
    }
    void Click(int x, int y) { Script("click " + std::to_string(x) + " " + std::to_string(y)); }
    ts::Image Shot(const std::string& name) {
        std::string path = dir.File(name + ".png");
        if (const char* keep = getenv("VO_KEEP_SHOTS")) path = std::string(keep) + "/" + name + ".png";
        // EXPECT is used because ASSERT cannot return from a function that yields a value; after a
        // failure the caller gets an image that was not filled.
        EXPECT_TRUE(platform::SaveScreenshot(path));
        ts::Image image;
        EXPECT_TRUE(ts::ReadPng(path, &image)) << path;
        return image;
    }

    CGolfApp app;
};

TEST_F(DialogRun, OpenTypeScrollPickSwitchTabsAndClose) {
    Frames(30);
    auto* host = new Host;
    app.GetAppShell()->AddChildAndStart(host);
    auto* dlg = new RunDialog(host);
    host->AddChildAndStart(dlg);
    Frames(10);
    ASSERT_EQ(CShellManager().GetTopModal(), dlg);
    // Event group 14 is off while the dialog is modal; the end of the test checks that it comes
    // back on.
    EXPECT_FALSE(golfsim::AreEventsEnabled(14));
    ts::Image opened = Shot("1-opened");
    EXPECT_GT(ts::CountColours(opened, 170, 150, 470, 180), 4) << "field text";

    // Type into the field: a click selects its text, typing replaces it.
    Click(300, 165);
    Script("type Ada Lovelace");
    EXPECT_TRUE(dlg->field->IsEditing());
    Shot("2-typing");
    Script("key RETURN");
    EXPECT_FALSE(dlg->field->IsEditing());
    EXPECT_EQ(dlg->pageOne->codes, std::vector<int>{kEndEdit}) << "the field notifies its page";
    CString text;
    dlg->field->GetText(text);
    EXPECT_STREQ(static_cast<const char*>(text), "Ada Lovelace");
    ts::Image typed = Shot("3-typed");
    EXPECT_GT(ts::CountDifferent(opened, typed, 170, 150, 470, 180), 50);

    // Scroll the list down with its arrow.
    ASSERT_NE(dlg->list->GetScrollBar(), nullptr);
    EXPECT_EQ(dlg->list->GetTopLine(), 0);
    // The down arrow sits at the bottom of the scroll bar, so the clicks go to the middle of its
    // width, 4 pixels above the lower edge.
    RECT down = *dlg->list->GetScrollBar()->GetRect();
    Click((down.left + down.right) / 2, down.bottom - 4);
    Click((down.left + down.right) / 2, down.bottom - 4);
    EXPECT_GT(dlg->list->GetTopLine(), 0);
    ts::Image scrolled = Shot("4-scrolled");
    EXPECT_GT(ts::CountDifferent(typed, scrolled, 60, 210, 360, 410), 50);

    // Open the combo and pick its third line.
    Click(500, 222);
    EXPECT_TRUE(dlg->combo->IsExpanded());
    Shot("5-combo-open");
    // The open list starts at y 210 with 24 pixels a line: 210 + 48 + 12 = 270 is the middle of
    // the third line, "Hard", which is index 2 counted from 0.
    Click(500, 210 + 2 * 24 + 12);
    EXPECT_FALSE(dlg->combo->IsExpanded());
    EXPECT_EQ(dlg->combo->GetSelection(0), 2);
    // The whole vector is compared, so this also shows that scrolling the list sent no kListPick.
    EXPECT_EQ(dlg->pageOne->codes, (std::vector<int>{kEndEdit, kComboPick}));
    ts::Image picked = Shot("6-combo-picked");

    // The second tab page, then back to the first.
    Click(290, 98);
    EXPECT_TRUE(dlg->pageTwo->IsActive());
    EXPECT_FALSE(dlg->pageOne->IsActive());
    EXPECT_FALSE(dlg->field->IsShown());
    ts::Image second = Shot("7-tab-two");
    EXPECT_GT(ts::CountDifferent(picked, second, 40, 130, 760, 540), 2000);
    Click(120, 98);
    EXPECT_TRUE(dlg->pageOne->IsActive());
    EXPECT_TRUE(dlg->field->IsShown());
    Shot("8-tab-one");

    // OK closes the dialog with its result and resumes the event group.
    Click(736, 582);
    EXPECT_EQ(CShellManager().GetModalCount(), 0);
    EXPECT_TRUE(golfsim::AreEventsEnabled(14));
    // From here the test reads the host and no longer the dialog, which has closed.
    EXPECT_EQ(host->results, std::vector<int>{kResult});
    ts::Image closed = Shot("9-closed");
    // The main menu was dropped in SetUp, so with the dialog gone no other screen is left to draw
    // and the picture is nearly one colour.
    EXPECT_LT(ts::CountColours(closed, 0, 0, 800, 600), 3) << "nothing of the dialog stays on the screen";
}

}  // namespace
