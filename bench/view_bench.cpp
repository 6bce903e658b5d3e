// The course view at 1024 x 768 and 1280 x 1024 from the first tee (view 0
// of hole 1 of the demo course), against a plain clear of a frame of the
// same size; the view at the lowest and the highest render settings.
// Run: ./run-bench.sh (builds frame_bench and view_bench, runs both).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/MachineSettings.h"
#include "engine/RenderSettings.h"
#include "engine/Position.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/view/CameraRig.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/ViewDetail.h"
#include "platform/framebuffer.h"

namespace {

using namespace golfsim::view;

struct TeeView {
    CourseView view;
    Scene scene;
    Camera camera;
    bool ok = false;

    TeeView() {
        coursestore::CourseDef course;
        std::string error;
        std::string path = std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.crs";
        if (!coursestore::LoadCourseFile(path.c_str(), &course, &error) || course.holes.empty()) {
            std::fprintf(stderr, "no course: %s\n", error.c_str());
            return;
        }
        const coursestore::HoleDef& hole = course.holes.front();
        ok = view.SetHole(hole, course.terrain) && !hole.pins.empty();
        if (!ok) return;
        const APosition& tee = hole.tees[0];
        const APosition& pin = hole.pins.front();
        scene.hole = hole.number;
        scene.hasPin = true;
        scene.pin = {pin.x, pin.y, pin.z};
        scene.balls.push_back({tee.x, tee.y + 0.84f, tee.z});
        // A golfer at address, aiming at the pin.
        Golfer golfer;
        golfer.facing = std::atan2(pin.x - tee.x, pin.z - tee.z);
        golfer.at = {tee.x - kAddressStance * std::cos(golfer.facing), tee.y,
                     tee.z + kAddressStance * std::sin(golfer.facing)};
        golfer.pose = GolferPose::Swing;
        scene.golfers.push_back(golfer);
        CameraRig rig;
        rig.SetFrame({{tee.x, tee.y, tee.z}, scene.pin});
        ViewSettings v;
        DefaultViewSettings(0, &v);
        v.secondListSelection = 0;
        rig.MoveToView(v, 0);
        camera = rig.ViewCamera(0);
    }
};

void BM_CourseViewFromTheTee(benchmark::State& state) {
    static TeeView tee;
    if (!tee.ok) {
        state.SkipWithError("the demo course is missing");
        return;
    }
    platform::FrameBuffer fb(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        tee.view.Render(tee.scene, tee.camera, &fb);
        benchmark::DoNotOptimize(fb.Pixels());
    }
}
BENCHMARK(BM_CourseViewFromTheTee)->Args({1024, 768})->Args({1280, 1024})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The putting view of hole 1 (a ball 20 ft short of the pin, view 0)
// at 1024 x 768 without (0) and with (1) the slope grid: 16 x 16 cells of
// 4 ft about the pin, those on the green laid see-through over it.
void BM_CourseViewSlopeGrid(benchmark::State& state) {
    static struct GreenView {
        CourseView view;
        Scene scene, grid;
        Camera camera;
        bool ok = false;
        GreenView() {
            coursestore::CourseDef course;
            std::string error;
            std::string path = std::string(VO_INSTALL_ROOT) + "/Data/Courses/Heathfield.crs";
            if (!coursestore::LoadCourseFile(path.c_str(), &course, &error) || course.holes.empty()) return;
            const coursestore::HoleDef& hole = course.holes.front();
            ok = view.SetHole(hole, course.terrain) && !hole.pins.empty();
            if (!ok) return;
            const APosition& tee = hole.tees[0];
            const APosition& pin = hole.pins.front();
            const float dx = tee.x - pin.x, dz = tee.z - pin.z, d = std::hypot(dx, dz);
            const Vec3 ball{pin.x + dx / d * 240.0f, 0.0f, pin.z + dz / d * 240.0f};
            scene.hole = hole.number;
            scene.hasPin = true;
            scene.pin = {pin.x, pin.y, pin.z};
            scene.balls.push_back({ball.x, golfsim::course::HeightAt(course.terrain, hole, ball.x, ball.z, nullptr) + 0.84f, ball.z});
            grid = scene;
            constexpr int kCells = 16;
            constexpr float kSize = 48.0f, kGap = 2.0f;
            for (int i = 0; i < kCells; ++i)
                for (int j = 0; j < kCells; ++j) {
                    const float x0 = pin.x + (i - kCells / 2) * kSize + kGap, z0 = pin.z + (j - kCells / 2) * kSize + kGap;
                    const float x1 = x0 + kSize - 2 * kGap, z1 = z0 + kSize - 2 * kGap;
                    if (!(golfsim::course::LieAt(hole, (x0 + x1) / 2, (z0 + z1) / 2) & LIE_GREEN)) continue;  // the green
                    GroundCell cell;
                    const float xs[4] = {x0, x1, x1, x0}, zs[4] = {z0, z0, z1, z1};
                    for (int k = 0; k < 4; ++k)
                        cell.corners[k] = {xs[k], golfsim::course::HeightAt(course.terrain, hole, xs[k], zs[k], nullptr), zs[k]};
                    cell.color = 0x8C40FF20u;
                    grid.groundCells.push_back(cell);
                }
            CameraRig rig;
            rig.SetFrame({ball, scene.pin});
            ViewSettings v;
            DefaultViewSettings(0, &v);
            v.secondListSelection = 0;
            rig.MoveToView(v, 0);
            camera = rig.ViewCamera(0);
        }
    } green;
    if (!green.ok) {
        state.SkipWithError("the demo course is missing");
        return;
    }
    platform::FrameBuffer fb(1024, 768);
    const Scene& scene = state.range(0) ? green.grid : green.scene;
    for (auto _ : state) {
        green.view.Render(scene, green.camera, &fb);
        benchmark::DoNotOptimize(fb.Pixels());
    }
    state.counters["cells"] = static_cast<double>(scene.groundCells.size());
}
BENCHMARK(BM_CourseViewSlopeGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The tee view at 1024x768 with golfers (range 0: none or four) moving
// through their swings on every frame, the flag waving, with and without
// fog (range 1: heavy-rain fog): the cost of the animated bodies.
void BM_CourseViewAnimatedGolfers(benchmark::State& state) {
    static TeeView tee;
    if (!tee.ok) {
        state.SkipWithError("the demo course is missing");
        return;
    }
    Scene scene = tee.scene;
    const Golfer first = scene.golfers.front();
    scene.golfers.clear();
    for (int i = 0; i < state.range(0); ++i) {
        Golfer g = first;
        g.female = i % 2 == 1;
        g.leftHanded = i == 3;
        // In view, each two and a half yards further up the aim line.
        g.at.x += 90.0f * static_cast<float>(i) * std::sin(g.facing);
        g.at.z += 90.0f * static_cast<float>(i) * std::cos(g.facing);
        scene.golfers.push_back(g);
    }
    scene.windX = 8.0f;
    if (state.range(1)) scene.fog = {true, 60 * 36.0f, 450 * 36.0f, 0.75f, 0xFF9CA2A8u};
    platform::FrameBuffer fb(1024, 768);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        scene.time = static_cast<float>(frame) * 0.04f;
        for (size_t i = 0; i < scene.golfers.size(); ++i)
            scene.golfers[i].swing = std::fmod(0.013f * static_cast<float>(frame) + 0.25f * static_cast<float>(i), 1.0f);
        tee.view.Render(scene, tee.camera, &fb);
        benchmark::DoNotOptimize(fb.Pixels());
    }
}
BENCHMARK(BM_CourseViewAnimatedGolfers)
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({0, 1})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The render settings at their lowest (range 0: the lowest dynamic step
// with the lowest detail level, the simple figures, no effects, a sunny sky)
// or their highest (range 1: every effect on, the highest detail level,
// under heavy rain with its fog, clouds and a tournament's gallery), the tee
// view at 1024x768 with four golfers swinging every frame.
void BM_CourseViewDetail(benchmark::State& state) {
    static TeeView tee;
    if (!tee.ok) {
        state.SkipWithError("the demo course is missing");
        return;
    }
    const bool highest = state.range(0) != 0;
    CRenderSettings render;
    CMachineSettings machine;
    render.AnimatedTrees(highest);
    render.NumberAnimatedTrees(highest ? 32 : 0);
    render.PatchClipDistance(highest ? 14400 + 2520 * 5 : 14400);
    render.TreeLODTransition2(highest ? 720 * 15 : 0);
    render.TreeLOD(highest ? 2 : 1);
    render.AllowFog(highest);
    render.AllowRain(highest);
    render.AllowClouds(highest);
    render.RainEffectLOD(highest ? 4 : 0);
    render.ShowReflections(highest);
    render.Gallery(highest);
    render.AnimatedGallery(highest);
    render.GolferDetail(highest ? 2 : 1);
    machine.GolferShadow(highest);
    const int sky = highest ? 6 : 1;
    Scene scene = tee.scene;
    scene.detail = DetailFromSettings(&render, &machine, sky, RenderOptions());
    if (highest) scene.fog = {true, 60 * 36.0f, 450 * 36.0f, 0.75f, 0xFF9CA2A8u};
    const Golfer first = scene.golfers.front();
    scene.golfers.clear();
    for (int i = 0; i < 4; ++i) {
        Golfer g = first;
        g.female = i % 2 == 1;
        g.leftHanded = i == 3;
        g.at.x += 90.0f * static_cast<float>(i) * std::sin(g.facing);
        g.at.z += 90.0f * static_cast<float>(i) * std::cos(g.facing);
        scene.golfers.push_back(g);
    }
    scene.windX = 8.0f;
    platform::FrameBuffer fb(1024, 768);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        scene.time = scene.detail.time = static_cast<float>(frame) * 0.04f;
        for (size_t i = 0; i < scene.golfers.size(); ++i)
            scene.golfers[i].swing = std::fmod(0.013f * static_cast<float>(frame) + 0.25f * static_cast<float>(i), 1.0f);
        tee.view.Render(scene, tee.camera, &fb);
        benchmark::DoNotOptimize(fb.Pixels());
    }
}
BENCHMARK(BM_CourseViewDetail)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The fog alone over a 1024x768 frame: sky in the top third, the ground
// below running from a few yards off to past the fog's end.
void BM_FogOfAFrame(benchmark::State& state) {
    const int w = 1024, h = 768;
    std::vector<float> invW(static_cast<size_t>(w) * h);
    std::vector<uint32_t> pixels(invW.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float yards = 5.0f + 0.002f * static_cast<float>((h - y) * (h - y)) + 0.01f * static_cast<float>(x);
            invW[i] = y < h / 3 ? 0.0f : 1.0f / (yards * 36.0f);
            pixels[i] = 0xFF40A030u + static_cast<uint32_t>(x & 0x1F);
        }
    const Fog fog{true, 60 * 36.0f, 450 * 36.0f, 0.75f, 0xFF9CA2A8u};
    for (auto _ : state) {
        ApplyFogToPixels(fog, invW.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FogOfAFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameClear(benchmark::State& state) {
    platform::FrameBuffer fb(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    uint32_t color = 0xFF000000u;
    for (auto _ : state) {
        fb.Fill(nullptr, color++);
        benchmark::DoNotOptimize(fb.Pixels());
    }
}
BENCHMARK(BM_FrameClear)->Args({1024, 768})->Args({1280, 1024})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
