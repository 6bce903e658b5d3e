// Career trophies: what each pays, and how they are kept in the career
// golfer's player file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CareerPlayer;
class CGameSettings;
class TBFile;

namespace golfsim::career {

// The prize trophy k pays when it is won (0 outside 0..18).
int TrophyPrize(int k);

// The trophy prizes after the career record (player files of version 2 on):
// nineteen int32, none negative.
bool WriteTrophies(TBFile& f, const int32_t (&prizes)[19]);
bool ReadTrophies(TBFile& f, int32_t (&prizes)[19]);

// What a shot did, as the trophies see it.
struct TrophyShot {
    int hole = 0;             // of the game, 1-based (19 on is a later round)
    int par = 0;
    int strokes = 0;          // the hole's strokes after the shot, penalties included
    bool played = false;      // struck and at rest or holed (not missed, no penalty)
    bool teeShot = false;
    bool putt = false;        // the putter, from the green
    bool fromGreen = false;
    bool struckIn = false;    // the shot itself went in
    bool restsOnGreen = false;
    bool finalHole = false;   // the round's last hole
    double yards = 0;         // start to rest
    double fromPinFeet = 0;   // from the pin when struck
    // The hole is over for the golfer after the shot.
    bool holed = false;       // in the cup (by the shot or a gimme after it)
    bool pickedUp = false;
};

// One golfer's trophies as a game is played: the shot trophies, the first
// scores, and the runs and counts of birdies and eagles. Counts start again
// with each round of 18 holes; runs go on across rounds of one game.
class TrophyWatch {
public:
    // The trophies the shot earns (whether or not already held), in order.
    std::vector<int> AfterShot(const TrophyShot& s);

private:
    int round_ = -1;
    int lastHole_ = 0;  // a hole finished again (a retaken shot) counts once
    int birdies_ = 0;
    int eagles_ = 0;
    int birdieRun_ = 0;
    int eagleRun_ = 0;
};

// Trophies won by a single shot keep a replay of it.
bool TrophyHasReplay(int k);
// The text naming trophy k's replay (31510..31528).
unsigned TrophyReplayNameId(int k);
// "Data\Career\<golfer>\<replay name>.rpl"; empty unless both names are
// one path component.
std::string TrophyReplayPath(const char* golfer, int k);

// Awards the trophies to the golfer; those newly won are paid and, for a
// shot trophy, the game is kept as its replay. Sets the golfer's
// won-trophy-last-shot flag. Answers the newly won trophies.
std::vector<int> AwardTrophies(CareerPlayer* golfer, const std::vector<int>& trophies, CGameSettings* game);

}  // namespace golfsim::career
