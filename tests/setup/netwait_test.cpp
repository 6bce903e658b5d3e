// The network waiting screens: the host's settings end the setup waits with
// their results, other messages leave them open, Back gives up the wait, and
// the sign-in wait ends when the session has logged in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "setup/NetworkWaitShells.h"
#include "shell/AppStates.h"
#include "engine/ShellInput.h"
#include "platform/text_check.h"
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

// Each waiting screen's texts are drawn once, with no copy of themselves
// a pixel off under them.
TEST_F(NetWaitTest, TheWaitingTextsAreDrawnOnceEach) {
    const std::string check = ::testing::TempDir() + "netwait_texts_" + std::to_string(::getpid()) + ".txt";
    for (int kind = 0; kind < 3; ++kind) {
        platform::SetTextCheckFile(check);
        CDialogScreen* screen = kind == 0   ? static_cast<CDialogScreen*>(Open<WaitForCourseSetupShell>())
                                : kind == 1 ? static_cast<CDialogScreen*>(Open<WaitForGameSetupShell>())
                                            : static_cast<CDialogScreen*>(Open<WaitToEnterLobbyShell>());
        Shot(screen, "wait_texts");  // drawn and presented
        const auto& runs = platform::PresentedTextRuns();
        EXPECT_FALSE(runs.empty()) << kind;
        for (auto [a, b] : platform::TextRunOverlaps(runs))
            ADD_FAILURE() << kind << ": \"" << runs[a].text << "\" overlaps \"" << runs[b].text << "\"";
        app.RemoveChild(screen);
    }
    platform::SetTextCheckFile("");
    std::remove(check.c_str());
}

}  // namespace
