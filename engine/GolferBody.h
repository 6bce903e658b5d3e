// Golfer bodies shown outside a round (the main menu's star golfer): the
// model manager that makes and deletes them, the body with its skeleton and
// mesh, drawn as an animation by the course renderer's golfer figure from the
// global renderer's viewer.
#pragma once

#include <cstdint>

#include "engine/Animate.h"
#include "engine/GolfShot.h"
#include "platform/d3d8_types.h"

class BodyUpdate;

// A golfer's body table: the description its mesh is loaded from, kept in
// the golfer's traits (128 bytes).
#pragma pack(push, 1)
struct tagGolferBody {
    uint16_t pants = 0;
    uint16_t shirt = 0;
    uint16_t cap = 0;
    uint16_t shoes = 0;
    uint16_t glove = 0;
    uint8_t engine[10] = {};
    uint8_t golferId = 0xFF;  // CGolferData's model id (0xFF: none)
    uint8_t parts[5] = {};    // face, face hair, hat style, hair colour, body style
    uint32_t flags = 0;
    uint8_t rest[98] = {};
};
#pragma pack(pop)
static_assert(sizeof(tagGolferBody) == 128, "the body table fills the traits' 128 bytes");

constexpr uint32_t GOLFERBODY_MALE = 0x10000;
constexpr uint32_t GOLFERBODY_FEMALE = 0x20000;
constexpr uint32_t GOLFERBODY_LEFTY = 0x80000;
constexpr int GOLFERBODY_HAT_PART = 2;  // byte 23

// The engine's catalogue of golfer body parts: steps through the parts of a
// custom model's body table.
class MixMatchGolfer {
public:
    static MixMatchGolfer& Instance();
    // True for every model but the two generic custom ones.
    bool IsStockGolfer(const char* modelKey) const;
    void NextBody(tagGolferBody* body);
    void PrevBody(tagGolferBody* body);
    void NextHatStyle(tagGolferBody* body);
    void PrevHatStyle(tagGolferBody* body);
    // forward 1 steps up, 0 steps down; wrapping.
    void NewFace(tagGolferBody* body, int forward);
    void NewFaceHair(tagGolferBody* body, int forward);
    void NewHairColor(tagGolferBody* body, int forward);
    void NewGlove(tagGolferBody* body, int forward);
    float GetModelScale(const tagGolferBody* body, const char* modelKey) const;
    // The drawn figure's size for a model scale: 1 for the build's standard
    // body (the female build is drawn smaller of itself).
    float FigureScale(float modelScale, bool female) const;

    static constexpr int kFaces = 6, kFaceHairs = 4, kHatStyles = 4, kHairColors = 5, kBodies = 3, kGloves = 4;
};

// Where the body stands: its feet, in course inches (y up).
class SkeletonC {
public:
    void OffsetGlobal(float x, float y, float z) { offset = D3DXVECTOR3(x, y, z); }
    const D3DXVECTOR3& GetOffset() const { return offset; }
    void ScaleLocal(float s) { scale = s; }
    float GetScale() const { return scale; }
    bool IsLefty() const { return lefty; }
    void SetLefty(bool on) { lefty = on; }

    // The shot setup the golfer takes for the club (the HUD's shot setup
    // panel); the next swing plays it.
    void SetShot(const GolfShotC& setup, int club) {
        shot = setup;
        shotClub = club;
        hasShot = true;
    }
    bool HasShot() const { return hasShot; }
    const GolfShotC& GetShot() const { return shot; }
    int GetShotClub() const { return shotClub; }
    void ClearShot() { hasShot = false; }

private:
    D3DXVECTOR3 offset{0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    bool lefty = false;
    GolfShotC shot;
    int shotClub = 0;
    bool hasShot = false;
};

// What a body is doing (Golfer::GetState).
enum GolferBodyState : int32_t {
    GOLFERBODY_STATE_IDLE = 0,      // standing still
    GOLFERBODY_STATE_WALKING = 1,
    GOLFERBODY_STATE_ADDRESS = 2,   // at the ball
    GOLFERBODY_STATE_SWINGING = 3,  // the swing, its follow-through and finish
    GOLFERBODY_STATE_REACTING = 4,  // after its shot
    GOLFERBODY_STATE_MOTION = 5,    // an idle or waiting motion
};

// A golfer's body in a round (CPlayer::GetBody): its skeleton takes the
// hand it swings with and the shot setup. The engine game owns it and
// tells it, every frame it is shown, what its figure does and where.
class Golfer {
public:
    SkeletonC* GetSkeleton() { return &skeleton; }
    const SkeletonC* GetSkeleton() const { return &skeleton; }
    // A hidden body is not drawn; a body that may not move holds its pose
    // (the detail control's budget of visible and moving golfers).
    void Hide(bool on) { hidden = on; }
    bool IsHidden() const { return hidden; }
    void CanMove(bool on) { canMove = on; }
    bool CanMoveNow() const { return canMove; }

    // The state, and whether the motion it plays has ended (the flag byte:
    // 0 while a motion of GOLFERBODY_STATE_MOTION still plays).
    int32_t GetState() const { return state; }
    uint8_t GetMotionDone() const { return motionDone; }
    void SetState(int32_t s, bool done) {
        state = s;
        motionDone = done ? 1 : 0;
    }
    // The box in course inches that holds the figure (feet, head, club);
    // empty until the figure is shown.
    void SetExtent(const D3DXVECTOR3& low, const D3DXVECTOR3& high) {
        extentLow = low;
        extentHigh = high;
        hasExtent = true;
    }
    void ClearExtent() { hasExtent = false; }
    bool GetExtent(D3DXVECTOR3* low, D3DXVECTOR3* high) const {
        if (!hasExtent) return false;
        *low = extentLow;
        *high = extentHigh;
        return true;
    }
    // The screen rectangle the figure covers through the course camera, on
    // the full screen; empty when it is not shown or not seen.
    RECT GetMainDirtyRect() const;

private:
    SkeletonC skeleton;
    int32_t state = GOLFERBODY_STATE_IDLE;
    uint8_t motionDone = 1;
    bool hasExtent = false;
    D3DXVECTOR3 extentLow{0.0f, 0.0f, 0.0f}, extentHigh{0.0f, 0.0f, 0.0f};
    bool hidden = false;
    bool canMove = true;
};

class MeshC {
public:
    // Loads the model of the body's golfer id; an id the golfer data does
    // not hold loads the standard model of the body's build (male or
    // female). An already loaded model is kept unless forced.
    bool LoadBody(const tagGolferBody& body, bool forceReload);
    // Dresses the model again (after a display-mode change).
    void ReloadTextures();
    // Takes the record's face, hair colour and other parts the model's
    // textures are composed from (the editor's steps that build no new
    // model); the loaded model stays.
    void UpdateLook(const tagGolferBody& body);

    bool IsLoaded() const { return golferId >= 0; }
    bool IsMale() const { return (table.flags & GOLFERBODY_FEMALE) == 0; }
    // The body table the model was last loaded from.
    const tagGolferBody& GetTable() const { return table; }
    int GetGolferId() const { return golferId; }
    int GetTextureLoads() const { return textureLoads; }

private:
    int32_t golferId = -1;
    int32_t textureLoads = 0;
    tagGolferBody table;
};

class BodyC : public Animate {
public:
    BodyC();
    ~BodyC() override;
    BodyC(const BodyC&) = delete;
    BodyC& operator=(const BodyC&) = delete;

    MeshC* GetMesh() { return &mesh; }
    SkeletonC* GetSkeleton() { return &skeleton; }
    void SetTextureLevel(int level) { textureLevel = level; }
    int GetTextureLevel() const { return textureLevel; }
    // Turns the body about the vertical by the angle (radians); 0 faces +z.
    void Rotate(float angle);
    // Sets the turn (radians) outright.
    void SetRotation(float angle);
    bool IsIdle() const { return updatable == nullptr; }
    void SetDetailLevel(int level, bool) { detailLevel = level; }
    int GetDetailLevel() const { return detailLevel; }
    float GetRotation() const { return rotation; }
    // Hands the body its behaviour (the body owns it); null stops it.
    void SetUpdatable(BodyUpdate* update);
    BodyUpdate* GetUpdatable() const { return updatable; }

    // What the figure plays, set by the body updates: a motion of the
    // figure's (golfsim::view::GolferMotion as a number, 0 none) from a
    // start time, looping or not, and the swing (0 address .. 1 finish;
    // < 0: not at the ball).
    void PlayMotion(int kind, bool loop);
    void StopMotion();
    int GetMotionKind() const { return motionKind; }
    bool IsMotionLooping() const { return motionLoops; }
    // Seconds into the motion now (0 without one).
    float GetMotionTime() const;
    void SetSwing(float swing);
    float GetSwing() const { return swing; }

protected:
    bool NextFrame(float fraction) override;

private:
    void DropUpdatable();

    MeshC mesh;
    SkeletonC skeleton;
    int32_t textureLevel = 0;
    float rotation = 0.0f;
    int32_t detailLevel = 0;
    BodyUpdate* updatable = nullptr;
    int32_t motionKind = 0;
    bool motionLoops = false;
    uint32_t motionStart = 0;
    float swing = -1.0f;
};

class CModelManager;
// The kernel's model manager's FlushGolferAnimations, when there is a kernel.
void FlushGolferAnimations();

class CModelManager {
public:
    // A new golfer body, not yet in any animator.
    BodyC* CreateGolfer();
    // Deletes a body made here (taking it out of its animator first).
    void DeleteBody(BodyC* body);

    int LiveBodies() const { return live; }
    // Ends the motions the golfers of the games play.
    void FlushGolferAnimations();

private:
    int32_t live = 0;
};
