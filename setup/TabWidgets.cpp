#include "setup/TabWidgets.h"

#include "engine/Animate.h"
#include "engine/AnimFrame.h"
#include "engine/ComboBoxInfo.h"
#include "engine/ImageRes.h"
#include "engine/TextRes.h"

namespace setupui {

TextInfo* Text(UINT textId, const CRect& rect, int size, UINT format, DWORD color) {
    return Text(static_cast<const char*>(GetString(textId)), rect, size, format, color);
}

TextInfo* Text(const char* text, const CRect& rect, int size, UINT format, DWORD color) {
    auto* info = new TextInfo(text, rect, size, format, color, TextInfo::kNoColor);
    info->SetFont(size, "Arial", false, false, -1);
    info->SetTextColorOn(color, TextInfo::kNoColor);
    info->SetTextColorOff(color, TextInfo::kNoColor);
    return info;
}

AnimatedText* Label(TextInfo* info) {
    auto* label = new AnimatedText(info);
    label->AutoDelete(false);
    label->SetSortOrder(12);
    return label;
}

ShowAnimate* Picture(unsigned short bitmapId, int x, int y) {
    auto* frame = new SurfaceFrame(bitmapId, CPoint(x, y), 1.0f, GetBmpInstance(), nullptr);
    auto* anim = new ShowAnimate(frame, 11, 1, 0);
    anim->AutoDelete(false);
    return anim;
}

CString Lines(const UINT* ids, int count) {
    CString out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += "\n";
        out += GetString(ids[i]);
    }
    return out;
}

ComboBoxInfo* ComboRecord(const CString& lines, const CRect& closed, const CRect& open) {
    auto* info = new ComboBoxInfo(lines, closed, open, 12, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kWhite,
                                  TextInfo::kNoColor);
    info->SetFont(12, "Arial", false, false, -1);
    info->SetLineOffset(15);
    info->SetTextColorOn(kSelected, TextInfo::kNoColor);
    info->SetTextColorOff(kUnlit, TextInfo::kNoColor);
    return info;
}

CString FormatOne(UINT textId, const char* arg) {
    CString format = GetString(textId);
    CString filled = FormatText(format, {arg});
    if (filled != format) return filled;
    // The text does not take one string: show the argument after it.
    return format + (arg ? arg : "");
}

}  // namespace setupui
