// The game setup screen over a headless application shell, with a booted
// kernel whose message boxes are recorded (and answered), in a temporary
// working folder with a Save folder for the default settings.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/SessionRoad.h"
#include "controls/Buttons.h"
#include "controls/ComboBox.h"
#include "controls/ListBox.h"
#include "engine/Animator.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "setup/AdvancedTabs.h"
#include "setup/BasicTabs.h"
#include "setup/GameSetupShell.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/TestSupport.h"

namespace gamesetup_test {

class BoxLog : public CMessageManager {
public:
    int Show(const char* text, const char* caption, unsigned long type) override { return Words(text, type); }
    int Show(const char* text, unsigned long caption, unsigned long type) override { return Words(text, type); }
    int Show(unsigned long text, const char* caption, unsigned long type) override { return Note(text, type); }
    int Show(unsigned long text, unsigned long caption, unsigned long type) override {
        captions.push_back(static_cast<int>(caption));
        return Note(text, type);
    }
    int ShowBlocked(const char* text, unsigned long caption, unsigned long type) override { return Note(0, type); }
    int ShowBlocked(unsigned long text, unsigned long caption, unsigned long type) override { return Note(text, type); }
    int ShowBlocked(const char* text, const char* caption, unsigned long type) override { return Note(0, type); }
    // A box with its own words: text 0, the words kept.
    int Words(const char* text, unsigned long type) {
        words.push_back(text ? text : "");
        return Note(0, type);
    }
    int Note(unsigned long text, unsigned long type) {
        texts.push_back(static_cast<int>(text));
        return (type & 0xF) == MB_YESNO ? (answerYes ? IDYES : IDNO) : IDOK;
    }
    bool answerYes = false;
    std::vector<int> texts;
    std::vector<std::string> words;
    std::vector<int> captions;
};

// A group of computer golfers as an entry of the player lists.
class GroupRef : public PlayerReference {
public:
    explicit GroupRef(const char* name) {
        auto* g = new AIGroup;
        g->SetName(name);
        player = g;
    }
};

class GameSetupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, mkdir(dir.File("Save").c_str(), 0755));
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        ASSERT_EQ(0, chdir(dir.path().c_str()));
        ASSERT_TRUE(testing_support::OpenHeadlessWindow(frame, app, 1));
        ASSERT_TRUE(kernel.BootStrap(&boxes));
        settings = kernel.GameSettings();
        ASSERT_NE(settings, nullptr);
        CStandardSettingsTab::ForgetRememberedRows();
    }
    void TearDown() override {
        app.RemoveAllChildren();
        SetSessionSender(nullptr);
        CShellManager::ResetAll();
        platform::ResetQueue();
        platform::SetFixedStep(0);
        if (settings) {
            settings->FlushSelectedPlayers();
            settings->FlushAvailablePlayers();
        }
        EXPECT_EQ(0, chdir(oldDir));
    }

    // The screen, started, with its first row applied.
    GameSetupShell* Open() {
        auto* s = new GameSetupShell(&app);
        app.AddChildAndStart(s);
        Frames(s, 2);
        return s;
    }
    // Frames of the screen as the application shell runs them.
    static void Frames(GameSetupShell* s, int n) {
        for (int i = 0; i < n; ++i) {
            platform::AdvanceFrame();
            s->PopState();
            s->Update();
        }
    }
    // A row of the table chosen in the list as a click would choose it.
    static void Choose(GameSetupShell* s, int row) {
        s->GetList()->SetSelection(row, true);
        s->GotoState(GameSetupShell::kListCode);
        Frames(s, 2);
    }
    static bool Enabled(CButtonShell* b) { return b && !b->IsDisabled(); }
    void Draw() { CAnimationCommand().GetAnimator()->UpdateAnimations(); }
    // The picture of the screen as drawn now, kept in VO_KEEP_SCREENSHOTS when set.
    void Shot(const std::string& name) {
        Draw();
        platform::FrameBuffer& fb = frame.GetDisplayObject().GetFrameBuffer();
        std::string path = dir.File(name);
        if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) path = std::string(keep) + "/" + name;
        ASSERT_TRUE(fb.SavePng(path));
    }
    std::string DefaultsFile() const { return dir.File("Save/Settings.def"); }

    testing_support::TempDir dir;
    char oldDir[4096] = {};
    BoxLog boxes;
    CGolfKernel kernel;
    CMainFrame frame;
    CAppShell app{&frame};
    CGameSettings* settings = nullptr;
};

}  // namespace gamesetup_test
