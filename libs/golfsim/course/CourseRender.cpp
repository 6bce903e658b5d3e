// The course renderer's base.
#include "engine/CourseRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Course.h"
#include "engine/CourseData.h"
#include "engine/CourseRenderHW.h"
#include "engine/CourseEffects.h"
#include "engine/Fog1Manager.h"
#include "engine/Render3D.h"
#include "engine/BaseUtil.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/RenderOptions.h"
#include "libs/golfsim/view/ViewDetail.h"
#include "platform/framebuffer.h"

namespace {

constexpr int kMaxFigures = 8;

// What the renderer draws; one renderer draws at a time, so the scene is kept
// here rather than in the (copyable) renderer.
struct DrawnScene {
    const CourseRender* owner = nullptr;
    CCourse* course = nullptr;
    int hole = 0;
    std::vector<golfsim::view::Golfer> figures;
    golfsim::view::CourseView view;
    const coursestore::HoleDef* viewHole = nullptr;
};

DrawnScene& Drawn() {
    static DrawnScene scene;
    return scene;
}

CourseRender* theCourseRender = nullptr;

}  // namespace

CourseRender::CourseRender() = default;
CourseRender::CourseRender(const CourseRender& o) = default;
CourseRender& CourseRender::operator=(const CourseRender& o) = default;
CourseRender::~CourseRender() {
    if (Drawn().owner == this) Drawn() = DrawnScene();
}

void CourseRender::SetScene(CCourse* course, int hole) {
    DrawnScene& d = Drawn();
    d.owner = this;
    d.course = course;
    d.hole = hole;
}

void CourseRender::SetFigures(const D3DXVECTOR3* feet, int count) {
    DrawnScene& d = Drawn();
    d.owner = this;
    d.figures.clear();
    for (int i = 0; feet && i < count && i < kMaxFigures; ++i) {
        golfsim::view::Golfer g;
        g.at = {feet[i].x, feet[i].y, feet[i].z};
        d.figures.push_back(g);
    }
}

void CourseRender::SetFigureSwings(const float* swing, int count) {
    DrawnScene& d = Drawn();
    for (size_t i = 0; i < d.figures.size(); ++i) {
        golfsim::view::Golfer& g = d.figures[i];
        const float s = swing && static_cast<int>(i) < count ? swing[i] : -1.0f;
        const bool swinging = std::isfinite(s) && s >= 0.0f;
        g.pose = swinging ? golfsim::view::GolferPose::Swing : golfsim::view::GolferPose::Standing;
        g.swing = swinging ? std::min(s, 1.0f) : 0.0f;
    }
}

bool CourseRender::Render(D3DXVECTOR3& eye, D3DXVECTOR3& at, float fov) {
    DrawnScene& d = Drawn();
    Render3D* renderer = GetGlobalRenderer();
    platform::FrameBuffer* fb = renderer ? renderer->GetFrameBuffer() : nullptr;
    if (d.owner != this || !d.course || !fb || fb->IsEmpty()) return false;
    CHole* hole = d.course->Hole(d.hole);
    const CourseManager* data = *d.course;
    const coursestore::CourseDef* def = data ? data->GetDef() : nullptr;
    if (!hole || !hole->Def() || !def) return false;
    if (d.viewHole != hole->Def()) {
        d.view.SetHole(*hole->Def(), def->terrain);
        d.viewHole = hole->Def();
    }
    golfsim::view::Scene scene;
    scene.hole = hole->GetHoleNumber();
    if (const APosition* pin = hole->PinPosition()) {
        scene.hasPin = true;
        scene.pin = {pin->x, pin->y, pin->z};
    }
    // The course's flag, and the fog the renderer's states ask for.
    if (const WavingFlag2* flag = d.course->GetWavingFlag()) {
        scene.flagShown = !flag->IsFlagHidden();
        scene.flagScale = flag->ScaleAt(GetGlobalClock());
    }
    scene.windX = d.course->GetWindX();
    scene.windZ = d.course->GetWindZ();
    scene.time = static_cast<float>(GetGlobalClock()) / 1000.0f;
    scene.detail = golfsim::view::CurrentViewDetail();
    scene.detail.time = scene.time;
    DWORD fogOn = 0;
    if (renderer->GetRenderState(Fog1Manager::kStateFogEnable, &fogOn) == S_OK && fogOn) {
        DWORD color = 0, start = 0, end = 0, density = 0;
        renderer->GetRenderState(Fog1Manager::kStateFogColor, &color);
        renderer->GetRenderState(Fog1Manager::kStateFogStart, &start);
        renderer->GetRenderState(Fog1Manager::kStateFogEnd, &end);
        renderer->GetRenderState(Fog1Manager::kStateFogDensity, &density);
        auto real = [](DWORD bits) {
            float v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        };
        scene.fog.on = true;
        scene.fog.color = color;
        scene.fog.start = real(start);
        scene.fog.end = real(end);
        scene.fog.density = real(density);
    }
    for (golfsim::view::Golfer g : d.figures) {
        g.facing = std::atan2(at.x - eye.x, at.z - eye.z);
        scene.golfers.push_back(g);
    }
    golfsim::view::Camera camera;
    camera.eye = {eye.x, eye.y, eye.z};
    camera.target = {at.x, at.y, at.z};
    if (fov > 0.0f && fov < 180.0f) camera.fovY = fov;
    d.view.Render(scene, camera, fb);
    return true;
}

// Render draws the whole picture in one pass of the view renderer (sky,
// clouds, ground, water, trees, gallery, figures, fog, rain); these separate
// steps of the accelerated renderer's pipeline have no pass of their own in
// it, so they draw nothing and answer false.
void CourseRender::LoadHole() {}
void CourseRender::FreeHole() {}
void CourseRender::RenderSkyDome() {}
void CourseRender::RenderSkyDomeReflection() {}
void CourseRender::RenderPanReflection() {}
void CourseRender::InitLensFlare() {}
bool CourseRender::RenderPan(LibraryC*) { return false; }
bool CourseRender::RenderObjects() { return false; }
bool CourseRender::Render2DObjects() { return false; }
bool CourseRender::Render2DObjectsTopView() { return false; }
void CourseRender::RenderGeneralPolyObject1(tagPolyObject*, float) {}
void CourseRender::RenderLensFlare() {}
bool CourseRender::RenderData() { return false; }
// The renderer's options from the install's ini file; without the file or
// its section the defaults stand.
void CourseRender::UpdateFromIni() {
    golfsim::view::RenderOptions options;
    golfsim::view::LoadRenderOptions((std::string(GetInstallDir()) + golfsim::view::kRenderOptionsFile).c_str(), &options);
    golfsim::view::SetCurrentRenderOptions(options);
}

CourseRender* GetCourseRender() {
    if (!theCourseRender) theCourseRender = new CourseRenderHW();
    return theCourseRender;
}

void DeleteCourseRender(LoadStatus*) {
    delete theCourseRender;
    theCourseRender = nullptr;
}
