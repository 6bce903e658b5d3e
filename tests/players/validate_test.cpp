// The golfer count rule: people and computer opponents counted per game
// kind, with and without dropping the opponents who may not play.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "players/SelectedPlayers.h"

namespace {

// A list entry that takes over a golfer made by the test.
struct Ref : PlayerReference {
    explicit Ref(CPlayer* p) { player = p; }
};

struct OwnedList {
    ~OwnedList() {
        for (int i = 0; i < list.GetSize(); ++i) delete list.GetAt(i);
    }
    PlayerReference::Array list;
};

// One entry per word: "H:name" a person, "R:name" a remote person,
// "C:name" a computer golfer without a group, "G:name" a grouped computer
// golfer, "T:name=a,b,c" a golfer group with its members. A '-' before a
// computer golfer's name marks one who may not play.
PlayerReference* Entry(const std::string& word) {
    char kind = word[0];
    std::string name = word.substr(2);
    bool out = !name.empty() && name[0] == '-';
    if (out) name = name.substr(1);
    CPlayer* p = nullptr;
    if (kind == 'H' || kind == 'R') {
        p = new HumanPlayer();
        p->SetRemote(kind == 'R');
    } else if (kind == 'C' || kind == 'G') {
        auto* ai = new AIGolfer();
        if (kind == 'G') ai->SetGroup("Tour");
        p = ai;
    } else if (kind == 'T') {
        auto* group = new AIGroup();
        std::string members = name.substr(name.find('=') + 1);
        name = name.substr(0, name.find('='));
        std::stringstream in(members);
        std::string m;
        while (std::getline(in, m, ',')) {
            PlayerReference* member = Entry("G:" + m);
            group->GetMembers()->Add(member);
        }
        p = group;
    }
    p->SetName(name.c_str());
    p->SetNotEligible(out);
    return new Ref(p);
}

void Fill(OwnedList& owned, const std::string& entries) {
    std::stringstream in(entries);
    std::string word;
    while (in >> word) owned.list.Add(Entry(word));
}

// The list as text: names, a group with its members in brackets.
std::string Shown(PlayerReference::Array& list) {
    std::string s;
    for (int i = 0; i < list.GetSize(); ++i) {
        CPlayer* p = list.GetAt(i)->GetPlayer();
        if (!s.empty()) s += ' ';
        s += p->GetName();
        if (p->IsAIGroup()) {
            AIGroup::Members* members = static_cast<AIGroup*>(p)->GetMembers();
            s += '[';
            for (int m = 0; m < members->GetSize(); ++m) {
                if (m) s += ',';
                s += members->GetAt(m)->GetPlayer()->GetName();
            }
            s += ']';
        }
    }
    return s;
}

class ValidateSelectedPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kernel.BootStrap(&messages));
        gs = CSystemCommand().GetGameSettings();
        ASSERT_NE(gs, nullptr);
    }
    CGolfKernel kernel;
    CMessageManager messages;
    CGameSettings* gs = nullptr;
};

struct Case {
    const char* what;
    int gameType;
    const char* entries;
    bool drop;
    bool flag;
    int expected;
    const char* after;  // the list after the call
};

TEST_F(ValidateSelectedPlayersTest, CountsPerGameKind) {
    const Case cases[] = {
        // A local game counts people and eligible opponents alike.
        {"stroke play, two people and two computers", PLAYGOLF_STANDARD, "H:Alex H:Morgan C:Hartley C:Okafor", false,
         true, 4, "Alex Morgan Hartley Okafor"},
        {"nobody chosen", PLAYGOLF_STANDARD, "", false, true, 0, ""},
        {"the flag changes no count", PLAYGOLF_STANDARD, "H:Alex C:Hartley", false, false, 2, "Alex Hartley"},
        {"a computer without group counts even when not eligible", PLAYGOLF_STANDARD, "H:Alex C:-Loner", true, false,
         2, "Alex Loner"},
        {"group members count one each, the group itself not", PLAYGOLF_STANDARD, "H:Alex T:Tour=Ann,Bo,Cy", false,
         true, 4, "Alex Tour[Ann,Bo,Cy]"},
        {"ineligible members are not counted, kept without drop", PLAYGOLF_STANDARD,
         "H:Alex T:Tour=Ann,-Bo,-Cy G:-Dee", false, true, 2, "Alex Tour[Ann,Bo,Cy] Dee"},
        {"ineligible members and grouped golfers dropped", PLAYGOLF_STANDARD, "H:Alex T:Tour=-Ann,Bo,-Cy G:-Dee G:Eve",
         true, false, 3, "Alex Tour[Bo] Eve"},
        {"a group of opponents only", PLAYGOLF_SEASON, "T:Tour=Ann,Bo", false, true, 2, "Tour[Ann,Bo]"},
        {"a group with nobody eligible, dropped empty", PLAYGOLF_STANDARD, "T:Tour=-Ann,-Bo", true, false, 0, "Tour[]"},
        // Single-golfer games: exactly one local person and nothing else.
        {"practice, one person", PLAYGOLF_PRACTICE, "H:Alex", false, true, 1, "Alex"},
        {"practice, two people", PLAYGOLF_PRACTICE, "H:Alex H:Morgan", false, true, 0, "Alex Morgan"},
        {"practice, a person and an opponent", PLAYGOLF_PRACTICE, "H:Alex G:Ann", false, true, 0, "Alex Ann"},
        {"practice, the opponent dropped first", PLAYGOLF_PRACTICE, "H:Alex G:-Ann", true, false, 1, "Alex"},
        {"practice, a computer golfer alone", PLAYGOLF_PRACTICE, "C:Hartley", false, true, 0, "Hartley"},
        {"play now, one person", PLAYGOLF_PLAYNOW, "H:Alex", false, true, 1, "Alex"},
        {"play now, nobody", PLAYGOLF_PLAYNOW, "", false, true, 0, ""},
        {"lessons, a person after a computer", PLAYGOLF_LESSONS, "C:Hartley H:Alex", false, true, 0,
         "Hartley Alex"},
        {"lessons, one person", PLAYGOLF_LESSONS, "H:Alex", false, true, 1, "Alex"},
        // This machine is no host: a network client brings at most three of
        // its own golfers, people and computer golfers alike.
        {"network client, four of its own", PLAYGOLF_LAN, "H:A H:B C:C G:D", false, true, 3, "A B C D"},
        {"network client, a person and a grouped computer golfer (the install's)", PLAYGOLF_LAN,
         "H:Alex G:Hartley", false, true, 2, "Alex Hartley"},
        {"network client, a group's members count", PLAYGOLF_DIRECTIP, "H:A T:Tour=Ann,Bo", false, true, 3,
         "A Tour[Ann,Bo]"},
        {"network client, another machine's golfers are not its own", PLAYGOLF_INTERNET, "H:A R:B R:C R:D", false,
         true, 1, "A B C D"},
        {"network client, nobody", PLAYGOLF_LAN_OTHER, "", false, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gs->GameType(c.gameType);
        OwnedList owned;
        Fill(owned, c.entries);
        EXPECT_EQ(ValidateSelectedPlayers(&owned.list, c.drop, c.flag), c.expected);
        EXPECT_EQ(Shown(owned.list), c.after);
    }
}

TEST_F(ValidateSelectedPlayersTest, OwnGolfersAreThisMachinesOnes) {
    OwnedList owned;
    Fill(owned, "H:A R:B G:C T:Tour=Ann,Bo R:D");
    EXPECT_EQ(OwnGolferCount(&owned.list), 4);
    EXPECT_EQ(OwnGolferCount(nullptr), 0);
}

TEST_F(ValidateSelectedPlayersTest, NoListIsNoGolfer) {
    gs->GameType(PLAYGOLF_STANDARD);
    EXPECT_EQ(ValidateSelectedPlayers(nullptr, true, true), 0);
}

}  // namespace
