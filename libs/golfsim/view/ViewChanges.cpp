#include "libs/golfsim/view/ViewChanges.h"

#include <algorithm>
#include <cmath>

#include "libs/golfsim/view/CourseView.h"

namespace golfsim::view {

void ListMoving(const Scene& scene, const std::vector<uint32_t>& swaying, size_t spectators,
                std::vector<MovingThing>* out) {
    out->clear();
    const ViewDetail& d = scene.detail;
    auto add = [out](MovingKind kind, size_t index) {
        out->push_back(MovingThing{kind, static_cast<uint32_t>(index)});
    };
    if (d.golferShadows)
        for (size_t i = 0; i < scene.golfers.size(); ++i) add(MovingKind::Shadow, i);
    for (uint32_t tree : swaying) add(MovingKind::Tree, tree);
    if (d.gallery && d.galleryMoves)
        for (size_t k = 0; k < spectators; ++k) add(MovingKind::Spectator, k);
    if (scene.hasPin && scene.flagShown) add(MovingKind::Flag, 0);
    if (scene.trail.size() > 1) add(MovingKind::Trail, 0);
    for (size_t i = 0; i < scene.balls.size(); ++i) add(MovingKind::Ball, i);
    for (size_t i = 0; i < scene.golfers.size(); ++i) add(MovingKind::Golfer, i);
}

bool MovedBetween(const MovingThing& thing, const Scene& was, const Scene& now) {
    auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    const size_t i = thing.index;
    switch (thing.kind) {
        case MovingKind::Shadow:
        case MovingKind::Golfer:
            return i >= was.golfers.size() || i >= now.golfers.size() || !(was.golfers[i] == now.golfers[i]);
        case MovingKind::Tree:
        case MovingKind::Spectator: return !same(was.detail.time, now.detail.time);
        case MovingKind::Flag:
            return !(was.hasPin == now.hasPin && was.pin == now.pin && was.flagShown == now.flagShown &&
                     same(was.flagScale, now.flagScale) && was.flagWaves == now.flagWaves &&
                     (!now.flagWaves || same(was.time, now.time)));
        case MovingKind::Trail: return !(was.trail == now.trail);
        case MovingKind::Ball:
            return i >= was.balls.size() || i >= now.balls.size() || !(was.balls[i] == now.balls[i]);
    }
    return true;
}

bool SameStill(const Scene& a, const Scene& b) {
    ViewDetail da = a.detail, db = b.detail;
    da.time = db.time = 0.0f;
    return a.hole == b.hole && a.hasPin == b.hasPin && (!a.hasPin || a.pin == b.pin) && a.windX == b.windX && a.windZ == b.windZ && a.fog == b.fog &&
           a.treeDistance == b.treeDistance && a.tees == b.tees && a.divots == b.divots && a.markers == b.markers &&
           a.groundCells == b.groundCells && da == db;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

namespace {

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Joins overlapping areas until none overlaps another; many become their bounds.
void MakeApart(std::vector<RECT>* areas) {
    constexpr size_t kMostAreas = 48;
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < areas->size() && !joined; ++i)
            for (size_t j = i + 1; j < areas->size(); ++j)
                if (Overlap((*areas)[i], (*areas)[j])) {
                    (*areas)[i] = Union((*areas)[i], (*areas)[j]);
                    areas->erase(areas->begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
    }
    if (areas->size() > kMostAreas) {
        RECT all = areas->front();
        for (const RECT& r : *areas) all = Union(all, r);
        areas->assign(1, all);
    }
}

}  // namespace

void ChangedAreas::Add(RECT r, int pad) {
    r = RECT{std::max<LONG>(0, r.left - pad), std::max<LONG>(0, r.top - pad), std::min<LONG>(w_, r.right + pad),
             std::min<LONG>(h_, r.bottom + pad)};
    if (r.left < r.right && r.top < r.bottom) areas_.push_back(r);
}

void ChangedAreas::Begin(const std::vector<MovingThing>& was, const Scene& wasScene, const Scene& scene,
                         const std::vector<RECT>* cloudsWere, const std::vector<RECT>* cloudsNow,
                         std::vector<MovingThing>* next) {
    areas_.clear();
    if (scene.detail.rain > 0) {
        // Rain falls over all of it.
        areas_.assign(1, RECT{0, 0, w_, h_});
        return;
    }
    if (cloudsWere)
        for (const RECT& r : *cloudsWere) Add(r, 0);
    if (cloudsNow)
        for (const RECT& r : *cloudsNow) Add(r, 0);
    auto old = [&](const MovingThing& t) -> const MovingThing* {
        for (const MovingThing& o : was)
            if (o.kind == t.kind && o.index == t.index) return &o;
        return nullptr;
    };
    for (const MovingThing& o : was) {
        bool kept = false;
        for (const MovingThing& t : *next) kept = kept || (t.kind == o.kind && t.index == o.index);
        if (!kept) Add(o.rect, 0);
    }
    for (MovingThing& t : *next) {
        const MovingThing* o = old(t);
        if (o) t.rect = o->rect;
        if (!o || MovedBetween(t, wasScene, scene)) {
            t.drawn = true;
            if (o) Add(o->rect, kPad);
        }
    }
}

void ChangedAreas::Grow(std::vector<MovingThing>* next) {
    for (bool grew = true; grew;) {
        MakeApart(&areas_);
        grew = false;
        for (MovingThing& t : *next) {
            if (t.drawn || t.rect.left >= t.rect.right) continue;
            for (const RECT& a : areas_)
                if (Overlap(t.rect, a)) {
                    t.drawn = true;
                    areas_.push_back(t.rect);
                    grew = true;
                    break;
                }
        }
    }
    if (All())
        for (MovingThing& t : *next) t.drawn = true;
}

bool ChangedAreas::Holds(const RECT& r) const {
    for (const RECT& a : areas_)
        if (Within(r, a)) return true;
    return false;
}

bool ChangedAreas::All() const {
    return areas_.size() == 1 && areas_[0].left == 0 && areas_[0].top == 0 && areas_[0].right == w_ &&
           areas_[0].bottom == h_;
}

}  // namespace golfsim::view
