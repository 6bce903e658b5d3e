// Course frames: pictures bound to a course, the lie picture and the
// pictures of course objects standing on the ground.
#include "engine/CourseFrames.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Render3D.h"
#include "platform/framebuffer.h"

bool ProjectCoursePoint(const D3DXVECTOR3& point, float& sx, float& sy) {
    Render3D* r = GetGlobalRenderer();
    return r && r->GlobalToScreen(point.x, point.y, point.z, sx, sy, false);
}

// ---- CourseTextureFrame ---------------------------------------------------------------

CourseTextureFrame::CourseTextureFrame(CachableTextureC* t, const CPoint& point, float s, const CRect* clip)
    : TextureFrame(t, point, s, clip), course(nullptr) {}

void CourseTextureFrame::SetTextureCoordinates(CRect& area) {
    SetImageData(area.left, area.top, area.Width(), area.Height());
}

// ---- CourseSurfaceFrame -----------------------------------------------------------------

CourseSurfaceFrame::CourseSurfaceFrame(unsigned short bitmapId, const CPoint& point, float s, HINSTANCE m,
                                       const CRect* clip)
    : SurfaceFrame(bitmapId, point, s, m, clip), course(nullptr) {}

// ---- LieSurfaceFrame --------------------------------------------------------------------

uint32_t LieColor(unsigned short lieId) {
    // Ids as Position::GetLieId gives them.
    static constexpr uint32_t kColors[] = {
        0xFF808080u,  // unknown
        0xFF202020u,  // in the hole
        0xFFF0F0F0u,  // out of bounds
        0xFF2860C8u,  // water
        0xFFC83030u,  // hazard
        0xFF805030u,  // unplayable
        0xFF70C060u,  // tee
        0xFF60B050u,  // tee box
        0xFF50D050u,  // green
        0xFF48B848u,  // fringe
        0xFFE0D090u,  // bunker
        0xFF3CA03Cu,  // fairway
        0xFF587830u,  // weed rough
        0xFF287028u,  // rough
        0xFFA0A0A0u,  // structure
    };
    return lieId < std::size(kColors) ? kColors[lieId] : kColors[0];
}

LieSurfaceFrame::LieSurfaceFrame(unsigned short frame, const CPoint& point, float s, HINSTANCE m,
                                 const CRect* clip)
    : CourseSurfaceFrame(0, point, m ? s : 1.0f, m, clip), paintScale(std::isfinite(s) && s > 0.0f ? s : 1.0f) {
    startFrame = frame;
    if (LoadFrame(frame)) currentFrame = frame;
}

bool LieSurfaceFrame::LoadFrame(unsigned short frame) {
    if (module) return SurfaceFrame::LoadFrame(frame);
    // Painted at its drawn size: shrunk pixel by pixel the frame lost its
    // right and bottom edges.
    const int w = std::max(1, static_cast<int>(kWidth * paintScale));
    const int h = std::max(1, static_cast<int>(kHeight * paintScale));
    if (!ownTexture->Create(w, h)) return false;
    platform::FrameBuffer* image = ownTexture->Image();
    image->Fill(nullptr, LieColor(frame));
    RECT all = image->Bounds();
    image->FrameRect(all, 0xFF000000u);
    return ShowOwnTexture();
}

void LieSurfaceFrame::ReleaseSurfaces() {
    ownTexture->ReleaseImage();
    changed = true;
}

CRect& LieSurfaceFrame::Draw(Animator* animator) {
    // Lie 0 (unknown) is a picture like the others: painted again once released.
    if (surface == ownTexture && !ownTexture->IsLoaded()) LoadFrame(currentFrame);
    return SurfaceFrame::Draw(animator);
}

// ---- SortedTextureFrame -------------------------------------------------------------------

SortedTextureFrame::SortedTextureFrame(CachableTextureC* t, float s)
    : CourseTextureFrame(t, CPoint(0, 0), s, nullptr),
      objectId(0),
      depth(0.0f),
      inView(0),
      corners{},
      block{},
      shorts{0, 0},
      word(0) {
    CRect all(0, 0, imageWidth, imageHeight);
    SetTextureCoordinates(all);
}

void SortedTextureFrame::SetPointPositions(const D3DXVECTOR3& b) {
    // The picture keeps its pixel size in course units (times the scale).
    float w = imageRect.Width() * scale, h = imageRect.Height() * scale;
    corners[0].point = D3DXVECTOR3(b.x - w / 2.0f, b.y, b.z);
    corners[1].point = D3DXVECTOR3(b.x + w / 2.0f, b.y, b.z);
    corners[2].point = D3DXVECTOR3(b.x + w / 2.0f, b.y + h, b.z);
    corners[3].point = D3DXVECTOR3(b.x - w / 2.0f, b.y + h, b.z);
    ClipRects();
    changed = true;
}

void SortedTextureFrame::SetTextureCoordinates(CRect& area) {
    CourseTextureFrame::SetTextureCoordinates(area);
    float iw = imageWidth > 0 ? static_cast<float>(imageWidth) : 1.0f;
    float ih = imageHeight > 0 ? static_cast<float>(imageHeight) : 1.0f;
    corners[0].u = corners[3].u = imageRect.left / iw;
    corners[1].u = corners[2].u = imageRect.right / iw;
    corners[0].v = corners[1].v = imageRect.bottom / ih;
    corners[2].v = corners[3].v = imageRect.top / ih;
}

void SortedTextureFrame::ClipRects() {
    bool all = true;
    for (Corner& c : corners) {
        c.inView = ProjectCoursePoint(c.point, c.sx, c.sy) ? 1u : 0u;
        all = all && c.inView;
    }
    inView = all ? 1u : 0u;
    if (!all) {
        rect.SetRectEmpty();
        return;
    }
    float left = std::min({corners[0].sx, corners[3].sx});
    float right = std::max({corners[1].sx, corners[2].sx});
    float top = std::min({corners[2].sy, corners[3].sy});
    float bottom = std::max({corners[0].sy, corners[1].sy});
    // Points near the viewer's side may project far outside the int range.
    auto toInt = [](float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e7f, 1.0e7f)) : 0; };
    rect.SetRect(toInt(std::floor(left)), toInt(std::floor(top)), toInt(std::ceil(right)), toInt(std::ceil(bottom)));
    if (Render3D* r = GetGlobalRenderer()) {
        D3DXVECTOR3 mid = (corners[0].point + corners[1].point) * 0.5f - r->GetPosition();
        depth = std::sqrt(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z);
    }
}

CRect& SortedTextureFrame::Draw(Animator* animator) {
    ClipRects();
    platform::FrameBuffer* target = animator ? animator->GetTarget() : nullptr;
    platform::FrameBuffer* image = texture ? texture->Image() : nullptr;
    if (!inView || !target || !image || rect.IsRectEmpty() || imageRect.IsRectEmpty() || !(fade > 0.0f))
        return rect;
    target->StretchBlit(rect, *image, &imageRect, fade);
    drawRect = rect;
    wasDrawn = true;
    changed = false;
    return rect;
}

// ---- SortedSurfaceFrame --------------------------------------------------------------------

SortedSurfaceFrame::SortedSurfaceFrame(unsigned short bitmapId, const CPoint& point, float s, HINSTANCE m,
                                       const CRect* clip)
    : CourseSurfaceFrame(bitmapId, point, s, m, clip), words{0, 0, 0} {}
