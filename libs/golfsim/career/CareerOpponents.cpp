// The field of a career event: the computer golfers of its opponent group.
#include <strings.h>

#include <string>

#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "libs/golfsim/play/PlayerFiles.h"
#include "platform/files.h"

namespace {

// A foursome: the career golfer and three of the group.
constexpr int kMaxField = 3;

bool NameSelected(CGameSettings::PlayerArray* selected, const char* name) {
    for (int i = 0; i < selected->GetSize(); ++i) {
        PlayerReference* ref = selected->GetAt(i);
        if (ref && ref->GetPlayer() && strcasecmp(ref->GetPlayer()->GetName(), name) == 0) return true;
    }
    return false;
}

}  // namespace

// Adds the group folder's computer golfers ("Players\<group>\*.plr") to the
// selected golfers, in file order, until the field is full.
void CGameSettings::AddCareerOpponentList(const char* group) {
    if (!golfsim::IsSafeFileName(group)) return;
    const std::string folder = std::string("Players\\") + group;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(golfsim::InstallPath((folder + "\\*.plr").c_str()).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    CGameSettings::PlayerArray* selected = GetSelectedPlayers();
    int added = 0;
    do {
        auto* ref = new PlayerReference;
        CPlayer* p = ref->LoadFile((folder + "\\" + found.cFileName).c_str()) ? ref->GetPlayer() : nullptr;
        if (!p || !p->IsAIGolfer() || NameSelected(selected, p->GetName())) {
            delete ref;
            continue;
        }
        static_cast<AIGolfer*>(p)->SetGroup(group);
        selected->Add(ref);
        ++added;
    } while (added < kMaxField && FindNextFileA(find, &found));
    FindClose(find);
}
