// The background frame and the animation that keeps it in an animator.
#include "engine/BackgroundFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Texture.h"
#include "platform/framebuffer.h"
#include "libs/uianim/PixelMath.h"

namespace {

using pixelmath::Trunc;

// Without a picture: a sky over ground, the horizon at 45 % of the height.
constexpr uint32_t kSkyTop = 0xFF3E6FB8u;
constexpr uint32_t kSkyHorizon = 0xFFB4D0EEu;
constexpr uint32_t kGroundNear = 0xFF2E6A24u;
constexpr uint32_t kGroundFar = 0xFF5A9E44u;


}  // namespace

// ---- BackgroundFrame --------------------------------------------------------------------

BackgroundFrame::BackgroundFrame()
    : module(nullptr),
      flags(0),
      picture(new CachableTextureC),
      owner(nullptr),
      draws(0),
      updateCamera(false),
      updateGrid(false),
      word1(0),
      missing(false),
      spare(false),
      word2(0),
      scale(1.0f),
      word3(0) {}

BackgroundFrame::BackgroundFrame(const BackgroundFrame& o)
    : AnimFrame(o),
      module(o.module),
      flags(o.flags),
      picture(new CachableTextureC(*o.picture)),
      area(o.area),
      owner(nullptr),
      draws(o.draws),
      updateCamera(o.updateCamera),
      updateGrid(o.updateGrid),
      word1(o.word1),
      missing(o.missing),
      spare(o.spare),
      word2(o.word2),
      scale(o.scale),
      word3(o.word3) {
    std::copy(std::begin(o.positions), std::end(o.positions), positions);
}

BackgroundFrame& BackgroundFrame::operator=(const BackgroundFrame& o) {
    if (this == &o) return *this;
    AnimFrame::operator=(o);
    module = o.module;
    flags = o.flags;
    *picture = *o.picture;
    PictureChanged();
    area = o.area;
    draws = o.draws;
    updateCamera = o.updateCamera;
    updateGrid = o.updateGrid;
    word1 = o.word1;
    missing = o.missing;
    spare = o.spare;
    std::copy(std::begin(o.positions), std::end(o.positions), positions);
    word2 = o.word2;
    scale = o.scale;
    word3 = o.word3;
    return *this;
}

BackgroundFrame::~BackgroundFrame() {
    // The animation showing the frame must not reach it again.
    if (owner && owner->frame == this) owner->frame = nullptr;
    delete picture;
}

int BackgroundFrame::SetScale(float s) {
    if (!std::isfinite(s) || s <= 0.0f || s == scale) return 0;
    scale = s;
    changed = true;
    return 1;
}

bool BackgroundFrame::SetInstance(HINSTANCE m, unsigned long f) {
    bool moduleChanged = m != module;
    bool flagsChanged = static_cast<uint32_t>(f) != flags;
    if (moduleChanged) {
        // The picture comes from the new module.
        picture->ReleaseImage();
        PictureChanged();
        missing = false;
        module = m;
    }
    flags = static_cast<uint32_t>(f);
    if (moduleChanged || flagsChanged) changed = true;
    return moduleChanged || flagsChanged;
}

bool BackgroundFrame::HasPicture() const { return picture->IsLoaded(); }

void BackgroundFrame::PictureChanged() {
    opaquePicture = -1;
    scaled.reset();
}

bool BackgroundFrame::DrawKey(uint64_t* key) {
    uint64_t k = MixDrawKey(0xCBF29CE484222325ull, (static_cast<uint64_t>(currentFrame) << 32) | flags);
    k = MixDrawKey(k, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(module)));
    k = MixDrawKey(k, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(picture->Image())));
    k = MixDrawKey(k, static_cast<uint64_t>(missing));
    k = MixDrawKey(MixDrawKey(MixDrawKey(k, scale), fade), rect);
    *key = k;
    return true;
}

bool BackgroundFrame::CoversOpaque(const platform::FrameBuffer& target) {
    // Drawn at full strength only when the opacity rounds to 255.
    if (!(fade >= 254.5f / 255.0f)) return false;
    const platform::FrameBuffer* image = picture->Image();
    // Without a picture the sky and ground fill everything; over a game nothing is drawn.
    if (!image || image->IsEmpty()) return !(flags & kFlagInGame);
    if (flags & kFlagCentred) return false;
    if (opaquePicture < 0) {
        const uint32_t* p = image->Pixels();
        size_t n = static_cast<size_t>(image->Width()) * static_cast<size_t>(image->Height());
        uint32_t all = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i) all &= p[i];
        opaquePicture = (all >> 24) == 0xFF ? 1 : 0;
    }
    return opaquePicture == 1;
}

bool BackgroundFrame::SelectFrame(unsigned short frame) {
    return frame != currentFrame || (frame != 0 && !picture->IsLoaded());
}

bool BackgroundFrame::LoadFrame(unsigned short frame) {
    PictureChanged();
    if (frame == 0) {
        picture->ReleaseImage();
        missing = false;
        changed = true;
        return true;
    }
    if (!picture->Load(7, frame, 0, module)) {
        missing = true;
        return false;
    }
    missing = false;
    changed = true;
    return true;
}

bool BackgroundFrame::Move(const APosition& p) {
    APosition& viewer = positions[0];
    if (viewer.x == p.x && viewer.y == p.y && viewer.z == p.z) return false;
    viewer = p;
    updateCamera = true;
    updateGrid = true;
    changed = true;
    return true;
}

void BackgroundFrame::Prep(Animator* animator) {
    if (currentFrame != 0 && !picture->IsLoaded() && !missing) LoadFrame(currentFrame);
    platform::FrameBuffer* target = animator ? animator->GetTarget() : nullptr;
    if (target) rect.SetRect(0, 0, target->Width(), target->Height());
    else if (animator) rect.SetRect(0, 0, animator->width, animator->height);
}

void BackgroundFrame::Paint(platform::FrameBuffer* target, const CRect& into) {
    CRect drawn = into;
    platform::FrameBuffer* image = picture->Image();
    if (image && !image->IsEmpty()) {
        if (flags & kFlagCentred) {
            int w = Trunc(image->Width() * scale), h = Trunc(image->Height() * scale);
            int x = into.left + (into.Width() - w) / 2, y = into.top + (into.Height() - h) / 2;
            drawn.SetRect(x, y, x + w, y + h);
        }
        if (!(flags & kFlagCentred) && CoversOpaque(*target) && drawn.Width() <= 4096 && drawn.Height() <= 4096) {
            // Opaque at full strength: the scaled pixels do not depend on what is under them.
            if (!scaled || scaledArea != drawn) {
                scaled = std::make_unique<platform::FrameBuffer>(drawn.Width(), drawn.Height());
                scaled->StretchBlit(RECT{0, 0, drawn.Width(), drawn.Height()}, *image, nullptr, 1.0f);
                scaledArea = drawn;
            }
            target->Blit(drawn.left, drawn.top, *scaled);
        } else {
            target->StretchBlit(drawn, *image, nullptr, fade);
        }
    } else if ((!owner || !owner->PaintView(target, into)) && !(flags & kFlagInGame)) {
        // A screen over a game without a picture of its own lets the game show.
        int horizon = into.top + into.Height() * 45 / 100;
        RECT sky{into.left, into.top, into.right, horizon};
        RECT ground{into.left, horizon, into.right, into.bottom};
        target->FillGradient(sky, kSkyTop, kSkyHorizon);
        target->FillGradient(ground, kGroundFar, kGroundNear);
    }
    area = drawn;
    rect = drawn;
    ++draws;
    wasDrawn = true;
    changed = false;
    updateCamera = false;
    updateGrid = false;
}

CRect& BackgroundFrame::Draw(Animator* animator) {
    platform::FrameBuffer* target = animator ? animator->GetTarget() : nullptr;
    if (!target || target->IsEmpty() || !(fade > 0.0f)) return rect;
    Prep(animator);
    Paint(target, CRect(0, 0, target->Width(), target->Height()));
    return rect;
}

const CRect& BackgroundFrame::DrawBackground(Animator* animator, CRect* into) {
    platform::FrameBuffer* target = animator ? animator->GetTarget() : nullptr;
    if (!target || target->IsEmpty()) return rect;
    if (currentFrame != 0 && !picture->IsLoaded() && !missing) LoadFrame(currentFrame);
    CRect where(0, 0, target->Width(), target->Height());
    if (into)
        where.SetRect(Trunc(into->left * scale), Trunc(into->top * scale), Trunc(into->right * scale),
                      Trunc(into->bottom * scale));
    if (where.IsRectEmpty()) return rect;
    Paint(target, where);
    return rect;
}

// ---- AnimatedBackground -------------------------------------------------------------------

AnimatedBackground::AnimatedBackground(BackgroundFrame* f) : Animate(f, kSortOrder, 0, 0), redraw(true) {
    if (f) f->SetOwner(this);
}

void AnimatedBackground::SetAnimator(Animator* a) {
    Animator* old = GetAnimator();
    if (old && old != a && old->Contains(this)) old->RemoveAnimation(this);
    if (a) a->AddAnimation(this);
    else Animate::SetAnimator(nullptr);
}

bool AnimatedBackground::SwapAnim(int bitmapId, HINSTANCE m, unsigned long f) {
    BackgroundFrame* background = GetBackground();
    if (!background || bitmapId < 0 || bitmapId > 0xFFFF) return false;
    bool changed = background->SetInstance(m, f);
    changed = background->Swap(static_cast<unsigned short>(bitmapId)) || changed;
    if (changed) ForceRedraw();
    return changed;
}

void AnimatedBackground::ForceRedraw() {
    redraw = true;
    if (frame) frame->changed = true;
    Touch(true);
    if (Animator* a = GetAnimator()) a->RefreshRect(static_cast<CRect*>(nullptr));
}

bool AnimatedBackground::NextFrame(float) {
    BackgroundFrame* background = GetBackground();
    bool changed = redraw || (background && (background->changed || background->UpdateCamera() ||
                                             background->UpdateGrid()));
    redraw = false;
    return changed;
}
