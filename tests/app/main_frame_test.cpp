/*
 * Drives the real main window with Windows messages and checks which shell receives them and in
 * which coordinates. Input sent to the window ends in the log of the application shell or of the
 * top modal, and each test compares those logs with what it sent. Other tests follow the window
 * rectangle into the desk record and the shell, pass shell messages from outside on to a recording
 * session sender, and cover creation, closing, activation and shutdown. The fixture's frame, shell
 * and modal are shared by the helpers, so a test that reuses them must clear their logs itself.
 */
#include <cstdint>
#include <vector>

#include "app/KeyTable.h"
#include "platform/framebuffer.h"
#include "tests/app/main_frame_fixture.h"

namespace {

// Packs a key message's lParam: flags and scan code in the high word, repeat count in the low
// word. KeyParam(0x1E) is 0x001E0001. The flags are widened to unsigned first, because 0xC01E
// shifted by 16 does not fit a signed int.
LPARAM KeyParam(WORD flags, WORD repeat = 1) { return static_cast<LPARAM>((static_cast<uint32_t>(flags) << 16) | repeat); }

// The casts keep the low 16 bits, so -5 travels as 0xFFFB and must be read back as a signed value.
LPARAM Client(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

enum class Goes { Nowhere, AppShell, Modal };

// One message and its expected receiver. recordMessage is the message number the shell should see,
// which can differ from the one sent; it is not looked at when the key goes nowhere.
struct KeyCase {
    const char* name;
    UINT message;
    WPARAM key;
    LPARAM lParam;
    bool modal;
    Goes goes;
    uint32_t recordMessage;
};

// Bit 13 of the high word, which is bit 29 of lParam: Alt is held down.
constexpr WORD kAltDown = 0x2000;

// Without a modal, system keys are left out except for the first press of Alt; under a modal they
// arrive as the plain messages 256 to 258. F10, F12 and keys in menu mode go nowhere in either
// case. The held Alt row differs from the first press by the previous-state bit 0x4000 and a
// repeat count of 2.
const KeyCase kKeyCases[] = {
    {"normal key down", WM_KEYDOWN, 'A', KeyParam(0x1E), false, Goes::AppShell, 256},
    {"key up", WM_KEYUP, 'A', KeyParam(0xC01E), false, Goes::AppShell, 257},
    {"character", WM_CHAR, 'a', KeyParam(0x1E), false, Goes::AppShell, 258},
    {"F10 dropped", WM_KEYDOWN, VK_F10, KeyParam(0x44), false, Goes::Nowhere, 0},
    {"F12 dropped", WM_KEYDOWN, VK_F12, KeyParam(0x58), false, Goes::Nowhere, 0},
    {"F12 dropped under a modal", WM_KEYDOWN, VK_F12, KeyParam(0x58), true, Goes::Nowhere, 0},
    {"key down goes to the modal", WM_KEYDOWN, VK_RETURN, KeyParam(0x1C), true, Goes::Modal, 256},
    {"system key without modal", WM_SYSKEYDOWN, 'X', KeyParam(kAltDown), false, Goes::Nowhere, 0},
    {"system key under a modal", WM_SYSKEYDOWN, 'X', KeyParam(kAltDown), true, Goes::Modal, 256},
    {"system F10 dropped under a modal", WM_SYSKEYDOWN, VK_F10, KeyParam(0), true, Goes::Nowhere, 0},
    {"system F4 without modal", WM_SYSKEYDOWN, VK_F4, KeyParam(kAltDown), false, Goes::Nowhere, 0},
    {"first Alt press", WM_SYSKEYDOWN, VK_MENU, KeyParam(kAltDown, 1), false, Goes::AppShell, 256},
    {"Alt held (repeat 2)", WM_SYSKEYDOWN, VK_MENU, KeyParam(kAltDown | 0x4000, 2), false, Goes::Nowhere, 0},
    {"system key up without modal", WM_SYSKEYUP, VK_MENU, KeyParam(0xC000), false, Goes::Nowhere, 0},
    {"system key up under a modal", WM_SYSKEYUP, VK_MENU, KeyParam(0xC000), true, Goes::Modal, 257},
    {"system character without modal", WM_SYSCHAR, 'x', KeyParam(kAltDown), false, Goes::Nowhere, 0},
    {"system character under a modal", WM_SYSCHAR, 'x', KeyParam(kAltDown), true, Goes::Modal, 258},
    {"menu-mode key down", WM_KEYDOWN, 'A', KeyParam(KF_MENUMODE), false, Goes::Nowhere, 0},
    {"menu-mode first Alt", WM_SYSKEYDOWN, VK_MENU, KeyParam(KF_MENUMODE | kAltDown), false, Goes::Nowhere, 0},
    {"menu-mode key under a modal", WM_SYSKEYDOWN, 'X', KeyParam(KF_MENUMODE | kAltDown), true, Goes::Nowhere, 0},
};

TEST_F(MainFrameTest, KeyMessagesFollowTheKeyTable) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // The rows share both shells, so old records and the previous row's modal are removed
        // first, or they would count towards this row.
        shell.log = ShellLog{};
        modal.log = ShellLog{};
        CShellManager::ResetAll();
        if (c.modal) OpenModal();
        Send(c.message, c.key, c.lParam);
        std::vector<KeySeen> none;
        const std::vector<KeySeen>& toApp = shell.log.keys;
        const std::vector<KeySeen>& toModal = modal.log.keys;
        switch (c.goes) {
            case Goes::Nowhere:
                EXPECT_TRUE(toApp.empty());
                EXPECT_TRUE(toModal.empty());
                break;
            case Goes::AppShell:
            case Goes::Modal: {
                const std::vector<KeySeen>& got = c.goes == Goes::AppShell ? toApp : toModal;
                const std::vector<KeySeen>& other = c.goes == Goes::AppShell ? toModal : toApp;
                // The size is asserted because the lines below read got[0]. A failure here ends
                // the whole test, not just this row.
                ASSERT_EQ(1u, got.size());
                EXPECT_TRUE(other.empty());
                EXPECT_EQ(c.recordMessage, got[0].message);
                // The record keeps the entire high word, scan code included: a key up sent with
                // 0xC01E must arrive with 0xC01E.
                EXPECT_EQ(static_cast<uint32_t>(HIWORD(static_cast<uintptr_t>(c.lParam))), got[0].flags);
                EXPECT_EQ(static_cast<uint32_t>(c.key), got[0].key);
                break;
            }
        }
    }
}

TEST_F(MainFrameTest, KeysReachTheShellsWhilePausedButNotWithoutAnAppShell) {
    // A pause stops the mouse, as a later test shows, but must not stop the keys.
    shell.SetPause(1);
    Send(WM_KEYDOWN, 'A', KeyParam(0x1E));
    EXPECT_EQ(1u, shell.log.keys.size());
    shell.SetPause(0);

    frame.ShutdownMainWindow();
    Send(WM_KEYDOWN, 'B', KeyParam(0x30));
    Send(WM_SYSKEYDOWN, VK_MENU, KeyParam(kAltDown));
    // The count is still 1 from the key sent during the pause, so neither key after the shutdown
    // arrived.
    EXPECT_EQ(1u, shell.log.keys.size());
}

TEST_F(MainFrameTest, ShutdownClosesTheOpenFonts) {
    int width = 0, height = 0;
    // Measuring text opens a font as a side effect, which gives the shutdown something to close.
    if (!platform::MeasureText("Brakmoor", -1, platform::FontSpec{}, &width, &height))
        GTEST_SKIP() << "no font to open on this machine";
    ASSERT_GT(platform::OpenFontCount(), 0u);
    frame.ShutdownMainWindow();
    EXPECT_EQ(0u, platform::OpenFontCount());
    // A shutdown does not end font use for good; the next measurement opens the font afresh.
    EXPECT_TRUE(platform::MeasureText("Brakmoor", -1, platform::FontSpec{}, &width, &height)) << "opened again";
}

// ---- Mouse -----------------------------------------------------------------------

TEST_F(MainFrameTest, MouseGoesToTheAppShellInScreenCoordinates) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, Client(30, 40));
    Send(WM_RBUTTONDBLCLK, MK_RBUTTON, Client(-5, 7));
    ASSERT_EQ(2u, shell.log.mice.size());
    EXPECT_EQ(static_cast<uint32_t>(WM_LBUTTONDOWN), shell.log.mice[0].message);
    EXPECT_EQ(MK_LBUTTON | MK_SHIFT, shell.log.mice[0].flags);
    EXPECT_EQ(0, shell.log.mice[0].wheelDelta);
    EXPECT_EQ((POINT{30, 40}), shell.log.mice[0].point);
    EXPECT_EQ(static_cast<uint32_t>(WM_RBUTTONDBLCLK), shell.log.mice[1].message);
    EXPECT_EQ((POINT{-5, 7}), shell.log.mice[1].point);

    // Client points become screen points when the window is not at the origin.
    RECT r;
    GetWindowRect(hwnd, &r);
    MoveWindow(hwnd, 10, 20, r.right - r.left, r.bottom - r.top, TRUE);
    Send(WM_MOUSEMOVE, 0, Client(30, 40));
    ASSERT_EQ(3u, shell.log.mice.size());
    // The window now stands at (10, 20), so client (30, 40) becomes 30 + 10 = 40 and 40 + 20 = 60.
    EXPECT_EQ((POINT{40, 60}), shell.log.mice[2].point);

    // The wheel message already carries a screen point.
    Send(WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<WORD>(-120)) << 16) | MK_CONTROL, Client(300, 200));
    ASSERT_EQ(4u, shell.log.mice.size());
    EXPECT_EQ(static_cast<uint32_t>(WM_MOUSEWHEEL), shell.log.mice[3].message);
    EXPECT_EQ(-120, shell.log.mice[3].wheelDelta);
    EXPECT_EQ(MK_CONTROL, shell.log.mice[3].flags);
    // The window is still at (10, 20), so adding its origin here as well would wrongly give (310,
    // 220).
    EXPECT_EQ((POINT{300, 200}), shell.log.mice[3].point);
}

TEST_F(MainFrameTest, MouseGoesOnlyToTheTopModalInItsParentsCoordinates) {
    OpenModal();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Client(400, 300));
    Send(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, Client(60, 70));
    EXPECT_TRUE(shell.log.mice.empty());
    ASSERT_EQ(2u, modal.log.mice.size());
    // The parent's corner (50, 60) is taken off, not the modal's own (100, 100): 400 - 50 = 350
    // and 300 - 60 = 240. The wheel's screen point (60, 70) becomes (10, 10) the same way.
    EXPECT_EQ((POINT{350, 240}), modal.log.mice[0].point);
    EXPECT_EQ((POINT{10, 10}), modal.log.mice[1].point);

    // Once the modal is gone the application shell has the mouse again.
    CShellManager().RemoveModal(&modal);
    Send(WM_LBUTTONUP, 0, Client(400, 300));
    ASSERT_EQ(1u, shell.log.mice.size());
    EXPECT_EQ((POINT{400, 300}), shell.log.mice[0].point);
}

TEST_F(MainFrameTest, MouseAndCursorQueriesStopWhilePaused) {
    // With a modal open, the test covers both possible receivers during the pause.
    OpenModal();
    shell.SetPause(1);
    SetCursorPos(120, 130);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, Client(400, 300));
    Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_TRUE(modal.log.mice.empty());
    EXPECT_TRUE(modal.log.cursors.empty());
    EXPECT_TRUE(shell.log.mice.empty());
}

TEST_F(MainFrameTest, SetCursorAsksTheModalAnywhereAndTheAppShellOnlyInTheClientArea) {
    SetCursorPos(120, 130);
    const WPARAM self = reinterpret_cast<WPARAM>(hwnd);
    constexpr WORD kCaption = 2;

    EXPECT_EQ(TRUE, Send(WM_SETCURSOR, self, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
    ASSERT_EQ(1u, shell.log.cursors.size());
    EXPECT_EQ(static_cast<uint32_t>(WM_LBUTTONDOWN), shell.log.cursors[0].message);
    // WM_SETCURSOR carries no position, so the point has to come from the cursor set at the top of
    // the test.
    EXPECT_EQ((POINT{120, 130}), shell.log.cursors[0].point);

    Send(WM_SETCURSOR, self, MAKELPARAM(kCaption, WM_MOUSEMOVE));
    Send(WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));  // another window's query
    EXPECT_EQ(1u, shell.log.cursors.size());

    OpenModal();
    Send(WM_SETCURSOR, self, MAKELPARAM(kCaption, WM_MOUSEMOVE));
    ASSERT_EQ(1u, modal.log.cursors.size());
    // The cursor at (120, 130) less the parent's corner (50, 60) is (70, 70). The caption hit that
    // the application shell was spared does reach the modal.
    EXPECT_EQ((POINT{70, 70}), modal.log.cursors[0].point);
    EXPECT_EQ(1u, shell.log.cursors.size());
}

TEST_F(MainFrameTest, MouseButtonsComeFromTheButtonState) {
    EXPECT_EQ(0u, frame.GetMouseButtons());
    platform::PostInput(WM_LBUTTONDOWN, MK_LBUTTON, Client(1, 1));
    platform::PostInput(WM_MBUTTONDOWN, MK_MBUTTON, Client(1, 1));
    Pump();
    // Both buttons were pressed and neither was released, so their bits are combined.
    EXPECT_EQ(MK_LBUTTON | MK_MBUTTON, frame.GetMouseButtons());
}

// ---- Moves and sizes -------------------------------------------------------------

TEST_F(MainFrameTest, FullScreenMovesAndSizesLeaveTheRecordAndTheShellAlone) {
    ASSERT_TRUE(frame.GetDisplayObject().IsFullScreenMode());
    MoveWindow(hwnd, 10, 20, 640, 480, TRUE);
    // The record is still the empty rectangle it started with, since full-screen moves are not
    // stored.
    EXPECT_EQ((RECT{0, 0, 0, 0}), frame.GetDeskPos().GetDeskRect());
    EXPECT_EQ((RECT{0, 0, 800, 600}), *shell.GetRect());
}

TEST_F(MainFrameTest, WindowedMovesAndSizesFollowTheWindow) {
    frame.GetDisplayObject().SetFullScreen(false);
    RECT window;
    ASSERT_TRUE(GetWindowRect(hwnd, &window));

    // Minimised: the record takes the window rectangle, the shell keeps its size.
    Send(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(window, frame.GetDeskPos().GetDeskRect());
    EXPECT_EQ((RECT{0, 0, 800, 600}), *shell.GetRect());

    MoveWindow(hwnd, 10, 20, 640, 480, TRUE);
    // MoveWindow takes a size but the record holds edges: 10 + 640 = 650 and 20 + 480 = 500.
    EXPECT_EQ((RECT{10, 20, 650, 500}), frame.GetDeskPos().GetDeskRect());
    EXPECT_EQ((RECT{10, 20, 650, 500}), *shell.GetRect());

    // Without an application shell only the record moves.
    frame.ShutdownMainWindow();
    MoveWindow(hwnd, 5, 6, 100, 100, TRUE);
    EXPECT_EQ((RECT{5, 6, 105, 106}), frame.GetDeskPos().GetDeskRect());
    // The shell keeps its last rectangle because the frame let go of it at shutdown.
    EXPECT_EQ((RECT{10, 20, 650, 500}), *shell.GetRect());
}

// ---- Shell messages from outside ---------------------------------------------------

struct SentToSession {
    int id;
    intptr_t param;
};
// At file scope because RecordSession is a plain function and has no object to write to. It
// outlives each test, so the tests that use it clear it first.
std::vector<SentToSession> sessionLog;

bool RecordSession(CAppShell*, int id, intptr_t param) {
    sessionLog.push_back({id, param});
    return true;
}

TEST_F(MainFrameTest, ShellMessageFromOutsideReachesTheSession) {
    sessionLog.clear();
    SetSessionSender(&RecordSession);
    // The window returns the sender's result, so 1 means the message was delivered and 0 that it
    // was refused.
    EXPECT_EQ(1, Send(WM_SHELL_MESSAGE, SHELLMSG_MENU_REQUEST, -1));
    ASSERT_EQ(1u, sessionLog.size());
    EXPECT_EQ(SHELLMSG_MENU_REQUEST, sessionLog[0].id);
    EXPECT_EQ(-1, sessionLog[0].param);

    EXPECT_EQ(0, Send(WM_SHELL_MESSAGE, kIgnoredShellMessage, 5));
    EXPECT_EQ(1u, sessionLog.size());

    frame.ShutdownMainWindow();
    EXPECT_EQ(0, Send(WM_SHELL_MESSAGE, SHELLMSG_MENU_REQUEST, -1));
    EXPECT_EQ(1u, sessionLog.size());
}

TEST_F(MainFrameTest, PacketMessageFromOutsideIsRefusedWithoutTouchingItsPointer) {
    sessionLog.clear();
    SetSessionSender(&RecordSession);
    // Values that are no object: dereferencing or deleting them fails under the sanitizers.
    const LPARAM bogus[] = {1, static_cast<LPARAM>(0xDEADBEEF), -16};
    // The third id has bit 32 set above SHELLMSG_PACKET. It differs as a 64-bit value but becomes
    // the packet id once cut to 32 bits, so a comparison made before the cut would let it through.
    const WPARAM ids[] = {SHELLMSG_PACKET, SHELLMSG_NETWORK_PACKET,
                          (static_cast<WPARAM>(1) << 32) | SHELLMSG_PACKET};
    for (WPARAM id : ids) {
        for (LPARAM p : bogus) {
            EXPECT_EQ(0, Send(WM_SHELL_MESSAGE, id, p));
            // The same message is also posted, so that the path through the queue is covered when
            // Pump runs.
            PostMessageA(hwnd, WM_SHELL_MESSAGE, id, p);
        }
    }
    Pump();
    EXPECT_TRUE(sessionLog.empty());
    EXPECT_TRUE(shell.log.messages.empty());
    EXPECT_TRUE(frame.IsWindowValid());
}

// ---- Life cycle ---------------------------------------------------------------------

TEST_F(MainFrameTest, CreationPlacesTheAppShellAndStartsTheTimer) {
    EXPECT_EQ((RECT{0, 0, 800, 600}), *shell.GetRect());
    EXPECT_EQ(-1, shell.GetResult());
    EXPECT_EQ(129u, frame.GetHelpId());
    EXPECT_TRUE(frame.GetDeskPos().tooltipsOn);
    EXPECT_TRUE(frame.GetDeskPos().toolbarAutoCollapse);
    EXPECT_TRUE(frame.GetDeskPos().WasMaximized());
    EXPECT_FALSE(frame.GetDeskPos().AllowSave());
    EXPECT_EQ(&frame.GetDisplayObject(), GetDisplay());

    platform::AdvanceClock(CMainFrame::kTimerPeriodMs);
    MSG msg;
    // One full period has passed, so the timer message is due. PM_NOREMOVE leaves it in the queue,
    // which TearDown empties.
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(CMainFrame::kTimerId, msg.wParam);
}

// Does without the fixture, whose SetUp would give the frame an application shell.
TEST(MainFrameCreation, FailsWithoutAnAppShell) {
    platform::ForceHeadless(true);
    platform::ResetQueue();
    CMainFrame frame;
    EXPECT_FALSE(frame.CreateMainWindow(nullptr, 129));
    EXPECT_FALSE(frame.IsWindowValid());
    platform::ResetQueue();
}

TEST_F(MainFrameTest, CloseIsIgnoredAndShutdownPostsQuit) {
    MSG msg;
    Send(WM_CLOSE, 0, 0);
    EXPECT_TRUE(frame.IsWindowValid());
    // Nothing may be queued yet, so the WM_QUIT found further down comes from the shutdown.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));

    frame.ShutdownMainWindow();
    EXPECT_EQ(nullptr, frame.GetAppShell());
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

TEST_F(MainFrameTest, ActivationFollowsTheApplicationState) {
    platform::SetWindowActive(hwnd, false);
    // The change of activation arrives through the queue, so IsActive is read after a pump.
    Pump();
    EXPECT_FALSE(frame.IsActive());
    platform::SetWindowActive(hwnd, true);
    Pump();
    EXPECT_TRUE(frame.IsActive());
}

TEST_F(MainFrameTest, MenuLoopPausesTheAppShell) {
    Send(WM_ENTERMENULOOP, 0, 0);
    EXPECT_EQ(1, shell.GetPauseCount());
    Send(WM_EXITMENULOOP, 0, 0);
    EXPECT_EQ(0, shell.GetPauseCount());
}

}  // namespace
