#include "libs/golfsim/career/CareerTrophies.h"

#include <algorithm>

#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/Player.h"
#include "engine/TBFile.h"
#include "engine/TextRes.h"
#include "libs/golfsim/play/PlayerFiles.h"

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

// The text naming each trophy's replay file, by trophy index.
constexpr unsigned kReplayNames[CareerPlayer::kTrophies] = {
    31520, 31523, 31521, 31522, 31514, 31524, 31513, 31512, 31511, 31519,
    31510, 31516, 31528, 31518, 31527, 31515, 31525, 31526, 31517,
};

// Won over a round or a run of holes: no single shot to replay.
constexpr bool kHasReplay[CareerPlayer::kTrophies] = {
    false, false, false, false, true, true, true, true, true, true,
    true,  false, false, true,  true, true, true, false, false,
};

enum Trophy {
    k12Birdies = 0, k2EaglesInRow = 1, k4Eagles = 2, k6BirdiesInRow = 3, kDrive300 = 4, kDrive350 = 5,
    kFirstAce = 6, kFirstAlbatross = 7, kFirstBirdie = 8, kFirstEagle = 9, kFirstPar = 10,
    kPar4Green = 13, kFinalBall = 14, kPutt20 = 15, kPutt50 = 16,
};

}  // namespace

int TrophyPrize(int k) { return k >= 0 && k < CareerPlayer::kTrophies ? kPrizes[k] : 0; }

static_assert(CareerPlayer::kTrophies == 19);

std::vector<int> TrophyWatch::AfterShot(const TrophyShot& s) {
    std::vector<int> won;
    if (s.played) {
        if (s.teeShot && s.par >= 4 && s.yards >= 300) won.push_back(kDrive300);
        if (s.teeShot && s.par >= 4 && s.yards >= 350) won.push_back(kDrive350);
        if (s.teeShot && s.par == 4 && (s.restsOnGreen || s.struckIn)) won.push_back(kPar4Green);
        if (s.struckIn && !s.fromGreen && s.finalHole) won.push_back(kFinalBall);
        if (s.struckIn && s.putt && s.fromPinFeet >= 20) won.push_back(kPutt20);
        if (s.struckIn && s.putt && s.fromPinFeet >= 50) won.push_back(kPutt50);
    }
    if ((s.holed || s.pickedUp) && s.hole != lastHole_) {
        lastHole_ = s.hole;
        const int round = s.hole >= 1 ? (s.hole - 1) / 18 : 0;
        if (round != round_) {
            round_ = round;
            birdies_ = eagles_ = 0;
        }
        const int toPar = s.strokes - s.par;
        const bool birdie = s.holed && toPar <= -1;
        const bool eagle = s.holed && toPar <= -2;
        birdieRun_ = birdie ? birdieRun_ + 1 : 0;
        eagleRun_ = eagle ? eagleRun_ + 1 : 0;
        birdies_ += birdie ? 1 : 0;
        eagles_ += eagle ? 1 : 0;
        // Earned by the hole that reaches the count.
        if (birdie && birdies_ == 12) won.push_back(k12Birdies);
        if (eagle && eagleRun_ == 2) won.push_back(k2EaglesInRow);
        if (eagle && eagles_ == 4) won.push_back(k4Eagles);
        if (birdie && birdieRun_ == 6) won.push_back(k6BirdiesInRow);
        if (s.holed && s.strokes == 1) won.push_back(kFirstAce);
        if (s.holed && toPar <= -3) won.push_back(kFirstAlbatross);
        if (s.holed && toPar == -1) won.push_back(kFirstBirdie);
        if (s.holed && toPar == -2) won.push_back(kFirstEagle);
        if (s.holed && toPar == 0) won.push_back(kFirstPar);
    }
    std::sort(won.begin(), won.end());
    return won;
}

bool TrophyHasReplay(int k) { return k >= 0 && k < CareerPlayer::kTrophies && kHasReplay[k]; }

unsigned TrophyReplayNameId(int k) { return k >= 0 && k < CareerPlayer::kTrophies ? kReplayNames[k] : 0; }

std::string TrophyReplayPath(const char* golfer, int k) {
    const unsigned id = TrophyReplayNameId(k);
    if (!id) return {};
    const CString name = GetString(id);
    if (!IsSafeFileName(golfer) || !IsSafeFileName(name)) return {};
    return std::string("Data\\Career\\") + golfer + "\\" + static_cast<const char*>(name) + ".rpl";
}

std::vector<int> AwardTrophies(CareerPlayer* golfer, const std::vector<int>& trophies, CGameSettings* game) {
    std::vector<int> newly;
    if (!golfer) return newly;
    for (int k : trophies) {
        if (!golfer->SetTrophy(k, true)) continue;
        newly.push_back(k);
        if (!game || !TrophyHasReplay(k)) continue;
        const std::string path = TrophyReplayPath(golfer->GetName(), k);
        if (path.empty() || !game->SaveReplayFile(path.c_str()))
            TypedDebugStrings::GetInstance()->Log(DEBUG_FILE, "The trophy replay \"%s\" could not be saved\n",
                                                   path.c_str());
    }
    golfer->WonTrophyLastShot(!newly.empty());
    return newly;
}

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
