// The HUD's saved panel position: "IndicatorPos1" (the distance panel) of
// these bytes, read on the accelerated display at 1024 x 768. A value of
// another size is no position (the default point stays); any position is
// pulled back so that the whole panel is on the screen.
#include <cstdlib>
#include <vector>

#include "engine/Display.h"
#include "fuzz/support/FuzzSupport.h"
#include "hud/DistanceIndicatorShell.h"
#include "hud/IndicatorShell.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellManager.h"

namespace {

constexpr POINT kDefaultPoint{574, 729};

CDisplay& Display() {
    static CDisplay display;
    static bool ready = false;
    if (!ready) {
        platform::ForceHeadless(true);
        SetDisplay(&display);
        display.SetMode(SCREENMODE_1024x768, BITDEPTH_32, false, false);
        ready = true;
    }
    return display;
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    Display();
    CAnimatedDisplayShell owner{RECT{0, 0, 1024, 768}, 0};
    DistanceIndicatorShell panel(&owner, kDefaultPoint);
    POINT at{300, 200};
    panel.Move(&at, nullptr);
    if (auto raw = platform::RegReadBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, "IndicatorPos1"))
        seeds.Add("dragged", *raw);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Display();
    fuzz::SetRegistryBinary(false, hudreg::kInterfaceKey, {"IndicatorPos1"}, data, size);
    CAnimatedDisplayShell owner{RECT{0, 0, 1024, 768}, 0};
    DistanceIndicatorShell panel(&owner, kDefaultPoint);
    const POINT p = panel.GetPosition();
    if (size != 8) {
        if (p.x != kDefaultPoint.x || p.y != kDefaultPoint.y) std::abort();
        return 0;
    }
    const int w = panel.GetPanelWidth(), h = panel.GetPanelHeight();
    if (p.x < 0 || p.y < 0 || p.x + w > 1024 || p.y + h > 768) std::abort();
    return 0;
}
