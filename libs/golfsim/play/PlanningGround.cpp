#include "libs/golfsim/play/PlanningGround.h"

#include <algorithm>
#include <cmath>

namespace golfsim::play {

using flight::GroundSample;

PlanningGround::PlanningGround(const flight::Ground& ground, const coursestore::HoleDef& hole) {
    Reset(ground, hole);
}

void PlanningGround::Reset(const flight::Ground& ground, const coursestore::HoleDef& hole) {
    ground_ = &ground;
    hole_ = &hole;
    tiles_.clear();
    used_ = 0;
    nx_ = nz_ = tilesX_ = 0;
    double x0 = 1e30, z0 = 1e30, x1 = -1e30, z1 = -1e30;
    for (const coursestore::AreaDef& a : hole.areas) {
        bool ellipse = a.shape == coursestore::AREA_ELLIPSE;
        double rx = ellipse ? a.p[2] : a.p[4], rz = ellipse ? a.p[3] : a.p[4];
        double ax = a.p[0], az = a.p[1], bx = ellipse ? ax : a.p[2], bz = ellipse ? az : a.p[3];
        x0 = std::min({x0, ax - rx, bx - rx});
        x1 = std::max({x1, ax + rx, bx + rx});
        z0 = std::min({z0, az - rz, bz - rz});
        z1 = std::max({z1, az + rz, bz + rz});
    }
    // Anything larger than a few holes is left to the ground itself.
    if (!(x1 > x0 && z1 > z0) || (x1 - x0) * (z1 - z0) / (kStep * kStep) > 4e6) return;
    x0_ = x0 - 2 * kStep;
    z0_ = z0 - 2 * kStep;
    nx_ = static_cast<int>((x1 - x0) / kStep) + 5;
    nz_ = static_cast<int>((z1 - z0) / kStep) + 5;
    tilesX_ = (nx_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(tilesX_) * ((nz_ + kTile - 1) / kTile), nullptr);
    // A few points to tell whether the same ground is asked about again.
    for (int i = 0; i < 3; ++i) ground.At(x0_ + i * 97.0, z0_ + i * 131.0, &check_[i]);
}

bool PlanningGround::Same(const flight::Ground& ground, const coursestore::HoleDef& hole) const {
    if (&ground != ground_ || &hole != hole_ || tiles_.empty()) return false;
    for (int i = 0; i < 3; ++i) {
        GroundSample s;
        if (!ground.At(x0_ + i * 97.0, z0_ + i * 131.0, &s) || s.height != check_[i].height ||
            s.lie != check_[i].lie || s.normal.x != check_[i].normal.x || s.normal.z != check_[i].normal.z)
            return false;
    }
    return true;
}

const PlanningGround::Point* PlanningGround::Fill(int i, int j) const {
    Point*& tile = tiles_[static_cast<size_t>(j / kTile) * tilesX_ + i / kTile];
    if (!tile) {
        if (used_ == pool_.size()) pool_.push_back(std::make_unique<Point[]>(kTile * kTile));
        tile = pool_[used_++].get();
        for (int k = 0; k < kTile * kTile; ++k) tile[k].state = kEmpty;
    }
    Point& p = tile[(j % kTile) * kTile + i % kTile];
    if (p.state == kEmpty) {
        GroundSample s;
        p.state = ground_->At(x0_ + i * kStep, z0_ + j * kStep, &s) ? kGround : kNoGround;
        p.height = static_cast<float>(s.height);
        p.nx = static_cast<float>(s.normal.x);
        p.ny = static_cast<float>(s.normal.y);
        p.nz = static_cast<float>(s.normal.z);
        p.lie = s.lie;
    }
    return &p;
}

// i and j are never negative here, so the tile arithmetic runs unsigned.
inline const PlanningGround::Point* PlanningGround::Get(int i, int j) const {
    const unsigned ui = static_cast<unsigned>(i), uj = static_cast<unsigned>(j);
    if (const Point* tile = tiles_[(uj / kTile) * static_cast<unsigned>(tilesX_) + ui / kTile]) {
        const Point* p = tile + (uj % kTile) * kTile + ui % kTile;
        if (p->state != kEmpty) return p;
    }
    return Fill(i, j);
}

bool PlanningGround::MaxSlope(double* rise) const {
    double s = 0;
    if (!ground_ || !ground_->MaxSlope(&s) || !std::isfinite(s)) return false;
    *rise = s * 1.4142135623730951;
    return true;
}

bool PlanningGround::At(double x, double z, GroundSample* out) const {
    double u = (x - x0_) / kStep, v = (z - z0_) / kStep;
    if (!(u >= 0 && v >= 0 && u < nx_ - 1 && v < nz_ - 1)) return ground_->At(x, z, out);
    int i = static_cast<int>(u), j = static_cast<int>(v);
    double fu = u - i, fv = v - j;
    const Point* c[4] = {Get(i, j), Get(i + 1, j), Get(i, j + 1), Get(i + 1, j + 1)};
    for (const Point* p : c)
        if (p->state != kGround) return ground_->At(x, z, out);
    double w[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
    out->height = 0;
    out->normal = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        out->height += w[k] * c[k]->height;
        out->normal.x += w[k] * c[k]->nx;
        out->normal.y += w[k] * c[k]->ny;
        out->normal.z += w[k] * c[k]->nz;
    }
    out->lie = c[(fu >= 0.5 ? 1 : 0) + (fv >= 0.5 ? 2 : 0)]->lie;
    return true;
}

}  // namespace golfsim::play
