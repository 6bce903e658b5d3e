#include "hud/DistanceIndicatorShell.h"

#include <algorithm>
#include <cmath>

#include "engine/AnimatedText.h"
#include "engine/DebugLog.h"
#include "engine/Position.h"
#include "hud/HudText.h"

DistanceIndicatorShell::DistanceIndicatorShell(CAnimatedDisplayShell* owner, POINT at)
    : IndicatorShell(owner, at, INDICATOR_DISTANCE) {
    const float ws = GetWidthScale();
    SetClosedByUser(false);
    SetPanelSize(ScaleX(228), ScaleY(39));
    AddBitmapPart(11999, 0, 0, ws);
    arrow = AddPaintedBitmapPart(12009, ScaleX(138), static_cast<int>(7 * ws), ws, 13);
    distance = AddTextPart("", ScaleX(18), static_cast<int>(10 * ws), ScaleX(63), ScaleY(16),
                           std::max(8, static_cast<int>(10 * ws)), true, 0, 37);
    height = AddTextPart("", ScaleX(173), static_cast<int>(10 * ws), ScaleX(41), ScaleY(16),
                         std::max(7, static_cast<int>(10 * ws)), true, 0, 37);
    Open();
    Move(&position, nullptr);
}

bool DistanceIndicatorShell::Open() {
    if (!IndicatorShell::Open()) return false;
    ShowParts();
    return true;
}

bool DistanceIndicatorShell::Close() {
    if (!IndicatorShell::Close()) return false;
    HideParts();
    return true;
}

void DistanceIndicatorShell::ShowDistance(const Position* ball, const APosition* pin) {
    if (!ball || !pin) return;
    const bool holed = ball->IsThis(LIE_IN_HOLE);
    float rise = holed ? 0.0f : ball->y - pin->y;
    if (!std::isfinite(rise)) rise = 0.0f;
    const unsigned short want = rise >= 0.0f ? 12009 : 12010;
    if (want != arrowBitmap) {
        arrowBitmap = want;
        arrow->SwapAnim(want);
    }
    float d = 0.0f;
    if (!holed) {
        const double dx = double{ball->x} - pin->x;
        const double dz = double{ball->z} - pin->z;
        d = static_cast<float>(std::sqrt(dx * dx + dz * dz));
    }
    const std::string shown = hudtext::PrintDistance(d, false);
    distance->SetText(shown.c_str());
    height->SetText(hudtext::PrintDistance(rise, false).c_str());
    TypedDebugStrings::GetInstance()->Log(DEBUG_GUI, "Distance to the pin: %s\n", shown.c_str());
}

std::string DistanceIndicatorShell::GetDistanceText() const {
    CString out;
    distance->GetText(out);
    return static_cast<const char*>(out);
}

std::string DistanceIndicatorShell::GetHeightText() const {
    CString out;
    height->GetText(out);
    return static_cast<const char*>(out);
}
