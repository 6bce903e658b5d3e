// A headless main window over an 800 x 600 application shell that records
// the messages it is sent, with an engine kernel (for the animator) and
// helpers that post input through the platform queue, as the display would.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/MainFrame.h"
#include "app/SessionRoad.h"
#include "engine/Animator.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "app/GolfAppShell.h"
#include "shell/ShellManager.h"

class BoxAppShell : public CGolfAppShell {
public:
    explicit BoxAppShell(CMainFrame* frame) : CGolfAppShell(frame) {}
    void SetFrontEnd(bool on) { frontEndActive = on; }
    bool OnMessage(const MessageInput* in) override {
        messages.push_back(in->message);
        return CGolfAppShell::OnMessage(in);
    }
    int Count(int id) const {
        int n = 0;
        for (int m : messages) n += m == id;
        return n;
    }
    std::vector<int> messages;
};

class BoxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ForceHeadless(true);
        platform::ResetQueue();
        platform::SetFixedStep(0);
        CShellManager::ResetAll();
        golfsim::ClearSoundLog();
        CSoundCommand().TurnOn();
        RECT all{0, 0, 800, 600};
        app.SetRect(&all);
        frame.SetAppShell(&app);
        ASSERT_TRUE(frame.CreateMainWindow(nullptr, 129));
        CShellManager().SetAppShell(&app);
        animationsBefore = CAnimationCommand().GetAnimator()->Count();
    }

    void TearDown() override {
        SetSessionSender(nullptr);
        CShellManager::ResetAll();
        platform::ResetQueue();
        platform::SetFixedStep(0);
        // Every box took its animations away with it.
        EXPECT_EQ(CAnimationCommand().GetAnimator()->Count(), animationsBefore);
    }

public:
    static LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
    // A left click (press and release) at a client point, queued.
    static void PostClick(int x, int y) {
        platform::PostInput(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        platform::PostInput(WM_LBUTTONUP, 0, At(x, y));
    }
    static void PostKey(int key) {
        platform::PostInput(WM_KEYDOWN, static_cast<WPARAM>(key), 1);
        platform::PostInput(WM_KEYUP, static_cast<WPARAM>(key), 0xC0000001);
    }
    static bool QuitPending() {
        MSG msg;
        return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    }
protected:
    platform::FrameBuffer& Picture() { return frame.GetDisplayObject().GetFrameBuffer(); }
    int Presents() { return frame.GetDisplayObject().GetRenderer()->PresentCount(); }

    CGolfKernel kernel;
    int animationsBefore = 0;
    CMainFrame frame;
    BoxAppShell app{&frame};
};
