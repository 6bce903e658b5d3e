#include "players/CareerWidgets.h"

#include "controls/Buttons.h"
#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/AnimatedText.h"
#include "engine/ButtonInfo.h"
#include "engine/ImageRes.h"
#include "engine/TextRes.h"
#include "platform/win_api.h"
#include "shell/DialogScreen.h"

CareerWidgets::~CareerWidgets() { Clear(); }

AnimatedText* CareerWidgets::Text(UINT textId, const CRect& r, int size, UINT flags, DWORD color, DWORD onColor,
                                  int order) {
    return Text(static_cast<const char*>(textId ? GetString(textId) : CString()), r, size, flags, color, onColor,
                order);
}

AnimatedText* CareerWidgets::Text(const char* text, const CRect& r, int size, UINT flags, DWORD color,
                                  DWORD onColor, int order) {
    infos.push_back(std::make_unique<TextInfo>(text ? text : "", r, size, flags, color, TextInfo::kNoColor));
    TextInfo* info = infos.back().get();
    info->SetFont(size, "Arial", false, false, -1);
    info->SetTextColorOff(color, TextInfo::kNoColor);
    info->SetTextColorOn(onColor == TextInfo::kNoColor ? color : onColor, TextInfo::kNoColor);
    auto* t = new AnimatedText(info);
    t->AutoDelete(false);
    t->SetSortOrder(static_cast<SortOrder>(order));
    texts.push_back(t);
    owner->StartAnimation(t);
    return t;
}

ShowAnimate* CareerWidgets::Picture(int bitmap, int x, int y, int order) {
    auto* p = new ShowAnimate(new SurfaceFrame(static_cast<unsigned short>(bitmap), CPoint(x, y), 1.0f,
                                               GetBmpInstance(), nullptr),
                              static_cast<SortOrder>(order), 1, 0);
    p->AutoDelete(false);
    pictures.push_back(p);
    owner->StartAnimation(p);
    return p;
}

CPushButtonShell* CareerWidgets::Button(int code, const CRect& r, unsigned short lit, unsigned short plain,
                                        UINT label, int labelSize, DWORD color, DWORD offColor, DWORD onColor,
                                        int order) {
    buttonInfos.push_back(std::make_unique<ButtonInfo>(GetBmpInstance(), code, r.TopLeft(),
                                                       CRect(0, 0, r.Width(), r.Height()), lit, plain, 0,
                                                       BUTTONSTATE_UP));
    TextInfo* labelInfo = nullptr;
    if (label) {
        infos.push_back(std::make_unique<TextInfo>(label, r, labelSize, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                                   color, TextInfo::kNoColor));
        labelInfo = infos.back().get();
        labelInfo->SetFont(labelSize, "Arial", false, false, -1);
        labelInfo->SetTextColorOff(offColor, TextInfo::kNoColor);
        labelInfo->SetTextColorOn(onColor, TextInfo::kNoColor);
    }
    auto* button = new CPushButtonShell(owner, buttonInfos.back().get(), nullptr, labelInfo, false, 1.0f);
    button->SetSortOrder(static_cast<SortOrder>(order));
    owner->AddButton(button);
    return button;
}

void CareerWidgets::Clear() {
    for (AnimatedText* t : texts) {
        owner->RemoveAnimation(t);
        delete t;
    }
    for (ShowAnimate* p : pictures) {
        owner->RemoveAnimation(p);
        delete p;
    }
    texts.clear();
    pictures.clear();
}

CString CareerMoney(long amount) {
    CString text;
    PrintAmericanMoney(text, static_cast<unsigned>(amount < 0 ? -amount : amount));
    return amount < 0 ? CString("-") + text : text;
}
