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

WindIndicatorShell::WindIndicatorShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_WIND) {
    const float ws = GetWidthScale();
    SetClosedByUser(false);
    SetPanelSize(ScaleX(114), ScaleY(36));
    AddBitmapPart(12974, 0, 0, ws);
    const int arrowDy = static_cast<int>(-0.4444 * panelHeight);
    // Painted at its drawn size: shrunk pixel by pixel, "SE" read "SC" at 800 x 600.
    arrow = AddPaintedBitmapPart(12975, 0, arrowDy, ws, 13);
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
