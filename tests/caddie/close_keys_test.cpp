// The screens opened over a round close with Escape and with the key that
// opened them again, as their own close buttons do; other keys leave them up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/BaseUtil.h"
#include "engine/CourseManager.h"
#include "engine/GolfKernel.h"
#include "hud/CaddieBookShell.h"
#include "hud/CameraEditShell.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "results/ScoreShell.h"
#include "shell/DialogScreen.h"
#include "tests/hud/HudFixture.h"

namespace {

// Runs one test over three screens: the scorecard, the caddie book and the camera editor. Each
// CloseCase names a screen and its letter; Open builds the screen from the name, and Press hands
// it a key while HoldControl sets the state of Ctrl. The test then checks through Closed whether
// the screen is leaving. For each key the screen is opened afresh and removed afterwards.
struct CloseCase {
    const char* name;
    char ctrlLetter;  // the key that opens it, with Ctrl
};

class CloseKeys : public ::testing::TestWithParam<CloseCase>, public hudtest::HudGame {
protected:
    void SetUp() override {
        Boot(SCREENMODE_1024x768);
        CShellManager().SetAppShell(&app);
        const std::string install = dir.path() + "/game";
        // The empty entry makes the install folder itself, which must exist before the folders
        // below it.
        for (const char* sub : {"", "/Data", "/Data/CaddieBook", "/Data/CaddieBook/Course Notes"})
            ASSERT_TRUE(CreateDirectoryA((install + sub).c_str(), nullptr));
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kProductKey, "InstallDir", install));
        ASSERT_TRUE(SetInstallDir());
        // Every question is answered No, so no box waits for a person.
        platform::SetMessageBoxHandler([](const char*, const char*, UINT) { return IDNO; });
    }
    void TearDown() override {
        // Lets go of Ctrl even if a test stopped while it was held, because that state is kept
        // outside the fixture.
        HoldControl(false);
        platform::SetMessageBoxHandler(nullptr);
        if (screen) app.RemoveChild(screen);
        CShellManager().SetAppShell(nullptr);
        Shut();
    }
    void Open() {
        const std::string name = GetParam().name;
        if (name == "scorecard") {
            screen = new CScoreShell(Golfer(0)->CurrentCourse(nullptr), Golfer(0));
        } else if (name == "caddie book") {
            auto* book = new CaddieBookShell(&app);
            book->SetGame(0);
            screen = book;
        } else {
            // Any name other than the two above opens the camera editor, so a new case needs its
            // own branch.
            screen = new CameraEditShell(&app);
        }
        app.AddChildAndStart(screen);
        // The screen's first frames.
        for (int i = 0; i < 2; ++i) {
            screen->PopState();
            screen->Update();
        }
    }
    // Ctrl held (or let go) as the message queue records it.
    static void HoldControl(bool down) {
        PostMessageA(nullptr, down ? WM_KEYDOWN : WM_KEYUP, VK_CONTROL, 0);
        MSG m;
        // The body is empty on purpose: taking the messages out is what counts. The loop drops
        // everything else that is waiting too.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Returns whether the screen took the key, which is a separate matter from whether it closes.
    bool Press(uint32_t key) {
        KeyInput in{WM_KEYDOWN, 0, key};
        return screen->OnKey(&in);
    }
    bool Closed() { return screen->PeekState() == -1 || screen->GetState() == -1; }

    CGameScreen* screen = nullptr;
};

TEST_P(CloseKeys, EscapeAndItsOwnKeyClose) {
    const char letter = GetParam().ctrlLetter;
    struct KeyCase {
        const char* what;
        uint32_t key;
        bool ctrl;
        bool closes;
    } keys[] = {
        {"its letter without Ctrl", static_cast<uint32_t>(letter), false, false},
        {"another Ctrl key", 'Z', true, false},
        {"Escape", VK_ESCAPE, false, true},
        {"its own key", static_cast<uint32_t>(letter), true, true},
    };
    for (const KeyCase& p : keys) {
        SCOPED_TRACE(p.what);
        Open();
        HoldControl(p.ctrl);
        const bool taken = Press(p.key);
        // Ctrl is released before the checks, so the next key starts without it.
        HoldControl(false);
        EXPECT_EQ(p.closes, Closed());
        // Only closing keys must be reported as taken; for the others just the open screen is
        // checked.
        if (p.closes) EXPECT_TRUE(taken);
        app.RemoveChild(screen);
        screen = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CloseKeys,
                         ::testing::Values(CloseCase{"scorecard", 'K'}, CloseCase{"caddie book", 'B'},
                                           CloseCase{"camera editor", 'E'}),
                         [](const ::testing::TestParamInfo<CloseCase>& i) {
                             std::string n = i.param.name;
                             // Test names may not contain spaces, so "caddie book" becomes
                             // "caddie_book".
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

}  // namespace
