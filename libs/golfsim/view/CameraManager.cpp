// The engine's cameras over the course view, the scene they show and the
// overhead map.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Animate.h"
#include "engine/CameraPath.h"
#include "engine/Course.h"
#include "engine/CourseData.h"
#include "engine/CourseEffects.h"
#include "engine/CourseManager.h"
#include "engine/Fog1Manager.h"
#include "engine/GolfKernel.h"
#include "engine/KernelManagers.h"
#include "engine/Render3D.h"
#include "engine/RenderSettings.h"
#include "engine/Texture.h"
#include "libs/coursestore/CourseFile.h"
#include "libs/golfsim/course/Ground.h"
#include "libs/golfsim/view/CameraRig.h"
#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/ViewDetail.h"
#include "platform/framebuffer.h"

using golfsim::view::CameraRig;
using golfsim::view::Scene;
using golfsim::view::Vec3;

struct CCameraManager::Entry {
    Camera* camera = nullptr;  // owned
    CameraRig rig;
    int game = 0;
    int player = 0;
    uint32_t drawnRevision = ~0u;
    uint32_t drawnScene = ~0u;
    float drawnLetterBox = 0.0f;
    uint32_t drawnLook = 0;
    // The view was brought up to date in this frame, at this size: its
    // painting copies that picture.
    bool preparedThisFrame = false;
    int preparedW = 0, preparedH = 0;
    // What the camera is attached to and looks at.
    PositionalObject attachment, target;
};

namespace {
// The slope grid's cells as last laid, and what they were laid for.
struct LaidGrid {
    std::vector<golfsim::view::GroundCell> cells;
    const ColoredGrid* grid = nullptr;
    const coursestore::HoleDef* hole = nullptr;
    float x = 0.0f, z = 0.0f, fade = -1.0f;
    uint32_t revision = 0;
};
}  // namespace

struct CCameraManager::Views {
    // The course view's ground is built once per hole.
    golfsim::view::CourseView view;
    const coursestore::CourseDef* viewCourse = nullptr;
    int viewHole = -1;
    // The last view drawn, kept so that a repaint of an unchanged view (a
    // HUD panel changing over it, or a whole frame) copies pixels instead of
    // drawing the whole course again.
    platform::FrameBuffer scratch;
    const void* cachedEntry = nullptr;
    uint32_t cachedRevision = ~0u;
    uint32_t cachedScene = ~0u;
    float cachedLetterBox = 0.0f;
    float cachedTrees = -1.0f;
    uint32_t cachedLook = 0;
    bool cacheValid = false;
    int drawn = 0;
    // The overhead map.
    golfsim::view::CourseView overhead;
    CachableTextureC texture;
    bool hasLayout = false;
    // The fog of the weather, when the render settings show it.
    Fog1Manager fog;
    LaidGrid grid;
};

namespace {

Vec3 V(const APosition& p) { return {p.x, p.y, p.z}; }

int64_t Now() { return GetGlobalClock(); }

constexpr int64_t kFlagStepMs = 50;  // the cloth moves in steps of this

CCourse* CurrentCourse() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourseManager* courses = kernel ? kernel->CourseManager() : nullptr;
    return courses ? courses->GetCourse() : nullptr;
}

// The positional kind of a view anchor; one on the viewed ball while it
// flies follows the ball in flight.
int32_t AnchorKind(int anchor, bool ballFlies) {
    if (ballFlies && (anchor == golfsim::view::kAnchorBall || anchor == golfsim::view::kAnchorGolferBall))
        return PositionalObject::kBallInFlight;
    switch (anchor) {
        case golfsim::view::kAnchorBall: return PositionalObject::kBall;
        case golfsim::view::kAnchorPin: return PositionalObject::kPin;
        case golfsim::view::kAnchorLanding: return PositionalObject::kLanding;
        case golfsim::view::kAnchorGolferBall: return PositionalObject::kBallClose;
        default: return PositionalObject::kNone;
    }
}

// The slope grid's cells, while it is seen and lies on the hole in view;
// false when it is not. The grid display option decides by where the
// viewed ball lies (null: no ball in view). The cells are laid again only
// when the grid moved.
bool LayGrid(Scene& shown, LaidGrid& laid, const CCourse* course, const coursestore::HoleDef* shownHole,
             const Vec3* ball) {
    ColoredGrid* grid = course ? course->GetColoredGrid() : nullptr;
    const CHole* hole = course ? course->CurrentHole() : nullptr;
    if (!grid || !hole) return false;
    const bool onGreen = ball && (hole->LieAt(ball->x, ball->z) & LIE_GREEN) != 0;
    grid->allowed = ColoredGrid::OptionAllows(onGreen);
    if (!grid->IsShown() || !shownHole || hole->Def() != shownHole) return false;
    if (laid.grid != grid || laid.hole != shownHole || laid.x != grid->centre.x || laid.z != grid->centre.z ||
        laid.fade != grid->GetFade()) {
        laid.cells.clear();
        for (int i = 0; i < ColoredGrid::kCells; ++i)
            for (int j = 0; j < ColoredGrid::kCells; ++j) {
                APosition corners[4];
                if (!grid->CellShown(i, j) || !grid->CellCorners(i, j, corners)) continue;
                golfsim::view::GroundCell cell;
                for (int k = 0; k < 4; ++k) cell.corners[k] = V(corners[k]);
                cell.color = grid->CellColor(i, j);
                laid.cells.push_back(cell);
            }
        laid.grid = grid;
        laid.hole = shownHole;
        laid.x = grid->centre.x;
        laid.z = grid->centre.z;
        laid.fade = grid->GetFade();
        ++laid.revision;
    }
    shown.groundCells = laid.cells;
    return true;
}

// The course's flag and slope grid, the wind, the fog and the time the cloth
// waves at; a key of all that, to tell when the view must be drawn again.
uint32_t Dress(Scene& shown, Fog1Manager& fog, LaidGrid& grid, int64_t now, const coursestore::HoleDef* shownHole,
               const Vec3* ball) {
    const CRenderSettings* rs = nullptr;
    if (CGolfKernel* kernel = CGolfKernel::GetKernel()) rs = kernel->RenderSettings();
    CCourse* course = CurrentCourse();
    const WavingFlag2* flag = course ? course->GetWavingFlag() : nullptr;
    shown.flagShown = !flag || !flag->IsFlagHidden();
    shown.flagScale = flag ? flag->ScaleAt(now) : 1.0f;
    // In the display's static mode the view holds still until it changes.
    const CAnimationManager* animation = CGolfKernel::GetKernel() ? CGolfKernel::GetKernel()->AnimationManager() : nullptr;
    const bool dynamic = !animation || animation->IsDynamic();
    shown.flagWaves = (!rs || rs->WavingFlag()) && dynamic;
    shown.windX = course ? course->GetWindX() : 0.0f;
    shown.windZ = course ? course->GetWindZ() : 0.0f;
    const int64_t step = shown.flagShown && shown.hasPin && shown.flagWaves ? now / kFlagStepMs : 0;
    shown.time = static_cast<float>(step * kFlagStepMs) / 1000.0f;
    // The render settings' detail; swaying trees, rain, drifting clouds and
    // a moving gallery move in the flag's steps.
    shown.detail = golfsim::view::CurrentViewDetail();
    const int64_t effectStep =
        dynamic && golfsim::view::DetailAnimates(shown.detail, shown.windX, shown.windZ) ? now / kFlagStepMs : 0;
    shown.detail.time = static_cast<float>(effectStep * kFlagStepMs) / 1000.0f;
    fog.FillFogVolume();
    shown.fog.on = fog.IsOn();
    shown.fog.start = fog.Start();
    shown.fog.end = fog.End();
    shown.fog.density = fog.Density();
    shown.fog.color = fog.Color();
    uint32_t key = static_cast<uint32_t>(step) * 2654435761u;
    auto mix = [&key](uint32_t v) { key = (key ^ v) * 16777619u; };
    uint32_t scaleBits;
    std::memcpy(&scaleBits, &shown.flagScale, sizeof scaleBits);
    mix(scaleBits);
    mix(shown.flagShown ? 1u : 2u);
    mix(shown.fog.on ? static_cast<uint32_t>(shown.fog.start) ^ shown.fog.color : 3u);
    mix(golfsim::view::DetailKey(shown.detail));
    mix(static_cast<uint32_t>(effectStep));
    mix(LayGrid(shown, grid, course, shownHole, ball) ? grid.revision : 0u);
    return key;
}

// A tee that was set (the hole's tees may leave some at the origin).
APosition TeeOf(const coursestore::HoleDef& hole, int teeType) {
    int t = std::clamp(teeType, 0, coursestore::kTees - 1);
    auto set = [](const APosition& p) { return p.x != 0.0f || p.y != 0.0f || p.z != 0.0f; };
    if (set(hole.tees[t])) return hole.tees[t];
    for (const APosition& p : hole.tees)
        if (set(p)) return p;
    return hole.tees[t];
}

}  // namespace

CCameraManager::CCameraManager() : views(std::make_unique<Views>()), scene(std::make_unique<Scene>()) {}

CCameraManager::~CCameraManager() {
    // Each camera's destructor asks to be forgotten: let go of the list first.
    std::vector<std::unique_ptr<Entry>> all;
    all.swap(entries);
    for (auto& e : all)
        if (e) delete e->camera;
}

CCameraManager::Entry* CCameraManager::At(int index) const {
    return index >= 0 && index < GetNumCameras() ? entries[static_cast<size_t>(index)].get() : nullptr;
}

int CCameraManager::CreateCamera(BackgroundFrame* frame) {
    if (!frame) return -1;
    auto e = std::make_unique<Entry>();
    e->camera = new Camera(frame);
    e->rig.SetGround([this](float x, float z) { return TerrainHeight(x, z); });
    // The first free place: a forgotten camera's (the course camera is 0 again), else a new one.
    const auto free = std::find(entries.begin(), entries.end(), nullptr);
    const int index = static_cast<int>(free - entries.begin());
    if (free == entries.end()) entries.push_back(std::move(e));
    else *free = std::move(e);
    Entry& made = *entries[static_cast<size_t>(index)];
    UpdateFrame(made);
    // A new camera starts behind the golfer at once.
    ViewSettings start;
    golfsim::view::DefaultViewSettings(golfsim::view::kViewBehindGolfer, &start);
    start.secondListSelection = 0;
    made.rig.MoveToView(start, Now());
    SyncCamera(index);
    return index;
}

Camera* CCameraManager::GetCamera(int index) const {
    const Entry* e = At(index);
    return e ? e->camera : nullptr;
}

int CCameraManager::IndexOf(const Camera* camera) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (camera && entries[i] && entries[i]->camera == camera) return static_cast<int>(i);
    return -1;
}

CCameraManager::Entry* CCameraManager::Find(const Camera* camera) const { return At(IndexOf(camera)); }

void CCameraManager::Forget(const Camera* camera) {
    // Later cameras keep their places: the entry goes, its place stays free
    // for the next camera; free places at the end go too.
    const int index = IndexOf(camera);
    if (index < 0) return;
    if (views->cachedEntry == entries[static_cast<size_t>(index)].get()) views->cacheValid = false;
    entries[static_cast<size_t>(index)].reset();
    while (!entries.empty() && !entries.back()) entries.pop_back();
}

CameraRig* CCameraManager::GetRig(int index) {
    Entry* e = At(index);
    if (!e) return nullptr;
    UpdateFrame(*e);
    return &e->rig;
}

void CCameraManager::SelectGame(int index, int game) {
    if (Entry* e = At(index)) e->game = game;
}

void CCameraManager::SelectPlayer(int index, int player) {
    Entry* e = At(index);
    if (!e) return;
    e->player = player;
    UpdateFrame(*e);
    UpdateKinds(*e);
}

int CCameraManager::GetGame(int index) const {
    const Entry* e = At(index);
    return e ? e->game : -1;
}

int CCameraManager::GetPlayer(int index) const {
    const Entry* e = At(index);
    return e ? e->player : 0;
}

void CCameraManager::SyncCamera(int index) {
    Camera* camera = GetCamera(index);
    if (!camera) return;
    CameraRig::State s = At(index)->rig.At(Now());
    camera->position = APosition(s.eye.x, s.eye.y, s.eye.z);
    camera->orientation = APosition(s.pitch, s.pan, s.fovY);
    if (camera->frame) camera->frame->Move(camera->position);
    Entry& e = *At(index);
    UpdateKinds(e);
    camera->attachment = &e.attachment;
    camera->target = &e.target;
}

void CCameraManager::UpdateKinds(Entry& e) {
    const bool flies = hasScene && e.player >= 0 && static_cast<size_t>(e.player) < scene->flying.size() &&
                       scene->flying[static_cast<size_t>(e.player)];
    e.attachment.SetKind(AnchorKind(e.rig.AttachAnchor(), flies));
    e.target.SetKind(AnchorKind(e.rig.TargetAnchor(), flies));
}

void CCameraManager::SetScene(const Scene& s) {
    // The same scene again (a golfer waiting at the tee) leaves the view as
    // drawn; the flag's time is the view's own (Dress).
    bool same = false;
    if (hasScene) {
        const float time = scene->time;
        scene->time = s.time;
        same = *scene == s;
        scene->time = time;
    }
    *scene = s;
    hasScene = true;
    if (same) return;
    ++sceneRevision;
    for (auto& e : entries) {
        if (!e) continue;
        UpdateFrame(*e);
        UpdateKinds(*e);
    }
}

void CCameraManager::ClearScene() {
    *scene = Scene();
    hasScene = false;
    ++sceneRevision;
    for (auto& e : entries) {
        if (!e) continue;
        UpdateFrame(*e);
        UpdateKinds(*e);
    }
}

const Scene& CCameraManager::GetScene() const { return *scene; }

const coursestore::CourseDef* CCameraManager::Course() const {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCourseManager* courses = kernel ? kernel->CourseManager() : nullptr;
    CCourse* course = courses ? courses->GetCourse() : nullptr;
    CourseManager* loaded = course ? static_cast<CourseManager*>(*course) : nullptr;
    return loaded ? loaded->GetDef() : nullptr;
}

const coursestore::HoleDef* CCameraManager::HoleOf(int number) const {
    const coursestore::CourseDef* def = Course();
    if (!def || def->holes.empty()) return nullptr;
    if (number <= 0) return &def->holes.front();
    return coursestore::FindHole(*def, number);
}

const coursestore::HoleDef* CCameraManager::ShownHole() const { return HoleOf(hasScene ? scene->hole : 0); }

float CCameraManager::TerrainHeight(float x, float z) const {
    const coursestore::CourseDef* def = Course();
    if (!def || !std::isfinite(x) || !std::isfinite(z)) return 0.0f;
    float h = golfsim::course::HeightAt(def->terrain, x, z, nullptr);
    return std::isfinite(h) ? h : 0.0f;
}

void CCameraManager::UpdateFrame(Entry& e) {
    ++cameraUpdates;
    golfsim::view::ViewFrame frame;
    const coursestore::HoleDef* hole = ShownHole();
    if (hole) {
        APosition tee = TeeOf(*hole, e.camera ? static_cast<int>(e.camera->GetTeeType()) : 0);
        frame.ball = V(tee);
        frame.pin = hole->pins.empty() ? V(hole->line.empty() ? tee : hole->line.back()) : V(hole->pins.front());
    } else {
        frame.pin = {0.0f, 0.0f, 400 * 36.0f};
    }
    if (hasScene) {
        if (scene->hasPin) frame.pin = scene->pin;
        const std::vector<Vec3>& balls = scene->viewBalls.empty() ? scene->balls : scene->viewBalls;
        if (e.player >= 0 && static_cast<size_t>(e.player) < balls.size()) frame.ball = balls[static_cast<size_t>(e.player)];
    }
    e.rig.SetFrame(frame);
}

const Vec3* CCameraManager::ViewedBall(const Entry& e) const {
    if (!hasScene) return nullptr;
    const std::vector<Vec3>& balls = scene->viewBalls.empty() ? scene->balls : scene->viewBalls;
    return e.player >= 0 && static_cast<size_t>(e.player) < balls.size() ? &balls[static_cast<size_t>(e.player)] : nullptr;
}

bool CCameraManager::NeedsRedraw(const Camera* camera) const {
    Entry* e = Find(camera);
    if (!e) return false;
    if (e->drawnRevision != e->rig.Revision() || e->drawnScene != sceneRevision || e->rig.IsTransition(Now()) ||
        e->drawnLetterBox != camera->letterBox)
        return true;
    // The flag waves (and grows) on its own.
    Scene shown;
    shown.hasPin = hasScene ? scene->hasPin : ShownHole() && !ShownHole()->pins.empty();
    return Dress(shown, views->fog, views->grid, Now(), ShownHole(), ViewedBall(*e)) != e->drawnLook;
}

void CCameraManager::Prepare(Entry& entry, const Camera* camera, int w, int h, std::vector<RECT>* changed) {
    Entry* e = &entry;
    changed->clear();
    ++preparations;
    UpdateFrame(*e);

    const coursestore::CourseDef* def = Course();
    const coursestore::HoleDef* hole = ShownHole();
    int number = hole ? hole->number : -1;
    if (def != views->viewCourse || number != views->viewHole) {
        views->cacheValid = false;
        if (hole) views->view.SetHole(*hole, def->terrain);
        else views->view.SetHole(coursestore::HoleDef(), coursestore::TerrainDef());
        views->viewCourse = def;
        views->viewHole = number;
    }
    Scene shown = hasScene ? *scene : Scene();
    if (!hasScene && hole && !hole->pins.empty()) {
        shown.hasPin = true;
        shown.pin = V(hole->pins.front());
    }
    // The hole load distance of the render settings bounds the trees drawn.
    if (CGolfKernel* kernel = CGolfKernel::GetKernel())
        if (const CRenderSettings* rs = kernel->RenderSettings()) shown.treeDistance = static_cast<float>(rs->HoleLoadSize());

    int64_t now = Now();
    const uint32_t look = Dress(shown, views->fog, views->grid, now, hole, ViewedBall(*e));
    golfsim::view::Camera view = e->rig.ViewCamera(now);
    // The renderer's viewer is this camera's (the detail control reads it).
    if (Render3D* renderer = GetGlobalRenderer()) {
        const golfsim::view::Vec3 d{view.target.x - view.eye.x, view.target.y - view.eye.y, view.target.z - view.eye.z};
        renderer->SetViewer(D3DXVECTOR3(view.eye.x, view.eye.y, view.eye.z), D3DXVECTOR3(d.x, d.y, d.z),
                            view.fovY * 3.14159265f / 180.0f);
    }
    // The view is drawn into the scratch buffer and copied out; while the
    // camera and scene stay as they were, any repaint (whole or clipped)
    // copies the last picture again. Else what moved is drawn again over
    // the kept still picture, or the whole view when more changed.
    const bool moving = e->rig.IsTransition(now);
    const bool sameView = views->cachedEntry == e && views->cachedLetterBox == camera->letterBox;
    const bool cached = views->cacheValid && !moving && sameView && views->cachedRevision == e->rig.Revision() &&
                        views->cachedScene == sceneRevision && views->cachedTrees == shown.treeDistance &&
                        views->cachedLook == look && views->scratch.Width() == w && views->scratch.Height() == h;
    if (!cached) {
        // The renderer draws every pixel: the buffer is refilled only for a new size.
        if (views->scratch.Width() != w || views->scratch.Height() != h) views->scratch.Resize(w, h);
        platform::FrameBuffer* out = &views->scratch;
        if (!views->cacheValid || !sameView) views->view.ForgetKept();
        views->view.RenderChanges(shown, view, out, changed);
        if (!changed->empty()) ++views->drawn;
        // Letterbox bars close in from the top and bottom.
        float amount = std::isfinite(camera->letterBox) ? std::clamp(camera->letterBox, 0.0f, 1.0f) : 0.0f;
        int bar = static_cast<int>(amount * static_cast<float>(h) / 8.0f);
        if (bar > 0) {
            RECT top{0, 0, w, bar}, bottom{0, h - bar, w, h};
            out->Fill(&top, 0xFF000000u);
            out->Fill(&bottom, 0xFF000000u);
        }
        views->cacheValid = true;
        views->cachedEntry = e;
        views->cachedRevision = e->rig.Revision();
        views->cachedScene = sceneRevision;
        views->cachedLetterBox = camera->letterBox;
        views->cachedTrees = shown.treeDistance;
        views->cachedLook = look;
    }
    e->drawnRevision = e->rig.Revision();
    e->drawnScene = sceneRevision;
    e->drawnLetterBox = camera->letterBox;
    e->drawnLook = look;
}

bool CCameraManager::UpdateView(const Camera* camera, int width, int height, std::vector<RECT>* changed) {
    Entry* e = Find(camera);
    if (!e || !changed || width <= 0 || height <= 0) return false;
    Prepare(*e, camera, width, height, changed);
    e->preparedThisFrame = true;
    e->preparedW = width, e->preparedH = height;
    return true;
}

void CCameraManager::BeginFrame(const Camera* camera) {
    if (Entry* e = Find(camera)) e->preparedThisFrame = false;
}

bool CCameraManager::DrawCamera(const Camera* camera, platform::FrameBuffer* target, const RECT& area) {
    Entry* e = Find(camera);
    if (!e || !target || target->IsEmpty()) return false;
    RECT into{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, target->Width()),
              std::min<LONG>(area.bottom, target->Height())};
    if (into.right <= into.left || into.bottom <= into.top) return true;
    // Prepared already in this frame (its update), for the scene and the
    // camera's place as they stand: each area of it painted as prepared.
    const int w = into.right - into.left, h = into.bottom - into.top;
    const bool prepared = e->preparedThisFrame && e->preparedW == w && e->preparedH == h && views->cacheValid &&
                          views->cachedEntry == e && views->scratch.Width() == w && views->scratch.Height() == h &&
                          e->drawnRevision == e->rig.Revision() && e->drawnScene == sceneRevision &&
                          e->drawnLetterBox == camera->letterBox;
    if (!prepared) {
        std::vector<RECT> changed;
        Prepare(*e, camera, w, h, &changed);
    }
    target->Blit(into.left, into.top, views->scratch);
    return true;
}

int CCameraManager::ViewsDrawn() const { return views->drawn; }
int CCameraManager::ViewsDrawnWhole() const { return views->view.Drawn().whole; }
int64_t CCameraManager::PixelsDrawnByParts() const { return views->view.Drawn().partPixels; }

// ---- the overhead map ----------------------------------------------------------------------

bool CCameraManager::RenderOverhead(int number) {
    const coursestore::CourseDef* def = Course();
    const coursestore::HoleDef* hole = number <= 0 ? ShownHole() : HoleOf(number);
    views->hasLayout = false;
    if (!def || !hole) return false;
    if (!views->overhead.SetHole(*hole, def->terrain)) return false;
    Scene shown;
    if (hasScene && HoleOf(scene->hole) == hole) {
        shown = *scene;
    } else if (!hole->pins.empty()) {
        shown.hasPin = true;
        shown.pin = V(hole->pins.front());
    }
    if (!views->texture.IsLoaded() && !views->texture.Create(kOverheadSize, kOverheadSize)) return false;
    platform::FrameBuffer* image = views->texture.Image();
    if (!image || image->IsEmpty()) return false;
    views->overhead.RenderOverhead(shown, image);
    // The map is a 16-bit texture with a 1-bit alpha.
    QuantizeTexture16(&views->texture, D3DFMT_A1R5G5B5);
    views->hasLayout = true;
    return true;
}

CachableTextureC* CCameraManager::OverheadTexture() const {
    return views->hasLayout && views->texture.IsLoaded() ? &views->texture : nullptr;
}

bool CCameraManager::OverheadToTexel(const APosition& world, float* tx, float* ty) const {
    if (!views->hasLayout || !tx || !ty) return false;
    return views->overhead.OverheadToScreen(V(world), tx, ty) && std::isfinite(*tx) && std::isfinite(*ty);
}

bool CCameraManager::TexelToWorld(float tx, float ty, APosition* world) const {
    float x, z;
    if (!views->hasLayout || !world || !views->overhead.OverheadToWorld(tx, ty, &x, &z)) return false;
    *world = APosition(x, TerrainHeight(x, z), z);
    return true;
}
