// A game's round as it stood when the game was saved: the finished holes,
// the hole being played with each ball where it lay, the strokes, putts and
// penalties so far and whose turn it is. Saved games and the backup of the
// running game keep one per pairing in their "HOLE" section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/golfsim/play/Round.h"

class CGameSettings;

namespace golfsim::play {

struct SavedGolfer {
    std::string name;
    Vec3 ball;
    uint32_t lie = 0;
    HoleScore current;             // the hole being played
    std::vector<HoleScore> holes;  // finished holes, in order
    int shots = 0;
    bool suspended = false;
    bool eliminated = false;
    bool holeDone = false;
    bool playedStroke = false;
    int mulligansLeft = -1;  // 0..255 (255: no limit); -1: not kept (an older record)
};

struct SavedRound {
    int pairing = 0;
    int hole = 0;              // the hole being played, or the next one to start
    bool holePlaying = false;  // false: between holes (or the round is over)
    bool endOfRound = false;
    int extraHoles = 0;
    int playsAgain = -1;       // the golfer who missed the ball and plays again
    std::vector<int> order;    // honours of the hole
    std::vector<int> choiceOpen;  // teams whose ball is to be chosen
    std::vector<int> designated;  // per team: the member to play, -1 all
    std::vector<SavedGolfer> golfers;
    // Skins: carried over, won per golfer; the game extended by a hole.
    int carried = 0;
    bool lastCarry = false;
    bool extended = false;
    std::vector<int> skins;
};

// Limits a saved round is held to on reading.
constexpr size_t kMaxSavedRounds = 64;    // pairings
constexpr size_t kMaxSavedGolfers = 64;   // golfers of one game
constexpr size_t kMaxSavedHoles = 80;     // finished holes of one golfer
constexpr size_t kMaxSavedTeams = 64;
constexpr size_t kMaxSavedName = 63;
constexpr int kMaxSavedHoleNumber = 72;
constexpr int kMaxSavedStrokes = 999;
constexpr double kMaxSavedCoordinate = 1.0e7;  // inches: far beyond any course

std::vector<uint8_t> EncodeRounds(const std::vector<SavedRound>& rounds);
// False, with out untouched, for bytes that are not a whole, sound record.
bool DecodeRounds(const uint8_t* data, size_t size, std::vector<SavedRound>* out);

// A loaded game's golfers: those of the round the settings hold become the
// game's, in the round's order, each in its pairing, and the others go back
// to the offered golfers. Only when every one of them is offered or already
// in the game; false, changing nothing, otherwise (or without a round).
bool SelectRoundGolfers(CGameSettings& settings);

// The first golfer of the round the settings hold that is neither chosen
// nor offered (the round cannot start without it); empty when there is none.
std::string MissingRoundGolfer(CGameSettings& settings);

// A saved game the engine keeps for itself (a round left halfway) read into
// settings as CGameSettings::LoadFromFile reads it; one that is there but
// damaged is named and set aside, so that it is not dropped unseen.
bool LoadKeptGame(CGameSettings& settings, const char* path);

// The rounds of the running kernel's live games (none over or ended),
// encoded; empty when there are none. games tells whether the kernel has
// games at all (a session is under way).
std::vector<uint8_t> CaptureRunningRounds(bool* games);

}  // namespace golfsim::play
