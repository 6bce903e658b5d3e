// Lifetime statistics kept at the end of a round.
#include <strings.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/Stats.h"
#include "engine/TextRes.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "results/StatsPages.h"

namespace {

constexpr int kSkillKinds = 9;  // skills 0..8
constexpr unsigned long kNotKeptText = 32192;  // "This round's statistics could not be saved..."
constexpr unsigned long kCaption = 24000;

// A file as the player knows it: inside the install folder, from there.
std::string ShownFile(std::string file) {
    const std::string folder = platform::ToPosixPath(GetInstallDir());
    if (!folder.empty() && file.compare(0, folder.size(), folder) == 0) {
        file.erase(0, folder.size());
        if (!file.empty() && file[0] == '/') file.erase(0, 1);
    }
    return file;
}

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
    if (!selected || gs->IsLoadedReplay() || gs->IsReplayRunning()) {
        CourseStats::DropPendingRounds();
        return;
    }
    const bool skills = gs->TypeOfPlay() == TOP_SKILLS;
    const auto money = skills ? SkillsMoneyByName() : std::vector<std::pair<CString, int>>{};
    // The courses' files and the golfers' files are replaced together: a
    // round is counted in all of them or in none.
    platform::FileGroup group(CourseStats::RoundJournal());
    std::string failed;
    bool kept = CourseStats::KeepPendingRounds(&failed);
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
        if (!PlayerReference::SavePlayer(ref) && kept) {
            kept = false;
            CString name;
            p->MakeFileName(name);
            failed = name.IsEmpty() ? p->GetName() : static_cast<const char*>(name);
        }
    }
    if (kept && group.Commit()) return;
    if (!group.FailedTarget().empty()) failed = group.FailedTarget();
    TypedDebugStrings::GetInstance()->Log(DEBUG_FILE, "The round's statistics were not written (%s)\n", failed.c_str());
    CErrorCommand().Show(FormatString(kNotKeptText, {ShownFile(failed).c_str()}), kCaption, MB_OK);
}

}  // namespace statspages
