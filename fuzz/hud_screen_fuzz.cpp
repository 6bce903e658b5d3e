// The HUD's own registry values on a 1024 x 768 accelerated display. The
// input is a list of values the Interface key holds: each a selector byte
// (the name: "ScreenWidth", "ScreenHeight", "ShadeColor", "Indicator<n>" or
// "IndicatorPos<n>"; the type; or a delete), a length byte and that many
// bytes. The HUD reads each as it would: a value of another size than it
// wants reads as none (the screen check sees 0, the shade its default, a
// panel stays open). The HUD root (built once for a stored screen that
// matches and once for one that does not) leaves both screen values at the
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
    seeds.Add("same-screen", Join({Record(0, &w, 4), Record(1, &h, 4)}));
    seeds.Add("other-screen", Join({Record(0, &w800, 4), Record(1, &h600, 4)}));
    seeds.Add("shade", Record(2, &shade, 4));
    seeds.Add("shade-dword", Record(2 | kDword, &shade0, 4));
    seeds.Add("shade-text", Record(2 | kString, "red", 3));
    seeds.Add("width-of-five-bytes", Join({Record(0, "\0\4\0\0\0", 5), Record(1, &h, 4)}));
    seeds.Add("panels", Join({Record(3 + 1, &closed, 1), Record(3 + 2, &open, 1), Record(3 + kPanels + 1, pos, 8),
                              Record(3 + kPanels + 4, far, 8), Record(0, &w, 4), Record(1, &h, 4)}));
    seeds.Add("written-then-deleted", Join({Record(0, &w, 4), Record(1, &h, 4), Record(1 | kDelete, "", 0)}));
    seeds.Add("short", std::string("\x01\x02\x03", 3));
    seeds.Add("empty", std::vector<uint8_t>());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Display();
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
    const bool sameScreen = width == kWidth && height == kHeight;
    if (CameraShell::ScreenSizeChanged(kWidth, kHeight) == sameScreen) std::abort();
    for (int id = 1; id < kPanels; ++id) {
        uint8_t closed = 0;
        const bool open = !(Stored(hudreg::Indexed("Indicator", id), &closed, 1) && closed != 0);
        if (IndicatorShell::ReadOpenSetting(id) != open) std::abort();
    }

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
