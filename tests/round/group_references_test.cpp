// The host's list of a network game's golfers: computer groups give way to
// their members and no golfer keeps a link to another machine's group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Player.h"
#include "engine/PlayerReference.h"

namespace {

PlayerReference* NewGolfer(unsigned char kind, const char* name, const char* group = "") {
    auto* ref = new PlayerReference(kind);
    ref->GetPlayer()->SetName(name);
    if (auto* ai = dynamic_cast<AIGolfer*>(ref->GetPlayer())) ai->SetGroup(group);
    return ref;
}

// A group entry holding its members, as the golfer lists hold one.
class GroupEntry : public PlayerReference {
public:
    GroupEntry(const char* name, std::vector<PlayerReference*> members) {
        auto* group = new AIGroup;
        group->SetName(name);
        for (PlayerReference* m : members) group->GetMembers()->Add(m);
        player = group;
    }
};

std::vector<std::string> Names(PlayerReference::Array& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i) names.emplace_back(list.GetAt(i)->GetPlayer()->GetName());
    return names;
}

}  // namespace

TEST(GroupReferences, GroupsGiveWayToTheirMembersAndEveryLinkIsClosed) {
    PlayerReference::Array list;
    list.Add(NewGolfer(PLAYERTYPE_HUMAN, "Host"));
    list.Add(new GroupEntry("Pros", {NewGolfer(PLAYERTYPE_COMPUTER, "Ann", "Pros"), NewGolfer(PLAYERTYPE_COMPUTER, "Ben", "Pros")}));
    list.Add(NewGolfer(PLAYERTYPE_COMPUTER, "Cy", "Legends"));
    list.Add(NewGolfer(PLAYERTYPE_COMPUTER, "Dee"));
    list.Add(new GroupEntry("Empty", {}));

    EXPECT_EQ(PlayerReference::CloseGroupReferences(&list), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Host", "Ann", "Ben", "Cy", "Dee"}));
    for (int i = 0; i < list.GetSize(); ++i) {
        CPlayer* p = list.GetAt(i)->GetPlayer();
        EXPECT_FALSE(p->IsAIGroup()) << p->GetName();
        if (p->IsAIGolfer()) EXPECT_STREQ(static_cast<AIGolfer*>(p)->GetGroup(), "") << p->GetName();
    }
    EXPECT_EQ(PlayerReference::CloseGroupReferences(&list), 0) << "nothing left to close";
    EXPECT_EQ(PlayerReference::CloseGroupReferences(nullptr), 0);
    for (int i = 0; i < list.GetSize(); ++i) delete list.GetAt(i);
}
