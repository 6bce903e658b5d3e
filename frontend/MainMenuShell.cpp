#include "frontend/MainMenuShell.h"

#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/ButtonInfo.h"
#include "engine/GolfCommand.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "platform/framebuffer.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"

namespace {

constexpr unsigned short kBackgroundBitmap = 1002;
constexpr unsigned short kButtonUpBitmap = 11145;
constexpr unsigned short kButtonDownBitmap = 11146;
constexpr int kButtonWidth = 240;
constexpr int kButtonHeight = 40;
constexpr int kSortOrder = 12;
constexpr int kFirstButtonTop = 170;
constexpr int kButtonStep = 48;

}  // namespace

CMainMenuShell::CMainMenuShell(CAppShell* app) : CAnimatedDisplayShell(*app->GetRect(), 0), owner(app) {}

CMainMenuShell::~CMainMenuShell() {
    if (title) {
        RemoveAnimation(title);
        delete title;
    }
    delete titleInfo;
}

void CMainMenuShell::Start() {
    // The display mode may have changed since construction (back from a
    // game): lay out over the application shell as it is now.
    if (owner) {
        const RECT* now = owner->GetRect();
        POINT topLeft{now->left, now->top};
        SIZE size{now->right - now->left, now->bottom - now->top};
        Move(&topLeft, &size);
    }
    CAnimatedDisplayShell::Start();
    SetBackground(kBackgroundBitmap, 0, nullptr);
    int width = bounds.right - bounds.left;
    titleInfo = new TextInfo(GetString(129), CRect(0, 90, width, 150), 44, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                             0xFFFFFF, 0x202020);
    title = new AnimatedText(titleInfo);
    title->SetSortOrder(static_cast<SortOrder>(kSortOrder));
    RestartAnimation(title, 0);
    static const struct {
        int code;
        const char* label;
    } kEntries[] = {{kCareer, "Career"},   {kGameSetup, "Game Setup"}, {kOnlinePlay, "Online Play"},
                    {kRecordBook, "Record Book"}, {kOptions, "Options"}, {kSignIn, "Sign In"},
                    {kPromotions, "Promotions"}, {kQuit, "Quit"}};
    int y = kFirstButtonTop;
    for (const auto& entry : kEntries) {
        AddButton(entry.code, entry.label, y);
        y += kButtonStep;
    }
}

void CMainMenuShell::AddButton(int code, const char* text, int y) {
    int x = ((bounds.right - bounds.left) - kButtonWidth) / 2;
    CRect r(x, y, x + kButtonWidth, y + kButtonHeight);
    auto label = std::make_unique<TextInfo>(text, r, 20, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF,
                                            TextInfo::kNoColor);
    auto info = std::make_unique<ButtonInfo>(GetBmpInstance(), code, r.TopLeft(),
                                             CRect(0, 0, kButtonWidth, kButtonHeight), kButtonDownBitmap,
                                             kButtonUpBitmap, 0, BUTTONSTATE_UP);
    auto* button = new CPushButtonShell(this, info.get(), nullptr, label.get(), false, 1.0f);
    button->SetSortOrder(static_cast<SortOrder>(kSortOrder));
    AttachControl(button, true);
    labels.push_back(std::move(label));
    infos.push_back(std::move(info));
    buttons.push_back(button);
}

CButtonShell* CMainMenuShell::GetButton(int code) const {
    for (CButtonShell* b : buttons) {
        if (static_cast<int>(b->GetId()) == code) return b;
    }
    return nullptr;
}

bool CMainMenuShell::Update() {
    // The button that chose is still in its call: end without deleting the
    // controls now; the application shell removes the screen next frame.
    int state = GetState();
    if (state == kQuit) {
        if (CErrorCommand().ReallyQuit(false, false, false)) {
            SetResult(APPSHELL_QUIT);
            PostState(-1);
        }
    } else if (state > kQuit && GetButton(state)) {
        SetResult(state);
        PostState(-1);
    }
    return CAnimatedDisplayShell::Update();
}
