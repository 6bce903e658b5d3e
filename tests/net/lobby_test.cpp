// Two or three programs on loopback meet in the lobby: discovery, lists,
// chat, games with join requests, rooms, invitations and searches.
#include "tests/net/net_support.h"

#include "online/UserSearchRecord.h"

using namespace nettest;

namespace {

// Runs several Program objects in one process and checks what each one's NetworkCommand reports
// after another has acted. A step is a command on one program, then WaitFor or Eventually, which
// pump the connections until the result shows on the other side, or Settle, which pumps for a
// short while to show that nothing comes. WaitFor takes the matched report out of that program's
// list while Has leaves it there, so the order of these calls decides what a later check can still
// find. LanPair supplies two signed-in LAN programs, and the tests on plain NetTest build their
// own direct-IP or internet ones.
std::vector<std::string> PlayerNames(NetworkCommand& cmd) {
    std::vector<std::string> out;
    for (int i = 0; i < cmd.GetNumberOfPlayers(); ++i) {
        char buf[28];
        if (cmd.GetRoomPlayerName(buf, i)) out.push_back(buf);
    }
    return out;
}

// Collects the names by index. An index whose lookup fails is skipped, so the result can be
// shorter than GetNumberOfGames() says.
std::vector<std::string> GameNames(NetworkCommand& cmd) {
    std::vector<std::string> out;
    for (int i = 0; i < cmd.GetNumberOfGames(); ++i) {
        char buf[36];
        if (cmd.GetGameName(buf, i)) out.push_back(buf);
    }
    return out;
}

// Hub and member of one LAN lobby, both signed in.
class LanPair : public NetTest {
protected:
    // The base SetUp goes first because it picks the port base and the registry files that the
    // connections are to use. Alice signs in before Bob, which makes her the hub; the tests rely
    // on that order. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        NetTest::SetUp();
        a = std::make_unique<Program>(net::kServiceLAN);
        ASSERT_TRUE(a->SignIn("Alice"));
        b = std::make_unique<Program>(net::kServiceLAN);
        ASSERT_TRUE(b->SignIn("Bob"));
        // Bob's list is filled from the hub and can lag behind Alice's, so both must show 2 before
        // a test body starts.
        ASSERT_TRUE(Eventually([&] { return a->cmd.GetNumberOfPlayers() == 2 && b->cmd.GetNumberOfPlayers() == 2; }));
    }
    // Signs in one more LAN program and hands it to the caller, whose local variable then ends it
    // before TearDown. The checks are EXPECT because a gtest ASSERT can't be used in a function
    // that returns a value. The wait looks at Alice's list alone, and the count of 3 assumes that
    // just Alice and Bob were there before.
    std::unique_ptr<Program> AddThird(const char* name) {
        auto c = std::make_unique<Program>(net::kServiceLAN);
        EXPECT_TRUE(c->SignIn(name));
        EXPECT_TRUE(Eventually([&] { return a->cmd.GetNumberOfPlayers() == 3; }));
        return c;
    }
    // Alice hosts "Links" and Bob is in it.
    void AliceHostsBobJoins() {
        // The game must exist before Bob asks for it. His request reaches Alice as 1069 with his
        // client id in word1, JoinAccept takes that id, and 1070 tells Bob he is in. Both reports
        // are taken out here, so a later wait for 1069 finds a new request and not Bob's.
        ASSERT_TRUE(a->cmd.CreateGame("Links", "", 0));
        ASSERT_TRUE(b->cmd.JoinGame("Links", "", false));
        auto request = a->WaitFor(1069);
        ASSERT_TRUE(request);
        ASSERT_TRUE(a->cmd.JoinAccept(request->word1));
        ASSERT_TRUE(b->WaitFor(1070));
    }
    // As fixture members these outlive TearDown, so ~Program calls DestroyConnection after
    // DestroyAllConnections has already run. Programs local to a test body end before TearDown.
    std::unique_ptr<Program> a, b;
};
}  // namespace

TEST_F(LanPair, DiscoveryFindsTheHubAndBothSeeTheSameLobby) {
    EXPECT_TRUE(a->Conn()->IsHub());
    EXPECT_FALSE(b->Conn()->IsHub());
    for (Program* p : {a.get(), b.get()}) {
        auto names = PlayerNames(p->cmd);
        // Sorted first, so the check doesn't depend on the order in which the lobby lists its
        // players.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Bob"}));
        EXPECT_TRUE(p->cmd.IsAuthenticated());
    }
    EXPECT_NE(a->Id(), b->Id());
    EXPECT_EQ(a->cmd.GetClientId("bob"), b->Id()) << "names are found without regard to case";
    // An unknown player name gives -1, while GetHostId gives 0 for a game that doesn't exist.
    EXPECT_EQ(b->cmd.GetClientId("Nobody"), -1);
    char alias[28];
    ASSERT_TRUE(b->cmd.GetPlayerAlias(alias, a->Id()));
    EXPECT_STREQ(alias, "Alice");
    EXPECT_FALSE(b->cmd.IsGameHost());
    // Alice saw Bob arrive.
    EXPECT_TRUE(a->WaitFor(1068));
}

TEST_F(LanPair, NamesAreBoundedCleanedAndUnique) {
    auto c = std::make_unique<Program>(net::kServiceLAN);
    ASSERT_TRUE(c->SignIn("Bob"));
    auto d = std::make_unique<Program>(net::kServiceLAN);
    ASSERT_TRUE(d->SignIn("A name far longer than twenty-seven characters\t%s%n"));
    // Four are Alice, Bob and the two new programs. Waiting for all of them means the hub has
    // settled the names before they are read.
    ASSERT_TRUE(Eventually([&] { return a->cmd.GetNumberOfPlayers() == 4; }));
    // A name already in use gets a number appended: the second "Bob" becomes "Bob2", and its
    // sign-in still succeeds.
    EXPECT_EQ(c->Name(), "Bob2");
    const std::string longName = d->Name();
    // 27 characters and the terminator exactly fill the 28-byte buffer that Name() reads into.
    EXPECT_EQ(longName.size(), 27u);
    EXPECT_EQ(longName.find('\t'), std::string::npos);
}

TEST_F(LanPair, ChatReachesEveryoneOrOneAndIsCutTo79) {
    auto c = AddThird("Carol");
    char hello[] = "hello all";
    ASSERT_TRUE(a->cmd.SendChat(-1, hello));
    // The sender gets its own public line too, so Alice is in the loop. Taking the line from all
    // three also empties their lists of 1065, which the private-line checks below need.
    for (Program* p : {a.get(), b.get(), c.get()}) {
        auto line = p->WaitFor(1065);
        ASSERT_TRUE(line) << p->Name();
        // The text is the sender's name, a colon, two spaces and the line. word0 is 0 for a public
        // line and 1 for a private one.
        EXPECT_EQ(line->text, "Alice:  hello all");
        EXPECT_EQ(line->word0, 0);
        EXPECT_EQ(line->sender, a->Id());
    }
    std::string longText(100, 'x');
    ASSERT_TRUE(b->cmd.SendChat(c->Id(), longText.data()));
    auto got = c->WaitFor(1065);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->word0, 1) << "private line";
    // The limit of 79 applies to the typed text without the "Bob:  " prefix: 100 x's go in and 79
    // come out after it.
    EXPECT_EQ(got->text, "Bob:  " + std::string(79, 'x'));
    EXPECT_TRUE(b->WaitFor(1065, [](const Msg& m) { return m.word0 == 1; })) << "the sender sees its own line";
    Settle();
    EXPECT_FALSE(a->Has(1065)) << "a private line reaches no one else";
}

// Alice moves to Club while Bob stays in the room he started in, so his line to -1 must not reach
// her.
TEST_F(LanPair, ChatStaysInTheRoom) {
    ASSERT_TRUE(a->cmd.CreateRoom("Club", "", 0));
    ASSERT_TRUE(a->cmd.JoinRoom("Club", "", true));
    char text[] = "only here";
    ASSERT_TRUE(b->cmd.SendChat(-1, text));
    // Bob's own copy coming back shows that the line was delivered, so its absence at Alice's end
    // means something.
    EXPECT_TRUE(b->WaitFor(1065));
    Settle();
    EXPECT_FALSE(a->Has(1065));
}

// In a running game a line to everyone goes to its players, as message 4.
TEST_F(LanPair, ChatDuringAGameGoesToItsPlayers) {
    AliceHostsBobJoins();
    auto c = AddThird("Carol");
    ASSERT_TRUE(a->cmd.SendGameValidate());
    // Bob's own lobby must show the game running before he speaks, since the test is about a line
    // sent during a game.
    ASSERT_TRUE(Eventually([&] { return b->cmd.IsGameInProgress(); }));
    char text[] = "nice shot";
    ASSERT_TRUE(b->cmd.SendChat(-1, text));
    auto line = a->WaitFor(4);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "Bob:  nice shot");
    Settle();
    // Carol is in the lobby but not in the game, so the line must reach her neither as a game line
    // nor as a lobby line.
    EXPECT_FALSE(c->Has(4));
    EXPECT_FALSE(c->Has(1065));
}

TEST_F(LanPair, JoinRequestAcceptedThenRefused) {
    AliceHostsBobJoins();
    EXPECT_TRUE(a->cmd.IsGameHost());
    EXPECT_FALSE(b->cmd.IsGameHost());
    std::string name;
    EXPECT_TRUE(b->cmd.GetCurrentGameName(name));
    EXPECT_EQ(name, "Links");
    EXPECT_EQ(b->cmd.GetHostId(), a->Id());
    EXPECT_EQ(b->cmd.GetHostId("links"), a->Id());
    EXPECT_EQ(GameNames(b->cmd), std::vector<std::string>{"Links"});
    EXPECT_EQ(b->cmd.GetNumberOfPlayersInGame("Links"), 2);
    char player[28];
    ASSERT_TRUE(a->cmd.GetPlayerNameInGame(player, "Links", 1));
    EXPECT_STREQ(player, "Bob");
    EXPECT_TRUE(a->cmd.IsPlayerInGame("Bob", "Links"));
    // From Bob's side the host must be present and Bob himself need not be.
    EXPECT_TRUE(b->cmd.IsPresenceRequired(a->Id()));
    EXPECT_FALSE(b->cmd.IsPresenceRequired(b->Id()));

    auto c = AddThird("Carol");
    ASSERT_TRUE(c->cmd.JoinGame("Links", "", false));
    auto request = a->WaitFor(1069);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->word1, c->Id());
    EXPECT_NE(request->text.find("Carol"), std::string::npos);
    // Bob's refusal returns true, which shows no more than that the call was made. Settle then
    // gives a wrong answer time to reach Carol.
    ASSERT_TRUE(b->cmd.JoinRefuse(c->Id()));
    Settle();
    EXPECT_FALSE(c->Has(1071)) << "only the host answers";
    ASSERT_TRUE(a->cmd.JoinRefuse(c->Id()));
    auto refused = c->WaitFor(1071);
    ASSERT_TRUE(refused);
    // word1 holds the other party's id: the asking player's in a request, the host's in a refusal.
    EXPECT_EQ(refused->word1, a->Id());
    EXPECT_FALSE(c->cmd.IsPlayerInGame("Carol", nullptr));
}

// Leaving goes without waiting for the hub, and the member's own lobby says
// so at once (a screen that looks right after finds it out of the game).
TEST_F(LanPair, AMemberThatLeavesIsOutInItsOwnLobbyAtOnce) {
    AliceHostsBobJoins();
    // Bob's own lobby must first show him in the game, or the checks after LeaveGame could pass
    // without it having changed anything.
    ASSERT_TRUE(Eventually([&] { return b->cmd.IsPlayerInGame("Bob", "Links"); }));
    ASSERT_TRUE(b->cmd.LeaveGame());
    std::string game;
    // These three checks follow LeaveGame without a wait, because Bob's copy must change in the
    // call itself. Alice's copy changes when the news reaches her, so hers is waited for.
    EXPECT_FALSE(b->cmd.GetCurrentGameName(game)) << game;
    EXPECT_FALSE(b->cmd.IsPlayerInGame("Bob", "Links"));
    EXPECT_EQ(b->cmd.GetNumberOfPlayersInGame("Links"), 1);
    EXPECT_TRUE(Eventually([&] { return a->cmd.GetNumberOfPlayersInGame("Links") == 1; }));
    // A member's own game ends with its leaving.
    ASSERT_EQ(1, Answer(b->cmd, b->cmd.CreateGame("Green", "", 0)));
    ASSERT_TRUE(Eventually([&] { return b->cmd.GetHostId() == b->Id(); }));
    ASSERT_TRUE(b->cmd.LeaveGame());
    EXPECT_EQ(b->cmd.GetHostId("Green"), 0) << "the game is gone from Bob's lobby at once";
    EXPECT_TRUE(Eventually([&] { return a->cmd.GetHostId("Green") == 0; }));
}

TEST_F(LanPair, GameProgressAndOptionsFollowTheHost) {
    // The options are set before the helper creates the game, and Bob then reads them from the
    // game he joined.
    ASSERT_TRUE(a->cmd.SetMultiplayerAbility(AbilityLevel(2)));
    ASSERT_TRUE(a->cmd.SetMultiplayerTees(TeeType(3)));
    AliceHostsBobJoins();
    EXPECT_EQ(b->cmd.GetMultiplayerAbility(), 2) << "the game carries the host's options";
    EXPECT_EQ(b->cmd.GetMultiplayerTees(), 3);
    EXPECT_FALSE(b->cmd.IsGameInProgress());
    // The call succeeds on Bob's side but changes nothing, so the check needs Settle and a look at
    // the hub's state.
    ASSERT_TRUE(b->cmd.SendGameValidate());
    Settle();
    EXPECT_FALSE(a->cmd.IsGameInProgress()) << "a client does not start the game";
    ASSERT_TRUE(a->cmd.SendGameValidate());
    ASSERT_TRUE(Eventually([&] { return b->cmd.IsGameInProgress(); }));
    // The hole number is 0 once the game has started, and one SendGameUpdate from the host moves
    // it to 1.
    EXPECT_EQ(b->cmd.GetGameHoleNumber("Links"), 0);
    ASSERT_TRUE(a->cmd.SendGameUpdate());
    EXPECT_TRUE(Eventually([&] { return b->cmd.GetGameHoleNumber("Links") == 1; }));
    ASSERT_TRUE(a->cmd.SendGameFinal());
    EXPECT_TRUE(Eventually([&] { return !b->cmd.IsGameInProgress("Links"); }));
}

TEST_F(LanPair, RoomPasswordIsCheckedByTheHub) {
    ASSERT_TRUE(b->cmd.CreateRoom("Club", "secret", 0));
    ASSERT_TRUE(b->cmd.JoinRoom("Club", "secret", false));
    EXPECT_EQ(0, Answer(b->cmd, b->cmd.CreateRoom("club", "", 0))) << "room names are unique";
    // The second room is the one everybody starts in. The count falls back to 1 at the end, when
    // Club is gone.
    ASSERT_TRUE(Eventually([&] { return a->cmd.GetNumberOfRooms() == 2; }));
    EXPECT_TRUE(a->cmd.IsPasswordRequired("Club"));
    EXPECT_TRUE(a->cmd.IsPlayerModerator("Bob")) << "the room's creator moderates it";
    EXPECT_FALSE(a->cmd.IsPlayerModerator("Alice"));
    // Wrong tries are an empty password, one a letter short, one with a letter too many and one in
    // the wrong case. The right one comes last because it puts Alice in the room, which the checks
    // after the loop need. Alice is the hub, so JoinRoom gives her the result directly, without
    // Answer.
    const struct {
        const char* password;
        unsigned long joined;
    } tries[] = {{"", 0}, {"secre", 0}, {"secret!", 0}, {"SECRET", 0}, {"secret", 1}};
    for (const auto& t : tries) EXPECT_EQ(a->cmd.JoinRoom("Club", t.password, true), t.joined) << t.password;
    std::string room;
    EXPECT_TRUE(a->cmd.GetCurrentRoomName(room));
    EXPECT_EQ(room, "Club");
    EXPECT_EQ(a->cmd.GetNumberOfPlayersInRoom(nullptr), 2);
    // The room goes with its last member, and so does its password.
    ASSERT_TRUE(a->cmd.LeaveRoom());
    ASSERT_TRUE(b->cmd.LeaveRoom());
    EXPECT_TRUE(Eventually([&] { return a->cmd.GetNumberOfRooms() == 1; }));
    EXPECT_TRUE(a->Conn()->IsHub());
}

TEST_F(LanPair, InvitationJoinsWithoutAskingAndDeclineTellsTheHost) {
    auto c = AddThird("Carol");
    ASSERT_TRUE(a->cmd.CreateGame("Links", "", 0));
    // InvitePlayer returns true although Bob hosts nothing. The refusal comes later as report
    // 1080, whose reason is in code and not in a packet.
    ASSERT_TRUE(b->cmd.InvitePlayer("Carol")) << "sent: only a host invites, the hub says";
    auto notHost = b->WaitFor(1080);
    ASSERT_TRUE(notHost);
    EXPECT_EQ(notHost->code, net::kErrorNotAllowed);
    ASSERT_TRUE(a->cmd.InvitePlayer("Bob"));
    auto invite = b->WaitFor(1074);
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->word1, a->Id());
    EXPECT_EQ(invite->text, "Links");
    // Alice makes no JoinAccept call here: the invitation stands in for her answer, so 1070 comes
    // and no 1069 reaches her.
    ASSERT_TRUE(b->cmd.JoinGame("Links", "", true));
    EXPECT_TRUE(b->WaitFor(1070));
    EXPECT_FALSE(a->Has(1069)) << "an invited player is not asked for";
    EXPECT_TRUE(a->cmd.IsPlayerInGame("Bob", "Links"));

    ASSERT_TRUE(a->cmd.InvitePlayer("Carol"));
    ASSERT_TRUE(c->WaitFor(1074));
    ASSERT_TRUE(c->cmd.InviteDecline("Links"));
    auto declined = a->WaitFor(1076);
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->word1, c->Id());
    // A declined invitation no longer lets Carol in unasked.
    ASSERT_TRUE(c->cmd.JoinGame("Links", "", true));
    EXPECT_TRUE(a->WaitFor(1069));
}

TEST_F(LanPair, SearchAnswerCarriesTheUserRecord) {
    ASSERT_TRUE(a->cmd.CreateRoom("Club", "", 0));
    ASSERT_TRUE(a->cmd.JoinRoom("Club", "", true));
    ASSERT_TRUE(a->cmd.CreateGame("Links", "", 0));
    // Searched in lower case, answered with the name as Alice signed in with it.
    ASSERT_TRUE(b->cmd.SearchUser("alice"));
    auto answer = b->WaitFor(1082);
    ASSERT_TRUE(answer);
    // The size is checked before the memcpy, which reads a whole SearchAnswerRecord from the data.
    ASSERT_EQ(answer->data.size(), sizeof(net::SearchAnswerRecord));
    net::SearchAnswerRecord r;
    std::memcpy(&r, answer->data.data(), sizeof r);
    EXPECT_EQ(r.status, 2);
    EXPECT_STREQ(r.user, "Alice");
    EXPECT_STREQ(r.room, "Club");
    EXPECT_STREQ(r.game, "Links");
    ASSERT_TRUE(b->cmd.SearchUser("Nobody"));
    answer = b->WaitFor(1082);
    ASSERT_TRUE(answer);
    // Overwrites the first answer, so the empty room below is from the second search and not left
    // over from Alice's. Status is 2 for the user who was found and 0 for the one who was not.
    std::memcpy(&r, answer->data.data(), sizeof r);
    EXPECT_EQ(r.status, 0);
    EXPECT_STREQ(r.room, "");
}

// The results dialog's own parser reads the transport's answer packet.
TEST_F(LanPair, SearchAnswerParsesAsTheDialogReadsIt) {
    ASSERT_TRUE(a->cmd.CreateRoom("Club", "", 0));
    ASSERT_TRUE(a->cmd.JoinRoom("Club", "", true));
    ASSERT_TRUE(b->cmd.SearchUser("Alice"));
    MessageInput m{};
    // Reads the messages directly because the parser needs the packet behind lParam, and Drain
    // keeps just a copy of its contents. Other messages taken on the way are dropped until 1082
    // comes.
    ASSERT_TRUE(Eventually([&] { return b->cmd.HasMsg() && b->cmd.GetMsg(&m) && m.message == 1082; }));
    usersearch::Answer answer;
    std::string error;
    ASSERT_TRUE(usersearch::ParsePacket(reinterpret_cast<PacketCore*>(m.lParam), &answer, &error)) << error;
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.user, "Alice");
    EXPECT_EQ(answer.room, "Club");
    // Alice is in a room but has no game here, and the status is 2 all the same.
    EXPECT_EQ(answer.game, "");
}

TEST_F(LanPair, ModeratorKicksFromTheRoom) {
    ASSERT_TRUE(a->cmd.CreateRoom("Club", "", 0));
    ASSERT_TRUE(a->cmd.JoinRoom("Club", "", true));
    ASSERT_TRUE(b->cmd.JoinRoom("Club", "", true));
    // Alice created the room and so moderates it. Bob's kick goes out and is turned down by the
    // hub, while an unknown command such as "shout" fails in the call and also leaves a 1080
    // report.
    ASSERT_TRUE(b->cmd.ModeratorCommand("kick", "Alice")) << "sent: the hub says no";
    EXPECT_EQ(b->WaitFor(1080)->code, net::kErrorNotAllowed);
    EXPECT_FALSE(a->cmd.ModeratorCommand("shout", "Bob"));
    EXPECT_EQ(a->WaitFor(1080)->code, net::kErrorNotFound);
    ASSERT_TRUE(a->cmd.ModeratorCommand("kick", "Bob"));
    // The kicked player is told with the same code as a refused command. Bob's earlier refusal was
    // already taken out, so this report is the kick.
    EXPECT_EQ(b->WaitFor(1080)->code, net::kErrorNotAllowed);
    std::string room;
    EXPECT_TRUE(Eventually([&] { return !b->cmd.GetCurrentRoomName(room); }));
}

TEST_F(LanPair, InGamePacketsCarryTheirSender) {
    AliceHostsBobJoins();
    unsigned char aim[4] = {0, 0, 0x80, 0x3f};
    // The first argument arrives as the message number and the third is the data size. Bob never
    // writes a client id into the packet; the receiver still learns it as sender, separately from
    // the player id set below.
    NetworkPacket input(8, 0, 4, aim);
    input.GetHeader()->SetSubType(28);
    input.GetHeader()->SetPlayerID(1);
    ASSERT_TRUE(b->cmd.Send(-1, &input));
    auto got = a->WaitFor(8);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->sender, b->Id());
    EXPECT_EQ(got->playerId, 1u);
    EXPECT_EQ(got->data, std::vector<uint8_t>(aim, aim + 4));

    // Host-only kinds are not even sent by a client; the host's are.
    float wind[2] = {3.0f, -1.0f};
    NetworkPacket clientWind(11, 0, 8, reinterpret_cast<unsigned char*>(wind));
    // The same packet is refused from Bob and sent from Alice a few lines on, so the sender's role
    // decides and not the contents.
    EXPECT_FALSE(b->cmd.Send(-1, &clientWind));
    EXPECT_FALSE(b->cmd.Send(-1, 1029, 0, nullptr));
    ASSERT_TRUE(a->cmd.Send(-1, &clientWind));
    EXPECT_TRUE(b->WaitFor(11));
    ASSERT_TRUE(a->cmd.Send(-1, 1029, 0, nullptr));
    auto start = b->WaitFor(1029);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->sender, a->Id());
    EXPECT_FALSE(a->cmd.Send(-1, 1112, 0, nullptr)) << "shell message ids are not carried";
}

TEST_F(LanPair, PlayerListsGoToTheHostWithTheSendersGolfersOnly) {
    AliceHostsBobJoins();
    // A list is 2 leading bytes, the first holding the count, followed by entries of this size: 2
    // + 2 * 26158 = 52318 bytes for two golfers.
    const size_t entry = 26158;
    std::vector<unsigned char> list(2 + 2 * entry, 0);
    list[0] = 2;
    const int32_t bob = b->Id(), alice = a->Id();
    // The owner's client id lies 26117 bytes into an entry, so at 26119 for the first golfer and
    // 52277 for the second. These offsets are not multiples of 4, hence memcpy and not a pointer
    // cast.
    std::memcpy(&list[2 + 26117], &bob, 4);
    std::memcpy(&list[2 + entry + 26117], &bob, 4);
    ASSERT_TRUE(b->cmd.SendPlayerList(a->Id(), list.data(), static_cast<unsigned long>(list.size())));
    auto got = a->WaitFor(3);
    ASSERT_TRUE(got) << "a list of two golfers crosses whole";
    EXPECT_EQ(got->data.size(), list.size());
    // One entry with another player's id is enough to have the whole list refused, though the
    // first golfer is still Bob's.
    std::memcpy(&list[2 + entry + 26117], &alice, 4);
    EXPECT_FALSE(b->cmd.SendPlayerList(a->Id(), list.data(), static_cast<unsigned long>(list.size())))
        << "a client lists only its own golfers";
    EXPECT_FALSE(b->cmd.SendPlayerList(a->Id(), list.data(), static_cast<unsigned long>(list.size() - 1)));
}

TEST_F(NetTest, DirectIpHostAndJoiner) {
    Program host(net::kServiceDirectIP);
    // An empty address makes this program the host; the joiner names the address to connect to.
    ASSERT_TRUE(host.cmd.SetServerAddress(""));
    ASSERT_TRUE(host.SignIn("Host"));
    Program joiner(net::kServiceDirectIP);
    EXPECT_FALSE(joiner.cmd.SetServerAddress("300.1.1.1")) << "not an address";
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(joiner.SignIn("Guest"));
    ASSERT_TRUE(Eventually([&] { return host.cmd.GetNumberOfPlayers() == 2; }));
    EXPECT_TRUE(host.Conn()->IsHub());
    EXPECT_EQ(host.Conn()->ListenPort(), base + 1) << "the direct-IP host listens on base + 1";
}

// The sign-in screen's "HostIPAddress" picks the host when no address was set.
TEST_F(NetTest, DirectIpJoinerTakesTheHostAddressFromTheRegistry) {
    Program host(net::kServiceDirectIP);
    ASSERT_TRUE(host.cmd.SetServerAddress("")) << "set empty on purpose: this one hosts";
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo\\Network",
                                         "HostIPAddress", "127.0.0.1"));
    ASSERT_TRUE(host.SignIn("Host"));
    EXPECT_TRUE(host.Conn()->IsHub());
    Program joiner(net::kServiceDirectIP);
    ASSERT_TRUE(joiner.SignIn("Guest"));
    EXPECT_FALSE(joiner.Conn()->IsHub());
    EXPECT_TRUE(Eventually([&] { return host.cmd.GetNumberOfPlayers() == 2; }));
    ASSERT_TRUE(platform::RegWriteString(HKEY_LOCAL_MACHINE, "Software\\Quorline\\Brakmoor Demo\\Network",
                                         "HostIPAddress", "not an address"));
    Program lost(net::kServiceDirectIP);
    // With an unusable address in the registry Connect fails; it does not fall back to hosting.
    EXPECT_EQ(lost.cmd.Connect(nullptr, 0), 0);
}

// Anyone may reach an online host's port: a join goes through the host's
// answer as on the LAN, and only the host opens games there.
TEST_F(NetTest, OnlineJoinsAreAskedAndStrangersOpenNoGames) {
    const int kInternet = net::kServiceInternet;
    Program host(kInternet);
    ASSERT_TRUE(host.cmd.SetServerAddress(""));
    ASSERT_TRUE(host.SignIn("Alex"));
    ASSERT_TRUE(host.cmd.CreateGame("Online Game", "", 0));
    Program joiner(kInternet);
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(joiner.SignIn("Morgan"));
    Program stranger(kInternet);
    ASSERT_TRUE(stranger.cmd.SetServerAddress("127.0.0.1"));
    ASSERT_TRUE(stranger.SignIn("Stranger"));
    ASSERT_TRUE(Eventually([&] { return host.cmd.GetNumberOfPlayers() == 3; }));

    // On the LAN a member may open a game, as Bob does with "Green"; at an online host the same
    // request is answered with 0 and the host's list stays at one game.
    EXPECT_EQ(0, Answer(stranger.cmd, stranger.cmd.CreateGame("Mine", "", 0))) << "not on someone else's online port";
    EXPECT_EQ(host.cmd.GetNumberOfGames(), 1);

    ASSERT_TRUE(joiner.cmd.JoinGame("Online Game", "", false));
    auto asked = host.WaitFor(1069);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->word1, joiner.Id());
    EXPECT_NE(asked->text.find("Morgan"), std::string::npos);
    EXPECT_FALSE(joiner.Has(1070)) << "not in before the host answers";
    ASSERT_TRUE(host.cmd.JoinAccept(joiner.Id()));
    ASSERT_TRUE(joiner.WaitFor(1070));
    ASSERT_TRUE(Eventually([&] { return joiner.cmd.GetHostId() == host.Id(); }));

    ASSERT_TRUE(stranger.cmd.JoinGame("Online Game", "", false));
    // Morgan's request was taken out above, so this one must be the stranger's.
    asked = host.WaitFor(1069);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->word1, stranger.Id());
    ASSERT_TRUE(host.cmd.JoinRefuse(stranger.Id()));
    ASSERT_TRUE(stranger.WaitFor(1071));
    Settle();
    // Two are the host and the accepted joiner; the refused player adds nothing.
    EXPECT_EQ(host.cmd.GetNumberOfPlayersInGame("Online Game"), 2);
    EXPECT_FALSE(host.cmd.IsPlayerInGame("Stranger", "Online Game"));
    EXPECT_FALSE(joiner.Has(1071)) << "the refusal is the stranger's alone";
}

TEST_F(NetTest, DirectIpJoinerWithNoHostFails) {
    Program joiner(net::kServiceDirectIP);
    ASSERT_TRUE(joiner.cmd.SetServerAddress("127.0.0.1"));
    // The test has its own free ports and starts no host, so nothing answers. The joiner must fail
    // rather than become a host itself, and Login must fail after it.
    EXPECT_EQ(joiner.cmd.Connect(nullptr, 0), 0);
    EXPECT_EQ(joiner.cmd.Login("Guest", "", 0), 0);
    EXPECT_FALSE(joiner.cmd.IsAuthenticated());
}

TEST_F(NetTest, NoConnectionAnswersNotAvailable) {
    NetworkCommand none;
    // Filled beforehand so that the check below proves the failed call empties the buffer, and a
    // caller that ignores the result doesn't show an old name.
    char buf[36] = "stale";
    EXPECT_EQ(none.GetNumberOfPlayers(), 0);
    EXPECT_EQ(none.GetGameName(buf, 0), 0u);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(none.CreateGame("g", "", 0), 0u);
    EXPECT_FALSE(none.HasMsg());
    // Internet games run between the players' programs, as direct-IP games do.
    EXPECT_NE(none.CreateConnection(NETSERVICE(net::kServiceInternet)), 0);
    EXPECT_EQ(none.DestroyConnection(), 1);
}
