// The LAN and direct-IP lobby screens: which buttons each machine sees, the
// tab switch and its pages, the room, invitation and buddy commands, and
// pictures of both screens on both tabs.
#include <algorithm>

#include "controls/ComboBox.h"
#include "controls/TextControls.h"
#include "controls/TreeList.h"
#include "engine/Animator.h"
#include "engine/ImageRes.h"
#include "lobby_fixture.h"
#include "online/LobbyScreens.h"
#include "platform/registry.h"
#include "platform/win_messages.h"
#include "shell/ShellMessages.h"

namespace {

using namespace lobby_test;

// Children of the lobby that are not dialog screens.
int ChildCountWithoutDialogs(CLobbyShell* lobby) {
    int n = 0;
    // The cast gives null for a child that is not a dialog, and the comparison then adds 1.
    for (int i = 0; i < lobby->GetChildCount(); ++i) n += dynamic_cast<CDialogScreen*>(lobby->GetChildAt(i)) == nullptr;
    return n;
}

// A button the screen never created counts as not shown, so callers need not tell the two cases
// apart.
bool Shown(CLobbyShell* lobby, int code) {
    CPushButtonShell* b = lobby->GetCommandButton(code);
    return b && b->IsShown();
}

class LobbyScreens : public LobbyFixture {
protected:
    void SetHostAddress(const char* address) {
        // Null writes nothing rather than clearing the value, so a case that needs the value
        // missing must come before those that write it.
        if (address) platform::RegWriteString(HKEY_LOCAL_MACHINE, NetworkLobbyScreen::kNetworkKey, "HostIPAddress", address);
    }
    // The two players marked as in a game are the ones listed in the first game. The hosts 200 to
    // 202 differ from the user's default id 1, so the user hosts none of these games.
    static void Populate(FakeTransport& n) {
        n.roomPlayers = {"Morgan", "alex", "Sam Okafor", "Priya", "Jonas"};
        n.playersInGame = {"Morgan", "Priya"};
        n.games = {{"Morgan's Skins", {"Morgan", "Priya"}, false, 0, 200},
                   {"Evening Round", {}, true, 2, 201},
                   {"Practice", {}, false, 0, 202}};
        n.currentRoom = "Main Lobby";
    }
    void Chat(CLobbyShell* lobby) {
        const char* lines[][2] = {{"0", "Morgan:  anyone for skins?"},
                                  {"0", "alex:  give me a minute"},
                                  {"1", "Priya:  join us, we need a third"}};
        for (auto& l : lines) {
            // The leading "1" of an entry becomes the first data word, which marks the line as
            // private. The packet is local to the loop body and lives until OnMessage has
            // returned.
            auto p = LobbyPacket(l[0][0] == '1' ? 1 : 0, 0, l[1]);
            MessageInput m = Msg(CLobbyShell::NETMSG_CHAT, p.get());
            lobby->OnMessage(&m);
        }
    }
};

TEST_F(LobbyScreens, DirectIPHostSeesCreateGameAndAJoiningMachineSeesJoin) {
    struct Case {
        const char* address;  // null: no value
        bool hosting;
    };
    // A missing value and an empty one both make this machine the host, while an address makes it
    // join that host. The missing case runs first because the others write the value.
    const Case cases[] = {{nullptr, true}, {"", true}, {"127.0.0.1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address ? c.address : "(none)");
        platform::ReloadRegistry();
        SetHostAddress(c.address);
        auto* lobby = Open<DirectIPLobbyShell>();
        EXPECT_EQ(Shown(lobby, CLobbyShell::LOBBYCMD_NEW_GAME), c.hosting);
        EXPECT_EQ(Shown(lobby, CLobbyShell::LOBBYCMD_JOIN), !c.hosting);
        EXPECT_TRUE(Shown(lobby, CLobbyShell::LOBBYCMD_EXIT));
        EXPECT_TRUE(Shown(lobby, CLobbyShell::LOBBYCMD_START));
        for (int code : {CLobbyShell::LOBBYCMD_INVITE, CLobbyShell::LOBBYCMD_NEW_ROOM, CLobbyShell::LOBBYCMD_BUDDIES})
            EXPECT_FALSE(Shown(lobby, code)) << code;
        session->RemoveChild(lobby);
    }
    // The last direct-IP case leaves its address in the registry, so this also shows that the LAN
    // screen offers both buttons whatever that value holds.
    auto* lan = Open<LANLobbyShell>();
    EXPECT_TRUE(Shown(lan, CLobbyShell::LOBBYCMD_NEW_GAME));
    EXPECT_TRUE(Shown(lan, CLobbyShell::LOBBYCMD_JOIN));
}

TEST_F(LobbyScreens, TheNewsTabHidesTheListsAndTheCasualTabShowsThemAgain) {
    for (bool lan : {true, false}) {
        SCOPED_TRACE(lan ? "LAN" : "direct IP");
        // The two branches have unrelated pointer types as far as the conditional operator is
        // concerned, so one is cast to the common base and the other converts to it.
        NetworkLobbyScreen* lobby = lan ? static_cast<NetworkLobbyScreen*>(Open<LANLobbyShell>(Populate))
                                        : Open<DirectIPLobbyShell>(Populate);
        Refresh(lobby);
        lobby->GetPlayerInfo()->SetSelection(0, false);
        lobby->GotoState(CLobbyShell::kPlayerListCode);
        // One line is always present and the selected player adds the second; the return to the
        // casual tab below must bring the list back to one.
        ASSERT_EQ(lobby->GetRecipientList()->GetListInfo()->LineCount(), 2);

        lobby->GotoState(NetworkLobbyScreen::kTabNews);
        EXPECT_EQ(lobby->GetCurrentTab(), 1);
        EXPECT_FALSE(lobby->GetPlayerList()->IsShown());
        EXPECT_FALSE(lobby->GetGameTree()->IsShown());
        EXPECT_FALSE(lobby->GetChatEdit()->IsShown());
        EXPECT_FALSE(lobby->GetChatList()->IsShown());
        EXPECT_FALSE(Shown(lobby, CLobbyShell::LOBBYCMD_EXIT));
        EXPECT_FALSE(Shown(lobby, CLobbyShell::LOBBYCMD_START));
        // The two screens differ here: after the switch LOBBY_ENTER_MAIN is waiting in the queue
        // on the LAN and absent by direct IP.
        EXPECT_EQ(lobby->FindState(CLobbyShell::LOBBY_ENTER_MAIN, false) != -1, lan);
        auto* news = static_cast<NewsHelpTab*>(lobby->GetTabPage(1));
        EXPECT_TRUE(news->IsActive());

        lobby->GotoState(NetworkLobbyScreen::kTabCasual);
        EXPECT_TRUE(lobby->GetPlayerList()->IsShown());
        EXPECT_TRUE(lobby->GetChatEdit()->IsShown());
        // The visit to the news tab drops the selection, so the recipients go back to -1 alone.
        // Otherwise the next chat line could still go privately to the player picked earlier.
        EXPECT_EQ(lobby->GetPlayerInfo()->TotalSelected(), 0);
        EXPECT_EQ(lobby->GetRecipients(), (std::vector<int>{-1}));
        EXPECT_EQ(lobby->GetRecipientList()->GetListInfo()->LineCount(), 1);
        EXPECT_FALSE(news->IsActive());
        session->RemoveChild(lobby);
    }
}

// The screens offer no rooms: a visit to the news tab, or a lobby error,
// leaves the user where the games are listed and Create game is open.
TEST_F(LobbyScreens, AfterTheNewsTabOrALobbyErrorTheGamesAreStillListedAndCreatable) {
    for (bool lan : {true, false}) {
        SCOPED_TRACE(lan ? "LAN" : "direct IP");
        auto setup = [](FakeTransport& n) {
            n.roomPlayers = {"Ann", "Me"};
            n.games = {{"Links", {"Ann"}, false, 0, 200}};
        };
        NetworkLobbyScreen* lobby = lan ? static_cast<NetworkLobbyScreen*>(Open<LANLobbyShell>(setup))
                                        : Open<DirectIPLobbyShell>(setup);
        Refresh(lobby);
        lobby->GotoState(NetworkLobbyScreen::kTabNews);
        // A frame handles one queued state per lobby, so several frames let states queued by the
        // tab switch run before the next step.
        for (int i = 0; i < 3; ++i) Frame();
        lobby->GotoState(NetworkLobbyScreen::kTabCasual);
        for (int i = 0; i < 3; ++i) Frame();
        MessageInput error = MakeMessageInput(CLobbyShell::MSG_LOBBY_ERROR, 201);
        EXPECT_TRUE(lobby->OnMessage(&error));
        for (int i = 0; i < 3; ++i) Frame();
        Refresh(lobby);

        // Open gives each screen a new transport with an empty log, so this counts the joins of
        // the current pass alone.
        EXPECT_EQ(net->Count("JoinRoom"), 0) << testing::PrintToString(net->calls);
        EXPECT_EQ(lobby->GetGameTree()->GetLineNodeCount(), 1) << "the game is listed";
        EXPECT_TRUE(Shown(lobby, CLobbyShell::LOBBYCMD_NEW_GAME));
        EXPECT_TRUE(lobby->IsButtonEnabled(CLobbyShell::LOBBYCMD_NEW_GAME));
        lobby->GotoState(CLobbyShell::LOBBYCMD_NEW_GAME);
        EXPECT_EQ(lobby->GetResult(), CLobbyShell::NETSESSION_GAME_SETUP) << "the create-game form opens";
        Frame();
    }
}

// A host leaves its game to switch tabs: back on the lists its button says
// Create Game again and Start is off.
TEST_F(LobbyScreens, AGameLeftForTheNewsTabNoLongerShowsAsTheUsers) {
    for (bool lan : {true, false}) {
        SCOPED_TRACE(lan ? "LAN" : "direct IP");
        // Three values have to agree for the user to be the host: the current game's name, the
        // transport's host and the host in the game's record, which is 1 like the default self.
        auto setup = [](FakeTransport& n) {
            n.currentGame = "Mine";
            n.host = n.self;
            n.games = {{"Mine", {"Me"}, false, 0, 1}};
        };
        NetworkLobbyScreen* lobby = lan ? static_cast<NetworkLobbyScreen*>(Open<LANLobbyShell>(setup))
                                        : Open<DirectIPLobbyShell>(setup);
        Frame();
        // Read afresh at each call, because the same button changes its caption between creating
        // and leaving a game.
        auto label = [&] {
            CString text;
            lobby->GetCommandButton(CLobbyShell::LOBBYCMD_NEW_GAME)->GetLabel()->GetText(text);
            return std::string(text);
        };
        EXPECT_EQ(label(), Text(2881)) << "reopened in its game: Leave Game";
        EXPECT_TRUE(lobby->IsButtonEnabled(CLobbyShell::LOBBYCMD_START));
        // The answer is queued first because the question is asked inside GotoState; the LeaveGame
        // call is already logged when it returns.
        answers = {IDYES};
        lobby->GotoState(NetworkLobbyScreen::kTabNews);
        EXPECT_TRUE(net->Called("LeaveGame"));
        for (int i = 0; i < 3; ++i) Frame();
        lobby->GotoState(NetworkLobbyScreen::kTabCasual);
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(label(), Text(2866));
        EXPECT_TRUE(lobby->IsButtonEnabled(CLobbyShell::LOBBYCMD_NEW_GAME));
        EXPECT_FALSE(lobby->IsButtonEnabled(CLobbyShell::LOBBYCMD_START));
        EXPECT_TRUE(lobby->GetCurrentGame().empty());
        session->RemoveChild(lobby);
    }
}

TEST_F(LobbyScreens, TheDirectIPTreeMarksEveryGameNotYetPlaying) {
    auto* lobby = Open<DirectIPLobbyShell>([](FakeTransport& n) {
        // The middle game is in progress, which shows that the marker depends on each game's own
        // state and not on its position. Style 2 is the marked line and 0 the plain one.
        n.games = {{"Waiting", {"Ann"}, false, 0, 0}, {"Playing", {}, true, 2, 0}, {"Open", {}, false, 0, 0}};
    });
    Refresh(lobby);
    CExpandListBoxShell* tree = lobby->GetGameTree();
    ASSERT_EQ(tree->GetLineNodeCount(), 3);
    EXPECT_EQ(tree->GetLineNode(0)->style, 2) << "the first game too";
    EXPECT_EQ(tree->GetLineNode(1)->style, 0);
    EXPECT_EQ(tree->GetLineNode(2)->style, 2);
    auto* lan = Open<LANLobbyShell>([](FakeTransport& n) { n.games = {{"Waiting", {}, false, 0, 0}}; });
    Refresh(lan);
    EXPECT_EQ(lan->GetGameTree()->GetLineNode(0)->style, 0) << "no markers on the LAN";
}

TEST_F(LobbyScreens, DecliningToLeaveTheGameKeepsTheTab) {
    // The current game's name is enough to raise the question; the game need not be in the list.
    auto* lobby = Open<LANLobbyShell>([](FakeTransport& n) { n.currentGame = "Mine"; });
    answers = {IDNO};
    lobby->GotoState(NetworkLobbyScreen::kTabNews);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(2920));
    EXPECT_EQ(lobby->GetCurrentTab(), 0);
    EXPECT_TRUE(lobby->GetPlayerList()->IsShown());
    // The tab buttons are checked apart from the current tab, since the click on the news tab must
    // leave no trace on them after a No.
    EXPECT_TRUE(lobby->GetTabButton(0)->IsChecked());
    EXPECT_FALSE(lobby->GetTabButton(1)->IsChecked());
    // The transport clears this name in LeaveGame, so the unchanged value shows that the game was
    // not left.
    EXPECT_EQ(net->currentGame, "Mine");
}

TEST_F(LobbyScreens, NewsPageShowsItsTextOnce) {
    auto* lobby = Open<LANLobbyShell>();
    auto* news = static_cast<NewsHelpTab*>(lobby->GetTabPage(1));
    Animator* animator = CAnimationCommand().GetAnimator();
    EXPECT_FALSE(news->Deactivate()) << "not active: nothing changes";
    // The animator's count is taken first so that the page's own additions can be measured. A
    // second Activate must return false and add nothing, or the frame and text would be registered
    // twice.
    int before = animator->Count();
    EXPECT_TRUE(news->Activate());
    int shown = animator->Count();
    EXPECT_EQ(shown, before + 2) << "the frame and the text";
    EXPECT_FALSE(news->Activate());
    EXPECT_EQ(animator->Count(), shown);
    CString text;
    news->GetText()->GetText(text);
    EXPECT_EQ(text, GetString(4999));
    EXPECT_FALSE(news->GetText()->IsHidden());
    EXPECT_TRUE(news->Deactivate());
    EXPECT_TRUE(news->GetText()->IsHidden());
    EXPECT_TRUE(news->GetFrame()->IsHidden());
}

// Pixels of the picture a player reads: list text in blue, private chat in
// red, plain text in black (the panels are light, the backdrop dark green).
int Ch(uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }
// Red, green and blue sit at bits 16, 8 and 0. The test compares channels instead of matching one
// colour: red 60, green 60, blue 200 passes, while an even grey of 60 fails because blue does not
// stand out.
bool BlueText(uint32_t p) { return Ch(p, 0) > Ch(p, 16) + 50 && Ch(p, 0) > Ch(p, 8) + 20 && Ch(p, 16) < 110; }
bool RedText(uint32_t p) { return Ch(p, 16) > Ch(p, 8) + 80 && Ch(p, 16) > Ch(p, 0) + 80; }
// No pixel counts as two kinds of text: red text needs a red channel above 80 and blue text a blue
// channel above 50, while black needs all three below 50. The chat counts for red and black can
// therefore be read separately.
bool BlackText(uint32_t p) { return Ch(p, 16) < 50 && Ch(p, 8) < 50 && Ch(p, 0) < 50; }
bool Light(uint32_t p) { return Ch(p, 16) > 170 && Ch(p, 8) > 170 && Ch(p, 0) > 150; }
// The right and bottom edges are excluded, so a rectangle whose pixels all match counts exactly
// width times height. The Join button check relies on this.
int Count(const platform::FrameBuffer& fb, const RECT& r, bool (*kind)(uint32_t)) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += kind(fb.GetPixel(x, y));
    return n;
}

// Both screens on both tabs, checked as a player reads them: the screen's
// title over the tabs; on the casual tab the names in the player list and
// the game tree, the chat lines (the private one in red) and the typed
// line; the news tab in their place hides every list and shows its text.
// The direct-IP host has no Join button where the LAN screen has one.
TEST_F(LobbyScreens, PicturesOfBothScreensOnBothTabs) {
    for (bool lan : {true, false}) {
        SCOPED_TRACE(lan ? "LAN" : "direct IP");
        NetworkLobbyScreen* lobby = lan ? static_cast<NetworkLobbyScreen*>(Open<LANLobbyShell>(Populate))
                                        : Open<DirectIPLobbyShell>(Populate);
        Refresh(lobby);
        // The order matters: the path is expanded first, the lines are rebuilt to include the
        // game's players, and then the expand icons are brought in line with those lines.
        lobby->GetGameTree()->ExpandPath(CExpandListBoxShell::PathParts{"Morgan's Skins"});
        lobby->GetGameTree()->RebuildLines();
        lobby->GetGameTree()->UpdateExpandIcons();
        Chat(lobby);
        lobby->GetChatEdit()->SetText("hello everyone");
        Shot(lan ? "lobby_lan.png" : "lobby_direct_ip.png");
        // This has to refer to the live picture, because the news-tab checks below read it again
        // after the second Shot.
        const platform::FrameBuffer& fb = Picture();
        // The rectangles are copied while the casual tab is showing, so the same areas can be
        // examined once their controls are hidden.
        const RECT players = *lobby->GetPlayerList()->GetRect();
        const RECT games = *lobby->GetGameTree()->GetRect();
        const RECT chat = *lobby->GetChatList()->GetRect();
        const RECT typed = *lobby->GetChatEdit()->GetRect();
        const RECT join = *lobby->GetCommandButton(CLobbyShell::LOBBYCMD_JOIN)->GetRect();
        const RECT tabs = *lobby->GetTabButton(0)->GetRect();
        const RECT title{0, 0, fb.Width(), tabs.top};
        // Spans from the left edge of the player list to the right edge of the game tree, so the
        // gap between them is searched too.
        const RECT lists{players.left, players.top, games.right, games.bottom};
        const int joinArea = (join.right - join.left) * (join.bottom - join.top);
        // Kept for the news tab, where the same count shows that the title was neither erased nor
        // drawn differently.
        const int titleInk = Count(fb, title, BlackText);
        EXPECT_GT(titleInk, 200) << "the screen's title";
        EXPECT_GT(Count(fb, players, BlueText), 200) << "the player list's names";
        EXPECT_GT(Count(fb, games, BlueText), 200) << "the games and their players";
        EXPECT_GT(Count(fb, chat, RedText), 100) << "the private chat line";
        EXPECT_GT(Count(fb, chat, BlackText), 100) << "the chat lines to everyone";
        EXPECT_GT(Count(fb, typed, BlueText), 100) << "the typed line";
        // The game's name starts right of its expand box as drawn (and right
        // of the marker by direct IP): no letter under the box.
        imageres::BitmapLook box{};
        ASSERT_TRUE(imageres::FindBitmap(2767, &box));
        const RECT icon = lobby->GetGameTree()->GetIconRect(0);
        ASSERT_GT(icon.right, icon.left) << "the first game has its box";
        // Starts at the right edge to mean that nothing was found, so a row without text fails the
        // upper limit below instead of passing unnoticed.
        int firstInk = games.right;
        for (int y = icon.top; y < icon.top + box.height; ++y)
            for (int x = games.left; x < games.right; ++x)
                if (BlueText(fb.GetPixel(x, y))) firstInk = std::min(firstInk, x);
        // With a box 12 wide at x = 400, the first letter may start from 413 to 431.
        EXPECT_GE(firstInk, icon.left + box.width + 1) << "the name clear of its box";
        EXPECT_LT(firstInk, icon.left + box.width + 20) << "and close to it";
        if (lan) {
            EXPECT_LT(Count(fb, join, Light), joinArea / 10) << "the Join button is drawn";
        } else {
            // The direct-IP screen hosts here because no host address is stored, so the place of
            // the missing button must be bare panel down to the last pixel.
            EXPECT_EQ(Count(fb, join, Light), joinArea) << "no Join button for the host";
        }

        lobby->GotoState(NetworkLobbyScreen::kTabNews);
        Shot(lan ? "lobby_lan_news.png" : "lobby_direct_ip_news.png");
        EXPECT_EQ(Count(fb, title, BlackText), titleInk) << "the title stays";
        EXPECT_EQ(Count(fb, lists, BlueText), 0) << "no list on the news tab";
        EXPECT_GT(Count(fb, lists, BlackText), 200) << "the news text where the lists were";
        EXPECT_EQ(Count(fb, chat, RedText) + Count(fb, chat, BlackText), 0) << "no chat on the news tab";
        EXPECT_EQ(Count(fb, typed, BlueText), 0);
        // Multiplying before dividing keeps the limit accurate in whole numbers: an area of 3000
        // needs more than 2700 light pixels.
        EXPECT_GT(Count(fb, join, Light), joinArea * 9 / 10) << "no buttons on the news tab";
        session->RemoveChild(lobby);
    }
}

// ---- room, invitation and buddy commands ----

class PasswordLobby : public LANLobbyShell {
public:
    using LANLobbyShell::LANLobbyShell;
    // Doubles as the prompt's return value: zero acts as Cancel and leaves the password untouched,
    // anything else supplies "secret".
    int accepted = 1;
    int asked = 0;
    int AskRoomPassword(std::string& password) override {
        ++asked;
        if (accepted) password = "secret";
        return accepted;
    }
};

TEST_F(LobbyScreens, JoiningRooms) {
    auto* lobby = Open<PasswordLobby>([](FakeTransport& n) {
        n.currentRoom = "Here";
        n.passwordRooms = {"Locked"};
    });
    // Joining the room the user is already in returns false quietly, with no call to the transport
    // and no message box.
    lobby->SetRoomToJoin("Here");
    EXPECT_FALSE(lobby->JoinRoom());
    EXPECT_EQ(net->Count("JoinRoom"), 0);
    EXPECT_TRUE(boxes.empty());

    lobby->SetRoomToJoin("Locked");
    lobby->accepted = 0;
    EXPECT_FALSE(lobby->JoinRoom()) << "a cancelled prompt joins nothing";
    EXPECT_EQ(net->Count("JoinRoom"), 0);
    EXPECT_EQ(net->currentRoom, "Here");

    lobby->accepted = 1;
    EXPECT_TRUE(lobby->JoinRoom());
    EXPECT_TRUE(net->Called("JoinRoom Locked|secret"));
    // PeekState looks at the queued state without running a frame, so the change of room is
    // announced but not yet handled.
    EXPECT_EQ(lobby->PeekState(), CLobbyShell::LOBBY_ROOM_CHANGED);

    net->joinRoomResult = 0;
    lobby->SetRoomToJoin("Open");
    EXPECT_FALSE(lobby->JoinRoom());
    // The two prompts are the cancelled one and the accepted one for "Locked"; "Open" is not in
    // passwordRooms and adds none.
    EXPECT_EQ(lobby->asked, 2) << "no prompt for a room without a password";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Text(2917));
}

TEST_F(LobbyScreens, ThePasswordPromptJoinsWithWhatWasTyped) {
    auto* lobby = Open<LANLobbyShell>([](FakeTransport& n) { n.passwordRooms = {"Locked"}; });
    lobby->SetRoomToJoin("Locked");
    // The keys are queued before JoinRoom because the prompt runs inside that call. Without the
    // final Enter nothing here would end it.
    for (char c : std::string("pw1")) platform::PostInput(WM_CHAR, static_cast<WPARAM>(c), 1);
    platform::PostInput(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(lobby->JoinRoom());
    EXPECT_TRUE(net->Called("JoinRoom Locked|pw1"));
    EXPECT_EQ(lobby->GetModalDepth(), 0);
    // The prompt is over when JoinRoom returns, but the check for its removal waits for a frame.
    Frame();
    EXPECT_EQ(session->GetChildCount(), 1);
    EXPECT_EQ(lobby->GetChildCount(), ChildCountWithoutDialogs(lobby)) << "the ended prompt is gone";
}

TEST_F(LobbyScreens, RoomLeaderboardListsOnlyWhatTheTransportKnows) {
    auto* lobby = Open<LANLobbyShell>([](FakeTransport& n) {
        n.currentRoom = "Main Lobby";
        n.rooms = {"Quiet Room", "Main Lobby"};
        n.games = {{"One", {"A twenty char player", "Bo", "Cy"}, false, 0, 0}, {"Two", {"Di", "Ed"}, false, 0, 0}};
    });
    lobby->GotoState(CLobbyShell::LOBBYCMD_ROOM_SCORES);
    const auto& rows = lobby->GetLeaderboardRows();
    // The rows run through both games in order, 3 players and then 2. golferIndex starts again in
    // each game, so Cy in row 2 has index 2 and Ed in row 4 has index 1.
    ASSERT_EQ(rows.size(), 5u);
    // Names are cut to 17 characters: the 20 of "A twenty char player" lose their last three.
    EXPECT_EQ(rows[0].name, "A twenty char pla");
    EXPECT_EQ(rows[2].golferIndex, 2);
    EXPECT_EQ(rows[4].name, "Ed");
    EXPECT_EQ(rows[4].golferIndex, 1);
}

TEST_F(LobbyScreens, InviteAndAddBuddyFollowTheSelectedPlayer) {
    auto* lobby = Open<LANLobbyShell>([](FakeTransport& n) {
        n.roomPlayers = {"Busy", "Free", "Me", "bad\\name"};
        n.playersInGame = {"Busy"};
        n.currentGame = "Mine";
        n.host = 1;
        n.games = {{"Mine", {}, false, 0, 1}};
        n.Id("Me");  // id 100...
    });
    // Setup asked for "Me" first, so that name has id 100. The user's own id, the game's host and
    // the transport's host all move to it together; left at 1, the player called Me would not
    // match the user.
    net->self = net->Id("Me");
    net->games[0].host = net->self;
    net->host = net->self;
    Refresh(lobby);
    // Sent by hand because the scripted transport raises no events of its own.
    lobby->GotoState(CLobbyShell::LOBBY_GAME_JOINED);
    // Looks the line up by name, so the test does not depend on how the list is sorted. The
    // player-list state must follow the selection for the lobby to act on it. ASSERT_LT leaves
    // just this lambda, so a missing name fails the test without stopping it.
    auto select = [&](const char* name) {
        std::vector<std::string> lines = Lines(lobby->GetPlayerInfo());
        int line = static_cast<int>(std::find(lines.begin(), lines.end(), name) - lines.begin());
        ASSERT_LT(line, static_cast<int>(lines.size())) << name;
        lobby->GetPlayerInfo()->SetSelection(line, false);
        lobby->GotoState(CLobbyShell::kPlayerListCode);
    };
    auto enabled = [&](int code) { return lobby->IsButtonEnabled(code); };

    select("Busy");
    EXPECT_FALSE(enabled(CLobbyShell::LOBBYCMD_INVITE));
    // The command is sent although its button is disabled, which shows that the handler refuses a
    // busy player by itself.
    lobby->GotoState(CLobbyShell::LOBBYCMD_INVITE);
    EXPECT_EQ(net->Count("InvitePlayer"), 0);

    select("Me");
    EXPECT_FALSE(enabled(CLobbyShell::LOBBYCMD_ADD_BUDDY));
    select("Free");
    EXPECT_TRUE(enabled(CLobbyShell::LOBBYCMD_INVITE));
    EXPECT_TRUE(enabled(CLobbyShell::LOBBYCMD_ADD_BUDDY));
    lobby->GotoState(CLobbyShell::LOBBYCMD_ADD_BUDDY);
    lobby->GotoState(CLobbyShell::LOBBYCMD_ADD_BUDDY);  // again: nothing changes
    lobby->GotoState(CLobbyShell::LOBBYCMD_INVITE);
    EXPECT_TRUE(net->Called("InvitePlayer Free"));
    // A sent invitation clears the selection, and with nobody selected the Invite button goes off
    // again.
    EXPECT_EQ(lobby->GetPlayerInfo()->TotalSelected(), 0);
    EXPECT_FALSE(enabled(CLobbyShell::LOBBYCMD_INVITE));

    // A name with a separator never becomes a key.
    select("bad\\name");
    lobby->GotoState(CLobbyShell::LOBBYCMD_ADD_BUDDY);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, CLobbyShell::kContactsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<std::string> names;
    char name[64];
    for (DWORD i = 0;; ++i) {
        // Reset for each key, because the call replaces the buffer size with the length of the
        // name it returned; a longer name after a short one would not fit otherwise.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name);
    }
    RegCloseKey(key);
    // The exact comparison covers both rules at once: adding Free twice leaves one key, and the
    // name with the backslash leaves none.
    EXPECT_EQ(names, (std::vector<std::string>{"Free"}));
}

}  // namespace
