// The create-room form: the remembered room name, the empty-name check, the
// password field (masked, bounded, wiped) and a refused room that stores
// nothing. The password never reaches a store.
#include <gtest/gtest.h>

#include "controls/TextControls.h"
#include "dialogs_fixture.h"
#include "online/CreateRoomShell.h"
#include "online/OnlineParts.h"

namespace {

using online_test::DialogFixture;

// Opens the room form under a fresh lobby for each check and judges it by its fields, the logged
// message boxes and the registry stores. Open must run before a test uses the screen pointer, and
// that pointer must not be used once the application's children are removed.
class CreateRoomTest : public DialogFixture {
protected:
    CCreateRoomShell* Open() {
        OpenLobby();
        screen = new CCreateRoomShell(lobby);
        lobby->AddChildAndStart(screen);
        return screen;
    }
    CCreateRoomShell* screen = nullptr;
};

// The record is written before the form opens, since the field is checked straight after. A stored
// name must be exactly 40 bytes long and hold a terminator; otherwise the field starts empty.
TEST_F(CreateRoomTest, StoredRoomNameIsShownWhenItFits) {
    const struct {
        std::vector<uint8_t> stored;
        std::string shown;
    } cases[] = {
        {onlineui::TextRecord("Friday Club", 40), "Friday Club"},
        {std::vector<uint8_t>(40, 'x'), ""},            // no terminator
        {onlineui::TextRecord("Friday Club", 33), ""},  // another size
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::RegWriteBinary(HKEY_CURRENT_USER, onlineui::kUsersKey, "DEFAULTCLUB", c.stored));
        Open();
        EXPECT_EQ(onlineui::FieldText(screen->GetNameField()), c.shown);
        app.RemoveAllChildren();
    }
}

TEST_F(CreateRoomTest, EmptyNameIsRefusedWithNothingSent) {
    Open();
    EXPECT_FALSE(screen->OnOK());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(GetString(29329)));
    EXPECT_EQ(boxes.captions[0], std::string(GetString(27402)));
    EXPECT_NE(screen->GetState(), -1);
}

TEST_F(CreateRoomTest, PasswordIsMaskedBoundedAndNeverStored) {
    Open();
    screen->GetNameField()->SetText("Friday");
    screen->GetPasswordField()->SetEditMode(true);
    // 23 characters are typed and the first 15 are kept, so the last 8 are dropped.
    Type(screen->GetPasswordField(), "topsecret-and-then-some");
    EXPECT_STREQ(screen->GetPasswordField()->GetPassword(), "topsecret-and-t") << "15 characters at most";
    CString shown;
    screen->GetPasswordField()->GetText(shown);
    EXPECT_EQ(std::string(shown), std::string(15, '*'));
    Shot(screen, "create_room");
    // The transport is not up here: the room is not created.
    EXPECT_FALSE(screen->OnOK());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], std::string(GetString(2806)));
    EXPECT_NE(screen->GetState(), -1) << "the user may change the name and retry";
    EXPECT_TRUE(Bytes(HKEY_CURRENT_USER, onlineui::kUsersKey, "DEFAULTCLUB").empty()) << "nothing saved";
    // The form is removed before the files are searched, so a write made during its teardown would
    // be caught too. The search word is the first 9 of the 15 kept characters, so it would match
    // even the shortened password.
    app.RemoveAllChildren();
    platform::ReloadRegistry();
    for (const char* store : {"user.txt", "machine.txt"})
        EXPECT_EQ(testing_support::ReadFile(dir.File(store)).find("topsecret"), std::string::npos) << store;
}

}  // namespace
