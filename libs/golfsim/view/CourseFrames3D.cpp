// Frames placed in the course: textured quads on the ground and the golfer
// figure, drawn where the view shows their course points.
#include "engine/CourseFrames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Animator.h"
#include "platform/framebuffer.h"

namespace {

// The course ground is taken at height 0, as the view's ground plane is.
constexpr float kGroundHeight = 0.0f;

CRect BoundingRect(const float* xs, const float* ys, int n) {
    float l = xs[0], r = xs[0], t = ys[0], b = ys[0];
    for (int i = 1; i < n; ++i) {
        l = std::min(l, xs[i]);
        r = std::max(r, xs[i]);
        t = std::min(t, ys[i]);
        b = std::max(b, ys[i]);
    }
    auto clampInt = [](float v) { return static_cast<int>(std::clamp(v, -1.0e7f, 1.0e7f)); };
    return CRect(clampInt(std::floor(l)), clampInt(std::floor(t)), clampInt(std::ceil(r)), clampInt(std::ceil(b)));
}

}  // namespace

// ---- TextureFrame3D ------------------------------------------------------------------

TextureFrame3D::TextureFrame3D(CachableTextureC* t)
    : hasChanged(false),
      visible(true),
      height(0.0f),
      texture(t),
      scaling(D3DXMATRIX::Identity()),
      keepAboveGround(false),
      fillColor(0xFFFFFFFFu),
      shorts{0, 0},
      words{} {}

void TextureFrame3D::SetCorner(int i, float x, float z) {
    local.m[i][0] = x;
    local.m[i][1] = 0.0f;
    local.m[i][2] = z;
    local.m[i][3] = 1.0f;
}

bool TextureFrame3D::Move(const APosition& p) {
    if (p.x == position.x && p.y == position.y && p.z == position.z) return false;
    position = p;
    changed = true;
    return true;
}

void TextureFrame3D::ScaleXZ(float sx, float sz) {
    if (!std::isfinite(sx) || !std::isfinite(sz)) return;
    scaling.m[0][0] = sx;
    scaling.m[2][2] = sz;
    changed = true;
}

D3DXVECTOR3 TextureFrame3D::WorldCorner(int i) const {
    if (i < 0 || i > 3) return D3DXVECTOR3();
    return D3DXVECTOR3(world.m[i][0], world.m[i][1], world.m[i][2]);
}

CRect& TextureFrame3D::DrawQuad(Animator* animator) {
    float y = position.y;
    if (keepAboveGround) y = std::max(y, kGroundHeight + height);
    D3DXMATRIX corners = local * scaling;
    float xs[4], ys[4];
    bool inView = true;
    for (int i = 0; i < 4; ++i) {
        world.m[i][0] = position.x + corners.m[i][0];
        world.m[i][1] = y + corners.m[i][1];
        world.m[i][2] = position.z + corners.m[i][2];
        world.m[i][3] = 1.0f;
        inView = ProjectCoursePoint(WorldCorner(i), xs[i], ys[i]) && inView;
    }
    platform::FrameBuffer* target = animator ? animator->GetTarget() : nullptr;
    if (!visible || !inView || !target || !(fade > 0.0f)) {
        rect.SetRectEmpty();
        return rect;
    }
    rect = BoundingRect(xs, ys, 4);
    platform::FrameBuffer* image = texture ? texture->Image() : nullptr;
    if (image && !image->IsEmpty()) {
        target->StretchBlit(rect, *image, nullptr, fade);
    } else {
        uint32_t alpha = static_cast<uint32_t>(std::lround(((fillColor >> 24) & 0xFF) * fade));
        target->FillBlend(rect, (fillColor & 0x00FFFFFFu) | (alpha << 24));
    }
    screenRect = rect;
    wasDrawn = true;
    changed = false;
    return rect;
}

CRect& TextureFrame3D::Draw(Animator* animator) { return DrawQuad(animator); }

// ---- ArrowFrame and TempHoleFrame -----------------------------------------------------

ArrowFrame::ArrowFrame(CachableTextureC* t) : TextureFrame3D(t) {
    fillColor = 0xFFF0E020u;
    SetupPoints();
}

void ArrowFrame::SetupPoints() {
    SetCorner(0, -kWidth / 2.0f, 0.0f);
    SetCorner(1, kWidth / 2.0f, 0.0f);
    SetCorner(2, kWidth / 2.0f, kLength);
    SetCorner(3, -kWidth / 2.0f, kLength);
}

TempHoleFrame::TempHoleFrame(CachableTextureC* t) : TextureFrame3D(t) {
    fillColor = 0xFF000000u;
    SetupPoints();
}

void TempHoleFrame::SetupPoints() {
    SetCorner(0, -kSide / 2.0f, -kSide / 2.0f);
    SetCorner(1, kSide / 2.0f, -kSide / 2.0f);
    SetCorner(2, kSide / 2.0f, kSide / 2.0f);
    SetCorner(3, -kSide / 2.0f, kSide / 2.0f);
}

// ---- BodyFrame --------------------------------------------------------------------------

BodyFrame::BodyFrame() : bodyId(0), pose{} {}

APosition BodyFrame::CPos() {
    APosition p;
    std::memcpy(&p, pose, sizeof p);
    return p;
}

bool BodyFrame::Move(const APosition& p) {
    APosition now = CPos();
    if (now.x == p.x && now.y == p.y && now.z == p.z) return false;
    std::memcpy(pose, &p, sizeof p);
    changed = true;
    return true;
}

void BodyFrame::Erase(Animator* animator, CRect& area, CRectList&) {
    area.UnionRect(&area, &rect);
    if (animator) animator->RefreshRect(&rect);
}

CRect& BodyFrame::Draw(Animator* animator) {
    APosition p = CPos();
    float fx, fy, hx, hy;
    platform::FrameBuffer* target = animator ? animator->GetTarget() : nullptr;
    if (!target || !ProjectCoursePoint(D3DXVECTOR3(p.x, p.y, p.z), fx, fy) ||
        !ProjectCoursePoint(D3DXVECTOR3(p.x, p.y + kFigureHeight, p.z), hx, hy) || !(fade > 0.0f)) {
        rect.SetRectEmpty();
        return rect;
    }
    float h = std::max(2.0f, fy - hy);
    float w = std::max(1.0f, h / 4.0f);
    float xs[2] = {fx - w / 2.0f, fx + w / 2.0f};
    float ys[2] = {hy, fy};
    rect = BoundingRect(xs, ys, 2);
    uint32_t alpha = static_cast<uint32_t>(std::lround(255.0f * fade)) << 24;
    // Head, then shirt and trousers.
    int headSide = std::max(1, rect.Width() * 2 / 3);
    int cx = (rect.left + rect.right) / 2;
    RECT head{cx - headSide / 2, rect.top, cx - headSide / 2 + headSide, rect.top + headSide};
    RECT shirt{rect.left, head.bottom, rect.right, head.bottom + (rect.bottom - head.bottom) / 2};
    RECT legs{rect.left, shirt.bottom, rect.right, rect.bottom};
    target->FillBlend(head, alpha | 0xE0B090u);
    target->FillBlend(shirt, alpha | 0xF0F0F0u);
    target->FillBlend(legs, alpha | 0x303848u);
    wasDrawn = true;
    changed = false;
    return rect;
}
