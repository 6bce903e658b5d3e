#include "results/SideBetDisplay.h"

#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/AnimatedText.h"
#include "engine/ButtonInfo.h"
#include "engine/Display.h"
#include "engine/GameCommand.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/ImageRes.h"
#include "engine/ListBoxInfo.h"
#include "engine/Player.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "results/ResultsLayout.h"
#include "results/ScoreText.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"

namespace {

constexpr unsigned short kBackgroundBitmap = 13210;
constexpr unsigned short kButtonLit = 12582;
constexpr unsigned short kButtonUp = 12581;
constexpr unsigned short kTrackBitmap = 12131;
constexpr int kSortOrder = 12;
constexpr unsigned kTextTitle = 25460;
constexpr unsigned kTextBalances = 30022;
constexpr unsigned kTextBetsWon = 30023;
constexpr unsigned kTextBalanceLine = 30024;
constexpr unsigned kTextFirstBet = 30001;
constexpr int kBetKinds = 13;

}  // namespace

SideBetDisplayShell::SideBetDisplayShell(CGolfShell* owner)
    : CGameScreen(owner, RECT{0, 0, static_cast<LONG>(results::ScreenWidth()),
                              static_cast<LONG>(results::ScreenWidth() * 0.75f)}) {
    scale = results::ScreenWidth() / 1024.0f;
    while (ShowCursor(FALSE) >= 0) {
    }
}

SideBetDisplayShell::~SideBetDisplayShell() {
    if (background) {
        RemoveAnimation(background);
        delete background;
    }
    if (title) {
        RemoveAnimation(title);
        delete title;
    }
}

CRect SideBetDisplayShell::Scaled(int l, int t, int r, int b) const {
    return CRect(static_cast<LONG>(l * scale), static_cast<LONG>(t * scale), static_cast<LONG>(r * scale),
                 static_cast<LONG>(b * scale));
}

std::vector<CString> SideBetDisplayShell::BuildLines(bool dialogForm) {
    std::vector<CString> lines;
    CGameSettings* settings = CSystemCommand().GetGameSettings();
    CGameCommand game;
    const int golfers = game.GetNumPlayers();
    if (!settings || !settings->SideBets() || golfers <= 1) return lines;
    lines.push_back(FormatText("%s", {GetString(kTextBalances)}));
    for (int i = 0; i < golfers; ++i) {
        CPlayer* p = game.GetPlayer(i);
        if (!p) continue;
        CString amount = results::PrintSideBetAmount(p->GetWinnings());
        lines.push_back(FormatString(kTextBalanceLine, {p->GetName(), amount}));
    }
    lines.push_back(CString(dialogForm ? " " : ""));
    bool heading = false;
    for (int i = 0; i < golfers; ++i) {
        CPlayer* p = game.GetPlayer(i);
        if (!p) continue;
        for (int k = 0; k < kBetKinds; ++k) {
            int a = game.PlayerWinBetAmount(i, static_cast<BET_TYPES>(k));
            if (a == 0) continue;
            if (!heading) {
                lines.push_back(FormatText("%s", {GetString(kTextBetsWon)}));
                heading = true;
            }
            lines.push_back(results::PrintSideBet(p->GetName(), GetString(kTextFirstBet + static_cast<unsigned>(k)), a));
        }
    }
    return lines;
}

void SideBetDisplayShell::Start() {
    platform::ReportScriptMark("screen Side Bets");
    ShowStandard(true, 0);
    background = new ShowAnimate(new SurfaceFrame(kBackgroundBitmap, Scaled(300, 150, 700, 586).TopLeft(), scale,
                                                  GetBmpInstance(), nullptr),
                                 static_cast<SortOrder>(kSortOrder), 1, 0);
    RestartAnimation(background, 0);

    // Every part inside the panel's right edge (700): the close button from
    // 636 stuck out by 11, the title to 730 and the list to 704.
    CRect buttonRect = Scaled(614, 537, 614 + 75, 537 + 19);
    labelInfo = std::make_unique<TextInfo>(GetString(kClose), buttonRect, static_cast<int>(12 * scale),
                                           DT_CENTER | DT_VCENTER | DT_SINGLELINE, RGB(160, 0, 0), TextInfo::kNoColor);
    labelInfo->SetTextColorOn(RGB(160, 0, 0), TextInfo::kNoColor);
    labelInfo->SetTextColorOff(RGB(0, 51, 151), TextInfo::kNoColor);
    buttonInfo = std::make_unique<ButtonInfo>(GetBmpInstance(), kClose, buttonRect.TopLeft(),
                                              CRect(0, 0, buttonRect.Width(), buttonRect.Height()), kButtonLit,
                                              kButtonUp, 0, BUTTONSTATE_UP);
    closeButton = new CPushButtonShell(this, buttonInfo.get(), nullptr, labelInfo.get(), false, scale);
    closeButton->SetSortOrder(static_cast<SortOrder>(kSortOrder));
    AddButton(closeButton);

    titleInfo = std::make_unique<TextInfo>(GetString(kTextTitle), Scaled(338, 159, 696, 180),
                                           static_cast<int>(18 * scale), DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                                           RGB(0, 0, 0), TextInfo::kNoColor);
    titleInfo->SetFont(static_cast<int>(18 * scale), "Arial", false, false, 0);
    title = new AnimatedText(titleInfo.get());
    title->SetSortOrder(static_cast<SortOrder>(kSortOrder));
    RestartAnimation(title, 0);

    listInfo = std::make_unique<ListBoxInfo>("", Scaled(326, 305, 696, 526), static_cast<int>(14 * scale), 0,
                                             RGB(160, 0, 0), TextInfo::kNoColor);
    listInfo->SetTextColorOn(RGB(160, 0, 0), TextInfo::kNoColor);
    listInfo->SetTextColorOff(RGB(0, 0, 0), TextInfo::kNoColor);
    listInfo->AddTabStop(static_cast<UINT>(15 * scale));
    listInfo->SetLineOffset(static_cast<int>(22 * scale));
    list = new CListBoxShell(this, listInfo.get(), kListSelect, kTrackBitmap, nullptr, scale);
    list->SetSortOrder(kSortOrder);
    AddControl(list);
    FillList();
}

void SideBetDisplayShell::FillList() {
    if (!list) return;
    for (const CString& line : BuildLines(true)) list->AddString(line);
    list->UpdateScrollBar();
}

bool SideBetDisplayShell::Update() {
    if (GetState() == kClose) OnBack();
    return CDialogScreen::Update();
}

bool SideBetDisplayShell::OnKey(const KeyInput* input) {
    if (input->message == WM_KEYDOWN) {
        int line = list ? list->GetSelection(0) : -1;
        switch (input->key) {
            case VK_TAB:
                PostState(kClose);
                return true;
            case VK_LEFT:
            case VK_UP:
                if (list) list->SetSelection(line <= 0 ? 0 : line - 1, true);
                return true;
            case VK_RIGHT:
            case VK_DOWN:
                if (list) list->SetSelection(line < 0 ? 0 : line + 1, true);
                return true;
            default:
                break;
        }
    }
    return CDialogScreen::OnKey(input);
}
