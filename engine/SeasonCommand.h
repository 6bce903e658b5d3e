// Season files: tournaments, rounds, conditions, rules and results.
#pragma once

#include "engine/GolfCommand.h"

class SeasonCommand : public CGolfCommand {
public:
    SeasonCommand();
    explicit SeasonCommand(int season);
    SeasonCommand(const SeasonCommand&) = default;
    SeasonCommand& operator=(const SeasonCommand&) = default;
    ~SeasonCommand() override;

    int GetSeasonId() const { return seasonId; }
    int GetRoundId() const { return roundId; }

    // The current selection, readable by the season screens.
    int32_t seasonId = 0;
    int32_t tournamentId = 0;
    int32_t roundId = 0;
    int32_t playerId = 0;
    int32_t spare = 0;
};
