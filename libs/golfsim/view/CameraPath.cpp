// Bezier camera paths, timed transitions along them, and the camera.
#include "engine/CameraPath.h"

#include <algorithm>
#include <cmath>

#include "engine/CourseEffects.h"
#include "engine/Animator.h"
#include "engine/BackgroundFrame.h"
#include "engine/Display.h"
#include "engine/GolfKernel.h"
#include "platform/cursor.h"
#include "platform/platform.h"

namespace {

APosition Cubic(const APosition* p, float u) {
    float v = 1.0f - u;
    float b0 = v * v * v, b1 = 3.0f * v * v * u, b2 = 3.0f * v * u * u, b3 = u * u * u;
    return APosition(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x,
                     b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y,
                     b0 * p[0].z + b1 * p[1].z + b2 * p[2].z + b3 * p[3].z);
}

}  // namespace

// ---- BezierPath ------------------------------------------------------------------------

BezierPath::BezierPath() : controlPoints{}, numPaths(0) {}

void BezierPath::SetNumPaths(int count) { numPaths = std::clamp(count, 0, kMaxPaths); }

void BezierPath::SetControlPoints(APosition p0, APosition p1, APosition p2, APosition p3, int index) {
    if (index < 0 || index >= kMaxPaths) return;
    controlPoints[index][0] = p0;
    controlPoints[index][1] = p1;
    controlPoints[index][2] = p2;
    controlPoints[index][3] = p3;
}

APosition BezierPath::PointInPath(float t) const {
    int n = std::clamp(numPaths, 0, kMaxPaths);
    if (n == 0) return APosition();
    float s = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    float along = s * static_cast<float>(n);
    int segment = std::min(n - 1, static_cast<int>(along));
    return Cubic(controlPoints[segment], std::clamp(along - static_cast<float>(segment), 0.0f, 1.0f));
}

// ---- TransitionPath and ApproachPath ------------------------------------------------------

float TransitionPath::Progress() {
    float f = timer.TimeDone();
    return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 1.0f;
}

APosition TransitionPath::GetCurrentPosition() { return PointInPath(Progress()); }

APosition ApproachPath::GetCurrentPosition() {
    float f = Progress();
    float progress = 1.0f - (1.0f - f) * (1.0f - f);
    delta = progress - lastProgress;
    lastProgress = progress;
    ++steps;
    return PointInPath(progress);
}

// ---- Camera ----------------------------------------------------------------------------------

Camera::Camera(BackgroundFrame* f)
    : AnimatedBackground(f),
      followingGame(0),
      teeType(static_cast<TeeType>(0)),
      viewChanged(false),
      attachment(nullptr),
      target(nullptr),
      letterBox(0.0f),
      locked(false),
      situation(0),
      action(0),
      response(0) {}

namespace {
CCameraManager* Cameras() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    return kernel ? kernel->CameraManager() : nullptr;
}
}  // namespace

Camera::~Camera() {
    if (CCameraManager* cameras = Cameras()) cameras->Forget(this);
}

bool Camera::PaintView(platform::FrameBuffer* target, const CRect& area) {
    CCameraManager* cameras = Cameras();
    return cameras && target && cameras->DrawCamera(this, target, area);
}

bool Camera::NextFrame(float fraction) {
    bool changed = AnimatedBackground::NextFrame(fraction);
    CCameraManager* cameras = Cameras();
    if (!cameras) return changed;
    cameras->BeginFrame(this);
    // A view painted into the animator's frame is brought up to date now,
    // so that only the areas that changed are painted and presented again.
    BackgroundFrame* background = GetBackground();
    Animator* animator = GetAnimator();
    if (!changed && background && animator && !background->HasPicture() && !background->rect.IsRectEmpty() &&
        platform::FrameWanted()) {
        const CRect at = background->rect;
        std::vector<RECT> areas;
        if (cameras->UpdateView(this, at.Width(), at.Height(), &areas)) {
            if (areas.size() == 1 && areas[0].left == 0 && areas[0].top == 0 && areas[0].right == at.Width() &&
                areas[0].bottom == at.Height()) {
                background->changed = true;
                return true;
            }
            for (const RECT& r : areas) {
                CRect area(r);
                area.OffsetRect(at.left, at.top);
                animator->RefreshRect(&area);
            }
            return false;
        }
    }
    if (cameras->NeedsRedraw(this)) {
        if (frame) frame->changed = true;
        changed = true;
    }
    return changed;
}

bool Camera::ForceNextFrame() {
    CDisplay* display = GetDisplay();
    return display && display->IsHardware();
}

HCURSOR Camera::GetRenderCursor() { return LoadCursorA(nullptr, IDC_ARROW); }
