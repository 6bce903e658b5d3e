// Texts, pictures and push buttons of the career screens, owned in one place.
#pragma once

#include <memory>
#include <vector>

#include "engine/TextInfo.h"
#include "platform/mfc_string.h"

class AnimatedText;
class ButtonInfo;
class CAnimatedDisplayShell;
class CDialogScreen;
class CPushButtonShell;
class ShowAnimate;

class CareerWidgets {
public:
    explicit CareerWidgets(CDialogScreen* owner) : owner(owner) {}
    ~CareerWidgets();
    CareerWidgets(const CareerWidgets&) = delete;
    CareerWidgets& operator=(const CareerWidgets&) = delete;

    // A text of the screen, shown at once (Arial; colours 0xBBGGRR).
    AnimatedText* Text(UINT textId, const CRect& r, int size, UINT flags, DWORD color, DWORD onColor, int order);
    AnimatedText* Text(const char* text, const CRect& r, int size, UINT flags, DWORD color, DWORD onColor,
                       int order);
    // A bitmap picture at a point, shown at once.
    ShowAnimate* Picture(int bitmap, int x, int y, int order);
    // A push button with a centred label (label 0: none), joined to the focus order.
    CPushButtonShell* Button(int code, const CRect& r, unsigned short lit, unsigned short plain, UINT label,
                             int labelSize, DWORD color, DWORD offColor, DWORD onColor, int order);
    // Takes every text and picture off the screen and deletes them.
    void Clear();

private:
    CDialogScreen* owner;
    std::vector<std::unique_ptr<TextInfo>> infos;
    std::vector<std::unique_ptr<ButtonInfo>> buttonInfos;
    std::vector<AnimatedText*> texts;
    std::vector<ShowAnimate*> pictures;
};

// "$1,234" of an amount (negative amounts with a minus sign).
CString CareerMoney(long amount);
