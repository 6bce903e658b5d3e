// The lobby's chat: received lines (private ones in red), the edit line that
// Enter sends (Ctrl+Enter as a moderator command) and the recipient list.
#include <algorithm>
#include <cstring>

#include "controls/ComboBox.h"
#include "controls/TextControls.h"
#include "engine/DebugLog.h"
#include "engine/NetworkPacket.h"
#include "engine/TextRes.h"
#include "online/LobbyShell.h"
#include "platform/platform.h"
#include "platform/cursor.h"
#include "platform/registry.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"

namespace lobby {

std::string CutChatLine(const std::string& text) { return text.substr(0, kChatMaxChars); }

void SplitModeratorLine(const std::string& line, const std::string& selectedPlayer, std::string* command,
                        std::string* argument) {
    size_t blank = line.find(' ');
    if (blank == std::string::npos) {
        *command = line;
        *argument = selectedPlayer.substr(0, kPlayerNameBytes - 1);
        return;
    }
    *command = line.substr(0, blank);
    *argument = line.substr(blank + 1, kModeratorArgMax);
}

std::string RecipientEntry(const std::string& name, std::string* fullName) {
    std::string full = name.substr(0, name.find('\t'));
    if (fullName) *fullName = full;
    if (full.size() <= static_cast<size_t>(kRecipientShownMax)) return full;
    return full.substr(0, kRecipientShownMax) + "...";
}

}  // namespace lobby

// ---- chat list ----

ChatTextInfo::ChatTextInfo(CRect rect) : ListBoxInfo("", rect, 12, 0x8000, 0, TextInfo::kNoColor) {
    SetFont(12, "Arial", false, false, -1);
    SetLineOffset(14);
    SetTextColorOn(160, 10637867);
}

void ChatTextInfo::DrawLine(char* line, CRect where) {
    bool isPrivate = drawLine >= 0 && static_cast<size_t>(drawLine) < privateFlags.size() &&
                     privateFlags[static_cast<size_t>(drawLine)] != 0;
    if (!isPrivate) {
        ListBoxInfo::DrawLine(line, where);
        return;
    }
    DWORD keptColor = color, keptText = textColor;
    color = textColor = kPrivateColor;
    ListBoxInfo::DrawLine(line, where);
    color = keptColor;
    textColor = keptText;
}

const char* ChatTextInfo::GetSelectedText(CString& out, unsigned index) {
    ListBoxInfo::GetSelectedText(out, index);
    std::string line = out.c_str();
    size_t mark = line.find(":  ");
    if (mark == std::string::npos) return out;
    std::string message = line.substr(mark + 3);
    message.erase(0, message.find_first_not_of(' ') == std::string::npos ? message.size()
                                                                          : message.find_first_not_of(' '));
    out = message.c_str();
    return out;
}

CChatListShell::CChatListShell(CAnimatedDisplayShell* owner, ChatTextInfo* info, unsigned short trackBitmap)
    : CListBoxShell(owner, info, CLobbyShell::kChatListCode, trackBitmap, nullptr, 1.0f), chat(info) {}

void CChatListShell::AddLine(const char* text, bool isPrivate) {
    // One line whatever the text holds.
    std::string line = lobby::CleanNetworkText(text, text ? std::strlen(text) : 0, 1024);
    int before = chat->LineCount();
    bool follow = GetTopLine() + kLinesInView >= before;
    chat->privateFlags.push_back(isPrivate ? 1 : 0);
    AnimatedList::AddString(line.c_str());
    platform::ReportScriptMark("lobby chat " + line);
    RemoveOldest(chat->LineCount() - kMaxLines);
    if (follow) {
        TopLine(std::max(0, chat->LineCount() - kLinesInView));
        UpdateScrollBar();
    }
}

void CChatListShell::RemoveOldest(int count) {
    if (count < 1) return;
    count = std::min(count, chat->LineCount());
    int top = GetTopLine();
    std::string text;
    for (int i = count; i < chat->LineCount(); ++i) {
        if (i > count) text += '\n';
        text += chat->Line(i).c_str();
    }
    size_t drop = std::min(static_cast<size_t>(count), chat->privateFlags.size());
    chat->privateFlags.erase(chat->privateFlags.begin(), chat->privateFlags.begin() + static_cast<long>(drop));
    SetText(text.c_str());
    TopLine(std::max(0, top - count));
    UpdateScrollBar();
}

void CChatListShell::Clear() {
    SetText("");
    chat->privateFlags.clear();
    UpdateScrollBar();
}

// ---- lobby side ----

bool CLobbyShell::IsControlDown() { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

bool CLobbyShell::OnKey(const KeyInput* input) {
    if (!input) return false;
    if (input->key == VK_RETURN) {
        if (input->message == WM_KEYDOWN) return true;
        if (input->message == WM_KEYUP) return SendTypedLine();
        // The Enter character is never typed into the line.
        if (input->message == WM_CHAR) return true;
    }
    if (CDialogScreen::OnKey(input)) return true;
    if (chatEdit && chatEdit->IsShown()) {
        chatEdit->SetEditMode(true);
        chatEdit->OnKey(input);
    }
    return true;
}

bool CLobbyShell::SendTypedLine() {
    if (!chatEdit) return false;
    CString typed;
    chatEdit->GetText(typed);
    if (typed.IsEmpty()) return false;
    std::string line = lobby::CutChatLine(typed.c_str());
    if (IsControlDown()) {
        std::string command, argument;
        lobby::SplitModeratorLine(line, FirstSelectedPlayer(), &command, &argument);
        transport->ModeratorCommand(command.c_str(), argument.c_str());
    } else {
        for (int id : std::vector<int>(recipients)) transport->SendChat(id, line.c_str());
    }
    chatEdit->SetEditMode(true);
    chatEdit->SetText("");
    return true;
}

void CLobbyShell::UpdateRecipients() {
    recipients.clear();
    // By the entry's place, never its text: a player may be named as the
    // everyone entry. The first entry is everyone, the second the chosen player.
    int selected = recipientList ? recipientList->GetSelection(0) : -1;
    if (selected == 1 && !privateRecipientName.empty())
        recipients.push_back(transport->GetClientId(privateRecipientName.c_str()));
    else
        recipients.push_back(-1);
}

void CLobbyShell::SetPrivateRecipient(const char* name) {
    std::string shown = lobby::RecipientEntry(name ? name : "", &privateRecipientName);
    if (recipientList) {
        int selected = recipientList->GetSelection(0);
        std::string entries = std::string(GetString(2873).c_str()) + "\n" + shown;
        recipientList->SetText(entries.c_str());
        if (selected >= 0) recipientList->SetSelection(std::min(selected, 1), false);
    }
    UpdateRecipients();
}

void CLobbyShell::ResetRecipients() {
    if (recipientList) {
        recipientList->SetText(GetString(2873));
        recipientList->SetSelection(0, false);
    }
    UpdateRecipients();
}

bool CLobbyShell::OnChatLine(const MessageInput* input) {
    int32_t kind = 0;
    std::string text;
    if (!lobby::ReadLobbyPacket(reinterpret_cast<const PacketCore*>(input->lParam), &kind, nullptr, &text, 255)) {
        TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK, "lobby: chat line refused: no packet or too short");
        return true;
    }
    if (chatList) chatList->AddLine(text.c_str(), kind == 1);
    return true;
}
