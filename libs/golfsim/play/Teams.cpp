// The sides of a game: teams of two in the team formats.
#include <map>
#include <memory>
#include <vector>

#include "engine/Course.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"

namespace {

constexpr int kTeamMembers = 2;

bool IsTeamFormat(int typeOfPlay) {
    return typeOfPlay == TOP_FORMAT_4 || typeOfPlay == TOP_FORMAT_10 || typeOfPlay == TOP_FORMAT_11 ||
           typeOfPlay == TOP_FORMAT_12;
}

// Teams live as long as the program: golfers of earlier games may still
// point at theirs.
std::vector<std::unique_ptr<CTeam>>& TeamStore() {
    static std::vector<std::unique_ptr<CTeam>> teams;
    return teams;
}

}  // namespace

void CTeam::ResetTeamNumbers() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CGameSettings* settings = kernel ? kernel->GameSettings() : nullptr;
    CGameSettings::PlayerArray* selected = settings ? settings->GetSelectedPlayers() : nullptr;
    if (!selected) return;
    const bool teams = IsTeamFormat(settings->TypeOfPlay());
    std::map<int, std::pair<CTeam*, int>> open;  // per pairing: the team being filled, its members
    uint32_t number = 0;
    for (int i = 0; i < selected->GetSize(); ++i) {
        PlayerReference* ref = selected->GetAt(i);
        CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        if (!p) continue;
        if (!teams) {
            p->SetTeam(nullptr);
            continue;
        }
        auto& slot = open[p->Pairing(-1)];
        if (!slot.first || slot.second >= kTeamMembers) {
            TeamStore().push_back(std::make_unique<CTeam>(++number));
            slot = {TeamStore().back().get(), 0};
        }
        p->SetTeam(slot.first);
        ++slot.second;
    }
}
