// The main menu: each entry's result, game setup's one-time randomising,
// the career music, the Quit question, keys, the status line, the star
// golfer by the memory rule and the drifting background.
#include <cmath>
#include <string>

#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolferBody.h"
#include "engine/GolferTextures.h"
#include "engine/MachineSettings.h"
#include "engine/TextRes.h"
#include "frontend/MainMenuShell.h"
#include "engine/MessageManager.h"
#include "platform/platform.h"
#include "shell/AppStates.h"
#include "tests/shell/box_fixture.h"

namespace {


// Opens the main menu under an app shell, feeds it made-up mouse, key and clock input, and checks
// the state it queues, its buttons and status text, the golfer's body and the background offsets.
// A click or key that picks an entry is acted on in the next Frame, which closes the menu and
// queues the result on the app. SetUp boots the kernel before asking for the machine settings,
// then lowers the RAM figure so no golfer loads. It also sets the pending defaults flag again,
// which is static and would carry over from an earlier test.
class MainMenuTest : public BoxFixture {
protected:
    void SetUp() override {
        BoxFixture::SetUp();
        ASSERT_TRUE(kernel.BootStrap(&messages));
        machine = CSystemCommand().GetMachineSettings();
        ASSERT_NE(machine, nullptr);
        savedRam = machine->AvailableRAM();
        machine->AvailableRAM(64);  // no golfer unless a test asks
        CMainMenuShell::SetDefaultsPending(true);
    }
    void TearDown() override {
        // The menu goes first, while the kernel and fixture it was opened under are still up.
        app.RemoveAllChildren();
        machine->AvailableRAM(savedRam);
        BoxFixture::TearDown();
    }
    CMainMenuShell* Open() {
        menu = new CMainMenuShell(&app);
        app.AddChildAndStart(menu);
        return menu;
    }
    // Takes the point from the menu's own table, so clicks follow a change of layout. A code that
    // is not in the table gives (-1, -1).
    static POINT Centre(int code) {
        for (const auto& e : CMainMenuShell::kEntries)
            if (e.code == code) return POINT{e.x + e.width / 2, e.y + e.height / 2};
        return POINT{-1, -1};
    }
    void Mouse(uint32_t message, POINT p, uint32_t flags = 0) {
        MouseInput in{message, flags, 0, PackedPoint{p.x, p.y}};
        menu->OnMouse(&in);
    }
    void Click(int code) {
        // The move comes first so that the menu has seen the pointer over the button before the
        // press. As in real Windows messages, MK_LBUTTON is set on the press and no longer on the
        // release.
        Mouse(WM_MOUSEMOVE, Centre(code));
        Mouse(WM_LBUTTONDOWN, Centre(code), MK_LBUTTON);
        Mouse(WM_LBUTTONUP, Centre(code));
    }
    void Key(int key) {
        KeyInput k{WM_KEYDOWN, 0, static_cast<uint32_t>(key)};
        menu->OnKey(&k);
    }
    bool MenuOpen() {
        for (int i = 0; i < app.GetChildCount(); ++i)
            if (dynamic_cast<CMainMenuShell*>(app.GetChildAt(i))) return true;
        return false;
    }
    // One frame: the menu acts on its state; a closing menu hands its result up.
    void Frame() { app.Update(); }
    bool Queued(int state) { return app.FindState(state, false) != -1; }
    static bool Logged(const char* entry) {
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test: "music file" finds an entry whatever file name follows it.
        for (const std::string& s : golfsim::SoundLog())
            if (s.rfind(entry, 0) == 0) return true;
        return false;
    }

    CMessageManager messages;  // questions go to the platform box handler
    CMachineSettings* machine = nullptr;
    unsigned savedRam = 0;
    CMainMenuShell* menu = nullptr;
};

TEST_F(MainMenuTest, EachEntryClosesTheMenuWithItsState) {
    const struct {
        int code;
        int result;
    } cases[] = {{CMainMenuShell::kCareer, APPSHELL_CAREER_MODE},  {CMainMenuShell::kGameSetup, APPSHELL_GAME_SETUP},
                 {CMainMenuShell::kOnlinePlay, APPSHELL_ONLINE_PLAY}, {CMainMenuShell::kRecordBook, APPSHELL_RECORD_BOOK},
                 {CMainMenuShell::kOptions, APPSHELL_OPTIONS},      {CMainMenuShell::kSignIn, APPSHELL_SIGN_IN},
                 {CMainMenuShell::kPromotions, APPSHELL_PROMO_HUB}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Open();
        Click(c.code);
        Frame();
        EXPECT_FALSE(MenuOpen());
        EXPECT_TRUE(Queued(c.result));
        app.RemoveAllChildren();
        // Passing true takes the found entry out of the queue, which is what lets this loop end;
        // Queued passes false and only looks.
        while (app.FindState(c.result, true) != -1) {
        }
    }
}

TEST_F(MainMenuTest, ButtonsSitWhereTheLayoutPutsThemAndOnlyGameSetupStartsLit) {
    Open();
    ASSERT_EQ(menu->GetButtonCount(), CMainMenuShell::kButtons);
    for (int i = 0; i < CMainMenuShell::kButtons; ++i) {
        const auto& e = CMainMenuShell::kEntries[i];
        SCOPED_TRACE(e.code);
        CButtonShell* b = menu->GetButton(i);  // focus order is the table's
        ASSERT_EQ(b, menu->GetMenuButton(e.code));
        EXPECT_EQ(b->GetRect()->left, e.x);
        EXPECT_EQ(b->GetRect()->top, e.y);
        EXPECT_EQ(b->GetRect()->right - b->GetRect()->left, e.width);
        // Game setup starting as the one lit button is also what the arrow key test counts its
        // steps from.
        EXPECT_EQ(b->GetButtonState(), e.code == CMainMenuShell::kGameSetup ? BUTTONSTATE_DOWN : BUTTONSTATE_UP);
    }
}

TEST_F(MainMenuTest, GameSetupRandomisesTheDefaultsOnlyTheFirstTimeInARun) {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    ASSERT_NE(gs, nullptr);
    // Values the randomiser never picks.
    gs->SkyType(6);
    gs->WindSpeed(5);
    Open();
    Click(CMainMenuShell::kGameSetup);
    Frame();
    EXPECT_TRUE(Queued(APPSHELL_GAME_SETUP));
    EXPECT_NE(gs->SkyType(), 6);
    // The wind was set to 5 above, so a value of 3 or less can only come from a new draw.
    EXPECT_LE(gs->WindSpeed(), 3);
    EXPECT_FALSE(CMainMenuShell::DefaultsPending());

    gs->SkyType(6);
    gs->WindSpeed(5);
    app.RemoveAllChildren();
    // This is a second menu object, so the check also shows that the cleared flag holds from one
    // menu to the next.
    Open();
    menu->PostState(DLGCMD_OK);  // OK acts as game setup
    Frame();
    EXPECT_FALSE(MenuOpen());
    EXPECT_EQ(gs->SkyType(), 6) << "the second choice leaves the settings alone";
    EXPECT_EQ(gs->WindSpeed(), 5);
}

TEST_F(MainMenuTest, CareerStopsTheMusicAndGoesOnWithoutItsMusicFile) {
    Open();
    // Emptied after the menu has opened, so that only sounds caused by the click and its frame are
    // looked at.
    golfsim::ClearSoundLog();
    Click(CMainMenuShell::kCareer);
    Frame();
    EXPECT_TRUE(Queued(APPSHELL_CAREER_MODE));
    EXPECT_TRUE(Logged("music stop"));
    EXPECT_FALSE(Logged("music file")) << "the demo install has no career music";
}

TEST_F(MainMenuTest, QuitClosesAtOnceByButtonOrEscape) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "button");
        std::string asked;
        platform::SetMessageBoxHandler([&](const char* text, const char*, UINT) {
            // Building a std::string from a null pointer is undefined, so a null text is kept as
            // an empty one.
            asked = text ? text : "";
            return IDNO;
        });
        Open();
        if (byKey) Key(VK_ESCAPE);
        else Click(CMainMenuShell::kQuit);
        Frame();
        Frame();
        // The handler holds a reference to this round's local string, so it has to come off before
        // the round ends.
        platform::SetMessageBoxHandler(nullptr);
        EXPECT_EQ(asked, "") << "no question";
        EXPECT_FALSE(MenuOpen());
        EXPECT_TRUE(Queued(APPSHELL_QUIT));
        app.RemoveAllChildren();
        // Both rounds expect the same state; one left over from the button round would let the
        // Escape round pass without doing anything.
        while (app.FindState(APPSHELL_QUIT, true) != -1) {
        }
    }
}

TEST_F(MainMenuTest, ArrowsMoveTheLightAndEnterPressesTheLitButton) {
    Open();
    Key(VK_DOWN);  // from game setup to online play
    EXPECT_EQ(menu->GetHighlighted(), menu->GetMenuButton(CMainMenuShell::kOnlinePlay));
    Key(VK_UP);
    // The second step up goes from game setup to career, so the order checked is career, game
    // setup, online play.
    Key(VK_UP);
    EXPECT_EQ(menu->GetHighlighted(), menu->GetMenuButton(CMainMenuShell::kCareer));
    Key(VK_RETURN);
    Frame();
    EXPECT_TRUE(Queued(APPSHELL_CAREER_MODE));
}

TEST_F(MainMenuTest, StatusLineShowsTheTextOfTheButtonUnderTheMouse) {
    Open();
    ASSERT_NE(menu->GetMenuStatus(), nullptr);
    EXPECT_EQ(menu->GetStatusText(), menu->GetMenuStatus()) << "the menu's own line replaced the dialog's";
    Mouse(WM_MOUSEMOVE, Centre(CMainMenuShell::kRecordBook));
    Frame();
    CString shown;
    menu->GetMenuStatus()->GetText(shown);
    // The expected words are read from the text table and not written out here, so a new wording
    // does not break the test.
    EXPECT_EQ(std::string(shown), std::string(GetString(20003)));
}

// The shirt of the star golfer, lit or shaded, about a point right of the
// buttons.
bool ShirtAt(const platform::FrameBuffer& fb, int x, int y) {
    int n = 0;
    for (int py = y - 20; py <= y + 20; ++py)
        for (int px = x - 20; px <= x + 20; ++px) {
            const uint32_t c = fb.GetPixel(px, py);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            // Each matching pixel adds 1, and more than 100 of the 1681 in the 41 by 41 square
            // must match. Red has to be above 50 and over three times both green and blue: (120,
            // 30, 30) counts, while (120, 50, 30) does not, as 120 is below 150. Using a ratio
            // keeps a shaded shirt in and leaves greys out.
            n += r > 50 && r > 3 * g && r > 3 * b;
        }
    return n > 100;
}

TEST_F(MainMenuTest, StarGolferStandsOnlyWithMoreThan119MegabytesAndIsReleasedWithTheMenu) {
    CModelManager* models = kernel.ModelManager();
    CGolferData* data = kernel.GolferData();
    ASSERT_NE(models, nullptr);
    ASSERT_NE(data, nullptr);
    // The two values lie on either side of the limit, so a comparison that is off by one shows up:
    // 119 itself must still mean no golfer.
    for (unsigned ram : {119u, 120u}) {
        SCOPED_TRACE(ram);
        machine->AvailableRAM(ram);
        Open();
        BodyC* golfer = menu->GetGolfer();
        // The stance has to be started and updated once before the motion and the picture are
        // read. Both calls also run at 119, so they must work for a menu without a golfer.
        menu->PlayAnimations();
        CAnimationCommand().UpdateAnimations();
        if (ram <= CMainMenuShell::kMinGolferRam) {
            EXPECT_EQ(golfer, nullptr);
            EXPECT_EQ(models->LiveBodies(), 0);
            EXPECT_EQ(data->NumLoaded(), 0);
            EXPECT_FALSE(ShirtAt(Picture(), 545, 300));
        } else {
            ASSERT_NE(golfer, nullptr);
            EXPECT_EQ(models->LiveBodies(), 1);
            EXPECT_EQ(golfer->GetTextureLevel(), 2);
            EXPECT_TRUE(golfer->GetMesh()->IsLoaded());
            EXPECT_FLOAT_EQ(golfer->GetSkeleton()->GetOffset().y, -46.8f);
            EXPECT_FLOAT_EQ(golfer->GetSkeleton()->GetOffset().z, 219.6f);
            // A half turn may be held as plus or minus pi, so only its size is compared.
            EXPECT_NEAR(std::fabs(golfer->GetRotation()), 3.14159265f, 1e-5);
            EXPECT_GE(menu->GetMotion(), 0) << "the star golfer plays its menu stance";
            EXPECT_NE(golfer->GetMotionKind(), 0);
            EXPECT_FALSE(golfer->IsIdle()) << "the stance loops";
            EXPECT_TRUE(ShirtAt(Picture(), 545, 300)) << "drawn by the course renderer's figure";
            const int loads = golfer->GetMesh()->GetTextureLoads();
            menu->ReloadGolferTextures();
            EXPECT_EQ(golfer->GetMesh()->GetTextureLoads(), loads + 1);
            // A picture is written only when the variable is set, and its value is the folder to
            // write to.
            if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS"))
                EXPECT_TRUE(Picture().SavePng(std::string(keep) + "/main-menu-unit.png"));
        }
        app.RemoveAllChildren();
        // Checked in both rounds: removing the menu must give back the body and the golfer data,
        // and the counts start from zero for the next round.
        EXPECT_EQ(models->LiveBodies(), 0);
        EXPECT_EQ(data->NumLoaded(), 0);
    }
}

TEST_F(MainMenuTest, BackgroundDriftsEvery10msAndWrapsAtItsEnds) {
    Open();
    StampClock& clock = menu->GetClock();
    clock.SetTime(0, 9);
    EXPECT_FALSE(menu->StepBackground()) << "not before 10 ms";
    clock.SetTime(0, 10);
    ASSERT_TRUE(menu->StepBackground());
    // One step moves a banner by 0.125 and a strip by 0.25. The upper banner runs left from 800,
    // the lower one right from -84.
    EXPECT_DOUBLE_EQ(menu->GetBannerOffset(0), 800.0 - 0.125);
    EXPECT_DOUBLE_EQ(menu->GetBannerOffset(1), -84.0 + 0.125);
    // An item at its end is put exactly on its start value, with no movement added in that step.
    EXPECT_DOUBLE_EQ(menu->GetStripOffset(0, 0), -1092.0) << "the first upper strip had reached 800";
    EXPECT_DOUBLE_EQ(menu->GetStripOffset(0, 1), 544.25);
    EXPECT_DOUBLE_EQ(menu->GetStripOffset(1, 6), -0.25);
    // The offset of 799.875 is cut to 799 for the screen position, not rounded up to 800.
    EXPECT_EQ(menu->GetBanner(0)->CPos().x, 799);
    EXPECT_EQ(menu->GetBanner(1)->CPos().y, 544);
    EXPECT_EQ(menu->GetStrip(0, 1)->CPos().y, -9);
    EXPECT_EQ(menu->GetStrip(1, 6)->CPos().y, 508);
    // Run the upper banner to its end: at -84 it starts again at 800.
    int steps = 0;
    // From 800 to -84 is 884, or 7072 steps of 0.125, one of them already taken. That fraction is
    // exact in binary, so the banner lands on -84 itself. The cap of 10000 keeps a banner that
    // never arrives from hanging the test.
    while (menu->GetBannerOffset(0) > -84.0 && steps < 10000) {
        clock.SetTime(0, 10);
        menu->StepBackground();
        ++steps;
    }
    clock.SetTime(0, 10);
    menu->StepBackground();
    EXPECT_DOUBLE_EQ(menu->GetBannerOffset(0), 800.0);
    EXPECT_DOUBLE_EQ(menu->GetBannerOffset(1), -84.0) << "the lower banner reached 800 on the step before";
}

TEST_F(MainMenuTest, SoftwareDisplayKeepsTheBackgroundStill) {
    CDisplay* display = GetDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(S_OK, display->SetMode(SCREENMODE_800x600, BITDEPTH_16, true, true));
    Open();
    // 50 ms is well past the 10 ms a step needs, so a still background comes from the display mode
    // and not from the clock.
    menu->GetClock().SetTime(0, 50);
    Frame();
    EXPECT_DOUBLE_EQ(menu->GetBannerOffset(1), -84.0);
    EXPECT_DOUBLE_EQ(menu->GetStripOffset(0, 1), 544.0);
    ASSERT_EQ(S_OK, display->SetMode(SCREENMODE_800x600, BITDEPTH_16, false, true));
    // The menu stays open across the mode change, so the mode has to be looked at as it runs and
    // not just when it opens.
    menu->GetClock().SetTime(0, 50);
    Frame();
    // One step of 0.25 for 50 ms, not five: a late frame does not catch up on missed steps.
    EXPECT_DOUBLE_EQ(menu->GetStripOffset(0, 1), 544.25) << "the hardware path moves it";
}

}  // namespace
