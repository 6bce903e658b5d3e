// Camera moves of the golf engine: chains of cubic Bezier segments, the
// timed paths a camera follows, the record of one camera transition, and the
// camera as the program sees it.
#pragma once

#include <cstdint>

#include "engine/APosition.h"
#include "engine/Animate.h"
#include "engine/BackgroundFrame.h"
#include "platform/win_types.h"

enum TeeType : int;

// An object of the course a camera looks at or is attached to; its kind
// tells what it is. Kinds 7 to 10 make a special view (a close look that
// the detail control budgets apart).
class PositionalObject {
public:
    enum Kind : int32_t {
        kNone = 0,
        kBall = 1,        // the viewed golfer's ball
        kPin = 2,         // the cup
        kLanding = 3,     // the landing area of the shot
        kBallInFlight = 7,  // the viewed golfer's ball while it flies
        kBallClose = 8,   // the golfer's ball seen close up
    };
    explicit PositionalObject(int32_t k = kNone) : kind(k) {}
    virtual ~PositionalObject() = default;
    PositionalObject(const PositionalObject&) = default;
    PositionalObject& operator=(const PositionalObject&) = default;
    virtual int32_t GetKind() const { return kind; }
    void SetKind(int32_t k) { kind = k; }
    static bool IsSpecialKind(int32_t k) { return k >= 7 && k <= 10; }

private:
    int32_t kind;
};

class BezierPath {
public:
    static constexpr int kMaxPaths = 100;

    // No segments in use.
    BezierPath();
    BezierPath(const BezierPath&) = default;
    BezierPath& operator=(const BezierPath&) = default;

    // ---- header members ----
    int GetNumPaths() const { return numPaths; }

    // ---- library members ----
    // Segments in use, limited to 0..kMaxPaths.
    void SetNumPaths(int count);
    // The four control points of a segment; an index outside 0..kMaxPaths-1
    // is ignored.
    void SetControlPoints(APosition p0, APosition p1, APosition p2, APosition p3, int index);
    // The point at t along the whole chain: 0 is the first segment's start,
    // 1 the last segment's end, each segment taking an equal share of t;
    // t is limited to 0..1. No segments: the default position.
    APosition PointInPath(float t) const;

    APosition controlPoints[kMaxPaths][4];
    int32_t numPaths;
};

// A path the camera follows over time: the timer's fraction of its interval
// is the position along the path.
class TransitionPath : public BezierPath {
public:
    TransitionPath() : timer(0), pathType(0), startType(0) {}
    TransitionPath(const TransitionPath&) = default;
    TransitionPath& operator=(const TransitionPath&) = default;

    // The camera's position on the path now.
    virtual APosition GetCurrentPosition();
    // Fraction of the path covered now, 0..1 (1 at once for interval 0 once
    // the clock has moved).
    float Progress();

    ConstantTimer timer;
    int32_t pathType;
    int32_t startType;
};

// A path that eases into its end: the progress along the path is
// 1 - (1 - f)^2 for the timer's fraction f. The delta is the progress made
// by the last GetCurrentPosition.
class ApproachPath : public TransitionPath {
public:
    ApproachPath() : lastProgress(0.0f), steps(0), delta(0.0f), reserved(0) {}
    ApproachPath(const ApproachPath&) = default;
    ApproachPath& operator=(const ApproachPath&) = default;

    APosition GetCurrentPosition() override;
    float GetDelta() const { return delta; }

    float lastProgress;
    int32_t steps;
    float delta;
    int32_t reserved;
};

#pragma pack(push, 1)
// The engine's record of one camera transition.
struct CameraTransitionBase {
    int32_t values[7];
    int32_t kind;
    bool running;
    int32_t duration;
    bool enabled;
};
#pragma pack(pop)
static_assert(sizeof(CameraTransitionBase) == 38, "a camera transition is 38 bytes");

struct CameraTransition : CameraTransitionBase {
    CameraTransition() : CameraTransitionBase{{0, 0, 0, 0, 0, 0, 0}, 7, false, 0, true} {}
};

// The engine's camera: the animated background behind the course view.
class Camera : public AnimatedBackground {
public:
    explicit Camera(BackgroundFrame* frame);
    Camera(const Camera&) = default;
    Camera& operator=(const Camera&) = default;
    // Leaves the engine's camera list.
    ~Camera() override;

    // ---- header members ----
    void SetTeeType(TeeType t) { teeType = t; }
    TeeType GetTeeType() const { return teeType; }
    void SetFollowingGame(int game) { followingGame = game; }
    int GetFollowingGame() const { return followingGame; }
    const APosition* GetPosition() const { return &position; }
    const APosition* GetOrientation() const { return &orientation; }
    bool IsViewChanged() const { return viewChanged; }
    void Lock(bool on) { locked = on; }
    int GetSituation() const { return situation; }
    int GetAction() const { return action; }
    int GetResponse() const { return response; }
    PositionalObject* GetTarget() const { return target; }
    PositionalObject* GetAttachment() const { return attachment; }
    // A hardware display draws the view every frame.
    bool ForceNextFrame() override;

    // ---- library members ----
    // How far the letterbox bars are drawn in, 0..1.
    float GetLetterBoxAmount() const { return letterBox; }
    // The cursor shown over the course view.
    static HCURSOR GetRenderCursor();
    // The course view from this camera.
    bool PaintView(platform::FrameBuffer* target, const CRect& area) override;

    int32_t followingGame;
    TeeType teeType;
    bool viewChanged;
    PositionalObject* attachment;
    PositionalObject* target;
    APosition position;
    APosition orientation;
    float letterBox;
    bool locked;
    int32_t situation;
    int32_t action;
    int32_t response;

protected:
    // Redrawn whenever the view or what it shows changed.
    bool NextFrame(float fraction) override;
};
