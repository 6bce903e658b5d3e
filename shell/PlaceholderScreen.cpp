#include "shell/PlaceholderScreen.h"

#include "controls/Buttons.h"
#include "engine/AnimatedText.h"
#include "engine/ButtonInfo.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"

namespace {

constexpr unsigned short kBackgroundBitmap = 1002;
constexpr unsigned short kButtonUpBitmap = 11145;
constexpr unsigned short kButtonDownBitmap = 11146;
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 40;
constexpr int kSortOrder = 12;
constexpr int kDetailLine = 20;

RECT ScreenRect() {
    if (CAppShell* app = CShellManager().GetAppShell()) {
        const RECT* r = app->GetRect();
        if (r->right > r->left && r->bottom > r->top) return RECT{0, 0, r->right - r->left, r->bottom - r->top};
    }
    return RECT{0, 0, 800, 600};
}

}  // namespace

PlaceholderScreen::PlaceholderScreen(const char* screenName, int resultCode, int autoClose)
    : CAnimatedDisplayShell(ScreenRect(), 0), name(screenName ? screenName : ""), code(resultCode),
      autoCloseMs(autoClose) {}

PlaceholderScreen::~PlaceholderScreen() {
    for (AnimatedText* text : {title, note}) {
        if (text) {
            RemoveAnimation(text);
            delete text;
        }
    }
    for (AnimatedText* text : detailTexts) {
        RemoveAnimation(text);
        delete text;
    }
}

void PlaceholderScreen::Start() {
    CAnimatedDisplayShell::Start();
    platform::ReportScriptMark("screen " + name);
    startTime = timeGetTime();
    SetBackground(kBackgroundBitmap, 0, nullptr);
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    titleInfo = std::make_unique<TextInfo>(name.c_str(), CRect(0, height / 2 - 120, width, height / 2 - 60), 40,
                                           DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF, 0x202020);
    noteInfo = std::make_unique<TextInfo>("not available yet", CRect(0, height / 2 - 50, width, height / 2 - 20), 22,
                                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xE0E0E0, 0x202020);
    title = new AnimatedText(titleInfo.get());
    note = new AnimatedText(noteInfo.get());
    for (AnimatedText* text : {title, note}) {
        text->SetSortOrder(static_cast<SortOrder>(kSortOrder));
        RestartAnimation(text, 0);
    }
    int x = (width - kButtonWidth) / 2;
    CRect r(x, height / 2 + 40, x + kButtonWidth, height / 2 + 40 + kButtonHeight);
    labelInfo = std::make_unique<TextInfo>("Continue", r, 20, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF,
                                           TextInfo::kNoColor);
    buttonInfo = std::make_unique<ButtonInfo>(GetBmpInstance(), kContinue, r.TopLeft(),
                                              CRect(0, 0, kButtonWidth, kButtonHeight), kButtonDownBitmap,
                                              kButtonUpBitmap, 0, BUTTONSTATE_UP);
    button = new CPushButtonShell(this, buttonInfo.get(), nullptr, labelInfo.get(), false, 1.0f);
    button->SetSortOrder(static_cast<SortOrder>(kSortOrder));
    AttachControl(button, true);
    // Detail lines under the button, as many as fit.
    int y = r.bottom + 20;
    for (const std::string& line : detail) {
        if (y + kDetailLine > height) break;
        detailInfos.push_back(std::make_unique<TextInfo>(line.c_str(), CRect(0, y, width, y + kDetailLine), 16,
                                                         DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xE0E0E0, 0x202020));
        auto* text = new AnimatedText(detailInfos.back().get());
        text->SetSortOrder(static_cast<SortOrder>(kSortOrder));
        RestartAnimation(text, 0);
        detailTexts.push_back(text);
        y += kDetailLine;
    }
}

void PlaceholderScreen::Finish() {
    if (finished) return;
    finished = true;
    // Possibly inside the button's own call: end by the queue, never End() here.
    SetResult(code);
    PostState(-1);
}

bool PlaceholderScreen::Update() {
    if (GetState() == kContinue) Finish();
    if (autoCloseMs >= 0 && timeGetTime() - startTime >= static_cast<DWORD>(autoCloseMs)) Finish();
    return CAnimatedDisplayShell::Update();
}

bool PlaceholderScreen::OnKey(const KeyInput* input) {
    if (input->message == WM_KEYDOWN && (input->key == VK_RETURN || input->key == VK_ESCAPE)) {
        Finish();
        return true;
    }
    return CAnimatedDisplayShell::OnKey(input);
}

bool PlaceholderScreen::OnMouse(const MouseInput* input) {
    bool taken = CAnimatedDisplayShell::OnMouse(input);
    if (input->message == WM_LBUTTONUP && !finished) {
        Finish();
        return true;
    }
    return taken;
}
