#include "libs/golfsim/career/CareerTrophies.h"

#include "engine/Player.h"
#include "engine/TBFile.h"

namespace golfsim::career {

namespace {

// By trophy index, in the trophy case's order.
constexpr int kPrizes[CareerPlayer::kTrophies] = {
    10000,  // 12 birdies in a round
    5000,   // 2 eagles in a row
    10000,  // 4 eagles in a round
    5000,   // 6 birdies in a row
    500,    // a 300-yard drive
    2000,   // a 350-yard drive
    10000,  // first hole in one
    5000,   // first albatross
    250,    // first birdie
    1000,   // first eagle
    100,    // first par
    2500,   // first event won
    2500,   // a round without a bogey
    1000,   // a par 4 driven
    1000,   // holed out from off the green on a final hole
    250,    // a 20-foot putt
    1000,   // a 50-foot putt
    25000,  // a round under 60
    1000,   // a round under par
};

}  // namespace

// PLACEHOLDER: only the three round awards (no bogey, under 60, under par)
// are earned, when a career round is settled; the shot and hole trophies
// (first par to first ace, drives, putts, streaks, the first win) are not
// yet recognised during play, and no trophy replay is written.
int TrophyPrize(int k) { return k >= 0 && k < CareerPlayer::kTrophies ? kPrizes[k] : 0; }

static_assert(CareerPlayer::kTrophies == 19);

bool WriteTrophies(TBFile& f, const int32_t (&prizes)[19]) {
    return f.Write(prizes, sizeof prizes) == static_cast<int>(sizeof prizes);
}

bool ReadTrophies(TBFile& f, int32_t (&prizes)[19]) {
    int32_t read[19];
    if (f.Length() - f.Tell() < static_cast<long>(sizeof read)) return false;
    if (f.Read(read, sizeof read) != static_cast<int>(sizeof read)) return false;
    for (int32_t v : read)
        if (v < 0) return false;
    for (int i = 0; i < 19; ++i) prizes[i] = read[i];
    return true;
}

}  // namespace golfsim::career

bool CareerPlayer::SetTrophy(int k, bool on) {
    if (k < 0 || k >= kTrophies) return false;
    if (!on) {
        trophyPrizes[k] = 0;
        return false;
    }
    if (trophyPrizes[k] != 0) return false;
    const int prize = golfsim::career::TrophyPrize(k);
    trophyPrizes[k] = prize;
    AddToWinnings(prize);
    return true;
}
