// Golfer lists of a game: sizes of pairings and teams, group entries, orders.
#include <algorithm>
#include <cctype>
#include <string>
#include <map>
#include <vector>

#include "engine/Course.h"
#include "engine/GameSettings.h"
#include "engine/GolfKernel.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"

namespace {

constexpr int kTeamSize = 1;  // no format of this engine plays in teams
constexpr int kMinGroupSize = 2;
constexpr int kMaxGroupSize = 4;

CPlayer* GolferOf(const PlayerReference* ref) { return ref ? ref->GetPlayer() : nullptr; }

std::string Folded(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reorders the array by a key, keeping equal keys (and empty entries, which
// go last) in their order.
template <class Key>
void StableOrder(PlayerReference::Array* players, Key key) {
    if (!players) return;
    std::vector<PlayerReference*> refs;
    for (int i = 0; i < players->GetSize(); ++i) refs.push_back(players->GetAt(i));
    std::stable_sort(refs.begin(), refs.end(), [&](PlayerReference* a, PlayerReference* b) {
        CPlayer* pa = GolferOf(a);
        CPlayer* pb = GolferOf(b);
        if (!pa || !pb) return pa && !pb;
        return key(pa) < key(pb);
    });
    for (int i = 0; i < players->GetSize(); ++i) players->SetAt(i, refs[static_cast<size_t>(i)]);
}

}  // namespace

void PlayerReference::SortByPairing(Array* players) {
    StableOrder(players, [](CPlayer* p) { return p->Pairing(-1); });
}

void PlayerReference::SortByScores(Array* players) {
    StableOrder(players, [](CPlayer* p) { return p->TotalScore(); });
}

void PlayerReference::SortByTeamScores(Array* players) {
    if (!players) return;
    std::map<const CTeam*, int> teamTotals;
    for (int i = 0; i < players->GetSize(); ++i) {
        CPlayer* p = GolferOf(players->GetAt(i));
        if (p && p->GetTeam()) teamTotals[p->GetTeam()] += p->TotalScore();
    }
    StableOrder(players, [&](CPlayer* p) { return p->GetTeam() ? teamTotals[p->GetTeam()] : p->TotalScore(); });
}

void PlayerReference::SortByHandicap(Array* players) {
    StableOrder(players, [](CPlayer* p) { return p->GetHandicap(); });
}

void PlayerReference::SortByTeamHandicap(Array* players) {
    if (!players) return;
    std::map<const CTeam*, int> teamTotals;
    for (int i = 0; i < players->GetSize(); ++i) {
        CPlayer* p = GolferOf(players->GetAt(i));
        if (p && p->GetTeam()) teamTotals[p->GetTeam()] += p->GetHandicap();
    }
    StableOrder(players, [&](CPlayer* p) { return p->GetTeam() ? teamTotals[p->GetTeam()] : p->GetHandicap(); });
}

void PlayerReference::SortByName(Array* players) {
    StableOrder(players, [](CPlayer* p) { return Folded(p->GetName()); });
}

void PlayerReference::SortByAlias(Array* players) {
    StableOrder(players, [](CPlayer* p) { return Folded(p->GetAlias()); });
}

int CGameSettings::TypeOfPlayTeamSize() const { return kTeamSize; }
int CGameSettings::TypeOfPlayMinGroupSize() const { return kMinGroupSize; }
int CGameSettings::TypeOfPlayMaxGroupSize() const { return kMaxGroupSize; }

// Side bets are played when the tab allowed them and at least one side game
// was chosen; an allowed tab with nothing ticked has no bets to settle.
bool CGameSettings::SideBets() const {
    constexpr unsigned long kAnySideGame = 0x1FFF;
    return AllowSideBets() && !IsPracticeTypeGame() && sideGameFlags.GetMask(kAnySideGame) != 0;
}

void CGameSettings::ExpandGroupReferences() {
    for (int i = 0; i < selectedPlayers.GetSize();) {
        PlayerReference* ref = selectedPlayers.GetAt(i);
        CPlayer* p = GolferOf(ref);
        if (!p || !p->IsAIGroup()) {
            ++i;
            continue;
        }
        AIGroup::Members* members = static_cast<AIGroup*>(p)->GetMembers();
        selectedPlayers.RemoveAt(i);
        int at = i;
        for (int m = 0; m < members->GetSize(); ++m) {
            if (PlayerReference* member = members->GetAt(m)) selectedPlayers.InsertAt(at++, member);
        }
        members->RemoveAll();
        delete ref;
        i = at;
    }
}

namespace {

// Formats scored against the other golfers of the group: match play, skins,
// wolf, bingo bango bongo, Nassau and the shootout. One golfer alone has
// nobody to play them against.
bool PlayedAgainstOthers(int typeOfPlay) {
    switch (typeOfPlay) {
        case TOP_FORMAT_2:
        case TOP_FORMAT_5:
        case TOP_SKINS:
        case TOP_FORMAT_8:
        case TOP_FORMAT_9:
        case TOP_SHOOTOUT:
            return true;
        default:
            return false;
    }
}

}  // namespace

// This engine sets no upper limit on the golfers of a game. A format played
// against the others needs a whole smallest group: below it the answer is
// minus the number of golfers missing.
int CTeam::PlayerNumbersValid(int golfers, int opponents, bool) {
    int total = std::max(golfers, 0) + std::max(opponents, 0);
    if (total <= 0) return 0;
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    const CGameSettings* settings = kernel ? kernel->GameSettings() : nullptr;
    if (settings && PlayedAgainstOthers(settings->TypeOfPlay()) && total < settings->TypeOfPlayMinGroupSize())
        return total - settings->TypeOfPlayMinGroupSize();
    return total;
}
