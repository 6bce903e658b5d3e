// What a golfer knows before a shot, the shot chosen and the swing as hit.
// Shared by the round, the computer golfers and the swing meter.
// Lengths in inches, x right, y up, z down the hole line; directions in
// degrees from +z, positive towards +x.
#pragma once

#include <cstdint>

#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/SplitMix.h"

namespace golfsim::play {

using flight::Vec3;

// What the golfer brings to a shot. Shares run from 0 (a starting career
// golfer) to 1 (a tour player, the default); power is a share of distance
// (1 = tour player, as the computer golfers' power attribute). The grades
// are the equipment's values as the player file holds them: shaft 0 senior,
// 1 regular, 2 stiff; head 0 standard, 1 perimeter weighted, 2 forged; ball 0
// two-piece, 1 solid core, 2 balata. Only a career golfer's grades act
// (equipment = false leaves every grade as the regular set's).
struct GolferProfile {
    double power = 1;
    double accuracy = 1;
    double distanceControl = 1;
    double recovery = 1;
    double putting = 1;
    bool equipment = false;
    int shaft = 1;
    int head = 0;
    int ball = 0;
};

struct ShotContext {
    const coursestore::HoleDef* hole = nullptr;  // the hole being played
    const flight::Ground* ground = nullptr;      // its ground
    Vec3 ball;                                   // where the ball lies
    uint32_t lie = 0;                            // LIE_* bits at the ball
    Vec3 pin;                                    // the cup's centre
    Vec3 windMph;                                // x and z used
    double stimp = 10;                           // green speed, feet
    uint32_t bag = 0;                            // bit per club index 0..20
    double powerAttr = 1;                        // golfer's power, 1 = tour player
    GolferProfile golfer;                        // the golfer (powerAttr is its power)
    int roughLength = 2;                         // 1 short .. 3 long
    int greenCondition = 3;                      // 1 very soft .. 5 very firm
    int strokes = 0;                             // taken on this hole so far
    // The round so far: strokes and par of the holes the golfer holed out.
    int roundStrokes = 0;
    int roundPar = 0;
    // The hole's ground sampled for planning, shared by the round's golfers;
    // null: a planner samples its own.
    const flight::Ground* planningGround = nullptr;
};

// A chosen shot: club, aim and strength. Putts give their start speed.
struct ShotPlan {
    int club = 0;               // 0..20, 20 the putter
    double aimDeg = 0;          // world direction of the aim
    double power = 1;           // share of a full swing (not for putts)
    double puttSpeedMps = 0;    // putter only
};

// How the golfer set up for the shot: the shot type (ShotTypeE), the HUD's
// setup values by kind (GolfShotC), and the hand it swings with.
// ShapeLaunch (ShotShape.h) turns it into the launch.
struct ShotSetup {
    int shotType = 1;          // SHOT_NORMAL
    bool hasValues = false;    // false: the shot type's own values
    float values[7] = {};
    bool leftHanded = false;
};

// The swing as hit: the plan with the golfer's errors applied.
struct SwingResult {
    ShotPlan plan;
    double power = 1;           // the power actually hit
    double errorDeg = 0;        // direction error, positive to the right
    double puttSpeedMps = 0;    // the putt speed actually hit
    bool missed = false;        // the club missed the ball (a whiff)
    ShotSetup setup;            // the default plays a plain shot
};

// Small deterministic random source (xorshift); a seed replays a round.
class Rng {
public:
    // The seed is mixed first: from a small seed the generator's first
    // outputs would be tiny (a mishit on every game's first shot).
    explicit Rng(uint64_t seed = 1) : state_(Mix(seed)) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // 0 <= x < 1
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Standard normal (Box-Muller, one value per call).
    double Normal();
    // 0 .. n - 1; 0 when n <= 0.
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(n)) : 0; }

private:
    static uint64_t Mix(uint64_t seed) {
        const uint64_t z = SplitMix64(seed);
        return z ? z : 0x9E3779B97F4A7C15ull;  // xorshift never leaves 0
    }
    uint64_t state_;
};

// The seed of one shot's own random stream: the round's seed, the golfer,
// the hole and the golfer's shots so far, so a round replays from its seed
// and a draw for one golfer never moves another's.
inline uint64_t ShotSeed(uint64_t roundSeed, int golfer, int hole, int shot) {
    uint64_t s = roundSeed;
    s = SplitMix64(s) ^ static_cast<uint64_t>(static_cast<uint32_t>(golfer));
    s = SplitMix64(s) ^ static_cast<uint64_t>(static_cast<uint32_t>(hole));
    s = SplitMix64(s) ^ static_cast<uint64_t>(static_cast<uint32_t>(shot));
    return SplitMix64(s);
}

// Chooses and hits a golfer's shot: the computer golfer, or a scripted one
// in tests.
class Decider {
public:
    virtual ~Decider() = default;
    virtual SwingResult Decide(const ShotContext& context, Rng& rng) = 0;
};

}  // namespace golfsim::play
