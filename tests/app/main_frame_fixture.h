// A main window created headless over a recording application shell, on a
// fixed clock, with helpers to pump the queue and to open a modal shell.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/SessionRoad.h"
#include "shell/ToolTipRecord.h"
#include "platform/platform.h"
#include "shell/AppShell.h"
#include "shell/GolfShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

// A mouse record as a shell got it, unpacked for comparisons.
struct MouseSeen {
    uint32_t message;
    uint32_t flags;
    int wheelDelta;
    POINT point;
};
inline MouseSeen Seen(const MouseInput* in) {
    return MouseSeen{in->message, in->flags, in->wheelDelta, in->point};
}

// A key record as a shell got it.
struct KeySeen {
    uint32_t message;
    uint32_t flags;
    uint32_t key;
};

// What a shell was given, as it arrived.
struct ShellLog {
    std::vector<MouseSeen> mice;
    std::vector<MouseSeen> cursors;
    std::vector<KeySeen> keys;
    std::vector<int> messages;
    std::vector<ToolTipRecord> tips;
    std::vector<POINT> tipQueries;
    CString tipText;
    bool tipAnswer = true;
    bool take = true;

    void RecordMessage(const MessageInput* m) {
        messages.push_back(m->message);
        // The record lives only during the message: copy it now.
        if (m->message == SHELLMSG_TOOLTIP_TEXT) tips.push_back(*reinterpret_cast<const ToolTipRecord*>(m->lParam));
    }
    bool AnswerTip(const POINT* pt, CString& text) {
        tipQueries.push_back(*pt);
        text = tipText;
        return tipAnswer;
    }
    int CountMessages(int id) const {
        int n = 0;
        for (int m : messages) n += m == id;
        return n;
    }
};

class RecordingAppShell : public CAppShell {
public:
    explicit RecordingAppShell(CMainFrame* frame) : CAppShell(frame) {}
    bool OnMouse(const MouseInput* in) override { log.mice.push_back(Seen(in)); return log.take; }
    bool OnSetCursor(const MouseInput* in) override { log.cursors.push_back(Seen(in)); return log.take; }
    bool OnKey(const KeyInput* in) override { log.keys.push_back(KeySeen{in->message, in->flags, in->key}); return log.take; }
    bool OnMessage(const MessageInput* in) override { log.RecordMessage(in); return true; }
    bool GetToolTip(const POINT* pt, CString& text) override { return log.AnswerTip(pt, text); }
    void SetPause(int count) { pauseCount = count; }
    ShellLog log;
};

class RecordingShell : public CShell {
public:
    explicit RecordingShell(const RECT& r) : CShell(r) {}
    bool OnMouse(const MouseInput* in) override { log.mice.push_back(Seen(in)); return log.take; }
    bool OnSetCursor(const MouseInput* in) override { log.cursors.push_back(Seen(in)); return log.take; }
    bool OnKey(const KeyInput* in) override { log.keys.push_back(KeySeen{in->message, in->flags, in->key}); return log.take; }
    bool OnMessage(const MessageInput* in) override { log.RecordMessage(in); return true; }
    bool GetToolTip(const POINT* pt, CString& text) override { return log.AnswerTip(pt, text); }
    bool OnTimer(int id) override { timerCalls.push_back(id); return true; }
    ShellLog log;
    std::vector<int> timerCalls;
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        platform::SetFixedStep(10);
        CShellManager::ResetAll();
        frame.SetAppShell(&shell);
        ASSERT_TRUE(frame.CreateMainWindow(nullptr, 129));
        hwnd = frame.m_hWnd;
    }

    void TearDown() override {
        SetSessionSender(nullptr);
        CShellManager::ResetAll();
        platform::ResetQueue();
        platform::SetFixedStep(0);
    }

    // Dispatches everything that is due now (posted input, due timers).
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            DispatchMessageA(&msg);
        }
    }

    // Moves the cursor over the client area through the queue, as the display would.
    void MoveMouse(int x, int y) {
        platform::PostInput(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        Pump();
    }

    // One 100 ms timer period passes.
    void Tick() {
        platform::AdvanceClock(CMainFrame::kTimerPeriodMs);
        Pump();
    }

    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageA(hwnd, message, wParam, lParam); }

    // A modal shell inside a parent placed at (50, 60) on the screen.
    RecordingShell* OpenModal() {
        modalParent.SetRect(&parentRect);
        modal.SetParent(&modalParent);
        CShellManager().PushModal(&modal);
        return &modal;
    }

    CMainFrame frame;
    RecordingAppShell shell{&frame};
    HWND hwnd = nullptr;
    RECT parentRect{50, 60, 650, 560};
    CGolfShell modalParent;
    RecordingShell modal{RECT{100, 100, 300, 200}};
};
