// The overhead view of a hole over the kernel's camera manager: the map
// texture (CCameraManager::kOverheadSize texels square), texel and world
// points, the ground height, and camera 0 turned to a point of the map.
#include "engine/RenderCommand.h"

#include <algorithm>
#include <cmath>

#include "engine/Animate.h"
#include "engine/CourseEffects.h"
#include "engine/GolfKernel.h"
#include "engine/Texture.h"
#include "libs/golfsim/view/CameraRig.h"
#include "platform/framebuffer.h"

namespace {

// Looked up anew on each call and null while there is no kernel, so callers test the result before
// using it.
CCameraManager* Cameras() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    return kernel ? kernel->CameraManager() : nullptr;
}

}  // namespace

RenderCommand::RenderCommand() = default;

RenderCommand::~RenderCommand() = default;

CachableTextureC* RenderCommand::GetTexture() {
    CCameraManager* cameras = Cameras();
    return cameras ? cameras->OverheadTexture() : nullptr;
}

void RenderCommand::GetOverheadView(int hole) {
    if (CCameraManager* cameras = Cameras()) cameras->RenderOverhead(hole);
}

int RenderCommand::GetOverheadLeftBuffer() {
    CCameraManager* cameras = Cameras();
    // 0 is returned without a manager too, so it may not be a stored value.
    return cameras ? cameras->overheadLeftBuffer : 0;
}

void RenderCommand::SetOverheadLeftBuffer(int buffer) {
    if (CCameraManager* cameras = Cameras()) cameras->overheadLeftBuffer = buffer;
}

void RenderCommand::ResetCamera() {
    CCameraManager* cameras = Cameras();
    golfsim::view::CameraRig* rig = cameras ? cameras->GetRig(0) : nullptr;
    // The camera is synced only when the rig reports that it restored something.
    if (rig && rig->Restore(GetGlobalClock())) cameras->SyncCamera(0);
}

// The world point under the texel; camera 0 looks at it until ResetCamera.
APosition RenderCommand::SetCamera(int x, int y, int hole) {
    CCameraManager* cameras = Cameras();
    if (!cameras) return APosition();
    // The hole counts only when no overhead texture exists yet; otherwise the point is read from
    // the map already there.
    if (!cameras->OverheadTexture()) cameras->RenderOverhead(hole);
    APosition world;
    GetWorldCoordinate(x, y, world);
    // The point is still returned when camera 0 or its rig is missing; only the turn is skipped.
    if (golfsim::view::CameraRig* rig = cameras->GetRig(0); rig && cameras->GetCamera(0)) {
        rig->LookAtPoint({world.x, world.y, world.z}, GetGlobalClock());
        cameras->SyncCamera(0);
    }
    return world;
}

float RenderCommand::GetTerrainHeightXZ(float x, float z) {
    CCameraManager* cameras = Cameras();
    return cameras ? cameras->TerrainHeight(x, z) : 0.0f;
}

// The centre of the texel; the point is left alone without an overhead map.
void RenderCommand::GetWorldCoordinate(int x, int y, APosition& world) {
    CCameraManager* cameras = Cameras();
    // Half a texel is added to reach the centre: texel 10 is asked for as 10.5.
    if (cameras) cameras->TexelToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, &world);
}

// The texel under the world point times the map's scale; (-1, -1) without
// an overhead map or for a scale that is not a positive number.
void RenderCommand::GetXYCoordinate(APosition world, float scale, int& x, int& y) {
    // Set first, so that each early return below leaves (-1, -1).
    x = -1;
    y = -1;
    CCameraManager* cameras = Cameras();
    float tx, ty;
    // Written as !(scale > 0) so that NaN is refused too; tx and ty are read only after
    // OverheadToTexel has succeeded.
    if (!cameras || !(scale > 0.0f) || !std::isfinite(scale) || !cameras->OverheadToTexel(world, &tx, &ty)) return;
    // Floor, not a plain cast, keeps points left of or above the map negative: -0.3 gives -1, not
    // 0, while 10.6 at scale 2 gives 21.
    double sx = std::floor(static_cast<double>(tx) * scale), sy = std::floor(static_cast<double>(ty) * scale);
    // Larger values might not fit an int, so the result stays (-1, -1).
    if (std::fabs(sx) > 1e9 || std::fabs(sy) > 1e9) return;
    x = static_cast<int>(sx);
    y = static_cast<int>(sy);
}

// Draws count joined lines, so vertices must hold count + 1 points. A null texture is created here
// and handed to the caller through the reference.
bool PellRenderTexture(CachableTextureC*& texture, const PellVertex* vertices, int count) {
    constexpr int kMaxLines = 1 << 16;
    if (!vertices || count <= 0 || count > kMaxLines) return false;
    if (!texture) {
        auto* made = new CachableTextureC;
        int w = CCameraManager::kOverheadSize, h = CCameraManager::kOverheadSize;
        // A new texture takes the size of the overhead map when there is one, so that the two
        // match texel for texel.
        if (CCameraManager* cameras = Cameras(); cameras && cameras->OverheadTexture()) {
            w = cameras->OverheadTexture()->Width();
            h = cameras->OverheadTexture()->Height();
        }
        if (!made->Create(w, h)) {
            delete made;
            return false;
        }
        made->Image()->Fill(nullptr, 0xFF000000u);
        // Assigned only once creation has succeeded; on failure the caller's pointer stays null.
        texture = made;
    }
    platform::FrameBuffer* image = texture->Image();
    if (!image || image->IsEmpty()) return false;
    for (int i = 0; i < count; ++i) {
        const PellVertex& a = vertices[i];
        const PellVertex& b = vertices[i + 1];
        // A bad point drops only the lines that touch it.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
        const float dx = b.x - a.x, dy = b.y - a.y;
        // One step more than the longer side leaves no gaps and never divides by zero: from (0,0)
        // to (3,1) takes 4 steps, and equal points take 1. The cap bounds the work on very long
        // lines.
        const int steps = static_cast<int>(std::min(4096.0f, std::ceil(std::max(std::fabs(dx), std::fabs(dy))))) + 1;
        for (int s = 0; s <= steps; ++s) {
            const float f = static_cast<float>(s) / static_cast<float>(steps);
            const float x = std::floor(a.x + dx * f), y = std::floor(a.y + dy * f);
            // Points outside the image are skipped one by one, so a line crossing the edge keeps
            // its inner part.
            if (x < 0.0f || y < 0.0f || x >= static_cast<float>(image->Width()) || y >= static_cast<float>(image->Height()))
                continue;
            // Each line takes the colour of its starting vertex; the last vertex's colour is not
            // used.
            image->SetPixel(static_cast<int>(x), static_cast<int>(y), a.colour | 0xFF000000u);
        }
    }
    return true;
}
