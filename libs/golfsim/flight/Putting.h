// Putts: the ball rolls on the green, slowed by the green's speed (stimp)
// and pulled by its slope, and drops when it crosses the cup slowly enough.
#pragma once

#include "libs/golfsim/flight/BallFlight.h"

namespace golfsim::flight {

struct PuttConfig {
    double stimp = 10;          // feet
    int roughLength = 2;        // 1 short .. 3 long, for a putt run off into the rough
    double captureSpeed = kCaptureSpeed;
    double dt = 0.001;          // s
    double farStep = 0.02;      // s, the longest step well away from the cup (dt .. 0.05)
    int maxSteps = 60000;
    int trailEvery = 10;
};

enum class PuttFinish {
    Holed,
    Rest,
    Water,
    OutOfBounds,
    StepLimit,
};

struct PuttResult {
    bool ok = false;
    std::string error;
    PuttFinish finish = PuttFinish::Rest;
    bool lippedOut = false;  // crossed the cup too fast at least once
    Vec3 rest;               // inches; the cup's centre when holed
    uint32_t restLie = 0;
    double distance = 0;     // path length rolled, inches
    std::vector<Vec3> trail; // inches
};

// Rolls a putt from start (inches) at speed (m/s) towards directionDeg
// (from +z, positive to +x). The ball is captured when it crosses the cup
// at offset b from its centre no faster than captureSpeed * sqrt(1 - (b/R)^2)
// (PassCup).
PuttResult Putt(const Vec3& start, double speedMps, double directionDeg, const Cup& cup, const Ground& ground,
                const PuttConfig& config = {});

}  // namespace golfsim::flight
