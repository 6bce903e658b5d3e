// The engine's cameras, over the kernel's camera manager. The command's
// integer is the selected camera (0, the first, until Create or Select).
// Times are seconds (0: at once), distances inches, angles radians.
#include "engine/CameraCommand.h"

#include <algorithm>
#include <cmath>

#include "engine/CameraPath.h"
#include "engine/CourseEffects.h"
#include "engine/Display.h"
#include "libs/golfsim/play/EngineGame.h"
#include "engine/GolfKernel.h"
#include "engine/ViewPos.h"
#include "libs/golfsim/view/CameraRig.h"
#include "libs/golfsim/view/StoredViews.h"

using golfsim::view::CameraRig;
using golfsim::view::Vec3;

namespace {

CCameraManager* Cameras(CGolfKernel* kernel) { return kernel ? kernel->CameraManager() : nullptr; }

int64_t Now() { return GetGlobalClock(); }

Vec3 V(const APosition& p) { return {p.x, p.y, p.z}; }

// Runs an operation on the selected camera's model, then copies its place
// into the camera; false when there is no such camera.
template <typename F>
bool WithRig(CGolfKernel* kernel, int camera, F&& f) {
    CCameraManager* cameras = Cameras(kernel);
    CameraRig* rig = cameras ? cameras->GetRig(camera) : nullptr;
    if (!rig || !cameras->GetCamera(camera)) return false;
    f(*rig);
    cameras->SyncCamera(camera);
    return true;
}

}  // namespace

CCameraCommand::CCameraCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

bool CCameraCommand::Select(int camera) {
    CCameraManager* cameras = Cameras(kernel);
    if (!cameras || !cameras->GetCamera(camera)) return false;
    value = camera;
    return true;
}

void CCameraCommand::SelectGame(int game) {
    if (CCameraManager* cameras = Cameras(kernel)) cameras->SelectGame(value, game);
}

// The golfer the camera follows is the game's viewed golfer.
void CCameraCommand::SelectPlayer(int player) {
    CCameraManager* cameras = Cameras(kernel);
    if (!cameras) return;
    cameras->SelectPlayer(value, player);
    if (!kernel || !kernel->GameManager()) return;
    if (golfsim::play::EngineGame* game = kernel->GameManager()->Get(cameras->GetGame(value)))
        game->SetViewedPlayer(player);
}

bool CCameraCommand::Create(BackgroundFrame* background) {
    CCameraManager* cameras = Cameras(kernel);
    if (!cameras || !background) return false;
    int index = cameras->CreateCamera(background);
    if (index < 0) return false;
    value = index;
    return true;
}

Camera* CCameraCommand::GetCamera() const {
    CCameraManager* cameras = Cameras(kernel);
    return cameras ? cameras->GetCamera(value) : nullptr;
}

APosition const* CCameraCommand::GetPosition() {
    CCameraManager* cameras = Cameras(kernel);
    Camera* camera = cameras ? cameras->GetCamera(value) : nullptr;
    if (!camera) return nullptr;
    cameras->SyncCamera(value);
    return camera->GetPosition();
}

bool CCameraCommand::IsTransition() {
    bool flying = false;
    WithRig(kernel, value, [&](CameraRig& rig) { flying = rig.IsTransition(Now()); });
    return flying;
}

bool CCameraCommand::ProjectPoint(const APosition& world, int width, int height, float& sx, float& sy) {
    if (width <= 0 || height <= 0) return false;
    bool seen = false;
    WithRig(kernel, value, [&](CameraRig& rig) {
        float x = 0.0f, y = 0.0f;
        seen = golfsim::view::CourseView::Project(rig.ViewCamera(Now()), width, height, V(world), &x, &y) &&
               std::isfinite(x) && std::isfinite(y);
        if (seen) sx = x, sy = y;
    });
    return seen;
}

bool CCameraCommand::ProjectBox(const APosition& low, const APosition& high, int width, int height, RECT* out) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const APosition p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        float sx, sy;
        if (!ProjectPoint(p, width, height, sx, sy)) return false;
        x0 = corner ? std::min(x0, sx) : sx;
        x1 = corner ? std::max(x1, sx) : sx;
        y0 = corner ? std::min(y0, sy) : sy;
        y1 = corner ? std::max(y1, sy) : sy;
    }
    auto pixel = [](float v) { return static_cast<LONG>(std::clamp(v, -1.0e6f, 1.0e6f)); };
    *out = RECT{pixel(std::floor(x0)), pixel(std::floor(y0)), pixel(std::ceil(x1)), pixel(std::ceil(y1))};
    return true;
}

// ---- views ------------------------------------------------------------------------------

int CCameraCommand::DefaultView(int view) {
    if (view < 0 || view >= golfsim::view::kStoredViews || !GetCamera()) return 0;
    CDisplay* display = GetDisplay();
    ViewSettings settings;
    if (!golfsim::view::LoadStoredView(view, display && display->IsHardware(), &settings)) return 0;
    MoveToView(&settings);
    return 1;
}

void CCameraCommand::GetDefaultViewSettings(int view, ViewSettings* settings) {
    golfsim::view::DefaultViewSettings(view, settings);
}

void CCameraCommand::MoveToView(ViewSettings* settings) {
    if (!settings) return;
    WithRig(kernel, value, [&](CameraRig& rig) { rig.MoveToView(*settings, Now()); });
}

void CCameraCommand::GetLastCameraData(ObjectType& target, ObjectType& attach, APosition& position,
                                       APosition& secondPosition, float& pan, float& pitch) {
    WithRig(kernel, value, [&](CameraRig& rig) {
        Vec3 eye;
        rig.CalculateParams(&eye, &pitch, &pan, Now());
        target = static_cast<ObjectType>(rig.TargetAnchor());
        attach = static_cast<ObjectType>(rig.AttachAnchor());
        position = APosition(eye.x, eye.y, eye.z);
        secondPosition = APosition();
    });
}

void CCameraCommand::CalculateCameraParamsFromCurrent(APosition& position, float& pitch, float& pan) {
    WithRig(kernel, value, [&](CameraRig& rig) {
        Vec3 eye;
        rig.CalculateParams(&eye, &pitch, &pan, Now());
        position = APosition(eye.x, eye.y, eye.z);
    });
}

void CCameraCommand::ViewFlagDynamic() {
    WithRig(kernel, value, [](CameraRig& rig) { rig.ViewFlag(true, Now()); });
}

void CCameraCommand::ViewFlagSoftware() {
    WithRig(kernel, value, [](CameraRig& rig) { rig.ViewFlag(false, Now()); });
}

// The game's golfers are placed again after the render settings changed:
// each where the play has put it, the figures redrawn.
void CCameraCommand::AdjustGolfers(int game) {
    golfsim::play::EngineGame* g = kernel && kernel->GameManager() ? kernel->GameManager()->Get(game) : nullptr;
    if (!g) return;
    for (int i = 0; i < g->NumGolfers(); ++i) g->SyncPlayer(i);
    g->UpdateScene();
}

void CCameraCommand::FlyOverHole(float speed) {
    WithRig(kernel, value, [&](CameraRig& rig) { rig.FlyOverHole(speed, Now()); });
}

int CCameraCommand::LetterBox(float size, float, TransitionStartType) {
    Camera* camera = GetCamera();
    if (!camera || !std::isfinite(size)) return 0;
    camera->letterBox = std::clamp(size, 0.0f, 1.0f);
    return 1;
}

void CCameraCommand::ShotTarget(float time, TransitionStartType) {
    WithRig(kernel, value, [&](CameraRig& rig) { rig.ShotTarget(time, Now()); });
}

// ---- targets and attachments ------------------------------------------------------------

int CCameraCommand::Target(ObjectType object, float time, APosition offset, PathType, TransitionStartType) {
    if (!golfsim::view::IsKnownAnchor(object)) return 0;
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.Target(object, V(offset), time, Now()); }) ? 1 : 0;
}

int CCameraCommand::Target(ObjectType object, float time, PathType path, TransitionStartType start) {
    return Target(object, time, APosition(), path, start);
}

int CCameraCommand::Attach(ObjectType object, float time, APosition offset, PathType, TransitionStartType,
                           unsigned long) {
    if (!golfsim::view::IsKnownAnchor(object)) return 0;
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.Attach(object, V(offset), time, Now()); }) ? 1 : 0;
}

// ---- moving and turning ----------------------------------------------------------------------

int CCameraCommand::MoveForward(float distance, float time) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.Move(distance, 0, 0, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::MoveBackward(float distance, float time) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.Move(-distance, 0, 0, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::MoveLeft(float distance, float time) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.Move(0, -distance, 0, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::MoveRight(float distance, float time) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.Move(0, distance, 0, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::MoveUp(float distance, float time) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.Move(0, 0, distance, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::MoveDown(float distance, float time) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.Move(0, 0, -distance, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::Pan(float angle, float time, TransitionStartType) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.SetPan(angle, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::Pitch(float angle, float time, TransitionStartType) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.SetPitch(angle, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::RotateX(float angle, float time, TransitionStartType) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.RotateX(angle, time, Now()); }) ? 1 : 0;
}
int CCameraCommand::RotateY(float angle, float time, TransitionStartType) {
    return WithRig(kernel, value, [&](CameraRig& rig) { rig.RotateY(angle, time, Now()); }) ? 1 : 0;
}
