// The graphics wrapper's renderer: the abstract Render3D and its one concrete
// form. The stand-in renders in software into the display's frame buffer.
#pragma once

#include <array>
#include <map>

#include "engine/DXObjects.h"
#include "platform/d3d8_types.h"
#include "platform/mfc_geometry.h"

class CDisplay;
class CachableTextureC;
namespace platform {
class FrameBuffer;
}

// Device description; it begins with the device caps.
struct CD3DDeviceDesc : D3DCAPS8 {
    DWORD adapter;
    DWORD deviceType;
};

class Render3D : public CDXObject {
public:
    Render3D();
    ~Render3D() override;

    // ---- header members ----
    int Width() const { return width; }
    int Height() const { return height; }
    void SetWidth(int w) { width = w; }
    void SetHeight(int h) { height = h; }
    D3DXVECTOR3 GetSunPosition() const { return sunPosition; }
    void SetBackgroundColor(BYTE r, BYTE g, BYTE b) {
        backgroundColor[0] = r;
        backgroundColor[1] = g;
        backgroundColor[2] = b;
    }
    const D3DXVECTOR3& GetPosition() const { return position; }
    const D3DXVECTOR3& GetDirection() const { return direction; }
    float GetNearPlane() const { return nearPlane; }
    float GetFarPlane() const { return farPlane; }
    float GetFieldOfView() const { return fieldOfView; }
    D3DXMATRIX& GetNonTranslatedViewMatrix() { return nonTranslatedView; }
    D3DXMATRIX& GetViewMatrix() { return view; }
    D3DXMATRIX& GetProjectionMatrix() { return projection; }
    D3DXMATRIX& GetViewProjScreenMatrix() { return viewProjScreen; }
    D3DXMATRIX& GetWorldMatrix() { return world; }
    D3DXMATRIX& GetIdentityMatrix() { return identity; }
    CD3DDeviceDesc& GetCaps() { return caps; }
    bool IsZBiasDisabled() const { return zBiasDisabled; }

    // ---- virtual operations ----
    // Takes over the viewer, the matrices and the size of another renderer.
    virtual bool Set(Render3D* other);
    virtual UINT GetAvailableTextureMem();
    virtual HRESULT BeginSceneBase() = 0;
    virtual HRESULT EndSceneBase() = 0;
    // dirty: null (the whole picture) or the platform::ChangedAreas since the last present.
    virtual HRESULT Present(const RECT* src, const RECT* dst, HWND window, const void* dirty) = 0;
    virtual HRESULT SetRenderStateBase(DWORD state, DWORD value);
    virtual HRESULT SetTextureStageStateBase(DWORD stage, DWORD type, DWORD value);
    virtual HRESULT GetRenderState(DWORD state, DWORD* value);
    virtual HRESULT GetTextureStageState(DWORD stage, DWORD type, DWORD* value);
    virtual HRESULT SetTexture(CachableTextureC* texture, DWORD stage);
    virtual HRESULT SetMaterial(const _D3DMATERIAL8* material);
    // Fills the rectangles (null: the viewport) with the colour when flags
    // hold D3DCLEAR_TARGET.
    virtual HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
    virtual HRESULT SetViewport(const _D3DVIEWPORT8* viewport);
    virtual HRESULT GetViewport(_D3DVIEWPORT8* viewport);
    virtual HRESULT SetLight(DWORD index, const _D3DLIGHT8* light);
    virtual HRESULT GetLight(DWORD index, _D3DLIGHT8* light);
    virtual HRESULT LightEnable(DWORD index, BOOL enable);
    virtual HRESULT GetTransform(_D3DTRANSFORMSTATETYPE type, D3DXMATRIX* matrix);
    virtual HRESULT SetTransformBase(_D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* matrix);
    virtual HRESULT GetDeviceCaps(D3DCAPS8* out);
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, CVertexBuffer& out, _D3DPOOL pool);
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, CIndexBuffer& out, _D3DPOOL pool);
    virtual HRESULT D3DXCreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                      CachableTextureC& out, _D3DPOOL pool);
    virtual HRESULT CreateVertexBufferManaged(UINT length, DWORD usage, DWORD fvf, CVertexBuffer& out);
    virtual HRESULT CreateIndexBufferManaged(UINT length, DWORD usage, D3DFORMAT format, CIndexBuffer& out);
    virtual HRESULT D3DXCreateTextureManaged(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                             CachableTextureC& out);
    virtual HRESULT CreateRenderToSurface(UINT width, UINT height, CRenderToTexture*& out);
    virtual HRESULT CreateSprite(CSprite*& out);
    virtual HRESULT SetStreamSource(UINT stream, CVertexBuffer* buffer, UINT stride);
    virtual HRESULT SetIndices(CIndexBuffer* buffer, UINT baseVertex);
    virtual operator int() = 0;
    virtual CDirectDrawSurface8* GetSurface() = 0;
    virtual bool CreateFromDD(CDisplay* display, int width, int height) { return true; }
    virtual bool PointInHorizonDist(float x, float z) { return true; }
    virtual void SetViewer(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float angle) {}

    // ---- library members the program calls ----
    HRESULT BeginScene();
    HRESULT EndScene();
    // Fills the rectangle (null: the whole picture) with the background
    // colour when flags hold D3DCLEAR_TARGET; false when nothing is drawn.
    bool Clear(CRect* rect, DWORD flags);
    HRESULT SetRenderState(DWORD state, DWORD value) { return SetRenderStateBase(state, value); }
    HRESULT SetTransform(_D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* matrix) {
        return SetTransformBase(type, matrix);
    }
    // Back to the default render and texture-stage states (every type resets both).
    void RestoreDefaultStates(_D3DSTATEBLOCKTYPE type);
    // Draws the texture from the rectangle's top-left corner, at scale when
    // stretch is set (else at its own size), cut to the rectangle, with the
    // opacity alpha.
    bool Blt(CRect& rect, CachableTextureC* texture, float scale, bool stretch, float alpha);
    // The ground point (y = 0) seen through a screen pixel; false when the
    // ray does not meet the ground in front of the viewer.
    bool ScreenToGlobal(int x, int y, float& gx, float& gy, float& gz, bool clampToGround);
    // Projects a course point to the screen; false when it lies behind the
    // near plane (and, with clip set, when it falls outside the picture).
    bool GlobalToScreen(float x, float y, float z, float& sx, float& sy, bool clip);
    // Heading of the view direction in the ground plane (radians, 0 along +z,
    // growing toward +x).
    float GetHeading();

    // ---- stand-in: the picture the renderer draws into ----
    platform::FrameBuffer* GetFrameBuffer() const { return target; }
    void SetFrameBuffer(platform::FrameBuffer* fb) { target = fb; }
    bool InScene() const { return inScene; }
    // Recomputes the view and projection matrices from the viewer fields.
    void UpdateMatrices();

    // Fields the program reads.
    int width;
    int height;
    D3DXVECTOR3 sunPosition;
    BYTE backgroundColor[3];
    D3DXVECTOR3 position;
    D3DXVECTOR3 direction;
    float nearPlane;
    float farPlane;
    float fieldOfView;
    D3DXMATRIX nonTranslatedView;
    D3DXMATRIX view;
    D3DXMATRIX projection;
    D3DXMATRIX fourthMatrix;
    D3DXMATRIX viewProjScreen;
    D3DXMATRIX world;
    D3DXMATRIX identity;
    CD3DDeviceDesc caps;
    bool zBiasDisabled;

protected:
    platform::FrameBuffer* target = nullptr;
    bool inScene = false;
    std::array<DWORD, 256> renderStates{};
    std::array<std::array<DWORD, 32>, 8> stageStates{};
    std::array<CachableTextureC*, 8> stageTextures{};
    _D3DMATERIAL8 material{};
    _D3DVIEWPORT8 viewport{};
    std::map<DWORD, std::pair<_D3DLIGHT8, bool>> lights;
    CVertexBuffer streamSource;
    UINT streamStride = 0;
    CIndexBuffer indices;
    UINT baseVertex = 0;
};

// The software device: draws into the display's frame buffer and presents it
// in the display's window.
class CDirect3DDevice8 : public Render3D {
public:
    CDirect3DDevice8();
    ~CDirect3DDevice8() override;

    HRESULT BeginSceneBase() override;
    HRESULT EndSceneBase() override;
    HRESULT Present(const RECT* src, const RECT* dst, HWND window, const void* dirty) override;
    HRESULT Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    operator int() override { return device ? 1 : 0; }
    CDirectDrawSurface8* GetSurface() override { return &surface; }
    // Binds the renderer to the display's picture and size.
    bool CreateFromDD(CDisplay* display, int width, int height) override;
    void SetViewer(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, float angle) override;
    operator IDirect3DDevice8*() { return device; }
    using Render3D::Clear;

    // Drawing goes to the back picture, never straight to the screen.
    bool IsUsingFrontBuffer() const { return false; }
    // Frames presented so far.
    int PresentCount() const { return presents; }

    IDirect3DDevice8* device = nullptr;
    CDirectDrawSurface8 surface;

private:
    CDisplay* display = nullptr;
    int presents = 0;
};

Render3D* GetGlobalRenderer();
