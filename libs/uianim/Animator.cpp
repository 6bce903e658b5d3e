// The animator: the list of animations in draw order, stepping and drawing
// them into the global renderer's picture.
#include "engine/Animator.h"

#include <algorithm>

#include "engine/Animate.h"
#include "engine/LoadStatus.h"
#include "engine/Render3D.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"

namespace {

LoadStatus* loadStatus = nullptr;

}  // namespace

// ---- AnimatorSurfaces ------------------------------------------------------------------

AnimatorSurfaces::AnimatorSurfaces() : refreshCount(0), format(D3DFMT_R5G6B5), fullRedraw(true) {}

AnimatorSurfaces::~AnimatorSurfaces() = default;

void AnimatorSurfaces::RefreshRect(CRect* rect) {
    ++refreshCount;
    if (!rect) {
        fullRedraw = true;
        return;
    }
    dirtyRect.UnionRect(&dirtyRect, rect);
}

void AnimatorSurfaces::RefreshRect(CRectList& rects) {
    POSITION pos = rects.GetHeadPosition();
    while (pos) {
        CRect* r = rects.GetNext(pos);
        if (r) RefreshRect(r);
    }
}

Render3D* AnimatorSurfaces::GetSurface() const { return GetGlobalRenderer(); }
Render3D* AnimatorSurfaces::GetRenderer() const { return GetGlobalRenderer(); }

bool AnimatorSurfaces::Resize(const CSize& size, D3DFORMAT fmt) {
    if (size.cx <= 0 || size.cy <= 0) return false;
    format = fmt;
    if (auto* self = dynamic_cast<Animator*>(this)) {
        self->width = size.cx;
        self->height = size.cy;
    }
    RefreshRect(static_cast<CRect*>(nullptr));
    return true;
}

void AnimatorSurfaces::ClearRefresh() {
    refreshCount = 0;
    dirtyRect.SetRectEmpty();
    fullRedraw = false;
}

// ---- Animator --------------------------------------------------------------------------

Animator::Animator() : pauseCount(0), width(800), height(600) {}

Animator::~Animator() {
    for (Animate* a : list) {
        a->SetAnimator(nullptr);
        a->InUse(false);
    }
    list.clear();
}

bool Animator::Contains(const Animate* anim) const {
    return anim && std::find(list.begin(), list.end(), anim) != list.end();
}

Animate* Animator::AddAnimation(Animate* anim) {
    if (!anim) return nullptr;
    if (Contains(anim)) return anim;
    if (Animator* other = anim->GetAnimator(); other && other != this) other->RemoveAnimation(anim);
    auto at = std::upper_bound(list.begin(), list.end(), anim->GetSortOrder(),
                               [](SortOrder order, const Animate* a) { return order < a->GetSortOrder(); });
    list.insert(at, anim);
    anim->SetAnimator(this);
    anim->InUse(true);
    if (AnimFrame* f = anim->GetFrame()) RefreshRect(&f->rect);
    return anim;
}

void Animator::RemoveAnimation(Animate* anim) {
    auto it = std::find(list.begin(), list.end(), anim);
    if (it == list.end()) return;
    list.erase(it);
    if (AnimFrame* f = anim->GetFrame()) RefreshRect(&f->rect);
    anim->InUse(false);
    anim->SetAnimator(nullptr);
}

void Animator::SortAnimation(Animate* anim) {
    auto it = std::find(list.begin(), list.end(), anim);
    if (it == list.end()) return;
    list.erase(it);
    auto at = std::upper_bound(list.begin(), list.end(), anim->GetSortOrder(),
                               [](SortOrder order, const Animate* a) { return order < a->GetSortOrder(); });
    list.insert(at, anim);
    if (AnimFrame* f = anim->GetFrame()) RefreshRect(&f->rect);
}

void Animator::FlushAll() {
    std::vector<Animate*> all;
    all.swap(list);
    for (Animate* a : all) {
        a->SetAnimator(nullptr);
        a->InUse(false);
        if (a->AutoDelete(a->WantsAutoDelete())) delete a;
    }
    RefreshRect(static_cast<CRect*>(nullptr));
}

void Animator::EraseBackground(CRect& area) {
    if (platform::FrameBuffer* target = GetTarget()) target->Fill(&area, 0xFF000000u);
    RefreshRect(&area);
}

bool Animator::Step() {
    if (IsPaused()) return false;
    int64_t now = GetGlobalClock();
    bool changed = false;
    // Stepping may add or remove animations: walk a copy, skipping those gone.
    std::vector<Animate*> snapshot = list;
    for (Animate* a : snapshot)
        if (Contains(a)) changed = a->Step(now) || changed;
    snapshot = list;
    for (Animate* a : snapshot) {
        if (!Contains(a) || !a->Done(false)) continue;
        if (a->AutoDelete(a->WantsAutoDelete())) {
            RemoveAnimation(a);
            delete a;
            changed = true;
        }
    }
    return changed;
}

bool Animator::Draw() {
    platform::FrameBuffer* target = GetTarget();
    if (!target || target->IsEmpty()) return false;
    target->SetClip(nullptr);
    target->Fill(nullptr, 0xFF000000u);
    std::vector<Animate*> snapshot = list;
    for (Animate* a : snapshot) {
        AnimFrame* f = a->GetFrame();
        if (!f || a->IsHidden() || a->GetFadeState() == FADE_GONE || !Contains(a)) continue;
        f->Prep(this);
        f->Draw(this);
        target->SetClip(nullptr);
    }
    ClearRefresh();
    return true;
}

bool Animator::UpdateAnimations() {
    if (IsPaused()) return false;
    Step();
    if (!Draw()) return false;
    if (Render3D* r = GetRenderer()) r->Present(nullptr, nullptr, nullptr, nullptr);
    return true;
}

platform::FrameBuffer* Animator::GetTarget() const {
    Render3D* r = GetGlobalRenderer();
    return r ? r->GetFrameBuffer() : nullptr;
}

// ---- free functions ------------------------------------------------------------------------

void UpdateGlobalClock() { platform::AdvanceFrame(); }

void BeginLoadStatus(LoadStatus* status) { loadStatus = status; }
void EndLoadStatus() { loadStatus = nullptr; }
LoadStatus* GetLoadStatus() { return loadStatus; }

void FontManager::ClearResources() { platform::ReleaseFonts(); }
