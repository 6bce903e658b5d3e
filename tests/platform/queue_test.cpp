// The message queue, window timers, the message hook, key state and the input script.
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

#include <csignal>

#include <string>
#include <vector>

#include "platform/mfc_app.h"
#include "platform/mfc_collections.h"
#include "platform/platform.h"

namespace {

class RecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> seen;
};

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        platform::SetFixedStep(10);
        ASSERT_TRUE(wnd.CreatePlatformWindow("test", 320, 200, false));
    }
    void TearDown() override {
        wnd.DestroyWindow();
        platform::ResetQueue();
        platform::SetFixedStep(0);
    }
    std::vector<UINT> Drain() {
        std::vector<UINT> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            out.push_back(m.message);
            if (m.message == WM_QUIT) break;
        }
        return out;
    }
    RecordingWnd wnd;
};

TEST_F(QueueTest, PostedMessagesComeInOrderAndFiltersSkipOthers) {
    PostMessageA(wnd.m_hWnd, WM_USER + 1, 0, 0);
    PostMessageA(wnd.m_hWnd, WM_KEYDOWN, 'A', 0);
    PostMessageA(wnd.m_hWnd, WM_USER + 2, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(WM_KEYDOWN, m.message);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ((std::vector<UINT>{WM_USER + 1, WM_USER + 2}), Drain());
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndGetMessageReturnsFalse) {
    PostQuitMessage(3);
    PostMessageA(wnd.m_hWnd, WM_USER, 0, 0);
    MSG m;
    EXPECT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(WM_USER, m.message);
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(WM_QUIT, m.message);
    EXPECT_EQ(3u, m.wParam);
}

TEST_F(QueueTest, TimerFiresWhenDueAndGetMessageWaitsForItOnAFixedClock) {
    SetTimer(wnd.m_hWnd, 7, 100, nullptr);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "not due yet";
    DWORD start = platform::Now();
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(WM_TIMER, m.message);
    EXPECT_EQ(7u, m.wParam);
    EXPECT_EQ(start + 100, platform::Now());
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "fires once per interval";
    EXPECT_TRUE(KillTimer(wnd.m_hWnd, 7));
    EXPECT_FALSE(KillTimer(wnd.m_hWnd, 7));
}

TEST_F(QueueTest, DestroyedWindowLeavesNoTimersOrMessagesBehind) {
    RecordingWnd other;
    ASSERT_TRUE(other.CreatePlatformWindow("other", 100, 100, false));
    HWND gone = other.m_hWnd;
    SetTimer(gone, 5, 10, nullptr);
    PostMessageA(gone, WM_USER, 0, 0);
    PostMessageA(wnd.m_hWnd, WM_USER + 1, 0, 0);
    SetCapture(gone);
    other.DestroyWindow();
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_FALSE(KillTimer(gone, 5)) << "the timer went with the window";
    platform::AdvanceClock(50);
    std::vector<HWND> targets;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) targets.push_back(m.hwnd);
    EXPECT_EQ((std::vector<HWND>{wnd.m_hWnd}), targets);
}

TEST_F(QueueTest, StopSignalReactivatesAnInactiveWindowBeforeTheQuit) {
    platform::InstallStopSignals();
    platform::SetWindowActive(wnd.m_hWnd, false);
    Drain();
    raise(SIGTERM);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(WM_ACTIVATEAPP, m.message);
    EXPECT_EQ(static_cast<WPARAM>(TRUE), m.wParam);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(WM_ACTIVATE, m.message);
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0)) << "then the quit message";
}

TEST_F(QueueTest, DispatchReachesTheWindowAndTranslateMakesCharacters) {
    PostMessageA(wnd.m_hWnd, WM_KEYDOWN, 'Q', 0);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_TRUE(TranslateMessage(&m));
    DispatchMessageA(&m);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(WM_CHAR, m.message);
    EXPECT_EQ(static_cast<WPARAM>('q'), m.wParam);
    DispatchMessageA(&m);
    EXPECT_EQ((std::vector<UINT>{WM_CREATE, WM_KEYDOWN, WM_CHAR}), wnd.seen);
}

TEST_F(QueueTest, ControlWithALetterMakesItsControlCharacter) {
    struct {
        int key;
        WPARAM ch;
    } cases[] = {{'C', 3}, {'V', 22}, {'X', 24}, {'A', 1}, {'Z', 26}};
    PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_CONTROL, 0);
    Drain();
    for (const auto& c : cases) {
        PostMessageA(wnd.m_hWnd, WM_KEYDOWN, c.key, 0);
        MSG m;
        ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
        EXPECT_TRUE(TranslateMessage(&m));
        ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
        EXPECT_EQ(WM_CHAR, m.message);
        EXPECT_EQ(c.ch, m.wParam) << "key " << static_cast<char>(c.key);
    }
    PostMessageA(wnd.m_hWnd, WM_KEYUP, VK_CONTROL, 0);
    Drain();
    PostMessageA(wnd.m_hWnd, WM_KEYDOWN, 'C', 0);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_TRUE(TranslateMessage(&m));
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(static_cast<WPARAM>('c'), m.wParam) << "released: a letter again";
}

TEST_F(QueueTest, KeyStateFollowsRemovedKeyMessages) {
    PostMessageA(wnd.m_hWnd, WM_SYSKEYDOWN, VK_MENU, 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0) << "state changes when the message is taken";
    Drain();
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    PostMessageA(wnd.m_hWnd, WM_SYSKEYUP, VK_MENU, 0);
    Drain();
    EXPECT_GE(GetKeyState(VK_MENU), 0);
}

std::vector<std::pair<UINT, UINT>>* hookSeen = nullptr;
HHOOK testHook = nullptr;

LRESULT TestHook(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    hookSeen->push_back({m->message, static_cast<UINT>(wParam)});
    return CallNextHookEx(testHook, code, wParam, lParam);
}

TEST_F(QueueTest, HookSeesPeekedAndRemovedMessages) {
    std::vector<std::pair<UINT, UINT>> seen;
    hookSeen = &seen;
    testHook = SetWindowsHookExA(WH_GETMESSAGE, TestHook, nullptr, GetCurrentThreadId());
    PostMessageA(wnd.m_hWnd, WM_USER, 0, 0);
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ((std::vector<std::pair<UINT, UINT>>{{WM_USER, PM_NOREMOVE}, {WM_USER, PM_REMOVE}}), seen);
    EXPECT_TRUE(UnhookWindowsHookEx(testHook));
    hookSeen = nullptr;
}

TEST_F(QueueTest, InputScriptPlaysTimedEventsAsMessages) {
    // Script times are on the program clock, which has run since the process started.
    auto at = [](DWORD ms) { return std::to_string(platform::Now() + ms); };
    ASSERT_TRUE(platform::LoadInputScriptText(
        "# a click, a key and a box answer\n" +
        at(20) + " click 12 34\n" +
        at(10) + " key ESCAPE\n" +
        at(30) + " msgbox no\n"));
    EXPECT_TRUE(Drain().empty()) << "nothing before its time";
    platform::AdvanceClock(10);
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}), Drain());
    platform::AdvanceClock(10);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_MOUSEMOVE, m.message);
    EXPECT_EQ(12, GET_X_LPARAM(m.lParam));
    EXPECT_EQ(34, GET_Y_LPARAM(m.lParam));
    EXPECT_EQ((std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}), Drain());
    platform::AdvanceClock(10);
    Drain();
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "text", "caption", MB_YESNO));
    EXPECT_EQ(IDYES, MessageBoxA(nullptr, "text", "caption", MB_YESNO)) << "headless default: first button";
}

TEST_F(QueueTest, InputScriptWaitHoldsLaterLinesUntilTheMarkAndTimesThemFromIt) {
    auto at = [](DWORD ms) { return std::to_string(platform::Now() + ms); };
    ASSERT_TRUE(platform::LoadInputScriptText(at(10) + " wait state 119\n10 key ESCAPE\n"));
    platform::ReportScriptMark("state 102");
    platform::AdvanceClock(50);
    EXPECT_TRUE(Drain().empty()) << "held: another mark";
    platform::ReportScriptMark("state 119");
    EXPECT_TRUE(Drain().empty()) << "the key is 10 ms after the mark, not at once";
    platform::AdvanceClock(9);
    EXPECT_TRUE(Drain().empty());
    platform::AdvanceClock(1);
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}), Drain());

    // Alternatives: either mark lets the script go on. A wait comes after the
    // lines before it, whatever their times.
    ASSERT_TRUE(platform::LoadInputScriptText(at(0) + " key TAB\n" + at(0) + " wait ready 1 | state 132\n0 key ESCAPE\n" +
                                              "0 wait never\n"));
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}), Drain()) << "the tab before the first wait";
    platform::ReportScriptMark("state 13");
    EXPECT_TRUE(Drain().empty()) << "a prefix of a mark is not the mark";
    platform::ReportScriptMark("state 132");
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}), Drain());
}

TEST_F(QueueTest, InputScriptWaitOnAFileHoldsUntilTheFileExists) {
    testing_support::TempDir dir;
    const std::string path = dir.File("go");
    auto at = [](DWORD ms) { return std::to_string(platform::Now() + ms); };
    ASSERT_TRUE(platform::LoadInputScriptText(at(0) + " wait file " + path + "\n0 key ESCAPE\n"));
    platform::AdvanceClock(50);
    EXPECT_TRUE(Drain().empty()) << "held: no file yet";
    platform::ReportScriptMark("file " + dir.File("other"));
    testing_support::WriteFile(dir.File("other"), "x");
    platform::AdvanceClock(50);
    EXPECT_TRUE(Drain().empty()) << "another file does not release it";
    testing_support::WriteFile(path, "x");
    platform::AdvanceClock(1);
    EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}), Drain());
}

// skipif drops the lines up to the next wait once one of its marks came;
// onlyif, its mirror, drops them until one came.
TEST_F(QueueTest, InputScriptSkipIfAndOnlyIfDecideOnTheirBlock) {
    const struct {
        const char* verb;
        bool firstRuns;                    // before the mark: the first block's tab
        std::vector<WPARAM> afterTheMark;  // the keys of the second and last blocks
    } cases[] = {
        {"skipif", true, {VK_ESCAPE}},
        {"onlyif", false, {VK_RETURN, VK_ESCAPE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        auto at = [](DWORD ms) { return std::to_string(platform::Now() + ms); };
        const std::string verb = c.verb;
        ASSERT_TRUE(platform::LoadInputScriptText(at(0) + " " + verb + " done | other\n" + at(0) + " key TAB\n" +
                                                  at(0) + " wait go\n0 " + verb +
                                                  " done\n0 key RETURN\n0 wait go\n0 key ESCAPE\n"));
        EXPECT_EQ(Drain().empty(), !c.firstRuns) << "before the mark";
        platform::ReportScriptMark("done");
        platform::ReportScriptMark("go");
        MSG m;
        std::vector<WPARAM> keys;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (m.message == WM_KEYDOWN) keys.push_back(m.wParam);
        EXPECT_EQ(c.afterTheMark, keys) << "after the mark";
        platform::ResetQueue();
    }
}

TEST_F(QueueTest, InputScriptMouseFlagsFollowHeldButtonsAndKeys) {
    // A drag with shift held: moves between down and up carry MK_LBUTTON, as
    // the window's drag code expects.
    ASSERT_TRUE(platform::LoadInputScriptText(
        "0 keydown SHIFT\n"
        "0 down 10 10\n"
        "0 move 20 20\n"
        "0 up 30 30\n"
        "0 keyup SHIFT\n"
        "0 move 40 40\n"
        "0 wheel 40 40 -120\n"));
    std::vector<std::pair<UINT, WPARAM>> mouse;
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) mouse.push_back({m.message, m.wParam});
    const WPARAM wheel = static_cast<WPARAM>(static_cast<WORD>(-120)) << 16;
    EXPECT_EQ((std::vector<std::pair<UINT, WPARAM>>{{WM_MOUSEMOVE, MK_SHIFT},
                                                    {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT},
                                                    {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT},
                                                    {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT},
                                                    {WM_LBUTTONUP, MK_SHIFT},
                                                    {WM_MOUSEMOVE, 0},
                                                    {WM_MOUSEWHEEL, wheel}}),
              mouse);
}

TEST(InputScript, MalformedLinesAreRefusedWithTheLineNumber) {
    const char* bad[] = {"10 click 5\n", "abc quit\n", "10 key NOSUCHKEY\n", "10 fly 1 2\n", "10 msgbox maybe\n"};
    for (const char* text : bad) {
        std::string err;
        EXPECT_FALSE(platform::LoadInputScriptText(text, &err)) << text;
        EXPECT_NE(std::string::npos, err.find("line 1")) << err;
    }
}

TEST(Collections, ListPositionsSurviveInsertionsAndRemovalsElsewhere) {
    CPtrList list;
    int a = 1, b = 2, c = 3, d = 4;
    POSITION pa = list.AddTail(&a);
    POSITION pc = list.AddTail(&c);
    POSITION pb = list.InsertBefore(pc, &b);
    list.InsertAfter(pc, &d);
    list.RemoveAt(pb);
    EXPECT_EQ(&a, list.GetAt(pa));
    EXPECT_EQ(&c, list.GetAt(pc));
    std::vector<void*> order;
    for (POSITION p = list.GetHeadPosition(); p;) order.push_back(list.GetNext(p));
    EXPECT_EQ((std::vector<void*>{&a, &c, &d}), order);
    EXPECT_EQ(pc, list.FindIndex(1));
    EXPECT_EQ(nullptr, list.FindIndex(3));
}

TEST(CStringTest, FindMidAndFormatFollowTheUsualRules) {
    CString s("C:\\Games\\Save\\Round.kvs -startnet");
    EXPECT_EQ(19, s.Find(".kvs"));
    EXPECT_EQ(-1, s.Find(".KVS"));
    EXPECT_EQ(CString("Round"), s.Mid(s.ReverseFind('\\') + 1, 5));
    EXPECT_EQ(CString(""), s.Mid(100));
    CString f;
    f.Format("%s:%d", "x%y", 5);
    EXPECT_EQ(CString("x%y:5"), f);
    EXPECT_EQ(0, CString("abc").CompareNoCase("ABC"));
}

}  // namespace
