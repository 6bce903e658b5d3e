#include "shell/FwdBkScreen.h"

#include "controls/Buttons.h"
#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/AnimatedText.h"
#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/Display.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "platform/win_api.h"

CFwdBkScreenAnim::CFwdBkScreenAnim(CGolfShell* ownerShell, int forwardStrips, int backStrips, int title,
                                   int titleId, const RECT& r)
    : CDialogScreen(ownerShell, r),
      forwardStripBitmap(forwardStrips),
      backStripBitmap(backStrips),
      titleBitmap(title),
      titleTextId(titleId) {}

CFwdBkScreenAnim::~CFwdBkScreenAnim() {
    for (auto* p : forwardStrips) delete p;
    for (auto* p : backStrips) delete p;
    for (auto* p : tiles) delete p;
    for (auto* p : titleBands) delete p;
    delete titleText;
    delete titleInfo;
}

void CFwdBkScreenAnim::ShowStandard(int bitmapId) {
    Show(bitmapId, true);
    LoadStandardBackground();
    CreateForwardButton(kDefaultButton);
    CreateBackButton(kDefaultButton);
    clock.Stamp(0);
}

CHighlightBtnShell* CFwdBkScreenAnim::CreateForwardButton(unsigned short bitmapId) {
    if (bitmapId == kDefaultButton) bitmapId = kForwardBitmap;
    CHighlightBtnShell* button = CreateStandardButton(1, bitmapId, 2);
    if (button) button->SetState(BUTTONSTATE_DOWN);
    return button;
}

CHighlightBtnShell* CFwdBkScreenAnim::CreateBackButton(unsigned short bitmapId) {
    if (bitmapId == kDefaultButton) bitmapId = kBackBitmap;
    return CreateStandardButton(2, bitmapId, 3);
}

ShowAnimate* CFwdBkScreenAnim::MakeBackdrop(int bitmapId, int x, int y) {
    auto* frame = new SurfaceFrame(static_cast<unsigned short>(bitmapId), CPoint(x, y), 1.0f, GetBmpInstance(), nullptr);
    auto* anim = new ShowAnimate(frame, 11, 1, 0);
    anim->AutoDelete(false);
    AddAnimation(anim);
    return anim;
}

void CFwdBkScreenAnim::LoadStandardBackground() {
    const DWORD started = GetAccurateTickCount();
    static const struct {
        int bitmap, x, y;
    } kTilePlaces[kTiles] = {{1060, 0, 0}, {1061, 512, 0}, {1062, 768, 0},
                             {1063, 0, 512}, {1064, 512, 512}, {1065, 768, 512}};
    for (int i = 0; i < kTiles; ++i) {
        delete tiles[i];
        tiles[i] = MakeBackdrop(kTilePlaces[i].bitmap, kTilePlaces[i].x, kTilePlaces[i].y);
    }
    for (int i = 0; i < kStrips; ++i) {
        delete forwardStrips[i];
        delete backStrips[i];
        forwardStrips[i] = MakeBackdrop(forwardStripBitmap + i, 256 * i, -9);
        backStrips[i] = MakeBackdrop(backStripBitmap + i, 256 * i, -9);
        forwardPositions[i] = backPositions[i] = 256.0 * i;
    }
    static const int kTitleX[kTitleBands] = {0, 512, 768};
    for (int i = 0; i < kTitleBands; ++i) {
        delete titleBands[i];
        titleBands[i] = MakeBackdrop(titleBitmap + i, kTitleX[i], 0);
    }
    delete titleText;
    delete titleInfo;
    titleInfo = new TextInfo(static_cast<UINT>(titleTextId), CRect(292, 115, 790, 135), 10, DT_RIGHT, 0xFFFFFF,
                             TextInfo::kNoColor);
    titleInfo->SetTextColorOn(0xFFFFFF, TextInfo::kNoColor);
    titleInfo->SetFont(10, "Arial", false, true, -1);
    titleText = new AnimatedText(titleInfo);
    titleText->AutoDelete(false);
    AddAnimation(titleText);
    TypedDebugStrings::GetInstance()->Log(0, "Loading standard background graphics took: %d\n",
                                          static_cast<int>(GetAccurateTickCount() - started));
}

void CFwdBkScreenAnim::AnimateBackground() {
    // On a software display the strips stay put.
    CDisplay* display = GetDisplay();
    if (!display || !display->IsHardware()) return;
    StepStrips();
}

bool CFwdBkScreenAnim::StepStrips() {
    if (clock.LastStamp(0) < kStepInterval) return false;
    clock.Stamp(0);
    for (int i = 0; i < kStrips; ++i) {
        if (forwardPositions[i] < 1024.0) forwardPositions[i] += 0.25;
        else forwardPositions[i] = -256.0;
        if (forwardStrips[i]) forwardStrips[i]->MoveAnim(static_cast<int>(forwardPositions[i]), 8, 0);
    }
    for (int i = 0; i < kStrips; ++i) {
        if (backPositions[i] <= -256.0) backPositions[i] = 1024.0;
        else backPositions[i] -= 0.5;
        if (backStrips[i]) backStrips[i]->MoveAnim(static_cast<int>(backPositions[i]), 79, 0);
    }
    return true;
}

bool CFwdBkScreenAnim::Update() {
    AnimateBackground();
    return CDialogScreen::Update();
}

bool CFwdBkScreenAnim::OnBack() {
    PostState(-1);
    return true;
}

bool CFwdBkScreenAnim::OnCancel() {
    SetResult(kMainMenuResult);
    PostState(-1);
    return true;
}
