#include "players/EditorTexts.h"

#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/ButtonInfo.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "platform/win_api.h"

namespace editorui {

namespace {

constexpr DWORD kLit = 0x0069D2;    // red 210, green 105, blue 0
constexpr DWORD kUnlit = 0x973300;  // red 0, green 51, blue 151

}  // namespace

std::unique_ptr<TextInfo> Record(unsigned textId, const CRect& rect, int size, unsigned format, DWORD colour) {
    auto info =
        textId ? std::make_unique<TextInfo>(static_cast<UINT>(textId), rect, size, format, colour, TextInfo::kNoColor)
               : std::make_unique<TextInfo>("", rect, size, format, colour, TextInfo::kNoColor);
    info->SetFont(size, "Arial", false, false, -1);
    return info;
}

std::unique_ptr<TextInfo> Record(const char* text, const CRect& rect, int size, unsigned format, DWORD colour) {
    auto info = std::make_unique<TextInfo>(text, rect, size, format, colour, TextInfo::kNoColor);
    info->SetFont(size, "Arial", false, false, -1);
    return info;
}

AnimatedText* KeepText(std::unique_ptr<TextInfo> info, int sortOrder, std::vector<std::unique_ptr<TextInfo>>& records) {
    auto* text = new AnimatedText(info.get());
    text->AutoDelete(false);
    text->SetSortOrder(static_cast<SortOrder>(sortOrder));
    records.push_back(std::move(info));
    return text;
}

CPushButtonShell* Push(CAnimatedDisplayShell* owner, int code, const CRect& rect, unsigned short litBitmap,
                       unsigned short unlitBitmap, std::vector<std::unique_ptr<TextInfo>>& records,
                       std::vector<std::unique_ptr<ButtonInfo>>& buttons) {
    auto label = std::make_unique<TextInfo>(static_cast<UINT>(code), rect, 12, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                            kUnlit, TextInfo::kNoColor);
    label->SetFont(12, "Arial", false, true, -1);
    label->SetTextColorOn(kLit, TextInfo::kNoColor);
    label->SetTextColorOff(kUnlit, TextInfo::kNoColor);
    buttons.push_back(std::make_unique<ButtonInfo>(GetBmpInstance(), code, rect.TopLeft(),
                                                   CRect(0, 0, rect.Width(), rect.Height()), litBitmap, unlitBitmap, 0,
                                                   BUTTONSTATE_UP));
    auto* button = new CPushButtonShell(owner, buttons.back().get(), nullptr, label.get(), false, 1.0f);
    records.push_back(std::move(label));
    return button;
}

}  // namespace editorui
