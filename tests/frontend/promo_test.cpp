// Promotional hub, advert screen and the demo exit screen.
#include <gtest/gtest.h>

#include "controls/Buttons.h"
#include "frontend/CrossSellShell.h"
#include "frontend/DemoExitShell.h"
#include "frontend/InsideQuorShell.h"
#include "shell/AppStates.h"
#include "tests/frontend/screen_fixture.h"

namespace frontend_test {
namespace {

class PromoTest : public ScreenTest {};

// One way out of a promotional screen: the state that opens it, the command given there and the
// state it must queue.
struct PromoCase {
    int appState;
    int command;  // a picture button's code, or back
    int result;
};

TEST_F(PromoTest, ButtonsAndBackLeadWhereTheyShould) {
    const PromoCase cases[] = {
        {APPSHELL_PROMO_HUB, 1266, APPSHELL_CROSS_SELL},
        {APPSHELL_PROMO_HUB, 1268, APPSHELL_CREDITS},
        {APPSHELL_PROMO_HUB, DLGCMD_BACK, APPSHELL_MAIN_MENU},
        {APPSHELL_CROSS_SELL, 1281, APPSHELL_MOVIE_ADVERT_D},
        {APPSHELL_CROSS_SELL, 1287, APPSHELL_MOVIE_ADVERT_A},
        {APPSHELL_CROSS_SELL, DLGCMD_BACK, APPSHELL_PROMO_HUB},
    };
    for (const PromoCase& c : cases) {
        // Clears what the previous case queued, so that it cannot open a screen or pass for a
        // result here.
        app->ClearStates();
        Run(c.appState);
        CPromoScreen* screen = Open<CPromoScreen>();
        ASSERT_NE(nullptr, screen) << c.appState;
        EXPECT_EQ(c.appState == APPSHELL_PROMO_HUB, dynamic_cast<CInsideQuorShell*>(screen) != nullptr);
        if (c.command == DLGCMD_BACK) {
            screen->PostState(DLGCMD_BACK);
        } else {
            // Each screen has two picture buttons. Codes 1266 and 1281 belong to the first and the
            // others to the second; the id check below confirms the pairing.
            CHighlightBtnShell* button = screen->GetPictureButton(c.command == 1266 || c.command == 1281 ? 0 : 1);
            ASSERT_NE(nullptr, button);
            EXPECT_EQ(static_cast<uint32_t>(c.command), button->GetId());
            button->Click();
        }
        // Emptied after the command but before the frame, so the queue checked below holds only
        // what that frame added.
        app->ClearStates();
        Frame();
        EXPECT_EQ(nullptr, Open<CPromoScreen>()) << c.appState << " " << c.command;
        EXPECT_EQ(std::vector<int>{c.result}, Queue(*app)) << c.appState << " " << c.command;
    }
}

// Each step moves a forward strip by 0.25 and a back strip by -0.5. A strip may rest exactly on
// its end, 1024 or -256, and jumps to the opposite end on the step after that.
TEST_F(PromoTest, StripsWrapAtTheirEndsAndStayStillOnASoftwareDisplay) {
    Run(APPSHELL_PROMO_HUB);
    CPromoScreen* hub = Open<CPromoScreen>();
    ASSERT_NE(nullptr, hub);
    DriftingStrips& strips = hub->GetStrips();
    // No display here: not the hardware path, so nothing moves.
    const double before = strips.GetForward(1);
    Frame(100);
    EXPECT_EQ(before, strips.GetForward(1));

    struct StepCase {
        double forward, back;
        double nextForward, nextBack;
    };
    // All of these are exact binary fractions, so the doubles can be compared for equality.
    const StepCase steps[] = {
        {0.0, 0.0, 0.25, -0.5},
        {1023.75, -255.5, 1024.0, -256.0},
        {1024.0, -256.0, -256.0, 1024.0},
    };
    for (const StepCase& s : steps) {
        strips.SetPositions(s.forward, s.back);
        // Step() moves only once 10 ms have passed, so the clock is advanced before each call.
        platform::AdvanceClock(10);
        ASSERT_TRUE(strips.Step());
        EXPECT_EQ(s.nextForward, strips.GetForward(0)) << s.forward;
        EXPECT_EQ(s.nextBack, strips.GetBack(4)) << s.back;
    }
    platform::AdvanceClock(9);
    EXPECT_FALSE(strips.Step()) << "at most one step per 10 ms";
}

// The exit screen's 10 s input block and 30 s end, on the fixed-step clock.
struct ExitCase {
    const char* name;
    DWORD inputAt;   // 0: no input
    UINT message;
    DWORD endsAt;    // when the program ends
};

// Both limits are exclusive. A click at exactly 10000 ms is still dropped, and the screen ends on
// the first 10 ms tick past 30000, which is 30010. Once input is accepted, only key presses, left
// clicks and left double clicks end it.
TEST_F(PromoTest, DemoExitBlocksInputForTenSecondsAndEndsByItselfAfterThirty) {
    const ExitCase cases[] = {
        {"no input", 0, 0, 30010},
        {"click at 5 s is dropped", 5000, WM_LBUTTONDOWN, 30010},
        {"click at exactly 10 s is dropped", 10000, WM_LBUTTONDOWN, 30010},
        {"click at 11 s", 11000, WM_LBUTTONDOWN, 11000},
        {"double click at 11 s", 11000, WM_LBUTTONDBLCLK, 11000},
        {"key at 11 s", 11000, WM_KEYDOWN, 11000},
        {"right click at 11 s", 11000, WM_RBUTTONDOWN, 30010},
        {"key release at 11 s", 11000, WM_KEYUP, 30010},
    };
    for (const ExitCase& c : cases) {
        // Each case gets a new application shell, because the one before has already quit.
        app = std::make_unique<TestAppShell>();
        app->Start();
        auto* exit = new CDemoExitShell(app.get());
        app->AddChildAndStart(exit);
        DWORD t = 0;
        DWORD ended = 0;
        // The application shell stops running once the exit screen hands it -1.
        auto tick = [&] {
            // Only the first failed Tick sets the time; after that the shell is not run again.
            if (!ended && !app->Tick()) ended = t;
        };
        // The 40 s limit ends the loop even if the screen never does; ended then stays 0 and the
        // check below fails.
        while (t < 40000 && !ended) {
            platform::AdvanceClock(10);
            t += 10;
            tick();
            if (!ended && c.inputAt && t == c.inputAt) {
                // Both forms are built from the same message, but only the one that fits its kind
                // is delivered.
                KeyInput key{c.message, 0, VK_SPACE};
                MouseInput mouse{c.message, 0, 0, {50, 50}};
                if (c.message == WM_KEYDOWN || c.message == WM_KEYUP) exit->OnKey(&key);
                else exit->OnMouse(&mouse);
                // A second tick at the same time lets the input take effect at once, which is why
                // a click at 11000 ends at 11000 and not 11010.
                tick();
            }
        }
        EXPECT_EQ(c.endsAt, ended) << c.name;
        if (ended) {
            EXPECT_EQ(APPSHELL_QUIT, app->GetState()) << c.name;
        }
    }
}

}  // namespace
}  // namespace frontend_test
