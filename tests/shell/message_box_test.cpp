// Message boxes: the buttons of every type and their results, the layout
// over the application shell, the two waiting loops, the modal bracket, the
// message service's seven operations and what a box draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/BaseUtil.h"
#include "engine/ImageRes.h"
#include "engine/TextRes.h"
#include "shell/MessageBox.h"
#include "shell/MessageShell.h"
#include "platform/platform.h"
#include "shell/ShellMessages.h"
#include "tests/shell/box_fixture.h"

namespace {

// The centre of a button place on an 800 x 600 application shell.
POINT PlaceCentre(int place) {
    CRect r = CMessageBox::PlaceRect(place);
    return POINT{210 + (r.left + r.right) / 2, 210 + (r.top + r.bottom) / 2};
}

std::string LabelOf(CPushButtonShell* button) {
    if (!button || !button->GetLabel()) return "";
    CString s;
    button->GetLabel()->GetText(s);
    return s.c_str();
}

// What a box showed while it waited.
struct Shown {
    int ids[3] = {0, 0, 0};
    std::string labels[3];
    RECT buttonRects[3] = {};
    CRect picture;
    CRect caption;
    CRect text;
    bool child = false;
    bool topModal = false;
    int openedMessages = 0;
};

// A box that notes its parts before it waits in the usual loop.
template <class Base>
class ProbeBox : public Base {
public:
    explicit ProbeBox(BoxAppShell* app) : app(app) {}
    void RunModal() override {
        for (int place = 0; place < 3; ++place) {
            CPushButtonShell* b = this->GetButton(place);
            shown.ids[place] = b ? static_cast<int>(b->GetId()) : 0;
            shown.labels[place] = LabelOf(b);
            if (b) shown.buttonRects[place] = *b->GetRect();
        }
        shown.picture = this->GetPicture()->GetFrame()->rect;
        shown.caption = this->GetCaptionAnimation()->GetTextInfo()->GetRect();
        shown.text = this->GetTextAnimation()->GetTextInfo()->GetRect();
        shown.child = app->GetChildren()->Find(this) != nullptr;
        shown.topModal = CShellManager().GetTopModal() == this;
        shown.openedMessages = app->Count(SHELLMSG_MODAL_OPENED);
        Base::RunModal();
    }
    BoxAppShell* app;
    Shown shown;
};

// A shell under the application shell that counts its updates and, at a
// chosen update, clicks a point through the queue.
class Ticker : public CShell {
public:
    bool Update() override {
        ++updates;
        if (updates == clickAt) BoxFixture::PostClick(clickPoint.x, clickPoint.y);
        return CShell::Update();
    }
    int updates = 0;
    int clickAt = -1;
    POINT clickPoint{0, 0};
};

}  // namespace

using MessageBoxTest = BoxFixture;

TEST(MessageBoxTypes, ButtonPlacesFollowTheLowFourBitsOfTheType) {
    struct Row {
        unsigned long type;
        int left, middle, right;
    };
    const Row rows[] = {
        {0, 0, 0, IDOK},
        {1, 0, IDOK, IDCANCEL},
        {3, IDYES, IDNO, IDCANCEL},
        {4, 0, IDYES, IDNO},
        {5, 0, IDRETRY, IDCANCEL},
        {6, 0, 0, IDCANCEL},
        {9, IDYES, IDRETRY, IDCANCEL},
        {0x24, 0, IDYES, IDNO},        // icon bits are ignored
        {0x30, 0, 0, IDOK},            // warning icon on an OK box
        {0x41, 0, IDOK, IDCANCEL},     // information icon on OK/Cancel
        {2, 0, 0, 0},                  // no buttons
        {7, 0, 0, 0},
        {8, 0, 0, 0},
        {10, 0, 0, 0},
        {15, 0, 0, 0},
    };
    for (const Row& r : rows) {
        int ids[3];
        CMessageBox::ButtonsForType(r.type, ids);
        EXPECT_EQ(ids[0], r.left) << "type " << r.type;
        EXPECT_EQ(ids[1], r.middle) << "type " << r.type;
        EXPECT_EQ(ids[2], r.right) << "type " << r.type;
    }
}

TEST_F(MessageBoxTest, EachTypeShowsItsLabelledButtonsAndReturnsTheClickedOne) {
    struct Row {
        unsigned long type;
        int place;  // clicked
        const char* labels[3];
        int result;
    };
    const Row rows[] = {
        {0, CMessageBox::kRight, {"", "", "OK"}, IDOK},
        {1, CMessageBox::kMiddle, {"", "OK", "Cancel"}, IDOK},
        {1, CMessageBox::kRight, {"", "OK", "Cancel"}, IDCANCEL},
        {3, CMessageBox::kLeft, {"Yes", "No", "Cancel"}, IDYES},
        {3, CMessageBox::kMiddle, {"Yes", "No", "Cancel"}, IDNO},
        {3, CMessageBox::kRight, {"Yes", "No", "Cancel"}, IDCANCEL},
        {4, CMessageBox::kMiddle, {"", "Yes", "No"}, IDYES},
        {4, CMessageBox::kRight, {"", "Yes", "No"}, IDNO},
        {5, CMessageBox::kMiddle, {"", "Retry", "Cancel"}, IDRETRY},
        {5, CMessageBox::kRight, {"", "Retry", "Cancel"}, IDCANCEL},
        {6, CMessageBox::kRight, {"", "", "Cancel"}, IDCANCEL},
        {9, CMessageBox::kLeft, {"Yes", "Retry", "Cancel"}, IDYES},
        {9, CMessageBox::kMiddle, {"Yes", "Retry", "Cancel"}, IDRETRY},
        {9, CMessageBox::kRight, {"Yes", "Retry", "Cancel"}, IDCANCEL},
        {0x24, CMessageBox::kMiddle, {"", "Yes", "No"}, IDYES},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type) + " place " + std::to_string(r.place));
        // A click on an empty place first: nothing is there to answer it.
        for (int place = 0; place < 3; ++place) {
            if (r.labels[place][0] == '\0') {
                POINT empty = PlaceCentre(place);
                PostClick(empty.x, empty.y);
                break;
            }
        }
        POINT p = PlaceCentre(r.place);
        PostClick(p.x, p.y);
        ProbeBox<CMessageBox> box(&app);
        EXPECT_EQ(box.Show("Text", "Caption", r.type), r.result);
        for (int place = 0; place < 3; ++place) EXPECT_EQ(box.shown.labels[place], r.labels[place]);
        platform::ResetQueue();
    }
}

TEST_F(MessageBoxTest, PartsAreOffsetToTheCentreOfTheApplicationShell) {
    PostClick(PlaceCentre(CMessageBox::kRight).x, PlaceCentre(CMessageBox::kRight).y);
    ProbeBox<CMessageBox> box(&app);
    EXPECT_EQ(box.GetCentreX(), 210);
    EXPECT_EQ(box.GetCentreY(), 210);
    box.Show("Text", "Caption", MB_YESNOCANCEL);
    EXPECT_EQ(box.shown.picture.TopLeft(), CPoint(210, 210));
    EXPECT_EQ(box.shown.caption, CRect(217, 210, 582, 233));
    EXPECT_EQ(box.shown.text, CRect(217, 242, 582, 368));
    const RECT expected[3] = {{342, 364, 417, 383}, {425, 364, 500, 383}, {508, 364, 583, 383}};
    for (int place = 0; place < 3; ++place) {
        EXPECT_EQ(box.shown.buttonRects[place].left, expected[place].left);
        EXPECT_EQ(box.shown.buttonRects[place].top, expected[place].top);
        EXPECT_EQ(box.shown.buttonRects[place].right, expected[place].right);
        EXPECT_EQ(box.shown.buttonRects[place].bottom, expected[place].bottom);
    }
}

TEST_F(MessageBoxTest, OpenBoxIsModalInFrontOfScreensAndLeavesNoTraceWhenClosed) {
    // A screen (layer 100) already under the application shell.
    struct Screen : CGolfShell {
        using CGolfShell::CGolfShell;
        unsigned GetLayer() override { return 100; }
    };
    app.AddChildAndStart(new Screen(RECT{0, 0, 800, 600}));

    struct OrderProbe : ProbeBox<CMessageBox> {
        using ProbeBox<CMessageBox>::ProbeBox;
        void RunModal() override {
            firstChild = app->GetChildAt(0);
            ProbeBox<CMessageBox>::RunModal();
        }
        CShell* firstChild = nullptr;
    };
    PostClick(PlaceCentre(CMessageBox::kRight).x, PlaceCentre(CMessageBox::kRight).y);
    {
        OrderProbe box(&app);
        EXPECT_EQ(CMessageBox::GetCurrent(), &box);
        EXPECT_EQ(box.Show("Text", "Caption", MB_OK), IDOK);
        EXPECT_TRUE(box.shown.child);
        EXPECT_TRUE(box.shown.topModal);
        EXPECT_EQ(box.shown.openedMessages, 1);
        EXPECT_EQ(box.firstChild, &box);  // boxes sort in front of screens
        EXPECT_EQ(box.GetLayer(), 10u);
        // Closed: off the modal stack, out of the tree, one close notice.
        EXPECT_EQ(app.Count(SHELLMSG_MODAL_CLOSED), 1);
        EXPECT_EQ(app.GetChildren()->Find(&box), nullptr);
        EXPECT_EQ(CShellManager().GetModalCount(), 0);
        EXPECT_EQ(box.GetButton(CMessageBox::kRight), nullptr);
        EXPECT_EQ(box.GetPicture(), nullptr);
    }
    EXPECT_EQ(CMessageBox::GetCurrent(), nullptr);
    EXPECT_EQ(app.GetChildCount(), 1);
}

// Ends a box that nothing answered once the box has taken the input queued
// before it (the first update of the shells under the box comes after it),
// so that a test decides on the input alone.
constexpr int kNoAnswer = 0x7000;
class NoAnswer : public CShell {
public:
    bool Update() override {
        if (CMessageBox* box = CMessageBox::GetCurrent(); box && box->GetResult() == 0) box->SetResult(kNoAnswer);
        return CShell::Update();
    }
};

// Enter answers with the default (first) button, Escape with Cancel, else
// No, else the only button, as a system message box does.
TEST_F(MessageBoxTest, EnterTakesTheDefaultButtonAndEscapeCancelsOnEveryKind) {
    struct Row {
        unsigned long type;
        int onReturn;
        int onEscape;
    };
    const Row rows[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OKCANCEL, IDOK, IDCANCEL},
        {MB_YESNO, IDYES, IDNO},
        {MB_RETRYCANCEL, IDRETRY, IDCANCEL},
        {MB_YESNOCANCEL, IDYES, IDCANCEL},
        {6, IDCANCEL, IDCANCEL},
        {9, IDYES, IDCANCEL},
        {MB_YESNO | 0x20, IDYES, IDNO},  // icon bits do not count
        {MB_OK | 0x30, IDOK, IDOK},
    };
    app.AddChildAndStart(new NoAnswer);
    for (const Row& r : rows) {
        for (int key : {VK_RETURN, VK_ESCAPE}) {
            SCOPED_TRACE("type " + std::to_string(r.type) + (key == VK_RETURN ? " Return" : " Escape"));
            // Other keys answer nothing; the box answers on the key alone.
            PostKey('A');
            PostKey(VK_SPACE);
            PostKey(key);
            ProbeBox<CMessageBox> box(&app);
            const int expected = key == VK_RETURN ? r.onReturn : r.onEscape;
            EXPECT_EQ(box.Show("Text", "Caption", r.type), expected);
            // The key's character stays with the box: nothing of it is left
            // for the screen under the box.
            MSG left;
            EXPECT_FALSE(PeekMessageA(&left, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE) && left.wParam == WPARAM(key));
            platform::ResetQueue();
        }
    }
    // Other keys alone answer nothing.
    PostKey('A');
    PostKey(VK_SPACE);
    PostKey(VK_TAB);
    CMessageBox box;
    EXPECT_EQ(box.Show("Text", "Caption", MB_YESNOCANCEL), kNoAnswer);
}

// A box answers the press of a key: its release and its character, which
// come after the press the box already took (or held down from before the
// box), answer nothing.
TEST_F(MessageBoxTest, AKeysReleaseOrCharacterAnswersNothing) {
    struct Row {
        UINT message;
        int key;
    };
    const Row rows[] = {
        {WM_KEYUP, VK_RETURN}, {WM_KEYUP, VK_ESCAPE}, {WM_CHAR, '\r'}, {WM_CHAR, 27},
        {WM_SYSKEYUP, VK_RETURN}, {WM_SYSCHAR, '\r'},
    };
    app.AddChildAndStart(new NoAnswer);
    for (unsigned long type : {0ul, 4ul, 1ul, 2ul}) {  // OK, Yes/No, OK/Cancel, no buttons {
        for (const Row& r : rows) {
            SCOPED_TRACE("type " + std::to_string(type) + " message " + std::to_string(r.message) + " key " +
                         std::to_string(r.key));
            platform::PostInput(r.message, static_cast<WPARAM>(r.key), r.message == WM_KEYUP ? 0xC0000001 : 1);
            CMessageBox box;
            EXPECT_EQ(box.Show("Text", "Caption", type), kNoAnswer);
            platform::ResetQueue();
        }
    }
}

// Types without buttons would never close: a click, Enter or Escape cancels them.
TEST_F(MessageBoxTest, BoxWithoutButtonsClosesAsCancelledOnAClickOrEnterOrEscape) {
    struct Row {
        unsigned long type;
        int key;  // 0: a click
    };
    const Row rows[] = {{2, VK_ESCAPE}, {7, VK_RETURN}, {8, 0}, {15, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type));
        if (r.key) {
            PostKey(r.key);
        } else {
            PostClick(400, 300);
        }
        ProbeBox<CMessageBox> box(&app);
        EXPECT_EQ(box.Show("Text", "Caption", r.type), IDCANCEL);
        for (int id : box.shown.ids) EXPECT_EQ(id, 0);
        platform::ResetQueue();
    }
}

TEST_F(MessageBoxTest, ShowKeepsTheGameRunningWhileItWaits) {
    auto* ticker = new Ticker;
    ticker->clickAt = 3;
    ticker->clickPoint = PlaceCentre(CMessageBox::kRight);
    app.AddChildAndStart(ticker);
    CMessageBox box;
    EXPECT_EQ(box.Show("Text", "Caption", MB_OK), IDOK);
    EXPECT_EQ(ticker->updates, 3);
}

TEST_F(MessageBoxTest, GameKeepsRunningUnderAFixedStepClock) {
    // The clock only moves with the loop's own frames: the wait must move it.
    platform::SetFixedStep(10);
    auto* ticker = new Ticker;
    ticker->clickAt = 3;
    ticker->clickPoint = PlaceCentre(CMessageBox::kRight);
    app.AddChildAndStart(ticker);
    DWORD start = GetAccurateTickCount();
    CMessageBox box;
    EXPECT_EQ(box.Show("Text", "Caption", MB_OK), IDOK);
    EXPECT_EQ(ticker->updates, 3);
    EXPECT_GE(GetAccurateTickCount() - start, 100u);  // at least two 50 ms waits between updates
}

// On the real clock with pacing on, a box waiting for its answer rests
// between refreshes: the loop takes at most one frame a refresh and rests
// before them. Load only makes the frames fewer.
TEST_F(MessageBoxTest, AWaitingBoxRestsOnThePacedRealClock) {
    platform::SetFramePacing(60);
    auto* ticker = new Ticker;
    app.AddChildAndStart(ticker);
    for (bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking box" : "box");
        const POINT ok = PlaceCentre(CMessageBox::kRight);
        ticker->clickAt = ticker->updates + 20;  // updates 50 ms apart
        ticker->clickPoint = ok;
        const long frames = platform::PacedFrames(), rests = platform::FrameRests(),
                   unrested = platform::UnrestedFrames();
        const DWORD start = platform::Now();
        int answer = 0;
        if (blocking) {
            // Nothing of the shell tree runs: the click comes by the script.
            ASSERT_TRUE(platform::LoadInputScriptText("0 wait blocking\n1000 click " + std::to_string(ok.x) + " " +
                                                      std::to_string(ok.y) + "\n"));
            platform::ReportScriptMark("blocking");
            BlockingMessageBox box;
            answer = box.Show("Text", "Caption", MB_OK);
        } else {
            CMessageBox box;
            answer = box.Show("Text", "Caption", MB_OK);
        }
        EXPECT_EQ(answer, IDOK);
        const long waited = static_cast<long>(platform::Now() - start);
        EXPECT_GE(waited, 900);
        // At most one frame a refresh (60 a second), each not yet due when
        // asked for after a rest (a busy machine leaves frames due at once).
        const long refreshes = waited * 60 / 1000 + 2;
        const long framed = platform::PacedFrames() - frames;
        EXPECT_GT(framed, 0);
        EXPECT_LE(framed, refreshes) << "over " << waited << " ms";
        EXPECT_GE(platform::FrameRests() - rests, framed - (platform::UnrestedFrames() - unrested))
            << framed << " frames over " << waited << " ms";
    }
    platform::SetFramePacing(0);
}

TEST_F(MessageBoxTest, BlockingBoxStandsTheGameStillButKeepsDrawing) {
    auto* ticker = new Ticker;
    app.AddChildAndStart(ticker);
    POINT ok = PlaceCentre(CMessageBox::kRight);
    PostClick(ok.x, ok.y);
    int presents = Presents();
    BlockingMessageBox box;
    EXPECT_EQ(box.Show("Text", "Caption", MB_OK), IDOK);
    EXPECT_EQ(ticker->updates, 0);
    EXPECT_GT(Presents(), presents);
}

TEST_F(MessageBoxTest, QuitWhileWaitingClosesTheBoxAndStaysQueuedForTheMainLoop) {
    PostQuitMessage(0);
    CMessageBox box;
    EXPECT_EQ(box.Show("Text", "Caption", MB_YESNO), IDCANCEL);
    EXPECT_TRUE(QuitPending());

    platform::ResetQueue();
    PostQuitMessage(0);
    BlockingMessageBox blocking;
    EXPECT_EQ(blocking.Show("Text", "Caption", MB_OK), IDCANCEL);
    EXPECT_TRUE(QuitPending());
}

namespace {

// What the message service's box showed, seen from inside its loop through
// a window message handed to the session road.
struct ServiceSeen {
    std::string text;
    std::string caption;
    bool blocking = false;
};
std::vector<ServiceSeen> serviceSeen;

bool AnswerCurrentBox(CAppShell*, int, intptr_t) {
    CMessageBox* box = CMessageBox::GetCurrent();
    if (!box) return false;
    ServiceSeen s;
    CString t;
    box->GetTextAnimation()->GetTextInfo()->GetText(t);
    s.text = t.c_str();
    box->GetCaptionAnimation()->GetTextInfo()->GetText(t);
    s.caption = t.c_str();
    s.blocking = dynamic_cast<BlockingMessageBox*>(box) != nullptr;
    serviceSeen.push_back(s);
    box->GetButton(CMessageBox::kRight)->Click();
    return true;
}

}  // namespace

TEST_F(MessageBoxTest, MessageServiceShowsEveryFormWithItsStringsAndItsKindOfWait) {
    textres::OverrideString(50001, "Text by id");
    textres::OverrideString(50002, "Caption by id");
    CMessageShell service(nullptr);
    ASSERT_TRUE(kernel.BootStrap(&service));
    SetSessionSender(&AnswerCurrentBox);
    CMessageManager* m = &service;

    struct Row {
        std::function<int()> call;
        const char* text;
        const char* caption;
        bool blocking;
    };
    const std::vector<Row> rows = {
        {[&] { return m->Show("Some text", "Some caption", MB_OK); }, "Some text", "Some caption", false},
        {[&] { return m->Show("Some text", 50002ul, MB_OK); }, "Some text", "Caption by id", false},
        {[&] { return m->Show(50001ul, "Some caption", MB_OK); }, "Text by id", "Some caption", false},
        {[&] { return m->Show(50001ul, 50002ul, MB_OK); }, "Text by id", "Caption by id", false},
        {[&] { return m->ShowBlocked("Some text", 50002ul, MB_OK); }, "Some text", "Caption by id", true},
        {[&] { return m->ShowBlocked(50001ul, 50002ul, MB_OK); }, "Text by id", "Caption by id", true},
        {[&] { return m->ShowBlocked("Some text", "Some caption", MB_OK); }, "Some text", "Some caption", true},
        // The engine's error command reaches the same service.
        {[&] { return CErrorCommand().Show(50001ul, 50002ul, MB_OK); }, "Text by id", "Caption by id", false},
        {[&] { return CErrorCommand().ShowBlocked("Some text", 50002ul, MB_OK); }, "Some text", "Caption by id",
         true},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("form " + std::to_string(i + 1));
        serviceSeen.clear();
        PostMessageA(frame.m_hWnd, WM_SHELL_MESSAGE, SHELLMSG_STATUS_TEXT, 0);
        EXPECT_EQ(rows[i].call(), IDOK);
        ASSERT_EQ(serviceSeen.size(), 1u);
        EXPECT_EQ(serviceSeen[0].text, rows[i].text);
        EXPECT_EQ(serviceSeen[0].caption, rows[i].caption);
        EXPECT_EQ(serviceSeen[0].blocking, rows[i].blocking);
    }
    textres::RestoreStrings();
}

TEST_F(MessageBoxTest, WithoutAnApplicationShellTheTextLibraryBoxAnswers) {
    CShellManager().SetAppShell(nullptr);
    std::vector<UINT> types;
    platform::SetMessageBoxHandler([&](const char*, const char*, UINT type) {
        types.push_back(type);
        return IDNO;
    });
    CMessageBox box;
    EXPECT_EQ(box.Show("Text", "Caption", MB_YESNO), IDNO);
    platform::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(types, std::vector<UINT>{MB_YESNO});
    EXPECT_EQ(app.GetChildCount(), 0);
    CShellManager().SetAppShell(&app);
}

// The platform box keeps the program's button meanings: the answer is always
// one of the type's own buttons.
TEST_F(MessageBoxTest, WithoutAnApplicationShellAnswersAreTheTypesOwnButtons) {
    struct Case {
        unsigned long type;
        int platformAnswer;
        UINT shownType;
        int result;
    };
    const Case cases[] = {
        {6, IDOK, MB_OK, IDCANCEL},                     // Cancel only: its one button is Cancel
        {6 | 0x30, IDOK, MB_OK | 0x30, IDCANCEL},       // icon flags pass through
        {9, IDYES, MB_YESNOCANCEL, IDYES},
        {9, IDNO, MB_YESNOCANCEL, IDRETRY},             // No stands for Retry
        {9, IDCANCEL, MB_YESNOCANCEL, IDCANCEL},
        {9, IDOK, MB_YESNOCANCEL, IDCANCEL},            // anything else: the right-hand button
        {MB_YESNO, IDCANCEL, MB_YESNO, IDNO},
        {MB_OKCANCEL, IDOK, MB_OKCANCEL, IDOK},
        {MB_ABORTRETRYIGNORE, IDABORT, MB_OK, IDOK},    // no buttons of the program's: OK
    };
    CShellManager().SetAppShell(nullptr);
    for (const Case& c : cases) {
        std::vector<UINT> types;
        platform::SetMessageBoxHandler([&](const char*, const char*, UINT type) {
            types.push_back(type);
            return c.platformAnswer;
        });
        CMessageBox box;
        EXPECT_EQ(box.Show("Text", "Caption", c.type), c.result) << "type " << c.type;
        EXPECT_EQ(types, std::vector<UINT>{c.shownType}) << "type " << c.type;
    }
    platform::SetMessageBoxHandler(nullptr);
    CShellManager().SetAppShell(&app);
}

namespace {

platform::FrameBuffer drawnBox;

bool SnapshotAndAnswer(CAppShell*, int, intptr_t) {
    CMessageBox* box = CMessageBox::GetCurrent();
    if (!box) return false;
    drawnBox = *GetDisplay()->GetRenderer()->GetFrameBuffer();
    box->GetButton(CMessageBox::kRight)->Click();
    return true;
}

// Pixels of the rectangle that differ between the picture and a reference
// whose top-left corner lies at (rx, ry) of the rectangle's top-left.
int Differing(const platform::FrameBuffer& picture, const RECT& r, const platform::FrameBuffer& reference, int rx,
              int ry) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += (picture.GetPixel(x, y) | 0xFF000000u) !=
                 (reference.GetPixel(x - r.left + rx, y - r.top + ry) | 0xFF000000u);
    return n;
}

}  // namespace

TEST_F(MessageBoxTest, DrawnBoxShowsItsCaptionTextAndButtonLabels) {
    SetSessionSender(&SnapshotAndAnswer);
    PostMessageA(frame.m_hWnd, WM_SHELL_MESSAGE, SHELLMSG_STATUS_TEXT, 0);
    BlockingMessageBox box;
    ASSERT_EQ(box.Show("The course could not be loaded.", "Error", MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(drawnBox.Width(), 800);

    platform::FrameBuffer panel, button;
    ASSERT_TRUE(imageres::LoadBitmap(nullptr, CMessageBox::kPictureBitmap, &panel));
    ASSERT_TRUE(imageres::LoadBitmap(nullptr, CMessageBox::kButtonUpBitmap, &button));

    // Caption and text: the plain picture would show nothing there.
    RECT caption{217, 210, 582, 233};
    RECT text{217, 242, 582, 368};
    EXPECT_GT(Differing(drawnBox, caption, panel, 7, 0), 20);
    EXPECT_GT(Differing(drawnBox, text, panel, 7, 32), 20);
    // The middle and right buttons carry their labels over the button picture.
    RECT middle{425, 364, 500, 383};
    RECT right{508, 364, 583, 383};
    EXPECT_GT(Differing(drawnBox, middle, button, 0, 0), 10);
    EXPECT_GT(Differing(drawnBox, right, button, 0, 0), 10);
    // The labels differ from each other ("OK", "Cancel").
    EXPECT_GT(Differing(drawnBox, middle, drawnBox, right.left, right.top), 10);
    // No left button: the plain picture shows through.
    RECT left{342, 364, 417, 383};
    EXPECT_EQ(Differing(drawnBox, left, panel, 132, 154), 0);
}

namespace {

// The application shell ends while a box waits (the display was lost while
// the window was away): reached from inside the box's loop.
bool EndApplication(CAppShell* shell, int, intptr_t) {
    shell->End();
    return true;
}

}  // namespace

TEST_F(MessageBoxTest, ApplicationEndWhileABoxWaitsLeavesTheBoxToItsCaller) {
    auto* screen = new CShell;
    app.AddChildAndStart(screen);
    SetSessionSender(&EndApplication);
    for (bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking box" : "box");
        platform::ResetQueue();
        frame.SetAppShell(&app);
        PostMessageA(frame.m_hWnd, WM_SHELL_MESSAGE, SHELLMSG_STATUS_TEXT, 0);
        CMessageBox plain;
        BlockingMessageBox still;
        CMessageBox& box = blocking ? still : plain;
        // The box is the caller's (an automatic object here): the end of the
        // tree ends it and takes it out without deleting it; the quit that
        // the end posts closes it as cancelled.
        EXPECT_EQ(box.Show("Text", "Caption", MB_OK), IDCANCEL);
        EXPECT_EQ(box.GetState(), -1);
        EXPECT_EQ(app.GetChildCount(), 0);
        EXPECT_EQ(CShellManager().GetModalCount(), 0);
        EXPECT_TRUE(QuitPending());
    }
}

TEST_F(MessageBoxTest, ApplicationEndDuringAGameWhileABoxWaitsLeavesTheBoxToItsCaller) {
    // The session's clean-up at the end empties the tree: the caller's box
    // must be out of it first, never deleted with the other children.
    SetSessionSender(&EndApplication);
    for (bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking box" : "box");
        platform::ResetQueue();
        frame.SetAppShell(&app);
        ASSERT_NE(app.CreateSession(), nullptr);
        PostMessageA(frame.m_hWnd, WM_SHELL_MESSAGE, SHELLMSG_STATUS_TEXT, 0);
        CMessageBox plain;
        BlockingMessageBox still;
        CMessageBox& box = blocking ? still : plain;
        EXPECT_EQ(box.Show("Text", "Caption", MB_OK), IDCANCEL);
        EXPECT_EQ(box.GetState(), -1);
        EXPECT_EQ(app.GetSession(), nullptr);
        EXPECT_EQ(app.GetChildCount(), 0);
        EXPECT_EQ(CShellManager().GetModalCount(), 0);
    }
}
