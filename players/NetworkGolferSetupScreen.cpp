#include "players/NetworkGolferSetupScreen.h"

#include <cstring>
#include <string>

#include "controls/Buttons.h"
#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/NetworkPacket.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TextRes.h"
#include "platform/cursor.h"
#include "players/GolferNames.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "engine/ShellInput.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {

constexpr int kPlayerListMessage = 3;
constexpr int kPlayerLeftMessage = 53;
constexpr UINT kTextCourseMissing = 27475;
constexpr UINT kCaptionCourseMissing = 27459;
constexpr UINT kTextNobodyJoined = 27494;
constexpr UINT kCaptionNetwork = 27402;
constexpr UINT kTextLeaveGame = 27403;
constexpr UINT kTextPlayerLeft = 27430;
constexpr UINT kTextSomePlayer = 27436;
constexpr UINT kTextGoOnWithout = 27437;
constexpr int kYesNo = 4;
constexpr int kYes = 6;

}  // namespace

NetworkGolferSetupScreen::NetworkGolferSetupScreen() : CWhosPlayingShell(CShellManager().GetAppShell()) {}

bool NetworkGolferSetupScreen::HasCourse() {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    CourseInfoC* info = gs ? gs->GetCourseInfo() : nullptr;
    return info && CErrorCommand().IsCourseInfoValid(info, (std::string(kProductKey) + "\\Courses").c_str(), "Filename");
}

void NetworkGolferSetupScreen::Start() {
    CWhosPlayingShell::Start();
    if (!IsHostMachine() && !HasCourse()) {
        CErrorCommand().Show(kTextCourseMissing, kCaptionCourseMissing, 0);
        network.LeaveGame();
        SetResult(APPSHELL_AFTER_GAME);
        PostState(-1);
        return;
    }
    hostId = network.GetHostId();
}

CHighlightBtnShell* NetworkGolferSetupScreen::CreateForwardButton(unsigned short bitmapId) {
    if (IsHostMachine()) {
        CHighlightBtnShell* button = CreateStandardButton(3, 1258, 2);
        if (button) button->SetState(BUTTONSTATE_DOWN);
        return button;
    }
    return CWhosPlayingShell::CreateForwardButton(bitmapId);
}

bool NetworkGolferSetupScreen::OnMessage(const MessageInput* input) {
    if (input) {
        switch (input->message) {
            case kPlayerListMessage: OnPlayerList(input); break;
            case SHELLMSG_PLAYER_LEAVING: OnPlayerLeaving(input); break;
            case kPlayerLeftMessage: OnPlayerLeft(input); break;
            case SHELLMSG_PLAYER_LIST_CHANGED: OnGameClosed(input); break;
            default: break;
        }
    }
    return CDialogScreen::OnMessage(input);
}

bool NetworkGolferSetupScreen::OnPlayerList(const MessageInput*) {
    RefreshGameList();
    return true;
}

bool NetworkGolferSetupScreen::OnGameClosed(const MessageInput*) {
    shownGolfer = nullptr;
    leaveWithoutAsking = true;
    PostState(DLGCMD_BACK);
    return true;
}

namespace {

// The client id a leaving message's packet begins with; false when it holds none.
bool LeavingClient(const MessageInput* input, int32_t* id) {
    auto* packet = input ? reinterpret_cast<NetworkPacket*>(input->lParam) : nullptr;
    if (!packet || !packet->GetHeader() || packet->GetDataCapacity() < 4 || packet->GetHeader()->GetDataSize() < 4 ||
        !packet->GetData())
        return false;
    std::memcpy(id, packet->GetData(), sizeof *id);
    return true;
}

}  // namespace

void NetworkGolferSetupScreen::DropGolfersOf(int client) {
    bool dropped = false;
    for (int i = gamePlayers ? gamePlayers->GetSize() - 1 : -1; i >= 0; --i) {
        PlayerReference* ref = gamePlayers->GetAt(i);
        CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        if (!p || !p->IsRemote() || static_cast<int>(p->remoteId) != client) continue;
        gamePlayers->RemoveAt(i);
        if (shownGolfer == ref) ClearPlayerInfo();
        delete ref;
        dropped = true;
    }
    if (!dropped) return;
    gameIndex = -1;
    RefreshGameList();
}

bool NetworkGolferSetupScreen::OnPlayerLeft(const MessageInput* input) {
    int32_t id = 0;
    if (LeavingClient(input, &id) && id != hostId && IsHostMachine()) DropGolfersOf(id);
    return true;
}

bool NetworkGolferSetupScreen::OnPlayerLeaving(const MessageInput* input) {
    int32_t id = 0;
    if (!LeavingClient(input, &id)) return true;
    if (id == hostId) {
        shownGolfer = nullptr;
        leaveWithoutAsking = true;
        PostState(DLGCMD_BACK);
        return true;
    }
    if (!IsHostMachine()) return true;
    // The player may be gone from the transport already: its golfers in the
    // game still carry its alias.
    const std::string alias = golfernames::LeavingPlayerName(network, id, gamePlayers);
    if (network.IsPresenceRequired(id)) {
        leaveWithoutAsking = true;
        PostState(DLGCMD_BACK);
        return true;
    }
    // The alias goes in as text, never as a format.
    const std::string question = (alias.empty() ? std::string(static_cast<const char*>(GetString(kTextSomePlayer))) : alias) +
                                 " " + static_cast<const char*>(GetString(kTextPlayerLeft)) + "  " +
                                 static_cast<const char*>(GetString(kTextGoOnWithout));
    TypedDebugStrings::GetInstance()->Log(DEBUG_NETWORK, "Golfer setup: %s\n", question.c_str());
    CErrorCommand error;
    if (error.Show(question.c_str(), kCaptionNetwork, kYesNo) == kYes) {
        CSystemCommand().SuspendRemotePlayer(id);
        DropGolfersOf(id);
    }
    return true;
}

bool NetworkGolferSetupScreen::OnOK() {
    if (IsHostMachine()) {
        bool anyRemote = false;
        for (int i = 0; gamePlayers && i < gamePlayers->GetSize(); ++i) {
            PlayerReference* ref = gamePlayers->GetAt(i);
            if (ref && ref->GetPlayer() && ref->GetPlayer()->IsRemote()) anyRemote = true;
        }
        if (!anyRemote && CErrorCommand().Show(kTextNobodyJoined, kCaptionNetwork, kYesNo) != kYes) return false;
    }
    if (!CWhosPlayingShell::OnOK()) return false;
    if (!IsHostMachine()) network.SendPlayerList(network.GetHostId());
    if (CAppShell* app = CShellManager().GetAppShell()) {
        MessageInput done{0, SHELLMSG_GOLFER_SETUP_DONE, 0, 0};
        app->OnMessage(&done);
    }
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    return true;
}

bool NetworkGolferSetupScreen::CanLeaveGame(bool) {
    if (!leaveWithoutAsking && CErrorCommand().Show(kTextLeaveGame, kCaptionNetwork, kYesNo) != kYes) return false;
    network.LeaveGame();
    SetResult(APPSHELL_AFTER_GAME);
    return true;
}
