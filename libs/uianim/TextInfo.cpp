// The text record: colours, input limits and drawing into the picture.
#include "engine/TextInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <typeinfo>

#include "engine/AnimFrame.h"
#include "engine/Render3D.h"
#include "engine/TextRes.h"

namespace {

constexpr uint32_t kHighlightBox = 0xA0305090u;  // the selected-text box
constexpr uint32_t kMarkerColour = 0xFFFFFFFFu;

bool IsFileNameChar(char c) { return !std::strchr("\\/:*?\"<>|", c); }

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// Id 0 is no text: an empty field filled later.
TextInfo::TextInfo(UINT textId, CRect r, int fontHeight, UINT fmt, DWORD c, DWORD shadow)
    : TextInfo(textId ? static_cast<const char*>(GetString(textId)) : "", r, fontHeight, fmt, c, shadow) {}

TextInfo::TextInfo(const char* t, CRect r, int fontHeight, UINT fmt, DWORD c, DWORD shadow)
    : shadowOffset(1, 1),
      rect(r),
      format(fmt),
      color(c),
      shadowColor(shadow),
      textColor(c),
      text(t),
      onColor(c),
      onShadow(shadow),
      offColor(c),
      offShadow(shadow) {
    font.height = std::clamp(fontHeight, 1, 512);
    UpdateCursorRect();
}

TextInfo::~TextInfo() = default;

void TextInfo::SetText(const char* t) {
    text = t;
    UpdateCursorRect();
}

void TextInfo::AddString(const char* more) {
    text += more;
    UpdateCursorRect();
}

const char* TextInfo::GetText(CString& out) const {
    out = text;
    return out;
}

void TextInfo::SetFont(int height, const char* face, bool, bool bold, int) {
    font.height = std::clamp(height, 1, 512);
    font.face = face ? face : "Arial";
    font.bold = bold;
    UpdateCursorRect();
}

void TextInfo::ApplyPair() {
    color = on ? onColor : offColor;
    shadowColor = on ? onShadow : offShadow;
    textColor = color;
}

void TextInfo::SetTextColorOn(DWORD c, DWORD shadow) {
    onColor = c;
    onShadow = shadow;
    if (on) ApplyPair();
}

void TextInfo::SetTextColorOff(DWORD c, DWORD shadow) {
    offColor = c;
    offShadow = shadow;
    if (!on) ApplyPair();
}

void TextInfo::SetMaxLength(int length) { maxLength = length; }
void TextInfo::NumbersOnly(bool v) { numbersOnly = v; }
void TextInfo::AlphaNumericOnly(bool v) { alphaNumericOnly = v; }
void TextInfo::FileNamesOnly(bool v) { fileNamesOnly = v; }

bool TextInfo::TurnOn(bool v) {
    bool was = on;
    on = v;
    ApplyPair();
    return was;
}

bool TextInfo::Highlight(bool v) {
    bool was = highlighted;
    highlighted = v;
    return was;
}

bool TextInfo::Disable(bool v) {
    bool was = disabled;
    disabled = v;
    return was;
}

bool TextInfo::Move(int x, int y) {
    if (rect.left == x && rect.top == y) return false;
    int dx = x - rect.left, dy = y - rect.top;
    rect.OffsetRect(dx, dy);
    cursorRect.OffsetRect(dx, dy);
    return true;
}

void TextInfo::ScrollText(bool v) {
    scrolling = v;
    UpdateCursorRect();
}

void TextInfo::SetFade(float value) { fade = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

bool TextInfo::Accepts(char c) const {
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return false;
    if (maxLength > 0 && text.GetLength() >= maxLength) return false;
    if (numbersOnly && !(c >= '0' && c <= '9')) return false;
    if (alphaNumericOnly && !IsAsciiAlnum(c)) return false;
    if (fileNamesOnly && !IsFileNameChar(c)) return false;
    return true;
}

int TextInfo::LineHeight() const {
    int h = platform::FontLineHeight(font);
    return h > 0 ? h : font.height + 2;
}

int TextInfo::ClampToPixWidth(char* t, int width) {
    if (!t) return 0;
    int n = static_cast<int>(std::strlen(t));
    int w = 0;
    if (!platform::MeasureText(t, n, font, &w, nullptr)) return n;
    if (w <= width) return n;
    // Longest prefix that fits: widths grow with the length, so search.
    int lo = 0, hi = n;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        int mw = 0;
        platform::MeasureText(t, mid, font, &mw, nullptr);
        if (mw <= width) lo = mid;
        else hi = mid - 1;
    }
    t[lo] = '\0';
    return lo;
}

CString TextInfo::VisibleText() const {
    if (!scrolling || (format & DT_WORDBREAK)) return text;
    const std::string& s = text.str();
    int width = rect.Width();
    int w = 0;
    if (!platform::MeasureText(s.c_str(), static_cast<int>(s.size()), font, &w, nullptr) || w <= width) return text;
    size_t start = 0;
    while (start < s.size()) {
        ++start;
        platform::MeasureText(s.c_str() + start, static_cast<int>(s.size() - start), font, &w, nullptr);
        if (w <= width) break;
    }
    return CString(s.substr(start));
}

void TextInfo::UpdateCursorRect() {
    // The marker follows the last line.
    CString shown = VisibleText();
    const char* last = std::strrchr(shown.c_str(), '\n');
    last = last ? last + 1 : shown.c_str();
    int w = 0, h = LineHeight();
    if (!platform::MeasureText(last, -1, font, &w, nullptr)) w = 0;
    int x = rect.left + w;
    if (format & DT_CENTER) x = rect.left + (rect.Width() + w) / 2;
    else if (format & DT_RIGHT) x = rect.right;
    int y = rect.top;
    if ((format & DT_VCENTER) && (format & DT_SINGLELINE)) y = rect.top + (rect.Height() - h) / 2;
    x = std::min(x, static_cast<int>(rect.right) - 2);
    cursorRect.SetRect(x, y, x + 2, y + h);
}

platform::FrameBuffer* TextInfo::Target() const {
    if (dc) return FrameBufferFromDC(dc);
    Render3D* r = GetGlobalRenderer();
    return r ? r->GetFrameBuffer() : nullptr;
}

void TextInfo::SetupDC(HDC target) {
    dc = target;
    textColor = color;
}

void TextInfo::DrawTextA() {
    Render3D* r = GetGlobalRenderer();
    platform::FrameBuffer* target = r ? r->GetFrameBuffer() : nullptr;
    if (!target) return;
    dc = DCFromFrameBuffer(target);
    UpdateCursorRect();
    float opacity = DrawOpacity();
    CString shown = VisibleText();
    if (highlighted && !shown.IsEmpty() && opacity > 0.0f) {
        RECT extent = rect;
        target->DrawText(shown, shown.GetLength(), &extent, format | DT_CALCRECT, font, 0, 1.0f);
        int w = extent.right - extent.left, h = extent.bottom - extent.top;
        int x = rect.left, y = rect.top;
        if (format & DT_CENTER) x = rect.left + (rect.Width() - w) / 2;
        else if (format & DT_RIGHT) x = rect.right - w;
        if ((format & DT_VCENTER) && (format & DT_SINGLELINE)) y = rect.top + (rect.Height() - h) / 2;
        RECT box{x - 1, y, x + w + 1, y + h};
        RECT clipped;
        if (IntersectRect(&clipped, &box, &rect)) target->FillBlend(clipped, kHighlightBox);
    }
    std::string line = shown.str();
    DrawLine(line.data(), rect);
    if (flags.GetFlag(kEditMarker) && opacity > 0.0f) {
        RECT marker;
        if (IntersectRect(&marker, &cursorRect, &rect)) target->FillBlend(marker, kMarkerColour);
    }
    textColor = color;
    dc = nullptr;
    flags.SetFlag(kDrawn, true);
}

void TextInfo::DrawLine(char* line, CRect where) {
    if (shadowColor != kNoColor) {
        textColor = shadowColor;
        CRect shadow = where;
        shadow.OffsetRect(shadowOffset.x, shadowOffset.y);
        DrawTextA(line, -1, &shadow, format);
    }
    textColor = color;
    DrawTextA(line, -1, &where, format);
}

int TextInfo::DrawTextA(const char* t, int length, RECT* where, UINT fmt) {
    platform::FrameBuffer* target = Target();
    if (!target || !t || !where || textColor == kNoColor) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(t));
    uint32_t argb = platform::ColorFromColorRef(textColor);
    float opacity = DrawOpacity();
    const char* end = t + length;
    bool tabbed = std::find(t, end, '\t') != end && std::find(t, end, '\n') == end;
    if (!tabbed) return target->DrawText(t, length, where, fmt, font, argb, opacity);

    // Tab-separated columns: each tab moves to the next stop; past the last
    // stop, tabs are four font heights apart.
    UINT columnFmt = fmt & ~(DT_CENTER | DT_RIGHT);
    int x = where->left, column = 0, drawn = 0;
    const char* part = t;
    for (;;) {
        const char* tab = std::find(part, end, '\t');
        if (tab > part) {
            RECT cell{x, where->top, where->right, where->bottom};
            if (cell.left < cell.right)
                drawn = std::max(drawn, target->DrawText(part, static_cast<int>(tab - part), &cell, columnFmt, font,
                                                         argb, opacity));
        }
        if (tab == end) break;
        int step = column < tabStops.GetSize() ? static_cast<int>(tabStops[column]) : font.height * 4;
        x += std::max(0, step);
        ++column;
        part = tab + 1;
    }
    return drawn;
}

bool TextInfo::KnownDrawKey(uint64_t* key) const {
    if (typeid(*this) != typeid(TextInfo)) return false;
    *key = DrawKey();
    return true;
}

uint64_t TextInfo::DrawKey() const {
    uint64_t key = MixDrawKey(0xCBF29CE484222325ull, text);
    for (char c : font.face) key = MixDrawKey(key, static_cast<uint64_t>(static_cast<unsigned char>(c)));
    key = MixDrawKey(key, (static_cast<uint64_t>(static_cast<uint32_t>(font.height)) << 1) | (font.bold ? 1u : 0u));
    key = MixDrawKey(key, rect);
    key = MixDrawKey(key, cursorRect);
    key = MixDrawKey(key, (static_cast<uint64_t>(static_cast<uint32_t>(shadowOffset.x)) << 32) | static_cast<uint32_t>(shadowOffset.y));
    key = MixDrawKey(key, (static_cast<uint64_t>(format) << 32) | color);
    key = MixDrawKey(key, (static_cast<uint64_t>(shadowColor) << 32) | textColor);
    key = MixDrawKey(key, (static_cast<uint64_t>(onColor) << 32) | onShadow);
    key = MixDrawKey(key, (static_cast<uint64_t>(offColor) << 32) | offShadow);
    key = MixDrawKey(key, static_cast<uint64_t>(flags.GetMask(0xFFFFFFFFul)));
    uint64_t bits = (on ? 1u : 0u) | (highlighted ? 2u : 0u) | (disabled ? 4u : 0u) | (scrolling ? 8u : 0u);
    key = MixDrawKey(key, bits | (static_cast<uint64_t>(static_cast<uint32_t>(maxLength)) << 8));
    key = MixDrawKey(key, fade);
    key = MixDrawKey(key, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(dc)));
    for (int i = 0; i < tabStops.GetSize(); ++i) key = MixDrawKey(key, static_cast<uint64_t>(tabStops.GetAt(i)));
    return key;
}
