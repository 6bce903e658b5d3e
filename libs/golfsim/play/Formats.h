// The scoring rules of the game formats beyond stroke play: skins with
// carry-overs, the shootout's elimination and chip-off, the skills winner
// and the computer team's choice of ball. Indexes are golfer indexes.
#pragma once

#include <vector>

namespace golfsim::play {

// Skins: the hole's skin (and every skin carried to it) goes to the one
// golfer with the lowest score; a tie carries them on.
struct SkinsResult {
    int winner = -1;  // -1: tied, the skins carry
    int skins = 0;    // won, or carried to the next hole
};
SkinsResult SkinsHole(const std::vector<int>& scores, int carried);

// Match play: each hole goes to the one side with the lowest score (a tie
// halves it). holes holds each finished hole's score per side. The leader
// is the side with the most holes won, by its margin over the next; -1
// and 0 when the match is all square.
struct MatchStanding {
    int leader = -1;
    int margin = 0;
};
MatchStanding MatchPlay(const std::vector<std::vector<int>>& holes);

// Shootout: of the golfers still in (score per golfer, in = false for the
// eliminated ones), the single worst score is eliminated; a tie for the
// worst is settled by a chip-off among the tied golfers.
struct Elimination {
    int eliminated = -1;      // -1 when a chip-off is needed or nobody is in
    std::vector<int> tied;    // the chip-off's golfers (two or more)
};
Elimination ShootoutHole(const std::vector<int>& scores, const std::vector<bool>& in);
// The chip-off's loser: the tied golfer farthest from the pin; equal
// distances: the later golfer.
int ChipOffLoser(const std::vector<int>& tied, const std::vector<double>& distance);

// Skills: longest drive (skill 0) wins by the greatest measure, every other
// skill by the smallest; a golfer without a measure (negative) does not
// count. -1 when nobody counts or the best is tied.
int SkillWinner(int skill, const std::vector<double>& measure);
constexpr int kSkillCount = 9;

// What a finished hole adds to a golfer's running score: Stableford points
// (type of play 3: 2 for a par, one more for each stroke under it, one less
// for each over, never below 0), a par competition's hole against par (type
// of play 6: 1 won, 0 halved, -1 lost), else the strokes against par.
int HoleScoreValue(int typeOfPlay, int strokes, int par);
// The skill played on a competition's n-th hole (0-based): the one chosen,
// or all nine in turn when single is -2 (or out of range).
int SkillForHole(int single, int n);

// The computer team's choice: the ball nearest the pin, a ball in the hole
// first; a ball that cannot be played (distance negative) never.
int ChooseTeamBall(const std::vector<double>& distance, const std::vector<bool>& holed);

}  // namespace golfsim::play
