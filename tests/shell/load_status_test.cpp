// Load progress box: the progress arithmetic (ranges, negative steps,
// clamping, drawing only when the bar grows), the picture it draws, the
// cancel corner, and opening and closing around the load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "engine/Render3D.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "shell/LoadStatusShell.h"
#include "shell/MessageShell.h"
#include "shell/ShellMessages.h"
#include "tests/shell/box_fixture.h"

namespace {

// The marker cannot be -1, because a range start of -1 has a meaning of its own: start from the
// progress reached so far.
constexpr float kNone = -2.0f;  // no SetRange in a step

// One SetProgress call, with a SetRange before it unless rangeStart is kNone. In that case
// rangeEnd is not used.
struct Step {
    float rangeStart = kNone;
    float rangeEnd = 1.0f;
    float fraction = 0.0f;
};

// The caller owns the box and deletes it, which also closes it if it was opened.
LoadStatusShell* NewBox(const char* text = "Loading course") { return new LoadStatusShell(text, 11135, true); }

}  // namespace

using LoadStatusTest = BoxFixture;

// Progress is start + fraction x (end - start), and a negative fraction adds its size to the
// current value. The result is capped at 1, and a value that is not above the current one is
// dropped without a draw.
TEST_F(LoadStatusTest, ProgressFollowsRangesNegativeStepsAndLimitsAndDrawsOnlyWhenItGrows) {
    struct Row {
        const char* name;
        std::vector<Step> steps;
        float progress;
        // Draws made for the steps alone. The extra one made while the box opens is added in the
        // check below.
        int draws;
    };
    // Some rows worked out: 0.5 + 0.5 x 0.5 = 0.75; from a progress of 0.4, 0.4 + 0.5 x 0.6 = 0.7;
    // in the lower range 0.9 x 0.5 = 0.45, which is below 0.6 and so ignored.
    const std::vector<Row> rows = {
        {"first step of 0 opens an empty bar", {{kNone, 1, 0.0f}}, 0.0f, 1},
        {"range maps the fraction", {{0.5f, 1.0f, 0.5f}}, 0.75f, 1},
        {"range from the current progress", {{kNone, 1, 0.4f}, {-1.0f, 1.0f, 0.5f}}, 0.7f, 2},
        {"negative fraction advances", {{kNone, 1, 0.3f}, {kNone, 1, -0.1f}}, 0.4f, 2},
        {"above 1 is limited", {{kNone, 1, 1.5f}}, 1.0f, 1},
        {"limited value drawn once", {{kNone, 1, 1.2f}, {kNone, 1, 2.0f}}, 1.0f, 1},
        {"equal step draws nothing", {{kNone, 1, 0.5f}, {kNone, 1, 0.5f}}, 0.5f, 1},
        {"bar never moves back", {{kNone, 1, 0.5f}, {kNone, 1, 0.2f}}, 0.5f, 1},
        {"lower range after progress", {{kNone, 1, 0.6f}, {0.0f, 0.5f, 0.9f}}, 0.6f, 1},
        {"second range continues", {{0.0f, 0.5f, 1.0f}, {0.5f, 1.0f, 0.5f}}, 0.75f, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LoadStatusShell* box = NewBox();
        int before = Presents();
        for (const Step& s : r.steps) {
            if (s.rangeStart != kNone) box->SetRange(s.rangeStart, s.rangeEnd);
            EXPECT_TRUE(box->SetProgress(s.fraction));
        }
        EXPECT_NEAR(box->GetProgress(), r.progress, 1e-5f);
        // Opening draws once more (the box's background is set as it opens).
        EXPECT_EQ(Presents() - before, r.draws + 1);
        EXPECT_TRUE(box->IsOpened());
        delete box;
    }
}

TEST_F(LoadStatusTest, SilentBoxNeitherOpensNorDraws) {
    LoadStatusShell* box = NewBox();
    // This must be set before the first SetProgress, since that call is what opens a box.
    box->silent = true;
    int before = Presents();
    EXPECT_TRUE(box->SetProgress(0.5f));
    EXPECT_TRUE(box->SetProgress(1.0f));
    EXPECT_EQ(Presents(), before);
    EXPECT_FALSE(box->IsOpened());
    EXPECT_EQ(app.GetChildCount(), 0);
    delete box;
    // Never opened, so never closed either.
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_OPENED), 0);
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_CLOSED), 0);
}

TEST_F(LoadStatusTest, OpensAsAModalChildAndClosesWhenDestroyed) {
    LoadStatusShell* box = NewBox();
    EXPECT_FALSE(box->IsOpened());
    EXPECT_EQ(CShellManager().GetModalCount(), 0);
    // Even a step of 0 opens the box; constructing it does not.
    box->SetProgress(0.0f);
    EXPECT_TRUE(box->IsOpened());
    EXPECT_EQ(CShellManager().GetTopModal(), box);
    EXPECT_NE(app.GetChildren()->Find(box), nullptr);
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_OPENED), 1);
    // Started under an 800 x 600 shell: the 1024 x 768 box keeps its corner and fits.
    EXPECT_EQ(box->GetRect()->right, 800);
    EXPECT_EQ(box->GetRect()->bottom, 600);
    // Deleting the box is enough to close it: it leaves the modal list and its parent, and one
    // closed message answers the one opened message.
    delete box;
    EXPECT_EQ(CShellManager().GetModalCount(), 0);
    EXPECT_EQ(app.GetChildCount(), 0);
    EXPECT_EQ(app.Count(SHELLMSG_MODAL_CLOSED), 1);
}

TEST_F(LoadStatusTest, StatusTextIsShownWithDotsAtTheNextAdvance) {
    LoadStatusShell* box = NewBox("Loading course");
    CString s;
    box->GetStatusTextInfo()->GetText(s);
    EXPECT_STREQ(s.c_str(), "Loading course...");

    // Gives the string id a known text for this test. RestoreStrings at the end undoes it, so that
    // later tests do not see it.
    textres::OverrideString(50010, "Preparing players");
    EXPECT_TRUE(box->ShowText(50010));
    EXPECT_TRUE(box->IsOpened());
    // The stored text has no dots; they are added when the next advance copies it to the status
    // line.
    EXPECT_STREQ(box->GetStatusText().c_str(), "Preparing players");
    // Counted only now because the first ShowText also opened the box, and opening draws.
    int before = Presents();
    EXPECT_TRUE(box->ShowText(50010));
    EXPECT_EQ(Presents(), before);  // ShowText itself does not draw
    box->GetStatusTextInfo()->GetText(s);
    EXPECT_STREQ(s.c_str(), "Loading course...");
    box->SetProgress(0.2f);
    box->GetStatusTextInfo()->GetText(s);
    EXPECT_STREQ(s.c_str(), "Preparing players...");
    // SetText takes the words themselves instead of a string id, and they too wait for the next
    // advance.
    box->SetText("Almost done");
    box->SetProgress(0.9f);
    box->GetStatusTextInfo()->GetText(s);
    EXPECT_STREQ(s.c_str(), "Almost done...");
    textres::RestoreStrings();
    delete box;
}

namespace {

// The picture after a step, and whether two pictures differ at a point.
bool Differs(const platform::FrameBuffer& a, const platform::FrameBuffer& b, int x, int y) {
    return a.GetPixel(x, y) != b.GetPixel(x, y);
}

}  // namespace

TEST_F(LoadStatusTest, BarIsScaledToTheScreenAndAFullBarCoversPoint78OfItsRectangle) {
    struct Row {
        ScreenModeE mode;
        // fullRight is the first column past a full bar: the column before it changes, this one
        // does not.
        int left, top, fullRight;  // of the drawn bar
    };
    // 800 x 600: scale 600 / 768; the 296 x 20 bar becomes (284, 286, 515, 302)
    // and a full bar 231 x 0.78 = 180 wide. 1024 x 768: unscaled, 296 x 0.78 = 230.
    const Row rows[] = {{SCREENMODE_800x600, 284, 286, 284 + 180}, {SCREENMODE_1024x768, 364, 367, 364 + 230}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.left);
        ASSERT_EQ(frame.GetDisplayObject().SetMode(r.mode, BITDEPTH_32, true, true), S_OK);
        // No status text here: it is drawn over the bar and would blur the comparison of the empty
        // and the full picture.
        LoadStatusShell* box = new LoadStatusShell(nullptr, 11135, true);
        // The texture keeps its width of 296 in both modes; only the drawing is scaled.
        ASSERT_EQ(box->GetBarTexture().Width(), 296);
        box->SetProgress(0.0f);
        platform::FrameBuffer empty = Picture();
        box->SetProgress(1.0f);
        platform::FrameBuffer full = Picture();
        int y = r.top + 1;
        EXPECT_TRUE(Differs(empty, full, r.left, y));
        EXPECT_TRUE(Differs(empty, full, r.fullRight - 1, y));
        EXPECT_FALSE(Differs(empty, full, r.left - 1, y));
        EXPECT_FALSE(Differs(empty, full, r.fullRight, y));
        EXPECT_FALSE(Differs(empty, full, r.left + 2, r.top - 2));
        delete box;
    }
}

TEST_F(LoadStatusTest, StatusLineIsDrawnOverTheBar) {
    // The same box without a text gives the background to compare with. It is deleted before the
    // second one opens, so the two are never on the screen together.
    LoadStatusShell* quiet = new LoadStatusShell(nullptr, 11135, true);
    quiet->SetProgress(0.0f);
    platform::FrameBuffer without = Picture();
    delete quiet;
    LoadStatusShell* box = new LoadStatusShell("Loading course", 11135, true);
    box->SetProgress(0.0f);
    platform::FrameBuffer with = Picture();
    delete box;
    // The text's rectangle: (284, 286) to (284 + 236, 286 + 33).
    int changed = 0;
    for (int y = 286; y < 319; ++y)
        for (int x = 284; x < 520; ++x) changed += Differs(without, with, x, y);
    // The area has 236 x 33 = 7788 points. A low limit proves that letters were drawn without
    // depending on their exact shapes.
    EXPECT_GT(changed, 30);
    // Nothing else changed.
    EXPECT_FALSE(Differs(without, with, 100, 100));
}

TEST_F(LoadStatusTest, RendererThatCannotBeginASceneDrawsNothingAndTheLoadGoesOn) {
    LoadStatusShell* box = NewBox();
    // The box opens while the device still works, so only the later step meets the failure. That
    // step still returns true and moves the progress to 0.5.
    box->SetProgress(0.1f);
    frame.GetDisplayObject().SetDeviceReady(false);  // no scene can begin
    int before = Presents();
    EXPECT_TRUE(box->SetProgress(0.5f));
    EXPECT_EQ(Presents(), before);
    EXPECT_NEAR(box->GetProgress(), 0.5f, 1e-6f);
    frame.GetDisplayObject().SetDeviceReady(true);
    delete box;
}

namespace {

// The quit question appears as a message box over the load box; the answer
// comes through a window message handed to the session road (input waiting
// at the click is flushed).
int quitAnswerPlace = CMessageBox::kMiddle;
CShell* modalUnderQuestion = nullptr;

// Answers false while no message box is up. Otherwise it notes which modal shell is on top and
// clicks the chosen button, which ends the question SetProgress is waiting in.
bool AnswerQuitQuestion(CAppShell*, int, intptr_t) {
    CMessageBox* box = CMessageBox::GetCurrent();
    if (!box) return false;
    modalUnderQuestion = CShellManager().GetTopModal();
    box->GetButton(quitAnswerPlace)->Click();
    return true;
}

}  // namespace

TEST_F(LoadStatusTest, CornerClickAsksAboutQuittingAndOnlyAConfirmedQuitCancels) {
    CMessageShell service(nullptr);
    ASSERT_TRUE(kernel.BootStrap(&service));
    SetSessionSender(&AnswerQuitQuestion);
    struct Row {
        int place;
        bool cancelled;
    };
    const Row rows[] = {{CMessageBox::kRight, false}, {CMessageBox::kMiddle, true}};  // No, Yes
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cancelled);
        LoadStatusShell* box = NewBox();
        box->SetProgress(0.1f);
        // Cleared after the box has opened, so the first entry in the log comes from the click.
        golfsim::ClearSoundLog();
        quitAnswerPlace = r.place;
        modalUnderQuestion = nullptr;
        // A click in the top-right 22 x 22 corner, then a key that the click flushes.
        PostClick(790, 5);
        PostKey('A');
        // Posted last, this message brings the sender into play while the question is open. It is
        // not input, so the flush leaves it in the queue.
        PostMessageA(frame.m_hWnd, WM_SHELL_MESSAGE, SHELLMSG_STATUS_TEXT, 0);
        // SetProgress handles the waiting click before it returns. It gives false once the load is
        // cancelled, and ShowText then does the same.
        EXPECT_EQ(box->SetProgress(0.2f), !r.cancelled);
        EXPECT_EQ(box->IsCancelled(), r.cancelled);
        EXPECT_EQ(box->ShowText(129), !r.cancelled);
        ASSERT_FALSE(golfsim::SoundLog().empty());
        EXPECT_EQ(golfsim::SoundLog()[0], "interface 5");
        EXPECT_NE(modalUnderQuestion, nullptr);
        EXPECT_NE(modalUnderQuestion, box);  // the question is on top
        EXPECT_EQ(CShellManager().GetTopModal(), box);
        MSG msg;
        // PM_NOREMOVE only looks. An empty queue shows that the key was flushed and not kept for
        // later.
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        delete box;
    }
}

TEST_F(LoadStatusTest, ClicksOutsideTheCornerAndKeysAreIgnored) {
    LoadStatusShell* box = NewBox();
    box->SetProgress(0.1f);
    golfsim::ClearSoundLog();
    // On the 800 wide box the corner covers x 778 to 799 and y 0 to 21, so 777 and 22 are the
    // nearest values outside it.
    PostClick(777, 5);   // just left of the corner
    PostClick(790, 22);  // just below it
    PostKey(VK_ESCAPE);
    EXPECT_TRUE(box->SetProgress(0.2f));
    EXPECT_TRUE(golfsim::SoundLog().empty());
    EXPECT_FALSE(box->IsCancelled());
    KeyInput key{WM_KEYDOWN, 0, VK_ESCAPE};
    // False means the box did not take the key.
    EXPECT_FALSE(box->OnKey(&key));
    delete box;
}

TEST_F(LoadStatusTest, QuitDuringALoadStopsItAndIsKeptForTheMainLoop) {
    LoadStatusShell* box = NewBox();
    PostQuitMessage(0);
    EXPECT_FALSE(box->SetProgress(0.1f));
    EXPECT_TRUE(box->IsCancelled());
    // Taking WM_QUIT from the queue uses it up, so the box has to leave a quit pending, or the
    // main loop would not learn of it.
    EXPECT_TRUE(QuitPending());
    EXPECT_FALSE(box->ShowText(129));
    delete box;
}

TEST_F(LoadStatusTest, EngineSeesTheBoxThroughItsLoadStatusPart) {
    LoadStatusShell* box = NewBox();
    LoadStatus* status = box;
    status->SetRange(0.0f, 0.5f);
    EXPECT_TRUE(status->SetProgress(1.0f));
    EXPECT_FALSE(status->IsCancelled());
    EXPECT_NEAR(box->GetProgress(), 0.5f, 1e-6f);
    // Deleting through the base pointer must run the whole box's destructor; the modal count of 0
    // shows that the box was closed as well.
    delete status;
    EXPECT_EQ(CShellManager().GetModalCount(), 0);
}
