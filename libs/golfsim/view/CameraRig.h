// The engine's camera model: where the eye is, where it looks (pan and pitch
// about the hole's heading), its lens, timed flights between views, the ten
// stored views and the keyboard-flight moves. Lengths are inches, angles
// radians, times milliseconds of the animation clock.
//
// Every view is laid out in the frame of the shot being viewed: origin at an
// anchor (the viewed ball, the pin or the landing area), +z along the heading
// from the ball to the pin, +y up, +x to the right. Pan 0 looks along the
// heading; pitch 0 is level, positive looks up. The model turns right with a
// growing pan, but every pan handed in or out (SetPan, CalculateParams, the
// stored records) and the orbit about y count positive to the left, as the
// camera's callers do: the editor's left pad adds to the pan, mouse look
// subtracts a move to the right.
//
// The stored view record (ViewSettings, 58 bytes) as this engine reads it:
//   0  lens: field of view = 30 + 36 x value degrees (value 0 .. 5/6)
//   4  pitch, 8 pan (radians, about the heading; pan positive to the left)
//   12 the view number the default was made for, 16 record version (1)
//   20 flight: 0 cuts to the view, 1..3 fly there, taking 1..3 times the base time
//   24 speed 0..300: base flight time = 250 + (300 - speed) x 5 ms
//   28 what the view looks at, 30 what its eye is placed from (ViewAnchor)
//   32 the eye in the frame of the anchor at 30
//   44 the point looked at in the frame of the anchor at 28, (0, 0, 0) mostly
//   56, 57 unused (0)
#pragma once

#include <cstdint>
#include <functional>

#include "engine/ViewPos.h"
#include "libs/golfsim/view/CourseView.h"

namespace golfsim::view {

constexpr int kStoredViews = 10;

// What a view's eye and aim are placed from (the engine's ObjectType values).
enum ViewAnchor : int16_t {
    kAnchorBall = 0,     // the viewed golfer's ball
    kAnchorPin = 1,      // the cup
    kAnchorLanding = 2,  // on the line to the pin, at most kLandingReach from the ball
    // The selected golfer's ball object, seen close up (the team-shot preview):
    // a camera attached to it measures its pitch from the look at the ball.
    kAnchorGolferBall = 5,
};
constexpr bool IsKnownAnchor(int anchor) {
    return (anchor >= kAnchorBall && anchor <= kAnchorLanding) || anchor == kAnchorGolferBall;
}
constexpr float kLandingReach = 240.0f * 36.0f;

// The shot being viewed.
struct ViewFrame {
    Vec3 ball;
    Vec3 pin;
};

// The defaults of views 0..9 (the record is left alone outside 0..9):
//   0 high behind, 1 behind the golfer, 2 from the side of the golfer,
//   3 beside the landing area, 4 behind the green looking back,
//   5 beside the green, 6 above the ball, 7 above the pin,
//   8 low behind the ball (reading a putt), 9 high above the landing area.
bool DefaultViewSettings(int view, ViewSettings* out);
// The player's view behind the golfer to play (the view a round opens on).
constexpr int kViewBehindGolfer = 1;
// False for a record this engine cannot show: a coordinate or angle that is
// not a finite number or is out of reach, or an anchor it does not know.
bool IsUsableView(const ViewSettings& view);

class CameraRig {
public:
    static constexpr float kMinAboveGround = 12.0f;  // the eye never sinks below this over the ground

    struct State {
        Vec3 eye;
        float pan = 0.0f;    // about the heading
        float pitch = 0.0f;
        float fovY = 45.0f;  // degrees
    };

    CameraRig();

    // Ground height at x/z, keeps the eye above the ground (none: flat at 0).
    void SetGround(std::function<float(float, float)> heightAt) { ground_ = std::move(heightAt); }
    // The shot being viewed; the current view keeps its world place.
    void SetFrame(const ViewFrame& frame);
    const ViewFrame& Frame() const { return frame_; }
    float Heading() const;
    Vec3 AnchorAt(int anchor) const;

    // The camera at the clock time (inside a flight: part way).
    State At(int64_t now) const;
    bool IsTransition(int64_t now) const { return now < start_ + duration_; }
    // The course view's camera at the clock time.
    Camera ViewCamera(int64_t now) const;
    // Changes every time the camera is moved or aimed.
    uint32_t Revision() const { return revision_; }

    // Puts the camera at a stored view (unusable records: view 0's default).
    void MoveToView(const ViewSettings& view, int64_t now);
    // The eye in the current view's anchor frame, and the aim.
    void CalculateParams(Vec3* position, float* pitch, float* pan, int64_t now) const;
    int16_t TargetAnchor() const { return target_; }
    int16_t AttachAnchor() const { return attach_; }

    // Flight: distances along the level view direction, its right and up.
    void Move(float forward, float right, float up, float time, int64_t now);
    // Absolute aim about the heading; pitch from PitchBase (level, mostly).
    void SetPan(float angle, float time, int64_t now);
    void SetPitch(float angle, float time, int64_t now);
    // Absolute orbit angles about the point the view looks at: about the
    // vertical (y) and tilting up and down (x), from where the view began.
    void RotateX(float angle, float time, int64_t now);
    void RotateY(float angle, float time, int64_t now);
    // Looks at an anchor (plus an offset in its frame), or puts the eye there
    // still looking where it looked.
    void Target(int anchor, Vec3 offset, float time, int64_t now);
    void Attach(int anchor, Vec3 offset, float time, int64_t now);
    // Looks at a world point at once (the overhead map's look); Restore goes back.
    void LookAtPoint(const Vec3& point, int64_t now);
    bool Restore(int64_t now);

    // The landing area from high behind it; the flag from in front of the green.
    void ShotTarget(float time, int64_t now);
    void ViewFlag(bool fly, int64_t now);
    // From high behind the ball to behind the green, at the speed (1: 8 s).
    void FlyOverHole(float speed, int64_t now);

private:
    void Begin(const State& goal, int64_t durationMs, int64_t now);
    void Rebase(int64_t now);
    Vec3 Focus() const;
    State Clamped(State s) const;
    void ApplyOrbit(float time, int64_t now);
    // What pitch 0 means: level, or on the golfer's ball object the look at it.
    float PitchBase() const { return attach_ == kAnchorGolferBall ? ballPitch_ : 0.0f; }
    void KeepBallPitch(const Vec3& eye);

    ViewFrame frame_;
    std::function<float(float, float)> ground_;
    State from_, to_;
    int64_t start_ = 0, duration_ = 0;
    int16_t target_ = kAnchorBall, attach_ = kAnchorBall;
    Vec3 targetOffset_;
    float ballPitch_ = 0.0f;  // the look at the golfer's ball when attached to it
    // Orbit: eye offset from the focus when it began, and the angles since.
    Vec3 orbitBase_;
    float orbitX_ = 0.0f, orbitY_ = 0.0f, baseX_ = 0.0f, baseY_ = 0.0f;
    bool saved_ = false;
    State savedState_;
    uint32_t revision_ = 0;
};

}  // namespace golfsim::view
