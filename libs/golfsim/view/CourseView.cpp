#include "libs/golfsim/view/CourseView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Position.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/view/body/GolferFigure.h"

namespace golfsim::view {
namespace {

constexpr float kYard = 36.0f;
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxCols = 160;
constexpr int kMaxRows = 320;
constexpr float kMargin = 30 * kYard;
constexpr float kBallRadius = 0.84f;
// The ball is drawn this many inches nearer than it lies (clear of a club
// head at address).
constexpr float kBallDepthBias = 8.0f;
constexpr float kPoleHeight = 84.0f;
constexpr float kMinPinPixels = 24.0f;  // the pin is drawn at least this tall
constexpr float kHazeDistance = 90000.0f;
constexpr float kMaxHaze = 0.45f;

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Scale(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalize(Vec3 a) {
    float len = std::sqrt(Dot(a, a));
    return len > 0.0f ? Scale(a, 1.0f / len) : Vec3{0.0f, 0.0f, 1.0f};
}

float Channel(uint32_t c, int shift) { return static_cast<float>((c >> shift) & 0xFF); }
uint32_t Pack(float r, float g, float b) {
    auto q = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
    return 0xFF000000u | (q(r) << 16) | (q(g) << 8) | q(b);
}
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    return Pack(Channel(a, 16) + (Channel(b, 16) - Channel(a, 16)) * t,
                Channel(a, 8) + (Channel(b, 8) - Channel(a, 8)) * t, Channel(a, 0) + (Channel(b, 0) - Channel(a, 0)) * t);
}
uint32_t Shade(uint32_t c, float s) { return Pack(Channel(c, 16) * s, Channel(c, 8) * s, Channel(c, 0) * s); }

// Sun from the upper left behind the tee; slopes facing it are lighter.
const Vec3 kSun = Normalize({-0.5f, 0.75f, 0.45f});
// strength: how much a slope darkens or lights the ground; the map uses a
// gentle one so a tilted green still reads as green.
float SlopeShade(const float* n, float strength = 6.0f) {
    float d = n[0] * kSun.x + n[1] * kSun.y + n[2] * kSun.z;
    return std::clamp(1.0f + strength * (d - kSun.y), 0.6f, 1.25f);
}

struct Bounds {
    float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
    void Add(float x, float z, float r) {
        x0 = std::min(x0, x - r);
        x1 = std::max(x1, x + r);
        z0 = std::min(z0, z - r);
        z1 = std::max(z1, z + r);
    }
    bool Empty() const { return x1 < x0 || z1 < z0; }
};

Bounds HoleBounds(const coursestore::HoleDef& hole) {
    Bounds b;
    for (const auto& a : hole.areas) {
        if (!std::isfinite(a.p[0]) || !std::isfinite(a.p[1]) || !std::isfinite(a.p[2]) || !std::isfinite(a.p[3]) ||
            !std::isfinite(a.p[4]))
            continue;
        if (a.shape == coursestore::AREA_ELLIPSE) {
            b.Add(a.p[0], a.p[1], 0.0f);
            b.Add(a.p[0] - std::fabs(a.p[2]), a.p[1] - std::fabs(a.p[3]), 0.0f);
            b.Add(a.p[0] + std::fabs(a.p[2]), a.p[1] + std::fabs(a.p[3]), 0.0f);
        } else {
            b.Add(a.p[0], a.p[1], std::fabs(a.p[4]));
            b.Add(a.p[2], a.p[3], std::fabs(a.p[4]));
        }
    }
    return b;
}

}  // namespace

uint32_t LieColor(uint32_t lie) {
    if (lie & LIE_WATER) return colors::kWater;
    if (lie & LIE_OUT_OF_BOUNDS) return colors::kOutOfBounds;
    if (lie & LIE_BUNKER) return colors::kBunker;
    if (lie & LIE_FREE_DROP) return colors::kFreeRelief;
    if (lie & LIE_GREEN) return colors::kGreen;
    if (lie & LIE_FRINGE) return colors::kFringe;
    if (lie & LIE_TEE_BOX) return colors::kTee;
    if (lie & LIE_FAIRWAY) return colors::kFairway;
    return colors::kRough;
}

// Camera basis and projection for one frame.
struct CourseView::View {
    Vec3 eye, right, up, fwd;
    float focal = 1.0f, cx = 0.0f, cy = 0.0f, nearPlane = 1.0f;
    int width = 0, height = 0;

    View(const Camera& c, int w, int h) : eye(c.eye), width(w), height(h) {
        fwd = Normalize(Sub(c.target, c.eye));
        Vec3 worldUp{0.0f, 1.0f, 0.0f};
        if (std::fabs(Dot(fwd, worldUp)) > 0.999f) worldUp = {0.0f, 0.0f, 1.0f};
        right = Normalize(Cross(worldUp, fwd));
        up = Cross(fwd, right);
        float fov = std::clamp(c.fovY, 5.0f, 150.0f) * kPi / 180.0f;
        focal = static_cast<float>(h) * 0.5f / std::tan(fov * 0.5f);
        cx = static_cast<float>(w) * 0.5f;
        cy = static_cast<float>(h) * 0.5f;
        nearPlane = std::max(c.nearPlane, 0.5f);
    }
    Vec3 ToView(Vec3 p) const {
        Vec3 d = Sub(p, eye);
        return {Dot(d, right), Dot(d, up), Dot(d, fwd)};
    }
    void ToScreen(Vec3 v, float* sx, float* sy) const {
        *sx = cx + v.x * focal / v.z;
        *sy = cy - v.y * focal / v.z;
    }
};

bool CourseView::Project(const Camera& camera, int width, int height, const Vec3& p, float* sx, float* sy,
                         float* depth) {
    if (width <= 0 || height <= 0) return false;
    View v(camera, width, height);
    Vec3 q = v.ToView(p);
    if (q.z < v.nearPlane) return false;
    v.ToScreen(q, sx, sy);
    if (depth) *depth = q.z;
    return true;
}

bool CourseView::SetHole(const coursestore::HoleDef& hole, const coursestore::TerrainDef& terrain) {
    hole_ = hole;
    terrain_ = terrain;
    overheadGround_.Resize(0, 0);
    if (!(terrain_.wave > 0.0f) || !std::isfinite(terrain_.wave)) terrain_.wave = 1.0f;
    grid_.clear();
    cols_ = rows_ = 0;
    trees_ = course::Trees(terrain_, hole_);
    Bounds b = HoleBounds(hole_);
    hasHole_ = !b.Empty();
    if (!hasHole_) return false;
    float x0 = b.x0 - kMargin, x1 = b.x1 + kMargin, z0 = b.z0 - kMargin, z1 = b.z1 + kMargin;
    float cell = std::max({kYard, (x1 - x0) / (kMaxCols - 1), (z1 - z0) / (kMaxRows - 1)});
    cols_ = std::min(kMaxCols, static_cast<int>(std::ceil((x1 - x0) / cell)) + 1);
    rows_ = std::min(kMaxRows, static_cast<int>(std::ceil((z1 - z0) / cell)) + 1);
    grid_.resize(static_cast<size_t>(cols_) * rows_);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            float x = x0 + c * cell, z = z0 + r * cell;
            float n[3];
            float y = course::HeightAt(terrain_, hole_, x, z, n);
            uint32_t color = LieColor(course::AreaLieAt(hole_, x, z));
            // Mown stripes across the fairway.
            if (color == colors::kFairway && (static_cast<int>(std::floor(z / (8 * kYard))) & 1))
                color = Shade(color, 1.08f);
            grid_[static_cast<size_t>(r) * cols_ + c] = {{x, y, z}, Shade(color, SlopeShade(n))};
        }
    }
    return true;
}

namespace {

constexpr int kSubBits = 8;  // corners snap to 1/256 pixel
constexpr int64_t kSub = int64_t{1} << kSubBits;
// Corners farther off screen than this (pixels) are clipped to it first, so
// the fixed-point edge functions stay well inside 64 bits.
constexpr float kGuard = 524287.0f;

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// One edge p->q of a triangle wound so its inside is positive:
// E(X) = step * X + at (X the pixel column) for the current row.
struct Edge {
    int64_t a, b;   // E = a * (x - px) + b * (y - py), in 1/256 pixels
    int64_t step;   // a * 256: E from one column to the next
    int64_t at;     // E at column 0 of the current row, less 1 off a top or left edge
    double inv;     // 1 / step, to guess where E crosses 0

    void Set(int64_t px, int64_t py, int64_t qx, int64_t qy, int64_t rowY) {
        a = -(qy - py);
        b = qx - px;
        step = a * kSub;
        inv = a != 0 ? 1.0 / static_cast<double>(step) : 0.0;
        const bool topLeft = a > 0 || (a == 0 && b > 0);
        at = a * (kSub / 2 - px) + b * (rowY * kSub + kSub / 2 - py) - (topLeft ? 0 : 1);
    }
    int64_t At(int64_t x) const { return step * x + at; }
    // Narrows [lo, hi] to the columns of this row on the inside of the edge.
    void Span(int* lo, int* hi) const {
        if (a > 0) {
            const double guess = std::ceil(-static_cast<double>(at) * inv);
            int64_t x = guess < *lo ? *lo : guess > *hi + 1 ? *hi + 1 : static_cast<int64_t>(guess);
            while (x <= *hi && At(x) < 0) ++x;
            while (x > *lo && At(x - 1) >= 0) --x;
            *lo = static_cast<int>(x);
        } else if (a < 0) {
            const double guess = std::floor(-static_cast<double>(at) * inv);
            int64_t x = guess > *hi ? *hi : guess < *lo - 1 ? *lo - 1 : static_cast<int64_t>(guess);
            while (x >= *lo && At(x) < 0) --x;
            while (x < *hi && At(x + 1) >= 0) ++x;
            *hi = static_cast<int>(x);
        } else if (at < 0) {
            *hi = *lo - 1;
        }
    }
};

// Rounds to the nearest 1/256 pixel (half away from zero).
inline int64_t Snap(float v) {
    const double s = static_cast<double>(v) * kSub;
    return static_cast<int64_t>(s + (s >= 0.0 ? 0.5 : -0.5));
}

// A channel across a span: start + step * i, truncated to 0..255.
inline uint32_t Level(float v) { return static_cast<uint32_t>(static_cast<int32_t>(v)); }

void FillSnapped(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const RasterTarget& t) {
    int64_t x[3] = {Snap(a.x), Snap(b.x), Snap(c.x)};
    int64_t y[3] = {Snap(a.y), Snap(b.y), Snap(c.y)};
    const ScreenVertex* v[3] = {&a, &b, &c};
    int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        std::swap(v[1], v[2]);
        area = -area;
    }
    // Rows and columns whose centres (256 * i + 128) lie within the bounds.
    const int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    const int x0 = static_cast<int>(std::max<int64_t>(0, -FloorDiv(kSub / 2 - minX, kSub)));
    const int x1 = static_cast<int>(std::min<int64_t>(t.width - 1, FloorDiv(maxX - kSub / 2, kSub)));
    const int y0 = static_cast<int>(std::max<int64_t>(0, -FloorDiv(kSub / 2 - minY, kSub)));
    const int y1 = static_cast<int>(std::min<int64_t>(t.height - 1, FloorDiv(maxY - kSub / 2, kSub)));
    if (x0 > x1 || y0 > y1) return;

    Edge e[3];
    e[0].Set(x[1], y[1], x[2], y[2], y0);
    e[1].Set(x[2], y[2], x[0], y[0], y0);
    e[2].Set(x[0], y[0], x[1], y[1], y0);

    struct Plane {
        double at, dx, dy;
        float Start(double px, double py) const { return static_cast<float>(at + dx * px + dy * py); }
    };
    bool planes = false;
    double ax = 0.0, ay = 0.0;
    Plane pz{}, pr{}, pg{}, pb{};
    float dz = 0.0f, dr = 0.0f, dg = 0.0f, db = 0.0f;
    for (int row = y0; row <= y1; ++row) {
        int lo = x0, hi = x1;
        e[0].Span(&lo, &hi);
        e[1].Span(&lo, &hi);
        e[2].Span(&lo, &hi);
        for (Edge& edge : e) edge.at += edge.b * kSub;
        if (lo > hi) continue;
        // Planes of 1/w and colour over the snapped corners, in pixels from
        // corner 0; set up at the first span (most far triangles have none).
        if (!planes) {
            planes = true;
            ax = static_cast<double>(x[0]) / kSub, ay = static_cast<double>(y[0]) / kSub;
            const double bx = static_cast<double>(x[1]) / kSub - ax, by = static_cast<double>(y[1]) / kSub - ay;
            const double cx = static_cast<double>(x[2]) / kSub - ax, cy = static_cast<double>(y[2]) / kSub - ay;
            const double inv = static_cast<double>(kSub * kSub) / static_cast<double>(area);
            auto plane = [&](float fa, float fb, float fc) {
                const double d1 = double(fb) - fa, d2 = double(fc) - fa;
                return Plane{fa, (d1 * cy - d2 * by) * inv, (d2 * bx - d1 * cx) * inv};
            };
            pz = plane(v[0]->invW, v[1]->invW, v[2]->invW);
            pr = plane(v[0]->r, v[1]->r, v[2]->r);
            pg = plane(v[0]->g, v[1]->g, v[2]->g);
            pb = plane(v[0]->b, v[1]->b, v[2]->b);
            dz = static_cast<float>(pz.dx), dr = static_cast<float>(pr.dx), dg = static_cast<float>(pg.dx),
            db = static_cast<float>(pb.dx);
        }
        const double px = lo + 0.5 - ax, py = row + 0.5 - ay;
        const float z0 = pz.Start(px, py), r0 = pr.Start(px, py), g0 = pg.Start(px, py), b0 = pb.Start(px, py);
        const int n = hi - lo + 1;
        float* depth = t.depth + static_cast<size_t>(row) * t.pitch + lo;
        uint32_t* pixels = t.pixels + static_cast<size_t>(row) * t.pitch + lo;
        // The channels are linear along the span: in range at both ends, in
        // range throughout.
        const float last = static_cast<float>(n - 1);
        const float rl = r0 + dr * last, gl = g0 + dg * last, bl = b0 + db * last;
        const bool inRange = std::min({r0, g0, b0, rl, gl, bl}) > -1.0f && std::max({r0, g0, b0, rl, gl, bl}) < 256.0f;
        if (inRange) {
            int i = 0;
#if defined(__SSE2__)
            // Four pixels at a time: the same sums as one at a time.
            const __m128 step = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
            const __m128 vz0 = _mm_set1_ps(z0), vdz = _mm_set1_ps(dz), vr0 = _mm_set1_ps(r0), vdr = _mm_set1_ps(dr);
            const __m128 vg0 = _mm_set1_ps(g0), vdg = _mm_set1_ps(dg), vb0 = _mm_set1_ps(b0), vdb = _mm_set1_ps(db);
            const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            for (; i + 4 <= n; i += 4) {
                const __m128 f = _mm_add_ps(_mm_set1_ps(static_cast<float>(i)), step);
                const __m128 z = _mm_add_ps(vz0, _mm_mul_ps(vdz, f));
                const __m128i r = _mm_cvttps_epi32(_mm_add_ps(vr0, _mm_mul_ps(vdr, f)));
                const __m128i g = _mm_cvttps_epi32(_mm_add_ps(vg0, _mm_mul_ps(vdg, f)));
                const __m128i b = _mm_cvttps_epi32(_mm_add_ps(vb0, _mm_mul_ps(vdb, f)));
                const __m128i color =
                    _mm_or_si128(_mm_or_si128(opaque, _mm_slli_epi32(r, 16)), _mm_or_si128(_mm_slli_epi32(g, 8), b));
                const __m128 held = _mm_loadu_ps(depth + i);
                const __m128 nearer = _mm_cmpgt_ps(z, held);
                const __m128i mask = _mm_castps_si128(nearer);
                _mm_storeu_ps(depth + i, _mm_or_ps(_mm_and_ps(nearer, z), _mm_andnot_ps(nearer, held)));
                const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i),
                                 _mm_or_si128(_mm_and_si128(mask, color), _mm_andnot_si128(mask, old)));
            }
#endif
            for (; i < n; ++i) {
                const float f = static_cast<float>(i);
                const float z = z0 + dz * f;
                const uint32_t color =
                    0xFF000000u | Level(r0 + dr * f) << 16 | Level(g0 + dg * f) << 8 | Level(b0 + db * f);
                const float held = depth[i];
                const bool nearer = z > held;
                depth[i] = nearer ? z : held;
                pixels[i] = nearer ? color : pixels[i];
            }
        } else {
            for (int i = 0; i < n; ++i) {
                const float f = static_cast<float>(i);
                const float z = z0 + dz * f;
                if (!(z > depth[i])) continue;
                depth[i] = z;
                pixels[i] = Pack(r0 + dr * f, g0 + dg * f, b0 + db * f);
            }
        }
    }
}

// Clips a polygon to one side of a guard line (axis 0: x, 1: y; sign +1
// keeps coordinates <= limit). An edge is cut from its lower corner, so two
// triangles sharing it get the same new corner.
int ClipGuard(const ScreenVertex* in, int n, ScreenVertex* out, int axis, float sign) {
    auto coord = [&](const ScreenVertex& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const ScreenVertex& p) { return sign * coord(p) <= kGuard; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ScreenVertex& s = in[i];
        const ScreenVertex& e = in[(i + 1) % n];
        if (inside(s)) out[m++] = s;
        if (inside(s) != inside(e)) {
            const bool sFirst = s.x < e.x || (s.x == e.x && s.y < e.y);
            const ScreenVertex& p = sFirst ? s : e;
            const ScreenVertex& q = sFirst ? e : s;
            const double tt = (double(sign) * kGuard - coord(p)) / (double(coord(q)) - coord(p));
            auto lerp = [&](float u, float w) { return static_cast<float>(u + (double(w) - u) * tt); };
            ScreenVertex cut{lerp(p.x, q.x), lerp(p.y, q.y), lerp(p.invW, q.invW),
                             lerp(p.r, q.r),  lerp(p.g, q.g), lerp(p.b, q.b)};
            (axis == 0 ? cut.x : cut.y) = sign * kGuard;
            out[m++] = cut;
        }
    }
    return m;
}

}  // namespace

void FillTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const RasterTarget& target) {
    if (!target.pixels || !target.depth || target.width <= 0 || target.height <= 0) return;
    const float xs[3] = {a.x, b.x, c.x}, ys[3] = {a.y, b.y, c.y};
    bool guard = false;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return;
        guard |= std::fabs(xs[i]) > kGuard || std::fabs(ys[i]) > kGuard;
    }
    if (!guard) {
        FillSnapped(a, b, c, target);
        return;
    }
    // Each side cut adds at most one corner.
    ScreenVertex poly[8] = {a, b, c}, next[8];
    int n = 3;
    const std::pair<int, float> sides[4] = {{0, 1.0f}, {0, -1.0f}, {1, 1.0f}, {1, -1.0f}};
    for (const auto& [axis, sign] : sides) {
        n = ClipGuard(poly, n, next, axis, sign);
        std::copy(next, next + n, poly);
        if (n < 3) return;
    }
    for (int i = 1; i + 1 < n; ++i) FillSnapped(poly[0], poly[i], poly[i + 1], target);
}

void CourseView::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                              platform::FrameBuffer* fb) {
    FillTriangle(a, b, c, {fb->Pixels(), depth_.data(), fb->Width(), fb->Height(), fb->Width()});
}

void CourseView::DrawWorldTriangle(const View& v, const Vertex* tri, bool haze, platform::FrameBuffer* fb) {
    ClipVertex in[3];
    for (int i = 0; i < 3; ++i) {
        Vec3 q = v.ToView(tri[i].p);
        uint32_t c = haze ? Mix(tri[i].color, colors::kSkyHorizon, std::min(kMaxHaze, q.z / kHazeDistance)) : tri[i].color;
        in[i] = {q, Channel(c, 16), Channel(c, 8), Channel(c, 0)};
    }
    DrawClipTriangle(v, in, fb);
}

void CourseView::DrawClipTriangle(const View& v, const ClipVertex* in, platform::FrameBuffer* fb) {
    int nearCount = 0;
    for (int i = 0; i < 3; ++i) nearCount += in[i].p.z < v.nearPlane;
    if (nearCount == 3) return;
    ClipVertex out[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const ClipVertex& s = in[i];
        const ClipVertex& e = in[(i + 1) % 3];
        bool sIn = s.p.z >= v.nearPlane, eIn = e.p.z >= v.nearPlane;
        if (sIn) out[n++] = s;
        if (sIn != eIn) {
            float t = (v.nearPlane - s.p.z) / (e.p.z - s.p.z);
            out[n++] = {Add(s.p, Scale(Sub(e.p, s.p), t)), s.r + (e.r - s.r) * t, s.g + (e.g - s.g) * t,
                        s.b + (e.b - s.b) * t};
        }
    }
    ScreenVertex sv[4];
    for (int i = 0; i < n; ++i) {
        v.ToScreen(out[i].p, &sv[i].x, &sv[i].y);
        sv[i].invW = 1.0f / out[i].p.z;
        sv[i].r = out[i].r, sv[i].g = out[i].g, sv[i].b = out[i].b;
    }
    for (int i = 1; i + 1 < n; ++i) DrawTriangle(sv[0], sv[i], sv[i + 1], fb);
}

void CourseView::DrawDisc(float cx, float cy, float radius, float invW, uint32_t color, platform::FrameBuffer* fb) {
    const int w = fb->Width(), h = fb->Height();
    int x = static_cast<int>(std::floor(cx)), y = static_cast<int>(std::floor(cy));
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // Seen or hidden as a whole by the ground at its centre.
    if (invW * 1.0005f < depth_[static_cast<size_t>(y) * w + x]) return;
    unsigned alpha = color >> 24;
    int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy) {
        int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        for (int dx = -r; dx <= r; ++dx) {
            int xx = x + dx;
            if (xx < 0 || xx >= w) continue;
            float fx = xx + 0.5f - cx, fy = yy + 0.5f - cy;
            if (fx * fx + fy * fy > radius * radius) continue;
            uint32_t& px = fb->Pixels()[static_cast<size_t>(yy) * w + xx];
            px = alpha >= 255 ? color : platform::BlendPixel(px, color | 0xFF000000u, alpha);
            if (alpha >= 255) depth_[static_cast<size_t>(yy) * w + xx] = invW;
        }
    }
}

void CourseView::DrawSegment(const View& v, Vec3 a, Vec3 b, float widthWorld, uint32_t color,
                             platform::FrameBuffer* fb) {
    Vec3 qa = v.ToView(a), qb = v.ToView(b);
    if (qa.z < v.nearPlane && qb.z < v.nearPlane) return;
    if (qa.z < v.nearPlane) qa = Add(qa, Scale(Sub(qb, qa), (v.nearPlane - qa.z) / (qb.z - qa.z)));
    if (qb.z < v.nearPlane) qb = Add(qb, Scale(Sub(qa, qb), (v.nearPlane - qb.z) / (qa.z - qb.z)));
    float ax, ay, bx, by;
    v.ToScreen(qa, &ax, &ay);
    v.ToScreen(qb, &bx, &by);
    float ia = 1.0f / qa.z, ib = 1.0f / qb.z;
    float wa = std::max(1.5f, widthWorld * v.focal * ia), wb = std::max(1.5f, widthWorld * v.focal * ib);
    float len = std::max(std::fabs(bx - ax), std::fabs(by - ay));
    int steps = static_cast<int>(std::min(len, 8192.0f)) + 1;
    const int w = fb->Width(), h = fb->Height();
    uint32_t* pixels = fb->Pixels();
    for (int s = 0; s <= steps; ++s) {
        float t = static_cast<float>(s) / steps;
        float x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
        float z = ia + (ib - ia) * t;
        float half = (wa + (wb - wa) * t) * 0.5f;
        int x0 = std::max(0, static_cast<int>(std::floor(x - half + 0.5f)));
        int x1 = std::min(w - 1, static_cast<int>(std::floor(x + half - 0.5f)));
        int y0 = std::max(0, static_cast<int>(std::floor(y - 0.5f)));
        int y1 = std::min(h - 1, static_cast<int>(std::floor(y + 0.5f)));
        for (int yy = y0; yy <= y1; ++yy)
            for (int xx = x0; xx <= x1; ++xx) {
                size_t i = static_cast<size_t>(yy) * w + xx;
                if (z * 1.0005f < depth_[i]) continue;
                depth_[i] = z;
                pixels[i] = color;
            }
    }
}

// A tree: its trunk, then its canopy as a shaded, depth-tested ellipsoid
// seen face on (each pixel at the depth of the surface it shows).
void CourseView::DrawTree(const View& v, const course::Trees::Placed& t, uint32_t seed, platform::FrameBuffer* fb) {
    const float half = 0.5f * (t.high - t.low);
    const Vec3 centre{t.x, t.low + half, t.z};
    const Vec3 q = v.ToView(centre);
    if (q.z - t.radius < v.nearPlane) return;
    const int w = fb->Width(), h = fb->Height();
    float sx, sy;
    v.ToScreen(q, &sx, &sy);
    const float rx = t.radius * v.focal / q.z, ry = half * v.focal / q.z;
    if (sx + rx < 0.0f || sx - rx > w) return;
    const float trunkTop = t.low + 0.4f * half;
    DrawSegment(v, {t.x, t.base, t.z}, {t.x, trunkTop, t.z}, std::max(6.0f, 0.1f * t.radius), colors::kTrunk, fb);
    if (rx < 0.5f && ry < 0.5f) return;
    const float haze = std::min(kMaxHaze, q.z / kHazeDistance);
    const uint32_t base = Mix(colors::kCanopy, colors::kSkyHorizon, haze);
    const float br = Channel(base, 16), bg = Channel(base, 8), bb = Channel(base, 0);
    // The sun in view space; the surface's normal faces the camera (-z).
    const Vec3 sun{Dot(kSun, v.right), Dot(kSun, v.up), Dot(kSun, v.fwd)};
    const float phase = static_cast<float>(seed % 7);
    const int x0 = std::max(0, static_cast<int>(std::floor(sx - rx))), x1 = std::min(w - 1, static_cast<int>(std::ceil(sx + rx)));
    const int y0 = std::max(0, static_cast<int>(std::floor(sy - ry))), y1 = std::min(h - 1, static_cast<int>(std::ceil(sy + ry)));
    const float irx = 1.0f / std::max(rx, 0.5f), iry = 1.0f / std::max(ry, 0.5f);
    uint32_t* pixels = fb->Pixels();
    for (int y = y0; y <= y1; ++y) {
        const float b = (y + 0.5f - sy) * iry;
        float* depthRow = depth_.data() + static_cast<size_t>(y) * w;
        uint32_t* row = pixels + static_cast<size_t>(y) * w;
        for (int x = x0; x <= x1; ++x) {
            const float a = (x + 0.5f - sx) * irx;
            const float d2 = a * a + b * b;
            if (d2 > 1.0f) continue;
            const float n = std::sqrt(1.0f - d2);
            const float z = 1.0f / (q.z - n * t.radius);
            if (z <= depthRow[x]) continue;
            depthRow[x] = z;
            const float light = std::max(0.0f, a * sun.x - b * sun.y - n * sun.z);
            // Clumps of leaves: a gentle ripple over the surface.
            const float clump = 0.93f + 0.07f * std::sin(a * 9.0f + phase) * std::sin(b * 7.0f - phase);
            const float k = (0.55f + 0.6f * light) * clump;
            row[x] = Pack(br * k, bg * k, bb * k);
        }
    }
}

// Canopies on the overhead ground: discs lit from the sun's side.
void CourseView::DrawOverheadCanopies() {
    const int w = overheadGround_.Width(), h = overheadGround_.Height();
    uint32_t* pixels = overheadGround_.Pixels();
    for (const course::Trees::Placed& t : trees_.All()) {
        const float cx = (t.x - ohX0_) * ohScale_, cy = (ohZ0_ - t.z) * ohScale_, r = t.radius * ohScale_;
        const int x0 = std::max(0, static_cast<int>(std::floor(cx - r))), x1 = std::min(w - 1, static_cast<int>(std::ceil(cx + r)));
        const int y0 = std::max(0, static_cast<int>(std::floor(cy - r))), y1 = std::min(h - 1, static_cast<int>(std::ceil(cy + r)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // World x and z of the pixel relative to the trunk, in canopy radii.
                const float u = (x + 0.5f - cx) / std::max(r, 0.5f), v = (cy - (y + 0.5f)) / std::max(r, 0.5f);
                const float d2 = u * u + v * v;
                if (d2 > 1.0f) continue;
                const float n[3] = {u, std::sqrt(1.0f - d2), v};
                const float light = std::max(0.0f, n[0] * kSun.x + n[1] * kSun.y + n[2] * kSun.z);
                pixels[static_cast<size_t>(y) * w + x] = Shade(colors::kCanopy, 0.6f + 0.55f * light);
            }
    }
}

namespace {

// The size of a figure: its build's size, within reason.
float SizeOf(const Golfer& g) { return std::isfinite(g.scale) ? std::clamp(g.scale, 0.5f, 2.0f) : 1.0f; }

// Model space of a figure (body::) to the world: +x along the aim, +z to the
// ball's side (the other side for a left-hander), y up. A figure's size
// grows from the clubhead's place at address, an inch over the ground at
// the ball: the clubhead stays at the ball at address and impact, and the
// feet stay within a tenth of an inch of the ground for the body styles.
struct FigureFrame {
    Vec3 feet, x, y{0, 1, 0}, z;
    float size = 1.0f;
    explicit FigureFrame(const Golfer& g) : feet(g.at), size(SizeOf(g)) {
        const float facing = std::isfinite(g.facing) ? g.facing : 0.0f;
        x = {std::sin(facing), 0.0f, std::cos(facing)};
        z = Scale(Vec3{x.z, 0.0f, -x.x}, g.leftHanded ? -1.0f : 1.0f);
        if (!std::isfinite(feet.x) || !std::isfinite(feet.y) || !std::isfinite(feet.z)) feet = {};
    }
    Vec3 Dir(Vec3 d) const { return Add(Add(Scale(x, d.x), Scale(y, d.y)), Scale(z, d.z)); }
    Vec3 Point(Vec3 p) const {
        const Vec3 ball{0.0f, 1.0f, kAddressStance};
        return Add(feet, Dir(Add(ball, Scale(Sub(p, ball), size))));
    }
};

uint32_t Material(const Golfer& g, int material) {
    switch (material) {
        case body::kSkin: return g.skin ? g.skin : colors::kSkin;
        case body::kShirt: return g.shirt;
        case body::kTrousers: return g.trousers ? g.trousers : colors::kTrousers;
        case body::kShoes: return g.shoes ? g.shoes : 0xFF3A2E26u;
        case body::kHair: return g.hair ? g.hair : 0xFF4A3222u;
        case body::kCap: return g.cap;
        case body::kDark: return 0xFF22201Eu;
        case body::kGlove: return 0xFFF0F0EAu;
    }
    return colors::kSkin;
}

}  // namespace

GolferJoints PoseGolfer(const Golfer& g) {
    const body::FigureBuild& build = body::Figures(g.female);
    const body::FigurePose pose = body::PoseFigure(build, g);
    const FigureFrame frame(g);
    const body::ModelData& m = build.model;
    auto sole = [&](int foot) {
        return frame.Point(Add(pose.at[foot], body::Rotate(pose.turn[foot], {0.0f, -m.rest[foot].y, 2.5f})));
    };
    GolferJoints j;
    j.leftFoot = sole(body::kFootL), j.rightFoot = sole(body::kFootR);
    j.leftKnee = frame.Point(pose.at[body::kShinL]), j.rightKnee = frame.Point(pose.at[body::kShinR]);
    j.hips = frame.Point(pose.at[body::kPelvis]);
    j.neck = frame.Point(pose.at[body::kNeck]);
    j.head = frame.Point(Add(pose.at[body::kHead], body::Rotate(pose.turn[body::kHead], {0.0f, 4.4f, 0.5f})));
    j.leftShoulder = frame.Point(pose.at[body::kUpperArmL]), j.rightShoulder = frame.Point(pose.at[body::kUpperArmR]);
    j.hands = frame.Point(pose.at[body::kClub]);
    j.clubHead = frame.Point(pose.clubHead);
    j.toe = frame.Dir(pose.toe);
    return j;
}

// The skinned figure: each vertex moved by its one or two joints, lit from
// the sun, seen from the camera; faces turned away are skipped. The club is
// drawn as lines, so it shows at any distance.
void CourseView::DrawGolfer(const View& v, const Golfer& g, platform::FrameBuffer* fb) {
    const body::FigureBuild& build = body::Figures(g.female);
    const body::ModelData& m = build.model;
    const body::FigurePose pose = body::PoseFigure(build, g);
    const FigureFrame frame(g);
    // Whole figures behind the camera or off the screen cost nothing.
    {
        const Vec3 q = v.ToView(frame.Point(pose.at[body::kPelvis]));
        const float kReach = 80.0f * frame.size;
        if (q.z + kReach < v.nearPlane) return;
        if (q.z > v.nearPlane + kReach) {
            float sx, sy;
            v.ToScreen(q, &sx, &sy);
            const float r = kReach * v.focal / q.z;
            if (sx + r < 0.0f || sy + r < 0.0f || sx - r > v.width || sy - r > v.height) return;
        }
    }
    // Per joint: model rest position to view space, and its turn for normals.
    struct Joint {
        Vec3 col[3];  // view-space images of the rest axes
        Vec3 at;      // view-space image of the rest origin
        Vec3 ncol[3]; // model-space images of the rest axes (normals)
    };
    std::array<Joint, body::kBoneCount> joints;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto viewDir = [&](Vec3 d) { const Vec3 w = frame.Dir(d); return Vec3{Dot(w, v.right), Dot(w, v.up), Dot(w, v.fwd)}; };
    for (int b = 0; b < body::kBoneCount; ++b) {
        Joint& jn = joints[b];
        for (int k = 0; k < 3; ++k) {
            jn.ncol[k] = body::Rotate(pose.turn[b], axes[k]);
            jn.col[k] = Scale(viewDir(jn.ncol[k]), frame.size);
        }
        // at + G (p - rest): the image of the model origin.
        const Vec3 r = m.rest[b];
        const Vec3 origin = Sub(pose.at[b], Add(Add(Scale(jn.ncol[0], r.x), Scale(jn.ncol[1], r.y)), Scale(jn.ncol[2], r.z)));
        jn.at = v.ToView(frame.Point(origin));
    }
    // The sun in model space (the frame's axes are orthonormal).
    const Vec3 sun{Dot(kSun, frame.x), Dot(kSun, frame.y), Dot(kSun, frame.z)};
    uint32_t palette[body::kMaterialCount];
    for (int i = 0; i < body::kMaterialCount; ++i) palette[i] = Material(g, i) | 0xFF000000u;

    struct Lit {
        ClipVertex clip;
        ScreenVertex screen;
        Vec3 normal;  // view space
        bool front;   // in front of the near plane
    };
    static thread_local std::vector<Lit> lit;
    lit.resize(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const body::ModelVertex& mv = m.vertices[i];
        const Joint& a = joints[mv.bone0];
        const Joint& b = joints[mv.bone1];
        const float wa = mv.weight0 * (1.0f / 255.0f), wb = 1.0f - wa;
        auto apply = [&](const Joint& j, const Vec3* cols, Vec3 p, bool point) {
            Vec3 r = Add(Add(Scale(cols[0], p.x), Scale(cols[1], p.y)), Scale(cols[2], p.z));
            return point ? Add(r, j.at) : r;
        };
        Vec3 q = apply(a, a.col, mv.pos, true);
        Vec3 n = apply(a, a.ncol, mv.normal, false);
        if (mv.bone1 != mv.bone0 && wb > 0.0f) {
            q = Add(Scale(q, wa), Scale(apply(b, b.col, mv.pos, true), wb));
            n = Add(Scale(n, wa), Scale(apply(b, b.ncol, mv.normal, false), wb));
        }
        n = Normalize(n);
        const float d = Dot(n, sun);
        const float k = 0.5f + 0.62f * std::max(0.0f, d) - 0.12f * std::max(0.0f, -d);
        const uint32_t c = palette[mv.material];
        Lit& l = lit[i];
        l.clip = {q, std::min(255.0f, Channel(c, 16) * k), std::min(255.0f, Channel(c, 8) * k),
                  std::min(255.0f, Channel(c, 0) * k)};
        l.normal = viewDir(n);
        l.front = q.z >= v.nearPlane;
        if (l.front) {
            v.ToScreen(q, &l.screen.x, &l.screen.y);
            l.screen.invW = 1.0f / q.z;
            l.screen.r = l.clip.r, l.screen.g = l.clip.g, l.screen.b = l.clip.b;
        }
    }
    const bool bare = g.cap == 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint16_t ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
        if (bare && m.vertices[ia].material == body::kCap) continue;
        const Lit &a = lit[ia], &b = lit[ib], &c = lit[ic];
        const Vec3 n = Add(Add(a.normal, b.normal), c.normal);
        const Vec3 mid = Add(Add(a.clip.p, b.clip.p), c.clip.p);
        if (Dot(n, mid) > 0.0f) continue;  // faces away
        if (a.front && b.front && c.front) {
            DrawTriangle(a.screen, b.screen, c.screen, fb);
        } else {
            const ClipVertex in[3] = {a.clip, b.clip, c.clip};
            DrawClipTriangle(v, in, fb);
        }
    }
    // The club: grip, shaft and head.
    const body::Quat& club = pose.turn[body::kClub];
    const Vec3 grip = pose.at[body::kClub];
    const Vec3 end = frame.Point(Add(grip, body::Rotate(club, {0.0f, body::kGripAbove, 0.0f})));
    const Vec3 heel = frame.Point(Add(grip, body::Rotate(club, {0.0f, -body::kGripToHeel, 0.0f})));
    const Vec3 head = frame.Point(pose.clubHead);
    const Vec3 toe = frame.Dir(pose.toe);
    DrawSegment(v, end, frame.Point(Add(grip, body::Rotate(club, {0.0f, -6.0f, 0.0f}))), 1.1f, 0xFF26282Cu, fb);
    DrawSegment(v, end, heel, 0.6f, colors::kShaft, fb);
    DrawSegment(v, Sub(head, Scale(toe, 1.8f)), Add(head, Scale(toe, 2.2f)), 2.2f, colors::kClubHead, fb);
}

void CourseView::Render(const Scene& scene, const Camera& camera, platform::FrameBuffer* fb) {
    if (!fb || fb->IsEmpty()) return;
    const int w = fb->Width(), h = fb->Height();
    depth_.assign(static_cast<size_t>(w) * h, 0.0f);
    View v(camera, w, h);

    // Sky above the horizon, far ground below it, row by row.
    uint32_t* pixels = fb->Pixels();
    for (int y = 0; y < h; ++y) {
        float ny = (v.cy - (y + 0.5f)) / v.focal;
        Vec3 dir = Normalize(Add(v.fwd, Scale(v.up, ny)));
        uint32_t c;
        if (dir.y >= 0.0f)
            c = Mix(colors::kSkyHorizon, colors::kSkyTop, std::min(1.0f, std::sqrt(dir.y * 2.5f)));
        else
            c = Mix(colors::kSkyHorizon, colors::kFarGround, std::min(1.0f, 0.6f + std::sqrt(-dir.y * 8.0f)));
        std::fill(pixels + static_cast<size_t>(y) * w, pixels + static_cast<size_t>(y + 1) * w, c);
    }

    if (hasHole_) {
        // Each grid vertex is seen once per frame; triangles wholly off one
        // side of the screen are skipped.
        frame_.resize(grid_.size());
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const float skyR = Channel(colors::kSkyHorizon, 16), skyG = Channel(colors::kSkyHorizon, 8),
                    skyB = Channel(colors::kSkyHorizon, 0);
        for (size_t i = 0; i < grid_.size(); ++i) {
            FrameVertex& f = frame_[i];
            Vec3 q = v.ToView(grid_[i].p);
            // Hazed towards the horizon's colour: between two colours, so no clamping.
            const float haze = std::min(kMaxHaze, std::max(0.0f, q.z) / kHazeDistance);
            const uint32_t c = grid_[i].color;
            auto hazed = [haze](float ground, float sky) {
                return static_cast<float>(static_cast<int>(ground + (sky - ground) * haze));
            };
            f.clip = {q, hazed(Channel(c, 16), skyR), hazed(Channel(c, 8), skyG), hazed(Channel(c, 0), skyB)};
            if (q.z < v.nearPlane) {
                f.outside = 1;
                continue;
            }
            v.ToScreen(q, &f.screen.x, &f.screen.y);
            f.screen.invW = 1.0f / q.z;
            f.screen.r = f.clip.r, f.screen.g = f.clip.g, f.screen.b = f.clip.b;
            f.outside = (f.screen.x < 0.0f ? 2u : 0u) | (f.screen.x > fw ? 4u : 0u) | (f.screen.y < 0.0f ? 8u : 0u) |
                        (f.screen.y > fh ? 16u : 0u);
        }
        auto draw = [&](const FrameVertex& a, const FrameVertex& b, const FrameVertex& c) {
            if ((a.outside | b.outside | c.outside) & 1u) {
                ClipVertex in[3] = {a.clip, b.clip, c.clip};
                DrawClipTriangle(v, in, fb);
            } else if ((a.outside & b.outside & c.outside) == 0) {
                DrawTriangle(a.screen, b.screen, c.screen, fb);
            }
        };
        for (int r = 0; r + 1 < rows_; ++r) {
            for (int c = 0; c + 1 < cols_; ++c) {
                const FrameVertex* p = &frame_[static_cast<size_t>(r) * cols_ + c];
                draw(p[0], p[cols_], p[1]);
                draw(p[1], p[cols_], p[cols_ + 1]);
            }
        }
    }

    const float reach2 = scene.treeDistance * scene.treeDistance;
    for (size_t i = 0; i < trees_.All().size(); ++i) {
        const course::Trees::Placed& t = trees_.All()[i];
        if (scene.treeDistance > 0.0f) {
            const float dx = t.x - camera.eye.x, dz = t.z - camera.eye.z;
            if (dx * dx + dz * dz > reach2) continue;
        }
        DrawTree(v, t, static_cast<uint32_t>(i), fb);
    }

    if (scene.hasPin && scene.flagShown) DrawFlag(v, scene, fb);

    for (const Golfer& g : scene.golfers) DrawGolfer(v, g, fb);

    for (size_t i = 1; i < scene.trail.size(); ++i)
        DrawSegment(v, scene.trail[i - 1], scene.trail[i], 0.0f, colors::kTrail, fb);

    // Divots and ball markers lie flat; a tee stands up out of the ground.
    for (const Vec3& d : scene.divots) {
        Vec3 q = v.ToView(d);
        if (q.z < v.nearPlane) continue;
        float sx, sy;
        v.ToScreen(q, &sx, &sy);
        DrawDisc(sx, sy, std::max(1.5f, 2.5f * v.focal / q.z), 1.0f / q.z, colors::kDivot, fb);
    }
    for (const Vec3& m : scene.markers) {
        Vec3 q = v.ToView(m);
        if (q.z < v.nearPlane) continue;
        float sx, sy;
        v.ToScreen(q, &sx, &sy);
        DrawDisc(sx, sy, std::max(2.0f, 0.8f * v.focal / q.z), 1.0f / q.z, colors::kMarker, fb);
    }
    for (const Vec3& t : scene.tees) DrawSegment(v, t, {t.x, t.y + 0.75f, t.z}, 0.25f, colors::kTeePeg, fb);

    for (const Vec3& ball : scene.balls) {
        float ground = hasHole_ ? course::HeightAt(terrain_, hole_, ball.x, ball.z, nullptr) : ball.y - kBallRadius;
        float sx, sy;
        if (ball.y - ground > 2.0f * kBallRadius) {
            Vec3 q = v.ToView({ball.x, ground, ball.z});
            if (q.z >= v.nearPlane) {
                v.ToScreen(q, &sx, &sy);
                DrawDisc(sx, sy, std::max(2.0f, 1.2f * kBallRadius * v.focal / q.z), 1.0f / q.z, 0x80000000u, fb);
            }
        }
        Vec3 q = v.ToView(ball);
        if (q.z < v.nearPlane) continue;
        v.ToScreen(q, &sx, &sy);
        // At least 4 pixels across (more on larger screens), and drawn a
        // little nearer than it lies: the club head resting against it at
        // address does not hide it.
        const float least = std::max(2.0f, static_cast<float>(fb->Height()) / 240.0f);
        const float depth = std::max(v.nearPlane, q.z - kBallDepthBias);
        DrawDisc(sx, sy, std::max(least, kBallRadius * v.focal / q.z), 1.0f / depth, colors::kBall, fb);
    }

    if (scene.fog.on) ApplyFog(scene.fog, fb);
}

// The pole, and the cloth as a strip of quads streaming downwind: it droops
// in a calm and flies out straight in a strong wind, a wave running along
// it faster and wider as the wind rises.
void CourseView::DrawFlag(const View& v, const Scene& scene, platform::FrameBuffer* fb) {
    const Vec3 base = scene.pin;
    const Vec3 q = v.ToView(base);
    float k = 1.0f;
    if (q.z > v.nearPlane) k = std::max(1.0f, kMinPinPixels / (kPoleHeight * v.focal / q.z));
    if (std::isfinite(scene.flagScale) && scene.flagScale > 0.0f) k *= std::min(scene.flagScale, 32.0f);
    const Vec3 top = Add(base, {0.0f, kPoleHeight * k, 0.0f});
    DrawSegment(v, base, top, 0.6f * k, colors::kPole, fb);

    float wx = std::isfinite(scene.windX) ? scene.windX : 0.0f, wz = std::isfinite(scene.windZ) ? scene.windZ : 0.0f;
    const float speed = std::min(std::hypot(wx, wz), 40.0f);
    // Calm: the cloth hangs off the pole across the view.
    Vec3 along = speed > 0.1f ? Vec3{wx / std::hypot(wx, wz), 0.0f, wz / std::hypot(wx, wz)} : v.right;
    const Vec3 side{-along.z, 0.0f, along.x};
    const float droop = 1.25f - 1.1f * std::min(speed / 20.0f, 1.0f);  // radians below level
    const float length = 20.0f * k, height = 14.0f * k;
    const float amplitude = (0.08f + 0.012f * speed) * length;
    const float t = scene.flagWaves && std::isfinite(scene.time) ? scene.time : 0.0f;
    const float cycles = 0.7f + 0.06f * speed;  // waves a second
    constexpr int kColumns = 8;
    Vec3 upper[kColumns + 1], lower[kColumns + 1];
    float shade[kColumns + 1];
    for (int c = 0; c <= kColumns; ++c) {
        const float u = static_cast<float>(c) / kColumns;
        const float phase = 2.0f * kPi * (cycles * t - 1.2f * u);
        const float sway = amplitude * u * std::sin(phase);
        const Vec3 off = Add(Add(Scale(along, std::cos(droop) * u * length), Scale(side, sway)),
                             Vec3{0.0f, -std::sin(droop) * u * length, 0.0f});
        upper[c] = Add(top, off);
        lower[c] = Add(Add(top, {0.0f, -height, 0.0f}), off);
        // Folds facing the light are lighter.
        shade[c] = 0.82f + 0.18f * std::cos(phase);
    }
    for (int c = 0; c < kColumns; ++c) {
        const uint32_t a = Shade(colors::kFlag, shade[c]), b = Shade(colors::kFlag, shade[c + 1]);
        Vertex t1[3] = {{upper[c], a}, {lower[c], a}, {upper[c + 1], b}};
        Vertex t2[3] = {{upper[c + 1], b}, {lower[c], a}, {lower[c + 1], b}};
        DrawWorldTriangle(v, t1, false, fb);
        DrawWorldTriangle(v, t2, false, fb);
    }
}

void ApplyFogToPixels(const Fog& fog, const float* invW, uint32_t* pixels, size_t n) {
    if (!fog.on || !invW || !pixels) return;
    if (!std::isfinite(fog.start) || !std::isfinite(fog.end) || !std::isfinite(fog.density)) return;
    const float density = std::clamp(fog.density, 0.0f, 1.0f);
    if (density <= 0.0f) return;
    const float start = std::max(0.0f, fog.start), span = std::max(1.0f, fog.end - start);
    const float scale = 256.0f * density / span;
    const float full = std::floor(256.0f * density);
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time: the amount from the depth in floats (the sky's
    // 0 gives an infinite distance, held at full), then each channel blended
    // in 16 bits. The same sums as the loop below, pixel for pixel.
    {
        const __m128 vStart = _mm_set1_ps(start), vScale = _mm_set1_ps(scale), vFull = _mm_set1_ps(full);
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        const __m128i bytes0 = _mm_setzero_si128();
        const __m128i fog16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(fog.color)), bytes0);
        const __m128i all = _mm_set1_epi16(256);
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; i + 4 <= n; i += 4) {
            const __m128 d = _mm_div_ps(one, _mm_max_ps(_mm_loadu_ps(invW + i), zero));
            const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_sub_ps(d, vStart), vScale), zero), vFull);
            const __m128i a16 = _mm_packs_epi32(_mm_cvttps_epi32(t), bytes0);
            const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
            const __m128i aLo = _mm_unpacklo_epi32(pairs, pairs), aHi = _mm_unpackhi_epi32(pairs, pairs);
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
            auto blend = [&](__m128i c16, __m128i a) {
                return _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(c16, _mm_sub_epi16(all, a)), _mm_mullo_epi16(fog16, a)), 8);
            };
            const __m128i lo = blend(_mm_unpacklo_epi8(c, bytes0), aLo);
            const __m128i hi = blend(_mm_unpackhi_epi8(c, bytes0), aHi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
        }
    }
#endif
    const uint32_t fogRB = fog.color & 0xFF00FFu, fogG = fog.color & 0xFF00u;
    for (; i < n; ++i) {
        const float d = invW[i] > 0.0f ? 1.0f / invW[i] : std::numeric_limits<float>::infinity();
        const float t = std::min(std::max((d - start) * scale, 0.0f), full);
        const uint32_t a = static_cast<uint32_t>(t), keep = 256u - a;
        const uint32_t c = pixels[i];
        const uint32_t rb = (((c & 0xFF00FFu) * keep + fogRB * a) >> 8) & 0xFF00FFu;
        const uint32_t g = (((c & 0xFF00u) * keep + fogG * a) >> 8) & 0xFF00u;
        pixels[i] = 0xFF000000u | rb | g;
    }
}

void CourseView::ApplyFog(const Fog& fog, platform::FrameBuffer* fb) {
    const size_t n = static_cast<size_t>(fb->Width()) * fb->Height();
    if (depth_.size() < n) return;
    ApplyFogToPixels(fog, depth_.data(), fb->Pixels(), n);
}

void CourseView::RenderGolfers(const std::vector<Golfer>& golfers, const Camera& camera, platform::FrameBuffer* fb) {
    if (!fb || fb->IsEmpty()) return;
    depth_.assign(static_cast<size_t>(fb->Width()) * fb->Height(), 0.0f);
    View v(camera, fb->Width(), fb->Height());
    for (const Golfer& g : golfers) DrawGolfer(v, g, fb);
}

bool CourseView::OverheadToScreen(const Vec3& p, float* sx, float* sy) const {
    if (!(ohScale_ > 0.0f)) return false;
    *sx = (p.x - ohX0_) * ohScale_;
    *sy = (ohZ0_ - p.z) * ohScale_;
    return true;
}

bool CourseView::OverheadToWorld(float sx, float sy, float* x, float* z) const {
    if (!(ohScale_ > 0.0f) || !std::isfinite(sx) || !std::isfinite(sy)) return false;
    *x = ohX0_ + sx / ohScale_;
    *z = ohZ0_ - sy / ohScale_;
    return true;
}

void CourseView::RenderOverhead(const Scene& scene, platform::FrameBuffer* fb) {
    if (!fb || fb->IsEmpty()) return;
    const int w = fb->Width(), h = fb->Height();
    depth_.assign(static_cast<size_t>(w) * h, 0.0f);
    ohScale_ = 0.0f;
    if (!hasHole_) {
        fb->Fill(nullptr, colors::kOutOfBounds);
        return;
    }
    Bounds b = HoleBounds(hole_);
    float margin = 10 * kYard;
    float ex = b.x1 - b.x0 + 2 * margin, ez = b.z1 - b.z0 + 2 * margin;
    ohScale_ = std::min(w / ex, h / ez);
    // Centre the hole; z runs up the screen.
    ohX0_ = (b.x0 + b.x1) * 0.5f - w * 0.5f / ohScale_;
    ohZ0_ = (b.z0 + b.z1) * 0.5f + h * 0.5f / ohScale_;
    // The ground is drawn once per hole and size, then copied.
    if (overheadGround_.Width() != w || overheadGround_.Height() != h) {
        overheadGround_.Resize(w, h);
        uint32_t* pixels = overheadGround_.Pixels();
        for (int y = 0; y < h; ++y) {
            float z = ohZ0_ - (y + 0.5f) / ohScale_;
            for (int x = 0; x < w; ++x) {
                float wx = ohX0_ + (x + 0.5f) / ohScale_;
                const uint32_t lie = course::AreaLieAt(hole_, wx, z);
                // Beyond the hole's bounds the map is clear but keeps the
                // out-of-bounds colour: the hole's outline stands on whatever
                // it is drawn over, and a mask that makes such ground opaque
                // shows dark grass, not black.
                float n[3];
                course::HeightAt(terrain_, hole_, wx, z, n);
                const uint32_t ground = Shade(LieColor(lie), SlopeShade(n, 2.0f));
                pixels[static_cast<size_t>(y) * w + x] = (lie & LIE_OUT_OF_BOUNDS) ? ground & 0x00FFFFFFu : ground;
            }
        }
        DrawOverheadCanopies();
    }
    std::copy(overheadGround_.Pixels(), overheadGround_.Pixels() + static_cast<size_t>(w) * h, fb->Pixels());
    auto dot = [&](const Vec3& p, float radius, uint32_t fill, uint32_t rim) {
        float sx, sy;
        if (!OverheadToScreen(p, &sx, &sy)) return;
        DrawDisc(sx, sy, radius + 1.0f, 1.0f, rim, fb);
        DrawDisc(sx, sy, radius, 1.0f, fill, fb);
    };
    for (const APosition& tee : hole_.tees) dot({tee.x, tee.y, tee.z}, 1.5f, 0xFFE8D030u, 0xFF404020u);
    if (scene.hasPin) {
        float sx = 0.0f, sy = 0.0f;
        OverheadToScreen(scene.pin, &sx, &sy);
        // A small flag standing on the cup.
        RECT pole{static_cast<LONG>(sx), static_cast<LONG>(sy) - 14, static_cast<LONG>(sx) + 2, static_cast<LONG>(sy) + 1};
        fb->Fill(&pole, colors::kPole);
        for (int i = 0; i < 7; ++i) {
            RECT row{static_cast<LONG>(sx) + 2, static_cast<LONG>(sy) - 14 + i, static_cast<LONG>(sx) + 2 + 9 - i,
                     static_cast<LONG>(sy) - 13 + i};
            fb->Fill(&row, colors::kFlag);
        }
    }
    for (const Vec3& ball : scene.balls) dot(ball, 3.0f, colors::kBall, 0xFF101010u);
}

}  // namespace golfsim::view
