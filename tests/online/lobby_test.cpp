// The lobby over a scripted transport: the join rule, the chat's cut and
// recipients, the two lists (sorting, marks, kept selections, bounded names,
// collapsed games), the commands and their results, each transport report,
// and a lobby ended inside one of its own message boxes.
#include <algorithm>

#include "controls/ComboBox.h"
#include "controls/TextControls.h"
#include "controls/TreeList.h"
#include "lobby_fixture.h"
#include "online/LobbyScreens.h"
#include "platform/win_messages.h"
#include "shell/ShellMessages.h"

namespace {

using namespace lobby_test;

// ---- rules on plain data ----

TEST(LobbyRules, JoinRule) {
    // The fields up to hole stand in the order CanJoinGame takes them, join is the expected
    // answer, and what names the row when a check fails.
    struct Case {
        const char* what;
        bool pending, selected, playerRow, inProgress, host;
        int hole;
        bool join;
    };
    // A hole number above 0 lifts two of the bars: a running game is refused at hole 0 and
    // accepted at hole 3, and a hosted game is refused at hole 0 and accepted at hole 1. The
    // pending, unselected and player rows are tested at hole 0.
    const Case cases[] = {
        {"an idle game", false, true, false, false, false, 0, true},
        {"a join already pending", true, true, false, false, false, 0, false},
        {"no row selected", false, false, false, false, false, 0, false},
        {"a player row", false, true, true, false, false, 0, false},
        {"running, first hole not begun", false, true, false, true, false, 0, false},
        {"running, at hole 3", false, true, false, true, false, 3, true},
        {"this user hosts, nothing started", false, true, false, false, true, 0, false},
        {"this user hosts, game at hole 1", false, true, false, false, true, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lobby::CanJoinGame(c.pending, c.selected, c.playerRow, c.inProgress, c.host, c.hole), c.join)
            << c.what;
}

TEST(LobbyRules, ChatLineModeratorSplitAndRecipientEntry) {
    // A chat line keeps at most its first 79 characters, so 100 become 79 and a short one passes
    // through unchanged.
    EXPECT_EQ(lobby::CutChatLine(std::string(100, 'x')), std::string(79, 'x'));
    EXPECT_EQ(lobby::CutChatLine("short"), "short");

    // The selected name is a fallback argument: "ab" with Morgan selected yields Morgan, and with
    // nothing selected it yields an empty argument.
    struct Split {
        const char* line;
        const char* selected;
        const char* command;
        const char* argument;
    };
    const std::string forty(40, 'a');
    // Kept in a named string because the table below stores only its c_str() pointer, which has to
    // stay valid through the loop.
    const std::string line40 = "kick " + forty;
    const Split splits[] = {
        {"ab cd", "", "ab", "cd"},
        {"ab", "", "ab", ""},
        {"ab", "Morgan", "ab", "Morgan"},
        {line40.c_str(), "", "kick", "aaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const Split& s : splits) {
        std::string command, argument;
        lobby::SplitModeratorLine(s.line, s.selected, &command, &argument);
        EXPECT_EQ(command, s.command) << s.line;
        EXPECT_EQ(argument, s.argument) << s.line;
    }

    // Each entry has two forms: shown may be shortened for display, while full keeps the name
    // needed to find the player again.
    struct Entry {
        const char* name;
        const char* shown;
        const char* full;
    };
    // Twelve characters is the longest name shown whole. The 18 characters of "Eighteen Character"
    // become the first 12 plus three dots, with the full name still returned. A tab ends the name
    // in both forms, so a status after it is dropped.
    const Entry entries[] = {
        {"Alex", "Alex", "Alex"},
        {"Twelve Chars", "Twelve Chars", "Twelve Chars"},
        {"Eighteen Character", "Eighteen Cha...", "Eighteen Character"},
        {"Alex\tin game", "Alex", "Alex"},
    };
    for (const Entry& e : entries) {
        std::string full;
        EXPECT_EQ(lobby::RecipientEntry(e.name, &full), e.shown) << e.name;
        EXPECT_EQ(full, e.full) << e.name;
    }
}

TEST(LobbyRules, ReceivedTextsAreBoundedAndKeptOnOneLine) {
    // The packet holds two 32-bit numbers and then the text; the last argument says whether a NUL
    // closes it. The line break inside the text has to come out as a space.
    auto packet = LobbyPacket(1, 7, "hi\nthere", true);
    int32_t w0 = 0, w1 = 0;
    std::string text;
    ASSERT_TRUE(lobby::ReadLobbyPacket(packet.get(), &w0, &w1, &text, 255));
    EXPECT_EQ(w0, 1);
    EXPECT_EQ(w1, 7);
    EXPECT_EQ(text, "hi there");

    // No NUL in the packet: only the bytes it holds are read.
    auto open = LobbyPacket(0, 0, "abcdef", false);
    // Null is accepted for either number when the caller wants only the text.
    ASSERT_TRUE(lobby::ReadLobbyPacket(open.get(), nullptr, nullptr, &text, 255));
    EXPECT_EQ(text, "abcdef");
    // The limit counts the characters kept: with 3, "abcdef" gives "abc".
    ASSERT_TRUE(lobby::ReadLobbyPacket(open.get(), nullptr, nullptr, &text, 3));
    EXPECT_EQ(text, "abc");

    // Four bytes hold just one of the two leading numbers, so the packet is refused, as is a null
    // one.
    unsigned char four[4] = {1, 0, 0, 0};
    NetworkPacket shortPacket(1, 0, 4, four);
    EXPECT_FALSE(lobby::ReadLobbyPacket(&shortPacket, &w0, &w1, &text, 255));
    EXPECT_FALSE(lobby::ReadLobbyPacket(nullptr, &w0, &w1, &text, 255));

    // Refused are the empty name, both path separators, the parent directory, a control character
    // and a name of 26 characters. A space inside a shorter name is fine, as the last check shows.
    for (const char* bad : {"", "a\\b", "a/b", "..", "tab\there", "twenty-six characters long"})
        EXPECT_FALSE(lobby::IsSafeBuddyName(bad)) << bad;
    EXPECT_TRUE(lobby::IsSafeBuddyName("Morgan Lee"));
}

// ---- lists ----

class LobbyLists : public LobbyFixture {};

TEST_F(LobbyLists, PlayersSortedMarkedAndSelectionsFollowTheirIds) {
    CLobbyShell* lobby = Open([](FakeTransport& n) {
        n.roomPlayers = {"bob", "Alice", "carl"};
        n.playersInGame = {"bob"};
        n.moderators = {"carl"};
    });
    Refresh(lobby);
    // The info object holds the lines, the selection and the per-player data; the list control
    // holds the marks and the scroll position.
    LobbyPlayerListTextInfo* info = lobby->GetPlayerInfo();
    EXPECT_EQ(Lines(info), (std::vector<std::string>{"Alice", "bob", "carl"}));
    EXPECT_EQ(lobby->GetPlayerList()->GetLineMark(0), 1) << "Alice in no game: marked";
    EXPECT_EQ(lobby->GetPlayerList()->GetLineMark(1), 0) << "bob in a game: unmarked";
    ASSERT_EQ(info->GetPlayerData().size(), 3u);
    // The player data runs in the order of the sorted lines, not of the transport: index 1 is bob
    // and index 2 is carl.
    EXPECT_EQ(info->GetPlayerData()[1].inGame, 1);
    EXPECT_EQ(info->GetPlayerData()[2].moderator, 1);

    // Alice and carl selected; two players arrive and the lines move.
    info->selected.Add(0);
    info->selected.Add(2);
    net->roomPlayers = {"bob", "Alice", "carl", "aaron", "Ben"};
    Refresh(lobby);
    // Sorting ignores case: in plain byte order Alice and Ben would come before aaron.
    EXPECT_EQ(Lines(info), (std::vector<std::string>{"aaron", "Alice", "Ben", "bob", "carl"}));
    EXPECT_TRUE(info->IsSelected(1));
    EXPECT_TRUE(info->IsSelected(4));
    // The count proves that the old line numbers were released and not merely joined by the new
    // ones.
    EXPECT_EQ(info->TotalSelected(), 2);
    EXPECT_EQ(lobby->GetPlayerList()->doubleClickCode, 0) << "a double click acts as a click after a rebuild";
}

TEST_F(LobbyLists, TopLineStaysWithinTheListAfterPlayersLeave) {
    CLobbyShell* lobby = Open([](FakeTransport& n) {
        // Numbers 10 to 39 all have two digits, so text order and numeric order agree.
        for (int i = 0; i < 30; ++i) n.roomPlayers.push_back("player" + std::to_string(10 + i));
    });
    Refresh(lobby);
    lobby->GetPlayerList()->TopLine(29);
    int top = lobby->GetPlayerList()->GetTopLine();
    EXPECT_GT(top, 0);
    net->roomPlayers.resize(5);
    Refresh(lobby);
    EXPECT_LE(lobby->GetPlayerList()->GetTopLine(), 4);
    // The empty list is the limit case, since no line is left for the top line to rest on.
    net->roomPlayers.clear();
    Refresh(lobby);
    EXPECT_EQ(lobby->GetPlayerInfo()->LineCount(), 0);
}

// A player list longer than its rows scrolls with a bar inside its own
// frame (26 to 307 on the 800 x 600 screen), clear of its names and of the
// game tree beside it.
TEST_F(LobbyLists, ALongPlayerListScrollsInsideItsOwnFrame) {
    CLobbyShell* lobby = Open<LANLobbyShell>([](FakeTransport& n) {
        for (int i = 0; i < 30; ++i) n.roomPlayers.push_back("player" + std::to_string(10 + i));
    });
    Refresh(lobby);
    CGraphicListBoxShell* list = lobby->GetPlayerList();
    ASSERT_NE(list->GetScrollBar(), nullptr);
    // The rectangles are copied as values. The checks below widen the bar by 3 pixels on the left
    // and 2 on the right to take in its track and arrows.
    const RECT bar = *list->GetScrollBar()->GetRect();
    const RECT names = *list->GetRect();
    const RECT tree = *lobby->GetGameTree()->GetRect();
    EXPECT_GE(bar.left - 3, names.right) << "the bar's track starts past the names";
    EXPECT_LE(bar.right + 2, 307) << "the bar and its arrows end inside the list's frame";
    EXPECT_LT(bar.right + 2, tree.left) << "clear of the game tree";
}

TEST_F(LobbyLists, NamesFromTheNetworkAreBoundedAndNeverSplitALine) {
    CLobbyShell* lobby = Open<LANLobbyShell>([](FakeTransport& n) {
        n.roomPlayers = {"x", "y"};
        n.rawRoomPlayerBytes[0] = std::string(40, 'N');  // fills the buffer, no NUL
        // The terminator is appended explicitly, so this name differs from the first one in being
        // closed properly while carrying a line break.
        n.rawRoomPlayerBytes[1] = std::string("two\nlines") + '\0';
        // Tree names have a limit of their own: 60 letters come back as 35 in the checks below.
        n.games = {{std::string(60, 'G'), {"a/b\\c"}, false, 0, 0}};
    });
    Refresh(lobby);
    // Of the 40 unterminated letters 27 are kept, and the line break turns into a space so that
    // one player stays one line.
    EXPECT_EQ(Lines(lobby->GetPlayerInfo()), (std::vector<std::string>{std::string(27, 'N'), "two lines"}));
    // A name holding separators stays one node.
    lobby->GetGameTree()->ExpandPath(CExpandListBoxShell::PathParts{std::string(35, 'G')});
    // ExpandPath only opens the node; the line nodes read next are asked for after the lines are
    // rebuilt.
    lobby->GetGameTree()->RebuildLines();
    // One line for the game and one for its player. Reading the slash or backslash as a path
    // separator would break the player's name into other nodes.
    ASSERT_EQ(lobby->GetGameTree()->GetLineNodeCount(), 2);
    EXPECT_EQ(std::string(lobby->GetGameTree()->GetLineNode(0)->name.c_str()), std::string(35, 'G'));
    EXPECT_EQ(std::string(lobby->GetGameTree()->GetLineNode(1)->name.c_str()), "a/b\\c");
}

TEST_F(LobbyLists, RowKindsFollowTheNodesWhenAGameWithPlayersIsCollapsed) {
    CLobbyShell* lobby = Open<LANLobbyShell>([](FakeTransport& n) {
        n.games = {{"Alpha", {"Ann", "Abe"}, false, 0, 7}, {"Bravo", {}, false, 0, 8}};
    });
    Refresh(lobby);
    CExpandListBoxShell* tree = lobby->GetGameTree();
    // The row kinds cover every node, even the hidden players of a collapsed game, so there are
    // four kinds here but only two visible lines. Looking up a kind by visible line number would
    // therefore go wrong.
    EXPECT_EQ(lobby->GetRowKinds(), (std::vector<std::string>{"Alpha", CLobbyShell::kPlayerRow,
                                                              CLobbyShell::kPlayerRow, "Bravo"}));
    // Alpha starts collapsed: line 1 is Bravo, not one of Alpha's players.
    ASSERT_EQ(tree->GetLineNodeCount(), 2);
    tree->SetSelection(1, false);
    EXPECT_EQ(lobby->SelectedRowKind(), "Bravo");
    // Running the tree's code by hand makes the lobby react to the selection just set; the
    // button's state is read only after that.
    lobby->GotoState(CLobbyShell::kTreeCode);
    // The qualified call reads the disabled state of the base class directly, whatever a derived
    // button may override.
    EXPECT_FALSE(lobby->GetCommandButton(CLobbyShell::LOBBYCMD_JOIN)->CAnimatedControlShell::IsDisabled());

    // Opened, line 1 is a player row and Join goes off.
    tree->ExpandPath(CExpandListBoxShell::PathParts{"Alpha"});
    tree->RebuildLines();
    tree->SetSelection(1, false);
    EXPECT_EQ(lobby->SelectedRowKind(), CLobbyShell::kPlayerRow);
    lobby->GotoState(CLobbyShell::kTreeCode);
    EXPECT_TRUE(lobby->GetCommandButton(CLobbyShell::LOBBYCMD_JOIN)->CAnimatedControlShell::IsDisabled());

    // Bravo selected again; the refresh keeps Alpha open and the selection on Bravo's node.
    tree->SetSelection(3, false);
    Refresh(lobby);
    // Four lines after the rebuild show that Alpha was not collapsed again: the game, its two
    // players and Bravo.
    ASSERT_EQ(tree->GetLineNodeCount(), 4);
    EXPECT_EQ(lobby->SelectedRowName(), "Bravo");
    // The side list was made with the tree and shows its numbers.
    CListBoxShell* side = tree->GetSideList(0);
    EXPECT_TRUE(side->IsShown());
    // The first number belongs to Alpha's line and agrees with its two players.
    EXPECT_EQ(side->GetListInfo()->Line(0), CString("2"));
}

TEST_F(LobbyLists, RefreshWaitsWhileABoxIsOpenAndThreeEventsGiveOneRebuild) {
    CLobbyShell* lobby = Open([](FakeTransport& n) { n.roomPlayers = {"Alice"}; });
    // One frame first, so that the work queued by opening is done before the query count is taken.
    Frame();
    int before = net->playerCountQueries;
    // Each event is taken at once, but the rebuild is left to a later frame, which lets several
    // requests merge into one.
    for (int id : {SHELLMSG_LOBBY_EVENT_B, SHELLMSG_LOBBY_EVENT_C, SHELLMSG_LOBBY_EVENT_D}) {
        MessageInput m = Msg(id);
        EXPECT_TRUE(lobby->OnMessage(&m));
    }
    // Four frames give three separate rebuilds time to show up. The count of player queries stands
    // for the number of rebuilds and may rise by one only.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(net->playerCountQueries, before + 1);

    // Another screen on top of the modal stack: nothing is rebuilt.
    CGolfShell over;
    // The screen is a local object, so it has to leave the modal stack again before the test
    // returns.
    CShellManager().PushModal(&over);
    net->roomPlayers = {"Alice", "Bob"};
    // Bob is already in the transport, yet the list keeps its single line until the covering
    // screen is gone and a refresh is asked for again.
    Refresh(lobby);
    EXPECT_EQ(lobby->GetPlayerInfo()->LineCount(), 1);
    CShellManager().RemoveModal(&over);
    Refresh(lobby);
    EXPECT_EQ(lobby->GetPlayerInfo()->LineCount(), 2);
}

// ---- chat ----

class LobbyChatTest : public LobbyFixture {};

// Replaces the question whether Ctrl is held with a plain flag, so a test can send moderator
// commands without a real keyboard. The inherited constructors let Open build it like the LAN
// lobby.
class CtrlLobby : public LANLobbyShell {
public:
    using LANLobbyShell::LANLobbyShell;
    bool ctrl = false;

protected:
    bool IsControlDown() override { return ctrl; }
};

TEST_F(LobbyChatTest, EnterSendsTheFirst79CharactersToEveryRecipient) {
    auto* lobby = Open<CtrlLobby>([](FakeTransport& n) { n.roomPlayers = {"Alex", "Eighteen Character"}; });
    Refresh(lobby);
    // The line is sent on the release of Enter. The press is taken as well, but the later steps
    // pass only the release and still send.
    KeyInput down{WM_KEYDOWN, 0, VK_RETURN}, up{WM_KEYUP, 0, VK_RETURN};

    EXPECT_FALSE(lobby->OnKey(&up)) << "an empty line is not taken";
    EXPECT_EQ(net->Count("SendChat"), 0);

    lobby->GetChatEdit()->SetText(std::string(100, 'x').c_str());
    EXPECT_TRUE(lobby->OnKey(&down));
    EXPECT_TRUE(lobby->OnKey(&up));
    // The recipient -1 stands for everyone, and the text is the first 79 of the 100 characters
    // typed.
    EXPECT_TRUE(net->Called("SendChat -1 " + std::string(79, 'x')));
    CString left;
    EXPECT_TRUE(lobby->GetChatEdit()->GetText(left) && left.IsEmpty());
    EXPECT_EQ(lobby->GetChatList()->GetChatInfo()->LineCount(), 0) << "shown only when it comes back";

    // A chosen player: the entry is cut, private lines go to the full name's id.
    lobby->GetPlayerInfo()->SetSelection(1, false);
    lobby->GotoState(CLobbyShell::kPlayerListCode);
    EXPECT_EQ(Lines(lobby->GetRecipientList()->GetListInfo()),
              (std::vector<std::string>{Text(2873), "Eighteen Cha..."}));
    lobby->GetRecipientList()->SetSelection(1, false);
    lobby->GotoState(CLobbyShell::kRecipientCode);
    // Selecting the player only offers the entry; choosing it in the recipient list is what
    // replaces -1 with the player's id.
    EXPECT_EQ(lobby->GetRecipients(), (std::vector<int>{net->Id("Eighteen Character")}));
    lobby->GetChatEdit()->SetText("psst");
    lobby->OnKey(&up);
    EXPECT_TRUE(net->Called("SendChat " + std::to_string(net->Id("Eighteen Character")) + " psst"));

    // Ctrl+Enter: a moderator command with the selected player as argument.
    lobby->ctrl = true;
    lobby->GetChatEdit()->SetText("ab");
    // "ab" has no second word, so the selected player's full name becomes the argument, not the
    // shortened entry. In "ab cd" below, the typed word wins over the selection.
    lobby->OnKey(&up);
    EXPECT_TRUE(net->Called("ModeratorCommand ab|Eighteen Character"));
    lobby->GetChatEdit()->SetText("ab cd");
    lobby->OnKey(&up);
    EXPECT_TRUE(net->Called("ModeratorCommand ab|cd"));

    // Selecting a game row drops the private recipient.
    net->games = {{"Alpha", {}, false, 0, 0}};
    Refresh(lobby);
    // A player is selected again first, so that the game selection has something to displace.
    // Afterwards the recipients are back to -1 and only the everyone entry is left.
    lobby->GetPlayerInfo()->SetSelection(0, false);
    lobby->GetGameTree()->SetSelection(0, false);
    lobby->GotoState(CLobbyShell::kTreeCode);
    EXPECT_EQ(lobby->GetRecipients(), (std::vector<int>{-1}));
    EXPECT_EQ(lobby->GetRecipientList()->GetListInfo()->LineCount(), 1);
}

// The recipients follow the entry chosen, whatever the chosen player is
// called: a player named as the everyone entry, or "Buddy", is one player.
TEST_F(LobbyChatTest, APrivateLineGoesToThatPlayerWhateverItsName) {
    // Text 2873 is the label of the everyone entry itself, so a lobby that compared names would
    // send the first player's private line to the whole room.
    for (const std::string& name : {Text(2873), std::string("Buddy"), std::string("Alex")}) {
        SCOPED_TRACE(name);
        auto* lobby = Open<CtrlLobby>([&](FakeTransport& n) { n.roomPlayers = {name, "Zed"}; });
        Refresh(lobby);
        ASSERT_EQ(Lines(lobby->GetPlayerInfo()).front(), name);
        lobby->GetPlayerInfo()->SetSelection(0, false);
        lobby->GotoState(CLobbyShell::kPlayerListCode);
        lobby->GetRecipientList()->SetSelection(1, false);
        lobby->GotoState(CLobbyShell::kRecipientCode);
        KeyInput up{WM_KEYUP, 0, VK_RETURN};
        lobby->GetChatEdit()->SetText("psst");
        lobby->OnKey(&up);
        // Exactly one send, so the line went neither to a second recipient nor to the room in
        // addition.
        EXPECT_EQ(net->Count("SendChat"), 1);
        EXPECT_TRUE(net->Called("SendChat " + std::to_string(net->Id(name)) + " psst")) << testing::PrintToString(net->calls);

        // The everyone entry, chosen again, is everyone.
        lobby->GetRecipientList()->SetSelection(0, false);
        lobby->GotoState(CLobbyShell::kRecipientCode);
        EXPECT_EQ(lobby->GetRecipients(), (std::vector<int>{-1}));
        // The lobby is taken out of the session by hand, because it has not ended and the next
        // name opens another one.
        session->RemoveChild(lobby);
    }
}

TEST_F(LobbyChatTest, ReceivedLinesKeep300WithTheirPrivateFlags) {
    CLobbyShell* lobby = Open();
    CChatListShell* chat = lobby->GetChatList();
    // The packet's first number is the private flag, 1 here and 0 for the lines in the loop.
    auto priv = LobbyPacket(1, 0, "Bob:  psst");
    MessageInput m = Msg(CLobbyShell::NETMSG_CHAT, priv.get());
    EXPECT_TRUE(lobby->OnMessage(&m));
    // With the private line this makes 301, one more than the list keeps, so exactly the oldest is
    // dropped. These lines arrive under a different message id than the first and land in the same
    // list.
    for (int i = 1; i <= 300; ++i) {
        auto p = LobbyPacket(0, 0, "line " + std::to_string(i));
        MessageInput l = Msg(SHELLMSG_LOBBY_EVENT_A, p.get());
        EXPECT_TRUE(lobby->OnMessage(&l));
    }
    ChatTextInfo* info = chat->GetChatInfo();
    ASSERT_EQ(info->LineCount(), 300);
    // Flags and lines are parallel arrays and must lose their front entries together; otherwise
    // each later line would take its neighbour's flag.
    ASSERT_EQ(info->privateFlags.size(), 300u);
    EXPECT_EQ(info->Line(0), CString("line 1"));
    EXPECT_EQ(info->privateFlags[0], 0) << "the private first line went with its flag";
    // With 300 lines and 290 on top, the view ends on the last ten, 290 to 299.
    EXPECT_EQ(chat->GetTopLine(), 290) << "the view follows the bottom";

    // Scrolled up, a new line leaves the view where it is.
    chat->TopLine(100);
    chat->AddLine("Ann:  private", true);
    EXPECT_EQ(chat->GetTopLine(), 99) << "one line dropped from the front";
    EXPECT_EQ(info->privateFlags.back(), 1);

    // Copying a line copies the message without the sender.
    info->SetSelection(info->LineCount() - 1, false);
    CString copied;
    // From "Ann:  private" the copy leaves out the name, the colon and the two spaces.
    info->GetSelectedText(copied, 0);
    EXPECT_EQ(copied, CString("private"));

    // A malformed chat report is refused and shows nothing.
    unsigned char few[3] = {1, 2, 3};
    // Three bytes are too few even for one 32-bit number. The report still counts as taken, and so
    // does the one below that has no packet at all.
    NetworkPacket tiny(1, 0, 3, few);
    MessageInput bad = Msg(CLobbyShell::NETMSG_CHAT, &tiny);
    EXPECT_TRUE(lobby->OnMessage(&bad));
    MessageInput none = Msg(CLobbyShell::NETMSG_CHAT, nullptr);
    EXPECT_TRUE(lobby->OnMessage(&none));
    EXPECT_EQ(info->LineCount(), 300);
}

// ---- commands and results ----

class LobbyCommandsTest : public LobbyFixture {};

TEST_F(LobbyCommandsTest, ButtonsGiveTheirStatesAndResults) {
    // setup prepares the transport, answers are the replies given to message boxes, code is the
    // state run, and the remaining fields are what must hold afterwards.
    struct Case {
        const char* what;
        std::function<void(FakeTransport&)> setup;
        std::vector<int> answers;
        int code;
        bool ended;
        int result;
        std::vector<std::string> calls;     // in this order among the calls
        std::vector<std::string> notCalls;
    };
    // Leaving closes with 402 and creating a game with 406, while Start ends the lobby with the
    // result still 0. Only the host sends the settings, and it does so ahead of the validation.
    const std::vector<Case> cases = {
        {"Leave outside a game", nullptr, {}, CLobbyShell::LOBBYCMD_EXIT, true, 402, {"LeaveGame", "LeaveRoom"}, {}},
        {"Leave in a game, No", [](FakeTransport& n) { n.currentGame = "G"; }, {IDNO}, CLobbyShell::LOBBYCMD_EXIT,
         false, 0, {}, {"LeaveGame", "LeaveRoom"}},
        {"Leave in a game, Yes", [](FakeTransport& n) { n.currentGame = "G"; }, {IDYES},
         CLobbyShell::LOBBYCMD_EXIT, true, 402, {"LeaveGame", "LeaveGame", "LeaveRoom"}, {}},
        {"Create game outside a game", nullptr, {}, CLobbyShell::LOBBYCMD_NEW_GAME, true, 406, {}, {"LeaveGame"}},
        {"Start as host", [](FakeTransport& n) { n.host = 1; }, {}, CLobbyShell::LOBBYCMD_START, true, 0,
         {"SendGameSettings -1", "SendGameValidate"}, {}},
        {"Start as client", [](FakeTransport& n) { n.host = 2; }, {}, CLobbyShell::LOBBYCMD_START, true, 0,
         {"SendGameValidate"}, {"SendGameSettings -1"}},
        {"no-action code", nullptr, {}, CLobbyShell::LOBBYCMD_2861, false, 0, {}, {"LeaveGame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLobbyShell* lobby = Open(c.setup);
        // The reply has to be ready before the state runs, since the box opens and is answered
        // inside GotoState.
        answers = c.answers;
        lobby->GotoState(c.code);
        EXPECT_EQ(lobby->IsEnded(), c.ended);
        EXPECT_EQ(lobby->GetResult(), c.result);
        // The search position is kept between expected calls and moves past each match. A name
        // listed twice, such as LeaveGame after a Yes, thus needs two separate calls, and other
        // calls may lie in between.
        size_t at = 0;
        for (const std::string& call : c.calls) {
            while (at < net->calls.size() && net->calls[at] != call) ++at;
            // A call that is not found leaves the position at the end, so the calls expected after
            // it fail too, without an element being read out of range.
            EXPECT_LT(at, net->calls.size()) << call;
            ++at;
        }
        for (const std::string& call : c.notCalls) EXPECT_FALSE(net->Called(call)) << call;
        // An ended lobby is removed by the session in the next frame; one that goes on is still a
        // child and has to be removed here.
        Frame();
        EXPECT_EQ(IsChild(lobby), !c.ended);
        if (!c.ended) session->RemoveChild(lobby);
    }
}

// The session creates the host's game and then opens the lobby again: the
// lobby starts as after a join, with Start for the host only.
TEST_F(LobbyCommandsTest, ReopenedInAGameTheHostMayStart) {
    for (bool hosting : {true, false}) {
        SCOPED_TRACE(hosting ? "host" : "client");
        auto* lobby = Open<LANLobbyShell>([hosting](FakeTransport& n) {
            n.currentGame = "Links";
            // Any id other than the user's own makes this a client, and one more than self is
            // enough.
            n.host = hosting ? n.self : n.self + 1;
        });
        // The buttons are checked only after a frame, once the lobby has run the states it queued
        // while opening.
        Frame();
        EXPECT_EQ(hosting, lobby->IsButtonEnabled(CLobbyShell::LOBBYCMD_START));
        EXPECT_FALSE(lobby->IsButtonEnabled(CLobbyShell::LOBBYCMD_JOIN));
        session->RemoveChild(lobby);
    }
    auto* outside = Open<LANLobbyShell>();
    Frame();
    EXPECT_FALSE(outside->IsButtonEnabled(CLobbyShell::LOBBYCMD_START)) << "no game, no Start";
    session->RemoveChild(outside);
}

TEST_F(LobbyCommandsTest, CreateGameWhileAJoinIsPendingLeavesThatGameFirst) {
    CLobbyShell* lobby = Open([](FakeTransport& n) { n.currentGame.clear(); });
    // Queued twice on purpose: leaving the pending game has to remove every copy, and FindState
    // gives -1 only when none is left.
    lobby->PostState(CLobbyShell::LOBBY_JOIN_PENDING);
    lobby->PostState(CLobbyShell::LOBBY_JOIN_PENDING);
    lobby->GotoState(CLobbyShell::LOBBYCMD_NEW_GAME);
    EXPECT_TRUE(net->Called("LeaveGame"));
    EXPECT_EQ(lobby->FindState(CLobbyShell::LOBBY_JOIN_PENDING, false), -1);
    EXPECT_EQ(lobby->GetResult(), 406);
}

TEST_F(LobbyCommandsTest, JoiningFromTheTree) {
    auto* lobby = Open<LANLobbyShell>([](FakeTransport& n) {
        n.games = {{"Alpha", {}, false, 0, 7}, {"Running", {}, true, 0, 8}, {"Playing", {}, true, 3, 9}};
    });
    Refresh(lobby);
    CExpandListBoxShell* tree = lobby->GetGameTree();
    auto join = [&] { return lobby->GetCommandButton(CLobbyShell::LOBBYCMD_JOIN); };

    // A running game that has not begun its first hole cannot be joined.
    tree->SetSelection(1, false);
    lobby->GotoState(CLobbyShell::kTreeCode);
    EXPECT_TRUE(join()->CAnimatedControlShell::IsDisabled());
    // One at hole 3 can be selected, but the LAN tree switches Join off at its next refresh.
    tree->SetSelection(2, false);
    lobby->GotoState(CLobbyShell::kTreeCode);
    EXPECT_FALSE(join()->CAnimatedControlShell::IsDisabled());
    // The selection has not changed between the two checks; the refresh alone turns the button
    // off.
    Refresh(lobby);
    EXPECT_TRUE(join()->CAnimatedControlShell::IsDisabled());

    // A refused join shows its box and stays in the lobby.
    net->joinGameResult = 0;
    tree->SetSelection(0, false);
    lobby->GotoState(CLobbyShell::kTreeCode);
    lobby->GotoState(CLobbyShell::LOBBYCMD_JOIN);
    // An assertion that stops the test, since the next lines read the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(27446));
    EXPECT_EQ(boxes[0].caption, Text(27402));
    EXPECT_TRUE(join()->CAnimatedControlShell::IsDisabled());

    // Joined: the game is current, Create game becomes Leave game, Start is placed (off for a client).
    net->joinGameResult = 1;
    // The refusal left Join switched off, so the selection is evaluated again before the second
    // try. Alpha is still the selected line.
    lobby->GotoState(CLobbyShell::kTreeCode);
    lobby->GotoState(CLobbyShell::LOBBYCMD_JOIN);
    // The recorded call ends with where the join came from: "tree" here, "invited" when an
    // invitation is accepted.
    EXPECT_TRUE(net->Called("JoinGame Alpha||tree"));
    // The button changes are looked at after a frame, because the joined state is handled from the
    // queue.
    Frame();
    EXPECT_EQ(lobby->GetCurrentGame(), "Alpha");
    CPushButtonShell* start = lobby->GetCommandButton(CLobbyShell::LOBBYCMD_START);
    EXPECT_TRUE(start->IsShown());
    EXPECT_TRUE(start->CAnimatedControlShell::IsDisabled());
    CString label;
    lobby->GetCommandButton(CLobbyShell::LOBBYCMD_NEW_GAME)->GetLabel()->GetText(label);
    EXPECT_EQ(label, GetString(2881));

    // Leave game from the LAN screen leaves the room too and closes with 402.
    lobby->GotoState(CLobbyShell::LOBBYCMD_NEW_GAME);
    // The same button code that creates a game outside one leaves the game now. After this frame
    // the lobby is gone, so its pointer is only compared and not followed.
    Frame();
    EXPECT_FALSE(IsChild(lobby));
    // The check reads the calls kept in finalCalls, not those of net, after the lobby has been
    // removed.
    EXPECT_NE(std::find(finalCalls.begin(), finalCalls.end(), "LeaveRoom"), finalCalls.end());
    EXPECT_EQ(session->GetState(), 0);
}

TEST_F(LobbyCommandsTest, EnteringMainLobbyAndTheRoomChange) {
    // With result 0 the room is refused, which shows a box and leaves the lobby open for the
    // second try.
    CLobbyShell* lobby = Open([](FakeTransport& n) { n.joinRoomResult = 0; });
    lobby->GotoState(CLobbyShell::LOBBY_ENTER_MAIN);
    EXPECT_TRUE(net->Called("JoinRoom Main Lobby|"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(2917));

    net->joinRoomResult = 1;
    // A line is put into the chat first, so that clearing it can be seen.
    auto line = LobbyPacket(0, 0, "old line");
    MessageInput chat = Msg(CLobbyShell::NETMSG_CHAT, line.get());
    lobby->OnMessage(&chat);
    lobby->GotoState(CLobbyShell::LOBBY_ENTER_MAIN);
    // Entering the room only queues the change. The next frame handles it, empties the chat and
    // queues a refresh in turn.
    EXPECT_EQ(lobby->PeekState(), CLobbyShell::LOBBY_ROOM_CHANGED);
    Frame();
    EXPECT_EQ(lobby->GetChatList()->GetChatInfo()->LineCount(), 0) << "a new room starts a clean chat";
    EXPECT_EQ(lobby->PeekState(), CLobbyShell::LOBBY_REFRESH);

    // A room named as text 5000 changes nothing.
    net->currentRoom = Text(5000);
    // The line added here must survive the room change, in contrast to the one that was cleared
    // above.
    lobby->OnMessage(&chat);
    lobby->GotoState(CLobbyShell::LOBBY_ROOM_CHANGED);
    EXPECT_EQ(lobby->GetChatList()->GetChatInfo()->LineCount(), 1);
}

// ---- reports ----

class LobbyReports : public LobbyFixture {};

TEST_F(LobbyReports, EachReportIsAnswered) {
    // One row is one message: w0, w1 and text make up its packet, answers feed its boxes, and
    // taken is the value OnMessage must return.
    struct Case {
        const char* what;
        std::function<void(FakeTransport&)> setup;
        int id;
        int32_t w0, w1;
        std::string text;
        // A positive value is passed as the message parameter itself, as for the error codes. -1
        // asks for a packet although the text is empty, and 0 with an empty text sends no packet.
        intptr_t rawParam;  // used when no text
        std::vector<int> answers;
        bool taken;
        std::vector<std::string> calls;
        std::vector<std::string> notCalls;
        std::string boxText;  // "" when no box
        int queued;           // a state that must be queued afterwards, 0 for none
        bool ended;
    };
    // Client 5 is the only one with a name. Reports from clients 6 and 9 in the table cannot be
    // matched to a player and are not taken.
    auto alias = [](FakeTransport& n) { n.aliases[5] = "Morgan"; };
    // The %s%n in the first row has to reach the box literally, which shows that received text is
    // not used as a format string. Join requests are answered and still return false, so taken
    // says nothing about whether a report had an effect.
    const std::vector<Case> cases = {
        {"join request, Yes", nullptr, SHELLMSG_LOBBY_EVENT_E, 0, 42, "Morgan asks to join %s%n", 0, {IDYES}, false,
         {"JoinAccept 42"}, {"JoinRefuse 42"}, "Morgan asks to join %s%n", 0, false},
        {"join request, No", nullptr, SHELLMSG_LOBBY_EVENT_E, 0, 42, "x", 0, {IDNO}, false, {"JoinRefuse 42"},
         {"JoinAccept 42"}, "x", 0, false},
        {"join confirmed", nullptr, CLobbyShell::MSG_JOIN_CONFIRMED, 0, 0, "", 0, {}, true, {}, {}, "",
         CLobbyShell::LOBBY_GAME_JOINED, false},
        {"declined", alias, CLobbyShell::MSG_DECLINED_A, 0, 5, "", -1, {}, true, {}, {}, "Morgan declined.",
         CLobbyShell::LOBBY_CANCEL_JOIN, false},
        {"declined by an unknown client", alias, CLobbyShell::MSG_DECLINED_B, 0, 6, "", -1, {}, false, {}, {}, "", 0,
         false},
        {"invitation while free, Yes", alias, CLobbyShell::MSG_INVITATION, 0, 5, "Fun", 0, {IDYES}, true,
         {"JoinGame Fun||invited"}, {"InviteDecline Fun"}, "Morgan invites you to the game Fun. Do you want to join it?",
         0, false},
        {"invitation while free, No", alias, CLobbyShell::MSG_INVITATION, 0, 5, "Fun", 0, {IDNO}, true,
         {"InviteDecline Fun"}, {"JoinGame Fun||invited"}, "Morgan invites you to the game Fun. Do you want to join it?",
         0, false},
        {"invitation while in a game", [](FakeTransport& n) { n.aliases[5] = "Morgan"; n.gameRunning = true; },
         CLobbyShell::MSG_INVITATION, 0, 5, "Fun", 0, {}, true, {"InviteDecline Fun"}, {}, "", 0, false},
        {"invitation from an unknown client", alias, CLobbyShell::MSG_INVITATION, 0, 9, "Fun", 0, {}, false, {},
         {"InviteDecline Fun"}, "", 0, false},
        {"error 200", nullptr, CLobbyShell::MSG_LOBBY_ERROR, 0, 0, "", 200, {}, true, {"JoinRoom Main Lobby|"}, {},
         Text(27523), 0, false},
        {"error 201", nullptr, CLobbyShell::MSG_LOBBY_ERROR, 0, 0, "", 201, {}, true, {"JoinRoom Main Lobby|"}, {},
         Text(27524), 0, false},
        {"error 202", nullptr, CLobbyShell::MSG_LOBBY_ERROR, 0, 0, "", 202, {}, true, {}, {}, Text(27525), 0, false},
        {"another error", nullptr, CLobbyShell::MSG_LOBBY_ERROR, 0, 0, "", 7, {}, true, {}, {}, Text(2917), 0, false},
        {"a game starts", nullptr, SHELLMSG_GAME_JOINED, 0, 0, "", 0, {}, false, {}, {}, "", 0, true},
        {"a player leaves", nullptr, SHELLMSG_PLAYER_LEAVING, 0, 0, "", 0, {}, true, {}, {}, "",
         CLobbyShell::LOBBY_REFRESH, false},
        {"lobby lost", [](FakeTransport& n) { n.currentGame = "G"; }, CLobbyShell::MSG_LOBBY_LOST, 0, 0, "", 0, {},
         true, {"LeaveGame", "LeaveRoom"}, {}, Text(27519), 0, true},
        {"game settings are not the lobby's", nullptr, 2, 0, 0, "x", 0, {}, false, {}, {}, "", 0, false},
        {"a search answer is not the lobby's", nullptr, SHELLMSG_SEARCH_RESULTS, 0, 0, "x", 0, {}, false, {}, {}, "", 0,
         false},
        {"join request without a packet", nullptr, SHELLMSG_LOBBY_EVENT_E, 0, 0, "", 0, {}, false, {},
         {"JoinAccept 0", "JoinRefuse 0"}, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLobbyShell* lobby = Open(c.setup);
        // Emptied after opening, so that only boxes caused by the message are counted.
        boxes.clear();
        answers = c.answers;
        // Declared outside the branch because the message holds a bare pointer to the packet,
        // which must live until OnMessage returns.
        std::unique_ptr<NetworkPacket> packet;
        MessageInput m = Msg(c.id);
        // Error 200 travels as the plain number 200, whereas the declined row with -1 gets a
        // packet holding 0, 5 and an empty text.
        if (c.rawParam > 0) {
            m.lParam = c.rawParam;
        } else if (c.rawParam == -1 || !c.text.empty()) {
            packet = LobbyPacket(c.w0, c.w1, c.text);
            m.lParam = reinterpret_cast<intptr_t>(packet.get());
        }
        EXPECT_EQ(lobby->OnMessage(&m), c.taken);
        for (const std::string& call : c.calls) EXPECT_TRUE(net->Called(call)) << call;
        for (const std::string& call : c.notCalls) EXPECT_FALSE(net->Called(call)) << call;
        if (c.boxText.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.boxText);
        }
        if (c.queued) EXPECT_NE(lobby->FindState(c.queued, false), -1);
        EXPECT_EQ(lobby->IsEnded(), c.ended);
        // No frame runs in this loop, so even a lobby that has ended is still a child and is
        // removed here.
        session->RemoveChild(lobby);
    }
}

TEST_F(LobbyReports, InvitationsKeepTheCurrentGameAsTheyShould) {
    CLobbyShell* lobby = Open([](FakeTransport& n) { n.aliases[5] = "Morgan"; });
    auto fun = LobbyPacket(0, 5, "Fun");
    MessageInput m = Msg(CLobbyShell::MSG_INVITATION, fun.get());
    // One reply for one question: the later invitations in this test must be settled without a
    // box.
    answers = {IDYES};
    ASSERT_TRUE(lobby->OnMessage(&m));
    // Accepting makes the game current at once, without waiting for a frame.
    EXPECT_EQ(lobby->GetCurrentGame(), "Fun");
    // The same game again is ignored (not taken), without a question.
    boxes.clear();
    EXPECT_FALSE(lobby->OnMessage(&m));
    EXPECT_TRUE(boxes.empty());
    // Another game while in one: declined at once, the joined game stays.
    auto other = LobbyPacket(0, 5, "Other");
    MessageInput o = Msg(CLobbyShell::MSG_INVITATION, other.get());
    // Unlike the repeated invitation, this one is taken, because the lobby answers it with a
    // refusal.
    EXPECT_TRUE(lobby->OnMessage(&o));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(net->Called("InviteDecline Other"));
    EXPECT_EQ(lobby->GetCurrentGame(), "Fun");
}

TEST_F(LobbyReports, SearchRequestJoinsTheFoundRoom) {
    CLobbyShell* lobby = Open([](FakeTransport& n) { n.currentRoom = "Here"; });
    // The parameter is a raw record and not a packet. It starts as zeros, so the name copied to
    // offset 4 without its terminator is still closed.
    unsigned char record[106] = {};
    std::memcpy(record + 4, "Morgan", 6);
    // The 40 letters fill offsets 30 to 69. Only 35 may be read as the room name, even though no
    // NUL stops the reader there.
    std::memset(record + 30, 'R', 40);  // the room field without its NUL
    MessageInput m = Msg(SHELLMSG_SEARCH_REQUEST, record);
    EXPECT_TRUE(lobby->OnMessage(&m));
    EXPECT_EQ(lobby->GetRoomToJoin(), std::string(35, 'R'));
    EXPECT_TRUE(net->Called("JoinRoom " + std::string(35, 'R') + "|"));
    EXPECT_EQ(lobby->PeekState(), CLobbyShell::LOBBY_ROOM_CHANGED);
}

// ---- a lobby ended inside its own box ----

TEST_F(LobbyReports, ALobbyEndedDuringABoxIsDeletedOnlyAfterTheHandlerReturns) {
    // The dangerous order is a handler waiting in a box while the session updates its children:
    // deleting the ended lobby then would leave the handler running on a destroyed object.
    CLobbyShell* lobby = Open();
    // While the join request's box is open the nested loop runs the tree:
    // a game starts (the lobby ends) and the session updates its children.
    bool stillThere = false;
    // The callback runs while the box is open and refers to local variables, so it is reset as
    // soon as the message has been handled.
    onBox = [&] {
        MessageInput started = Msg(SHELLMSG_GAME_JOINED);
        lobby->OnMessage(&started);
        // Two updates, so that a removal delayed by a single update would also be noticed.
        session->Update();
        session->Update();
        stillThere = IsChild(lobby);
    };
    // Yes is given on purpose: after the box closes, the handler has to notice that the lobby has
    // ended and drop the answer.
    answers = {IDYES};
    auto ask = LobbyPacket(0, 42, "Morgan asks to join");
    MessageInput m = Msg(SHELLMSG_LOBBY_EVENT_E, ask.get());
    EXPECT_FALSE(lobby->OnMessage(&m));
    onBox = nullptr;
    EXPECT_TRUE(stillThere) << "not deleted under the handler";
    EXPECT_FALSE(net->Called("JoinAccept 42")) << "the ended lobby answers nothing";
    // The nesting count must be back to 0, or the lobby would still look busy and not be removed
    // by the frame below.
    EXPECT_EQ(lobby->GetModalDepth(), 0);
    Frame();
    EXPECT_FALSE(IsChild(lobby)) << "removed by the next frame";
}

TEST_F(LobbyReports, QueuedStatesWaitForTheOuterFrameWhileABoxIsOpen) {
    CLobbyShell* lobby = Open();
    onBox = [&] {
        // The state is posted and the session updated while the box is open, which would run it at
        // once if the lobby did not hold its queue back.
        lobby->PostState(CLobbyShell::LOBBY_ENTER_MAIN);
        session->Update();
    };
    answers = {IDNO};
    auto ask = LobbyPacket(0, 42, "Morgan asks to join");
    MessageInput m = Msg(SHELLMSG_LOBBY_EVENT_E, ask.get());
    lobby->OnMessage(&m);
    onBox = nullptr;
    EXPECT_FALSE(net->Called("JoinRoom Main Lobby|")) << "not run inside the box";
    // With the box closed an ordinary frame runs the state, so it was postponed and not lost.
    Frame();
    EXPECT_TRUE(net->Called("JoinRoom Main Lobby|"));
}

}  // namespace
