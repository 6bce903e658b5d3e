#include "hud/WindIndicatorShell.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/AnimatedText.h"
#include "engine/GameCommand.h"
#include "engine/ImageRes.h"
#include "engine/Render3D.h"
#include "engine/Texture.h"
#include "hud/HudText.h"
#include "platform/framebuffer.h"

namespace {

// A direction picture painted at the size it is shown. Shrinking the full
// size picture pixel by pixel drops whole rows and columns of its letters
// (at 800 x 600 "SE" read "SC"); painted at its scaled size it stays legible.
class ScaledArrowFrame : public SurfaceFrame {
public:
    ScaledArrowFrame(unsigned short bitmapId, const CPoint& point, float paintScale)
        : SurfaceFrame(bitmapId, point, 1.0f, GetBmpInstance(), nullptr), paintScale(paintScale) {
        if (LoadFrame(bitmapId)) currentFrame = bitmapId;
    }

protected:
    bool LoadFrame(unsigned short id) override {
        imageres::BitmapLook look;
        if (!imageres::FindBitmap(id, &look)) return false;
        const int w = std::max(1, static_cast<int>(look.width * paintScale));
        const int h = std::max(1, static_cast<int>(look.height * paintScale));
        platform::FrameBuffer picture;
        if (!imageres::LoadBitmap(module, id, &picture, w, h)) return false;
        if (!ownTexture->Create(picture.Width(), picture.Height())) return false;
        ownTexture->Image()->Blit(0, 0, picture);
        surface = ownTexture;
        partSet = false;
        GetImageData();
        ClipRects();
        changed = true;
        return true;
    }

private:
    float paintScale;
};

}  // namespace

WindIndicatorShell::WindIndicatorShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_WIND) {
    const float ws = GetWidthScale();
    SetClosedByUser(false);
    SetPanelSize(ScaleX(114), ScaleY(36));
    AddBitmapPart(12974, 0, 0, ws);
    const int arrowDy = static_cast<int>(-0.4444 * panelHeight);
    arrow = new ShowAnimate(new ScaledArrowFrame(12975, CPoint(position.x, position.y + arrowDy), ws), 13, 1, 12975);
    arrow->AutoDelete(false);
    parts.push_back(Part{arrow, 0, arrowDy, nullptr});
    speed = AddTextPart("", ScaleX(45), static_cast<int>(10 * ws), static_cast<int>(55 * ws),
                        static_cast<int>(16 * ws), std::max(8, static_cast<int>(10 * ws)), true, 0, 37);
    Open();
    Move(&position, nullptr);
    PostState(kRefresh);
}

bool WindIndicatorShell::Open() {
    if (!IndicatorShell::Open()) return false;
    ShowParts();
    return true;
}

bool WindIndicatorShell::Close() {
    if (!IndicatorShell::Close()) return false;
    HideParts();
    return true;
}

unsigned short WindIndicatorShell::SectorBitmap(float direction) {
    constexpr double pi = std::numbers::pi;
    const double s = pi / 16;
    const double w = pi / 8;
    if (!std::isfinite(direction)) return 12975;
    const double d = direction;
    if (d < s || d >= s + 15 * w) return 12975;
    const int i = std::clamp(static_cast<int>((d - s) / w) + 1, 1, 15);
    return static_cast<unsigned short>(12975 + i);
}

void WindIndicatorShell::Refresh() {
    CGameCommand gc;
    gc.Select(0);
    float direction = 0.0f;
    float mph = 0.0f;
    gc.GetWind(direction, mph);
    gc.GetWindSpeed(mph);
    double d = std::isfinite(direction) ? direction : 0.0;
    if (Render3D* renderer = GetGlobalRenderer()) {
        const float heading = renderer->GetHeading();
        if (std::isfinite(heading)) d -= heading;
    }
    d = std::fmod(d, 2 * std::numbers::pi);
    while (d < 0) d += 2 * std::numbers::pi;
    const unsigned short want = SectorBitmap(static_cast<float>(d));
    if (want != arrowBitmap) {
        arrowBitmap = want;
        arrow->SwapAnim(want);
        ++arrowSwaps;
    }
    speed->SetText(hudtext::PrintSpeed(mph).c_str());
}

bool WindIndicatorShell::Update() {
    if (GetState() == kRefresh) {
        Refresh();
        PostState(kRefresh);
    }
    return IndicatorShell::Update();
}

std::string WindIndicatorShell::GetSpeedText() const {
    CString out;
    speed->GetText(out);
    return static_cast<const char*>(out);
}
