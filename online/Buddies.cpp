#include "online/Buddies.h"

#include <algorithm>

#include "controls/Buttons.h"
#include "controls/ListBox.h"
#include "engine/ButtonInfo.h"
#include "engine/DebugLog.h"
#include "engine/NetworkCommand.h"
#include "online/OnlineParts.h"
#include "platform/registry.h"
#include "setup/TabWidgets.h"

namespace buddies {

bool IsValidName(const std::string& name) {
    if (name.empty() || name.size() >= kNameBytes) return false;
    if (name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 32 || u == 127 || c == '\\' || c == '/';
    });
}

bool Add(const std::string& name) {
    if (!IsValidName(name)) {
        TypedDebugStrings::GetInstance()->Log(0, "buddy name refused\n");
        return false;
    }
    HKEY contacts = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, onlineui::kContactsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &contacts,
                        &disposition) != ERROR_SUCCESS)
        return false;
    HKEY buddy = nullptr;
    bool ok = RegCreateKeyExA(contacts, name.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &buddy, &disposition) ==
              ERROR_SUCCESS;
    if (ok) RegCloseKey(buddy);
    RegCloseKey(contacts);
    return ok;
}

std::vector<std::string> List() {
    std::vector<std::string> names;
    HKEY contacts = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, onlineui::kContactsKey, 0, KEY_READ, &contacts) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
        char buffer[kNameBytes] = {};
        DWORD length = sizeof buffer;
        LONG r = RegEnumKeyExA(contacts, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_MORE_DATA) continue;  // a name too long for a buddy
        if (r != ERROR_SUCCESS) break;
        std::string name(buffer, std::min<size_t>(length, sizeof buffer - 1));
        if (IsValidName(name)) names.push_back(name);
    }
    RegCloseKey(contacts);
    return names;
}

bool Remove(const std::string& name) {
    std::vector<std::string> names = List();
    if (!IsValidName(name) || std::find(names.begin(), names.end(), name) == names.end()) return false;
    HKEY contacts = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, onlineui::kContactsKey, 0, KEY_WRITE, &contacts) != ERROR_SUCCESS)
        return false;
    bool ok = RegDeleteKeyA(contacts, name.c_str()) == ERROR_SUCCESS;
    RegCloseKey(contacts);
    return ok;
}

}  // namespace buddies

void BuddiesShell::Start() {
    Show(1017, true);
    BuildControls(2870, BUDDIES_GOTO, BUDDIES_GOTO, true);
    const UINT centre = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    CRect r(345, 400, 465, 428);
    removeButton = new CPushButtonShell(
        this, ButtonRecord(BUDDIES_REMOVE, r, 2757, 2756), nullptr,
        Own(setupui::Text(static_cast<UINT>(BUDDIES_REMOVE), r, 14, centre, setupui::kWhite)), false, 1.0f);
    AddButton(removeButton);
    removeButton->DisableWithState(BUTTONSTATE_UP);
    PlayAnimations();
    Refresh();
}

void BuddiesShell::Refresh() {
    rows.clear();
    if (list) list->SetText("");
    buddyNames = buddies::List();
    for (const std::string& name : buddyNames) NetworkCommand().SearchUser(name.c_str());
}

void BuddiesShell::RemoveSelected() {
    if (!list || list->GetSelection(0) < 0) return;
    CString selected;
    list->GetSelectedText(selected, 0);
    std::string row(static_cast<const char*>(selected));
    std::string name = row.substr(0, row.find('\t'));
    // Only a name the last refresh read from Contacts names a subkey.
    if (std::find(buddyNames.begin(), buddyNames.end(), name) != buddyNames.end()) buddies::Remove(name);
    Refresh();
}

bool BuddiesShell::OnSearchResult(const MessageInput* input) {
    SearchResultsShell::OnSearchResult(input);
    if (!rows.empty() && removeButton) removeButton->EnableWithState(BUTTONSTATE_UP);
    return true;
}

bool BuddiesShell::Update() {
    switch (GetState()) {
        case BUDDIES_GOTO:
            if (!GoToSelectedRoom()) return true;
            break;
        case BUDDIES_REMOVE:
            RemoveSelected();
            break;
        case SEARCH_CLOSE:
            OnOK();
            break;
        default:
            break;
    }
    return SearchResultsShell::Update();
}
