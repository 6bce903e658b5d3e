// Surfaces, memory vertex and index buffers, render-to-texture and sprites.
#include "engine/DXObjects.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/Render3D.h"
#include "engine/Texture.h"
#include "platform/framebuffer.h"

// The buffers behind the wrappers: plain memory.
struct IDirect3DVertexBuffer8 {
    std::vector<BYTE> data;
    _D3DVERTEXBUFFER_DESC desc{};
    bool locked = false;
};

struct IDirect3DIndexBuffer8 {
    std::vector<BYTE> data;
    _D3DINDEXBUFFER_DESC desc{};
    bool locked = false;
};

namespace {

template <class Buffer>
HRESULT LockBlock(Buffer* b, UINT offset, UINT size, BYTE** data) {
    if (!b || !data) return E_FAIL;
    // Size 0 locks the rest of the buffer.
    if (offset > b->data.size() || (size != 0 && size > b->data.size() - offset)) return E_FAIL;
    if (b->locked) return E_FAIL;
    b->locked = true;
    *data = b->data.data() + offset;
    return S_OK;
}

template <class Buffer>
HRESULT UnlockBlock(Buffer* b) {
    if (!b || !b->locked) return E_FAIL;
    b->locked = false;
    return S_OK;
}

template <class Buffer, class Desc>
HRESULT DescribeBlock(const Buffer* b, Desc* desc) {
    if (!b || !desc) return E_FAIL;
    *desc = b->desc;
    return S_OK;
}

// A zeroed block of the given length with its description; null when memory runs out.
template <class Buffer, class Desc>
Buffer* NewBlock(UINT length, const Desc& desc) {
    auto* b = new (std::nothrow) Buffer;
    if (!b) return nullptr;
    try {
        b->data.assign(length, 0);
    } catch (const std::bad_alloc&) {
        delete b;
        return nullptr;
    }
    b->desc = desc;
    return b;
}

}  // namespace

// ---- CDirectDrawSurface8 ---------------------------------------------------------

ULONG CDirectDrawSurface8::Release() {
    pixels = nullptr;
    surface = nullptr;
    return 0;
}

HRESULT CDirectDrawSurface8::CopySurface(Render3D* renderer, RECT* rect) {
    platform::FrameBuffer* from = renderer ? renderer->GetFrameBuffer() : nullptr;
    if (!from || !pixels || from == pixels) return E_FAIL;
    RECT r = rect ? *rect : from->Bounds();
    pixels->Blit(r.left, r.top, *from, &r);
    return S_OK;
}

HRESULT CDirectDrawSurface8::CopyZSurface(Render3D*, RECT*) { return E_NOTIMPL; }

HRESULT CDirectDrawSurface8::Blt(RECT*, CDib*, RECT*, DWORD) { return E_NOTIMPL; }

HRESULT CDirectDrawSurface8::Blt(RECT* dst, CachableTextureC* src, RECT* srcRect, DWORD) {
    platform::FrameBuffer* image = src ? src->Image() : nullptr;
    if (!pixels || !image) return E_FAIL;
    RECT d = dst ? *dst : pixels->Bounds();
    pixels->StretchBlit(d, *image, srcRect, 1.0f);
    return S_OK;
}

HRESULT CDirectDrawSurface8::GetDesc(CDDSurfaceDesc& out) {
    out = desc8;
    return pixels ? S_OK : E_FAIL;
}

HRESULT CDirectDrawSurface8::LockRect(D3DLOCKED_RECT*, RECT*, DWORD) { return E_FAIL; }
HRESULT CDirectDrawSurface8::UnlockRect() { return E_FAIL; }

void CDirectDrawSurface8::Attach(platform::FrameBuffer* fb) {
    pixels = fb;
    desc8 = CDDSurfaceDesc{};
    if (fb) {
        desc8.format = D3DFMT_A8R8G8B8;
        desc8.width = static_cast<DWORD>(fb->Width());
        desc8.height = static_cast<DWORD>(fb->Height());
        desc8.size = desc8.width * desc8.height * 4;
    }
    desc = desc8;
}

// ---- Buffers -----------------------------------------------------------------------

CVertexBuffer8::CVertexBuffer8(UINT length, DWORD usage, DWORD fvf, _D3DPOOL pool)
    : buffer(NewBlock<IDirect3DVertexBuffer8>(length,
                                              _D3DVERTEXBUFFER_DESC{D3DFMT_UNKNOWN, 0, usage, pool, length, fvf})) {}

CVertexBuffer8::~CVertexBuffer8() { delete buffer; }

ULONG CVertexBuffer8::Release() {
    ULONG left = --refs;
    if (left == 0) delete this;
    return left;
}

HRESULT CVertexBuffer8::Lock(UINT offset, UINT size, BYTE** data, DWORD) { return LockBlock(buffer, offset, size, data); }

HRESULT CVertexBuffer8::Unlock() { return UnlockBlock(buffer); }

HRESULT CVertexBuffer8::GetDesc(_D3DVERTEXBUFFER_DESC* desc) { return DescribeBlock(buffer, desc); }

CIndexBuffer8::CIndexBuffer8(UINT length, DWORD usage, D3DFORMAT format, _D3DPOOL pool)
    : buffer(NewBlock<IDirect3DIndexBuffer8>(length, _D3DINDEXBUFFER_DESC{format, 0, usage, pool, length})) {}

CIndexBuffer8::~CIndexBuffer8() { delete buffer; }

ULONG CIndexBuffer8::Release() {
    ULONG left = --refs;
    if (left == 0) delete this;
    return left;
}

HRESULT CIndexBuffer8::Lock(UINT offset, UINT size, BYTE** data, DWORD) { return LockBlock(buffer, offset, size, data); }

HRESULT CIndexBuffer8::Unlock() { return UnlockBlock(buffer); }

HRESULT CIndexBuffer8::GetDesc(_D3DINDEXBUFFER_DESC* desc) { return DescribeBlock(buffer, desc); }

CVertexBuffer::CVertexBuffer() : base(nullptr) {}
CVertexBuffer::CVertexBuffer(CVertexBufferBase* adopt) : base(adopt) {}
CVertexBuffer::CVertexBuffer(const CVertexBuffer& o) : CDXObject(), base(o.base) {
    if (base) base->AddRef();
}
CVertexBuffer& CVertexBuffer::operator=(const CVertexBuffer& o) {
    if (o.base) o.base->AddRef();
    Reset(o.base);
    return *this;
}
CVertexBuffer::~CVertexBuffer() { Reset(); }
void CVertexBuffer::Reset(CVertexBufferBase* adopt) {
    CVertexBufferBase* old = base;
    base = adopt;
    if (old) old->Release();
}

CIndexBuffer::CIndexBuffer() : base(nullptr) {}
CIndexBuffer::CIndexBuffer(CIndexBufferBase* adopt) : base(adopt) {}
CIndexBuffer::CIndexBuffer(const CIndexBuffer& o) : CDXObject(), base(o.base) {
    if (base) base->AddRef();
}
CIndexBuffer& CIndexBuffer::operator=(const CIndexBuffer& o) {
    if (o.base) o.base->AddRef();
    Reset(o.base);
    return *this;
}
CIndexBuffer::~CIndexBuffer() { Reset(); }
void CIndexBuffer::Reset(CIndexBufferBase* adopt) {
    CIndexBufferBase* old = base;
    base = adopt;
    if (old) old->Release();
}

// ---- Render to texture ------------------------------------------------------------------

CRenderToTexture8::CRenderToTexture8(Render3D* r, UINT w, UINT h) : renderer(r), width(w), height(h) {}

ULONG CRenderToTexture8::Release() {
    if (inScene) EndScene();
    delete this;
    return 0;
}

HRESULT CRenderToTexture8::GetDesc(_D3DXRTS_DESC* desc) {
    if (!desc) return E_POINTER;
    *desc = _D3DXRTS_DESC{width, height, D3DFMT_A8R8G8B8, FALSE, D3DFMT_UNKNOWN};
    return S_OK;
}

HRESULT CRenderToTexture8::BeginScene(CachableTextureC* target, _D3DVIEWPORT8* vp) {
    if (!renderer || !target || inScene) return E_FAIL;
    if (!target->Image() && !target->Create(static_cast<int>(width), static_cast<int>(height))) return E_FAIL;
    savedTarget = renderer->GetFrameBuffer();
    renderer->SetFrameBuffer(target->Image());
    targetSurface.Attach(target->Image());
    if (vp) renderer->SetViewport(vp);
    inScene = true;
    return S_OK;
}

HRESULT CRenderToTexture8::EndScene() {
    if (!inScene) return E_FAIL;
    renderer->SetFrameBuffer(savedTarget);
    if (savedTarget) {
        _D3DVIEWPORT8 vp{0, 0, static_cast<DWORD>(savedTarget->Width()), static_cast<DWORD>(savedTarget->Height()), 0.0f,
                         1.0f};
        renderer->SetViewport(&vp);
    }
    targetSurface.Attach(nullptr);
    inScene = false;
    return S_OK;
}

// ---- Sprites --------------------------------------------------------------------------------

ULONG CSprite8::Release() {
    delete this;
    return 0;
}

HRESULT CSprite8::Draw(CachableTextureC* texture, const RECT* srcRect, const D3DXVECTOR2* scaling,
                       const D3DXVECTOR2* rotationCenter, float rotation, const D3DXVECTOR2* translation, DWORD color) {
    D3DXMATRIX m = D3DXMATRIX::Identity();
    float sx = scaling ? scaling->x : 1.0f, sy = scaling ? scaling->y : 1.0f;
    float cx = rotationCenter ? rotationCenter->x : 0.0f, cy = rotationCenter ? rotationCenter->y : 0.0f;
    float c = std::cos(rotation), s = std::sin(rotation);
    // scale, then rotate about the centre, then translate
    m.m[0][0] = sx * c;
    m.m[0][1] = sx * s;
    m.m[1][0] = -sy * s;
    m.m[1][1] = sy * c;
    m.m[3][0] = cx - cx * c + cy * s + (translation ? translation->x : 0.0f);
    m.m[3][1] = cy - cx * s - cy * c + (translation ? translation->y : 0.0f);
    return DrawTransform(texture, srcRect, &m, color);
}

HRESULT CSprite8::DrawTransform(CachableTextureC* texture, const RECT* srcRect, const D3DXMATRIX* t, DWORD color) {
    platform::FrameBuffer* target = renderer ? renderer->GetFrameBuffer() : nullptr;
    platform::FrameBuffer* image = texture ? texture->Image() : nullptr;
    if (!target || !image || !t) return E_FAIL;
    RECT src = srcRect ? *srcRect : image->Bounds();
    RECT imageBounds = image->Bounds();
    if (!IntersectRect(&src, &src, &imageBounds)) return S_OK;
    float opacity = static_cast<float>((color >> 24) & 0xFF) / 255.0f;
    const D3DXMATRIX& m = *t;
    float det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
    if (!std::isfinite(det) || !std::isfinite(m.m[3][0]) || !std::isfinite(m.m[3][1])) return E_INVALIDARG;
    if (std::fabs(det) < 1e-9f) return S_OK;
    // Axis-aligned and within the int range: a plain stretch.
    constexpr float kMaxCoord = 1.0e9f;
    float right = m.m[3][0] + (src.right - src.left) * m.m[0][0];
    float bottom = m.m[3][1] + (src.bottom - src.top) * m.m[1][1];
    if (m.m[0][1] == 0.0f && m.m[1][0] == 0.0f && m.m[0][0] > 0.0f && m.m[1][1] > 0.0f &&
        std::fabs(m.m[3][0]) < kMaxCoord && std::fabs(m.m[3][1]) < kMaxCoord && right < kMaxCoord &&
        bottom < kMaxCoord) {
        RECT dst{static_cast<LONG>(std::lround(m.m[3][0])), static_cast<LONG>(std::lround(m.m[3][1])),
                 static_cast<LONG>(std::lround(right)), static_cast<LONG>(std::lround(bottom))};
        target->StretchBlit(dst, *image, &src, opacity);
        return S_OK;
    }
    // General case: map each covered pixel back into the source.
    float w = static_cast<float>(src.right - src.left), h = static_cast<float>(src.bottom - src.top);
    float xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        float px = xs[i] * m.m[0][0] + ys[i] * m.m[1][0] + m.m[3][0];
        float py = xs[i] * m.m[0][1] + ys[i] * m.m[1][1] + m.m[3][1];
        minX = std::min(minX, px); maxX = std::max(maxX, px);
        minY = std::min(minY, py); maxY = std::max(maxY, py);
    }
    RECT clip = target->GetClip();
    if (!(minX < maxX) || !(minY < maxY)) return S_OK;
    // Cut to the clip before converting: the corners may lie far outside the int range.
    auto cut = [](float v, LONG lo, LONG hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    int x0 = cut(std::floor(minX), clip.left, clip.right), x1 = cut(std::ceil(maxX), clip.left, clip.right);
    int y0 = cut(std::floor(minY), clip.top, clip.bottom), y1 = cut(std::ceil(maxY), clip.top, clip.bottom);
    unsigned op = static_cast<unsigned>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float dx = x + 0.5f - m.m[3][0], dy = y + 0.5f - m.m[3][1];
            float u = (dx * m.m[1][1] - dy * m.m[1][0]) / det;
            float v = (dy * m.m[0][0] - dx * m.m[0][1]) / det;
            if (!(u >= 0 && v >= 0 && u < w && v < h)) continue;
            uint32_t p = image->GetPixel(src.left + static_cast<int>(u), src.top + static_cast<int>(v));
            uint32_t d = target->GetPixel(x, y);
            target->SetPixel(x, y, platform::BlendPixel(d, p, (p >> 24) * op / 255));
        }
    return S_OK;
}
