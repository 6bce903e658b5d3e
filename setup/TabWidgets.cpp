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
    std::string f = static_cast<const char*>(format);
    int strings = 0;
    bool other = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
        } else if (i + 1 < f.size() && f[i + 1] == 's') {
            ++strings;
            ++i;
        } else {
            other = true;
        }
    }
    std::string a = arg ? arg : "";
    std::string out;
    if (strings == 1 && !other) {
        for (size_t i = 0; i < f.size(); ++i) {
            if (f[i] == '%' && i + 1 < f.size()) {
                out += f[i + 1] == 's' ? a : std::string(1, '%');
                ++i;
            } else {
                out += f[i];
            }
        }
    } else {
        out = f + a;
    }
    return CString(out.c_str());
}

}  // namespace setupui
