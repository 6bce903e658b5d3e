// The base of the promotional hub and the advert screen: the front end's
// tiled background with drifting strips, title pictures and title text, two
// picture buttons and the standard back button. A button's code (its normal
// bitmap) or back sets the screen's result for it and ends the screen.
#pragma once

#include <memory>

#include "frontend/DriftingStrips.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CHighlightBtnShell;
class ShowAnimate;
class TextInfo;

class CPromoScreen : public CDialogScreen {
public:
    static constexpr int kBackground = 1017;
    static constexpr int kTiles = 6;
    static constexpr int kTitlePictures = 3;
    static constexpr int kTitleTextId = 29395;
    static constexpr unsigned short kBackBitmap = 1048;

    struct PromoButton {
        unsigned short lit;     // highlighted picture
        unsigned short normal;  // normal picture, also the button's code
        int statusText;
        int x, y;
        int result;
    };

    CPromoScreen(CGolfShell* owner, const char* name, const PromoButton* buttons, int backResult);
    ~CPromoScreen() override;

    void Start() override;
    bool Update() override;
    int GetHelpId(const POINT*, int) override { return 5; }

    virtual void LoadBackground();
    virtual void CreateControls();
    virtual void AnimateBackground() { strips.Animate(); }

    DriftingStrips& GetStrips() { return strips; }
    CHighlightBtnShell* GetPictureButton(int i) const { return i >= 0 && i < 2 ? pictureButtons[i] : nullptr; }

private:
    const char* name;
    const PromoButton* buttonTable;
    int backResult;
    DriftingStrips strips;
    ShowAnimate* tiles[kTiles] = {};
    ShowAnimate* titlePictures[kTitlePictures] = {};
    std::unique_ptr<TextInfo> titleInfo;
    AnimatedText* titleText = nullptr;
    std::unique_ptr<ButtonInfo> buttonInfos[2];
    CHighlightBtnShell* pictureButtons[2] = {};
};
