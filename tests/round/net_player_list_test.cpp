// A client applies the host's player list: its own golfers come back in
// their places, the others become remote golfers of their owners; a client
// the host dropped disconnects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "round/NetworkSessionShell.h"
#include "round/PlayerList.h"
#include "engine/ShellInput.h"
#include "tests/support/EngineWorld.h"
#include "tests/support/TestSupport.h"

namespace {

// Feeds player lists straight to a session's handler, with no transport between. EntryOf turns a
// stored golfer into a list entry; Deliver serialises entries into a packet and calls the handler,
// which works on the selection held by settings. The tests then read that selection, the session's
// state queue and the texts gathered in boxes. A test that needs a golfer of this machine must
// select it before Deliver, because the list is matched against the current selection.
class NetPlayerListWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = testsupport::BootEngine(kernel, messages, 10, 1, 18);
        ASSERT_NE(settings, nullptr);
        // Answers each box with 1 and keeps its text. The handler captures this fixture, so
        // TearDown has to remove it before boxes is destroyed.
        platform::SetMessageBoxHandler([this](const char* text, const char*, UINT) {
            boxes.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxHandler(nullptr);
        settings->FlushSelectedPlayers();
        platform::SetFixedStep(0);
        platform::ResetQueue();
    }
    // An entry holding the demo golfer's stored state.
    playerlist::Entry EntryOf(const char* name, uint8_t kind, int32_t owner) {
        PlayerReference ref;
        // A gtest ASSERT cannot be used in a function that returns a value. A failed load marks
        // the test as failed and goes on, which is why the golfer is checked for null below.
        EXPECT_TRUE(ref.LoadFile((std::string(VO_INSTALL_ROOT) + "/Players/" + name + ".plr").c_str()));
        playerlist::Entry e;
        e.playerType = kind;
        e.owner = owner;
        e.alias = std::string(name) + "-pc";
        if (ref.GetPlayer()) {
            std::memcpy(e.playerData.data(), static_cast<const void*>(ref.GetPlayer()->GetBase()),
                        playerlist::kPlayerDataSize);
        }
        return e;
    }
    // The sender is written both in the packet header and in the message. The packet exists only
    // during this call, so the handler has to finish with it before returning.
    void Deliver(NetworkSessionShell& session, const std::vector<playerlist::Entry>& entries, int sender) {
        std::vector<uint8_t> bytes = playerlist::Build(entries);
        NetworkPacket packet(3, 0, static_cast<unsigned long>(bytes.size()), bytes.data());
        packet.GetHeader()->SetSender(sender);
        MessageInput m{0, NETMSG_PLAYER_LIST, static_cast<uintptr_t>(sender), reinterpret_cast<intptr_t>(&packet)};
        session.InputHandlePlayerList(&m);
    }

    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* settings = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(NetPlayerListWorld, OwnGolfersComeBackInPlaceAndOthersBecomeRemote) {
    CPlayer* mine = testsupport::SelectDemoGolfer(settings, "Alex", 0);
    ASSERT_NE(mine, nullptr);
    LANSessionShell session;
    // -1 asks for this machine's own id; an entry with this owner is matched to the local golfer.
    const int own = session.Network().GetClientId(-1);
    playerlist::Entry back = EntryOf("Alex", 10, own);
    // The entry holds raw bytes, so they go through a real BasePlayer to change one field without
    // counting offsets. The score of 7 then shows whether the host's state reached the golfer
    // object.
    BasePlayer state;
    std::memcpy(static_cast<void*>(&state), back.playerData.data(), sizeof state);
    state.totalScore = 7;
    std::memcpy(back.playerData.data(), static_cast<const void*>(&state), sizeof state);
    playerlist::Entry theirs = EntryOf("Morgan", 20, 5);
    theirs.suspended = true;
    // A name with no terminator inside its field is cut to it.
    std::memset(theirs.playerData.data(), 'M', sizeof(PlayerTraits::name));
    Deliver(session, {back, theirs}, session.Network().GetHostId());

    CGameSettings::PlayerArray* selected = settings->GetSelectedPlayers();
    ASSERT_EQ(2, selected->GetSize());
    // Compares pointers: the selected object must be updated, not replaced by an equal one.
    EXPECT_EQ(mine, selected->GetAt(0)->GetPlayer()) << "this machine's golfer object stays";
    EXPECT_EQ(7, static_cast<int>(mine->totalScore)) << "with the host's game state";
    EXPECT_EQ(own, static_cast<int>(mine->remoteId));
    EXPECT_STREQ("Alex", mine->GetName());
    CPlayer* remote = selected->GetAt(1)->GetPlayer();
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(remote->IsRemote());
    EXPECT_EQ(5, static_cast<int>(remote->remoteId));
    EXPECT_TRUE(remote->IsQuitter()) << "suspended";
    EXPECT_STREQ("Morgan-pc", remote->GetAlias());
    // Every byte of the name field was set to 'M', so the last one has to become the terminator,
    // leaving one character fewer than the field's size.
    EXPECT_EQ(sizeof(PlayerTraits::name) - 1, std::strlen(remote->GetName()));
    EXPECT_TRUE(boxes.empty());
}

// Each listed golfer of another machine is built as the remote form of its
// kind; the host closes a peer's computer golfer's link to its group.
TEST_F(NetPlayerListWorld, PeersGolfersAreBuiltAsTheRemoteKinds) {
    // A row gives the kind written in the list and the kind the client must build from it; a
    // career golfer, for one, becomes a remote human.
    struct Case {
        const char* golfer;
        uint8_t listed;
        uint8_t built;
    } cases[] = {
        {"Morgan", PLAYERTYPE_HUMAN, PLAYERTYPE_REMOTE_HUMAN},
        {"Hartley", PLAYERTYPE_COMPUTER, PLAYERTYPE_REMOTE_COMPUTER},
        {"Okafor", PLAYERTYPE_REMOTE_COMPUTER, PLAYERTYPE_REMOTE_COMPUTER},
        {"Lindqvist", PLAYERTYPE_CAREER, PLAYERTYPE_REMOTE_HUMAN},
    };
    CPlayer* mine = testsupport::SelectDemoGolfer(settings, "Alex", 0);
    ASSERT_NE(mine, nullptr);
    LANSessionShell session;
    std::vector<playerlist::Entry> entries;
    for (const Case& c : cases) {
        entries.push_back(EntryOf(c.golfer, c.listed, 5));
        entries.back().group = "Tour";
    }
    // This machine's own golfer comes back as the host holds it.
    entries.push_back(EntryOf("Alex", PLAYERTYPE_REMOTE_HUMAN, session.Network().GetClientId(-1)));
    Deliver(session, entries, session.Network().GetHostId());
    CGameSettings::PlayerArray* selected = settings->GetSelectedPlayers();
    // Four cases and the local golfer make 5. The local entry was added last, so index i below
    // still matches cases[i].
    ASSERT_EQ(static_cast<int>(std::size(cases)) + 1, selected->GetSize());
    EXPECT_EQ(mine, selected->GetAt(selected->GetSize() - 1)->GetPlayer()) << "matched by its remote form";
    EXPECT_EQ(PLAYERTYPE_HUMAN, mine->GetPlayerType());
    for (int i = 0; i < selected->GetSize() - 1; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.golfer);
        CPlayer* p = selected->GetAt(i)->GetPlayer();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(c.built, p->GetPlayerType());
        EXPECT_TRUE(p->IsRemote());
        EXPECT_FALSE(p->IsAIGolfer());
        EXPECT_EQ(c.built == PLAYERTYPE_REMOTE_COMPUTER, p->IsRemoteAIGolfer());
        // A golfer that is not an AIGolfer gives null here and is skipped, though its entry
        // carried a group too.
        if (auto* ai = dynamic_cast<AIGolfer*>(p)) EXPECT_STREQ("Tour", ai->GetGroup()) << "a client keeps the host's groups";
    }
    EXPECT_TRUE(boxes.empty());
}

TEST(NetPlayerListGroups, TheHostClosesAPeersComputerGolfersGroup) {
    PlayerReference::Array list;
    auto* peer = new PlayerReference(PLAYERTYPE_REMOTE_COMPUTER);
    static_cast<AIGolfer*>(peer->GetPlayer())->SetGroup("Tour");
    list.Add(peer);
    EXPECT_EQ(1, PlayerReference::CloseGroupReferences(&list));
    EXPECT_STREQ("", static_cast<AIGolfer*>(peer->GetPlayer())->GetGroup());
    delete peer;
}

// The host pairs the golfers; a client takes the pairings from its list,
// for its own golfers as for the others, so both play the same groups.
TEST_F(NetPlayerListWorld, PairingsComeFromTheHostsList) {
    CPlayer* mine = testsupport::SelectDemoGolfer(settings, "Alex", 0);
    ASSERT_NE(mine, nullptr);
    // Starts at 0 so that the 1 read at the end has to come from the host's entry. Pairing(-1)
    // serves below as the read.
    mine->Pairing(0);
    LANSessionShell session;
    playerlist::Entry theirs = EntryOf("Morgan", 20, 5);
    theirs.pairing = 0;
    playerlist::Entry back = EntryOf("Alex", 10, session.Network().GetClientId(-1));
    back.pairing = 1;
    Deliver(session, {theirs, back}, session.Network().GetHostId());
    CGameSettings::PlayerArray* selected = settings->GetSelectedPlayers();
    ASSERT_EQ(2, selected->GetSize());
    EXPECT_STREQ("Morgan", selected->GetAt(0)->GetPlayer()->GetName()) << "in the host's order";
    EXPECT_EQ(0, selected->GetAt(0)->GetPlayer()->Pairing(-1));
    EXPECT_EQ(mine, selected->GetAt(1)->GetPlayer());
    EXPECT_EQ(1, mine->Pairing(-1));
}

TEST_F(NetPlayerListWorld, AClientLeftOutOfTheHostsListDisconnects) {
    testsupport::SelectDemoGolfer(settings, "Alex", 0);
    LANSessionShell session;
    // The list is well formed but has no entry owned by this machine, which the client takes as
    // being dropped: it empties the selection, shows one box and queues the disconnect.
    Deliver(session, {EntryOf("Morgan", 10, 5)}, session.Network().GetHostId());
    EXPECT_EQ(0, settings->GetSelectedPlayers()->GetSize());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(std::string(static_cast<const char*>(GetString(27510))), boxes[0]);
    ASSERT_GT(session.GetQueueLength(), 0);
    EXPECT_EQ(NETSESSION_DISCONNECT, session.GetQueuedAt(0));
}

TEST_F(NetPlayerListWorld, AMalformedListChangesNothing) {
    testsupport::SelectDemoGolfer(settings, "Alex", 0);
    LANSessionShell session;
    std::vector<uint8_t> bytes = playerlist::Build({EntryOf("Morgan", 10, 5)});
    // One byte short, the record no longer has the size its count calls for, so it is refused
    // whole. Had it been applied, the selection would be empty, as in the test above, instead of
    // still holding one golfer.
    bytes.pop_back();
    NetworkPacket packet(3, 0, static_cast<unsigned long>(bytes.size()), bytes.data());
    MessageInput m{0, NETMSG_PLAYER_LIST, 0, reinterpret_cast<intptr_t>(&packet)};
    session.InputHandlePlayerList(&m);
    EXPECT_EQ(1, settings->GetSelectedPlayers()->GetSize());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(0, session.GetQueueLength());
}

}  // namespace
