#include "libs/golfsim/play/PlayerGroups.h"

#include <strings.h>

#include <string>
#include <vector>

#include "engine/Player.h"
#include "engine/PlayerReference.h"

namespace golfsim {
namespace {

// Hands a new group object to a plain reference.
class GroupHolder : public PlayerReference {
public:
    explicit GroupHolder(AIGroup* group) { player = group; }
};

const AIGolfer* GroupMember(const PlayerReference* ref) {
    const CPlayer* p = ref ? ref->GetPlayer() : nullptr;
    if (!p || !p->IsAIGolfer() || p->IsAIGroup()) return nullptr;
    const auto* ai = static_cast<const AIGolfer*>(p);
    return ai->GetGroup()[0] != '\0' ? ai : nullptr;
}

bool Listed(const CGameSettings::PlayerArray& list, const char* name) {
    for (int i = 0; i < list.GetSize(); ++i) {
        const PlayerReference* ref = list.GetAt(i);
        if (ref && ref->GetPlayer() && strcasecmp(ref->GetPlayer()->GetName(), name) == 0) return true;
    }
    return false;
}

}  // namespace

int AddGroupEntries(CGameSettings::PlayerArray& players, const CGameSettings::PlayerArray& taken) {
    std::vector<std::string> names;
    for (int i = 0; i < players.GetSize(); ++i) {
        const AIGolfer* ai = GroupMember(players.GetAt(i));
        if (!ai) continue;
        bool known = false;
        for (const std::string& n : names) known = known || strcasecmp(n.c_str(), ai->GetGroup()) == 0;
        if (!known) names.emplace_back(ai->GetGroup());
    }
    int added = 0;
    for (const std::string& name : names) {
        if (Listed(taken, name.c_str()) || Listed(players, name.c_str())) continue;
        auto* group = new AIGroup;
        group->SetName(name.c_str());
        group->SetAlias(name.c_str());
        const int count = players.GetSize();
        for (int i = 0; i < count; ++i) {
            const AIGolfer* ai = GroupMember(players.GetAt(i));
            if (ai && strcasecmp(ai->GetGroup(), name.c_str()) == 0)
                group->GetMembers()->Add(new PlayerReference(*players.GetAt(i)));
        }
        GroupHolder holder(group);
        auto* ref = new PlayerReference;
        ref->GetPlayer(holder);
        players.Add(ref);
        ++added;
    }
    return added;
}

}  // namespace golfsim

int PlayerReference::CloseGroupReferences(Array* players) {
    if (!players) return 0;
    int closed = 0;
    for (int i = 0; i < players->GetSize();) {
        PlayerReference* ref = players->GetAt(i);
        CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        if (p && p->IsAIGroup()) {
            // The members take the group's place, in order.
            AIGroup::Members* members = static_cast<AIGroup*>(p)->GetMembers();
            players->RemoveAt(i);
            int at = i;
            for (int m = 0; m < members->GetSize(); ++m)
                if (PlayerReference* member = members->GetAt(m)) players->InsertAt(at++, member);
            members->RemoveAll();
            delete ref;
            continue;  // the members are looked at next
        }
        // A computer golfer of this machine or of another one.
        auto* ai = dynamic_cast<AIGolfer*>(p);
        if (ai && ai->GetGroup()[0] != '\0') {
            ai->SetGroup("");
            ++closed;
        }
        ++i;
    }
    return closed;
}
