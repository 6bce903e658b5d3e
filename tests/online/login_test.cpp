// Multiplayer sign-in: the address check, and what the entries become (the
// connection kind in the game settings, the registry values, the next state
// or the message that keeps the form open).
#include <gtest/gtest.h>

#include "controls/Buttons.h"
#include "controls/TextControls.h"
#include "dialogs_fixture.h"
#include "online/LoginShell.h"
#include "online/OnlineParts.h"
#include "shell/AppStates.h"

namespace {

using online_test::DialogFixture;
using onlineui::kNetworkKey;
using onlineui::kUsersKey;

TEST(AddressCheck, DottedQuadsOnly) {
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"1.2.3.4", true},     {"192.168.100.255", true}, {"0.0.0.0", true},     {"1.2.3", false},  // too short
        {"1.2.3.4.5", false},                                                                       // four dots
        {"1.2.3.4:80", false},                                                                      // a colon
        {"999.1.1.1", false},                                                                       // a group above 255
        {"256.1.1.1", false},  {"1.2.3.256", false},      {"1..2.345", false},  // an empty group (and one above 255)
        {"1.2..34", false},    {".1.2.34", false},        {"1.2.34.", false},    {"1.2.3.0004", false},  // four digits
        {"1.2.3.4 ", false},   {"a.b.c.d", false},        {"1.2.3.\xb4", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CLoginShell::IsValidAddress(c.address), c.valid) << c.address;
}

class LoginTest : public DialogFixture {
protected:
    // The app is handed the new screen and the tests never delete it. After
    // app.RemoveAllChildren() the pointer in `screen` must not be used until Open() has set it
    // again.
    CLoginShell* Open() {
        screen = new CLoginShell(&app);
        app.AddChildAndStart(screen);
        return screen;
    }
    // Clicks at fixed screen positions, so a change of layout breaks these tests. The second click
    // toggles the host box: with `host` false the box is left as it was, not unticked, and
    // KindAndHostChoicesEnableTheAddress depends on that. The frame lets the screen act on the
    // clicks.
    void ChooseDirect(bool host) {
        Click(screen, 450, 269);
        if (host) Click(screen, 480, 364);
        Frames(1);
    }
    CLoginShell* screen = nullptr;
};

TEST_F(LoginTest, EntriesBecomeConnectionKindAndRegistryValues) {
    struct Case {
        const char* what;
        bool direct, host;
        const char* name;
        const char* address;
        int gameType;
        // "<missing>" and "" are different results: a LAN game leaves the value unwritten, while a
        // direct host writes it empty.
        const char* hostValue;  // "<missing>" when not written
        const char* lastValue;
    };
    const Case cases[] = {
        {"LAN ignores the address", false, false, "Robin", "not an address", PLAYGOLF_LAN, "<missing>", "9.9.9.9"},
        {"direct join", true, false, "Robin", "10.0.0.7", PLAYGOLF_DIRECTIP, "10.0.0.7", "10.0.0.7"},
        {"direct host", true, true, "Robin", "10.0.0.7", PLAYGOLF_DIRECTIP, "", "9.9.9.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kNetworkKey, "LastHostIPAddress", "9.9.9.9"));
        RegDeleteValueA(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo\\Network\\HostIPAddress");
        settings->GameType(PLAYGOLF_STANDARD);
        Open();
        EXPECT_EQ(screen->GetCurrentKind(), LOGIN_LAN);
        if (c.direct) ChooseDirect(c.host);
        screen->GetNameField()->SetText(c.name);
        screen->GetAddressField()->SetText(c.address);
        EXPECT_TRUE(screen->OnOK());
        // A state of -1 marks the form as finished; the failure test below checks the opposite to
        // show that the form stayed open.
        EXPECT_EQ(screen->GetState(), -1);
        EXPECT_EQ(screen->GetResult(), APPSHELL_OPEN_SESSION);
        EXPECT_EQ(settings->GameType(), c.gameType);
        EXPECT_STREQ(settings->Login(), c.name);
        EXPECT_FALSE(settings->SuddenDeath());
        EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kNetworkKey, "HostIPAddress"), c.hostValue);
        EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kNetworkKey, "LastHostIPAddress"), c.lastValue);
        std::vector<uint8_t> user = Bytes(HKEY_CURRENT_USER, kUsersKey, "DEFAULTUSER");
        // The record has a fixed size of 26 bytes whatever the length of the name. For "Robin" the
        // text ends at the first zero byte, which is where the std::string in the next check
        // stops.
        ASSERT_EQ(user.size(), 26u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(user.data())), c.name);
        EXPECT_TRUE(boxes.texts.empty());
        app.RemoveAllChildren();
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kNetworkKey);
    }
}

// Each row trips one check and expects that check's own message: an empty address gives 27526, a
// malformed one 27527. The two rows with a bad name are LAN games, where the empty address is no
// obstacle. OnOK must run its checks before it stores anything, since neither the user record nor
// the host address may exist afterwards.
TEST_F(LoginTest, FailedChecksKeepTheFormAndWriteNothing) {
    const struct {
        bool direct;
        const char* name;
        const char* address;
        UINT message;
    } cases[] = {
        {false, "", "", 27515},
        {true, "Robin", "", 27526},
        {true, "Robin", "999.1.1.1", 27527},
        {true, "Robin", "1.2.3.4:80", 27527},
        {false, "Rob\xE9n", "", 32221},  // not UTF-8: goes to the other players as garbage
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The recorded boxes pile up over the rounds; without this the check for exactly one box
        // would fail from the second case on.
        boxes.texts.clear();
        Open();
        if (c.direct) ChooseDirect(false);
        screen->GetNameField()->SetText(c.name);
        screen->GetAddressField()->SetText(c.address);
        EXPECT_FALSE(screen->OnOK());
        EXPECT_NE(screen->GetState(), -1);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], std::string(GetString(c.message)));
        EXPECT_EQ(boxes.captions[0], std::string(GetString(2817)));
        EXPECT_TRUE(Bytes(HKEY_CURRENT_USER, kUsersKey, "DEFAULTUSER").empty());
        EXPECT_EQ(Text(HKEY_LOCAL_MACHINE, kNetworkKey, "HostIPAddress"), "<missing>");
        app.RemoveAllChildren();
    }
}

TEST_F(LoginTest, NameIsBoundedAndStoredWithItsTerminator) {
    Open();
    screen->GetNameField()->SetEditMode(true);
    // Thirty characters are typed, A to Z and then 0123. The field keeps the first 25, so Y is the
    // last one stored, and the 26th byte of the record, user[25], is the terminator.
    Type(screen, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    EXPECT_EQ(onlineui::FieldText(screen->GetNameField()), "ABCDEFGHIJKLMNOPQRSTUVWXY") << "25 characters at most";
    EXPECT_TRUE(screen->OnOK());
    std::vector<uint8_t> user = Bytes(HKEY_CURRENT_USER, kUsersKey, "DEFAULTUSER");
    ASSERT_EQ(user.size(), 26u);
    EXPECT_EQ(user[25], 0);
    EXPECT_EQ(std::string(user.begin(), user.begin() + 25), "ABCDEFGHIJKLMNOPQRSTUVWXY");
}

TEST_F(LoginTest, BackWithNoNameWritesNothingAndLeadsToTheMenu) {
    Open();
    // Leaving needs no valid entries: OnBack succeeds with the empty name that OnOK refuses with
    // message 27515.
    EXPECT_TRUE(screen->OnBack());
    EXPECT_EQ(screen->GetResult(), APPSHELL_MAIN_MENU);
    EXPECT_TRUE(Bytes(HKEY_CURRENT_USER, kUsersKey, "DEFAULTUSER").empty());
}

// A stored address too long for the field is dropped whole, not cut: sixty digits leave the field
// empty instead of showing a shortened address.
TEST_F(LoginTest, StoredAddressPrefillsOnlyWhenItFits) {
    const struct {
        std::string stored;
        std::string shown;
    } cases[] = {{"10.1.2.3", "10.1.2.3"}, {std::string(60, '1'), ""}};
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, kNetworkKey, "LastHostIPAddress", c.stored));
        Open();
        EXPECT_EQ(onlineui::FieldText(screen->GetAddressField()), c.shown);
        app.RemoveAllChildren();
    }
}

// Two choices decide whether the address can be edited: it is enabled only for direct IP without
// hosting. The join box depends on the kind alone, and a LAN game disables both.
TEST_F(LoginTest, KindAndHostChoicesEnableTheAddress) {
    Open();
    EXPECT_TRUE(screen->GetKindBox(LOGIN_LAN)->IsChecked());
    EXPECT_TRUE(screen->GetAddressField()->IsDisabled());
    EXPECT_TRUE(screen->GetJoinBox()->IsDisabled());
    EXPECT_TRUE(screen->GetNameField()->IsEditing());
    Shot(screen, "signin_lan");
    ChooseDirect(false);
    EXPECT_TRUE(screen->GetKindBox(LOGIN_DIRECT_IP)->IsChecked());
    EXPECT_FALSE(screen->GetKindBox(LOGIN_LAN)->IsChecked());
    EXPECT_FALSE(screen->GetAddressField()->IsDisabled());
    EXPECT_FALSE(screen->GetJoinBox()->IsDisabled());
    Shot(screen, "signin_direct_join");
    Click(screen, 480, 364);
    Frames(1);
    EXPECT_TRUE(screen->GetHostBox()->IsChecked());
    EXPECT_TRUE(screen->GetAddressField()->IsDisabled()) << "hosting needs no address";
    // Back to LAN and to direct IP again: host still ticked, the address stays disabled.
    Click(screen, 330, 269);
    Frames(1);
    // Only the kind is clicked here, so the host tick from before the switch to LAN is what keeps
    // the address disabled.
    ChooseDirect(false);
    EXPECT_TRUE(screen->GetAddressField()->IsDisabled());
}

}  // namespace
