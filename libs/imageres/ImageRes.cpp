// The bitmap library stand-in: each bitmap id is drawn on demand from a small
// table of looks and sizes.
#include "engine/ImageRes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "engine/TextRes.h"
#include "platform/framebuffer.h"

namespace {

constexpr int kDefaultSide = 64;
constexpr int kMaxSide = 4096;

HINSTANCE BitmapModule() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x20000000)); }

struct Entry {
    int width;
    int height;
    imageres::Look look;
    std::string label;
};

using imageres::Look;

// Sizes the screens rely on.
std::map<unsigned short, Entry> BuiltIn() {
    std::map<unsigned short, Entry> t;
    for (unsigned short id : {1002, 1017, 11131, 11135}) t[id] = {1024, 768, Look::Background, ""};
    t[11144] = {380, 180, Look::Panel, ""};  // message box picture
    t[11147] = {380, 180, Look::Panel, ""};  // message box background
    t[11145] = {75, 19, Look::ButtonUp, ""};
    t[11146] = {75, 19, Look::ButtonDown, ""};
    t[11134] = {296, 20, Look::Bar, ""};  // load progress bar
    t[12960] = {123, 40, Look::Panel, ""};  // tooltip frame
    // Scorecard (800 x 600 sizes) and side-bet summary (1024 x 768 sizes).
    t[12100] = {750, 490, Look::Panel, ""};
    t[12101] = {8, 20, Look::ButtonUp, ""};
    t[12131] = {8, 20, Look::ButtonUp, ""};
    t[12132] = {100, 24, Look::ButtonUp, ""};
    t[12133] = {100, 24, Look::ButtonDown, ""};
    t[12581] = {75, 19, Look::ButtonUp, ""};
    t[12582] = {75, 19, Look::ButtonDown, ""};
    t[13210] = {400, 436, Look::Panel, ""};
    t[2767] = {16, 16, Look::Icon, "-"};
    t[2768] = {16, 16, Look::Icon, "+"};
    t[2769] = {10, 14, Look::Icon, "*"};  // tree list markers
    t[2770] = {10, 14, Look::Icon, "o"};
    // Scroll-bar arrows and thumbs (up picture, then down picture).
    t[1034] = {12, 12, Look::ButtonUp, "^"};
    t[1035] = {12, 12, Look::ButtonDown, "^"};
    t[1036] = {12, 12, Look::ButtonUp, "v"};
    t[1037] = {12, 12, Look::ButtonDown, "v"};
    t[1042] = {12, 12, Look::ButtonUp, ""};
    t[1043] = {12, 12, Look::ButtonDown, ""};
    t[2131] = {8, 20, Look::ButtonUp, ""};
    t[2132] = {8, 20, Look::ButtonDown, ""};
    // HUD panels (1024 x 768 sizes), the height arrows and the 16 wind
    // arrows (the direction the wind blows, 0 = away from the camera).
    t[11999] = {228, 39, Look::Panel, ""};
    t[12001] = {358, 113, Look::Panel, ""};
    t[12002] = {48, 36, Look::ButtonUp, "M"};
    t[12009] = {16, 16, Look::Icon, "^"};
    t[12010] = {16, 16, Look::Icon, "v"};
    t[12970] = {109, 32, Look::Panel, ""};
    t[12974] = {114, 36, Look::Panel, ""};
    static const char* const kWind[16] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                          "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    for (unsigned short i = 0; i < 16; ++i) t[static_cast<unsigned short>(12975 + i)] = {40, 16, Look::Icon, kWind[i]};
    return t;
}

struct Table {
    std::mutex lock;
    std::map<unsigned short, Entry> entries = BuiltIn();
};

Table& TheTable() {
    static Table t;
    return t;
}

uint32_t Shade(uint32_t c, int delta) {
    auto ch = [&](int shift) {
        int v = static_cast<int>((c >> shift) & 0xFF) + delta;
        return static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

void Bevel(platform::FrameBuffer& fb, const RECT& r, uint32_t light, uint32_t dark) {
    RECT top{r.left, r.top, r.right, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
    fb.Fill(&top, light);
    fb.Fill(&left, light);
    fb.Fill(&bottom, dark);
    fb.Fill(&right, dark);
}

void Label(platform::FrameBuffer& fb, const std::string& text, uint32_t colour) {
    if (text.empty()) return;
    RECT r = fb.Bounds();
    InflateRect(&r, -2, -1);
    platform::FontSpec font;
    font.height = std::clamp(fb.Height() * 6 / 10, 8, 24);
    font.bold = true;
    fb.DrawText(text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, font, colour);
}

void Paint(platform::FrameBuffer& fb, unsigned short id, const Entry& e) {
    RECT all = fb.Bounds();
    // A slight change of tone per id keeps neighbouring pictures apart.
    int tone = static_cast<int>(id % 7) * 6 - 18;
    switch (e.look) {
        case Look::Background: {
            fb.FillGradient(all, Shade(0xFF2E6B3C, tone), Shade(0xFF0C2A16, tone));
            RECT band{0, fb.Height() * 2 / 3, fb.Width(), fb.Height() * 2 / 3 + std::max(1, fb.Height() / 96)};
            fb.FillBlend(band, 0x40FFFFFF);
            Label(fb, e.label, 0xFFE8F0E8);
            break;
        }
        case Look::Panel:
            // Light, so that the black texts screens put on panels read well.
            fb.FillGradient(all, Shade(0xFFEEF2E6, tone / 3), Shade(0xFFC9D6C0, tone));
            fb.FrameRect(all, 0xFF24452D);
            if (fb.Width() > 4 && fb.Height() > 4) {
                RECT inner = all;
                InflateRect(&inner, -1, -1);
                fb.FrameRect(inner, 0xFF8FB39A);
            }
            Label(fb, e.label, 0xFF000000);
            break;
        case Look::ButtonUp:
            fb.FillGradient(all, 0xFF5A86C0, 0xFF244C80);
            Bevel(fb, all, 0xFFB8D0F0, 0xFF10243C);
            Label(fb, e.label, 0xFFFFFFFF);
            break;
        case Look::ButtonDown:
            fb.FillGradient(all, 0xFFF0B848, 0xFFB87818);
            Bevel(fb, all, 0xFF603808, 0xFFFFE0A0);
            Label(fb, e.label, 0xFF000000);
            break;
        case Look::Bar:
            fb.FillGradient(all, 0xFFFFD860, 0xFFD08A10);
            fb.FrameRect(all, 0xFF704000);
            break;
        case Look::Icon:
            fb.Fill(nullptr, 0xFFE0E0E0);
            fb.FrameRect(all, 0xFF303030);
            Label(fb, e.label, 0xFF000000);
            break;
    }
}

}  // namespace

HINSTANCE GetBmpInstance() { return BitmapModule(); }

namespace imageres {

bool HoldsBitmaps(HINSTANCE module) { return !module || module == BitmapModule() || module == GetTxtInstance(); }

bool FindBitmap(unsigned short id, BitmapLook* look) {
    if (id == 0) return false;
    Table& t = TheTable();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.entries.find(id);
    if (look) {
        if (it == t.entries.end()) {
            *look = BitmapLook{kDefaultSide, kDefaultSide, Look::Panel, nullptr};
        } else {
            *look = BitmapLook{it->second.width, it->second.height, it->second.look,
                               it->second.label.empty() ? nullptr : it->second.label.c_str()};
        }
    }
    return true;
}

void DefineBitmap(unsigned short id, const BitmapLook& look) {
    if (id == 0) return;
    Table& t = TheTable();
    std::lock_guard<std::mutex> hold(t.lock);
    t.entries[id] = Entry{std::clamp(look.width, 1, kMaxSide), std::clamp(look.height, 1, kMaxSide), look.look,
                          look.label ? look.label : ""};
}

bool LoadBitmap(HINSTANCE module, unsigned short id, platform::FrameBuffer* out, int width, int height) {
    if (!out || id == 0 || !HoldsBitmaps(module)) return false;
    Entry e{kDefaultSide, kDefaultSide, Look::Panel, ""};
    {
        Table& t = TheTable();
        std::lock_guard<std::mutex> hold(t.lock);
        auto it = t.entries.find(id);
        if (it != t.entries.end()) e = it->second;
    }
    if (width > 0 && height > 0) {
        e.width = std::min(width, kMaxSide);
        e.height = std::min(height, kMaxSide);
    }
    platform::FrameBuffer fb;
    if (!fb.Resize(e.width, e.height)) return false;
    Paint(fb, id, e);
    *out = std::move(fb);
    return true;
}

}  // namespace imageres
