// The course renderer's base: sky, terrain, objects and effects of the
// loaded course. The accelerated renderer derives from it.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/DXObjects.h"
#include "platform/d3d8_types.h"

class CachableTextureC;
class CCourse;
class CPlayer;
class LoadStatus;
class LibraryC;
class ProceduralClouds;
class RainSystem;
struct tagPolyObject;

class CourseRender {
public:
    CourseRender();
    CourseRender(const CourseRender& o);
    CourseRender& operator=(const CourseRender& o);
    virtual ~CourseRender();

    virtual void Init() {}
    virtual void FlagVisiblePatches() = 0;
    virtual void LoadHole();
    virtual void FreeHole();
    // Draws the scene (SetScene, SetFigures) into the global renderer's
    // picture, seen from eye towards at (fov in degrees, 0: 45); false when
    // there is nothing to draw.
    virtual bool Render(D3DXVECTOR3& eye, D3DXVECTOR3& at, float fov);
    virtual void RenderLocalPatch(bool reflection) = 0;
    virtual void FreeNVWater() {}
    virtual RainSystem* GetRainEffectPtr() { return nullptr; }
    virtual void RenderSkyDome();
    virtual void RenderSkyDomeReflection();
    virtual void RenderPanReflection();
    virtual void InitLensFlare();
    virtual bool RenderPan(LibraryC* library);
    virtual void RenderTerrain() = 0;
    virtual bool RenderObjects();
    virtual bool Render2DObjects();
    virtual bool Render2DObjectsTopView();
    virtual void RenderGeneralPolyObject1(tagPolyObject* object, float distance);
    virtual void RenderLensFlare();
    virtual bool RenderData();

    void UpdateFromIni();

    bool IsBackface(float value) const { return value < 0.0f; }
    CachableTextureC* GetSkyTexture(int i) const {
        if (!skyTextures || i < 0 || i >= numSkyTextures) return nullptr;
        return skyTextures[i];
    }
    void SetPatchClip(float clip) { patchClip = clip; }
    float GetPatchClip() const { return patchClip; }
    void GetLoadedDims(D3DXVECTOR3& min, D3DXVECTOR3& max) const {
        min = loadedMin;
        max = loadedMax;
    }
    bool DrawSkyDome() const { return drawSkyDome; }
    bool DrawLensFlare() const { return drawLensFlare; }
    bool DrawReflections() const { return drawReflections; }
    float GetCourseComplexity() const { return courseComplexity; }
    void SetFlushSwingPlayer(CPlayer* player) { flushSwingPlayer = player; }
    ProceduralClouds* GetProcCloudsPtr() const { return procClouds; }

    // ---- stand-in ----
    // What Render draws: the course's hole (null course: nothing) and golfer
    // figures standing at the given feet positions (copied; at most 8).
    void SetScene(CCourse* course, int hole);
    void SetFigures(const D3DXVECTOR3* feet, int count);
    // Figure i swings, at swing[i] of its swing (0..1); a negative value, or
    // a figure past count, stands still. Kept until SetFigures.
    void SetFigureSwings(const float* swing, int count);

protected:
    uint32_t words1[2] = {};
    uint8_t blocks1[3][255] = {};
    uint32_t word2 = 0;
    uint8_t block2[2048] = {};
    uint32_t words3[4] = {};
    float patchClip = 0.0f;
    D3DXVECTOR3 loadedMin{0, 0, 0};
    D3DXVECTOR3 loadedMax{0, 0, 0};
    bool drawSkyDome = false;
    bool flag1 = false;
    bool drawLensFlare = false;
    uint32_t words4[3] = {};
    bool drawReflections = false;
    bool flag2 = false;
    bool flag3 = false;
    uint32_t words5[6] = {};
    CachableTextureC** skyTextures = nullptr;
    CVertexBuffer vertexBuffer;
    CIndexBuffer indexBuffer;
    uint32_t words6[7] = {};
    int32_t numSkyTextures = 0;
    uint8_t blocks3[2][32] = {};
    uint32_t word7 = 0;
    float courseComplexity = 0.0f;
    uint8_t byte1 = 0;
    CPlayer* flushSwingPlayer = nullptr;
    ProceduralClouds* procClouds = nullptr;
};

// The course renderer (created on first call) and its deletion; status (may
// be null) is not moved.
CourseRender* GetCourseRender();
void DeleteCourseRender(LoadStatus* status);
