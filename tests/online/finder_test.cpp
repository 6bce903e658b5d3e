// The LAN game finder with no games on the network: the placeholder line is
// never joined, create trims its name and reports a refused game, Enter and
// Back, and the remembered name ("PreviousLANGame", 18 bytes).
#include <gtest/gtest.h>

#include "controls/ListBox.h"
#include "controls/TextControls.h"
#include "dialogs_fixture.h"
#include "online/FindLANGameShell.h"
#include "online/OnlineParts.h"
#include "tests/support/RegistryKeys.h"

namespace {

using online_test::DialogFixture;

using testing_support::kInterfaceKey;

// Opens the finder directly under the application and checks what it shows, which boxes it raises
// and what it leaves in the registry. No lobby is needed here. Each Open replaces the screen
// pointer, so a test that loops removes the old finder before it opens the next.
class FinderTest : public DialogFixture {
protected:
    CFindLANGameShell* Open() {
        screen = new CFindLANGameShell(&app);
        app.AddChildAndStart(screen);
        return screen;
    }
    CFindLANGameShell* screen = nullptr;
};

TEST_F(FinderTest, NoGamesShowsTheLineThatIsNeverJoined) {
    Open();
    EXPECT_FALSE(screen->GamesFound());
    CString line;
    // The text is fetched by index 0, the first line of the list, which holds the placeholder
    // while GamesFound is false.
    screen->GetGamesList()->GetSelectedText(line, 0);
    EXPECT_EQ(std::string(line), std::string(GetString(27351)));
    Shot(screen, "lan_finder");
    EXPECT_FALSE(screen->OnOK());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(GetString(29329)));
    EXPECT_EQ(boxes.captions[0], std::string(GetString(24000)));
    EXPECT_NE(screen->GetState(), -1);
}

TEST_F(FinderTest, CreateTrimsTheNameAndReportsARefusedGame) {
    Open();
    screen->GetNameField()->SetText("");
    EXPECT_FALSE(screen->CreateGame(true));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(GetString(29329)));
    // Both logs are emptied because later checks expect exactly one box and read entry 0 of each.
    boxes.texts.clear();
    boxes.captions.clear();
    // Enter with a blank name: nothing at all.
    screen->GetNameField()->SetText("   ");
    Key(screen, VK_RETURN);
    EXPECT_TRUE(boxes.texts.empty());
    screen->GetNameField()->SetText("  Club Night  ");
    EXPECT_FALSE(screen->CreateGame(true));
    // The trimmed name is written back to the field even though the game is refused: 14 characters
    // go in and the 10 of "Club Night" remain.
    EXPECT_EQ(onlineui::FieldText(screen->GetNameField()), "Club Night");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(GetString(27434)));
    EXPECT_EQ(boxes.captions[0], std::string(GetString(27458)));
    EXPECT_TRUE(Bytes(HKEY_CURRENT_USER, kInterfaceKey, "PreviousLANGame").empty()) << "written only after a success";
}

// An 18-byte record has room for 17 characters and the terminator, so A to Q is the longest name
// that comes back whole.
TEST_F(FinderTest, PreviousNameRestoredWhenItFitsAndBackLeavesIt) {
    const struct {
        std::vector<uint8_t> stored;
        std::string shown;
    } cases[] = {
        {onlineui::TextRecord("ABCDEFGHIJKLMNOPQ", 18), "ABCDEFGHIJKLMNOPQ"},  // 17 characters in full
        {std::vector<uint8_t>(18, 'x'), ""},                                   // no terminator
        {onlineui::TextRecord("Club", 20), ""},                                // another size
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, kInterfaceKey, "PreviousLANGame", c.stored));
        Open();
        EXPECT_EQ(onlineui::FieldText(screen->GetNameField()), c.shown);
        EXPECT_TRUE(screen->OnBack());
        EXPECT_EQ(screen->GetResult(), 0) << "the application gets no state";
        // Compared with the stored bytes rather than the shown text: a record the finder rejects
        // must also survive Back unchanged.
        EXPECT_EQ(Bytes(HKEY_CURRENT_USER, kInterfaceKey, "PreviousLANGame"), c.stored);
        app.RemoveAllChildren();
    }
}

}  // namespace
