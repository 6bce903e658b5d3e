// The engine's one current season and the rules its operations share.
#pragma once

#include <memory>
#include <string>

#include "engine/SeasonCommand.h"

namespace season {

// The season loaded or created last; null when none.
std::shared_ptr<SeasonRecord>& Current();

// Index of the first tournament that is not completed; -1 when none.
int CurrentTournament(const SeasonRecord& r);
// Round pool index of the tournament's current round; -1 when none.
int CurrentRoundIndex(const SeasonRecord& r, int tournament);

// Places by total strokes of the rounds played (ties share a place), the
// prize money of the purse by place, and the golfers' season statistics.
void UpdateStandings(SeasonRecord& r, int tournament, bool final);

// The cut of the tournament's round n (1-based), when that round has one:
// of the golfers with a score in every round so far, ranked by total
// strokes, those within the cut's number of places (ties at the line make
// it), within its percentage of the field (rounded up) or within its
// strokes of the lead stay; any of the three that is set is enough. Golfers
// without a score in every round so far miss it. Returns how many missed.
int ApplyCut(SeasonRecord& r, int tournament, int n);

// A golfer's index in the season, added (with empty results) when missing.
int EnsureGolfer(SeasonRecord& r, const std::string& name);

// 1..12 valid months; the day within the month (no leap day); year 0..99.
bool IsValidDate(int day, int month, int year);

}  // namespace season
