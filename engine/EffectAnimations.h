// The engine's small effects drawn as animations: the slope marker and aim
// arrow laid on the course, attribute bars, particle splashes and a rotated,
// scaled picture.
#pragma once

#include <cstdint>

#include "engine/Animation.h"
#include "engine/DXObjects.h"
#include "engine/Texture.h"

class TextureFrame3D;

// An animation of a quad lying on the course, turned by the aim angle.
class TerrainSlopeAnimate : public Animate {
public:
    // The frame is owned by the animation.
    explicit TerrainSlopeAnimate(TextureFrame3D* frame);
    TerrainSlopeAnimate(const TerrainSlopeAnimate&) = default;
    TerrainSlopeAnimate& operator=(const TerrainSlopeAnimate&) = default;

    void SetVisible(bool visible);
    // Turns the quad about its centre (radians, about the upward axis);
    // a non-finite angle is refused.
    void SetAimAngle(float angle);

    bool IsVisible() const { return visible != 0; }
    float GetAimAngle() const { return aimAngle; }
    TextureFrame3D* GetSlopeFrame() const { return slopeFrame; }

    uint8_t visible;
    TextureFrame3D* slopeFrame;
    float aimAngle;

protected:
    bool NextFrame(float fraction) override;
};

// The aim arrow: the yellow arrow quad, or the texture when it has a picture.
class AimingArrow : public TerrainSlopeAnimate {
public:
    explicit AimingArrow(CachableTextureC* texture);
    AimingArrow(const AimingArrow&) = default;
    AimingArrow& operator=(const AimingArrow&) = default;

    // The screen area the arrow covered when last drawn (empty while not shown).
    CRect GetBoundingRect() const;
};

// A bar over a rectangle filled from the left in proportion to a value in a range.
class AttributeBar : public Animation {
public:
    // The texture (not owned; null: a plain white bar) is stretched over the filled part.
    AttributeBar(CachableTextureC* texture, int left, int top, int right, int bottom, int minimum, int maximum,
                 int value);
    AttributeBar(const AttributeBar&) = default;
    AttributeBar& operator=(const AttributeBar&) = default;

    using Animation::Show;
    void Show(bool show);
    // Takes a new value (held to the range).
    void Update(int value);

    int GetValue() const { return value; }
    // The filled part of the bar.
    CRect FilledRect() const;

    using Animation::Draw;
    CRect& Draw(Animator* animator) override;

    CachableTextureC* texture;
    CRect barRect;
    int minimum;
    int maximum;
    int value;
    bool shown;

protected:
    bool NextFrame(float fraction) override;
};

// A particle: course position and velocity (inches, inches per second).
struct _Particle {
    float x, y, z;
    float vx, vy, vz;
};
static_assert(sizeof(_Particle) == 24);

// Particles thrown from their initial conditions and falling over the interval.
class ParticleEngine : public Animation {
public:
    ParticleEngine();
    ParticleEngine(const ParticleEngine&) = delete;
    ParticleEngine& operator=(const ParticleEngine&) = delete;
    ~ParticleEngine() override;

    // Fills the particle block (particles and count).
    virtual void InitialConditions() = 0;

    // Where particle i is after t seconds.
    _Particle At(int i, float t) const;
    int Count() const { return static_cast<int>(count); }

    _Particle* particles;
    uint32_t count;

protected:
    bool NextFrame(float fraction) override;
    float elapsed = 0.0f;  // seconds of flight drawn
};

// Sand thrown up where a ball lands in a bunker, for one second.
class SandSplash : public ParticleEngine {
public:
    static constexpr int kParticles = 24;

    // The start particle is the ball's point and speed; spread is the thrown sand's speed.
    SandSplash(_Particle start, float spread);

    void InitialConditions() override;
    using Animation::Draw;
    CRect& Draw(Animator* animator) override;

    _Particle start;
    float spread;
};

// A picture rotated about a pivot and scaled, drawn with the pivot at its position.
class RotateScaleAnimate : public Animation {
public:
    // Shows the bitmap of the id (0: none yet).
    explicit RotateScaleAnimate(int bitmapId);
    RotateScaleAnimate(const RotateScaleAnimate& o);
    RotateScaleAnimate& operator=(const RotateScaleAnimate& o);
    ~RotateScaleAnimate() override;

    // Loads the bitmap of the id; false, keeping the picture, when there is none.
    bool SetTexture(int bitmapId);

    using Animation::Move;
    // Radians. False (nothing changed) for the stored angle or a NaN.
    bool Rotate(float angle) override;
    // The pivot goes to x, y; z is not used.
    bool Move(int x, int y, int z) override;
    void Pivot(float px, float py);
    using Animation::Scale;
    void Scale(float sx, float sy);
    void Flip(bool flip);
    // Works out the covered screen area.
    void Prep(Animator* animator) override;
    CRect& Draw(Animator* animator) override;
    float CRotate() override { return angle; }

    bool flip;
    int32_t pivotX;
    int32_t pivotY;
    float x;
    float y;
    float angle;
    float scaleX;
    float scaleY;
    uint32_t word;
    CVertexBuffer vertices;
    uint32_t block[4];
    CachableTextureC texture;

protected:
    bool NextFrame(float fraction) override;
};
