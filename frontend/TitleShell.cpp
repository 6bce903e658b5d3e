#include "frontend/TitleShell.h"

#include "engine/AnimatedText.h"
#include "engine/BaseUtil.h"
#include "engine/TextInfo.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "shell/AppStates.h"

TitleShell::TitleShell(CGolfShell* owner) : CDialogScreen(owner, RECT{0, 0, 800, 600}) {}

TitleShell::~TitleShell() {
    if (versionText) {
        RemoveAnimation(versionText);
        delete versionText;
    }
}

std::string TitleShell::ReadVersion() {
    const std::string file = std::string(GetInstallDir()) + kVersionFile;
    char buffer[kVersionSize] = {};
    GetPrivateProfileStringA("VO2003", "Version", kDefaultVersion, buffer, sizeof buffer, file.c_str());
    buffer[kVersionSize - 1] = '\0';
    return buffer;
}

void TitleShell::Start() {
    platform::ReportScriptMark("screen Title");
    Show(kBackground, true);
    startTime = GetAccurateTickCount();
    PostState(kWaiting);
    POINT pt{150, 180};
    PointToScreen(&pt);
    SetCursorPos(pt.x, pt.y);

    const std::string version = ReadVersion();
    versionInfo = std::make_unique<TextInfo>(version.c_str(), CRect(0, 0, 100, 20), 12,
                                             DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF, TextInfo::kNoColor);
    versionInfo->SetTextColorOn(RGB(0, 36, 78), TextInfo::kNoColor);
    versionInfo->SetFont(12, "Arial", false, false, -1);
    versionText = new AnimatedText(versionInfo.get());
    versionText->MoveAnim(690, 560, 0);
    versionText->AutoDelete(false);
    StartAnimation(versionText);
}

bool TitleShell::Update() {
    if (GetState() == kWaiting) {
        if (GetAccurateTickCount() - startTime <= kShowMs) {
            PostState(kWaiting);
        } else {
            SetResult(APPSHELL_DEMO_ROUND);
            OnOK();
        }
    }
    return CDialogScreen::Update();
}
