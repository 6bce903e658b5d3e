// Lifetime statistics kept at the end of a round.
#include <strings.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Stats.h"
#include "results/StatsPages.h"

namespace {

constexpr int kSkillKinds = 9;  // skills 0..8

// Each golfer's skills money over every game and skill, by name.
std::vector<std::pair<CString, int>> SkillsMoneyByName() {
    std::vector<std::pair<CString, int>> money;
    CGameCommand game;
    const int games = game.GetNumTotalGames();
    for (int g = 0; g < games; ++g) {
        if (!game.Select(g)) continue;
        const int golfers = game.GetNumPlayers();
        for (int skill = 0; skill < kSkillKinds; ++skill) {
            for (int rank = 0; rank < golfers; ++rank) {
                const CString name = game.GetSkillStatPlayerName(static_cast<SKILLTYPE>(skill), rank);
                const int amount = game.GetskillStatPlayerMoney(static_cast<SKILLTYPE>(skill), rank);
                if (name.IsEmpty() || amount == 0) continue;
                bool found = false;
                for (auto& [n, total] : money) {
                    if (strcasecmp(n, name) == 0) {
                        total += amount;
                        found = true;
                    }
                }
                if (!found) money.emplace_back(name, amount);
            }
        }
    }
    return money;
}

}  // namespace

namespace statspages {

void KeepRoundStats() {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    CGameSettings::PlayerArray* selected = gs ? gs->GetSelectedPlayers() : nullptr;
    // A replay shows a round already kept.
    if (!selected || gs->IsLoadedReplay() || gs->IsReplayRunning()) return;
    const bool skills = gs->TypeOfPlay() == TOP_SKILLS;
    const auto money = skills ? SkillsMoneyByName() : std::vector<std::pair<CString, int>>{};
    for (int i = 0; i < selected->GetSize(); ++i) {
        PlayerReference* ref = selected->GetAt(i);
        CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        // Remote golfers belong to other machines; groups have no statistics.
        if (!p || p->IsRemote() || p->IsAIGroup() || !p->GetStats()) continue;
        if (skills) {
            PlayerStats* stats = p->GetStats();
            for (const auto& [name, amount] : money)
                if (strcasecmp(name, p->GetName()) == 0) stats->SaveSkillsWinnings(amount);
        }
        if (!PlayerReference::SavePlayer(ref))
            TypedDebugStrings::GetInstance()->Log(DEBUG_FILE, "Statistics of %s not written\n", p->GetName());
    }
}

}  // namespace statspages
