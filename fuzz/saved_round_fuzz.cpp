// The round record of a saved game (the settings file's "HOLE" section):
// DecodeRounds, then what it read written again and read back the same.
#include <cmath>
#include <cstdlib>

#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/play/SavedRound.h"

using golfsim::play::SavedGolfer;
using golfsim::play::SavedRound;

void WriteSeeds(fuzz::Seeds& seeds) {
    SavedRound s;
    s.pairing = 0;
    s.hole = 2;
    s.holePlaying = true;
    s.order = {1, 0};
    s.skins = {0, 1};
    s.designated = {-1};
    for (const char* name : {"Alex", "Hartley"}) {
        SavedGolfer g;
        g.name = name;
        g.ball = {1200.0, 14.0, 9000.0};
        g.lie = 0x4;
        g.current.hole = 2;
        g.current.par = 4;
        g.current.strokes = 2;
        g.current.putts = 0;
        golfsim::play::HoleScore h;
        h.hole = 1;
        h.par = 4;
        h.strokes = 5;
        h.putts = 2;
        h.holed = true;
        h.driveInches = 9100;
        g.holes.push_back(h);
        g.shots = 7;
        g.mulligansLeft = g.name == "Alex" ? 1 : -1;  // kept for one golfer only
        s.golfers.push_back(g);
    }
    seeds.Add("one game", golfsim::play::EncodeRounds({s}));
    SavedRound between = s;
    between.pairing = 1;
    between.holePlaying = false;
    between.hole = 3;
    seeds.Add("two games", golfsim::play::EncodeRounds({s, between}));
    seeds.Add("none", golfsim::play::EncodeRounds({}));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<SavedRound> rounds;
    if (!golfsim::play::DecodeRounds(data, size, &rounds)) return 0;
    for (const SavedRound& r : rounds) {
        if (r.golfers.empty() || r.order.size() != r.golfers.size()) std::abort();
        if (r.hole < 1 || r.hole > golfsim::play::kMaxSavedHoleNumber) std::abort();
        for (const SavedGolfer& g : r.golfers) {
            if (g.name.empty() || !std::isfinite(g.ball.x) || !std::isfinite(g.ball.z)) std::abort();
            if (g.current.putts > g.current.strokes) std::abort();
        }
    }
    const std::vector<uint8_t> again = golfsim::play::EncodeRounds(rounds);
    std::vector<SavedRound> back;
    if (!golfsim::play::DecodeRounds(again.data(), again.size(), &back) || back.size() != rounds.size()) std::abort();
    if (golfsim::play::EncodeRounds(back) != again) std::abort();
    return 0;
}
