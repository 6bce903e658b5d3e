#include "setup/SeasonSettingsTab.h"

#include "engine/AnimatedText.h"
#include "engine/TextInfo.h"
#include "setup/GameSetupShell.h"

CSeasonSettingsTab::CSeasonSettingsTab(GameSetupShell* owner, const RECT& bounds)
    : TabShell(owner, bounds), setup(owner) {}

CSeasonSettingsTab::~CSeasonSettingsTab() {
    delete text;
    delete info;
}

void CSeasonSettingsTab::Start() {
    TabShell::Start();
    info = new TextInfo("Seasons: not available yet", CRect(376, 260, 690, 290), 14, DT_LEFT | DT_SINGLELINE,
                        0xFFFFFF, 0x202020);
    info->SetFont(14, "Arial", false, false, -1);
    text = new AnimatedText(info);
    text->AutoDelete(false);
    text->Hide();
}

bool CSeasonSettingsTab::Activate() {
    if (!TabShell::Activate()) return false;
    ShowAnimation(text);
    return true;
}

bool CSeasonSettingsTab::Deactivate() {
    if (!TabShell::Deactivate()) return false;
    HideAnimation(text);
    return true;
}
