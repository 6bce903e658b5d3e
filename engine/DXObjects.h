// The graphics wrapper's small device objects: the common base, surfaces,
// vertex and index buffers, render-to-texture targets and sprites.
#pragma once

#include "platform/d3d8_types.h"
#include "platform/win_types.h"

class Render3D;
class CachableTextureC;
class CDib;
namespace platform {
class FrameBuffer;
}

class CDXObject {
public:
    CDXObject() = default;
    virtual ~CDXObject() = default;
    // Result codes pass through unchanged.
    static HRESULT DDERR(HRESULT result) { return result; }
};

// Surface description: eight 32-bit words.
struct CDDSurfaceDesc {
    DWORD format;
    DWORD type;
    DWORD usage;
    DWORD pool;
    DWORD size;
    DWORD multiSample;
    DWORD width;
    DWORD height;
};
static_assert(sizeof(CDDSurfaceDesc) == 32);

// ---- Surfaces -----------------------------------------------------------------

class CDirectDrawSurface : public CDXObject {
public:
    CDirectDrawSurface() : desc{}, word(0) {}
    CDirectDrawSurface(const CDirectDrawSurface&) = default;
    CDirectDrawSurface& operator=(const CDirectDrawSurface&) = default;
    ~CDirectDrawSurface() override = default;

    virtual ULONG Release() = 0;
    virtual HRESULT CopySurface(Render3D* renderer, RECT* rect) = 0;
    virtual HRESULT CopyZSurface(Render3D* renderer, RECT* rect) = 0;
    virtual HRESULT Blt(RECT* dst, CDib* src, RECT* srcRect, DWORD flags) = 0;
    virtual HRESULT Blt(RECT* dst, CachableTextureC* src, RECT* srcRect, DWORD flags) = 0;
    virtual HRESULT GetDesc(CDDSurfaceDesc& out) = 0;
    virtual operator IDirect3DSurface8*() = 0;
    virtual operator IDirect3DSurface8**() = 0;
    virtual operator IDirectDrawSurface7*() = 0;
    virtual operator IDirectDrawSurface7**() = 0;
    virtual operator int() = 0;

    CDDSurfaceDesc desc;
    DWORD word;
};

// The software surface: its pixels are a frame buffer of the display.
class CDirectDrawSurface8 : public CDirectDrawSurface {
public:
    CDirectDrawSurface8() : surface(nullptr), desc8{}, word8(0) {}
    CDirectDrawSurface8(const CDirectDrawSurface8&) = default;
    CDirectDrawSurface8& operator=(const CDirectDrawSurface8&) = default;
    ~CDirectDrawSurface8() override = default;

    ULONG Release() override;
    // Copies the renderer's picture (or the rectangle of it) into this surface.
    HRESULT CopySurface(Render3D* renderer, RECT* rect) override;
    // No depth buffer in the software renderer.
    HRESULT CopyZSurface(Render3D* renderer, RECT* rect) override;
    HRESULT Blt(RECT* dst, CDib* src, RECT* srcRect, DWORD flags) override;
    HRESULT Blt(RECT* dst, CachableTextureC* src, RECT* srcRect, DWORD flags) override;
    HRESULT GetDesc(CDDSurfaceDesc& out) override;
    operator IDirect3DSurface8*() override { return surface; }
    operator IDirect3DSurface8**() override { return &surface; }
    operator IDirectDrawSurface7*() override { return nullptr; }
    operator IDirectDrawSurface7**() override { return nullptr; }
    operator int() override { return surface ? 1 : 0; }

    // The device surface never exists here, so locks fail as a lost surface would.
    HRESULT LockRect(D3DLOCKED_RECT* locked, RECT* rect, DWORD flags);
    HRESULT UnlockRect();

    // Stand-in: the pixels behind the surface (null when not attached).
    void Attach(platform::FrameBuffer* pixels);
    platform::FrameBuffer* Pixels() const { return pixels; }

    IDirect3DSurface8* surface;
    CDDSurfaceDesc desc8;
    DWORD word8;

private:
    platform::FrameBuffer* pixels = nullptr;
};

// ---- Vertex and index buffers ------------------------------------------------------
// The buffers are blocks of memory owned by the wrapper; handles count references.

class CVertexBufferBase : public CDXObject {
public:
    CVertexBufferBase() = default;
    ~CVertexBufferBase() override = default;
    // Drops one reference and frees the buffer with the last one.
    virtual ULONG Release() = 0;
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(_D3DVERTEXBUFFER_DESC* desc) = 0;
    virtual operator IDirect3DVertexBuffer8*() = 0;
    virtual operator IDirect3DVertexBuffer8**() = 0;
    virtual operator IDirect3DVertexBuffer7*() = 0;
    virtual operator IDirect3DVertexBuffer7**() = 0;
    virtual operator int() = 0;
    void AddRef() { ++refs; }

protected:
    ULONG refs = 1;
};

class CIndexBufferBase : public CDXObject {
public:
    CIndexBufferBase() = default;
    ~CIndexBufferBase() override = default;
    virtual ULONG Release() = 0;
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(_D3DINDEXBUFFER_DESC* desc) = 0;
    virtual operator IDirect3DIndexBuffer8*() = 0;
    virtual operator IDirect3DIndexBuffer8**() = 0;
    virtual operator IDirect3DIndexBuffer7*() = 0;
    virtual operator IDirect3DIndexBuffer7**() = 0;
    virtual operator int() = 0;
    void AddRef() { ++refs; }

protected:
    ULONG refs = 1;
};

class CVertexBuffer8 : public CVertexBufferBase {
public:
    // A buffer of length bytes.
    CVertexBuffer8(UINT length, DWORD usage, DWORD fvf, _D3DPOOL pool);
    ~CVertexBuffer8() override;
    ULONG Release() override;
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(_D3DVERTEXBUFFER_DESC* desc) override;
    operator IDirect3DVertexBuffer8*() override { return buffer; }
    operator IDirect3DVertexBuffer8**() override { return &buffer; }
    operator IDirect3DVertexBuffer7*() override { return nullptr; }
    operator IDirect3DVertexBuffer7**() override { return nullptr; }
    operator int() override { return buffer ? 1 : 0; }

    IDirect3DVertexBuffer8* buffer = nullptr;
};

class CIndexBuffer8 : public CIndexBufferBase {
public:
    CIndexBuffer8(UINT length, DWORD usage, D3DFORMAT format, _D3DPOOL pool);
    ~CIndexBuffer8() override;
    ULONG Release() override;
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(_D3DINDEXBUFFER_DESC* desc) override;
    operator IDirect3DIndexBuffer8*() override { return buffer; }
    operator IDirect3DIndexBuffer8**() override { return &buffer; }
    operator IDirect3DIndexBuffer7*() override { return nullptr; }
    operator IDirect3DIndexBuffer7**() override { return nullptr; }
    operator int() override { return buffer ? 1 : 0; }

    IDirect3DIndexBuffer8* buffer = nullptr;
};

// Handles kept by value; copies share the buffer.
class CVertexBuffer : public CDXObject {
public:
    CVertexBuffer();
    explicit CVertexBuffer(CVertexBufferBase* adopt);
    CVertexBuffer(const CVertexBuffer& o);
    CVertexBuffer& operator=(const CVertexBuffer& o);
    ~CVertexBuffer() override;
    CVertexBufferBase* operator->() const { return base; }
    operator CVertexBufferBase*() const { return base; }
    operator int() const { return base ? static_cast<int>(*base) : 0; }
    // Takes over a new buffer, dropping the old one.
    void Reset(CVertexBufferBase* adopt = nullptr);

    CVertexBufferBase* base;
};

class CIndexBuffer : public CDXObject {
public:
    CIndexBuffer();
    explicit CIndexBuffer(CIndexBufferBase* adopt);
    CIndexBuffer(const CIndexBuffer& o);
    CIndexBuffer& operator=(const CIndexBuffer& o);
    ~CIndexBuffer() override;
    CIndexBufferBase* operator->() const { return base; }
    operator CIndexBufferBase*() const { return base; }
    operator int() const { return base ? static_cast<int>(*base) : 0; }
    void Reset(CIndexBufferBase* adopt = nullptr);

    CIndexBufferBase* base;
};

// ---- Render targets and sprites -------------------------------------------------------

class CRenderToTexture : public CDXObject {
public:
    CRenderToTexture() = default;
    ~CRenderToTexture() override = default;
    virtual ULONG Release() = 0;
    virtual HRESULT GetDesc(_D3DXRTS_DESC* desc) = 0;
    virtual HRESULT BeginScene(CachableTextureC* target, _D3DVIEWPORT8* viewport) = 0;
    virtual HRESULT EndScene() = 0;
};

// Draws into a texture's picture: between BeginScene and EndScene the
// renderer's drawing goes to the target.
class CRenderToTexture8 : public CRenderToTexture {
public:
    CRenderToTexture8(Render3D* renderer, UINT width, UINT height);
    ULONG Release() override;
    HRESULT GetDesc(_D3DXRTS_DESC* desc) override;
    HRESULT BeginScene(CachableTextureC* target, _D3DVIEWPORT8* viewport) override;
    HRESULT EndScene() override;
    operator ID3DXRenderToSurface*() { return renderToSurface; }
    operator ID3DXRenderToSurface**() { return &renderToSurface; }

    ID3DXRenderToSurface* renderToSurface = nullptr;
    CDirectDrawSurface8 targetSurface;

private:
    Render3D* renderer;
    UINT width;
    UINT height;
    platform::FrameBuffer* savedTarget = nullptr;
    bool inScene = false;
};

class CSprite : public CDXObject {
public:
    CSprite() = default;
    ~CSprite() override = default;
    virtual ULONG Release() = 0;
    virtual HRESULT Draw(CachableTextureC* texture, const RECT* srcRect, const D3DXVECTOR2* scaling,
                         const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
                         DWORD color) = 0;
    virtual HRESULT DrawTransform(CachableTextureC* texture, const RECT* srcRect, const D3DXMATRIX* transform,
                                  DWORD color) = 0;
};

// Draws textures into the renderer's picture; the colour's alpha byte is the opacity.
class CSprite8 : public CSprite {
public:
    explicit CSprite8(Render3D* renderer) : renderer(renderer) {}
    ULONG Release() override;
    HRESULT Draw(CachableTextureC* texture, const RECT* srcRect, const D3DXVECTOR2* scaling,
                 const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation,
                 DWORD color) override;
    HRESULT DrawTransform(CachableTextureC* texture, const RECT* srcRect, const D3DXMATRIX* transform,
                          DWORD color) override;

    ID3DXSprite* sprite = nullptr;

private:
    Render3D* renderer;
};
