// Golfer bodies shown outside a round (the main menu's star golfer): the
// model manager that makes and deletes them, the body with its skeleton and
// mesh, drawn as an animation by the course renderer's golfer figure from the
// global renderer's viewer.
#pragma once

#include <cstdint>

#include "engine/Animate.h"
#include "platform/d3d8_types.h"

class BodyUpdate;

// The description a golfer's mesh is loaded from.
struct tagGolferBody {
    int32_t golferId = -1;  // CGolferData's model id
};

// Where the body stands: its feet, in course inches (y up).
class SkeletonC {
public:
    void OffsetGlobal(float x, float y, float z) { offset = D3DXVECTOR3(x, y, z); }
    const D3DXVECTOR3& GetOffset() const { return offset; }

private:
    D3DXVECTOR3 offset{0.0f, 0.0f, 0.0f};
};

class MeshC {
public:
    // Loads the model of the body's golfer id; false for an id the golfer
    // data does not hold. An already loaded model is kept unless forced.
    bool LoadBody(const tagGolferBody& body, bool forceReload);
    // Dresses the model again (after a display-mode change).
    void ReloadTextures();

    bool IsLoaded() const { return golferId >= 0; }
    int GetGolferId() const { return golferId; }
    int GetTextureLoads() const { return textureLoads; }

private:
    int32_t golferId = -1;
    int32_t textureLoads = 0;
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
    float GetRotation() const { return rotation; }
    // Hands the body its behaviour (the body owns it); null stops it.
    void SetUpdatable(BodyUpdate* update);
    BodyUpdate* GetUpdatable() const { return updatable; }

protected:
    bool NextFrame(float fraction) override;

private:
    void DropUpdatable();

    MeshC mesh;
    SkeletonC skeleton;
    int32_t textureLevel = 0;
    float rotation = 0.0f;
    BodyUpdate* updatable = nullptr;
};

class CModelManager {
public:
    // A new golfer body, not yet in any animator.
    BodyC* CreateGolfer();
    // Deletes a body made here (taking it out of its animator first).
    void DeleteBody(BodyC* body);

    int LiveBodies() const { return live; }

private:
    int32_t live = 0;
};
