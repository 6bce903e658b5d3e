// Replay files: the settings file with the kept shot's section, read by
// CGameSettings::LoadFromFile, and the shot record read on its own.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/GameSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "libs/golfsim/play/Replay.h"

namespace {

golfsim::play::KeptShot MadeShot(int hole, int points) {
    golfsim::play::KeptShot s;
    s.hole = hole;
    s.club = 2;
    s.aim = 0.1f;
    s.from = {10, 0, 2952};
    for (int i = 0; i < points; ++i) s.trail.push_back({-1.5 * i, 40.0 * std::sin(i / 30.0), 2952 + 36.0 * i});
    s.to = s.trail.back();
    s.toLie = 1;
    return s;
}

bool Sound(const golfsim::play::KeptShot& s) {
    auto finite = [](const golfsim::play::Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (s.trail.empty() || s.trail.size() > golfsim::play::replayfile::kMaxTrailPoints) return false;
    if (!finite(s.from) || !finite(s.to) || !std::isfinite(s.aim)) return false;
    for (const auto& p : s.trail)
        if (!finite(p)) return false;
    return true;
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    const std::string path = fuzz::TempPath("seed.rpl");
    CGameSettings defaults;
    defaults.LoadDefaultSettings();
    if (!defaults.SaveToFile(path.c_str(), false)) return;
    const std::vector<uint8_t> plain = fuzz::ReadFile(path);
    for (int points : {1, 40, 700}) {
        std::vector<uint8_t> file = plain;
        if (golfsim::play::replayfile::AddSection(&file, points % 3, MadeShot(1 + points % 18, points)))
            seeds.Add("replay-" + std::to_string(points), file);
    }
    seeds.Add("shot-record", golfsim::play::replayfile::Encode(1, MadeShot(4, 25)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::TempPath("input.rpl");
    fuzz::WriteFile(path, data, size);
    CGameSettings settings;
    if (settings.LoadFromFile(path.c_str(), false)) {
        const std::vector<uint8_t> file(data, data + size);
        int player = -1;
        golfsim::play::KeptShot shot;
        const bool found = golfsim::play::replayfile::FindSection(file, &player, &shot);
        // A replay is loaded exactly when the file holds a sound shot.
        if (found != settings.IsLoadedReplay()) std::abort();
        if (found && (!Sound(shot) || player < 0 || settings.GetReplayPlayerID() != player)) std::abort();
    }
    // The record on its own: what reads is sound and writes back the same.
    int player = -1;
    golfsim::play::KeptShot shot;
    if (golfsim::play::replayfile::Decode(data, size, &player, &shot)) {
        if (!Sound(shot)) std::abort();
        const std::vector<uint8_t> again = golfsim::play::replayfile::Encode(player, shot);
        if (again.size() != size) std::abort();
        int player2 = -1;
        golfsim::play::KeptShot back;
        if (!golfsim::play::replayfile::Decode(again.data(), again.size(), &player2, &back)) std::abort();
        if (player2 != player || back.trail.size() != shot.trail.size()) std::abort();
    }
    return 0;
}
