// The golf ball on screen: the ball animation with its flight trail and the
// shadow laid on the ground under it.
#pragma once

#include <cstdint>

#include "engine/APosition.h"
#include "engine/Animate.h"
#include "engine/CourseFrames.h"
#include "engine/EffectAnimations.h"
#include "engine/Position.h"

class BallAnimate;

// The ball's shadow: a dark square quad under the ball. In flight it is laid
// on the ground below the ball's point.
class GolfBallShadowFrame : public TextureFrame3D {
public:
    static constexpr float kSide = 1.68f;           // inches, one ball across
    static constexpr uint32_t kColor = 0x80000000u;  // half-transparent black

    explicit GolfBallShadowFrame(CachableTextureC* texture);
    GolfBallShadowFrame(const GolfBallShadowFrame&) = default;
    GolfBallShadowFrame& operator=(const GolfBallShadowFrame&) = default;

    // ---- header members ----
    void BallFlight(bool on) { ballFlight = on; }
    bool IsBallFlight() const { return ballFlight; }

    // ---- library members ----
    CRect& Draw(Animator* animator) override;

    bool ballFlight;

protected:
    void SetupPoints() override;
};

// The shadow's animation: a new shadow is scaled 1.2 on both ground axes and
// drawn in sort order 12.
class GolfBallShadowAnimate : public TerrainSlopeAnimate {
public:
    static constexpr float kScale = 1.2f;
    static constexpr SortOrder kSortOrder = 12;

    explicit GolfBallShadowAnimate(CachableTextureC* texture);
    GolfBallShadowAnimate(const GolfBallShadowAnimate&) = default;
    GolfBallShadowAnimate& operator=(const GolfBallShadowAnimate&) = default;

    // ---- header members ----
    void ScaleShadow(float sx, float sz) {
        if (slopeFrame) slopeFrame->ScaleXZ(sx, sz);
    }
    void BallFlight(bool on) {
        if (slopeFrame) static_cast<GolfBallShadowFrame*>(slopeFrame)->BallFlight(on);
    }
    GolfBallShadowFrame* GetShadowFrame() const { return static_cast<GolfBallShadowFrame*>(slopeFrame); }
};

// Draws its ball animation: the flight trail, then the ball.
class BallFrame : public AnimFrame {
public:
    explicit BallFrame(BallAnimate* owner) : owner(owner) {}
    BallFrame(const BallFrame&) = default;
    BallFrame& operator=(const BallFrame&) = default;

    CRect& Draw(Animator* animator) override;
    APosition CPos() override;
    void Prep(Animator*) override {}

    BallAnimate* owner;

protected:
    bool SelectFrame(unsigned short) override { return false; }
    bool LoadFrame(unsigned short) override { return false; }
};

// The ball animation. It owns its shadow (a copy shares the original's shadow
// and frame without owning them). The ball is drawn above its shadow.
class BallAnimate : public Animate {
public:
    // Bits of the first flag byte.
    enum : uint8_t {
        kInPlay = 0x01,
        kHiddenBall = 0x02,
        kInFlight = 0x04,
        kOnTee = 0x08,
        kMarked = 0x10,
    };
    static constexpr SortOrder kSortOrder = 13;
    static constexpr int kTrailLength = 31;
    static constexpr float kTeeHeight = 0.75f;  // inches the ball sits above the ground on a tee

    // The shadow is built on the texture (null: the plain dark quad).
    explicit BallAnimate(CachableTextureC* shadowTexture = nullptr);
    BallAnimate(const BallAnimate& o);
    BallAnimate& operator=(const BallAnimate& o);
    ~BallAnimate() override;

    // ---- header members ----
    GolfBallShadowAnimate* GetShadow() const { return shadow; }

    // ---- Animate ----
    // Adds the shadow with the ball.
    void AddTo(Animator* animator) override;
    bool InUse(bool inUse) override;
    bool Done(bool markDone = false) override;
    bool ForceDone(bool done) override;
    // The ball belongs to its golfer: never deleted by an animator.
    void ForceAutoDelete() override;
    bool ForceNextFrame() override { return false; }
    bool AutoDelete(bool) override { return false; }

    // ---- ball operations ----
    // Moves the ball (and its shadow); in flight the point joins the trail.
    // Null or non-finite points are refused.
    virtual void BallMove(const Position* position);
    virtual bool BallInFlight() { return (flags0 & kInFlight) != 0; }
    virtual bool BallIsHidden() { return (flags0 & kHiddenBall) != 0; }
    virtual bool BallInPlay() { return (flags0 & kInPlay) != 0; }
    // The ball's colour (ARGB).
    virtual uint32_t BallColor() = 0;
    virtual bool BallIsOnTee() { return (flags0 & kOnTee) != 0; }
    // A round ball drawn as a disc shows no turn: accepted, nothing changes.
    virtual void BallRotate(float, float, float) {}
    // Non-zero: the ball is struck, its flight begins (trail cleared, off the
    // tee, not done). Zero: the flight is over, the ball at rest and done.
    virtual void BallAtImpact(int impact);
    // The ball's diameter on the course (inches).
    virtual float BallSize() = 0;

    // ---- library members ----
    // Puts the ball in play where it is: shown, at rest, trail cleared.
    void PlaceBall();
    // Takes the ball off the course: out of play, hidden with its shadow.
    void PickupBall();
    // A marked ball stays in play but is not drawn (nor its shadow).
    void MarkBall(bool marked);
    // Hides or shows the ball and its shadow, its play left as it is (an
    // overlay over the course).
    void HideBall(bool hidden);
    void SetOnTee(bool onTee);

    // ---- stand-in queries ----
    const Position& GetBallPosition() const { return position; }
    bool IsMarked() const { return (flags0 & kMarked) != 0; }
    int GetTrailCount() const { return static_cast<int>(trailCount); }
    // A trail point (oldest first); out of range gives the origin.
    APosition GetTrailPoint(int i) const;
    // The point the ball is drawn at (raised on a tee).
    APosition DrawnPoint() const;
    // Shown at all: in play, not hidden, not marked.
    bool BallShown() const;

    Position position;
    uint8_t flags0;
    uint8_t flags1;  // non-zero when moved since the last draw
    bool done;
    uint32_t trailCount;
    GolfBallShadowAnimate* shadow;
    APosition trail[kTrailLength];
    int32_t impact;  // the last BallAtImpact value

protected:
    bool NextFrame(float fraction) override;

private:
    void Changed();
    void ShowShadow();
    bool ownsShadow = true;
};

// The ball of a golfer's turn: white, 1.68 inches across.
class GolfBallAnimate : public BallAnimate {
public:
    static constexpr uint32_t kColor = 0xFFFFFFFFu;
    static constexpr float kDiameter = 1.68f;

    explicit GolfBallAnimate(CachableTextureC* shadowTexture = nullptr) : BallAnimate(shadowTexture) {}
    uint32_t BallColor() override { return kColor; }
    float BallSize() override { return kDiameter; }
};
