// The network waiting screens: the host's settings end the setup waits with
// their results, other messages leave them open, Back gives up the wait, and
// the sign-in wait ends when the session has logged in.
#include <gtest/gtest.h>

#include "setup/NetworkWaitShells.h"
#include "shell/AppStates.h"
#include "engine/ShellInput.h"
#include "shell/ShellMessages.h"
#include "tests/setup/setup_fixture.h"

namespace {

using setup_test::SetupFixture;

class NetWaitTest : public SetupFixture {
protected:
    template <class Screen>
    Screen* Open() {
        auto* screen = new Screen();
        app.AddChildAndStart(screen);
        return screen;
    }
    static void Send(CShell* screen, int id) {
        MessageInput m{0, id, 0, 0};
        screen->OnMessage(&m);
    }
};

TEST_F(NetWaitTest, TheHostsSettingsEndTheSetupWaitsWithTheirResults) {
    auto* course = Open<WaitForCourseSetupShell>();
    Shot(course, "wait_course_setup");
    Send(course, 4);  // any other message leaves it open
    EXPECT_EQ(0, course->GetQueueLength() > 0 ? course->GetQueuedAt(course->GetQueueLength() - 1) : 0);
    Send(course, 2);
    EXPECT_EQ(APPSHELL_COURSE_SETTINGS, course->GetResult());
    EXPECT_EQ(-1, course->GetQueuedAt(course->GetQueueLength() - 1));

    app.RemoveChild(course);
    auto* game = Open<WaitForGameSetupShell>();
    Shot(game, "wait_game_setup");
    Send(game, SHELLMSG_LOGGED_IN);
    EXPECT_EQ(0, game->GetResult());
    Send(game, 2);
    EXPECT_EQ(APPSHELL_PAIRINGS, game->GetResult());
}

TEST_F(NetWaitTest, BackOnTheSetupWaitLeavesTheGame) {
    auto* game = Open<WaitForGameSetupShell>();
    EXPECT_TRUE(game->OnBack());
    EXPECT_EQ(APPSHELL_AFTER_GAME, game->GetResult());
}

TEST_F(NetWaitTest, TheSignInWaitEndsOnLoginAndItsBackCancelsTheConnection) {
    auto* lobby = Open<WaitToEnterLobbyShell>();
    Shot(lobby, "wait_enter_lobby");
    Send(lobby, 2);  // the settings message is not its own
    EXPECT_EQ(0, lobby->GetResult());
    const int before = lobby->GetQueueLength();
    Send(lobby, SHELLMSG_LOGGED_IN);
    ASSERT_EQ(before + 1, lobby->GetQueueLength());
    EXPECT_EQ(-1, lobby->GetQueuedAt(lobby->GetQueueLength() - 1));
    EXPECT_EQ(0, lobby->GetResult());

    auto* again = Open<WaitToEnterLobbyShell>();
    EXPECT_TRUE(again->OnBack());
    EXPECT_EQ(0, again->GetResult());
}

}  // namespace
