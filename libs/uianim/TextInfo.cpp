// Placeholder text record (see engine/TextInfo.h).
#include "engine/TextInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Render3D.h"
#include "engine/TextRes.h"

namespace {
constexpr DWORD kNoColour = 0xFFFFFFFFu;
}

TextInfo::TextInfo(UINT textId, CRect r, int fontHeight, UINT fmt, DWORD c, DWORD shadow)
    : TextInfo(static_cast<const char*>(GetString(textId)), r, fontHeight, fmt, c, shadow) {}

TextInfo::TextInfo(const char* t, CRect r, int fontHeight, UINT fmt, DWORD c, DWORD shadow)
    : shadowOffset(1, 1), rect(r), format(fmt), color(c), shadowColor(shadow), textColor(c), text(t) {
    font.height = std::max(1, fontHeight);
}

TextInfo::~TextInfo() = default;

void TextInfo::SetText(const char* t) { text = t; }

void TextInfo::AddString(const char* more) { text += more; }

const char* TextInfo::GetText(CString& out) const {
    out = text;
    return out;
}

void TextInfo::SetFont(int height, const char* face, bool, bool bold, int) {
    font.height = std::max(1, height);
    font.face = face ? face : "Arial";
    font.bold = bold;
}

void TextInfo::SetFade(float value) { fade = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f; }

bool TextInfo::Move(int x, int y) {
    if (rect.left == x && rect.top == y) return false;
    rect.MoveToXY(x, y);
    return true;
}

void TextInfo::DrawTextA() {
    std::string line = text.str();
    DrawLine(line.data(), rect);
    flags.SetFlag(0x40, true);
}

void TextInfo::DrawLine(char* line, CRect where) {
    if (shadowColor != kNoColour) {
        textColor = shadowColor;
        CRect shadow = where;
        shadow.OffsetRect(shadowOffset.x, shadowOffset.y);
        DrawTextA(line, -1, &shadow, format);
    }
    textColor = color;
    DrawTextA(line, -1, &where, format);
}

int TextInfo::DrawTextA(const char* t, int length, RECT* where, UINT fmt) {
    Render3D* r = GetGlobalRenderer();
    platform::FrameBuffer* target = r ? r->GetFrameBuffer() : nullptr;
    if (!target || !t || !where) return 0;
    return target->DrawText(t, length, where, fmt, font, platform::ColorFromColorRef(textColor), fade);
}
