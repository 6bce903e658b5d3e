// The shots kept for replays, their playback and their record in replay files.
#include "libs/golfsim/play/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "libs/golfsim/ByteRecord.h"

namespace golfsim::play {

bool ReplayStore::Keep(int golfer, KeptShot shot) {
    if (golfer < 0 || shot.trail.empty()) return false;
    if (shots_.size() <= static_cast<size_t>(golfer)) shots_.resize(static_cast<size_t>(golfer) + 1);
    std::deque<KeptShot>& kept = shots_[static_cast<size_t>(golfer)];
    kept.push_back(std::move(shot));
    while (kept.size() > kPerGolfer) kept.pop_front();
    return true;
}

const KeptShot* ReplayStore::Last(int golfer) const {
    if (golfer < 0 || static_cast<size_t>(golfer) >= shots_.size()) return nullptr;
    const std::deque<KeptShot>& kept = shots_[static_cast<size_t>(golfer)];
    return kept.empty() ? nullptr : &kept.back();
}

int ReplayStore::Count(int golfer) const {
    if (golfer < 0 || static_cast<size_t>(golfer) >= shots_.size()) return 0;
    return static_cast<int>(shots_[static_cast<size_t>(golfer)].size());
}

bool ReplayPlayback::Start(const KeptShot& shot, DWORD now) {
    if (shot.trail.empty()) return false;
    shot_ = shot;
    start_ = now;
    active_ = true;
    return true;
}

bool ReplayPlayback::Flying(DWORD now) const { return active_ && now - start_ < shot_.FlightMs(); }

size_t ReplayPlayback::PointsShown(DWORD now) const {
    if (shot_.trail.empty()) return 0;
    const DWORD elapsed = now - start_;
    return std::min<size_t>(elapsed / KeptShot::kStepMs + 1, shot_.trail.size());
}

Vec3 ReplayPlayback::BallAt(DWORD now) const {
    if (shot_.trail.empty()) return shot_.to;
    return shot_.trail[PointsShown(now) - 1];
}

namespace replayfile {
namespace {

constexpr uint16_t kVersion = 1;
// Version, golfer, hole, club, aim, from, to, lie, point count.
constexpr size_t kFixedSize = 2 + 4 + 4 + 4 + 4 + 12 + 12 + 4 + 4;
constexpr size_t kPointSize = 12;
// A course is a few miles across at most; anything farther is not a shot.
constexpr float kReach = 1.0e7f;

void F32(ByteWriter& w, double v) {
    const float f = static_cast<float>(v);
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    w.U32(bits);
}

bool F32(ByteReader& r, float* out) {
    const uint32_t bits = r.U32();
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    if (!r.Good() || !std::isfinite(f) || std::fabs(f) > kReach) return false;
    *out = f;
    return true;
}

void Point(ByteWriter& w, const Vec3& p) {
    F32(w, p.x);
    F32(w, p.y);
    F32(w, p.z);
}

bool Point(ByteReader& r, Vec3* p) {
    float x = 0, y = 0, z = 0;
    if (!F32(r, &x) || !F32(r, &y) || !F32(r, &z)) return false;
    *p = Vec3{x, y, z};
    return true;
}

}  // namespace

std::vector<uint8_t> Encode(int replayPlayer, const KeptShot& shot) {
    ByteWriter w;
    const size_t points = std::min<size_t>(shot.trail.size(), kMaxTrailPoints);
    w.U16(kVersion);
    w.U32(static_cast<uint32_t>(replayPlayer));
    w.U32(static_cast<uint32_t>(shot.hole));
    w.U32(static_cast<uint32_t>(shot.club));
    F32(w, shot.aim);
    Point(w, shot.from);
    Point(w, shot.to);
    w.U32(shot.toLie);
    w.U32(static_cast<uint32_t>(points));
    for (size_t i = 0; i < points; ++i) Point(w, shot.trail[i]);
    return w.bytes;
}

bool Decode(const uint8_t* data, size_t size, int* replayPlayer, KeptShot* shot) {
    if (!data || !replayPlayer || !shot || size < kFixedSize) return false;
    ByteReader r(data, size);
    if (r.U16() != kVersion) return false;
    KeptShot s;
    const auto player = static_cast<int32_t>(r.U32());
    s.hole = static_cast<int32_t>(r.U32());
    s.club = static_cast<int32_t>(r.U32());
    // A golfer of a pairing, a hole of four rounds, a club of the bag.
    if (player < 0 || player > 63 || s.hole < 1 || s.hole > 72 || s.club < 0 || s.club > 44) return false;
    if (!F32(r, &s.aim) || !Point(r, &s.from) || !Point(r, &s.to)) return false;
    s.toLie = r.U32();
    const uint32_t points = r.U32();
    if (!r.Good() || points == 0 || points > kMaxTrailPoints) return false;
    if (r.Left() != static_cast<size_t>(points) * kPointSize) return false;
    s.trail.resize(points);
    for (Vec3& p : s.trail)
        if (!Point(r, &p)) return false;
    if (!r.Ok()) return false;
    *replayPlayer = player;
    *shot = std::move(s);
    return true;
}

namespace {

constexpr uint32_t kSettingsMagic = 0x53474F56;  // "VOGS"
constexpr uint32_t kShotTag = 0x544F4853;        // "SHOT"
constexpr size_t kFileHeader = 8;                // magic, version, section count
constexpr size_t kCountAt = 6;

}  // namespace

bool AddSection(std::vector<uint8_t>* file, int replayPlayer, const KeptShot& shot) {
    if (!file || file->size() < kFileHeader) return false;
    ByteReader head(*file);
    if (head.U32() != kSettingsMagic) return false;
    head.U16();
    const uint16_t count = head.U16();
    if (count == 0xFFFF || shot.trail.empty()) return false;
    ByteWriter w;
    w.bytes = std::move(*file);
    const size_t at = w.BeginSection(kShotTag);
    const std::vector<uint8_t> payload = Encode(replayPlayer, shot);
    w.Bytes(payload.data(), payload.size());
    w.EndSection(at);
    *file = std::move(w.bytes);
    (*file)[kCountAt] = static_cast<uint8_t>((count + 1) & 0xFF);
    (*file)[kCountAt + 1] = static_cast<uint8_t>((count + 1) >> 8);
    return true;
}

bool FindSection(const std::vector<uint8_t>& file, int* replayPlayer, KeptShot* shot) {
    ByteReader r(file);
    if (!r.Has(kFileHeader) || r.U32() != kSettingsMagic) return false;
    r.U16();
    const uint16_t count = r.U16();
    for (uint16_t i = 0; i < count; ++i) {
        const uint32_t tag = r.U32();
        const uint32_t len = r.U32();
        if (!r.Good() || !r.Has(len)) return false;
        if (tag == kShotTag) {
            const size_t at = file.size() - r.Left();
            return Decode(file.data() + at, len, replayPlayer, shot);
        }
        r.Skip(len);
    }
    return false;
}

}  // namespace replayfile

}  // namespace golfsim::play
