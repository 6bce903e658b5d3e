// What a golfer's figure plays over time: the named motions of the golfer
// scripts and menus mapped onto the figure's motions, the swing played by
// the body updates, and the choice of motion for a golfer in a round.
#pragma once

#include <cstdint>
#include <string>

#include "libs/golfsim/view/CourseView.h"

namespace golfsim::view {

// ---- named motions ----

// The figure's motion for a motion name of the golfer scripts or the menus
// ("IdleLookAround", "AddressWaggle", "Menu Stance" ...); None for a name
// it does not know.
GolferMotion MotionNamed(const std::string& name);
// Motion numbers handed to BodyMotion: numbers from kMotionCatalogue on
// are motions by name (MotionNumberNamed); smaller ones are responses of
// the loaded golfer scripts.
constexpr int kMotionCatalogue = 1000;
// The number of a named motion; -1 for a name it does not know. A name may
// carry a folder prefix ("(null)\\Menu Stance").
int MotionNumberNamed(const char* name);
// The figure's motion a BodyMotion number plays (None when no script or
// catalogue entry answers for it).
GolferMotion MotionOfNumber(int number);

// ---- the swing a body update plays ----

// A swing played on its own (not in step with a meter): the backswing, the
// downswing to impact, the follow-through, then the finish held.
constexpr float kBackswingSeconds = 0.9f;
constexpr float kDownswingSeconds = 0.25f;
constexpr float kThroughSeconds = 0.5f;
constexpr float kFinishHoldSeconds = 0.6f;
constexpr float kSwingSeconds = kBackswingSeconds + kDownswingSeconds + kThroughSeconds + kFinishHoldSeconds;
// The swing (Golfer::swing) t seconds into it; impact exactly at
// kBackswingSeconds + kDownswingSeconds.
float SwingAtSeconds(float t);
// The follow-through once the ball has left: impact at 0 ms, the finish
// after kThroughSeconds, held after that.
float FollowThrough(float secondsSinceLaunch);

// ---- the figure of a golfer in a round ----

// Where the golfer is in its turn, as the figure sees it.
struct FigureState {
    bool walking = false;
    float walkSeconds = 0.0f;     // into the walk
    bool meterRunning = false;    // the swing meter runs: swing follows it
    float meterSwing = 0.0f;
    bool inFlight = false;        // its ball flies
    float sinceLaunch = 0.0f;     // seconds since the ball left the club
    bool atRest = false;          // its shot is over, the turn not yet
    float sinceRest = 0.0f;
    bool goodShot = true;         // how the shot went
    bool addressing = false;      // at its ball, its go
    float sinceAddress = 0.0f;
    // An idle or waiting motion asked by the scripts (None: none), and how
    // long ago it started.
    GolferMotion asked = GolferMotion::None;
    float sinceAsked = 0.0f;
};

struct FigureChoice {
    GolferPose pose = GolferPose::Standing;
    float swing = kSwingAddress;
    GolferMotion motion = GolferMotion::None;
    float motionTime = 0.0f;
};

// A reaction plays this long after the ball comes to rest.
constexpr float kReactionDelaySeconds = 0.3f;

// The pose and motion of a golfer in a round, in order: following the
// meter; the follow-through then the finish while its ball flies; a
// reaction to the shot once the ball is at rest; walking; at address with
// a waggle when it arrives (and a script's address motion after); an idle
// or waiting motion the scripts asked for while it lasts; standing.
FigureChoice ChooseFigure(const FigureState& s);

// The body state (GolferBodyState) a choice stands for, and whether its
// motion has ended.
int BodyStateOf(const FigureChoice& c, bool* motionDone);

}  // namespace golfsim::view
