#include "libs/golfsim/play/Formats.h"

#include <algorithm>
#include <cstddef>

namespace golfsim::play {

SkinsResult SkinsHole(const std::vector<int>& scores, int carried) {
    SkinsResult r;
    r.skins = (carried > 0 ? carried : 0) + 1;
    int best = -1, count = 0;
    for (size_t i = 0; i < scores.size(); ++i) {
        if (best < 0 || scores[i] < scores[static_cast<size_t>(best)]) best = static_cast<int>(i), count = 1;
        else if (scores[i] == scores[static_cast<size_t>(best)]) ++count;
    }
    if (best >= 0 && count == 1 && scores.size() > 1) r.winner = best;
    return r;
}

MatchStanding MatchPlay(const std::vector<std::vector<int>>& holes) {
    std::vector<int> won;
    for (const std::vector<int>& sides : holes) {
        if (won.size() < sides.size()) won.resize(sides.size(), 0);
        const int winner = SkinsHole(sides, 0).winner;
        if (winner >= 0) ++won[static_cast<size_t>(winner)];
    }
    MatchStanding m;
    int best = -1, count = 0;
    for (size_t i = 0; i < won.size(); ++i) {
        if (best < 0 || won[i] > won[static_cast<size_t>(best)]) best = static_cast<int>(i), count = 1;
        else if (won[i] == won[static_cast<size_t>(best)]) ++count;
    }
    if (best < 0 || count > 1) return m;
    int next = 0;
    for (size_t i = 0; i < won.size(); ++i)
        if (static_cast<int>(i) != best) next = std::max(next, won[i]);
    m.leader = best;
    m.margin = won[static_cast<size_t>(best)] - next;
    return m;
}

Elimination ShootoutHole(const std::vector<int>& scores, const std::vector<bool>& in) {
    Elimination e;
    int worst = -1;
    for (size_t i = 0; i < scores.size() && i < in.size(); ++i)
        if (in[i] && (worst < 0 || scores[i] > worst)) worst = scores[i];
    int still = 0;
    for (size_t i = 0; i < scores.size() && i < in.size(); ++i) {
        if (!in[i]) continue;
        ++still;
        if (scores[i] == worst) e.tied.push_back(static_cast<int>(i));
    }
    // Nobody is knocked out of a field of one.
    if (still < 2) {
        e.tied.clear();
        return e;
    }
    if (e.tied.size() == 1) {
        e.eliminated = e.tied.front();
        e.tied.clear();
    }
    return e;
}

int ChipOffLoser(const std::vector<int>& tied, const std::vector<double>& distance) {
    int loser = -1;
    for (int i : tied) {
        if (i < 0 || static_cast<size_t>(i) >= distance.size()) continue;
        if (loser < 0 || distance[static_cast<size_t>(i)] >= distance[static_cast<size_t>(loser)]) loser = i;
    }
    return loser;
}

int SkillWinner(int skill, const std::vector<double>& measure) {
    const bool greatest = skill == 0;
    int best = -1;
    bool tie = false;
    for (size_t i = 0; i < measure.size(); ++i) {
        const double m = measure[i];
        if (!(m >= 0)) continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const double b = measure[static_cast<size_t>(best)];
        if (m == b) tie = true;
        else if (greatest ? m > b : m < b) best = static_cast<int>(i), tie = false;
    }
    return tie ? -1 : best;
}

int SkillForHole(int single, int n) {
    if (single >= 0 && single < kSkillCount) return single;
    return ((n % kSkillCount) + kSkillCount) % kSkillCount;
}

int ChooseTeamBall(const std::vector<double>& distance, const std::vector<bool>& holed) {
    int best = -1;
    for (size_t i = 0; i < distance.size(); ++i) {
        const bool in = i < holed.size() && holed[i];
        if (in) return static_cast<int>(i);
        if (!(distance[i] >= 0)) continue;
        if (best < 0 || distance[i] < distance[static_cast<size_t>(best)]) best = static_cast<int>(i);
    }
    return best;
}

int HoleScoreValue(int typeOfPlay, int strokes, int par) {
    constexpr int kStableford = 3, kParCompetition = 6;
    if (typeOfPlay == kStableford) return std::max(0, 2 + par - strokes);
    if (typeOfPlay == kParCompetition) return strokes < par ? 1 : strokes > par ? -1 : 0;
    return strokes - par;
}

}  // namespace golfsim::play
