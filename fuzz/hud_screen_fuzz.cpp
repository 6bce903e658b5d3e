// The HUD's own registry values on a 1024 x 768 accelerated display: the
// first half of the bytes as "ScreenWidth", the second half as
// "ScreenHeight", all of them as "ShadeColor". A value of another size than
// 4 bytes reads as 0 (the screen check) or as the default shade. The HUD
// root (built once for a stored screen that matches and once for one that
// does not) leaves both screen values at the current size and every panel
// on the screen; the camera's check for its click meter agrees with what
// was stored. The registry stores are in memory.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/Display.h"
#include "fuzz/support/FuzzSupport.h"
#include "hud/CameraShell.h"
#include "hud/DistanceIndicatorShell.h"
#include "hud/IndicatorShell.h"
#include "hud/InterfaceControlShell.h"
#include "hud/LieIndicatorShell.h"
#include "hud/MenuIndicatorShell.h"
#include "hud/NameDisplayShell.h"
#include "hud/OverheadViewShell.h"
#include "hud/WindIndicatorShell.h"
#include "platform/platform.h"
#include "platform/registry.h"
#include "shell/DisplayableShell.h"
#include "shell/ShellManager.h"

namespace {

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr int kDefaultShade = 0x400000;

void Display() {
    static CDisplay display;
    static bool ready = false;
    if (!ready) {
        platform::ForceHeadless(true);
        SetDisplay(&display);
        display.SetMode(SCREENMODE_1024x768, BITDEPTH_32, false, false);
        ready = true;
    }
}

// 4 bytes read as an int32; anything else as 0.
int32_t AsValue(const uint8_t* data, size_t size) {
    int32_t v = 0;
    if (size == 4) std::memcpy(&v, data, 4);
    return v;
}

bool SavedIs(const char* name, int32_t expected) {
    auto raw = platform::RegReadBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, name);
    if (!raw || raw->size() != 4) return false;
    int32_t v = 0;
    std::memcpy(&v, raw->data(), 4);
    return v == expected;
}

void OnScreen(CShell* panel) {
    if (!panel) return;
    const RECT* r = panel->GetRect();
    if (r->left < 0 || r->top < 0 || r->left >= kWidth || r->top >= kHeight) std::abort();
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    // What the HUD stores for its screen, and the shade it stores.
    Display();
    CShellManager::ResetAll();
    {
        CAnimatedDisplayShell owner{RECT{0, 0, kWidth, kHeight}, 0};
        InterfaceControlShell hud(&owner);
    }
    InterfaceControlShell::SetShadeColor(0x00336699);
    auto width = platform::RegReadBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, "ScreenWidth");
    auto height = platform::RegReadBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, "ScreenHeight");
    auto stored = platform::RegReadBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, "ShadeColor");
    if (!width || !height || !stored) std::abort();
    std::vector<uint8_t> same = *width;
    same.insert(same.end(), height->begin(), height->end());
    seeds.Add("same-screen", same);
    seeds.Add("shade", *stored);
    std::vector<uint8_t> other(8);
    const int32_t w = 800, h = 600;
    std::memcpy(other.data(), &w, 4);
    std::memcpy(other.data() + 4, &h, 4);
    seeds.Add("other-screen", other);
    seeds.Add("short", "\x01\x02\x03", 3);
    // One of the two sizes the same; a half of another size than 4 (the
    // width of 4 bytes and the height of 5, and the other way).
    auto pair = [](int32_t a, int32_t b, size_t extra) {
        std::vector<uint8_t> v(8 + extra, 0);
        std::memcpy(v.data(), &a, 4);
        std::memcpy(v.data() + 4 + (extra ? 1 : 0), &b, 4);
        return v;
    };
    seeds.Add("width-only", pair(kWidth, 600, 0));
    seeds.Add("height-only", pair(800, kHeight, 0));
    seeds.Add("height-of-five-bytes", pair(kWidth, kHeight, 1));
    std::vector<uint8_t> wideFirst = same;
    wideFirst.insert(wideFirst.begin() + 4, 0);  // a width of 5 bytes
    wideFirst.insert(wideFirst.begin(), 0);
    seeds.Add("width-of-five-bytes", wideFirst);
    const int32_t shades[] = {0, -1, kDefaultShade, 0x00FFFFFF};
    for (int32_t shade : shades) {
        std::vector<uint8_t> v(4);
        std::memcpy(v.data(), &shade, 4);
        seeds.Add("shade-" + std::to_string(shade), v);
    }
    seeds.Add("empty", std::vector<uint8_t>());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Display();
    const size_t half = size / 2;
    fuzz::SetRegistryBinary(false, hudreg::kInterfaceKey, {"ShadeColor"}, data, size);
    platform::RegWriteBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, "ScreenWidth",
                             std::vector<uint8_t>(data, data + half));
    platform::RegWriteBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, "ScreenHeight",
                             std::vector<uint8_t>(data + half, data + size));

    const int shade = InterfaceControlShell::GetShadeColor();
    if (shade != (size == 4 ? AsValue(data, size) : kDefaultShade)) std::abort();

    const bool sameScreen = AsValue(data, half) == kWidth && AsValue(data + half, size - half) == kHeight;
    if (CameraShell::ScreenSizeChanged(kWidth, kHeight) == sameScreen) std::abort();

    // The root reads the two screen values only to compare them with the
    // screen, and building it (every panel's pictures) costs some fifty times
    // the rest of an input: it is built for the first input of each outcome
    // of that comparison.
    static bool built[2] = {false, false};
    if (!built[sameScreen]) {
        built[sameScreen] = true;
        CShellManager::ResetAll();
        CAnimatedDisplayShell owner{RECT{0, 0, kWidth, kHeight}, 0};
        {
            InterfaceControlShell hud(&owner);
            if (!SavedIs("ScreenWidth", kWidth) || !SavedIs("ScreenHeight", kHeight)) std::abort();
            for (CShell* panel : {static_cast<CShell*>(hud.GetName()), static_cast<CShell*>(hud.GetMenu()),
                                  static_cast<CShell*>(hud.GetDistance()), static_cast<CShell*>(hud.GetLie()),
                                  static_cast<CShell*>(hud.GetWind()), static_cast<CShell*>(hud.GetOverheadView())})
                OnScreen(panel);
        }
        // Once the HUD has run, the camera sees the same screen.
        if (CameraShell::ScreenSizeChanged(kWidth, kHeight)) std::abort();
    }
    // A shade written reads back.
    InterfaceControlShell::SetShadeColor(0x123456);
    if (InterfaceControlShell::GetShadeColor() != 0x123456) std::abort();
    return 0;
}
