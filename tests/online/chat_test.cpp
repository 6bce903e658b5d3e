// The in-game chat popup: its place and input limit by the screen width, the
// 79-character cut, and Enter and Escape closing it.
#include <gtest/gtest.h>

#include "controls/TextControls.h"
#include "dialogs_fixture.h"
#include "online/ChatShell.h"
#include "online/OnlineParts.h"

namespace {

using online_test::DialogFixture;

// Covers both sides of the cut: 200 characters shrink to 79, while exactly 79 and a short line
// pass through unchanged.
TEST(ChatLine, CutTo79Characters) {
    EXPECT_EQ(ChatShell::OutgoingText(std::string(200, 'a')).size(), 79u);
    EXPECT_EQ(ChatShell::OutgoingText(std::string(79, 'a')).size(), 79u);
    EXPECT_EQ(ChatShell::OutgoingText("hello"), "hello");
}

class ChatTest : public DialogFixture {
protected:
    // Each call makes a new popup under the app and points screen at it, so a test that opens
    // several must remove the earlier one first.
    ChatShell* Open() {
        screen = new ChatShell(&app);
        app.AddChildAndStart(screen);
        return screen;
    }
    ChatShell* screen = nullptr;
};

TEST_F(ChatTest, PlacedAndLimitedForAn800PixelScreen) {
    Open();
    // The scale is 800 / 1024 = 0.78125.
    EXPECT_FLOAT_EQ(screen->GetScale(), 0.78125f);
    EXPECT_EQ(screen->GetLeft(), 7);
    EXPECT_EQ(screen->GetTop(), 7);
    EXPECT_EQ(screen->GetInput()->GetHorizontalLimit(), 389);
    EXPECT_TRUE(screen->GetInput()->IsEditing()) << "typing goes to the line at once";
    Type(screen, "Nice shot, partner!");
    Shot(screen, "chat");
}

TEST_F(ChatTest, WideTextStopsAtTheLimitAndBackspaceStillWorks) {
    Open();
    // 120 letters are well over the 79-character cut, so a shorter result can only come from the
    // pixel limit.
    Type(screen, std::string(120, 'W').c_str());
    std::string typed = onlineui::FieldText(screen->GetInput());
    EXPECT_LT(typed.size(), 79u) << "wide characters reach the pixel limit first";
    EXPECT_GT(typed.size(), 0u);
    TextInfo* info = screen->GetInput()->GetTextInfo();
    // The cursor rectangle is brought up to date with the typed text before its left edge is
    // compared with the limit of 389.
    info->UpdateCursorRect();
    // The character that moved the cursor past the limit was still taken.
    EXPECT_GT(info->GetCursorRect().left, 389);
    // The cursor is already past the limit here, so this shows that the limit blocks new
    // characters but not deletion.
    KeyInput back{WM_KEYDOWN, 0, VK_BACK};
    screen->OnKey(&back);
    EXPECT_EQ(onlineui::FieldText(screen->GetInput()).size(), typed.size() - 1);
    Type(screen, "i");
    EXPECT_EQ(onlineui::FieldText(screen->GetInput()).size(), typed.size()) << "narrow characters fit again";
}

TEST_F(ChatTest, EnterSendsANonEmptyLineAndEscapeNothing) {
    const struct {
        const char* typed;
        int key;
        const char* sent;
    } cases[] = {{"", VK_RETURN, ""}, {"see you on 18", VK_ESCAPE, ""}, {"see you on 18", VK_RETURN, "see you on 18"}};
    // Enter on an empty line and Escape on a filled one both close the popup with nothing sent;
    // only Enter with text leaves a sent line.
    for (const auto& c : cases) {
        Open();
        Type(screen, c.typed);
        Key(screen, c.key);
        EXPECT_EQ(screen->GetState(), -1) << "closed";
        EXPECT_EQ(screen->GetSentText(), c.sent);
        app.RemoveAllChildren();
    }
}

}  // namespace
