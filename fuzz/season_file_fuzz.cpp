// Season files: SeasonRecord::Read, then the schedule, progress and result
// queries, the statistics pages' rows, the cut and a write back.
#include <cstdlib>

#include "engine/SeasonCommand.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/season/SeasonStore.h"
#include "results/StatsPages.h"

void WriteSeeds(fuzz::Seeds& seeds) {
    // The install folder's own.
    seeds.AddInstalled("installed", "Data/Seasons/Demo Season.gsf");
    std::string path = fuzz::TempPath("seed.gsf");
    SeasonRecord empty;
    empty.name = "Empty";
    empty.Write(path.c_str());
    seeds.AddFile("empty", path);
    SeasonRecord season;
    season.name = "Spring";
    for (const char* name : {"Al", "Bo"}) {
        SeasonRecord::Golfer g;
        g.name = name;
        g.money = 1000;
        g.events = 2;
        g.stats[5] = 71.5f;
        season.golfers.push_back(g);
    }
    SeasonRecord::Tournament t;
    t.name = "Open";
    t.eventType = 1;
    t.opponents = "Touring Pros";
    t.eligibilities.push_back({6, 20, -1, 0});
    for (int n = 0; n < 4; ++n) {
        SeasonRecord::Round r;
        r.course = "Heathfield";
        r.cutPlayers = n == 1 ? 70 : 0;
        t.rounds.push_back(static_cast<int32_t>(season.rounds.size()));
        season.rounds.push_back(r);
    }
    t.results = {{1, 0, {70, 71, 0, 0, 0, 0}, -3, 1000, 0}, {2, 1, {72, 0, 0, 0, 0, 0}, 0, 500, 1}};
    season.tournaments.push_back(t);
    season.Write(path.c_str());
    seeds.AddFile("played", path);
    // Its second round left halfway.
    season.tournaments[0].currentRound = 2;
    season.midRoundTournament = 0;
    season.midRoundNumber = 2;
    season.Write(path.c_str());
    seeds.AddFile("mid-round", path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::TempPath("input.gsf");
    fuzz::WriteFile(path, data, size);
    SeasonCommand season;
    season.record = std::make_shared<SeasonRecord>();
    if (!season.record->Read(path.c_str())) return 0;
    // A round saved halfway is a round of one of the tournaments.
    const SeasonRecord& read = *season.record;
    if (read.midRoundTournament != -1 &&
        (read.midRoundTournament < 0 || static_cast<size_t>(read.midRoundTournament) >= read.tournaments.size() ||
         read.midRoundNumber < 1 ||
         static_cast<size_t>(read.midRoundNumber) > read.tournaments[static_cast<size_t>(read.midRoundTournament)].rounds.size()))
        std::abort();
    (void)season.IsSavedMidRound();
    volatile int64_t sink = 0;
    for (int p = 0; p < season.NumPlayers(); ++p) {
        season.SelectPlayer(p);
        sink = sink + season.PlayerStatsEvents() + season.PlayerStatsMoneyEarnings() +
               (season.PlayerStats(static_cast<STATTYPE>(p % 13)) > 0.0 ? 1 : 0);
        for (int s = 0; s <= 12; ++s) sink = sink + season.PlayerStatsRanking(static_cast<STATTYPE>(s));
        for (int t = 0; t < season.NumTournaments(); ++t) {
            season.SelectTournament(t);
            sink = sink + season.PlayerResultsPosition() + season.PlayerResultsTie() + season.PlayerResultsScore() +
                   season.PlayerResultsMoney() + season.PlayerResultsStrokes(t % 8 - 1);
            (void)season.TournamentName();
        }
        (void)season.PlayerName();
        season.SelectPlayer(p);
        sink = sink + static_cast<int64_t>(statspages::SeasonStatRows(season).size() +
                                           statspages::SeasonResultRows(season).size());
    }
    for (int t = 0; t < season.NumTournaments(); ++t) {
        season.SelectTournament(t);
        CString line;
        sink = sink + season.TournamentDescription(line) + season.TournamentNumRounds() + season.TournamentCurrentRound() +
               season.TournamentPrizesPurse() + (season.IsTournamentInSuddenDeath() ? 1 : 0) +
               season.TournamentEligibility("Al", true);
        (void)season.TournamentOpponents();
        for (int n = 0; n <= season.TournamentNumRounds() + 1; ++n) {
            season.SelectRound(season.TournamentRoundReference(n));
            sink = sink + season.RoundConditionsPinDifficulty() + season.RoundUIWeatherSelection() +
                   season.RoundRulesTypeOfPlay() + (season.IsRoundInProgress() ? 1 : 0);
            (void)season.RoundCourseName();
        }
    }
    // The cut after every round of every tournament.
    for (int t = 0; t < season.NumTournaments(); ++t)
        for (int n = 0; n <= static_cast<int>(SeasonRecord::kMaxTournamentRounds); ++n)
            sink = sink + season::ApplyCut(*season.record, t, n);
    season.record->Write(fuzz::TempPath("output.gsf").c_str());
    for (int view = 1; view <= 4; ++view) sink = sink + static_cast<int64_t>(statspages::SeasonRankingRows(season, view).size());
    (void)sink;
    return 0;
}
