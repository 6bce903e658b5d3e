/*
 * Builds and checks the paths of season files, finds the tournament and round now due, and works
 * out cuts, places, prize money and season statistics. Apart from the shared pointer in Current,
 * the functions work on the record passed in. Results are matched to golfers by index, so the
 * lists must grow together and keep their order. Strokes have to be entered before ApplyCut or
 * UpdateStandings is called, since a round with 0 strokes counts as not played.
 */
#include "libs/golfsim/season/SeasonStore.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <tuple>
#include <strings.h>

#include "engine/GolfCommand.h"
#include "platform/file_names.h"

namespace season {

// Returns the pointer itself by reference, so callers can replace the season or reset it. It is
// null until one is assigned.
std::shared_ptr<SeasonRecord>& Current() {
    static std::shared_ptr<SeasonRecord> current;
    return current;
}

bool IsFileName(const char* name) {
    return platform::StaysInFolder(name) && std::strlen(name) <= kMaxSeasonName;
}

// Adds the backslash only where it is missing: "Seasons" and "Open" give "Seasons\Open.gsf". A
// null or empty folder leaves the bare file name.
std::string FilePath(const char* folder, const char* name) {
    std::string path = folder ? folder : "";
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + name + ".gsf";
}

// Decodes the whole file into a record that is then discarded. The user is told only when Read
// gives a reason, so a missing file just yields false.
bool CheckFile(const char* folder, const char* name) {
    if (!IsFileName(name)) return false;
    const std::string path = FilePath(folder, name);
    SeasonRecord record;
    std::string damage;
    if (record.Read(path.c_str(), &damage)) return true;
    if (!damage.empty()) CErrorCommand().DamagedFile(path.c_str(), damage.c_str(), 32182);
    return false;
}

std::string MidRoundPath(const char* folder, const char* name) {
    std::string path = FilePath(folder, name);
    // FilePath always ends in the four characters ".gsf", which are cut off here.
    return path.substr(0, path.size() - 4) + ".sav";
}

// Goes by list order, not by date; -1 when each one is completed or there are none.
int CurrentTournament(const SeasonRecord& r) {
    for (size_t t = 0; t < r.tournaments.size(); ++t)
        if (r.tournaments[t].state != SeasonRecord::kCompleted) return static_cast<int>(t);
    return -1;
}

int CurrentRoundIndex(const SeasonRecord& r, int tournament) {
    if (tournament < 0 || tournament >= static_cast<int>(r.tournaments.size())) return -1;
    const SeasonRecord::Tournament& t = r.tournaments[static_cast<size_t>(tournament)];
    if (t.rounds.empty()) return -1;
    // Turns the round number, counted from 1, into an index into r.rounds. The empty case must be
    // gone by now, as clamp needs an upper bound of at least 1.
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(t.currentRound, 1, static_cast<int32_t>(t.rounds.size())));
    return t.rounds[n - 1];
}

int EnsureGolfer(SeasonRecord& r, const std::string& name) {
    for (size_t i = 0; i < r.golfers.size(); ++i)
        if (strcasecmp(r.golfers[i].name.c_str(), name.c_str()) == 0) return static_cast<int>(i);
    if (r.golfers.size() >= SeasonRecord::kMaxGolfers) return -1;
    SeasonRecord::Golfer g;
    g.name = name.substr(0, SeasonRecord::kMaxName);
    r.golfers.push_back(g);
    // Each tournament gets an empty result for the newcomer, which keeps results and golfers
    // aligned.
    for (SeasonRecord::Tournament& t : r.tournaments) t.results.resize(r.golfers.size());
    return static_cast<int>(r.golfers.size() - 1);
}

// The month is tested before it indexes kDays. The table knows no leap years, so 29 February is
// refused.
bool IsValidDate(int day, int month, int year) {
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month] && year >= 0 && year <= 99;
}

namespace {

// Shares of the purse in tenths of a percent for places 1..10.
constexpr int kShare[10] = {180, 108, 68, 48, 40, 36, 33, 31, 29, 27};

long long Total(const SeasonRecord::Result& res) {
    long long total = 0;
    for (int32_t s : res.strokes) total += s;
    return total;
}

int RoundsPlayed(const SeasonRecord::Result& res) {
    int n = 0;
    for (int32_t s : res.strokes) n += s > 0 ? 1 : 0;
    return n;
}

}  // namespace

// Applies the cut after round n and returns how many golfers it newly marks as out. Call it once
// per round: golfers already out are skipped, so a repeat would take the percentage of the smaller
// field and cut again.
int ApplyCut(SeasonRecord& r, int tournament, int n) {
    if (tournament < 0 || tournament >= static_cast<int>(r.tournaments.size())) return 0;
    SeasonRecord::Tournament& t = r.tournaments[static_cast<size_t>(tournament)];
    if (n < 1 || n > static_cast<int>(t.rounds.size()) || n > SeasonRecord::kRounds) return 0;
    const int32_t id = t.rounds[static_cast<size_t>(n - 1)];
    if (id < 0 || static_cast<size_t>(id) >= r.rounds.size()) return 0;
    const SeasonRecord::Round& round = r.rounds[static_cast<size_t>(id)];
    const int players = round.cutPlayers, percentage = round.cutPercentage, strokes = round.cutStrokes;
    if (players <= 0 && percentage <= 0 && strokes <= 0) return 0;
    t.results.resize(r.golfers.size());
    std::vector<size_t> field;
    int missed = 0;
    for (size_t i = 0; i < t.results.size(); ++i) {
        SeasonRecord::Result& res = t.results[i];
        if (RoundsPlayed(res) == 0 || res.missedCut) continue;  // not in this tournament, or out already
        bool every = true;
        // Staying in requires strokes in all of the first n rounds; a golfer who skipped one is
        // out regardless of the total.
        for (int k = 0; k < n; ++k) every = every && res.strokes[k] > 0;
        if (every) {
            field.push_back(i);
        } else {
            res.missedCut = 1;
            ++missed;
        }
    }
    if (field.empty()) return missed;
    auto total = [&](size_t i) {
        long long sum = 0;
        for (int k = 0; k < n; ++k) sum += t.results[i].strokes[k];
        return sum;
    };
    long long lead = total(field[0]);
    for (size_t i : field) lead = std::min(lead, total(i));
    // Rounds up: 50 percent of 5 golfers is (250 + 99) / 100 = 3.
    const long long byShare =
        percentage > 0 ? (static_cast<long long>(field.size()) * std::min(percentage, 100) + 99) / 100 : 0;
    for (size_t i : field) {
        long long place = 1;
        // Equal totals share a place, so ties at the limit all stay. With a limit of 2, totals of
        // 140, 142, 142 and 145 take places 1, 2, 2 and 4, and three golfers remain.
        for (size_t j : field) place += total(j) < total(i) ? 1 : 0;
        // Meeting any one of the limits that are set is enough.
        const bool made = (players > 0 && place <= players) || (byShare > 0 && place <= byShare) ||
                          (strokes > 0 && total(i) <= lead + strokes);
        if (!made) {
            t.results[i].missedCut = 1;
            ++missed;
        }
    }
    return missed;
}

// Ranks the golfers afresh from their strokes. Only a final call pays the purse and rebuilds the
// season statistics.
void UpdateStandings(SeasonRecord& r, int tournament, bool final) {
    if (tournament < 0 || tournament >= static_cast<int>(r.tournaments.size())) return;
    SeasonRecord::Tournament& t = r.tournaments[static_cast<size_t>(tournament)];
    t.results.resize(r.golfers.size());
    std::vector<size_t> order;
    for (size_t i = 0; i < t.results.size(); ++i)
        if (RoundsPlayed(t.results[i]) > 0) order.push_back(i);
    // More rounds first (those who made it further), then fewer strokes; a
    // playoff winner among the leaders stands alone in first place.
    auto base = [&](size_t i) { return std::make_pair(-RoundsPlayed(t.results[i]), Total(t.results[i])); };
    const bool playoff = t.playoffWinner >= 0 && static_cast<size_t>(t.playoffWinner) < t.results.size() &&
                         RoundsPlayed(t.results[static_cast<size_t>(t.playoffWinner)]) > 0;
    bool winnerLeads = playoff;
    // The playoff result counts only if nobody is ahead of the winner on rounds and strokes.
    for (size_t o : order)
        if (playoff && base(o) < base(static_cast<size_t>(t.playoffWinner))) winnerLeads = false;
    auto key = [&](size_t i) {
        const int alone = winnerLeads && i == static_cast<size_t>(t.playoffWinner) ? 0 : 1;
        // Compared left to right: four rounds in 290 give (-4, 290), which comes before two rounds
        // in 140 with (-2, 140).
        return std::make_tuple(base(i).first, base(i).second, alone);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    for (SeasonRecord::Result& res : t.results) {
        // Position 0 remains for golfers who played no round, and the statistics below skip them.
        res.position = 0;
        res.tie = 0;
        res.money = 0;
    }
    for (size_t p = 0; p < order.size();) {
        size_t q = p;
        while (q < order.size() && key(order[q]) == key(order[p])) ++q;
        // Tied golfers pool the shares of the places they fill. Two tied for second get 108 + 68 =
        // 176, so a purse of 1,000,000 pays 88,000 each, and the next golfer is fourth.
        long long share = 0;
        for (size_t k = p; k < q; ++k) share += k < 10 ? kShare[k] : 0;
        const int money = final ? static_cast<int>(static_cast<long long>(t.purse) * share / 1000 /
                                                   static_cast<long long>(q - p))
                                : 0;
        for (size_t k = p; k < q; ++k) {
            SeasonRecord::Result& res = t.results[order[k]];
            res.position = static_cast<int32_t>(p + 1);
            res.tie = q - p > 1 ? 1 : 0;
            res.money = money;
        }
        p = q;
    }
    if (!final) return;
    // Season statistics over the completed tournaments: events, money (7),
    // scoring average (5), wins (6), cuts made (11, in percent).
    for (size_t g = 0; g < r.golfers.size(); ++g) {
        // Recounted from all results instead of added to, so a repeated final call doesn't count
        // anything twice.
        SeasonRecord::Golfer& golfer = r.golfers[g];
        int events = 0, wins = 0, rounds = 0;
        long long strokes = 0;
        long long money = 0;
        for (const SeasonRecord::Tournament& other : r.tournaments) {
            // The tournament being closed counts even if its state isn't set to completed yet.
            if (other.state != SeasonRecord::kCompleted && &other != &t) continue;
            if (g >= other.results.size() || other.results[g].position == 0) continue;
            const SeasonRecord::Result& res = other.results[g];
            ++events;
            // A shared first place is no win; a playoff winner has no tie and gets one.
            wins += res.position == 1 && !res.tie ? 1 : 0;
            money += res.money;
            rounds += RoundsPlayed(res);
            strokes += Total(res);
        }
        golfer.events = events;
        golfer.money = static_cast<int32_t>(std::min<long long>(money, 0x7FFFFFFF));
        golfer.stats[7] = static_cast<float>(golfer.money);
        golfer.stats[6] = static_cast<float>(wins);
        golfer.stats[5] = rounds ? static_cast<float>(strokes) / static_cast<float>(rounds) : 0.0f;
        int cutsMade = 0;
        for (const SeasonRecord::Tournament& other : r.tournaments) {
            if (other.state != SeasonRecord::kCompleted && &other != &t) continue;
            if (g < other.results.size() && other.results[g].position != 0 && !other.results[g].missedCut) ++cutsMade;
        }
        golfer.stats[11] = events ? 100.0f * static_cast<float>(cutsMade) / static_cast<float>(events) : 0.0f;
    }
}

}  // namespace season
