// Buddies: names kept as Contacts subkeys (refused when they could name
// another key), the dialog's searches in registry order, its rows, and
// Remove deleting only a name read from Contacts.
#include "online/Buddies.h"

#include <gtest/gtest.h>

#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "dialogs_fixture.h"
#include "engine/NetworkPacket.h"
#include "online/OnlineParts.h"
#include "online/UserSearchRecord.h"

namespace {

using online_test::DialogFixture;

// Opens the key read-only under HKEY_CURRENT_USER and closes it again, so the check never creates
// what it looks for. A failure of any kind, not just a missing key, reads as false.
bool KeyExists(const std::string& path) {
    HKEY k = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

class BuddiesTest : public DialogFixture {
protected:
    // Stands in for the server's reply to a search. The record and packet live on the stack and
    // the message carries only a pointer to the packet, so OnMessage is called directly, while
    // both are still alive.
    void Answer(BuddiesShell* dialog, const char* user, int status) {
        UserSearchRecord r = usersearch::Make(status, user, "Main Lobby", "");
        NetworkPacket packet(usersearch::kUserSearchPacketType, 0, sizeof r, reinterpret_cast<unsigned char*>(&r));
        MessageInput m = MakeMessageInput(1082, reinterpret_cast<intptr_t>(&packet));
        dialog->OnMessage(&m);
    }
};

TEST_F(BuddiesTest, BadNamesAreRefusedAndNeverNameAKeyPath) {
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"Robin", true},
        {"Robin Tester", true},  // spaces are fine
        {std::string(25, 'a'), true},
        {std::string(26, 'a'), false},  // longer than a buddy name
        {"", false},
        {"..\\Interface", false},
        {"a\\b", false},
        {"a/b", false},
        {"..", false},
        {"tab\there", false},
        {std::string("nl\nx"), false},
        {std::string("del\x7f"), false},
    };
    // Add is called as well as IsValidName, so the accepted names stay in the registry for the
    // checks after the loop. The length limit is pinned on both sides: 25 characters pass and 26
    // fail.
    for (const auto& c : cases) {
        EXPECT_EQ(buddies::IsValidName(c.name), c.ok) << c.name;
        EXPECT_EQ(buddies::Add(c.name), c.ok) << c.name;
    }
    // A backslash separates registry keys, so creating "a\b" under Contacts would leave a key "a"
    // there even if only "b" was meant.
    EXPECT_FALSE(KeyExists(std::string(onlineui::kContactsKey) + "\\a")) << "no key made from part of a path";
    EXPECT_FALSE(KeyExists("Software\\Quorline\\Brakmoor Demo\\Interface"));
    std::vector<std::string> names = buddies::List();
    // The order ignores case: the run of 'a' comes before "Robin", though a plain byte comparison
    // would put 'R' first.
    EXPECT_EQ(names, (std::vector<std::string>{std::string(25, 'a'), "Robin", "Robin Tester"}));
    // Adding an existing buddy changes nothing.
    EXPECT_TRUE(buddies::Add("Robin"));
    EXPECT_EQ(buddies::List().size(), 3u);
}

TEST_F(BuddiesTest, RemoveDeletesOnlyListedNames) {
    ASSERT_TRUE(buddies::Add("Robin"));
    ASSERT_TRUE(buddies::Add("Sam"));
    EXPECT_FALSE(buddies::Remove("Nobody"));
    EXPECT_FALSE(buddies::Remove("..\\Contacts"));
    EXPECT_FALSE(buddies::Remove(""));
    EXPECT_TRUE(buddies::Remove("Sam"));
    EXPECT_EQ(buddies::List(), std::vector<std::string>{"Robin"});
    // The refused empty name and the refused path back to Contacts must leave the parent key in
    // place.
    EXPECT_TRUE(KeyExists(onlineui::kContactsKey));
}

TEST_F(BuddiesTest, DialogListsAnswersAndRemovesTheSelectedBuddy) {
    // The names are added out of order so that the order check below proves something.
    for (const char* n : {"Sam", "Alex Smith", "Robin"}) ASSERT_TRUE(buddies::Add(n));
    OpenLobby();
    auto* dialog = new BuddiesShell(lobby);
    lobby->AddChildAndStart(dialog);
    EXPECT_EQ(dialog->GetBuddyNames(), (std::vector<std::string>{"Alex Smith", "Robin", "Sam"})) << "registry order";
    EXPECT_TRUE(dialog->GetRows().empty());
    EXPECT_TRUE(dialog->GetRemoveButton()->IsDisabled());
    EXPECT_TRUE(dialog->GetGoToButton()->IsDisabled());
    dialog->RemoveSelected();  // nothing selected: nothing happens
    EXPECT_EQ(buddies::List().size(), 3u);

    Answer(dialog, "Alex Smith", 1);
    Answer(dialog, "Robin", 2);
    Answer(dialog, "Sam", 0);
    ASSERT_EQ(dialog->GetRows().size(), 3u);
    EXPECT_FALSE(dialog->GetRemoveButton()->IsDisabled());
    EXPECT_FALSE(dialog->GetGoToButton()->IsDisabled());
    Shot(dialog, "buddies");

    // Row 0 is "Alex Smith", the first answer delivered above. The posted state is handled when
    // the next frame runs, hence Frames(1) before the registry is read.
    dialog->GetList()->SetSelection(0, false);
    dialog->PostState(BUDDIES_REMOVE);
    Frames(1);
    EXPECT_EQ(buddies::List(), (std::vector<std::string>{"Robin", "Sam"})) << "exactly the selected buddy, by its name";
    EXPECT_TRUE(dialog->GetRows().empty()) << "the list fills again as answers arrive";

    // A row naming someone who is not a buddy removes nothing.
    Answer(dialog, "Stranger", 1);
    // The removal emptied the list, so the stranger's row is now row 0. The name is not among the
    // stored buddies, and both remaining ones must survive.
    dialog->GetList()->SetSelection(0, false);
    dialog->RemoveSelected();
    EXPECT_EQ(buddies::List().size(), 2u);
}

}  // namespace
