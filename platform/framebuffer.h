// Software frame buffer: 32-bit 0xAARRGGBB pixels with a clip rectangle,
// fills, copies, alpha blending and TrueType text. The display draws every
// frame into one of these and presents it; pictures and textures are kept in
// them too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

// Colours as the program writes them: 0x00BBGGRR.
using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// DrawText format flags.
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
// A line too wide loses the middle of its path word, keeping what follows the last separator.
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

namespace platform {

// 0x00BBGGRR -> opaque 0xFFRRGGBB.
constexpr uint32_t ColorFromColorRef(COLORREF c) {
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

// A font asked for by face name, pixel height and weight. "Arial" (and any
// other face) is drawn with DejaVu Sans; bold with DejaVu Sans Bold.
struct FontSpec {
    std::string face = "Arial";
    int height = 12;
    bool bold = false;
};

class FrameBuffer {
public:
    FrameBuffer() = default;
    FrameBuffer(int width, int height, uint32_t fill = 0xFF000000u) { Resize(width, height, fill); }

    // Sizes outside 0..16384 are refused (false, the buffer unchanged).
    bool Resize(int width, int height, uint32_t fill = 0xFF000000u);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return width_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    uint32_t* Pixels() { return pixels_.data(); }
    const uint32_t* Pixels() const { return pixels_.data(); }
    // Outside the buffer: 0.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);
    RECT Bounds() const { return RECT{0, 0, width_, height_}; }

    // Drawing is limited to the clip rectangle (within the buffer); null
    // clears it to the whole buffer.
    void SetClip(const RECT* clip);
    RECT GetClip() const { return clip_; }

    // Replaces the pixels of the rectangle (null: everything inside the clip).
    void Fill(const RECT* rect, uint32_t argb);
    // Blends a colour over the rectangle by its alpha byte.
    void FillBlend(const RECT& rect, uint32_t argb);
    // A one-pixel outline inside the rectangle.
    void FrameRect(const RECT& rect, uint32_t argb);
    // Vertical gradient from top colour to bottom colour.
    void FillGradient(const RECT& rect, uint32_t top, uint32_t bottom);

    // Copies the source rectangle (null: all of src) to (x, y).
    void Blit(int x, int y, const FrameBuffer& src, const RECT* srcRect = nullptr);
    // Blends the source over this buffer by the source alpha times opacity (0..1).
    void BlitBlend(int x, int y, const FrameBuffer& src, const RECT* srcRect = nullptr, float opacity = 1.0f);
    // Scales the source rectangle into the destination rectangle (nearest
    // pixel), blending by source alpha times opacity.
    void StretchBlit(const RECT& dst, const FrameBuffer& src, const RECT* srcRect = nullptr, float opacity = 1.0f);
    // Tiles the source over the destination rectangle.
    void TileBlit(const RECT& dst, const FrameBuffer& src, float opacity = 1.0f);

    // Draws 8-bit (Latin-1) text in the rectangle with the DT_ format flags
    // and blends it by the colour's alpha byte times opacity. Returns the
    // height of the text drawn (0 when nothing could be drawn). With
    // DT_CALCRECT nothing is drawn and rect receives the text's extent.
    int DrawText(const char* text, int length, RECT* rect, UINT format, const FontSpec& font, uint32_t argb,
                 float opacity = 1.0f);

    bool SavePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    RECT clip_{0, 0, 0, 0};
    std::vector<uint32_t> pixels_;
};

// Size of a single line of text in pixels; false when no font can be opened.
bool MeasureText(const char* text, int length, const FontSpec& font, int* width, int* height);
// The extent of the text laid out in the rectangle's width with the DT_
// format flags (word wrap included): rect's right and bottom receive it.
bool MeasureLines(const char* text, int length, RECT* rect, UINT format, const FontSpec& font);
// Line height of a font; 0 when no font can be opened.
int FontLineHeight(const FontSpec& font);
// Closes the open fonts; they are opened again when next needed.
void ReleaseFonts();
// How many fonts are open.
size_t OpenFontCount();
// Opens the faces and sizes the program draws with, so that no frame waits
// for a font file to be read and parsed.
void PreloadFonts();
// Fonts first opened after the first frame was shown.
long FontsOpenedInFrames();
// The TrueType file used for a face and weight.
std::string FontFileFor(const FontSpec& font);
// Blends src over dst by alpha (0..255).
uint32_t BlendPixel(uint32_t dst, uint32_t src, unsigned alpha);

}  // namespace platform
