// Season files: SeasonRecord::Read, then every query and row of the season page.
#include "engine/SeasonCommand.h"
#include "fuzz/support/FuzzSupport.h"
#include "results/StatsPages.h"

void WriteSeeds(fuzz::Seeds& seeds) {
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
    t.results = {{1, 0, {70, 71, 0, 0, 0, 0}, -3, 1000}, {2, 1, {72, 0, 0, 0, 0, 0}, 0, 500}};
    season.tournaments.push_back(t);
    season.Write(path.c_str());
    seeds.AddFile("played", path);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::TempPath("input.gsf");
    fuzz::WriteFile(path, data, size);
    SeasonCommand season;
    season.record = std::make_shared<SeasonRecord>();
    if (!season.record->Read(path.c_str())) return 0;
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
    for (int view = 1; view <= 4; ++view) sink = sink + static_cast<int64_t>(statspages::SeasonRankingRows(season, view).size());
    (void)sink;
    return 0;
}
