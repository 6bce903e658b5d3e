// The network golfer setup screen: a client without the course leaves at
// once, leaving asks first unless the host has gone, the host is asked before
// starting with only its own golfers, and players leaving are handled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls/ListBox.h"
#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/MessageManager.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/registry.h"
#include "players/NetworkGolferSetupScreen.h"
#include "players/PlayerEditSlot.h"
#include "shell/AppStates.h"
#include "shell/ShellMessages.h"
#include "tests/players/GolferScreenFixture.h"
#include "tests/shell/box_fixture.h"
#include "tests/support/TestSupport.h"

using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

constexpr int kYes = 6;
constexpr int kNo = 7;

// The screen on a machine the test makes host or client, with or without the course.
class ProbeSetup : public NetworkGolferSetupScreen {
public:
    ProbeSetup(bool host, bool course) : host(host), course(course) {}
    bool IsHostMachine() override { return host; }
    bool HasCourse() override { return course; }
    bool host;
    bool course;
};

class NetGolferTest : public GolferScreenFixture {
protected:
    NetGolferTest() : GolferScreenFixture(PLAYGOLF_LAN, kYes) {}

    ProbeSetup* Open(bool host, bool course) {
        auto* s = new ProbeSetup(host, course);
        app.AddChildAndStart(s);
        return s;
    }
    static int LastQueued(CShell* s) { return s->GetQueueLength() > 0 ? s->GetQueuedAt(s->GetQueueLength() - 1) : 0; }
    // A player-leaving message whose packet starts with the player's id.
    static void Leaving(CShell* s, int32_t id) {
        NetworkPacket packet(0, 0, sizeof id, reinterpret_cast<unsigned char*>(&id));
        MessageInput m{0, SHELLMSG_PLAYER_LEAVING, 0, reinterpret_cast<intptr_t>(&packet)};
        s->OnMessage(&m);
    }
    bool Asked(unsigned textId) const {
        const std::string text = static_cast<const char*>(GetString(textId));
        for (const std::string& b : boxes)
            if (b.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(NetGolferTest, AClientWithoutTheCourseLeavesAtOnce) {
    ProbeSetup* s = Open(false, false);
    EXPECT_TRUE(Asked(27475));
    EXPECT_EQ(APPSHELL_AFTER_GAME, s->GetResult());
    EXPECT_EQ(-1, LastQueued(s));
}

TEST_F(NetGolferTest, LeavingAsksUnlessTheHostHasGone) {
    ProbeSetup* s = Open(false, true);
    if (const char* keep = std::getenv("VO_KEEP_SCREENSHOTS")) {
        CAnimationCommand().GetAnimator()->UpdateAnimations();
        EXPECT_TRUE(Picture().SavePng(std::string(keep) + "/network_golfer_setup.png"));
    }
    answer = kNo;
    EXPECT_FALSE(s->CanLeaveGame(true));
    EXPECT_TRUE(Asked(27403));
    answer = kYes;
    EXPECT_TRUE(s->CanLeaveGame(true));
    EXPECT_EQ(APPSHELL_AFTER_GAME, s->GetResult());

    // The host leaves: the client goes back without a question.
    boxes.clear();
    Leaving(s, s->GetHostId());
    EXPECT_TRUE(s->LeavesWithoutAsking());
    EXPECT_EQ(DLGCMD_BACK, LastQueued(s));
    answer = kNo;
    EXPECT_TRUE(s->CanLeaveGame(true));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NetGolferTest, DroppedByTheSessionTheScreenGoesBackWithoutAsking) {
    ProbeSetup* s = Open(false, true);
    MessageInput dropped{0, SHELLMSG_PLAYER_LIST_CHANGED, 0, 0};
    s->OnMessage(&dropped);
    EXPECT_TRUE(s->LeavesWithoutAsking());
    EXPECT_EQ(DLGCMD_BACK, LastQueued(s));
    EXPECT_EQ(nullptr, s->GetShownGolfer());
}

TEST_F(NetGolferTest, TheHostIsAskedBeforeStartingWithOnlyItsOwnGolfers) {
    ProbeSetup* s = Open(true, true);
    answer = kNo;
    EXPECT_FALSE(s->OnOK());
    EXPECT_TRUE(Asked(27494));
}

// A joining machine brings the install's golfers, a person and a computer
// golfer of a group, and goes on; more than three of its own are refused
// with a message that says so, whatever the other machines bring.
TEST_F(NetGolferTest, AClientBringsItsOwnGolfersUpToThree) {
    struct Case {
        const char* what;
        std::vector<const char*> golfers;
        bool remoteExtra;  // a golfer of another machine in the list too
        bool goesOn;
    };
    const Case cases[] = {
        {"the install's Alex and Hartley", {"Alex", "Hartley"}, false, true},
        {"three of its own and one of the host's", {"Alex", "Hartley", "Morgan"}, true, true},
        {"four of its own", {"Alex", "Hartley", "Morgan", "Okafor"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        for (const char* name : c.golfers) ASSERT_TRUE(settings->SetSelectedPlayer(name)) << name;
        CPlayer* hartley = settings->GetSelectedPlayers()->GetAt(1)->GetPlayer();
        ASSERT_TRUE(hartley->IsAIGolfer());
        EXPECT_STRNE(static_cast<AIGolfer*>(hartley)->GetGroup(), "") << "a computer golfer of a group";
        if (c.remoteExtra) {
            auto* remote = new PlayerReference(PLAYERTYPE_HUMAN);
            remote->GetPlayer()->SetName("Alex");
            remote->GetPlayer()->SetRemote(true);
            settings->GetSelectedPlayers()->Add(remote);
        }
        ProbeSetup* s = Open(false, true);
        EXPECT_EQ(c.goesOn, s->OnOK());
        if (c.goesOn) {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            EXPECT_EQ(APPSHELL_WAIT_GAME_SETUP, s->GetResult());
        } else {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_FALSE(Asked(29239)) << "not the host's limit";
            EXPECT_EQ(std::string(FormatString(32200, {3, 1})), boxes[0]);
        }
        app.RemoveAllChildren();
        settings->FlushSelectedPlayers();
        settings->LoadAvailablePlayers();
    }
}

// A player who is gone from the transport is still named, by the alias its
// golfers carry; going on without it (or its leaving of its own accord)
// takes all of its golfers out of the game list, and no others.
TEST_F(NetGolferTest, TheGolfersOfAPlayerWhoLeavesGoWithIt) {
    ASSERT_TRUE(settings->SetSelectedPlayer("Alex"));
    auto addRemote = [&](const char* name, int client, const char* alias) {
        auto* ref = new PlayerReference(PLAYERTYPE_HUMAN);
        ref->GetPlayer()->SetName(name);
        ref->GetPlayer()->SetRemote(true);
        ref->GetPlayer()->remoteId = client;
        ref->GetPlayer()->SetAlias(alias);
        settings->GetSelectedPlayers()->Add(ref);
    };
    addRemote("Alex", 7, "Sasha");
    addRemote("Hartley", 7, "Sasha");
    addRemote("Morgan", 8, "Kim");
    ProbeSetup* s = Open(true, true);
    ASSERT_EQ(4, s->GetGameList()->GetLineCount());
    EXPECT_STREQ("Alex (Sasha)", static_cast<const char*>(s->GetGameList()->GetListInfo()->Line(1))) << "two Alexes: each with its player";
    EXPECT_STREQ("Morgan", static_cast<const char*>(s->GetGameList()->GetListInfo()->Line(3)));
    answer = kYes;
    Leaving(s, 7);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(0u, boxes[0].find("Sasha " + std::string(static_cast<const char*>(GetString(27430))))) << boxes[0];
    ASSERT_EQ(2, settings->GetSelectedPlayers()->GetSize());
    EXPECT_STREQ("Alex", settings->GetSelectedPlayers()->GetAt(0)->GetPlayer()->GetName());
    EXPECT_STREQ("Morgan", settings->GetSelectedPlayers()->GetAt(1)->GetPlayer()->GetName());
    EXPECT_EQ(2, s->GetGameList()->GetLineCount());
    EXPECT_STREQ("Alex", static_cast<const char*>(s->GetGameList()->GetListInfo()->Line(0))) << "no other Alex now";
    // Kim leaves of its own accord: no question, its golfer goes too.
    boxes.clear();
    int32_t kim = 8;
    NetworkPacket packet(0, 0, sizeof kim, reinterpret_cast<unsigned char*>(&kim));
    MessageInput left{0, 53, 0, reinterpret_cast<intptr_t>(&packet)};
    s->OnMessage(&left);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(1, settings->GetSelectedPlayers()->GetSize());
    EXPECT_EQ(1, s->GetGameList()->GetLineCount());
}

TEST_F(NetGolferTest, TheHostDecidesAboutAPlayerWhoLeaves) {
    ProbeSetup* s = Open(true, true);
    answer = kNo;
    Leaving(s, 7);
    ASSERT_EQ(1u, boxes.size());
    // No alias known: the stand-in name, then the question.
    EXPECT_NE(std::string::npos, boxes[0].find(static_cast<const char*>(GetString(27436))));
    EXPECT_NE(std::string::npos, boxes[0].find(static_cast<const char*>(GetString(27437))));
    EXPECT_FALSE(s->LeavesWithoutAsking());
    // A message too short to hold an id is ignored.
    boxes.clear();
    NetworkPacket empty(0, 0, 0, nullptr);
    MessageInput m{0, SHELLMSG_PLAYER_LEAVING, 0, reinterpret_cast<intptr_t>(&empty)};
    s->OnMessage(&m);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
