#include "frontend/PromoScreen.h"

#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/Animate.h"
#include "engine/BaseUtil.h"
#include "engine/ButtonInfo.h"
#include "engine/DebugLog.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "platform/platform.h"
#include "platform/win_api.h"

namespace {

constexpr int kTileBitmap = 1159;
constexpr int kForwardStripBitmap = 1165;
constexpr int kBackStripBitmap = 1170;
constexpr int kTitleBitmap = 1066;

void Drop(CAnimatedDisplayShell* screen, ShowAnimate*& anim) {
    if (!anim) return;
    screen->RemoveAnimation(anim);
    delete anim;
    anim = nullptr;
}

}  // namespace

CPromoScreen::CPromoScreen(CGolfShell* owner, const char* screenName, const PromoButton* buttons, int back)
    : CDialogScreen(owner, RECT{0, 0, 800, 600}), name(screenName), buttonTable(buttons), backResult(back) {
    for (int i = 0; i < 64 && ShowCursor(FALSE) >= 0; ++i) {
    }
}

CPromoScreen::~CPromoScreen() {
    strips.Release();
    for (auto*& t : tiles) Drop(this, t);
    for (auto*& t : titlePictures) Drop(this, t);
    if (titleText) {
        RemoveAnimation(titleText);
        delete titleText;
    }
}

void CPromoScreen::Start() {
    platform::ReportScriptMark(std::string("screen ") + name);
    Show(kBackground, true);
    LoadBackground();
    CreateControls();
    POINT pt{520, 180};
    PointToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
    for (int i = 0; i < 64 && ShowCursor(TRUE) < 0; ++i) {
    }
    randomize();
}

void CPromoScreen::LoadBackground() {
    const DWORD started = GetAccurateTickCount();
    static const int kTileX[3] = {0, 512, 768};
    for (int i = 0; i < kTiles; ++i) {
        Drop(this, tiles[i]);
        tiles[i] = MakePicture(kTileBitmap + i, kTileX[i % 3], i < 3 ? 0 : 512, 11);
        RestartAnimation(tiles[i], 0);
    }
    strips.Load(this, kForwardStripBitmap, kBackStripBitmap);
    for (int i = 0; i < kTitlePictures; ++i) {
        Drop(this, titlePictures[i]);
        titlePictures[i] = MakePicture(kTitleBitmap + i, kTileX[i], 0, 11);
        RestartAnimation(titlePictures[i], 0);
    }
    if (titleText) {
        RemoveAnimation(titleText);
        delete titleText;
    }
    titleInfo = std::make_unique<TextInfo>(static_cast<UINT>(kTitleTextId), CRect(292, 115, 799, 135), 10, DT_RIGHT,
                                           0xFFFFFF, TextInfo::kNoColor);
    // White, as the other front-end screens' titles on the same dark band.
    titleInfo->SetTextColorOn(0xFFFFFF, TextInfo::kNoColor);
    titleInfo->SetFont(10, "Arial", false, true, -1);
    titleText = new AnimatedText(titleInfo.get());
    titleText->AutoDelete(false);
    titleText->SetSortOrder(12);
    RestartAnimation(titleText, 0);
    TypedDebugStrings::GetInstance()->Log(0, "Loading standard background graphics took: %d\n",
                                          static_cast<int>(GetAccurateTickCount() - started));
}

void CPromoScreen::CreateControls() {
    const DWORD started = GetAccurateTickCount();
    for (int i = 0; i < 2; ++i) {
        const PromoButton& s = buttonTable[i];
        imageres::BitmapLook look{};
        imageres::FindBitmap(s.normal, &look);
        buttonInfos[i] = std::make_unique<ButtonInfo>(GetBmpInstance(), s.normal, CPoint(s.x, s.y),
                                                      CRect(0, 0, look.width, look.height), s.lit, s.normal, 0,
                                                      BUTTONSTATE_UP);
        pictureButtons[i] = new CHighlightBtnShell(this, buttonInfos[i].get(), nullptr, nullptr, 1.0f);
        pictureButtons[i]->SetStatusTextId(s.statusText);
        AddButton(pictureButtons[i]);
    }
    CreateStandardButton(2, kBackBitmap, 3);
    TypedDebugStrings::GetInstance()->Log(0, "Controls Load Elapsed Time: %d\n",
                                          static_cast<int>(GetAccurateTickCount() - started));
}

bool CPromoScreen::Update() {
    AnimateBackground();
    const int state = GetState();
    int result = 0;
    if (state == DLGCMD_BACK) result = backResult;
    for (int i = 0; i < 2 && !result; ++i) {
        if (state == buttonTable[i].normal) result = buttonTable[i].result;
    }
    if (result) {
        SetResult(result);
        PostState(-1);
        currentState = -1;
    }
    return CDialogScreen::Update();
}
