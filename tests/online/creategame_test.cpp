// The create-game form: its first-start defaults, the stored defaults
// applied (and refused when they do not fit a list), OK's name check and
// what it stores, and the Back rule.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/ComboBox.h"
#include "controls/TextControls.h"
#include "dialogs_fixture.h"
#include "online/CreateGameShell.h"
#include "online/OnlineParts.h"
#include "shell/AppStates.h"
#include "tests/support/RegistryKeys.h"

namespace {

using online_test::DialogFixture;
using Choices = CCreateGameShell::Choices;

using testing_support::kInterfaceKey;

// Only control 4 depends on the ability: it saves with ability 1 and not with 0, 2 or 5. The other
// controls listed save whatever the ability, as 3 with 2 does.
TEST(CreateGameBackRule, SavesUnlessPadWithoutProfessional) {
    const struct {
        int control, ability;
        bool saves;
    } cases[] = {{4, 0, false}, {4, 2, false}, {4, 5, false}, {4, 1, true}, {0, 0, true}, {3, 2, true}, {1, 1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(CCreateGameShell::BackSaves(c.control, c.ability), c.saves) << c.control << "/" << c.ability;
}

class CreateGameTest : public DialogFixture {
protected:
    CCreateGameShell* Open() {
        screen = new CCreateGameShell(&app);
        app.AddChildAndStart(screen);
        return screen;
    }
    // Writes the choices as one raw binary value, the same layout StoredChoices reads back. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void StoreChoices(const Choices& c) {
        std::vector<uint8_t> bytes(sizeof c);
        std::memcpy(bytes.data(), c.data(), sizeof c);
        ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, kInterfaceKey, "DEFAULTGAME", bytes));
    }
    Choices StoredChoices() {
        std::vector<uint8_t> bytes = Bytes(HKEY_CURRENT_USER, kInterfaceKey, "DEFAULTGAME");
        // The -9 filler matches no expected choice, so a missing value or one of the wrong size
        // fails the comparison instead of passing as zeros.
        Choices c{-9, -9, -9, -9};
        if (bytes.size() == sizeof c) std::memcpy(c.data(), bytes.data(), sizeof c);
        return c;
    }
    CCreateGameShell* screen = nullptr;
};

TEST_F(CreateGameTest, FirstStartShowsTheDefaults) {
    Open();
    EXPECT_EQ(onlineui::FieldText(screen->GetNameField()), "");
    EXPECT_EQ(screen->GetChoices(), (Choices{0, 0, 0, 1}));
    EXPECT_TRUE(screen->GetNameField()->IsEditing());
    Shot(screen, "create_game");
}

// The cases mark the end of each list: index 5 fits the first and 6 does not, 4 fits the second
// and 5 does not, 5 fits the third and 6 does not, 1 fits the fourth and 2 does not. So {5, 5, 6,
// 1} shows as {5, 0, 0, 1}: one bad index does not discard the others.
TEST_F(CreateGameTest, StoredDefaultsAreAppliedIndexByIndexWhenTheyFit) {
    const struct {
        Choices stored;
        Choices shown;
    } cases[] = {
        {{2, 4, 5, 0}, {2, 4, 5, 0}},
        {{6, 1, -1, 2}, {0, 1, 0, 1}},  // each index outside its list keeps its default
        {{5, 5, 6, 1}, {5, 0, 0, 1}},
    };
    // The name and the choices share the value name DEFAULTGAME but sit under different keys, so
    // neither overwrites the other.
    ASSERT_TRUE(onlineui::WriteTextRecord(HKEY_CURRENT_USER, onlineui::kUsersKey, "DEFAULTGAME", "Morning Round", 33));
    for (const auto& c : cases) {
        StoreChoices(c.stored);
        Open();
        EXPECT_EQ(screen->GetChoices(), c.shown);
        EXPECT_EQ(onlineui::FieldText(screen->GetNameField()), "Morning Round");
        app.RemoveAllChildren();
    }
    // A name record of another size, or one without its terminator, is not shown.
    for (std::vector<uint8_t> bad : {std::vector<uint8_t>(20, 'x'), std::vector<uint8_t>(33, 'x')}) {
        // The 20-byte record fails on size alone. The 33-byte one has the right size but no zero
        // byte, so reading it as a string would run past its end.
        ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, onlineui::kUsersKey, "DEFAULTGAME", bad));
        Open();
        EXPECT_EQ(onlineui::FieldText(screen->GetNameField()), "");
        app.RemoveAllChildren();
    }
}

TEST_F(CreateGameTest, OkRefusesABlankNameAndOtherwiseStoresBothValues) {
    Open();
    // Three spaces count as blank for OK, although the field is not empty.
    screen->GetNameField()->SetText("   ");
    EXPECT_FALSE(screen->OnOK());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(GetString(29329)));
    EXPECT_EQ(boxes.captions[0], std::string(GetString(27402)));
    EXPECT_TRUE(Bytes(HKEY_CURRENT_USER, onlineui::kUsersKey, "DEFAULTGAME").empty()) << "nothing saved";

    // The refusal left the form open, so the same screen is corrected and confirmed again.
    screen->GetNameField()->SetText("Club Night");
    screen->SetChoice(0, 3);
    screen->SetChoice(3, 0);
    EXPECT_TRUE(screen->OnOK());
    EXPECT_EQ(screen->GetResult(), APPSHELL_GAME_SETUP);
    std::vector<uint8_t> name = Bytes(HKEY_CURRENT_USER, onlineui::kUsersKey, "DEFAULTGAME");
    // The record has a fixed size of 33 bytes however short the name: up to 32 characters and a
    // closing zero, checked at index 32.
    ASSERT_EQ(name.size(), 33u);
    EXPECT_STREQ(reinterpret_cast<const char*>(name.data()), "Club Night");
    EXPECT_EQ(name[32], 0);
    // Only the first and last choices were changed, so the two in the middle keep their default of
    // 0.
    EXPECT_EQ(StoredChoices(), (Choices{3, 0, 0, 0}));
}

TEST_F(CreateGameTest, BackKeepsOrStoresTheDefaultsByTheRule) {
    const struct {
        int control, ability;
        bool saved;
    } cases[] = {{4, 2, false}, {4, 1, true}, {2, 2, true}};
    for (const auto& c : cases) {
        // Stored anew for every case, so that a Back which does not save can be told from one that
        // does by the old values still being there.
        StoreChoices({0, 0, 0, 1});
        Open();
        screen->GetNameField()->SetText("  ");  // Back checks only for an empty name
        // Choice 0 holds the ability and choice 1 the control, the reverse of the order in the
        // case table. Control 4 with ability 1 is therefore stored as {1, 4, 0, 1}, while control
        // 4 with ability 2 leaves {0, 0, 0, 1}.
        screen->SetChoice(0, c.ability);
        screen->SetChoice(1, c.control);
        EXPECT_TRUE(screen->OnBack());
        EXPECT_EQ(screen->GetResult(), APPSHELL_BACK_TO_LOBBY);
        Choices expected = c.saved ? Choices{c.ability, c.control, 0, 1} : Choices{0, 0, 0, 1};
        EXPECT_EQ(StoredChoices(), expected) << c.control << "/" << c.ability;
        app.RemoveAllChildren();
    }
}

}  // namespace
