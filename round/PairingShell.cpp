#include "round/PairingShell.h"

#include <algorithm>
#include <strings.h>

#include "engine/BaseUtil.h"
#include "engine/CareerCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/NetworkCommand.h"
#include "engine/Player.h"
#include "engine/SeasonCommand.h"
#include "players/SelectedPlayers.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"

namespace pairings {

namespace {

constexpr int kMaxGroupCap = 8;

CPlayer* GolferOf(PlayerReference* ref) { return ref ? ref->GetPlayer() : nullptr; }

}  // namespace

int ComputeGroupSizes(int n, int teamSize, int localHumans, int minSize, int maxSize) {
    int t = std::max(teamSize, 1);
    int min = std::max(minSize, 1);
    int r = (std::max(localHumans, 0) + t - 1) / t * t;
    int upper = std::min(std::max(std::min(n, kMaxGroupCap), r), maxSize);
    int start = std::max(r, min);
    int chosen = 0;
    for (int s = start; s <= upper; ++s) {
        if (s % t != 0) continue;
        int rest = n % s;
        if (rest != 0 && rest < min) continue;
        if (s <= 4 || chosen == 0) chosen = s;
    }
    if (chosen == 0) chosen = upper;
    return std::max(chosen, 1);
}

void RemoveDuplicateGroupMembers(Players* players) {
    if (!players) return;
    for (int g = 0; g < players->GetSize(); ++g) {
        CPlayer* group = GolferOf(players->GetAt(g));
        if (!group || !group->IsAIGroup()) continue;
        AIGroup::Members* members = static_cast<AIGroup*>(group)->GetMembers();
        for (int m = members->GetSize() - 1; m >= 0; --m) {
            CPlayer* member = GolferOf(members->GetAt(m));
            if (!member) continue;
            bool duplicate = false;
            for (int i = 0; i < players->GetSize() && !duplicate; ++i) {
                CPlayer* p = GolferOf(players->GetAt(i));
                duplicate = p && strcasecmp(p->GetName(), member->GetName()) == 0;
            }
            if (duplicate) {
                delete members->GetAt(m);
                members->RemoveAt(m);
            }
        }
    }
}

void RemoveIneligible(Players* players, const std::function<int(const char*)>& eligibility) {
    if (!players) return;
    for (int i = players->GetSize() - 1; i >= 0; --i) {
        CPlayer* p = GolferOf(players->GetAt(i));
        if (p && eligibility(p->GetName()) == kEligible) continue;
        delete players->GetAt(i);
        players->RemoveAt(i);
    }
}

void ShufflePairings(Players* players, int block, const RandomFn& draw) {
    if (!players) return;
    block = std::max(block, 1);
    for (int i = players->GetSize() - 1; i >= 0;) {
        int value = draw(kShuffleBound);
        for (int k = 0; k < block && i >= 0; ++k, --i) {
            if (CPlayer* p = GolferOf(players->GetAt(i))) p->Pairing(value);
        }
    }
    PlayerReference::SortByPairing(players);
}

void AssignPairings(Players* players, int groupSize) {
    if (!players) return;
    groupSize = std::max(groupSize, 1);
    for (int i = 0; i < players->GetSize(); ++i) {
        if (CPlayer* p = GolferOf(players->GetAt(i))) p->Pairing(i / groupSize);
    }
}

int AppendSidePlayers(Players* players, Players* side) {
    if (!players || !side || side->GetSize() == 0) return -1;
    int highest = -1;
    for (int i = 0; i < players->GetSize(); ++i) {
        if (CPlayer* p = GolferOf(players->GetAt(i))) highest = std::max(highest, p->Pairing(-1));
    }
    int pairing = highest + 1;
    for (int i = 0; i < side->GetSize(); ++i) {
        if (CPlayer* p = GolferOf(side->GetAt(i))) p->Pairing(pairing);
        players->Add(side->GetAt(i));
    }
    side->RemoveAll();
    return pairing;
}

void PrepareRoundPlayers(CGameSettings* settings) {
    if (!settings) return;
    Players* players = settings->GetSelectedPlayers();
    int top = settings->TypeOfPlay();
    int winnings = (top == TOP_SKINS || top == TOP_SKILLS || settings->SideBets()) ? 0 : -1;
    int mulligans = settings->IsPracticeTypeGame() ? -1 : settings->MulligansAllowed();
    for (int i = players->GetSize() - 1; i >= 0; --i) {
        CPlayer* p = GolferOf(players->GetAt(i));
        if (!p) continue;
        if (p->GetRedress()) p->RedressBody();
        p->RunningHoleNumber(settings->FirstHoleNumber() - 1);
        p->SetMulligansLeft(mulligans);
        p->SetWinnings(winnings);
        if (p->IsAIGolfer()) static_cast<AIGolfer*>(p)->GetAIAbility()->InitNewRound();
    }
}

}  // namespace pairings

using namespace pairings;

CPairingShell::CPairingShell(CAppShell* owner) : CGameScreen(owner, RECT{0, 0, 800, 600}) {
    SetResult(APPSHELL_START_ROUND);
    settings = CSystemCommand().GetGameSettings();
    if (settings) teamSize = std::max(settings->TypeOfPlayTeamSize(), 1);
}

void CPairingShell::Start() {
    if (!settings) {
        CGolfShell::Start();
        OnOK();
        return;
    }
    Players* players = settings->GetSelectedPlayers();

    localHumanCount = 0;
    for (int i = 0; i < players->GetSize(); ++i) {
        CPlayer* p = players->GetAt(i) ? players->GetAt(i)->GetPlayer() : nullptr;
        if (p && p->IsLocalHuman()) ++localHumanCount;
    }

    bool remote = settings->IsRemoteGame();
    bool host = remote && NetworkCommand().IsGameHost();
    bool makesPairings = (settings->NewGame() && !remote) || host;

    if (host) {
        PlayerReference::SortByPairing(players);
        for (int i = players->GetSize() - 1; i >= 0; --i) {
            if (CPlayer* p = players->GetAt(i) ? players->GetAt(i)->GetPlayer() : nullptr) p->Pairing(0);
        }
    }
    if (!makesPairings) {
        CGolfShell::Start();
        OnOK();
        return;
    }

    RemoveDuplicateGroupMembers(players);
    ValidateSelectedPlayers(players, true, false);

    Players side;
    for (int i = 0; i < players->GetSize();) {
        CPlayer* p = players->GetAt(i) ? players->GetAt(i)->GetPlayer() : nullptr;
        if (p && p->IsAIGroup()) {
            ++i;
            continue;
        }
        side.Add(players->GetAt(i));
        players->RemoveAt(i);
    }

    settings->ExpandGroupReferences();
    groupSize = ComputeGroupSizes(players->GetSize(), teamSize, localHumanCount,
                                  settings->TypeOfPlayMinGroupSize(), settings->TypeOfPlayMaxGroupSize());

    SeasonCommand season(0);
    if (season.IsValidSeason()) {
        if (season.TournamentSetPlayerScores() != 0) eventScoresSet = 1;
        RemoveIneligible(players, [&](const char* name) { return season.TournamentEligibility(name, true); });
    }
    CareerCommand career(0);
    if (career.IsValidCareer()) {
        if (career.EventSetPlayerScores() != 0) eventScoresSet = 1;
        RemoveIneligible(players, [&](const char* name) { return career.EventEligibility(name, true); });
    }

    PairByScores();
    CGolfShell::Start();

    int watched = AppendSidePlayers(players, &side);
    settings->WatchGroup(watched);
    OnOK();
}

void CPairingShell::PairByScores() {
    Players* players = settings->GetSelectedPlayers();
    ShufflePairings(players, eventScoresSet ? teamSize : 1, [](int bound) { return random(bound); });
    if (eventScoresSet) {
        PlayerReference::SortByTeamScores(players);
    } else {
        PlayerReference::SortByScores(players);
    }
    AssignPairings(players, groupSize);
}

bool CPairingShell::OnOK() {
    if (settings) {
        if (settings->IsRemoteGame()) {
            NetworkCommand net;
            if (net.IsGameHost()) {
                net.SendPlayerList(-1);
                net.SendGameSettings(-1);
            }
        }
        if (settings->Holes72() <= 1) PrepareRoundPlayers(settings);
    }
    return CGameScreen::OnOK();
}

int CPairingShell::GetHelpId(const POINT* pt, int) { return CGolfShell::GetHelpId(pt, kHelpTopic); }
