// What the golfer (GolferProfile, Shot.h) and the ball's lie do to a shot:
// a career golfer's attributes and equipment as shares and grades, his own
// errors on a meter swing, and what the lie costs the launch.
#pragma once

#include <cstdint>

#include "engine/Caddy.h"

#include "libs/golfsim/play/Shot.h"

class CareerPlayer;

namespace golfsim::play {

// Career attributes run 0 to 125 (a master's ceiling).
constexpr int kMaxAttribute = 125;

// Power (a share of distance, 1 = tour player) of a career golfer's power
// attribute: a starting golfer (0) drives like an average club golfer,
// about 220 yards, a full one (125) like a tour player.
double PowerOfAttribute(int value);
// An attribute as a share, 0 .. 1.
double ShareOfAttribute(int value);

// The owned flags of a career golfer's equipment (CareerPlayer's).
constexpr uint32_t kOwnsSeniorShaft = 512, kOwnsStiffShaft = 1024, kOwnsPerimeterHead = 2048,
                   kOwnsForgedHead = 4096, kOwnsSolidCoreBall = 8192, kOwnsBalataBall = 16384;

// A career golfer: power, accuracy, recovery, distance control and putting
// as the career record holds them (0..125), the grades his file holds and
// the equipment he owns; a grade he does not own plays as the free one.
GolferProfile CareerProfile(const int32_t attributes[5], int shaft, int head, int ball, uint32_t ownedFlags);

// The same of a career golfer's record and player file, each share at the
// swing record's precision (a peer launches with what the record holds).
GolferProfile CareerProfileOf(const CareerPlayer& golfer);

// What the golfer's caddie keeps of him for the club distances.
CaddyGolfer CaddyGolferOf(const GolferProfile& g);

// ---- the golfer's own errors on a meter swing ----
// The factor on the meter's direction error (1 = tour player).
double DirectionErrorScale(const GolferProfile& g);
// The slice when the accuracy marker ran out with no click (degrees).
double MissedClickErrorDeg(const GolferProfile& g);
// The spread (one standard deviation) of a swing's power around the power
// clicked (a share of a full swing), as a share of it: a part swing's
// spreads more.
double DistanceScatter(const GolferProfile& g, double power);
// The spread of a putt's speed around the speed clicked, as a share of it;
// the factor on the meter's line error, and the spread of the line (degrees).
double PuttSpeedScatter(const GolferProfile& g);
double PuttLineScale(const GolferProfile& g);
double PuttLineScatterDeg(const GolferProfile& g);
// Applies them to the meter's swing, drawing from the shot's own stream.
// missedClick: the accuracy marker ran out. A tour player's swing (every
// share 1, no equipment) comes back unchanged.
void ApplyGolfer(SwingResult* swing, const GolferProfile& g, bool missedClick, Rng& rng);

// ---- the launch ----
// Where the ball is struck from: the lie's bits, the round's rough length
// (1 short .. 3 long), whether it is within 40 yards of the pin (a
// greenside bunker) and how the ball sits in rough (0 down .. 1 up).
struct LieSetting {
    uint32_t lie = 0;
    int roughLength = 2;
    bool nearGreen = false;
    double sit = 0.5;
    Vec3 normal{0, 1, 0};  // the ground's at the ball
};
// How the ball sits at a point of the course: the same for every program
// and every replay of the round, 0 .. 1.
double SitAt(double xInches, double zInches);

// The setting of a ball with this lie at a point, the pin there and the
// round's rough length; of the ball a shot context sees.
LieSetting LieAt(uint32_t lie, const Vec3& ball, const Vec3& pin, int roughLength);
// The same with the ground's normal at the ball (upright where the ground
// has none there).
LieSetting LieAt(uint32_t lie, const Vec3& ball, const Vec3& pin, int roughLength, const flight::Ground* ground);
LieSetting LieOf(const ShotContext& context);

// What the lie leaves of the launch: factors on ball speed and spin, and
// degrees added to the launch angle. The golfer's recovery wins part of the
// cost back.
struct LieEffect {
    double speed = 1;
    double spin = 1;
    double launchDeg = 0;
};
LieEffect LieEffectFor(int club, const LieSetting& lie, double recovery);

// How much of a slope's effect on the shot the golfer's stance and swing
// take out, 0 .. 1: up (uphill and downhill) and side (the ball above or
// below the feet). A tour player takes out about half; recovery gives it.
void UpAndSideHillReduction(const GolferProfile& g, double* up, double* side);

// What the slope at the ball does to a shot struck along aimDeg: an uphill
// lie adds loft (higher, more spin, less speed: shorter), a downhill one
// takes it off (lower); a ball above the feet is pulled, one below them
// pushed, the more the more lofted the club (the tilted face points the
// loft off the line). Degrees added to the launch angle and the direction.
struct SlopeEffect {
    double speed = 1;
    double spin = 1;
    double launchDeg = 0;
    double directionDeg = 0;
};
SlopeEffect SlopeEffectFor(int club, const Vec3& normal, double aimDeg, const GolferProfile& g);

// What the equipment does to the launch: factors on ball speed and spin.
struct GearEffect {
    double speed = 1;
    double spin = 1;
};
GearEffect GearEffectFor(int club, const GolferProfile& g);

}  // namespace golfsim::play
