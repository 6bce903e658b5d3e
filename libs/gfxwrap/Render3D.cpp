// The software renderer: render state, viewer and projection, clearing,
// texture blits and presenting the display's picture.
#include "engine/Render3D.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Display.h"
#include "engine/Texture.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/text_check.h"

namespace {

constexpr float kPi = 3.14159265358979f;

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3DXVECTOR3 Normalise(const D3DXVECTOR3& v, const D3DXVECTOR3& fallback) {
    float len = std::sqrt(Dot(v, v));
    if (!(len > 1e-6f) || !std::isfinite(len)) return fallback;
    return v * (1.0f / len);
}

// The viewer's axes: right, up, forward.
struct Basis {
    D3DXVECTOR3 r, u, f;
};

Basis ViewBasis(const D3DXVECTOR3& direction) {
    Basis b;
    b.f = Normalise(direction, {0.0f, 0.0f, 1.0f});
    D3DXVECTOR3 up{0.0f, 1.0f, 0.0f};
    if (std::fabs(Dot(up, b.f)) > 0.999f) up = {0.0f, 0.0f, 1.0f};
    b.r = Normalise(Cross(up, b.f), {1.0f, 0.0f, 0.0f});
    b.u = Cross(b.f, b.r);
    return b;
}

}  // namespace

// ---- Render3D ---------------------------------------------------------------------

Render3D::Render3D()
    : width(0),
      height(0),
      sunPosition(0.0f, 10000.0f, 0.0f),
      backgroundColor{0, 0, 0},
      position(0.0f, 72.0f, 0.0f),
      direction(0.0f, 0.0f, 1.0f),
      nearPlane(12.0f),
      farPlane(60000.0f),
      fieldOfView(kPi / 4.0f),
      identity(D3DXMATRIX::Identity()),
      caps{},
      zBiasDisabled(false) {
    world = D3DXMATRIX::Identity();
    fourthMatrix = D3DXMATRIX::Identity();
    UpdateMatrices();
}

Render3D::~Render3D() = default;

bool Render3D::Set(Render3D* other) {
    if (!other || other == this) return other == this;
    width = other->width;
    height = other->height;
    sunPosition = other->sunPosition;
    std::copy(std::begin(other->backgroundColor), std::end(other->backgroundColor), backgroundColor);
    position = other->position;
    direction = other->direction;
    nearPlane = other->nearPlane;
    farPlane = other->farPlane;
    fieldOfView = other->fieldOfView;
    world = other->world;
    UpdateMatrices();
    return true;
}

UINT Render3D::GetAvailableTextureMem() {
    // Textures live in system memory.
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    unsigned long long bytes = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(size);
    return static_cast<UINT>(std::min<unsigned long long>(bytes, 0xFFFFFFFFull));
}

HRESULT Render3D::SetRenderStateBase(DWORD state, DWORD value) {
    if (state >= renderStates.size()) return E_INVALIDARG;
    renderStates[state] = value;
    return S_OK;
}

HRESULT Render3D::GetRenderState(DWORD state, DWORD* value) {
    if (state >= renderStates.size() || !value) return E_INVALIDARG;
    *value = renderStates[state];
    return S_OK;
}

HRESULT Render3D::SetTextureStageStateBase(DWORD stage, DWORD type, DWORD value) {
    if (stage >= stageStates.size() || type >= stageStates[0].size()) return E_INVALIDARG;
    stageStates[stage][type] = value;
    return S_OK;
}

HRESULT Render3D::GetTextureStageState(DWORD stage, DWORD type, DWORD* value) {
    if (stage >= stageStates.size() || type >= stageStates[0].size() || !value) return E_INVALIDARG;
    *value = stageStates[stage][type];
    return S_OK;
}

HRESULT Render3D::SetTexture(CachableTextureC* texture, DWORD stage) {
    if (stage >= stageTextures.size()) return E_INVALIDARG;
    stageTextures[stage] = texture;
    return S_OK;
}

HRESULT Render3D::SetMaterial(const _D3DMATERIAL8* m) {
    if (!m) return E_POINTER;
    material = *m;
    return S_OK;
}

HRESULT Render3D::SetViewport(const _D3DVIEWPORT8* v) {
    if (!v) return E_POINTER;
    viewport = *v;
    return S_OK;
}

HRESULT Render3D::GetViewport(_D3DVIEWPORT8* v) {
    if (!v) return E_POINTER;
    *v = viewport;
    return S_OK;
}

HRESULT Render3D::SetLight(DWORD index, const _D3DLIGHT8* light) {
    if (!light) return E_POINTER;
    lights[index].first = *light;
    return S_OK;
}

HRESULT Render3D::GetLight(DWORD index, _D3DLIGHT8* light) {
    auto it = lights.find(index);
    if (!light || it == lights.end()) return E_INVALIDARG;
    *light = it->second.first;
    return S_OK;
}

HRESULT Render3D::LightEnable(DWORD index, BOOL enable) {
    lights[index].second = enable != FALSE;
    return S_OK;
}

HRESULT Render3D::GetTransform(_D3DTRANSFORMSTATETYPE type, D3DXMATRIX* m) {
    if (!m) return E_POINTER;
    switch (type) {
        case D3DTS_VIEW: *m = view; return S_OK;
        case D3DTS_PROJECTION: *m = projection; return S_OK;
        case D3DTS_WORLD: *m = world; return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT Render3D::SetTransformBase(_D3DTRANSFORMSTATETYPE type, const D3DXMATRIX* m) {
    if (!m) return E_POINTER;
    switch (type) {
        case D3DTS_VIEW: view = *m; return S_OK;
        case D3DTS_PROJECTION: projection = *m; return S_OK;
        case D3DTS_WORLD: world = *m; return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT Render3D::GetDeviceCaps(D3DCAPS8* out) {
    if (!out) return E_POINTER;
    *out = caps;
    return S_OK;
}

HRESULT Render3D::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, CVertexBuffer& out, _D3DPOOL pool) {
    if (length == 0) return E_INVALIDARG;
    CVertexBuffer8* vb = new CVertexBuffer8(length, usage, fvf, pool);
    if (!static_cast<int>(*vb)) {
        vb->Release();
        return E_OUTOFMEMORY;
    }
    out.Reset(vb);
    return S_OK;
}

HRESULT Render3D::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, CIndexBuffer& out, _D3DPOOL pool) {
    if (length == 0) return E_INVALIDARG;
    CIndexBuffer8* ib = new CIndexBuffer8(length, usage, format, pool);
    if (!static_cast<int>(*ib)) {
        ib->Release();
        return E_OUTOFMEMORY;
    }
    out.Reset(ib);
    return S_OK;
}

HRESULT Render3D::D3DXCreateTexture(UINT w, UINT h, UINT, DWORD, D3DFORMAT, CachableTextureC& out, _D3DPOOL) {
    return out.Create(static_cast<int>(w), static_cast<int>(h)) ? S_OK : E_INVALIDARG;
}

HRESULT Render3D::CreateVertexBufferManaged(UINT length, DWORD usage, DWORD fvf, CVertexBuffer& out) {
    return CreateVertexBuffer(length, usage, fvf, out, D3DPOOL_MANAGED);
}

HRESULT Render3D::CreateIndexBufferManaged(UINT length, DWORD usage, D3DFORMAT format, CIndexBuffer& out) {
    return CreateIndexBuffer(length, usage, format, out, D3DPOOL_MANAGED);
}

HRESULT Render3D::D3DXCreateTextureManaged(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format,
                                           CachableTextureC& out) {
    return D3DXCreateTexture(w, h, levels, usage, format, out, D3DPOOL_MANAGED);
}

HRESULT Render3D::CreateRenderToSurface(UINT w, UINT h, CRenderToTexture*& out) {
    out = nullptr;
    if (w == 0 || h == 0) return E_INVALIDARG;
    out = new CRenderToTexture8(this, w, h);
    return S_OK;
}

HRESULT Render3D::CreateSprite(CSprite*& out) {
    out = new CSprite8(this);
    return S_OK;
}

HRESULT Render3D::SetStreamSource(UINT, CVertexBuffer* buffer, UINT stride) {
    streamSource = buffer ? *buffer : CVertexBuffer();
    streamStride = stride;
    return S_OK;
}

HRESULT Render3D::SetIndices(CIndexBuffer* buffer, UINT base) {
    indices = buffer ? *buffer : CIndexBuffer();
    baseVertex = base;
    return S_OK;
}

HRESULT Render3D::BeginScene() { return BeginSceneBase(); }
HRESULT Render3D::EndScene() { return EndSceneBase(); }

bool Render3D::Clear(CRect* rect, DWORD flags) {
    if (!target || target->IsEmpty()) return false;
    if (flags & D3DCLEAR_TARGET) {
        D3DCOLOR c = 0xFF000000u | (static_cast<DWORD>(backgroundColor[0]) << 16) |
                     (static_cast<DWORD>(backgroundColor[1]) << 8) | backgroundColor[2];
        return SUCCEEDED(Clear(rect ? 1 : 0, rect, flags, c, 1.0f, 0));
    }
    // No depth or stencil buffer to clear in software.
    return true;
}

void Render3D::RestoreDefaultStates(_D3DSTATEBLOCKTYPE) {
    renderStates.fill(0);
    for (auto& stage : stageStates) stage.fill(0);
    stageTextures.fill(nullptr);
}

bool Render3D::Blt(CRect& rect, CachableTextureC* texture, float scale, bool stretch, float alpha) {
    platform::FrameBuffer* image = texture ? texture->Image() : nullptr;
    if (!target || target->IsEmpty() || !image || image->IsEmpty() || rect.IsRectEmpty()) return false;
    if (!(scale > 0.0f) || !std::isfinite(scale)) scale = 1.0f;
    // Scaled sizes are capped so that they stay in the int range.
    constexpr float kMaxSide = 1.0e8f;
    int w = stretch ? static_cast<int>(std::min(image->Width() * scale, kMaxSide)) : image->Width();
    int h = stretch ? static_cast<int>(std::min(image->Height() * scale, kMaxSide)) : image->Height();
    auto edge = [](int64_t start, int64_t length) {
        return static_cast<LONG>(std::clamp<int64_t>(start + length, INT32_MIN, INT32_MAX));
    };
    RECT dst{rect.left, rect.top, edge(rect.left, w), edge(rect.top, h)};
    RECT saved = target->GetClip();
    RECT clip;
    if (!IntersectRect(&clip, &saved, &rect)) return false;
    target->SetClip(&clip);
    target->StretchBlit(dst, *image, nullptr, std::clamp(alpha, 0.0f, 1.0f));
    target->SetClip(&saved);
    return true;
}

void Render3D::UpdateMatrices() {
    Basis b = ViewBasis(direction);
    D3DXMATRIX v = D3DXMATRIX::Identity();
    v.m[0][0] = b.r.x; v.m[0][1] = b.u.x; v.m[0][2] = b.f.x;
    v.m[1][0] = b.r.y; v.m[1][1] = b.u.y; v.m[1][2] = b.f.y;
    v.m[2][0] = b.r.z; v.m[2][1] = b.u.z; v.m[2][2] = b.f.z;
    nonTranslatedView = v;
    v.m[3][0] = -Dot(b.r, position);
    v.m[3][1] = -Dot(b.u, position);
    v.m[3][2] = -Dot(b.f, position);
    view = v;

    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 4.0f / 3.0f;
    float yScale = 1.0f / std::tan(fieldOfView / 2.0f);
    float xScale = yScale / aspect;
    float q = farPlane / (farPlane - nearPlane);
    D3DXMATRIX p;
    p.m[0][0] = xScale;
    p.m[1][1] = yScale;
    p.m[2][2] = q;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -q * nearPlane;
    projection = p;

    D3DXMATRIX screen = D3DXMATRIX::Identity();
    screen.m[0][0] = width / 2.0f;
    screen.m[1][1] = -height / 2.0f;
    screen.m[3][0] = width / 2.0f;
    screen.m[3][1] = height / 2.0f;
    viewProjScreen = view * projection * screen;
}

bool Render3D::GlobalToScreen(float x, float y, float z, float& sx, float& sy, bool clip) {
    Basis b = ViewBasis(direction);
    D3DXVECTOR3 d = D3DXVECTOR3(x, y, z) - position;
    float cz = Dot(d, b.f);
    if (!(cz >= nearPlane) || width <= 0 || height <= 0) return false;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    float yScale = 1.0f / std::tan(fieldOfView / 2.0f);
    float xScale = yScale / aspect;
    sx = width / 2.0f + Dot(d, b.r) * xScale / cz * (width / 2.0f);
    sy = height / 2.0f - Dot(d, b.u) * yScale / cz * (height / 2.0f);
    if (clip && (sx < 0.0f || sy < 0.0f || sx >= width || sy >= height)) return false;
    return true;
}

bool Render3D::ScreenToGlobal(int x, int y, float& gx, float& gy, float& gz, bool clampToGround) {
    if (width <= 0 || height <= 0) return false;
    Basis b = ViewBasis(direction);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    float yScale = 1.0f / std::tan(fieldOfView / 2.0f);
    float xScale = yScale / aspect;
    float nx = (x - width / 2.0f) / (width / 2.0f);
    float ny = (height / 2.0f - y) / (height / 2.0f);
    D3DXVECTOR3 ray = b.r * (nx / xScale) + b.u * (ny / yScale) + b.f;
    if (ray.y < -1e-6f && position.y >= 0.0f) {
        float t = -position.y / ray.y;
        gx = position.x + ray.x * t;
        gy = 0.0f;
        gz = position.z + ray.z * t;
        return true;
    }
    if (clampToGround) return false;
    // Above the horizon: the point on the ray at the far plane.
    D3DXVECTOR3 p = position + ray * farPlane;
    gx = p.x;
    gy = p.y;
    gz = p.z;
    return true;
}

float Render3D::GetHeading() { return std::atan2(direction.x, direction.z); }

// ---- CDirect3DDevice8 ------------------------------------------------------------------

CDirect3DDevice8::CDirect3DDevice8() = default;
CDirect3DDevice8::~CDirect3DDevice8() = default;

bool CDirect3DDevice8::CreateFromDD(CDisplay* d, int w, int h) {
    display = d;
    width = w;
    height = h;
    target = d ? &d->GetFrameBuffer() : nullptr;
    surface.Attach(target);
    // The device's caps follow the path in use: the adapter's on the hardware path, none on the software one.
    static_cast<D3DCAPS8&>(caps) = d && d->IsHardware() ? *d->GetCaps() : D3DCAPS8{};
    viewport = _D3DVIEWPORT8{0, 0, static_cast<DWORD>(std::max(0, w)), static_cast<DWORD>(std::max(0, h)), 0.0f, 1.0f};
    UpdateMatrices();
    return target != nullptr;
}

HRESULT CDirect3DDevice8::BeginSceneBase() {
    if (!target || target->IsEmpty()) return E_FAIL;
    if (display && !display->IsDeviceReady()) return E_FAIL;
    inScene = true;
    return S_OK;
}

HRESULT CDirect3DDevice8::EndSceneBase() {
    if (!inScene) return E_FAIL;
    inScene = false;
    return S_OK;
}

HRESULT CDirect3DDevice8::Present(const RECT*, const RECT*, HWND w, const void* dirty) {
    if (!target || target->IsEmpty()) return E_FAIL;
    HWND to = w ? w : (display ? display->GetWindow() : nullptr);
    if (platform::TextCheckOn()) platform::NoteTextFramePresented(target->Pixels());
    // A dirty region: the picture changed only there since the last present.
    const auto* changed = static_cast<const platform::ChangedAreas*>(dirty);
    if (to)
        platform::PresentFrame(to, target->Pixels(), target->Width(), target->Height(), target->Pitch(),
                               changed ? changed->rects : nullptr, changed ? changed->count : 0);
    ++presents;
    return S_OK;
}

HRESULT CDirect3DDevice8::Clear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
    if (!target || target->IsEmpty()) return E_FAIL;
    if (!(flags & D3DCLEAR_TARGET)) return S_OK;
    uint32_t argb = color | 0xFF000000u;
    if (count == 0 || !rects) {
        RECT vp{static_cast<LONG>(viewport.X), static_cast<LONG>(viewport.Y),
                static_cast<LONG>(viewport.X + viewport.Width), static_cast<LONG>(viewport.Y + viewport.Height)};
        target->Fill(&vp, argb);
    } else {
        for (DWORD i = 0; i < count; ++i) target->Fill(&rects[i], argb);
    }
    return S_OK;
}

void CDirect3DDevice8::SetViewer(const D3DXVECTOR3& pos, const D3DXVECTOR3& dir, float angle) {
    position = pos;
    direction = dir;
    if (angle > 0.0f && angle < kPi) fieldOfView = angle;
    UpdateMatrices();
}
