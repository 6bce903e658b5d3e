// Replays: the shots a game keeps (each golfer's flights of the round), the
// playback of one kept shot over the clock, and the kept shot's record in a
// replay file. Lengths in inches, times in milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "libs/golfsim/play/Shot.h"
#include "platform/win_types.h"

class CGameSettings;

namespace golfsim::play {

// One shot as it was played: where it was struck, where it came to rest,
// and its flight (trail points kStepMs apart, the last one at rest).
struct KeptShot {
    static constexpr DWORD kStepMs = 10;
    int hole = 0;
    int club = 0;
    float aim = 0;      // radians from +z towards +x
    Vec3 from;
    Vec3 to;
    uint32_t toLie = 0;
    std::vector<Vec3> trail;

    DWORD FlightMs() const { return static_cast<DWORD>(trail.size()) * kStepMs; }
};

// Each golfer's latest shots, oldest first; older ones are let go beyond
// kPerGolfer.
class ReplayStore {
public:
    static constexpr size_t kPerGolfer = 24;

    // A shot without a flight (a missed ball) is not kept; false then.
    bool Keep(int golfer, KeptShot shot);
    // The golfer's latest kept shot; null when it has none.
    const KeptShot* Last(int golfer) const;
    int Count(int golfer) const;
    void Clear() { shots_.clear(); }

private:
    std::vector<std::deque<KeptShot>> shots_;
};

// A kept shot played back from a start time: the ball along the trail,
// then at rest at its end.
class ReplayPlayback {
public:
    // False for a shot without a flight; nothing changes then.
    bool Start(const KeptShot& shot, DWORD now);
    // Started and not yet finished.
    bool Active() const { return active_; }
    // The ball is still on its way at the clock time.
    bool Flying(DWORD now) const;
    Vec3 BallAt(DWORD now) const;
    // Trail points already flown at the clock time (at least one).
    size_t PointsShown(DWORD now) const;
    const KeptShot& Shot() const { return shot_; }
    void Finish() { active_ = false; }

private:
    KeptShot shot_;
    DWORD start_ = 0;
    bool active_ = false;
};

// The kept shot inside a replay file: a section of its own. Encode gives
// the section's payload; Decode reads one, refusing anything out of place
// (a length or count that does not fit, a number that is not finite).
namespace replayfile {
constexpr uint32_t kMaxTrailPoints = 60000;  // ten minutes of flight
std::vector<uint8_t> Encode(int replayPlayer, const KeptShot& shot);
bool Decode(const uint8_t* data, size_t size, int* replayPlayer, KeptShot* shot);
// The section in a settings file's bytes ("SHOT"): AddSection appends it and
// counts it in the file's header (false for bytes that are not a settings
// file); FindSection reads the first one (false when there is none, or the
// file's sections or the shot are out of place).
bool AddSection(std::vector<uint8_t>* file, int replayPlayer, const KeptShot& shot);
bool FindSection(const std::vector<uint8_t>& file, int* replayPlayer, KeptShot* shot);
}  // namespace replayfile

struct ShotRecord;

// The shots worth an automatic replay (GameReplay.cpp): holed from off the
// green, or a putt holed from kMemorablePutt inches (30 feet) or more, with
// no penalty.
constexpr double kMemorablePutt = 30.0 * 12.0;
bool IsMemorableShot(const ShotRecord& shot);

// Replay files of the engine's settings (GameReplay.cpp). The shot a replay
// file keeps: the replay golfer's latest shot in the watched game.
bool ReplayShotToSave(const CGameSettings& settings, int* replayPlayer, KeptShot* shot);
// A replay file was read into settings: it becomes a loaded replay of its
// golfer, and when the settings are the engine's own, its game takes the
// shot (SetupReplayShot). A file without a shot leaves the engine's own
// settings without one.
void TakeReplayShot(CGameSettings& settings, const std::vector<uint8_t>& file);
// The shot of the replay file last read into the engine's settings; null
// when there is none.
const KeptShot* LoadedReplayShot(int* replayPlayer);

}  // namespace golfsim::play
