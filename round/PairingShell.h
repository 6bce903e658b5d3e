// The pairings screen: numbers the golfers into pairings, tells the network
// clients and prepares every golfer for the round. It shows nothing and ends
// from its own Start with APPSHELL_START_ROUND.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/PlayerReference.h"
#include "shell/DialogScreen.h"

class CAppShell;
class CGameSettings;

namespace pairings {

// Bound handed to the random draw of each shuffled block.
constexpr int kShuffleBound = 32767;
// The eligibility answer of a golfer who may play the event.
constexpr int kEligible = 4;

using Players = PlayerReference::Array;
using RandomFn = std::function<int(int bound)>;

// Golfers per pairing for n golfers of teams of teamSize with localHumans
// people at this machine; the engine's smallest and largest pairing sizes.
int ComputeGroupSizes(int n, int teamSize, int localHumans, int minSize, int maxSize);
// Deletes every member of a group entry whose name (ignoring case) is the
// name of a selected entry.
void RemoveDuplicateGroupMembers(Players* players);
// Removes and destroys every golfer whose answer is not kEligible.
void RemoveIneligible(Players* players, const std::function<int(const char* name)>& eligibility);
// Each block of up to `block` golfers, from the end, draws one random
// pairing; then the list is ordered by pairing.
void ShufflePairings(Players* players, int block, const RandomFn& draw);
// The golfer at position i plays in pairing i / groupSize.
void AssignPairings(Players* players, int groupSize);
// Gives the side players the pairing after the highest of the list, appends
// them and answers that pairing; -1 (and no change) when there are none.
int AppendSidePlayers(Players* players, Players* side);
// Readies each selected golfer for a new round.
void PrepareRoundPlayers(CGameSettings* settings);

}  // namespace pairings

class CPairingShell : public CGameScreen {
public:
    static constexpr int kHelpTopic = 59;

    explicit CPairingShell(CAppShell* owner);

    void Start() override;
    bool OnOK() override;
    int GetHelpId(const POINT* pt, int defaultId) override;

    int GetTeamSize() const { return teamSize; }
    int GetGroupSize() const { return groupSize; }
    int GetLocalHumanCount() const { return localHumanCount; }
    bool EventScoresSet() const { return eventScoresSet != 0; }

private:
    void PairByScores();

    CGameSettings* settings = nullptr;
    int32_t teamSize = 1;
    int32_t groupSize = 0;
    int32_t localHumanCount = 0;
    uint8_t eventScoresSet = 0;
};
