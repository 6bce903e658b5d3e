#include "setup/AdvancedTabs.h"

#include "engine/AnimatedText.h"
#include "engine/TextInfo.h"
#include "shell/DialogScreen.h"

PlaceholderRulesPage::PlaceholderRulesPage(CGolfShell* owner, CGameSettings* s, const RECT& bounds, const char* w)
    : TabShell(dynamic_cast<CDialogScreen*>(owner), bounds), settings(s), what(w) {}

PlaceholderRulesPage::~PlaceholderRulesPage() {
    delete text;
    delete info;
}

void PlaceholderRulesPage::Start() {
    TabShell::Start();
    info = new TextInfo(what, CRect(376, 260, 690, 290), 14, DT_LEFT | DT_SINGLELINE, 0xFFFFFF, 0x202020);
    info->SetFont(14, "Arial", false, false, -1);
    text = new AnimatedText(info);
    text->AutoDelete(false);
    text->Hide();
}

bool PlaceholderRulesPage::Activate() {
    if (!TabShell::Activate()) return false;
    ShowAnimation(text);
    return true;
}

bool PlaceholderRulesPage::Deactivate() {
    if (!TabShell::Deactivate()) return false;
    HideAnimation(text);
    return true;
}
