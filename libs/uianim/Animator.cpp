// The animator: the list of animations in draw order, stepping and drawing
// them into the global renderer's picture.
#include "engine/Animator.h"

#include <algorithm>

#include "engine/Animate.h"
#include "engine/BackgroundFrame.h"
#include "engine/LoadStatus.h"
#include "engine/Render3D.h"
#include "platform/framebuffer.h"
#include "platform/platform.h"
#include "platform/text_check.h"

namespace {

LoadStatus* loadStatus = nullptr;

// What every animator painted into a picture since it was last presented
// (beyond kMaxUnpresented areas, their bounds): the present copies only that.
constexpr size_t kMaxUnpresented = 16;
struct Unpresented {
    const platform::FrameBuffer* target = nullptr;
    int width = 0, height = 0;
    std::vector<RECT> areas;
} unpresented;

void NoteUnpresented(const platform::FrameBuffer* target, const std::vector<CRect>& painted) {
    if (painted.empty()) return;
    std::vector<RECT>& to = unpresented.areas;
    if (unpresented.target != target || unpresented.width != target->Width() ||
        unpresented.height != target->Height()) {
        // Another picture: the first present of this one is whole.
        unpresented.target = target;
        unpresented.width = target->Width(), unpresented.height = target->Height();
        to.assign(1, RECT{0, 0, target->Width(), target->Height()});
        return;
    }
    to.insert(to.end(), painted.begin(), painted.end());
    if (to.size() > kMaxUnpresented) {
        CRect bounds;
        for (const RECT& r : to) bounds.UnionRect(&bounds, &r);
        to.assign(1, bounds);
    }
}

// What painting one more area costs beyond its pixels (each walks every
// animation), in pixels.
constexpr int64_t kAreaCost = 2048;
// Areas asked for kept one by one; beyond that only their bounds.
constexpr size_t kMaxRefreshAreas = 64;
// Joins and splits nested deeper than this give up: everything is one area.
constexpr int kMaxAreaDepth = 32;

int64_t Area(const CRect& r) { return static_cast<int64_t>(r.Width()) * r.Height(); }

// Adds the rectangle to a list of disjoint areas to paint. It is joined with
// an area it overlaps or comes near where painting the two as one costs no
// more than painting them apart, and otherwise split around the areas it
// overlaps, so that no pixel is painted twice.
void AddArea(std::vector<CRect>& areas, const CRect& r, int depth = 0) {
    if (r.IsRectEmpty()) return;
    if (depth > kMaxAreaDepth) {
        CRect all = r;
        for (const CRect& a : areas) all.UnionRect(&all, &a);
        areas.assign(1, all);
        return;
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        const CRect q = areas[i];
        CRect both, common;
        both.UnionRect(&q, &r);
        const bool overlap = common.IntersectRect(&q, &r) != 0;
        if (Area(both) <= Area(q) + Area(r) - (overlap ? Area(common) : 0) + kAreaCost) {
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
            AddArea(areas, both, depth + 1);
            return;
        }
        if (overlap) {
            // What lies outside q: the bands above and below it, and beside it.
            const CRect pieces[4] = {{r.left, r.top, r.right, common.top},
                                     {r.left, common.bottom, r.right, r.bottom},
                                     {r.left, common.top, common.left, common.bottom},
                                     {common.right, common.top, r.right, common.bottom}};
            for (const CRect& piece : pieces) AddArea(areas, piece, depth + 1);
            return;
        }
    }
    areas.push_back(r);
}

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
    if (rect->IsRectEmpty()) return;
    if (refreshAreas.size() < kMaxRefreshAreas)
        refreshAreas.push_back(*rect);
    else
        refreshAreas.assign(1, dirtyRect);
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
    refreshAreas.clear();
    fullRedraw = false;
}

// ---- Animator --------------------------------------------------------------------------

Animator::Animator() : pauseCount(0), width(800), height(600) {}

Animator::~Animator() {
    platform::ForgetDrawNow(this);
    for (Animate* a : list) {
        a->SetAnimator(nullptr);
        a->InUse(false);
    }
    list.clear();
    members.clear();
}

bool Animator::Contains(const Animate* anim) const { return anim && members.count(anim) != 0; }

namespace {

// Takes a buffer kept between frames, empty; Give hands it back.
template <typename T>
T Take(T& kept) {
    T taken = std::move(kept);
    taken.clear();
    return taken;
}
template <typename T>
void Give(T& kept, T&& used) {
    used.clear();
    if (used.capacity() > kept.capacity()) kept = std::move(used);
}

}  // namespace

const Animator::DrawnState* Animator::Find(const DrawnStates& states, const Animate* anim) {
    auto it = std::lower_bound(states.begin(), states.end(), anim,
                               [](const auto& entry, const Animate* a) { return entry.first < a; });
    return it != states.end() && it->first == anim ? &it->second : nullptr;
}

Animator::DrawnState* Animator::Find(DrawnStates& states, const Animate* anim) {
    return const_cast<DrawnState*>(Find(static_cast<const DrawnStates&>(states), anim));
}

Animate* Animator::AddAnimation(Animate* anim) {
    if (!anim) return nullptr;
    if (Contains(anim)) return anim;
    if (Animator* other = anim->GetAnimator(); other && other != this) other->RemoveAnimation(anim);
    auto at = std::upper_bound(list.begin(), list.end(), anim->GetSortOrder(),
                               [](SortOrder order, const Animate* a) { return order < a->GetSortOrder(); });
    list.insert(at, anim);
    members.insert(anim);
    anim->SetAnimator(this);
    anim->InUse(true);
    if (AnimFrame* f = anim->GetFrame()) RefreshRect(&f->rect);
    return anim;
}

void Animator::RemoveAnimation(Animate* anim) {
    auto it = std::find(list.begin(), list.end(), anim);
    if (it == list.end()) return;
    list.erase(it);
    members.erase(anim);
    if (AnimFrame* f = anim->GetFrame()) RefreshRect(&f->rect);
    anim->InUse(false);
    anim->SetAnimator(nullptr);
}

void Animator::SortAnimation(Animate* anim) {
    if (!Contains(anim)) return;
    auto it = std::find(list.begin(), list.end(), anim);
    list.erase(it);
    auto at = std::upper_bound(list.begin(), list.end(), anim->GetSortOrder(),
                               [](SortOrder order, const Animate* a) { return order < a->GetSortOrder(); });
    list.insert(at, anim);
    if (AnimFrame* f = anim->GetFrame()) RefreshRect(&f->rect);
}

void Animator::FlushAll() {
    std::vector<Animate*> all;
    all.swap(list);
    members.clear();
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
    std::vector<Animate*> snapshot = Take(snapshotBuffer);
    snapshot.assign(list.begin(), list.end());
    const size_t earlier = stepped.size();
    for (Animate* a : snapshot)
        if (Contains(a) && a->Step(now)) {
            stepped.push_back(a);
            changed = true;
        }
    // Frames skipped between draws step the same animations again: each once.
    // The earlier frames' list is sorted already and mostly holds this
    // frame's: only new ones sort it again.
    const auto mid = stepped.begin() + static_cast<std::ptrdiff_t>(earlier);
    stepped.erase(std::remove_if(mid, stepped.end(),
                                 [&](const Animate* a) { return std::binary_search(stepped.begin(), mid, a); }),
                  stepped.end());
    if (stepped.size() > earlier) {
        std::sort(stepped.begin(), stepped.end());
        stepped.erase(std::unique(stepped.begin(), stepped.end()), stepped.end());
    }
    snapshot.assign(list.begin(), list.end());
    for (Animate* a : snapshot) {
        if (!Contains(a) || !a->Done(false)) continue;
        if (a->AutoDelete(a->WantsAutoDelete())) {
            RemoveAnimation(a);
            delete a;
            changed = true;
        }
    }
    Give(snapshotBuffer, std::move(snapshot));
    return changed;
}

bool Animator::OnScreen(Animate* a) const {
    return a->GetFrame() && !a->IsHidden() && a->GetFadeState() != FADE_GONE && Contains(a);
}

void Animator::PrepFrames(const std::vector<Animate*>& animations) {
    for (Animate* a : animations)
        if (OnScreen(a)) a->GetFrame()->Prep(this);
}

Animator::DrawnState Animator::StateOf(Animate* anim) const {
    DrawnState st;
    AnimFrame* f = anim->GetFrame();
    st.frame = f;
    st.touches = anim->touches;
    st.shown = f && !anim->IsHidden() && anim->GetFadeState() != FADE_GONE;
    if (f) {
        st.rect = f->rect;
        st.rect.NormalizeRect();
        st.fade = f->fade;
        st.currentFrame = f->currentFrame;
        st.keyed = f->DrawKey(&st.key);
    }
    return st;
}

void Animator::Paint(platform::FrameBuffer& target, const std::vector<CRect>& areas,
                     const std::vector<Animate*>& animations,
                     const DrawnStates& states) {
    for (const CRect& area : areas) Paint(target, area, animations, states);
}

void Animator::Paint(platform::FrameBuffer& target, const CRect& area, const std::vector<Animate*>& animations,
                     const DrawnStates& states) {
    // The black under everything, unless the first thing drawn covers it all.
    bool covered = false;
    for (Animate* a : animations) {
        AnimFrame* f = a->GetFrame();
        if (!OnScreen(a)) continue;
        auto* background = dynamic_cast<BackgroundFrame*>(f);
        covered = background && background->CoversOpaque(target);
        break;
    }
    RECT clip = area;
    target.SetClip(&clip);
    if (!covered) target.Fill(nullptr, 0xFF000000u);
    for (Animate* a : animations) {
        AnimFrame* f = a->GetFrame();
        if (!OnScreen(a)) continue;
        CRect r = f->rect, hit;
        r.NormalizeRect();
        // A frame without a place yet finds it while drawing; one that cannot
        // tell its changes keeps its own state up to date by drawing.
        const DrawnState* st = Find(states, a);
        bool keyed = st && st->keyed;
        bool background = dynamic_cast<BackgroundFrame*>(f) != nullptr;
        if (keyed && !background && !r.IsRectEmpty() && !hit.IntersectRect(&r, &area)) continue;
        f->Draw(this);
        target.SetClip(&clip);
    }
    target.SetClip(nullptr);
}

bool Animator::Draw() {
    platform::FrameBuffer* target = GetTarget();
    painted.SetRectEmpty();
    if (!target || target->IsEmpty()) return false;
    CRect bounds(0, 0, target->Width(), target->Height());
    // The text check notes the runs of whole frames.
    bool whole = fullRedraw || platform::TextCheckOn() || target != lastTarget || target->Width() != lastWidth || target->Height() != lastHeight;
    std::vector<Animate*> snapshot = Take(snapshotBuffer);
    snapshot.assign(list.begin(), list.end());
    PrepFrames(snapshot);

    // The areas to draw: asked for, and old and new places of what changed.
    std::vector<CRect> areas = Take(areasBuffer);
    auto add = [&bounds](std::vector<CRect>& to, const CRect& r) {
        CRect on;
        if (on.IntersectRect(&r, &bounds)) AddArea(to, on);
    };
    for (const CRect& r : refreshAreas) add(areas, r);
    DrawnStates now = Take(statesBuffer);
    bool untracked = false;
    for (Animate* a : snapshot) {
        DrawnState st = StateOf(a);
        untracked = untracked || (st.shown && !st.keyed);
        const DrawnState* was = Find(drawn, a);
        bool differs = !was || std::binary_search(stepped.begin(), stepped.end(), a) ||
                       (st.frame && st.frame->changed) || !st.keyed || !was->keyed || was->key != st.key ||
                       was->frame != st.frame || was->rect != st.rect || was->fade != st.fade ||
                       was->shown != st.shown || was->touches != st.touches || was->currentFrame != st.currentFrame;
        if (differs) {
            if (was && was->shown) add(areas, was->rect);
            if (st.shown) add(areas, st.rect);
        }
        now.emplace_back(a, st);
    }
    std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [a, st] : drawn)
        if (st.shown && !Find(now, a)) add(areas, st.rect);
    if (whole) areas.assign(1, bounds);

    if (!areas.empty() || untracked) {
        // Frames that find their place while drawing draw even with nothing else to.
        if (areas.empty())
            Paint(*target, CRect(), snapshot, now);
        else
            Paint(*target, areas, snapshot, now);
        for (const CRect& r : areas) painted.UnionRect(&painted, &r);
        NoteUnpresented(target, areas);
        // A frame that placed itself elsewhere while drawing: draw its old and new places again.
        std::vector<CRect> again = Take(againBuffer);
        for (Animate* a : snapshot) {
            if (!Contains(a)) continue;
            DrawnState st = StateOf(a);
            DrawnState* before = Find(now, a);
            if (!before) continue;
            if (st.rect != before->rect || st.shown != before->shown) {
                if (before->shown) add(again, before->rect);
                if (st.shown) add(again, st.rect);
            }
            *before = st;
        }
        Paint(*target, again, snapshot, now);
        for (const CRect& r : again) painted.UnionRect(&painted, &r);
        NoteUnpresented(target, again);
        presentPending = presentPending || !painted.IsRectEmpty();
        Give(againBuffer, std::move(again));
    }
    Give(areasBuffer, std::move(areas));
    Give(snapshotBuffer, std::move(snapshot));
    drawn.swap(now);
    Give(statesBuffer, std::move(now));
    stepped.clear();
    lastTarget = target;
    lastWidth = target->Width();
    lastHeight = target->Height();
    ClearRefresh();
    return true;
}

bool Animator::UpdateAnimations() {
    if (IsPaused()) return false;
    Step();
    if (!platform::FrameWanted()) return SkipPaint();
    return DrawAndPresent();
}

bool Animator::PaintOnly() {
    if (IsPaused()) return false;
    if (!platform::FrameWanted()) return SkipPaint();
    // Unstepped frames cannot tell what changed: paint them all.
    fullRedraw = true;
    return DrawAndPresent();
}

bool Animator::DrawAndPresent() {
    if (!Draw()) return false;
    // Nothing changed since the last present: the window shows it already.
    if (!presentPending) return true;
    if (Render3D* r = GetRenderer()) {
        // Only what was painted since the picture was last presented, when
        // that is known for the picture presented.
        const platform::FrameBuffer* target = GetTarget();
        if (target && unpresented.target == target && unpresented.width == target->Width() &&
            unpresented.height == target->Height()) {
            const platform::ChangedAreas changed{unpresented.areas.data(), unpresented.areas.size()};
            r->Present(nullptr, nullptr, nullptr, &changed);
        } else {
            r->Present(nullptr, nullptr, nullptr, nullptr);
        }
        unpresented.areas.clear();
    }
    presentPending = false;
    return true;
}

bool Animator::SkipPaint() {
    platform::FrameBuffer* target = GetTarget();
    if (!target || target->IsEmpty()) return false;
    // As a frame drawn where nothing changed: the frames prepare, and those that
    // find their place or keep their state by drawing draw, over no area.
    // Backgrounds (the course view) and the rest are not painted.
    std::vector<Animate*> snapshot = Take(snapshotBuffer);
    snapshot.assign(list.begin(), list.end());
    PrepFrames(snapshot);
    const RECT none{0, 0, 0, 0};
    target->SetClip(&none);
    for (Animate* a : snapshot) {
        AnimFrame* f = a->GetFrame();
        if (!OnScreen(a)) continue;
        if (dynamic_cast<BackgroundFrame*>(f)) continue;
        uint64_t key = 0;
        CRect r = f->rect;
        r.NormalizeRect();
        if (f->DrawKey(&key) && !r.IsRectEmpty()) continue;
        f->Draw(this);
        target->SetClip(&none);
    }
    target->SetClip(nullptr);
    Give(snapshotBuffer, std::move(snapshot));
    // The picture is behind: the next one drawn is drawn whole.
    fullRedraw = true;
    platform::NoteFrameSkipped(
        [](void* self) {
            auto* animator = static_cast<Animator*>(self);
            if (!animator->IsPaused()) animator->DrawAndPresent();
        },
        this);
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
