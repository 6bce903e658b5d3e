// The course view's triangle filler against a per-pixel reference: which
// pixels a triangle covers, that triangles sharing edges tile without gaps
// or overlaps, that nothing lands outside the target, and the colours and
// depths it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "libs/golfsim/view/CourseView.h"

using namespace golfsim::view;

namespace {

// A 64 x 48 target inside a larger buffer, so that a write past any side of
// the target shows in the margin.
constexpr int kW = 64, kH = 48, kMargin = 8, kPitch = kW + 2 * kMargin, kRows = kH + 2 * kMargin;
constexpr uint32_t kUnset = 0x12345678u;
constexpr float kUnsetDepth = -7.0f;

struct Canvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(static_cast<size_t>(kPitch) * kRows, kUnset);
    std::vector<float> depth = std::vector<float>(static_cast<size_t>(kPitch) * kRows, kUnsetDepth);

    Canvas() { Clear(); }
    // The target to nothing drawn, nearest depth 0; the margin keeps its marks.
    void Clear() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                pixels[Index(x, y)] = 0;
                depth[Index(x, y)] = 0.0f;
            }
    }
    static size_t Index(int x, int y) { return static_cast<size_t>(y + kMargin) * kPitch + x + kMargin; }
    // small: the quicker fill of narrow triangles a figure's skin takes.
    RasterTarget Target(bool small = false) {
        RasterTarget t{pixels.data() + Index(0, 0), depth.data() + Index(0, 0), kW, kH, kPitch};
        t.small = small;
        return t;
    }
    uint32_t At(int x, int y) const { return pixels[Index(x, y)]; }
    float DepthAt(int x, int y) const { return depth[Index(x, y)]; }
    bool Covered(int x, int y) const { return At(x, y) != 0; }
    // Pixels or depths written outside the target.
    int MarginWrites() const {
        int n = 0;
        for (int y = -kMargin; y < kH + kMargin; ++y)
            for (int x = -kMargin; x < kW + kMargin; ++x) {
                if (x >= 0 && x < kW && y >= 0 && y < kH) continue;
                n += pixels[Index(x, y)] != kUnset || depth[Index(x, y)] != kUnsetDepth;
            }
        return n;
    }
};

ScreenVertex Vert(double x, double y, float invW = 1.0f, float r = 200.0f, float g = 100.0f, float b = 50.0f) {
    return {static_cast<float>(x), static_cast<float>(y), invW, r, g, b};
}

// The reference: the pixel centre's signed distance inside the triangle
// (the least over the edges, either winding), in doubles.
double SignedInside(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, double px, double py) {
    const ScreenVertex* v[3] = {&a, &b, &c};
    const double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    if (area == 0.0) return -1.0;
    double least = 1e300;
    for (int i = 0; i < 3; ++i) {
        const ScreenVertex& p = *v[i];
        const ScreenVertex& q = *v[(i + 1) % 3];
        const double ex = double(q.x) - p.x, ey = double(q.y) - p.y;
        const double e = (ex * (py - p.y) - ey * (px - p.x)) * (area > 0.0 ? 1.0 : -1.0);
        least = std::min(least, e / std::hypot(ex, ey));
    }
    return least;
}

struct Case {
    const char* name;
    ScreenVertex a, b, c;
    int expectAtLeast;  // pixels the triangle must cover
};

}  // namespace

// Each triangle covers the pixels whose centres lie inside it, give or take
// those within the snapping of its corners to 1/256 pixel of an edge.
TEST(TriangleFill, CoversThePixelCentresInsideAndNothingElse) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"clockwise", Vert(4.2, 3.7), Vert(50.3, 10.1), Vert(20.8, 40.6), 500},
        {"counter-clockwise", Vert(4.2, 3.7), Vert(20.8, 40.6), Vert(50.3, 10.1), 500},
        {"corners on pixel centres", Vert(10.5, 10.5), Vert(30.5, 10.5), Vert(10.5, 30.5), 150},
        {"corners on pixel corners", Vert(10, 10), Vert(30, 10), Vert(30, 30), 150},
        {"thin sliver", Vert(1.1, 2.0), Vert(62.9, 5.3), Vert(1.2, 2.6), 10},
        {"steep sliver", Vert(30.2, 0.3), Vert(31.0, 47.8), Vert(30.6, 0.1), 10},
        {"smaller than a pixel, over a centre", Vert(20.3, 20.3), Vert(20.8, 20.4), Vert(20.5, 20.9), 1},
        {"smaller than a pixel, between centres", Vert(20.6, 20.6), Vert(20.9, 20.6), Vert(20.7, 20.9), 0},
        {"collinear", Vert(2, 2), Vert(30, 20), Vert(58, 38), 0},
        {"two corners the same", Vert(5, 5), Vert(40, 30), Vert(5, 5), 0},
        {"over the left and top sides", Vert(-20.5, -10.2), Vert(40.2, -3.3), Vert(-5.1, 30.7), 300},
        {"over the right and bottom sides", Vert(70.5, 20.2), Vert(30.2, 60.3), Vert(80.1, 70.7), 200},
        {"covering the whole target", Vert(-100, -100), Vert(300, -90), Vert(-90, 300), kW * kH},
        {"wholly off the left", Vert(-30, 5), Vert(-1, 10), Vert(-20, 40), 0},
        {"wholly below", Vert(5, 49), Vert(60, 50), Vert(30, 90), 0},
        {"corners far beyond the guard band", Vert(-3.0e6, -1.0e6), Vert(2.5e7, 20.3), Vert(31.7, 9.0e6), kW * kH},
        {"one corner far off, a wedge on screen", Vert(10.3, 10.2), Vert(4.0e8, 4.1e8), Vert(12.9, 11.1), 1},
        {"not finite", Vert(10, 10), Vert(inf, 20), Vert(30, 40), 0},
        {"not a number", Vert(10, 10), Vert(40, nan), Vert(30, 40), 0},
        {"a few pixels", Vert(12.3, 8.1), Vert(17.9, 12.4), Vert(11.2, 19.6), 20},
        {"a few pixels at the right side", Vert(61.2, 5.3), Vert(63.9, 9.8), Vert(60.1, 11.2), 5},
        {"narrow and tall", Vert(40.1, 0.4), Vert(52.8, 46.9), Vert(44.7, 47.3), 150},
    };
    Canvas canvas;
    for (const bool small : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (small ? ", small fill" : ""));
        canvas.Clear();
        FillTriangle(c.a, c.b, c.c, canvas.Target(small));
        EXPECT_EQ(canvas.MarginWrites(), 0);
        int covered = 0, missing = 0, extra = 0;
        const bool finite = std::isfinite(c.b.x) && std::isfinite(c.b.y);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool on = canvas.Covered(x, y);
                covered += on;
                const double inside = finite ? SignedInside(c.a, c.b, c.c, x + 0.5, y + 0.5) : -1.0;
                if (inside > 0.01 && !on) ++missing;
                if (inside < -0.01 && on) ++extra;
            }
        EXPECT_EQ(missing, 0);
        EXPECT_EQ(extra, 0);
        EXPECT_GE(covered, c.expectAtLeast);
        if (c.expectAtLeast == 0) EXPECT_EQ(covered, 0);
    }
}

// Meshes that tile the plane over the target: every pixel is covered by
// exactly one triangle, also where corners and edges fall on pixel centres,
// edges are level or upright, and where a shared edge reaches far beyond the
// target.
TEST(TriangleFill, TrianglesSharingEdgesCoverEachPixelOnce) {
    struct Mesh {
        const char* name;
        std::vector<ScreenVertex> points;  // a grid of cols x rows
        int cols;
    };
    std::vector<Mesh> meshes;
    auto grid = [](double x0, double y0, double step, int cols, int rows, double jitter, double offset) {
        std::vector<ScreenVertex> pts;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // A fixed pseudo-random wobble.
                const double jx = jitter * std::sin(c * 12.9898 + r * 78.233), jy = jitter * std::cos(c * 39.346 + r * 11.135);
                pts.push_back(Vert(x0 + c * step + jx + offset, y0 + r * step + jy + offset));
            }
        return pts;
    };
    meshes.push_back({"level grid on pixel centres", grid(-8, -8, 8, 11, 9, 0.0, 0.5), 11});
    meshes.push_back({"level grid on pixel corners", grid(-8, -8, 8, 11, 9, 0.0, 0.0), 11});
    meshes.push_back({"wobbling grid", grid(-10, -10, 7.3, 13, 11, 2.9, 0.0), 13});
    meshes.push_back({"fine wobbling grid", grid(-3, -3, 1.7, 42, 32, 0.6, 0.13), 42});
    // A grid whose outer ring lies far off, so its outer triangles are clipped.
    std::vector<ScreenVertex> far = grid(-8, -8, 16, 7, 6, 1.3, 0.25);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            ScreenVertex& p = far[static_cast<size_t>(r) * 7 + c];
            if (c == 0) p.x = -4.0e6f;
            if (c == 6) p.x = 3.0e7f;
            if (r == 0) p.y = -2.0e7f;
            if (r == 5) p.y = 5.0e6f;
        }
    meshes.push_back({"grid reaching far off", far, 7});

    Canvas canvas;
    for (const bool small : {false, true})
    for (const Mesh& m : meshes) {
        SCOPED_TRACE(std::string(m.name) + (small ? ", small fill" : ""));
        std::vector<int> count(static_cast<size_t>(kW) * kH, 0);
        const int rows = static_cast<int>(m.points.size()) / m.cols;
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < m.cols; ++c) {
                const ScreenVertex* p = &m.points[static_cast<size_t>(r) * m.cols + c];
                const ScreenVertex &tl = p[0], &tr = p[1], &bl = p[m.cols], &br = p[m.cols + 1];
                // Cells split along either diagonal, in turn.
                const bool rising = (r + c) % 2 != 0;
                const ScreenVertex up[2][3] = {{tl, bl, tr}, {tr, bl, br}};
                const ScreenVertex down[2][3] = {{tl, bl, br}, {tl, br, tr}};
                for (const auto& t : rising ? up : down) {
                    canvas.Clear();
                    FillTriangle(t[0], t[1], t[2], canvas.Target(small));
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x) count[static_cast<size_t>(y) * kW + x] += canvas.Covered(x, y);
                }
            }
        EXPECT_EQ(canvas.MarginWrites(), 0);
        int gaps = 0, twice = 0;
        for (int v : count) {
            gaps += v == 0;
            twice += v > 1;
        }
        EXPECT_EQ(gaps, 0);
        EXPECT_EQ(twice, 0);
    }
}

// Colours and 1/w are interpolated across the triangle and depth tested: a
// nearer triangle is kept whichever comes first, and channels at the ends
// of their range never spill into their neighbours.
TEST(TriangleFill, InterpolatesColourAndDepthAndKeepsTheNearer) {
    Canvas canvas;
    // The whole target, and a narrow triangle through the quicker fill.
    const struct {
        float x0, y0, w, h;
        bool small;
    } shapes[] = {{0, 0, 63.99f, 47.99f, false}, {20.25f, 9.5f, 13.5f, 30.75f, true}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.small ? "small fill" : "whole target");
        canvas.Clear();
        const ScreenVertex a = Vert(s.x0, s.y0, 0.2f, 255, 0, 0), b = Vert(s.x0 + s.w, s.y0, 0.4f, 0, 255, 0),
                           c = Vert(s.x0, s.y0 + s.h, 0.6f, 0, 0, 255);
        FillTriangle(a, b, c, canvas.Target(s.small));
        int covered = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (!canvas.Covered(x, y)) continue;
                ++covered;
                const uint32_t p = canvas.At(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
                ASSERT_EQ(p >> 24, 0xFFu) << x << "," << y;
                // The weights sum to one: so do the channels, to within truncation.
                ASSERT_NEAR(r + g + bl, 255, 3) << x << "," << y;
                const double wb = (x + 0.5 - s.x0) / s.w, wc = (y + 0.5 - s.y0) / s.h;
                ASSERT_NEAR(g, 255 * wb, 2.0) << x << "," << y;
                ASSERT_NEAR(bl, 255 * wc, 2.0) << x << "," << y;
                ASSERT_NEAR(canvas.DepthAt(x, y), 0.2 + 0.2 * wb + 0.4 * wc, 1e-4) << x << "," << y;
            }
        EXPECT_GT(covered, 150);
    }
    canvas.Clear();
    FillTriangle(Vert(0, 0, 0.2f, 255, 0, 0), Vert(63.99, 0, 0.4f, 0, 255, 0), Vert(0, 47.99, 0.6f, 0, 0, 255), canvas.Target());
    EXPECT_GT(canvas.At(1, 1) & 0xFF0000u, 0xF00000u);

    // A level far triangle and a near one over the same pixels, both orders.
    const ScreenVertex farA = Vert(-10, -10, 0.1f, 0, 0, 255), farB = Vert(100, -10, 0.1f, 0, 0, 255),
                       farC = Vert(-10, 100, 0.1f, 0, 0, 255);
    const ScreenVertex nearA = Vert(-10, -10, 0.5f, 255, 255, 255), nearB = Vert(100, -10, 0.5f, 255, 255, 255),
                       nearC = Vert(-10, 100, 0.5f, 255, 255, 255);
    for (bool nearFirst : {true, false}) {
        canvas.Clear();
        if (nearFirst) FillTriangle(nearA, nearB, nearC, canvas.Target());
        FillTriangle(farA, farB, farC, canvas.Target());
        if (!nearFirst) FillTriangle(nearA, nearB, nearC, canvas.Target());
        EXPECT_EQ(canvas.At(20, 20), 0xFFFFFFFFu) << nearFirst;
        EXPECT_FLOAT_EQ(canvas.DepthAt(20, 20), 0.5f) << nearFirst;
    }
}
