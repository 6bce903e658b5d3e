// The HUD's own registry values on a display. The input's first byte is the
// display's mode (its size, bits 0-2) and whether it draws in software (bit
// 3); the rest is a list of values the Interface key holds: each a selector byte
// (the name: "ScreenWidth", "ScreenHeight", "ShadeColor", "Indicator<n>" or
// "IndicatorPos<n>"; the type; or a delete), a length byte and that many
// bytes. The HUD reads each as it would: a value of another size than it
// wants reads as none (the screen check sees 0, the shade its default, a
// panel stays open). The HUD root (built once for each display, for a stored
// screen that matches and for one that does not) leaves both screen values at the
// current size and every panel on the screen; the camera's check for its
// click meter agrees with what was stored. The registry stores are in memory.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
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
constexpr int kModes = 6;

// The display in a mode (of kModes), drawing in software or not; its size.
SIZE Display(int mode, bool software) {
    static CDisplay display;
    static int current = -1;
    const int wanted = mode * 2 + (software ? 1 : 0);
    if (current < 0) {
        platform::ForceHeadless(true);
        SetDisplay(&display);
    }
    if (wanted != current) {
        display.SetMode(static_cast<ScreenModeE>(mode), BITDEPTH_32, software, false);
        current = wanted;
    }
    const CRect r = display.FullScreenRect();
    return SIZE{r.Width(), r.Height()};
}

bool SavedIs(const char* name, int32_t expected) {
    auto raw = platform::RegReadBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, name);
    if (!raw || raw->size() != 4) return false;
    int32_t v = 0;
    std::memcpy(&v, raw->data(), 4);
    return v == expected;
}

void OnScreen(CShell* panel, SIZE screen) {
    if (!panel) return;
    const RECT* r = panel->GetRect();
    if (r->left < 0 || r->top < 0 || r->left >= screen.cx || r->top >= screen.cy) std::abort();
}

constexpr int kPanels = 12;

// The value names the HUD reads, by selector.
std::string NameOf(unsigned selector) {
    const unsigned n = selector % (3 + 2 * kPanels);
    if (n == 0) return "ScreenWidth";
    if (n == 1) return "ScreenHeight";
    if (n == 2) return "ShadeColor";
    if (n < 3 + kPanels) return hudreg::Indexed("Indicator", static_cast<int>(n - 3));
    return hudreg::Indexed("IndicatorPos", static_cast<int>(n - 3 - kPanels));
}

// The value as stored, when it is exactly size bytes.
bool Stored(const std::string& name, void* out, size_t size) {
    auto raw = platform::RegReadBinary(HKEY_CURRENT_USER, hudreg::kInterfaceKey, name.c_str());
    if (!raw || raw->size() != size) return false;
    std::memcpy(out, raw->data(), size);
    return true;
}

// One record: selector (bits 0-4 the name, 5-6 the type, 7 a delete),
// length, bytes.
std::vector<uint8_t> Record(unsigned selector, const void* data, size_t size) {
    std::vector<uint8_t> r{static_cast<uint8_t>(selector), static_cast<uint8_t>(size)};
    const auto* b = static_cast<const uint8_t*>(data);
    r.insert(r.end(), b, b + size);
    return r;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> records) {
    std::vector<uint8_t> all;
    for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
    return all;
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    const int32_t w = kWidth, h = kHeight, w800 = 800, h600 = 600, shade = 0x00336699, shade0 = 0;
    const int32_t pos[2] = {574, 700}, far[2] = {5000, -40};
    const uint8_t closed = 1, open = 0;
    constexpr unsigned kDword = 1u << 5, kString = 2u << 5, kDelete = 1u << 7;
    // 1024 x 768, accelerated; 800 x 600 in software.
    const std::vector<uint8_t> hardware{3}, software{1 | 8};
    seeds.Add("same-screen", Join({hardware, Record(0, &w, 4), Record(1, &h, 4)}));
    seeds.Add("other-screen", Join({hardware, Record(0, &w800, 4), Record(1, &h600, 4)}));
    seeds.Add("shade", Join({hardware, Record(2, &shade, 4)}));
    seeds.Add("shade-dword", Join({hardware, Record(2 | kDword, &shade0, 4)}));
    seeds.Add("shade-text", Join({hardware, Record(2 | kString, "red", 3)}));
    seeds.Add("width-of-five-bytes", Join({hardware, Record(0, "\0\4\0\0\0", 5), Record(1, &h, 4)}));
    seeds.Add("panels", Join({hardware, Record(3 + 1, &closed, 1), Record(3 + 2, &open, 1),
                              Record(3 + kPanels + 1, pos, 8), Record(3 + kPanels + 4, far, 8), Record(0, &w, 4),
                              Record(1, &h, 4)}));
    seeds.Add("written-then-deleted", Join({hardware, Record(0, &w, 4), Record(1, &h, 4), Record(1 | kDelete, "", 0)}));
    seeds.Add("software-same-screen", Join({software, Record(0, &w800, 4), Record(1, &h600, 4)}));
    seeds.Add("software-other-screen", Join({software, Record(0, &w, 4), Record(1, &h, 4)}));
    seeds.Add("short", std::string("\x03\x01\x02\x03", 4));
    seeds.Add("empty", std::vector<uint8_t>());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int mode = size > 0 ? data[0] % kModes : 3;
    const bool software = size > 0 && (data[0] & 8) != 0;
    const SIZE screen = Display(mode, software);
    if (size > 0) {
        ++data;
        --size;
    }
    // The key as the records leave it.
    RegDeleteKeyA(HKEY_CURRENT_USER, hudreg::kInterfaceKey);
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, hudreg::kInterfaceKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        &disposition) != ERROR_SUCCESS)
        std::abort();
    static const DWORD kTypes[4] = {REG_BINARY, REG_DWORD, REG_SZ, REG_NONE};
    for (size_t at = 0; at + 2 <= size;) {
        const unsigned selector = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const std::string name = NameOf(selector & 31);
        if (selector & 0x80) RegDeleteValueA(key, name.c_str());
        else RegSetValueExA(key, name.c_str(), 0, kTypes[(selector >> 5) & 3], data + at + 2, static_cast<DWORD>(length));
        at += 2 + length;
    }
    RegCloseKey(key);

    // Each value read as the HUD reads it: exactly its size, or none.
    int32_t stored = 0;
    const int shade = InterfaceControlShell::GetShadeColor();
    if (shade != (Stored("ShadeColor", &stored, 4) ? stored : kDefaultShade)) std::abort();
    int32_t width = 0, height = 0;
    if (!Stored("ScreenWidth", &width, 4)) width = 0;
    if (!Stored("ScreenHeight", &height, 4)) height = 0;
    const bool sameScreen = width == screen.cx && height == screen.cy;
    if (CameraShell::ScreenSizeChanged(screen.cx, screen.cy) == sameScreen) std::abort();
    for (int id = 1; id < kPanels; ++id) {
        uint8_t closed = 0;
        const bool open = !(Stored(hudreg::Indexed("Indicator", id), &closed, 1) && closed != 0);
        if (IndicatorShell::ReadOpenSetting(id) != open) std::abort();
    }

    // The root reads the two screen values only to compare them with the
    // screen, and building it (every panel's pictures) costs some fifty times
    // the rest of an input: it is built for the first input of each display
    // and outcome of that comparison.
    static bool built[kModes * 2][2] = {};
    if (!built[mode * 2 + software][sameScreen]) {
        built[mode * 2 + software][sameScreen] = true;
        CShellManager::ResetAll();
        CAnimatedDisplayShell owner{RECT{0, 0, screen.cx, screen.cy}, 0};
        {
            InterfaceControlShell hud(&owner);
            if (!SavedIs("ScreenWidth", screen.cx) || !SavedIs("ScreenHeight", screen.cy)) std::abort();
            for (CShell* panel : {static_cast<CShell*>(hud.GetName()), static_cast<CShell*>(hud.GetMenu()),
                                  static_cast<CShell*>(hud.GetDistance()), static_cast<CShell*>(hud.GetLie()),
                                  static_cast<CShell*>(hud.GetWind()), static_cast<CShell*>(hud.GetOverheadView())})
                OnScreen(panel, screen);
        }
        // Once the HUD has run, the camera sees the same screen.
        if (CameraShell::ScreenSizeChanged(screen.cx, screen.cy)) std::abort();
    }
    // A shade written reads back.
    InterfaceControlShell::SetShadeColor(0x123456);
    if (InterfaceControlShell::GetShadeColor() != 0x123456) std::abort();
    return 0;
}
