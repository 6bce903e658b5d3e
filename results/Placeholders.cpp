#include "results/Placeholders.h"

#include "engine/AnimatedText.h"
#include "engine/TextInfo.h"
#include "shell/DialogScreen.h"

StatisticsPlaceholderTab::StatisticsPlaceholderTab(CDialogScreen* book, const RECT& bounds, unsigned titleTextId)
    : TabShell(book, bounds),
      info(std::make_unique<TextInfo>(static_cast<UINT>(titleTextId), CRect(112, 300, 688, 330), 20,
                                      DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xFFFFFF, 0x202020)) {
    info->SetFont(20, "Arial", false, true, -1);
    text = new AnimatedText(info.get());
    text->AutoDelete(false);
    text->SetSortOrder(static_cast<SortOrder>(13));
    text->Hide();
}

StatisticsPlaceholderTab::~StatisticsPlaceholderTab() {
    if (ownerScreen) ownerScreen->DropAnimation(text);
    delete text;
}

bool StatisticsPlaceholderTab::Activate() {
    if (!TabShell::Activate()) return false;
    ShowAnimation(text);
    return true;
}

bool StatisticsPlaceholderTab::Deactivate() {
    if (!TabShell::Deactivate()) return false;
    HideAnimation(text);
    return true;
}
