// User search: the answer record parsed with every size checked, the
// results dialog's rows and the go-to request it hands the lobby, the
// search prompt, and the room password prompt's frame loop.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "controls/TextControls.h"
#include "dialogs_fixture.h"
#include "engine/NetworkPacket.h"
#include "online/OnlineParts.h"
#include "online/SearchShells.h"
#include "online/UserSearchRecord.h"

namespace {

using online_test::DialogFixture;

// Lays the record out through Make, then copies its raw bytes. A size below the record's drops
// bytes from the tail, and a larger one pads with zeros, so a case can shorten or lengthen a
// record without touching its fields.
std::vector<unsigned char> RecordBytes(int32_t status, const char* user, const char* room, const char* game,
                                       size_t size = sizeof(UserSearchRecord)) {
    UserSearchRecord r = usersearch::Make(status, user, room, game);
    const auto* p = reinterpret_cast<const unsigned char*>(&r);
    std::vector<unsigned char> out(p, p + sizeof r);
    out.resize(size, 0);
    return out;
}

TEST(UserSearchRecord, ParsedWithEverySizeChecked) {
    // Byte layout the offsets here rely on: status at 0, user at 4 (26 bytes), room at 30 (40
    // bytes), game at 70 (36 bytes, ending at 106). "Morning Round" fills bytes 70 to 82 with its
    // NUL at 83, so a cut at 84 keeps the terminator, while a cut at 75 leaves only "Morni" and
    // must be refused.
    auto full = RecordBytes(2, "Robin", "Main Lobby", "Morning Round");
    auto unterminatedUser = full;
    // Fills the whole field, terminator included, so a reader that looked for a NUL without a
    // bound would run on into the room.
    std::memset(unterminatedUser.data() + 4, 'u', 26);
    auto unterminatedRoom = full;
    std::memset(unterminatedRoom.data() + 30, 'r', 40);
    auto unterminatedGame = full;
    std::memset(unterminatedGame.data() + 70, 'g', 36);
    // The results dialog joins its columns with tabs, so a tab inside a name would shift the
    // columns after it.
    auto tab = RecordBytes(1, "Rob\tin", "Main", "");
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        bool ok;
    } cases[] = {
        {"full record", full, true},
        {"game field cut short but terminated", std::vector<unsigned char>(full.begin(), full.begin() + 84), true},
        {"empty game (its NUL only)", RecordBytes(2, "Robin", "Main", "", 71), true},
        {"no game field", std::vector<unsigned char>(full.begin(), full.begin() + 70), false},
        {"short header", std::vector<unsigned char>(full.begin(), full.begin() + 3), false},
        {"empty", {}, false},
        {"long record", RecordBytes(1, "Robin", "Main", "Game", sizeof(UserSearchRecord) + 1), false},
        {"game cut before its NUL", std::vector<unsigned char>(full.begin(), full.begin() + 75), false},
        {"user unterminated", unterminatedUser, false},
        {"room unterminated", unterminatedRoom, false},
        {"game unterminated", unterminatedGame, false},
        {"unknown status", RecordBytes(3, "Robin", "Main", ""), false},
        {"negative status", RecordBytes(-1, "Robin", "Main", ""), false},
        {"tab in a name", tab, false},
    };
    for (const auto& c : cases) {
        usersearch::Answer a;
        std::string error;
        EXPECT_EQ(usersearch::Parse(c.bytes.data(), c.bytes.size(), &a, &error), c.ok) << c.what;
        EXPECT_EQ(error.empty(), c.ok) << c.what << ": a refusal says why";
    }
    usersearch::Answer a;
    // The error argument is left out here: a caller that doesn't want the reason may omit it.
    ASSERT_TRUE(usersearch::Parse(full.data(), full.size(), &a));
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.user, "Robin");
    EXPECT_EQ(a.room, "Main Lobby");
    EXPECT_EQ(a.game, "Morning Round");
}

TEST(UserSearchRecord, PacketOfAnotherTypeIsNotReadAsAnAnswer) {
    auto bytes = RecordBytes(1, "Robin", "Main", "Game");
    NetworkPacket answer(usersearch::kUserSearchPacketType, 0, bytes.size(), bytes.data());
    // Same bytes and size as the good packet, so the type alone causes the refusal.
    NetworkPacket other(6, 0, bytes.size(), bytes.data());
    usersearch::Answer a;
    EXPECT_TRUE(usersearch::ParsePacket(&answer, &a));
    EXPECT_FALSE(usersearch::ParsePacket(&other, &a));
    EXPECT_FALSE(usersearch::ParsePacket(nullptr, &a));
    // A header that claims more data than the packet holds.
    answer.GetHeader()->SetDataSize(bytes.size() + 40);
    EXPECT_FALSE(usersearch::ParsePacket(&answer, &a));
}

TEST(UserSearchRecord, BuiltFieldsAreCutWithTheirTerminator) {
    // Each string is longer than its field of 26, 40 or 36 bytes. One byte is kept for the NUL,
    // which leaves 25, 39 and 35 characters.
    UserSearchRecord r = usersearch::Make(1, std::string(40, 'u'), std::string(50, 'r'), std::string(50, 'g'));
    EXPECT_EQ(std::strlen(r.user), 25u);
    EXPECT_EQ(std::strlen(r.room), 39u);
    EXPECT_EQ(std::strlen(r.game), 35u);
}

class SearchTest : public DialogFixture {
protected:
    // Delivers one answer as the lobby's message would. The type argument changes only the
    // packet's own type; the message number stays 1082, so a mismatch has to be caught from the
    // packet. OnMessage is expected to return true for refused answers too. The packet lives on
    // this stack frame, so the pointer in the message is good only during the call.
    void Answer(SearchResultsShell* dialog, std::vector<unsigned char> bytes, unsigned long type = 1082) {
        NetworkPacket packet(type, 0, bytes.size(), bytes.data());
        MessageInput m = MakeMessageInput(1082, reinterpret_cast<intptr_t>(&packet));
        EXPECT_TRUE(dialog->OnMessage(&m));
    }
};

TEST_F(SearchTest, AnswersBecomeRowsAndGoToHandsTheLobbyTheRoom) {
    OpenLobby();
    auto* results = new SearchResultsShell(lobby);
    lobby->AddChildAndStart(results);
    EXPECT_TRUE(results->GetGoToButton()->IsDisabled());
    Answer(results, RecordBytes(1, "Robin", "Main Lobby", ""));
    Answer(results, RecordBytes(0, "Sam", "", ""));
    Answer(results, RecordBytes(9, "Forged", "X", ""));    // unknown status: refused
    Answer(results, RecordBytes(1, "Other", "X", ""), 6);  // another record type: refused
    ASSERT_EQ(results->GetRows().size(), 2u);
    // Columns are user, status text, room and game. An empty game still leaves its tab, hence the
    // one at the end.
    EXPECT_EQ(results->GetRows()[0], "Robin\t" + std::string(GetString(2887)) + "\tMain Lobby\t");
    EXPECT_EQ(results->GetList()->GetSelection(0), 0) << "every arrival selects row 0";
    EXPECT_FALSE(results->GetGoToButton()->IsDisabled());
    Shot(results, "search_results");

    const struct {
        int row;
        int32_t found;
        const char* user;
        const char* room;
    } cases[] = {{0, 1, "Robin", "Main Lobby"}, {1, 0, "Sam", ""}};
    for (const auto& c : cases) {
        // Cleared on each pass, so the second row has to produce a request of its own.
        lobby->requested = false;
        results->GetList()->SetSelection(c.row, false);
        // Called directly with no frame run in between, so the dialog is still there for the
        // second row; it goes away in the frames after the loop.
        results->GoToSelectedRoom();
        ASSERT_TRUE(lobby->requested);
        UserSearchRecord r;
        std::memcpy(&r, lobby->lastRequest, sizeof r);
        EXPECT_EQ(r.status, c.found) << "found flag 0 only for the not-found status";
        EXPECT_STREQ(r.user, c.user);
        EXPECT_STREQ(r.room, c.room);
    }
    Frames(2);
    EXPECT_EQ(Dialogs(lobby).size(), 0u) << "the dialog closes after going to a room";
}

TEST_F(SearchTest, DialogDeletedWhileTheLobbyTakesTheRequestIsNotTouchedAgain) {
    OpenLobby();
    auto* results = new SearchResultsShell(lobby);
    lobby->AddChildAndStart(results);
    Answer(results, RecordBytes(1, "Robin", "Main Lobby", ""));
    // Makes the lobby delete the dialog from inside the request, while the dialog's own go-to code
    // is still on the call stack. From then on the results pointer dangles, so the checks below
    // ask only the lobby.
    lobby->dropOnRequest = results;
    results->PostState(SEARCH_GOTO);
    Frames(1);  // the sanitizer build sees any use after the delete
    EXPECT_TRUE(lobby->requested);
    EXPECT_TRUE(Dialogs(lobby).empty());
}

TEST_F(SearchTest, PromptSearchesOnlyByItsButton) {
    OpenLobby();
    auto* prompt = new CSearchShell(lobby);
    lobby->AddChildAndStart(prompt);
    Type(prompt, "Robin");
    Key(prompt, VK_RETURN);
    Frames(1);
    EXPECT_EQ(Dialogs(lobby).size(), 1u) << "Enter does not search";
    Type(prompt, "x");
    EXPECT_EQ(onlineui::FieldText(prompt->GetNameField()), "Robinx") << "typing resumes editing";
    Shot(prompt, "search_prompt");
    prompt->PostState(SEARCH_GO);
    Frames(2);
    ASSERT_EQ(Dialogs(lobby).size(), 1u) << "the prompt closed, the results opened";
    // A count of one would also hold if the prompt had stayed open and no results had come, so the
    // type of the remaining dialog is checked too.
    EXPECT_NE(dynamic_cast<SearchResultsShell*>(Dialogs(lobby)[0]), nullptr);
}

TEST_F(SearchTest, PasswordPromptLoopReturnsTheDecision) {
    const struct {
        int key;
        int accepted;
    } cases[] = {{VK_RETURN, 1}, {VK_ESCAPE, 0}};
    for (const auto& c : cases) {
        OpenLobby();
        auto* prompt = new RoomPasswordShell(lobby);
        lobby->AddChildAndStart(prompt);
        // Types 40 characters, more than the field takes, to show that the surplus is dropped.
        Type(prompt, std::string(40, 'p').c_str());
        EXPECT_EQ(std::strlen(prompt->GetPassword()), RoomPasswordShell::kPasswordChars) << "cut to the field's limit";
        if (c.key == VK_RETURN) {
            Shot(prompt, "room_password");
            // Queued before RunModal, which runs its own frames and returns only with a decision,
            // so the test can't press a key once it has started.
            PostKey(VK_RETURN);
        } else {
            // Cancelling goes through a posted state; the key in this case only selects the
            // branch.
            prompt->PostState(SEARCH_CANCEL);
        }
        EXPECT_EQ(prompt->RunModal(), c.accepted)
            << "state " << prompt->GetState() << " accepted " << prompt->GetAccepted() << " top "
            << (CShellManager().GetTopModal() == prompt);
        EXPECT_EQ(Dialogs(lobby).size(), 1u) << "the dialog stays until the caller read it";
        // The caller wipes the password after reading it, while the dialog still exists; the
        // frames that follow remove the dialog.
        prompt->ClearPassword();
        EXPECT_STREQ(prompt->GetPassword(), "");
        Frames(2);
        EXPECT_EQ(Dialogs(lobby).size(), 0u);
        app.RemoveAllChildren();
        // Without this the second pass would start with input left over from the first.
        platform::ResetQueue();  // the Return key's key-up
    }
}

}  // namespace
