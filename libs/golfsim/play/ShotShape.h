// The shot setup turned into the flight: the shot type's launch (punch low,
// flop high, bump and run low and rolling, sand soft), the HUD's setup
// values, and the hand the golfer swings with.
#pragma once

#include "engine/SwingInfo.h"
#include "libs/golfsim/flight/BallFlight.h"
#include "libs/golfsim/play/Shot.h"

namespace golfsim::play {

// The setup kinds the engine reads (GolfShotC's values).
enum SetupKind {
    kSetupFace = 0,     // open (+) or shut (-): curves shaping shots, lofts the others
    kSetupStance = 1,   // open stance: a little more height
    kSetupSand = 4,     // share of a sand shot's strength, 0..1
    kSetupSpin = 5,     // spin factor, 0.98 plain
    kSetupPower = 6,    // distance factor, 1 plain (1.08 power tee)
};

// Degrees the spin axis tilts per unit of face on a shaping shot.
constexpr double kCurveDegPerFace = 60.0;
constexpr double kMaxCurveDeg = 45.0;

// The setup a shot type plays with when the HUD gave none (its slider in
// the middle); an unknown type plays as a normal shot.
ShotSetup DefaultSetup(int shotType, bool leftHanded = false);

// Shapes a full swing's launch: the shot type's launch, spin and speed
// factors, then the setup values (the type's own when hasValues is false).
// The face curves the power, normal and high-spin shots (a fade for an
// open face, mirrored for a left-hander) and lofts bump and run, chip, punch
// and flop. The putter's launch is left alone. The launch stays in the
// flight's ranges.
void ShapeLaunch(const ShotSetup& setup, int club, flight::Launch* launch);

// The swing record carries the setup to the peers (in its data block).
void StoreSetup(SWINGINFO_MSG* record, const ShotSetup& setup);
// False when the record holds no setup; values that are not numbers read as
// the type's own, a type out of range as a normal shot.
bool ReadSetup(const SWINGINFO_MSG& record, ShotSetup* setup);

// The ball tracer (the window's tracer option): while on, the last shot's
// whole flight stays drawn in the course view until the next one.
void SetTracer(bool on);
bool Tracer();

}  // namespace golfsim::play
