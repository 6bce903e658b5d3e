#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/GolfApp.h"
#include "app/MainFrame.h"
#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "engine/TextRes.h"
#include "app/GolfAppShell.h"
#include "shell/ShellMessages.h"
#include "tests/app/AppFixture.h"

namespace {

std::vector<std::string>* trace = nullptr;

// An application shell that records its frames and messages and can post a
// message or end at a given frame.
class ScriptedAppShell : public CGolfAppShell {
public:
    explicit ScriptedAppShell(CMainFrame* frame) : CGolfAppShell(frame) {}
    bool Tick() override {
        ++ticks;
        trace->push_back("tick" + std::to_string(ticks));
        if (ticks == postAt) PostMessageA(nullptr, WM_NULL, 0, 0);
        return ticks < endAt;
    }
    bool OnMessage(const MessageInput* input) override {
        messages.push_back(input->message);
        return true;
    }
    void SetFrontEnd(bool on) { frontEndActive = on; }
    // Reports on stderr, so that a death test sees it, that End ran and
    // whether the clock had reached endNotBefore by then.
    int End() override {
        int r = CGolfAppShell::End();
        std::fprintf(stderr, "[End ran %s]\n", platform::Now() >= endNotBefore ? "late" : "early");
        return r;
    }
    DWORD endNotBefore = 0;
    int ticks = 0;
    int postAt = -1;
    int endAt = 1000;
    std::vector<int> messages;
};

class TracingApp : public CGolfApp {
public:
    BOOL OnIdle(LONG count) override {
        trace->push_back("idle" + std::to_string(count));
        return CWinApp::OnIdle(count);
    }
    // Puts a scripted application shell in place of the real one.
    ScriptedAppShell* UseScriptedShell() {
        delete appShell;
        auto* s = new ScriptedAppShell(mainFrame);
        appShell = s;
        mainFrame->SetAppShell(s);
        SetHookAppShell(s);
        return s;
    }
};

class LoopTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        trace = &events;
        ASSERT_TRUE(app.InitInstance());
        shell = app.UseScriptedShell();
        platform::ResetQueue();  // drop the hook of the replaced shell's start-up
        events.clear();
    }
    void TearDown() override {
        if (app.GetKernel()) app.ExitInstance();
        platform::SetFixedStep(0);
        trace = nullptr;
        AppFixture::TearDown();
    }
    std::vector<std::string> events;
    TracingApp app;
    ScriptedAppShell* shell = nullptr;
};

TEST_F(LoopTest, MessageDuringFramesIsPumpedAfterTheFrameAndIdleWorkRunsBeforeTheNextFrame) {
    shell->postAt = 3;
    shell->endAt = 5;
    EXPECT_EQ(0, app.RunGameLoop());
    std::vector<std::string> want = {"idle0", "idle1", "tick1", "tick2", "tick3",
                                     "idle0", "idle1", "tick4", "tick5"};
    EXPECT_EQ(want, events);
}

// On the real clock with pacing on, frames come one a refresh (50 a second
// here), a message between them is pumped first as before, and a script line
// that posts nothing (it ends the frame wait early) does not hold the frames
// up until some later message.
TEST_F(LoopTest, PacedFramesComeOneARefreshAndKeepComingWhenTheWaitEndsWithoutAMessage) {
    platform::SetFramePacing(50);
    // Timed from the mark, not from the start of the test program.
    ASSERT_TRUE(platform::LoadInputScriptText("0 wait loop\n30 draw all\n3000 quit\n"));
    platform::ReportScriptMark("loop");
    shell->postAt = 3;
    shell->endAt = 12;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, app.RunGameLoop());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    platform::SetFramePacing(0);
    // The loop's end deleted the shell: its frames are counted in the trace.
    const auto ticks = std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("tick", 0) == 0; });
    EXPECT_EQ(ticks, 12) << "the frames stopped before the shell ended the loop";
    EXPECT_GE(ms, 11 * 20 - 2) << "more than one frame a refresh";
    ASSERT_GE(events.size(), 8u);
    std::vector<std::string> first(events.begin(), events.begin() + 8);
    std::vector<std::string> want = {"idle0", "idle1", "tick1", "tick2", "tick3", "idle0", "idle1", "tick4"};
    EXPECT_EQ(want, first);
}

TEST_F(LoopTest, QuitMessageEndsTheLoopWithTheExitSequence) {
    PostQuitMessage(0);
    EXPECT_EQ(0, app.RunGameLoop());
    EXPECT_EQ(nullptr, app.GetKernel());
    EXPECT_TRUE(events.empty());
}

TEST_F(LoopTest, InactiveWindowPausesUntilReactivated) {
    platform::SetFixedStep(10);
    HWND hwnd = app.GetMainFrame()->m_hWnd;
    // The platform window goes inactive; only the main window's own message is kept.
    platform::SetWindowActive(hwnd, false);
    platform::ResetQueue();
    ASSERT_TRUE(platform::LoadInputScriptText("5000 activate 1\n"));
    PostMessageA(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(app.PumpMessage());
    EXPECT_TRUE(app.GetMainFrame()->IsActive());
    EXPECT_EQ(0, shell->GetPauseCount());
    EXPECT_TRUE(CSoundCommand::IsOn());
    EXPECT_GE(platform::Now(), 5000u);
}

TEST_F(LoopTest, AQuitMessageWhileInactiveEndsTheWaitAndTheLoop) {
    platform::SetFixedStep(10);
    HWND hwnd = app.GetMainFrame()->m_hWnd;
    platform::SetWindowActive(hwnd, false);
    platform::ResetQueue();
    PostMessageA(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    PostQuitMessage(3);
    EXPECT_TRUE(app.PumpMessage());
    EXPECT_FALSE(app.GetMainFrame()->IsActive());
    EXPECT_EQ(0, shell->GetPauseCount()) << "the pause ends with the wait";
    EXPECT_TRUE(CSoundCommand::IsOn());
    // The quit message is kept for the loop, which ends without waiting again.
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(3u, msg.wParam);
    EXPECT_EQ(3, app.RunGameLoop());
    EXPECT_EQ(nullptr, app.GetKernel());
}

// Losing the display during a game: the device-lost box, then End, then exit 0.
class DisplayLostTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        display.SetDeviceReady(false);
        SetDisplay(&display);
        shell->SetFrontEnd(false);
    }
    void TearDown() override {
        SetDisplay(nullptr);
        LoopTest::TearDown();
    }
    // Runs in the death test's child: boxes are reported on stderr, and a
    // wait that never ends is cut short by an alarm.
    void LoseDisplay() {
        alarm(20);
        platform::SetMessageBoxHandler([](const char* text, const char*, UINT type) {
            bool deviceLost = std::string(text) == GetString(25294).c_str();
            std::fprintf(stderr, "[box %s]\n", deviceLost ? "device lost" : text);
            return platform::DefaultMessageBoxAnswer(type);
        });
        app.WaitWhileInactive();
    }
    void SetEndingPicture() {
        ASSERT_TRUE(testing_support::WriteFile(dir.File("ending.bmp"), "BM"));
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "EndingBMP", dir.File("ending.bmp")));
    }
    CDisplay display;
};

TEST_F(DisplayLostTest, DuringAGameShowsTheBoxEndsTheShellAndExits) {
    EXPECT_EXIT(LoseDisplay(), ::testing::ExitedWithCode(0), "\\[box device lost\\].*\\[End ran");
}

TEST_F(DisplayLostTest, EndingPictureWaitEndsOnAScriptedKeyUnderTheFixedClock) {
    SetEndingPicture();
    platform::SetFixedStep(10);
    // Script times are on the program clock.
    shell->endNotBefore = platform::Now() + 2000;
    ASSERT_TRUE(platform::LoadInputScriptText(std::to_string(shell->endNotBefore) + " key SPACE\n"));
    EXPECT_EXIT(LoseDisplay(), ::testing::ExitedWithCode(0), "\\[End ran late\\]");
}

TEST_F(DisplayLostTest, EndingPictureWaitEndsOnAStopSignal) {
    SetEndingPicture();
    platform::SetFixedStep(10);
    EXPECT_EXIT(
        {
            platform::InstallStopSignals();
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                kill(getpid(), SIGTERM);
            }).detach();
            LoseDisplay();
        },
        ::testing::ExitedWithCode(0), "\\[End ran");
}

TEST_F(LoopTest, LosingTheDisplayInTheMenusIsTolerated) {
    CDisplay display;
    display.SetDeviceReady(false);
    SetDisplay(&display);
    shell->SetFrontEnd(true);
    EXPECT_TRUE(app.WaitWhileInactive());
    EXPECT_TRUE(boxes.empty());
    SetDisplay(nullptr);
}

TEST_F(LoopTest, AltTabSendsTheShellMessageEvenWhenOnlyPeeked) {
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, &CGolfApp::AltTabHookProc, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    HWND hwnd = app.GetMainFrame()->m_hWnd;
    PostMessageA(hwnd, WM_SYSKEYDOWN, VK_MENU, 0);
    ASSERT_TRUE(app.PumpMessage());
    EXPECT_TRUE(shell->messages.empty());
    PostMessageA(hwnd, WM_SYSKEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(app.IsMessagePending());
    EXPECT_TRUE(app.PumpMessage());
    EXPECT_EQ((std::vector<int>{SHELLMSG_ALT_TAB, SHELLMSG_ALT_TAB}), shell->messages);
    // The character made from the Tab key is reported too.
    EXPECT_TRUE(app.PumpMessage());
    EXPECT_EQ(3u, shell->messages.size());
    // Tab without Alt is not reported.
    PostMessageA(hwnd, WM_SYSKEYUP, VK_MENU, 0);
    app.PumpMessage();
    PostMessageA(hwnd, WM_KEYDOWN, VK_TAB, 0);
    app.PumpMessage();
    app.PumpMessage();
    EXPECT_EQ(3u, shell->messages.size());
}

struct FlushCase {
    const char* name;
    std::vector<UINT> posted;
    bool result;
};

class FlushTest : public LoopTest, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(FlushTest, RemovesKeysAndMouseAndReportsKeysOrClicks) {
    HWND hwnd = app.GetMainFrame()->m_hWnd;
    for (UINT m : GetParam().posted) PostMessageA(hwnd, m, 0, 0);
    PostMessageA(hwnd, WM_USER + 5, 0, 0);
    EXPECT_EQ(GetParam().result, app.FlushInputMessages());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_USER + 5, msg.message) << "only input was removed";
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlushTest,
    ::testing::Values(FlushCase{"nothing", {}, false},
                      FlushCase{"only_moves", {WM_MOUSEMOVE, WM_MOUSEMOVE}, false},
                      FlushCase{"key", {WM_KEYDOWN, WM_CHAR, WM_KEYUP}, true},
                      FlushCase{"click", {WM_MOUSEMOVE, WM_LBUTTONDOWN}, true},
                      FlushCase{"middle_double_click", {WM_MBUTTONDBLCLK}, true},
                      FlushCase{"system_key", {WM_SYSKEYDOWN}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
